#include "tables/engine/table_print_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vrk::tables {

namespace {

// Room for the rounding of the widths to a printer's pixels.
constexpr double kWidthTolerance = 1e-9;

struct TShownColumns {
  std::vector<int> Fixed;
  std::vector<int> Others;
};

double WidthOf(const std::vector<int>& widths, const std::vector<int>& columns) {
  double sum = 0;
  for (int c : columns) sum += widths[static_cast<std::size_t>(c)];
  return sum;
}

// The bands at "scale": each band is filled from the left while its columns
// fit; a band's first own column goes in whatever its width.
std::vector<std::vector<int>> BandsAt(const std::vector<int>& widths, const TShownColumns& shown, double scale,
                                      double pageWidth) {
  const double fixedWidth = WidthOf(widths, shown.Fixed) * scale;
  double widestOther = 0;
  for (int c : shown.Others) widestOther = std::max(widestOther, widths[static_cast<std::size_t>(c)] * scale);
  // The fixed columns head every band only where each other column fits
  // beside them; else they are the first columns of the first band.
  const bool repeat =
      !shown.Fixed.empty() && !shown.Others.empty() && fixedWidth + widestOther <= pageWidth * (1 + kWidthTolerance);
  std::vector<int> sequence;
  if (!repeat) sequence = shown.Fixed;
  sequence.insert(sequence.end(), shown.Others.begin(), shown.Others.end());
  const std::vector<int> head = repeat ? shown.Fixed : std::vector<int>{};
  const double headWidth = repeat ? fixedWidth : 0;

  std::vector<std::vector<int>> bands;
  std::vector<int> band = head;
  double width = headWidth;
  int own = 0;
  for (int c : sequence) {
    const double w = widths[static_cast<std::size_t>(c)] * scale;
    if (own > 0 && width + w > pageWidth * (1 + kWidthTolerance)) {
      bands.push_back(std::move(band));
      band = head;
      width = headWidth;
      own = 0;
    }
    band.push_back(c);
    width += w;
    ++own;
  }
  if (own > 0) bands.push_back(std::move(band));
  return bands;
}

}  // namespace

TTablePrintLayout LayOutTablePrint(const std::vector<int>& widths, int fixedCount, double pageWidth) {
  TShownColumns shown;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    if (widths[c] <= 0) continue;
    (static_cast<int>(c) < fixedCount ? shown.Fixed : shown.Others).push_back(static_cast<int>(c));
  }
  TTablePrintLayout layout;
  const double total = WidthOf(widths, shown.Fixed) + WidthOf(widths, shown.Others);
  if (total <= 0) return layout;
  if (total * kMinPrintScale <= pageWidth * (1 + kWidthTolerance)) {
    // One band: at the screen's size, or as much smaller as the page asks.
    layout.Scale = std::min(1.0, pageWidth / total);
    layout.Bands = BandsAt(widths, shown, layout.Scale, pageWidth);
    return layout;
  }
  // Bands side by side: the largest scale that needs no more of them than
  // the smallest scale does.
  const std::size_t fewest = BandsAt(widths, shown, kMinPrintScale, pageWidth).size();
  for (int percent = 100; percent >= static_cast<int>(std::lround(kMinPrintScale * 100)); --percent) {
    const double scale = std::max(kMinPrintScale, percent / 100.0);
    std::vector<std::vector<int>> bands = BandsAt(widths, shown, scale, pageWidth);
    if (bands.size() <= fewest) {
      layout.Scale = scale;
      layout.Bands = std::move(bands);
      return layout;
    }
  }
  layout.Scale = kMinPrintScale;
  layout.Bands = BandsAt(widths, shown, kMinPrintScale, pageWidth);
  return layout;
}

}  // namespace vrk::tables
