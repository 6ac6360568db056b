/*
 * Four planes, one through each side of the selection rectangle, bound the volume, and a point is
 * inside when its distance to all four is negative. With an eye point the planes meet there;
 * without one they run parallel to the Z axis. Point and edge tests feed the inside, outside or
 * partly classes, from which HidesSoilElement decides.
 */
#include "views/mousemodes/selection_volume.h"

#include <cmath>

namespace vrk::views {

TSelectionVolume::TSelectionVolume(const std::array<TVrkPointRec, 4>& corners, const std::optional<TVrkPointRec>& eye) {
  for (int k = 0; k < 4; ++k) {
    const TVrkPointRec& p = corners[static_cast<std::size_t>(k)];
    const TVrkPointRec& q = corners[static_cast<std::size_t>((k + 1) % 4)];
    const TVrkPointRec e = eye ? *eye : TVrkPointRec{p.X, p.Y, p.Z + 1};
    // The order of the corners sets the sign of the normals, and Contains needs the inner side to
    // be negative.
    FSideNormals[static_cast<std::size_t>(k)] = TVrkPointRec::TriNormal(p, q, e);
    FSideGamma[static_cast<std::size_t>(k)] = TVrkPointRec::Dot(FSideNormals[static_cast<std::size_t>(k)], p);
  }
}

double TSelectionVolume::SideDistance(int side, const TVrkPointRec& p) const {
  return TVrkPointRec::Dot(FSideNormals[static_cast<std::size_t>(side)], p) -
         FSideGamma[static_cast<std::size_t>(side)];
}

// A point exactly on a plane has distance 0 and is not contained.
bool TSelectionVolume::Contains(const TVrkPointRec& p) const {
  for (int k = 0; k < 4; ++k)
    if (!(SideDistance(k, p) < 0)) return false;
  return true;
}

bool TSelectionVolume::SegmentCrosses(const TVrkPointRec& p, const TVrkPointRec& q) const {
  if ((q - p).GetVectorLength() < 1e-5) return false;
  const auto sign = [](double v) { return (v > 0) - (v < 0); };
  for (int k = 0; k < 4; ++k) {
    const double dp = SideDistance(k, p), dq = SideDistance(k, q);
    if (sign(dp) == sign(dq)) continue;
    // With dp = -1 and dq = 3 the factor is 1/4, a quarter of the way from p to q. The signs
    // differ, so the divisor is not zero.
    const TVrkPointRec x = p + (std::abs(dp) / std::abs(dp - dq)) * (q - p);
    // The crossing counts only between the two neighbouring planes; for side 0 these are 1 and 3.
    if (SideDistance((k + 1) % 4, x) < 0 && SideDistance((k + 3) % 4, x) < 0) return true;
  }
  return false;
}

TRectClass TSelectionVolume::ClassifyPoints(const std::vector<TVrkPointRec>& points) const {
  if (points.empty()) return TRectClass::rcPartly;
  const bool first = Contains(points.front());
  for (std::size_t i = 1; i < points.size(); ++i)
    if (Contains(points[i]) != first) return TRectClass::rcPartly;
  return first ? TRectClass::rcInside : TRectClass::rcOutside;
}

TRectClass TSelectionVolume::ClassifyStructure(const std::vector<TVrkPointRec>& points,
                                               const std::vector<std::pair<TVrkPointRec, TVrkPointRec>>& edges,
                                               bool crossing) const {
  const TRectClass cls = ClassifyPoints(points);
  // Edges matter only when no point is inside: a long beam may pass through with both ends
  // outside.
  if (cls != TRectClass::rcOutside || !crossing) return cls;
  for (const auto& [p, q] : edges)
    if (SegmentCrosses(p, q)) return TRectClass::rcPartly;
  return cls;
}

bool HidesSoilElement(TRectClass cls, bool ctrl, bool rightToLeft) {
  switch (cls) {
    case TRectClass::rcInside: return !ctrl;
    case TRectClass::rcOutside: return ctrl;
    // Partly covered elements follow the inside rule when dragged right to left and the outside
    // rule otherwise, with or without Ctrl.
    case TRectClass::rcPartly: return ctrl ? !rightToLeft : rightToLeft;
  }
  return false;
}

}  // namespace vrk::views
