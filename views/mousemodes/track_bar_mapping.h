#pragma once
// The settings dialog's mapping between track-bar positions and the render
// settings: the symbol size spans 0..0.04 and the diffuse factor 0..1 over
// a bar whose maximum is its width in pixels; and the choice of the
// rendering-method item for a hardware level. Positions round half to even.

namespace vrk::views {

inline constexpr double kSymbolSizeSpan = 0.04;

// A bar's maximum for its width; at least 1, so that a bar laid out with no
// width yet never divides by zero when its position is read back.
int TrackBarMaximum(int widthPixels);

int SymbolSizeToPosition(double symbolSize, int maximum);
double PositionToSymbolSize(int position, int maximum);
int DiffuseFactorToPosition(double diffuseFactor, int maximum);
double PositionToDiffuseFactor(int position, int maximum);

// Item hardwareMode - 1 of "itemCount" methods, held to the list; -1 for an
// empty list.
int MethodIndexForHardwareMode(int hardwareMode, int itemCount);

}  // namespace vrk::views
