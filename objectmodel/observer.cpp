#include "objectmodel/observer.h"

#include <algorithm>

#include "objectmodel/errors.h"

namespace vrk::objectmodel {

// --- TObserver ---

TObserver::TObserver() = default;

TObserver::TObserver(TNotifyEvent onNotify) { SetOnNotify(std::move(onNotify)); }

TObserver::TObserver(TNotifyEventExtended onNotifyExtended) { SetOnNotifyExtended(std::move(onNotifyExtended)); }

TObserver::~TObserver() { DetachFromAll(); }

void TObserver::Notify(TRootObject* sender) {
  if (enabled_ && onNotify_) onNotify_(sender);
}

void TObserver::Notify(TRootObject* sender, int kind) {
  if (enabled_ && onNotifyExtended_) onNotifyExtended_(sender, kind);
}

void TObserver::SetOnNotify(TNotifyEvent handler) {
  onNotify_ = std::move(handler);
  onNotifyExtended_ = [this](TRootObject* sender, int) {
    if (onNotify_) onNotify_(sender);
  };
  if (!onNotify_) onNotifyExtended_ = nullptr;
}

void TObserver::SetOnNotifyExtended(TNotifyEventExtended handler) {
  onNotifyExtended_ = std::move(handler);
  onNotify_ = [this](TRootObject* sender) {
    if (onNotifyExtended_) onNotifyExtended_(sender, kDefaultNotificationKind);
  };
  if (!onNotifyExtended_) onNotify_ = nullptr;
}

void TObserver::DetachFromAll() {
  for (;;) {
    TObservable* observable = nullptr;
    {
      std::lock_guard lock(observablesMonitor_);
      if (observables_.empty()) return;
      observable = observables_.back();
      if (observable == nullptr) {
        observables_.pop_back();
        continue;
      }
    }
    observable->DetachObserver(this);
  }
}

int TObserver::ObservableCount() const {
  return static_cast<int>(observables_.size());
}

// --- TEnumerableObjectList ---

TEnumerableObjectList::~TEnumerableObjectList() {
  const std::vector<TListener*> listeners = listeners_;
  for (TListener* listener : listeners) {
    if (listener->onListDestroy) listener->onListDestroy();
  }
  listeners_.clear();
}

void TEnumerableObjectList::AddListener(TListener* listener) {
  if (listeners_.size() > 4) {
    throw EEnumerableObjectList("Too many concurrent listeners. Perhaps infinite recursion?");
  }
  listeners_.push_back(listener);
}

void TEnumerableObjectList::RemoveListener(TListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

int TEnumerableObjectList::IndexOf(const void* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i] == item) return i;
  }
  return -1;
}

void TEnumerableObjectList::Add(void* item) {
  items_.push_back(item);
  const std::vector<TListener*> listeners = listeners_;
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
  void* item = items_.at(index);
  items_.erase(items_.begin() + index);
  const std::vector<TListener*> listeners = listeners_;
  for (TListener* listener : listeners) {
    if (listener->onRemoveFromList) listener->onRemoveFromList(item);
  }
}

// --- TObjectListGenerator ---

TObjectListGenerator::TObjectListGenerator(TEnumerableObjectList& source) : sourceList_(&source) {
  generatedList_.reserve(source.Count());
  for (int i = source.Count() - 1; i >= 0; --i) generatedList_.push_back(source.Item(i));
  listener_.onAddToList = [this](void* item) { SourceItemAdded(item); };
  listener_.onRemoveFromList = [this](void* item) { SourceItemRemoved(item); };
  listener_.onListDestroy = [this]() { SourceListDestroyed(); };
  source.AddListener(&listener_);
}

TObjectListGenerator::~TObjectListGenerator() {
  if (sourceList_ != nullptr) sourceList_->RemoveListener(&listener_);
}

bool TObjectListGenerator::Next() {
  ++currentIndex_;
  return HasCurrent();
}

