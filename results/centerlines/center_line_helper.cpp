/*
 * Prepares poly-lines and wraps them as centre-line objects with one set of local axes per
 * segment. Before that wrapping, point lists can be moved in place onto the symmetry planes that
 * the result elements touch, or lengthened in 2D towards the bounding rectangle. Both change the
 * point positions from which the axes are computed, so they have to come before the conversion. A
 * separate lookup finds the connected element region that a finished line passes through. The
 * functions keep no state of their own; they work on the lists, criteria and bounds passed in.
 */
#include "results/centerlines/center_line_helper.h"

#include <cmath>
#include <numbers>

#include "geometry/vector_geometry.h"
#include "results/centerlines/center_line_criteria.h"
#include "results/crosssections/soil_cs_helper.h"

namespace vrk::results {

using geometry::TVector3d;
using geometry::TVector4d;
using geometry::TVrkPointRec;

namespace {

double SignOf(double value) { return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0); }

TVector3d AsVector3d(const TVrkPointRec& p) { return {p.X, p.Y, p.Z}; }

// The guess for axis 2 of a 3D segment (see the header).
TVrkPointRec AxisTwoGuess(const TVrkPointRec& a) {
  // The guess must not be parallel to the segment, or the cross product in EstimateLocalAxes
  // vanishes. A dominant X therefore takes the Y axis, a dominant Y the Z axis, and the rest the X
  // axis. Direction (0.8, 0.6, 0) gives (0, -1, 0). A zero direction gives a zero guess, because
  // SignOf(0) is 0.
  const double x = std::abs(a.X), y = std::abs(a.Y), z = std::abs(a.Z);
  if (x > y && x > z) return -SignOf(a.X) * TVrkPointRec{0, 1, 0};
  if (y > x && y > z) return -SignOf(a.Y) * TVrkPointRec{0, 0, 1};
  // A horizontal direction at 45 degrees in plan has no Z to take a sign
  // from: the X guess is not parallel to it.
  if (a.Z == 0 && x == y) return -SignOf(a.X) * TVrkPointRec{0, 1, 0};
  return -SignOf(a.Z) * TVrkPointRec{1, 0, 0};
}

TVrkPointRec UnitOrZero(const TVrkPointRec& v) {
  const double length = v.GetVectorLength();
  return length > 0 ? (1.0 / length) * v : v;
}

// The nearest crossing ahead of the ray from "from" through "through" with
// the rectangle's edges ((0, 0, 0) when none).
TVrkPointRec RayHit(const TVrkPointRec& from, const TVrkPointRec& through, const std::array<TVrkPointRec, 5>& corners) {
  // The ray starts at the inner neighbour, not at the line's end, so a crossing between the two
  // points still counts as ahead.
  const TVrkPointRec ahead = UnitOrZero(through - from);
  TVrkPointRec best{};
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int edge = 0; edge < 4; ++edge) {
    const TVrkPointRec& a = corners[static_cast<std::size_t>(edge)];
    const TVrkPointRec& b = corners[static_cast<std::size_t>(edge + 1)];
    if (TVrkPointRec::Equal(a, from, 0) && TVrkPointRec::Equal(b, through, 0)) continue;
    geometry::TVector3dArray hits;
    if (geometry::LineIntersection2d(AsVector3d(from), AsVector3d(through), AsVector3d(a), AsVector3d(b), hits, 1e-6) ==
        0)
      continue;
    const TVrkPointRec hit = TVrkPointRec::FromVector3d(hits[0]);
    // Drops crossings behind the start. Unit vectors keep the sign test independent of length, and
    // a crossing exactly at "from" gives 0 and stays.
    if (TVrkPointRec::Dot(ahead, UnitOrZero(hit - from)) < 0) continue;
    const double distance = TVrkPointRec::Distance(from, hit);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = hit;
    }
  }
  return best;
}

// The points from the end towards "hit" in steps of "step" (the first one
// step beyond the end); the last one projected onto the hit's crossing.
TPointList ExtensionPoints(const TVrkPointRec& end, const TVrkPointRec& step, const TVrkPointRec& hit) {
  TPointList added;
  if (step.GetSqrVectorLength() == 0) return added;
  // Only points strictly before the hit are added, so a hit within one step of the end adds
  // nothing.
  for (TVrkPointRec p = end + step; TVrkPointRec::Dot(step, hit - p) > 0; p = p + step) added.push_back(p);
  if (added.empty()) return added;
  // A copy, since with a single added point the assignment below overwrites this very element.
  const TVrkPointRec q = added.front();
  const TVrkPointRec u = UnitOrZero(step);
  // The last point moves outwards onto the hit, without leaving the straight row of steps. With
  // the end at 10, step 2 and the hit at 15, the loop gives 12 and 14, and 14 becomes 15.
  added.back() = q + TVrkPointRec::Dot(hit - q, u) * u;
  return added;
}

}  // namespace

