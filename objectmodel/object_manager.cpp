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
  if (!dictionary_.emplace(name, object).second) {
    throw EVrkException(VrkFormat("Duplicate object name \"%s\" in the name registry", name.c_str()));
  }
}

TVrkObject* TObjectNamesContainer::GetObjectByName(const std::string& name) const {
  auto it = dictionary_.find(name);
  return it == dictionary_.end() ? nullptr : it->second;
}

// --- TVrkObjectRegistry ---

TVrkObject* TVrkObjectRegistry::GetObject(const std::string& name) const {
  return objectNames_.GetObjectByName(NormalizeNameText(name, true));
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
  TVrkObject* registered = objectNames_.GetObjectByName(key);
  if (registered == object) return true;
  if (registered != nullptr) return false;
  std::string root;
  int index = 0;
  if (SplitInRootAndIndex(key, root, index)) {
    auto it = lastKnownUnusedRootIndices_.find(root);
    if (it == lastKnownUnusedRootIndices_.end()) {
      lastKnownUnusedRootIndices_[root] = index + 1;
    } else if (it->second < index) {
      it->second = index + 1;
    }
  }
  objectNames_.AddObject(key, object);
  return true;
}

void TVrkObjectRegistry::UnregisterObject(TVrkObject* object) {
  if (object == nullptr) return;
  const std::string key = NormalizeNameText(object->GetName(), true);
  TVrkObject* registered = objectNames_.GetObjectByName(key);
  if (registered == nullptr) return;
  if (registered != object) {
    throw EVrkException(VrkFormat("Expected to find \"%s\" of type \"%s\" at position \"%d\" but found one of type \"%s\"",
                                  object->GetName().c_str(), object->ClassType().ClassName().c_str(), 0,
                                  registered->ClassType().ClassName().c_str()));
  }
  objectNames_.DeleteObjectByName(key);
  if (InBatchRenameMode()) {
    std::string root;
    int index = 0;
    if (SplitInRootAndIndex(key, root, index)) {
      auto it = lastKnownUnusedRootIndices_.find(root);
      if (it != lastKnownUnusedRootIndices_.end() && it->second > index) it->second = index;
    }
  } else {
    lastKnownUnusedRootIndices_.clear();
  }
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
    auto it = lastKnownUnusedRootIndices_.find(AsciiLowerCase(root));
    if (it != lastKnownUnusedRootIndices_.end() && it->second >= number) number = it->second;
  }
  for (;;) {
    std::string candidate = root + std::to_string(number);
    if (GetObject(candidate) == nullptr) return candidate;
    ++number;
  }
}

void TVrkObjectRegistry::EndBatchRenameMode() {
  --batchRenameLevel_;
  if (batchRenameLevel_ < 0) {
    batchRenameLevel_ = 0;
    throw EVrkException("Unbalanced calls to end batch rename mode");
  }
}

// --- TVrkObjectManager ---

TVrkObjectManager::TVrkObjectManager(TUniqueIDRegister* uidRegister)
    : registry_(std::make_unique<TVrkObjectRegistry>()),
      uidRegister_(uidRegister != nullptr ? uidRegister : &GlobalUniqueIDRegister()),
      stacks_(std::make_unique<TVrkRevertStacksManager_Memento>()) {}

TVrkObjectManager::~TVrkObjectManager() {
  LockRevert();
  registry_.reset();
  UnlockRevert();
  // The objects the records own find neither a registry nor undo stacks
  // while they are destroyed.
  std::unique_ptr<TVrkRevertStacksManager_Memento> stacks = std::move(stacks_);
  stacks.reset();
}

void TVrkObjectManager::AddGlobalState(TVrkObject* object) {
  for (TVrkObject* state : globalStates_) {
    if (&state->ClassType() == &object->ClassType()) {
      throw EVrkException(VrkFormat("Cannot add two global state objects of the same class: %s",
                                    object->ClassType().ClassName().c_str()));
    }
  }
  globalStates_.push_back(object);
}

