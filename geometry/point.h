#pragma once
// The two forms of a 3D point or free vector:
//
// TVrkPointRec, a plain value record of three doubles with operators and
// static helpers. It is the hottest code of the program: everything here is
// header-inline where it is small, allocates nothing, takes its operands by
// reference to const and returns records by value.
//
// TVrkPoint, a heap object with the same coordinates and virtual in-place
// arithmetic, used where points are owned by lists or polymorphic.
//
// Tolerances are explicit per operation: 1e-10 for equality and for the
// zero-length test of normalisation, 1e-12 for coinciding directions in
// Angle, 1e-4 for the default point-in-triangle area test.

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "geometry/vector_types.h"

namespace vrk::geometry {

class TVrkPoint;

// Result of the ray/triangle kind test.
enum class TIntersectionType { itNoIntersection, itEntry, itExit };

struct TVrkPointRec {
  double X = 0;
  double Y = 0;
  double Z = 0;

  // The local element coordinates share the storage of X, Y, Z.
  double& Xi() { return X; }
  double& Eta() { return Y; }
  double& Zeta() { return Z; }
  double Xi() const { return X; }
  double Eta() const { return Y; }
  double Zeta() const { return Z; }

  // ---- construction ----
  static TVrkPointRec Create(double ax, double ay, double az) { return {ax, ay, az}; }
  static TVrkPointRec Create(double value) { return {value, value, value}; }
  // Three values from "data" at "offset"; the offset is advanced by 3 only
  // after all three were read. Fewer than three values raise
  // runtime::EIndexOutOfBounds naming the missing index.
  static TVrkPointRec Create(std::span<const double> data, int& offset);
  // X, Y, Z = elements 0, 1, 2.
  static TVrkPointRec FromVector3d(const TVector3d& v) { return {v[0], v[1], v[2]}; }
  // The coordinates of a point object; none gives (0, 0, 0).
  static TVrkPointRec FromPoint(const TVrkPoint* point);
  static TVrkPointRec Zero() { return {0, 0, 0}; }
  static TVrkPointRec UnitX() { return {1, 0, 0}; }
  static TVrkPointRec UnitY() { return {0, 1, 0}; }
  static TVrkPointRec UnitZ() { return {0, 0, 1}; }
  static TVrkPointRec Inf() { return Create(HUGE_VAL); }
  static TVrkPointRec NegInf() { return Create(-HUGE_VAL); }

