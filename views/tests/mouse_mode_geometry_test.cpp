// The arithmetic under the ruler, the zoom window, the histogram form, the
// settings dialog's track bars and the collapsible splitter.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "views/mousemodes/histogram_bins.h"
#include "views/mousemodes/ruler_scale.h"
#include "views/mousemodes/splitter_geometry.h"
#include "views/mousemodes/track_bar_mapping.h"
#include "views/mousemodes/zoom_rect.h"

namespace vrk::views {
namespace {

TEST(RulerScale, StepTickAndSegmentsByDisplayedRange) {
  struct TRulerCase {
    double Min, Max, Step, Tick;
    int First, Last;
  };
  const TRulerCase cases[] = {
      {0, 37, 50, 10, 0, 4},       // five segments from 0 to 50
      {-3, 0, 5, 1, -5, -1},       // five segments from -5 to 0
      {-0.2, 0.7, 1, 0.2, -5, 4},  // ten segments from -1 to 1
      {-120, 3, 200, 40, -5, 4},
  };
  for (const TRulerCase& c : cases) {
    const TRulerScale scale = RulerScale(c.Min, c.Max);
    EXPECT_NEAR(scale.Step, c.Step, 1e-12) << c.Min << ".." << c.Max;
    EXPECT_NEAR(scale.Tick, c.Tick, 1e-12) << c.Min << ".." << c.Max;
    EXPECT_EQ(scale.First, c.First) << c.Min << ".." << c.Max;
    EXPECT_EQ(scale.Last, c.Last) << c.Min << ".." << c.Max;
  }
}

TEST(RulerScale, NoMagnitudeGivesNoSegmentAndNoLogarithm) {
  for (const double v : {0.0, std::nan(""), HUGE_VAL}) {
    const TRulerScale scale = RulerScale(v, v);
    EXPECT_EQ(scale.Step, 0) << v;
    EXPECT_EQ(scale.Tick, 0) << v;
    EXPECT_LT(scale.Last, scale.First) << v;
    // Both end labels sit at the hit location with the value 0.
    EXPECT_EQ(scale.First * scale.Tick, 0);
    EXPECT_EQ((scale.Last + 1) * scale.Tick, 0);
  }
  EXPECT_EQ(RulerStep(-1), 0);
}

TEST(ZoomRect, RectanglesOfAnEightHundredBySixHundredDrawing) {
  struct TZoomCase {
    int Sx, Sy, X, Y, Left, Top, Right, Bottom;
  };
  const TZoomCase cases[] = {
      {100, 100, 300, 120, 100, 100, 300, 250},  // grows to 200 x 150
      {300, 300, 200, 290, 200, 225, 300, 300},  // up and to the left
      {100, 100, 110, 300, 100, 100, 367, 300},  // the height wins: 200 * 4 / 3 rounds to 267
      {100, 100, 300, 100, 100, 100, 300, 100},  // level in Y: zero height
      {100, 100, 100, 100, 100, 100, 100, 100},  // a click
  };
  for (const TZoomCase& c : cases) {
    const plot::TClientRect r = GetZoomRect(c.Sx, c.Sy, c.X, c.Y, 800, 600);
    EXPECT_EQ(r.Left, c.Left) << c.X << "," << c.Y;
    EXPECT_EQ(r.Top, c.Top) << c.X << "," << c.Y;
    EXPECT_EQ(r.Right, c.Right) << c.X << "," << c.Y;
    EXPECT_EQ(r.Bottom, c.Bottom) << c.X << "," << c.Y;
  }
  // A drawing without size keeps the dragged rectangle.
  const plot::TClientRect r = GetZoomRect(10, 10, 50, 20, 0, 0);
  EXPECT_EQ(r.Right, 50);
  EXPECT_EQ(r.Bottom, 20);
}

TEST(HistogramBins, EditValueRoundedAndHeld) {
  EXPECT_EQ(HistogramBinCount(2), 5);
  EXPECT_EQ(HistogramBinCount(5000), 1000);
  EXPECT_EQ(HistogramBinCount(20.5), 20);
  EXPECT_EQ(HistogramBinCount(21.5), 22);
  EXPECT_EQ(HistogramBinCount(std::nan("")), kDefaultHistogramBins);
}

TEST(HistogramBins, CountsEqualNumpyHistogram) {
  // Values with repeats, values exactly on bin edges and the maximum, which
  // the last (closed) bin takes.
  std::vector<double> values;
  for (int i = 0; i < 400; ++i) values.push_back(std::sin(i * 0.37) * 50 + (i % 7) * 3.25);
  values.insert(values.end(), {-10, 0, 10, 20, 20, 20});
  for (const int bins : {5, 7, 20, 1000}) {
    std::ostringstream script;
    script.precision(17);
    script << "v = np.array([";
    for (double v : values) script << v << ",";
    script << "])\nc, e = np.histogram(v, bins=" << bins << ")\n"
           << "print(' '.join(repr(float(x)) for x in c))\nprint(' '.join(repr(float(x)) for x in np.cumsum(c)))\n";
    const auto expected = test_support::RunNumpy(script.str());
    if (!VRK_AVAILABLE(expected.has_value(), "python3 with numpy")) return;
    ASSERT_EQ(expected->size(), 2u * bins);
    const THistogram plain = ComputeHistogram(values, bins, false);
    const THistogram cumulative = ComputeHistogram(values, bins, true);
    ASSERT_EQ(plain.Counts.size(), static_cast<std::size_t>(bins));
    ASSERT_EQ(plain.Edges.size(), static_cast<std::size_t>(bins) + 1);
    for (int i = 0; i < bins; ++i) {
      EXPECT_EQ(plain.Counts[i], (*expected)[i]) << "bin " << i << " of " << bins;
      EXPECT_EQ(cumulative.Counts[i], (*expected)[bins + i]) << "bin " << i << " of " << bins;
    }
  }
}

TEST(HistogramBins, EmptyAndSingleValueLists) {
  EXPECT_TRUE(ComputeHistogram({}, 20, false).Counts.empty());
  EXPECT_TRUE(ComputeHistogram({std::nan("")}, 20, false).Counts.empty());
  // One distinct value: numpy's range of half a unit to each side, all in
  // the middle bin.
  const THistogram one = ComputeHistogram({3, 3, 3}, 5, false);
  ASSERT_EQ(one.Counts.size(), 5u);
  EXPECT_DOUBLE_EQ(one.Edges.front(), 2.5);
  EXPECT_DOUBLE_EQ(one.Edges.back(), 3.5);
  EXPECT_EQ(one.Counts[2], 3);
}

TEST(TrackBarMapping, PositionsAndSettingsBothWays) {
  EXPECT_EQ(TrackBarMaximum(200), 200);
  EXPECT_EQ(SymbolSizeToPosition(0.01, 200), 50);
  EXPECT_DOUBLE_EQ(PositionToSymbolSize(100, 200), 0.02);
  EXPECT_EQ(DiffuseFactorToPosition(0.25, 200), 50);
  EXPECT_DOUBLE_EQ(PositionToDiffuseFactor(100, 200), 0.5);
  // A bar laid out with no width: maximum 1, and reading it back is finite.
  EXPECT_EQ(TrackBarMaximum(0), 1);
  EXPECT_TRUE(std::isfinite(PositionToSymbolSize(0, TrackBarMaximum(0))));
  EXPECT_TRUE(std::isfinite(PositionToDiffuseFactor(0, 0)));
}

TEST(TrackBarMapping, RenderingMethodForHardwareLevel) {
  EXPECT_EQ(MethodIndexForHardwareMode(6, 5), 4);
  EXPECT_EQ(MethodIndexForHardwareMode(6, 4), 3);
  EXPECT_EQ(MethodIndexForHardwareMode(2, 5), 1);
  EXPECT_EQ(MethodIndexForHardwareMode(0, 5), 0);
  EXPECT_EQ(MethodIndexForHardwareMode(3, 0), -1);
}

TEST(SplitterGeometry, GripOfALeftSplitter) {
  EXPECT_TRUE(IsOverGrip(true, 6, 200, kGripWidth, kGripHeight, 3, 100));
  EXPECT_FALSE(IsOverGrip(true, 6, 200, kGripWidth, kGripHeight, 3, 40));
  EXPECT_FALSE(IsOverGrip(false, 6, 200, kGripWidth, kGripHeight, 3, 100));
  EXPECT_EQ(ArrowDirection(true, TSplitterAlign::saLeft), TArrowDirection::adLeft);
  EXPECT_EQ(ArrowDirection(false, TSplitterAlign::saLeft), TArrowDirection::adRight);
  EXPECT_EQ(ArrowDirection(true, TSplitterAlign::saRight), TArrowDirection::adRight);
}

TEST(SplitterGeometry, SizesSnapShutOrOpenAtTheMinimum) {
  EXPECT_EQ(HeldSplitSize(20, 500, 30, 150), 0);  // dragged down from open
  EXPECT_EQ(HeldSplitSize(10, 500, 30, 0), 30);   // dragged out from closed
  EXPECT_EQ(HeldSplitSize(-5, 500, 30, 0), 0);
  EXPECT_EQ(HeldSplitSize(900, 500, 30, 150), 500);  // never past the maximum
  EXPECT_EQ(DraggedSplitSize(TSplitterAlign::saLeft, 100, 10, 0, 40, 0), 130);
  EXPECT_EQ(DraggedSplitSize(TSplitterAlign::saRight, 100, 10, 0, 40, 0), 70);
  EXPECT_EQ(DraggedSplitSize(TSplitterAlign::saBottom, 100, 0, 10, 0, 40), 70);
}

}  // namespace
}  // namespace vrk::views
