#pragma once
// Points clipped against a source triangle in its local frame (z = 0 plane,
// corners GetLocalP(0..2)). A clipped point remembers where it was given and
// which source corners and edges lie within the merge tolerance; its clip
// type summarises the flags, and the Ensure... operations cut an ambiguous
// point down to one reading.
//
// Numbering: source corner k is GetLocalP(k); source edge k runs from corner
// k to corner (k + 1) mod 3; position t on edge k is 0 at corner k and 1 at
// the next corner.

#include <string>
#include <type_traits>
#include <vector>

#include "geometry/geometry_errors.h"
#include "geometry/shapes.h"

namespace vrk::geometry {

class TTriangleLocalCoordSystem;

enum class TClipType {
  ctUnclipped,                    // touches nothing
  ctVertex,                       // one source corner
  ctEdge,                         // one source edge
  ctTwoEdges,                     // two edges, no corner
  ctEdgeAndVertex,                // one edge and one corner
  ctUnsupportedAmbiguousClipping  // a combination that is not resolved
};

// ctUnclipped, ctVertex, ctEdge.
bool IsUnambiguousClipType(TClipType type);
// ctTwoEdges, ctEdgeAndVertex, ctUnsupportedAmbiguousClipping.
bool IsAmbiguousClipType(TClipType type);
// ctVertex, ctEdge.
bool IsOnBoundaryClipType(TClipType type);

class EClippedPoint : public EGeometryError {
 public:
  using EGeometryError::EGeometryError;
};
// Raised by CalculateClipType; the message holds one "%s" for the point's
// position, which ClipPointToSourceTriangle fills before passing it on as an
// EClippedPoint.
class EClippedPointWithPosition : public EClippedPoint {
 public:
  using EClippedPoint::EClippedPoint;
};
class EClippedPointList : public EGeometryError {
 public:
  using EGeometryError::EGeometryError;
};

// The raise switch: when on, a point near two distinct source corners or
// near all three edges is an error instead of an unsupported clipping. Set
// once at start-up from the hidden toggle
// "3DX_RAISE_ON_UNSUPPORTED_TRITRI_SITUATION"; off by default.
void SetRaiseOnUnsupportedTriTriSituation(bool raise);
bool RaiseOnUnsupportedTriTriSituation();

struct TClippedPoint {
  TVector3d FUnclippedPoint;
  TClipType FClipType;
  bool ClipsToSourceVertex[3];
  TVector3d ClippedPositionOnVertex[3];
  bool ClipsToSourceEdge[3];
  double ParametricPositionOnSourceEdge[3];
  TVector3d ClippedPositionOnEdge[3];

  void InitializeAsUnclipped(const TVector3d& unclippedPoint);
  void InitializeAsClippedToVertex(const TVector3d& unclippedPoint, const TVector3d& sourceVertex, int vertexIndex);
  void InitializeAsClippedToEdge(const TVector3d& unclippedPoint, const TVector3d& sourcePositionOnEdge,
                                 double parametricPosition, int edgeIndex);
  // Sets FClipType from the flags. Unsupported situations raise
  // EClippedPointWithPosition when "raiseOnUnsupportedClipping" is set,
  // otherwise mark the point ctUnsupportedAmbiguousClipping.
  void CalculateClipType(bool raiseOnUnsupportedClipping);
  bool ClipsToVertex() const;
  // Keeps the reading compatible with edge "edgeIndex"; the type is kept.
  void EnsureSingleEdge(int edgeIndex);
  // Keeps one reading, the first flagged corner before the first flagged
  // edge. Raises EClippedPoint when nothing is flagged.
  void EnsureUnambiguity();
  // Keeps one reading, the last flagged edge before the last flagged corner.
  void EnsureUnambiguity_FindLesser();
  // The unambiguous position; raises EClippedPoint for
  // ctUnsupportedAmbiguousClipping.
  TVector3d GetPosition() const;
  // Same type and positions closer than 1e-14.
  bool SameAs(const TClippedPoint& other) const;
  // 0 for clipped points and for |z| < tolerance, else the sign of z.
  int SignOfZCoordinate(double tolerance) const;
  bool IsInZ0Plane(double tolerance) const { return SignOfZCoordinate(tolerance) == 0; }
  // Position along the boundary in [0, 3): corner k at k, edge k over
  // [k, k + 1]; -1 for unclipped points. Ambiguous points raise EClippedPoint.
  double BoundaryPositionForSorting() const;
  int FirstClippedVertex() const;
  int FirstClippedEdge() const;
  int FirstClippedEntity() const;
  // 0 unclipped, 1 corner contact, 2 edge contact; raises EClippedPoint for
  // ctUnsupportedAmbiguousClipping.
  int ClipDimension() const;
  TClipType ClipType() const { return FClipType; }
  const TVector3d& UnclippedPoint() const { return FUnclippedPoint; }
};

static_assert(std::is_trivially_copyable_v<TClippedPoint>);

struct TClippedSegment {
  TClippedPoint ClippedVertex[2];

  TSegment3d AsSegment3d() const;
  bool IsFullSourceEdge() const;
  bool IsInZ0Plane(double tolerance) const;
};

// A list of clipped points: the alternative readings of ambiguous points,
// sorted along the source boundary.
class TClippedPointList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TClippedPoint& operator[](int index) const;
  void Add(const TClippedPoint& point) { FItems.push_back(point); }
  void Clear() { FItems.clear(); }
  // Adds every unambiguous reading of "point"; raises EClippedPointList for
  // ctUnsupportedAmbiguousClipping.
  void AddDeambiguedPoints(const TClippedPoint& point);
  // Sorts by BoundaryPositionForSorting ascending.
  void SortCCW();
  // Removes items SameAs their predecessor, then trailing items SameAs the
  // first.
  void RemoveDuplicates();
  bool HasUnclippedPoints() const;
  // -1, 0 or 1 by boundary position.
  static int CompareByBoundaryPosition(const TClippedPoint& left, const TClippedPoint& right);

 private:
  std::vector<TClippedPoint> FItems;
};

// Clips the local point "point" against the source triangle of "frame" with
// the merge tolerance "tol": snaps to corners and edges within tol (with
// "clipToAllEdges" every near edge is flagged, otherwise only the nearest).
// Unsupported contacts raise EClippedPoint whose message names the point's
// global position when "raiseOnUnsupportedClipping" is set.
TClippedPoint ClipPointToSourceTriangle(const TTriangleLocalCoordSystem& frame, double tol, const TVector3d& point,
                                        bool clipToAllEdges, bool raiseOnUnsupportedClipping);

}  // namespace vrk::geometry