bool TObjectListGenerator::HasCurrent() const {
  if (sourceList_ == nullptr || currentIndex_ < 0) return false;
  return currentIndex_ < static_cast<int>(generatedList_.size());
}

void* TObjectListGenerator::Current() const { return HasCurrent() ? generatedList_[currentIndex_] : nullptr; }

void TObjectListGenerator::SourceItemAdded(void* item) {
  if (sourceList_ == nullptr) return;
  generatedList_.insert(generatedList_.begin(), item);
  ++currentIndex_;
}

void TObjectListGenerator::SourceItemRemoved(void* item) {
  if (sourceList_ == nullptr) return;
  auto it = std::find(generatedList_.begin(), generatedList_.end(), item);
  if (!HasCurrent()) {
    if (it != generatedList_.end()) generatedList_.erase(it);
    return;
  }
  if (it == generatedList_.end()) return;
  const int position = static_cast<int>(it - generatedList_.begin());
  if (currentIndex_ >= position) --currentIndex_;
  generatedList_.erase(it);
}

void TObjectListGenerator::SourceListDestroyed() {
  sourceList_ = nullptr;
  generatedList_.clear();
  currentIndex_ = -1;
}

// --- TObservable ---

TObservable::TObservable(TRootObject* parentObject) : parentObject_(parentObject) {}

TObservable::~TObservable() {
  for (int i = observers_.Count() - 1; i >= 0; --i) {
    if (i < observers_.Count()) DetachObserver(static_cast<TObserver*>(observers_.Item(i)));
  }
}

void TObservable::AttachObserver(TObserver* observer) {
  if (observer == nullptr) return;
  std::lock_guard lock(observers_.Monitor());
  if (observers_.IndexOf(observer) >= 0) return;
  observers_.Add(observer);
  std::lock_guard inner(observer->observablesMonitor_);
  observer->observables_.push_back(this);
}

void TObservable::DetachObserver(TObserver* observer) {
  if (observer == nullptr) return;
  std::lock_guard lock(observers_.Monitor());
  observers_.Remove(observer);
  std::lock_guard inner(observer->observablesMonitor_);
  auto it = std::find(observer->observables_.begin(), observer->observables_.end(), this);
  if (it != observer->observables_.end()) observer->observables_.erase(it);
}

void TObservable::BeginUpdate() {
  if (!IsLocked()) notifyCalledWhileLocked_ = false;
  ++lockLevel_;
}

void TObservable::EndUpdate() {
  if (!IsLocked()) return;
  --lockLevel_;
  if (lockLevel_ == 0 && notifyCalledWhileLocked_) {
    // The flag is cleared also when a handler fails.
    struct TClear {
      bool& flag;
      ~TClear() { flag = false; }
    } clear{notifyCalledWhileLocked_};
    NotifyObservers();
  }
}

void TObservable::NotifyObservers() { NotifyObservers(parentObject_ != nullptr ? parentObject_ : this); }

void TObservable::NotifyObservers(TRootObject* sender) {
  if (IsLocked()) {
    notifyCalledWhileLocked_ = true;
    return;
  }
  if (observers_.Count() == 0) return;
  TObjectListGenerator generator(observers_);
  while (generator.Next()) static_cast<TObserver*>(generator.Current())->Notify(sender);
}

void TObservable::NotifyObservers(TRootObject* sender, int kind) {
  if (IsLocked()) {
    notifyCalledWhileLocked_ = true;
    return;
  }
  if (observers_.Count() == 0) return;
  TObjectListGenerator generator(observers_);
  while (generator.Next()) static_cast<TObserver*>(generator.Current())->Notify(sender, kind);
}

void TObservable::NotifyObserversDestroy() {
  NotifyObservers();
  for (int i = 0; i < observers_.Count(); ++i) {
    auto* observer = static_cast<TObserver*>(observers_.Item(i));
    std::lock_guard lock(observer->observablesMonitor_);
    auto it = std::find(observer->observables_.begin(), observer->observables_.end(), this);
    if (it != observer->observables_.end()) observer->observables_.erase(it);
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
