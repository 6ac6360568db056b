#include "objectmodel/vrk_object.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

namespace detail {
bool& NextObjectIsForRevert() {
  thread_local bool flag = false;
  return flag;
}
}  // namespace detail

TVrkObject::TVrkObject(TVrkObjectManager* objectManager) : objectManager_(objectManager) {
  createdForRevert_ = detail::NextObjectIsForRevert();
  detail::NextObjectIsForRevert() = false;
}

TVrkObject::~TVrkObject() = default;

void TVrkObject::UseUIDRegister(TUniqueIDRegister* uidRegister) { constructionUIDRegister_ = uidRegister; }

void TVrkObject::AfterConstruction() {
  struct TUnlock {
    TVrkObject* object;
    ~TUnlock() { object->locked_ = false; }
  } unlock{this};
  if (uniqueID_.IsEmpty()) {
    TUniqueIDRegister& uidRegister = constructionUIDRegister_ != nullptr ? *constructionUIDRegister_
                                     : objectManager_ != nullptr      ? objectManager_->DefaultUIDRegister()
                                                                      : GlobalUniqueIDRegister();
    uniqueID_ = uidRegister.Add(this);
    constructionUIDRegister_ = &uidRegister;
  }
  isFreed_ = false;
  isBeingPermanentlyDestroyed_ = false;
  locked_ = true;
  if (objectManager_ != nullptr && objectManager_->RevertEnabled()) objectManager_->UndoAdd(this, nullptr, "");
  SetName(std::string());
}

void TVrkObject::DestroyPermanently() {
  isBeingPermanentlyDestroyed_ = true;
  locked_ = true;
  // Destruction cannot be refused: a failing clean-up step is reported and
  // the object is freed all the same.
  try {
    CallPermanentDestroyCallbacks();
    permanentDestroyCallbacks_.reset();
    DoDestroy();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Error while destroying %s \"%s\": %s\n", ClassType().ClassName().c_str(), name_.c_str(),
                 error.what());
  }
  delete this;
}

TVrkOwned<TVrkObject> TVrkObject::CreateForRevert(const TClassDescriptor& aClass) {
  detail::NextObjectIsForRevert() = true;
  struct TReset {
    ~TReset() { detail::NextObjectIsForRevert() = false; }
  } reset;
  return aClass.Create(nullptr);
}

bool TVrkObject::CanModify(std::string& errorText) const {
  errorText.clear();
  return !IsFreedOrBeingDestroyed();
}

bool TVrkObject::IsRelatedTo(const TVrkObject* other) const {
  if (other == nullptr) return false;
  return ClassType().InheritsFrom(&other->ClassType()) || other->ClassType().InheritsFrom(&ClassType());
}

std::string TVrkObject::GetDescriptiveCaption() const {
  const std::string caption = GetCaption();
  const std::string name = GetName();
  if (caption != name) return caption + " [" + name + "]";
  return name;
}

bool TVrkObject::GetRevertEnabled() const {
  TVrkObjectManager* manager = GetObjectManager();
  return manager != nullptr && manager->RevertEnabled() && !locked_;
}

void TVrkObject::MarkFreed() {
  if (isFreed_) return;
  isFreed_ = true;
  UnregisterName();
}

void TVrkObject::MarkUnfreed() {
  isFreed_ = false;
  RegisterName();
}

TVrkOwned<TVrkObject> TVrkObject::CreateRevertCopy() {
  if (!GetRevertEnabled()) return nullptr;
  TVrkOwned<TVrkObject> copy = CreateForRevert(ClassType());
  copy->Assign(*this);
  return copy;
}

bool TVrkObject::RegisterName() {
  TVrkObjectManager* manager = GetObjectManager();
  if (manager == nullptr || manager->ObjectRegistry() == nullptr) return true;
  return manager->ObjectRegistry()->RegisterObject(this);
}

void TVrkObject::UnregisterName() {
  TVrkObjectManager* manager = GetObjectManager();
  if (manager != nullptr && manager->ObjectRegistry() != nullptr) manager->ObjectRegistry()->UnregisterObject(this);
}