  // ---- static helpers ----
  static TVrkPointRec Average(const TVrkPointRec& p1, const TVrkPointRec& p2) {
    return {(p1.X + p2.X) * 0.5, (p1.Y + p2.Y) * 0.5, (p1.Z + p2.Z) * 0.5};
  }
  static TVrkPointRec MultiplyBy(const TVrkPointRec& left, double factor) {
    return {left.X * factor, left.Y * factor, left.Z * factor};
  }
  static double Dot(const TVrkPointRec& p1, const TVrkPointRec& p2) { return p1.X * p2.X + p1.Y * p2.Y + p1.Z * p2.Z; }
  // Right-handed: Cross(UnitX, UnitY) = UnitZ.
  static TVrkPointRec Cross(const TVrkPointRec& p1, const TVrkPointRec& p2) {
    return {p1.Y * p2.Z - p1.Z * p2.Y, p1.Z * p2.X - p1.X * p2.Z, p1.X * p2.Y - p1.Y * p2.X};
  }
  static double Distance(const TVrkPointRec& p1, const TVrkPointRec& p2) {
    const double dx = p1.X - p2.X, dy = p1.Y - p2.Y, dz = p1.Z - p2.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // Each coordinate pair within "tolerance" (|a - b| <= tolerance); with 0 a
  // relative epsilon max(min(|a|, |b|) * 1e-12, 1e-12).
  static bool Equal(const TVrkPointRec& left, const TVrkPointRec& right, double tolerance);
  // Angle between two vectors in [0, pi]; 0 when either has zero length.
  static double Angle(const TVrkPointRec& p1, const TVrkPointRec& p2);
  // Unit normal Cross(P2 - P1, P1 - P3): for (0,0,0), (1,0,0), (0,1,0) it is
  // (0, 0, -1). An edge shorter than 1e-10 gives (0, 0, 1); collinear
  // points give (0, 0, 0).
  static TVrkPointRec TriNormal(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3);
  static double TriArea(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3);
  // The three sub-triangle areas around "point" exceed the triangle's area by
  // less than "error" (1e-4 by default); off-plane points make the sum larger.
  static bool PointInTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                         const TVrkPointRec& point, double error = 1e-4);
  // Volume of the tetrahedron, >= 0.
  static double Volume(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4);
  // The infinite line through "start" along "direction" meets the triangle
  // (Plücker side tests against "tolerance"). On a hit "crossPoint" is
  // written. With "cull" only lines meeting the face whose corners run
  // counter-clockwise as seen from where the line comes count. A line in the
  // triangle's plane, a degenerate triangle, or side values that cancel out
  // give no hit.
  static bool TriCross(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                       const TVrkPointRec& start, const TVrkPointRec& direction, TVrkPointRec& crossPoint, bool cull,
                       double tolerance);
  // The kind of crossing: itEntry when "start" lies strictly on the side of
  // the normal Cross(P2 - P1, P3 - P1), itExit otherwise; "flipNormal" swaps
  // the two.
  static TIntersectionType TriCross(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                    const TVrkPointRec& start, const TVrkPointRec& direction, bool flipNormal,
                                    double tolerance);

  // ---- instance methods ----
  void Clear() { X = Y = Z = 0; }
  void SetPoint(double ax, double ay, double az) {
    X = ax;
    Y = ay;
    Z = az;
  }
  void SetPoint(double value) { X = Y = Z = value; }
  void Normalize() { SetVectorLength(1); }
  TVrkPointRec Normalized() const {
    TVrkPointRec r = *this;
    r.Normalize();
    return r;
  }
  TVrkPointRec Perp2D() const { return {-Y, X, 0}; }
  // A unit vector perpendicular to this one (Vector3dPerpendicular).
  TVrkPointRec Perp3D() const;
  TVector2d AsVector2d() const { return {X, Y}; }
  TVector3d AsVector3d() const { return {X, Y, Z}; }
  double GetVectorLength() const { return std::sqrt(X * X + Y * Y + Z * Z); }
  double GetSqrVectorLength() const { return X * X + Y * Y + Z * Z; }
  // Rescales to "value"; a vector not longer than 1e-10 stays unchanged.
  void SetVectorLength(double value) {
    const double l = GetVectorLength();
    if (std::fabs(l) > 1e-10) {
      X = value * X / l;
      Y = value * Y / l;
      Z = value * Z / l;
    }
  }
  // Index 0..2; others raise EGeometryRangeError
  // "Invalid index %d for TVrkPointRec. Must be 0 to 2.".
  double GetCoordinate(int index) const;
  // Index 0..2; others raise EGeometryError
  // "Out of boundary index: %d should be [0:2]".
  void SetCoordinate(int index, double value);
  // "(%.4f, %.4f, %.4f)" with the decimal point.
  std::string AsString() const;

