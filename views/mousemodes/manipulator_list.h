#pragma once
// The mouse modes of one view (TManipulatorList): an owning list of modes of
// which exactly one is active and receives the view's mouse, wheel, key and
// paint events. While no member is active a null mode, owned by the list
// but not a member, stands in. Change handlers hear of every activation and
// of enable changes made through the list.
//
// Members are freed with the list; Clear frees them after switching to the
// null mode, so that the active mode never dangles.

#include <functional>
#include <memory>
#include <vector>

#include "plot/manipulator_user_io.h"

namespace vrk::views {

class TManipulatorList {
 public:
  // Sender: the list's active mode after an activation, null after an
  // enable change.
  using TChangeHandler = std::function<void(plot::TManipulatorBase* sender)>;

  TManipulatorList();
  ~TManipulatorList();
  TManipulatorList(const TManipulatorList&) = delete;
  TManipulatorList& operator=(const TManipulatorList&) = delete;

  // Appends and returns the index. The first member becomes active
  // silently: nothing is deactivated, activated or told.
  int Add(std::unique_ptr<plot::TManipulatorBase> manipulator);
  int Count() const { return static_cast<int>(FItems.size()); }
  plot::TManipulatorBase& GetManipulator(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
  int IndexOf(const plot::TManipulatorBase* manipulator) const;

  plot::TManipulatorBase& ActiveManipulator() const { return *FActiveManipulator; }
  plot::TManipulatorBase& NullManipulator() const { return *FNullManipulator; }
  // A mode that is not a member activates the null mode. Activating the
  // active mode does nothing. Otherwise the new mode is stored first, then
  // the old one deactivated, the new one activated and the handlers told
  // of the mode that is active after that (a one-shot tool has handed back
  // to the default mode by then).
  void SetActiveManipulator(plot::TManipulatorBase* manipulator);

  template <class C>
  bool HasManipulatorType() const {
    for (const auto& item : FItems)
      if (dynamic_cast<const C*>(item.get())) return true;
    return false;
  }
  // Every member of class C in turn; the last one stays active.
  template <class C>
  void ActivateManipulatorType() {
    for (std::size_t i = 0; i < FItems.size(); ++i)
      if (dynamic_cast<C*>(FItems[i].get())) SetActiveManipulator(FItems[i].get());
  }
  // Tells the handlers (null sender) once when any member changed.
  template <class C>
  void EnableManipulatorbyType(bool enable) {
    bool changed = false;
    for (const auto& item : FItems)
      if (dynamic_cast<C*>(item.get()) && item->Enabled() != enable) {
        item->SetEnabled(enable);
        changed = true;
      }
    if (changed) NotifyChanged(nullptr);
  }

  // Handlers are told in order of addition; the same target may be added
  // twice. Remove takes out the first handler of that target.
  void AddNotifyChangeHandler(const void* target, TChangeHandler handler);
  bool RemoveNotifyChangeHandler(const void* target);

  // Makes member 0 active anew: the active mode is deactivated, member 0
  // activated and the handlers told, also when member 0 was active. Nothing
  // without members.
  void ActivateDefault();

  // Empties the list for a rebuild: the null mode becomes active first.
  void Clear();

 private:
  void NotifyChanged(plot::TManipulatorBase* sender);

  struct THandler {
    const void* Target;
    TChangeHandler Event;
  };
  std::unique_ptr<plot::TManipulatorBase> FNullManipulator;
  plot::TManipulatorBase* FActiveManipulator;
  std::vector<THandler> FNotifyChangedList;
  std::vector<std::unique_ptr<plot::TManipulatorBase>> FItems;
};

}  // namespace vrk::views
