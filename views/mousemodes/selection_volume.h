#pragma once
// The volume a rubber rectangle selects: four planes through the world
// points of the rectangle's sides and the eye (the camera position in 3D,
// straight above the side in 2D). A point is inside when it lies strictly
// inside all four planes. Entities are classified by their points as
// inside, outside or partly inside; structures may also be found partly
// inside by an edge that crosses the rectangle while all their points lie
// outside. Plain geometry, no failure.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "geometry/point.h"

namespace vrk::views {

using geometry::TVrkPointRec;

enum class TRectClass { rcInside, rcOutside, rcPartly };

class TSelectionVolume {
 public:
  // "corners": the world points of the client corners (Left, Top),
  // (Right, Top), (Right, Bottom), (Left, Bottom); "eye": the camera
  // position of a 3D view, none in 2D.
  TSelectionVolume(const std::array<TVrkPointRec, 4>& corners, const std::optional<TVrkPointRec>& eye);

  bool Contains(const TVrkPointRec& p) const;
  // n_k . p - gamma_k: negative inside side k.
  double SideDistance(int side, const TVrkPointRec& p) const;
  // Whether segment p-q crosses a side plane at a point strictly inside
  // the two neighbouring sides. Segments shorter than 1e-5 never do.
  bool SegmentCrosses(const TVrkPointRec& p, const TVrkPointRec& q) const;

  // The first point decides inside or outside, a later one on the other
  // side makes it partly; no points count as partly inside.
  TRectClass ClassifyPoints(const std::vector<TVrkPointRec>& points) const;
  // As ClassifyPoints; with "crossing" on and every point outside, an edge
  // that crosses the rectangle makes the structure partly inside.
  TRectClass ClassifyStructure(const std::vector<TVrkPointRec>& points,
                               const std::vector<std::pair<TVrkPointRec, TVrkPointRec>>& edges, bool crossing) const;

 private:
  std::array<TVrkPointRec, 4> FSideNormals;
  std::array<double, 4> FSideGamma{};
};

// A drag runs left to right when it started strictly left of the last
// mouse position; a vertical drag runs right to left.
inline bool DraggedRightToLeft(int startX, int lastX) { return !(startX < lastX); }

// Whether the soil-hiding rectangle hides an element of that class.
bool HidesSoilElement(TRectClass cls, bool ctrl, bool rightToLeft);

// Whether the structure rectangle takes a structure of that class.
inline bool TakesStructure(TRectClass cls, bool rightToLeft) {
  return cls == TRectClass::rcInside || (cls == TRectClass::rcPartly && rightToLeft);
}

}  // namespace vrk::views
