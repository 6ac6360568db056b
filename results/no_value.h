#pragma once
// A result quantity without a value (no data at that place, or a quantity
// that does not apply) is NaN throughout the result derivation.

#include <limits>

namespace vrk::results {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace vrk::results
