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

// Whether the whole number "value" converts to int64 without overflow: the
// range is [-2^63, 2^63). Both bounds are exact doubles, so the test is
// exact; the largest valid positive double is 2^63 - 1024. NaN fails.
constexpr bool FitsInt64(double value) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  return value >= -kTwoTo63 && value < kTwoTo63;
}

// Nearest integer, halves to the even neighbour (Round(2.5) == 2,
// Round(3.5) == 4, Round(-2.5) == -2). Raises EMathError for NaN, infinities
// and results outside the 64-bit range.
inline std::int64_t Round(double value) {
  // nearbyint honours the current rounding mode; the program never changes
  // it from round-to-nearest-even.
  const double rounded = std::nearbyint(value);
  if (!FitsInt64(rounded))
    throw EMathError("Invalid floating point operation: cannot round " + std::to_string(value) + " to an integer");
  return static_cast<std::int64_t>(rounded);
}

// Integer part, toward zero (Trunc(-2.7) == -2). Same failures as Round.
inline std::int64_t Trunc(double value) {
  const double truncated = std::trunc(value);
  if (!FitsInt64(truncated))
    throw EMathError("Invalid floating point operation: cannot truncate " + std::to_string(value) + " to an integer");
  return static_cast<std::int64_t>(truncated);
}

// Half-to-even rounding that stays a double (for values beyond int64).
inline double RoundToEvenDouble(double value) { return std::nearbyint(value); }

}  // namespace vrk::runtime
