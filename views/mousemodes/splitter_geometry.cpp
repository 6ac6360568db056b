/*
 * Stateless integer arithmetic for a collapsible splitter: DraggedSplitSize turns pointer travel
 * into a requested size, which may be negative or too large, and HeldSplitSize turns such a
 * request into a permitted one.
 */
#include "views/mousemodes/splitter_geometry.h"

#include <algorithm>

namespace vrk::views {

bool IsOverGrip(bool showGrip, int width, int height, int gripWidth, int gripHeight, int x, int y) {
  if (!showGrip) return false;
  // Both bounds are exclusive: width 10 with gripWidth 4 gives 3 and 7, so x hits from 4 to 6.
  return (width - gripWidth) / 2 < x && x < (width + gripWidth) / 2 && (height - gripHeight) / 2 < y &&
         y < (height + gripHeight) / 2;
}

TArrowDirection ArrowDirection(bool opened, TSplitterAlign align) {
  return opened != (align == TSplitterAlign::saLeft) ? TArrowDirection::adRight : TArrowDirection::adLeft;
}

int HeldSplitSize(int value, int maxSize, int minSize, int startSize) {
  value = std::min(value, maxSize);
  // With minSize 30, a request of 20 becomes 0 for startSize 100 but 30 for startSize 0.
  if (value < minSize) value = (startSize != 0 || value <= 0) ? 0 : minSize;
  return value;
}

int DraggedSplitSize(TSplitterAlign align, int currentSize, int startX, int startY, int x, int y) {
  switch (align) {
    case TSplitterAlign::saLeft: return currentSize + (x - startX);
    case TSplitterAlign::saRight: return currentSize - (x - startX);
    case TSplitterAlign::saTop: return currentSize + (y - startY);
    case TSplitterAlign::saBottom: return currentSize - (y - startY);
    case TSplitterAlign::saOther: break;
  }
  return currentSize;
}

}  // namespace vrk::views
