#pragma once
// Command macros: named pieces of command text the user keeps in a library
// and runs from a menu.
//
// TCommandMacrosManager loads the library from its XML file when it is
// made, and writes the whole file again after every change of the list or
// of any macro (a keystroke in the macros form is a change), each write
// through a temporary file renamed into place, so an interrupted write
// loses nothing. Loading does not write. The menus that list the macros are
// rebuilt after every change, loading included, through IMacroMenus (the
// Qt menu builder in app/gui/command_macros_menu.h); the manager does not
// own the list.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"

namespace vrk::app {

class TVrkCommandMacro : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TVrkCommandMacro, .typeName = "CommandMacro")
 public:
  explicit TVrkCommandMacro(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const objectmodel::TProperty<objectmodel::TIPText> DescriptionProperty{"Description"};
  static inline const objectmodel::TProperty<objectmodel::TIPFreeText> CodeProperty{"Code"};
  VRK_PROPERTIES(DescriptionProperty, CodeProperty)

  std::string Description() const { return Property(DescriptionProperty).Value(); }
  void SetDescription(const std::string& value) { Property(DescriptionProperty).SetValue(value); }
  std::string Code() const { return Property(CodeProperty).Value(); }
  void SetCode(const std::string& value) { Property(CodeProperty).SetValue(value); }
};

// The library, in the order the macros are shown and numbered; owns them.
class TVrkCommandMacroList : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TVrkCommandMacroList)
 public:
  explicit TVrkCommandMacroList(objectmodel::TVrkObjectManager* manager) : TVrkObservableObjectList(manager, true) {}
  TVrkCommandMacro* GetMacro(int index) const { return static_cast<TVrkCommandMacro*>(GetItem(index)); }
  void SetMacro(int index, TVrkCommandMacro* macro) { SetItem(index, macro); }
};

// Runs a macro: its code and the text selected at the moment.
using TMacroRunMethod = std::function<void(const std::string& macroCode, const std::string& selectionText)>;
using TOnGetSelectionText = std::function<std::string()>;

// One macro's menu entry: caption, the macro's index and, for the first
// nine, the digit of its Ctrl+Shift+Alt shortcut (0: none).
struct TMacroMenuEntry {
  std::string Caption;
  int MacroIndex = 0;
  int ShortcutDigit = 0;
};
std::vector<TMacroMenuEntry> MacroMenuEntries(const TVrkCommandMacroList& macros);

// Where a macro moved by "delta" goes in a list of "count": one step, the
// first wrapping to the end and the last to the front.
int WrappedMoveIndex(int index, int delta, int count);
// The row to select after removing row "removedIndex" from a list that now
// holds "remainingCount" rows: the same row, or the last one; none when
// the list is empty.
std::optional<int> RowAfterRemoval(int removedIndex, int remainingCount);

// The menus that list the macros; the manager asks them to rebuild after
// every change.
class IMacroMenus {
 public:
  virtual ~IMacroMenus() = default;
  virtual void RebuildMenus() = 0;
};

class TCommandMacrosManager {
 public:
  // "saveDir": the library's folder; the file is "<saveDir>/<baseFileName>.xml".
  // "menus" may be null and set later (not owned).
  TCommandMacrosManager(TVrkCommandMacroList* commandMacros, const std::string& saveDir,
                        const std::string& baseFileName, IMacroMenus* menus);
  ~TCommandMacrosManager();
  TCommandMacrosManager(const TCommandMacrosManager&) = delete;
  TCommandMacrosManager& operator=(const TCommandMacrosManager&) = delete;

  std::string MacrosFileName() const;
  TVrkCommandMacroList* CommandMacros() const { return FCommandMacros; }
  void SetMenus(IMacroMenus* menus) { FMenus = menus; }
  const TOnGetSelectionText& OnGetSelectionText() const { return FOnGetSelectionText; }
  void SetOnGetSelectionText(TOnGetSelectionText handler) { FOnGetSelectionText = std::move(handler); }
  // The selection text for a run: OnGetSelectionText's answer, else empty.
  std::string SelectionText() const { return FOnGetSelectionText ? FOnGetSelectionText() : std::string(); }

  // Reads the library when its file exists (a file that cannot be read is
  // logged and leaves the list as it was read so far), then rebuilds the
  // menus. Called by the constructor.
  void LoadMacros();
  // Writes the whole library (making its folder when missing). Failures are
  // logged and leave the old file.
  void SaveMacros();

 private:
  void HandleMacrosChanged();

  TVrkCommandMacroList* FCommandMacros;
  std::string FSaveDir;
  std::string FBaseFileName;
  IMacroMenus* FMenus;
  TOnGetSelectionText FOnGetSelectionText;
  objectmodel::TObserver FCommandMacrosObserver;
  bool FLoading = false;
};

}  // namespace vrk::app
