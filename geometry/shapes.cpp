/*
 * Does the arithmetic of segments, triangles and axis-aligned boxes on plain coordinate values. A
 * box is normally collected by starting from the impossible state and calling Expand, and
 * IsInitializedAsImpossible tells whether it is still empty. The triangle normal has fallbacks for
 * degenerate corners, so it returns a unit vector or raises an error.
 */
#include "geometry/shapes.h"

#include <cmath>

#include "geometry/geometry_errors.h"
#include "runtime/format.h"

namespace vrk::geometry {

void TSegment3d::Translate(const TVector3d& delta) {
  Points[0] = Vector3dAdd(Points[0], delta);
  Points[1] = Vector3dAdd(Points[1], delta);
}

double TSegment3d::Delta(int i) const {
  if (i < 0 || i > 2)
    throw EGeometryRangeError("Invalid index " + std::to_string(i) + " for TSegment3d.Delta. Must be 0 to 2.");
  return Points[1][i] - Points[0][i];
}

double TSegment3d::Length() const { return std::sqrt(Delta(0) * Delta(0) + Delta(1) * Delta(1) + Delta(2) * Delta(2)); }

double TSegment3d::Length2d() const { return std::sqrt(Delta(0) * Delta(0) + Delta(1) * Delta(1)); }

TVector3d TSegment3d::MidPoint() const { return Vector3dScale(Vector3dAdd(Points[0], Points[1]), 0.5); }

const TVector3d& TTriangle3d::GetPoint(int i) const {
  if (i < 0 || i > 2) throw EGeometryRangeError("Invalid point index: " + std::to_string(i));
  return FPoints[i];
}

TSegment3d TTriangle3d::GetEdge(int i) const {
  switch (i) {
    case 0: return TSegment3d::Create(FPoints[0], FPoints[1]);
    case 1: return TSegment3d::Create(FPoints[1], FPoints[2]);
    case 2: return TSegment3d::Create(FPoints[2], FPoints[0]);
  }
  throw EGeometryError("Cannot return triangle edge " + std::to_string(i));
}

std::string TTriangle3d::AsText() const {
  return "(" + Vector3dAsText(FPoints[0]) + "; " + Vector3dAsText(FPoints[1]) + "; " + Vector3dAsText(FPoints[2]) + ")";
}

std::string TTriangle3d::AsTextEnglish() const {
  return "(" + Vector3dAsTextEnglish(FPoints[0]) + "; " + Vector3dAsTextEnglish(FPoints[1]) + "; " +
         Vector3dAsTextEnglish(FPoints[2]) + ")";
}

TVector3d TTriangle3d::Normal() const {
  const TVector3d e1 = Vector3dSubtract(FPoints[1], FPoints[0]);
  const TVector3d e2 = Vector3dSubtract(FPoints[2], FPoints[0]);
  TVector3d n = Vector3dCross(e1, e2);
  // The length of the cross product is twice the triangle's area, so this limit is on area and not
  // on edge length.
  if (Vector3dLength(n) >= 1e-12) return Vector3dNormalize(n);
  const bool short1 = Vector3dLength(e1) < 1e-12;
  const bool short2 = Vector3dLength(e2) < 1e-12;
  if (short1 && short2) return Vector3dNormalize({1, 2, 3});
  // At least one edge has length here, and it gives the direction of the line.
  const TVector3d e = short1 ? e2 : e1;
  const double d = Vector3dLength(e);
  // The trial vector grows with the edge. For e = (1, 0, 0) it is (5, 2, 1) and the cross product
  // is (0, -1, 2), perpendicular to e. Only an edge nearly parallel to the trial, or a very short
  // one, reaches the retries.
  TVector3d b = {5 * d, 2 * d, d};
  int counter = 0;
  for (;;) {
    n = Vector3dCross(e, b);
    if (Vector3dLength(n) >= 1e-12) break;
    // Counting comes before the sines because a counter of 0 would give a zero vector, which has
    // no direction to normalise.
    ++counter;
    if (counter > 10000) throw EGeometryError("Unable to determine a normal of a line-like triangle.");
    b = Vector3dScale(Vector3dNormalize({std::sin(counter / 2.0), std::sin(counter / 3.0), std::sin(counter / 5.0)}),
                      100 * d);
  }
  return Vector3dNormalize(n);
}

void TDoubleAABB::InitializeAsImpossible() {
  // The bounds are reversed so that the first point replaces both: after expanding by (1, 2, 3),
  // Min and Max are both (1, 2, 3).
  Min = {1e300, 1e300, 1e300};
  Max = {-1e300, -1e300, -1e300};
}

void TDoubleAABB::Expand(const TVector3d& point) {
  for (int i = 0; i < 3; ++i) {
    if (point[i] < Min[i]) Min[i] = point[i];
    // Not an else branch, since the first point put into an empty box must set both bounds.
    if (point[i] > Max[i]) Max[i] = point[i];
  }
}

void TDoubleAABB::Expand(const TDoubleAABB& other) {
  for (int i = 0; i < 3; ++i) {
    // An impossible box as "other" changes nothing, as its bounds never pass these tests against
    // ordinary ones.
    if (other.Min[i] < Min[i]) Min[i] = other.Min[i];
    if (other.Max[i] > Max[i]) Max[i] = other.Max[i];
  }
}

bool TDoubleAABB::IsPointInside(const TVector3d& point, double tolerance) const {
  for (int i = 0; i < 3; ++i) {
    if (CompareValue(point[i], Min[i], tolerance) < 0) return false;
    if (CompareValue(point[i], Max[i], tolerance) > 0) return false;
  }
  return true;
}

bool TDoubleAABB::Contains(const TDoubleAABB& other, double tolerance) const {
  // Testing two corners is enough because the sides are parallel to the axes.
  return IsPointInside(other.Min, tolerance) && IsPointInside(other.Max, tolerance);
}

bool TDoubleAABB::IsInitializedAsImpossible(double tolerance) const {
  for (int i = 0; i < 3; ++i) {
    // A flat box, with min equal to max, is not impossible.
    if (CompareValue(Min[i], Max[i], tolerance) > 0) return true;
    if (std::fabs(Min[i]) >= 1e300 || std::fabs(Max[i]) >= 1e300) return true;
  }
  return false;
}

void TDoubleAABB::Scale(double factor) {
  const TVector3d c = Vector3dScale(Vector3dAdd(Min, Max), 0.5);
  // Half the new size: an axis from 2 to 6 scaled by 2 has centre 4 and half size 4, giving 0 to
  // 8. A negative factor swaps Min and Max.
  const TVector3d h = Vector3dScale(Vector3dSubtract(Max, Min), factor * 0.5);
  Min = Vector3dSubtract(c, h);
  Max = Vector3dAdd(c, h);
}

void TDoubleAABB::ScaleAbsolute(double increase) {
  for (int i = 0; i < 3; ++i) {
    // Each dimension grows by twice the increase; a negative value beyond half the size leaves Min
    // above Max.
    Min[i] -= increase;
    Max[i] += increase;
  }
}

double TDoubleAABB::BoxTotalSurfaceArea() const {
  const double dx = std::fabs(Max[0] - Min[0]);
  const double dy = std::fabs(Max[1] - Min[1]);
  const double dz = std::fabs(Max[2] - Min[2]);
  // Both sides of a flat box count, so 2 by 3 by 0 gives 12.
  return 2 * (dx * dy + dx * dz + dy * dz);
}

std::string TDoubleAABB::ToString() const {
  return runtime::FormatDot("min: (%f; %f; %f) max: (%f; %f; %f)", {Min[0], Min[1], Min[2], Max[0], Max[1], Max[2]});
}

}  // namespace vrk::geometry
