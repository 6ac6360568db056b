#pragma once
// How one fixed triangle, the source, meets other triangles (targets) or
// segments: not at all, in points, or in segments, and whether the target
// lies in the source's plane.
//
// All work happens in the source's local frame (triangle_frame.h), where the
// source lies in z = 0. Target corners are clipped against the source
// (clipped_point.h), the part of the target in z = 0 is cut against the
// source edges (segment_intersection_2d.h) and the pieces inside the source
// are stored as global points and segments. Snapping to source corners and
// edges within the merge-point tolerance keeps the results stable for
// meshes whose triangles share corners and edges.
//
// A tool is used by one thread at a time; several tools may run in
// parallel. Results belong to the last call: every IntersectWith,
// SetSourceTriangle and ClearResult clears them. A call that raised leaves
// the results it had appended before the error.

#include <memory>
#include <string>
#include <vector>

#include "geometry/clipped_point.h"
#include "geometry/integer_list.h"
#include "geometry/triangle_frame.h"

namespace vrk::geometry {

enum class TIntersectionCalculationDetail {
  icdYesNo,             // stop at the first evidence of an intersection
  icdIntersectionType,  // classify coplanar against not coplanar
  icdFullCalculation    // compute and store every point and segment
};

enum class TTriangleIntersectionType { tiNone, tiNotCoplanar, tiCoplanar };

enum class TPointPositionInTriangle { ppitOutside, ppitOnBoundary, ppitInside };

// The single option: a line target counts as coplanar only when its
// direction is within 1e-12 (instead of 1e-5) of the source plane.
struct TTriangleIntersectionOptionSet {
  bool tioTreatLineAndTriangleAsNearlyNeverCoplanar = false;
};

class TTriangleIntersectionTool {
 public:
  // A tool without a source; set one before intersecting.
  TTriangleIntersectionTool(double mergePointTolerance, TIntersectionCalculationDetail detail);
  TTriangleIntersectionTool(const TTriangle3d& triangle, double mergePointTolerance,
                            TIntersectionCalculationDetail detail);
  TTriangleIntersectionTool(const TTriangleIntersectionTool&) = delete;
  TTriangleIntersectionTool& operator=(const TTriangleIntersectionTool&) = delete;

  // Sets the source and clears the results. With "frame" given the tool
  // uses it (not owned; it must outlive the tool's use of this source),
  // otherwise the tool builds and owns one.
  void SetSourceTriangle(const TTriangle3d& triangle, const TTriangleLocalCoordSystem* frame = nullptr);
  void ClearResult();
  // Intersects the source with the target (global coordinates). With
  // "useTargetAsEmptySurface" (or a strong-zero source) the indices of the
  // results are also listed in PointsAsZeroSurface / SegmentsAsZeroSurface.
  // Raises EClippedPoint for unsupported contacts under icdFullCalculation
  // and EGeometryError for an unexpected not-coplanar configuration.
  void IntersectWith(const TTriangle3d& target, bool useTargetAsEmptySurface);
  // IntersectWith the degenerate triangle (P0, P1, P1) as an empty surface.
  void IntersectWithSegment(const TVector3d& p0, const TVector3d& p1);
  TPointPositionInTriangle ClassifyPointPositionInTriangle(const TVector3d& point, bool forcePointInLocalPlane) const;
  // Result segments not longer than max(tolerance, merge tolerance) become
  // points at their midpoints.
  void ConvertZeroIntersectionSegmentsToPoints(double tolerance);
  // Clips a local point against the source (see clipped_point.h).
  TClippedPoint ClipPointToSourceTriangle(const TVector3d& point, bool clipToAllEdges,
                                          bool raiseOnUnsupportedClipping) const;

  // Result items; indices outside the arrays raise runtime::EIndexOutOfBounds.
  const TVector3d& GetIntersectionPoint(int index) const;
  const TSegment3d& GetIntersectionSegment(int index) const;
  int NrIntersectionPoints() const { return static_cast<int>(FIntersectionPoints.size()); }
  int NrIntersectionSegments() const { return static_cast<int>(FIntersectionSegments.size()); }

