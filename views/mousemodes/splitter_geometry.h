#pragma once
// The rules of the collapsible splitter that do not depend on a widget
// toolkit: where its grip is, which way its arrow points, how a requested
// split size is held to the minimum and maximum, and how far a drag moves
// it. All sizes and positions are in pixels of the splitter or its parent.

namespace vrk::views {

enum class TSplitterAlign { saLeft, saRight, saTop, saBottom, saOther };
enum class TArrowDirection { adLeft, adRight };

inline constexpr int kDefaultSplitterMinSize = 30;
inline constexpr int kGripWidth = 4;
inline constexpr int kGripHeight = 115;

// Whether (x, y) lies strictly inside the grip picture (gripWidth x
// gripHeight) centred in a splitter of width x height.
bool IsOverGrip(bool showGrip, int width, int height, int gripWidth, int gripHeight, int x, int y);

// Points the way the neighbour moves when the grip is clicked.
TArrowDirection ArrowDirection(bool opened, TSplitterAlign align);

// The split size a request "value" becomes: at most maxSize; below minSize
// it snaps shut (0) when the drag began from an open neighbour (startSize
// not 0) or the request is not positive, and open at minSize otherwise.
int HeldSplitSize(int value, int maxSize, int minSize, int startSize);

// The size a drag asks for: the current size grown by the pointer's travel
// towards the neighbour's far side.
int DraggedSplitSize(TSplitterAlign align, int currentSize, int startX, int startY, int x, int y);

}  // namespace vrk::views
