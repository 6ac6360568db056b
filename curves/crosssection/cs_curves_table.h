#pragma once
// The table of a chart of cross-section curves: one row per distinct sample
// position of the chart's stored cut, with its number, distance along the
// section, angle, coordinates and one value column per step (curve) of the
// chart; NaN where a step has no sample there. A model table of one
// sub-table "Curve (cross section)".
//
// Positions are the same within 1e-10 per coordinate; a later sample at a
// position overwrites the value of its step (the joint of two segments
// shows the later segment's value). Rows are sorted by distance (equal
// distances in the order the samples were met) and numbered from 0.

#include <cstdint>
#include <string>
#include <vector>

#include "curves/charts/graph_type_state.h"
#include "curves/crosssection/cs_curve_connection.h"
#include "tables/engine/table_columns.h"
#include "tables/model/model_table_data.h"

namespace vrk::curves {

enum TCSCurvesPropIndex : std::uint8_t { cpiNone, cpiId, cpiLength, cpiAngle, cpiX, cpiY, cpiZ, cpiValue };

struct TCrossSectionCurvesTableRowData {
  int Id = 0;
  TCrossSectionCurvePoint Point;
  std::vector<double> Values;  // one per step, NaN where it has no sample
};

// The rows of the table, sorted and numbered (see above).
std::vector<TCrossSectionCurvesTableRowData> CreateCrossSectionCurvesRows(
    const std::vector<TCrossSectionCurveGroups>& geometries);

class TColumnDataAdaptorCSCurves : public tables::TColumnDataAdaptorDouble {
 public:
  TColumnDataAdaptorCSCurves(TCSCurvesPropIndex propIndex, int index, std::string unit)
      : FPropIndex(propIndex), FIndex(index), FUnit(std::move(unit)) {}
  std::string DataUnit(const void*) const override { return FUnit; }
  std::string AsString(tables::TColumnItem item) const override;
  std::int32_t AsInteger(tables::TColumnItem item) const override;
  bool TryAsInteger(tables::TColumnItem item, std::int32_t& value) const override;
  double AsDouble(tables::TColumnItem item) const override;
  int Compare(tables::TColumnItem a, tables::TColumnItem b) const override;
  tables::TSortKeyKind SortKeyKind() const override;

 private:
  TCSCurvesPropIndex FPropIndex;
  int FIndex;
  std::string FUnit;
};

class TTableDataCSCurves : public tables::TTabelDataModel {
 public:
  // "data" must outlive the table (the chart's state).
  TTableDataCSCurves(tables::ITableProject& project, const TCrossSectionCurvesData& data);

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;

 private:
  const TCrossSectionCurvesData& FData;
};

}  // namespace vrk::curves
