/*
 * Keeps the macro library, its XML file and the menus that show it in step. The manager observes
 * the list: a change writes the whole file and rebuilds the menus, while a flag set during loading
 * holds back the writing. Read and write errors are logged and do not reach the caller.
 */
#include "app/command_macros.h"

#include <filesystem>

#include "objectmodel/storage/persister.h"
#include "objectmodel/storage/xml_storage.h"
#include "runtime/logging.h"

namespace vrk::app {

std::vector<TMacroMenuEntry> MacroMenuEntries(const TVrkCommandMacroList& macros) {
  std::vector<TMacroMenuEntry> entries;
  // Indexes 0 to 8 get the digits 1 to 9; index 9 and later get 0.
  for (int i = 0; i < macros.Count(); ++i) entries.push_back({macros.GetMacro(i)->Description(), i, i < 9 ? i + 1 : 0});
  return entries;
}

int WrappedMoveIndex(int index, int delta, int count) {
  if (count <= 0) return index;
  // With count 5, index 0 moved by -1 gives -1 and wraps to 4, and index 4 moved by 1 gives 5 and
  // wraps to 0.
  const int moved = index + delta;
  return moved < 0 ? moved + count : moved % count;
}

std::optional<int> RowAfterRemoval(int removedIndex, int remainingCount) {
  if (remainingCount <= 0) return std::nullopt;
  // With 4 rows left, removing row 1 selects row 1, the one that moved up, and removing row 4
  // selects row 3.
  return removedIndex < remainingCount ? removedIndex : remainingCount - 1;
}

TCommandMacrosManager::TCommandMacrosManager(TVrkCommandMacroList* commandMacros, const std::string& saveDir,
                                             const std::string& baseFileName, IMacroMenus* menus)
    : FCommandMacros(commandMacros),
      FSaveDir(saveDir),
      FBaseFileName(baseFileName),
      FMenus(menus),
      FCommandMacrosObserver([this](objectmodel::TRootObject*) { HandleMacrosChanged(); }) {
  // "macros" becomes "macros/". An empty folder stays empty, so that the file name is relative and
  // does not start at the root.
  if (!FSaveDir.empty() && FSaveDir.back() != '/') FSaveDir += '/';
  // LoadMacros returns without a rebuild when there is no file, so the menus are built once here.
  if (FMenus) FMenus->RebuildMenus();
  FCommandMacros->SetNotifyOnItemChange(true);
  FCommandMacros->AttachObserver(&FCommandMacrosObserver);
  LoadMacros();
}

TCommandMacrosManager::~TCommandMacrosManager() { FCommandMacros->DetachObserver(&FCommandMacrosObserver); }

std::string TCommandMacrosManager::MacrosFileName() const { return FSaveDir + FBaseFileName + ".xml"; }

void TCommandMacrosManager::LoadMacros() {
  const std::string fileName = MacrosFileName();
  if (!std::filesystem::exists(fileName)) return;
  // The observer is already attached, so items read from the file raise changes; the flag keeps
  // them from writing a half-read library over the file.
  FLoading = true;
  try {
    objectmodel::THierarchicPersisters::LoadObject(FCommandMacros, fileName, &objectmodel::THSNativeXML::StaticClass(),
                                                   nullptr);
  } catch (const std::exception& error) {
    runtime::LogInfo("Could not read the macro library \"" + fileName + "\": " + error.what());
  }
  FLoading = false;
  if (FMenus) FMenus->RebuildMenus();
}

void TCommandMacrosManager::SaveMacros() {
  try {
    // The library's folder is made on the first write.
    std::error_code ignored;
    // A failure to make the folder is not raised here; it shows up in the write that follows.
    std::filesystem::create_directories(std::filesystem::path(MacrosFileName()).parent_path(), ignored);
    objectmodel::THierarchicPersisters::PersistObject(FCommandMacros, MacrosFileName(),
                                                      &objectmodel::THSNativeXML::StaticClass());
  } catch (const std::exception& error) {
    runtime::LogInfo("Could not write the macro library \"" + MacrosFileName() + "\": " + error.what());
  }
}

void TCommandMacrosManager::HandleMacrosChanged() {
  if (!FLoading) SaveMacros();
  if (FMenus) FMenus->RebuildMenus();
}

}  // namespace vrk::app
