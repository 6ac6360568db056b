// The curves of a flat quantity, tried on the real main window under a
// private X server as a user would: samples/footing2d, the line section
// A = (0, 5), A* = (20, 5), Geometry > "Cross section curves" of "Initial
// phase" alone, then the chart's Stresses menu: σ'yy is -60 along the
// whole line, flat up to rounding. The chart opens with sound axes and a
// bounded count of ticks, in a process whose address space may grow by at
// most 3 GB once the section is open: a runaway of the chart's ticks (once
// 1.4 GB a second) ends this test's process, not the machine.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/step_choice.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/main_window_commands.h"
#include "curves/charts/graph.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "curves/gui/tests/chart_axes_check.h"
#include "model/definitions/contour_type.h"
#include "test_support/address_space_limit.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace flat_cross_section_curves {
namespace {

TEST(FlatCrossSectionCurvesWindow, DISABLED_BoundedTicksInChild) {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  ASSERT_EQ(HandleMainWindowCommand(window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cst2D 0 5 0 20 5 0\""), "");
  gui_testing::Settle(1200);
  QAction* entry = gui_testing::MenuBarEntry(window, "Geometry", "mnuCSCurve");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(test_support::LimitAddressSpaceGrowth(rlim_t{3} << 30));
  // "Initial phase" alone.
  gui_testing::AnswerStepChoiceWhenAsked([](curves::gui::TFormSelectSteps& dialog) {
    dialog.StyleBox()->setCurrentIndex(0);
    dialog.Frame()->SelectNone();
    dialog.Frame()->Model()->item(0, 0)->setCheckState(Qt::Checked);
    dialog.accept();
  });
  entry->trigger();
  gui_testing::Settle(1500);
  auto* chart = dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->Graph().NrCurves(), 1) << "the initial phase alone";
  QAction* sigmaYY = chart->MenuItem(QString("mnuResult%1").arg(static_cast<int>(model::ctSigyyE)));
  ASSERT_NE(sigmaYY, nullptr);
  sigmaYY->trigger();
  gui_testing::Settle(1500);
  const curves::TCrossSectionCurvesData& cut = chart->Graph().CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_EQ(cut.ContourType, model::ctSigyyE);
  ASSERT_EQ(cut.CrossSectionGeometries.size(), 1u);
  double lowest = 1e300, highest = -1e300;
  int samples = 0;
  for (const auto& group : cut.CrossSectionGeometries[0])
    for (const auto& segment : group.Segments)
      for (const auto& point : segment) {
        lowest = std::min(lowest, point.Value);
        highest = std::max(highest, point.Value);
        ++samples;
      }
  ASSERT_GT(samples, 10);
  EXPECT_NEAR(lowest, -60, 1e-9) << "σ'yy at y = 5 in the initial phase";
  EXPECT_NEAR(highest, -60, 1e-9);
  curves::gui::chart_checks::ExpectBoundedAxes(chart->Chart(), "σ'yy of the initial phase");
  double minimum = 0, maximum = 0;
  chart->Chart().AxisRange(curves::gui::TAxisSide::asLeft, minimum, maximum);
  EXPECT_LT(minimum, -60);
  EXPECT_GT(maximum, -60);
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("flat_cross_section_curves.png").string()));
}

TEST(FlatCrossSectionCurvesWindow, BoundedTicks) {
  test_support::RunInPrivateXServer("FlatCrossSectionCurvesWindow.DISABLED_BoundedTicksInChild", "1280x1024x24");
}

}  // namespace
}  // namespace flat_cross_section_curves
}  // namespace vrk::app
