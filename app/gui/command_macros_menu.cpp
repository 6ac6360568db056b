/*
 * Fills each registered menu from the macro library and runs the macro whose item is clicked. An
 * item carries its macro's index and finds its run method through its parent menu. Since an index
 * is valid just for the list it was built from, a changed library needs RebuildMenus before the
 * next click.
 */
#include "app/gui/command_macros_menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <exception>

#include "app/app_errors.h"
#include "app/gui/command_macros_form.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::app::gui {

TCommandMacrosMenuManager::TCommandMacrosMenuManager(TCommandMacrosManager& owner) : FOwner(owner) {
  // The destructor calls the owner again, so the owner has to outlive this object.
  FOwner.SetMenus(this);
}

TCommandMacrosMenuManager::~TCommandMacrosMenuManager() { FOwner.SetMenus(nullptr); }

void TCommandMacrosMenuManager::AddMenuItem(QMenu* menu, TMacroRunMethod runMethod) {
  RemoveMenuItem(menu);
  FMenuItemConfigs.push_back({menu, std::move(runMethod)});
  BuildMenu(menu);
}

void TCommandMacrosMenuManager::RemoveMenuItem(QMenu* menu) {
  // A destroyed menu leaves a null pointer in its registration, which RebuildMenus passes over.
  std::erase_if(FMenuItemConfigs, [&](const TMenuItemConfig& c) { return c.ParentMenuItem == menu; });
}

void TCommandMacrosMenuManager::RebuildMenus() {
  for (const TMenuItemConfig& config : FMenuItemConfigs)
    if (config.ParentMenuItem) BuildMenu(config.ParentMenuItem);
}

const TCommandMacrosMenuManager::TMenuItemConfig* TCommandMacrosMenuManager::FindMenuItemConfig(
    const QMenu* menu) const {
  for (const TMenuItemConfig& config : FMenuItemConfigs)
    if (menu && config.ParentMenuItem == menu) return &config;
  return nullptr;
}

void TCommandMacrosMenuManager::BuildMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    menu->removeAction(action);
    // Deleted later, not at once: editing the library from "Manage macro library" can rebuild this
    // menu while that very action is still sending its signal.
    if (action->parent() == menu) action->deleteLater();
  }
  QAction* manage = menu->addAction(QString::fromStdString(runtime::TranslateUiText("&Manage macro library...")));
  QObject::connect(manage, &QAction::triggered, [this] { ManageMacrosClick(); });
  const auto entries = MacroMenuEntries(*FOwner.CommandMacros());
  if (entries.empty()) return;
  menu->addSeparator();
  for (const TMacroMenuEntry& entry : entries) {
    QAction* item = menu->addAction(QString::fromStdString(entry.Caption));
    item->setData(entry.MacroIndex);
    // A digit of 3 gives Ctrl+Shift+Alt+3; 0 means no shortcut.
    if (entry.ShortcutDigit > 0)
      item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key(Qt::Key_0 + entry.ShortcutDigit)));
    // Qt does not support exceptions passing out of a slot, so a failing macro ends in a message
    // here.
    QObject::connect(item, &QAction::triggered, [this, item] {
      try {
        MacroMenuItemClick(item);
      } catch (const std::exception& error) {
        runtime::ShowErrorMessage(error.what());
      }
    });
  }
}

void TCommandMacrosMenuManager::MacroMenuItemClick(QAction* item) {
  TVrkCommandMacro* macro = FOwner.CommandMacros()->GetMacro(item->data().toInt());
  const std::string selection = FOwner.SelectionText();
  // QMenu::addAction made the menu the item's parent, which is how the item leads back to its
  // registration.
  const TMenuItemConfig* config = FindMenuItemConfig(qobject_cast<QMenu*>(item->parent()));
  if (!config) throw EAppError("Did not find parent menu item!");
  config->RunMethod(macro->Code(), selection);
}

void TCommandMacrosMenuManager::ManageMacrosClick() {
  TfrmCommandMacrosManager form(nullptr, FOwner.CommandMacros());
  form.exec();
}

}  // namespace vrk::app::gui
