/*
 * Turns a menu tree into Qt menus in two ways. PopulateMenuBar walks the tree once and keeps no
 * record of it. The mirror does keep one: Fill appends what it shows to FShown and what it makes
 * to FMade, and notes for each menu what was put in. Update holds the tree against that record and
 * then sets states only, refills single top-level menus, or falls back to a full Refresh. FShown,
 * FMade and their end indexes therefore have to change together and stay in the order in which
 * Fill walks the tree.
 */
#include "reports/gui/menu_adapter.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <algorithm>
#include <iterator>

#include "reports/rich_text_conversions.h"

namespace vrk::reports::gui {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Declared ahead because AddItem and AddItems call each other, one level of the tree per round.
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
  // For a submenu this is its menuAction, the entry that stands for it in the parent menu, so
  // hiding it hides the whole branch.
  action->setVisible(item.Visible());
  action->setEnabled(item.Enabled());
}

void AddItems(QMenu& menu, TVrkMenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) AddItem(menu, *parent.Items(i));
}

}  // namespace

QKeySequence ShortCutToKeySequence(TShortCut shortcut) {
  if (shortcut == 0) return {};
  // PortableText reads key names such as "Ctrl" the same way in every locale, where the native
  // format would depend on the user's language.
  return QKeySequence::fromString(Text(ShortCutToText(shortcut)), QKeySequence::PortableText);
}

QString MenuCaptionText(const std::string& caption) {
  // Greek letters first; what stays of the mark-up is "^", "_" and "\".
  const std::string symbols = ReplaceSymbolMarkup(caption);
  std::string plain;
  plain.reserve(symbols.size());
  // A backslash makes the next character literal, so "a\_b_c" gives "a_bc": the first underscore
  // is kept, the second dropped. A lone backslash at the end vanishes. Going byte by byte does no
  // harm to Greek letters, because these ASCII marks never occur inside a multi-byte UTF-8
  // character.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const char c = symbols[i];
    if (c == '\\') {
      if (i + 1 < symbols.size()) plain += symbols[++i];
    } else if (c != '^' && c != '_') {
      plain += c;
    }
  }
  return QString::fromStdString(plain);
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

// ---- TMenuMirror ----

TMenuMirror::TMenuMirror(TMainMenu& tree, QWidget* menuParent, TFormAction formAction)
    : FTree(tree), FMenuParent(menuParent), FFormAction(std::move(formAction)) {}

// Deletes at once what Fill made, since the actions' handlers point at tree items. FMade lists the
// contents of a submenu before the submenu itself, and a QPointer whose object has already gone
// yields null, which delete ignores. The top-level menus are left to their parent widget.
TMenuMirror::~TMenuMirror() {
  for (const QPointer<QObject>& made : FMade) delete made.data();
}

// Compares each menu's present action list, order included, with the copy Fill took when it
// finished. The at() below relies on Update having checked first that every shown top-level item
// has a menu.
bool TMenuMirror::ShowsFilledMenus() const {
  const auto holds = [this](const QMenu* menu) {
    const auto filled = FFilledMenus.find(menu);
    return filled != FFilledMenus.end() && filled->second == menu->actions();
  };
  for (const TVrkMenuItem* top : FShownTops)
    if (!holds(FTopMenus.at(top))) return false;
  for (const TShownItem& shown : FShown) {
    if (shown.Action.isNull()) return false;
    if (shown.Submenu && (shown.Action->menu() == nullptr || !holds(shown.Action->menu()))) return false;
  }
  return true;
}

