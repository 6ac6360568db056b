#pragma once
// Arias intensity of an acceleration history: the trapezoidal integral of
// pi / (2 g) a^2 over time,
//
//   I[0] = 0,  I[i] = I[i-1] + c (a[i]^2 + a[i-1]^2),  c = (pi / 2) / g * dt * 0.5,
//
// with g the acceleration of gravity in the unit of the accelerations (so
// accelerations in m/s^2 give an intensity in m/s). The Arias duration is
// the time the intensity takes to grow from a lower to an upper threshold.

#include <span>
#include <vector>

namespace vrk::curves {

// One value per acceleration. Empty data raise ECurvesError "Fatal error:
// cannot compute arias intensity of empty data".
std::vector<double> AriasIntensity(std::span<const double> accelerations, double dt, double g);

// Scales the intensity to percent of its last value, which becomes exactly
// 100. A last value of 0 (no shaking at all) leaves every value 0 rather
// than 0 / 0.
void AriasIntensityToPercent(std::vector<double>& intensity);

// The first index k with values[k] >= threshold, searched by bisection from
// "first" on (values grow with k); values.size() when there is none.
std::size_t AriasFirstIndexAtLeast(std::span<const double> values, double threshold, std::size_t first = 0);

// t(iMax) - t(iMin) for the first indices at the thresholds (iMax searched
// from iMin on), both clamped to the points; 0 without points. "times" and
// "intensities" have equal lengths.
double AriasDuration(std::span<const double> times, std::span<const double> intensities, double iaMin, double iaMax);

}  // namespace vrk::curves
