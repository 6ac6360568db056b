/*
 * Turns a typed number into a usable bin count and sorts values into bins of equal width. Edges
 * holds one entry more than Counts, and both stay empty when there is no finite value or no
 * positive bin count.
 */
#include "views/mousemodes/histogram_bins.h"

#include <algorithm>
#include <cmath>

#include "runtime/rounding.h"

namespace vrk::views {

int HistogramBinCount(double editValue) {
  if (std::isnan(editValue)) return kDefaultHistogramBins;
  // Clamped before rounding, so infinity or a huge number never reaches the conversion to an
  // integer.
  const double held =
      std::clamp(editValue, static_cast<double>(kMinHistogramBins), static_cast<double>(kMaxHistogramBins));
  return static_cast<int>(std::clamp<std::int64_t>(runtime::Round(held), kMinHistogramBins, kMaxHistogramBins));
}

THistogram ComputeHistogram(const std::vector<double>& values, int bins, bool cumulative) {
  THistogram result;
  std::vector<double> finite;
  finite.reserve(values.size());
  for (double v : values)
    if (std::isfinite(v)) finite.push_back(v);
  if (finite.empty() || bins <= 0) return result;
  const auto [lowIt, highIt] = std::minmax_element(finite.begin(), finite.end());
  double low = *lowIt, high = *highIt;
  // A single value still gets a range, half a unit to each side.
  if (low == high) {
    low -= 0.5;
    high += 0.5;
  }
  result.Edges.resize(static_cast<std::size_t>(bins) + 1);
  const double width = (high - low) / bins;
  for (int i = 0; i < bins; ++i) result.Edges[static_cast<std::size_t>(i)] = low + i * width;
  // Set directly, because low + bins * width may round to slightly less or more than the maximum.
  result.Edges.back() = high;
  result.Counts.assign(static_cast<std::size_t>(bins), 0.0);
  const double norm = bins / (high - low);
  for (double v : finite) {
    // For 0 to 10 in 5 bins norm is 0.5: 4 goes to bin 2, while 10 gives 5 and is clamped to 4, so
    // the last bin includes its upper edge.
    int index = static_cast<int>((v - low) * norm);
    index = std::clamp(index, 0, bins - 1);
    // The scaled index can land one bin off where the edges were rounded;
    // the edges themselves decide.
    if (v < result.Edges[static_cast<std::size_t>(index)] && index > 0) --index;
    if (index < bins - 1 && v >= result.Edges[static_cast<std::size_t>(index) + 1]) ++index;
    result.Counts[static_cast<std::size_t>(index)] += 1;
  }
  // Counts 2, 3, 1 become 2, 5, 6; the last one equals the number of finite values.
  if (cumulative)
    for (std::size_t i = 1; i < result.Counts.size(); ++i) result.Counts[i] += result.Counts[i - 1];
  return result;
}

}  // namespace vrk::views