TLocalAxes TCenterLineHelper::EstimateLocalAxes(const TVrkPointRec& p0, const TVrkPointRec& p1, bool is3D) {
  TLocalAxes axes;
  if (!is3D) {
    axes.Axis1 = p1 - p0;
    // A segment of 1e-10 or shorter keeps its raw length, so its axes are not unit vectors.
    if (axes.Axis1.GetVectorLength() > 1e-10) axes.Axis1 = UnitOrZero(axes.Axis1);
    axes.Axis2 = {-axes.Axis1.Y, axes.Axis1.X, 0};
    axes.Axis3 = TVrkPointRec::Cross(axes.Axis1, axes.Axis2);
    return axes;
  }
  axes.Axis1 = UnitOrZero(p1 - p0);
  // The guess only fixes the plane of axes 1 and 2. Axis 3 is made perpendicular to that plane
  // first, then axis 2 is rebuilt from axes 3 and 1, which makes the three mutually perpendicular.
  // A zero-length segment yields three zero axes.
  const TVrkPointRec guess = AxisTwoGuess(axes.Axis1);
  axes.Axis3 = UnitOrZero(TVrkPointRec::Cross(axes.Axis1, guess));
  axes.Axis2 = UnitOrZero(TVrkPointRec::Cross(axes.Axis3, axes.Axis1));
  return axes;
}

TLocalAxesList TCenterLineHelper::CreateLocalAxes(const TPointList& points, bool is3D) {
  TLocalAxesList axes;
  // N points give N - 1 axes; the form "i + 1 < size" also keeps an empty list from wrapping
  // around the unsigned subtraction.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) axes.push_back(EstimateLocalAxes(points[i], points[i + 1], is3D));
  return axes;
}

objectmodel::TVrkOwned<TCenterLine> TCenterLineHelper::PointsToCenterLine(const TPointList& points,
                                                                          objectmodel::TVrkObjectManager* objectManager,
                                                                          TCenterLineType type, bool is3D,
                                                                          double rejectVeryClosePointsTolerance) {
  if (points.size() < 2) return nullptr;
  // The first point is kept unconditionally. Each later one is compared with its predecessor in
  // the input, not with the last point kept.
  TPointList kept{points.front()};
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!geometry::SameValue(TVrkPointRec::Distance(points[i], points[i - 1]), 0, rejectVeryClosePointsTolerance))
      kept.push_back(points[i]);
  const TLocalAxesList axes = CreateLocalAxes(kept, is3D);
  // Reached when the filter leaves just one point: no segment, hence no line.
  if (axes.empty()) return nullptr;
  return objectmodel::VrkNew<TCenterLine>(objectManager, type, kept, axes);
}

std::vector<objectmodel::TVrkOwned<TCenterLine>> TCenterLineHelper::PointsListToCenterLines(
    const std::vector<TPointList>& pointsList, objectmodel::TVrkObjectManager* objectManager, TCenterLineType type,
    bool is3D, double rejectVeryClosePointsTolerance) {
  std::vector<objectmodel::TVrkOwned<TCenterLine>> lines;
  // Lists that yield null are skipped, so the result can be shorter than the input and its indices
  // need not match.
  for (const TPointList& points : pointsList)
    if (auto line = PointsToCenterLine(points, objectManager, type, is3D, rejectVeryClosePointsTolerance))
      lines.push_back(std::move(line));
  return lines;
}

std::vector<TVector4d> TCenterLineHelper::CreateSymmetryPlanes(const TCenterLineCriteriaObject& criteria,
                                                               const geometry::TBox& bounds) {
  std::vector<TVector4d> planes;
  const auto add = [&](const TVector3d& normal, double bound) {
    // The normals are unit axis vectors, so normal times bound is a point on the plane: an X
    // maximum of 5 gives (5, 0, 0).
    planes.push_back(
        geometry::PlaneFromPointAndNormal({normal[0] * bound, normal[1] * bound, normal[2] * bound}, normal));
  };
  if (criteria.XMinSymmetry()) add({1, 0, 0}, bounds.MinX());
  if (criteria.XMaxSymmetry()) add({1, 0, 0}, bounds.MaxX());
  if (criteria.YMinSymmetry()) add({0, 1, 0}, bounds.MinY());
  if (criteria.YMaxSymmetry()) add({0, 1, 0}, bounds.MaxY());
  return planes;
}

std::vector<TVector4d> TCenterLineHelper::CreateIntersectionPlanesWithElements(const std::vector<TVector4d>& planes,
                                                                               const TSoilElementMap& elements) {
  std::vector<TVector4d> touched;
  for (const TVector4d& plane : planes)
    for (const auto& [id, element] : elements)
      if (element != nullptr && TSoilElemUtils::IsElementLiesOnPlane(*element, plane)) {
        touched.push_back(plane);
        // One touching element is enough; stopping here keeps a plane from being listed twice,
        // which matters because SnapToSymmetryPlane counts the planes.
        break;
      }
  return touched;
}

