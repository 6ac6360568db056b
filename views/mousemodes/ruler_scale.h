#pragma once
// The scale bar of the interactive ruler: a 1-2-5 step at or above 1.2
// times the largest displayed magnitude, five ticks per step, and the tick
// indices that cover the signs of the displayed range. Plain arithmetic, no
// failure: a range without magnitude (all zero, or not a number) has step
// and tick 0 and covers no segment.

namespace vrk::views {

struct TRulerScale {
  double Step = 0;
  double Tick = 0;
  int First = 0;  // first tick index (0 or -5)
  int Last = -1;  // last tick index (-1 or 4); no segment when Last < First
};

// The 1-2-5 number at or above "r"; 0 for an r that is not positive and
// finite.
double RulerStep(double r);

TRulerScale RulerScale(double minValue, double maxValue);

}  // namespace vrk::views
