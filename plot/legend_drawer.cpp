/*
 * Turns a legend model's interval table, or a model length, into drawing calls and works in
 * fractions of the drawing area, with 0 at its left and top. DrawToCanvas first stores the canvas
 * and the layout, then PaintLegend picks a painter by mode, and the painters and label helpers
 * read that stored layout instead of taking it as arguments. The same layout lets PosToValue map a
 * row back to a value later, so it answers for the last drawing. The length scale ignores the
 * interval table and gets its steps from RoundScaleRange.
 */
#include "plot/legend_drawer.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "plot/pixel_rounding.h"
#include "plot/rich_text.h"
#include "plot/scale_factor_manager.h"
#include "plot/system_colors.h"
#include "runtime/format_settings.h"
#include "runtime/number_format.h"
#include "runtime/rounding.h"
#include "runtime/text_utils.h"

namespace vrk::plot {

namespace {

constexpr TColorValue kBlack = 0;
constexpr TColorValue kWhite = 0x00FFFFFF;
// Must stay ascending, because the search takes the first step that is large enough. The last
// entry, 10, reaches the next power of ten.
constexpr std::array<double, 6> kRangeSteps = {1, 2, 2.5, 4, 5, 10};

// "%6.2f" with the user's decimal separator.
std::string FormatBoundary(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%6.2f", value);
  std::string text(buffer);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, runtime::UserFormatSettings().DecimalSeparator);
  return text;
}

}  // namespace

int RoundScaleRange(double& lo, double& hi, double& step, int& count) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || count == 0) return 0;
  const double s0 = std::fabs(hi - lo) / count;
  // Written as a negation so that NaN is refused too; a negative count also ends here.
  if (!(s0 >= 1e-24)) return 0;
  const int e = IntervalExponent(s0);
  const double p = SinglePower10(e);
  // Starts at the smallest listed step that is not below the raw one: 100 / 12 = 8.33 selects 10,
  // and 3 would select 4.
  std::size_t i = 0;
  while (i + 1 < kRangeSteps.size() && s0 / p > kRangeSteps[i]) ++i;
  int n = count;
  double top = 0, bottom = 0, s = 0;
  for (;; ++i) {
    s = kRangeSteps[i] * p;
    double c = lo + (hi - lo) / 2;
    // The exponent needs a positive number, so zero is left out; it is already a multiple of any
    // step. Other centres move to the nearest multiple of s, which makes the boundaries multiples
    // of s as well.
    if (c != 0) {
      const double pc = SinglePower10(IntervalExponent(std::fabs(c)));
      c = runtime::RoundToEvenDouble(c / s) * s / pc * pc;
    }
    top = c + (n / 2) * s;
    bottom = c - (n / 2) * s;
    // n / 2 drops the half step of an odd count, so the missing step is added at the top: 5 steps
    // give 2 below the centre and 3 above.
    if (n % 2 == 1) top += s;
    // A range without negative values must not get a boundary below zero. A bottom already at zero
    // moves up one step here as well, and the widening loop below takes it back if the range needs
    // it.
    if (lo >= -0.001 * s && bottom < 0.001 * s) do {
        bottom += s;
        --n;
      } while (bottom < 0);
    if (hi <= 0.001 * s && top > -0.001 * s) do {
        top -= s;
        --n;
      } while (top > 0);
    while (lo >= bottom + 0.999 * s) {
      bottom += s;
      --n;
    }
    // Removes steps that lie wholly outside the range. For 0..100 the top starts at 110, and 100
    // <= 110 - 9.99 lowers it to 100. The small tolerances absorb rounding errors in s.
    while (hi <= top - 0.999 * s && n > 0) {
      top -= s;
      --n;
    }
    while (bottom > lo + 0.001 * s) {
      bottom -= s;
      ++n;
    }
    while (top < hi - 0.001 * s) {
      top += s;
      ++n;
    }
    const bool fits = top > hi - 0.001 * s && bottom <= lo + 0.001 * s;
    // The largest step always covers the range; should rounding still miss,
    // that attempt is kept.
    if (fits || i + 1 == kRangeSteps.size()) break;
  }
  hi = top;
  lo = bottom;
  step = s;
  count = n;
  // Integer division truncates towards zero: exponents 4 and 5 give 3, -4 gives -3, and -2 to 2
  // give 0. The exponent is that of the raw step, not of the range.
  return (e / 3) * 3;
}

void TLegendDrawer::SetLegendParameters(const std::string& displayUnit, int unitPower, TLegendMode legendMode) {
  FDisplayUnit = displayUnit;
  FUnitPower = unitPower;
  FLegendMode = legendMode;
}

void TLegendDrawer::SetLengthScaleParameters(double screenToWorldFactor, model::TScaleGroup scaleGroup,
                                             TScaleFactorManager* scaleFactors) {
  FScreenToWorldFactor = screenToWorldFactor;
  FScaleGroup = scaleGroup;
  FScaleFactors = scaleFactors;
}

