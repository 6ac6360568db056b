/*
 * Builds an orthonormal frame on a triangle and answers point questions in it, where the triangle
 * is flat in z = 0 and its first edge runs along +X. The constructor may swap two corners, and
 * later results that depend on corner order or normal direction must consult the flip flag. It
 * also sorts the triangle into a shape class, which the inside test uses to combine two simple
 * below-an-edge checks. The free functions at the end give plane distance, corner weights and
 * containment, partly through the frame and partly with a basis of their own.
 */
#include "geometry/triangle_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/geometry_errors.h"

namespace vrk::geometry {

namespace {
// Compares bytes, so 0.0 and -0.0 count as different; such a position simply goes through the
// matrix instead.
bool BitEqual(const TVector3d& a, const TVector3d& b) {
  return std::memcmp(a.data(), b.data(), sizeof(TVector3d)) == 0;
}
}  // namespace

TTriangleLocalCoordSystem::TTriangleLocalCoordSystem(const TTriangle3d& triangle) {
  FInitialized = false;
  FHasBeenFlipped = false;
  const TVector3d n = triangle.Normal();
  int negatives = 0;
  // Components within 1e-12 of zero are noise and do not count. A normal of (0, 0, -1) has one
  // negative and is flipped; one with two negatives is kept.
  for (double c : n)
    if (std::fabs(c) > 1e-12 && c < 0) ++negatives;
  FMasterTriangle = triangle;
  if (negatives % 2 == 1) {
    // From here on index 1 means the caller's third corner and index 2 the caller's second.
    FMasterTriangle = TTriangle3d::Create(triangle.FPoints[0], triangle.FPoints[2], triangle.FPoints[1]);
    FHasBeenFlipped = true;
  }
  const TVector3d& p0 = FMasterTriangle.FPoints[0];
  const TVector3d& p1 = FMasterTriangle.FPoints[1];
  const TVector3d& p2 = FMasterTriangle.FPoints[2];

  const TVector3d d = Vector3dSubtract(p1, p0);
  FXAxis = Vector3dLength(d) < 1e-12 ? TVector3d{1, 0, 0} : Vector3dNormalize(d);
  // The fallbacks keep the axes defined for collapsed triangles. With all corners on the X axis, e
  // is parallel to FXAxis and z is zero; crossing with (1, 0, 0) is zero again, and (0, 1, 0)
  // finally gives z = (0, 0, 1).
  TVector3d e = Vector3dSubtract(p2, p0);
  if (Vector3dLength(e) < 1e-12) e = Vector3dCross(FXAxis, {0, 0, 1});
  if (Vector3dLength(e) < 1e-12) e = Vector3dCross(FXAxis, {0, 1, 0});
  TVector3d z = Vector3dCross(FXAxis, e);
  if (Vector3dLength(z) < 1e-12) z = Vector3dCross(FXAxis, {1, 0, 0});
  if (Vector3dLength(z) < 1e-12) z = Vector3dCross(FXAxis, {0, 1, 0});
  FZAxis = Vector3dNormalize(z);
  // Z comes from X cross e, so this Y axis points to the side of the third corner and its local Y
  // is not negative. The bounding box below relies on that.
  FYAxis = Vector3dNormalize(Vector3dCross(FZAxis, FXAxis));
  FOrigin = p0;

  // Points are row vectors here: the axes fill the rows and the origin sits in the last row.
  FLocalToGlobalMatrix = {{{FXAxis[0], FXAxis[1], FXAxis[2], 0},
                           {FYAxis[0], FYAxis[1], FYAxis[2], 0},
                           {FZAxis[0], FZAxis[1], FZAxis[2], 0},
                           {FOrigin[0], FOrigin[1], FOrigin[2], 1}}};
  FGlobalToLocalMatrix = FLocalToGlobalMatrix;
  Matrix4dInvert(FGlobalToLocalMatrix);  // orthonormal axes: never singular

  // FInitialized must still be false here. Otherwise GlobalToLocal would recognise p1 as a corner
  // and hand back FP1 before it has a value.
  FP1 = GlobalToLocal(p1);
  FP2 = GlobalToLocal(p2);
  FP0 = {0, 0, 0};
  // Removes rounding residue, so the base lies exactly on the X axis and all corners exactly in z
  // = 0.
  FP1[1] = 0;
  FP1[2] = 0;
  FP2[2] = 0;

  FBBMin = {std::min(FP2[0], 0.0), 0, 0};
  FBBMax = {std::max(FP1[0], FP2[0]), FP2[1], 0};

  // With the base from 0 to 4, a third corner at x = -1 is left sharp, 0 left rectangular, 2
  // common, 4 right rectangular and 5 right sharp.
  if (std::fabs(FP2[0]) < 1e-12)
    FSourceTriShape = TSourceTriShape::stsLeftRectangular;
  else if (std::fabs(FP2[0] - FP1[0]) < 1e-12)
    FSourceTriShape = TSourceTriShape::stsRightRectangular;
  else if (FP2[0] < 0)
    FSourceTriShape = TSourceTriShape::stsLeftSharp;
  else if (FP2[0] > FP1[0])
    FSourceTriShape = TSourceTriShape::stsRightSharp;
  else
    FSourceTriShape = TSourceTriShape::stsCommon;
  FInitialized = true;
}

TVector3d TTriangleLocalCoordSystem::GlobalToLocal(const TVector3d& position) const {
  if (FInitialized)
    for (int i = 0; i < 3; ++i)
      if (BitEqual(position, FMasterTriangle.FPoints[i])) return GetLocalP(i);
  return Vector3dTransform(position, FGlobalToLocalMatrix);
}

TSegment3d TTriangleLocalCoordSystem::GlobalToLocal(const TSegment3d& s) const {
  return TSegment3d::Create(GlobalToLocal(s.Points[0]), GlobalToLocal(s.Points[1]));
}

TTriangle3d TTriangleLocalCoordSystem::GlobalToLocal(const TTriangle3d& t) const {
  return TTriangle3d::Create(GlobalToLocal(t.FPoints[0]), GlobalToLocal(t.FPoints[1]), GlobalToLocal(t.FPoints[2]));
}

// There is no shortcut for corners in this direction, so a corner taken to local and back may
// differ in its last bits.
TVector3d TTriangleLocalCoordSystem::LocalToGlobal(const TVector3d& v) const {
  return Vector3dTransform(v, FLocalToGlobalMatrix);
}

TSegment3d TTriangleLocalCoordSystem::LocalToGlobal(const TSegment3d& s) const {
  return TSegment3d::Create(LocalToGlobal(s.Points[0]), LocalToGlobal(s.Points[1]));
}

TTriangle3d TTriangleLocalCoordSystem::LocalToGlobal(const TTriangle3d& t) const {
  return TTriangle3d::Create(LocalToGlobal(t.FPoints[0]), LocalToGlobal(t.FPoints[1]), LocalToGlobal(t.FPoints[2]));
}

const TVector3d& TTriangleLocalCoordSystem::GetLocalP(int i) const {
  switch (i) {
    case 0: return FP0;
    case 1: return FP1;
    case 2: return FP2;
  }
  throw EGeometryRangeError("Invalid point index: " + std::to_string(i));
}

TSegment3d TTriangleLocalCoordSystem::GetLocalEdge(int i) const {
  return TTriangle3d::Create(FP0, FP1, FP2).GetEdge(i);
}

bool IsLCSPointBelowSegment(const TVector3d& p, const TVector3d& a, const TVector3d& b) {
  if (std::fabs(a[0] - b[0]) < 1e-12)
    throw EGeometryError("IsLCSPointBelowSegment cannot be called for perfectly vertical segments.");
  // For a = (0, 0), b = (2, 2) and p = (1, 0.5) the segment is at height 1 over p, so p is below.
  // A point outside the X range is not below, whatever its height.
  return std::min(a[0], b[0]) - 1e-12 <= p[0] && p[0] <= std::max(a[0], b[0]) + 1e-12 &&
         p[1] <= (a[1] - b[1]) / (a[0] - b[0]) * (p[0] - a[0]) + a[1] + 1e-12;
}

bool TTriangleLocalCoordSystem::IsLCSPointInsideSourceTriangle(const TVector3d& p) const {
  for (int i = 0; i < 2; ++i)
    if (p[i] <= FBBMin[i] - 1e-12 || p[i] >= FBBMax[i] + 1e-12) return false;
  // A rectangular shape has one vertical side, for which the helper would raise, so that side is
  // skipped and the bounding box alone limits it.
  const bool r1 = FSourceTriShape == TSourceTriShape::stsLeftRectangular ? false : IsLCSPointBelowSegment(p, FP0, FP2);
  const bool r2 = FSourceTriShape == TSourceTriShape::stsRightRectangular ? false : IsLCSPointBelowSegment(p, FP1, FP2);
  // In a sharp shape the third corner overhangs the base, and the area under the nearer side lies
  // outside. With base 0 to 4 and third corner (-2, 2), the point (-1, 1.2) is under the far side
  // (1.67) but above the near one (1), hence inside.
  switch (FSourceTriShape) {
    case TSourceTriShape::stsLeftSharp: return r2 && !r1;
    case TSourceTriShape::stsLeftRectangular: return r2;
    case TSourceTriShape::stsCommon: return r1 || r2;
    case TSourceTriShape::stsRightRectangular: return r1;
    case TSourceTriShape::stsRightSharp: return r1 && !r2;
  }
  throw EGeometryError("Source tri shape is unknown.");
}

std::string TTriangleLocalCoordSystem::AsText() const {
  return "P0: " + Vector3dAsText(FP0) + "; P1: " + Vector3dAsText(FP1) + "; P2: " + Vector3dAsText(FP2) +
         "; Origin: " + Vector3dAsText(FOrigin) + "; XAxis: " + Vector3dAsText(FXAxis) +
         "; YAxis:" + Vector3dAsText(FYAxis) + "; ZAxis: " + Vector3dAsText(FZAxis);
}

void TriangleLocalCoordinatesWith(const TVector3d& p, const TTriangleLocalCoordSystem& frame, double& distance,
                                  double& s, double& t) {
  const TVector3d l = frame.GlobalToLocal(p);
  distance = frame.HasBeenFlipped() ? -l[2] : l[2];
  const double x1 = frame.LocalP1()[0];
  const double x2 = frame.LocalP2()[0];
  const double y2 = frame.LocalP2()[1];
  double ss = 0, tt = 0;
  // Solves l = ss * P1 + tt * P2. For P1 = (4, 0), P2 = (1, 2) and l = (2.5, 1), tt = 4 / 8 and ss
  // = (5 - 1) / 8, both 0.5. A triangle without area leaves both weights at 0.
  if (std::fabs(y2 * x1) > 1e-12) {
    tt = l[1] * x1 / (y2 * x1);
    ss = (l[0] * y2 - l[1] * x2) / (y2 * x1);
  }
  if (frame.HasBeenFlipped()) {
    s = tt;
    t = ss;
  } else {
    s = ss;
    t = tt;
  }
}

void TriangleLocalCoordinates(const TVector3d& p, const TVector3d& p0, const TVector3d& p1, const TVector3d& p2,
                              double& distance, double& s, double& t) {
  const TTriangleLocalCoordSystem frame(TTriangle3d::Create(p0, p1, p2));
  TriangleLocalCoordinatesWith(p, frame, distance, s, t);
}

// Raises for coinciding first corners or collinear corners, because the basis cannot be
// normalised.
bool IsPointInTriangle3d(const TVector3d& p, const TTriangle3d& triangle, double tol) {
  const TVector3d& p0 = triangle.FPoints[0];
  const TVector3d& p1 = triangle.FPoints[1];
  const TVector3d& p2 = triangle.FPoints[2];
  const TVector3d u = Vector3dNormalize(Vector3dSubtract(p1, p0));
  const TVector3d n = Vector3dUnitCross(u, Vector3dSubtract(p2, p0));
  const TVector3d d = Vector3dSubtract(p, p0);
  if (!SameValue(Vector3dDot(d, n), 0.0, tol)) return false;
  const TVector3d v = Vector3dCross(n, u);
  const double px = Vector3dDot(d, u);
  const double py = Vector3dDot(d, v);
  if (CompareValue(py, 0.0, 1e-12) < 0) return false;
  const TVector2d a = {0, 0};
  const TVector2d b = {Vector3dDot(Vector3dSubtract(p1, p0), u), 0};
  const TVector2d c = {Vector3dDot(Vector3dSubtract(p2, p0), u), Vector3dDot(Vector3dSubtract(p2, p0), v)};
  auto below = [&](const TVector2d& e, const TVector2d& f) {
    if (SameValue(e[0], f[0], 1e-12)) return false;
    const double lo = std::min(e[0], f[0]);
    const double hi = std::max(e[0], f[0]);
    if (CompareValue(px, lo, 1e-12) < 0 || CompareValue(px, hi, 1e-12) > 0) return false;
    const double y = (e[1] - f[1]) / (e[0] - f[0]) * px + (e[0] * f[1] - e[1] * f[0]) / (e[0] - f[0]);
    return CompareValue(y, py, 1e-12) >= 0 && CompareValue(py, 0.0, 1e-12) >= 0;
  };
  // Beyond the base, p must be under exactly one side. For b = (4, 0) and c = (6, 2), p = (5, 1.2)
  // is under a-c (1.67) but not b-c (1) and is inside; at (5, 0.5) it is under both and outside.
  const bool m1 = below(a, c);
  if (m1 && CompareValue(px, 0.0, 1e-12) >= 0 && CompareValue(px, b[0], 1e-12) <= 0) return true;
  return m1 != below(b, c);
}

// The edge tests add a band of width tol around the outline, where the inside test allows only
// 1e-12 within the plane.
bool IsPointOnTriangle(const TVector3d& p, const TTriangle3d& triangle, double tol) {
  const TVector3d* c = triangle.FPoints;
  return IsPointInTriangle3d(p, triangle, tol) || IsPointNearSegment3d(p, c[0], c[1], tol) ||
         IsPointNearSegment3d(p, c[1], c[2], tol) || IsPointNearSegment3d(p, c[0], c[2], tol);
}

}  // namespace vrk::geometry
