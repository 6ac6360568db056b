/*
 * Keeps an ordered list of points and derives a centroid, a plane normal and a line-plane
 * intersection from it. CalculateNormal is the shared core: GetNormal stores its result in the
 * object, and both IntersectPoint forms rest on it. GetMidPoint and GetNormal recompute on each
 * call, so their members only keep the returned object alive and save no work. The circle
 * computation at the end is independent of the polygon and uses just its three arguments.
 */
#include "geometry/poly.h"

#include <algorithm>
#include <numbers>

#include "geometry/math3d.h"
#include "runtime/errors.h"

namespace vrk::geometry {

TPoly::TPoly(const TPoly* poly) {
  if (poly != nullptr) Assign(*poly);
}

void TPoly::Add(const TVrkPointRec& point) { FPointList.push_back(std::make_unique<TVrkPoint>(point)); }

void TPoly::Add(std::unique_ptr<TVrkPoint> point) { FPointList.push_back(std::move(point)); }

void TPoly::Assign(const TPoly& poly) {
  // Without this test a self-assignment would clear the source before it is copied.
  if (&poly == this) return;
  FPointList.clear();
  for (const auto& p : poly.FPointList) FPointList.push_back(std::make_unique<TVrkPoint>(*p));
}

void TPoly::AssignWithoutDuplicates(const TPoly& poly) {
  if (&poly == this) return;
  FPointList.clear();
  const int n = poly.Count();
  for (int i = 0; i < n; ++i) {
    const TVrkPoint& p = *poly.FPointList[i];
    // The comparison is with the predecessor in the source, not with the last point kept, so a
    // chain of points each within tolerance of the next shrinks to its first one even when its
    // ends lie further apart.
    if (i >= 1 && p.IsIdenticalTo(*poly.FPointList[i - 1])) continue;
    if (i == n - 1 && p.IsIdenticalTo(*poly.FPointList[0])) continue;
    FPointList.push_back(std::make_unique<TVrkPoint>(p));
  }
}

TVrkPoint* TPoly::GetItems(int index) {
  if (index < 0) return nullptr;
  while (Count() <= index) FPointList.push_back(std::make_unique<TVrkPoint>());
  return FPointList[index].get();
}

const TVrkPoint& TPoly::Item(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Polygon point index out of bounds (" + std::to_string(index) + ")");
  return *FPointList[index];
}

const TVrkPoint& TPoly::GetMidPoint() {
  if (!FMidPoint) FMidPoint = std::make_unique<TVrkPoint>();
  // The same object serves every call, so the sum must restart at zero, and a reference from an
  // earlier call sees the new values.
  FMidPoint->Clear();
  for (const auto& p : FPointList) FMidPoint->Add(*p);
  if (Count() > 0) FMidPoint->Multiply(1.0 / Count());
  return *FMidPoint;
}

const TVrkPoint* TPoly::GetNormal() {
  FNormal.reset();
  std::unique_ptr<TVrkPoint> v0, v1;
  CalculateNormal(v0, v1, FNormal);
  return FNormal.get();
}

void TPoly::CalculateNormal(std::unique_ptr<TVrkPoint>& v0, std::unique_ptr<TVrkPoint>& v1,
                            std::unique_ptr<TVrkPoint>& normal) const {
  v0.reset();
  v1.reset();
  normal.reset();
  const int n = Count();
  if (n == 0) return;
  auto considered = [n](int i) { return i % 2 == 0 || n < 7; };
  const TVrkPoint& p0 = *FPointList[0];
  int j = n;
  for (int i = 1; i < n; ++i) {
    if (!considered(i)) continue;
    // The search for the second edge starts just behind the point that gave the first.
    j = i + 1;
    if (TMath3D::Distance(p0, *FPointList[i]) >= 1e-10) {
      v0 = TMath3D::Difference(*FPointList[i], p0);
      break;
    }
  }
  if (!v0) return;
  for (int k = j; k < n; ++k) {
    if (!considered(k)) continue;
    if (TMath3D::Distance(p0, *FPointList[k]) < 1e-10) continue;
    v1 = TMath3D::Difference(*FPointList[k], p0);
    // An angle near 0 or pi gives no plane, so such an edge is dropped and the next point tried;
    // v1 stays null when no point leaves the line.
    const double angle = TMath3D::VectorAngle(*v0, *v1);
    // Parallel and antiparallel edges both lie on one line.
    if (angle >= 1e-10 && std::numbers::pi - angle >= 1e-10) break;
    v1.reset();
  }
  if (!v1) {
    v0.reset();
    return;
  }
  normal = TMath3D::UitProd(*v1, *v0);
  normal->Normalize();
}

std::unique_ptr<TVrkPoint> TPoly::IntersectPoint(const TVrkPoint& start, const TVrkPoint& direction) const {
  std::unique_ptr<TVrkPoint> v0, v1, normal;
  CalculateNormal(v0, v1, normal);
  if (!normal) return nullptr;
  const TVrkPointRec s = start.AsRec();
  const TVrkPointRec d = direction.AsRec();
  const TVrkPointRec nr = normal->AsRec();
  const double dn = TVrkPointRec::Dot(d, nr);
  // The direction is not normalised, so a very short one also counts as parallel here.
  if (std::fabs(dn) < 1e-10) return std::make_unique<TVrkPoint>();
  // For a plane at z = 2, start (1, 1, 5) and direction (0, 0, -1), t is 3 and the hit is (1, 1,
  // 2). The sign of the normal cancels out, t may be negative, and the hit is not tested against
  // the polygon's outline.
  const double t = TVrkPointRec::Dot(FPointList[0]->AsRec() - s, nr) / dn;
  return std::make_unique<TVrkPoint>(s + t * d);
}

TVrkPointRec TPoly::IntersectPoint(const TVrkPointRec& start, const TVrkPointRec& direction) const {
  const std::unique_ptr<TVrkPoint> p = IntersectPoint(TVrkPoint(start), TVrkPoint(direction));
  return p ? p->AsRec() : TVrkPointRec::Zero();
}

void TPoly::RemoveDuplicates() {
  for (int a = Count() - 1; a >= 0; --a) {
    if (a >= Count()) continue;
    // Point 0 is compared with the last point, so A, B, A becomes B, A, whereas
    // AssignWithoutDuplicates keeps A, B.
    const int b = a == 0 ? Count() - 1 : a - 1;
    if (FPointList[a]->IsIdenticalTo(*FPointList[b])) {
      FPointList.erase(FPointList.begin() + a);
      FMidPoint.reset();
      FNormal.reset();
    }
  }
}

void TPoly::RemoveLast() {
  if (FPointList.empty()) return;
  FPointList.pop_back();
  FMidPoint.reset();
  FNormal.reset();
}

// Only the owning pointers change places, so a pointer from GetItems stays valid and follows its
// point.
void TPoly::Reverse() { std::reverse(FPointList.begin(), FPointList.end()); }

TVrkPointRec TMath2D::ComputeCircleMidpoint(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
  TVrkPointRec result = b;
  double l = std::sqrt((c.X - a.X) * (c.X - a.X) + (c.Y - a.Y) * (c.Y - a.Y));
  if (l < 1e-10) l = 1;
  const double d = (c.X - b.X) * (b.Y - a.Y) - (a.X - b.X) * (b.Y - c.Y);
  // d is the chord AC times B's distance from it, so the quotient is that distance relative to the
  // chord: on a chord of length 1, B must be more than 1e-4 off the line.
  if (std::fabs(d / (l * l)) > 1e-4) {
    // The centre is the middle of AB moved by s along its perpendicular. A (1, 0), B (0, 1), C
    // (-1, 0) give d = -2 and s = -0.5, hence (0, 0).
    const double s = ((c.X - b.X) * (c.X - a.X) * 0.5 - (b.Y - c.Y) * (c.Y - a.Y) * 0.5) / d;
    result.X = (a.X + b.X) / 2 + s * (b.Y - a.Y);
    result.Y = (a.Y + b.Y) / 2 + s * (a.X - b.X);
  }
  return result;
}

}  // namespace vrk::geometry
