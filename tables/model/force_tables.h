#pragma once
// The model table "Forces" of a free-body force diagram: "Force data", one
// line per force on the region (gravity, soil stress and water pressure on
// the straight sides, line loads, prescribed displacements, structures)
// with its share of the total and a closing "Total" line that sorting
// leaves last; and "Stress data", one line per node of every side with the
// water pressure and soil stresses there.

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/point.h"
#include "tables/model/model_table_data.h"

namespace vrk::visualization {
class TForceData;
class TSFSide;
}  // namespace vrk::visualization

namespace vrk::tables {

enum TForceType : std::uint8_t {
  ftGravity,
  ftLineLoad,
  ftPrescribeDisplacement,
  ftPointLoad,
  ftN2NAnchor,
  ftFixedAnchor,
  ftStructure,
  ftSoilStress,
  ftWaterPressure,
  ftTotal
};
std::string ForceTypeText(TForceType type);

struct TForceContainer {
  std::int32_t Index = 0;  // 0 on the total line
  TForceType ForceType = ftGravity;
  geometry::TVrkPointRec Location;
  geometry::TVrkPointRec Force;
  double M = 0;          // about the region's centre of gravity
  double InternalM = 0;  // the force's own moment
  double PercForceX = 0;
  double PercForceY = 0;
  double PercForceZ = 0;
  double PercForce = 0;
  double PercM = 0;
  // M := InternalM + (x - cx) Fy - (y - cy) Fx.
  void CalcM(const geometry::TVrkPointRec& center);
};

struct TSideContainter {
  std::int32_t SideCnt = 0;
  std::int32_t NodeCnt = 0;
  const visualization::TSFSide* Side = nullptr;
};

enum TForcesPropIndex : std::uint8_t {
  fpiNone,
  fpiID,
  fpiNodeID,
  fpiWP,
  fpiNormalSoilStress,
  fpiShearSoilStress,
  fpiShearSoilStressT,
  fpiLocX,
  fpiLocY,
  fpiLocZ,
  fpiFX,
  fpiFY,
  fpiFZ,
  fpiFTot,
  fpiM,
  fpipFX,
  fpipFY,
  fpipFZ,
  fpipFTot,
  fpipM,
  fpiFType
};

class TColumnDataAdaptorForce : public TColumnDataAdaptorDouble {
 public:
  TColumnDataAdaptorForce(TForcesPropIndex kind, bool axisymmetric) : FKind(kind), FAxisymmetric(axisymmetric) {}
  static std::string Header(TForcesPropIndex kind);
  double AsDouble(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  std::string AsString(TColumnItem item) const override;
  std::string DataUnit(const void* geometry) const override;
  int Compare(TColumnItem a, TColumnItem b) const override;
  TSortKeyKind SortKeyKind() const override;

 private:
  TForcesPropIndex FKind;
  bool FAxisymmetric;
};

class TColumnDataAdaptorForceStress : public TColumnDataAdaptorDouble {
 public:
  explicit TColumnDataAdaptorForceStress(TForcesPropIndex kind) : FKind(kind) {}
  static std::string Header(TForcesPropIndex kind);
  double AsDouble(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  std::string AsString(TColumnItem item) const override;
  std::string DataUnit(const void* geometry) const override;
  int Compare(TColumnItem a, TColumnItem b) const override;
  TSortKeyKind SortKeyKind() const override;

 private:
  TForcesPropIndex FKind;
};

// The last line (the total) bold and framed; the line above it closed by
// a full bottom border.
class TForceColumnFormatter : public TDefaultColumnFormatter {
 public:
  explicit TForceColumnFormatter(int nrRows) : FNrRows(nrRows) {}
  int NrRows() const { return FNrRows; }
  TCellBorders GetCellBorders() const override;
  TTableFont GetFont() const override;

 private:
  int FNrRows;
};

class TTableDataForceStress : public TTabelDataModel {
 public:
  // "forceData" (not owned) outlives the table.
  TTableDataForceStress(ITableProject& project, const visualization::TForceData& forceData)
      : TTabelDataModel(project), FForceData(forceData) {}

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;

 private:
  // The force lines, worked out before the columns (the formatter needs
  // their number).
  void BuildForceRows();
  const visualization::TForceData& FForceData;
  std::vector<std::unique_ptr<TForceContainer>> FForceRows;
  bool FForceRowsBuilt = false;
};

}  // namespace vrk::tables
