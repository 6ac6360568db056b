/*
 * Checks the point record TVrkPointRec and its class counterpart TVrkPoint: comparison,
 * normalisation, angles, triangle measures, line-triangle crossing, conversion and text. Where
 * both types offer an operation, some tests run them on the same input to keep them in step. Many
 * expectations concern degenerate input, such as zero vectors, collinear corners and parallel
 * lines, where a defined value is required instead of NaN. Output arguments are preset with a
 * marker value when a miss must leave them untouched.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/geometry_errors.h"
#include "geometry/point.h"
#include "geometry/tests/test_helpers.h"

namespace vrk::geometry {
namespace {

using testing::NearRec;
using P = TVrkPointRec;

TEST(PointRec, EqualityUsesTheAbsoluteTolerance) {
  // The default tolerance lies between the two differences tried, 5e-11 and 2e-10. The extra
  // parentheses stop the macro from splitting its argument at the commas inside the braces.
  EXPECT_TRUE((P{1, 2, 3} == P{1 + 5e-11, 2, 3}));
  EXPECT_FALSE((P{1, 2, 3} == P{1 + 2e-10, 2, 3}));
  EXPECT_TRUE(P::Equal({1, 2, 3}, {1.05, 2, 3}, 0.1));
  // The strict test of the point class rejects a difference of exactly 1e-10
  // (0 and 1e-10 are exact there), which Equal accepts.
  EXPECT_FALSE(TVrkPoint(0, 0, 0).IsIdenticalTo(TVrkPoint(1e-10, 0, 0)));
  EXPECT_TRUE(P::Equal({0, 0, 0}, {1e-10, 0, 0}, 1e-10));
  EXPECT_TRUE(TVrkPoint(0, 0, 0).IsIdenticalTo(TVrkPoint(9e-11, 0, 0)));
}

TEST(PointRec, NormalisationLeavesTinyVectorsAlone) {
  struct Case {
    P In, Out;
  } cases[] = {{{0, 0, 0}, {0, 0, 0}}, {{1e-11, 0, 0}, {1e-11, 0, 0}}, {{3, 4, 0}, {0.6, 0.8, 0}}};
  // A vector of length 1e-11 is returned unchanged instead of being blown up to length 1, and zero
  // stays zero. The record returns a new value while the class changes itself, so both are run on
  // each input.
  for (const Case& c : cases) {
    EXPECT_TRUE(NearRec(c.In.Normalized(), c.Out, 1e-16));
    TVrkPoint object(c.In);
    object.Normalize();
    EXPECT_TRUE(NearRec(object.AsRec(), c.Out, 1e-16));
  }
  P v = {0, 3, 4};
  // The direction is kept: the length goes from 5 to 10, so the components double.
  v.SetVectorLength(10);
  EXPECT_TRUE(NearRec(v, {0, 6, 8}));
}

TEST(PointRec, Angle) {
  struct Case {
    P A, B;
    double Expected;
  } cases[] = {
      {{1, 0, 0}, {2, 0, 0}, 0},
      {{1, 0, 0}, {-1, 0, 0}, std::numbers::pi},
      {{1, 0, 0}, {0, 1, 0}, std::numbers::pi / 2},
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{0, 0, 0}, {1, 0, 0}, 0},
      {{3, 0, 0}, {0, 0, 0}, 0},
      {{1, 0, 0}, {-1, 1, 0}, 3 * std::numbers::pi / 4},
  };
  // A zero vector has no direction, and its angle to anything tried here is defined as 0 rather
  // than 0/0. Angles are unsigned and reach pi for opposite vectors.
  for (const Case& c : cases) EXPECT_NEAR(P::Angle(c.A, c.B), c.Expected, 1e-15);
}

TEST(PointRec, TriangleMeasures) {
  // The sign is the opposite of the cross product (p2 - p1) x (p3 - p1), which would point to +Z
  // here.
  EXPECT_TRUE(NearRec(P::TriNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {0, 0, -1}));
  // Degenerate triangles differ: with the first two corners equal the result is +Z, but three
  // distinct points on one line give the zero vector.
  EXPECT_TRUE(NearRec(P::TriNormal({0, 0, 0}, {0, 0, 0}, {0, 1, 0}), {0, 0, 1}));
  EXPECT_TRUE(NearRec(P::TriNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), {0, 0, 0}));
  EXPECT_DOUBLE_EQ(P::TriArea({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.5);
  const P t[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const int orders[][4] = {{0, 1, 2, 3}, {1, 0, 2, 3}, {3, 2, 1, 0}, {2, 3, 0, 1}};
  // The order (1, 0, 2, 3) is a single swap, which flips the sign of the underlying determinant,
  // so a signed volume would fail here.
  for (const auto& o : orders) EXPECT_DOUBLE_EQ(P::Volume(t[o[0]], t[o[1]], t[o[2]], t[o[3]]), 1.0 / 6);
  const P a = {0, 0, 0}, b = {3, 0, 0}, c = {0, 3, 0};
  EXPECT_TRUE(P::PointInTri(a, b, c, {1, 1, 0}));
  // This point lies in the plane but outside the triangle. The next one is above the inside of the
  // triangle and must be rejected for its height alone.
  EXPECT_FALSE(P::PointInTri(a, b, c, {6, 6, 0}));
  EXPECT_FALSE(P::PointInTri(a, b, c, {1, 1, 0.5}));
}

TEST(PointRec, TriCrossWithAndWithoutCulling) {
  const P p1 = {0, 0, 0}, p2 = {1, 0, 0}, p3 = {0, 1, 0};
  struct Case {
    P Start, Direction;
    // With culling, the line counts only when it runs against the right-hand normal (+Z here);
    // without it both directions hit.
    bool Cull;
    bool Hit;
  } cases[] = {
      {{0.2, 0.2, 1}, {0, 0, -1}, true, true},      {{0.2, 0.2, 1}, {0, 0, -1}, false, true},
      {{0.2, 0.2, 1}, {0, 0, 1}, true, false},      {{0.2, 0.2, 1}, {0, 0, 1}, false, true},
      {{0.8, 0.8, 1}, {0, 0, -1}, false, false},    {{0, 0, 1}, {1, 1, 0}, false, false},
      {{0.2, 0.2, 1}, {0.1, 0.1, -1}, false, true},
  };
  for (const Case& c : cases) {
    // The marker shows whether a miss writes to the output argument.
    P hit = {7, 7, 7};
    EXPECT_EQ(P::TriCross(p1, p2, p3, c.Start, c.Direction, hit, c.Cull, 1e-12), c.Hit);
    if (c.Hit) {
      // The hit lies on the line and in the triangle's plane z = 0.
      const double t = -c.Start.Z / c.Direction.Z;
      // For the slanted case t = -1 / -1 = 1 and the hit is (0.3, 0.3, 0).
      EXPECT_TRUE(NearRec(hit, c.Start + t * c.Direction, 1e-14));
    } else {
      EXPECT_TRUE(NearRec(hit, {7, 7, 7}, 0));
    }
  }
  // A line parallel to the plane has side values summing to zero (here 2,
  // -1, -1). With a tolerance that hides the negative ones the classes say
  // "hit", but there is no crossing point: no hit instead of 0/0.
  {
    P cross = {7, 7, 7};
    EXPECT_FALSE(P::TriCross(p1, p2, p3, {0.2, 0.2, 1}, {-1, -1, 0}, cross, false, 1.5));
    EXPECT_TRUE(NearRec(cross, {7, 7, 7}, 0));
  }
  // A degenerate triangle never reports a hit (the side values cancel).
  P hit;
  EXPECT_FALSE(P::TriCross({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5, 0, 1}, {0, 0, -1}, hit, false, 1e-12));
}

TEST(PointRec, TriCrossKind) {
  const P p1 = {0, 0, 0}, p2 = {1, 0, 0}, p3 = {0, 1, 0};
  using K = TIntersectionType;
  // This overload returns the kind of crossing instead of the point. Running against the
  // right-hand normal is an entry, running along it an exit.
  EXPECT_EQ(P::TriCross(p1, p2, p3, {0.2, 0.2, 1}, {0, 0, -1}, false, 1e-12), K::itEntry);
  EXPECT_EQ(P::TriCross(p1, p2, p3, {0.2, 0.2, -1}, {0, 0, 1}, false, 1e-12), K::itExit);
  // Setting the flag swaps entry and exit for the same line.
  EXPECT_EQ(P::TriCross(p1, p2, p3, {0.2, 0.2, 1}, {0, 0, -1}, true, 1e-12), K::itExit);
  EXPECT_EQ(P::TriCross(p1, p2, p3, {0.2, 0.2, -1}, {0, 0, 1}, true, 1e-12), K::itEntry);
  EXPECT_EQ(P::TriCross(p1, p2, p3, {2, 2, 1}, {0, 0, -1}, false, 1e-12), K::itNoIntersection);
  // The same triangle with reversed corners has the opposite normal.
  EXPECT_EQ(P::TriCross(p1, p3, p2, {0.2, 0.2, 1}, {0, 0, -1}, false, 1e-12), K::itExit);
}

TEST(PointRec, CreateFromAFlatListWalksTheOffset) {
  const std::vector<double> data = {1, 2, 3, 4, 5, 6, 7};
  int offset = 0;
  // Three values are consumed per call and the offset moves with them. The third call starts at 6
  // with only one value left, so it throws and must leave the offset at 6.
  EXPECT_TRUE(NearRec(P::Create(data, offset), {1, 2, 3}, 0));
  EXPECT_EQ(offset, 3);
  EXPECT_TRUE(NearRec(P::Create(data, offset), {4, 5, 6}, 0));
  EXPECT_EQ(offset, 6);
  EXPECT_THROW(P::Create(data, offset), runtime::EIndexOutOfBounds);
  EXPECT_EQ(offset, 6);
}

TEST(PointRec, ConversionsCoordinatesAndText) {
  // A null pointer converts to the origin.
  EXPECT_TRUE(NearRec(P::FromPoint(nullptr), {0, 0, 0}, 0));
  TVrkPoint object(1, 2, 3);
  EXPECT_TRUE(NearRec(P::FromPoint(&object), {1, 2, 3}, 0));
  const TVector3d v = P{4, 5, 6};
  EXPECT_EQ(v, (TVector3d{4, 5, 6}));
  // Text has four fixed decimals, so 1e-5 prints as 0.0000.
  EXPECT_EQ((P{1.5, -2, 1e-5}.AsString()), "(1.5000, -2.0000, 0.0000)");
  EXPECT_EQ(object.AsString(), "(1.0000, 2.0000, 3.0000)");
  P p = {1, 2, 3};
  EXPECT_EQ(p.GetCoordinate(2), 3);
  try {
    p.GetCoordinate(3);
    // Records a failure and leaves the test, so a call that does not throw cannot pass unnoticed.
    // The reading and writing accessors word their messages differently, and both texts are
    // compared in full.
    FAIL();
  } catch (const EGeometryRangeError& e) {
    EXPECT_STREQ(e.what(), "Invalid index 3 for TVrkPointRec. Must be 0 to 2.");
  }
  try {
    p.SetCoordinate(-1, 0);
    FAIL();
  } catch (const EGeometryError& e) {
    EXPECT_STREQ(e.what(), "Out of boundary index: -1 should be [0:2]");
  }
  EXPECT_TRUE(NearRec(P::Cross(P::UnitX(), P::UnitY()), P::UnitZ(), 0));
  // A quarter turn counterclockwise in XY: (x, y) becomes (-y, x).
  EXPECT_TRUE(NearRec(P{1, 2, 0}.Perp2D(), {-2, 1, 0}, 0));
  // Many vectors are perpendicular to a given one in space, so only the zero dot product is
  // checked.
  EXPECT_NEAR(P::Dot(P{1, 2, 3}.Perp3D(), {1, 2, 3}), 0, 1e-15);
  EXPECT_TRUE(std::isinf(P::Inf().X) && P::NegInf().Z < 0);
}

TEST(PointObject, VirtualArithmeticAndClone) {
  // Counts calls of the three-number SetPoint to show that the other forms dispatch through the
  // virtual one. The using declaration is needed because the override would otherwise hide the
  // base class overloads.
  class TCounting : public TVrkPoint {
   public:
    using TVrkPoint::SetPoint;
    void SetPoint(double x, double y, double z) override {
      ++Calls;
      TVrkPoint::SetPoint(x, y, z);
    }
    int Calls = 0;
  };
  TCounting c;
  c.SetPoint(P{1, 2, 3});  // the record form goes through SetPoint(x, y, z)
  c.SetPoint(TVrkPoint(4, 5, 6));
  EXPECT_EQ(c.Calls, 2);
  // The second argument scales the summand: (4, 5, 6) + 2 * (1, 1, 1) = (6, 7, 8), then (5, 7, 8),
  // and halved (2.5, 3.5, 4).
  c.Add(TVrkPoint(1, 1, 1), 2);
  c.Subtract(P{1, 0, 0});
  c.Multiply(0.5);
  EXPECT_TRUE(NearRec(c.AsRec(), {2.5, 3.5, 4}));
  const std::unique_ptr<TVrkPoint> copy = c.Clone();
  // The subclass does not override Clone, so the copy is a plain TVrkPoint and loses the counter.
  EXPECT_EQ(typeid(*copy), typeid(TVrkPoint));
  EXPECT_TRUE(copy->IsIdenticalTo(c));
}

}  // namespace
}  // namespace vrk::geometry
