#pragma once
// Free routines over the array vectors of vector_types.h: arithmetic,
// lengths, angles, text forms, distances to lines and segments, closest
// points of lines, line intersection in the plane, planes and hashes.
// Pure functions without shared state; none allocates except
// LineIntersection2d's result array.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/vector_types.h"
#include "runtime/format_settings.h"

namespace vrk::geometry {

// The compare-with-epsilon rule of the program's numbers: a and b are the
// same value when |a - b| <= epsilon. With epsilon 0 a relative epsilon
// max(min(|a|, |b|) * 1e-12, 1e-12) is used instead.
bool SameValue(double a, double b, double epsilon);
// -1, 0 or 1: 0 when SameValue(a, b, epsilon), else the order of a and b.
int CompareValue(double a, double b, double epsilon);
// Trunc(a / b) * b, toward zero, as a double.
inline double RoundDownToMultiple(double a, double b) { return std::trunc(a / b) * b; }

// ---- elementary routines (hot, header-inline) ----

inline TVector3d Vector3dMake(double x, double y, double z) { return {x, y, z}; }
inline TVector3d Vector3dAdd(const TVector3d& p, const TVector3d& q) { return {p[0] + q[0], p[1] + q[1], p[2] + q[2]}; }
inline TVector3d Vector3dSubtract(const TVector3d& p, const TVector3d& q) {
  return {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
}
inline TVector3d Vector3dScale(const TVector3d& p, double f) { return {p[0] * f, p[1] * f, p[2] * f}; }
inline TVector3d Vector3dMultiplyComponents(const TVector3d& p, const TVector3d& q) {
  return {p[0] * q[0], p[1] * q[1], p[2] * q[2]};
}
inline TVector3d Vector3dNegate(const TVector3d& p) { return {-p[0], -p[1], -p[2]}; }
// a*P + b*Q
inline TVector3d Vector3dCombine(const TVector3d& p, const TVector3d& q, double a, double b) {
  return {a * p[0] + b * q[0], a * p[1] + b * q[1], a * p[2] + b * q[2]};
}
// P + t*V
inline TVector3d Vector3dAddScaled(const TVector3d& p, const TVector3d& v, double t) {
  return {p[0] + t * v[0], p[1] + t * v[1], p[2] + t * v[2]};
}
// P + t*(Q - P)
inline TVector3d Vector3dLerp(const TVector3d& p, const TVector3d& q, double t) {
  return {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])};
}
// Element-wise minimum / maximum; on equal elements the first operand's.
inline TVector3d Vector3dMin(const TVector3d& p, const TVector3d& q) {
  return {q[0] < p[0] ? q[0] : p[0], q[1] < p[1] ? q[1] : p[1], q[2] < p[2] ? q[2] : p[2]};
}
inline TVector3d Vector3dMax(const TVector3d& p, const TVector3d& q) {
  return {q[0] > p[0] ? q[0] : p[0], q[1] > p[1] ? q[1] : p[1], q[2] > p[2] ? q[2] : p[2]};
}
inline double Vector3dDot(const TVector3d& p, const TVector3d& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
// Right-handed: Cross(X, Y) = Z.
inline TVector3d Vector3dCross(const TVector3d& p, const TVector3d& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
inline double Vector3dSqrLength(const TVector3d& p) { return Vector3dDot(p, p); }
inline double Vector3dLength(const TVector3d& p) { return std::sqrt(Vector3dSqrLength(p)); }
inline double Vector3dDistance(const TVector3d& p, const TVector3d& q) {
  return Vector3dLength(Vector3dSubtract(p, q));
}
// 1 / Sqrt(x); raises runtime::EMathError for x <= 0 (the division by zero or
// invalid operation the routine has no guard for).
double InvSqrt(double x);
// P scaled to unit length. Callers test the length against 1e-12 first; a
// zero vector raises runtime::EMathError.
TVector3d Vector3dNormalize(const TVector3d& p);
// Cross(P, Q) divided by its own length; a zero cross product raises
// runtime::EMathError.
TVector3d Vector3dUnitCross(const TVector3d& p, const TVector3d& q);
// SafeArcCos(Dot(P, Q) / |P| / |Q|).
double Vector3dAngle(const TVector3d& p, const TVector3d& q);

// 0 when x >= 1 - 1e-12, pi when x <= -1 + 1e-12, ArcCos(x) otherwise; never
// fails for arguments slightly outside [-1, 1].
double SafeArcCos(double x);

// 2D routines read only elements 0 and 1 of their operands.
TVector3d Vector2dAdd(const TVector2d& p, const TVector2d& q);  // [p+q, 0]
inline TVector2d Vector2dSubtract(const TVector2d& p, const TVector2d& q) { return {p[0] - q[0], p[1] - q[1]}; }
TVector3d Vector2dScale(const TVector2d& p, double f);  // [p*f, 0]
inline double Vector2dDot(const TVector2d& p, const TVector2d& q) { return p[0] * q[0] + p[1] * q[1]; }
// The z component of the 2D cross product in element 2; elements 0 and 1
// are 0.
inline TVector3d Vector2dCross(const TVector2d& p, const TVector2d& q) { return {0.0, 0.0, p[0] * q[1] - p[1] * q[0]}; }
double Vector2dDistance(const TVector2d& p, const TVector2d& q);
inline TVector2d AsVector2d(const TVector3d& v) { return {v[0], v[1]}; }

// Min[i] := P[i] when smaller, Max[i] := P[i] when larger.
inline void ExpandMinMax(const TVector3d& p, TVector3d& min, TVector3d& max) {
  for (int i = 0; i < 3; ++i) {
    if (min[i] > p[i]) min[i] = p[i];
    if (p[i] > max[i]) max[i] = p[i];
  }
}

inline TVector4d Vector4dMake(const TVector3d& v, double w) { return {v[0], v[1], v[2], w}; }
inline TVector3d Vector3dFromVector4d(const TVector4d& v) { return {v[0], v[1], v[2]}; }
// The plane [N, -Dot(P, N)].
TVector4d PlaneFromPointAndNormal(const TVector3d& p, const TVector3d& n);
// Signed distance (Dot(P, N) + d) / |N|.
double DistancePointToPlane(const TVector3d& p, const TVector4d& plane);

// ---- text forms: "(" elements ")" joined by "; " ----

// Elements in the lossless form (runtime::FloatToStrFull) with the given
// settings; Vector3dAsText uses the user's settings, Vector3dAsTextEnglish
// the dot settings.
std::string Vector3dAsTextWith(const TVector3d& v, const runtime::TFormatSettings& settings);
std::string Vector3dAsText(const TVector3d& v);
std::string Vector3dAsTextEnglish(const TVector3d& v);
// Elements with three decimals ("(%.3f; %.3f)"); the plain forms use the
// user's settings.
std::string Vector2dToTextWith(const TVector2d& v, const runtime::TFormatSettings& settings);
std::string Vector3dToTextWith(const TVector3d& v, const runtime::TFormatSettings& settings);
std::string Vector2dToText(const TVector2d& v);
std::string Vector3dToText(const TVector3d& v);

// ---- distances, lines and segments ----
// "Position" t is the parameter of the foot point A + t*(B - A).

// Distance of P from the infinite line AB in XY; 1e30 when B - A is exactly
// (0, 0).
double DistancePointToLine2d(const TVector3d& p, const TVector3d& a, const TVector3d& b);
// XY distance from the line AB and the position t; when |B - A|^2 < 1e-12,
// t = 0 and the XY distance of P from A.
double DistancePointToLine2dParam(const TVector3d& p, const TVector3d& a, const TVector3d& b, double& t);
// 3D distance from the infinite line AB and the position t; when
// |B - A|^2 < 1e-12, t = 0 and the distance of P from A.
// (Inline: the clipping of the triangle intersection calls it three times
// per point.)
inline double DistancePointToLine3d(const TVector3d& p, const TVector3d& a, const TVector3d& b, double& t) {
  const TVector3d d = Vector3dSubtract(b, a);
  const TVector3d r = Vector3dSubtract(p, a);
  const double dd = Vector3dSqrLength(d);
  if (dd < 1e-12) {
    t = 0.0;
    return Vector3dLength(r);
  }
  t = Vector3dDot(d, r) / dd;
  return std::sqrt(Vector3dSqrLength(Vector3dCross(d, r)) / dd);
}
// As DistancePointToLine3d with t clamped to [0, 1] and the distance to the
// nearer end when the foot lies outside the segment.
double DistancePointToSegment3d(const TVector3d& p, const TVector3d& a, const TVector3d& b, double& t);
// Line distance <= tol and -1e-12 <= t <= 1 + 1e-12.
bool IsPointNearSegment3d(const TVector3d& p, const TVector3d& a, const TVector3d& b, double tol);
// P within tol of A or B, or within tol of the line with -1e-12 <= t <= 1 + 1e-12.
bool IsPointOnSegment3d(const TVector3d& p, const TVector3d& a, const TVector3d& b, double tol);
// Segment AB lies along segment CD (both ends within 1e-12 of CD, not both
// at the same end of CD).
bool SegmentsOverlap3d(const TVector3d& a, const TVector3d& b, const TVector3d& c, const TVector3d& d);
// Distance between the closest points of the infinite lines P0P1 and Q0Q1,
// with their positions s (on P0P1) and t (on Q0Q1), not clamped.
double ClosestPointsOfLines3d(const TVector3d& p0, const TVector3d& p1, const TVector3d& q0, const TVector3d& q1,
                              double& s, double& t);
// Intersection of the infinite lines P1P2 and P3P4 in XY: 1 and the point
// [X, Y, 0] in "points", or 0 and an empty array when the lines are parallel
// (|den| within tol of 0).
int LineIntersection2d(const TVector3d& p1, const TVector3d& p2, const TVector3d& p3, const TVector3d& p4,
                       TVector3dArray& points, double tol);

// A unit vector perpendicular to V: UnitCross(V, Z), or UnitCross(V, X) when
// V lies within 0.9 degrees of either Z direction.
TVector3d Vector3dPerpendicular(const TVector3d& v);

// All four element pairs within tol (|a - b| <= tol). This relation is not
// transitive, so no hash other than a constant agrees with it (a chain of
// values each within tol of the next joins any two numbers): dictionaries
// keyed by planes compare with Vector4dSameKey instead.
bool Vector4dSameValue(const TVector4d& a, const TVector4d& b, double tol);

// The key equality of plane-keyed dictionaries, an equivalence relation:
// every element pair lies in the same cell of width tol (tol > 0) centred on
// a multiple of tol, that is Round(e / tol) agrees. Equal keys are always
// within tol (Vector4dSameValue). Two elements within tol of each other are
// still different keys when an odd multiple of tol / 2 lies between them;
// cells are centred so that values computed near whole numbers, zero
// included, never straddle a border through rounding noise. Elements so
// large that |e / tol| reaches 2^52, where neighbouring doubles lie at least
// tol apart, compare exactly. All NaNs are one key.
bool Vector4dSameKey(const TVector4d& a, const TVector4d& b, double tol);
// lookup3 over the cells of the four elements (element 0 with initial value
// 0, each next one seeded with the previous hash); keys equal under
// Vector4dSameKey have equal hashes.
std::uint32_t Vector4dHash(const TVector4d& v, double tol);

// Hash and equality of std::unordered_map and friends keyed by a plane;
// Tol is the dictionaries' tolerance.
struct TVector4dKeyHash {
  double Tol = 1e-10;
  std::size_t operator()(const TVector4d& v) const { return Vector4dHash(v, Tol); }
};
struct TVector4dKeyEqual {
  double Tol = 1e-10;
  bool operator()(const TVector4d& a, const TVector4d& b) const { return Vector4dSameKey(a, b, Tol); }
};

}  // namespace vrk::geometry
