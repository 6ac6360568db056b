/*
 * Turns reported object changes into invertible records, gathers them into named entries and moves
 * those entries between two stacks. A change enters through the stacks manager, which passes it to
 * the undo stack; that stack adds it to its newest entry unless the entry's GUID counts show it to
 * be redundant. Undo and redo both run the same Revert with the stacks swapped, inverting records
 * from last to first. Two counters on each stack steer the flow: the snapshot level, which must be
 * raised and lowered in pairs, and the revert lock, which is held while entries are inverted or
 * trimmed.
 */
#include "objectmodel/undo.h"

#include <algorithm>
#include <atomic>

#include "objectmodel/errors.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/vrk_object.h"
#include "runtime/logging.h"

namespace vrk::objectmodel {

// --- record ---

TVrkRevertObjectMap_Memento::TVrkRevertObjectMap_Memento(TVrkObject* newObject, TVrkObject* oldObject)
    : FNewObject(newObject), FOldObject(oldObject) {
  if (FNewObject != nullptr) Watch(FNewObject);
  // When both pointers name the same object one callback is enough, because ObjectDestroyed checks
  // the object against both fields.
  if (FOldObject != nullptr && FOldObject != FNewObject) {
    try {
      Watch(FOldObject);
    } catch (...) {
      // A record that could not be made (memory short) leaves no callback
      // behind: no destructor runs for it to take the first one back, and
      // the object would call freed memory as it goes.
      if (FNewObject != nullptr) FNewObject->RemovePermanentDestroyCallbacksOf(this);
      throw;
    }
  }
}

// Registers under "this" as the owner, which is the key RemovePermanentDestroyCallbacksOf needs
// later. The lambda holds a bare pointer to the record, so the record must take its callbacks back
// before it dies.
void TVrkRevertObjectMap_Memento::Watch(TVrkObject* object) {
  object->AddPermanentDestroyCallback(this, [this](TVrkObject* sender) { ObjectDestroyed(sender); });
}

void TVrkRevertObjectMap_Memento::ObjectDestroyed(TVrkObject* object) {
  if (object != FOldObject && object != FNewObject) {
    throw EVrkException("Expected destroy event only from own old or new object!");
  }
  // The list's callback runs before the field is cleared and gets the object itself, because it
  // still has to read the object's GUID to lower the right count.
  if (object == FOldObject) {
    if (FOnFreedOldObject) FOnFreedOldObject(object);
    FOldObject = nullptr;
  }
  if (object == FNewObject) {
    if (FOnFreedNewObject) FOnFreedNewObject(object);
    FNewObject = nullptr;
  }
}

// Destroys the old object, which the record owns, but just lets go of the new one, which lives on
// without it.
TVrkRevertObjectMap_Memento::~TVrkRevertObjectMap_Memento() {
  if (FOldObject != nullptr) {
    TVrkObject* old = FOldObject;
    // The callback is removed and the field cleared before the object is destroyed; otherwise the
    // destruction would call back into this half-destroyed record.
    old->RemovePermanentDestroyCallbacksOf(this);
    FOldObject = nullptr;
    // An object already on its way out must not be destroyed a second time.
    if (!old->IsBeingDestroyed()) old->DestroyPermanently();
  }
  if (FNewObject != nullptr) FNewObject->RemovePermanentDestroyCallbacksOf(this);
}

// Picks the case from which of the two pointers are set. With both nil, each object is already
// gone and nothing is left to invert.
void TVrkRevertObjectMap_Memento::Invert() {
  if (FNewObject == nullptr && FOldObject == nullptr) return;
  if (FNewObject != nullptr && FOldObject == nullptr) {
    // Creation -> deletion: the object is logically freed.
    TVrkObject* object = FNewObject;
    TVrkObject::TLockGuard lock(*object);
    object->MarkFreed();
    // Moving the pointer to the old side also hands ownership to the record: if the entry is later
    // cleared, the destructor destroys this object for good.
    FOldObject = object;
    FNewObject = nullptr;
    return;
  }
  if (FNewObject == nullptr) {
    // Deletion -> creation: the object comes back under its name.
    TVrkObject* object = FOldObject;
    FNewObject = object;
    if (TVrkObjectManager* manager = object->GetObjectManager(); manager != nullptr && manager->ObjectRegistry()) {
      TVrkObject* holder = manager->ObjectRegistry()->GetObject(object->GetName());
      // Another object may have taken the name since the deletion. It is logically freed first, so
      // that two objects do not hold the same name once this one is back.
      if (holder != nullptr && holder != object) holder->MarkFreed();
    }
    object->BeginRevert();
    object->EndRevert();
    FOldObject = nullptr;
    return;
  }
  // Change: swap the live state with the revert copy through a temporary.
  TVrkObject* live = FNewObject;
  TVrkObject* copy = FOldObject;
  TVrkObject::TLockGuard lockLive(*live);
  TVrkObject::TLockGuard lockCopy(*copy);
  // EndRevert has to follow on both paths, so the catch block below repeats it before passing the
  // exception on.
  live->BeginRevert();
  try {
    live->MarkFreed();
    TVrkOwned<TVrkObject> temporary = TVrkObject::CreateForRevert(live->ClassType());
    // With live = B and copy = A, the temporary takes A, the copy takes B and live takes A. A
    // second Invert swaps them back, which is how redo restores B. The object itself stays the
    // same, so pointers to it remain valid.
    temporary->Assign(*copy);
    copy->Assign(*live);
    live->Assign(*temporary);
  } catch (...) {
    live->EndRevert();
    throw;
  }
  live->EndRevert();
}

// --- entry ---

TVrkRevertObjectMapList_Memento::~TVrkRevertObjectMapList_Memento() { Clear(TRevertStackCleanMode::rscmBackwards); }

void TVrkRevertObjectMapList_Memento::Increment(std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache,
                                                const TUniqueID& id) {
  ++cache[id];
}

// An unknown GUID is ignored, and a count that reaches zero is erased, so the map holds no entries
// for objects that are no longer referred to.
void TVrkRevertObjectMapList_Memento::Decrement(std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache,
                                                const TUniqueID& id) {
  auto it = cache.find(id);
  if (it == cache.end()) return;
  if (--it->second <= 0) cache.erase(it);
}

void TVrkRevertObjectMapList_Memento::RecordAdded(TVrkRevertObjectMap_Memento& record) {
  Increment(FCacheNewObject, TVrkObject::GetGUIDOrEmptyGUID(record.NewObject()));
  Increment(FCacheOldObject, TVrkObject::GetGUIDOrEmptyGUID(record.OldObject()));
  // These callbacks keep the counts right when an object is destroyed while its record lives on.
  // They capture the entry's address, which stays valid when the entry changes stacks because just
  // the unique_ptr to it moves.
  record.SetOnFreedOldObject([this](TVrkObject* object) { Decrement(FCacheOldObject, object->UniqueID()); });
  record.SetOnFreedNewObject([this](TVrkObject* object) { Decrement(FCacheNewObject, object->UniqueID()); });
}

void TVrkRevertObjectMapList_Memento::RecordRemoved(TVrkRevertObjectMap_Memento& record) {
  Decrement(FCacheNewObject, TVrkObject::GetGUIDOrEmptyGUID(record.NewObject()));
  Decrement(FCacheOldObject, TVrkObject::GetGUIDOrEmptyGUID(record.OldObject()));
}

void TVrkRevertObjectMapList_Memento::Add(std::unique_ptr<TVrkRevertObjectMap_Memento> record) {
  RecordAdded(*record);
  FRecords.push_back(std::move(record));
}

// Backwards destroys the latest record first, forwards the earliest. Either way the records leave
// FRecords before they are destroyed, so code that runs during a destruction does not meet a dying
// record in the list.
void TVrkRevertObjectMapList_Memento::Clear(TRevertStackCleanMode mode) {
  if (mode == TRevertStackCleanMode::rscmBackwards) {
    while (!FRecords.empty()) {
      std::unique_ptr<TVrkRevertObjectMap_Memento> record = std::move(FRecords.back());
      FRecords.pop_back();
      // Must come before the reset: the GUIDs are read from the objects, and the record's
      // destructor drops its callback before destroying the old object, so the count would not be
      // lowered there.
      RecordRemoved(*record);
      record.reset();
    }
  } else {
    std::vector<std::unique_ptr<TVrkRevertObjectMap_Memento>> records = std::move(FRecords);
    FRecords.clear();
    for (auto& record : records) {
      RecordRemoved(*record);
      record.reset();
    }
  }
}

// Works from the counts of the whole entry, not from single records, so no search through the
// records is needed.
bool TVrkRevertObjectMapList_Memento::AlreadyContainsObject(const TVrkObject* newObject,
                                                            const TVrkObject* oldObject) const {
  auto count = [](const std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache, const TUniqueID& id) {
    auto it = cache.find(id);
    return it == cache.end() ? 0 : it->second;
  };
  const TUniqueID empty;
  if (newObject == nullptr) {
    return count(FCacheOldObject, TVrkObject::GetGUIDOrEmptyGUID(oldObject)) > 0 && count(FCacheNewObject, empty) > 0;
  }
  if (oldObject == nullptr) {
    return count(FCacheNewObject, newObject->UniqueID()) > 0 && count(FCacheOldObject, empty) == 0;
  }
  // One earlier creation or change of the object is enough: undoing it already leads back to the
  // state before the snapshot. The second test applies when the same pointer is passed twice, as
  // UndoSnapshotAlreadyContainsBackupOf does, and also finds the object on the old side, such as
  // in a deletion record.
  return count(FCacheNewObject, newObject->UniqueID()) > 0 ||
         (newObject == oldObject && count(FCacheOldObject, oldObject->UniqueID()) > 0);
}

// Revert walks from the back. Records 1, 2, 3 are undone as 3, 2, 1 and stored in that order, so a
// redo, again from the back, replays 1, 2, 3.
void TVrkRevertObjectMapList_Memento::ReverseRecords() { std::reverse(FRecords.begin(), FRecords.end()); }

// --- stack ---

TVrkRevertStack_Memento::~TVrkRevertStack_Memento() {
  // Keeps IsRevertLocked true while the entries destroy their objects.
  LockRevert();
  FEntries.clear();
}

void TVrkRevertStack_Memento::BeginSnapshot(const std::string& actionName) {
  // Nested calls just raise the level, so their changes join the outermost snapshot and its name
  // is the one kept.
  ++FSnapshotLevel;
  if (FSnapshotLevel == 1) {
    FEntries.insert(FEntries.begin(), std::make_unique<TVrkRevertObjectMapList_Memento>(actionName));
  }
}

void TVrkRevertStack_Memento::EndSnapshotNoCleanup() {
  --FSnapshotLevel;
  if (FSnapshotLevel < 0) {
    // The level is put back to 0 before raising, so one surplus call does not upset the snapshots
    // that follow.
    FSnapshotLevel = 0;
    throw EVrkException(
        VrkFormat("Unbalanced call to TVrkUndoStack.EndSnapshot for undo stack named \"%s\"", FName.c_str()));
  }
}

void TVrkRevertStack_Memento::EndSnapshot() {
  EndSnapshotNoCleanup();
  if (FSnapshotLevel != 0 || FEntries.empty()) return;
  LockRevert();
  // Lowers the counter directly because UnlockRevert can raise, which a destructor must not do.
  struct TUnlock {
    TVrkRevertStack_Memento* stack;
    ~TUnlock() { --stack->FRevertLockedLevel; }
  } unlock{this};
  // Trimming drops the oldest entries: with a limit of 50, the 51st entry pushes out the one at
  // the back. A limit of 0 drops even the entry just closed. An entry without records is removed,
  // so that no undo step does nothing.
  if (FEntries.front()->Count() > 0) {
    while (Count() > FMaxSize) FEntries.pop_back();
  } else {
    FEntries.erase(FEntries.begin());
  }
}

void TVrkRevertStack_Memento::Add(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName) {
  // A change outside a snapshot gets one of its own. The inner call then runs at level 1 and takes
  // the normal path; if it raises, EndSnapshot still closes the level.
  if (FSnapshotLevel == 0) {
    BeginSnapshot(actionName);
    try {
      Add(newObject, oldObject, actionName);
    } catch (...) {
      EndSnapshot();
      throw;
    }
    EndSnapshot();
    return;
  }
  TVrkRevertObjectMapList_Memento* entry = Newest();
  const bool namesDiffer = newObject != nullptr && oldObject != nullptr && newObject->GetName() != oldObject->GetName();
  // A rename is recorded even if the entry already has a record of the object.
  if (namesDiffer || !entry->AlreadyContainsObject(newObject, oldObject)) {
    entry->Add(std::make_unique<TVrkRevertObjectMap_Memento>(newObject, oldObject));
  } else if (newObject != nullptr && oldObject != nullptr) {
    // A redundant revert copy.
    oldObject->DestroyPermanently();
  }
}

void TVrkRevertStack_Memento::Clear(TRevertStackCleanMode mode) {
  // Goes from the oldest entry to the newest; the mode sets just the order of records inside each
  // entry.
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) (*it)->Clear(mode);
  FEntries.clear();
}

