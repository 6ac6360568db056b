/*
 * Checks the local frame of a triangle, the conversions into and out of it, and the triangle,
 * segment and box primitives against values worked out by hand. The frame puts corner 0 at the
 * local origin, corner 1 on the local X axis and corner 2 in the local XY plane, so small
 * axis-aligned triangles make the expected results readable. The tests share no state, and each
 * builds its own shapes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "geometry/geometry_errors.h"
#include "geometry/shapes.h"
#include "geometry/tests/test_helpers.h"
#include "geometry/triangle_frame.h"

namespace vrk::geometry {
namespace {

using testing::Near3;

TEST(TriangleFrame, RightHandedTriangleIsNotFlipped) {
  const TTriangleLocalCoordSystem f(TTriangle3d::Create({0, 0, 0}, {2, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(f.HasBeenFlipped());
  EXPECT_TRUE(Near3(f.XAxis(), {1, 0, 0}));
  EXPECT_TRUE(Near3(f.YAxis(), {0, 1, 0}));
  EXPECT_TRUE(Near3(f.ZAxis(), {0, 0, 1}));
  EXPECT_TRUE(Near3(f.LocalP1(), {2, 0, 0}));
  EXPECT_TRUE(Near3(f.LocalP2(), {0, 1, 0}));
  // Corner 2 has the same local x as corner 0, so the right angle sits at the left end of the
  // base.
  EXPECT_EQ(f.SourceTriShape(), TSourceTriShape::stsLeftRectangular);
  EXPECT_TRUE(Near3(f.BBMin(), {0, 0, 0}));
  EXPECT_TRUE(Near3(f.BBMax(), {2, 1, 0}));
}

// The edges (0, 1, 0) and (2, 0, 0) have the cross product (0, 0, -2). One negative component is
// an odd number, so corners 1 and 2 change places and the Z axis points up again. MasterTriangle()
// returns the corners in that new order.
TEST(TriangleFrame, OddNegativeNormalComponentsReverseTheCorners) {
  const TTriangleLocalCoordSystem f(TTriangle3d::Create({0, 0, 0}, {0, 1, 0}, {2, 0, 0}));
  EXPECT_TRUE(f.HasBeenFlipped());
  EXPECT_TRUE(Near3(f.MasterTriangle().FPoints[1], {2, 0, 0}));
  EXPECT_TRUE(Near3(f.MasterTriangle().FPoints[2], {0, 1, 0}));
  EXPECT_TRUE(Near3(f.ZAxis(), {0, 0, 1}));
}

// The base runs from x = 0 to x = 2, and the x of the third corner decides the shape: below 0, at
// 0, between, at 2, or above 2.
TEST(TriangleFrame, ShapesFollowTheThirdCorner) {
  struct Case {
    TVector3d P2;
    TSourceTriShape Shape;
  } cases[] = {
      {{-1, 1, 0}, TSourceTriShape::stsLeftSharp}, {{0, 1, 0}, TSourceTriShape::stsLeftRectangular},
      {{0.5, 1, 0}, TSourceTriShape::stsCommon},   {{2, 1, 0}, TSourceTriShape::stsRightRectangular},
      {{3, 1, 0}, TSourceTriShape::stsRightSharp},
  };
  for (const Case& c : cases) {
    const TTriangleLocalCoordSystem f(TTriangle3d::Create({0, 0, 0}, {2, 0, 0}, c.P2));
    EXPECT_EQ(f.SourceTriShape(), c.Shape) << c.P2[0];
    // The centroid is inside for every shape, a point past the far edge not.
    const TVector3d centroid = {(2 + c.P2[0]) / 3, 1.0 / 3, 0};
    EXPECT_TRUE(f.IsLCSPointInsideSourceTriangle(centroid)) << c.P2[0];
    // The apex is at height 1, so y = 1.5 above it lies outside for every shape.
    EXPECT_FALSE(f.IsLCSPointInsideSourceTriangle({c.P2[0], 1.5, 0})) << c.P2[0];
    EXPECT_FALSE(f.IsLCSPointInsideSourceTriangle({1, -0.1, 0})) << c.P2[0];
  }
}

TEST(TriangleFrame, CornersConvertExactlyAndRoundTrip) {
  const TTriangle3d t = TTriangle3d::Create({0.1, 0.7, 3.3}, {1.9, -2.2, 0.4}, {-0.3, 5, 1.7});
  const TTriangleLocalCoordSystem f(t);
  for (int i = 0; i < 3; ++i) {
    // The corners come from MasterTriangle() and not from t, because the local corners follow the
    // order after a possible flip.
    const TVector3d l = f.GlobalToLocal(f.MasterTriangle().FPoints[i]);
    EXPECT_EQ(l, f.GetLocalP(i));  // bit for bit, zeros included
    EXPECT_TRUE(Near3(f.LocalToGlobal(l), f.MasterTriangle().FPoints[i], 1e-14));
  }
  // These zeros define the frame and are compared exactly; a rounding residue here would tilt the
  // triangle out of its own plane.
  EXPECT_EQ(f.LocalP1()[1], 0);
  EXPECT_EQ(f.LocalP2()[2], 0);
  const TVector3d p = {0.5, 0.5, 0.5};
  EXPECT_TRUE(Near3(f.LocalToGlobal(f.GlobalToLocal(p)), p, 1e-14));
  EXPECT_THROW(f.GetLocalP(3), EGeometryRangeError);
}

// The point is P0 + s * edge1 + t * edge2 + d * normal, here 0.25 along X, 0.5 along Y and 3 above
// the plane. Exchanging the last two corners reverses the normal, so d becomes -3 while s and t
// change places. Unlike the frame class, the function keeps the orientation it is given.
TEST(TriangleFrame, LocalCoordinatesFollowTheTriangleAsPassed) {
  double d, s, t;
  TriangleLocalCoordinates({0.25, 0.5, 3}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, d, s, t);
  EXPECT_NEAR(d, 3, 1e-15);
  EXPECT_NEAR(s, 0.25, 1e-15);
  EXPECT_NEAR(t, 0.5, 1e-15);
  TriangleLocalCoordinates({0.25, 0.5, 3}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, d, s, t);
  EXPECT_NEAR(d, -3, 1e-15);
  EXPECT_NEAR(s, 0.5, 1e-15);
  EXPECT_NEAR(t, 0.25, 1e-15);
}

TEST(TriangleFrame, PointInTriangle3d) {
  const TTriangle3d t = TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  struct Case {
    TVector3d P;
    double Tol;
    // Points on corners and edges count as in: (0.5, 0.5, 0) lies on the hypotenuse. A point 1e-3
    // above the plane is out, being 1000 times the tolerance away.
    bool In, On;
  } cases[] = {
      {{0, 0, 0}, 1e-6, true, true},
      {{0.5, 0.5, 0}, 1e-6, true, true},
      {{1.0 / 3, 1.0 / 3, 0}, 1e-6, true, true},
      {{0.2, 0.2, 1e-3}, 1e-6, false, false},
      {{0.8, 0.8, 0}, 1e-6, false, false},
      {{-0.1, 0.5, 0}, 1e-6, false, false},
      {{0.5, 0, 0}, 1e-6, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointInTriangle3d(c.P, t, c.Tol), c.In) << c.P[0] << " " << c.P[1];
    EXPECT_EQ(IsPointOnTriangle(c.P, t, c.Tol), c.On) << c.P[0] << " " << c.P[1];
  }
}

TEST(Triangle3d, NormalIsAlwaysAUnitVector) {
  EXPECT_TRUE(Near3(TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}).Normal(), {0, 0, 1}));
  const double r14 = std::sqrt(14.0);
  // Three equal corners span no plane, and the fixed direction (1, 2, 3) / sqrt(14) is returned in
  // place of a division by zero length.
  EXPECT_TRUE(Near3(TTriangle3d::Create({1, 1, 1}, {1, 1, 1}, {1, 1, 1}).Normal(), {1 / r14, 2 / r14, 3 / r14}));
  // Collinear corners leave the normal free to turn around their line, so only unit length and
  // perpendicularity are checked.
  const TVector3d n = TTriangle3d::Create({0, 0, 0}, {1, 1, 0}, {2, 2, 0}).Normal();
  EXPECT_NEAR(Vector3dLength(n), 1, 1e-15);
  EXPECT_NEAR(Vector3dDot(n, {1, 1, 0}), 0, 1e-15);
  EXPECT_THROW(TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}).GetEdge(3), EGeometryError);
  // Edge 2 closes the triangle, from corner 2 back to corner 0.
  const TSegment3d e2 = TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}).GetEdge(2);
  EXPECT_TRUE(Near3(e2.Points[0], {0, 1, 0}));
  EXPECT_TRUE(Near3(e2.Points[1], {0, 0, 0}));
}

TEST(Segment3d, Measures) {
  TSegment3d s = TSegment3d::Create({0, 0, 0}, {3, 4, 12});
  // sqrt(9 + 16 + 144) = 13, and without z sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(s.Length(), 13);
  EXPECT_DOUBLE_EQ(s.Length2d(), 5);
  EXPECT_TRUE(Near3(s.MidPoint(), {1.5, 2, 6}));
  s.Translate({1, 1, 1});
  EXPECT_DOUBLE_EQ(s.Delta(2), 12);
  EXPECT_THROW(s.Delta(3), EGeometryRangeError);
}

TEST(DoubleAABB, ExpandScaleAndText) {
  TDoubleAABB box;
  // An impossible box holds nothing, so the first Expand must set both Min and Max to the point.
  box.InitializeAsImpossible();
  EXPECT_TRUE(box.IsInitializedAsImpossible(0));
  box.Expand(TVector3d{1, 2, 3});
  EXPECT_FALSE(box.IsInitializedAsImpossible(0));
  EXPECT_TRUE(Near3(box.Min, {1, 2, 3}));
  EXPECT_TRUE(Near3(box.Max, {1, 2, 3}));

  TDoubleAABB a = {{0, 0, 0}, {2, 2, 2}};
  TDoubleAABB b = a;
  // Scale works about the centre (1, 1, 1): the half size 1 doubles to 2 and gives -1 to 3.
  // ScaleAbsolute(1) moves each face out by 1 and reaches the same box.
  a.Scale(2);
  b.ScaleAbsolute(1);
  EXPECT_TRUE(Near3(a.Min, {-1, -1, -1}));
  EXPECT_TRUE(Near3(a.Max, {3, 3, 3}));
  EXPECT_TRUE(Near3(b.Min, {-1, -1, -1}));
  EXPECT_TRUE(Near3(b.Max, {3, 3, 3}));
  EXPECT_TRUE(a.IsPointInside({3, 0, 3}, 0));
  // The point is 0.1 beyond the face at x = 3, more than 0.01 but less than 0.2.
  EXPECT_FALSE(a.IsPointInside({3.1, 0, 0}, 0.01));
  EXPECT_TRUE(a.IsPointInside({3.1, 0, 0}, 0.2));
  EXPECT_TRUE(a.Contains(TDoubleAABB{{0, 0, 0}, {1, 1, 1}}, 0));
  // 2 * (1 * 2 + 2 * 3 + 1 * 3) = 22. The extra parentheses keep the macro from splitting its
  // arguments at the commas inside the braces.
  EXPECT_DOUBLE_EQ((TDoubleAABB{{0, 0, 0}, {1, 2, 3}}).BoxTotalSurfaceArea(), 22);
  EXPECT_EQ((TDoubleAABB{{0, 0.5, 0}, {1, 2, 3}}).ToString(), "min: (0.00; 0.50; 0.00) max: (1.00; 2.00; 3.00)");
}

}  // namespace
}  // namespace vrk::geometry
