/*
 * Computes the out-of-line vector, line, segment and plane routines, each from its arguments
 * alone, so calls may come in any order. SameValue and CompareValue supply the tolerance rule that
 * the angle, segment and parallel-line tests build on. Degenerate input either raises EMathError,
 * where no direction exists, or yields a fixed substitute such as position 0. KeyCell feeds both
 * Vector4dSameKey and Vector4dHash, and this shared step keeps equality and hash consistent for
 * dictionaries keyed by planes.
 */
#include "geometry/vector_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/lookup3.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/number_format.h"

namespace vrk::geometry {

bool SameValue(double a, double b, double epsilon) {
  // An epsilon of 0 asks for the relative rule and not for exact equality. For 1e6 and 1e6 + 1e-7
  // it becomes 1e6 * 1e-12 = 1e-6, so the two are the same value; against 0 it falls back to
  // 1e-12.
  if (epsilon == 0.0) epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (a > b) return a - b <= epsilon;
  return b - a <= epsilon;
}

int CompareValue(double a, double b, double epsilon) {
  if (SameValue(a, b, epsilon)) return 0;
  return a < b ? -1 : 1;
}

double InvSqrt(double x) {
  // The negated comparison also catches NaN, which x <= 0 would let through.
  if (!(x > 0.0)) throw runtime::EMathError("InvSqrt: cannot take 1/Sqrt of " + runtime::FloatToStrFullDot(x));
  return 1.0 / std::sqrt(x);
}

TVector3d Vector3dNormalize(const TVector3d& p) {
  const double sqr = Vector3dSqrLength(p);
  // The square decides, so a vector with elements near 1e-200 raises too: its squared length
  // underflows to 0.
  if (!(sqr > 0.0))
    throw runtime::EMathError("Vector3dNormalize: the vector " + Vector3dAsTextEnglish(p) + " has no direction");
  return Vector3dScale(p, 1.0 / std::sqrt(sqr));
}

TVector3d Vector3dUnitCross(const TVector3d& p, const TVector3d& q) {
  const TVector3d c = Vector3dCross(p, q);
  const double length = Vector3dLength(c);
  if (!(length > 0.0))
    throw runtime::EMathError("Vector3dUnitCross: the vectors " + Vector3dAsTextEnglish(p) + " and " +
                              Vector3dAsTextEnglish(q) + " are parallel");
  return Vector3dScale(c, 1.0 / length);
}

double SafeArcCos(double x) {
  // The ends are tested before acos because rounding can push a cosine to 1.0000000000000002, for
  // which acos returns NaN.
  if (CompareValue(x, 1.0, 1e-12) >= 0) return 0.0;
  if (CompareValue(x, -1.0, 1e-12) <= 0) return std::numbers::pi;
  return std::acos(x);
}

double Vector3dAngle(const TVector3d& p, const TVector3d& q) {
  return SafeArcCos(Vector3dDot(p, q) / Vector3dLength(p) / Vector3dLength(q));
}

TVector3d Vector2dAdd(const TVector2d& p, const TVector2d& q) { return {p[0] + q[0], p[1] + q[1], 0.0}; }

TVector3d Vector2dScale(const TVector2d& p, double f) { return {p[0] * f, p[1] * f, 0.0}; }

double Vector2dDistance(const TVector2d& p, const TVector2d& q) {
  return std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]));
}

// The offset is scaled with N, which need not have unit length. P = (0, 0, 2) and N = (0, 0, 2)
// give [0, 0, 2, -4]; DistancePointToPlane divides by |N|, so (0, 0, 5) lies (10 - 4) / 2 = 3 from
// it.
TVector4d PlaneFromPointAndNormal(const TVector3d& p, const TVector3d& n) {
  return {n[0], n[1], n[2], -Vector3dDot(p, n)};
}

double DistancePointToPlane(const TVector3d& p, const TVector4d& plane) {
  const TVector3d n = Vector3dFromVector4d(plane);
  return (Vector3dDot(p, n) + plane[3]) / Vector3dLength(n);
}

std::string Vector3dAsTextWith(const TVector3d& v, const runtime::TFormatSettings& settings) {
  return "(" + runtime::FloatToStrFull(v[0], settings) + "; " + runtime::FloatToStrFull(v[1], settings) + "; " +
         runtime::FloatToStrFull(v[2], settings) + ")";
}
std::string Vector3dAsText(const TVector3d& v) { return Vector3dAsTextWith(v, runtime::UserFormatSettings()); }
std::string Vector3dAsTextEnglish(const TVector3d& v) { return Vector3dAsTextWith(v, runtime::DotFormatSettings()); }