void TVrkObject::SetName(const std::string& value) {
  TVrkObjectManager* manager = GetObjectManager();
  if (manager == nullptr && value.empty()) {
    name_ = DefaultObjectName(GetObjectTypeName());
    return;
  }
  const std::string oldName = name_;
  TVrkOwned<TVrkObject> copy = CreateRevertCopy();
  std::string wanted = TrimText(value);
  [&] {
    if (!IsValidObjectName(wanted)) {
      if (!wanted.empty() && !name_.empty()) return;
      wanted = DefaultObjectName(GetObjectTypeName());
    }
    if (AsciiLowerCase(wanted) == AsciiLowerCase(TrimText(name_))) {
      name_ = wanted;
      return;
    }
    if (manager != nullptr && manager->ObjectRegistry() != nullptr) {
      const std::string candidate = manager->ObjectRegistry()->GetUniqueName(wanted, -1);
      if (!name_.empty() && candidate != wanted) return;
      if (!name_.empty()) UnregisterName();
      name_ = candidate;
      RegisterName();
    } else {
      name_ = wanted;
    }
  }();
  if (name_ != oldName && copy && manager != nullptr) manager->UndoAdd(this, copy.release(), "Rename");
}

void TVrkObject::DoDestroy() {
  if (!isFreed_) UnregisterName();
  name_.clear();
  if (constructionUIDRegister_ != nullptr && !uniqueID_.IsEmpty()) constructionUIDRegister_->Delete(uniqueID_);
}

void TVrkObject::Assign(const TVrkObject& source) {
  BeginUndoSnapshot(std::string());
  const bool savedLocked = locked_;
  locked_ = true;
  try {
    SetName(source.GetName());
    BeforeAssign();
    try {
      AssignContents(source);
    } catch (...) {
      AfterAssign();
      throw;
    }
    AfterAssign();
  } catch (...) {
    locked_ = savedLocked;
    EndUndoSnapshot();
    throw;
  }
  locked_ = savedLocked;
  EndUndoSnapshot();
}

void TVrkObject::MigrateToOtherManager(TVrkObjectManager* newManager, bool autoRename) {
  UnregisterName();
  TVrkObjectManager* oldManager = objectManager_;
  objectManager_ = newManager;
  if (!RegisterName()) {
    if (!autoRename) {
      // The object stays registered where it was.
      objectManager_ = oldManager;
      if (!isFreed_) RegisterName();
      throw EVrkException(VrkFormat("Registration of object %s failed!", name_.c_str()));
    }
    if (newManager != nullptr) {
      const std::string oldName = name_;
      name_ = newManager->ObjectRegistry()->GetUniqueName(name_, -1);
      if (!RegisterName()) {
        throw EVrkException(
            VrkFormat("Failed registering %s even after renaming to %s!", oldName.c_str(), name_.c_str()));
      }
    }
  }
}

void TVrkObject::BeginUndoSnapshot(const std::string& actionName) {
  if (isFreed_ || !GetRevertEnabled()) return;
  TVrkObjectManager* manager = GetObjectManager();
  manager->UndoBeginSnapshot(actionName);
  if (!manager->UndoSnapshotAlreadyContainsBackupOf(this)) {
    TVrkOwned<TVrkObject> copy = CreateRevertCopy();
    if (copy) manager->UndoAdd(this, copy.release(), actionName);
  }
}

void TVrkObject::EndUndoSnapshot() {
  if (!isFreed_ && GetRevertEnabled()) GetObjectManager()->UndoEndSnapshot();
}

void TVrkObject::EndUndoSnapshotWithRollback() {
  if (GetRevertEnabled()) GetObjectManager()->UndoEndSnapshotWithRollback();
}

bool TVrkObject::IsCompatibleObject(const TVrkObject* other) const {
  return other != nullptr && &other->ClassType() == &ClassType();
}

bool TVrkObject::AllowModification(std::string& errorText) const {
  errorText.clear();
  return CanModify(errorText);
}

bool TVrkObject::AllowModification() const {
  std::string errorText;
  return AllowModification(errorText);
}

