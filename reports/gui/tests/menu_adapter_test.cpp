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