void TMenuMirror::Refresh() {
  // Stays 0 until the end, so that a fill that throws is not taken for a finished one. The version
  // is read before the fill; if it moves on meanwhile, the stored number is out of date and the
  // next Update compares again.
  FLayoutShown = 0;
  const std::uint64_t layout = MenuLayoutVersion();
  // Take what the previous Refresh put in out before anything is added
  // again; the form's actions stay alive (they belong to the form), and
  // actions others added to a menu stay where they are.
  for (auto& [top, menu] : FTopMenus)
    for (const QPointer<QAction>& action : FInserted[menu])
      if (action) menu->removeAction(action.data());
  FInserted.clear();
  // Deletion waits for the event loop, which is why the actions were first taken out of the
  // top-level menus: otherwise old and new entries would stand side by side until then.
  for (const QPointer<QObject>& made : FMade)
    if (made) made->deleteLater();
  FMade.clear();
  FReportActions.clear();
  FShown.clear();
  FShownTops.clear();
  FShownEnds.clear();
  FMadeEnds.clear();
  FFilledMenus.clear();
  // Top-level menus whose item went (a report category made by an earlier
  // build) go too.
  for (auto it = FTopMenus.begin(); it != FTopMenus.end();) {
    if (FTree.IndexOf(it->first) < 0) {
      it->second->deleteLater();
      it = FTopMenus.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = 0; i < FTree.Count(); ++i) {
    TVrkMenuItem& top = *FTree.Items(i);
    // A reference to the map's slot, which is null for an item seen for the first time; assigning
    // the new QMenu below stores it in the map.
    QMenu*& menu = FTopMenus[&top];
    if (menu == nullptr) {
      menu = new QMenu(Text(top.Caption()), FMenuParent);
      menu->setObjectName(Text(top.Name()));
      menu->menuAction()->setObjectName(Text(top.Name()));
    }
    menu->setTitle(Text(top.Caption()));
    if (dynamic_cast<TReportMenuItem*>(&top) != nullptr) {
      menu->menuAction()->setVisible(top.Visible());
      menu->menuAction()->setEnabled(top.Enabled());
    }
    Fill(*menu, top);
    FShownTops.push_back(&top);
    // Each end is also the next item's start. If the first top-level item shows 3 entries and the
    // second 4, the ends are 3 and 7, and the second owns FShown[3] to FShown[6].
    FShownEnds.push_back(FShown.size());
    FMadeEnds.push_back(FMade.size());
  }
  FLayoutShown = layout;
}

void TMenuMirror::RefillTop(std::size_t index) {
  TVrkMenuItem& top = *FTree.Items(static_cast<int>(index));
  QMenu& menu = *FTopMenus.at(&top);
  const std::size_t shownBegin = index == 0 ? 0 : FShownEnds[index - 1];
  const std::size_t shownEnd = FShownEnds[index];
  const std::size_t madeBegin = index == 0 ? 0 : FMadeEnds[index - 1];
  const std::size_t madeEnd = FMadeEnds[index];
  // What the last fill put into this menu goes as in a Refresh; the other
  // menus keep theirs.
  for (const QPointer<QAction>& action : FInserted[&menu])
    if (action) menu.removeAction(action.data());
  FInserted.erase(&menu);
  for (std::size_t k = shownBegin; k < shownEnd; ++k) FReportActions.erase(FShown[k].Item);
  for (std::size_t k = madeBegin; k < madeEnd; ++k)
    if (QObject* made = FMade[k].data()) {
      if (auto* submenu = qobject_cast<QMenu*>(made)) {
        // These maps are keyed by address. A later QMenu could be given the same one, and Fill
        // would then append to a dead menu's list.
        FFilledMenus.erase(submenu);
        FInserted.erase(submenu);
      }
      made->deleteLater();
    }
  // The menu is filled on its own, and what it shows takes the place of
  // what it showed.
  std::vector<TShownItem> shown;
  std::vector<QPointer<QObject>> made;
  // Fill only appends to FShown and FMade, so it is given empty lists while the full ones wait in
  // the locals. After the second swap the locals hold just the new entries. If Fill throws, the
  // full lists come back and the ends still fit them.
  std::swap(shown, FShown);
  std::swap(made, FMade);
  try {
    Fill(menu, top);
  } catch (...) {
    std::swap(shown, FShown);
    std::swap(made, FMade);
    throw;
  }
  std::swap(shown, FShown);
  std::swap(made, FMade);
  // The differences can be negative, hence the signed type. With ends 3, 7, 9 and a refill of
  // index 1 that shows 6 entries instead of 4, the difference is 2 and the ends become 3, 9, 11.
  const auto shownBy = static_cast<std::ptrdiff_t>(shown.size()) - static_cast<std::ptrdiff_t>(shownEnd - shownBegin);
  const auto madeBy = static_cast<std::ptrdiff_t>(made.size()) - static_cast<std::ptrdiff_t>(madeEnd - madeBegin);
  const auto shownAt = FShown.erase(FShown.begin() + static_cast<std::ptrdiff_t>(shownBegin),
                                    FShown.begin() + static_cast<std::ptrdiff_t>(shownEnd));
  FShown.insert(shownAt, std::make_move_iterator(shown.begin()), std::make_move_iterator(shown.end()));
  const auto madeAt = FMade.erase(FMade.begin() + static_cast<std::ptrdiff_t>(madeBegin),
                                  FMade.begin() + static_cast<std::ptrdiff_t>(madeEnd));
  FMade.insert(madeAt, made.begin(), made.end());
  for (std::size_t j = index; j < FShownEnds.size(); ++j) {
    FShownEnds[j] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(FShownEnds[j]) + shownBy);
    FMadeEnds[j] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(FMadeEnds[j]) + madeBy);
  }
}

