#pragma once
// The local frame of a triangle: a right-handed frame in which the triangle
// lies in the XY plane with its first corner at the origin and its first
// edge along +X. When the triangle's normal has an odd number of negative
// components the corner order is reversed (P0, P2, P1) before the frame is
// built and HasBeenFlipped() reports it. A frame is read-only after
// construction and may be shared by readers on several threads.

#include <string>

#include "geometry/matrix.h"
#include "geometry/shapes.h"

namespace vrk::geometry {

// Where the third local corner lies relative to the base FP0-FP1.
enum class TSourceTriShape { stsLeftSharp, stsLeftRectangular, stsCommon, stsRightRectangular, stsRightSharp };

class TTriangleLocalCoordSystem {
 public:
  explicit TTriangleLocalCoordSystem(const TTriangle3d& triangle);

  // Global to local; a position bit for bit equal to corner i of the master
  // triangle gives exactly GetLocalP(i).
  TVector3d GlobalToLocal(const TVector3d& position) const;
  TSegment3d GlobalToLocal(const TSegment3d& segment) const;
  TTriangle3d GlobalToLocal(const TTriangle3d& triangle) const;
  TVector3d LocalToGlobal(const TVector3d& vector) const;
  TSegment3d LocalToGlobal(const TSegment3d& segment) const;
  TTriangle3d LocalToGlobal(const TTriangle3d& triangle) const;

  // Local corner i (0..2); other indices raise EGeometryRangeError
  // "Invalid point index: %d".
  const TVector3d& GetLocalP(int i) const;
  // Edge i of the local triangle (FP0, FP1, FP2).
  TSegment3d GetLocalEdge(int i) const;
  // The local point (Z ignored) lies inside the triangle, with 1e-12 slack.
  bool IsLCSPointInsideSourceTriangle(const TVector3d& point) const;
  // "P0: %s; P1: %s; P2: %s; Origin: %s; XAxis: %s; YAxis:%s; ZAxis: %s".
  std::string AsText() const;

  const TMatrix4d& GlobalToLocalMatrix() const { return FGlobalToLocalMatrix; }
  const TMatrix4d& LocalToGlobalMatrix() const { return FLocalToGlobalMatrix; }
  const TVector3d& GlobalOrigin() const { return FOrigin; }
  const TVector3d& LocalP0() const { return FP0; }
  const TVector3d& LocalP1() const { return FP1; }
  const TVector3d& LocalP2() const { return FP2; }
  const TVector3d& BBMin() const { return FBBMin; }
  const TVector3d& BBMax() const { return FBBMax; }
  const TTriangle3d& MasterTriangle() const { return FMasterTriangle; }
  bool HasBeenFlipped() const { return FHasBeenFlipped; }
  TSourceTriShape SourceTriShape() const { return FSourceTriShape; }
  const TVector3d& XAxis() const { return FXAxis; }
  const TVector3d& YAxis() const { return FYAxis; }
  const TVector3d& ZAxis() const { return FZAxis; }

 private:
  bool FInitialized = false;
  TTriangle3d FMasterTriangle;
  TVector3d FOrigin;
  TVector3d FXAxis, FYAxis, FZAxis;
  TVector3d FP0, FP1, FP2;
  TVector3d FBBMin, FBBMax;
  TSourceTriShape FSourceTriShape = TSourceTriShape::stsCommon;
  TMatrix4d FGlobalToLocalMatrix;
  TMatrix4d FLocalToGlobalMatrix;
  bool FHasBeenFlipped = false;
};

// Local point P lies on or below segment AB (with 1e-12 slack) inside its X
// range. Raises EGeometryError for a vertical segment.
bool IsLCSPointBelowSegment(const TVector3d& p, const TVector3d& a, const TVector3d& b);

// Signed distance of P from the triangle's plane (along the normal of the
// triangle as passed in) and the in-plane weights S of its second and T of
// its third corner.
void TriangleLocalCoordinatesWith(const TVector3d& p, const TTriangleLocalCoordSystem& frame, double& distance,
                                  double& s, double& t);
void TriangleLocalCoordinates(const TVector3d& p, const TVector3d& p0, const TVector3d& p1, const TVector3d& p2,
                              double& distance, double& s, double& t);
// P in the plane of the triangle (within tol) and inside it.
bool IsPointInTriangle3d(const TVector3d& p, const TTriangle3d& triangle, double tol);
// IsPointInTriangle3d, or P near one of the three edges (tol).
bool IsPointOnTriangle(const TVector3d& p, const TTriangle3d& triangle, double tol);

}  // namespace vrk::geometry
