/*
 * Snaps a point to the corners and edges of a triangle within a tolerance, records each contact as
 * flags plus a snapped position, and reduces the flags to one clip type. ClipPointToSourceTriangle
 * sets the flags and then calls CalculateClipType, and position, sort key and dimension are read
 * through that type, so flags and type have to agree. A point with two contacts is cut to one by
 * the EnsureUnambiguity methods or split into several list entries by AddDeambiguedPoints. Lists
 * are sorted along the triangle boundary before duplicates are removed, since only neighbours are
 * compared. The raise switch is the one piece of state shared between calls.
 */
#include "geometry/clipped_point.h"

#include <algorithm>
#include <atomic>

#include "geometry/triangle_frame.h"

namespace vrk::geometry {

namespace {

// Atomic, so the switch can be set on one thread while clipping runs on another.
std::atomic<bool> gRaiseOnUnsupported{false};

constexpr TVector3d kZero = {0, 0, 0};

// Replaces the first "%s" of "pattern" by "argument".
std::string FormatOne(const std::string& pattern, const std::string& argument) {
  const auto at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + argument + pattern.substr(at + 2);
}

}  // namespace

void SetRaiseOnUnsupportedTriTriSituation(bool raise) { gRaiseOnUnsupported = raise; }
bool RaiseOnUnsupportedTriTriSituation() { return gRaiseOnUnsupported; }

bool IsUnambiguousClipType(TClipType t) {
  return t == TClipType::ctUnclipped || t == TClipType::ctVertex || t == TClipType::ctEdge;
}
// Exact complement of IsUnambiguousClipType over the six enum values; a new value has to be added
// to one of the two.
bool IsAmbiguousClipType(TClipType t) {
  return t == TClipType::ctTwoEdges || t == TClipType::ctEdgeAndVertex ||
         t == TClipType::ctUnsupportedAmbiguousClipping;
}
bool IsOnBoundaryClipType(TClipType t) { return t == TClipType::ctVertex || t == TClipType::ctEdge; }

// Writes every field. The struct has no default initialisers, so a point must pass through one of
// the Initialize methods before its flags are read.
void TClippedPoint::InitializeAsUnclipped(const TVector3d& unclippedPoint) {
  FUnclippedPoint = unclippedPoint;
  FClipType = TClipType::ctUnclipped;
  for (int k = 0; k < 3; ++k) {
    ClipsToSourceVertex[k] = false;
    ClippedPositionOnVertex[k] = kZero;
    ClipsToSourceEdge[k] = false;
    // Lies outside the 0 to 1 range of a real edge position, so an edge that was not hit cannot be
    // taken for one hit at its start.
    ParametricPositionOnSourceEdge[k] = -1e300;
    ClippedPositionOnEdge[k] = kZero;
  }
}

// The index must be 0 to 2; it is used on the arrays unchecked. The full reset comes first because
// it would otherwise wipe the corner data set here.
void TClippedPoint::InitializeAsClippedToVertex(const TVector3d& unclippedPoint, const TVector3d& sourceVertex,
                                                int index) {
  InitializeAsUnclipped(unclippedPoint);
  FClipType = TClipType::ctVertex;
  for (int k = 0; k < 3; ++k) ClipsToSourceVertex[k] = k == index;
  ClippedPositionOnVertex[index] = sourceVertex;
}

void TClippedPoint::InitializeAsClippedToEdge(const TVector3d& unclippedPoint, const TVector3d& sourcePositionOnEdge,
                                              double parametricPosition, int index) {
  InitializeAsUnclipped(unclippedPoint);
  FClipType = TClipType::ctEdge;
  for (int k = 0; k < 3; ++k) ClipsToSourceEdge[k] = k == index;
  ParametricPositionOnSourceEdge[index] = parametricPosition;
  ClippedPositionOnEdge[index] = sourcePositionOnEdge;
}

// Counts contacts and maps the counts to a type. The global switch decides whether corners lying
// apart, or a third separate edge, count as unsupported at all; the parameter decides whether an
// unsupported case throws or only marks the point.
void TClippedPoint::CalculateClipType(bool raiseOnUnsupportedClipping) {
  int nV = 0, nE = 0, first = -1;
  // Returns true when the operation must end (the point was marked).
  auto unsupported = [&](const char* message) {
    if (raiseOnUnsupportedClipping) throw EClippedPointWithPosition(message);
    FClipType = TClipType::ctUnsupportedAmbiguousClipping;
  };
  // Read once, so a change of the switch during the loop cannot apply different rules to different
  // corners.
  const bool raiseSwitch = RaiseOnUnsupportedTriTriSituation();
  for (int k = 0; k < 3; ++k) {
    if (ClipsToSourceVertex[k]) {
      if (nV == 0) {
        first = k;
        // The corner count stops at 1: further flagged corners are either the same place within
        // 1e-12 or, with the switch off, passed over.
        nV = 1;
      } else if (Vector3dDistance(ClippedPositionOnVertex[k], ClippedPositionOnVertex[first]) > 1e-12 && raiseSwitch) {
        unsupported("Unsupported situation, point clips to multiple vertices (%s)");
        return;
      }
    }
    if (ClipsToSourceEdge[k]) {
      // Reached only for edge 2 with edges 0 and 1 both counted. If those two share a position,
      // edge 1 is dropped and edge 2 takes its place in the count; if edge 2 shares a position
      // with either, it is not counted again.
      if (nE >= 2) {
        auto same = [&](int a, int b) {
          return ClipsToSourceEdge[a] && Vector3dDistance(ClippedPositionOnEdge[a], ClippedPositionOnEdge[b]) < 1e-12;
        };
        if (same(0, 1)) {
          ClipsToSourceEdge[1] = false;
          nE = 1;
        } else if (same(0, 2) || same(1, 2)) {
          continue;
        }
      }
      if (nE < 2) {
        ++nE;
      } else if (raiseSwitch) {
        unsupported("Unsupported situation, point clips to all edges (%s)");
        return;
      }
    }
  }
  // With at most one corner and two edges counted, a sum of 3 means one corner plus two edges.
  // This test does not depend on the global switch.
  if (nV + nE >= 3) {
    unsupported("Unsupported situation, point clips to 3+ entities (%s)");
    return;
  }
  if (nV == 0 && nE == 0)
    FClipType = TClipType::ctUnclipped;
  else if (nV == 0 && nE == 1)
    FClipType = TClipType::ctEdge;
  else if (nV == 0 && nE == 2)
    FClipType = TClipType::ctTwoEdges;
  else if (nV == 1 && nE == 0)
    FClipType = TClipType::ctVertex;
  else if (nV == 1 && nE == 1)
    FClipType = TClipType::ctEdgeAndVertex;
  else
    throw EClippedPoint("internal error in CalculateClipType()");
}

bool TClippedPoint::ClipsToVertex() const {
  return ClipsToSourceVertex[0] || ClipsToSourceVertex[1] || ClipsToSourceVertex[2];
}

// When edge e itself is not flagged, a contact with one of its end corners, e or (e + 1) mod 3, is
// kept instead, the start corner first. For e = 2 these are corners 2 and 0. If none of the three
// is flagged, nothing changes.
void TClippedPoint::EnsureSingleEdge(int e) {
  if (ClipsToSourceEdge[e]) {
    for (int k = 0; k < 3; ++k) {
      ClipsToSourceVertex[k] = false;
      if (k != e) ClipsToSourceEdge[k] = false;
    }
    return;
  }
  for (int j : {e, (e + 1) % 3}) {
    if (ClipsToSourceVertex[j]) {
      for (int k = 0; k < 3; ++k) {
        if (k != j) ClipsToSourceVertex[k] = false;
        ClipsToSourceEdge[k] = false;
      }
      return;
    }
  }
}

// Only flags and type are changed; the stored positions stay, so GetPosition then returns the
// position of the contact that was kept.
void TClippedPoint::EnsureUnambiguity() {
  if (FClipType == TClipType::ctUnclipped) return;
  const int v = FirstClippedVertex();
  if (v >= 0) {
    for (int k = 0; k < 3; ++k) {
      ClipsToSourceVertex[k] = k == v;
      ClipsToSourceEdge[k] = false;
    }
    FClipType = TClipType::ctVertex;
    return;
  }
  const int e = FirstClippedEdge();
  if (e >= 0) {
    for (int k = 0; k < 3; ++k) ClipsToSourceEdge[k] = k == e;
    FClipType = TClipType::ctEdge;
    return;
  }
  throw EClippedPoint("Unambiguity must be ensured, but no edges or vertices clip.");
}

// Searches in the opposite order to EnsureUnambiguity. With corner 1 and edge 2 flagged, this
// gives ctEdge on edge 2, while EnsureUnambiguity gives ctVertex on corner 1.
void TClippedPoint::EnsureUnambiguity_FindLesser() {
  if (FClipType == TClipType::ctUnclipped) return;
  for (int e = 2; e >= 0; --e) {
    if (ClipsToSourceEdge[e]) {
      for (int k = 0; k < 3; ++k) {
        ClipsToSourceEdge[k] = k == e;
        ClipsToSourceVertex[k] = false;
      }
      FClipType = TClipType::ctEdge;
      return;
    }
  }
  for (int v = 2; v >= 0; --v) {
    if (ClipsToSourceVertex[v]) {
      for (int k = 0; k < 3; ++k) ClipsToSourceVertex[k] = k == v;
      FClipType = TClipType::ctVertex;
      return;
    }
  }
  throw EClippedPoint("Unambiguity must be ensured, but no edges or vertices clip.");
}

// For two edges the lower-numbered one supplies the position, and for an edge with a corner the
// corner does. A type whose matching flag is not set falls out of the switch and throws as well.
TVector3d TClippedPoint::GetPosition() const {
  switch (FClipType) {
    case TClipType::ctUnclipped: return FUnclippedPoint;
    case TClipType::ctVertex:
    case TClipType::ctEdgeAndVertex: {
      const int v = FirstClippedVertex();
      if (v >= 0) return ClippedPositionOnVertex[v];
      break;
    }
    case TClipType::ctEdge:
    case TClipType::ctTwoEdges: {
      const int e = FirstClippedEdge();
      if (e >= 0) return ClippedPositionOnEdge[e];
      break;
    }
    default: break;
  }
  throw EClippedPoint("Cannot return an unambiguous point position (the point is marked as ambiguous)");
}

// The type test comes first, so positions are not asked for when types differ. Two points that are
// both ctUnsupportedAmbiguousClipping make GetPosition throw.
bool TClippedPoint::SameAs(const TClippedPoint& other) const {
  return FClipType == other.FClipType && Vector3dDistance(GetPosition(), other.GetPosition()) < 1e-14;
}

// A clipped point counts as lying in the plane whatever the z of its original position, because it
// stands for a place on the triangle boundary.
int TClippedPoint::SignOfZCoordinate(double tolerance) const {
  if (FClipType != TClipType::ctUnclipped) return 0;
  const double z = FUnclippedPoint[2];
  if (std::fabs(z) < tolerance) return 0;
  return z < 0 ? -1 : 1;
}

double TClippedPoint::BoundaryPositionForSorting() const {
  double result;
  switch (FClipType) {
    case TClipType::ctUnclipped: return -1;
    case TClipType::ctVertex: result = FirstClippedVertex(); break;
    case TClipType::ctEdge: {
      const int e = FirstClippedEdge();
      // Edge 1 at parameter 0.25 gives 1.25.
      result = e < 0 ? -1 : e + ParametricPositionOnSourceEdge[e];
      break;
    }
    case TClipType::ctTwoEdges:
    case TClipType::ctEdgeAndVertex:
    case TClipType::ctUnsupportedAmbiguousClipping:
      throw EClippedPoint("BoundaryPositionForSorting cannot be used for ambiguous points.");
    default: throw EClippedPoint("BoundaryPositionForSorting: unsupported clip type encountered");
  }
  // The boundary is a closed loop: edge 2 at parameter 1 gives 3, which wraps to 0, the key of
  // corner 0 where that edge ends.
  if (result >= 3) result -= 3;
  if (result < 0) result += 3;
  return result;
}

int TClippedPoint::FirstClippedVertex() const {
  for (int k = 0; k < 3; ++k)
    if (ClipsToSourceVertex[k]) return k;
  return -1;
}

int TClippedPoint::FirstClippedEdge() const {
  for (int k = 0; k < 3; ++k)
    if (ClipsToSourceEdge[k]) return k;
  return -1;
}

// The result is the lowest index with a contact and does not tell whether a corner or an edge was
// hit.
int TClippedPoint::FirstClippedEntity() const {
  for (int k = 0; k < 3; ++k)
    if (ClipsToSourceVertex[k] || ClipsToSourceEdge[k]) return k;
  return -1;
}

int TClippedPoint::ClipDimension() const {
  switch (FClipType) {
    case TClipType::ctUnclipped: return 0;
    case TClipType::ctVertex:
    case TClipType::ctEdgeAndVertex: return 1;
    case TClipType::ctEdge:
    case TClipType::ctTwoEdges: return 2;
    default: break;
  }
  throw EClippedPoint("Unexpected FClipType: " + std::to_string(static_cast<int>(FClipType)));
}

TSegment3d TClippedSegment::AsSegment3d() const {
  return TSegment3d::Create(ClippedVertex[0].GetPosition(), ClippedVertex[1].GetPosition());
}

bool TClippedSegment::IsFullSourceEdge() const {
  return ClippedVertex[0].ClipsToVertex() && ClippedVertex[1].ClipsToVertex();
}

bool TClippedSegment::IsInZ0Plane(double tolerance) const {
  return ClippedVertex[0].IsInZ0Plane(tolerance) && ClippedVertex[1].IsInZ0Plane(tolerance);
}

const TClippedPoint& TClippedPointList::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[index];
}

