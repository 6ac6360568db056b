/*
 * Computes the zoom rectangle in 64-bit integers, so neither the differences nor the cross
 * products overflow, then restores the drag direction and sorts the edges.
 */
#include "views/mousemodes/zoom_rect.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/rounding.h"

namespace vrk::views {

plot::TClientRect GetZoomRect(int startX, int startY, int x, int y, int width, int height) {
  long long dx = std::llabs(static_cast<long long>(startX) - x);
  long long dy = std::llabs(static_cast<long long>(startY) - y);
  if (dx > 0 && dy > 0 && width > 0 && height > 0) {
    // A drag of 100 by 10 in a 400 by 200 drawing compares 20000 with 4000, so dy grows to 50.
    if (dx * height > dy * width)
      dy = runtime::Round(static_cast<double>(dx) * height / width);
    else
      dx = runtime::Round(static_cast<double>(dy) * width / height);
  }
  const int sx = (x > startX) - (x < startX);
  const int sy = (y > startY) - (y < startY);
  const int farX = static_cast<int>(startX + dx * sx);
  const int farY = static_cast<int>(startY + dy * sy);
  return {std::min(startX, farX), std::min(startY, farY), std::max(startX, farX), std::max(startY, farY)};
}

}  // namespace vrk::views
