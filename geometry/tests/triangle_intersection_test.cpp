/*
 * Runs the intersection tool on contacts small enough to solve by hand: segments and triangles
 * that cross, touch, overlap or miss a unit right triangle. A tool is built with a source, a
 * tolerance and a level of detail; each intersect call replaces the earlier results, which are
 * then read as a type and lists of points and segments. Point classification, the tetrahedron test
 * and the text form are checked beside it. The last test also turns on a switch that lives outside
 * the tools and must turn it off again.
 */
#include <string>

#include <gtest/gtest.h>

#include "geometry/tests/test_helpers.h"
#include "geometry/triangle_intersection.h"
#include "runtime/errors.h"

namespace vrk::geometry {
namespace {

using testing::Near3;
using D = TIntersectionCalculationDetail;
using T = TTriangleIntersectionType;

// Lies in z = 0 with its normal along +Z. Edge 0 is on the X axis, edge 1 is the hypotenuse x + y
// = 1 and edge 2 is on the Y axis.
const TTriangle3d kSource = TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0});

// Compares in the given direction only; tests where the direction is open call it twice with the
// ends exchanged.
bool SegmentIs(const TSegment3d& s, const TVector3d& a, const TVector3d& b) {
  return Near3(s.Points[0], a, 1e-12) && Near3(s.Points[1], b, 1e-12);
}

TEST(TriangleIntersection, VerticalSegmentThroughTheInside) {
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdFullCalculation);
  // A segment is handled as a target triangle with no area. Its single contact comes back as a
  // segment with two equal ends, listed by index as zero surface, and not as a point.
  tool.IntersectWithSegment({0.25, 0.25, -1}, {0.25, 0.25, 1});
  EXPECT_EQ(tool.IntersectionType(), T::tiNotCoplanar);
  EXPECT_EQ(tool.NrIntersectionPoints(), 0);
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), {0.25, 0.25, 0}, {0.25, 0.25, 0}));
  EXPECT_EQ(tool.SegmentsAsZeroSurface().Items(), (std::vector<std::int32_t>{0}));
  // The conversion moves the contact from one list to the other: the segment count drops to 0 and
  // the point count rises to 1.
  tool.ConvertZeroIntersectionSegmentsToPoints(0);
  EXPECT_EQ(tool.NrIntersectionSegments(), 0);
  ASSERT_EQ(tool.NrIntersectionPoints(), 1);
  EXPECT_TRUE(Near3(tool.GetIntersectionPoint(0), {0.25, 0.25, 0}));
}

TEST(TriangleIntersection, SegmentsInThePlane) {
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdFullCalculation);
  // Across the source: each of the two non-degenerate target edges gives the
  // chord from the left edge to the hypotenuse.
  tool.IntersectWithSegment({-1, 0.5, 0}, {2, 0.5, 0});
  EXPECT_EQ(tool.IntersectionType(), T::tiCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 2);
  // At y = 0.5 the chord runs from x = 0 to x = 1 - 0.5. The two target edges run along it in
  // opposite directions, so either order is right.
  for (int i = 0; i < 2; ++i) {
    const TSegment3d s = tool.GetIntersectionSegment(i);
    EXPECT_TRUE(SegmentIs(s, {0, 0.5, 0}, {0.5, 0.5, 0}) || SegmentIs(s, {0.5, 0.5, 0}, {0, 0.5, 0})) << i;
  }
  // Along source edge 0: both ends clip to source corners.
  tool.IntersectWithSegment({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(tool.IntersectionType(), T::tiCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 2);
  // The order is fixed here: the first target edge runs forward along the source edge and the
  // second runs back.
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), {0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(1), {1, 0, 0}, {0, 0, 0}));
  // Far away: the box test ends the call and the previous results are gone.
  tool.IntersectWithSegment({2, 2, -1}, {2, 2, 1});
  EXPECT_EQ(tool.IntersectionType(), T::tiNone);
  EXPECT_EQ(tool.NrIntersectionSegments(), 0);
  EXPECT_EQ(tool.NrIntersectionPoints(), 0);
}

