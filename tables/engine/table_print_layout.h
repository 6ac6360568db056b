#pragma once
// How a table's columns go onto printed pages: every column shown on
// screen is printed, none reaches past the page's width.
//
// The table is printed at its screen size where it fits the page's width.
// A wider table is printed smaller, down to kMinPrintScale of that size, so
// that it fits; what still does not fit is split into bands of columns,
// printed on pages side by side (the pages of one band of rows follow each
// other, one per band). The fixed (row-label) columns head every band, as
// they stay at the left on screen, unless they leave no room for any other
// column. A band holds at least one column: a single column wider than the
// page is printed alone, cut at the page's edge. The scale then is the
// largest that needs no more bands than the smallest scale does.
//
// Widths are in the table's own units (screen pixels at 100 %); a column of
// width 0 is hidden on screen and is not printed.

#include <vector>

namespace vrk::tables {

// The smallest print scale: a table is printed no smaller than this
// fraction of its screen size.
inline constexpr double kMinPrintScale = 0.7;

struct TTablePrintLayout {
  // The factor on the columns' widths, the row heights and the font.
  double Scale = 1.0;
  // The display columns of each band, left to right: the shown fixed
  // columns, then the band's own ones. No band when nothing is shown.
  std::vector<std::vector<int>> Bands;
};

// "widths": the width of each display column (index = display column);
// the first "fixedCount" of them are the fixed columns; "pageWidth": the
// width a page offers to the table, in the same units.
TTablePrintLayout LayOutTablePrint(const std::vector<int>& widths, int fixedCount, double pageWidth);

}  // namespace vrk::tables
