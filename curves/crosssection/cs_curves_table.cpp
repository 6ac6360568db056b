/*
 * Turns the stored cut of a cross-section chart into table rows and serves their cells.
 * CreateCrossSectionCurvesRows merges the samples of the steps into one row per position, and
 * CreateColumns gives each column an adaptor that knows which property to read. For value columns
 * the adaptor also holds a step index, which picks the element of a row's Values. These columns
 * are counted by FData.StepNames while Values is sized by the number of step geometries, so the
 * two lists have to run in the same step order. CreateRows fills sub-table 0, so CreateTables and
 * its AddSubTable call must come before it.
 */
#include "curves/crosssection/cs_curves_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "curves/curves_errors.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

constexpr double kCsTableNaN = std::numeric_limits<double>::quiet_NaN();

const TCrossSectionCurvesTableRowData& CsRowOf(tables::TColumnItem item) {
  return *static_cast<const TCrossSectionCurvesTableRowData*>(item);
}

// A position on the grid of 1e-10 per coordinate.
std::array<long long, 3> CsPositionKey(const geometry::TVrkPointRec& p) {
  // Whole numbers compare exactly as map keys, where raw doubles would differ by rounding noise:
  // 0.5 and 0.50000000001 both give 5000000000. The scaled value has to fit a long long, which
  // limits coordinates to about 9.2e8.
  return {std::llround(p.X * 1e10), std::llround(p.Y * 1e10), std::llround(p.Z * 1e10)};
}

}  // namespace

std::vector<TCrossSectionCurvesTableRowData> CreateCrossSectionCurvesRows(
    const std::vector<TCrossSectionCurveGroups>& geometries) {
  const std::size_t steps = geometries.size();
  std::vector<TCrossSectionCurvesTableRowData> rows;
  std::map<std::array<long long, 3>, std::size_t> byPosition;
  for (std::size_t s = 0; s < steps; ++s)
    for (const TCrossSectionCurveSegmentGroup& group : geometries[s])
      for (const TCrossSectionCurveSegment& segment : group.Segments)
        for (const TCrossSectionCurvePoint& point : segment) {
          // rows.size() is the index the new row will get if the position is new. The map keeps
          // indices, not pointers, because push_back may move the rows.
          const auto [found, added] = byPosition.try_emplace(CsPositionKey(point.Position), rows.size());
          if (added) {
            TCrossSectionCurvesTableRowData row;
            // Distance and angle come from the first sample met at a position; later samples there
            // only write their step's value.
            row.Point = point;
            row.Values.assign(steps, kCsTableNaN);
            rows.push_back(std::move(row));
          }
          rows[found->second].Values[s] = point.Value;
        }
  // Equal distances keep the order they were met in.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.Point.Distance < b.Point.Distance; });
  // Numbering must follow the sort. From the sort on, the indices in byPosition no longer match
  // the rows.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Id = static_cast<int>(i);
  return rows;
}

// ---- columns ----

double TColumnDataAdaptorCSCurves::AsDouble(tables::TColumnItem item) const {
  if (item == nullptr) return kCsTableNaN;
  const TCrossSectionCurvesTableRowData& row = CsRowOf(item);
  switch (FPropIndex) {
    case cpiId: return row.Id;
    case cpiLength: return row.Point.Distance;
    case cpiAngle: return row.Point.Angle;
    case cpiX: return row.Point.Position.X;
    case cpiY: return row.Point.Position.Y;
    case cpiZ: return row.Point.Position.Z;
    case cpiValue:
      // FIndex is -1 for the columns that show no step value. An index past the row's Values reads
      // as NaN, an empty result, and not as another step's number.
      return FIndex >= 0 && FIndex < static_cast<int>(row.Values.size()) ? row.Values[static_cast<std::size_t>(FIndex)]
                                                                         : kCsTableNaN;
    case cpiNone: break;
  }
  return 0;
}

std::int32_t TColumnDataAdaptorCSCurves::AsInteger(tables::TColumnItem item) const {
  return item != nullptr && FPropIndex == cpiId ? CsRowOf(item).Id : 0;
}

