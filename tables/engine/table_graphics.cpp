/*
 * Paints or measures one grid cell at a time. PaintCell picks the column through the table
 * manager, sets its formatter to the row, gathers colours, font and borders, and hands them to a
 * TTableGraphics made for that cell. Background and borders go first, then the focus frame or sort
 * arrow, and the text last, so that each lies on top of the one before. Text is measured even when
 * drawing is off, and the widest text is what PaintCell answers.
 */
#include "tables/engine/table_graphics.h"

#include <charconv>
#include <cmath>

#include "objectmodel/image_codec.h"
#include "plot/rich_text.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/rounding.h"
#include "runtime/text_utils.h"

namespace vrk::tables {

namespace {

int RoundPixels(double value) { return static_cast<int>(runtime::Round(value)); }

// Blends one 8-bit channel, found at the given shift, for a row from 0 (top colour) to 255 (bottom
// colour). With top 0 and bottom 200, row 128 gives 128 * 200 / 256 = 100.
TColorValue MixChannel(TColorValue top, TColorValue bottom, int row, int shift) {
  const int a = (top >> shift) & 0xFF;
  const int b = (bottom >> shift) & 0xFF;
  return ((255 - row) * a + row * b) / 256;
}

bool ReadsAsInteger(const std::string& text) {
  const std::string trimmed = runtime::Trimmed(text);
  long long value = 0;
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (begin != end && *begin == '+') ++begin;
  const auto result = std::from_chars(begin, end, value);
  // The whole text has to be used up: "12" is an integer, "12.5" stops at the point and is not.
  // Digits too large for long long set an error and are not an integer either.
  return !trimmed.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

int ColorBrightness(TColorValue color) {
  const TColorValue rgb = plot::ColorToRGB(color);
  // Red is in the lowest byte. Pure red gives 255 * 299 / 1000 = 76, pure green 149.
  return ((rgb & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + ((rgb >> 16) & 0xFF) * 114) / 1000;
}

TColorValue ScaleColor(TColorValue color, double factor) {
  const auto rgb = static_cast<std::int64_t>(plot::ColorToRGB(color));
  // Each channel is scaled at its own place in the packed value, and the mask drops the fraction
  // that falls into the lower channel. $808080 at 0.5 becomes $404040. A channel that grows past
  // its byte is cut, not held at 255: $C0 at 2 is $180 and leaves $80.
  const std::int64_t red = runtime::Round(static_cast<double>(rgb & 0xFF) * factor) & 0xFF;
  const std::int64_t green = runtime::Round(static_cast<double>(rgb & 0xFF00) * factor) & 0xFF00;
  const std::int64_t blue = runtime::Round(static_cast<double>(rgb & 0xFF0000) * factor) & 0xFF0000;
  const auto result = static_cast<TColorValue>(red | green | blue);
  // Black stays black at whatever factor, so it gets a dark grey that can still be told from it.
  if (result == rgb && factor != 1) return 0x444444;
  return result;
}

// ---- TTableGraphics ----

TTableGraphics::TTableGraphics(plot::TDrawCanvas& canvas, const plot::TCanvasRect& rect, bool isPrinter,
                               double viewFactor, TColorValue backgroundColor, TColorValue backgroundColor2,
                               TColorValue foregroundColor, const TTableFont& font, double fontSizeMultiplication,
                               TJustify justify, const TCellBorders& borders)
    : FCanvas(canvas),
      FBackgroundColorTop(backgroundColor),
      FBackgroundColorBottom(backgroundColor2),
      FFontColor(foregroundColor),
      FJustify(justify),
      FRect(rect),
      FCellBorders(borders),
      FIsPrinter(isPrinter),
      FFontSizeMultiplication(fontSizeMultiplication * viewFactor),
      FViewFactor(viewFactor) {
  // The font height at the canvas's resolution, then scaled.
  const double height = std::round(font.Size * canvas.PixelsPerInch() / 72.0);
  FFont.Name = font.Name;
  // The points are rounded to whole pixels before the scaling. 10 points at 96 pixels per inch are
  // 13.33, taken as 13; a factor of 2 then gives -26, where scaling first would have given -27.
  FFont.Height = -RoundPixels(height * FFontSizeMultiplication);
  FFont.Bold = font.Bold;
  FFont.Italic = font.Italic;
  FFont.Underline = font.Underline;
  // The printer colours have to be set before the contrast test below, which then compares black
  // with white and leaves the text black. The bottom colour can stay, as FillRect paints no
  // background on a printer.
  if (FIsPrinter) {
    FFontColor = clBlack;
    FBackgroundColorTop = clWhite;
  }
  // Text that would vanish in its background takes the inverse colour.
  if (std::abs(ColorBrightness(FBackgroundColorTop) - ColorBrightness(FFontColor)) < 120)
    FFontColor = plot::ColorToRGB(FBackgroundColorTop) ^ 0xFFFFFF;
}

void TTableGraphics::DrawBorder(TCellBorderStyle style, int x1, int y1, int x2, int y2) {
  if (style == cbsNone) return;
  FCanvas.SetPenColor(style == cbsFull ? clBlack : clSilver);
  FCanvas.SetPenWidth(1);
  FCanvas.Line(x1, y1, x2, y2);
}

void TTableGraphics::FillRect() {
  if (!FDoDraw) return;
  const plot::TCanvasRect& r = FRect;
  // Guards the background alone; borders are drawn on a printer as well.
  if (!FIsPrinter && r.Right > r.Left && r.Bottom > r.Top) {
    if (FBackgroundColorTop == FBackgroundColorBottom) {
      FCanvas.SetBrushStyle(plot::TBrushStyle::bsSolid);
      FCanvas.SetBrushColor(FBackgroundColorTop);
      // The pen takes the fill colour, because the polygon's outline would otherwise show as a
      // frame in the last pen colour.
      FCanvas.SetPenColor(FBackgroundColorTop);
      FCanvas.SetPenWidth(1);
      FCanvas.Polygon({{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}});
    } else {
      // The gradient is an image one pixel wide and 256 high that is stretched over the cell, so
      // its cost does not depend on the cell's size.
      objectmodel::TRasterImage gradient;
      gradient.Width = 1;
      gradient.Height = 256;
      gradient.Rgba.resize(256 * 4);
      const TColorValue top = plot::ColorToRGB(FBackgroundColorTop);
      const TColorValue bottom = plot::ColorToRGB(FBackgroundColorBottom);
      for (int row = 0; row < 256; ++row) {
        unsigned char* pixel = &gradient.Rgba[static_cast<std::size_t>(row) * 4];
        pixel[0] = static_cast<unsigned char>(MixChannel(top, bottom, row, 0));
        pixel[1] = static_cast<unsigned char>(MixChannel(top, bottom, row, 8));
        pixel[2] = static_cast<unsigned char>(MixChannel(top, bottom, row, 16));
        pixel[3] = 255;
      }
      FCanvas.StretchDraw(r, gradient);
    }
  }
  // The borders come after the background, which would cover them. The side lines take the corner
  // pixels; the top and bottom lines run from Left + 1 to Right - 2, so a light line does not
  // overwrite the corner of a heavy one.
  DrawBorder(FCellBorders[cbLeft], r.Left, r.Top, r.Left, r.Bottom - 1);
  DrawBorder(FCellBorders[cbRight], r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
  DrawBorder(FCellBorders[cbTop], r.Left + 1, r.Top, r.Right - 2, r.Top);
  DrawBorder(FCellBorders[cbBottom], r.Left + 1, r.Bottom - 1, r.Right - 2, r.Bottom - 1);
}

void TTableGraphics::FrameRect() {
  if (!FDoDraw) return;
  auto inset = [&](TCellBorder side) { return FCellBorders[side] != cbsNone ? 1 : 0; };
  const int left = FRect.Left + inset(cbLeft);
  const int top = FRect.Top + inset(cbTop);
  const int right = FRect.Right - inset(cbRight) - 1;
  const int bottom = FRect.Bottom - inset(cbBottom) - 1;
  FCanvas.SetPenColor(FFontColor);
  FCanvas.SetPenWidth(1);
  // The first point is repeated at the end to close the frame, since a polyline stays open.
  FCanvas.Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

plot::TCanvasRect SortArrowRect(const plot::TCanvasRect& cell, double viewFactor) {
  plot::TCanvasRect r;
  r.Left = RoundPixels(cell.Right - 16 * viewFactor);
  // Built on the rounded left edge, so the width does not vary with the cell's position. A cell
  // with Right 100 and Top 0 at view factor 2 gives Left 68, Right 88, Top 8 and Bottom 28.
  r.Right = RoundPixels(r.Left + 10 * viewFactor);
  r.Top = RoundPixels(cell.Top + 4 * viewFactor);
  r.Bottom = RoundPixels(r.Top + 10 * viewFactor);
  return r;
}

plot::TCanvasRect TTableGraphics::GetSortArrowRect() const { return SortArrowRect(FRect, FViewFactor); }

void TTableGraphics::DrawSortArrow(bool ascending, int sortIndex) {
  if (FIsPrinter || !FDoDraw) return;
  // The arrow is placed from FRect, so it has to be drawn while that is still the whole header
  // cell, before PaintCell sets the halves for the two lines.
  const plot::TCanvasRect a = GetSortArrowRect();
  TColorValue fill;
  TColorValue outline;
  // The most significant key is silver with a red outline, further keys have the background colour
  // with a darker outline, and an unsorted column gets a plain, slightly darker arrow.
  if (sortIndex == 0) {
    fill = clSilver;
    outline = clRed;
  } else if (sortIndex > 0) {
    fill = FBackgroundColorTop;
    outline = ScaleColor(FBackgroundColorTop, 0.5);
  } else {
    fill = ScaleColor(FBackgroundColorTop, 0.8);
    outline = fill;
  }
  FCanvas.SetClipRect(FRect);
  FCanvas.SetBrushStyle(plot::TBrushStyle::bsSolid);
  FCanvas.SetBrushColor(fill);
  FCanvas.SetPenColor(outline);
  FCanvas.SetPenWidth(1);
  const int middle = (a.Left + a.Right) / 2;
  if (ascending)
    FCanvas.Polygon({{a.Left, a.Bottom}, {middle, a.Top}, {a.Right, a.Bottom}});
  else
    FCanvas.Polygon({{a.Left, a.Top}, {middle, a.Bottom}, {a.Right, a.Top}});
  FCanvas.SetClipRect(std::nullopt);
}

void TTableGraphics::TextRect(const std::string& text) {
  // The font has to be on the canvas before the text is measured, since the width and height
  // depend on it.
  FCanvas.SetFont(FFont);
  FCanvas.SetFontColor(FFontColor);
  FCanvas.SetBrushStyle(plot::TBrushStyle::bsClear);
  const int width = plot::RichTextWidth(FCanvas, 0, text, false, false);
  const int height = plot::RichTextHeight(FCanvas, 0, text, false, false);
  // Kept across calls, so a two-line header ends with the wider of its lines. It comes before the
  // drawing test because measuring passes need it.
  FMaxTextWidth = std::max(FMaxTextWidth, width);
  if (!FDoDraw) return;
  int x;
  // This switch settles only the horizontal place; jfTop and jfBottom fall to the default and are
  // centred. In a cell from 0 to 100, a text 40 wide starts at 1 (left), 57 (right) or 30
  // (centred).
  switch (FJustify) {
    case jfTopLeft:
    case jfLeft:
    case jfBottomLeft: x = FRect.Left + 1; break;
    case jfTopRight:
    case jfRight:
    case jfBottomRight: x = FRect.Right - width - 3; break;
    default: x = FRect.Left + (FRect.Right - FRect.Left - width) / 2; break;
  }
  int y;
  // The vertical place is settled on its own: jfLeft and jfRight reach the default here and are
  // centred in height.
  switch (FJustify) {
    case jfTopLeft:
    case jfTop:
    case jfTopRight: y = FRect.Top; break;
    case jfBottomLeft:
    case jfBottom:
    case jfBottomRight: y = FRect.Bottom - height; break;
    default: y = FRect.Top + (FRect.Bottom - FRect.Top - height) / 2; break;
  }
  // A text larger than the cell may start outside it; the clip keeps it off the neighbours and is
  // lifted afterwards for later drawing.
  FCanvas.SetClipRect(FRect);
  plot::DrawRichText(FCanvas, x, y, 0, text, plot::pLeft, false, false);
  FCanvas.SetClipRect(std::nullopt);
}

// ---- cells ----

bool ColumnHoldsRealNumbers(const TColumn& column) {
  if (column.GetItemCount() == 0) return false;
  if (dynamic_cast<const TDoubleContainerColumn*>(&column) != nullptr) return true;
  try {
    if (std::isnan(column.GetAsDouble(0))) return true;
  } catch (const std::exception&) {
    // A value that cannot be read is not NaN.
  }
  // Only the first row is judged. "3.5" makes the column real, "12" and "abc" do not.
  const std::string text = column.GetAsString(0);
  double number = 0;
  return runtime::TryStrToFloat(runtime::Trimmed(text), number, runtime::UserFormatSettings()) && !ReadsAsInteger(text);
}

THeaderLines HeaderLinesOf(const TColumn& column) {
  THeaderLines lines;
  lines.Caption = column.Header();
  const std::string& unit = column.DataUnit();
  const std::string trimmedUnit = runtime::Trimmed(unit);
  const int factor = column.ColumnFormatter()->GetDoubleExpFactor();
  if (ColumnHoldsRealNumbers(column) && (!unit.empty() || factor != 0)) {
    const std::string u = trimmedUnit.empty() ? unit : trimmedUnit;
    lines.TwoLines = true;
    // A unit of "-" or blanks is left out beside a factor: factor 3 gives "[10^3#]" with "-" and
    // "[10^3# kN]" with "kN". Without a factor "-" is written as "[-]".
    if (factor != 0 && (u == "-" || trimmedUnit.empty()))
      lines.UnitLine = runtime::Format("[10^%d#]", {factor});
    else if (factor != 0)
      lines.UnitLine = runtime::Format("[10^%d# %s]", {factor, u});
    else
      lines.UnitLine = runtime::Format("[%s]", {u});
  } else if (!trimmedUnit.empty()) {
    // Columns without real numbers show their unit as it stands, without brackets or factor.
    lines.TwoLines = true;
    lines.UnitLine = unit;
  }
  return lines;
}

int PaintCell(plot::TDrawCanvas& canvas, const TCellPaintGrid& grid, int col, int row, const plot::TCanvasRect& rect,
              unsigned state, bool doDraw, bool isPrinter, double fontSizeMultiplication) {
  TTableManager* manager = grid.Manager;
  // The table's outer frame. It is merged with the cell's own borders further down, so a formatter
  // cannot remove it.
  TCellBorders outer = kNoCellBorders;
  if (row == 0) outer[cbTop] = cbsFull;
  if (row == grid.RowCount - 1) outer[cbBottom] = cbsFull;
  if (col == 0) outer[cbLeft] = cbsFull;
  if (col == grid.ColumnCount - 1) outer[cbRight] = cbsFull;

  // Without a manager the column is null as well, and the next test returns before the manager is
  // used.
  TColumn* column = manager != nullptr ? manager->GetMappedColumn(col) : nullptr;
  if (column == nullptr || row >= grid.RowCount) {
    const plot::TCanvasRect widened{rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1};
    TTableGraphics empty(canvas, widened, isPrinter, grid.ViewFactor, grid.Color, grid.Color, grid.Font.Color,
                         grid.Font, 1.0, jfTopLeft, kNoCellBorders);
    empty.SetDoDraw(doDraw);
    empty.FillRect();
    return 0;
  }

  TColumnFormatter& formatter = *column->ColumnFormatter();
  if (row > 0) {
    TCellBorders borders = kNoCellBorders;
    // Walks from the first column to this one to collect the row's top and bottom borders. It has
    // to end at col: SetColumnFormatterValue then leaves this column's formatter set to this row,
    // which the font, colour and text below rely on.
    for (int c = 0; c <= col; ++c) {
      if (manager->GetMappedColumn(c) == nullptr) continue;
      manager->SetColumnFormatterValue(c, row - 1);
      const TCellBorders sides = manager->GetMappedColumn(c)->ColumnFormatter()->GetCellBorders();
      if (c == col) {
        borders[cbLeft] = std::max(borders[cbLeft], sides[cbLeft]);
        borders[cbRight] = std::max(borders[cbRight], sides[cbRight]);
      }
      // The style with the larger enumeration value wins, so a border found further left is kept
      // when this column has a lighter one.
      borders[cbTop] = std::max(borders[cbTop], sides[cbTop]);
      borders[cbBottom] = std::max(borders[cbBottom], sides[cbBottom]);
    }
    const TTableFont font = formatter.GetFont();
    TColorValue background = formatter.GetColor();
    TColorValue text = font.Color;
    // The selection colours replace the formatter's before the painter is made, so its contrast
    // test sees the colours really used.
    if ((state & csSelected) != 0) {
      background = clHighlight;
      text = clHighlightText;
    }
    TTableGraphics graphics(canvas, rect, isPrinter, grid.ViewFactor, background, background, text, font,
                            fontSizeMultiplication, formatter.GetJustify(), MaxCellBorders(borders, outer));
    graphics.SetDoDraw(doDraw);
    graphics.FillRect();
    if ((state & csFocused) != 0) graphics.FrameRect();
    graphics.TextRect(column->GetAsString(manager->GetMappedRowIndex(row - 1)));
    return graphics.MaxTextWidth();
  }

  const TTableFont font = formatter.GetHeaderFont();
  TTableGraphics graphics(canvas, rect, isPrinter, grid.ViewFactor, formatter.GetHeaderColor(),
                          formatter.GetHeaderColor(), font.Color, font, fontSizeMultiplication,
                          formatter.GetHeaderJustify(), MaxCellBorders(formatter.GetHeaderCellBorders(), outer));
  graphics.SetDoDraw(doDraw);
  graphics.FillRect();
  if (!column->ColumnUserInterface()->GetIsAlwaysSorted()) {
    // Stays at -1 for a column that can be sorted but has no key.
    int sortIndex = -1;
    bool ascending = true;
    if (const TColumnSortRecList* keys = manager->ColumnSortRecList()) {
      const int index = keys->IndexOfColumn(column);
      if (index >= 0) {
        // The last key in the list is the most significant, so positions are counted from the
        // back: of three keys, list index 2 gives 0 and index 0 gives 2.
        sortIndex = keys->Count() - 1 - index;
        ascending = keys->Items(index).Ascending();
      }
    }
    graphics.DrawSortArrow(ascending, sortIndex);
  }
  const THeaderLines lines = HeaderLinesOf(*column);
  if (lines.TwoLines) {
    // Background and borders are already painted over the full cell, so only the two texts are
    // placed in the halves.
    const int middle = (rect.Top + rect.Bottom) / 2;
    graphics.SetRect({rect.Left, rect.Top, rect.Right, middle});
    graphics.TextRect(lines.Caption);
    graphics.SetRect({rect.Left, middle, rect.Right, rect.Bottom});
    graphics.TextRect(lines.UnitLine);
  } else {
    graphics.TextRect(lines.Caption);
  }
  graphics.SetRect(rect);
  return graphics.MaxTextWidth();
}

}  // namespace vrk::tables
