/*
 * Intersects a fixed source triangle with target triangles or segments, working in the source's
 * local frame where its plane is z = 0. IntersectWith clips the target's corners to the source,
 * chooses the coplanar or the cutting procedure, and both send segments through ProcessSegment,
 * which splits them into pieces, trims each piece to the source and reports what remains in global
 * coordinates. A source must be set before any intersection, and results last until the next
 * calculation or reset. The detail level decides whether only the type or also the points and
 * segments are stored. The free functions at the end use the same frame and clipping to place a
 * point relative to a triangle or a tetrahedron.
 */
#include "geometry/triangle_intersection.h"

#include <algorithm>
#include <cmath>

#include "geometry/segment_intersection_2d.h"
#include "runtime/format.h"

namespace vrk::geometry {

namespace {

// Coplanar mode needs at most three pieces: the segment and one extra for each ambiguous end. Cut
// mode makes up to one per sorted point, and a sixth piece raises.
constexpr int kMaxPieces = 5;
// A piece trims to at most one point or one segment, so this leaves ample room above kMaxPieces.
constexpr int kMaxTrimItems = 20;

const char* TypeName(TTriangleIntersectionType t) {
  switch (t) {
    case TTriangleIntersectionType::tiNone: return "tiNone";
    case TTriangleIntersectionType::tiNotCoplanar: return "tiNotCoplanar";
    case TTriangleIntersectionType::tiCoplanar: return "tiCoplanar";
  }
  return "";
}

const char* DetailName(TIntersectionCalculationDetail d) {
  switch (d) {
    case TIntersectionCalculationDetail::icdYesNo: return "icdYesNo";
    case TIntersectionCalculationDetail::icdIntersectionType: return "icdIntersectionType";
    case TIntersectionCalculationDetail::icdFullCalculation: return "icdFullCalculation";
  }
  return "";
}

// Where the line through A and B (local, unclipped) crosses z = 0.
TVector3d PlaneCrossing(const TVector3d& a, const TVector3d& b) {
  // The two heights must differ, or this divides by zero; callers pair corners on different sides
  // of the plane. For a = (0, 0, 1) and b = (4, 0, -1), dz is -2 and x = -4 / -2 = 2.
  const double dz = b[2] - a[2];
  return {(a[0] * b[2] - b[0] * a[2]) / dz, (a[1] * b[2] - b[1] * a[2]) / dz, 0};
}

TClippedSegment Segment(const TClippedPoint& a, const TClippedPoint& b) {
  TClippedSegment s;
  s.ClippedVertex[0] = a;
  s.ClippedVertex[1] = b;
  return s;
}

}  // namespace

// The points and segments one piece trims to; fixed room, no allocation.
struct TTriangleIntersectionTool::TTrimResult {
  TClippedPoint Points[kMaxTrimItems];
  int PointCount = 0;
  TClippedSegment Segments[kMaxTrimItems];
  int SegmentCount = 0;

