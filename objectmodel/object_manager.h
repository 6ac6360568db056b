#pragma once
// The object manager and its name registry.
//
// Every TVrkObject lives under one TVrkObjectManager or under none. The
// manager owns the three services an object needs: a TVrkObjectRegistry that
// keeps object names unique regardless of the case of ASCII letters, a GUID
// register (given at construction, else the global one) and the undo/redo
// stacks (undo.h). It also keeps a set of global-state objects, at most one
// per exact class, without owning them.
//
// Threads: a manager and its objects are used by one thread at a time.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "objectmodel/class_descriptor.h"
#include "objectmodel/unique_id.h"

namespace vrk::objectmodel {

class TVrkObject;
class TVrkRevertStacksManager_Memento;

// Names (normalised keys) to objects. Each object holds one entry at most;
// its entry is found from the object as well, so that an object leaves the
// container without its key being made again: removing allocates nothing.
class TObjectNamesContainer {
 public:
  int Count() const { return static_cast<int>(FDictionary.size()); }
  void Clear() {
    FDictionary.clear();
    FKeys.clear();
  }
  // Raises EVrkException when the name is present already. An object that
  // holds another entry moves to this one.
  void AddObject(const std::string& name, TVrkObject* object);
  void DeleteObjectByName(const std::string& name);
  // The key the object is held under; null when it holds none.
  const std::string* KeyOf(const TVrkObject* object) const;
  // Takes out the object's entry, whichever name it is under.
  void DeleteObject(const TVrkObject* object) noexcept;
  TVrkObject* GetObjectByName(const std::string& name) const;
  bool HasObjectByName(const std::string& name) const { return FDictionary.count(name) != 0; }
  const std::unordered_map<std::string, TVrkObject*>& Items() const { return FDictionary; }
  std::string ReportContents() const { return std::string(); }

 private:
  std::unordered_map<std::string, TVrkObject*> FDictionary;
  // The key of each object's entry (the dictionary's nodes stay put).
  std::unordered_map<const TVrkObject*, const std::string*> FKeys;
};

class TVrkObjectRegistry {
 public:
  // The object under NormalizeNameText(name, lower-case); nil when none.
  TVrkObject* GetObject(const std::string& name) const;
  // True when the object is registered under its name already or could be
  // added; false when another object holds the name.
  bool RegisterObject(TVrkObject* object);
  // Removes the object's entry, under whichever name it was registered.
  // Allocates nothing and raises nothing: objects unregister as they are
  // destroyed, which cannot be refused.
  void UnregisterObject(TVrkObject* object) noexcept;
  // The first free name for a base name (see the naming rules: Plate ->
  // Plate_1, Plate_1 -> Plate_2, Plate3 -> Plate_4); baseNr -1 lets the
  // base name stand when it is free.
  std::string GetUniqueName(const std::string& baseName, int baseNr) const;
  // Plate_12 -> Plate_ and 12, true; no trailing digits -> the whole name,
  // -1, false.
  static bool SplitInRootAndIndex(const std::string& sourceName, std::string& nameRoot, int& nameIndex);

  void BeginBatchRenameMode() { ++FBatchRenameLevel; }
  // Raises "Unbalanced calls to end batch rename mode" below level 0.
  void EndBatchRenameMode();
  bool InBatchRenameMode() const { return FBatchRenameLevel > 0; }

  int Count() const { return FObjectNames.Count(); }
  const std::unordered_map<std::string, TVrkObject*>& Items() const { return FObjectNames.Items(); }
  std::string ReportContents() const { return FObjectNames.ReportContents(); }

 private:
  int FBatchRenameLevel = 0;
  TObjectNamesContainer FObjectNames;
  // Lower-cased name root (such as "plate_") -> lowest index believed free.
  // Looked up by views of the names, without a copy.
  struct TRootHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  mutable std::unordered_map<std::string, int, TRootHash, std::equal_to<>> FLastKnownUnusedRootIndices;
};

class TVrkObjectManager {
 public:
  // "uidRegister" is not owned and must outlive the manager; nil means the
  // global register.
  explicit TVrkObjectManager(TUniqueIDRegister* uidRegister = nullptr);
  // Frees the registry (undo locked), then the undo stacks, which destroys
  // every undo record and the objects they own.
  ~TVrkObjectManager();
  TVrkObjectManager(const TVrkObjectManager&) = delete;
  TVrkObjectManager& operator=(const TVrkObjectManager&) = delete;

  TVrkObjectRegistry* ObjectRegistry() const { return FRegistry.get(); }
  TUniqueIDRegister& DefaultUIDRegister() const { return *FUIDRegister; }
  TVrkRevertStacksManager_Memento* RevertStacksManager() const { return FStacks.get(); }

  // Global states, at most one per exact class; not owned.
  // Raises "Cannot add two global state objects of the same class: %s".
  void AddGlobalState(TVrkObject* object);
  TVrkObject* GetGlobalState(const TClassDescriptor& aClass) const;
  TVrkObject* ExtractGlobalState(const TClassDescriptor& aClass);
  void CopyGlobalStatesFrom(const TVrkObjectManager& other);

  // Around mass creation: nothing recorded for undo, unique-name hints kept.
  void BeginHighPerformanceMode();
  void EndHighPerformanceMode();

  // Undo/redo, forwarded to the stacks manager (undo.h). The object
  // reference "newObject" is not owned; "oldObject" is handed to the record.
  void UndoAdd(TVrkObject* newObject, TVrkObject* oldObject, const std::string& actionName);
  void UndoBeginSnapshot(const std::string& actionName);
  void UndoEndSnapshot();
  void UndoEndSnapshotWithRollback();
  bool UndoSnapshotAlreadyContainsBackupOf(const TVrkObject* object) const;
  void Undo();
  void Redo();
  void LockRevert();
  void UnlockRevert();
  void ClearRevertStacks();
  void ClearRedoStack();
  std::string GetUndoName(int index) const;
  std::string GetRedoName(int index) const;
  void SetMaxRevertStack(int value);
  int MaxRevertStack() const;
  int UndoCount() const;
  int RedoCount() const;
  bool IsUndoRedoSnapshotOpened() const;
  bool IsReverting() const;
  bool IsRevertingOrLocked() const;
  bool RevertEnabled() const;
  void SetOnRevertStackChange(std::function<void(void* sender)> handler);

 private:
  std::unique_ptr<TVrkObjectRegistry> FRegistry;
  TUniqueIDRegister* FUIDRegister;
  std::vector<TVrkObject*> FGlobalStates;
  std::unique_ptr<TVrkRevertStacksManager_Memento> FStacks;
};

}  // namespace vrk::objectmodel
