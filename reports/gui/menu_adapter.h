#pragma once
// The Qt face of the result menus: turns the headless menu tree of
// reports/menu_tree.h into the menus of a QMenuBar.
//
// A top-level item becomes a QMenu of the bar, an item with sub-items a
// submenu, a "-" item a separator, any other item a QAction that clicks its
// tree item when triggered. Captions keep their "&" accelerators; shortcuts
// become QKeySequences through their portable text ("Ctrl+3"); visibility
// and enabled state are carried over. The bar refers to the tree's items:
// populate it again after the tree changed, and before the tree is freed.

#include <QKeySequence>
#include <QMenuBar>

#include "reports/menu_tree.h"

namespace vrk::reports::gui {

// The key sequence of a shortcut; empty for 0.
QKeySequence ShortCutToKeySequence(TShortCut shortcut);

// Replaces the menus of "menuBar" by those of "mainMenu".
void PopulateMenuBar(QMenuBar& menuBar, TVrkMenuItem& mainMenu);

}  // namespace vrk::reports::gui