std::string Vector2dToTextWith(const TVector2d& v, const runtime::TFormatSettings& settings) {
  return runtime::Format(settings, "(%.3f; %.3f)", {v[0], v[1]});
}
std::string Vector3dToTextWith(const TVector3d& v, const runtime::TFormatSettings& settings) {
  return runtime::Format(settings, "(%.3f; %.3f; %.3f)", {v[0], v[1], v[2]});
}
std::string Vector2dToText(const TVector2d& v) { return Vector2dToTextWith(v, runtime::UserFormatSettings()); }
std::string Vector3dToText(const TVector3d& v) { return Vector3dToTextWith(v, runtime::UserFormatSettings()); }

double DistancePointToLine2d(const TVector3d& p, const TVector3d& a, const TVector3d& b) {
  const double d0 = b[0] - a[0];
  const double d1 = b[1] - a[1];
  if (d0 == 0.0 && d1 == 0.0) return 1e30;
  // The 2D cross product is the area of the parallelogram over AB, and dividing by the length of
  // AB leaves its height. For A = (0, 0), B = (4, 0), P = (0, 3) that is 12 / 4 = 3.
  return std::fabs((p[0] - a[0]) * d1 - d0 * (p[1] - a[1])) / std::sqrt(d0 * d0 + d1 * d1);
}

double DistancePointToLine2dParam(const TVector3d& p, const TVector3d& a, const TVector3d& b, double& t) {
  const double d0 = b[0] - a[0];
  const double d1 = b[1] - a[1];
  const double dd = d0 * d0 + d1 * d1;
  const double r0 = p[0] - a[0];
  const double r1 = p[1] - a[1];
  // The limit applies to the squared length, so a line shorter than 1e-6 is treated as the point
  // A. This also keeps the division below away from zero.
  if (dd < 1e-12) {
    t = 0.0;
    return std::sqrt(r0 * r0 + r1 * r1);
  }
  t = (r0 * d0 + r1 * d1) / dd;
  return std::fabs(r0 * d1 - d0 * r1) / std::sqrt(dd);
}

double DistancePointToSegment3d(const TVector3d& p, const TVector3d& a, const TVector3d& b, double& t) {
  // The line distance holds only while the foot lies between A and B; otherwise it is replaced by
  // the distance to the nearer end. A degenerate segment arrives with t = 0 and the distance to A,
  // so it needs no case of its own.
  const double d = DistancePointToLine3d(p, a, b, t);
  if (t < 0.0) {
    t = 0.0;
    return Vector3dDistance(p, a);
  }
  if (t > 1.0) {
    t = 1.0;
    return Vector3dDistance(p, b);
  }
  return d;
}

bool IsPointNearSegment3d(const TVector3d& p, const TVector3d& a, const TVector3d& b, double tol) {
  double t;
  const double d = DistancePointToLine3d(p, a, b, t);
  return d <= tol && t >= -1e-12 && t <= 1.000000000001;
}

bool IsPointOnSegment3d(const TVector3d& p, const TVector3d& a, const TVector3d& b, double tol) {
  // The ends are tested by distance first because t has a much tighter limit than tol. With a
  // segment of length 10 and tol 0.01, a point 0.005 beyond B has t = 1.0005 and would fail the
  // position test below.
  if (SameValue(Vector3dDistance(p, a), 0.0, tol) || SameValue(Vector3dDistance(p, b), 0.0, tol)) return true;
  double t;
  const double d = DistancePointToLine3d(p, a, b, t);
  return SameValue(d, 0.0, tol) && CompareValue(t, 0.0, 0.0) >= 0 && CompareValue(t, 1.0, 0.0) <= 0;
}

bool SegmentsOverlap3d(const TVector3d& a, const TVector3d& b, const TVector3d& c, const TVector3d& d) {
  double ta, tb;
  // The test is one-sided: AB must lie within CD. With AB from 0 to 10 and CD from 2 to 4 on one
  // axis, A is 2 away from CD and the result is false, although swapping the segments gives true.
  if (DistancePointToSegment3d(a, c, d, ta) > 1e-12) return false;
  if (DistancePointToSegment3d(b, c, d, tb) > 1e-12) return false;
  if (ta < 1e-12 && tb < 1e-12) return false;
  if (ta + 1e-12 > 1.0 && tb + 1e-12 > 1.0) return false;
  return true;
}

