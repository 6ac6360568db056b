/*
 * Gathers a curve's extreme points through one of two point gatherers, picked by the chart's type,
 * and returns them in axis order.
 */
#include "curves/charts/curve_extreme_values.h"

#include <algorithm>
#include <cmath>

namespace vrk::curves {

TExtremeValueList CreateExtremeValues(const TCurve& curve, TGraphType graphType) {
  TExtremeValueList list;
  if (graphType == gtNormal)
    list = TExtremeSeriesUtil::CreateExtremeValues(TNormalPointGatherer(curve));
  else
    list = TExtremeSeriesUtil::CreateExtremeValues(TComputedPointGatherer(curve));
  const bool byY = graphType != gtNormal && curve.SpectrumTimeAxis() != XAxis;
  const auto key = [byY](const TExtremeValue& value) { return byY ? value.FY : value.FX; };
  std::stable_sort(list.begin(), list.end(), [&](const TExtremeValue& a, const TExtremeValue& b) {
    const double x = key(a), y = key(b);
    // The floor of 1e-12 serves keys near zero. At 1000 the tolerance is 1e-9; closer keys compare
    // as equal.
    const double tolerance = std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
    return std::fabs(x - y) > tolerance && x < y;
  });
  return list;
}

}  // namespace vrk::curves
