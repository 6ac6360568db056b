#pragma once
// The Qt face of the result menus: turns the headless menu tree of
// reports/menu_tree.h into Qt menus.
//
// Actions that others add to a mirrored menu directly (a tables menu
// filled into a form's top-level menu) are not the tree's: a Refresh
// leaves them in place and puts the tree's items after them.
//
// PopulateMenuBar fills a whole QMenuBar from a tree once. TMenuMirror
// keeps the menus of a view form in step with the form's tree, in which
// the form's own items and the report entries of the catalogue stand side
// by side: the form's items are the form's own QActions (made, connected
// and shown or hidden by the form), the report entries get actions of
// their own, made anew at every Refresh.
//
// Captions keep their "&" accelerators; the caption mark-up of report
// entries becomes plain text (Greek letters as Unicode, sub- and
// superscripts inline). Shortcuts become QKeySequences through their
// portable text ("Ctrl+3"). Main thread only.

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reports/menu_tree.h"
#include "reports/report_manager.h"

class QAction;
class QMenu;

namespace vrk::reports::gui {

// The key sequence of a shortcut; empty for 0.
QKeySequence ShortCutToKeySequence(TShortCut shortcut);

// A caption as a menu shows it: "@s#'_xx#" gives "σ'xx".
QString MenuCaptionText(const std::string& caption);

// Replaces the menus of "menuBar" by those of "mainMenu". The bar refers to
// the tree's items: populate it again after the tree changed, and before the
// tree is freed.
void PopulateMenuBar(QMenuBar& menuBar, TVrkMenuItem& mainMenu);

class TMenuMirror {
 public:
  // The form's QAction of one of its own items (an item that is no
  // TReportMenuItem); null leaves the item out.
  using TFormAction = std::function<QAction*(const TVrkMenuItem& item)>;

  // "tree" and "menuParent" must outlive the mirror; the top-level menus
  // are children of "menuParent".
  TMenuMirror(TMainMenu& tree, QWidget* menuParent, TFormAction formAction);
  ~TMenuMirror();
  TMenuMirror(const TMenuMirror&) = delete;
  TMenuMirror& operator=(const TMenuMirror&) = delete;

  // The picture of a report entry (by the entry's image index: 1 image, 2
  // table); none by default.
  std::function<QIcon(const TReportMenuItem& item)> ReportIcon;

  // Fills every top-level menu anew from the tree: one QMenu per top-level
  // item, kept from the first Refresh on (a form's top-level menu keeps its
  // QMenu, so that a menu bar holding it stays valid); the report entries
  // of the previous Refresh go (deleted later: a click may be running in
  // one of them). Report entries, categories and separators take the
  // visibility, enabled state and shortcut of their tree item; a form's
  // top-level menu takes its caption, a report category at the top level
  // also its visibility.
  void Refresh();
  // The same result as Refresh, but while the tree keeps its top-level
  // items: where a top-level item holds the items of the last Refresh in
  // the same places, with the same captions, and its menus hold just what
  // that Refresh left in them (the top-level menu may also hold actions
  // others added since, the tree's in their order among them), its actions
  // stay and take the items' visibility, enabled state and shortcut (what a
  // view's new situation changes, a step change for one), and go after the
  // others' actions; any other top-level menu is filled anew on its own.
  // While no tree changed its layout (MenuLayoutVersion) since, and the
  // menus hold what was put in them, nothing is compared. The form's
  // action of an item is taken to stay what it was when the item was put
  // into the tree.
  void Update();

  // The top-level menus in the order of the tree.
  QList<QMenu*> Menus() const;
  // The top-level menu of a top-level item; null before the first Refresh.
  QMenu* MenuOf(const TVrkMenuItem& top) const;
  // The action that stands for a report entry or category now; null for
  // an item not shown by the last Refresh.
  QAction* ActionOf(const TVrkMenuItem& item) const;

 private:
  // An item as the last Refresh showed it: a report entry, category or
  // separator with its own action, or a form's item with the form's.
  struct TShownItem {
    const TVrkMenuItem* Item = nullptr;
    QPointer<QAction> Action;
    std::string Caption;
    std::string Name;
    std::int32_t ImageIndex = 0;
    TShortCut Shortcut = 0;
    const TReportInformation* Report = nullptr;
    bool Own = false;
    bool Submenu = false;
  };

  void Fill(QMenu& menu, TVrkMenuItem& parent);
  // Fills the top-level menu of the tree's item "index" anew as a Refresh
  // fills it, in its place of what the last Refresh showed.
  void RefillTop(std::size_t index);
  // Whether the tree and the menus are as the last Refresh left them (see
  // Update); "next" walks FShown. With "reordered", a menu that holds the
  // tree's actions in their order among actions others added since is
  // shown too and joins "reordered" (its tree actions are to go last).
  bool ShowsTree(QMenu& menu, const TVrkMenuItem& parent, std::size_t& next, std::vector<QMenu*>* reordered) const;
  // Whether every menu filled holds just the actions it was left with and
  // every action shown is alive.
  bool ShowsFilledMenus() const;

  TMainMenu& FTree;
  QWidget* FMenuParent;
  TFormAction FFormAction;
  std::map<const TVrkMenuItem*, QMenu*> FTopMenus;
  std::map<const TVrkMenuItem*, QAction*> FReportActions;
  // The actions the last Refresh put into each menu.
  std::map<const QMenu*, std::vector<QPointer<QAction>>> FInserted;
  // What the last Refresh made: freed at the next.
  std::vector<QPointer<QObject>> FMade;
  // The tree's items in the order the last Refresh went through them, its
  // top-level items, and the actions of each menu it filled as it left them.
  std::vector<TShownItem> FShown;
  std::vector<const TVrkMenuItem*> FShownTops;
  // Where each top-level item's part of FShown and of FMade ends.
  std::vector<std::size_t> FShownEnds;
  std::vector<std::size_t> FMadeEnds;
  std::map<const QMenu*, QList<QAction*>> FFilledMenus;
  // The tree's MenuLayoutVersion when the last Refresh or Update that went
  // through to its end had made the menus show it; 0 after one that did not.
  std::uint64_t FLayoutShown = 0;
};

}  // namespace vrk::reports::gui
