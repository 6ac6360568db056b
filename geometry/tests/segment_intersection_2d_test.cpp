/*
 * Runs IntersectSegments2D over a table of segment pairs and then checks the small helpers on
 * their own. A table row names a master and a slave segment, the expected relation and the
 * expected meeting points, with the position of each on both segments. The kind and the number of
 * points are separate answers: a pair can be classified and still share no point.
 */
#include <gtest/gtest.h>

#include "geometry/segment_intersection_2d.h"
#include "geometry/tests/test_helpers.h"
#include "runtime/errors.h"

namespace vrk::geometry {
namespace {

using testing::Near3;
using K = TSegment2DIntersectionKind;

struct TPointExpectation {
  TVector3d Point;
  // Fractions of the segment's length, not distances: a slave from x = -1 to x = 2 passes x = 0 at
  // 1/3 and x = 1 at 2/3.
  double Master, Slave;
};

struct TCase {
  const char* Name;
  TSegment3d Master, Slave;
  // siSimple also covers crossings beyond an end and parallel lines, and siColinear covers
  // segments on one line that do not touch. Only the point count tells whether the segments meet.
  // siCoincident is expected where the slave covers the whole master, even a master shrunk to a
  // point.
  K Kind;
  // Empty when the segments do not meet. Where two are listed, the one with the smaller master
  // parameter comes first.
  std::vector<TPointExpectation> Points;
};

TEST(SegmentIntersection2D, Cases) {
  const double e = 1e-6;
  const TSegment3d unit = TSegment3d::Create({0, 0, 0}, {1, 0, 0});
  const TCase cases[] = {
      {"crossing", unit, TSegment3d::Create({0.5, -1, 0}, {0.5, 1, 0}), K::siSimple, {{{0.5, 0, 0}, 0.5, 0.5}}},
      {"crossing at the master end",
       unit,
       TSegment3d::Create({1, -1, 0}, {1, 1, 0}),
       K::siSimple,
       {{{1, 0, 0}, 1, 0.5}}},
      {"crossing past the end", unit, TSegment3d::Create({1.5, -1, 0}, {1.5, 1, 0}), K::siSimple, {}},
      {"slave end on the master",
       unit,
       TSegment3d::Create({0.5, 0, 0}, {0.5, 2, 0}),
       K::siSimple,
       {{{0.5, 0, 0}, 0.5, 0}}},
      {"slave end 1 on the master",
       unit,
       TSegment3d::Create({0.3, 2, 0}, {0.3, 0, 0}),
       K::siSimple,
       {{{0.3, 0, 0}, 0.3, 1}}},
      {"master end within tolerance of the slave line",
       unit,
       TSegment3d::Create({-1, 1, 0}, {1, -1, 0}),
       K::siSimple,
       {{{0, 0, 0}, 0, 0.5}}},
      {"colinear over the whole master",
       unit,
       TSegment3d::Create({-1, 0, 0}, {2, 0, 0}),
       K::siCoincident,
       {{{0, 0, 0}, 0, 1.0 / 3}, {{1, 0, 0}, 1, 2.0 / 3}}},
      {"colinear touching the end", unit, TSegment3d::Create({1, 0, 0}, {2, 0, 0}), K::siColinear, {{{1, 0, 0}, 1, 0}}},
      {"colinear past the end", unit, TSegment3d::Create({2, 0, 0}, {3, 0, 0}), K::siColinear, {}},
      {"colinear inside, slave reversed",
       unit,
       TSegment3d::Create({0.75, 0, 0}, {0.25, 0, 0}),
       K::siColinear,
       {{{0.25, 0, 0}, 0.25, 0}, {{0.75, 0, 0}, 0.75, 1}}},
      {"degenerate master on the slave",
       TSegment3d::Create({1, 1, 0}, {1, 1, 0}),
       TSegment3d::Create({0, 1, 0}, {2, 1, 0}),
       K::siCoincident,
       {{{1, 1, 0}, 0, 0.5}}},
      {"parallel off the line", unit, TSegment3d::Create({0, 1, 0}, {1, 1, 0}), K::siSimple, {}},
  };
  // One result object serves the whole table, so points left over from an earlier case would show
  // up as a wrong count.
  TSegment2DIntersectResult r;
  for (const TCase& c : cases) {
    IntersectSegments2D(r, c.Master, c.Slave, e);
    EXPECT_EQ(r.Kind, c.Kind) << c.Name;
    // Must be fatal, because the loop below indexes the expected points by the actual count.
    ASSERT_EQ(r.GetCount(), static_cast<int>(c.Points.size())) << c.Name;
    for (int k = 0; k < r.GetCount(); ++k) {
      EXPECT_TRUE(Near3(r.GetPoint(k), c.Points[k].Point, 1e-12)) << c.Name << " " << k;
      EXPECT_NEAR(r.GetMasterParam(k), c.Points[k].Master, 1e-12) << c.Name << " " << k;
      EXPECT_NEAR(r.GetSlaveParam(k), c.Points[k].Slave, 1e-12) << c.Name << " " << k;
    }
  }
  // The last case has no points, so index 0 is already out of range.
  EXPECT_THROW(r.GetMasterParam(r.GetCount()), runtime::EIndexOutOfBounds);
}

TEST(SegmentIntersection2D, Helpers) {
  double a = -1, b = -1;
  // The return value is the number of overlap bounds: 0 for separate intervals, 1 for a shared
  // end, stored in a, and 2 for a real overlap from a to b.
  EXPECT_EQ(IntervalOverlap(0, 1, 2, 3, a, b), 0);
  EXPECT_EQ(IntervalOverlap(0, 1, 1, 3, a, b), 1);
  EXPECT_EQ(a, 1);
  // The intervals may come in either order.
  EXPECT_EQ(IntervalOverlap(2, 3, 0, 2, a, b), 1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(IntervalOverlap(0, 2, 1, 3, a, b), 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  bool snapped = false;
  // A parameter within the tolerance of an end becomes exactly 0 or 1. The flag is written on
  // every call checked here, also back to false.
  EXPECT_EQ(SnapParameter(1e-7, 1e-6, snapped), 0);
  EXPECT_TRUE(snapped);
  EXPECT_EQ(SnapParameter(1 - 1e-7, 1e-6, snapped), 1);
  EXPECT_TRUE(snapped);
  EXPECT_EQ(SnapParameter(0.5, 1e-6, snapped), 0.5);
  EXPECT_FALSE(snapped);
  // The point is interpolated in XY and the height is dropped: a quarter of (2, 4) is (0.5, 1),
  // and Z is 0 although both ends have 5.
  EXPECT_TRUE(Near3(PointAtParameter2d(TSegment3d::Create({0, 0, 5}, {2, 4, 5}), 0.25), {0.5, 1, 0}));
}

}  // namespace
}  // namespace vrk::geometry
