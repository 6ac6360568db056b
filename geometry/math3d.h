#pragma once
// 3D helpers on the point class and point record: distances to lines,
// cross products, angles, inscribed circles, line intersections, rotations
// about an axis (through quaternions) and a few screen-space helpers on
// integer pixel points. TMath3D has static functions only; functions that
// return a point object hand ownership to the caller.

#include <cstdint>
#include <memory>

#include "geometry/point.h"

namespace vrk::geometry {

// A point object with a scalar part: (X, Y, Z) the vector part.
class TQuaternion : public TVrkPoint {
 public:
  TQuaternion() = default;
  TQuaternion(const TVrkPoint& point, double scalar) : TVrkPoint(point), FScalar(scalar) {}
  TQuaternion(const TVrkPointRec& point, double scalar) : TVrkPoint(point), FScalar(scalar) {}
  TQuaternion(double x, double y, double z, double scalar) : TVrkPoint(x, y, z), FScalar(scalar) {}
  TQuaternion(const TQuaternion& other) = default;
  TQuaternion& operator=(const TQuaternion& other) = default;

  double Scalar() const { return FScalar; }
  void SetScalar(double v) { FScalar = v; }
  // Sqrt(X^2 + Y^2 + Z^2 + Scalar^2).
  double Length() const;
  // Negates the vector part.
  void Conjugate();
  // Divides all four parts by Length; a zero quaternion raises
  // runtime::EMathError.
  void Normalize();
  using TVrkPoint::Multiply;
  // All four parts times "factor".
  void Multiply(double factor) override;
  // This := this x q (Hamilton product, this on the left).
  void Multiply(const TQuaternion& q);
  // This := this x (point, 0).
  void Multiply(const TVrkPoint& point);
  void Multiply(const TVrkPointRec& point);

 private:
  double FScalar = 0;
};

// M[row][column], multiplied with a column vector: p' = M * p.
using TMatrix3x3 = std::array<std::array<double, 3>, 3>;

// A point in floating-point screen coordinates.
struct TRPoint {
  double X = 0;
  double Y = 0;
};

// An integer screen point and rectangle (Top above Bottom: Top < Bottom).
struct TIntPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};
struct TIntRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

class TMath3D {
 public:
  TMath3D() = delete;

  // ---- point objects ----
  static double Distance(const TVrkPoint& p1, const TVrkPoint& p2);
  // Distance of "point" from the line offset + t*vector; when |vector|^2 is
  // not above 1e-10, the distance to "offset".
  static double Distance(const TVrkPoint& point, const TVrkPoint& offset, const TVrkPoint& vector);
  static double InProd(const TVrkPoint& p1, const TVrkPoint& p2);
  static double VectorLength(const TVrkPoint& v);
  // The unit cross product V1 x V2; parallel or zero vectors raise
  // runtime::EMathError.
  static std::unique_ptr<TVrkPoint> UitProd(const TVrkPoint& v1, const TVrkPoint& v2);
  static std::unique_ptr<TVrkPoint> VectorNormal(const TVrkPoint& v1, const TVrkPoint& v2);
  // The angle in [0, pi], atan2(|V1 x V2|, V1 . V2): exact for perpendicular
  // and obtuse angles; 0 when either vector has zero length.
  static double VectorAngle(const TVrkPoint& v1, const TVrkPoint& v2);
  static std::unique_ptr<TVrkPoint> Sum(const TVrkPoint& p1, const TVrkPoint& p2);
  static std::unique_ptr<TVrkPoint> Difference(const TVrkPoint& p1, const TVrkPoint& p2);
  static std::unique_ptr<TVrkPoint> Average(const TVrkPoint& p1, const TVrkPoint& p2);
  static std::unique_ptr<TVrkPoint> Average(const TVrkPoint& p1, const TVrkPoint& p2, const TVrkPoint& p3);
  static std::unique_ptr<TVrkPoint> Interpolate(const TVrkPoint& p1, const TVrkPoint& p2, double fraction);
  // P3 := A1*P1 + A2*P2.
  static void AddPoints(const TVrkPoint& p1, const TVrkPoint& p2, double a1, double a2, TVrkPoint& p3);
  static void ZeroPoint(TVrkPoint& p);
  static double Area(const TVrkPoint& p1, const TVrkPoint& p2, const TVrkPoint& p3);
  static double Volume(const TVrkPoint& p1, const TVrkPoint& p2, const TVrkPoint& p3, const TVrkPoint& p4);
  // Rotates P in place by "angle" about "axis" (right-hand rule); the axis is
  // used as passed and must have unit length for a pure rotation.
  static void RotateAroundVector(const TVrkPoint& axis, double angle, TVrkPoint& p);
  // RMat * P (column-vector product).
  static std::unique_ptr<TVrkPoint> RotateNormal(const TVrkPoint& p, const TMatrix3x3& rmat);
  static TMatrix3x3 Fill_Rm(double a1, double a2);
  static TMatrix3x3 Fill_Rmi(double a1, double a2);
  // The inverse of "m" into "result" and true; when |det| < 1e-10, "result"
  // becomes the identity and the result is false. Reflections (negative
  // determinants) invert normally.
  static bool InvertMatrix(const TMatrix3x3& m, TMatrix3x3& result);
  // The arc cosine in [0, pi] of R clamped to [-1, 1].
  static double ArcCos(double r);