TEST(TriangleIntersection, TargetThroughASourceCorner) {
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdFullCalculation);
  // The edge between the last two corners crosses z = 0 at (0.2, 0.2, 0), inside the source. The
  // first corner is source corner 1 itself, so the cut joins an inner point to a corner and must
  // not be reported twice.
  tool.IntersectWith(TTriangle3d::Create({1, 0, 0}, {0.2, 0.2, 1}, {0.2, 0.2, -1}), false);
  EXPECT_EQ(tool.IntersectionType(), T::tiNotCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);
  const TSegment3d s = tool.GetIntersectionSegment(0);
  EXPECT_TRUE(SegmentIs(s, {0.2, 0.2, 0}, {1, 0, 0}) || SegmentIs(s, {1, 0, 0}, {0.2, 0.2, 0}));
  EXPECT_EQ(tool.SegmentsAsZeroSurface().Count(), 0);  // not an empty surface
}

TEST(TriangleIntersection, TargetTouchingWithOneCorner) {
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdFullCalculation);
  // Only the first corner has z = 0, the others being at heights 1 and 2. With 0.2 + 0.3 below 1
  // it lies inside the source. This contact is a point from the start, unlike that of the vertical
  // segment, which needs a conversion.
  tool.IntersectWith(TTriangle3d::Create({0.2, 0.3, 0}, {0.5, 0.5, 1}, {0, 1, 2}), false);
  EXPECT_EQ(tool.IntersectionType(), T::tiNotCoplanar);
  ASSERT_EQ(tool.NrIntersectionPoints(), 1);
  EXPECT_TRUE(Near3(tool.GetIntersectionPoint(0), {0.2, 0.3, 0}));
  EXPECT_EQ(tool.NrIntersectionSegments(), 0);
  // The same corner outside the source is no intersection.
  tool.IntersectWith(TTriangle3d::Create({0.8, 0.8, 0}, {0.5, 0.5, 1}, {0, 1, 2}), false);
  EXPECT_EQ(tool.IntersectionType(), T::tiNone);
  EXPECT_EQ(tool.NrIntersectionPoints(), 0);
}

TEST(TriangleIntersection, CrossingTriangleCutsAChord) {
  // A vertical triangle standing on the line x = 0.25 cuts the source from
  // (0.25, 0, 0) to (0.25, 0.75, 0).
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdFullCalculation);
  // In z = 0 this target spans y from -0.625 to 1.625, a quarter of the way up both slanted sides.
  // That is wider than the source at x = 0.25, so both ends of the chord come from source edges.
  tool.IntersectWith(TTriangle3d::Create({0.25, -1, -1}, {0.25, 2, -1}, {0.25, 0.5, 3}), false);
  EXPECT_EQ(tool.IntersectionType(), T::tiNotCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);
  const TSegment3d s = tool.GetIntersectionSegment(0);
  EXPECT_TRUE(SegmentIs(s, {0.25, 0, 0}, {0.25, 0.75, 0}) || SegmentIs(s, {0.25, 0.75, 0}, {0.25, 0, 0}));
  // A triangle entirely above the plane does not touch it.
  tool.IntersectWith(TTriangle3d::Create({0, 0, 1}, {1, 0, 2}, {0, 1, 3}), false);
  EXPECT_EQ(tool.IntersectionType(), T::tiNone);
}

TEST(TriangleIntersection, CoplanarOverlapUnderEachDetail) {
  const TTriangle3d target = TTriangle3d::Create({0.2, 0.2, 0}, {2, 0.2, 0}, {0.2, 2, 0});
  // At this level the type is still set, but no points or segments are collected.
  TTriangleIntersectionTool yesNo(kSource, 1e-6, D::icdYesNo);
  yesNo.IntersectWith(target, false);
  EXPECT_EQ(yesNo.IntersectionType(), T::tiCoplanar);
  EXPECT_EQ(yesNo.NrIntersectionPoints(), 0);
  EXPECT_EQ(yesNo.NrIntersectionSegments(), 0);

  TTriangleIntersectionTool full(kSource, 1e-6, D::icdFullCalculation);
  // With true as the second argument, both segments are also listed as zero surface, although this
  // target has an area. The corner test above passes false and gets an empty list.
  full.IntersectWith(target, true);
  EXPECT_EQ(full.IntersectionType(), T::tiCoplanar);
  // Edges 0 and 2 of the target run inside the source up to the
  // hypotenuse; edge 1 lies outside.
  ASSERT_EQ(full.NrIntersectionSegments(), 2);
  EXPECT_EQ(full.SegmentsAsZeroSurface().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TSegment3d s = full.GetIntersectionSegment(i);
    // At y = 0.2 the hypotenuse is at x = 0.8, so the part inside is 0.8 - 0.2 long; the edge
    // along x = 0.2 gives the same by symmetry.
    EXPECT_NEAR(s.Length(), 0.6, 1e-12) << i;
  }
}

