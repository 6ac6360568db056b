#pragma once
// Draws the horizontal ruler above and the vertical ruler beside a 2D plot,
// with world coordinates at the major ticks. The horizontal ruler works out
// the tick step from the room its labels need; the vertical ruler, drawn
// after it with the same drawer, uses the same step.
//
// Owned by a view's visualization data; one drawing at a time.

#include "plot/draw_canvas.h"

namespace vrk::plot {

enum TDir { rHorz, rVert };

// A tidy step of about (max - min) / n: 8, 5, 4, 3, 2.5, 2, 1, 0.8, 0.5, 0.4,
// 0.3, 0.25, 0.2, 0.1 or 0.05 times a power of ten (single precision); -1
// for a range below 1e-20.
double RulerStep(double worldMin, double worldMax, int n);

class TRulerDrawer {
 public:
  void SetParameters(TDir direction, double worldMin, double worldMax);
  void DrawToCanvas(TDrawCanvas& canvas, const TCanvasRect& frame);

  double WorldStep() const { return FWorldStep; }
  // Sub-ticks per major tick: 6, 8 or 10.
  int Interval() const { return FInterval; }
  double Factor() const { return FFactor; }

 private:
  void CalculateStep();
  void Draw();

  double FWorldMin = 0;
  double FWorldMax = 0;
  double FWorldStep = 0;
  TCanvasRect FScreenRect;
  TDir FDirection = rHorz;
  int FInterval = 0;
  double FFactor = 0;
  TDrawCanvas* FCanvas = nullptr;
};

}  // namespace vrk::plot
