#pragma once
// The load tables of the current step, node by node: "Load information"
// (point, line and surface loads), "Prescribed displacement information",
// "Moving load information" and "Water load information".
//
// A row is one node of one load structure with the node-forces record of
// that node; its ID numbers the rows of a table (the water loads give all
// rows of one structure one ID, so a structure forms one group). Column
// kinds (TLoadInfoPropIndex) read the row's coordinates or a vector of the
// forces record; Z components and the 3D moments exist only in 3D.

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/point.h"
#include "model/structures/structure_forces.h"
#include "tables/model/model_table_data.h"
#include "tables/results/element_column_data.h"

namespace vrk::model {
class TNode;
class TStructure;
}  // namespace vrk::model

namespace vrk::tables {

enum TLoadInfoPropIndex : std::uint8_t {
  lipiNone,
  lipiID,
  lipiLocalNumber,
  lipiNodeNumber,
  lipiColor,
  lipiCoordX,
  lipiCoordY,
  lipiCoordZ,
  lipiPointLoadX,
  lipiPointLoadY,
  lipiPointLoadZ,
  lipiLineLoadX,
  lipiLineLoadY,
  lipiLineLoadZ,
  lipiDistributedLoadX,
  lipiDistributedLoadY,
  lipiDistributedLoadZ,
  lipiAppliedPointLoadX,
  lipiAppliedPointLoadY,
  lipiAppliedPointLoadZ,
  lipiAppliedLineLoadX,
  lipiAppliedLineLoadY,
  lipiAppliedLineLoadZ,
  lipiAppliedDistributedLoadX,
  lipiAppliedDistributedLoadY,
  lipiAppliedDistributedLoadZ,
  lipiDynamicPointLoadX,
  lipiDynamicPointLoadY,
  lipiDynamicPointLoadZ,
  lipiDynamicLineLoadX,
  lipiDynamicLineLoadY,
  lipiDynamicLineLoadZ,
  lipiDynamicDistributedLoadX,
  lipiDynamicDistributedLoadY,
  lipiDynamicDistributedLoadZ,
  lipiPrescrDispLoadX,
  lipiPrescrDispLoadY,
  lipiPrescrDispLoadZ,
  lipiReactionForceX,
  lipiReactionForceY,
  lipiReactionForceZ,
  lipiWaterLoadX,
  lipiWaterLoadY,
  lipiWaterLoadZ,
  lipiLoadOriginalX,
  lipiLoadOriginalY,
  lipiLoadOriginalZ,
  lipiMovedLoadX,
  lipiMovedLoadY,
  lipiMovedLoadZ,
  lipiLineLoadOriginalStartX,
  lipiLineLoadOriginalStartY,
  lipiLineLoadOriginalStartZ,
  lipiLineLoadOriginalEndX,
  lipiLineLoadOriginalEndY,
  lipiLineLoadOriginalEndZ,
  lipiMovedLineLoadStartX,
  lipiMovedLineLoadStartY,
  lipiMovedLineLoadStartZ,
  lipiMovedLineLoadEndX,
  lipiMovedLineLoadEndY,
  lipiMovedLineLoadEndZ,
  lipiLineLoadStartX,
  lipiLineLoadStartY,
  lipiLineLoadStartZ,
  lipiLineLoadEndX,
  lipiLineLoadEndY,
  lipiLineLoadEndZ,
  lipiAppliedLineLoadStartX,
  lipiAppliedLineLoadStartY,
  lipiAppliedLineLoadStartZ,
  lipiAppliedLineLoadEndX,
  lipiAppliedLineLoadEndY,
  lipiAppliedLineLoadEndZ,
  lipiBendingMoment,
  lipiMomentX,
  lipiMomentY,
  lipiMomentZ,
  lipiAppliedMomentX,
  lipiAppliedMomentY,
  lipiAppliedMomentZ,
  lipiDynamicMomentX,
  lipiDynamicMomentY,
  lipiDynamicMomentZ
};
inline constexpr int kLoadInfoPropIndexCount = 84;

// The header of a kind (translated).
std::string LoadInfoColumnCaption(TLoadInfoPropIndex kind);
// Z components and 3D moments.
bool IsLoadInfoKindOnlyFor3D(TLoadInfoPropIndex kind);

class TElementColumnDataLoadInfo : public TElementColumnData {
 public:
  // The opposite node and forces: the last node and node-forces record of
  // the last structure of this structure's chain.
  TElementColumnDataLoadInfo(results::TDataModel* dataModel, model::TModel* model, const model::TStructure* structure,
                             const model::TStructureForces* forces);