// Walks the tree in the same order as Fill, taking one FShown record per item shown. A form's item
// without an action is passed over without moving "next", just as Fill records nothing for it; the
// two methods must keep the same rules or every later record is compared with the wrong item.
bool TMenuMirror::ShowsTree(QMenu& menu, const TVrkMenuItem& parent, std::size_t& next,
                            std::vector<QMenu*>* reordered) const {
  for (int i = 0; i < parent.Count(); ++i) {
    const TVrkMenuItem& item = *parent.Items(i);
    const auto* reportItem = dynamic_cast<const TReportMenuItem*>(&item);
    if (reportItem == nullptr) {
      QAction* own = FFormAction ? FFormAction(item) : nullptr;
      if (own == nullptr) continue;
      if (next >= FShown.size()) return false;
      const TShownItem& shown = FShown[next++];
      if (!shown.Own || shown.Item != &item || shown.Action != own) return false;
      continue;
    }
    if (next >= FShown.size()) return false;
    const TShownItem& shown = FShown[next++];
    const bool submenu = !item.IsSeparator() && (item.Count() > 0 || reportItem->ReportInformation() == nullptr);
    // The address alone does not prove it is the same item, as a new one may be built where a
    // freed one stood, so report, caption, name and image are compared too. Visibility, enabled
    // state and shortcut are left out because Update sets them anyway.
    if (shown.Own || shown.Item != &item || shown.Action.isNull() || shown.Submenu != submenu ||
        shown.Report != reportItem->ReportInformation() || shown.Caption != item.Caption() ||
        shown.Name != item.Name() || shown.ImageIndex != item.ImageIndex())
      return false;
    // Passing null makes nested menus strict: there, an action added by others counts as a change.
    if (submenu && (shown.Action->menu() == nullptr || !ShowsTree(*shown.Action->menu(), item, next, nullptr)))
      return false;
  }
  const auto filled = FFilledMenus.find(&menu);
  if (filled == FFilledMenus.end()) return false;
  const QList<QAction*> actions = menu.actions();
  if (filled->second == actions) return true;
  // A top-level menu into which others put actions of their own since (a
  // tables menu): the tree's actions are all there in their order, and a
  // Refresh would only put them after the others.
  if (reordered == nullptr) return false;
  // A menu the last Refresh put nothing into has no list.
  static const std::vector<QPointer<QAction>> kNone;
  const auto inserted = FInserted.find(&menu);
  const std::vector<QPointer<QAction>>& own = inserted != FInserted.end() ? inserted->second : kNone;
  std::size_t at = 0;
  // Passes over foreign actions and expects the tree's own in sequence. With A and B put in, the
  // menu A, x, B passes; B, A fails at once, and a menu that has lost B fails on the count after
  // the loop.
  for (QAction* action : actions) {
    if (std::find(own.begin(), own.end(), action) == own.end()) continue;
    if (at >= own.size() || own[at] != action) return false;
    ++at;
  }
  if (at != own.size()) return false;
  reordered->push_back(&menu);
  return true;
}

