/*
 * Checks how a point is matched to the corners and edges of a triangle within a tolerance, and how
 * points that match several of them are reduced to one reading. Some tests let
 * ClipPointToSourceTriangle set the flags, others set them by hand and call CalculateClipType. The
 * sorting position runs round the boundary: corner i is at i and edge i runs from i to i + 1, with
 * 3 wrapping to 0. The switch for raising errors is global, so the test that turns it on also
 * turns it off again.
 */
#include <string>

#include <gtest/gtest.h>

#include "geometry/clipped_point.h"
#include "geometry/tests/test_helpers.h"
#include "geometry/triangle_frame.h"

namespace vrk::geometry {
namespace {

using testing::Near3;

// Edge 0 runs from corner 0 to corner 1, edge 1 from corner 1 to corner 2, and edge 2 back to
// corner 0. Since local equals global here, results can be compared directly with the input
// points.
class ClippedPointTest : public ::testing::Test {
 protected:
  // The unit right triangle lies in its own local frame (local = global).
  TTriangleLocalCoordSystem FFrame{TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0})};
  static constexpr double kTol = 1e-6;
};

// Corner 0 also lies on edges 0 and 2, but the corner takes precedence and no edge is reported,
// which shows as -1.
TEST_F(ClippedPointTest, CornerPointBecomesAVertex) {
  const TClippedPoint p = ClipPointToSourceTriangle(FFrame, kTol, {0, 0, 0}, true, true);
  EXPECT_EQ(p.ClipType(), TClipType::ctVertex);
  EXPECT_EQ(p.FirstClippedVertex(), 0);
  EXPECT_EQ(p.FirstClippedEdge(), -1);
  EXPECT_EQ(p.ClipDimension(), 1);
  EXPECT_EQ(p.BoundaryPositionForSorting(), 0);
}

// Half the tolerance above the plane still counts as in the plane, so the sign is 0 and the
// clipped position has z = 0. The point is halfway along edge 1, which gives the sorting position
// 1 + 0.5 = 1.5.
TEST_F(ClippedPointTest, EdgeMiddleSlightlyOffThePlane) {
  const TClippedPoint p = ClipPointToSourceTriangle(FFrame, kTol, {0.5, 0.5, kTol / 2}, true, true);
  EXPECT_EQ(p.ClipType(), TClipType::ctEdge);
  EXPECT_EQ(p.FirstClippedEdge(), 1);
  EXPECT_NEAR(p.ParametricPositionOnSourceEdge[1], 0.5, 1e-12);
  EXPECT_TRUE(Near3(p.ClippedPositionOnEdge[1], {0.5, 0.5, 0}, 1e-12));
  EXPECT_EQ(p.SignOfZCoordinate(kTol), 0);
  EXPECT_NEAR(p.BoundaryPositionForSorting(), 1.5, 1e-12);
  EXPECT_EQ(p.ClipDimension(), 2);
}

// A point off the boundary has no place in the sorting order, which shows as -1, and its position
// is returned unchanged.
TEST_F(ClippedPointTest, UnclippedPointKeepsItsSide) {
  const TClippedPoint above = ClipPointToSourceTriangle(FFrame, kTol, {0.2, 0.2, 1}, true, true);
  EXPECT_EQ(above.ClipType(), TClipType::ctUnclipped);
  EXPECT_EQ(above.SignOfZCoordinate(kTol), 1);
  EXPECT_FALSE(above.IsInZ0Plane(kTol));
  EXPECT_EQ(ClipPointToSourceTriangle(FFrame, kTol, {0.2, 0.2, -1}, true, true).SignOfZCoordinate(kTol), -1);
  EXPECT_EQ(above.BoundaryPositionForSorting(), -1);
  EXPECT_TRUE(Near3(above.GetPosition(), {0.2, 0.2, 1}, 0));
}

