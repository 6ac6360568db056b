#pragma once
// Rounding of drawing coordinates to whole pixels, halves to even as the
// rest of the program rounds.

#include <cmath>

#include "runtime/rounding.h"

namespace vrk::plot {

// Raises runtime::EMathError for values outside the 64-bit range (NaN
// included): layout code must not go on with a position it cannot place.
inline int RoundInt(double value) { return static_cast<int>(runtime::Round(value)); }

// For the renderers' hot loops, whose values come from finite scene
// coordinates.
inline int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace vrk::plot
