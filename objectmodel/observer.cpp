/*
 * Links observers and observables and carries each change notification from one to the other. A
 * link is stored twice, in the observable's FObservers and in the observer's FObservables, and
 * attaching or detaching edits both under their two locks. NotifyObservers either notes the
 * request while an update is open or hands FObservers to ForEachObserver, whose generator listens
 * to that list and corrects its snapshot as handlers attach or detach. Handlers run with neither
 * lock held, so they may do both. Owners tear down through FreeObservable, which sends the
 * farewell before the destructor cuts the remaining links.
 */
#include "objectmodel/observer.h"

#include <algorithm>
#include <new>
#include <optional>

#include "objectmodel/errors.h"

namespace vrk::objectmodel {

// --- TObserver ---

TObserver::TObserver() = default;

TObserver::TObserver(TNotifyEvent onNotify) { SetOnNotify(std::move(onNotify)); }

TObserver::TObserver(TNotifyEventExtended onNotifyExtended) { SetOnNotifyExtended(std::move(onNotifyExtended)); }

TObserver::~TObserver() { DetachFromAll(); }

void TObserver::Notify(TRootObject* sender) {
  if (FEnabled && FOnNotify) FOnNotify(sender);
}

void TObserver::Notify(TRootObject* sender, int kind) {
  if (FEnabled && FOnNotifyExtended) FOnNotifyExtended(sender, kind);
}

// The adapter reads FOnNotify at call time through "this", which is sound because observers cannot
// be copied. An earlier extended handler is replaced, and an empty handler clears both slots, so
// neither Notify overload calls anything.
void TObserver::SetOnNotify(TNotifyEvent handler) {
  FOnNotify = std::move(handler);
  FOnNotifyExtended = [this](TRootObject* sender, int) {
    if (FOnNotify) FOnNotify(sender);
  };
  if (!FOnNotify) FOnNotifyExtended = nullptr;
}

// The mirror image of SetOnNotify. A plain notification reaches the extended handler with
// kDefaultNotificationKind. One slot holds the real handler and the other its adapter, so the two
// cannot call each other in a circle.
void TObserver::SetOnNotifyExtended(TNotifyEventExtended handler) {
  FOnNotifyExtended = std::move(handler);
  FOnNotify = [this](TRootObject* sender) {
    if (FOnNotifyExtended) FOnNotifyExtended(sender, kDefaultNotificationKind);
  };
  if (!FOnNotifyExtended) FOnNotify = nullptr;
}

// The observer's lock is released before DetachObserver is called, because that method takes the
// observable's lock first and then this one again; holding it here would deadlock. DetachObserver
// erases the entry just read, so each turn shortens the list and the loop ends.
void TObserver::DetachFromAll() {
  for (;;) {
    TObservable* observable = nullptr;
    {
      std::lock_guard lock(FObservablesMonitor);
      if (FObservables.empty()) return;
      observable = FObservables.back();
      if (observable == nullptr) {
        FObservables.pop_back();
        continue;
      }
    }
    observable->DetachObserver(this);
  }
}

int TObserver::ObservableCount() const { return static_cast<int>(FObservables.size()); }

// --- TEnumerableObjectList ---

TEnumerableObjectList::~TEnumerableObjectList() {
  // The callbacks run over a copy, so one that removes its listener does not disturb the loop.
  // Generators drop their pointer to this list here and then no longer call RemoveListener on it.
  const std::vector<TListener*> listeners = FListeners;
  for (TListener* listener : listeners) {
    if (listener->onListDestroy) listener->onListDestroy();
  }
  FListeners.clear();
}

void TEnumerableObjectList::AddListener(TListener* listener) {
  if (FListeners.size() > 4) {
    throw EEnumerableObjectList("Too many concurrent listeners. Perhaps infinite recursion?");
  }
  FListeners.push_back(listener);
}

void TEnumerableObjectList::RemoveListener(TListener* listener) {
  auto it = std::find(FListeners.begin(), FListeners.end(), listener);
  if (it != FListeners.end()) FListeners.erase(it);
}

int TEnumerableObjectList::IndexOf(const void* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i] == item) return i;
  }
  return -1;
}

// The item is in the list before the listeners hear of it. When a listener throws, the item stays,
// and the caller has to take it out again, as AttachObserver does.
void TEnumerableObjectList::Add(void* item) {
  FItems.push_back(item);
  const std::vector<TListener*> listeners = FListeners;
  for (TListener* listener : listeners) {
    if (listener->onAddToList) listener->onAddToList(item);
  }
}

