#include "curves/charts/extreme_values.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vrk::curves {

namespace {

// Equal within a relative 1e-12 (at least 1e-12), else by sign.
int ExtremeCompareDefault(double a, double b) {
  const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

int ExtremeCompareAbsolute(double a, double b, double tolerance) {
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

}  // namespace

TArrayPointGatherer::TArrayPointGatherer(std::vector<double> x, std::vector<double> y, std::vector<bool> enabled)
    : FX(std::move(x)), FY(std::move(y)), FEnabled(std::move(enabled)) {
  FY.resize(FX.size(), 0.0);
}

bool IsValidExtremePoint(const TPointGatherer_Virtual& points, int index) {
  if (!points.IsEnabled(index)) return false;
  const double x = points.GetX(index), y = points.GetY(index);
  return std::isfinite(x) && std::isfinite(y);
}

double GetExtremeData(const TPointGatherer_Virtual& points, int direction) {
  double current = direction < 0 ? DBL_MAX : -DBL_MAX;
  for (int i = 0; i < points.GetCount(); ++i) {
    if (!IsValidExtremePoint(points, i)) continue;
    const double value = points.GetData(i);
    if (ExtremeCompareDefault(value, current) == direction) current = value;
  }
  return current;
}

double ExtremeTolerance(double minimum, double maximum) {
  const double m = std::fabs(maximum) > std::fabs(minimum) ? std::fabs(maximum) : std::fabs(minimum);
  if (m > 1) return 0.001;
  return std::max(m * 0.001, 1e-9);
}

TExtremeValueList FindExtremes(const TPointGatherer_Virtual& points, int direction, double extreme, double tolerance) {
  TExtremeValueList result;
  bool previousAtLevel = false;
  for (int i = 0; i < points.GetCount(); ++i) {
    if (!IsValidExtremePoint(points, i)) continue;
    const double value = points.GetData(i);
    const TExtremeValue entry{points.GetX(i), points.GetY(i), static_cast<std::int8_t>(direction)};
    if (previousAtLevel) {
      const int d = ExtremeCompareAbsolute(value, points.GetData(i - 1), 1e-9);
      if (d == direction && !result.empty()) result.pop_back();
      if (d == direction || d == 0) result.push_back(entry);
    } else if (ExtremeCompareAbsolute(value, extreme, tolerance) == 0) {
      result.push_back(entry);
    }
    previousAtLevel = ExtremeCompareAbsolute(value, extreme, tolerance) == 0;
  }
  return result;
}

TExtremeValueList TExtremeSeriesUtil::CreateExtremeValues(const TPointGatherer_Virtual& points) {
  const double minimum = GetExtremeData(points, -1);
  const double maximum = GetExtremeData(points, 1);
  const double tolerance = ExtremeTolerance(minimum, maximum);
  TExtremeValueList result = FindExtremes(points, -1, minimum, tolerance);
  const TExtremeValueList maxima = FindExtremes(points, 1, maximum, tolerance);
  result.insert(result.end(), maxima.begin(), maxima.end());
  return result;
}

int TExtremeSeriesUtil::ExtremeMarkerSize(int markerWidth) { return 2 * std::max(markerWidth - 2, 1) + 1; }

}  // namespace vrk::curves