void TVrkRevertStack_Memento::Revert(TVrkRevertStack_Memento* oppositeStack, TRevertStackCleanMode mode) {
  if (oppositeStack == this) {
    throw EVrkException("Reverting cannot be performed on a single revert stack - two separate stacks are necessary");
  }
  LockRevert();
  if (oppositeStack != nullptr) oppositeStack->LockRevert();
  struct TUnlock {
    TVrkRevertStack_Memento* a;
    TVrkRevertStack_Memento* b;
    ~TUnlock() {
      --a->FRevertLockedLevel;
      if (b != nullptr) --b->FRevertLockedLevel;
    }
  } unlock{this, oppositeStack};
  if (FEntries.empty()) return;
  // The entry leaves this stack before any record is inverted, so a failure cannot leave it here
  // to be reverted again.
  std::unique_ptr<TVrkRevertObjectMapList_Memento> entry = std::move(FEntries.front());
  FEntries.erase(FEntries.begin());
  auto& records = entry->Records();
  try {
    // Later changes build on earlier ones. If a snapshot created X and then deleted Y, Y comes
    // back first and X is freed after that.
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) records[i]->Invert();
  } catch (...) {
    // The entry cannot be moved in a half-inverted state; it is dropped.
    entry->Clear(mode);
    throw;
  }
  if (oppositeStack != nullptr) {
    entry->ReverseRecords();
    // Goes in as the newest entry. The receiving stack is not trimmed here; that happens in
    // EndSnapshot.
    oppositeStack->FEntries.insert(oppositeStack->FEntries.begin(), std::move(entry));
  } else {
    entry->Clear(mode);
  }
}

