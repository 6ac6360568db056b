// The frames of an animation of a model view of footing2d's total
// displacements: a copy of the view draws them, its legend range found by
// the pre-run over the steps. Phase 1 settles the surface by
// u_y = -0.01 (1 - depth/10)^2 with u_x = 0.002 sin(pi x / 20) (1 -
// depth/10)^2 at step 2 and half of that at step 1, so the range over steps
// 1 and 2 is |u| = 0 at the base to sqrt(0.01^2 + 0.002^2) at (10, 10).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "export/gui/view_animation.h"
#include "plot/color_table.h"
#include "plot/legend_data.h"
#include "plot/plot_world.h"
#include "plot/scale_factor_manager.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "views/view_factory.h"
#include "visualization/display_manager.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

const reports::TReportInformation* AnimationReport(int id) {
  const reports::TReportInformationList& list = reports::OutputReportInfoManager()->ReportInformationList();
  const int index = list.IndexOfID(id);
  return index >= 0 ? list.Items(index) : nullptr;
}

double ScaleFactorOf(const visualization::TDisplayManager& display) {
  return display.ScaleFactors().GetScaleFactor(display.GetScaleGroup());
}

class ViewAnimationFrames : public ::testing::Test {
 protected:
  ViewAnimationFrames() : Copy("footing2d", "footing2d.v2dx") {
    plot::InitColorTable();
    reports::InitializeOutputReports();
    Project = Copy.Open(CallType(10), -1);
    EXPECT_EQ(Project->SetStep(1), ceNone);
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
    View = std::make_unique<visualization::TVisualizationDataModel>(*Adapter, nullptr,
                                                                    AnimationReport(views::kReportTotalDisplacements));
    View->Initialize();
    View->Visualization()->DrawPlot();
  }
  ~ViewAnimationFrames() override {
    View.reset();
    Adapter.reset();
    Project.reset();
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }
  // Loads each step as the run would and hands it to the pre-run.
  void PreRun(exports::gui::TViewAnimationFrames& frames, const std::vector<int>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      ASSERT_EQ(Project->SetStep(steps[i]), ceNone);
      frames.PreRunStep(static_cast<int>(i));
    }
  }

  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
  std::unique_ptr<visualization::TVisualizationDataModel> View;
};

TEST_F(ViewAnimationFrames, ThePreRunFindsTheRangeOfAllStepsAndEveryFrameKeepsIt) {
  const double largest = std::hypot(0.01, 0.002);
  exports::gui::TViewAnimationChoices choices;
  exports::gui::TViewAnimationFrames frames(*View, choices);
  EXPECT_TRUE(frames.Copy().Animation());
  ASSERT_TRUE(frames.NeedsPreRun()) << "an automatic legend: a range search";
  PreRun(frames, {1, 2});
  EXPECT_NEAR(frames.MaxValue(), largest, 1e-9 * largest);
  EXPECT_NEAR(frames.MinValue(), 0, 1e-12);
  // The scale of the larger step is the smaller one.
  const double scaleOfStep2 = ScaleFactorOf(frames.Copy().DisplayManager());
  ASSERT_EQ(Project->SetStep(1), ceNone);
  frames.StepLoaded(0);
  frames.Copy().Visualization()->CalcMinMax();
  const double scaleOfStep1 = ScaleFactorOf(frames.Copy().DisplayManager());
  EXPECT_LT(scaleOfStep2, scaleOfStep1);
  EXPECT_DOUBLE_EQ(frames.Scale(), scaleOfStep2);

  // Frames: the range stays the one found, the title names the step, the
  // legend is drawn.
  EXPECT_TRUE(frames.Copy().DisplayManager().CanDisplayLegend());
  frames.BeginFrames();
  const double legendMin = frames.Copy().DisplayManager().LegendData().MinValue();
  const double legendMax = frames.Copy().DisplayManager().LegendData().MaxValue();
  EXPECT_LE(legendMin, 0);
  EXPECT_GE(legendMax, largest * (1 - 1e-9));
  std::set<std::string> titles;
  for (const int step : {1, 2}) {
    ASSERT_EQ(Project->SetStep(step), ceNone);
    frames.StepLoaded(step - 1);
    const QImage frame = frames.RenderFrame({}, 320, 240);
    ASSERT_EQ(frame.size(), QSize(320, 240));
    EXPECT_GT(gui_testing::DistinctColourCount(frame), 8u) << "step " << step << " drawn";
    const visualization::TDisplayManager& display = frames.Copy().DisplayManager();
    EXPECT_DOUBLE_EQ(display.LegendData().MinValue(), legendMin) << step;
    EXPECT_DOUBLE_EQ(display.LegendData().MaxValue(), legendMax) << step;
    EXPECT_DOUBLE_EQ(ScaleFactorOf(display), scaleOfStep2) << step;
    const std::string title = frames.Copy().DetermineTitleText()[0];
    EXPECT_NE(title.find("(Step " + std::to_string(step) + ")"), std::string::npos) << title;
    titles.insert(title);
  }
  frames.EndFrames();
  EXPECT_FALSE(frames.Copy().DisplayManager().MinMaxLocked());
  EXPECT_EQ(titles.size(), 2u);
  // The view animated is left as it was: its own step's range, no step in
  // its title.
  EXPECT_FALSE(View->Animation());
  EXPECT_EQ(View->DetermineTitleText()[0].find("(Step"), std::string::npos);
}

TEST_F(ViewAnimationFrames, TheCurrentLegendNeedsNoRangeSearch) {
  exports::gui::TViewAnimationChoices choices;
  choices.UseCurrent = true;
  exports::gui::TViewAnimationFrames frames(*View, choices);
  // Zoomed in: nothing to gather either.
  View->PlotWorld().ZoomInfo().SetFactor(2);
  exports::gui::TViewAnimationFrames zoomed(*View, choices);
  EXPECT_FALSE(zoomed.NeedsPreRun());
  EXPECT_DOUBLE_EQ(zoomed.MaxValue(), View->DisplayManager().LegendData().MaxValue());
  EXPECT_DOUBLE_EQ(zoomed.MinValue(), View->DisplayManager().LegendData().MinValue());
  EXPECT_DOUBLE_EQ(zoomed.Scale(), ScaleFactorOf(View->DisplayManager()));
  // Completely zoomed out: the pre-run gathers the extent only.
  EXPECT_TRUE(frames.NeedsPreRun());
}

}  // namespace
}  // namespace vrk::app