TEST(TriangleIntersection, ResultPointsMergeAndZeroSurfaceIndicesStayUnique) {
  // A segment lying on the source corner 1 only: both the corner reading and
  // the point itself give the same global point once.
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdFullCalculation);
  tool.IntersectWithSegment({1, 0, -1}, {1, 0, 1});
  EXPECT_EQ(tool.IntersectionType(), T::tiNotCoplanar);
  // The form of the contact before the conversion is left open, point or zero-length segment.
  // After it there must be exactly one point, with its index listed once.
  EXPECT_GE(tool.NrIntersectionPoints() + tool.NrIntersectionSegments(), 1);
  tool.ConvertZeroIntersectionSegmentsToPoints(0);
  ASSERT_EQ(tool.NrIntersectionPoints(), 1);
  EXPECT_TRUE(Near3(tool.GetIntersectionPoint(0), {1, 0, 0}));
  EXPECT_EQ(tool.PointsAsZeroSurface().Items(), (std::vector<std::int32_t>{0}));
  // Index 1 is one past the only point, and the access must throw instead of reading beyond the
  // list.
  EXPECT_THROW(tool.GetIntersectionPoint(1), runtime::EIndexOutOfBounds);
}

// The flag decides whether the height above the plane counts: (0.2, 0.2, 1) is outside with false
// and inside with true. Corners and edges report the boundary, such as (0.5, 0.5, 0) on the
// hypotenuse.
TEST(TriangleIntersection, ClassifyPointPositionInTriangle) {
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdYesNo);
  using P = TPointPositionInTriangle;
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.5, 0.5, 0}, false), P::ppitOnBoundary);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.2, 0.2, 0}, false), P::ppitInside);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.2, 0.2, 1}, false), P::ppitOutside);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.2, 0.2, 1}, true), P::ppitInside);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({2, 2, 0}, false), P::ppitOutside);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0, 0, 0}, false), P::ppitOnBoundary);
}

// With three equal corners the source has no plane of its own and no edge of any length. The
// vertical segment passes through that point, and the test asks only that some contact is
// reported.
TEST(TriangleIntersection, PointLikeSourceKeepsOneEdge) {
  TTriangleIntersectionTool tool(TTriangle3d::Create({1, 1, 1}, {1, 1, 1}, {1, 1, 1}), 1e-6, D::icdFullCalculation);
  tool.IntersectWithSegment({1, 1, 0}, {1, 1, 2});
  EXPECT_NE(tool.IntersectionType(), T::tiNone);
}

