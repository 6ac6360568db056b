/*
 * Converts a canvas font's pixel height to and from points, 72 to the inch.
 */
#include "plot/draw_canvas.h"

#include <cstdlib>

#include "runtime/rounding.h"

namespace vrk::plot {

int TDrawCanvas::FontSize() const {
  const int ppi = PixelsPerInch() > 0 ? PixelsPerInch() : 96;
  return static_cast<int>(runtime::Round(std::abs(Font().Height) * 72.0 / ppi));
}

void TDrawCanvas::SetFontSize(int points) {
  const int ppi = PixelsPerInch() > 0 ? PixelsPerInch() : 96;
  TCanvasFont font = Font();
  // 10 points at 96 pixels per inch make 13.33, kept as -13; FontSize turns that into 9.75, so 10.
  font.Height = -static_cast<int>(runtime::Round(points * ppi / 72.0));
  SetFont(font);
}

}  // namespace vrk::plot