double ClosestPointsOfLines3d(const TVector3d& p0, const TVector3d& p1, const TVector3d& q0, const TVector3d& q1,
                              double& s, double& t) {
  const TVector3d u = Vector3dSubtract(p1, p0);
  const TVector3d v = Vector3dSubtract(q1, q0);
  const TVector3d w = Vector3dSubtract(p0, q0);
  const double a = Vector3dDot(u, u);
  const double b = Vector3dDot(u, v);
  const double c = Vector3dDot(v, v);
  const double d = Vector3dDot(u, w);
  const double e = Vector3dDot(v, w);
  // By Lagrange's identity this is the squared length of the cross product of u and v, so it
  // vanishes for parallel lines and when either line has no length.
  const double den = a * c - b * b;
  if (std::fabs(den) < 1e-23) {
    s = 0.0;
    // With s fixed at 0, d / b and e / c are the same position on parallel lines; the larger
    // divisor is taken. If Q0 and Q1 coincide, both divisors vanish and t stays 0.
    if (b > c)
      t = d / b;
    else if (std::fabs(c) < 1e-23)
      t = 0.0;
    else
      t = e / c;
  } else {
    s = (b * e - c * d) / den;
    t = (a * e - b * d) / den;
  }
  const TVector3d between = Vector3dSubtract(Vector3dAddScaled(w, u, s), Vector3dScale(v, t));
  return Vector3dLength(between);
}

int LineIntersection2d(const TVector3d& p1, const TVector3d& p2, const TVector3d& p3, const TVector3d& p4,
                       TVector3dArray& points, double tol) {
  points.clear();
  // The denominator grows with the lengths of both lines as well as the angle between them, so tol
  // is no pure angle limit. For (0, 0)-(2, 2) and (0, 2)-(2, 0) it is -8, r is 4 and q is 0, which
  // gives the point (1, 1).
  const double den = (p2[1] - p1[1]) * (p3[0] - p4[0]) - (p4[1] - p3[1]) * (p1[0] - p2[0]);
  if (SameValue(std::fabs(den), 0.0, tol)) return 0;
  const double r = p4[0] * p3[1] - p3[0] * p4[1];
  const double q = p2[0] * p1[1] - p1[0] * p2[1];
  const double x = ((p1[0] - p2[0]) * r - (p3[0] - p4[0]) * q) / den;
  const double y = ((p4[1] - p3[1]) * q - (p2[1] - p1[1]) * r) / den;
  points.push_back({x, y, 0.0});
  return 1;
}

TVector3d Vector3dPerpendicular(const TVector3d& v) {
  const double angle = Vector3dAngle(v, {0.0, 0.0, 1.0});
  // A cross product with a nearly parallel axis would be almost zero and its direction mostly
  // rounding noise, hence the change of axis. V = (0, 0, 5) has angle 0, differs from pi / 2 by
  // 1.5708 and yields (0, 1, 0). A zero vector raises in Vector3dUnitCross.
  if (std::fabs(angle - std::numbers::pi / 2) > 1.5550883635269477) return Vector3dUnitCross(v, {1.0, 0.0, 0.0});
  return Vector3dUnitCross(v, {0.0, 0.0, 1.0});
}

bool Vector4dSameValue(const TVector4d& a, const TVector4d& b, double tol) {
  for (int i = 0; i < 4; ++i)
    if (!SameValue(a[i], b[i], tol)) return false;
  return true;
}

namespace {

// The cell of one element under Vector4dSameKey: the nearest multiple of tol
// as a whole number, or the element itself where such whole numbers would
// no longer be exact ("exact"). Zero is folded to +0 and NaN to one value,
// so that equal cells have equal bytes to hash.
struct TKeyCell {
  bool Exact;
  double Value;
};

TKeyCell KeyCell(double e, double tol) {
  if (std::isnan(e)) return {true, std::numeric_limits<double>::quiet_NaN()};
  // With tol 0.1, 0.26 and 0.34 give 2.6 and 3.4 and share cell 3, while 0.24 falls into cell 2.
  // Infinities fail the limit below and are kept as they are.
  const double q = e / tol;
  if (std::fabs(q) < 0x1p52) return {false, std::round(q) + 0.0};
  return {true, e + 0.0};
}

bool SameCell(const TKeyCell& a, const TKeyCell& b) {
  // A count and an exact element can hold the same number: with tol 1e-10, 1e-4 becomes the count
  // 1e6, while 1e6 itself is kept exact. Without this check the two would be equal keys.
  if (a.Exact != b.Exact) return false;
  return a.Value == b.Value || (std::isnan(a.Value) && std::isnan(b.Value));
}

}  // namespace

bool Vector4dSameKey(const TVector4d& a, const TVector4d& b, double tol) {
  for (int i = 0; i < 4; ++i)
    if (!SameCell(KeyCell(a[i], tol), KeyCell(b[i], tol))) return false;
  return true;
}

// The tolerance must be the one used for Vector4dSameKey; with another, equal keys could land in
// different buckets.
std::uint32_t Vector4dHash(const TVector4d& v, double tol) {
  std::uint32_t h = 0;
  for (int i = 0; i < 4; ++i) {
    const TKeyCell cell = KeyCell(v[i], tol);
    // Both kinds of cell may hash alike; Vector4dSameKey tells them apart.
    h = HashDouble(cell.Value, h);
  }
  return h;
}

}  // namespace vrk::geometry