TEST(ClippedPoint, SharpCornerClipsToTwoEdgesOrTheNearerOne) {
  const TTriangleLocalCoordSystem sharp(TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {1, 0.001, 0}));
  // At x = 0.5 the two long edges are 0.0005 apart. The point is 0.0002 from edge 0 and about
  // 0.0003 from edge 2, both within 1e-3, while the corners are about 0.5 away.
  const TVector3d q = {0.5, 0.0002, 0};
  const TClippedPoint all = ClipPointToSourceTriangle(sharp, 1e-3, q, true, true);
  EXPECT_EQ(all.ClipType(), TClipType::ctTwoEdges);
  EXPECT_TRUE(all.ClipsToSourceEdge[0] && all.ClipsToSourceEdge[2]);
  // Two edges would give two different positions on the boundary, so the request fails until the
  // point is reduced to one of them.
  EXPECT_THROW(all.BoundaryPositionForSorting(), EClippedPoint);
  // With the fourth argument false, just the nearest edge is kept.
  const TClippedPoint nearest = ClipPointToSourceTriangle(sharp, 1e-3, q, false, true);
  EXPECT_EQ(nearest.ClipType(), TClipType::ctEdge);
  EXPECT_EQ(nearest.FirstClippedEdge(), 0);

  // The two readings of the ambiguous point: corner-first and edge-first
  // have no corner here, so both keep one edge (the first / the last).
  TClippedPoint first = all, last = all;
  first.EnsureUnambiguity();
  last.EnsureUnambiguity_FindLesser();
  EXPECT_EQ(first.FirstClippedEdge(), 0);
  EXPECT_EQ(last.FirstClippedEdge(), 2);
  EXPECT_EQ(first.ClipType(), TClipType::ctEdge);
}