void TCenterLineHelper::SnapToSymmetryPlane(TPointList& points, const TSoilElementMap& elements,
                                            const TCenterLineCriteriaObject& criteria, const geometry::TBox& bounds) {
  const std::vector<TVector4d> planes =
      CreateIntersectionPlanesWithElements(CreateSymmetryPlanes(criteria, bounds), elements);
  // With no touched plane, or more than two, there is no single plane or line to snap to, and the
  // points stay as they are.
  if (planes.empty() || planes.size() > 2) return;
  if (planes.size() == 1) {
    const TVector4d& plane = planes[0];
    const TVrkPointRec n{plane[0], plane[1], plane[2]};
    // Moves each point along the normal onto the plane; this relies on a signed distance and a
    // unit normal.
    for (TVrkPointRec& p : points) p = p - geometry::DistancePointToPlane(AsVector3d(p), plane) * n;
    return;
  }
  const TVrkPointRec n{planes[0][0], planes[0][1], planes[0][2]};
  const TVrkPointRec m{planes[1][0], planes[1][1], planes[1][2]};
  const double degrees = TVrkPointRec::Angle(n, m) * 180 / std::numbers::pi;
  // Two parallel planes, such as both X bounds, have no common line and leave the points
  // unchanged.
  if (std::abs(degrees - 90) > 1) return;
  // For perpendicular unit normals this is the point of the common line nearest the origin: X = 2
  // and Y = 3 have d = -2 and -3, giving (2, 3, 0). Both planes are vertical, so only X and Y are
  // set and each point keeps its Z.
  const TVrkPointRec line = -planes[0][3] * n - planes[1][3] * m;
  for (TVrkPointRec& p : points) {
    p.X = line.X;
    p.Y = line.Y;
  }
}

void TCenterLineHelper::SnapToSymmetryPlane(std::vector<TPointList>& pointsList, const TSoilElementMap& elements,
                                            const TCenterLineCriteriaObject& criteria, const geometry::TBox& bounds) {
  for (TPointList& points : pointsList) SnapToSymmetryPlane(points, elements, criteria, bounds);
}

const TSoilElementMap* TCenterLineHelper::GetRegionIntersectsWithCenterLine(const TCenterLine& centerLine,
                                                                            TCenterLineCriteriaObject& criteria) {
  TSoilElementMap& results = criteria.ResultElements();
  std::vector<TSoilElementMap>& regions = criteria.ConnectedRegions();
  for (int i = 0; i < centerLine.Count(); ++i) {
    const TVrkPointRec point = centerLine.GetPoint(i);
    for (const auto& [id, element] : results) {
      if (element == nullptr || !element->ContainsPoint(point, false)) continue;
      // An element that belongs to no region does not end the search. The returned pointer refers
      // into the criteria's own region list and is valid only while that list is unchanged.
      for (const TSoilElementMap& region : regions)
        if (region.count(id) != 0) return &region;
    }
  }
  return nullptr;
}

void TCenterLineHelper::Extend2DCenterLines(std::vector<TPointList>& centerLines, const geometry::TBox& bounds) {
  // The first corner is repeated at the end so that edge i runs from corner i to corner i + 1
  // without wrapping.
  const std::array<TVrkPointRec, 5> corners = {
      TVrkPointRec{bounds.MinX(), bounds.MinY(), 0}, TVrkPointRec{bounds.MaxX(), bounds.MinY(), 0},
      TVrkPointRec{bounds.MaxX(), bounds.MaxY(), 0}, TVrkPointRec{bounds.MinX(), bounds.MaxY(), 0},
      TVrkPointRec{bounds.MinX(), bounds.MinY(), 0}};
  for (TPointList& line : centerLines) {
    const std::size_t count = line.size();
    // Closed lines have no free end to extend.
    if (count < 2 || TVrkPointRec::Equal(line.front(), line.back(), 1e-10)) continue;
    const TVrkPointRec startHit = RayHit(line[1], line[0], corners);
    const TVrkPointRec endHit = RayHit(line[count - 2], line[count - 1], corners);
    const double d0 = TVrkPointRec::Distance(line.front(), startHit);
    const double d1 = TVrkPointRec::Distance(line.back(), endHit);
    bool extendStart = false, extendEnd = false;
    // Both ends grow when their gaps agree within 0.01; otherwise only the end nearer its hit
    // does. Gaps of 1 and 4 at start and end extend the start alone.
    if (geometry::SameValue(d0, d1, 0.01)) {
      extendStart = extendEnd = true;
    } else if (d1 > d0) {
      extendStart = true;
    } else {
      extendEnd = true;
    }
    // The step follows the chord from first to last point, divided by the point count: 5 points
    // from 0 to 10 give 2. It is taken before any insertion changes the line.
    const TVrkPointRec step = (1.0 / static_cast<double>(count)) * (line.back() - line.front());
    if (extendStart) {
      TPointList added = ExtensionPoints(line.front(), -1.0 * step, startHit);
      // The added points run outwards from the start, so they go in reversed to keep the line's
      // order.
      line.insert(line.begin(), added.rbegin(), added.rend());
    }
    if (extendEnd) {
      TPointList added = ExtensionPoints(line.back(), step, endHit);
      line.insert(line.end(), added.begin(), added.end());
    }
  }
}

}  // namespace vrk::results
