// The lines of spline, fit and Bezier series against scipy's natural cubic
// spline and numpy's polynomial fit; runs around null values, breaks where
// x turns, and the degenerate runs (one x, singular fits).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "curves/charts/fitted_series.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves {
namespace {

std::string PythonList(const std::vector<double>& values) {
  std::ostringstream out;
  out.precision(17);
  out << '[';
  for (double v : values) out << v << ',';
  out << ']';
  return out.str();
}

TPixelPolyline PixelRun(const std::vector<double>& x, const std::vector<double>& y) {
  TPixelPolyline run;
  for (std::size_t i = 0; i < x.size(); ++i) run.push_back({x[i], y[i]});
  return run;
}

TEST(FittedSeries, RunsLeaveOutTheValueAfterANull) {
  // 1, 2, null, 4, 5, 6: the runs (1, 2) and (5, 6).
  std::vector<TPixelPoint> points;
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) points.push_back({v, v});
  const std::vector<TPixelPolyline> runs = SeriesRuns(points, {false, false, true, false, false, false});
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 2u);
  EXPECT_EQ(runs[0][0].X, 1);
  EXPECT_EQ(runs[0][1].X, 2);
  ASSERT_EQ(runs[1].size(), 2u);
  EXPECT_EQ(runs[1][0].X, 5);
  EXPECT_EQ(runs[1][1].X, 6);
  // A single point between nulls makes no run.
  EXPECT_TRUE(SeriesRuns(points, {false, true, false, true, false, true}).empty());
}

TEST(FittedSeries, SplineMatchesScipysNaturalSpline) {
  const std::vector<double> x{40, 95, 130, 210, 260, 330, 420, 515};
  const std::vector<double> y{300, 220, 250, 120, 180, 90, 160, 60};
  const TPixelPolyline line = SplinePolyline(PixelRun(x, y));
  ASSERT_GT(line.size(), 900u);
  std::vector<double> xs, ys;
  for (const TPixelPoint& p : line) {
    xs.push_back(p.X);
    ys.push_back(p.Y);
  }
  const auto scipy = test_support::RunNumpy(
      "from scipy.interpolate import CubicSpline\n"
      "s = CubicSpline(np.array(" +
      PythonList(x) + "), np.array(" + PythonList(y) +
      "), bc_type='natural')\n"
      "for v in s(np.array(" +
      PythonList(xs) + ")): print(repr(float(v)))\n");
  if (!scipy) VRK_SKIP_UNLESS_CI() << "numpy or scipy is not installed";
  ASSERT_EQ(scipy->size(), ys.size());
  for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], (*scipy)[i], 1e-9) << "at x " << xs[i];
  // The line runs through every point of the run.
  for (std::size_t i = 0; i < x.size(); ++i) {
    bool found = false;
    for (const TPixelPoint& p : line)
      if (std::abs(p.X - x[i]) < 1e-9 && std::abs(p.Y - y[i]) < 1e-9) found = true;
    EXPECT_TRUE(found) << "point " << i;
  }
}

TEST(FittedSeries, SplineBreaksWhereXTurnsAndDegenerateRunsAreStraight) {
  // A hysteresis loop: x goes 0 .. 300 and back; the turning point is a
  // break, each branch is the natural spline of its own points.
  const std::vector<double> x{0, 100, 200, 300, 200, 100, 0};
  const std::vector<double> y{0, 50, 70, 100, 130, 90, 40};
  const std::vector<double> sigma = SplineSigmas(PixelRun(x, y));
  EXPECT_EQ(sigma[3], 0);
  const std::vector<double> upper = SplineSigmas(PixelRun({0, 100, 200, 300}, {0, 50, 70, 100}));
  EXPECT_NEAR(sigma[1], upper[1], 1e-12);
  EXPECT_NEAR(sigma[2], upper[2], 1e-12);
  // Two points: a straight line.
  const TPixelPolyline two = SplinePolyline(PixelRun({10, 30}, {5, 45}));
  for (const TPixelPoint& p : two) EXPECT_NEAR(p.Y, 5 + (p.X - 10) * 2, 1e-12);
  // All points on one x (step 0): straight lines through the points, no
  // division by zero.
  const TPixelPolyline vertical = SplinePolyline(PixelRun({50, 50, 50}, {10, 40, 20}));
  ASSERT_EQ(vertical.size(), 3u);
  for (const TPixelPoint& p : vertical) {
    EXPECT_EQ(p.X, 50);
    EXPECT_TRUE(std::isfinite(p.Y));
  }
}

