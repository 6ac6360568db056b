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
  TVrkObject* NewObject() const { return FNewObject; }
  TVrkObject* OldObject() const { return FOldObject; }
  void SetOnFreedOldObject(std::function<void(TVrkObject*)> callback) { FOnFreedOldObject = std::move(callback); }
  void SetOnFreedNewObject(std::function<void(TVrkObject*)> callback) { FOnFreedNewObject = std::move(callback); }

 private:
  void Watch(TVrkObject* object);
  void ObjectDestroyed(TVrkObject* object);

  TVrkObject* FNewObject;
  TVrkObject* FOldObject;
  std::function<void(TVrkObject*)> FOnFreedOldObject;
  std::function<void(TVrkObject*)> FOnFreedNewObject;
};

// One entry of a stack: the records of one snapshot, with counts of the
// objects they refer to by GUID (nil references under the empty GUID).
class TVrkRevertObjectMapList_Memento {
 public:
  explicit TVrkRevertObjectMapList_Memento(std::string name) : FName(std::move(name)) {}
  ~TVrkRevertObjectMapList_Memento();

  const std::string& Name() const { return FName; }
  int Count() const { return static_cast<int>(FRecords.size()); }
  TVrkRevertObjectMap_Memento& Record(int index) { return *FRecords[index]; }
  void Add(std::unique_ptr<TVrkRevertObjectMap_Memento> record);
  // Destroys the records in the order of the mode.
  void Clear(TRevertStackCleanMode mode);
  // Whether a new record (new, old) would be redundant.
  bool AlreadyContainsObject(const TVrkObject* newObject, const TVrkObject* oldObject) const;
  void ReverseRecords();
  // Records are taken over one by one by Revert; exposes the list.
  std::vector<std::unique_ptr<TVrkRevertObjectMap_Memento>>& Records() { return FRecords; }

 private:
  void RecordAdded(TVrkRevertObjectMap_Memento& record);
  void RecordRemoved(TVrkRevertObjectMap_Memento& record);
  static void Increment(std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache, const TUniqueID& id);
  static void Decrement(std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache, const TUniqueID& id);

  std::string FName;
  std::vector<std::unique_ptr<TVrkRevertObjectMap_Memento>> FRecords;
  std::unordered_map<TUniqueID, int, TUniqueIDHash> FCacheNewObject;
  std::unordered_map<TUniqueID, int, TUniqueIDHash> FCacheOldObject;
};

class TVrkRevertStack_Memento {
 public:
  explicit TVrkRevertStack_Memento(std::string name) : FName(std::move(name)) {}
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
  void LockRevert() { ++FRevertLockedLevel; }
  // Raises "Did not expect to get revert lock < 0!".
  void UnlockRevert();

  std::string GetNameAt(int index) const;
  int Count() const { return static_cast<int>(FEntries.size()); }
  bool IsRevertLocked() const { return FRevertLockedLevel > 0; }
  int SnapshotLevel() const { return FSnapshotLevel; }
  int MaxSize() const { return FMaxSize; }
  void SetMaxSize(int value) { FMaxSize = value < 0 ? 0 : value; }
  const std::string& Name() const { return FName; }
  // The newest entry (index 0) or nil.
  TVrkRevertObjectMapList_Memento* Newest() const { return FEntries.empty() ? nullptr : FEntries.front().get(); }

 private:
  int FRevertLockedLevel = 0;
  int FSnapshotLevel = 0;
  int FMaxSize = 50;
  std::string FName;
  // Index 0 is the newest entry.
  std::vector<std::unique_ptr<TVrkRevertObjectMapList_Memento>> FEntries;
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
  std::string GetUndoName(int index) const { return FUndoStack->GetNameAt(index); }
  std::string GetRedoName(int index) const { return FRedoStack->GetNameAt(index); }
  bool UndoSnapshotAlreadyContainsBackupOf(const TVrkObject* object) const;

  bool IsUndoing() const { return FIsUndoing; }
  bool IsRedoing() const { return FIsRedoing; }
  bool IsReverting() const { return FIsUndoing || FIsRedoing; }
  bool IsRevertingOrLocked() const;
  bool RevertEnabled() const;
  bool IsSnapshotOpened() const;
  int MaxRevertStack() const { return FUndoStack->MaxSize(); }
  void SetMaxRevertStack(int value);
  int UndoCount() const { return FUndoStack->Count(); }
  int RedoCount() const { return FRedoStack->Count(); }
  void SetOnRevertStackChange(std::function<void(void* sender)> handler);
  TVrkRevertStack_Memento& UndoStack() { return *FUndoStack; }
  TVrkRevertStack_Memento& RedoStack() { return *FRedoStack; }

 private:
  void NotifyChange();

  bool FIsUndoing = false;
  bool FIsRedoing = false;
  std::function<void(void*)> FOnRevertStackChange;
  std::unique_ptr<TVrkRevertStack_Memento> FUndoStack;
  std::unique_ptr<TVrkRevertStack_Memento> FRedoStack;
};

}  // namespace vrk::objectmodel
