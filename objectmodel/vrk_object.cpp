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

namespace {

// Hands the revert copy of "live" to the undo stack, whose record then owns
// it. The stack may free it at once (a stack that keeps nothing, a copy it
// holds already). A record that could not be made (memory short) leaves the
// copy here: it is freed, unless the record was made and freed it already.
void HandOverRevertCopy(TVrkObjectManager& manager, TVrkObject* live, TVrkOwned<TVrkObject> copy,
                        const std::string& actionName) {
  bool freed = false;
  copy->AddPermanentDestroyCallback(&freed, [&freed](TVrkObject*) { freed = true; });
  // The watch goes again, unless the copy went with it.
  const auto stopWatching = [&] {
    if (freed)
      (void)copy.release();
    else
      copy->RemovePermanentDestroyCallbacksOf(&freed);
  };
  try {
    manager.UndoAdd(live, copy.get(), actionName);
  } catch (...) {
    stopWatching();
    throw;
  }
  stopWatching();
  (void)copy.release();
}

}  // namespace

TVrkObject::TVrkObject(TVrkObjectManager* objectManager) : FObjectManager(objectManager) {
  FCreatedForRevert = detail::NextObjectIsForRevert();
  detail::NextObjectIsForRevert() = false;
}

TVrkObject::~TVrkObject() {
  // The object leaves its manager's name registry and its GUID register
  // however it ends: DoDestroy has done so on the road of DestroyPermanently,
  // but an owner that deletes the object plainly (or a DoDestroy that does
  // not reach this class) would leave an entry to freed memory behind.
  if (FObjectManager != nullptr && FObjectManager->ObjectRegistry() != nullptr)
    FObjectManager->ObjectRegistry()->UnregisterObject(this);
  if (FConstructionUIDRegister != nullptr && !FUniqueID.IsEmpty() && FConstructionUIDRegister->Get(FUniqueID) == this)
    FConstructionUIDRegister->Delete(FUniqueID);
}

void TVrkObject::UseUIDRegister(TUniqueIDRegister* uidRegister) { FConstructionUIDRegister = uidRegister; }

void TVrkObject::AfterConstruction() {
  struct TUnlock {
    TVrkObject* object;
    ~TUnlock() { object->FLocked = false; }
  } unlock{this};
  if (FUniqueID.IsEmpty()) {
    TUniqueIDRegister& uidRegister = FConstructionUIDRegister != nullptr ? *FConstructionUIDRegister
                                     : FObjectManager != nullptr         ? FObjectManager->DefaultUIDRegister()
                                                                         : GlobalUniqueIDRegister();
    FUniqueID = uidRegister.Add(this);
    FConstructionUIDRegister = &uidRegister;
  }
  FIsFreed = false;
  FIsBeingPermanentlyDestroyed = false;
  FLocked = true;
  if (FObjectManager != nullptr && FObjectManager->RevertEnabled()) FObjectManager->UndoAdd(this, nullptr, "");
  SetName(std::string());
}

void TVrkObject::DestroyPermanently() {
  FIsBeingPermanentlyDestroyed = true;
  FLocked = true;
  // Destruction cannot be refused: a failing clean-up step is reported and
  // the object is freed all the same.
  try {
    CallPermanentDestroyCallbacks();
    FPermanentDestroyCallbacks.reset();
    DoDestroy();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Error while destroying %s \"%s\": %s\n", ClassType().ClassName().c_str(), FName.c_str(),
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
  return manager != nullptr && manager->RevertEnabled() && !FLocked;
}

void TVrkObject::MarkFreed() {
  if (FIsFreed) return;
  FIsFreed = true;
  UnregisterName();
}

void TVrkObject::MarkUnfreed() {
  FIsFreed = false;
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
    FName = DefaultObjectName(GetObjectTypeName());
    return;
  }
  const std::string oldName = FName;
  TVrkOwned<TVrkObject> copy = CreateRevertCopy();
  std::string wanted = TrimText(value);
  [&] {
    if (!IsValidObjectName(wanted)) {
      if (!wanted.empty() && !FName.empty()) return;
      wanted = DefaultObjectName(GetObjectTypeName());
    }
    if (AsciiLowerCase(wanted) == AsciiLowerCase(TrimText(FName))) {
      FName = wanted;
      return;
    }
    if (manager != nullptr && manager->ObjectRegistry() != nullptr) {
      const std::string candidate = manager->ObjectRegistry()->GetUniqueName(wanted, -1);
      if (!FName.empty() && candidate != wanted) return;
      if (!FName.empty()) UnregisterName();
      FName = candidate;
      RegisterName();
    } else {
      FName = wanted;
    }
  }();
  if (FName != oldName && copy && manager != nullptr) HandOverRevertCopy(*manager, this, std::move(copy), "Rename");
}

void TVrkObject::DoDestroy() {
  if (!FIsFreed) UnregisterName();
  FName.clear();
  if (FConstructionUIDRegister != nullptr && !FUniqueID.IsEmpty()) FConstructionUIDRegister->Delete(FUniqueID);
}

