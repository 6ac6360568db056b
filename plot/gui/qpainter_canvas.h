#pragma once
// The drawing canvas of the legend, title, ruler and frame drawers over a
// QPainter: on screen widgets, bitmaps for export and QPrinter pages.
//
// Fonts are Qt fonts of the named family with the pixel size of the font
// height; text is drawn in the font colour, rotated about its top-left
// anchor, over a filled background while the brush is solid. Pixels per
// inch are those of the painter's device (the printer resolution on a
// printer). The painter must be active and outlive the canvas; the canvas
// saves the painter's state when created and restores it when destroyed.

#include <QFont>
#include <QPainter>

#include "plot/draw_canvas.h"

namespace vrk::plot::gui {

class TQPainterCanvas : public TDrawCanvas {
 public:
  explicit TQPainterCanvas(QPainter& painter);
  ~TQPainterCanvas() override;
  TQPainterCanvas(const TQPainterCanvas&) = delete;
  TQPainterCanvas& operator=(const TQPainterCanvas&) = delete;

  int PixelsPerInch() const override;
  const TCanvasFont& Font() const override { return FFont; }
  void SetFont(const TCanvasFont& font) override;
  TColorValue FontColor() const override { return FFontColor; }
  void SetFontColor(TColorValue color) override { FFontColor = color; }
  TColorValue PenColor() const override { return FPenColor; }
  void SetPenColor(TColorValue color) override { FPenColor = color; }
  int PenWidth() const override { return FPenWidth; }
  void SetPenWidth(int width) override { FPenWidth = width; }
  TColorValue BrushColor() const override { return FBrushColor; }
  void SetBrushColor(TColorValue color) override { FBrushColor = color; }
  TBrushStyle BrushStyle() const override { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle style) override { FBrushStyle = style; }

  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;
  int TextAscent() override;
  void TextOut(int x, int y, std::string_view text) override;
  void Polygon(const std::vector<TCanvasPoint>& points) override;
  void Polyline(const std::vector<TCanvasPoint>& points) override;
  void StretchDraw(const TCanvasRect& rect, const objectmodel::TRasterImage& image) override;
  void SetClipRect(const std::optional<TCanvasRect>& rect) override;

  // Qt colour of a colour value (system colours resolved).
  static QColor ToQColor(TColorValue color);

 private:
  void ApplyPen();
  void ApplyBrush();

  QPainter& FPainter;
  TCanvasFont FFont;
  // The painter's font as SetFont made it.
  QFont FQFont;
  TColorValue FFontColor = 0;
  TColorValue FPenColor = 0;
  int FPenWidth = 1;
  TColorValue FBrushColor = 0x00FFFFFF;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
};

}  // namespace vrk::plot::gui