void TVrkRevertStack_Memento::UnlockRevert() {
  --FRevertLockedLevel;
  if (FRevertLockedLevel < 0) {
    FRevertLockedLevel = 0;
    throw EVrkException("Did not expect to get revert lock < 0!");
  }
}

std::string TVrkRevertStack_Memento::GetNameAt(int index) const {
  if (index < 0 || index >= Count()) {
    throw EVrkException(VrkFormat("Index %d out of range for the revert stack \"%s\"", index, FName.c_str()));
  }
  return FEntries[index]->Name();
}

// --- stacks manager ---

namespace {
int NextStacksManagerNumber() {
  static std::atomic<int> number{0};
  return ++number;
}
}  // namespace

TVrkRevertStacksManager_Memento::TVrkRevertStacksManager_Memento() {
  const int number = NextStacksManagerNumber();
  FUndoStack = std::make_unique<TVrkRevertStack_Memento>(VrkFormat("Undo stack of \"%d\"", number));
  FRedoStack = std::make_unique<TVrkRevertStack_Memento>(VrkFormat("Redo stack of \"%d\"", number));
}

TVrkRevertStacksManager_Memento::~TVrkRevertStacksManager_Memento() {
  // The handler goes first so that it is not called for a manager being torn down.
  FOnRevertStackChange = nullptr;
  FRedoStack.reset();
  FUndoStack.reset();
}

