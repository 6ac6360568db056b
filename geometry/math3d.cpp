/*
 * Computes on plain point records: the functions taking point objects convert them with AsRec,
 * calculate, and wrap the result in a new point or write it back. Rotations share one quaternion
 * helper, line intersections share one closest-point solver, and the inscribed circle builds on
 * that solver and on the point-to-line distance. Degenerate input is handled per function, by an
 * exception, a false result or a fallback value. No state is kept between calls; the screen-space
 * functions work in doubles on integer pixels.
 */
#include "geometry/math3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vector_geometry.h"
#include "runtime/errors.h"
#include "runtime/rounding.h"

namespace vrk::geometry {

// ---- TQuaternion ----

double TQuaternion::Length() const { return std::sqrt(FX * FX + FY * FY + FZ * FZ + FScalar * FScalar); }

void TQuaternion::Conjugate() {
  FX = -FX;
  FY = -FY;
  FZ = -FZ;
}

void TQuaternion::Normalize() {
  const double l = Length();
  // Only a length of exactly 0 raises; the test comes before the divisions, so a failed call
  // leaves the quaternion unchanged.
  if (l == 0) throw runtime::EMathError("TQuaternion.Normalize: the quaternion has length 0");
  FX /= l;
  FY /= l;
  FZ /= l;
  FScalar /= l;
}

void TQuaternion::Multiply(double factor) {
  // The qualified call scales the vector part in the base class; without the qualifier this
  // override would call itself.
  TVrkPoint::Multiply(factor);
  FScalar *= factor;
}

void TQuaternion::Multiply(const TQuaternion& q) {
  // All eight parts are copied first because each result needs the old values. This also makes
  // q.Multiply(q) work, where the argument changes along with this object.
  const double x1 = FX, y1 = FY, z1 = FZ, s1 = FScalar;
  const double x2 = q.FX, y2 = q.FY, z2 = q.FZ, s2 = q.FScalar;
  FX = s1 * x2 + x1 * s2 + y1 * z2 - z1 * y2;
  FY = s1 * y2 - x1 * z2 + y1 * s2 + z1 * x2;
  FZ = s1 * z2 + x1 * y2 - y1 * x2 + z1 * s2;
  FScalar = s1 * s2 - x1 * x2 - y1 * y2 - z1 * z2;
}

// A point takes part in a quaternion product as a vector part with scalar 0.
void TQuaternion::Multiply(const TVrkPoint& point) { Multiply(TQuaternion(point, 0)); }
void TQuaternion::Multiply(const TVrkPointRec& point) { Multiply(TQuaternion(point, 0)); }

// ---- TMath3D, point objects ----

namespace {
std::unique_ptr<TVrkPoint> NewPoint(const TVrkPointRec& p) { return std::make_unique<TVrkPoint>(p.X, p.Y, p.Z); }

// q * (p, 0) * conj(q) with q = (axis * sin(angle / 2), cos(angle / 2)).
TVrkPointRec Rotated(const TVrkPointRec& axis, double angle, const TVrkPointRec& p) {
  // The half angle is needed because q acts on both sides of the point, and each side contributes
  // half of the turn. With axis (0, 0, 1), angle pi/2 and p = (1, 0, 0), the result is (0, 1, 0)
  // up to rounding.
  const double h = angle / 2;
  TQuaternion q(TVrkPointRec::MultiplyBy(axis, std::sin(h)), std::cos(h));
  // The product is built in a copy because q itself is still needed, conjugated, as the right-hand
  // factor. Quaternion products do not commute, so the order of these calls matters.
  TQuaternion r(q);
  r.Multiply(p);
  q.Conjugate();
  r.Multiply(q);
  return r.AsRec();
}
}  // namespace

double TMath3D::Distance(const TVrkPoint& p1, const TVrkPoint& p2) {
  return TVrkPointRec::Distance(p1.AsRec(), p2.AsRec());
}

double TMath3D::Distance(const TVrkPoint& point, const TVrkPoint& offset, const TVrkPoint& vector) {
  return DistancePointLine(point.AsRec(), offset.AsRec(), vector.AsRec());
}

double TMath3D::InProd(const TVrkPoint& p1, const TVrkPoint& p2) { return TVrkPointRec::Dot(p1.AsRec(), p2.AsRec()); }

double TMath3D::VectorLength(const TVrkPoint& v) { return v.VectorLength(); }

std::unique_ptr<TVrkPoint> TMath3D::UitProd(const TVrkPoint& v1, const TVrkPoint& v2) {
  const TVrkPointRec c = TVrkPointRec::Cross(v1.AsRec(), v2.AsRec());
  const double l = c.GetVectorLength();
  // Parallel, opposite and zero vectors give a zero cross product, which has no direction to scale
  // to length 1. The test is for exactly 0, so nearly parallel vectors still return a normal.
  if (l == 0)
    throw runtime::EMathError("UitProd: the vectors " + v1.AsString() + " and " + v2.AsString() + " have no normal");
  return NewPoint(TVrkPointRec::MultiplyBy(c, 1 / l));
}

std::unique_ptr<TVrkPoint> TMath3D::VectorNormal(const TVrkPoint& v1, const TVrkPoint& v2) { return UitProd(v1, v2); }

double TMath3D::VectorAngle(const TVrkPoint& v1, const TVrkPoint& v2) {
  const TVrkPointRec a = v1.AsRec();
  const TVrkPointRec b = v2.AsRec();
  return std::atan2(TVrkPointRec::Cross(a, b).GetVectorLength(), TVrkPointRec::Dot(a, b));
}

std::unique_ptr<TVrkPoint> TMath3D::Sum(const TVrkPoint& p1, const TVrkPoint& p2) {
  return NewPoint(p1.AsRec() + p2.AsRec());
}

std::unique_ptr<TVrkPoint> TMath3D::Difference(const TVrkPoint& p1, const TVrkPoint& p2) {
  return NewPoint(p1.AsRec() - p2.AsRec());
}

std::unique_ptr<TVrkPoint> TMath3D::Average(const TVrkPoint& p1, const TVrkPoint& p2) {
  return NewPoint(0.5 * (p1.AsRec() + p2.AsRec()));
}

std::unique_ptr<TVrkPoint> TMath3D::Average(const TVrkPoint& p1, const TVrkPoint& p2, const TVrkPoint& p3) {
  return NewPoint(0.3333333333333333 * (p1.AsRec() + p2.AsRec() + p3.AsRec()));
}

std::unique_ptr<TVrkPoint> TMath3D::Interpolate(const TVrkPoint& p1, const TVrkPoint& p2, double fraction) {
  // The fraction is not clamped: 0 gives p1, 0.5 the midpoint, and values outside 0 to 1
  // extrapolate along the line.
  return NewPoint(p1.AsRec() + fraction * (p2.AsRec() - p1.AsRec()));
}

void TMath3D::AddPoints(const TVrkPoint& p1, const TVrkPoint& p2, double a1, double a2, TVrkPoint& p3) {
  // The whole sum is formed before p3 is written, so p3 may be the same object as p1 or p2.
  const TVrkPointRec r = a1 * p1.AsRec() + a2 * p2.AsRec();
  p3.SetX(r.X);
  p3.SetY(r.Y);
  p3.SetZ(r.Z);
}

void TMath3D::ZeroPoint(TVrkPoint& p) { p.Clear(); }

double TMath3D::Area(const TVrkPoint& p1, const TVrkPoint& p2, const TVrkPoint& p3) {
  return TVrkPointRec::TriArea(p1.AsRec(), p2.AsRec(), p3.AsRec());
}

double TMath3D::Volume(const TVrkPoint& p1, const TVrkPoint& p2, const TVrkPoint& p3, const TVrkPoint& p4) {
  return TVrkPointRec::Volume(p1.AsRec(), p2.AsRec(), p3.AsRec(), p4.AsRec());
}

void TMath3D::RotateAroundVector(const TVrkPoint& axis, double angle, TVrkPoint& p) {
  p.SetPoint(Rotated(axis.AsRec(), angle, p.AsRec()));
}

std::unique_ptr<TVrkPoint> TMath3D::RotateNormal(const TVrkPoint& p, const TMatrix3x3& m) {
  const double v[3] = {p.X(), p.Y(), p.Z()};
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return std::make_unique<TVrkPoint>(r[0], r[1], r[2]);
}

// Equals a right-handed turn by a1 about Y followed by a turn by -a2 about X. With a1 = pi/2 and
// a2 = 0, the vector (0, 0, 1) goes to (1, 0, 0).
TMatrix3x3 TMath3D::Fill_Rm(double a1, double a2) {
  const double s1 = std::sin(a1), c1 = std::cos(a1);
  const double s2 = std::sin(a2), c2 = std::cos(a2);
  return {{{c1, 0, s1}, {-s1 * s2, c2, c1 * s2}, {-s1 * c2, -s2, c1 * c2}}};
}

TMatrix3x3 TMath3D::Fill_Rmi(double a1, double a2) {
  TMatrix3x3 result;
  // Fill_Rm yields a rotation, whose determinant is 1 up to rounding, so the success flag is not
  // looked at for finite angles. The inverse then equals the transpose.
  InvertMatrix(Fill_Rm(a1, a2), result);
  return result;
}

bool TMath3D::InvertMatrix(const TMatrix3x3& m, TMatrix3x3& result) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // Written as a negated comparison so that a NaN determinant also takes this branch and gives the
  // identity.
  if (!(std::fabs(det) >= 1e-10)) {
    result = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return false;
  }
  // Each entry below is a cofactor of the transposed matrix divided by the determinant. Entries of
  // m are still read after the first results are stored, so result must not be the same matrix as
  // m.
  const double f = 1 / det;
  result[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * f;
  result[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * f;
  result[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * f;
  result[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * f;
  result[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * f;
  result[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * f;
  result[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * f;
  result[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * f;
  result[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * f;
  return true;
}

double TMath3D::ArcCos(double r) {
  // Rounding can push a cosine slightly past 1, which would make 1 - c * c negative and the square
  // root NaN. An input of 1.0000001 gives the angle 0.
  const double c = std::clamp(r, -1.0, 1.0);
  return std::atan2(std::sqrt(1 - c * c), c);
}

// ---- TMath3D, point records ----

double TMath3D::DistancePointLine(const TVrkPointRec& point, const TVrkPointRec& offset, const TVrkPointRec& vector) {
  const double sqr = vector.GetSqrVectorLength();
  if (sqr <= 1e-10) return TVrkPointRec::Distance(point, offset);
  // The cross product's length is the area of a parallelogram with base |vector|, so dividing by
  // the base leaves the height, which is the distance. For point (0, 3, 0), offset (0, 0, 0) and
  // vector (2, 0, 0) that is 6 / 2 = 3.
  return TVrkPointRec::Cross(point - offset, vector).GetVectorLength() / std::sqrt(sqr);
}

bool TMath3D::IsCurved(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
  // Comparing unit directions makes the result independent of the segment lengths. For small bends
  // the difference is about the angle in radians.
  return TVrkPointRec::Distance((a - b).Normalized(), (b - c).Normalized()) > 1e-4;
}

namespace {
// The parameter t on the first line of the closest points; false when the
// lines are parallel.
bool ClosestParameters(const TVrkPointRec& p0, const TVrkPointRec& v0, const TVrkPointRec& p1, const TVrkPointRec& v1,
                       double& t, double& u) {
  const double b2 = 2 * TVrkPointRec::Dot(v0, v1);
  const double c = TVrkPointRec::Dot(v1, v1);
  // This is -4 * |v0 x v1|^2, so it vanishes for parallel lines and also when a direction is zero.
  // The threshold is absolute and therefore depends on the lengths of v0 and v1. Returning here
  // also keeps the later division by 2 * c away from zero.
  const double den = b2 * b2 - 4 * c * TVrkPointRec::Dot(v0, v0);
  if (std::fabs(den) < 1e-10) return false;
  const double e2 = 2 * TVrkPointRec::Dot(v1, p1 - p0);
  t = (2 * TVrkPointRec::Dot(v0, p0 - p1) * 2 * c + e2 * b2) / den;
  u = (b2 * t - e2) / (2 * c);
  return true;
}
}  // namespace

bool TMath3D::IntersectionOrClosestPoint(const TVrkPointRec& p0, const TVrkPointRec& v0, const TVrkPointRec& p1,
                                         const TVrkPointRec& v1, TVrkPointRec& res) {
  double t, u;
  if (!ClosestParameters(p0, v0, p1, v1, t, u)) return false;
  // For skew lines the two closest points differ. The X axis and the line through (2, 3, 4) along
  // Y give t = 2 and u = -3, so the points (2, 0, 0) and (2, 0, 4) average to (2, 0, 2).
  res = TVrkPointRec::Average(p0 + t * v0, p1 + u * v1);
  return true;
}

bool TMath3D::IntersectionOrClosestPointOnFirstLine(const TVrkPointRec& p0, const TVrkPointRec& v0,
                                                    const TVrkPointRec& p1, const TVrkPointRec& v1, TVrkPointRec& res) {
  double t, u;
  if (!ClosestParameters(p0, v0, p1, v1, t, u)) return false;
  res = p0 + t * v0;
  return true;
}

bool TMath3D::InnerCircle(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p2, TVrkPointRec& center,
                          double& radius) {
  // The sum of the two unit edge directions leaving a corner points along that corner's bisector;
  // without normalizing, the longer edge would pull it aside. Two bisectors are enough to fix the
  // centre.
  const TVrkPointRec d0 = 0.5 * ((p1 - p0).Normalized() + (p2 - p0).Normalized());
  const TVrkPointRec d1 = 0.5 * ((p2 - p1).Normalized() + (p0 - p1).Normalized());
  if (!IntersectionOrClosestPoint(p0, d0, p1, d1, center)) return false;
  // The circle touches all three edges, so the distance to one of them is the radius. The triangle
  // (0, 0, 0), (3, 0, 0), (0, 4, 0) gives centre (1, 1, 0) and radius 1.
  radius = DistancePointLine(center, p0, p1 - p0);
  return true;
}

double TMath3D::InnerRadius(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p2) {
  // Twice the triangle's area divided by its perimeter. The 3-4-5 triangle gives 12 / 12 = 1,
  // matching InnerCircle without solving for the centre.
  return TVrkPointRec::Cross(p1 - p0, p2 - p1).GetVectorLength() /
         ((p1 - p0).GetVectorLength() + (p2 - p1).GetVectorLength() + (p0 - p2).GetVectorLength());
}

void TMath3D::RotateAroundVector(const TVrkPointRec& axis, double angle, TVrkPointRec& p) {
  p = Rotated(axis, angle, p);
}

TVrkPointRec TMath3D::TransformVec(const TVrkPointRec& vec, const TVrkPointRec& from, const TVrkPointRec& to) {
  const double angle = TVrkPointRec::Angle(from, to);
  if (SameValue(angle, 0, 0)) return vec;
  TVrkPointRec axis;
  if (SameValue(angle, std::numbers::pi, 0)) {
    // For a half turn, from x to gives no usable axis, and any perpendicular to "from" will do.
    // Crossing with the coordinate axis of the smallest component stays well away from zero: from
    // = (1, 2, 3) picks X.
    const double ax = std::fabs(from.X), ay = std::fabs(from.Y), az = std::fabs(from.Z);
    TVrkPointRec unit;
    if (ax < ay && ax < az)
      unit = TVrkPointRec::UnitX();
    else if (ay < ax && ay < az)
      unit = TVrkPointRec::UnitY();
    else
      unit = TVrkPointRec::UnitZ();
    axis = TVrkPointRec::Cross(from, unit);
    if (axis.GetVectorLength() <= 1e-10 * from.GetVectorLength()) {
      // A tie between the two smallest components picked the axis that
      // "from" runs along (e.g. from = (0, 0, 1)): take the first axis with
      // the smallest component instead, which is never parallel to it.
      unit = ax <= ay && ax <= az ? TVrkPointRec::UnitX() : ay <= az ? TVrkPointRec::UnitY() : TVrkPointRec::UnitZ();
      axis = TVrkPointRec::Cross(from, unit);
    }
  } else {
    // In this order the right-hand rule turns "from" towards "to" for a positive angle; swapping
    // the operands would turn it the other way.
    axis = TVrkPointRec::Cross(from, to);
  }
  // The quaternion helper uses the axis as passed, so an axis not of unit length would also scale
  // the vector.
  axis.Normalize();
  TVrkPointRec result = vec;
  RotateAroundVector(axis, angle, result);
  return result;
}

// ---- TMath3D, screen space ----

bool TMath3D::NearPoint(const TIntPoint& p, const TIntPoint& pa) {
  // Converting to double before subtracting avoids 32-bit overflow for points far apart.
  const double dx = double(p.X) - pa.X, dy = double(p.Y) - pa.Y;
  return std::sqrt(dx * dx + dy * dy) <= 8;
}

bool TMath3D::NearLine(const TIntPoint& p, const TIntPoint& pa, const TIntPoint& pb, double& dist) {
  dist = -1;
  // (nx, ny) is the segment direction turned by 90 degrees; once scaled to length 1, its dot
  // product with P - PA is the signed distance from the infinite line.
  double nx = double(pa.Y) - pb.Y, ny = double(pb.X) - pa.X;
  const double l = std::sqrt(nx * nx + ny * ny);
  double a;
  if (l != 0) {
    nx /= l;
    ny /= l;
    dist = (nx * p.X + ny * p.Y) - (nx * pa.X + ny * pa.Y);
    // Finds the fraction a of the way from PA to PB at which P's foot on the line lies. The
    // coordinate with the larger extent is used, so the divisor is not zero. With PA = (0, 0), PB
    // = (10, 0) and P = (5, 3), dist is 3 and a is 0.5.
    if (std::fabs(nx) < std::fabs(ny))
      a = (p.X - dist * nx - pa.X) / (double(pb.X) - pa.X);
    else
      a = (p.Y - dist * ny - pa.Y) / (double(pb.Y) - pa.Y);
  } else {
    const double dx = double(p.X) - pa.X, dy = double(p.Y) - pa.Y;
    dist = std::sqrt(dx * dx + dy * dy);
    // This value fails the range test below, so a segment of length 0 returns false and only
    // reports dist.
    a = -1;
  }
  // The product is negative only while a lies between -0.0001 and 1.0001, that is, on the segment
  // with a small tolerance at both ends. A distance of exactly 5 does not count.
  return (a + 1e-4) * (a - 1.0001) < 0 && std::fabs(dist) < 5;
}

bool TMath3D::ClipLine(TIntPoint& pTL, TIntPoint& pBR, const TIntRect& r) {
  // The work is done with x1 <= x2, so the left edge concerns only the first end and the right
  // edge only the second.
  const bool swapped = !(pBR.X > pTL.X);
  double x1, y1, x2, y2;
  if (!swapped) {
    x1 = pTL.X;
    y1 = pTL.Y;
    x2 = pBR.X;
    y2 = pBR.Y;
  } else {
    x1 = pBR.X;
    y1 = pBR.Y;
    x2 = pTL.X;
    y2 = pTL.Y;
  }
  const double left = r.Left, top = r.Top, right = r.Right, bottom = r.Bottom;
  // Both helpers capture by reference and so use the current ends, including those already
  // clipped.
  auto yAt = [&](double v) { return (v - x1) / (x2 - x1) * (y2 - y1) + y1; };
  auto xAt = [&](double v) { return (v - y1) / (y2 - y1) * (x2 - x1) + x1; };
  if (left > x2 || x1 > right) return false;
  // Once this has passed, an end above or below the rectangle has its partner on a different side,
  // so y1 and y2 differ when xAt divides by their difference for the first end.
  if ((y1 < top && y2 < top) || (y1 > bottom && y2 > bottom)) return false;
  if (left > x1) {
    // y1 must be computed before x1 moves, since yAt reads x1. With left = 0, the segment (-10, 0)
    // to (10, 10) gets the new first end (0, 5).
    y1 = yAt(left);
    x1 = left;
    if ((y1 < top && y2 < top) || (y1 > bottom && y2 > bottom)) return false;
  }
  if (y1 < top) {
    x1 = xAt(top);
    y1 = top;
  } else if (y1 > bottom) {
    x1 = xAt(bottom);
    y1 = bottom;
  }
  if (x2 > right) {
    y2 = yAt(right);
    x2 = right;
  }
  if (y2 < top) {
    x2 = xAt(top);
    y2 = top;
  } else if (y2 > bottom) {
    x2 = xAt(bottom);
    y2 = bottom;
  }
  // Screen positions are whole pixels: the clipped ends are rounded.
  const TIntPoint a = {static_cast<std::int32_t>(runtime::Round(x1)), static_cast<std::int32_t>(runtime::Round(y1))};
  const TIntPoint b = {static_cast<std::int32_t>(runtime::Round(x2)), static_cast<std::int32_t>(runtime::Round(y2))};
  // The caller's points are first written here, after every return of false, and go back in the
  // order in which they came.
  if (!swapped) {
    pTL = a;
    pBR = b;
  } else {
    pTL = b;
    pBR = a;
  }
  return true;
}

}  // namespace vrk::geometry