void TVrkObject::Assign(const TVrkObject& source) {
  BeginUndoSnapshot(std::string());
  const bool savedLocked = FLocked;
  FLocked = true;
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
    FLocked = savedLocked;
    EndUndoSnapshot();
    throw;
  }
  FLocked = savedLocked;
  EndUndoSnapshot();
}

void TVrkObject::MigrateToOtherManager(TVrkObjectManager* newManager, bool autoRename) {
  UnregisterName();
  TVrkObjectManager* oldManager = FObjectManager;
  FObjectManager = newManager;
  if (!RegisterName()) {
    if (!autoRename) {
      // The object stays registered where it was.
      FObjectManager = oldManager;
      if (!FIsFreed) RegisterName();
      throw EVrkException(VrkFormat("Registration of object %s failed!", FName.c_str()));
    }
    if (newManager != nullptr) {
      const std::string oldName = FName;
      FName = newManager->ObjectRegistry()->GetUniqueName(FName, -1);
      if (!RegisterName()) {
        throw EVrkException(
            VrkFormat("Failed registering %s even after renaming to %s!", oldName.c_str(), FName.c_str()));
      }
    }
  }
}

void TVrkObject::BeginUndoSnapshot(const std::string& actionName) {
  if (FIsFreed || !GetRevertEnabled()) return;
  TVrkObjectManager* manager = GetObjectManager();
  manager->UndoBeginSnapshot(actionName);
  if (!manager->UndoSnapshotAlreadyContainsBackupOf(this)) {
    TVrkOwned<TVrkObject> copy = CreateRevertCopy();
    if (copy) HandOverRevertCopy(*manager, this, std::move(copy), actionName);
  }
}

void TVrkObject::EndUndoSnapshot() {
  if (!FIsFreed && GetRevertEnabled()) GetObjectManager()->UndoEndSnapshot();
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
    FIsBeingFreedWithUndo = true;
    manager->UndoBeginSnapshot("Delete");
    try {
      manager->UndoAdd(nullptr, this, std::string());
      MarkFreed();
    } catch (...) {
      manager->UndoEndSnapshot();
      FIsBeingFreedWithUndo = false;
      throw;
    }
    manager->UndoEndSnapshot();
    FIsBeingFreedWithUndo = false;
    return;
  }
  FIsBeingFreedWithUndo = true;
  FIsBeingPermanentlyDestroyed = true;
  try {
    BeforeFreeWithoutUndo();
  } catch (...) {
    FIsBeingFreedWithUndo = false;
    DestroyPermanently();
    throw;
  }
  FIsBeingFreedWithUndo = false;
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
  if (id == FUniqueID) return;
  TUniqueIDRegister& uidRegister = DefaultUIDRegister();
  if (FConstructionUIDRegister != nullptr && !FUniqueID.IsEmpty()) FConstructionUIDRegister->Delete(FUniqueID);
  uidRegister.Add(this, id);
  FConstructionUIDRegister = &uidRegister;
  FUniqueID = id;
}

TUniqueID TVrkObject::GetGUIDOrEmptyGUID(const TVrkObject* object) {
  return object == nullptr ? TUniqueID() : object->FUniqueID;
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
  if (!FPermanentDestroyCallbacks) FPermanentDestroyCallbacks = std::make_unique<std::vector<TCallback>>();
  FPermanentDestroyCallbacks->push_back(TCallback{owner, std::move(callback)});
}

void TVrkObject::CallPermanentDestroyCallbacks() {
  if (!FPermanentDestroyCallbacks) return;
  // Taken out, not copied (a destruction allocates nothing): a callback
  // that removes callbacks (its own record's) finds none left to remove.
  const std::unique_ptr<std::vector<TCallback>> callbacks = std::move(FPermanentDestroyCallbacks);
  for (const TCallback& callback : *callbacks) callback.Callback(this);
}

void TVrkObject::RemovePermanentDestroyCallbacksOf(const void* owner) {
  if (!FPermanentDestroyCallbacks) return;
  auto& callbacks = *FPermanentDestroyCallbacks;
  for (int i = static_cast<int>(callbacks.size()) - 1; i >= 0; --i) {
    if (callbacks[i].Owner == owner) callbacks.erase(callbacks.begin() + i);
  }
}

// ---------------------------------------------------------------------------
// TVrkObjectList

namespace {

std::string NameOrNotAssigned(const TVrkObject* object) {
  return object == nullptr ? std::string("<not assigned>") : object->GetName();
}

}  // namespace

// A revert copy holds the items of the list it copies without owning them,
// whatever its class's constructor says: the records of their creation and
// deletion decide over the items' lives, so dropping the copy (from a full
// undo stack, or the temporary an undo swaps through) leaves them alone.
TVrkObjectList::TVrkObjectList(TVrkObjectManager* objectManager, bool ownsObjects)
    : TVrkObject(objectManager), FOwnsObjects(ownsObjects && !CreatedForRevert()) {}

void TVrkObjectList::CheckIndex(int index, bool allowEnd) const {
  const int limit = allowEnd ? Count() : Count() - 1;
  if (index < 0 || index > limit) {
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  }
}

void TVrkObjectList::InnerAdd(TVrkObject* object) {
  FItems.push_back(object);
  if (object != nullptr) ListNotify(object, TListNotification::lnAdded);
}

