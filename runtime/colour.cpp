/*
 * Converts packed colours to HSL and back so that AdjustColorLightness can shift the lightness
 * alone, and scales lengths from 96 to another number of pixels per inch. The conversions work on
 * fractions from 0 to 1 and round to whole degrees, percents and bytes only at the end. That
 * rounding makes a round trip approximate, so a colour can change slightly even when its lightness
 * does not.
 */
#include "runtime/colour.h"

#include <algorithm>
#include <cmath>

#include "runtime/rounding.h"

namespace vrk::runtime {

TRGB ColorToRGBComponents(TColor color) {
  return TRGB{static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
              static_cast<int>((color >> 16) & 0xFF)};
}

THSL RGBToHSL(int red, int green, int blue) {
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double l = (max + min) / 2;
  double h = 0, s = 0;
  if (max != min) {
    const double d = max - min;
    s = l <= 0.5 ? d / (max + min) : d / (2 - max - min);
    if (r == max)
      h = (g - b) / d;
    else if (g == max)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
  }
  // The sector is negative when red is largest and blue exceeds green: 255, 0, 128 gives about
  // -0.502, so -30 degrees, which becomes 330.
  std::int64_t hue = Round(h * 60);
  if (hue < 0) hue += 360;
  hue %= 360;
  return THSL{static_cast<int>(hue), static_cast<int>(std::min<std::int64_t>(Round(s * 100), 100)),
              static_cast<int>(std::min<std::int64_t>(Round(l * 100), 100))};
}

namespace {
double HueToComponent(double p, double q, double t) {
  // One turn of correction is enough, since a hue of 0 to 360 gives t between -1/3 and 4/3.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

int ToByte(double component) { return static_cast<int>(std::min<std::int64_t>(Round(component * 255), 255)); }
}  // namespace

TRGB HSLToRGB(int hue, int saturation, int lightness) {
  const double l = lightness / 100.0, s = saturation / 100.0;
  if (s == 0) return TRGB{ToByte(l), ToByte(l), ToByte(l)};
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  const double h = hue / 360.0;
  return TRGB{ToByte(HueToComponent(p, q, h + 1.0 / 3)), ToByte(HueToComponent(p, q, h)),
              ToByte(HueToComponent(p, q, h - 1.0 / 3))};
}

void AdjustColorLightness(TColor& color, int level) {
  level = std::clamp(level, 0, 4);
  const TRGB rgb = ColorToRGBComponents(color);
  THSL hsl = RGBToHSL(rgb.Red, rgb.Green, rgb.Blue);
  // Pure red at level 3 goes from lightness 50 to 40 and comes back as 204, 0, 0.
  hsl.Lightness = std::clamp(hsl.Lightness - (level - 2) * 10, 5, 95);
  const TRGB adjusted = HSLToRGB(hsl.Hue, hsl.Saturation, hsl.Lightness);
  color = RGBToColor(adjusted.Red, adjusted.Green, adjusted.Blue);
}

int ScaleForPixelsPerInch(int value, int pixelsPerInch) {
  if (pixelsPerInch <= 0) return value;
  const long long product = static_cast<long long>(value) * pixelsPerInch;
  // Round up, also for negative values (toward positive infinity).
  long long quotient = product / 96;
  // Division truncates toward zero, which already rounds negative products up: 10 at 120 gives
  // 12.5 and so 13, -10 gives -12.
  if (product % 96 != 0 && product > 0) ++quotient;
  return static_cast<int>(quotient);
}

}  // namespace vrk::runtime
