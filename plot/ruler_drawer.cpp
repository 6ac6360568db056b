/*
 * Maps a world range onto a screen rectangle and draws it as a ruler line with labelled major
 * ticks and shorter sub-ticks. SetParameters stores direction and range; DrawToCanvas then derives
 * the pixels per world unit in FFactor and hands over to Draw. Only a horizontal drawing runs
 * CalculateStep, which leaves FWorldStep and FInterval in the object. A vertical drawing reads
 * those two values, so it draws nothing until a horizontal one has set them.
 */
#include "plot/ruler_drawer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "plot/legend_data.h"
#include "plot/pixel_rounding.h"
#include "plot/system_colors.h"
#include "runtime/format_settings.h"
#include "runtime/number_format.h"
#include "runtime/rounding.h"

namespace vrk::plot {

namespace {

// The order from large to small matters: RulerStep takes the first candidate that gives enough
// steps, which is therefore the coarsest one.
constexpr double kCandidates[] = {8, 5, 4, 3, 2.5, 2, 1, 0.8, 0.5, 0.4, 0.3, 0.25, 0.2, 0.1, 0.05};

std::string WithUserSeparator(std::string text) {
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, runtime::UserFormatSettings().DecimalSeparator);
  return text;
}

std::string Fixed(double value, int decimals) {
  // The largest double has 309 digits before the point, so sign, point and the 8 decimals used
  // here at most still fit.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return WithUserSeparator(buffer);
}

}  // namespace

// For 0 to 100 and n = 5, l is 2, e becomes 1 and m is 10. Candidates 8 down to 2.5 give at most 4
// steps, 2 gives 5, so the step is 2 * 10 = 20.
double RulerStep(double worldMin, double worldMax, int n) {
  const double d = std::fabs(worldMax - worldMin);
  if (d < 1e-20) return -1;
  const double l = std::log10(d);
  int e = static_cast<int>(runtime::Round(std::fabs(l)));
  if (l < 0) e = -e;
  e -= 1;
  const double m = runtime::RoundToEvenDouble(std::pow(10.0, l - e));
  // The finest candidate stands when n is too large for any of them to reach.
  double chosen = kCandidates[std::size(kCandidates) - 1];
  for (const double c : kCandidates)
    if (runtime::RoundToEvenDouble(m / c) >= n) {
      chosen = c;
      break;
    }
  const double step = chosen * SinglePower10(e);
  return step == 0 ? 1 : step;
}

void TRulerDrawer::SetParameters(TDir direction, double worldMin, double worldMax) {
  FDirection = direction;
  FWorldMin = worldMin;
  FWorldMax = worldMax;
}

void TRulerDrawer::DrawToCanvas(TDrawCanvas& canvas, const TCanvasRect& frame) {
  FCanvas = &canvas;
  FScreenRect = frame;
  const double span = FWorldMax - FWorldMin;
  const int extent = FDirection == rHorz ? frame.Right - frame.Left : frame.Bottom - frame.Top;
  FFactor = span != 0 ? extent / span : 0;
  if (FDirection == rHorz) CalculateStep();
  Draw();
}

void TRulerDrawer::CalculateStep() {
  // An empty or unusable range keeps the step and interval of the previous drawing.
  if (FFactor == 0 || !std::isfinite(FFactor)) return;
  const int labelWidth = FCanvas->TextWidth("XX.XXX");
  int n = labelWidth > 0 ? RoundInt(static_cast<double>(FScreenRect.Right - FScreenRect.Left) / labelWidth) : 1;
  double step = RulerStep(FWorldMin, FWorldMax, n);
  int p = RoundInt(FFactor * step);
  const int t = FCanvas->TextWidth(Fixed(step, 8));
  // Fewer steps make each one wider, until a step has room for the label width t, measured once
  // from the first step. With 500 pixels for 0 to 100, n = 10 gives 50 pixels a step; if t is 80,
  // n falls to 5, where the step becomes 20 and takes 100 pixels.
  while (p < t && n > 1) {
    --n;
    step = RulerStep(FWorldMin, FWorldMax, n);
    p = RoundInt(FFactor * step);
  }
  if (step > 0) {
    // k is the leading digit of the step, chosen so that sub-ticks fall on round values: a step of
    // 40 gives k = 4 and 8 sub-ticks of 5.
    const int k = RoundInt(step / SinglePower10(static_cast<int>(std::floor(std::log10(step)))));
    FInterval = k == 3 ? 6 : (k == 4 || k == 8) ? 8 : 10;
  }
  FWorldStep = step;
}