// A point on two edges adds one entry per edge; a point on an edge and a corner adds the edge
// entry before the corner entry. Each copy keeps all stored positions and differs only in flags
// and type, so GetPosition works on it directly.
void TClippedPointList::AddDeambiguedPoints(const TClippedPoint& p) {
  if (IsUnambiguousClipType(p.FClipType)) {
    FItems.push_back(p);
    return;
  }
  if (p.FClipType == TClipType::ctUnsupportedAmbiguousClipping)
    throw EClippedPointList("UnsupportedClipType encountered.");
  for (int k = 0; k < 3; ++k) {
    if (!p.ClipsToSourceEdge[k]) continue;
    TClippedPoint copy = p;
    copy.FClipType = TClipType::ctEdge;
    for (int j = 0; j < 3; ++j) {
      copy.ClipsToSourceEdge[j] = j == k;
      copy.ClipsToSourceVertex[j] = false;
    }
    FItems.push_back(copy);
  }
  if (p.FClipType == TClipType::ctEdgeAndVertex) {
    for (int k = 0; k < 3; ++k) {
      if (!p.ClipsToSourceVertex[k]) continue;
      TClippedPoint copy = p;
      copy.FClipType = TClipType::ctVertex;
      for (int j = 0; j < 3; ++j) {
        copy.ClipsToSourceVertex[j] = j == k;
        copy.ClipsToSourceEdge[j] = false;
      }
      FItems.push_back(copy);
    }
  }
}