  const model::TStructure* Structure() const { return FStructure; }
  const model::TStructureForces* StructureForces() const { return FStructureForces; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t value) { FID = value; }
  std::int32_t NodeNumber() const { return FNodeNumber; }
  void SetNodeNumber(std::int32_t value) { FNodeNumber = value; }
  const geometry::TVrkPointRec& NodeCoordinates() const { return FNodeCoordinates; }
  void SetNodeCoordinates(const geometry::TVrkPointRec& value) { FNodeCoordinates = value; }
  const model::TNode* OppositeNode() const { return FOppositeNode; }
  const model::TStructureForces* OppositeStructureForces() const { return FOppositeStructureForces; }

  std::string AsWideString() const override;
  std::int32_t Color() const override;
  std::int32_t Number() const override { return FNodeNumber; }
  std::int32_t ClusterNumber() const override { return 0; }
  std::int32_t ElementID() const override { return FID; }
  std::int32_t MatNumber() const override { return 0; }
  int CompareTo(const TElementColumnData& other) const override;

 private:
  const model::TStructure* FStructure;
  const model::TStructureForces* FStructureForces;
  std::int32_t FID = 0;
  std::int32_t FNodeNumber = 0;
  geometry::TVrkPointRec FNodeCoordinates;
  const model::TNode* FOppositeNode = nullptr;
  const model::TStructureForces* FOppositeStructureForces = nullptr;
};

class TColumnDataAdaptorLoadInfo : public TColumnDataAdaptorDouble {
 public:
  explicit TColumnDataAdaptorLoadInfo(TLoadInfoPropIndex kind = lipiNone) : FLoadInfoPropIndex(kind) {}
  TLoadInfoPropIndex LoadInfoPropIndex() const { return FLoadInfoPropIndex; }
  void SetLoadInfoPropIndex(TLoadInfoPropIndex value) { FLoadInfoPropIndex = value; }

  // Rows of one ID.
  bool SameGroup(TColumnItem a, TColumnItem b) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  // Raises runtime::ERuntimeError "Undefined property index" for lipiNone.
  double AsDouble(TColumnItem item) const override;
  std::string AsString(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  // Raises runtime::ERuntimeError "Unexpected property-index: 0" for
  // lipiNone. "geometry" is the data model.
  std::string DataUnit(const void* geometry) const override;

 private:
  bool IsIntegerKind() const;
  TLoadInfoPropIndex FLoadInfoPropIndex;
};

// The ID column: the row's colour, full left and right borders, and the
// rows of one ID framed as a block.
class TLoadInfoColumnFormatter : public TFixedColumnFormatter {
 public:
  TColorValue GetColor() const override;
  TCellBorders GetCellBorders() const override;

 private:
  TColumnDataAdaptorLoadInfo FColorAdaptor{lipiColor};
};

class TBaseLoadTable : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;

 protected:
  // One row per node of the structure, each with its own ID (the last ID
  // plus 1).
  virtual void AddStructureRows(int subTable, const model::TStructure& structure);
  TColumn* AddLoadColumn(int subTable, TLoadInfoPropIndex kind);
  // ID, node, [local number,] X, Y[, Z].
  void AddCommonColumns(int subTable, bool withLocalNumber);
  // The kinds, skipping 3D-only ones in 2D.
  void AddLoadColumns(int subTable, std::initializer_list<TLoadInfoPropIndex> kinds);
  std::unique_ptr<TElementColumnDataLoadInfo> MakeRow(const model::TStructure& structure, int position);
  std::int32_t NextID(int subTable) const;
};

class TTableDataLoads : public TBaseLoadTable {
 public:
  using TBaseLoadTable::TBaseLoadTable;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

class TTableDataDisplacements : public TBaseLoadTable {
 public:
  using TBaseLoadTable::TBaseLoadTable;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

class TMovingLoadsTable : public TBaseLoadTable {
 public:
  using TBaseLoadTable::TBaseLoadTable;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
  // One row: the structure's first node.
  void AddStructureRows(int subTable, const model::TStructure& structure) override;
};

class TTableDataWaterLoads : public TBaseLoadTable {
 public:
  using TBaseLoadTable::TBaseLoadTable;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

}  // namespace vrk::tables
