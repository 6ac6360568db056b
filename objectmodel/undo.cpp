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
    : newObject_(newObject), oldObject_(oldObject) {
  if (newObject_ != nullptr) Watch(newObject_);
  if (oldObject_ != nullptr && oldObject_ != newObject_) Watch(oldObject_);
}

void TVrkRevertObjectMap_Memento::Watch(TVrkObject* object) {
  object->AddPermanentDestroyCallback(this, [this](TVrkObject* sender) { ObjectDestroyed(sender); });
}

void TVrkRevertObjectMap_Memento::ObjectDestroyed(TVrkObject* object) {
  if (object != oldObject_ && object != newObject_) {
    throw EVrkException("Expected destroy event only from own old or new object!");
  }
  if (object == oldObject_) {
    if (onFreedOldObject_) onFreedOldObject_(object);
    oldObject_ = nullptr;
  }
  if (object == newObject_) {
    if (onFreedNewObject_) onFreedNewObject_(object);
    newObject_ = nullptr;
  }
}

TVrkRevertObjectMap_Memento::~TVrkRevertObjectMap_Memento() {
  if (oldObject_ != nullptr) {
    TVrkObject* old = oldObject_;
    old->RemovePermanentDestroyCallbacksOf(this);
    oldObject_ = nullptr;
    if (!old->IsBeingDestroyed()) old->DestroyPermanently();
  }
  if (newObject_ != nullptr) newObject_->RemovePermanentDestroyCallbacksOf(this);
}

