#pragma once
// How one cell of a table grid is painted or measured, on any TDrawCanvas
// (the grid's QPainter canvas, a printer page, a canvas with fixed metrics
// in tests).
//
// TTableGraphics paints one cell: background (a gradient when the top and
// bottom colours differ), borders (light ones silver, full ones black), the
// focus frame, the sort arrow and rich texts placed by TJustify. With
// DoDraw false it draws nothing and only measures: MaxTextWidth is the
// widest text it would have drawn, which sizes the grid's columns.
//
// PaintCell paints grid cell (col, row): grid row 0 is the two-line header
// (caption over "[10^f# unit]"), grid row r > 0 display row r - 1. The
// whole table gets a full outer frame; a heavy top or bottom border that a
// column on the left draws at the edge of its row group is carried across
// the row to the right (right borders are not).
//
// Pixel conventions: lines are drawn between inclusive end pixels; a
// rectangle covers Left .. Right - 1 and Top .. Bottom - 1.

#include <memory>
#include <string>

#include "plot/draw_canvas.h"
#include "tables/engine/table_manager.h"

namespace vrk::tables {

// Brightness of a colour (system colours resolved): (299 R + 587 G + 114 B)
// div 1000.
int ColorBrightness(TColorValue color);
// Each channel of the packed RGB value multiplied in place, rounded and cut
// back to its eight bits; a result equal to the colour itself (factor not
// 1) answers $444444.
TColorValue ScaleColor(TColorValue color, double factor);

// The square of the sort arrow in a header cell: 16 pixels from the right,
// 4 from the top, 10 wide and high (pixels at view factor 1).
plot::TCanvasRect SortArrowRect(const plot::TCanvasRect& cell, double viewFactor);

class TTableGraphics {
 public:
  TTableGraphics(plot::TDrawCanvas& canvas, const plot::TCanvasRect& rect, bool isPrinter, double viewFactor,
                 TColorValue backgroundColor, TColorValue backgroundColor2, TColorValue foregroundColor,
                 const TTableFont& font, double fontSizeMultiplication, TJustify justify, const TCellBorders& borders);

  bool DoDraw() const { return FDoDraw; }
  void SetDoDraw(bool value) { FDoDraw = value; }
  const plot::TCanvasRect& Rect() const { return FRect; }
  void SetRect(const plot::TCanvasRect& value) { FRect = value; }
  int MaxTextWidth() const { return FMaxTextWidth; }
  TColorValue FontColor() const { return FFontColor; }
  const plot::TCanvasFont& Font() const { return FFont; }

  void FillRect();
  // The focus frame, one pixel inside every side that has a border.
  void FrameRect();
  plot::TCanvasRect GetSortArrowRect() const;
  // sortIndex 0: the most significant key; above 0 further keys; below 0 a
  // sortable column that is not sorted.
  void DrawSortArrow(bool ascending, int sortIndex);
  void TextRect(const std::string& text);

 private:
  void DrawBorder(TCellBorderStyle style, int x1, int y1, int x2, int y2);

  plot::TDrawCanvas& FCanvas;
  bool FDoDraw = true;
  TColorValue FBackgroundColorTop;
  TColorValue FBackgroundColorBottom;
  plot::TCanvasFont FFont;
  TColorValue FFontColor;
  TJustify FJustify;
  plot::TCanvasRect FRect;
  int FMaxTextWidth = 0;
  TCellBorders FCellBorders;
  bool FIsPrinter;
  double FFontSizeMultiplication;
  double FViewFactor;
};

// What PaintCell needs of the grid.
struct TCellPaintGrid {
  TTableManager* Manager = nullptr;
  int ColumnCount = 0;
  // Grid rows: the header plus the display rows (at least 1).
  int RowCount = 1;
  double ViewFactor = 1;
  // The background of cells outside the table.
  TColorValue Color = plot::clWindow;
  // The font of cells outside the table.
  TTableFont Font;
};

enum TCellState : unsigned { csNone = 0, csSelected = 1, csFocused = 2 };

// Paints (or, with doDraw false, measures) grid cell (col, row); answers
// the widest text drawn.
int PaintCell(plot::TDrawCanvas& canvas, const TCellPaintGrid& grid, int col, int row, const plot::TCanvasRect& rect,
              unsigned state, bool doDraw, bool isPrinter, double fontSizeMultiplication);

// The header lines of a column: the caption, and the unit line ("" when the
// caption fills the cell alone); "twoLines" says whether the unit line is
// drawn in the lower half.
struct THeaderLines {
  std::string Caption;
  std::string UnitLine;
  bool TwoLines = false;
};
THeaderLines HeaderLinesOf(const TColumn& column);

// Whether a column shows real numbers: a double container, a NaN in row 0,
// or a first text that reads as a number but not as an integer.
bool ColumnHoldsRealNumbers(const TColumn& column);

}  // namespace vrk::tables
