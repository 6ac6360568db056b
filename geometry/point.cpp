/*
 * Implements the larger operations of both point forms: triangle geometry, checked coordinate
 * access, hashing and text. The line/triangle test compares the line with the three edges in
 * Plücker form and reuses the resulting side values as weights of the crossing point. The overload
 * returning a crossing kind runs that test first and builds a local triangle frame after a hit, to
 * find the side on which the start lies.
 */
#include "geometry/point.h"

#include <numbers>

#include "geometry/geometry_errors.h"
#include "geometry/lookup3.h"
#include "geometry/triangle_frame.h"
#include "geometry/vector_geometry.h"
#include "runtime/format.h"

namespace vrk::geometry {

namespace {

std::string FormatPoint(double x, double y, double z) { return runtime::FormatDot("(%.4f, %.4f, %.4f)", {x, y, z}); }

// A line through A with direction D in Plücker form (D, Cross(D, A)).
struct TPlueckerLine {
  TVrkPointRec D;
  TVrkPointRec M;
};

inline TPlueckerLine LineThrough(const TVrkPointRec& a, const TVrkPointRec& d) {
  // The moment is the same for every point A of the line, because moving A along D adds Cross(D,
  // D) = 0.
  return {d, TVrkPointRec::Cross(d, a)};
}

// The sign tells on which side l1 passes l2; the value is 0 when the lines meet or are parallel.
// It grows with the length of both directions, so the tolerance must suit the lengths in use.
inline double Side(const TPlueckerLine& l1, const TPlueckerLine& l2) {
  return TVrkPointRec::Dot(l1.D, l2.M) + TVrkPointRec::Dot(l1.M, l2.D);
}

inline int Classify(double value, double tolerance) {
  if (value > tolerance) return 1;
  if (value < -tolerance) return -1;
  return 0;
}

}  // namespace

TVrkPointRec TVrkPointRec::Create(std::span<const double> data, int& offset) {
  for (int i = 0; i < 3; ++i) {
    // Widened so that an offset near the int limit cannot overflow. With 5 values and offset 3,
    // index 5 is reported.
    const long long index = static_cast<long long>(offset) + i;
    if (index < 0 || index >= static_cast<long long>(data.size()))
      throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + ")");
  }
  const TVrkPointRec r = {data[offset], data[offset + 1], data[offset + 2]};
  offset += 3;
  return r;
}

TVrkPointRec TVrkPointRec::FromPoint(const TVrkPoint* point) {
  if (point == nullptr) return Zero();
  return {point->X(), point->Y(), point->Z()};
}

bool TVrkPointRec::Equal(const TVrkPointRec& left, const TVrkPointRec& right, double tolerance) {
  return SameValue(left.X, right.X, tolerance) && SameValue(left.Y, right.Y, tolerance) &&
         SameValue(left.Z, right.Z, tolerance);
}

double TVrkPointRec::Angle(const TVrkPointRec& p1, const TVrkPointRec& p2) {
  if (Distance(p1.Normalized(), p2.Normalized()) < 1e-12) return 0;
  const double l1 = p1.GetVectorLength();
  const double l2 = p2.GetVectorLength();
  // A zero-length operand has no direction: its angle to anything is 0.
  if (l1 == 0 || l2 == 0) return 0;
  const double c = Dot(p1, p2) / (l1 * l2);
  // Snapping near the ends also keeps rounding from handing acos a value outside [-1, 1]. Angles
  // below about 1.4e-6 therefore come out as 0.
  if (c >= 0.999999999999) return 0;
  if (c <= -0.999999999999) return std::numbers::pi;
  return std::acos(c);
}

TVrkPointRec TVrkPointRec::TriNormal(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
  const TVrkPointRec a = p2 - p1;
  // This edge runs towards p1, so the normal points opposite to Cross(p2 - p1, p3 - p1), the one
  // that decides the crossing kind in TriCross.
  const TVrkPointRec b = p1 - p3;
  if (a.GetVectorLength() < 1e-10 || b.GetVectorLength() < 1e-10) return UnitZ();
  return Cross(a, b).Normalized();
}

double TVrkPointRec::TriArea(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
  return 0.5 * Cross(p2 - p1, p3 - p1).GetVectorLength();
}

bool TVrkPointRec::PointInTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                              const TVrkPointRec& point, double error) {
  // Inside the triangle the three areas add up to its own. For (0,0,0), (1,0,0), (0,1,0) and the
  // point (1,1,0) they sum to 1.5 against 0.5, so the excess is 1. "error" is an absolute area,
  // not a distance.
  return error > TriArea(p1, p2, point) + TriArea(p2, p3, point) + TriArea(p3, p1, point) - TriArea(p1, p2, p3);
}

double TVrkPointRec::Volume(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                            const TVrkPointRec& p4) {
  // The 4 x 4 determinant of the rows (Xi, Yi, Zi, 1) equals, up to its
  // sign, the triple product of the edges from P1.
  const double d = Dot(p2 - p1, Cross(p3 - p1, p4 - p1));
  // A tetrahedron fills one sixth of the parallelepiped spanned by its three edges from p1.
  return std::fabs(d) / 6;
}

