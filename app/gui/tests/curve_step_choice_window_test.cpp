// "Select steps for curves" tried on the real main window under a private X
// server as a user would.
//
// wall2d (phases 0 and 1 of one step each, phase 2 of steps 2 and 3), a
// line section at x = 15 from (15, 15) to (15, 0), Geometry > "Cross
// section curves": the dialog opens in the style "Last step of phase"; a
// click in the phase list, Ctrl+P and OK give a curve for the last step of
// every phase, 0, 1 and 3, that of the phase of two steps included; the
// project stays at its step.
//
// samples/footing3d, a vertical 3D line section: with "Individual steps"
// every step row has a tick box of its own, and a click on it chooses that
// step alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/step_choice.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/main_window_commands.h"
#include "app/output_project_manager.h"
#include "curves/charts/graph.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace curve_step_choice {
namespace {

using gui_testing::AnswerStepChoiceWhenAsked;

// The steps of the chart's curves, as the view keeps them.
std::vector<std::int32_t> ChartSteps(curves::gui::TFormCSCurves& chart) { return chart.CurvesData().StepList(); }

TEST(CurveStepChoiceWindow, DISABLED_CtrlPChoosesTheLastStepOfEveryPhaseInChild) {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(800);
  TQovOutMainForm& window = *opened.Window;
  ASSERT_EQ(HandleMainWindowCommand(window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cst2D 15 15 0 15 0 0\""), "");
  gui_testing::Settle(1200);
  TOutputProjectManager* project = window.GetActiveProject();
  ASSERT_NE(project, nullptr);
  const int stepBefore = project->GetStep();
  QAction* entry = gui_testing::MenuBarEntry(window, "Geometry", "mnuCSCurve");
  ASSERT_NE(entry, nullptr);
  bool answered = false;
  AnswerStepChoiceWhenAsked([&](curves::gui::TFormSelectSteps& dialog) {
    answered = true;
    EXPECT_EQ(dialog.StyleBox()->currentText().toStdString(), "Last step of phase");
    QTreeView& tree = *dialog.Frame()->Tree();
    QStandardItemModel& phases = *dialog.Frame()->Model();
    ASSERT_EQ(phases.rowCount(), 3);
    EXPECT_EQ(phases.item(2, 0)->rowCount(), 2) << "phase 2 has steps 2 and 3";
    const QRect first = tree.visualRect(phases.index(0, 2));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, first.center());
    QTest::keyClick(&tree, Qt::Key_P, Qt::ControlModifier);
    dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("ctrl_p_steps.png").string()));
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  entry->trigger();
  gui_testing::Settle(1500);
  ASSERT_TRUE(answered);
  auto* chart = dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(ChartSteps(*chart), (std::vector<std::int32_t>{0, 1, 3}));
  curves::TGraph& graph = chart->Graph();
  ASSERT_EQ(graph.NrCurves(), 3);
  EXPECT_EQ(graph.Curve(2).CurveTitle.rfind("Excavation and anchor", 0), 0u) << graph.Curve(2).CurveTitle;
  EXPECT_EQ(project->GetStep(), stepBefore);
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("ctrl_p_curves.png").string()));
}

TEST(CurveStepChoiceWindow, CtrlPChoosesTheLastStepOfEveryPhase) {
  test_support::RunInPrivateXServer("CurveStepChoiceWindow.DISABLED_CtrlPChoosesTheLastStepOfEveryPhaseInChild",
                                    "1280x1024x24");
}

TEST(CurveStepChoiceWindow, DISABLED_EveryStepRowHasATickBoxIn3DInChild) {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm& window = *sample.Window;
  ASSERT_EQ(HandleMainWindowCommand(window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cst3DLine 5 5 0 5 5 -5\""), "");
  gui_testing::Settle(1200);
  QAction* entry = gui_testing::MenuBarEntry(window, "Geometry", "mnuCSCurve");
  ASSERT_NE(entry, nullptr);
  bool answered = false;
  AnswerStepChoiceWhenAsked([&](curves::gui::TFormSelectSteps& dialog) {
    answered = true;
    dialog.StyleBox()->setCurrentIndex(1);
    QTreeView& tree = *dialog.Frame()->Tree();
    QStandardItemModel& phases = *dialog.Frame()->Model();
    ASSERT_EQ(phases.rowCount(), 3);
    QStandardItem& phase = *phases.item(2, 0);
    ASSERT_EQ(phase.rowCount(), 2) << "the last phase has steps 3 and 4";
    tree.expand(phase.index());
    QStandardItem& step = *phase.child(0, 0);
    const QRect cell = tree.visualRect(step.index());
    const int box = tree.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &tree);
    EXPECT_GE(cell.width(), box) << "the step row's own tick box is in sight";
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + box / 2 + 2, cell.center().y()));
    EXPECT_EQ(step.checkState(), Qt::Checked);
    EXPECT_EQ(phase.checkState(), Qt::PartiallyChecked);
    dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("individual_steps_3d.png").string()));
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  entry->trigger();
  gui_testing::Settle(1500);
  ASSERT_TRUE(answered);
  auto* chart = dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(ChartSteps(*chart), (std::vector<std::int32_t>{3})) << "the step ticked alone";
}

TEST(CurveStepChoiceWindow, EveryStepRowHasATickBoxIn3D) {
  test_support::RunInPrivateXServer("CurveStepChoiceWindow.DISABLED_EveryStepRowHasATickBoxIn3DInChild",
                                    "1280x1024x24");
}

}  // namespace
}  // namespace curve_step_choice
}  // namespace vrk::app
