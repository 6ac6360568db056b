// The arrow shapes of the tab strip against plane geometry: the overlap k of
// two tabs is s / sin(theta) as Python's math computes it, and a tab's point
// edge lies s from the next tab's notch edge, measured square to the edges.

#include "app/custom_tab_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vrk::app {
namespace {

struct Case {
  double B, D, S;
};
const Case kCases[] = {{13, 10, 2}, {16, 12.5, 1}, {10, 25, 3}, {20, 5, 2}, {15, 15, 4}};

// k = s / sin(atan(d / b)) for every case, from Python's math module.
std::vector<double> PythonOverlaps() {
  std::string script = "import math\nfor b, d, s in [";
  for (const Case& c : kCases)
    script += "(" + std::to_string(c.B) + "," + std::to_string(c.D) + "," + std::to_string(c.S) + "),";
  script += "]: print(repr(s / math.sin(math.atan(d / b))))";
  FILE* pipe = ::popen(("python3 -c '" + script + "'").c_str(), "r");
  std::vector<double> overlaps;
  if (pipe == nullptr) return overlaps;
  char buffer[64] = {};
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) overlaps.push_back(std::strtod(buffer, nullptr));
  ::pclose(pipe);
  return overlaps;
}

// Distance of point p from the line through a and b.
double DistanceToLine(TFloatPoint p, TFloatPoint a, TFloatPoint b) {
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  return std::fabs(dy * (p.X - a.X) - dx * (p.Y - a.Y)) / std::hypot(dx, dy);
}

TEST(CustomTabGeometry, OverlapAndSpacingOfNeighbouringTabs) {
  const std::vector<double> overlaps = PythonOverlaps();
  ASSERT_EQ(overlaps.size(), std::size(kCases));
  for (std::size_t i = 0; i < overlaps.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(std::to_string(c.B) + " " + std::to_string(c.D) + " " + std::to_string(c.S));
    const double w = 60;
    const double e = 2 * c.D - c.S;
    const TTabPolygons first = CalcTabPolygons(4, c.B, w, c.D, e, false, c.S);
    EXPECT_NEAR(first.DistanceBetweenTabs, overlaps[i], 1e-12);
    ASSERT_EQ(first.Outer.size(), 5u);
    ASSERT_EQ(first.Inner.size(), 5u);
    EXPECT_EQ(first.Outer[0].X, 4);  // a straight left edge without a notch

    const double nextX = 4 + c.B + w - std::nearbyint(first.DistanceBetweenTabs);
    const TTabPolygons next = CalcTabPolygons(nextX, c.B, w, c.D, e, true, c.S);
    ASSERT_EQ(next.Outer.size(), 6u);
    // Point edge P1-P2 of the first tab and notch edge P0-P5 of the next are
    // parallel; their distance is s up to the rounding of k.
    const double theta = std::atan(c.D / c.B);
    const double distance = DistanceToLine(next.Outer[0], first.Outer[1], first.Outer[2]);
    EXPECT_NEAR(distance, c.S, 0.5 * std::sin(theta) + 1e-9);
    // The inner outline keeps s from the outer one along the slanted edges.
    EXPECT_NEAR(DistanceToLine(first.Inner[2], first.Outer[1], first.Outer[2]), c.S, 1e-9);
    EXPECT_NEAR(DistanceToLine(next.Inner[5], next.Outer[0], next.Outer[5]), c.S, 1e-9);
  }
}

TEST(CustomTabGeometry, CaptionWidths) {
  const std::pair<int, int> cases[] = {{0, 20}, {40, 60}, {80, 100}, {82, 102}, {90, 112}, {98, 122}, {100, 125}};
  for (const auto& [t, width] : cases) EXPECT_EQ(TabCaptionWidth(t), width) << t;
}

}  // namespace
}  // namespace vrk::app