void TVrkObject::FreeWithUndo() {
  if (GetRevertEnabled()) {
    TVrkObjectManager* manager = GetObjectManager();
    isBeingFreedWithUndo_ = true;
    manager->UndoBeginSnapshot("Delete");
    try {
      manager->UndoAdd(nullptr, this, std::string());
      MarkFreed();
    } catch (...) {
      manager->UndoEndSnapshot();
      isBeingFreedWithUndo_ = false;
      throw;
    }
    manager->UndoEndSnapshot();
    isBeingFreedWithUndo_ = false;
    return;
  }
  isBeingFreedWithUndo_ = true;
  isBeingPermanentlyDestroyed_ = true;
  try {
    BeforeFreeWithoutUndo();
  } catch (...) {
    isBeingFreedWithUndo_ = false;
    DestroyPermanently();
    throw;
  }
  isBeingFreedWithUndo_ = false;
  DestroyPermanently();
}

void TVrkObject::SetNameBasedOnString(const std::string& text) {
  std::string candidate = MakeValidObjectName(text, 1);
  std::string currentRoot;
  std::string candidateRoot;
  int index = 0;
  TVrkObjectRegistry::SplitInRootAndIndex(GetName(), currentRoot, index);
  TVrkObjectRegistry::SplitInRootAndIndex(candidate, candidateRoot, index);
  if (SameTextAscii(candidate, currentRoot) || SameTextAscii(currentRoot, candidateRoot)) return;
  TVrkObjectManager* manager = GetObjectManager();
  if (manager != nullptr && manager->ObjectRegistry() != nullptr) {
    candidate = manager->ObjectRegistry()->GetUniqueName(candidate, -1);
  }
  SetName(candidate);
}

void TVrkObject::SetUniqueID(const TUniqueID& id) {
  if (id == uniqueID_) return;
  TUniqueIDRegister& uidRegister = DefaultUIDRegister();
  if (constructionUIDRegister_ != nullptr && !uniqueID_.IsEmpty()) constructionUIDRegister_->Delete(uniqueID_);
  uidRegister.Add(this, id);
  constructionUIDRegister_ = &uidRegister;
  uniqueID_ = id;
}

TUniqueID TVrkObject::GetGUIDOrEmptyGUID(const TVrkObject* object) {
  return object == nullptr ? TUniqueID() : object->uniqueID_;
}

bool TVrkObject::RevertOperationInProgress() const {
  TVrkObjectManager* manager = GetObjectManager();
  return manager != nullptr && manager->IsReverting();
}

TUniqueIDRegister& TVrkObject::DefaultUIDRegister() const {
  TVrkObjectManager* manager = GetObjectManager();
  return manager != nullptr ? manager->DefaultUIDRegister() : GlobalUniqueIDRegister();
}

void TVrkObject::AddPermanentDestroyCallback(const void* owner, TDestroyCallback callback) {
  if (!permanentDestroyCallbacks_) permanentDestroyCallbacks_ = std::make_unique<std::vector<TCallback>>();
  permanentDestroyCallbacks_->push_back(TCallback{owner, std::move(callback)});
}

void TVrkObject::CallPermanentDestroyCallbacks() {
  if (!permanentDestroyCallbacks_) return;
  // A callback may remove callbacks (its own record's); walk a copy.
  const std::vector<TCallback> callbacks = *permanentDestroyCallbacks_;
  for (const TCallback& callback : callbacks) callback.callback(this);
}

void TVrkObject::RemovePermanentDestroyCallbacksOf(const void* owner) {
  if (!permanentDestroyCallbacks_) return;
  auto& callbacks = *permanentDestroyCallbacks_;
  for (int i = static_cast<int>(callbacks.size()) - 1; i >= 0; --i) {
    if (callbacks[i].owner == owner) callbacks.erase(callbacks.begin() + i);
  }
}

// ---------------------------------------------------------------------------
// TVrkObjectList

namespace {

std::string NameOrNotAssigned(const TVrkObject* object) {
  return object == nullptr ? std::string("<not assigned>") : object->GetName();
}

}  // namespace

TVrkObjectList::TVrkObjectList(TVrkObjectManager* objectManager, bool ownsObjects)
    : TVrkObject(objectManager), ownsObjects_(ownsObjects) {}