TEST(FittedSeries, FitMatchesNumpysPolyfitForEveryDegree) {
  const std::vector<double> x{60, 110, 170, 240, 300, 380, 450, 530, 600, 700};
  const std::vector<double> y{410, 350, 330, 250, 270, 180, 200, 120, 150, 90};
  std::ostringstream script;
  script << "x = np.array(" << PythonList(x) << ")\ny = np.array(" << PythonList(y) << ")\n"
         << "for g in range(1, 6):\n"
         << "  p = np.polyfit(x, y, g)\n"
         << "  xs = x.min() + (x.max() - x.min()) / 100 * np.arange(100)\n"
         << "  for v in np.polyval(p, xs): print(repr(float(v)))\n";
  const auto numpy = test_support::RunNumpy(script.str());
  if (!numpy) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  ASSERT_EQ(numpy->size(), 500u);
  for (int g = 1; g <= 5; ++g) {
    bool singular = true;
    const TPixelPolyline line = FitPolyline(PixelRun(x, y), g, &singular);
    EXPECT_FALSE(singular);
    ASSERT_EQ(line.size(), 100u) << "degree " << g;
    // The samples start at the smallest x and stay below the largest.
    EXPECT_EQ(line.front().X, 60);
    EXPECT_LT(line.back().X, 700);
    for (std::size_t i = 0; i < line.size(); ++i)
      EXPECT_NEAR(line[i].Y, (*numpy)[static_cast<std::size_t>(g - 1) * 100 + i], 0.01) << "degree " << g;
  }
}

TEST(FittedSeries, FitEdgeCases) {
  // Degree 1 through collinear points reproduces their line.
  const TPixelPolyline line = FitPolyline(PixelRun({0, 10, 20, 30}, {5, 25, 45, 65}), 1);
  for (const TPixelPoint& p : line) EXPECT_NEAR(p.Y, 5 + 2 * p.X, 1e-9);
  const std::vector<double> c = FitCoefficients(PixelRun({0, 10, 20, 30}, {5, 25, 45, 65}), 1);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(c[0], 5, 1e-9);
  EXPECT_NEAR(c[1], 2, 1e-9);
  // Too few distinct points for the degree: singular, the polyline is drawn.
  bool singular = false;
  const TPixelPolyline fallback = FitPolyline(PixelRun({0, 10, 20}, {3, 8, 1}), 4, &singular);
  EXPECT_TRUE(singular);
  ASSERT_EQ(fallback.size(), 3u);
  EXPECT_EQ(fallback[2].Y, 1);
  // All points on one x: nothing.
  EXPECT_TRUE(FitPolyline(PixelRun({5, 5, 5}, {1, 2, 3}), 2).empty());
}

TEST(FittedSeries, BezierWeightZeroIsStraight) {
  const std::vector<TPixelPoint> points{{0, 0}, {10, 20}, {30, 10}, {50, 40}};
  for (const TBezierSegment& s : BezierSegments(points, 0)) {
    EXPECT_EQ(s.C1.X, s.P0.X);
    EXPECT_EQ(s.C1.Y, s.P0.Y);
    EXPECT_EQ(s.C2.X, s.P1.X);
    EXPECT_EQ(s.C2.Y, s.P1.Y);
  }
  const std::vector<TBezierSegment> weighted = BezierSegments(points, 0.2);
  ASSERT_EQ(weighted.size(), 3u);
  // First segment: the previous point is the point itself.
  EXPECT_EQ(weighted[0].C1.X, 0);
  // C2 of segment 1 = P2 + 0.2 (P2 - P3).
  EXPECT_NEAR(weighted[1].C2.X, 30 + 0.2 * (30 - 50), 1e-12);
  EXPECT_NEAR(weighted[1].C2.Y, 10 + 0.2 * (10 - 40), 1e-12);
}

}  // namespace
}  // namespace vrk::curves