  operator TVector3d() const { return {X, Y, Z}; }
};

inline TVrkPointRec operator+(const TVrkPointRec& l, const TVrkPointRec& r) {
  return {l.X + r.X, l.Y + r.Y, l.Z + r.Z};
}
inline TVrkPointRec operator-(const TVrkPointRec& l, const TVrkPointRec& r) {
  return {l.X - r.X, l.Y - r.Y, l.Z - r.Z};
}
inline TVrkPointRec operator*(double l, const TVrkPointRec& r) { return {l * r.X, l * r.Y, l * r.Z}; }
static_assert(std::is_trivially_copyable_v<TVrkPointRec>);

// Equal with 1e-10.
inline bool operator==(const TVrkPointRec& l, const TVrkPointRec& r) { return TVrkPointRec::Equal(l, r, 1e-10); }

// The hash of the equality comparers of dictionaries keyed by a point:
// lookup3 over the coordinates rounded down to multiples of "tolerance".
// Points closer than the tolerance may still fall into different buckets.
std::uint32_t GetPointRecHash(const TVrkPointRec& point, double tolerance);

using TVrkPointRecList = std::vector<TVrkPointRec>;

// A point object. Its in-place arithmetic is virtual so subclasses can
// change it. Unlike the records, SetPoint(x, y, z) is the one place that
// stores all three coordinates at once; a subclass that overrides it and
// must observe construction calls it from its own constructor.
class TVrkPoint {
 public:
  TVrkPoint() = default;
  TVrkPoint(double x, double y) : FX(x), FY(y) {}
  TVrkPoint(double x, double y, double z) : FX(x), FY(y), FZ(z) {}
  explicit TVrkPoint(const TVrkPointRec& p) : FX(p.X), FY(p.Y), FZ(p.Z) {}
  TVrkPoint(const TVrkPoint& other) = default;
  TVrkPoint& operator=(const TVrkPoint& other) = default;
  virtual ~TVrkPoint() = default;

  virtual void SetPoint(double x, double y, double z) {
    FX = x;
    FY = y;
    FZ = z;
  }
  virtual void SetPoint(const TVrkPoint& p) { SetPoint(p.FX, p.FY, p.FZ); }
  virtual void SetPoint(const TVrkPointRec& p) { SetPoint(p.X, p.Y, p.Z); }
  virtual void Add(double x, double y, double z) {
    FX += x;
    FY += y;
    FZ += z;
  }
  virtual void Add(const TVrkPoint& p) { Add(p.FX, p.FY, p.FZ); }
  virtual void Add(const TVrkPointRec& p) { Add(p.X, p.Y, p.Z); }
  virtual void Add(const TVrkPoint& p, double factor) {
    FX += factor * p.FX;
    FY += factor * p.FY;
    FZ += factor * p.FZ;
  }
  virtual void Subtract(double x, double y, double z) {
    FX -= x;
    FY -= y;
    FZ -= z;
  }
  virtual void Subtract(const TVrkPoint& p) { Subtract(p.FX, p.FY, p.FZ); }
  virtual void Subtract(const TVrkPointRec& p) { Subtract(p.X, p.Y, p.Z); }
  virtual void Multiply(double factor) {
    FX *= factor;
    FY *= factor;
    FZ *= factor;
  }
  // Strict: every coordinate differs by less than 1e-10 (a difference of
  // exactly 1e-10 is not identical).
  virtual bool IsIdenticalTo(const TVrkPoint& p) const;

  void Normalize() { SetVectorLength(1); }
  void Clear() { FX = FY = FZ = 0; }
  // A plain TVrkPoint copy (also of a subclass); the caller owns it.
  std::unique_ptr<TVrkPoint> Clone() const;

  double X() const { return FX; }
  double Y() const { return FY; }
  double Z() const { return FZ; }
  void SetX(double v) { FX = v; }
  void SetY(double v) { FY = v; }
  void SetZ(double v) { FZ = v; }
  double VectorLength() const { return std::sqrt(FX * FX + FY * FY + FZ * FZ); }
  // Rescales to "value"; a vector not longer than 1e-10 stays unchanged.
  void SetVectorLength(double value);
  TVrkPointRec AsRec() const { return {FX, FY, FZ}; }
  // "(%.4f, %.4f, %.4f)" with the decimal point.
  std::string AsString() const;

 protected:
  double FX = 0;
  double FY = 0;
  double FZ = 0;
};

// A list that owns its point objects.
using TVrkPointList = std::vector<std::unique_ptr<TVrkPoint>>;

}  // namespace vrk::geometry
