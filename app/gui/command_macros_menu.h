#pragma once
// The menus that list the command macros. Each registered menu holds
// "&Manage macro library..." and, when there are macros, a separator and
// one item per macro (the first nine with Ctrl+Shift+Alt+1..9); clicking a
// macro runs its code through the run method registered with that menu.
// The menus are rebuilt whenever the library changes.

#include <QPointer>

#include <vector>

#include "app/command_macros.h"

class QAction;
class QMenu;

namespace vrk::app::gui {

class TCommandMacrosMenuManager : public IMacroMenus {
 public:
  // Becomes the manager's menus (and leaves it again when destroyed).
  explicit TCommandMacrosMenuManager(TCommandMacrosManager& owner);
  ~TCommandMacrosMenuManager() override;

  // Registers "menu" (replacing an earlier registration of it) and builds it.
  void AddMenuItem(QMenu* menu, TMacroRunMethod runMethod);
  // Forgets every registration of "menu"; its items stay as they are.
  void RemoveMenuItem(QMenu* menu);
  void RebuildMenus() override;
  void BuildMenu(QMenu* menu);

  // What clicking a macro's item does: run the macro at the item's index
  // with the selection text through the run method of the item's menu.
  // Raises "Did not find parent menu item!" when that menu is not registered.
  void MacroMenuItemClick(QAction* item);
  // Shows the macros form for the library, modally.
  void ManageMacrosClick();

 private:
  struct TMenuItemConfig {
    QPointer<QMenu> ParentMenuItem;
    TMacroRunMethod RunMethod;
  };
  const TMenuItemConfig* FindMenuItemConfig(const QMenu* menu) const;

  TCommandMacrosManager& FOwner;
  std::vector<TMenuItemConfig> FMenuItemConfigs;
};

}  // namespace vrk::app::gui