void TVrkObjectList::InnerInsert(int index, TVrkObject* object) {
  CheckIndex(index, true);
  FItems.insert(FItems.begin() + index, object);
  if (object != nullptr) ListNotify(object, TListNotification::lnAdded);
}

void TVrkObjectList::InnerPut(int index, TVrkObject* object) {
  CheckIndex(index, false);
  TVrkObject* previous = FItems[index];
  if (previous == object) return;
  FItems[index] = object;
  if (previous != nullptr) ListNotify(previous, TListNotification::lnDeleted);
  if (object != nullptr) ListNotify(object, TListNotification::lnAdded);
}

void TVrkObjectList::InnerDelete(int index) {
  CheckIndex(index, false);
  TVrkObject* previous = FItems[index];
  FItems.erase(FItems.begin() + index);
  if (previous != nullptr) ListNotify(previous, TListNotification::lnDeleted);
}

TVrkObject* TVrkObjectList::InnerExtract(TVrkObject* object) {
  const int index = IndexOf(object);
  if (index < 0 || object == nullptr) return nullptr;
  FItems.erase(FItems.begin() + index);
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
    std::sort(FItems.begin(), FItems.end(), [&](TVrkObject* a, TVrkObject* b) { return compare(a, b) < 0; });
  });
}

void TVrkObjectList::SortByName() {
  if (Count() < 2) return;
  std::vector<std::pair<std::string, TVrkObject*>> keyed;
  keyed.reserve(FItems.size());
  for (TVrkObject* item : FItems) keyed.emplace_back(AsciiLowerCase(NaturalSortKey(NameOrNotAssigned(item))), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  InUndoSnapshot(*this, "Sort", [&] {
    while (Count() > 0) {
      TVrkObject* first = FItems.front();
      if (first == nullptr) {
        FItems.erase(FItems.begin());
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
    std::swap(FItems[i], FItems[j]);
  });
}

void TVrkObjectList::Extend(const TVrkObjectList& source) {
  if (source.Count() == 0) return;
  InUndoSnapshot(*this, std::string(), [&] {
    const std::vector<TVrkObject*> sourceItems = source.FItems;
    for (TVrkObject* item : sourceItems) Add(item);
  });
}

void TVrkObjectList::RemoveDuplicates() {
  InUndoSnapshot(*this, std::string(), [&] {
    TOwnsObjectsOff ownsOff(*this);
    std::unordered_set<TVrkObject*> seen;
    int i = 0;
    while (i < Count()) {
      TVrkObject* item = FItems[i];
      if (seen.count(item) != 0) {
        InnerDelete(i);
      } else {
        seen.insert(item);
        ++i;
      }
    }
  });
}

void TVrkObjectList::Pack() { FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end()); }

TVrkObject* TVrkObjectList::GetItem(int index) const {
  CheckIndex(index, false);
  return FItems[index];
}

int TVrkObjectList::IndexOf(const TVrkObject* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i] == object) return i;
  }
  return -1;
}

int TVrkObjectList::IndexOfID(const TUniqueID& id) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i] != nullptr && FItems[i]->UniqueID() == id) return i;
  }
  return -1;
}

std::string TVrkObjectList::NamesAsCommaText(const std::string& separator) const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) text += separator;
    if (FItems[i] != nullptr) text += FItems[i]->GetName();
  }
  return text;
}

void TVrkObjectList::MigrateWithContentsToOtherManager(TVrkObjectManager* newManager, bool autoRename) {
  MigrateToOtherManager(newManager, autoRename);
  for (TVrkObject* item : FItems) {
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
  const std::vector<TVrkObject*> sourceItems = sourceList->FItems;
  for (TVrkObject* item : sourceItems) {
    if (CreatedForRevert() && item != nullptr && item->IsBeingDestroyed()) continue;
    InnerAdd(item);
  }
}

void TVrkObjectList::MarkFreed() {
  TVrkObject::MarkFreed();
  if (!FOwnsObjects) return;
  const std::vector<TVrkObject*> items = FItems;
  for (TVrkObject* item : items) {
    if (item != nullptr && !item->IsFreedOrBeingDestroyed()) item->MarkFreed();
  }
}

void TVrkObjectList::MarkUnfreed() {
  TVrkObject::MarkUnfreed();
  if (!FOwnsObjects) return;
  const std::vector<TVrkObject*> items = FItems;
  for (TVrkObject* item : items) {
    if (item != nullptr) item->MarkUnfreed();
  }
}

void TVrkObjectList::DoDestroy() {
  InnerClear();
  TVrkObject::DoDestroy();
}

void TVrkObjectList::ListNotify(TVrkObject* item, TListNotification action) {
  if (!FOwnsObjects || action != TListNotification::lnDeleted) return;
  if (Locked() && !IsBeingDestroyed()) return;
  if (IsBeingDestroyed()) {
    if (!item->IsBeingDestroyed()) item->DestroyPermanently();
  } else if (!item->IsBeingFreedWithUndo()) {
    item->FreeWithUndo();
  }
}

}  // namespace vrk::objectmodel