  double MergePointTolerance() const { return FMergePointTolerance; }
  void SetMergePointTolerance(double v) { FMergePointTolerance = v; }
  TIntersectionCalculationDetail CalculationDetail() const { return FCalculationDetail; }
  void SetCalculationDetail(TIntersectionCalculationDetail v) { FCalculationDetail = v; }
  const TTriangleIntersectionOptionSet& IntersectionOptions() const { return FIntersectionOptions; }
  void SetIntersectionOptions(const TTriangleIntersectionOptionSet& v) { FIntersectionOptions = v; }
  bool SourceTriangleIsStrongZero() const { return FSourceTriangleIsStrongZero; }
  void SetSourceTriangleIsStrongZero(bool v) { FSourceTriangleIsStrongZero = v; }
  TTriangleIntersectionType IntersectionType() const { return FIntersectionType; }
  const TIntegerList& PointsAsZeroSurface() const { return FPointsAsZeroSurface; }
  const TIntegerList& SegmentsAsZeroSurface() const { return FSegmentsAsZeroSurface; }
  const TTriangle3d& SourceTriangle() const { return FSourceTriangle; }
  const TTriangleLocalCoordSystem* LCS() const { return FLCS; }
  TMatrix4d OperateGlobalToLocal() const { return FLCS->GlobalToLocalMatrix(); }
  TMatrix4d OperateLocalToGlobal() const { return FLCS->LocalToGlobalMatrix(); }
  // Five lines joined by CR LF: source points, tolerance, type, detail and
  // the frame's text.
  std::string AsText() const;

 private:
  enum class TMode { Coplanar, Cut };
  struct TTrimResult;

  void ResetResult();
  bool IsTargetCoplanar(const TClippedPoint clipped[3]) const;
  void CoplanarProcedure(const TClippedPoint clipped[3]);
  void NotCoplanarProcedure(const TClippedPoint clipped[3], const TTriangle3d& target);
  TClippedSegment MakeClippedSegment(const TVector3d& a, const TVector3d& b) const;
  void ProcessSegment(const TClippedSegment& segment, TTriangleIntersectionType type, TMode mode);
  void TrimPiece(const TClippedSegment& piece, TTrimResult& out) const;
  int TrimLocalSegment(const TSegment3d& s, TVector3d& p, TVector3d& q) const;
  void HalfClipped(const TClippedPoint& b, const TClippedPoint& u, TTrimResult& out) const;
  void ReportPoint(const TClippedPoint& point, TTriangleIntersectionType type);
  void AppendPoint(const TVector3d& global);
  void AppendSegment(const TSegment3d& global);

  TTriangle3d FSourceTriangle = {};
  TVector3d FSourceTriMin = {};
  TVector3d FSourceTriMax = {};
  std::unique_ptr<TTriangleLocalCoordSystem> FOwnedLCS;
  double FMergePointTolerance;
  std::vector<TVector3d> FIntersectionPoints;
  std::vector<TSegment3d> FIntersectionSegments;
  bool FSourceTriangleIsStrongZero = false;
  bool FIsIntersectionWithZeroSurface = false;
  TIntegerList FPointsAsZeroSurface;
  TIntegerList FSegmentsAsZeroSurface;
  TTriangleIntersectionType FIntersectionType = TTriangleIntersectionType::tiNone;
  TIntersectionCalculationDetail FCalculationDetail;
  TTriangleIntersectionOptionSet FIntersectionOptions;
  const TTriangleLocalCoordSystem* FLCS = nullptr;
  bool FNoLongerInInitializedState = false;
  bool FSkipTargetEdge[3] = {false, false, false};
  bool FSkipSourceEdge[3] = {false, false, false};
};

// The side of P against the triangle (0 on the side of the right-handed
// normal Cross(P1 - P0, P2 - P0), 1 on the other, 2 in the plane within
// tol) and, when "classifyInside" is set, its position (0 inside, 1
// outside, 2 on the boundary); without it "position" is left unchanged.
void ClassifyPointAgainstTriangle(const TVector3d& p, const TTriangle3d& triangle, bool classifyInside, double tol,
                                  int& side, int& position);
// P inside the tetrahedron given by its four faces, whose right-handed
// normals point out of the solid; a point on a face counts as inside.
bool IsPointInsideTetrahedron(const TVector3d& p, const TTriangle3d faces[4], double tol);

}  // namespace vrk::geometry
