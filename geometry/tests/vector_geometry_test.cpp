/*
 * Pins down the numeric behaviour of the vector routines: plain results for simple inputs, and the
 * agreed answers for degenerate ones such as parallel lines, zero vectors and collapsed segments.
 * The tests share no state. Some outputs are preloaded with unwanted values, so a routine that
 * leaves them unwritten fails.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "geometry/tests/test_helpers.h"
#include "geometry/vector_geometry.h"
#include "runtime/errors.h"

namespace vrk::geometry {
namespace {

using testing::Near3;
// The case 1 - 5e-13 is the strict one: its true arc cosine is about 1e-6, far beyond the 1e-15
// tolerance, so arguments slightly inside the range must snap to 0 too.
TEST(VectorGeometry, SafeArcCosToleratesArgumentsJustOutsideTheRange) {
  struct Case {
    double X, Expected;
  } cases[] = {{1.0000000000005, 0},
               {-1.0000000000005, std::numbers::pi},
               {0, std::numbers::pi / 2},
               {0.5, std::numbers::pi / 3},
               {1 - 5e-13, 0},
               {-0.5, 2 * std::numbers::pi / 3}};
  for (const Case& c : cases) EXPECT_NEAR(SafeArcCos(c.X), c.Expected, 1e-15) << c.X;
}

TEST(VectorGeometry, ElementaryRoutines) {
  const TVector3d p = {1, 2, 3}, q = {4, -5, 6};
  EXPECT_TRUE(Near3(Vector3dCross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near3(Vector3dCross(p, q), {2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4}));
  EXPECT_DOUBLE_EQ(Vector3dDot(p, q), 4 - 10 + 18);
  EXPECT_TRUE(Near3(Vector3dCombine(p, q, 2, -1), {-2, 9, 0}));
  EXPECT_TRUE(Near3(Vector3dLerp(p, q, 0.5), {2.5, -1.5, 4.5}));
  EXPECT_TRUE(Near3(Vector3dMin(p, q), {1, -5, 3}));
  EXPECT_TRUE(Near3(Vector3dMax(p, q), {4, 2, 6}));
  EXPECT_TRUE(Near3(Vector3dNormalize({3, 4, 0}), {0.6, 0.8, 0}));
  EXPECT_NEAR(Vector3dAngle({1, 0, 0}, {1, 1, 0}), std::numbers::pi / 4, 1e-15);
  // The normal passed in has length 2. Unless it is scaled to unit length the result would be 10
  // instead of 5.
  EXPECT_DOUBLE_EQ(DistancePointToPlane({0, 0, 7}, PlaneFromPointAndNormal({0, 0, 2}, {0, 0, 2})), 5);
  EXPECT_DOUBLE_EQ(Vector2dCross({1, 0}, {0, 1})[2], 1);
  EXPECT_DOUBLE_EQ(Vector2dDistance({0, 0}, {3, 4}), 5);
}

TEST(VectorGeometry, UnguardedNormalisationRaisesInsteadOfDividingByZero) {
  EXPECT_THROW(Vector3dNormalize({0, 0, 0}), runtime::EMathError);
  // Parallel vectors have a zero cross product, so there is no direction left to normalise.
  EXPECT_THROW(Vector3dUnitCross({1, 0, 0}, {2, 0, 0}), runtime::EMathError);
  EXPECT_THROW(InvSqrt(0), runtime::EMathError);
}

TEST(VectorGeometry, DistancesToLinesAndSegments) {
  // Both line points share the same X and Y, so in 2D there is no line, and 1e30 is the agreed
  // answer.
  EXPECT_EQ(DistancePointToLine2d({1, 3, 0}, {1, 1, 0}, {1, 1, 5}), 1e30);
  EXPECT_DOUBLE_EQ(DistancePointToLine2d({1, 3, 0}, {0, 0, 0}, {2, 0, 0}), 3);
  double t = -7;
  // A line of zero length falls back to the distance to its point, and t must be overwritten with
  // 0.
  EXPECT_DOUBLE_EQ(DistancePointToLine3d({1, 1, 2}, {1, 1, 1}, {1, 1, 1}, t), 1);
  EXPECT_EQ(t, 0);
  // The line version does not clamp: 3 / 2 gives t = 1.5, beyond the second point. The segment
  // version below clamps t to 0..1 and measures to the nearer end.
  EXPECT_DOUBLE_EQ(DistancePointToLine2dParam({3, 4, 0}, {0, 0, 0}, {2, 0, 0}, t), 4);
  EXPECT_DOUBLE_EQ(t, 1.5);
  EXPECT_DOUBLE_EQ(DistancePointToSegment3d({3, 0, 0}, {0, 0, 0}, {1, 0, 0}, t), 2);
  EXPECT_EQ(t, 1);
  EXPECT_DOUBLE_EQ(DistancePointToSegment3d({-1, 1, 0}, {0, 0, 0}, {1, 0, 0}, t), std::sqrt(2.0));
  EXPECT_EQ(t, 0);
  EXPECT_TRUE(IsPointNearSegment3d({0.5, 1e-7, 0}, {0, 0, 0}, {1, 0, 0}, 1e-6));
  EXPECT_FALSE(IsPointNearSegment3d({1.1, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1e-6));
  EXPECT_TRUE(IsPointOnSegment3d({1 + 1e-13, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1e-12));
  EXPECT_FALSE(IsPointOnSegment3d({1.5, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1e-12));
}

TEST(VectorGeometry, ClosestPointsOfLines) {
  double s = -1, t = -1;
  // The second line meets x = 0, y = 0 one full step before its first point, so t = -1 shows that
  // parameters are not limited to 0..1.
  EXPECT_DOUBLE_EQ(ClosestPointsOfLines3d({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, s, t), 1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, -1);
  // Parallel lines: s = 0 and the distance between the lines.
  EXPECT_DOUBLE_EQ(ClosestPointsOfLines3d({0, 0, 0}, {1, 0, 0}, {5, 2, 0}, {7, 2, 0}, s, t), 2);
  EXPECT_EQ(s, 0);
  // Skew lines: closed-form positions.
  EXPECT_NEAR(ClosestPointsOfLines3d({0, 0, 0}, {2, 0, 0}, {1, -1, 3}, {1, 1, 3}, s, t), 3, 1e-15);
  EXPECT_DOUBLE_EQ(s, 0.5);
  EXPECT_DOUBLE_EQ(t, 0.5);
}

TEST(VectorGeometry, SegmentsOverlap) {
  struct Case {
    TVector3d A, B, C, D;
    bool Expected;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, true},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 0, 0}, false},    // both ends at C
      {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, false},    // both ends at D
      {{0.5, 0, 0}, {3, 0, 0}, {0, 0, 0}, {2, 0, 0}, false},  // B off CD
      {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentsOverlap3d(c.A, c.B, c.C, c.D), c.Expected);
}

TEST(VectorGeometry, LineIntersection2d) {
  // The stale entry proves that the routine replaces the list instead of appending; the parallel
  // case must likewise leave it empty.
  TVector3dArray points = {{9, 9, 9}};
  EXPECT_EQ(LineIntersection2d({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, points, 1e-12), 1);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(Near3(points[0], {1, 1, 0}));
  EXPECT_EQ(LineIntersection2d({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, points, 1e-12), 0);
  EXPECT_TRUE(points.empty());
}

TEST(VectorGeometry, PerpendicularAndMinMax) {
  // A perpendicular is not unique, so these two cases fix the direction and sign that are chosen.
  EXPECT_TRUE(Near3(Vector3dPerpendicular({0, 0, 5}), {0, 1, 0}));
  EXPECT_TRUE(Near3(Vector3dPerpendicular({1, 0, 0}), {0, -1, 0}));
  const TVector3d v = {0.3, -2, 7};
  const TVector3d perp = Vector3dPerpendicular(v);
  EXPECT_NEAR(Vector3dDot(perp, v), 0, 1e-14);
  EXPECT_NEAR(Vector3dLength(perp), 1, 1e-15);
  // Inverted extremes let the first point set both bounds.
  TVector3d mn = {1e300, 1e300, 1e300}, mx = {-1e300, -1e300, -1e300};
  ExpandMinMax({1, -2, 3}, mn, mx);
  EXPECT_TRUE(Near3(mn, {1, -2, 3}));
  EXPECT_TRUE(Near3(mx, {1, -2, 3}));
}

TEST(VectorGeometry, TextForms) {
  runtime::TFormatSettings comma;
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  EXPECT_EQ(Vector3dAsTextEnglish({1, -2.5, 0.1}), "(1; -2.5; 0.1)");
  EXPECT_EQ(Vector3dAsTextEnglish({1.0 / 3, 0, 0}), "(0.3333333333333333; 0; 0)");
  EXPECT_EQ(Vector3dAsTextWith({1.5, 0, 0}, comma), "(1,5; 0; 0)");
  // This form has three fixed decimals and rounds, so 2.0006 becomes 2.001; the forms above print
  // only the digits needed.
  EXPECT_EQ(Vector3dToTextWith({1, 2.0006, -3}, runtime::DotFormatSettings()), "(1.000; 2.001; -3.000)");
  EXPECT_EQ(Vector2dToTextWith({0.25, 1}, comma), "(0,250; 1,000)");
}

}  // namespace
}  // namespace vrk::geometry
