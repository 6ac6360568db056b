// The title block texts of a plot view.
#include "visualization/view_title.h"

#include <gtest/gtest.h>

#include "reports/rich_text_conversions.h"

namespace vrk::visualization {
namespace {

// One input is changed step by step, so each expectation also depends on the fields set before it.
// The factors 1 and -1 both read as true scale even under auto scaling, and -12.5 is shown as
// 12.5: the sign is dropped from the text.
TEST(ViewTitle, ScaleAndStepSuffix) {
  TScaleTextInput displacement;
  displacement.MainContourType = model::ctUtot;
  displacement.Scalable = true;
  displacement.IsDisplacement = true;
  displacement.ScalingType = plot::stAutoScaling;
  for (double factor : {1.0, -1.0}) {
    displacement.ScaleFactor = factor;
    EXPECT_EQ(GetScaleAndStepText(displacement), " (at true scale)") << factor;
  }
  displacement.ScaleFactor = -12.5;
  EXPECT_EQ(GetScaleAndStepText(displacement), " (scaled up " + reports::FloatToRichText(12.5, 3) + " times)");
  displacement.ScalingType = plot::stLogManualScaling;
  EXPECT_EQ(GetScaleAndStepText(displacement),
            " (logarithmically scaled up " + reports::FloatToRichText(12.5, 3) + " times)");
  // ScaleFactor is still -12.5 here; the scaling type alone now makes the text say true scale.
  displacement.ScalingType = plot::stTrueScaling;
  displacement.StepTimeText = "t = 2.5 day";
  displacement.Animation = true;
  displacement.StepNumber = 17;
  EXPECT_EQ(GetScaleAndStepText(displacement), " (at true scale) t = 2.5 day (Step 17)");

  // The copy keeps the step text and step number 17, yet only a single space may come back for
  // this quantity.
  TScaleTextInput connectivity = displacement;
  connectivity.MainContourType = model::ctCUtot;
  EXPECT_EQ(GetScaleAndStepText(connectivity), " ");

  TScaleTextInput pressure;
  pressure.MainContourType = model::ctPActive;
  EXPECT_EQ(GetScaleAndStepText(pressure), "  (Pressure = negative)");
}

// A number of -1 means there is none. Its part of the text drops out, and with both at -1 the
// brackets go too, leaving an empty string.
TEST(ViewTitle, LocationOfAnExtreme) {
  using model::ctUtot;
  EXPECT_EQ(GetMinMaxLocationText(12, 345, ctUtot, plot::ptShadings, TMeshPointType::mptNode),
            " (Element 12 at Node 345)");
  EXPECT_EQ(GetMinMaxLocationText(-1, -1, ctUtot, plot::ptShadings, TMeshPointType::mptNode), "");
  EXPECT_EQ(GetMinMaxLocationText(12, -1, ctUtot, plot::ptShadings, TMeshPointType::mptNode), " (Element 12)");
  EXPECT_EQ(GetMinMaxLocationText(-1, 7, model::ctSigxxE, plot::ptStressPointLabels, TMeshPointType::mptStress),
            " (at Stress point 7)");
  EXPECT_EQ(GetMinMaxLocationText(-1, 7, ctUtot, plot::ptShadings, TMeshPointType::mptMaterial),
            " (at Material point 7)");
  // Element geometry measures name no point.
  EXPECT_EQ(GetMinMaxLocationText(3, 9, model::ctArea, plot::ptShadings, TMeshPointType::mptNode), " (Element 3)");
}

TEST(ViewTitle, RangeLinesWithoutAValidRange) {
  reports::TReportInformation report;
  report.SetOutputType(reports::otImage);
  report.SetScalarContour(0, model::ctUtot);
  TDisplayManager display(&report, TDisplayManProjectData{}, nullptr);
  TTitleTextArray lines;
  DetermineRangeLines(display, "m", lines);  // nothing found yet
  EXPECT_EQ(lines[1], "No results");
  EXPECT_EQ(lines[2], " ");
  // Minimum and maximum are both 0.25, so one line gives the value and the other is a single
  // space.
  display.SetMinMaxValues(0.25, 0.25, 4, 4, 1, 1, TMeshPointType::mptNode, TMeshPointType::mptNode);
  DetermineRangeLines(display, "m", lines);
  EXPECT_EQ(lines[1], "Uniform value of " + reports::FloatToRichText(0.25, 4) + " m");
  EXPECT_EQ(lines[2], " ");

  report.SetScalarContour(0, model::ctCUtot);
  display.SetDisplayType(&report);
  // The lines are filled beforehand so that the empty results prove the call clears them and does
  // not merely leave them alone.
  lines = {"title", "max", "min", ""};
  DetermineRangeLines(display, "m", lines);
  EXPECT_TRUE(lines[1].empty() && lines[2].empty());
}

}  // namespace
}  // namespace vrk::visualization
