#include "objectmodel/object_manager.h"

#include <climits>
#include <cstdlib>

#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "objectmodel/undo.h"
#include "objectmodel/vrk_object.h"

namespace vrk::objectmodel {

// --- TObjectNamesContainer ---

void TObjectNamesContainer::AddObject(const std::string& name, TVrkObject* object) {
  const auto [entry, added] = FDictionary.emplace(name, object);
  if (!added) {
    throw EVrkException(VrkFormat("Duplicate object name \"%s\" in the name registry", name.c_str()));
  }
  const std::string* former = KeyOf(object);
  try {
    FKeys[object] = &entry->first;
  } catch (...) {
    FDictionary.erase(entry);
    throw;
  }
  if (former != nullptr) FDictionary.erase(FDictionary.find(*former));
}

void TObjectNamesContainer::DeleteObjectByName(const std::string& name) {
  const auto entry = FDictionary.find(name);
  if (entry == FDictionary.end()) return;
  FKeys.erase(entry->second);
  FDictionary.erase(entry);
}

const std::string* TObjectNamesContainer::KeyOf(const TVrkObject* object) const {
  const auto key = FKeys.find(object);
  return key == FKeys.end() ? nullptr : key->second;
}

void TObjectNamesContainer::DeleteObject(const TVrkObject* object) noexcept {
  const auto key = FKeys.find(object);
  if (key == FKeys.end()) return;
  FDictionary.erase(FDictionary.find(*key->second));
  FKeys.erase(key);
}

TVrkObject* TObjectNamesContainer::GetObjectByName(const std::string& name) const {
  auto it = FDictionary.find(name);
  return it == FDictionary.end() ? nullptr : it->second;
}

// --- TVrkObjectRegistry ---

TVrkObject* TVrkObjectRegistry::GetObject(const std::string& name) const {
  return FObjectNames.GetObjectByName(NormalizeNameText(name, true));
}

bool TVrkObjectRegistry::SplitInRootAndIndex(const std::string& sourceName, std::string& nameRoot, int& nameIndex) {
  std::size_t digitsStart = sourceName.size();
  while (digitsStart > 0 && sourceName[digitsStart - 1] >= '0' && sourceName[digitsStart - 1] <= '9') --digitsStart;
  if (digitsStart < sourceName.size() && digitsStart > 0) {
    const std::string digits = sourceName.substr(digitsStart);
    // The digits must form a valid (32-bit) integer.
    if (digits.size() <= 10) {
      const long long value = std::strtoll(digits.c_str(), nullptr, 10);
      if (value <= INT_MAX) {
        nameRoot = sourceName.substr(0, digitsStart);
        nameIndex = static_cast<int>(value);
        return true;
      }
    }
  }
  nameRoot = sourceName;
  nameIndex = -1;
  return false;
}

bool TVrkObjectRegistry::RegisterObject(TVrkObject* object) {
  const std::string key = NormalizeNameText(object->GetName(), true);
  TVrkObject* registered = FObjectNames.GetObjectByName(key);
  if (registered == object) return true;
  if (registered != nullptr) return false;
  std::string root;
  int index = 0;
  if (SplitInRootAndIndex(key, root, index)) {
    auto it = FLastKnownUnusedRootIndices.find(root);
    if (it == FLastKnownUnusedRootIndices.end()) {
      FLastKnownUnusedRootIndices[root] = index + 1;
    } else if (it->second < index) {
      it->second = index + 1;
    }
  }
  FObjectNames.AddObject(key, object);
  return true;
}

namespace {

// SplitInRootAndIndex on a view, without copies: the root is a prefix of
// the name.
bool SplitRootView(std::string_view name, std::string_view& root, int& index) {
  std::size_t digitsStart = name.size();
  while (digitsStart > 0 && name[digitsStart - 1] >= '0' && name[digitsStart - 1] <= '9') --digitsStart;
  if (digitsStart == name.size() || digitsStart == 0 || name.size() - digitsStart > 10) return false;
  long long value = 0;
  for (std::size_t i = digitsStart; i < name.size(); ++i) value = value * 10 + (name[i] - '0');
  if (value > INT_MAX) return false;
  root = name.substr(0, digitsStart);
  index = static_cast<int>(value);
  return true;
}

}  // namespace

void TVrkObjectRegistry::UnregisterObject(TVrkObject* object) noexcept {
  if (object == nullptr) return;
  const std::string* key = FObjectNames.KeyOf(object);
  if (key == nullptr) return;
  if (InBatchRenameMode()) {
    std::string_view root;
    int index = 0;
    if (SplitRootView(*key, root, index)) {
      auto it = FLastKnownUnusedRootIndices.find(root);
      if (it != FLastKnownUnusedRootIndices.end() && it->second > index) it->second = index;
    }
  } else {
    FLastKnownUnusedRootIndices.clear();
  }
  FObjectNames.DeleteObject(object);
}

std::string TVrkObjectRegistry::GetUniqueName(const std::string& baseName, int baseNr) const {
  if (baseNr == -1 && GetObject(baseName) == nullptr) return baseName;
  std::size_t digitsStart = baseName.size();
  while (digitsStart > 0 && baseName[digitsStart - 1] >= '0' && baseName[digitsStart - 1] <= '9') --digitsStart;
  const bool hasDigits = digitsStart < baseName.size();
  long long digitsValue = 0;
  if (hasDigits) {
    const std::string digits = baseName.substr(digitsStart, 10);
    digitsValue = std::strtoll(digits.c_str(), nullptr, 10);
  }
  long long number;
  if (baseNr < 0) {
    number = hasDigits ? digitsValue + 1 : 1;
  } else {
    number = hasDigits ? digitsValue : baseNr;
  }
  std::string root = baseName.substr(0, digitsStart);
  while (root.size() > 1 && IsWhiteSpaceChar(static_cast<unsigned char>(root.back()))) root.pop_back();
  while (root.size() > 1 && root.back() == kNameSeparator) root.pop_back();
  root += kNameSeparator;
  std::string splitRoot;
  int splitIndex = 0;
  if (SplitInRootAndIndex(root, splitRoot, splitIndex)) {
    throw EVrkException("Did not expect a base name ending in a number!");
  }
  if (baseNr == -1) {
    auto it = FLastKnownUnusedRootIndices.find(AsciiLowerCase(root));
    if (it != FLastKnownUnusedRootIndices.end() && it->second >= number) number = it->second;
  }
  for (;;) {
    std::string candidate = root + std::to_string(number);
    if (GetObject(candidate) == nullptr) return candidate;
    ++number;
  }
}

void TVrkObjectRegistry::EndBatchRenameMode() {
  --FBatchRenameLevel;
  if (FBatchRenameLevel < 0) {
    FBatchRenameLevel = 0;
    throw EVrkException("Unbalanced calls to end batch rename mode");
  }
}

// --- TVrkObjectManager ---

TVrkObjectManager::TVrkObjectManager(TUniqueIDRegister* uidRegister)
    : FRegistry(std::make_unique<TVrkObjectRegistry>()),
      FUIDRegister(uidRegister != nullptr ? uidRegister : &GlobalUniqueIDRegister()),
      FStacks(std::make_unique<TVrkRevertStacksManager_Memento>()) {}

TVrkObjectManager::~TVrkObjectManager() {
  LockRevert();
  FRegistry.reset();
  UnlockRevert();
  // The objects the records own find neither a registry nor undo stacks
  // while they are destroyed.
  std::unique_ptr<TVrkRevertStacksManager_Memento> stacks = std::move(FStacks);
  stacks.reset();
}

void TVrkObjectManager::AddGlobalState(TVrkObject* object) {
  for (TVrkObject* state : FGlobalStates) {
    if (&state->ClassType() == &object->ClassType()) {
      throw EVrkException(VrkFormat("Cannot add two global state objects of the same class: %s",
                                    object->ClassType().ClassName().c_str()));
    }
  }
  FGlobalStates.push_back(object);
}

TVrkObject* TVrkObjectManager::GetGlobalState(const TClassDescriptor& aClass) const {
  for (TVrkObject* state : FGlobalStates) {
    if (&state->ClassType() == &aClass) return state;
  }
  return nullptr;
}

TVrkObject* TVrkObjectManager::ExtractGlobalState(const TClassDescriptor& aClass) {
  for (auto it = FGlobalStates.begin(); it != FGlobalStates.end(); ++it) {
    if (&(*it)->ClassType() == &aClass) {
      TVrkObject* state = *it;
      FGlobalStates.erase(it);
      return state;
    }
  }
  return nullptr;
}

void TVrkObjectManager::CopyGlobalStatesFrom(const TVrkObjectManager& other) {
  for (TVrkObject* state : other.FGlobalStates) AddGlobalState(state);
}

void TVrkObjectManager::BeginHighPerformanceMode() {
  LockRevert();
  FRegistry->BeginBatchRenameMode();
}

void TVrkObjectManager::EndHighPerformanceMode() {
  UnlockRevert();
  FRegistry->EndBatchRenameMode();
}

void TVrkObjectManager::UndoAdd(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName) {
  if (!FStacks) {
    // No stacks (the manager is going away): nothing can own the old object.
    if (oldObject != nullptr && newObject != nullptr) oldObject->DestroyPermanently();
    return;
  }
  FStacks->Add(newObject, oldObject, actionName);
}

void TVrkObjectManager::UndoBeginSnapshot(const std::string& actionName) {
  if (FStacks) FStacks->UndoBeginSnapshot(actionName);
}
void TVrkObjectManager::UndoEndSnapshot() {
  if (FStacks) FStacks->UndoEndSnapshot();
}
void TVrkObjectManager::UndoEndSnapshotWithRollback() {
  if (FStacks) FStacks->UndoEndSnapshotWithRollback();
}
bool TVrkObjectManager::UndoSnapshotAlreadyContainsBackupOf(const TVrkObject* object) const {
  return FStacks && FStacks->UndoSnapshotAlreadyContainsBackupOf(object);
}
void TVrkObjectManager::Undo() {
  if (FStacks) FStacks->Undo();
}
void TVrkObjectManager::Redo() {
  if (FStacks) FStacks->Redo();
}
void TVrkObjectManager::LockRevert() {
  if (FStacks) FStacks->LockRevert();
}
void TVrkObjectManager::UnlockRevert() {
  if (FStacks) FStacks->UnlockRevert();
}
void TVrkObjectManager::ClearRevertStacks() {
  if (FStacks) FStacks->ClearRevertStacks();
}
void TVrkObjectManager::ClearRedoStack() {
  if (FStacks) FStacks->ClearRedoStack();
}
std::string TVrkObjectManager::GetUndoName(int index) const {
  return FStacks ? FStacks->GetUndoName(index) : std::string();
}
std::string TVrkObjectManager::GetRedoName(int index) const {
  return FStacks ? FStacks->GetRedoName(index) : std::string();
}
void TVrkObjectManager::SetMaxRevertStack(int value) {
  if (FStacks) FStacks->SetMaxRevertStack(value);
}
int TVrkObjectManager::MaxRevertStack() const { return FStacks ? FStacks->MaxRevertStack() : 0; }
int TVrkObjectManager::UndoCount() const { return FStacks ? FStacks->UndoCount() : 0; }
int TVrkObjectManager::RedoCount() const { return FStacks ? FStacks->RedoCount() : 0; }
bool TVrkObjectManager::IsUndoRedoSnapshotOpened() const { return FStacks && FStacks->IsSnapshotOpened(); }
bool TVrkObjectManager::IsReverting() const { return !FStacks || FStacks->IsReverting(); }
bool TVrkObjectManager::IsRevertingOrLocked() const { return !FStacks || FStacks->IsRevertingOrLocked(); }
bool TVrkObjectManager::RevertEnabled() const { return FStacks && FStacks->RevertEnabled(); }
void TVrkObjectManager::SetOnRevertStackChange(std::function<void(void* sender)> handler) {
  if (FStacks) FStacks->SetOnRevertStackChange(std::move(handler));
}

}  // namespace vrk::objectmodel
