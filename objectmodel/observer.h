#pragma once
// Observers and observables: the change notification of the object model.
//
// A TObservable keeps its TObserver objects in attachment order and calls
// them, most recently attached first, when its owner changes. Notifications
// are held back between BeginUpdate and EndUpdate and then sent once, as one
// plain notification. Each notification pass iterates over a snapshot of the
// observer list (TObjectListGenerator) that stays valid while observers
// attach or detach during the pass: an observer attached during a pass is
// not called in it, one detached is not called after its detachment. At
// most five passes over one observer list may be nested; a sixth raises
// EEnumerableObjectList "Too many concurrent listeners. Perhaps infinite
// recursion?".
//
// Neither side owns the other: an observer that is destroyed detaches from
// every observable, an observable that is destroyed detaches every observer.
// Threads: Attach/Detach lock the two lists (observable's first, then the
// observer's); passes run on the calling thread without locks.

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "objectmodel/root_object.h"

namespace vrk::objectmodel {

class TObservable;
class TObjectListGenerator;

// The kind carried by every plain notification.
inline constexpr int kDefaultNotificationKind = INT_MAX;

class TObserver : public TRootObject {
 public:
  using TNotifyEvent = std::function<void(TRootObject* sender)>;
  using TNotifyEventExtended = std::function<void(TRootObject* sender, int kind)>;

  TObserver();
  explicit TObserver(TNotifyEvent onNotify);
  explicit TObserver(TNotifyEventExtended onNotifyExtended);
  // Detaches from every observable.
  ~TObserver() override;
  TObserver(const TObserver&) = delete;
  TObserver& operator=(const TObserver&) = delete;

  // Call the handler when enabled. Either handler receives both kinds of
  // notification (setting one installs an adapter in the other).
  virtual void Notify(TRootObject* sender);
  virtual void Notify(TRootObject* sender, int kind);

  void SetOnNotify(TNotifyEvent handler);
  void SetOnNotifyExtended(TNotifyEventExtended handler);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  void DetachFromAll();
  static bool IsDefaultNotification(int kind) { return kind == kDefaultNotificationKind; }
  // The observables this observer is attached to (for tests and diagnostics).
  int ObservableCount() const;

 private:
  friend class TObservable;
  bool FEnabled = true;
  TNotifyEvent FOnNotify;
  TNotifyEventExtended FOnNotifyExtended;
  std::vector<TObservable*> FObservables;
  std::mutex FObservablesMonitor;
};

// A list of object references that reports additions and removals to at
// most five listeners (the generators of the passes in progress).
class TEnumerableObjectList {
 public:
  struct TListener {
    std::function<void(void*)> onAddToList;
    std::function<void(void*)> onRemoveFromList;
    std::function<void()> onListDestroy;
  };

  TEnumerableObjectList() = default;
  ~TEnumerableObjectList();
  TEnumerableObjectList(const TEnumerableObjectList&) = delete;
  TEnumerableObjectList& operator=(const TEnumerableObjectList&) = delete;

  // Raises EEnumerableObjectList when more than four listeners exist already.
  void AddListener(TListener* listener);
  void RemoveListener(TListener* listener);

  int Count() const { return static_cast<int>(FItems.size()); }
  void* Item(int index) const { return FItems[index]; }
  int IndexOf(const void* item) const;
  void Add(void* item);
  // Removes the first occurrence; returns its former index or -1.
  int Remove(void* item);
  void Delete(int index);
  std::mutex& Monitor() { return FMonitor; }

 private:
  std::vector<void*> FItems;
  std::vector<TListener*> FListeners;
  std::mutex FMonitor;
};

// A snapshot of an enumerable list, kept valid during one pass (see the
// file comment). Yields the items in reverse order of the source.
class TObjectListGenerator {
 public:
  explicit TObjectListGenerator(TEnumerableObjectList& source);
  ~TObjectListGenerator();
  TObjectListGenerator(const TObjectListGenerator&) = delete;
  TObjectListGenerator& operator=(const TObjectListGenerator&) = delete;

  bool Next();
  bool HasCurrent() const;
  void* Current() const;

 private:
  void SourceItemAdded(void* item);
  void SourceItemRemoved(void* item);
  void SourceListDestroyed();

  TEnumerableObjectList* FSourceList;
  TEnumerableObjectList::TListener FListener;
  std::vector<void*> FGeneratedList;
  int FCurrentIndex = -1;
};

class TObservable : public TRootObject {
 public:
  // "parentObject" is the sender named by notifications; nil means the
  // observable itself.
  explicit TObservable(TRootObject* parentObject = nullptr);
  // Detaches every observer, from the last to the first.
  ~TObservable() override;
  TObservable(const TObservable&) = delete;
  TObservable& operator=(const TObservable&) = delete;

  void AttachObserver(TObserver* observer);
  void DetachObserver(TObserver* observer);
  void BeginUpdate();
  // An unmatched EndUpdate is ignored; the one that unlocks sends one plain
  // notification when any was asked for while locked.
  void EndUpdate();
  bool IsLocked() const { return FLockLevel > 0; }
  void NotifyObservers();
  void NotifyObservers(TRootObject* sender);
  void NotifyObservers(TRootObject* sender, int kind);
  // One last plain notification, then every observer forgets this
  // observable (they stay in the list until the destructor).
  void NotifyObserversDestroy();
  int ObserverCount() const { return FObservers.Count(); }
  TRootObject* ParentObject() const { return FParentObject; }

 private:
  friend class TObserver;
  void DetachObserverInternal(TObserver* observer);

  TEnumerableObjectList FObservers;
  int FLockLevel = 0;
  TRootObject* FParentObject;
  bool FNotifyCalledWhileLocked = false;
};

// Makes an observable whose parent object is "object".
std::unique_ptr<TObservable> CreateObservable(TRootObject* object);
// NotifyObserversDestroy, then frees the observable (also when that fails).
void FreeObservable(std::unique_ptr<TObservable>& observable);

}  // namespace vrk::objectmodel