bool TColumnDataAdaptorCSCurves::TryAsInteger(tables::TColumnItem item, std::int32_t& value) const {
  value = AsInteger(item);
  return true;
}

std::string TColumnDataAdaptorCSCurves::AsString(tables::TColumnItem item) const {
  if (item == nullptr) return {};
  // The number of a point is written as a plain integer, without the base class's formatting of
  // doubles.
  if (FPropIndex == cpiId) return std::to_string(CsRowOf(item).Id);
  return TColumnDataAdaptorDouble::AsString(item);
}

int TColumnDataAdaptorCSCurves::Compare(tables::TColumnItem a, tables::TColumnItem b) const {
  return TColumnDataAdaptorDouble::Compare(a, b);
}

// One key kind serves all columns, the Id column too, since AsDouble returns the Id and a double
// holds an int exactly.
tables::TSortKeyKind TColumnDataAdaptorCSCurves::SortKeyKind() const { return tables::TSortKeyKind::skDouble; }

// ---- table ----

TTableDataCSCurves::TTableDataCSCurves(tables::ITableProject& project, const TCrossSectionCurvesData& data)
    : TTabelDataModel(project), FData(data) {}

void TTableDataCSCurves::CreateTables() {
  AddSubTable(runtime::TranslateUiText("Curve (cross section)"));
  SetCaption(runtime::TranslateUiText("Curve (cross section)"));
}

void TTableDataCSCurves::CreateColumns() {
  const model::TGenInfo* genInfo = DataModel() != nullptr ? &DataModel()->GenInfo() : nullptr;
  // The units and captions below are derived from the general information, so without it the
  // method stops before adding a column.
  if (genInfo == nullptr) throw ECurvesError(kUnassignedObjectMessage);
  tables::TColumn* point = AddColumn(
      0, std::make_unique<tables::TFixedColumnFormatter>(), std::make_unique<tables::TFixedColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorCSCurves>(cpiId, -1, std::string()), runtime::TranslateUiText("Point"));
  point->SearchData().SearchDataType = tables::sdtInteger;
  const std::pair<TCSCurvesPropIndex, TLineVariableMode> geometry[] = {
      {cpiLength, lvmLength}, {cpiAngle, lvmAngle}, {cpiX, lvmX}, {cpiY, lvmY}, {cpiZ, lvmZ}};
  for (const auto& [propIndex, mode] : geometry) {
    // Each column gets a fresh state, because the line variable mode decides both the unit and the
    // caption of the X axis.
    TCsCurveGraphState state(genInfo);
    state.SetLineVariableMode(mode);
    AddColumn(0, std::make_unique<tables::TDefaultColumnFormatter>(),
              std::make_unique<tables::TDefaultColumnUserInterface>(),
              std::make_unique<TColumnDataAdaptorCSCurves>(propIndex, -1, state.GetUnit(XAxis)),
              state.GetAxesDescription(XAxis));
  }
  // The contour type gives the unit of the Y axis, which is the same for the value columns of all
  // steps.
  TCsCurveGraphState quantity(genInfo);
  quantity.CrossSectionCurvesData().ContourType = FData.ContourType;
  const std::string unit = quantity.GetUnit(YAxis);
  // The step names keep their mark-up escaped (the chart's legend shows
  // them as typed).
  for (std::size_t i = 0; i < FData.StepNames.size(); ++i)
    AddColumn(0, std::make_unique<tables::TDefaultColumnFormatter>(),
              std::make_unique<tables::TDefaultColumnUserInterface>(),
              std::make_unique<TColumnDataAdaptorCSCurves>(cpiValue, static_cast<int>(i), unit), FData.StepNames[i]);
}

void TTableDataCSCurves::CreateRows() {
  for (TCrossSectionCurvesTableRowData& row : CreateCrossSectionCurvesRows(FData.CrossSectionGeometries))
    SubTable(0).AddOwnedRow(std::make_unique<TCrossSectionCurvesTableRowData>(std::move(row)));
}

}  // namespace vrk::curves
