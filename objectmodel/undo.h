#pragma once
// Undo and redo of object changes.
//
// Objects report three kinds of events to their manager's stacks manager:
// created, logically freed, about to change (with a revert copy of the state
// before the change). Each becomes a record (a memento) mapping the live
// object to its other state; the records of one user action form a named
// snapshot, one entry of the undo stack. Undo inverts every record of the
// newest entry and moves the entry to the redo stack; redo does the
// opposite. A record owns its old object (a logically freed object or a
// revert copy) and destroys it when the record is destroyed; a record never
// refers to a destroyed object because objects tell their records when they
// are really destroyed.
//
// Single-threaded: a manager and its objects are used by one thread at a time.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objectmodel/unique_id.h"

namespace vrk::objectmodel {

class TVrkObject;

enum class TRevertStackCleanMode { rscmBackwards, rscmForwards };

// One record: creation (new set, old nil), deletion (new nil, old set) or
// change (both set: the live object and its revert copy).
class TVrkRevertObjectMap_Memento {
 public:
  // Takes ownership of "oldObject".
  TVrkRevertObjectMap_Memento(TVrkObject* newObject, TVrkObject* oldObject);
  ~TVrkRevertObjectMap_Memento();
  TVrkRevertObjectMap_Memento(const TVrkRevertObjectMap_Memento&) = delete;
  TVrkRevertObjectMap_Memento& operator=(const TVrkRevertObjectMap_Memento&) = delete;

  // Swaps the record's two states (its own inverse).
  void Invert();
  TVrkObject* NewObject() const { return newObject_; }
  TVrkObject* OldObject() const { return oldObject_; }
  void SetOnFreedOldObject(std::function<void(TVrkObject*)> callback) { onFreedOldObject_ = std::move(callback); }
  void SetOnFreedNewObject(std::function<void(TVrkObject*)> callback) { onFreedNewObject_ = std::move(callback); }

 private:
  void Watch(TVrkObject* object);
  void ObjectDestroyed(TVrkObject* object);

  TVrkObject* newObject_;
  TVrkObject* oldObject_;
  std::function<void(TVrkObject*)> onFreedOldObject_;
  std::function<void(TVrkObject*)> onFreedNewObject_;
};

// One entry of a stack: the records of one snapshot, with counts of the
// objects they refer to by GUID (nil references under the empty GUID).
class TVrkRevertObjectMapList_Memento {
 public:
  explicit TVrkRevertObjectMapList_Memento(std::string name) : name_(std::move(name)) {}
  ~TVrkRevertObjectMapList_Memento();

  const std::string& Name() const { return name_; }
  int Count() const { return static_cast<int>(records_.size()); }
  TVrkRevertObjectMap_Memento& Record(int index) { return *records_[index]; }
  void Add(std::unique_ptr<TVrkRevertObjectMap_Memento> record);
  // Destroys the records in the order of the mode.
  void Clear(TRevertStackCleanMode mode);
  // Whether a new record (new, old) would be redundant.
  bool AlreadyContainsObject(const TVrkObject* newObject, const TVrkObject* oldObject) const;
  void ReverseRecords();
  // Records are taken over one by one by Revert; exposes the list.
  std::vector<std::unique_ptr<TVrkRevertObjectMap_Memento>>& Records() { return records_; }

 private:
  void RecordAdded(TVrkRevertObjectMap_Memento& record);
  void RecordRemoved(TVrkRevertObjectMap_Memento& record);
  static void Increment(std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache, const TUniqueID& id);
  static void Decrement(std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache, const TUniqueID& id);

  std::string name_;
  std::vector<std::unique_ptr<TVrkRevertObjectMap_Memento>> records_;
  std::unordered_map<TUniqueID, int, TUniqueIDHash> cacheNewObject_;
  std::unordered_map<TUniqueID, int, TUniqueIDHash> cacheOldObject_;
};

class TVrkRevertStack_Memento {
 public:
  explicit TVrkRevertStack_Memento(std::string name) : name_(std::move(name)) {}
  ~TVrkRevertStack_Memento();

  void BeginSnapshot(const std::string& actionName);
  // Raises "Unbalanced call to TVrkUndoStack.EndSnapshot for undo stack
  // named \"%s\"" below level 0.
  void EndSnapshotNoCleanup();
  // EndSnapshotNoCleanup, then at level 0 trims to MaxSize (or drops an
  // empty newest entry).
  void EndSnapshot();
  // Records (new, old); takes ownership of "oldObject" (destroyed when the
  // record would be redundant).
  void Add(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName);
  void Clear(TRevertStackCleanMode mode);
  // Inverts the newest entry and moves it onto "oppositeStack", or destroys
  // it when that is nil.
  void Revert(TVrkRevertStack_Memento* oppositeStack, TRevertStackCleanMode mode);
  void LockRevert() { ++revertLockedLevel_; }
  // Raises "Did not expect to get revert lock < 0!".
  void UnlockRevert();

  std::string GetNameAt(int index) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsRevertLocked() const { return revertLockedLevel_ > 0; }
  int SnapshotLevel() const { return snapshotLevel_; }
  int MaxSize() const { return maxSize_; }
  void SetMaxSize(int value) { maxSize_ = value < 0 ? 0 : value; }
  const std::string& Name() const { return name_; }
  // The newest entry (index 0) or nil.
  TVrkRevertObjectMapList_Memento* Newest() const { return entries_.empty() ? nullptr : entries_.front().get(); }

 private:
  int revertLockedLevel_ = 0;
  int snapshotLevel_ = 0;
  int maxSize_ = 50;
  std::string name_;
  // Index 0 is the newest entry.
  std::vector<std::unique_ptr<TVrkRevertObjectMapList_Memento>> entries_;
};

class TVrkRevertStacksManager_Memento {
 public:
  TVrkRevertStacksManager_Memento();
  ~TVrkRevertStacksManager_Memento();

  void Add(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName);
  void UndoBeginSnapshot(const std::string& actionName);
  void UndoEndSnapshot();
  void UndoEndSnapshotWithRollback();
  void Undo();
  void Redo();
  void ClearRedoStack();
  // Raises "Trying to clear revert stacks while in a snapshot state".
  void ClearRevertStacks();
  void LockRevert();
  void UnlockRevert();
  std::string GetUndoName(int index) const { return undoStack_->GetNameAt(index); }
  std::string GetRedoName(int index) const { return redoStack_->GetNameAt(index); }
  bool UndoSnapshotAlreadyContainsBackupOf(const TVrkObject* object) const;

  bool IsUndoing() const { return isUndoing_; }
  bool IsRedoing() const { return isRedoing_; }
  bool IsReverting() const { return isUndoing_ || isRedoing_; }
  bool IsRevertingOrLocked() const;
  bool RevertEnabled() const;
  bool IsSnapshotOpened() const;
  int MaxRevertStack() const { return undoStack_->MaxSize(); }
  void SetMaxRevertStack(int value);
  int UndoCount() const { return undoStack_->Count(); }
  int RedoCount() const { return redoStack_->Count(); }
  void SetOnRevertStackChange(std::function<void(void* sender)> handler);
  TVrkRevertStack_Memento& UndoStack() { return *undoStack_; }
  TVrkRevertStack_Memento& RedoStack() { return *redoStack_; }

 private:
  void NotifyChange();

  bool isUndoing_ = false;
  bool isRedoing_ = false;
  std::function<void(void*)> onRevertStackChange_;
  std::unique_ptr<TVrkRevertStack_Memento> undoStack_;
  std::unique_ptr<TVrkRevertStack_Memento> redoStack_;
};

}  // namespace vrk::objectmodel