int TClippedPointList::CompareByBoundaryPosition(const TClippedPoint& left, const TClippedPoint& right) {
  const double a = left.BoundaryPositionForSorting();
  const double b = right.BoundaryPositionForSorting();
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

// Unclipped points have key -1 and come first; equal keys keep their order of insertion. An
// ambiguous point throws while the keys are being collected, before any item is overwritten.
void TClippedPointList::SortCCW() {
  // Compute each key once; the comparison of keys is a strict weak order.
  std::vector<std::pair<double, TClippedPoint>> keyed;
  keyed.reserve(FItems.size());
  for (const TClippedPoint& p : FItems) keyed.emplace_back(p.BoundaryPositionForSorting(), p);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) FItems[i] = keyed[i].second;
}

// Compares neighbours only, so the list should be sorted first. Walking from the back keeps the
// indices still to be visited valid after an erase, and the last loop closes the circle between
// end and start. As SameAs compares types too, a corner entry and an edge entry at the same place
// both stay.
void TClippedPointList::RemoveDuplicates() {
  for (int i = Count() - 1; i >= 1; --i)
    if (FItems[i].SameAs(FItems[i - 1])) FItems.erase(FItems.begin() + i);
  while (Count() >= 2 && FItems.front().SameAs(FItems.back())) FItems.pop_back();
}

