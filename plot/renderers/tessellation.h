#pragma once
// Geometry shared by the families that tessellate their own solids: the
// ring of unit directions around a tube's axis (pipes, 3D arrows) and the
// signed powers of the superquadric glyphs.

#include <vector>

#include "geometry/point.h"

namespace vrk::plot::renderers {

using geometry::TVrkPointRec;

// n + 1 unit directions c(k) = sin(2 pi k / n) U + cos(2 pi k / n) V around
// the unit axis "axis" (the last equals the first), with U = unit(axis x
// ref), V = unit(axis x U) and ref = (0, 0, 1), or (1, 0, 0) when the axis
// lies within 1e-5 of +z or -z.
std::vector<TVrkPointRec> RingDirections(const TVrkPointRec& axis, int n);

// sign(cos w) |cos w|^e and sign(sin w) |sin w|^e; the sign of 0 is 0.
double SignedCosPower(double w, double e);
double SignedSinPower(double w, double e);

// Stores "p" as three floats at values index .. index + 2 of "values".
inline void PutFloats(std::vector<float>& values, std::size_t index, const TVrkPointRec& p) {
  values[index] = static_cast<float>(p.X);
  values[index + 1] = static_cast<float>(p.Y);
  values[index + 2] = static_cast<float>(p.Z);
}

}  // namespace vrk::plot::renderers
