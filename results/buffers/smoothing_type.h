#pragma once
// How a result query wants its values: unsmoothed, smoothed, or smoothed
// across the discontinuities of the model; and the two conversions from the
// flags that views and tables keep.
//
// TConnectionFilterType is the rule by which the grouping of curved
// structures decides whether two structures that meet are joined.

#include <cstdint>

namespace vrk::results {

enum TSmoothingType : std::uint8_t {
  stNoSmoothing = 0,
  stNormalSmoothing = 1,
  stSmoothingIgnoreDiscontinuities = 2,
};

enum TConnectionFilterType : std::uint8_t {
  cftOnTheSamePlane = 0,  // structures that meet connect only in the same plane
  cftMaterialId = 1,      // structures that meet connect when their material set is the same
};

// stNoSmoothing when "smoothed" is false, whatever the second flag.
constexpr TSmoothingType SmoothingTypeFromFlags(bool smoothed, bool ignoreDiscontinuities) {
  if (!smoothed) return stNoSmoothing;
  return ignoreDiscontinuities ? stSmoothingIgnoreDiscontinuities : stNormalSmoothing;
}

// A plain smoothing flag never asks to ignore discontinuities.
constexpr TSmoothingType SmoothingTypeFromBoolean(bool smoothed) {
  return smoothed ? stNormalSmoothing : stNoSmoothing;
}

}  // namespace vrk::results