void TMenuMirror::Update() {
  const std::size_t tops = FShownTops.size();
  // Also catches a Refresh that broke off halfway: its lists are shorter than the tree or do not
  // end where the last index says, so everything is built again.
  bool same = tops > 0 && tops == static_cast<std::size_t>(FTree.Count()) && FShownEnds.size() == tops &&
              FMadeEnds.size() == tops && FShownEnds.back() == FShown.size() && FMadeEnds.back() == FMade.size();
  for (std::size_t i = 0; same && i < tops; ++i)
    same = FShownTops[i] == FTree.Items(static_cast<int>(i)) && FTopMenus.count(FShownTops[i]) > 0;
  if (!same) {
    Refresh();
    return;
  }
  // Unchanged since the last fill, the tree and the menus show what they
  // showed: only the situation's states are to be set.
  const std::uint64_t layout = MenuLayoutVersion();
  const bool unchanged = FLayoutShown == layout && ShowsFilledMenus();
  FLayoutShown = 0;
  // Each top-level menu whose part of the tree changed (a form's items
  // added to its menu) is filled anew on its own; the others keep their
  // actions.
  std::vector<QMenu*> reordered;
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < tops && !unchanged; ++i) {
    TVrkMenuItem& top = *FTree.Items(static_cast<int>(i));
    std::size_t next = i == 0 ? 0 : FShownEnds[i - 1];
    std::vector<QMenu*> moved;
    // "next" must land exactly on the recorded end. If the last item was removed from the tree,
    // all remaining ones match but a record is left over, and the menu is refilled.
    if (ShowsTree(*FTopMenus[&top], top, next, &moved) && next == FShownEnds[i])
      reordered.insert(reordered.end(), moved.begin(), moved.end());
    else
      changed.push_back(i);
  }
  for (auto it = changed.rbegin(); it != changed.rend(); ++it) RefillTop(*it);
  // The tree's actions go after the others' as a Refresh puts them.
  for (QMenu* menu : reordered) {
    const std::vector<QPointer<QAction>>& own = FInserted[menu];
    // All are taken out before any is put back, which keeps their own order: A, x, B becomes x, A,
    // B. Removing an action from a menu does not delete it. The copy in FFilledMenus must follow,
    // or the next Update would find the menu changed.
    for (const QPointer<QAction>& action : own) menu->removeAction(action.data());
    for (const QPointer<QAction>& action : own) menu->addAction(action.data());
    FFilledMenus[menu] = menu->actions();
  }
  for (int i = 0; i < FTree.Count(); ++i) {
    TVrkMenuItem& top = *FTree.Items(i);
    QMenu* menu = FTopMenus[&top];
    menu->setTitle(Text(top.Caption()));
    if (dynamic_cast<TReportMenuItem*>(&top) != nullptr) {
      menu->menuAction()->setVisible(top.Visible());
      menu->menuAction()->setEnabled(top.Enabled());
    }
  }
  for (TShownItem& shown : FShown) {
    if (shown.Own) continue;
    // Not null here: the record was either found alive by one of the comparisons above or written
    // by a refill just now.
    QAction& action = *shown.Action;
    if (!shown.Submenu && !shown.Item->IsSeparator() && shown.Shortcut != shown.Item->Shortcut()) {
      shown.Shortcut = shown.Item->Shortcut();
      action.setShortcut(ShortCutToKeySequence(shown.Shortcut));
    }
    action.setVisible(shown.Item->Visible());
    action.setEnabled(shown.Item->Enabled());
  }
  FLayoutShown = layout;
}

