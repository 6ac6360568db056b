/*
 * Expresses both slave ends as a position t along the master and a signed distance h from its
 * line, and picks the case from these. A slave with an end farther than the tolerance from that
 * line yields at most one point, while a slave lying along it is cut as a pair of intervals and
 * yields up to two. A master of almost no length is handled beforehand as a point. Positions near
 * a master end are snapped to exactly 0 or 1, which the final test for a full overlap relies on.
 */
#include "geometry/segment_intersection_2d.h"

#include <cmath>
#include <string>

#include "runtime/errors.h"

namespace vrk::geometry {

void TSegment2DIntersectResult::Reset() {
  // Old entries stay in the array but cannot be read, since CheckIndex tests against this count.
  FItemsUsed = 0;
  Kind = TSegment2DIntersectionKind::siSimple;
}

void TSegment2DIntersectResult::AddIntersectionPoint(const TVector3d& point, double masterParam, double slaveParam) {
  // The algorithm adds at most two points per cut.
  if (FItemsUsed >= 2)
    throw runtime::EIndexOutOfBounds("Segment intersection result index out of bounds (" + std::to_string(FItemsUsed) +
                                     ")");
  FIntersectionPoints[FItemsUsed++] = {point, masterParam, slaveParam};
}

void TSegment2DIntersectResult::CheckIndex(int k) const {
  if (k < 0 || k >= FItemsUsed)
    throw runtime::EIndexOutOfBounds("Segment intersection result index out of bounds (" + std::to_string(k) + ")");
}

const TVector3d& TSegment2DIntersectResult::GetPoint(int k) const {
  CheckIndex(k);
  return FIntersectionPoints[k].IntersectionPoint;
}

double TSegment2DIntersectResult::GetMasterParam(int k) const {
  CheckIndex(k);
  return FIntersectionPoints[k].MasterParamIntersection;
}

double TSegment2DIntersectResult::GetSlaveParam(int k) const {
  CheckIndex(k);
  return FIntersectionPoints[k].SlaveParamIntersection;
}

int IntervalOverlap(double a, double b, double c, double d, double& first, double& second) {
  if (b < c || d < a) return 0;
  // Touching needs exact equality: [0, 1] and [1, 2] give 1 with first = 1. A zero-length interval
  // strictly inside the other gives 2 with both ends equal, and the caller has to drop the second.
  if (b == c) {
    first = b;
    return 1;
  }
  if (d == a) {
    first = a;
    return 1;
  }
  first = std::max(a, c);
  second = std::min(b, d);
  return 2;
}

double SnapParameter(double v, double eps, bool& snapped) {
  snapped = true;
  if (std::fabs(v) <= eps) return 0;
  if (std::fabs(v - 1) <= eps) return 1;
  snapped = false;
  return v;
}

TVector3d PointAtParameter2d(const TSegment3d& s, double t) {
  const TVector3d& p0 = s.Points[0];
  const TVector3d& p1 = s.Points[1];
  return {p0[0] + t * (p1[0] - p0[0]), p0[1] + t * (p1[1] - p0[1]), 0};
}

void IntersectSegments2D(TSegment2DIntersectResult& result, const TSegment3d& master, const TSegment3d& slave,
                         double tol) {
  result.Reset();
  const double length = master.Length2d();
  const TVector3d& m0 = master.Points[0];
  if (length < 1e-12) {
    double t;
    const double d = DistancePointToSegment3d(m0, slave.Points[0], slave.Points[1], t);
    if (d < tol) {
      result.AddIntersectionPoint(m0, 0, t);
      result.Kind = TSegment2DIntersectionKind::siCoincident;
    }
    return;
  }

  const TVector3d m0Flat = {m0[0], m0[1], 0};
  const TVector3d m1Flat = {master.Points[1][0], master.Points[1][1], 0};
  const TVector3d u = Vector3dSubtract(m1Flat, m0Flat);
  // Dividing by the squared length makes the dot product a fraction of the master. For a master
  // from (0, 0) to (4, 0) and a slave end (1, 2), t is 0.25 and h is +2, positive meaning left of
  // the master.
  const TVector2d n = {u[0] / (length * length), u[1] / (length * length)};
  TVector3d r[2], sFlat[2];
  double t[2], h[2];
  for (int k = 0; k < 2; ++k) {
    sFlat[k] = {slave.Points[k][0], slave.Points[k][1], 0};
    r[k] = Vector3dSubtract(sFlat[k], m0Flat);
    t[k] = Vector2dDot(AsVector2d(r[k]), n);
    const TVector3d foot = Vector3dAddScaled(m0Flat, u, t[k]);
    const TVector3d off = Vector3dSubtract(sFlat[k], foot);
    const double dist = std::sqrt(off[0] * off[0] + off[1] * off[1]);
    const double side = Vector2dCross(AsVector2d(u), AsVector2d(off))[2];
    h[k] = side < 0 ? -dist : dist;
  }
  // The tolerance as a master parameter: 0.01 on a length of 4 gives 0.0025.
  const double e = tol / length;

  if (std::fabs(h[0]) > tol || std::fabs(h[1]) > tol) {
    bool found = false;
    double masterPos = 0, slavePos = 0;
    for (int k = 0; k < 2; ++k) {
      if (std::fabs(h[k]) <= tol) {
        if (-e <= t[k] && t[k] <= 1 + e) {
          bool snapped;
          masterPos = SnapParameter(t[k], e, snapped);
          slavePos = k;
          found = true;
        }
        // At least one end is off the line in this branch, so once a near end is found the other
        // need not be looked at.
        break;
      }
    }
    auto sign = [](double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    if (!found && sign(h[0]) != sign(h[1])) {
      bool snapped;
      // Interpolates to where h becomes zero. With h = 2 and -1 at t = 0.25 and 0.55, m is 0.45
      // and the slave position 2/3. The signs differ, so the divisor is not zero.
      const double m = SnapParameter(t[0] + h[0] * (t[1] - t[0]) / (h[0] - h[1]), e, snapped);
      const bool inside = 0 <= m && m <= 1;
      if (inside) {
        found = true;
        masterPos = m;
        slavePos = h[0] / (h[0] - h[1]);
      }
      // At a shallow angle a master end can be within tol of the slave line although m is more
      // than e away from it. With length 1, tol 0.01 and a slave of slope 0.1 crossing at 0.05,
      // the master's start is about 0.005 from the slave line, so the point moves to position 0.
      if (!inside || !snapped) {
        const TVector3d dr = Vector3dSubtract(r[1], r[0]);
        const double drSqr = dr[0] * dr[0] + dr[1] * dr[1];
        bool firstFound = false;
        if (DistancePointToLine2d(m0Flat, sFlat[0], sFlat[1]) < tol) {
          const double s = -(dr[0] * r[0][0] + dr[1] * r[0][1]) / drSqr;
          found = 0 <= s && s <= 1;
          if (found) {
            masterPos = 0;
            slavePos = s;
            firstFound = true;
          }
        }
        if (!firstFound && DistancePointToLine2d(m1Flat, sFlat[0], sFlat[1]) < tol) {
          // r is measured from the master's start; subtracting u measures it from the master's end
          // instead.
          const TVector3d ru = Vector3dSubtract(r[0], u);
          const double s = -(dr[0] * ru[0] + dr[1] * ru[1]) / drSqr;
          found = 0 <= s && s <= 1;
          if (found) {
            masterPos = 1;
            slavePos = s;
          }
        }
      }
    }
    if (found) result.AddIntersectionPoint(PointAtParameter2d(master, masterPos), masterPos, slavePos);
    return;
  }

  // Both slave ends lie on the master line.
  bool onMaster[2];
  for (int k = 0; k < 2; ++k) {
    if (h[k] > tol || t[k] < -e || t[k] > 1 + e)
      onMaster[k] = false;
    else if (0 <= t[k] && t[k] <= 1)
      onMaster[k] = true;
    else
      onMaster[k] =
          Vector3dDistance(slave.Points[k], m0) < tol || Vector3dDistance(slave.Points[k], master.Points[1]) < tol;
  }
  // Set before the early return, so collinear segments that do not meet report siColinear with no
  // points.
  result.Kind = TSegment2DIntersectionKind::siColinear;
  if (!onMaster[0] && !onMaster[1] && ((t[0] < 0 && t[1] < 0) || (t[0] > 0 && t[1] > 0))) return;
  const double tmin = std::min(t[0], t[1]);
  const double tmax = std::max(t[0], t[1]);
  double a = 0, b = 0;
  // The master is widened by less than e, so that an overlap just past its end is still found and
  // then snaps back. With e = 0.01 a slave over 1.005 to 2 overlaps in 1.005 to 1.0075; both
  // values snap to 1 and the second is dropped below.
  const int count = IntervalOverlap(-0.75 * e, 1 + 0.75 * e, tmin, tmax, a, b);
  bool snapped;
  if (count >= 1) a = SnapParameter(a, e, snapped);
  if (count >= 2) b = SnapParameter(b, e, snapped);
  auto slaveParam = [&](double v) { return std::fabs(tmax - tmin) < 1e-12 ? 0.0 : (v - tmin) / (tmax - tmin); };
  if (count >= 1) result.AddIntersectionPoint(PointAtParameter2d(master, a), a, slaveParam(a));
  if (count == 2 && std::fabs(a - b) >= e) {
    result.AddIntersectionPoint(PointAtParameter2d(master, b), b, slaveParam(b));
    // Exact comparison works because SnapParameter returns the constants 0 and 1.
    if (a == 0 && b == 1) result.Kind = TSegment2DIntersectionKind::siCoincident;
  }
}

}  // namespace vrk::geometry