TEST(ClippedPoint, CoincidingCornersCountOnce) {
  const TTriangleLocalCoordSystem f(TTriangle3d::Create({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
  ASSERT_FALSE(f.HasBeenFlipped());  // corners 0 and 1 stay the coinciding ones
  // Both corners are flagged, but as they are the same place the type is still a single vertex and
  // not an ambiguous one.
  const TClippedPoint p = ClipPointToSourceTriangle(f, 1e-6, f.GetLocalP(0), true, true);
  EXPECT_TRUE(p.ClipsToSourceVertex[0] && p.ClipsToSourceVertex[1]);
  EXPECT_EQ(p.ClipType(), TClipType::ctVertex);
  EXPECT_TRUE(Near3(p.GetPosition(), f.GetLocalP(0), 0));
}

TEST(ClippedPoint, UnsupportedSituations) {
  // Three distinct corners within the tolerance of one point.
  const TTriangleLocalCoordSystem tiny(TTriangle3d::Create({0, 0, 0}, {1e-4, 0, 0}, {0, 1e-4, 0}));
  // About 4e-5 from corner 0 and 8e-5 from the other two, so all three lie within the tolerance of
  // 1e-3.
  const TVector3d q = {3e-5, 3e-5, 0};
  // With the raise switch off the extra corners are not counted.
  EXPECT_EQ(ClipPointToSourceTriangle(tiny, 1e-3, q, true, true).ClipType(), TClipType::ctVertex);
  SetRaiseOnUnsupportedTriTriSituation(true);
  try {
    ClipPointToSourceTriangle(tiny, 1e-3, q, true, true);
    ADD_FAILURE();
  } catch (const EClippedPoint& e) {
    EXPECT_EQ(std::string(e.what()),
              "Unsupported situation, point clips to multiple vertices (" + Vector3dToText(q) + ")");
  }
  // With the last argument false the point is marked as unsupported instead of an exception being
  // raised, even while the switch is on.
  EXPECT_EQ(ClipPointToSourceTriangle(tiny, 1e-3, q, true, false).ClipType(),
            TClipType::ctUnsupportedAmbiguousClipping);
  // The switch outlives this test, so it is put back for the tests that run after it.
  SetRaiseOnUnsupportedTriTriSituation(false);

  // One corner and two edges: "3+ entities", whatever the switch.
  TClippedPoint p;
  p.InitializeAsUnclipped({0, 0, 0});
  p.ClipsToSourceVertex[0] = true;
  p.ClipsToSourceEdge[1] = true;
  p.ClippedPositionOnEdge[1] = {0.5, 0.5, 0};
  p.ClipsToSourceEdge[2] = true;
  p.ClippedPositionOnEdge[2] = {0, 0.5, 0};
  TClippedPoint marked = p;
  // A marked point can be stored and inspected, but asking for its position or dimension, or
  // adding it to a list, throws.
  marked.CalculateClipType(false);
  EXPECT_EQ(marked.ClipType(), TClipType::ctUnsupportedAmbiguousClipping);
  EXPECT_THROW(marked.GetPosition(), EClippedPoint);
  EXPECT_THROW(marked.ClipDimension(), EClippedPoint);
  TClippedPointList list;
  EXPECT_THROW(list.AddDeambiguedPoints(marked), EClippedPointList);
  try {
    p.CalculateClipType(true);
    ADD_FAILURE();
  } catch (const EClippedPointWithPosition& e) {
    EXPECT_STREQ(e.what(), "Unsupported situation, point clips to 3+ entities (%s)");
  }
  TClippedPoint none;
  none.InitializeAsUnclipped({0, 0, 0});
  // The type claims a vertex while no corner is flagged. The reduction finds nothing to keep and
  // throws.
  none.FClipType = TClipType::ctVertex;
  EXPECT_THROW(none.EnsureUnambiguity(), EClippedPoint);
}

TEST(ClippedPoint, BoundaryPositionsWrap) {
  TClippedPoint p;
  // The end of edge 2 is corner 0, so 2 + 1.0 = 3 wraps to 0 and sorts together with that corner.
  p.InitializeAsClippedToEdge({0, 0, 0}, {0, 0, 0}, 1.0, 2);
  EXPECT_EQ(p.BoundaryPositionForSorting(), 0);
  p.InitializeAsClippedToEdge({0, 0, 0}, {0, 0.5, 0}, 0.5, 2);
  EXPECT_EQ(p.BoundaryPositionForSorting(), 2.5);
  p.InitializeAsClippedToVertex({1, 0, 0}, {1, 0, 0}, 1);
  EXPECT_EQ(p.BoundaryPositionForSorting(), 1);
}

TEST(ClippedPointList, DeambiguateSortAndRemoveDuplicates) {
  TClippedPoint ev;
  ev.InitializeAsClippedToEdge({1, 0, 0}, {1, 0, 0}, 1.0, 0);
  // The end of edge 0 and corner 1 are the same place. Flags set by hand don't update the type, so
  // CalculateClipType has to follow.
  ev.ClipsToSourceVertex[1] = true;
  ev.ClippedPositionOnVertex[1] = {1, 0, 0};
  ev.CalculateClipType(true);
  ASSERT_EQ(ev.ClipType(), TClipType::ctEdgeAndVertex);
  TClippedPointList list;
  // A point with two readings is added as two points, the edge first and then the vertex.
  list.AddDeambiguedPoints(ev);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].ClipType(), TClipType::ctEdge);
  EXPECT_EQ(list[0].FirstClippedEdge(), 0);
  EXPECT_EQ(list[1].ClipType(), TClipType::ctVertex);
  EXPECT_EQ(list[1].FirstClippedVertex(), 1);

  TClippedPoint a, b;
  a.InitializeAsClippedToVertex({0, 1, 0}, {0, 1, 0}, 2);
  b.InitializeAsClippedToEdge({0.5, 0, 0}, {0.5, 0, 0}, 0.5, 0);
  TClippedPointList aba;
  aba.Add(a);
  aba.Add(b);
  aba.Add(a);
  // The last point equals the first although b lies between them. The later copy goes, so the
  // order a, b remains.
  aba.RemoveDuplicates();
  ASSERT_EQ(aba.Count(), 2);
  EXPECT_TRUE(aba[0].SameAs(a));
  EXPECT_TRUE(aba[1].SameAs(b));
  TClippedPointList aa;
  aa.Add(a);
  aa.Add(a);
  aa.RemoveDuplicates();
  EXPECT_EQ(aa.Count(), 1);

  aba.SortCCW();
  EXPECT_TRUE(aba[0].SameAs(b));  // 0.5 before corner 2
  EXPECT_FALSE(aba.HasUnclippedPoints());
  // Corner 2 has position 2 and the middle of edge 0 has 0.5, so a comes after b.
  EXPECT_EQ(TClippedPointList::CompareByBoundaryPosition(a, b), 1);
}

TEST(ClippedPoint, EnsureSingleEdgeKeepsTheReadingOfThatEdge) {
  TClippedPoint p;
  p.InitializeAsClippedToVertex({1, 0, 0}, {1, 0, 0}, 1);
  // Corner 1 is an end of edges 0 and 1 but not of edge 2, so the answer depends on which edge is
  // asked for.
  p.ClipsToSourceEdge[2] = true;
  TClippedPoint onEdge0 = p;
  onEdge0.EnsureSingleEdge(0);  // corner 1 ends edge 0
  EXPECT_EQ(onEdge0.FirstClippedVertex(), 1);
  EXPECT_EQ(onEdge0.FirstClippedEdge(), -1);
  TClippedPoint onEdge2 = p;
  onEdge2.EnsureSingleEdge(2);
  EXPECT_EQ(onEdge2.FirstClippedVertex(), -1);
  EXPECT_EQ(onEdge2.FirstClippedEdge(), 2);
  EXPECT_EQ(onEdge2.ClipType(), TClipType::ctVertex);  // the type is kept
}

}  // namespace
}  // namespace vrk::geometry