void TVrkRevertStacksManager_Memento::NotifyChange() {
  // Silent while a snapshot is open, so the handler does not see half-finished actions.
  if (FOnRevertStackChange && FUndoStack->SnapshotLevel() == 0) FOnRevertStackChange(this);
}

void TVrkRevertStacksManager_Memento::Add(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName) {
  // A new change makes the redo entries obsolete. Inside a snapshot this call does nothing and
  // UndoEndSnapshot clears them instead; outside one, the handler is called here and again below.
  ClearRedoStack();
  FUndoStack->Add(newObject, oldObject, actionName);
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::UndoBeginSnapshot(const std::string& actionName) {
  // Begin and end are both ignored under a lock, so the lock state must be the same at both calls
  // for the level to stay balanced.
  if (!FUndoStack->IsRevertLocked()) FUndoStack->BeginSnapshot(actionName);
}

void TVrkRevertStacksManager_Memento::UndoEndSnapshot() {
  if (FUndoStack->IsRevertLocked()) return;
  FUndoStack->EndSnapshot();
  ClearRedoStack();
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::UndoEndSnapshotWithRollback() {
  FUndoStack->EndSnapshotNoCleanup();
  // An inner rollback just lowers the level and leaves its records in the outer snapshot; the
  // outermost one reverts everything. Without an opposite stack the inverted entry is destroyed,
  // and with it the objects the snapshot had created.
  if (FUndoStack->SnapshotLevel() == 0) {
    FIsUndoing = true;
    try {
      FUndoStack->Revert(nullptr, TRevertStackCleanMode::rscmForwards);
    } catch (...) {
      FIsUndoing = false;
      throw;
    }
    FIsUndoing = false;
  }
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::Undo() {
  FIsUndoing = true;
  try {
    FUndoStack->Revert(FRedoStack.get(), TRevertStackCleanMode::rscmBackwards);
  } catch (...) {
    FIsUndoing = false;
    throw;
  }
  // Cleared before the notification, so the handler sees IsReverting as false. With an empty stack
  // nothing moves, but the handler is still called.
  FIsUndoing = false;
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::Redo() {
  FIsRedoing = true;
  try {
    FRedoStack->Revert(FUndoStack.get(), TRevertStackCleanMode::rscmBackwards);
  } catch (...) {
    FIsRedoing = false;
    throw;
  }
  FIsRedoing = false;
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::ClearRedoStack() {
  if (FUndoStack->SnapshotLevel() != 0) return;
  FRedoStack->Clear(TRevertStackCleanMode::rscmBackwards);
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::ClearRevertStacks() {
  // Clearing would destroy the entry that the open snapshot is still filling.
  if (FUndoStack->SnapshotLevel() != 0) {
    throw EVrkException("Trying to clear revert stacks while in a snapshot state");
  }
  FUndoStack->LockRevert();
  FRedoStack->LockRevert();
  struct TUnlock {
    TVrkRevertStacksManager_Memento* manager;
    ~TUnlock() {
      manager->FRedoStack->UnlockRevert();
      manager->FUndoStack->UnlockRevert();
    }
  } unlock{this};
  FRedoStack->Clear(TRevertStackCleanMode::rscmBackwards);
  FUndoStack->Clear(TRevertStackCleanMode::rscmForwards);
  runtime::LogDebug("+++ Revert stacks cleared!");
}

void TVrkRevertStacksManager_Memento::LockRevert() {
  FUndoStack->LockRevert();
  FRedoStack->LockRevert();
}

void TVrkRevertStacksManager_Memento::UnlockRevert() {
  FUndoStack->UnlockRevert();
  FRedoStack->UnlockRevert();
}

bool TVrkRevertStacksManager_Memento::UndoSnapshotAlreadyContainsBackupOf(const TVrkObject* object) const {
  if (FUndoStack->SnapshotLevel() == 0 || FUndoStack->Newest() == nullptr) return false;
  return FUndoStack->Newest()->AlreadyContainsObject(object, object);
}

bool TVrkRevertStacksManager_Memento::IsRevertingOrLocked() const {
  // A stack that is already gone counts as locked. The null tests must stay ahead of the calls,
  // since objects destroyed along with a stack may still ask.
  return IsReverting() || !FUndoStack || !FRedoStack || FUndoStack->IsRevertLocked() || FRedoStack->IsRevertLocked();
}

bool TVrkRevertStacksManager_Memento::RevertEnabled() const {
  return FUndoStack && FRedoStack && !FUndoStack->IsRevertLocked() && !FRedoStack->IsRevertLocked();
}

bool TVrkRevertStacksManager_Memento::IsSnapshotOpened() const {
  // A revert lock also counts as an open snapshot here.
  return FUndoStack->SnapshotLevel() > 0 || FRedoStack->SnapshotLevel() > 0 || FUndoStack->IsRevertLocked() ||
         FRedoStack->IsRevertLocked();
}

void TVrkRevertStacksManager_Memento::SetMaxRevertStack(int value) {
  // A smaller limit takes effect when the next snapshot closes; existing entries stay until then.
  FUndoStack->SetMaxSize(value);
  FRedoStack->SetMaxSize(value);
}

void TVrkRevertStacksManager_Memento::SetOnRevertStackChange(std::function<void(void* sender)> handler) {
  FOnRevertStackChange = std::move(handler);
  // Calls the new handler at once, so it starts from the current state, unless a snapshot is open.
  NotifyChange();
}

}  // namespace vrk::objectmodel