void TVrkRevertObjectMap_Memento::Invert() {
  if (newObject_ == nullptr && oldObject_ == nullptr) return;
  if (newObject_ != nullptr && oldObject_ == nullptr) {
    // Creation -> deletion: the object is logically freed.
    TVrkObject* object = newObject_;
    TVrkObject::TLockGuard lock(*object);
    object->MarkFreed();
    oldObject_ = object;
    newObject_ = nullptr;
    return;
  }
  if (newObject_ == nullptr) {
    // Deletion -> creation: the object comes back under its name.
    TVrkObject* object = oldObject_;
    newObject_ = object;
    if (TVrkObjectManager* manager = object->GetObjectManager(); manager != nullptr && manager->ObjectRegistry()) {
      TVrkObject* holder = manager->ObjectRegistry()->GetObject(object->GetName());
      if (holder != nullptr && holder != object) holder->MarkFreed();
    }
    object->BeginRevert();
    object->EndRevert();
    oldObject_ = nullptr;
    return;
  }
  // Change: swap the live state with the revert copy through a temporary.
  TVrkObject* live = newObject_;
  TVrkObject* copy = oldObject_;
  TVrkObject::TLockGuard lockLive(*live);
  TVrkObject::TLockGuard lockCopy(*copy);
  live->BeginRevert();
  try {
    live->MarkFreed();
    TVrkOwned<TVrkObject> temporary = TVrkObject::CreateForRevert(live->ClassType());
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

void TVrkRevertObjectMapList_Memento::Decrement(std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache,
                                                const TUniqueID& id) {
  auto it = cache.find(id);
  if (it == cache.end()) return;
  if (--it->second <= 0) cache.erase(it);
}

void TVrkRevertObjectMapList_Memento::RecordAdded(TVrkRevertObjectMap_Memento& record) {
  Increment(cacheNewObject_, TVrkObject::GetGUIDOrEmptyGUID(record.NewObject()));
  Increment(cacheOldObject_, TVrkObject::GetGUIDOrEmptyGUID(record.OldObject()));
  record.SetOnFreedOldObject([this](TVrkObject* object) { Decrement(cacheOldObject_, object->UniqueID()); });
  record.SetOnFreedNewObject([this](TVrkObject* object) { Decrement(cacheNewObject_, object->UniqueID()); });
}

void TVrkRevertObjectMapList_Memento::RecordRemoved(TVrkRevertObjectMap_Memento& record) {
  Decrement(cacheNewObject_, TVrkObject::GetGUIDOrEmptyGUID(record.NewObject()));
  Decrement(cacheOldObject_, TVrkObject::GetGUIDOrEmptyGUID(record.OldObject()));
}

void TVrkRevertObjectMapList_Memento::Add(std::unique_ptr<TVrkRevertObjectMap_Memento> record) {
  RecordAdded(*record);
  records_.push_back(std::move(record));
}

void TVrkRevertObjectMapList_Memento::Clear(TRevertStackCleanMode mode) {
  if (mode == TRevertStackCleanMode::rscmBackwards) {
    while (!records_.empty()) {
      std::unique_ptr<TVrkRevertObjectMap_Memento> record = std::move(records_.back());
      records_.pop_back();
      RecordRemoved(*record);
      record.reset();
    }
  } else {
    std::vector<std::unique_ptr<TVrkRevertObjectMap_Memento>> records = std::move(records_);
    records_.clear();
    for (auto& record : records) {
      RecordRemoved(*record);
      record.reset();
    }
  }
}

bool TVrkRevertObjectMapList_Memento::AlreadyContainsObject(const TVrkObject* newObject,
                                                            const TVrkObject* oldObject) const {
  auto count = [](const std::unordered_map<TUniqueID, int, TUniqueIDHash>& cache, const TUniqueID& id) {
    auto it = cache.find(id);
    return it == cache.end() ? 0 : it->second;
  };
  const TUniqueID empty;
  if (newObject == nullptr) {
    return count(cacheOldObject_, TVrkObject::GetGUIDOrEmptyGUID(oldObject)) > 0 && count(cacheNewObject_, empty) > 0;
  }
  if (oldObject == nullptr) {
    return count(cacheNewObject_, newObject->UniqueID()) > 0 && count(cacheOldObject_, empty) == 0;
  }
  return count(cacheNewObject_, newObject->UniqueID()) > 0 ||
         (newObject == oldObject && count(cacheOldObject_, oldObject->UniqueID()) > 0);
}

void TVrkRevertObjectMapList_Memento::ReverseRecords() { std::reverse(records_.begin(), records_.end()); }

// --- stack ---

TVrkRevertStack_Memento::~TVrkRevertStack_Memento() {
  LockRevert();
  entries_.clear();
}

void TVrkRevertStack_Memento::BeginSnapshot(const std::string& actionName) {
  ++snapshotLevel_;
  if (snapshotLevel_ == 1) {
    entries_.insert(entries_.begin(), std::make_unique<TVrkRevertObjectMapList_Memento>(actionName));
  }
}

void TVrkRevertStack_Memento::EndSnapshotNoCleanup() {
  --snapshotLevel_;
  if (snapshotLevel_ < 0) {
    snapshotLevel_ = 0;
    throw EVrkException(
        VrkFormat("Unbalanced call to TVrkUndoStack.EndSnapshot for undo stack named \"%s\"", name_.c_str()));
  }
}

void TVrkRevertStack_Memento::EndSnapshot() {
  EndSnapshotNoCleanup();
  if (snapshotLevel_ != 0 || entries_.empty()) return;
  LockRevert();
  struct TUnlock {
    TVrkRevertStack_Memento* stack;
    ~TUnlock() { --stack->revertLockedLevel_; }
  } unlock{this};
  if (entries_.front()->Count() > 0) {
    while (Count() > maxSize_) entries_.pop_back();
  } else {
    entries_.erase(entries_.begin());
  }
}

void TVrkRevertStack_Memento::Add(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName) {
  if (snapshotLevel_ == 0) {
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
  if (namesDiffer || !entry->AlreadyContainsObject(newObject, oldObject)) {
    entry->Add(std::make_unique<TVrkRevertObjectMap_Memento>(newObject, oldObject));
  } else if (newObject != nullptr && oldObject != nullptr) {
    // A redundant revert copy.
    oldObject->DestroyPermanently();
  }
}

void TVrkRevertStack_Memento::Clear(TRevertStackCleanMode mode) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) (*it)->Clear(mode);
  entries_.clear();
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
      --a->revertLockedLevel_;
      if (b != nullptr) --b->revertLockedLevel_;
    }
  } unlock{this, oppositeStack};
  if (entries_.empty()) return;
  std::unique_ptr<TVrkRevertObjectMapList_Memento> entry = std::move(entries_.front());
  entries_.erase(entries_.begin());
  auto& records = entry->Records();
  try {
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) records[i]->Invert();
  } catch (...) {
    // The entry cannot be moved in a half-inverted state; it is dropped.
    entry->Clear(mode);
    throw;
  }
  if (oppositeStack != nullptr) {
    entry->ReverseRecords();
    oppositeStack->entries_.insert(oppositeStack->entries_.begin(), std::move(entry));
  } else {
    entry->Clear(mode);
  }
}

void TVrkRevertStack_Memento::UnlockRevert() {
  --revertLockedLevel_;
  if (revertLockedLevel_ < 0) {
    revertLockedLevel_ = 0;
    throw EVrkException("Did not expect to get revert lock < 0!");
  }
}

std::string TVrkRevertStack_Memento::GetNameAt(int index) const {
  if (index < 0 || index >= Count()) {
    throw EVrkException(VrkFormat("Index %d out of range for the revert stack \"%s\"", index, name_.c_str()));
  }
  return entries_[index]->Name();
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
  undoStack_ = std::make_unique<TVrkRevertStack_Memento>(VrkFormat("Undo stack of \"%d\"", number));
  redoStack_ = std::make_unique<TVrkRevertStack_Memento>(VrkFormat("Redo stack of \"%d\"", number));
}

