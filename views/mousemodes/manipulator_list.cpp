/*
 * Owns the mouse modes of a view and keeps one of them, or the null mode, as the active one.
 * Activation goes through SetActiveManipulator, which swaps the pointer, runs the two modes' own
 * hooks and then tells the handlers. Since the active pointer does not own its mode, it is moved
 * to the null mode before members are freed.
 */
#include "views/mousemodes/manipulator_list.h"

#include <algorithm>

namespace vrk::views {

TManipulatorList::TManipulatorList()
    : FNullManipulator(std::make_unique<plot::TManipulatorNull>(nullptr)), FActiveManipulator(FNullManipulator.get()) {}

// Unlike Clear, this does not call DeActivate on the active mode.
TManipulatorList::~TManipulatorList() {
  FActiveManipulator = FNullManipulator.get();
  FNotifyChangedList.clear();
  FItems.clear();
}

int TManipulatorList::Add(std::unique_ptr<plot::TManipulatorBase> manipulator) {
  FItems.push_back(std::move(manipulator));
  // This also holds for the first mode added after Clear.
  if (FItems.size() == 1) FActiveManipulator = FItems.front().get();
  return Count() - 1;
}

int TManipulatorList::IndexOf(const plot::TManipulatorBase* manipulator) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == manipulator) return static_cast<int>(i);
  return -1;
}

void TManipulatorList::SetActiveManipulator(plot::TManipulatorBase* manipulator) {
  // A null pointer is not a member either, so it selects the null mode.
  if (IndexOf(manipulator) < 0) manipulator = FNullManipulator.get();
  if (manipulator == FActiveManipulator) return;
  plot::TManipulatorBase* old = FActiveManipulator;
  FActiveManipulator = manipulator;
  old->DeActivate();
  manipulator->Activate();
  NotifyChanged(FActiveManipulator);
}

void TManipulatorList::AddNotifyChangeHandler(const void* target, TChangeHandler handler) {
  FNotifyChangedList.push_back({target, std::move(handler)});
}

bool TManipulatorList::RemoveNotifyChangeHandler(const void* target) {
  const auto it = std::find_if(FNotifyChangedList.begin(), FNotifyChangedList.end(),
                               [target](const THandler& h) { return h.Target == target; });
  if (it == FNotifyChangedList.end()) return false;
  FNotifyChangedList.erase(it);
  return true;
}

void TManipulatorList::NotifyChanged(plot::TManipulatorBase* sender) {
  // A handler may add or remove handlers; it works on a copy.
  const std::vector<THandler> handlers = FNotifyChangedList;
  // Because of the copy, a handler removed during this round is still called in it, and one added
  // is first called in the next.
  for (const THandler& h : handlers)
    if (h.Event) h.Event(sender);
}

void TManipulatorList::ActivateDefault() {
  if (FItems.empty()) return;
  plot::TManipulatorBase* first = FItems.front().get();
  if (FActiveManipulator != first) {
    SetActiveManipulator(first);
    return;
  }
  // SetActiveManipulator would return at once for the mode already active, so the restart is done
  // by hand.
  first->DeActivate();
  first->Activate();
  NotifyChanged(FActiveManipulator);
}

void TManipulatorList::Clear() {
  if (FActiveManipulator != FNullManipulator.get()) {
    plot::TManipulatorBase* old = FActiveManipulator;
    FActiveManipulator = FNullManipulator.get();
    // The handlers are not told of this switch.
    old->DeActivate();
  }
  FItems.clear();
}

}  // namespace vrk::views
