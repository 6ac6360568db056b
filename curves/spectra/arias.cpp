/*
 * Turns an acceleration history into its running Arias intensity, rescales that to percent and
 * measures the time between two levels of it. With positive dt and g the sum never falls, which
 * lets the duration find both levels by bisection.
 */
#include "curves/spectra/arias.h"

#include <algorithm>

#include "curves/curves_errors.h"
#include "runtime/translation.h"

namespace vrk::curves {

std::vector<double> AriasIntensity(std::span<const double> accelerations, double dt, double g) {
  if (accelerations.empty())
    throw ECurvesError(runtime::TranslateUiText("Fatal error: cannot compute arias intensity of empty data"));
  constexpr double kHalfPi = 1.5707963267948966;
  const double c = kHalfPi / g * dt * 0.5;
  std::vector<double> intensity(accelerations.size());
  intensity[0] = 0;
  for (std::size_t i = 1; i < accelerations.size(); ++i)
    intensity[i] =
        intensity[i - 1] + c * (accelerations[i] * accelerations[i] + accelerations[i - 1] * accelerations[i - 1]);
  return intensity;
}

void AriasIntensityToPercent(std::vector<double>& intensity) {
  if (intensity.empty()) return;
  const double last = intensity.back();
  if (last == 0) {
    std::fill(intensity.begin(), intensity.end(), 0.0);
    return;
  }
  // The last element is left out and set below, since x * 100 / x can miss 100 by rounding.
  for (std::size_t i = 0; i + 1 < intensity.size(); ++i) intensity[i] = intensity[i] * 100 / last;
  intensity.back() = 100;
}

std::size_t AriasFirstIndexAtLeast(std::span<const double> values, double threshold, std::size_t first) {
  std::size_t low = std::min(first, values.size());
  std::size_t high = values.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    // Entries from high on reach the threshold; for 0, 10, 60, 100 and threshold 5 the search ends
    // at index 1.
    if (values[middle] >= threshold)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

double AriasDuration(std::span<const double> times, std::span<const double> intensities, double iaMin, double iaMax) {
  const std::size_t n = std::min(times.size(), intensities.size());
  if (n == 0) return 0;
  std::size_t iMin = AriasFirstIndexAtLeast(intensities.first(n), iaMin);
  // Starting at iMin keeps iMax from preceding it, so swapped thresholds give 0, not a negative
  // time.
  std::size_t iMax = AriasFirstIndexAtLeast(intensities.first(n), iaMax, iMin);
  // A threshold that is not reached comes back as n, one past the data, and the last point stands
  // in.
  iMin = std::min(iMin, n - 1);
  iMax = std::min(iMax, n - 1);
  return times[iMax] - times[iMin];
}

}  // namespace vrk::curves