  // ---- point records ----
  static double DistancePointLine(const TVrkPointRec& point, const TVrkPointRec& offset, const TVrkPointRec& vector);
  // The path A, B, C bends at B (unit directions differ by more than 1e-4).
  static bool IsCurved(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c);
  // The midpoint of the closest points of the lines P0 + t*V0 and P1 + u*V1;
  // false (and "res" unchanged) for parallel lines.
  static bool IntersectionOrClosestPoint(const TVrkPointRec& p0, const TVrkPointRec& v0, const TVrkPointRec& p1,
                                         const TVrkPointRec& v1, TVrkPointRec& res);
  // The closest point on the first line; false for parallel lines.
  static bool IntersectionOrClosestPointOnFirstLine(const TVrkPointRec& p0, const TVrkPointRec& v0,
                                                    const TVrkPointRec& p1, const TVrkPointRec& v1, TVrkPointRec& res);
  // Centre and radius of the inscribed circle; false (outputs unchanged)
  // when the bisectors are parallel.
  static bool InnerCircle(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p2, TVrkPointRec& center,
                          double& radius);
  static double InnerRadius(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p2);
  static void RotateAroundVector(const TVrkPointRec& axis, double angle, TVrkPointRec& p);
  // "vec" turned by the rotation that takes the direction of "from" onto
  // that of "to". For opposite directions the axis is perpendicular to
  // "from" (never a zero cross product).
  static TVrkPointRec TransformVec(const TVrkPointRec& vec, const TVrkPointRec& from, const TVrkPointRec& to);

  // ---- screen space ----
  static TRPoint RPoint(double x, double y) { return {x, y}; }
  static TRPoint PointToRpoint(const TIntPoint& p) { return {double(p.X), double(p.Y)}; }
  // The points are at most 8 pixels apart.
  static bool NearPoint(const TIntPoint& p, const TIntPoint& pa);
  // P lies within 5 pixels of the segment PA-PB; "dist" is its signed
  // distance from the line (or from PA for a point-like segment).
  static bool NearLine(const TIntPoint& p, const TIntPoint& pa, const TIntPoint& pb, double& dist);
  // Clips the segment to the rectangle in place; false (points unchanged)
  // when it misses the rectangle.
  static bool ClipLine(TIntPoint& pTL, TIntPoint& pBR, const TIntRect& r);
};

}  // namespace vrk::geometry
