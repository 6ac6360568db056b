#pragma once
// A canvas with fixed metrics that records what is drawn, for tests of the
// drawers: every character (code point) is CharWidth(height) pixels wide,
// where height is the absolute font height, and every text is that height
// tall.

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "plot/draw_canvas.h"
#include "runtime/rounding.h"

namespace vrk::plot::testing {

struct TDrawnText {
  int X = 0, Y = 0;
  std::string Text;
  TCanvasFont Font;
  TColorValue Color = 0;
  TBrushStyle Brush = TBrushStyle::bsClear;
};

struct TDrawnShape {
  bool Filled = false;  // polygon (true) or polyline
  std::vector<TCanvasPoint> Points;
  TColorValue PenColor = 0;
  int PenWidth = 1;
  TColorValue BrushColor = 0;
  TBrushStyle Brush = TBrushStyle::bsSolid;
};

class TFakeCanvas : public TDrawCanvas {
 public:
  explicit TFakeCanvas(int ppi = 96, int fontHeight = -16) : FPpi(ppi) { FFont.Height = fontHeight; }

  // Half the height, at least 1 pixel.
  static int CharWidth(int height) {
    const int w = static_cast<int>(runtime::Round(std::abs(height) * 0.5));
    return w < 1 ? 1 : w;
  }
  static int CodePoints(std::string_view text) {
    int n = 0;
    for (const char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
  }

  int PixelsPerInch() const override { return FPpi; }
  const TCanvasFont& Font() const override { return FFont; }
  void SetFont(const TCanvasFont& font) override {
    FFont = font;
    ++FontChanges;
  }
  TColorValue FontColor() const override { return FFontColor; }
  void SetFontColor(TColorValue c) override { FFontColor = c; }
  TColorValue PenColor() const override { return FPenColor; }
  void SetPenColor(TColorValue c) override { FPenColor = c; }
  int PenWidth() const override { return FPenWidth; }
  void SetPenWidth(int w) override { FPenWidth = w; }
  TColorValue BrushColor() const override { return FBrushColor; }
  void SetBrushColor(TColorValue c) override { FBrushColor = c; }
  TBrushStyle BrushStyle() const override { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle s) override { FBrushStyle = s; }

  int TextWidth(std::string_view text) override {
    const auto it = WidthOverrides.find(std::string(text));
    return it != WidthOverrides.end() ? it->second : CodePoints(text) * CharWidth(FFont.Height);
  }
  int TextHeight(std::string_view) override {
    const auto it = HeightOverrides.find(std::abs(FFont.Height));
    return it != HeightOverrides.end() ? it->second : std::abs(FFont.Height);
  }
  // Four fifths of the height.
  int TextAscent() override { return static_cast<int>(runtime::Round(std::abs(FFont.Height) * 0.8)); }
  void StretchDraw(const TCanvasRect& rect, const objectmodel::TRasterImage& image) override {
    Images.push_back({rect, image.Width, image.Height});
  }
  void TextOut(int x, int y, std::string_view text) override {
    Texts.push_back({x, y, std::string(text), FFont, FFontColor, FBrushStyle});
  }
  void Polygon(const std::vector<TCanvasPoint>& points) override {
    Shapes.push_back({true, points, FPenColor, FPenWidth, FBrushColor, FBrushStyle});
  }
  void Polyline(const std::vector<TCanvasPoint>& points) override {
    Shapes.push_back({false, points, FPenColor, FPenWidth, FBrushColor, FBrushStyle});
  }
  void SetClipRect(const std::optional<TCanvasRect>& rect) override {
    Clip = rect;
    ClipHistory.push_back(rect);
  }

  // Text heights for chosen font heights (absolute pixels), to lay out a
  // wanted title height.
  std::map<int, int> HeightOverrides;
  // Text widths for chosen texts.
  std::map<std::string, int> WidthOverrides;
  std::vector<TDrawnText> Texts;
  std::vector<TDrawnShape> Shapes;
  struct TDrawnImage {
    TCanvasRect Rect;
    int Width = 0, Height = 0;
  };
  std::vector<TDrawnImage> Images;
  std::optional<TCanvasRect> Clip;
  std::vector<std::optional<TCanvasRect>> ClipHistory;
  int FontChanges = 0;

 private:
  int FPpi;
  TCanvasFont FFont;
  TColorValue FFontColor = 0;
  TColorValue FPenColor = 0;
  int FPenWidth = 1;
  TColorValue FBrushColor = 0x00FFFFFF;
  TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
};

}  // namespace vrk::plot::testing
