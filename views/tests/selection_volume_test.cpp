// The rubber-rectangle selection volume on a small 2D model: what a drag
// left to right and right to left takes, against an independent
// segment-rectangle test in Python.
#include "views/mousemodes/selection_volume.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::views {
namespace {

// A 2D rectangle of world points from x0..x1, y0..y1 (world y up, so the
// client's top is y1).
TSelectionVolume Rect2D(double x0, double y0, double x1, double y1) {
  return TSelectionVolume({TVrkPointRec{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}}, std::nullopt);
}

TEST(SelectionVolume, PlanesOfA2DRectangle) {
  const TSelectionVolume v = Rect2D(0, 0, 10, 5);
  EXPECT_TRUE(v.Contains({5, 2, 0}));
  EXPECT_TRUE(v.Contains({5, 2, 100})) << "the 2D volume is a prism along z";
  EXPECT_FALSE(v.Contains({0, 2, 0})) << "the sides themselves are outside";
  EXPECT_FALSE(v.Contains({11, 2, 0}));
  EXPECT_FALSE(v.Contains({5, -1, 0}));
}

TEST(SelectionVolume, PlateOverHalfOfTheRectangle) {
  const TSelectionVolume v = Rect2D(0, 0, 10, 10);
  // A plate from inside to outside.
  const std::vector<TVrkPointRec> half = {{5, 5, 0}, {15, 5, 0}};
  EXPECT_FALSE(TakesStructure(v.ClassifyStructure(half, {{half[0], half[1]}}, false), false));
  EXPECT_TRUE(TakesStructure(v.ClassifyStructure(half, {{half[0], half[1]}}, true), true));
  // Both nodes outside, one edge through the rectangle.
  const std::vector<TVrkPointRec> through = {{-5, 5, 0}, {15, 5, 0}};
  EXPECT_EQ(v.ClassifyStructure(through, {{through[0], through[1]}}, false), TRectClass::rcOutside);
  EXPECT_EQ(v.ClassifyStructure(through, {{through[0], through[1]}}, true), TRectClass::rcPartly);
  // A soil element around the rectangle with every corner outside is outside.
  EXPECT_EQ(v.ClassifyPoints({{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}), TRectClass::rcOutside);
  EXPECT_EQ(v.ClassifyPoints({}), TRectClass::rcPartly);
  EXPECT_FALSE(v.SegmentCrosses({-5, 5, 0}, {-5, 5 + 1e-6, 0})) << "too short to count";
}

TEST(SelectionVolume, SoilHidingByClassCtrlAndDirection) {
  struct THideCase {
    TRectClass Class;
    bool Ctrl, RightToLeft, Hides;
  };
  const THideCase cases[] = {
      {TRectClass::rcInside, false, false, true},  {TRectClass::rcInside, true, true, false},
      {TRectClass::rcOutside, false, true, false}, {TRectClass::rcOutside, true, false, true},
      {TRectClass::rcPartly, false, false, false}, {TRectClass::rcPartly, false, true, true},
      {TRectClass::rcPartly, true, false, true},   {TRectClass::rcPartly, true, true, false},
  };
  for (const THideCase& c : cases)
    EXPECT_EQ(HidesSoilElement(c.Class, c.Ctrl, c.RightToLeft), c.Hides)
        << int(c.Class) << " ctrl " << c.Ctrl << " rtl " << c.RightToLeft;
  EXPECT_FALSE(DraggedRightToLeft(10, 50));
  EXPECT_TRUE(DraggedRightToLeft(50, 10));
  EXPECT_TRUE(DraggedRightToLeft(30, 30)) << "a vertical drag counts as right to left";
}

TEST(SelectionVolume, SegmentsAgainstAnIndependentRectangleTest) {
  // Pseudo-random segments over a 20 x 20 model, some far outside.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24) * 30 - 5;
  };
  std::vector<std::pair<TVrkPointRec, TVrkPointRec>> segments;
  for (int i = 0; i < 300; ++i) {
    const TVrkPointRec a{next(), next(), 0};
    // Every other segment short, so that some lie wholly inside.
    const double scale = i % 2 ? 0.1 : 1.0;
    segments.push_back({a, {a.X + scale * (next() - a.X), a.Y + scale * (next() - a.Y), 0}});
  }
  const double x0 = 4.3, y0 = 6.1, x1 = 13.7, y1 = 11.9;
  const TSelectionVolume v = Rect2D(x0, y0, x1, y1);
  std::ostringstream script;
  script.precision(17);
  script << "x0, y0, x1, y1 = " << x0 << ", " << y0 << ", " << x1 << ", " << y1 << "\n"
         << "segs = [";
  for (const auto& [p, q] : segments) script << "(" << p.X << "," << p.Y << "," << q.X << "," << q.Y << "),";
  script << "]\n"
            "def inside(x, y): return x0 < x < x1 and y0 < y < y1\n"
            "def clips(ax, ay, bx, by):\n"
            "    t0, t1 = 0.0, 1.0\n"
            "    dx, dy = bx - ax, by - ay\n"
            "    for p, q in ((-dx, ax - x0), (dx, x1 - ax), (-dy, ay - y0), (dy, y1 - ay)):\n"
            "        if p == 0:\n"
            "            if q <= 0: return False\n"
            "            continue\n"
            "        t = q / p\n"
            "        if p < 0: t0 = max(t0, t)\n"
            "        else: t1 = min(t1, t)\n"
            "    return t0 < t1\n"
            "for ax, ay, bx, by in segs:\n"
            "    whole = inside(ax, ay) and inside(bx, by)\n"
            "    touched = whole or clips(ax, ay, bx, by)\n"
            "    print(int(whole), int(touched))\n";
  const auto expected = test_support::RunNumpy(script.str());
  if (!VRK_AVAILABLE(expected.has_value(), "python3")) return;
  ASSERT_EQ(expected->size(), 2 * segments.size());
  int wholes = 0, touches = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto& [p, q] = segments[i];
    const bool leftToRight = TakesStructure(v.ClassifyStructure({p, q}, {{p, q}}, false), false);
    const bool rightToLeft = TakesStructure(v.ClassifyStructure({p, q}, {{p, q}}, true), true);
    EXPECT_EQ(leftToRight, (*expected)[2 * i] == 1) << "segment " << i;
    EXPECT_EQ(rightToLeft, (*expected)[2 * i + 1] == 1) << "segment " << i;
    wholes += leftToRight;
    touches += rightToLeft;
  }
  // The sample has all three kinds: inside, crossing only, and missing.
  EXPECT_GT(wholes, 0);
  EXPECT_GT(touches, wholes);
  EXPECT_LT(touches, static_cast<int>(segments.size()));
}

TEST(SelectionVolume, PerspectiveVolumeThroughTheEye) {
  // A 3D rectangle one unit in front of the eye at the origin, looking
  // down -z: the volume widens with distance.
  const TSelectionVolume v({TVrkPointRec{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, TVrkPointRec{0, 0, 0});
  EXPECT_TRUE(v.Contains({0, 0, -5}));
  EXPECT_TRUE(v.Contains({4, 4, -5}));
  EXPECT_FALSE(v.Contains({6, 0, -5}));
}

}  // namespace
}  // namespace vrk::views
