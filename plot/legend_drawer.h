#pragma once
// Paints the legend of a result view on a 2D canvas beside the plot: a title
// with the unit and the power of ten factored out of the values, and by
// legend mode a colour bar with boundary values, a lettered list of iso-line
// values, a list of colour swatches, or a length scale of alternating black
// and white segments. Converts a row on the drawn colour bar back to a
// value.
//
// The drawer holds references to the view's legend model and (for the
// length scale) scale-factor manager, which must outlive it, and keeps the
// layout of the last drawing for PosToValue. One drawing at a time.

#include <string>

#include "model/definitions/data_model_enums.h"
#include "plot/draw_canvas.h"
#include "plot/legend_data.h"

namespace vrk::plot {

class TScaleFactorManager;

// Rounds the range lo..hi to "count" steps of 1, 2, 2.5, 4, 5 or 10 times a
// power of ten, widening it to whole steps (zero kept as a boundary when the
// range touches it). Returns the power of ten, a multiple of 3, to factor out
// of the labels; returns 0 and changes nothing for an infinite or NaN end or
// a step below 1e-24.
int RoundScaleRange(double& lo, double& hi, double& step, int& count);

class TLegendDrawer {
 public:
  explicit TLegendDrawer(TLegendData& legendData) : FLegendData(&legendData) {}

  // The unit text (may hold caption mark-up), the power of ten divided out
  // of the values, and what to draw.
  void SetLegendParameters(const std::string& displayUnit, int unitPower, TLegendMode legendMode);
  // For the length scale: pixels per model length unit, the scale group, and
  // the view's scale factors (not owned).
  void SetLengthScaleParameters(double screenToWorldFactor, model::TScaleGroup scaleGroup,
                                TScaleFactorManager* scaleFactors);

  // Lays the legend out in the frame and paints it. Draws nothing for an
  // invalid legend range, a unit power of 100 or more, or no room.
  void DrawToCanvas(TDrawCanvas& canvas, const TCanvasRect& legendFrame, bool onScreen);

  // The value at canvas row y on the colour bar of the last drawing (iso and
  // quality legends only); false when y is off the bar or for other modes.
  bool PosToValue(int x, int y, double& posValue) const;

  // Layout of the last drawing.
  int OffsetLeft() const { return FOffsetLeft; }
  int OffsetTop() const { return FOffsetTop; }
  int TitleHeight() const { return FTitleHeight; }
  int BottomMargin() const { return FBottomMargin; }
  int DrawWidth() const { return FDrawWidth; }
  int DrawHeight() const { return FDrawHeight; }
  int UnitPower() const { return FUnitPower; }
  // "[*10^p# unit]", "" for neither power nor unit.
  std::string GetUnitCaption() const;
  int GetLabelStep(int n) const;
  int GetColorLineRows(int n) const;

 private:
  TCanvasPoint Point(double fx, double fy) const;
  std::vector<TCanvasPoint> MakeBarRect(double a, double b, double c, double d) const;
  void PaintLegend();
  void DrawUnitCaption();
  void DrawShadingLegend();
  void DrawLinesLegend();
  void DrawColorLinesLegend();
  void DrawLengthScale();
  double GetBoundaryValue(int k) const;
  void DrawBoundaryValue(int y, double value);
  void DrawIntervalLabel(int k, double fx, double fy, const std::string& label);
  void DrawLengthLabel(TCanvasPoint at, double value);

  int FOffsetLeft = 0;
  int FOffsetTop = 0;
  int FTitleHeight = 0;
  int FBottomMargin = 0;
  std::string FDisplayUnit;
  int FUnitPower = 0;
  TLegendData* FLegendData;
  int FDrawWidth = 0;
  int FDrawHeight = 0;
  TDrawCanvas* FCanvas = nullptr;
  TLegendMode FLegendMode = lmShading;
  double FScreenToWorldFactor = 0;
  TScaleFactorManager* FScaleFactors = nullptr;
  model::TScaleGroup FScaleGroup = model::sgUndefined;
};

}  // namespace vrk::plot