int TEnumerableObjectList::Remove(void* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void TEnumerableObjectList::Delete(int index) {
  // at() raises on a bad index before anything changes. The pointer is kept because the listeners
  // are told after the entry is gone.
  void* item = FItems.at(index);
  FItems.erase(FItems.begin() + index);
  const std::vector<TListener*> listeners = FListeners;
  for (TListener* listener : listeners) {
    if (listener->onRemoveFromList) listener->onRemoveFromList(item);
  }
}

// --- TObjectListGenerator ---

TObjectListGenerator::TObjectListGenerator(TEnumerableObjectList& source) : FSourceList(&source) {
  FGeneratedList.reserve(source.Count());
  // The source [A, B, C] gives [C, B, A]. The index starts at -1, so the first Next lands on C.
  for (int i = source.Count() - 1; i >= 0; --i) FGeneratedList.push_back(source.Item(i));
  FListener.onAddToList = [this](void* item) { SourceItemAdded(item); };
  FListener.onRemoveFromList = [this](void* item) { SourceItemRemoved(item); };
  FListener.onListDestroy = [this]() { SourceListDestroyed(); };
  source.AddListener(&FListener);
}

TObjectListGenerator::~TObjectListGenerator() {
  if (FSourceList != nullptr) FSourceList->RemoveListener(&FListener);
}

bool TObjectListGenerator::Next() {
  ++FCurrentIndex;
  return HasCurrent();
}

bool TObjectListGenerator::HasCurrent() const {
  if (FSourceList == nullptr || FCurrentIndex < 0) return false;
  return FCurrentIndex < static_cast<int>(FGeneratedList.size());
}

void* TObjectListGenerator::Current() const { return HasCurrent() ? FGeneratedList[FCurrentIndex] : nullptr; }

// The new item goes in front, behind the pass, and the index moves with the shift. With [C, B, A]
// at index 0, adding D gives [D, C, B, A] at index 1: still C, and D is not visited.
void TObjectListGenerator::SourceItemAdded(void* item) {
  if (FSourceList == nullptr) return;
  FGeneratedList.insert(FGeneratedList.begin(), item);
  ++FCurrentIndex;
}

// Keeps the next item right. With [C, B, A] at index 1, removing B gives [C, A] at index 0, so
// Next reaches A. Removing A instead leaves the index alone, and A is not called. Without a
// current item there is no position to correct.
void TObjectListGenerator::SourceItemRemoved(void* item) {
  if (FSourceList == nullptr) return;
  auto it = std::find(FGeneratedList.begin(), FGeneratedList.end(), item);
  if (!HasCurrent()) {
    if (it != FGeneratedList.end()) FGeneratedList.erase(it);
    return;
  }
  if (it == FGeneratedList.end()) return;
  const int position = static_cast<int>(it - FGeneratedList.begin());
  if (FCurrentIndex >= position) --FCurrentIndex;
  FGeneratedList.erase(it);
}

// With FSourceList null, HasCurrent is false whatever the index, so a pass whose observable is
// freed by a handler ends at its next step.
void TObjectListGenerator::SourceListDestroyed() {
  FSourceList = nullptr;
  FGeneratedList.clear();
  FCurrentIndex = -1;
}

// --- TObservable ---

namespace {

// Calls "notify" for each of "observers", from the last: through a
// snapshot that stays right while observers come and go, or, without
// memory for one, in place (an observer that leaves meanwhile moves only
// those called already). Every observer hears of it either way: one that
// misses that an object goes keeps a pointer to freed memory.
template <class TNotify>
void ForEachObserver(TEnumerableObjectList& observers, const TNotify& notify) {
  std::optional<TObjectListGenerator> generator;
  // The try covers only the making of the snapshot. A bad_alloc thrown by a handler must pass
  // through, or the observers called already would be called again by the loop below. The error
  // for too many listeners also passes through.
  try {
    generator.emplace(observers);
  } catch (const std::bad_alloc&) {
  }
  if (generator) {
    while (generator->Next()) notify(*static_cast<TObserver*>(generator->Current()));
    return;
  }
  for (int i = observers.Count() - 1; i >= 0; --i)
    if (i < observers.Count()) notify(*static_cast<TObserver*>(observers.Item(i)));
}

}  // namespace

TObservable::TObservable(TRootObject* parentObject) : FParentObject(parentObject) {}

TObservable::~TObservable() {
  // The count is tested again on each turn because a detachment may shorten the list by more than
  // the loop expects.
  for (int i = FObservers.Count() - 1; i >= 0; --i) {
    if (i < FObservers.Count()) DetachObserver(static_cast<TObserver*>(FObservers.Item(i)));
  }
}

void TObservable::AttachObserver(TObserver* observer) {
  if (observer == nullptr) return;
  std::lock_guard lock(FObservers.Monitor());
  if (FObservers.IndexOf(observer) >= 0) return;
  // Both sides know of the attachment or neither: an observable that kept
  // an observer which does not know it would be told of nothing when the
  // observer goes, and would call freed memory later (the memory ran out
  // half way). The observer's side is made first and given back.
  std::lock_guard inner(observer->FObservablesMonitor);
  observer->FObservables.push_back(this);
  try {
    FObservers.Add(observer);
  } catch (...) {
    // The list holds it already when only a pass under way could not note
    // it; its entry goes before the pass is told.
    const int index = FObservers.IndexOf(observer);
    if (index >= 0) {
      try {
        FObservers.Delete(index);
      } catch (...) {
      }
    }
    observer->FObservables.pop_back();
    throw;
  }
}

// Detaching an observer that is not attached changes nothing. The two sides are searched
// separately because after NotifyObserversDestroy only the observable's side still holds the link.
void TObservable::DetachObserver(TObserver* observer) {
  if (observer == nullptr) return;
  std::lock_guard lock(FObservers.Monitor());
  FObservers.Remove(observer);
  std::lock_guard inner(observer->FObservablesMonitor);
  auto it = std::find(observer->FObservables.begin(), observer->FObservables.end(), this);
  if (it != observer->FObservables.end()) observer->FObservables.erase(it);
}

void TObservable::BeginUpdate() {
  if (!IsLocked()) FNotifyCalledWhileLocked = false;
  ++FLockLevel;
}

// Only the outermost call sends. One flag stands for all requests held back, so their senders and
// kinds are lost: three calls with different kinds become one plain notification naming the parent
// object.
void TObservable::EndUpdate() {
  if (!IsLocked()) return;
  --FLockLevel;
  if (FLockLevel == 0 && FNotifyCalledWhileLocked) {
    // The flag is cleared also when a handler fails.
    struct TClear {
      bool& flag;
      ~TClear() { flag = false; }
    } clear{FNotifyCalledWhileLocked};
    NotifyObservers();
  }
}

void TObservable::NotifyObservers() { NotifyObservers(FParentObject != nullptr ? FParentObject : this); }

void TObservable::NotifyObservers(TRootObject* sender) {
  if (IsLocked()) {
    FNotifyCalledWhileLocked = true;
    return;
  }
  if (FObservers.Count() == 0) return;
  ForEachObserver(FObservers, [sender](TObserver& observer) { observer.Notify(sender); });
}

void TObservable::NotifyObservers(TRootObject* sender, int kind) {
  if (IsLocked()) {
    FNotifyCalledWhileLocked = true;
    return;
  }
  if (FObservers.Count() == 0) return;
  ForEachObserver(FObservers, [sender, kind](TObserver& observer) { observer.Notify(sender, kind); });
}

// The observers' entries are removed only after the notification, and FObservers itself is left
// for the destructor. If a handler throws, the loop is not reached and the destructor removes both
// sides.
void TObservable::NotifyObserversDestroy() {
  NotifyObservers();
  for (int i = 0; i < FObservers.Count(); ++i) {
    auto* observer = static_cast<TObserver*>(FObservers.Item(i));
    std::lock_guard lock(observer->FObservablesMonitor);
    auto it = std::find(observer->FObservables.begin(), observer->FObservables.end(), this);
    if (it != observer->FObservables.end()) observer->FObservables.erase(it);
  }
}

std::unique_ptr<TObservable> CreateObservable(TRootObject* object) { return std::make_unique<TObservable>(object); }

void FreeObservable(std::unique_ptr<TObservable>& observable) {
  if (!observable) return;
  try {
    observable->NotifyObserversDestroy();
  } catch (...) {
    observable.reset();
    throw;
  }
  observable.reset();
}

}  // namespace vrk::objectmodel