bool TClippedPointList::HasUnclippedPoints() const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [](const TClippedPoint& p) { return p.FClipType == TClipType::ctUnclipped; });
}

// With corners (0,0,0), (1,0,0), (0,1,0), tol 0.01 and only the nearest edge wanted, q = (0.5,
// 0.005, 0) becomes ctEdge at (0.5, 0, 0). For q = (0.005, 0, 0) edge 0 wins at parameter 0.005,
// but that position is within tol of corner 0, so the result is ctVertex at (0,0,0).
TClippedPoint ClipPointToSourceTriangle(const TTriangleLocalCoordSystem& frame, double tol, const TVector3d& q,
                                        bool clipToAllEdges, bool raiseOnUnsupportedClipping) {
  TClippedPoint r;
  r.InitializeAsUnclipped(q);
  const TVector3d v[3] = {frame.GetLocalP(0), frame.GetLocalP(1), frame.GetLocalP(2)};
  // Corners are tested on their own because a point just beyond a corner can project outside both
  // adjoining edges and would then get no contact from the edge loop.
  for (int k = 0; k < 3; ++k) {
    if (Vector3dDistance(q, v[k]) <= tol) {
      r.ClipsToSourceVertex[k] = true;
      r.ClippedPositionOnVertex[k] = v[k];
    }
  }
  double best = 1e300;
  for (int k = 0; k < 3; ++k) {
    const TVector3d& a = v[k];
    const TVector3d& b = v[(k + 1) % 3];
    double t;
    const double d = DistancePointToLine3d(q, a, b, t);
    if (d <= tol && t >= 0 && t <= 1) {
      r.ParametricPositionOnSourceEdge[k] = t;
      r.ClippedPositionOnEdge[k] = Vector3dAddScaled(a, Vector3dSubtract(b, a), t);
      if (clipToAllEdges) {
        r.ClipsToSourceEdge[k] = true;
      } else if (d < best) {
        // A nearer edge replaces all earlier contacts, corners included; a corner that still
        // applies is set again by the loop below. On equal distances the lower-numbered edge
        // stays.
        for (int j = 0; j < 3; ++j) {
          r.ClipsToSourceVertex[j] = false;
          r.ClipsToSourceEdge[j] = false;
        }
        r.ClipsToSourceEdge[k] = true;
        best = d;
      }
    }
  }
  // Turns an edge contact into a corner contact when the snapped position is within tol of an end
  // of the edge, so one place near a corner is not reported as both.
  for (int k = 0; k < 3; ++k) {
    if (!r.ClipsToSourceEdge[k]) continue;
    const TVector3d p = r.ClippedPositionOnEdge[k];
    const int next = (k + 1) % 3;
    if (Vector3dDistance(p, v[k]) <= tol) {
      r.ClipsToSourceVertex[k] = true;
      r.ClippedPositionOnVertex[k] = v[k];
      r.ClipsToSourceEdge[k] = false;
    }
    if (Vector3dDistance(p, v[next]) <= tol) {
      r.ClipsToSourceVertex[next] = true;
      r.ClippedPositionOnVertex[next] = v[next];
      r.ClipsToSourceEdge[k] = false;
    }
  }
  // An edge with both end corners flagged adds nothing to them; left in, it would raise the edge
  // count in CalculateClipType.
  for (int k = 0; k < 3; ++k)
    if (r.ClipsToSourceEdge[k] && r.ClipsToSourceVertex[k] && r.ClipsToSourceVertex[(k + 1) % 3])
      r.ClipsToSourceEdge[k] = false;
  try {
    r.CalculateClipType(raiseOnUnsupportedClipping);
  } catch (const EClippedPointWithPosition& e) {
    // The position is filled in here because CalculateClipType knows only local coordinates, while
    // the frame can convert q to global ones.
    throw EClippedPoint(FormatOne(e.what(), Vector3dToText(frame.LocalToGlobal(q))));
  }
  return r;
}

}  // namespace vrk::geometry
