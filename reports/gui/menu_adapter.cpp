#include "reports/gui/menu_adapter.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace vrk::reports::gui {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

void AddItems(QMenu& menu, TVrkMenuItem& parent);

void AddItem(QMenu& menu, TVrkMenuItem& item) {
  if (item.IsSeparator()) {
    menu.addSeparator()->setVisible(item.Visible());
    return;
  }
  QAction* action = nullptr;
  if (item.Count() > 0) {
    QMenu* submenu = menu.addMenu(Text(item.Caption()));
    AddItems(*submenu, item);
    action = submenu->menuAction();
  } else {
    action = menu.addAction(Text(item.Caption()));
    action->setShortcut(ShortCutToKeySequence(item.Shortcut()));
    QObject::connect(action, &QAction::triggered, [&item] { item.Click(); });
  }
  action->setVisible(item.Visible());
  action->setEnabled(item.Enabled());
}

void AddItems(QMenu& menu, TVrkMenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) AddItem(menu, *parent.Items(i));
}

}  // namespace

QKeySequence ShortCutToKeySequence(TShortCut shortcut) {
  if (shortcut == 0) return {};
  return QKeySequence::fromString(Text(ShortCutToText(shortcut)), QKeySequence::PortableText);
}

void PopulateMenuBar(QMenuBar& menuBar, TVrkMenuItem& mainMenu) {
  menuBar.clear();
  for (int i = 0; i < mainMenu.Count(); ++i) {
    TVrkMenuItem& item = *mainMenu.Items(i);
    QMenu* menu = menuBar.addMenu(Text(item.Caption()));
    AddItems(*menu, item);
    menu->menuAction()->setVisible(item.Visible());
    menu->menuAction()->setEnabled(item.Enabled());
  }
}

}  // namespace vrk::reports::gui
