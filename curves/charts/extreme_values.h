#pragma once
// The extreme points of a curve: its minima and maxima, for the markers of
// a chart and the extreme-values table.
//
// A point source (TPointGatherer_Virtual) gives indexed points and, per
// point, the value whose extremes are sought (its y by default) and
// whether it takes part. A point is valid when it takes part and neither
// its x nor its y is NaN or infinite.
//
// For each direction the extreme value E is found first (values within a
// relative 1e-12 count as equal); then every run of consecutive valid
// points at the level of E (within the tolerance t) contributes its first
// point, each following point equal to its predecessor within 1e-9 (a
// plateau), and a point that goes further than its predecessor replaces
// the last entry. t is 0.001 when the larger magnitude m of the two
// extremes exceeds 1, else m * 0.001 but at least 1e-9. A source without
// valid points has no extremes.

#include <cstdint>
#include <memory>
#include <vector>

namespace vrk::curves {

class TPointGatherer_Virtual {
 public:
  virtual ~TPointGatherer_Virtual() = default;
  virtual int GetCount() const = 0;
  virtual double GetX(int pointIndex) const = 0;
  virtual double GetY(int pointIndex) const = 0;
  virtual double GetData(int pointIndex) const { return GetY(pointIndex); }
  virtual bool IsEnabled(int pointIndex) const = 0;
};

struct TExtremeValue {
  double FX = 0;
  double FY = 0;
  std::int8_t FExtremeType = 0;  // -1 a minimum, 1 a maximum
};
using TExtremeValueList = std::vector<TExtremeValue>;

class TExtremeSeriesUtil {
 public:
  // All minima, then all maxima.
  static TExtremeValueList CreateExtremeValues(const TPointGatherer_Virtual& points);
  // The pointer size of a marker series: 2 max(markerWidth - 2, 1) + 1.
  static int ExtremeMarkerSize(int markerWidth);
  // The title by which a chart knows its marker series.
  static constexpr const char* kExtremeValueSeriesTitle = "__EXTREME_VALUE_SERIES__";
};

// The steps of the search, for the tests.
bool IsValidExtremePoint(const TPointGatherer_Virtual& points, int index);
// +MaxDouble (direction -1) or -MaxDouble (1) without valid points.
double GetExtremeData(const TPointGatherer_Virtual& points, int direction);
double ExtremeTolerance(double minimum, double maximum);
TExtremeValueList FindExtremes(const TPointGatherer_Virtual& points, int direction, double extreme, double tolerance);

// A source over plain arrays (x, y, enabled flags).
class TArrayPointGatherer : public TPointGatherer_Virtual {
 public:
  TArrayPointGatherer(std::vector<double> x, std::vector<double> y, std::vector<bool> enabled = {});
  int GetCount() const override { return static_cast<int>(FX.size()); }
  double GetX(int pointIndex) const override { return FX.at(static_cast<std::size_t>(pointIndex)); }
  double GetY(int pointIndex) const override { return FY.at(static_cast<std::size_t>(pointIndex)); }
  bool IsEnabled(int pointIndex) const override {
    return FEnabled.empty() || FEnabled.at(static_cast<std::size_t>(pointIndex));
  }

 private:
  std::vector<double> FX, FY;
  std::vector<bool> FEnabled;
};

}  // namespace vrk::curves
