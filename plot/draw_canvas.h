#pragma once
// The small 2D canvas the legend, title and ruler drawers and the rich-text
// routines paint on: text at a point in a possibly rotated font, text
// metrics, filled polygons, lines and a rectangular clip.
//
// Coordinates are device pixels, y downwards. Colours are TColorValue
// (R + 256 G + 65536 B; a high byte 0xFF names a system colour, which the
// canvas resolves). A Qt adapter over QPainter lives in plot/gui; tests use a
// canvas with fixed metrics. A canvas is used by one thread at a time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/image_codec.h"
#include "plot/system_colors.h"

namespace vrk::plot {

struct TCanvasPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TCanvasPoint&, const TCanvasPoint&) = default;
};

struct TCanvasRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TCanvasRect&, const TCanvasRect&) = default;
};

// A font as the drawers set it. Height < 0 is the character height in
// pixels (the usual form), Height > 0 the cell height. Orientation is in
// tenths of a degree, counter-clockwise; text is drawn rotated about its
// top-left anchor.
struct TCanvasFont {
  std::string Name = "Arial";
  int Height = -13;
  int Orientation = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const TCanvasFont&, const TCanvasFont&) = default;
};

enum class TBrushStyle { bsSolid, bsClear };

class TDrawCanvas {
 public:
  virtual ~TDrawCanvas() = default;

  // Pixels per inch of the device (and of its font).
  virtual int PixelsPerInch() const = 0;

  virtual const TCanvasFont& Font() const = 0;
  virtual void SetFont(const TCanvasFont& font) = 0;
  // The font size in points, from and to Height with PixelsPerInch.
  int FontSize() const;
  void SetFontSize(int points);

  virtual TColorValue FontColor() const = 0;
  virtual void SetFontColor(TColorValue color) = 0;
  virtual TColorValue PenColor() const = 0;
  virtual void SetPenColor(TColorValue color) = 0;
  virtual int PenWidth() const = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual TColorValue BrushColor() const = 0;
  virtual void SetBrushColor(TColorValue color) = 0;
  virtual TBrushStyle BrushStyle() const = 0;
  // A solid brush fills the background of text and the inside of polygons;
  // a clear one leaves both transparent.
  virtual void SetBrushStyle(TBrushStyle style) = 0;

  // Extent of unrotated UTF-8 text in the current font; 0 for an empty text
  // width, the line height for any text height.
  virtual int TextWidth(std::string_view text) = 0;
  virtual int TextHeight(std::string_view text) = 0;
  // Distance from the top of a text line to its baseline in the current font.
  virtual int TextAscent() = 0;
  // Draws UTF-8 text with its top-left corner at (x, y), rotated by the font's
  // orientation about that point, in the font colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;

  // A closed polygon filled with the brush (when solid) and outlined with the
  // pen.
  virtual void Polygon(const std::vector<TCanvasPoint>& points) = 0;
  // Connected lines through the points with the pen.
  virtual void Polyline(const std::vector<TCanvasPoint>& points) = 0;
  void Line(int x1, int y1, int x2, int y2) { Polyline({{x1, y1}, {x2, y2}}); }

  // Draws the image scaled into the rectangle.
  virtual void StretchDraw(const TCanvasRect& rect, const objectmodel::TRasterImage& image) = 0;

  // Restricts drawing to the rectangle; nothing removes the restriction.
  virtual void SetClipRect(const std::optional<TCanvasRect>& rect) = 0;
};

}  // namespace vrk::plot