TCanvasPoint TLegendDrawer::Point(double fx, double fy) const {
  return {FOffsetLeft + RoundInt(fx * FDrawWidth), FOffsetTop + RoundInt(fy * FDrawHeight)};
}

// Repeats the first corner at the end, so Polyline draws a closed outline from the same points as
// Polygon.
std::vector<TCanvasPoint> TLegendDrawer::MakeBarRect(double a, double b, double c, double d) const {
  return {Point(a, b), Point(c, b), Point(c, d), Point(a, d), Point(a, b)};
}

void TLegendDrawer::DrawToCanvas(TDrawCanvas& canvas, const TCanvasRect& frame, bool onScreen) {
  const int ppi = canvas.PixelsPerInch();
  FCanvas = &canvas;
  FDrawWidth = frame.Right - frame.Left;
  FDrawHeight = frame.Bottom - frame.Top;
  FOffsetLeft = frame.Left;
  // The sample text has raised and lowered parts, so the title strip has room for both.
  FTitleHeight = RoundInt(1.5 * RichTextHeight(canvas, 0, "Wg^W#_g#", false, false));
  FBottomMargin = RoundInt(ppi * (onScreen ? 40 : 10) / 96.0);
  FOffsetTop = frame.Top + FTitleHeight;
  // Must follow both height calculations. At 96 pixels per inch on screen, a 400 pixel frame with
  // a 30 pixel title leaves 400 - 30 - 40 = 330 pixels.
  FDrawHeight -= FTitleHeight + FBottomMargin;
  FOffsetLeft += RoundInt(ppi * 12 / 96.0);
  PaintLegend();
}

void TLegendDrawer::PaintLegend() {
  // The height test also protects the painters, which divide by FDrawHeight.
  if (!FLegendData->HasValidRange(true) || FUnitPower >= 100 || FDrawHeight <= 0) return;
  switch (FLegendMode) {
    // Leaves before the common caption is drawn, because the length scale works out its own unit
    // power and the caption has to show that one.
    case lmDistance: DrawLengthScale(); return;
    case lmShading:
    case lmShadingIso:
    case lmQuality:
    case lmLines:
    case lmColorLines: break;
    default: return;
  }
  TDrawCanvas& canvas = *FCanvas;
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetPenColor(canvas.BrushColor());
  DrawUnitCaption();
  const TColorValue brush = canvas.BrushColor();
  canvas.SetPenColor(clBtnText);
  if (FLegendMode == lmLines)
    DrawLinesLegend();
  else if (FLegendMode == lmColorLines)
    DrawColorLinesLegend();
  else
    DrawShadingLegend();
  canvas.SetBrushColor(brush);
}

std::string TLegendDrawer::GetUnitCaption() const {
  // Power 3 with unit "kN" gives "[*10^3# kN]"; power 0 gives "[kN]".
  std::string caption = FUnitPower != 0 ? "[*10^" + std::to_string(FUnitPower) + "# " : "[";
  caption += runtime::Trimmed(FDisplayUnit) + "]";
  return caption == "[]" ? std::string() : caption;
}

void TLegendDrawer::DrawUnitCaption() {
  std::string caption = GetUnitCaption();
  if (caption.empty()) caption = " ";
  FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  DrawRichText(*FCanvas, FOffsetLeft + FDrawWidth / 2, FOffsetTop - FTitleHeight / 2, 0, caption, pCenterXY, false,
               false);
}

// Finds the smallest number of intervals that together are at least 1.8 text heights high, so
// labels do not overlap. With 300 pixels, 20 intervals and 16 pixel text, one interval is 15
// pixels and 28.8 are needed, so the result is 2. Measures text on FCanvas, so a drawing must have
// set it.
int TLegendDrawer::GetLabelStep(int n) const {
  const int h = FCanvas->TextHeight("Wg");
  const int d = n > 0 ? RoundInt(static_cast<double>(FDrawHeight) / n) : 0;
  // An interval that rounds to no height would keep the loop below from ending.
  if (d <= 0) return 1;
  int k = 1;
  for (int sum = d; sum < 1.8 * h; sum += d) ++k;
  return k;
}

// Takes the larger of a loosely spaced row count and a tight one that just clears text and swatch,
// the latter limited to n. The result can exceed n, so the caller stops at the last interval.
int TLegendDrawer::GetColorLineRows(int n) const {
  const int h = FCanvas->TextHeight("Wg");
  const int w = RoundInt(0.1 * FDrawWidth);
  const int r1 = h > 0 ? static_cast<int>(std::floor(FDrawHeight / (1.8 * h))) : n;
  const int largest = std::max(h, w);
  const int r2 = std::min(largest > 0 ? static_cast<int>(std::floor(FDrawHeight / (1.1 * largest))) : n, n);
  return std::max(r1, r2);
}

