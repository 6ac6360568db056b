#include "plot/title_drawer.h"

#include <algorithm>
#include <cstdio>

#include "model/definitions/data_model_text_data.h"
#include "model/definitions/data_model_texts.h"
#include "plot/pixel_rounding.h"
#include "plot/rich_text.h"
#include "plot/system_colors.h"
#include "runtime/rounding.h"
#include "runtime/translation.h"

namespace vrk::plot {

namespace {

enum { kSquare, kTriangleUp, kTriangleDown, kDiamond };

// The kind has to be a valid index of both tables; the calls here pass 1 to 6 and 16 to 18.
std::string PlasticPointCaption(int kind) {
  const std::string& filled = model::PlasticPointCaptions()[static_cast<std::size_t>(kind)];
  return filled.empty() ? model::detail::kPlasticPointRows[kind].Caption : filled;
}

// The translated pattern decides where the caption goes: "%s point" with the caption "Cap" gives
// "Cap point". A pattern without "%s" is returned whole, without the caption.
std::string KindPoint(int kind) {
  const std::string pattern = runtime::TranslateUiText("%s point");
  const std::size_t p = pattern.find("%s");
  if (p == std::string::npos) return pattern;
  return pattern.substr(0, p) + PlasticPointCaption(kind) + pattern.substr(p + 2);
}

}  // namespace

void TTitleDrawer::UpdateColors(TColorValue colorFailurePoint, TColorValue colorCap, TColorValue colorTensionCutOff,
                                TColorValue colorCapHardening, TColorValue colorHardening,
                                TColorValue colorLiquefaction, TColorValue colorFailureDirection1,
                                TColorValue colorFailureDirection2, TColorValue colorFailureDirectionBoth) {
  FColorFailurePoint = colorFailurePoint;
  FColorCap = colorCap;
  FColorTensionCutOff = colorTensionCutOff;
  FColorCapHardening = colorCapHardening;
  FColorHardening = colorHardening;
  FColorLiquefaction = colorLiquefaction;
  FColorFailureDirection1 = colorFailureDirection1;
  FColorFailureDirection2 = colorFailureDirection2;
  FColorFailureDirectionBoth = colorFailureDirectionBoth;
}

// Measures a fixed sample in the canvas's current font, so the result depends neither on the title
// text nor on an earlier drawing: 10 pixels a line gives 60.
int TTitleDrawer::CalculateHeight(TDrawCanvas& canvas) const {
  return RichTextHeight(canvas, 0, "XXXgX#^3", false, false) * (4 + 2);
}

void TTitleDrawer::SetBold(bool bold) {
  TCanvasFont font = FCanvas->Font();
  if (font.Bold == bold) return;
  font.Bold = bold;
  FCanvas->SetFont(font);
}

void TTitleDrawer::MeasureLine(int i) {
  const std::string& line = FTitleText[static_cast<std::size_t>(i)];
  if (i >= 2 && line.empty()) {
    FTitleTextLineWidth[static_cast<std::size_t>(i)] = 0;
    FTitleTextLineHeight[static_cast<std::size_t>(i)] = 0;
    return;
  }
  FTitleTextLineWidth[static_cast<std::size_t>(i)] = RoundInt(1.1 * RichTextWidth(*FCanvas, 0, line, false, false));
  FTitleTextLineHeight[static_cast<std::size_t>(i)] =
      RoundInt(1.1 * RichTextHeight(*FCanvas, 0, line + "Wg_2#^3#", false, false));
}

void TTitleDrawer::MeasureTitle(int& width, int& height) {
  const bool bold = FCanvas->Font().Bold;
  width = 0;
  height = 2 * FVerticalSpacing;
  for (int i = 0; i < 4; ++i) {
    SetBold(i == 0);
    MeasureLine(i);
    width = std::max(width, FTitleTextLineWidth[static_cast<std::size_t>(i)]);
    height += FTitleTextLineHeight[static_cast<std::size_t>(i)];
  }
  SetBold(bold);
}

int TTitleDrawer::LineCentre(int i) const {
  const auto& h = FTitleTextLineHeight;
  int before = 0;
  for (int k = 0; k < i; ++k) before += h[static_cast<std::size_t>(k)];
  // The block is centred as a whole. With a frame height of 100, no spacing and line heights 20,
  // 10, 10 and 0, it starts at 50 - 20 = 30, which puts the first three centres at 40, 55 and 65.
  return FHeight / 2 + FVerticalSpacing - (h[0] + h[1] + h[2] + h[3]) / 2 + before + h[static_cast<std::size_t>(i)] / 2;
}

bool TTitleDrawer::FitFont() {
  int w = 0, h = 0;
  MeasureTitle(w, h);
  // A title without extent counts as fitting, which also keeps zero out of the divisions below.
  if (w <= 0 || h <= 0) return true;
  // In pixels: at a low resolution a size in points rounds back to the
  // same pixel height, and shrinking by points would never end.
  TCanvasFont font = FCanvas->Font();
  // The tighter direction decides: a title of 400 by 50 in a frame of 200 by 100 gives min(0.5, 2)
  // = 0.5. A roomy frame gives more than 1, so the font can grow too.
  const double scale = std::min(static_cast<double>(FWidth) / w, static_cast<double>(FHeight) / h);
  font.Height = -std::max(1, RoundInt(std::abs(font.Height) * scale));
  FCanvas->SetFont(font);
  MeasureTitle(w, h);
  // Shrink while the title overflows the frame in either direction, down
  // to 4 points (at least a pixel).
  const int ppi = FCanvas->PixelsPerInch() > 0 ? FCanvas->PixelsPerInch() : 96;
  const int smallest = std::max(1, RoundInt(4.0 * ppi / 72.0));
  while ((w >= FWidth || h >= FHeight) && std::abs(font.Height) > smallest) {
    font.Height = -(std::abs(font.Height) - 1);
    FCanvas->SetFont(font);
    MeasureTitle(w, h);
  }
  return w < FWidth && h < FHeight;
}

void TTitleDrawer::DrawToCanvas(TDrawCanvas& canvas, const TCanvasRect& titleFrame) {
  FWidth = titleFrame.Right - titleFrame.Left;
  FHeight = titleFrame.Bottom - titleFrame.Top;
  FOffsetLeft = titleFrame.Left;
  FOffsetTop = titleFrame.Top;
  FCanvas = &canvas;
  DrawTitle();
}

void TTitleDrawer::DrawToPrinter(TDrawCanvas& canvas, const TCanvasRect& titleFrame) {
  FScaleFont = true;
  DrawToCanvas(canvas, titleFrame);
  canvas.SetPenColor(0);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.Polyline({{titleFrame.Left, titleFrame.Top},
                   {titleFrame.Right, titleFrame.Top},
                   {titleFrame.Right, titleFrame.Bottom},
                   {titleFrame.Left, titleFrame.Bottom},
                   {titleFrame.Left, titleFrame.Top}});
  FScaleFont = false;
}

void TTitleDrawer::DrawTitle() {
  TDrawCanvas& canvas = *FCanvas;
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetPenColor(clBtnText);
  SetBold(true);
  const TCanvasFont saved = canvas.Font();
  // A title that does not fit even at the smallest size stays inside its
  // frame.
  FClip.reset();
  if (FScaleFont && !FitFont()) {
    FClip = TCanvasRect{FOffsetLeft, FOffsetTop, FOffsetLeft + FWidth, FOffsetTop + FHeight};
    canvas.SetClipRect(FClip);
  }
  int w = 0, h = 0;
  // Without font fitting nothing has been measured for this drawing yet, and LineCentre reads the
  // heights stored here.
  MeasureTitle(w, h);
  if (IsPlasticPointsTitle) {
    DrawPlasticPointsTitle();
  } else {
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    for (int i = 0; i < 4; ++i) {
      SetBold(i == 0);
      DrawRichText(canvas, FOffsetLeft + FWidth / 2, FOffsetTop + LineCentre(i), 0,
                   FTitleText[static_cast<std::size_t>(i)], pCenterXY, false, false);
    }
  }
  if (FClip) canvas.SetClipRect(std::nullopt);
  FClip.reset();
  TCanvasFont restored = canvas.Font();
  // Only the height returns to its value before fitting; the weight stays as the last text drawn
  // left it.
  restored.Height = saved.Height;
  canvas.SetFont(restored);
}

void TTitleDrawer::DrawPlasticPointsTitle() {
  TDrawCanvas& canvas = *FCanvas;
  SetBold(false);
  const int th = canvas.TextHeight("XXXXgg");
  const int wl = canvas.TextWidth(PlasticPointCaption(18));
  SetBold(true);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  DrawRichText(canvas, FOffsetLeft + FWidth / 2, FOffsetTop + LineCentre(0), 0, FTitleText[0], pCenterXY, false, false);
  SetBold(false);
  const int s = (2 * th) / 3;
  // The left column leaves room for caption 18. With th = 12 it starts wl + 24 pixels left of the
  // centre, and that caption, 13 pixels further on, ends 11 pixels short of the centre.
  const int x1 = FOffsetLeft + FWidth / 2 - wl - 2 * th;
  const int x2 = FOffsetLeft + FWidth / 2 + th;
  // For th = 12 the rows start 32, 48 and 64 pixels below the frame top, and the last symbol ends
  // at 72.
  const int rows[3] = {FOffsetTop + (8 * th) / 3, FOffsetTop + 4 * th, FOffsetTop + (16 * th) / 3};
  // Each row of the left column serves two entries, and the first one tested wins: a failure
  // direction shows only when the point kind sharing its row is off.
  if (PaintFailurePoint) {
    const bool plain = !PaintCap && !PaintTensionCutOff && !PaintCapHardening && !PaintHardening;
    DrawLegendEntry(x1, rows[0], s, kSquare, FColorFailurePoint,
                    plain ? runtime::TranslateUiText("Plastic point") : KindPoint(1));
  } else if (PaintFailureDirection1) {
    DrawLegendEntry(x1, rows[0], s, kTriangleUp, FColorFailureDirection1, PlasticPointCaption(16));
  }
  if (PaintCap)
    DrawLegendEntry(x1, rows[1], s, kTriangleDown, FColorCap, KindPoint(3));
  else if (PaintFailureDirection2)
    DrawLegendEntry(x1, rows[1], s, kTriangleDown, FColorFailureDirection2, PlasticPointCaption(17));
  if (PaintHardening)
    DrawLegendEntry(x1, rows[2], s, kTriangleUp, FColorHardening, KindPoint(5));
  else if (PaintFailureDirectionBoth)
    DrawLegendEntry(x1, rows[2], s, kDiamond, FColorFailureDirectionBoth, PlasticPointCaption(18));
  if (PaintTensionCutOff) DrawLegendEntry(x2, rows[0], s, kSquare, FColorTensionCutOff, KindPoint(2));
  if (PaintCapHardening) DrawLegendEntry(x2, rows[1], s, kDiamond, FColorCapHardening, KindPoint(4));
  if (PaintLiquefaction) DrawLegendEntry(x2, rows[2], s, kTriangleDown, FColorLiquefaction, KindPoint(6));
}

void TTitleDrawer::DrawLegendEntry(int x, int y, int side, int shape, TColorValue color, const std::string& caption) {
  TDrawCanvas& canvas = *FCanvas;
  const TColorValue rgb = ColorToRGB(color);
  // The sum of the channels picks the outline: yellow gives 255 + 255 + 0 = 510 and gets black,
  // pure red gives 255 and keeps its own colour.
  const bool light = (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) > 500;
  canvas.SetPenColor(light ? 0 : color);
  canvas.SetBrushColor(color);
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  // The rows follow the order of the shape enum; corners are fractions of the side, with y running
  // downwards. An upward triangle at (10, 20) with side 8 gets (10, 28), (18, 28) and (14, 20).
  static constexpr double kShapes[4][4][2] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                              {{0, 1}, {1, 1}, {0.5, 0}, {0, 1}},
                                              {{0, 0}, {1, 0}, {0.5, 1}, {0, 0}},
                                              {{0, 0.5}, {0.5, 0}, {1, 0.5}, {0.5, 1}}};
  std::vector<TCanvasPoint> corners;
  for (const auto& f : kShapes[shape]) corners.push_back({x + RoundInt(f[0] * side), y + RoundInt(f[1] * side)});
  canvas.Polygon(corners);
  canvas.SetPenColor(clBtnText);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  const int tw = canvas.TextWidth(caption);
  const int tx = x + side + 5;
  TCanvasRect clip{tx, y - 5, tx + tw, y + side + 5};
  // The caption's own rectangle is cut down to the frame's, so a long caption cannot run out of
  // the frame.
  if (FClip) {
    clip.Left = std::max(clip.Left, FClip->Left);
    clip.Top = std::max(clip.Top, FClip->Top);
    clip.Right = std::min(clip.Right, FClip->Right);
    clip.Bottom = std::min(clip.Bottom, FClip->Bottom);
  }
  canvas.SetClipRect(clip);
  // Centres the text on the symbol: y = 20, side 8 and text height 12 give 18, so both have their
  // middle at 24.
  canvas.TextOut(tx, (2 * y + side - canvas.TextHeight(caption)) / 2, caption);
  canvas.SetClipRect(FClip);
}

}  // namespace vrk::plot
