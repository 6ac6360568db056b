#include "views/mousemodes/ruler_scale.h"

#include <algorithm>
#include <cmath>

namespace vrk::views {

double RulerStep(double r) {
  // log10 of 0 or of a non-number must never reach floor and a power.
  if (!(r > 0) || !std::isfinite(r)) return 0;
  const double e = std::floor(std::log10(r));
  const double unit = std::pow(10.0, e);
  const double f = r / unit;
  if (f < 1) return unit;
  if (f < 2) return 2 * unit;
  if (f < 5) return 5 * unit;
  return 10 * unit;
}

TRulerScale RulerScale(double minValue, double maxValue) {
  TRulerScale scale;
  scale.Step = RulerStep(1.2 * std::max(std::abs(minValue), std::abs(maxValue)));
  scale.Tick = 0.2 * scale.Step;
  if (scale.Step == 0) return scale;
  scale.First = minValue > -1e-10 ? 0 : -5;
  scale.Last = maxValue < 1e-10 ? -1 : 4;
  return scale;
}

}  // namespace vrk::views
