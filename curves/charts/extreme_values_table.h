#pragma once
// What the extreme-values window shows of a chart, without a window: one
// TCurveExtremeValuesInfo per curve (its extreme values for the chart's
// type, the axis captions and units, the curve's title), and the table of
// one curve's extreme values (columns x and y over copies of the values).
//
// UI thread only (the infos read the chart).

#include <memory>
#include <string>
#include <vector>

#include "curves/charts/curve_extreme_values.h"
#include "tables/engine/table_manager.h"

namespace vrk::curves {

struct TCurveExtremeValuesInfo {
  // The curve's extreme values (minima first, sorted as CreateExtremeValues
  // sorts them); the graph's descriptions and units of x and y; the title.
  TCurveExtremeValuesInfo(TGraph& graph, const TCurve& curve);

  TExtremeValueList ExtremeValues;
  std::string XColumnCaption, XColumnUnit, YColumnCaption, YColumnUnit;
  std::string CurveCaption;
};

// One info per curve of the chart, in curve order.
std::vector<TCurveExtremeValuesInfo> CreateExtremeValuesInfos(TGraph& graph);

class TExtremeValuesTable {
 public:
  TExtremeValuesTable();
  ~TExtremeValuesTable();
  TExtremeValuesTable(const TExtremeValuesTable&) = delete;
  TExtremeValuesTable& operator=(const TExtremeValuesTable&) = delete;

  tables::TTableManager& Manager() { return *FManager; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  const TExtremeValue& Row(int index) const { return FRows.at(static_cast<std::size_t>(index)); }

  // The rows become copies of the info's values; headers and units follow
  // it; column map, factors and change notice are renewed.
  void Fill(const TCurveExtremeValuesInfo& info);
  // The first row whose x and y equal the given values (each within 1e-12
  // of the smaller magnitude, and within 1e-12 at least); -1 for none.
  int IndexOfPoint(double x, double y) const;

 private:
  std::unique_ptr<tables::TTableManager> FManager;
  std::vector<TExtremeValue> FRows;
  std::vector<const void*> FRowPointers;
};

}  // namespace vrk::curves
