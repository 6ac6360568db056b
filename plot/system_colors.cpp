#include "plot/system_colors.h"

#include <array>

namespace vrk::plot {

namespace {
// Defaults of a light desktop theme, in the order of the system colour
// indices (scroll bar, background, active caption, ..., menu bar).
std::array<TColorValue, kSystemColorCount> gSystemColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};
}  // namespace

TColorValue ColorToRGB(TColorValue color) {
  if (!IsSystemColor(color)) return color;
  const int index = static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu);
  return index < kSystemColorCount ? gSystemColors[static_cast<std::size_t>(index)] : 0;
}

void SetSystemColorRGB(int index, TColorValue rgb) {
  if (index >= 0 && index < kSystemColorCount) gSystemColors[static_cast<std::size_t>(index)] = rgb;
}

}  // namespace vrk::plot
