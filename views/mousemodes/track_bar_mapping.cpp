/*
 * Converts render settings to whole track-bar positions and back. Both directions hold the maximum
 * to at least 1, so they agree on the scale even for a bar without width.
 */
#include "views/mousemodes/track_bar_mapping.h"

#include <algorithm>
#include <cmath>

#include "runtime/rounding.h"

namespace vrk::views {

namespace {

int PositionOf(double fraction, int maximum) {
  const int held = std::max(maximum, 1);
  // A setting outside its span (or not a number) puts the thumb at an end.
  if (std::isnan(fraction)) return 0;
  // Clamping comes before the cast, so the result stays within 0 and held: size 0.01 is a fraction
  // of 0.25, position 50 of 200.
  return static_cast<int>(runtime::Round(std::clamp(fraction, 0.0, 1.0) * held));
}

}  // namespace

int TrackBarMaximum(int widthPixels) { return std::max(widthPixels, 1); }

int SymbolSizeToPosition(double symbolSize, int maximum) { return PositionOf(symbolSize / kSymbolSizeSpan, maximum); }

double PositionToSymbolSize(int position, int maximum) { return position * kSymbolSizeSpan / std::max(maximum, 1); }

int DiffuseFactorToPosition(double diffuseFactor, int maximum) { return PositionOf(diffuseFactor, maximum); }

double PositionToDiffuseFactor(int position, int maximum) {
  return static_cast<double>(position) / std::max(maximum, 1);
}

int MethodIndexForHardwareMode(int hardwareMode, int itemCount) {
  // This must precede the clamp, whose upper bound would otherwise fall below its lower one.
  if (itemCount <= 0) return -1;
  return std::clamp(hardwareMode - 1, 0, itemCount - 1);
}

}  // namespace vrk::views
