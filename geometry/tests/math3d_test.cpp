/*
 * Checks quaternion and vector helpers against results that can be worked out by hand. Most cases
 * are small tables of inputs and expected values. Several of the functions change their arguments
 * in place, so the loops work on copies. Where an operation has no answer, the tests pin down the
 * outcome: an exception, or false with a defined output.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "geometry/math3d.h"
#include "geometry/tests/test_helpers.h"
#include "runtime/errors.h"

namespace vrk::geometry {
namespace {

using testing::NearRec;
using P = TVrkPointRec;

// The constructor takes x, y, z and then the scalar, so (0, 0, 0, 1) is the identity. Multiply
// puts its argument on the right, which the products of i and j show by their sign.
TEST(Quaternion, HamiltonProduct) {
  TQuaternion one(0, 0, 0, 1);
  one.Multiply(TQuaternion(1, 2, 3, 4));
  EXPECT_TRUE(NearRec(one.AsRec(), {1, 2, 3}, 0));
  EXPECT_EQ(one.Scalar(), 4);
  TQuaternion i(1, 0, 0, 0);
  i.Multiply(TQuaternion(0, 1, 0, 0));
  EXPECT_TRUE(NearRec(i.AsRec(), {0, 0, 1}, 0));  // i x j = k
  EXPECT_EQ(i.Scalar(), 0);
  TQuaternion j(0, 1, 0, 0);
  j.Multiply(TQuaternion(1, 0, 0, 0));
  EXPECT_TRUE(NearRec(j.AsRec(), {0, 0, -1}, 0));  // j x i = -k
  // The length is the root of 1 + 4 + 4 + 16 = 25.
  TQuaternion q(1, 2, 2, 4);
  EXPECT_DOUBLE_EQ(q.Length(), 5);
  q.Multiply(2.0);
  EXPECT_EQ(q.Scalar(), 8);
  q.Normalize();
  EXPECT_DOUBLE_EQ(q.Length(), 1);
  TQuaternion zero(0, 0, 0, 0);
  EXPECT_THROW(zero.Normalize(), runtime::EMathError);
}

// Positive angles turn counterclockwise seen from the tip of the axis: a quarter turn about z
// takes x to y. The record and object overloads must agree.
TEST(Math3D, RotateAroundVector) {
  struct Case {
    P Axis;
    double Angle;
    P In, Out;
  } cases[] = {
      {{0, 0, 1}, std::numbers::pi / 2, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, std::numbers::pi, {0, 1, 0}, {0, -1, 0}},
      {{1, 0, 0}, std::numbers::pi / 2, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    P r = c.In;
    TMath3D::RotateAroundVector(c.Axis, c.Angle, r);
    EXPECT_TRUE(NearRec(r, c.Out, 1e-15));
    TVrkPoint o(c.In);
    TMath3D::RotateAroundVector(TVrkPoint(c.Axis), c.Angle, o);
    EXPECT_TRUE(NearRec(o.AsRec(), c.Out, 1e-15));
  }
}

TEST(Math3D, TransformVecTurnsFromOntoTo) {
  EXPECT_TRUE(NearRec(TMath3D::TransformVec({1, 0, 0}, {1, 0, 0}, {0, 1, 0}), {0, 1, 0}, 1e-15));
  // Just the directions of "from" and "to" count. The lengths 2 and 3 don't scale the result,
  // which keeps length 1.
  EXPECT_TRUE(NearRec(TMath3D::TransformVec({1, 0, 0}, {2, 0, 0}, {-3, 0, 0}), {-1, 0, 0}, 1e-15));
  EXPECT_TRUE(NearRec(TMath3D::TransformVec({1, 2, 3}, {0, 0, 1}, {0, 0, 1}), {1, 2, 3}, 0));
  // Opposite directions along Z used to pick the Z axis itself as the turn
  // axis; every opposite pair must now map "from" onto "to".
  const P opposite[][2] = {{{0, 0, 1}, {0, 0, -1}},
                           {{0, 0, -2}, {0, 0, 5}},
                           {{0, 3, 0}, {0, -1, 0}},
                           {{1, 1, 0}, {-1, -1, 0}},
                           {{1, 1, 1}, {-2, -2, -2}}};
  for (const auto& pair : opposite) {
    // For opposite directions the turn axis isn't unique, so the test transforms "from" itself,
    // whose image is the same for every perpendicular axis.
    const P r = TMath3D::TransformVec(pair[0], pair[0], pair[1]);
    EXPECT_TRUE(NearRec(r.Normalized(), pair[1].Normalized(), 1e-12));
    EXPECT_NEAR(r.GetVectorLength(), pair[0].GetVectorLength(), 1e-12);
  }
}

// The obtuse cases need the full range from 0 to pi. A zero vector has no direction, and its angle
// is defined as 0.
TEST(Math3D, AnglesAreExactForPerpendicularAndObtuseVectors) {
  struct Case {
    P A, B;
    double Expected;
  } cases[] = {
      {{1, 0, 0}, {1, 1, 0}, std::numbers::pi / 4},
      {{1, 0, 0}, {0, 1, 0}, std::numbers::pi / 2},
      {{1, 0, 0}, {-1, 1, 0}, 3 * std::numbers::pi / 4},
      {{1, 0, 0}, {-1, 0, 0}, std::numbers::pi},
      {{0, 0, 0}, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(TMath3D::VectorAngle(TVrkPoint(c.A), TVrkPoint(c.B)), c.Expected, 1e-15);
  EXPECT_NEAR(TMath3D::ArcCos(0.5), std::numbers::pi / 3, 1e-15);
  EXPECT_NEAR(TMath3D::ArcCos(0), std::numbers::pi / 2, 1e-15);
  EXPECT_NEAR(TMath3D::ArcCos(-0.5), 2 * std::numbers::pi / 3, 1e-15);
  EXPECT_NEAR(TMath3D::ArcCos(-1), std::numbers::pi, 1e-15);
}

TEST(Math3D, LinesAndCircles) {
  P res = {9, 9, 9};
  // Lines are given as a point and a direction. These two don't meet: their closest points are (0,
  // 0, 0) and (0, 0, 1), and the result is the middle between them.
  EXPECT_TRUE(TMath3D::IntersectionOrClosestPoint({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 1, 0}, res));
  EXPECT_TRUE(NearRec(res, {0, 0, 0.5}, 1e-15));
  EXPECT_TRUE(TMath3D::IntersectionOrClosestPointOnFirstLine({0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {0, 1, 0}, res));
  EXPECT_TRUE(NearRec(res, {2, 0, 0}, 1e-15));
  res = {9, 9, 9};
  // Parallel lines have no single closest point, so the call returns false and leaves the output
  // alone.
  EXPECT_FALSE(TMath3D::IntersectionOrClosestPoint({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, res));
  EXPECT_TRUE(NearRec(res, {9, 9, 9}, 0));

  P center;
  double radius = 0;
  // A right triangle with sides 3, 4 and 5 has the inner radius (3 + 4 - 5) / 2 = 1, so the centre
  // is 1 away from both legs.
  EXPECT_TRUE(TMath3D::InnerCircle({0, 0, 0}, {4, 0, 0}, {0, 3, 0}, center, radius));
  EXPECT_TRUE(NearRec(center, {1, 1, 0}, 1e-14));
  EXPECT_NEAR(radius, 1, 1e-14);
  EXPECT_NEAR(TMath3D::InnerRadius({0, 0, 0}, {4, 0, 0}, {0, 3, 0}), 1, 1e-15);
  EXPECT_FALSE(TMath3D::IsCurved({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
  EXPECT_TRUE(TMath3D::IsCurved({0, 0, 0}, {1, 0, 0}, {1, 1, 0}));
  EXPECT_DOUBLE_EQ(TMath3D::DistancePointLine({0, 5, 0}, {1, 0, 0}, {2, 0, 0}), 5);
  // A zero direction doesn't define a line, so the distance to the point (1, 1, 0) is returned:
  // the root of 1 + 16.
  EXPECT_DOUBLE_EQ(TMath3D::DistancePointLine({0, 5, 0}, {1, 1, 0}, {0, 0, 0}), std::sqrt(17.0));
}

TEST(Math3D, PointObjectHelpers) {
  const TVrkPoint a(1, 0, 0), b(0, 1, 0), c(0, 0, 1);
  EXPECT_TRUE(NearRec(TMath3D::UitProd(a, b)->AsRec(), {0, 0, 1}));
  // Parallel vectors have a zero cross product, which can't be scaled to unit length.
  EXPECT_THROW(TMath3D::UitProd(a, a), runtime::EMathError);
  EXPECT_TRUE(NearRec(TMath3D::Average(a, b, c)->AsRec(), {1.0 / 3, 1.0 / 3, 1.0 / 3}, 1e-16));
  // The weight belongs to the second point: 0.75 of a plus 0.25 of b.
  EXPECT_TRUE(NearRec(TMath3D::Interpolate(a, b, 0.25)->AsRec(), {0.75, 0.25, 0}));
  TVrkPoint out;
  TMath3D::AddPoints(a, b, 2, 3, out);
  EXPECT_TRUE(NearRec(out.AsRec(), {2, 3, 0}));
  EXPECT_DOUBLE_EQ(TMath3D::Volume(TVrkPoint(), a, b, c), 1.0 / 6);
  EXPECT_DOUBLE_EQ(TMath3D::Area(TVrkPoint(), a, b), 0.5);
  // Fill_Rmi inverts Fill_Rm.
  const TMatrix3x3 rm = TMath3D::Fill_Rm(0.3, -1.1), rmi = TMath3D::Fill_Rmi(0.3, -1.1);
  const std::unique_ptr<TVrkPoint> turned = TMath3D::RotateNormal(TVrkPoint(1, 2, 3), rm);
  EXPECT_TRUE(NearRec(TMath3D::RotateNormal(*turned, rmi)->AsRec(), {1, 2, 3}, 1e-14));
  TMatrix3x3 inv;
  // The second row is twice the first, so there is no inverse. The call returns false and the
  // output becomes the identity.
  EXPECT_FALSE(TMath3D::InvertMatrix({{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}}, inv));
  EXPECT_EQ(inv, (TMatrix3x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

// The point limit lies between 8 and 9 pixels, the line limit between 3 and 6. The distance is
// written for a miss too, and its absolute value is compared because the sign isn't fixed here.
TEST(Math3D, ScreenHelpers) {
  EXPECT_TRUE(TMath3D::NearPoint({0, 0}, {0, 8}));
  EXPECT_FALSE(TMath3D::NearPoint({0, 0}, {0, 9}));
  double dist = 0;
  EXPECT_TRUE(TMath3D::NearLine({5, 3}, {0, 0}, {10, 0}, dist));
  EXPECT_DOUBLE_EQ(std::fabs(dist), 3);
  EXPECT_FALSE(TMath3D::NearLine({5, 6}, {0, 0}, {10, 0}, dist));
  EXPECT_DOUBLE_EQ(std::fabs(dist), 6);
  EXPECT_FALSE(TMath3D::NearLine({12, 0}, {0, 0}, {10, 0}, dist));  // beyond the end

  // The rectangle runs from 0 to 10 in both directions. A line wholly outside gives false and
  // keeps its ends, while the diagonal is cut at the two corners.
  struct Case {
    TIntPoint A, B;
    bool Inside;
    TIntPoint Ra, Rb;
  } cases[] = {
      {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
      {{15, 5}, {-5, 5}, true, {10, 5}, {0, 5}},  // swapped ends keep their roles
      {{-5, 1}, {-1, 9}, false, {-5, 1}, {-1, 9}},
      {{2, 2}, {8, 8}, true, {2, 2}, {8, 8}},
      {{-10, -10}, {20, 20}, true, {0, 0}, {10, 10}},
  };
  for (const Case& c : cases) {
    TIntPoint a = c.A, b = c.B;
    EXPECT_EQ(TMath3D::ClipLine(a, b, {0, 0, 10, 10}), c.Inside);
    EXPECT_EQ(a.X, c.Ra.X);
    EXPECT_EQ(a.Y, c.Ra.Y);
    EXPECT_EQ(b.X, c.Rb.X);
    EXPECT_EQ(b.Y, c.Rb.Y);
  }
}

}  // namespace
}  // namespace vrk::geometry