void TMenuMirror::Fill(QMenu& menu, TVrkMenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    TVrkMenuItem& item = *parent.Items(i);
    auto* reportItem = dynamic_cast<TReportMenuItem*>(&item);
    if (reportItem == nullptr) {
      if (QAction* own = FFormAction ? FFormAction(item) : nullptr) {
        menu.addAction(own);
        FInserted[&menu].emplace_back(own);
        TShownItem& shown = FShown.emplace_back();
        shown.Item = &item;
        shown.Action = own;
        shown.Own = true;
      }
      continue;
    }
    // An index, not a reference: the nested Fill appends to FShown and may move its storage. The
    // record is added before the children and the action stored afterwards, so parents precede
    // their children in FShown.
    const std::size_t shownAt = FShown.size();
    {
      TShownItem& shown = FShown.emplace_back();
      shown.Item = &item;
      shown.Caption = item.Caption();
      shown.Name = item.Name();
      shown.ImageIndex = item.ImageIndex();
      shown.Shortcut = item.Shortcut();
      shown.Report = reportItem->ReportInformation();
    }
    QAction* action = nullptr;
    if (item.IsSeparator()) {
      action = new QAction(&menu);
      action->setSeparator(true);
      // Only what is made here goes into FMade. A form's action never does, so clearing the mirror
      // cannot delete it.
      FMade.emplace_back(action);
    } else if (item.Count() > 0 || reportItem->ReportInformation() == nullptr) {
      auto* submenu = new QMenu(MenuCaptionText(item.Caption()), &menu);
      FShown[shownAt].Submenu = true;
      Fill(*submenu, item);
      action = submenu->menuAction();
      FMade.emplace_back(submenu);
    } else {
      action = new QAction(MenuCaptionText(item.Caption()), &menu);
      action->setShortcut(ShortCutToKeySequence(item.Shortcut()));
      if (ReportIcon) action->setIcon(ReportIcon(*reportItem));
      // The handler and its arguments are taken before the call: the
      // handler may rebuild the tree, which frees this item.
      QObject::connect(action, &QAction::triggered, [reportItem] {
        const TReportInformationEvent handler = reportItem->OnExecute;
        TReportInformation* report = reportItem->ReportInformation();
        const int tag = reportItem->Tag();
        if (handler) handler(report, tag);
      });
      FMade.emplace_back(action);
    }
    action->setObjectName(Text(item.Name()));
    action->setVisible(item.Visible());
    action->setEnabled(item.Enabled());
    menu.addAction(action);
    FInserted[&menu].emplace_back(action);
    FReportActions[&item] = action;
    FShown[shownAt].Action = action;
  }
  // Taken last, when the menu is complete. In a top-level menu the copy includes actions that
  // others had added before.
  FFilledMenus[&menu] = menu.actions();
}

QList<QMenu*> TMenuMirror::Menus() const {
  QList<QMenu*> menus;
  for (int i = 0; i < FTree.Count(); ++i) {
    const auto it = FTopMenus.find(FTree.Items(i));
    // A top-level item added since the last Refresh has no menu yet and is left out.
    if (it != FTopMenus.end()) menus.append(it->second);
  }
  return menus;
}

QMenu* TMenuMirror::MenuOf(const TVrkMenuItem& top) const {
  const auto it = FTopMenus.find(&top);
  return it == FTopMenus.end() ? nullptr : it->second;
}

QAction* TMenuMirror::ActionOf(const TVrkMenuItem& item) const {
  // Form items are never entered in this map, so they give null even while they are shown.
  const auto it = FReportActions.find(&item);
  return it == FReportActions.end() ? nullptr : it->second;
}

}  // namespace vrk::reports::gui
