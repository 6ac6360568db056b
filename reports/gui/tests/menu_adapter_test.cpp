// Qt side of the result menus; built only with the Qt layer.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "reports/gui/menu_adapter.h"
#include "reports/report_registration.h"
#include "reports/tests/menu_test_support.h"

namespace vrk::reports {
namespace {

using namespace vrk::reports::testing;

QMenu* MenuNamed(const QWidget& parent, const QString& title) {
  for (QAction* action : parent.actions())
    if (action->menu() && action->text() == title) return action->menu();
  return nullptr;
}

QAction* ActionNamed(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST(MenuAdapter, BuildsARealMenuBarFromTheResultMenu) {
  model::InitializeDataModelTexts();
  TMainMenu menu;
  BuildFormMenu(menu);
  TReportInformation* picked = nullptr;
  OutputReportInfoManager()->UpdateMainMenu(menu, [&](TReportInformation* report, int) { picked = report; });
  TOutputReportInfoManager::SetMainMenuVisibilities(menu, ModelViewSituation());

  QMenuBar bar;
  gui::PopulateMenuBar(bar, menu);
  ASSERT_EQ(bar.actions().size(), menu.Count());
  EXPECT_EQ(bar.actions().front()->text(), "&File");
  EXPECT_EQ(bar.actions().back()->text(), "&Help");

  QMenu* deformations = MenuNamed(bar, "&Deformations");
  ASSERT_NE(deformations, nullptr);
  EXPECT_TRUE(deformations->actions().at(1)->isSeparator());
  EXPECT_FALSE(deformations->actions().at(1)->isVisible());
  QMenu* totals = MenuNamed(*deformations, "Total displacements");
  ASSERT_NE(totals, nullptr);
  QAction* total = totals->actions().front();
  EXPECT_EQ(total->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
  EXPECT_EQ(total->shortcut().toString(QKeySequence::PortableText), "Ctrl+2");
  total->trigger();
  EXPECT_EQ(picked, ReportTotalDisplacement);

  QMenu* forces = MenuNamed(bar, "&Forces");
  ASSERT_NE(forces, nullptr);
  EXPECT_FALSE(forces->menuAction()->isVisible());
  EXPECT_NE(ActionNamed(*MenuNamed(bar, "&File"), "E&xit"), nullptr);
}

TEST(MenuAdapter, AMirrorKeepsTheFormsActionsAndRebuildsTheReportEntries) {
  model::InitializeDataModelTexts();
  TMainMenu menu;
  BuildFormMenu(menu);
  QWidget owner;
  // The form's own actions, looked up by their tree items.
  std::map<const TVrkMenuItem*, QAction*> own;
  std::function<void(TVrkMenuItem&)> bind = [&](TVrkMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
      TVrkMenuItem& child = *item.Items(i);
      if (child.Count() == 0 && item.Parent() != nullptr)
        own[&child] = new QAction(QString::fromStdString(child.Caption()), &owner);
      bind(child);
    }
  };
  bind(menu);
  gui::TMenuMirror mirror(menu, &owner, [&](const TVrkMenuItem& item) {
    const auto it = own.find(&item);
    return it == own.end() ? nullptr : it->second;
  });
  std::vector<std::pair<TReportInformation*, int>> clicks;
  // A click rebuilds the tree (as a view adjusts its menus after showing a
  // report): the click must not touch the freed entry afterwards.
  OutputReportInfoManager()->UpdateMainMenu(menu, [&](TReportInformation* report, int tag) {
    clicks.emplace_back(report, tag);
    TOutputReportInfoManager::SetMainMenuVisibilities(menu, ModelViewSituation());
    mirror.Refresh();
  });
  TOutputReportInfoManager::SetMainMenuVisibilities(menu, ModelViewSituation());
  mirror.Refresh();

  ASSERT_EQ(mirror.Menus().size(), menu.Count());
  QMenu* deformations = mirror.Menus()[1];
  EXPECT_EQ(deformations->title(), "&Deformations");
  // The form's items stay in their places: its leading item first, its
  // trailing item last, the report entries between.
  EXPECT_EQ(deformations->actions().front(), own[menu.Items(1)->Items(0)]);
  EXPECT_EQ(deformations->actions().back(), own[menu.Items(1)->Items(menu.Items(1)->Count() - 1)]);
  // Another's action in a mirrored menu stays through a Refresh.
  auto* foreign = new QAction("Foreign", &owner);
  deformations->insertAction(deformations->actions().front(), foreign);
  TReportMenuItem* total = FindMenuItemOfReport(menu, ReportTotalDisplacement);
  ASSERT_NE(total, nullptr);
  QPointer<QAction> entry = mirror.ActionOf(*total);
  ASSERT_FALSE(entry.isNull());
  EXPECT_EQ(entry->text(), "|u|");
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
  entry->trigger();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].first, ReportTotalDisplacement);
  EXPECT_EQ(clicks[0].second, 0);
  EXPECT_TRUE(deformations->actions().contains(foreign));
  EXPECT_TRUE(deformations->actions().contains(own[menu.Items(1)->Items(0)]));
  // The old entry is out of the menu and goes with the next event loop.
  EXPECT_FALSE(deformations->actions().contains(entry.data()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(entry.isNull());
  EXPECT_NE(mirror.ActionOf(*FindMenuItemOfReport(menu, ReportTotalDisplacement)), nullptr);
}

// What a user sees of the menus: one line per action (text, shortcut,
// hidden, disabled), submenus indented.
void DumpActions(const QMenu& menu, int depth, QString& text) {
  for (const QAction* action : menu.actions()) {
    text += QString(depth * 2, ' ') + (action->isSeparator() ? QString("-") : action->text());
    if (!action->shortcut().isEmpty()) text += " [" + action->shortcut().toString() + "]";
    if (!action->isVisible()) text += " (hidden)";
    if (!action->isEnabled()) text += " (disabled)";
    text += "\n";
    if (action->menu() != nullptr) DumpActions(*action->menu(), depth + 1, text);
  }
}

QString DumpMirror(const gui::TMenuMirror& mirror) {
  QString text;
  for (const QMenu* menu : mirror.Menus()) {
    text += menu->title() + (menu->menuAction()->isVisible() ? "" : " (hidden)") + "\n";
    DumpActions(*menu, 1, text);
  }
  return text;
}

// A form's tree with the report entries and the form's own actions, as a
// view holds them.
struct TFormMenus {
  TFormMenus() {
    model::InitializeDataModelTexts();
    BuildFormMenu(Tree);
    std::function<void(TVrkMenuItem&)> bind = [&](TVrkMenuItem& item) {
      for (int i = 0; i < item.Count(); ++i) {
        TVrkMenuItem& child = *item.Items(i);
        if (child.Count() == 0 && item.Parent() != nullptr) Own[&child] = OwnAction(child);
        bind(child);
      }
    };
    bind(Tree);
    OutputReportInfoManager()->UpdateMainMenu(Tree, [](TReportInformation*, int) {});
  }
  QAction* OwnAction(const TVrkMenuItem& item) { return new QAction(QString::fromStdString(item.Caption()), &Owner); }
  std::unique_ptr<gui::TMenuMirror> Mirror() {
    return std::make_unique<gui::TMenuMirror>(Tree, &Owner, [this](const TVrkMenuItem& item) {
      const auto it = Own.find(&item);
      return it == Own.end() ? nullptr : it->second;
    });
  }
  // The menus a new mirror shows of the tree as it is now.
  QString FreshPicture() {
    return DumpMirror(*[this] {
      auto fresh = Mirror();
      fresh->Refresh();
      return fresh;
    }());
  }

  TMainMenu Tree;
  QWidget Owner;
  std::map<const TVrkMenuItem*, QAction*> Own;
};

TEST(MenuAdapter, AnUpdateKeepsTheEntriesWhileTheTreeKeepsItsItemsAndShowsWhatARefreshShows) {
  TFormMenus form;
  auto mirror = form.Mirror();
  // Results of a step with everything, then of one without any quantity
  // (the entries hide and give up their shortcuts).
  TMenuVisibiltyData full = ModelViewSituation();
  TMenuVisibiltyData empty = ModelViewSituation();
  empty.IsContourTypePresent = [](model::TContourType) { return false; };
  empty.OutputTypes.Exclude(otTable);
  TOutputReportInfoManager::SetMainMenuVisibilities(form.Tree, full);
  mirror->Refresh();
  const QString fullPicture = DumpMirror(*mirror);
  TReportMenuItem* total = FindMenuItemOfReport(form.Tree, ReportTotalDisplacement);
  ASSERT_NE(total, nullptr);
  const QPointer<QAction> entry = mirror->ActionOf(*total);
  ASSERT_FALSE(entry.isNull());

  for (const TMenuVisibiltyData* situation : {&empty, &full, &empty}) {
    TOutputReportInfoManager::SetMainMenuVisibilities(form.Tree, *situation);
    mirror->Update();
    EXPECT_EQ(mirror->ActionOf(*total), entry.data());
    EXPECT_EQ(DumpMirror(*mirror), form.FreshPicture());
  }
  EXPECT_NE(DumpMirror(*mirror), fullPicture);
  EXPECT_FALSE(entry->isVisible());
  EXPECT_TRUE(entry->shortcut().isEmpty());

  // Another's action added to a top-level menu (a tables menu puts its
  // entries after the tree's): the entries stay, and the tree's actions go
  // after it, as a Refresh puts them.
  QMenu* deformations = mirror->Menus()[1];
  auto* foreign = new QAction("Foreign", &form.Owner);
  deformations->addAction(foreign);
  TOutputReportInfoManager::SetMainMenuVisibilities(form.Tree, full);
  mirror->Update();
  EXPECT_EQ(mirror->ActionOf(*total), entry.data());
  EXPECT_EQ(deformations->actions().front(), foreign);
  const QString updated = DumpMirror(*mirror);
  mirror->Refresh();
  EXPECT_EQ(DumpMirror(*mirror), updated);
  EXPECT_EQ(deformations->actions().front(), foreign);
  deformations->removeAction(foreign);
  EXPECT_EQ(DumpMirror(*mirror), fullPicture);

  // One of the tree's actions taken out of its menu by another: the
  // entries are made anew.
  mirror->Update();
  const QPointer<QAction> before = mirror->ActionOf(*total);
  deformations->removeAction(deformations->actions().back());
  mirror->Update();
  EXPECT_NE(mirror->ActionOf(*total), before.data());
  EXPECT_EQ(DumpMirror(*mirror), fullPicture);

  // A new item of the form's own in another menu: that menu is filled
  // anew, the entries of the others stay.
  mirror->Update();
  const QPointer<QAction> kept = mirror->ActionOf(*total);
  TVrkMenuItem* added = AddFormItem(*form.Tree.Items(0), "&Added");
  form.Own[added] = form.OwnAction(*added);
  mirror->Update();
  EXPECT_EQ(mirror->ActionOf(*total), kept.data());
  EXPECT_EQ(DumpMirror(*mirror), form.FreshPicture());
  EXPECT_TRUE(mirror->Menus()[0]->actions().contains(form.Own[added]));

  // One in the entries' menu, which holds another's action too: its
  // entries are made anew after that action, and the old ones go with the
  // next event loop.
  auto* other = new QAction("Other", &form.Owner);
  deformations->addAction(other);
  TVrkMenuItem* more = AddFormItem(*form.Tree.Items(1), "&More");
  form.Own[more] = form.OwnAction(*more);
  mirror->Update();
  EXPECT_NE(mirror->ActionOf(*total), kept.data());
  EXPECT_EQ(deformations->actions().front(), other);
  EXPECT_TRUE(deformations->actions().contains(form.Own[more]));
  deformations->removeAction(other);
  EXPECT_EQ(DumpMirror(*mirror), form.FreshPicture());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull());
  ASSERT_NE(mirror->ActionOf(*total), nullptr);
  EXPECT_TRUE(mirror->ActionOf(*total)->isVisible());

  // The menus stay in step with the tree after all of it.
  TOutputReportInfoManager::SetMainMenuVisibilities(form.Tree, empty);
  mirror->Update();
  EXPECT_EQ(DumpMirror(*mirror), form.FreshPicture());
  EXPECT_FALSE(mirror->ActionOf(*total)->isVisible());
}

// The object names of the actions, submenus indented.
void DumpNames(const QMenu& menu, int depth, QString& text) {
  for (const QAction* action : menu.actions()) {
    text += QString(depth * 2, ' ') + action->objectName() + "\n";
    if (action->menu() != nullptr) DumpNames(*action->menu(), depth + 1, text);
  }
}

QString DumpMirrorNames(const gui::TMenuMirror& mirror) {
  QString text;
  for (const QMenu* menu : mirror.Menus()) DumpNames(*menu, 0, text);
  return text;
}

TEST(MenuAdapter, AnUpdateAfterUpdatesThatChangedNothingShowsTheNextChangeOfTheTreeOrTheMenus) {
  struct TCase {
    const char* Name;
    std::function<void(TFormMenus&, gui::TMenuMirror&, TReportMenuItem&)> Change;
  };
  const std::vector<TCase> cases = {
      {"a caption", [](TFormMenus&, gui::TMenuMirror&, TReportMenuItem& total) { total.SetCaption("Moved"); }},
      {"a name", [](TFormMenus&, gui::TMenuMirror&, TReportMenuItem& total) { total.SetName("mnuMoved"); }},
      {"a separator made of an entry",
       [](TFormMenus&, gui::TMenuMirror&, TReportMenuItem& total) { total.SetCaption("-"); }},
      {"an entry without report (a category)",
       [](TFormMenus&, gui::TMenuMirror&, TReportMenuItem& total) { total.SetReportInformation(nullptr); }},
      {"an entry added",
       [](TFormMenus&, gui::TMenuMirror&, TReportMenuItem& total) {
         auto added = std::make_unique<TReportMenuItem>();
         added->SetCaption("Added");
         added->SetReportInformation(ReportTotalDisplacement);
         total.Parent()->Insert(0, std::move(added));
       }},
      {"an entry taken out",
       [](TFormMenus&, gui::TMenuMirror&, TReportMenuItem& total) {
         TVrkMenuItem& parent = *total.Parent();
         parent.Delete(parent.Count() - 1);
       }},
      {"a form's item added",
       [](TFormMenus& form, gui::TMenuMirror&, TReportMenuItem&) {
         TVrkMenuItem* added = AddFormItem(*form.Tree.Items(0), "&Added");
         form.Own[added] = form.OwnAction(*added);
       }},
      {"an entry's action taken out of its submenu by another",
       [](TFormMenus&, gui::TMenuMirror& mirror, TReportMenuItem& total) {
         QAction* entry = mirror.ActionOf(total);
         for (QObject* menu : entry->associatedObjects())
           if (auto* submenu = qobject_cast<QMenu*>(menu)) submenu->removeAction(entry);
       }},
      {"an entry's action freed by another",
       [](TFormMenus&, gui::TMenuMirror& mirror, TReportMenuItem& total) { delete mirror.ActionOf(total); }},
  };
  for (const TCase& changing : cases) {
    SCOPED_TRACE(changing.Name);
    TFormMenus form;
    auto mirror = form.Mirror();
    TOutputReportInfoManager::SetMainMenuVisibilities(form.Tree, ModelViewSituation());
    mirror->Refresh();
    // Updates with nothing changed, as at every step change.
    for (int i = 0; i < 2; ++i) {
      TOutputReportInfoManager::SetMainMenuVisibilities(form.Tree, ModelViewSituation());
      mirror->Update();
    }
    TReportMenuItem* total = FindMenuItemOfReport(form.Tree, ReportTotalDisplacement);
    ASSERT_NE(total, nullptr);
    changing.Change(form, *mirror, *total);
    TOutputReportInfoManager::SetMainMenuVisibilities(form.Tree, ModelViewSituation());
    mirror->Update();
    EXPECT_EQ(DumpMirror(*mirror), form.FreshPicture());
    auto fresh = form.Mirror();
    fresh->Refresh();
    EXPECT_EQ(DumpMirrorNames(*mirror), DumpMirrorNames(*fresh));
  }
}

TEST(MenuAdapter, MenuCaptionsResolveTheMarkUp) {
  EXPECT_EQ(gui::MenuCaptionText("@s#'_xx#"), QString::fromUtf8("\xCF\x83'xx"));
  EXPECT_EQ(gui::MenuCaptionText("u_x#"), "ux");
  EXPECT_EQ(gui::MenuCaptionText("m^2#"), "m2");
  EXPECT_EQ(gui::MenuCaptionText("a\\_b"), "a_b");
  EXPECT_EQ(gui::MenuCaptionText("&Total"), "&Total");
}

TEST(MenuAdapter, ShortcutsBecomeKeySequences) {
  EXPECT_TRUE(gui::ShortCutToKeySequence(0).isEmpty());
  EXPECT_EQ(gui::ShortCutToKeySequence(CtrlKey('0')), QKeySequence(Qt::CTRL | Qt::Key_0));
  EXPECT_EQ(gui::ShortCutToKeySequence(kScShift | kScCtrl | 0x71), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
}

}  // namespace
}  // namespace vrk::reports
