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
    throw EGeometryRangeError("Invalid index " + std::to_string(i) +
                              " for TSegment3d.Delta. Must be 0 to 2.");
  return Points[1][i] - Points[0][i];
}

double TSegment3d::Length() const {
  return std::sqrt(Delta(0) * Delta(0) + Delta(1) * Delta(1) + Delta(2) * Delta(2));
}

double TSegment3d::Length2d() const { return std::sqrt(Delta(0) * Delta(0) + Delta(1) * Delta(1)); }

TVector3d TSegment3d::MidPoint() const {
  return Vector3dScale(Vector3dAdd(Points[0], Points[1]), 0.5);
}

const TVector3d& TTriangle3d::GetPoint(int i) const {
  if (i < 0 || i > 2)
    throw EGeometryRangeError("Invalid point index: " + std::to_string(i));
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
  return "(" + Vector3dAsText(FPoints[0]) + "; " + Vector3dAsText(FPoints[1]) + "; " +
         Vector3dAsText(FPoints[2]) + ")";
}

std::string TTriangle3d::AsTextEnglish() const {
  return "(" + Vector3dAsTextEnglish(FPoints[0]) + "; " + Vector3dAsTextEnglish(FPoints[1]) +
         "; " + Vector3dAsTextEnglish(FPoints[2]) + ")";
}

TVector3d TTriangle3d::Normal() const {
  const TVector3d e1 = Vector3dSubtract(FPoints[1], FPoints[0]);
  const TVector3d e2 = Vector3dSubtract(FPoints[2], FPoints[0]);
  TVector3d n = Vector3dCross(e1, e2);
  if (Vector3dLength(n) >= 1e-12) return Vector3dNormalize(n);
  const bool short1 = Vector3dLength(e1) < 1e-12;
  const bool short2 = Vector3dLength(e2) < 1e-12;
  if (short1 && short2) return Vector3dNormalize({1, 2, 3});
  const TVector3d e = short1 ? e2 : e1;
  const double d = Vector3dLength(e);
  TVector3d b = {5 * d, 2 * d, d};
  int counter = 0;
  for (;;) {
    n = Vector3dCross(e, b);
    if (Vector3dLength(n) >= 1e-12) break;
    ++counter;
    if (counter > 10000)
      throw EGeometryError("Unable to determine a normal of a line-like triangle.");
    b = Vector3dScale(Vector3dNormalize({std::sin(counter / 2.0), std::sin(counter / 3.0),
                                         std::sin(counter / 5.0)}),
                      100 * d);
  }
  return Vector3dNormalize(n);
}

void TDoubleAABB::InitializeAsImpossible() {
  min = {1e300, 1e300, 1e300};
  max = {-1e300, -1e300, -1e300};
}

void TDoubleAABB::Expand(const TVector3d& point) {
  for (int i = 0; i < 3; ++i) {
    if (point[i] < min[i]) min[i] = point[i];
    if (point[i] > max[i]) max[i] = point[i];
  }
}

void TDoubleAABB::Expand(const TDoubleAABB& other) {
  for (int i = 0; i < 3; ++i) {
    if (other.min[i] < min[i]) min[i] = other.min[i];
    if (other.max[i] > max[i]) max[i] = other.max[i];
  }
}

bool TDoubleAABB::IsPointInside(const TVector3d& point, double tolerance) const {
  for (int i = 0; i < 3; ++i) {
    if (CompareValue(point[i], min[i], tolerance) < 0) return false;
    if (CompareValue(point[i], max[i], tolerance) > 0) return false;
  }
  return true;
}

bool TDoubleAABB::Contains(const TDoubleAABB& other, double tolerance) const {
  return IsPointInside(other.min, tolerance) && IsPointInside(other.max, tolerance);
}

bool TDoubleAABB::IsInitializedAsImpossible(double tolerance) const {
  for (int i = 0; i < 3; ++i) {
    if (CompareValue(min[i], max[i], tolerance) > 0) return true;
    if (std::fabs(min[i]) >= 1e300 || std::fabs(max[i]) >= 1e300) return true;
  }
  return false;
}

void TDoubleAABB::Scale(double factor) {
  const TVector3d c = Vector3dScale(Vector3dAdd(min, max), 0.5);
  const TVector3d h = Vector3dScale(Vector3dSubtract(max, min), factor * 0.5);
  min = Vector3dSubtract(c, h);
  max = Vector3dAdd(c, h);
}

void TDoubleAABB::ScaleAbsolute(double increase) {
  for (int i = 0; i < 3; ++i) {
    min[i] -= increase;
    max[i] += increase;
  }
}

double TDoubleAABB::BoxTotalSurfaceArea() const {
  const double dx = std::fabs(max[0] - min[0]);
  const double dy = std::fabs(max[1] - min[1]);
  const double dz = std::fabs(max[2] - min[2]);
  return 2 * (dx * dy + dx * dz + dy * dz);
}

std::string TDoubleAABB::ToString() const {
  return runtime::FormatDot("min: (%f; %f; %f) max: (%f; %f; %f)",
                            {min[0], min[1], min[2], max[0], max[1], max[2]});
}

}  // namespace vrk::geometry