TEST(TriangleIntersection, ClassifyAgainstTriangleAndTetrahedron) {
  struct Case {
    TVector3d P;
    // Side is 0 in front of the triangle, where the normal points, 1 behind it and 2 in its plane.
    // Position is 0 inside, 1 outside and 2 on an edge, and is compared only for points in the
    // plane.
    int Side, Position;
  } cases[] = {
      {{0.2, 0.2, 1}, 0, 1}, {{0.2, 0.2, -1}, 1, 1}, {{0.2, 0.2, 0}, 2, 0}, {{2, 2, 0}, 2, 1}, {{0.5, 0, 0}, 2, 2}};
  for (const Case& c : cases) {
    // The value -1 is no valid code, so an output that was left unset would fail the comparison.
    int side = -1, position = -1;
    ClassifyPointAgainstTriangle(c.P, kSource, true, 1e-9, side, position);
    EXPECT_EQ(side, c.Side) << c.P[0] << " " << c.P[2];
    if (c.Side == 2) {
      EXPECT_EQ(position, c.Position) << c.P[0];
    }
  }
  // The same triangle with its corners reversed faces the other way.
  int side = -1, position = -1;
  // Reversed corners turn the normal to -Z, which puts a point at z = 1 behind the triangle.
  ClassifyPointAgainstTriangle({0.2, 0.2, 1}, TTriangle3d::Create({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), false, 1e-9, side,
                               position);
  EXPECT_EQ(side, 1);

  // Faces with outward normals.
  const TVector3d a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {0, 0, 1};
  // The corner order matters, since inside means behind all four faces. For (a, c, b) the normal
  // is (0, 0, -1), and for (b, c, d) it is (1, 1, 1), both pointing away from the body.
  const TTriangle3d faces[4] = {TTriangle3d::Create(a, c, b), TTriangle3d::Create(a, b, d),
                                TTriangle3d::Create(a, d, c), TTriangle3d::Create(b, c, d)};
  EXPECT_TRUE(IsPointInsideTetrahedron({0.25, 0.25, 0.25}, faces, 1e-9));
  EXPECT_TRUE(IsPointInsideTetrahedron({0.25, 0.25, 0}, faces, 1e-9));  // on a face
  EXPECT_FALSE(IsPointInsideTetrahedron({0.25, 0.25, -0.1}, faces, 1e-9));
  // All coordinates are positive, so only the slanted face x + y + z = 1 rejects this point, whose
  // sum is 1.8.
  EXPECT_FALSE(IsPointInsideTetrahedron({0.6, 0.6, 0.6}, faces, 1e-9));
}

TEST(TriangleIntersection, AsTextNamesTheSettings) {
  TTriangleIntersectionTool tool(kSource, 1e-6, D::icdFullCalculation);
  const std::string text = tool.AsText();
  // A find result of 0 means the text starts with this part; whatever follows "P0: " is left open.
  // The type is tiNone because nothing has been intersected yet.
  EXPECT_EQ(text.find("Points: ((0; 0; 0); (1; 0; 0); (0; 1; 0))\r\nMergePointTolerance: 1E-006\r\n"
                      "IntersectionType: tiNone\r\nIntersectionCalculationDetail: "
                      "icdFullCalculation\r\nLCS: P0: "),
            0u);
}

}  // namespace
}  // namespace vrk::geometry

namespace vrk::geometry {
namespace {

// D and T are still visible, since unnamed namespaces reopened in one translation unit are the
// same namespace.
TEST(TriangleIntersection, UnresolvedContactCountsAsIntersectionAndIsClearedNextCall) {
  // A source smaller than the tolerance: a target corner near all of its
  // corners is an unsupported contact once the raise switch is on.
  const TTriangle3d tiny = TTriangle3d::Create({0, 0, 0}, {1e-4, 0, 0}, {0, 1e-4, 0});
  // The first corner is within 1e-3 of all three corners of the tiny source, so it cannot be
  // assigned to one of them.
  const TTriangle3d target = TTriangle3d::Create({3e-5, 3e-5, 0}, {1, 1, 0}, {1, 0, 0});
  // The switch is set by a free function and outlives the tools. Keep the checks up to the reset
  // non-fatal: an ASSERT would return early and leave it on for later tests.
  SetRaiseOnUnsupportedTriTriSituation(true);
  struct Case {
    D Detail;
    T Expected;
  } cases[] = {{D::icdYesNo, T::tiNotCoplanar}, {D::icdIntersectionType, T::tiCoplanar}};
  // For the same contact the two lower levels end normally and differ only in the type they
  // report; the full calculation below passes the exception on to the caller.
  for (const Case& c : cases) {
    TTriangleIntersectionTool tool(tiny, 1e-3, c.Detail);
    tool.IntersectWith(target, false);
    EXPECT_EQ(tool.IntersectionType(), c.Expected);
    // A far target afterwards must not report the previous type.
    tool.IntersectWith(TTriangle3d::Create({5, 5, 5}, {6, 5, 5}, {5, 6, 5}), false);
    EXPECT_EQ(tool.IntersectionType(), T::tiNone);
  }
  TTriangleIntersectionTool full(tiny, 1e-3, D::icdFullCalculation);
  EXPECT_THROW(full.IntersectWith(target, false), EClippedPoint);
  SetRaiseOnUnsupportedTriTriSituation(false);
}

}  // namespace
}  // namespace vrk::geometry