double TLegendDrawer::GetBoundaryValue(int k) const {
  const TContourIntervalArray& table = FLegendData->ContourIntervalArray();
  const double p = SinglePower10(FUnitPower);
  const int n = static_cast<int>(table.size());
  if (n == 0) return 0;
  // Index k is the lower boundary of interval k; n and above give the upper end of the table, so n
  // intervals have n + 1 boundaries.
  return k < n ? table[static_cast<std::size_t>(k)].Low / p : table[static_cast<std::size_t>(n - 1)].High / p;
}

void TLegendDrawer::DrawBoundaryValue(int y, double value) {
  TDrawCanvas& canvas = *FCanvas;
  const std::string text = FormatBoundary(value);
  // Subtracting the text width aligns the numbers at their right edge, three quarters across the
  // drawing width.
  const int x = RoundInt(FOffsetLeft + 0.75 * FDrawWidth - canvas.TextWidth(text));
  const int ty = y - RoundInt(0.5 * canvas.TextHeight(text));
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  if (ty > 0.01 * FDrawHeight + canvas.TextHeight("0")) canvas.TextOut(x, ty, text);
}

void TLegendDrawer::DrawShadingLegend() {
  TDrawCanvas& canvas = *FCanvas;
  const TLegendData& legend = *FLegendData;
  const int n = static_cast<int>(legend.ContourIntervalArray().size());
  if (n == 0) return;
  const int s = GetLabelStep(n);
  for (int k = 0; k < n; ++k) {
    // Canvas rows grow downwards, so interval 0, the lowest values, gets the bottom of the bar:
    // with 20 intervals it spans 1 to 0.95.
    const double bottom = 1 - static_cast<double>(k) / n, top = 1 - static_cast<double>(k + 1) / n;
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    const TColorValue color = legend.MakeLegendColor(k, clBtnFace);
    canvas.SetBrushColor(color);
    // The outline takes the fill colour so that no border shows between neighbouring intervals.
    canvas.SetPenColor(color);
    canvas.Polygon(MakeBarRect(0, bottom, 0.35, top));
    if (k % s == 0) {
      canvas.SetPenColor(kBlack);
      const TCanvasPoint a = Point(0, bottom), b = Point(0.35, bottom);
      canvas.Line(a.X, a.Y, b.X, b.Y);
      DrawBoundaryValue(a.Y, GetBoundaryValue(k));
    }
  }
  canvas.SetPenColor(kBlack);
  canvas.Polyline(MakeBarRect(0, 1, 0.35, 0));
  // The upper end is labelled when it falls on the label step: with 20 intervals a step of 2
  // labels it, while a step of 3 ends at boundary 18.
  if (n % s == 0) DrawBoundaryValue(Point(0, 0).Y, legend.MaxValue() / SinglePower10(FUnitPower));
  const double span = legend.MaxValue() - legend.MinValue();
  // A single-value legend has no span to place the iso value in.
  if ((FLegendMode == lmShadingIso || FLegendMode == lmQuality) && span != 0) {
    // Measured from the top: iso value 25 in 0..100 gives 0.75. The marker runs to 0.45, past the
    // bar's edge at 0.35, so it stands out.
    const double t = 1 - (legend.IsoValue() - legend.MinValue()) / span;
    canvas.SetPenColor(legend.IsoColor());
    canvas.SetPenWidth(3);
    const TCanvasPoint a = Point(0, t), b = Point(0.45, t);
    canvas.Line(a.X, a.Y, b.X, b.Y);
    canvas.SetPenWidth(1);
  }
}

void TLegendDrawer::DrawIntervalLabel(int k, double fx, double fy, const std::string& label) {
  const TCanvasPoint at = Point(fx, fy);
  FCanvas->TextOut(at.X, at.Y, label);
  // Written from the same point as the label; the leading spaces leave room for the letter or the
  // colour swatch.
  FCanvas->TextOut(at.X, at.Y, "       " + FormatBoundary(GetBoundaryValue(k)));
}

void TLegendDrawer::DrawLinesLegend() {
  TDrawCanvas& canvas = *FCanvas;
  const int n = static_cast<int>(FLegendData->ContourIntervalArray().size());
  const int s = GetLabelStep(n);
  // Thins long tables so that j stays below 27, the number of row positions: 60 intervals give g =
  // 3, and intervals 0, 3 and 6 become A, B and C. Rows run downwards, so the lowest value is at
  // the top, unlike on the colour bar.
  const int g = n / 27 + 1;
  for (int k = 0; k < n; ++k) {
    if (k % s == 0 && k % g == 0) {
      const int j = k / g;
      const std::string label = std::string(1, static_cast<char>('A' + j)) + " :";
      canvas.SetPenColor(kBlack);
      canvas.SetFontColor(kBlack);
      canvas.SetBrushStyle(TBrushStyle::bsClear);
      DrawIntervalLabel(k, 0.05, j / 27.0, label);
    }
    canvas.SetFontColor(clBtnText);
  }
}

