/*
 * Turns the curves of a chart into captioned lists of extreme values and shows one such list in a
 * two-column table. CreateExtremeValuesInfos gathers the lists from the chart, and Fill copies one
 * of them into FRows. The table engine sees those rows as untyped pointers, which the two adaptors
 * cast back to TExtremeValue to hand out x or y. FRowPointers points into FRows, so the two must
 * be refilled together.
 */
#include "curves/charts/extreme_values_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/engine/table_columns.h"

namespace vrk::curves {

namespace {

// The cast is unchecked: an item has to be one of the addresses that Fill put into FRowPointers.
const TExtremeValue& ExtremeRowOf(tables::TColumnItem item) { return *static_cast<const TExtremeValue*>(item); }

class TExtremeValueXDataAdaptor : public tables::TColumnDataAdaptorDouble {
 public:
  double AsDouble(tables::TColumnItem item) const override {
    return item ? ExtremeRowOf(item).FX : std::numeric_limits<double>::quiet_NaN();
  }
};
class TExtremeValueYDataAdaptor : public tables::TColumnDataAdaptorDouble {
 public:
  double AsDouble(tables::TColumnItem item) const override {
    return item ? ExtremeRowOf(item).FY : std::numeric_limits<double>::quiet_NaN();
  }
};

// The tolerance is relative for large values and 1e-12 at least. At 1000 it is 1e-9, so 1000 and
// 1000.0000000005 match; near 0 the floor applies. A NaN on either side never matches.
bool SameExtremeCoordinate(double a, double b) {
  const double tolerance = std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
  return std::fabs(a - b) <= tolerance;
}

}  // namespace

TCurveExtremeValuesInfo::TCurveExtremeValuesInfo(TGraph& graph, const TCurve& curve)
    : ExtremeValues(CreateExtremeValues(curve, graph.GraphType())),
      XColumnCaption(graph.GetAxesDescription(XAxis)),
      XColumnUnit(graph.GetUnit(XAxis)),
      YColumnCaption(graph.GetAxesDescription(YAxis)),
      YColumnUnit(graph.GetUnit(YAxis)),
      CurveCaption(curve.CurveTitle) {}

std::vector<TCurveExtremeValuesInfo> CreateExtremeValuesInfos(TGraph& graph) {
  std::vector<TCurveExtremeValuesInfo> infos;
  infos.reserve(static_cast<std::size_t>(graph.NrCurves()));
  for (int i = 0; i < graph.NrCurves(); ++i) infos.emplace_back(graph, graph.Curve(i));
  return infos;
}

TExtremeValuesTable::TExtremeValuesTable() : FManager(std::make_unique<tables::TTableManager>()) {
  const auto add = [this](std::unique_ptr<tables::TColumnDataAdaptor> adaptor) {
    auto column = std::make_unique<tables::TReferrerColumn>(std::make_unique<tables::TDefaultColumnFormatter>(),
                                                            std::make_unique<tables::TDefaultColumnUserInterface>(),
                                                            std::move(adaptor), FRowPointers);
    FManager->ColumnList().Add(std::move(column));
  };
  // The order fixes the column numbers: Fill addresses x as column 0 and y as column 1.
  add(std::make_unique<TExtremeValueXDataAdaptor>());
  add(std::make_unique<TExtremeValueYDataAdaptor>());
}

TExtremeValuesTable::~TExtremeValuesTable() = default;

void TExtremeValuesTable::Fill(const TCurveExtremeValuesInfo& info) {
  tables::TColumnList& columns = FManager->ColumnList();
  columns.Items(0)->SetHeader(info.XColumnCaption);
  columns.Items(0)->SetDataUnit(info.XColumnUnit);
  columns.Items(1)->SetHeader(info.YColumnCaption);
  columns.Items(1)->SetDataUnit(info.YColumnUnit);
  FRows = info.ExtremeValues;
  // Assigning FRows may move or shrink its storage, so the old addresses are dropped and taken
  // anew before the manager rebuilds its maps.
  FRowPointers.clear();
  for (const TExtremeValue& row : FRows) FRowPointers.push_back(&row);
  FManager->CreateColumnMap();
  FManager->CreateRowMap();
  FManager->CalculateExpFactors();
  FManager->NotifyTableDataChanged();
}

int TExtremeValuesTable::IndexOfPoint(double x, double y) const {
  for (int i = 0; i < RowCount(); ++i)
    if (SameExtremeCoordinate(Row(i).FX, x) && SameExtremeCoordinate(Row(i).FY, y)) return i;
  return -1;
}

}  // namespace vrk::curves