TVrkRevertStacksManager_Memento::~TVrkRevertStacksManager_Memento() {
  onRevertStackChange_ = nullptr;
  redoStack_.reset();
  undoStack_.reset();
}

void TVrkRevertStacksManager_Memento::NotifyChange() {
  if (onRevertStackChange_ && undoStack_->SnapshotLevel() == 0) onRevertStackChange_(this);
}

void TVrkRevertStacksManager_Memento::Add(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName) {
  ClearRedoStack();
  undoStack_->Add(newObject, oldObject, actionName);
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::UndoBeginSnapshot(const std::string& actionName) {
  if (!undoStack_->IsRevertLocked()) undoStack_->BeginSnapshot(actionName);
}

void TVrkRevertStacksManager_Memento::UndoEndSnapshot() {
  if (undoStack_->IsRevertLocked()) return;
  undoStack_->EndSnapshot();
  ClearRedoStack();
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::UndoEndSnapshotWithRollback() {
  undoStack_->EndSnapshotNoCleanup();
  if (undoStack_->SnapshotLevel() == 0) {
    isUndoing_ = true;
    try {
      undoStack_->Revert(nullptr, TRevertStackCleanMode::rscmForwards);
    } catch (...) {
      isUndoing_ = false;
      throw;
    }
    isUndoing_ = false;
  }
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::Undo() {
  isUndoing_ = true;
  try {
    undoStack_->Revert(redoStack_.get(), TRevertStackCleanMode::rscmBackwards);
  } catch (...) {
    isUndoing_ = false;
    throw;
  }
  isUndoing_ = false;
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::Redo() {
  isRedoing_ = true;
  try {
    redoStack_->Revert(undoStack_.get(), TRevertStackCleanMode::rscmBackwards);
  } catch (...) {
    isRedoing_ = false;
    throw;
  }
  isRedoing_ = false;
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::ClearRedoStack() {
  if (undoStack_->SnapshotLevel() != 0) return;
  redoStack_->Clear(TRevertStackCleanMode::rscmBackwards);
  NotifyChange();
}

void TVrkRevertStacksManager_Memento::ClearRevertStacks() {
  if (undoStack_->SnapshotLevel() != 0) {
    throw EVrkException("Trying to clear revert stacks while in a snapshot state");
  }
  undoStack_->LockRevert();
  redoStack_->LockRevert();
  struct TUnlock {
    TVrkRevertStacksManager_Memento* manager;
    ~TUnlock() {
      manager->redoStack_->UnlockRevert();
      manager->undoStack_->UnlockRevert();
    }
  } unlock{this};
  redoStack_->Clear(TRevertStackCleanMode::rscmBackwards);
  undoStack_->Clear(TRevertStackCleanMode::rscmForwards);
  runtime::LogDebug("+++ Revert stacks cleared!");
}

void TVrkRevertStacksManager_Memento::LockRevert() {
  undoStack_->LockRevert();
  redoStack_->LockRevert();
}

void TVrkRevertStacksManager_Memento::UnlockRevert() {
  undoStack_->UnlockRevert();
  redoStack_->UnlockRevert();
}

bool TVrkRevertStacksManager_Memento::UndoSnapshotAlreadyContainsBackupOf(const TVrkObject* object) const {
  if (undoStack_->SnapshotLevel() == 0 || undoStack_->Newest() == nullptr) return false;
  return undoStack_->Newest()->AlreadyContainsObject(object, object);
}

bool TVrkRevertStacksManager_Memento::IsRevertingOrLocked() const {
  return IsReverting() || !undoStack_ || !redoStack_ || undoStack_->IsRevertLocked() || redoStack_->IsRevertLocked();
}

bool TVrkRevertStacksManager_Memento::RevertEnabled() const {
  return undoStack_ && redoStack_ && !undoStack_->IsRevertLocked() && !redoStack_->IsRevertLocked();
}

bool TVrkRevertStacksManager_Memento::IsSnapshotOpened() const {
  return undoStack_->SnapshotLevel() > 0 || redoStack_->SnapshotLevel() > 0 || undoStack_->IsRevertLocked() ||
         redoStack_->IsRevertLocked();
}

void TVrkRevertStacksManager_Memento::SetMaxRevertStack(int value) {
  undoStack_->SetMaxSize(value);
  redoStack_->SetMaxSize(value);
}

void TVrkRevertStacksManager_Memento::SetOnRevertStackChange(std::function<void(void* sender)> handler) {
  onRevertStackChange_ = std::move(handler);
  NotifyChange();
}

}  // namespace vrk::objectmodel
