#pragma once
// Rounding with the semantics the program's numbers were defined with:
// Round is half-to-even ("banker's rounding"), Trunc is toward zero.
// Use these wherever a value is rounded to an integer, never a bare cast or
// std::round (which rounds halves away from zero).

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "runtime/errors.h"

namespace vrk::runtime {

// Nearest integer, halves to the even neighbour (Round(2.5) == 2,
// Round(3.5) == 4, Round(-2.5) == -2). Raises EMathError for NaN, infinities
// and values outside the 64-bit range.
inline std::int64_t Round(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.2233720368547748e18)
    throw EMathError("Invalid floating point operation: cannot round " +
                     std::to_string(value) + " to an integer");
  // nearbyint honours the current rounding mode; the program never changes
  // it from round-to-nearest-even.
  return static_cast<std::int64_t>(std::nearbyint(value));
}

// Integer part, toward zero (Trunc(-2.7) == -2). Same failures as Round.
inline std::int64_t Trunc(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.2233720368547748e18)
    throw EMathError("Invalid floating point operation: cannot truncate " +
                     std::to_string(value) + " to an integer");
  return static_cast<std::int64_t>(std::trunc(value));
}

// Half-to-even rounding that stays a double (for values beyond int64).
inline double RoundToEvenDouble(double value) { return std::nearbyint(value); }

}  // namespace vrk::runtime
