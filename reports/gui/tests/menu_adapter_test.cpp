// Qt side of the result menus; built only with the Qt layer.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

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

TEST(MenuAdapter, ShortcutsBecomeKeySequences) {
  EXPECT_TRUE(gui::ShortCutToKeySequence(0).isEmpty());
  EXPECT_EQ(gui::ShortCutToKeySequence(CtrlKey('0')), QKeySequence(Qt::CTRL | Qt::Key_0));
  EXPECT_EQ(gui::ShortCutToKeySequence(kScShift | kScCtrl | 0x71), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
}

}  // namespace
}  // namespace vrk::reports
