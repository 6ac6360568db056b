#pragma once
// The point of a contour level on the edge from corner X to corner Y, shared
// by the triangle and tetrahedron contouring: X itself when both values are
// exactly equal, else the linear interpolation at that level.

#include "geometry/point.h"
#include "model/data_point.h"

namespace vrk::visualization {

inline geometry::TVrkPointRec EdgePoint(const model::TDataPoint& x, const model::TDataPoint& y, double level) {
  if (x.Value == y.Value) return {x.X(), x.Y(), x.Z()};
  const double t = (level - x.Value) / (y.Value - x.Value);
  return {x.X() * (1 - t) + y.X() * t, x.Y() * (1 - t) + y.Y() * t, x.Z() * (1 - t) + y.Z() * t};
}

inline geometry::TVrkPointRec CornerPoint(const model::TDataPoint& x) { return {x.X(), x.Y(), x.Z()}; }

}  // namespace vrk::visualization
