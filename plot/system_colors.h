#pragma once
// Colour values as plot records and the colour table hold them: a 32-bit
// integer R + 256 G + 65536 B (red in the low byte). A value whose high byte
// is 0xFF names a system colour of the desktop by its low byte; ColorToRGB
// turns it into plain RGB. The core knows fixed defaults for the system
// colours; a GUI layer may replace them with the palette's at start-up.

#include <cstdint>

namespace vrk::plot {

using TColorValue = std::int32_t;

inline constexpr int kSystemColorCount = 31;
// The system colours the program names (the low byte of the value).
inline constexpr TColorValue clBtnFace = static_cast<TColorValue>(0xFF00000Fu);
inline constexpr TColorValue clBtnText = static_cast<TColorValue>(0xFF000012u);
inline constexpr TColorValue clWindow = static_cast<TColorValue>(0xFF000005u);
inline constexpr TColorValue clWindowText = static_cast<TColorValue>(0xFF000008u);

constexpr bool IsSystemColor(TColorValue color) {
  return (static_cast<std::uint32_t>(color) & 0xFF000000u) == 0xFF000000u;
}

// Plain RGB values pass unchanged; a system colour gives its current RGB
// value (black for an index the table does not know).
TColorValue ColorToRGB(TColorValue color);

// Replaces the RGB value of system colour "index" (0 .. kSystemColorCount-1;
// others are ignored). Call on the main thread before plots are built.
void SetSystemColorRGB(int index, TColorValue rgb);

}  // namespace vrk::plot
