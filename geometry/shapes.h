#pragma once
// Value records of segments, triangles and axis-aligned boxes in 3D. All are
// trivially copyable; operations that take an index test it and raise
// EGeometryRangeError / EGeometryError naming the index.

#include <string>

#include "geometry/vector_geometry.h"

namespace vrk::geometry {

struct TSegment3d {
  TVector3d Points[2];

  static TSegment3d Create(const TVector3d& p0, const TVector3d& p1) { return {{p0, p1}}; }
  // Adds "delta" to both ends.
  void Translate(const TVector3d& delta);
  // Points[1][i] - Points[0][i] for i = 0..2; other indices raise
  // EGeometryRangeError.
  double Delta(int i) const;
  double Length() const;
  double Length2d() const;  // the XY part only
  TVector3d MidPoint() const;
};

// The corners P0, P1, P2 in this order.
struct TTriangle3d {
  TVector3d FPoints[3];

  static TTriangle3d Create(const TVector3d& p0, const TVector3d& p1, const TVector3d& p2) { return {{p0, p1, p2}}; }
  // Corner i (0..2); other indices raise EGeometryRangeError.
  const TVector3d& GetPoint(int i) const;
  // Edge 0 = (P0, P1), 1 = (P1, P2), 2 = (P2, P0); other indices raise
  // EGeometryError "Cannot return triangle edge %d".
  TSegment3d GetEdge(int i) const;
  std::string AsText() const;         // "(%s; %s; %s)" of Vector3dAsText
  std::string AsTextEnglish() const;  // the same with the decimal point
  // The unit right-handed normal Cross(P1 - P0, P2 - P0). A point-like
  // triangle gives (1, 2, 3) normalised; a line-like one a unit vector
  // perpendicular to its line. Raises EGeometryError "Unable to determine a
  // normal of a line-like triangle." when no perpendicular is found.
  TVector3d Normal() const;
};

// An axis-aligned box: min corner, max corner.
struct TDoubleAABB {
  TVector3d Min;
  TVector3d Max;

  // Min = (1e300, ...), Max = (-1e300, ...): an empty box ready for Expand.
  void InitializeAsImpossible();
  void Expand(const TVector3d& point);
  void Expand(const TDoubleAABB& other);
  // Faces count as inside; each comparison uses epsilon "tolerance".
  bool IsPointInside(const TVector3d& point, double tolerance) const;
  bool Contains(const TDoubleAABB& other, double tolerance) const;
  // Min above max on an axis (epsilon "tolerance"), or any bound of
  // magnitude 1e300 or more.
  bool IsInitializedAsImpossible(double tolerance) const;
  // Scales about the centre by "factor".
  void Scale(double factor);
  // Widens every side by "increase".
  void ScaleAbsolute(double increase);
  double BoxTotalSurfaceArea() const;
  // FormatDot of "min: (%f; %f; %f) max: (%f; %f; %f)" (two decimals).
  std::string ToString() const;
};

}  // namespace vrk::geometry