void TRulerDrawer::Draw() {
  // Written as negated comparisons so that NaN is refused too, as are a reversed range and the
  // step -1.
  if (!(FFactor > 0) || !(FWorldStep > 0) || FInterval <= 0) return;
  TDrawCanvas& canvas = *FCanvas;
  TCanvasFont font = canvas.Font();
  font.Name = "Tahoma";
  canvas.SetFont(font);
  canvas.SetFontColor(clBtnText);
  canvas.SetBrushColor(clBtnFace);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(clBtnText);
  const double u = FWorldStep / FInterval;
  const double mid = FWorldMin + (FWorldMax - FWorldMin) * 0.5;
  const int l = FScreenRect.Left, r = FScreenRect.Right, tp = FScreenRect.Top, b = FScreenRect.Bottom;
  // Starts on a multiple of the step below the range, so that i = 0 is a major tick: a minimum of
  // 7 with step 20 starts at -20.
  double v = FWorldStep * runtime::RoundToEvenDouble(FWorldMin / FWorldStep - 1);
  int i = 0;
  const bool odd = FInterval % 2 == 1;
  // 0 is a major tick, 2 the one halfway and 1 the rest; with 10 sub-ticks, i = 5 is halfway.
  auto tickKind = [&]() { return i % FInterval == 0 ? 0 : (odd || i % FInterval != FInterval / 2) ? 1 : 2; };
  if (FDirection == rHorz) {
    const int h = b - tp, cx = (l + r) / 2;
    const int y = RoundInt((4.0 * b + tp) / 5);
    canvas.Line(l, y, r, y);
    auto xOf = [&]() { return RoundInt(cx - (mid - v) * FFactor); };
    int x = xOf();
    // Ticks before the frame are skipped but still counted in i, which keeps the major ticks on
    // multiples of the step.
    while (x < l) {
      v += u;
      x = xOf();
      ++i;
    }
    while (x < r) {
      const std::string label = Fixed(v, 2);
      switch (tickKind()) {
        case 0:
          canvas.Line(x, y - h / 4, x, y);
          canvas.TextOut(x - canvas.TextWidth(label) / 2, y - 3 * h / 4, label);
          break;
        case 1: canvas.Line(x, y - h / 8, x, y); break;
        default: canvas.Line(x, y - h / 5, x, y); break;
      }
      v += u;
      x = xOf();
      ++i;
    }
  } else {
    const int w = r - l, cy = (tp + b) / 2;
    const int x = RoundInt((4.0 * r + l) / 5);
    canvas.Line(x, tp, x, b);
    // Screen y grows downwards, so the sign is opposite to xOf and the walk runs from the bottom
    // edge up.
    auto yOf = [&]() { return RoundInt(cy + (mid - v) * FFactor); };
    int y = yOf();
    while (y > b) {
      v += u;
      y = yOf();
      ++i;
    }
    while (y > tp) {
      const std::string label = Fixed(v, 2);
      switch (tickKind()) {
        case 0: {
          canvas.Line(x - w / 3, y, x, y);
          // Centred on the tick by the label's height (its width would set
          // longer labels ever further above their ticks).
          const int lw = canvas.TextWidth(label);
          canvas.TextOut(x - w / 4 - lw, RoundInt(y - 0.6 * canvas.TextHeight(label)), label);
          break;
        }
        case 1: canvas.Line(x - w / 8, y, x, y); break;
        default: canvas.Line(x - w / 5, y, x, y); break;
      }
      v += u;
      y = yOf();
      ++i;
    }
  }
}

}  // namespace vrk::plot