  void AddPoint(const TClippedPoint& p) {
    if (PointCount >= kMaxTrimItems)
      throw runtime::EIndexOutOfBounds("Trim result point index out of bounds (" + std::to_string(PointCount) + ")");
    Points[PointCount++] = p;
  }
  void AddSegment(const TClippedPoint& a, const TClippedPoint& b) {
    if (SegmentCount >= kMaxTrimItems)
      throw runtime::EIndexOutOfBounds("Trim result segment index out of bounds (" + std::to_string(SegmentCount) +
                                       ")");
    Segments[SegmentCount++] = Segment(a, b);
  }
};

// Sets no source triangle: SetSourceTriangle has to follow before anything that uses the frame,
// except AsText, which accepts a missing one.
TTriangleIntersectionTool::TTriangleIntersectionTool(double mergePointTolerance, TIntersectionCalculationDetail detail)
    : FMergePointTolerance(mergePointTolerance), FCalculationDetail(detail) {}

TTriangleIntersectionTool::TTriangleIntersectionTool(const TTriangle3d& triangle, double mergePointTolerance,
                                                     TIntersectionCalculationDetail detail)
    : TTriangleIntersectionTool(mergePointTolerance, detail) {
  SetSourceTriangle(triangle, nullptr);
}

void TTriangleIntersectionTool::SetSourceTriangle(const TTriangle3d& t, const TTriangleLocalCoordSystem* frame) {
  FSourceTriangle = t;
  FSourceTriMin = Vector3dMin(Vector3dMin(t.FPoints[0], t.FPoints[1]), t.FPoints[2]);
  FSourceTriMax = Vector3dMax(Vector3dMax(t.FPoints[0], t.FPoints[1]), t.FPoints[2]);
  FOwnedLCS.reset();
  // A frame passed in is only borrowed: it must belong to the same triangle and outlive its use by
  // this tool. Without one the tool builds and owns its own.
  if (frame != nullptr) {
    FLCS = frame;
  } else {
    FOwnedLCS = std::make_unique<TTriangleLocalCoordSystem>(t);
    FLCS = FOwnedLCS.get();
  }
  ResetResult();
  for (int k = 0; k < 3; ++k)
    FSkipSourceEdge[k] = Vector3dDistance(t.FPoints[k], t.FPoints[(k + 1) % 3]) <= FMergePointTolerance;
  // If every edge is within the merge tolerance the triangle is practically a point. One edge is
  // kept so that there is still something to intersect with.
  if (FSkipSourceEdge[0] && FSkipSourceEdge[1] && FSkipSourceEdge[2]) FSkipSourceEdge[0] = false;
}

void TTriangleIntersectionTool::ResetResult() {
  // The flag marks that results may exist. Any path that stores a result has to set it, or the
  // next call would keep the old points and type.
  if (!FNoLongerInInitializedState) return;
  FPointsAsZeroSurface.Clear();
  FSegmentsAsZeroSurface.Clear();
  FIntersectionPoints.clear();
  FIntersectionSegments.clear();
  FIntersectionType = TTriangleIntersectionType::tiNone;
}

void TTriangleIntersectionTool::ClearResult() {
  // Set first, because ResetResult would otherwise return without clearing.
  FNoLongerInInitializedState = true;
  ResetResult();
}

// Expects a point in local coordinates; callers convert through FLCS beforehand.
TClippedPoint TTriangleIntersectionTool::ClipPointToSourceTriangle(const TVector3d& point, bool clipToAllEdges,
                                                                   bool raiseOnUnsupportedClipping) const {
  return geometry::ClipPointToSourceTriangle(*FLCS, FMergePointTolerance, point, clipToAllEdges,
                                             raiseOnUnsupportedClipping);
}

bool TTriangleIntersectionTool::IsTargetCoplanar(const TClippedPoint clipped[3]) const {
  const TVector3d& p0 = clipped[0].FUnclippedPoint;
  const TVector3d e1 = Vector3dSubtract(clipped[1].FUnclippedPoint, p0);
  const TVector3d e2 = Vector3dSubtract(clipped[2].FUnclippedPoint, p0);
  const TVector3d n = Vector3dCross(e1, e2);
  const double nl = Vector3dLength(n);
  // The source normal is (0, 0, 1), so this ratio is the cosine of the angle between the planes.
  // Only direction is compared, not height. The limit corresponds to an angle of roughly 4e-8
  // radians.
  if (nl >= 1e-12) return 1 - std::fabs(n[2]) / nl < 1e-15;
  const bool short1 = Vector3dLength(e1) < 1e-12;
  const bool short2 = Vector3dLength(e2) < 1e-12;
  // A target shrunk to a point has no direction, so its height decides.
  if (short1 && short2) return clipped[0].IsInZ0Plane(FMergePointTolerance);
  const TVector3d d = Vector3dNormalize(short1 ? e2 : e1);
  // For a target without area the limit applies to the sine of its slope. A line rising 1e-6 per
  // unit length is coplanar under 1e-5 but not under 1e-12.
  const double limit = FIntersectionOptions.tioTreatLineAndTriangleAsNearlyNeverCoplanar ? 1e-12 : 1e-5;
  return std::fabs(d[2]) < limit;
}

void TTriangleIntersectionTool::IntersectWith(const TTriangle3d& target, bool useTargetAsEmptySurface) {
  ResetResult();
  const double tol = FMergePointTolerance;
  const TVector3d tmin = Vector3dMin(Vector3dMin(target.FPoints[0], target.FPoints[1]), target.FPoints[2]);
  const TVector3d tmax = Vector3dMax(Vector3dMax(target.FPoints[0], target.FPoints[1]), target.FPoints[2]);
  // Cheap rejection in global coordinates: boxes more than tol apart on one axis cannot touch, and
  // the result stays as ResetResult left it.
  for (int i = 0; i < 3; ++i)
    if (FSourceTriMax[i] + tol < tmin[i] || tmax[i] + tol < FSourceTriMin[i]) return;

  const bool full = FCalculationDetail == TIntersectionCalculationDetail::icdFullCalculation;
  TClippedPoint clipped[3];
  // Only the full calculation raises on a corner that cannot be clipped clearly. The other levels
  // get the ctUnsupportedAmbiguousClipping mark and answer from it below.
  for (int k = 0; k < 3; ++k)
    clipped[k] = ClipPointToSourceTriangle(FLCS->GlobalToLocal(target.FPoints[k]), true, full);
  if (!full) {
    for (const TClippedPoint& c : clipped) {
      if (c.FClipType != TClipType::ctUnsupportedAmbiguousClipping) continue;
      // Such a corner already proves contact. For icdYesNo the type is tiNotCoplanar without
      // testing the planes, so at that level it means no more than yes.
      FIntersectionType =
          FCalculationDetail == TIntersectionCalculationDetail::icdIntersectionType && IsTargetCoplanar(clipped)
              ? TTriangleIntersectionType::tiCoplanar
              : TTriangleIntersectionType::tiNotCoplanar;
      // The type is a result: the next call must clear it.
      FNoLongerInInitializedState = true;
      return;
    }
  }

  // For a segment passed as p0, p1, p1 this drops the zero-length edge between the two equal
  // corners.
  for (int k = 0; k < 3; ++k)
    FSkipTargetEdge[k] = Vector3dDistance(target.FPoints[k], target.FPoints[(k + 1) % 3]) <= tol;
  if (FSkipTargetEdge[0] && FSkipTargetEdge[1] && FSkipTargetEdge[2]) FSkipTargetEdge[0] = false;

  // Contact is possible if a corner clips to the source's outline, if a corner lies near the
  // plane, or if the corners are on both sides of it. Heights such as 0.5, 1 and 2 with no clipped
  // corner end the call with no result.
  bool touches = false;
  for (const TClippedPoint& c : clipped)
    if (c.FClipType != TClipType::ctUnclipped) touches = true;
  if (!touches) {
    for (const TClippedPoint& c : clipped)
      if (std::fabs(c.FUnclippedPoint[2]) < tol) touches = true;
  }
  if (!touches) {
    const double z0 = clipped[0].FUnclippedPoint[2];
    const double z1 = clipped[1].FUnclippedPoint[2];
    const double z2 = clipped[2].FUnclippedPoint[2];
    touches = !((z0 > 0 && z1 > 0 && z2 > 0) || (z0 < 0 && z1 < 0 && z2 < 0));
  }
  if (!touches) return;

  // Has to be set before the procedures run, since AppendPoint and AppendSegment read it to record
  // which results belong to a zero surface.
  FIsIntersectionWithZeroSurface = useTargetAsEmptySurface || FSourceTriangleIsStrongZero;
  if (IsTargetCoplanar(clipped))
    CoplanarProcedure(clipped);
  else
    NotCoplanarProcedure(clipped, target);
  FNoLongerInInitializedState = true;
}

void TTriangleIntersectionTool::IntersectWithSegment(const TVector3d& p0, const TVector3d& p1) {
  // The repeated corner makes a triangle without area, so segments share the whole path of
  // triangles; the flag marks their results as coming from a zero surface.
  IntersectWith(TTriangle3d::Create(p0, p1, p1), true);
}

void TTriangleIntersectionTool::CoplanarProcedure(const TClippedPoint clipped[3]) {
  FIntersectionType = TTriangleIntersectionType::tiNone;
  for (int k = 0; k < 3; ++k) {
    // Each remaining target edge is trimmed against the source on its own, and the type
    // accumulates over the edges. A yes/no question stops at the first hit.
    if (FSkipTargetEdge[k]) continue;
    ProcessSegment(Segment(clipped[k], clipped[(k + 1) % 3]), TTriangleIntersectionType::tiCoplanar, TMode::Coplanar);
    if (FCalculationDetail == TIntersectionCalculationDetail::icdYesNo &&
        FIntersectionType != TTriangleIntersectionType::tiNone)
      break;
  }
}

void TTriangleIntersectionTool::NotCoplanarProcedure(const TClippedPoint clipped[3], const TTriangle3d& target) {
  const double tol = FMergePointTolerance;
  FIntersectionType = TTriangleIntersectionType::tiNone;
  int inPlaneEdges = 0, lastInPlane = -1;
  for (int k = 0; k < 3; ++k) {
    if (clipped[k].IsInZ0Plane(tol) && clipped[(k + 1) % 3].IsInZ0Plane(tol)) {
      ++inPlaneEdges;
      lastInPlane = k;
    }
  }
  // One edge within the plane is itself the cut line, so no crossing has to be computed.
  if (inPlaneEdges == 1) {
    ProcessSegment(Segment(clipped[lastInPlane], clipped[(lastInPlane + 1) % 3]),
                   TTriangleIntersectionType::tiNotCoplanar, TMode::Cut);
    return;
  }
  // All corners are within tol of the plane although the angle test said otherwise, which can
  // happen with small triangles. Crossings would be unstable here, so the edges are handled as
  // coplanar.
  if (inPlaneEdges >= 2) {
    CoplanarProcedure(clipped);
    return;
  }
  auto s = [&](int k) { return clipped[k % 3].SignOfZCoordinate(tol); };
  auto pos = [&](int k) { return clipped[k % 3].FUnclippedPoint; };
  // One corner lies in the plane. With the others on the same side the target only touches at that
  // corner; with them on opposite sides the cut runs from the corner to the edge facing it.
  for (int k = 0; k < 3; ++k) {
    if (!clipped[k].IsInZ0Plane(tol)) continue;
    const int a = s(k + 1);
    const int b = s(k + 2);
    if (a * b > 0) {
      ReportPoint(clipped[k], TTriangleIntersectionType::tiNotCoplanar);
      return;
    }
    if (a * b < 0) {
      const TVector3d pa = PlaneCrossing(pos(k + 1), pos(k + 2));
      // When corner k has the sign of corner k + 1, corner k + 2 has the other sign, and using it
      // keeps the crossing between the two corners instead of beyond them.
      const TVector3d pb = PlaneCrossing(pos(k), s(k) == a ? pos(k + 2) : pos(k + 1));
      ProcessSegment(MakeClippedSegment(pa, pb), TTriangleIntersectionType::tiNotCoplanar, TMode::Cut);
      return;
    }
  }
  // No corner is in the plane, so one is alone on its side. For signs +, -, - that is corner 0,
  // and the plane cuts the edges 0-1 and 0-2.
  for (int k = 0; k < 3; ++k) {
    if (s(k) * s(k + 1) <= 0 && s(k) * s(k + 2) <= 0) {
      const TVector3d pa = PlaneCrossing(pos(k), pos(k + 1));
      const TVector3d pb = PlaneCrossing(pos(k), pos(k + 2));
      ProcessSegment(MakeClippedSegment(pa, pb), TTriangleIntersectionType::tiNotCoplanar, TMode::Cut);
      return;
    }
  }
  (void)target;
  throw EGeometryError(
      "Triangle intersection error for not-coplanar triangles failed in an unexpected "
      "way!\r\nSource tri: " +
      FSourceTriangle.AsText() + "\r\nTarget tri: (" + Vector3dAsText(pos(0)) + "; " + Vector3dAsText(pos(1)) + "; " +
      Vector3dAsText(pos(2)) + ")");
}

TClippedSegment TTriangleIntersectionTool::MakeClippedSegment(const TVector3d& a, const TVector3d& b) const {
  TClippedPoint ca = ClipPointToSourceTriangle(a, true, true);
  TClippedPoint cb = ClipPointToSourceTriangle(b, true, true);
  // Both ends are practically the same ambiguous point. Each is resolved by a different routine,
  // so that they need not settle on the same corner or edge.
  if (ca.FClipType == cb.FClipType && IsAmbiguousClipType(ca.FClipType) && Vector3dDistance(a, b) < 1e-12) {
    ca.EnsureUnambiguity();
    cb.EnsureUnambiguity_FindLesser();
  }
  return Segment(ca, cb);
}

void TTriangleIntersectionTool::ProcessSegment(const TClippedSegment& segment, TTriangleIntersectionType type,
                                               TMode mode) {
  TClippedSegment pieces[kMaxPieces];
  int pieceCount = 0;
  auto addPiece = [&](const TClippedPoint& a, const TClippedPoint& b) {
    if (pieceCount >= kMaxPieces)
      throw runtime::EIndexOutOfBounds("Segment piece index out of bounds (" + std::to_string(pieceCount) + ")");
    pieces[pieceCount++] = Segment(a, b);
  };
  const TClippedPoint& end0 = segment.ClippedVertex[0];
  const TClippedPoint& end1 = segment.ClippedVertex[1];
  // With both ends clearly placed there is nothing to split.
  if (IsUnambiguousClipType(end0.FClipType) && IsUnambiguousClipType(end1.FClipType)) {
    addPiece(end0, end1);
  } else if (mode == TMode::Coplanar) {
    // Copies are resolved because the segment itself is read-only and the original ends are needed
    // again below.
    TClippedPoint a = end0, b = end1;
    a.EnsureUnambiguity();
    b.EnsureUnambiguity();
    addPiece(a, b);
    for (const TClippedPoint& end : segment.ClippedVertex) {
      if (!IsAmbiguousClipType(end.FClipType)) continue;
      TClippedPoint lesser = end;
      lesser.EnsureUnambiguity_FindLesser();
      // A zero-length piece stands for the other candidate of an ambiguous end; if it lies on the
      // outline, TrimPiece turns it into a point.
      addPiece(lesser, lesser);
    }
  } else {
    // In cut mode all candidates of both ends are sorted around the triangle, and neighbours are
    // then joined, the last one back to the first.
    TClippedPointList list;
    list.AddDeambiguedPoints(end0);
    list.AddDeambiguedPoints(end1);
    list.SortCCW();
    list.RemoveDuplicates();
    const int count = list.Count();
    const bool anyUnclipped = list.HasUnclippedPoints();
    for (int i = 0; i < count; ++i) {
      // Two points give one piece; going on would add the same piece backwards.
      if (count == 2 && i > 0) break;
      const TClippedPoint& item = list[i];
      const TClippedPoint& next = list[(i + 1) % count];
      if (count >= 3 && !anyUnclipped) {
        const int v = item.FirstClippedVertex();
        // Edge i runs from corner i to corner i + 1, so edge v + 2 ends at corner v. A piece from
        // corner 0 to a point on edge 2 would only follow the outline and is left out.
        if (v >= 0 && next.ClipsToSourceEdge[(v + 2) % 3]) continue;
      }
      // The closing piece is dropped when the last point lies on the edge numbered like the first
      // point's entity, or on that edge's end corner.
      if (i == count - 1) {
        const TClippedPoint& first = list[0];
        if (first.FClipType != TClipType::ctUnclipped) {
          const int k = first.FirstClippedEntity();
          if (k >= 0 && (item.ClipsToSourceEdge[k] || item.ClipsToSourceVertex[(k + 1) % 3])) break;
        }
      }
      addPiece(item, next);
    }
  }

  TTrimResult trimmed;
  for (int i = 0; i < pieceCount; ++i) TrimPiece(pieces[i], trimmed);
  // Nothing survived the trimming, so the type keeps what an earlier edge may have set.
  if (trimmed.PointCount == 0 && trimmed.SegmentCount == 0) return;
  for (int i = 0; i < trimmed.PointCount; ++i) ReportPoint(trimmed.Points[i], type);
  const bool full = FCalculationDetail == TIntersectionCalculationDetail::icdFullCalculation;
  for (int i = 0; i < trimmed.SegmentCount; ++i) {
    FIntersectionType = type;
    if (full) AppendSegment(FLCS->LocalToGlobal(trimmed.Segments[i].AsSegment3d()));
  }
}

void TTriangleIntersectionTool::TrimPiece(const TClippedSegment& piece, TTrimResult& out) const {
  const TClippedPoint& u = piece.ClippedVertex[0];
  const TClippedPoint& v = piece.ClippedVertex[1];
  const bool uOn = IsOnBoundaryClipType(u.FClipType);
  const bool vOn = IsOnBoundaryClipType(v.FClipType);
  // Both ends are already on the outline, so the piece needs no further cutting; equal ends
  // collapse to a point.
  if (uOn && vOn) {
    if (u.SameAs(v))
      out.AddPoint(u);
    else
      out.AddSegment(u, v);
    return;
  }
  // The boundary end goes first, as HalfClipped expects; the second branch swaps the ends for that
  // reason.
  if (uOn && v.FClipType == TClipType::ctUnclipped) {
    HalfClipped(u, v, out);
    return;
  }
  if (vOn && u.FClipType == TClipType::ctUnclipped) {
    HalfClipped(v, u, out);
    return;
  }
  TVector3d p, q;
  // The remaining pieces are cut numerically. A result of 0 means nothing is left, 1 or 2 a single
  // point in p, and 3 to 5 a segment from p to q.
  const int r = TrimLocalSegment(TSegment3d::Create(u.GetPosition(), v.GetPosition()), p, q);
  switch (r) {
    case 0: return;
    case 1:
    case 2: {
      TClippedPoint cp = ClipPointToSourceTriangle(p, true, true);
      // A single point that fits two entities within the tolerance becomes a short segment between
      // them.
      if (IsAmbiguousClipType(cp.FClipType)) {
        TClippedPoint a = cp, b = cp;
        a.EnsureUnambiguity();
        b.EnsureUnambiguity_FindLesser();
        out.AddSegment(a, b);
      } else {
        out.AddPoint(cp);
      }
      return;
    }
    case 3:
    case 4:
    case 5: {
      TClippedPoint a = ClipPointToSourceTriangle(p, false, true);
      TClippedPoint b = ClipPointToSourceTriangle(q, false, true);
      a.EnsureUnambiguity();
      b.EnsureUnambiguity();
      out.AddSegment(a, b);
      return;
    }
  }
  throw EGeometryError("Unknown trim result: " + std::to_string(r));
}

int TTriangleIntersectionTool::TrimLocalSegment(const TSegment3d& s, TVector3d& p, TVector3d& q) const {
  // Each of the three edges adds at most one entry, which is why three places are enough and why
  // ends are added later only while count is below 3.
  TClippedPoint found[3];
  int count = 0;
  TSegment2DIntersectResult cut;
  for (int k = 0; k < 3; ++k) {
    if (FSkipSourceEdge[k]) continue;
    const TSegment3d edge = FLCS->GetLocalEdge(k);
    IntersectSegments2D(cut, edge, s, FMergePointTolerance);
    if (cut.Kind == TSegment2DIntersectionKind::siSimple) {
      if (cut.GetCount() == 1) found[count++] = ClipPointToSourceTriangle(cut.GetPoint(0), false, true);
      continue;
    }
    // A result other than siSimple without points decides for the whole segment, and the other
    // edges are not tried.
    if (cut.GetCount() == 0) return 0;
    if (cut.GetCount() == 1) {
      TClippedPoint c = ClipPointToSourceTriangle(cut.GetPoint(0), true, true);
      // Ties the contact to edge k alone, even if it also lies near another edge.
      c.EnsureSingleEdge(k);
      found[count++] = c;
      continue;
    }
    // The segment runs along this edge, so both ends are computed from the edge's own parameters
    // and lie on its line. No other edge needs testing.
    p = PointAtParameter2d(edge, cut.GetMasterParam(0));
    q = PointAtParameter2d(edge, cut.GetMasterParam(1));
    return cut.Kind == TSegment2DIntersectionKind::siCoincident ? 4 : 5;
  }

  // A segment through a corner is found by both adjoining edges. Going backwards, the entry moved
  // into the gap has already been checked.
  auto removeDuplicates = [&]() {
    for (int i = count - 1; i >= 1; --i) {
      for (int j = 0; j < i; ++j) {
        if (found[i].SameAs(found[j])) {
          found[i] = found[count - 1];
          --count;
          break;
        }
      }
    }
  };
  removeDuplicates();
  // One crossing means the segment touches the outline there or ends inside the triangle; an end
  // strictly inside supplies the missing second point.
  if (count == 1) {
    for (const TVector3d& end : s.Points) {
      const TClippedPoint c = ClipPointToSourceTriangle(end, true, true);
      if (c.FClipType == TClipType::ctUnclipped && FLCS->IsLCSPointInsideSourceTriangle(end) && count < 3)
        found[count++] = c;
    }
    // Without any crossing the segment is either wholly inside or wholly outside, so both ends
    // must pass.
    removeDuplicates();
  } else if (count == 0) {
    const TClippedPoint c0 = ClipPointToSourceTriangle(s.Points[0], true, true);
    const TClippedPoint c1 = ClipPointToSourceTriangle(s.Points[1], true, true);
    if (c0.FClipType == TClipType::ctUnclipped && c1.FClipType == TClipType::ctUnclipped &&
        FLCS->IsLCSPointInsideSourceTriangle(s.Points[0]) && FLCS->IsLCSPointInsideSourceTriangle(s.Points[1])) {
      found[count++] = c0;
      found[count++] = c1;
    }
  }

  switch (count) {
    case 0: return 0;
    case 1: p = q = found[0].GetPosition(); return found[0].ClipDimension();
    case 2:
      p = found[0].GetPosition();
      q = found[1].GetPosition();
      return 3;
    // Three different points can arise near a corner. The pair whose direction agrees best with
    // the segment wins; direction need not have unit length because it scales all three products
    // alike.
    case 3: {
      const TVector3d direction = Vector3dSubtract(s.Points[1], s.Points[0]);
      double best = -1;
      for (int k = 0; k < 3; ++k) {
        const TVector3d a = found[(k + 1) % 3].GetPosition();
        const TVector3d b = found[(k + 2) % 3].GetPosition();
        const TVector3d d = Vector3dSubtract(b, a);
        const double dot = Vector3dLength(d) < 1e-12 ? 0 : std::fabs(Vector3dDot(Vector3dNormalize(d), direction));
        if (dot > best) {
          best = dot;
          p = a;
          q = b;
        }
      }
      return 3;
    }
  }
  return 0;
}

// Takes a boundary point b and an unclipped point u and looks for the place where the way from b
// to u meets the outline again. Corners are tried before edges, so a passage through a corner is
// reported as that corner.
void TTriangleIntersectionTool::HalfClipped(const TClippedPoint& b, const TClippedPoint& u, TTrimResult& out) const {
  const double tol = FMergePointTolerance;
  const TVector3d& bu = b.FUnclippedPoint;
  const TVector3d& uu = u.FUnclippedPoint;
  auto vertex = [&](int j) { return FLCS->GetLocalP(j % 3); };
  auto lerp = [](const TVector3d& from, const TVector3d& to, double t) {
    return Vector3dAdd(Vector3dScale(from, 1 - t), Vector3dScale(to, t));
  };
  TClippedPoint x;
  if (b.FClipType == TClipType::ctVertex) {
    const int v = b.FirstClippedVertex();
    for (int j = 1; j <= 2; ++j) {
      const TVector3d w = vertex(v + j);
      double t;
      const double d = DistancePointToLine2dParam(w, bu, uu, t);
      // A positive t means that the corner lies on u's side of b, so the piece follows an edge.
      if (d < tol && t > 0) {
        x.InitializeAsClippedToVertex(lerp(bu, uu, t), w, (v + j) % 3);
        out.AddSegment(b, x);
        return;
      }
    }
    // A line from a corner can leave the triangle only through the facing edge, so just that edge
    // is tested. The strict limits keep out its two ends.
    double s, r;
    const double d = ClosestPointsOfLines3d(bu, uu, vertex(v + 1), vertex(v + 2), s, r);
    if (d < tol && 0 < s && s < 1 && 0 < r && r < 1) {
      x.InitializeAsClippedToEdge(lerp(bu, uu, s), lerp(vertex(v + 1), vertex(v + 2), r), r, (v + 1) % 3);
      out.AddSegment(b, x);
      return;
    }
  } else {
    const int e = b.FirstClippedEdge();
    for (int j = 0; j < 3; ++j) {
      const TVector3d w = vertex(j);
      double t;
      const double d = DistancePointToLine2dParam(w, bu, uu, t);
      if (d < tol && 0 < t && t < 1) {
        x.InitializeAsClippedToVertex(lerp(bu, uu, t), w, j);
        out.AddSegment(b, x);
        return;
      }
    }
    // Starts from the position on the edge instead of the raw point, so the piece begins exactly
    // on the outline. Only the two other edges can be the exit.
    const TVector3d bp = b.GetPosition();
    for (int j = 1; j <= 2; ++j) {
      const int m = (e + j) % 3;
      double s, r;
      const double d = ClosestPointsOfLines3d(bp, uu, vertex(m), vertex(m + 1), s, r);
      if (d < tol && 0 < s && s < 1 && 0 < r && r < 1) {
        x.InitializeAsClippedToEdge(lerp(bp, uu, s), lerp(vertex(m), vertex(m + 1), r), r, m);
        out.AddSegment(b, x);
        return;
      }
    }
  }
  // No second contact was found: u is either inside, giving a segment, or outside, so that only b
  // touches.
  if (FLCS->IsLCSPointInsideSourceTriangle(uu))
    out.AddSegment(u, b);
  else
    out.AddPoint(b);
}

void TTriangleIntersectionTool::ReportPoint(const TClippedPoint& point, TTriangleIntersectionType type) {
  const bool full = FCalculationDetail == TIntersectionCalculationDetail::icdFullCalculation;
  if (point.FClipType == TClipType::ctUnclipped) {
    // Unclipped only says that the point is not near the outline; it may still lie outside and is
    // then dropped without touching the type.
    if (!FLCS->IsLCSPointInsideSourceTriangle(point.FUnclippedPoint)) return;
    FIntersectionType = type;
    if (full) AppendPoint(FLCS->LocalToGlobal(point.FUnclippedPoint));
    return;
  }
  // A point near several edges or corners is reported once for each, at its clipped position
  // there.
  for (int k = 0; k < 3; ++k) {
    if (!point.ClipsToSourceEdge[k]) continue;
    FIntersectionType = type;
    if (full) AppendPoint(FLCS->LocalToGlobal(point.ClippedPositionOnEdge[k]));
  }
  for (int k = 0; k < 3; ++k) {
    if (!point.ClipsToSourceVertex[k]) continue;
    FIntersectionType = type;
    if (full) AppendPoint(FLCS->LocalToGlobal(point.ClippedPositionOnVertex[k]));
  }
}

void TTriangleIntersectionTool::AppendPoint(const TVector3d& global) {
  for (int i = 0; i < NrIntersectionPoints(); ++i) {
    // Only exactly equal coordinates are merged. A repeated point can still gain the zero-surface
    // mark if the current calculation has it.
    if (Vector3dDistance(FIntersectionPoints[i], global) == 0) {
      if (FIsIntersectionWithZeroSurface && !FPointsAsZeroSurface.Contains(i)) FPointsAsZeroSurface.Add(i);
      return;
    }
  }
  FIntersectionPoints.push_back(global);
  if (FIsIntersectionWithZeroSurface) FPointsAsZeroSurface.Add(NrIntersectionPoints() - 1);
}

void TTriangleIntersectionTool::AppendSegment(const TSegment3d& global) {
  FIntersectionSegments.push_back(global);
  if (FIsIntersectionWithZeroSurface) FSegmentsAsZeroSurface.Add(NrIntersectionSegments() - 1);
}

TPointPositionInTriangle TTriangleIntersectionTool::ClassifyPointPositionInTriangle(const TVector3d& point,
                                                                                    bool forcePointInLocalPlane) const {
  TVector3d l = FLCS->GlobalToLocal(point);
  // Drops the height, so the point is judged by its projection and the plane test below cannot
  // reject it.
  if (forcePointInLocalPlane) l[2] = 0;
  if (std::fabs(l[2]) >= FMergePointTolerance) return TPointPositionInTriangle::ppitOutside;
  const TClippedPoint c = ClipPointToSourceTriangle(l, true, false);
  // The outline is checked before the inside test, so points within the merge tolerance of an edge
  // count as boundary from either side.
  if (c.FClipType != TClipType::ctUnclipped) return TPointPositionInTriangle::ppitOnBoundary;
  return FLCS->IsLCSPointInsideSourceTriangle(l) ? TPointPositionInTriangle::ppitInside
                                                 : TPointPositionInTriangle::ppitOutside;
}

void TTriangleIntersectionTool::ConvertZeroIntersectionSegmentsToPoints(double tolerance) {
  // A tolerance below FMergePointTolerance has no effect.
  const double t = std::max(FMergePointTolerance, tolerance);
  for (int i = NrIntersectionSegments() - 1; i >= 0; --i) {
    if (FIntersectionSegments[i].Length() > t) continue;
    AppendPoint(FIntersectionSegments[i].MidPoint());
    // Overwrites the entry with the last one and shortens the list. Because the loop runs
    // backwards, the moved segment has been examined already; the order of segments is not kept.
    FIntersectionSegments[i] = FIntersectionSegments.back();
    FIntersectionSegments.pop_back();
  }
}

const TVector3d& TTriangleIntersectionTool::GetIntersectionPoint(int index) const {
  if (index < 0 || index >= NrIntersectionPoints())
    throw runtime::EIndexOutOfBounds("Intersection point index out of bounds (" + std::to_string(index) + ")");
  // The reference points into the result list and becomes invalid once the results are cleared or
  // extended.
  return FIntersectionPoints[index];
}

const TSegment3d& TTriangleIntersectionTool::GetIntersectionSegment(int index) const {
  if (index < 0 || index >= NrIntersectionSegments())
    throw runtime::EIndexOutOfBounds("Intersection segment index out of bounds (" + std::to_string(index) + ")");
  return FIntersectionSegments[index];
}

std::string TTriangleIntersectionTool::AsText() const {
  return "Points: " + FSourceTriangle.AsText() +
         runtime::Format("\r\nMergePointTolerance: %g", {FMergePointTolerance}) +
         "\r\nIntersectionType: " + TypeName(FIntersectionType) +
         "\r\nIntersectionCalculationDetail: " + DetailName(FCalculationDetail) +
         "\r\nLCS: " + (FLCS ? FLCS->AsText() : std::string());
}

// Sets side to 0 on the side the given triangle's normal points to, 1 on the other and 2 within
// tol of the plane. A flipped frame has its Z axis reversed, so a local height of -0.5 means side
// 1 normally but side 0 when flipped. With classifyInside false, position is left untouched.
void ClassifyPointAgainstTriangle(const TVector3d& p, const TTriangle3d& triangle, bool classifyInside, double tol,
                                  int& side, int& position) {
  const TTriangleLocalCoordSystem frame(triangle);
  const TVector3d l = frame.GlobalToLocal(p);
  const int c = CompareValue(l[2], 0, tol);
  if (c < 0)
    side = frame.HasBeenFlipped() ? 0 : 1;
  else if (c > 0)
    side = frame.HasBeenFlipped() ? 1 : 0;
  else
    side = 2;
  if (!classifyInside) return;
  TTriangleIntersectionTool tool(tol, TIntersectionCalculationDetail::icdYesNo);
  // The tool borrows the frame instead of building a second one; frame is declared first and so
  // outlives it.
  tool.SetSourceTriangle(triangle, &frame);
  switch (tool.ClassifyPointPositionInTriangle(p, true)) {
    case TPointPositionInTriangle::ppitInside: position = 0; break;
    case TPointPositionInTriangle::ppitOutside: position = 1; break;
    case TPointPositionInTriangle::ppitOnBoundary: position = 2; break;
  }
}

// The face normals must point outwards, since a point on the normal side of one face is rejected
// at once. In the plane of a face it must also lie within that face or on its outline, so points
// on the surface count as inside.
bool IsPointInsideTetrahedron(const TVector3d& p, const TTriangle3d faces[4], double tol) {
  for (int i = 0; i < 4; ++i) {
    int side = 0, position = 0;
    ClassifyPointAgainstTriangle(p, faces[i], true, tol, side, position);
    if (side == 0) return false;
    if (side == 2 && position == 1) return false;
  }
  return true;
}

}  // namespace vrk::geometry
