#pragma once
// Draws the title block of a plot: up to four lines of rich text centred in
// a frame (line 0 bold), or, for plastic-point plots, line 0 and a small
// legend of the plastic-point kinds shown, each with its coloured symbol.
// On the printer the font is fitted to the frame (a title too large for it
// even at 4 points is drawn clipped to it) and the frame outlined.
//
// Owned by a view's visualization data; one drawing at a time.

#include <array>
#include <optional>
#include <string>

#include "plot/draw_canvas.h"

namespace vrk::plot {

using TTitleTextArray = std::array<std::string, 4>;
using TLineDimensionArray = std::array<int, 4>;

class TTitleDrawer {
 public:
  void SetTitleText(const TTitleTextArray& titleText) { FTitleText = titleText; }
  const TTitleTextArray& TitleText() const { return FTitleText; }
  // The nine symbol colours, in the order the colour table hands them over.
  void UpdateColors(TColorValue colorFailurePoint, TColorValue colorCap, TColorValue colorTensionCutOff,
                    TColorValue colorCapHardening, TColorValue colorHardening, TColorValue colorLiquefaction,
                    TColorValue colorFailureDirection1, TColorValue colorFailureDirection2,
                    TColorValue colorFailureDirectionBoth);

  // The height the title needs on this canvas: six rich-text line heights.
  int CalculateHeight(TDrawCanvas& canvas) const;
  void DrawToCanvas(TDrawCanvas& canvas, const TCanvasRect& titleFrame);
  // Fits the font to the frame, draws, and outlines the frame in black.
  void DrawToPrinter(TDrawCanvas& canvas, const TCanvasRect& titleFrame);

  bool PaintFailurePoint = false;
  bool PaintCap = false;
  bool PaintTensionCutOff = false;
  bool PaintHardening = false;
  bool PaintCapHardening = false;
  bool PaintFailureDirection1 = false;
  bool PaintFailureDirection2 = false;
  bool PaintFailureDirectionBoth = false;
  bool PaintLiquefaction = false;
  bool IsPlasticPointsTitle = false;

  // Measured sizes of the last drawing.
  const TLineDimensionArray& LineHeights() const { return FTitleTextLineHeight; }
  const TLineDimensionArray& LineWidths() const { return FTitleTextLineWidth; }
  // Vertical centre of line i relative to the frame top.
  int LineCentre(int i) const;

 private:
  void MeasureLine(int i);
  void MeasureTitle(int& width, int& height);
  // Fits the font to the frame; false when the title overflows it even at
  // the smallest size.
  bool FitFont();
  void DrawTitle();
  void DrawPlasticPointsTitle();
  void DrawLegendEntry(int x, int y, int side, int shape, TColorValue color, const std::string& caption);
  void SetBold(bool bold);

  int FOffsetLeft = 0;
  int FOffsetTop = 0;
  TTitleTextArray FTitleText;
  TLineDimensionArray FTitleTextLineHeight{};
  TLineDimensionArray FTitleTextLineWidth{};
  int FVerticalSpacing = 0;
  TColorValue FColorFailurePoint = 0, FColorCap = 0, FColorTensionCutOff = 0, FColorHardening = 0,
              FColorCapHardening = 0, FColorFailureDirection1 = 0, FColorFailureDirection2 = 0,
              FColorFailureDirectionBoth = 0, FColorLiquefaction = 0;
  TDrawCanvas* FCanvas = nullptr;
  int FHeight = 0;
  int FWidth = 0;
  bool FScaleFont = false;
  // The frame while a title that does not fit is drawn clipped to it.
  std::optional<TCanvasRect> FClip;
};

}  // namespace vrk::plot