void TLegendDrawer::DrawColorLinesLegend() {
  TDrawCanvas& canvas = *FCanvas;
  const int n = static_cast<int>(FLegendData->ContourIntervalArray().size());
  const int rows = GetColorLineRows(n);
  for (int i = 0; i < rows; ++i) {
    // Spreads the rows over the table when it has more intervals than fit: 20 intervals in 13 rows
    // show 0, 1, 3, 4 and so on.
    const int k = n <= rows ? i : (rows >= 2 ? static_cast<int>(std::floor(static_cast<double>(i) * n / rows)) : 0);
    if (k >= n) break;
    const double fy = static_cast<double>(i) / rows;
    canvas.SetPenColor(kBlack);
    canvas.SetFontColor(kBlack);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    DrawIntervalLabel(k, 0.05, fy, "");
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(FLegendData->MakeLegendColor(k, clBtnFace));
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    // Width over height turns the horizontal fraction into a vertical one, which makes the swatch
    // square in pixels.
    canvas.Polygon(MakeBarRect(0.05, fy, 0.15, fy + 0.1 * FDrawWidth / FDrawHeight));
    canvas.SetFontColor(clBtnText);
  }
}

void TLegendDrawer::DrawLengthLabel(TCanvasPoint at, double value) {
  TDrawCanvas& canvas = *FCanvas;
  const std::string text =
      "   " + runtime::FloatToStrF(value, runtime::TFloatFormat::ffGeneral, 6, 3, runtime::UserFormatSettings());
  const int ty = at.Y - RoundInt(0.5 * canvas.TextHeight(text));
  if (ty > 0.01 * FDrawHeight + canvas.TextHeight("0")) {
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.TextOut(at.X, ty, text);
  }
}

void TLegendDrawer::DrawLengthScale() {
  if (!FScaleFactors || FScreenToWorldFactor == 0) return;
  TDrawCanvas& canvas = *FCanvas;
  const TColorValue brush = canvas.BrushColor();
  double lo = 0;
  // The model length that fills the drawing height. With lo at 0 the rounded range also starts at
  // 0, which the labels i * step rely on.
  double hi = FScaleFactors->InvertScaleValue(FScaleGroup, std::fabs(FDrawHeight / FScreenToWorldFactor));
  double step = 0;
  int count = 12;
  // Replaces the power given to SetLegendParameters, so the caption must be drawn after this.
  FUnitPower = RoundScaleRange(lo, hi, step, count);
  const double p = SinglePower10(FUnitPower);
  // Also catches a refused rounding, which leaves step at 0.
  if (!(hi >= 1e-10) || step <= 0) return;
  canvas.SetPenColor(kBlack);
  DrawUnitCaption();
  const int s = GetLabelStep(count);
  double prev = 1;
  for (int i = 0; i <= count; ++i) {
    // Top of segment i, scaled from the whole length rather than added up, so pixel rounding does
    // not accumulate.
    const double cur = 1 - RoundInt(FScaleFactors->ScaleValue(FScaleGroup, (i + 1) * step) * FScreenToWorldFactor) /
                               static_cast<double>(FDrawHeight);
    // Rounding may widen the range beyond the drawing height. A segment that would pass the top is
    // not drawn, but its lower boundary still gets its label.
    if (cur < 0 || i == count) {
      if (i % s == 0) DrawLengthLabel(Point(0.1, prev), i * step / p);
      break;
    }
    canvas.SetBrushColor(i % 2 == 1 ? kWhite : kBlack);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetPenColor(kBlack);
    canvas.Polygon(MakeBarRect(0, prev, 0.1, cur));
    if (i % s == 0) DrawLengthLabel(Point(0.1, prev), i * step / p);
    prev = cur;
  }
  canvas.SetBrushColor(brush);
}

bool TLegendDrawer::PosToValue(int /*x*/, int y, double& posValue) const {
  if (FLegendMode != lmShadingIso && FLegendMode != lmQuality) return false;
  if (FDrawHeight <= 0) return false;
  // Inverse of the bar layout: with the bar starting at row 40 and 300 pixels high, row 115 gives
  // 1 - 75 / 300 = 0.75. Both ends count as on the bar, and posValue is left untouched when the
  // result is false.
  const double p = 1 - static_cast<double>(y - FOffsetTop) / FDrawHeight;
  if (p < 0 || p > 1) return false;
  posValue = FLegendData->GetPostionValue(p);
  return true;
}

}  // namespace vrk::plot
