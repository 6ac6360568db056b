#pragma once
// The counts behind the histogram form: equal-width bins over the range of
// the values, the last bin closed on the right (the same bins and counts as
// numpy.histogram with an integer bin count), optionally cumulative. Values
// that are not finite are left out. No failure.

#include <vector>

namespace vrk::views {

inline constexpr int kMinHistogramBins = 5;
inline constexpr int kMaxHistogramBins = 1000;
inline constexpr int kDefaultHistogramBins = 20;

// The bin count the form's number edit stands for: rounded half to even,
// then held within 5..1000; a value that is not a number gives the edit's
// default.
int HistogramBinCount(double editValue);

struct THistogram {
  std::vector<double> Edges;   // bins + 1 edges, ascending; empty without values
  std::vector<double> Counts;  // one per bin; running sums when cumulative
};

THistogram ComputeHistogram(const std::vector<double>& values, int bins, bool cumulative);

}  // namespace vrk::views
