#pragma once
// Colours in the packed form that settings and files hold (red in the low
// byte, then green, then blue) and their conversion to and from HSL.

#include <cstdint>

namespace vrk::runtime {

// A colour value: 0x00BBGGRR. The high byte is zero for plain RGB colours.
using TColor = std::uint32_t;

struct TRGB {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
  friend bool operator==(const TRGB&, const TRGB&) = default;
};

struct THSL {
  int Hue = 0;         // 0 to 359
  int Saturation = 0;  // 0 to 100
  int Lightness = 0;   // 0 to 100
  friend bool operator==(const THSL&, const THSL&) = default;
};

constexpr TColor RGBToColor(int red, int green, int blue) {
  return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
         (static_cast<TColor>(blue & 0xFF) << 16);
}

// Splits a colour into its components (0 to 255 each).
TRGB ColorToRGBComponents(TColor color);

// Hue 0 to 359, saturation and lightness 0 to 100, each rounded half to even.
THSL RGBToHSL(int red, int green, int blue);

// Hue 0 to 360, saturation and lightness 0 to 100; components 0 to 255.
TRGB HSLToRGB(int hue, int saturation, int lightness);

// Moves the lightness by a level from 0 to 4 (clamped): 0 lightens by 20,
// 1 by 10, 2 keeps it, 3 darkens by 10, 4 by 20; the resulting lightness is
// kept within 5 to 95, so even level 2 turns pure white into a light grey.
void AdjustColorLightness(TColor& color, int level);

// "value" times "pixelsPerInch" / 96, rounded up; a non-positive
// pixelsPerInch (no font) gives the value itself.
int ScaleForPixelsPerInch(int value, int pixelsPerInch);

}  // namespace vrk::runtime