bool TVrkPointRec::TriCross(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                            const TVrkPointRec& start, const TVrkPointRec& direction, TVrkPointRec& crossPoint,
                            bool cull, double tolerance) {
  const TPlueckerLine ray = LineThrough(start, direction);
  const double e = Side(ray, LineThrough(p2, p3 - p2));
  const double f = Side(ray, LineThrough(p3, p1 - p3));
  const double g = Side(ray, LineThrough(p1, p2 - p1));
  const int ce = Classify(e, tolerance);
  const int cf = Classify(f, tolerance);
  const int cg = Classify(g, tolerance);
  if (ce == 0 && cf == 0 && cg == 0) return false;
  const bool anyNegative = ce < 0 || cf < 0 || cg < 0;
  const bool anyPositive = ce > 0 || cf > 0 || cg > 0;
  // Mixed signs mean the line passes outside. A zero agrees with either sign, so a line through an
  // edge or corner can still hit. All values at or below zero mean the other face, which "cull"
  // rejects.
  if (anyNegative && (cull || anyPositive)) return false;
  const double sum = e + f + g;
  // Values inside the tolerance with opposite signs can cancel out; the
  // crossing point is then undefined and counts as no hit.
  if (sum == 0) return false;
  // Each side value weights the corner opposite its edge; dividing by the sum also cancels the
  // negative sign of a hit on the other face. For the triangle (0,0,0), (1,0,0), (0,1,0), start
  // (0.25, 0.25, 1) and direction (0, 0, -1), e = 0.5 and f = g = 0.25, giving (0.25, 0.25, 0).
  crossPoint = (1 / sum) * (e * p1 + f * p2 + g * p3);
  return true;
}

TIntersectionType TVrkPointRec::TriCross(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                         const TVrkPointRec& start, const TVrkPointRec& direction, bool flipNormal,
                                         double tolerance) {
  TVrkPointRec hit;
  // Culling is off because both faces must be found here. The line is infinite, so a triangle
  // behind "start" is classified as well.
  if (!TriCross(p1, p2, p3, start, direction, hit, false, tolerance)) return TIntersectionType::itNoIntersection;
  const TTriangleLocalCoordSystem frame(TTriangle3d::Create(p1.AsVector3d(), p2.AsVector3d(), p3.AsVector3d()));
  double z = frame.GlobalToLocal(start.AsVector3d())[2];
  // Undoes the frame's flip, so the sign of z depends on the order of the corners and not on the
  // frame.
  if (frame.HasBeenFlipped()) z = -z;
  // A start within the tolerance of the plane counts as itExit.
  TIntersectionType kind = CompareValue(z, 0, tolerance) > 0 ? TIntersectionType::itEntry : TIntersectionType::itExit;
  if (flipNormal) kind = kind == TIntersectionType::itEntry ? TIntersectionType::itExit : TIntersectionType::itEntry;
  return kind;
}

TVrkPointRec TVrkPointRec::Perp3D() const { return FromVector3d(Vector3dPerpendicular(AsVector3d())); }

double TVrkPointRec::GetCoordinate(int index) const {
  switch (index) {
    case 0: return X;
    case 1: return Y;
    case 2: return Z;
  }
  throw EGeometryRangeError("Invalid index " + std::to_string(index) + " for TVrkPointRec. Must be 0 to 2.");
}

void TVrkPointRec::SetCoordinate(int index, double value) {
  switch (index) {
    case 0: X = value; return;
    case 1: Y = value; return;
    case 2: Z = value; return;
  }
  throw EGeometryError("Out of boundary index: " + std::to_string(index) + " should be [0:2]");
}

std::string TVrkPointRec::AsString() const { return FormatPoint(X, Y, Z); }

std::uint32_t GetPointRecHash(const TVrkPointRec& point, double tolerance) {
  std::uint32_t h = HashDouble(RoundDownToMultiple(point.X, tolerance), 0);
  // Each hash seeds the next, so the order of the coordinates matters.
  h = HashDouble(RoundDownToMultiple(point.Y, tolerance), h);
  return HashDouble(RoundDownToMultiple(point.Z, tolerance), h);
}

bool TVrkPoint::IsIdenticalTo(const TVrkPoint& p) const {
  return std::fabs(p.FX - FX) < 1e-10 && std::fabs(p.FY - FY) < 1e-10 && std::fabs(p.FZ - FZ) < 1e-10;
}

std::unique_ptr<TVrkPoint> TVrkPoint::Clone() const { return std::make_unique<TVrkPoint>(FX, FY, FZ); }

void TVrkPoint::SetVectorLength(double value) {
  // Taken once before the fields change: (3, 4, 0) set to length 10 has l = 5 and becomes (6, 8,
  // 0). A negative value reverses the direction.
  const double l = VectorLength();
  if (std::fabs(l) > 1e-10) {
    FX = value * FX / l;
    FY = value * FY / l;
    FZ = value * FZ / l;
  }
}

std::string TVrkPoint::AsString() const { return FormatPoint(FX, FY, FZ); }

}  // namespace vrk::geometry