void TVrkObjectList::CheckIndex(int index, bool allowEnd) const {
  const int limit = allowEnd ? Count() : Count() - 1;
  if (index < 0 || index > limit) {
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  }
}

void TVrkObjectList::InnerAdd(TVrkObject* object) {
  items_.push_back(object);
  if (object != nullptr) ListNotify(object, TListNotification::lnAdded);
}

void TVrkObjectList::InnerInsert(int index, TVrkObject* object) {
  CheckIndex(index, true);
  items_.insert(items_.begin() + index, object);
  if (object != nullptr) ListNotify(object, TListNotification::lnAdded);
}

void TVrkObjectList::InnerPut(int index, TVrkObject* object) {
  CheckIndex(index, false);
  TVrkObject* previous = items_[index];
  if (previous == object) return;
  items_[index] = object;
  if (previous != nullptr) ListNotify(previous, TListNotification::lnDeleted);
  if (object != nullptr) ListNotify(object, TListNotification::lnAdded);
}

void TVrkObjectList::InnerDelete(int index) {
  CheckIndex(index, false);
  TVrkObject* previous = items_[index];
  items_.erase(items_.begin() + index);
  if (previous != nullptr) ListNotify(previous, TListNotification::lnDeleted);
}

TVrkObject* TVrkObjectList::InnerExtract(TVrkObject* object) {
  const int index = IndexOf(object);
  if (index < 0 || object == nullptr) return nullptr;
  items_.erase(items_.begin() + index);
  ListNotify(object, TListNotification::lnExtracted);
  return object;
}

void TVrkObjectList::InnerClear() {
  for (int i = Count() - 1; i >= 0; --i) {
    if (i < Count()) InnerDelete(i);
  }
}

int TVrkObjectList::Add(TVrkObject* object) {
  int index = -1;
  InUndoSnapshot(*this, VrkFormat("Add %s", NameOrNotAssigned(object).c_str()), [&] {
    InnerAdd(object);
    index = IndexOf(object);
    if (object == nullptr) index = Count() - 1;
  });
  return index;
}

void TVrkObjectList::Insert(int index, TVrkObject* object) {
  InUndoSnapshot(*this, VrkFormat("Insert \"%s\" at position %d", NameOrNotAssigned(object).c_str(), index),
             [&] { InnerInsert(index, object); });
}

void TVrkObjectList::SetItem(int index, TVrkObject* object) {
  InUndoSnapshot(*this, VrkFormat("Set \"%s\" at position %d", NameOrNotAssigned(object).c_str(), index),
             [&] { InnerPut(index, object); });
}

void TVrkObjectList::Delete(int index) {
  InUndoSnapshot(*this, VrkFormat("Delete %d", index), [&] { InnerDelete(index); });
}

int TVrkObjectList::Remove(TVrkObject* object) {
  int index = -1;
  InUndoSnapshot(*this, VrkFormat("Remove \"%s\"", NameOrNotAssigned(object).c_str()), [&] {
    index = IndexOf(object);
    if (index >= 0) InnerDelete(index);
  });
  return index;
}

TVrkObject* TVrkObjectList::Extract(TVrkObject* object) {
  TVrkObject* result = nullptr;
  InUndoSnapshot(*this, VrkFormat("Extract \"%s\"", NameOrNotAssigned(object).c_str()),
             [&] { result = InnerExtract(object); });
  return result;
}

void TVrkObjectList::Clear() {
  InUndoSnapshot(*this, "Clear", [&] { InnerClear(); });
}

void TVrkObjectList::Sort(const std::function<int(TVrkObject*, TVrkObject*)>& compare) {
  if (Count() < 2) return;
  InUndoSnapshot(*this, "Sort", [&] {
    std::sort(items_.begin(), items_.end(), [&](TVrkObject* a, TVrkObject* b) { return compare(a, b) < 0; });
  });
}

