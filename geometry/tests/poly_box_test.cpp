/*
 * Tests circle centres in the XY plane, the point list TPoly and the bounding box TBox. PolyOf
 * builds a polygon from literal points and PointsOf reads it back as records, so that SamePoints
 * can compare contents and order. Much of the weight is on conventions a caller has to know:
 * reading an index can grow a polygon, duplicates are judged around the closed loop, and an empty
 * box still returns numbers for its measures.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geometry/box.h"
#include "geometry/poly.h"
#include "geometry/tests/test_helpers.h"

namespace vrk::geometry {
namespace {

using testing::NearRec;
using P = TVrkPointRec;

TPoly PolyOf(std::initializer_list<P> points) {
  TPoly poly;
  for (const P& p : points) poly.Add(p);
  return poly;
}

std::vector<P> PointsOf(const TPoly& poly) {
  std::vector<P> r;
  for (int i = 0; i < poly.Count(); ++i) r.push_back(poly.Item(i).AsRec());
  return r;
}

// The order of the points matters, and they are compared with the record's own tolerance. The size
// check comes first because the second iterator advances without a bound of its own.
bool SamePoints(const std::vector<P>& a, std::initializer_list<P> b) {
  if (a.size() != b.size()) return false;
  auto it = b.begin();
  for (const P& p : a)
    if (!(p == *it++)) return false;
  return true;
}

TEST(Math2D, CircleMidpoint) {
  // The circle is found in XY only; Z is taken from the second point, hence 7. In the next line
  // the points are collinear, so no circle exists and the result equals the second point.
  EXPECT_TRUE(NearRec(TMath2D::ComputeCircleMidpoint({0, 0, 0}, {1, 1, 7}, {2, 0, 0}), {1, 0, 7}));
  EXPECT_TRUE(NearRec(TMath2D::ComputeCircleMidpoint({0, 0, 0}, {1, 0, 3}, {2, 0, 0}), {1, 0, 3}));
  // The centre is equidistant from all three points.
  const P a = {3, -1, 0}, b = {0.5, 2, 0}, c = {-2, 0.25, 0};
  const P m = TMath2D::ComputeCircleMidpoint(a, b, c);
  EXPECT_NEAR(P::Distance(m, a), P::Distance(m, b), 1e-12);
  EXPECT_NEAR(P::Distance(m, a), P::Distance(m, c), 1e-12);
}

TEST(Poly, ItemsDuplicatesAndCentroid) {
  TPoly empty;
  // A negative index gives null, but an index past the end extends the list: asking for item 3 of
  // an empty polygon creates four points at the origin.
  EXPECT_EQ(empty.GetItems(-1), nullptr);
  EXPECT_EQ(empty.Count(), 0);
  TVrkPoint* fourth = empty.GetItems(3);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(empty.Count(), 4);
  EXPECT_TRUE(NearRec(fourth->AsRec(), {0, 0, 0}, 0));
  EXPECT_TRUE(NearRec(TPoly().GetMidPoint().AsRec(), {0, 0, 0}, 0));

  TPoly square = PolyOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  square.RemoveDuplicates();
  // The polygon is treated as closed, so its last point duplicates the first. Here the first one
  // is dropped and the last one stays.
  EXPECT_TRUE(SamePoints(PointsOf(square), {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
  EXPECT_TRUE(NearRec(square.GetMidPoint().AsRec(), {0.5, 0.5, 0}));

  TPoly copy;
  copy.AssignWithoutDuplicates(PolyOf({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
  // In contrast to RemoveDuplicates, the start point survives and the closing one at the end is
  // dropped.
  EXPECT_TRUE(SamePoints(PointsOf(copy), {{0, 0, 0}, {1, 0, 0}}));
  TPoly single = PolyOf({{2, 2, 2}});
  copy.AssignWithoutDuplicates(single);
  // A lone point is its own neighbour in the closed loop, so it is removed as well. The two points
  // held before are gone too.
  EXPECT_EQ(copy.Count(), 0);
  single.RemoveDuplicates();
  EXPECT_EQ(single.Count(), 0);

  TPoly reversed(&square);
  reversed.Reverse();
  EXPECT_TRUE(NearRec(reversed.Item(0).AsRec(), {0, 0, 0}, 0));
  reversed.RemoveLast();
  EXPECT_EQ(reversed.Count(), 3);
  EXPECT_EQ(square.Count(), 4);  // the copy is independent
}

TEST(Poly, Normal) {
  TPoly tri = PolyOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const TVrkPoint* n = tri.GetNormal();
  ASSERT_NE(n, nullptr);
  // The same orientation as TVrkPointRec::TriNormal: counterclockwise seen from +Z gives -Z.
  EXPECT_TRUE(NearRec(n->AsRec(), {0, 0, -1}));

  // Right angles used to divide by zero in the angle test; obtuse ones too
  // must give a normal.
  TPoly right = PolyOf({{0, 0, 0}, {2, 0, 0}, {2, 0, 3}});
  ASSERT_NE(right.GetNormal(), nullptr);
  EXPECT_TRUE(NearRec(right.GetNormal()->AsRec(), {0, 1, 0}));
  TPoly obtuse = PolyOf({{0, 0, 0}, {1, 0, 0}, {-1, 1, 0}});
  ASSERT_NE(obtuse.GetNormal(), nullptr);
  EXPECT_TRUE(NearRec(obtuse.GetNormal()->AsRec(), {0, 0, -1}));

  // No normal: all equal, all on one line (also running back: antiparallel).
  TPoly equal = PolyOf({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  TPoly line = PolyOf({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
  TPoly back = PolyOf({{0, 0, 0}, {1, 0, 0}, {-3, 0, 0}});
  for (TPoly* p : {&equal, &line, &back}) {
    EXPECT_EQ(p->GetNormal(), nullptr);
    // Without a normal there is no plane. The pointer form says so with null, while the record
    // form returns the origin, which cannot be told apart from a real hit there.
    EXPECT_EQ(p->IntersectPoint(TVrkPoint(0, 0, 5), TVrkPoint(0, 0, -1)), nullptr);
    EXPECT_TRUE(NearRec(p->IntersectPoint(P{0, 0, 5}, P{0, 0, -1}), {0, 0, 0}, 0));
  }

  // An 8-point polygon uses only its even-indexed points: odd points far off
  // the plane do not tilt the normal.
  TPoly eight = PolyOf({{0, 0, 0}, {5, 5, 9}, {2, 0, 0}, {7, 1, -9}, {2, 2, 0}, {3, 3, 9}, {0, 2, 0}, {1, 8, -9}});
  ASSERT_NE(eight.GetNormal(), nullptr);
  EXPECT_TRUE(NearRec(eight.GetNormal()->AsRec(), {0, 0, -1}));
}

TEST(Poly, IntersectPoint) {
  TPoly plane = PolyOf({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}});
  // The direction need not have unit length: from z = 7 with a step of -2, t = 2.5 reaches z = 2.
  EXPECT_TRUE(NearRec(plane.IntersectPoint(P{0.3, 0.4, 7}, P{0, 0, -2}), {0.3, 0.4, 2}));
  const std::unique_ptr<TVrkPoint> hit = plane.IntersectPoint(TVrkPoint(1, 1, 0), TVrkPoint(1, 1, 1));
  ASSERT_NE(hit, nullptr);
  // Here t = 2 and the hit lies far outside the three corners: the plane is unbounded, not limited
  // to the polygon.
  EXPECT_TRUE(NearRec(hit->AsRec(), {3, 3, 2}));
  // A line parallel to the plane gives the origin.
  EXPECT_TRUE(NearRec(plane.IntersectPoint(P{0, 0, 7}, P{1, 0, 0}), {0, 0, 0}, 0));
}

TEST(Box, EmptyStateAndExpansion) {
  TBox box;
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_FALSE(box.Contains({0, 0, 0}));
  // An empty box has its minimum at 1e10 and its maximum at -1e10, so an extent is -2e10 and the
  // volume -8e30. In the area and the diagonal the signs cancel, so test IsEmpty before using any
  // of these measures.
  EXPECT_DOUBLE_EQ(box.Volume(), -8e30);
  EXPECT_DOUBLE_EQ(box.Area(), 4e20);
  EXPECT_DOUBLE_EQ(box.Diagonal(), std::sqrt(3.0) * 2e10);

  box.ExpandToContain(P{1, 2, 3});
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_TRUE(box.Contains({1, 2, 3}));
  // Zero volume does not mean empty: a box around one point has no extent.
  EXPECT_EQ(box.Volume(), 0);
  EXPECT_TRUE(NearRec(box.CenterPoint().AsRec(), {1, 2, 3}, 0));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Neither NaN nor a huge coordinate may move the X limits, which must still be 1 afterwards.
  box.ExpandToContain(P{nan, 0, 0});
  box.ExpandToContain(P{1e200, 0, 0});
  EXPECT_EQ(box.MinX(), 1);
  EXPECT_EQ(box.MaxX(), 1);

  box.Clear();
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_EQ(box.MinY(), 1e10);
  // A null point counts as the origin. The cast picks the overload, since a bare nullptr would
  // also fit the polygon and list pointers.
  box.ExpandToContain(static_cast<const TVrkPoint*>(nullptr));
  EXPECT_TRUE(box.Contains({0, 0, 0}));
}

TEST(Box, ContainsFacesAndCopies) {
  TBox box;
  TPoly poly = PolyOf({{0, 0, 0}, {1, 1, 1}});
  box.ExpandToContain(&poly);
  // Faces belong to the box and there is no tolerance, so 1.0000001 is already outside.
  EXPECT_TRUE(box.Contains({1, 0.5, 0}));
  EXPECT_FALSE(box.Contains({1.0000001, 0.5, 0}));
  TVrkPointList list;
  list.push_back(std::make_unique<TVrkPoint>(-1, 4, 0));
  box.ExpandToContain(&list);
  EXPECT_EQ(box.MinX(), -1);
  EXPECT_EQ(box.MaxY(), 4);
  TBox copy(&box);
  EXPECT_EQ(copy.MinX(), -1);
  EXPECT_TRUE(NearRec(copy.CenterPoint().AsRec(), {0, 2, 0.5}));
  // Clear keeps the old centre until it is asked for again.
  const TVrkPoint& centre = box.CenterPoint();
  box.Clear();
  EXPECT_TRUE(NearRec(centre.AsRec(), {0, 2, 0.5}));
  // Averaging the limits of the empty state, 1e10 and -1e10, gives 0.
  EXPECT_TRUE(NearRec(box.CenterPoint().AsRec(), {0, 0, 0}));
}

}  // namespace
}  // namespace vrk::geometry