TVrkObject* TVrkObjectManager::GetGlobalState(const TClassDescriptor& aClass) const {
  for (TVrkObject* state : globalStates_) {
    if (&state->ClassType() == &aClass) return state;
  }
  return nullptr;
}

TVrkObject* TVrkObjectManager::ExtractGlobalState(const TClassDescriptor& aClass) {
  for (auto it = globalStates_.begin(); it != globalStates_.end(); ++it) {
    if (&(*it)->ClassType() == &aClass) {
      TVrkObject* state = *it;
      globalStates_.erase(it);
      return state;
    }
  }
  return nullptr;
}

void TVrkObjectManager::CopyGlobalStatesFrom(const TVrkObjectManager& other) {
  for (TVrkObject* state : other.globalStates_) AddGlobalState(state);
}

void TVrkObjectManager::BeginHighPerformanceMode() {
  LockRevert();
  registry_->BeginBatchRenameMode();
}

void TVrkObjectManager::EndHighPerformanceMode() {
  UnlockRevert();
  registry_->EndBatchRenameMode();
}

void TVrkObjectManager::UndoAdd(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName) {
  if (!stacks_) {
    // No stacks (the manager is going away): nothing can own the old object.
    if (oldObject != nullptr && newObject != nullptr) oldObject->DestroyPermanently();
    return;
  }
  stacks_->Add(newObject, oldObject, actionName);
}

void TVrkObjectManager::UndoBeginSnapshot(const std::string& actionName) {
  if (stacks_) stacks_->UndoBeginSnapshot(actionName);
}
void TVrkObjectManager::UndoEndSnapshot() {
  if (stacks_) stacks_->UndoEndSnapshot();
}
void TVrkObjectManager::UndoEndSnapshotWithRollback() {
  if (stacks_) stacks_->UndoEndSnapshotWithRollback();
}
bool TVrkObjectManager::UndoSnapshotAlreadyContainsBackupOf(const TVrkObject* object) const {
  return stacks_ && stacks_->UndoSnapshotAlreadyContainsBackupOf(object);
}
void TVrkObjectManager::Undo() {
  if (stacks_) stacks_->Undo();
}
void TVrkObjectManager::Redo() {
  if (stacks_) stacks_->Redo();
}
void TVrkObjectManager::LockRevert() {
  if (stacks_) stacks_->LockRevert();
}
void TVrkObjectManager::UnlockRevert() {
  if (stacks_) stacks_->UnlockRevert();
}
void TVrkObjectManager::ClearRevertStacks() {
  if (stacks_) stacks_->ClearRevertStacks();
}
void TVrkObjectManager::ClearRedoStack() {
  if (stacks_) stacks_->ClearRedoStack();
}
std::string TVrkObjectManager::GetUndoName(int index) const { return stacks_ ? stacks_->GetUndoName(index) : std::string(); }
std::string TVrkObjectManager::GetRedoName(int index) const { return stacks_ ? stacks_->GetRedoName(index) : std::string(); }
void TVrkObjectManager::SetMaxRevertStack(int value) {
  if (stacks_) stacks_->SetMaxRevertStack(value);
}
int TVrkObjectManager::MaxRevertStack() const { return stacks_ ? stacks_->MaxRevertStack() : 0; }
int TVrkObjectManager::UndoCount() const { return stacks_ ? stacks_->UndoCount() : 0; }
int TVrkObjectManager::RedoCount() const { return stacks_ ? stacks_->RedoCount() : 0; }
bool TVrkObjectManager::IsUndoRedoSnapshotOpened() const { return stacks_ && stacks_->IsSnapshotOpened(); }
bool TVrkObjectManager::IsReverting() const { return !stacks_ || stacks_->IsReverting(); }
bool TVrkObjectManager::IsRevertingOrLocked() const { return !stacks_ || stacks_->IsRevertingOrLocked(); }
bool TVrkObjectManager::RevertEnabled() const { return stacks_ && stacks_->RevertEnabled(); }
void TVrkObjectManager::SetOnRevertStackChange(std::function<void(void* sender)> handler) {
  if (stacks_) stacks_->SetOnRevertStackChange(std::move(handler));
}

}  // namespace vrk::objectmodel