void TVrkObjectList::SortByName() {
  if (Count() < 2) return;
  std::vector<std::pair<std::string, TVrkObject*>> keyed;
  keyed.reserve(items_.size());
  for (TVrkObject* item : items_) keyed.emplace_back(AsciiLowerCase(NaturalSortKey(NameOrNotAssigned(item))), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  InUndoSnapshot(*this, "Sort", [&] {
    while (Count() > 0) {
      TVrkObject* first = items_.front();
      if (first == nullptr) {
        items_.erase(items_.begin());
      } else {
        InnerExtract(first);
      }
    }
    for (const auto& entry : keyed) InnerAdd(entry.second);
  });
}

void TVrkObjectList::Exchange(int i, int j) {
  InUndoSnapshot(*this, std::string(), [&] {
    CheckIndex(i, false);
    CheckIndex(j, false);
    std::swap(items_[i], items_[j]);
  });
}

void TVrkObjectList::Extend(const TVrkObjectList& source) {
  if (source.Count() == 0) return;
  InUndoSnapshot(*this, std::string(), [&] {
    const std::vector<TVrkObject*> sourceItems = source.items_;
    for (TVrkObject* item : sourceItems) Add(item);
  });
}

void TVrkObjectList::RemoveDuplicates() {
  InUndoSnapshot(*this, std::string(), [&] {
    TOwnsObjectsOff ownsOff(*this);
    std::unordered_set<TVrkObject*> seen;
    int i = 0;
    while (i < Count()) {
      TVrkObject* item = items_[i];
      if (seen.count(item) != 0) {
        InnerDelete(i);
      } else {
        seen.insert(item);
        ++i;
      }
    }
  });
}

void TVrkObjectList::Pack() {
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

TVrkObject* TVrkObjectList::GetItem(int index) const {
  CheckIndex(index, false);
  return items_[index];
}

int TVrkObjectList::IndexOf(const TVrkObject* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i] == object) return i;
  }
  return -1;
}

int TVrkObjectList::IndexOfID(const TUniqueID& id) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i] != nullptr && items_[i]->UniqueID() == id) return i;
  }
  return -1;
}

std::string TVrkObjectList::NamesAsCommaText(const std::string& separator) const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) text += separator;
    if (items_[i] != nullptr) text += items_[i]->GetName();
  }
  return text;
}

void TVrkObjectList::MigrateWithContentsToOtherManager(TVrkObjectManager* newManager, bool autoRename) {
  MigrateToOtherManager(newManager, autoRename);
  for (TVrkObject* item : items_) {
    if (item != nullptr) item->MigrateToOtherManager(newManager, autoRename);
  }
}

void TVrkObjectList::AssignContents(const TVrkObject& source) {
  const auto* sourceList = dynamic_cast<const TVrkObjectList*>(&source);
  if (sourceList == nullptr) {
    throw EVrkException(VrkFormat("Cannot assign a %s to the object list %s", source.ClassType().ClassName().c_str(),
                                  GetName().c_str()));
  }
  InnerClear();
  const std::vector<TVrkObject*> sourceItems = sourceList->items_;
  for (TVrkObject* item : sourceItems) {
    if (CreatedForRevert() && item != nullptr && item->IsBeingDestroyed()) continue;
    InnerAdd(item);
  }
}

void TVrkObjectList::MarkFreed() {
  TVrkObject::MarkFreed();
  if (!ownsObjects_) return;
  const std::vector<TVrkObject*> items = items_;
  for (TVrkObject* item : items) {
    if (item != nullptr && !item->IsFreedOrBeingDestroyed()) item->MarkFreed();
  }
}

void TVrkObjectList::MarkUnfreed() {
  TVrkObject::MarkUnfreed();
  if (!ownsObjects_) return;
  const std::vector<TVrkObject*> items = items_;
  for (TVrkObject* item : items) {
    if (item != nullptr) item->MarkUnfreed();
  }
}

void TVrkObjectList::DoDestroy() {
  InnerClear();
  TVrkObject::DoDestroy();
}

void TVrkObjectList::ListNotify(TVrkObject* item, TListNotification action) {
  if (!ownsObjects_ || action != TListNotification::lnDeleted) return;
  if (Locked() && !IsBeingDestroyed()) return;
  if (IsBeingDestroyed()) {
    if (!item->IsBeingDestroyed()) item->DestroyPermanently();
  } else if (!item->IsBeingFreedWithUndo()) {
    item->FreeWithUndo();
  }
}

}  // namespace vrk::objectmodel
