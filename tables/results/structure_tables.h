#pragma once
// Structure result tables: result quantities of structural elements
// (plates, anchors, geogrids, interfaces and the like) per element, per
// structure node or per structure stress point.
//
// The table data keeps a set of model components and a list of indices
// into the data model's structure list; a fill takes the structures at the
// indices (0 <= index < count; disabled ones only while
// ShowDisabledStructures is set). The rows of one structure form a group
// whose first three lines describe it: the geometry it belongs to, "Element
// <chain>-<id> (<type>)" and its material.
//
// An interface node table whose last quantity moves nodes lists every node
// twice: first at the interface's own nodes (the node number marked " *"),
// then at the nodes of the other side (the wall node marked).

#include <cstdint>
#include <memory>
#include <vector>

#include "model/definitions/data_model_types.h"
#include "tables/results/result_table_data.h"

namespace vrk::model {
class TNode;
class TStressPoint;
}  // namespace vrk::model

namespace vrk::tables {

struct TTableDataStructuresOptions {
  bool UseSmoothing = false;
  bool IgnoreDiscontinuities = false;
};

class TElementColumnDataStructureElementBase : public TElementColumnData {
 public:
  TElementColumnDataStructureElementBase(results::TDataModel* dataModel, model::TModel* model,
                                         model::TStructure* structure, TReportNodePropIndex accentuatedColumn = rpiNone)
      : TElementColumnData(dataModel, model, accentuatedColumn), FStructure(structure) {}
  model::TStructure* Structure() const { return FStructure; }

  std::string AsWideString() const override;
  std::int32_t Color() const override;
  // The structure's node at LocalEnumeration (one-based).
  std::int32_t Number() const override;
  // The node on the other side of that node; 0 when there is none.
  std::int32_t WallNumber() const override;
  std::int32_t ClusterNumber() const override;
  std::int32_t ElementID() const override;
  std::int32_t MatNumber() const override;
  // By structure type, chain, identifier.
  int CompareTo(const TElementColumnData& other) const override;

 protected:
  model::TStructure* FStructure;
};

// One row per structure: each description line ends in " (El. <id>)".
class TElementColumnDataStructureElement : public TElementColumnDataStructureElementBase {
 public:
  using TElementColumnDataStructureElementBase::TElementColumnDataStructureElementBase;
  std::string AsWideString() const override;
};

class TElementColumnDataStructureElementNode : public TElementColumnDataStructureElementBase {
 public:
  // "node" is where the row's values are read (a node of the other side
  // in the second half of an interface table).
  TElementColumnDataStructureElementNode(results::TDataModel* dataModel, model::TModel* model,
                                         model::TStructure* structure, model::TNode* node,
                                         TReportNodePropIndex accentuatedColumn)
      : TElementColumnDataStructureElementBase(dataModel, model, structure, accentuatedColumn), FNode(node) {}
  model::TNode* Node() const { return FNode; }

 private:
  model::TNode* FNode;
};

class TElementColumnDataStructureElementStressPoint : public TElementColumnDataStructureElementBase {
 public:
  TElementColumnDataStructureElementStressPoint(results::TDataModel* dataModel, model::TModel* model,
                                                model::TStructure* structure, model::TStressPoint* stressPoint)
      : TElementColumnDataStructureElementBase(dataModel, model, structure), FStressPoint(stressPoint) {}
  model::TStressPoint* StressPoint() const { return FStressPoint; }

 private:
  model::TStressPoint* FStressPoint;
};

// NaN for a disabled structure or a quantity the result filter hides for
// it (and where the store cannot answer).
class TColumnDataAdaptorReportStructureNode : public TColumnDataAdaptorReport {
 public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;

 protected:
  double DataValue(const TElementColumnData& row) const override;
};

class TColumnDataAdaptorReportStructureStressPoint : public TColumnDataAdaptorReport {
 public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;

 protected:
  double DataValue(const TElementColumnData& row) const override;
  std::string DataText(const TElementColumnData& row) const override;
};

class TTableConstructorReportStructure : public TTableConstructorReport {
 public:
  using TTableConstructorReport::TTableConstructorReport;
  int NrFixedColumns() const { return FNrFixedColums; }

 protected:
  void FillRows() override;
  void AfterFill() override;
  virtual void AddStructureRows(model::TStructure& structure) = 0;
  void AddStructuralElementColumn();
  void AddMaterialColumn();
  void AddNumberColumn() override;
  void AddWallNodeColumn();
  // Referrer result columns (one per admitted quantity).
  void AddReferrerResultColumns(model::TContourType contourType);
  virtual std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const { return nullptr; }
  // The report's quantities, or the total displacement when it has none.
  void AddAllResultColumns();
  model::TStructure* FirstStructure() const;

  int FNrFixedColums = 0;
};

class TTableConstructorReportStructureElement : public TTableConstructorReportStructure {
 public:
  explicit TTableConstructorReportStructureElement(ITableProject& project);

 protected:
  void CreateColumns() override;
  void AddStructureRows(model::TStructure& structure) override;
  std::string GetNumberColumnHeader() const override;
};

class TTableConstructorReportStructureNodes : public TTableConstructorReportStructure {
 public:
  explicit TTableConstructorReportStructureNodes(ITableProject& project);
  results::TSmoothingType SmoothingType() const { return FSmoothingType; }
  void SetSmoothingType(results::TSmoothingType value) { FSmoothingType = value; }

 protected:
  void CreateColumns() override;
  void AddResultColumns(model::TContourType contourType) override { AddReferrerResultColumns(contourType); }
  void AddStructureRows(model::TStructure& structure) override;
  std::string GetNumberColumnHeader() const override;
  std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const override;

 private:
  results::TSmoothingType FSmoothingType = results::stNoSmoothing;
};

class TTableConstructorReportStructureStressPoints : public TTableConstructorReportStructure {
 public:
  explicit TTableConstructorReportStructureStressPoints(ITableProject& project);

 protected:
  void CreateColumns() override;
  void AddResultColumns(model::TContourType contourType) override { AddReferrerResultColumns(contourType); }
  void AddStructureRows(model::TStructure& structure) override;
  std::string GetNumberColumnHeader() const override;
  std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const override;
};

// The table data of structure tables (stored-view kind 12).
class TTableDataStructures : public TTableDataBase {
 public:
  // Without "structureIndices": the structures selected in the project, or
  // else every structure of the components.
  TTableDataStructures(ITableProject& project, const reports::TReportInformation* tableType,
                       model::TModelComponentSet structureTypes, const std::vector<std::int32_t>* structureIndices,
                       const TTableDataStructuresOptions& options = {});
  // The empty table data a stored view is read into.
  explicit TTableDataStructures(ITableProject& project);

  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }
  const std::vector<std::int32_t>& StructureIndices() const { return FStructureIndices; }
  bool ShowDisabledStructures() const { return FShowDisabledStructures; }
  void SetShowDisabledStructures(bool value) { FShowDisabledStructures = value; }
  bool IgnoreDiscontinuities() const { return FIgnoreDiscontinuities; }
  void SetIgnoreDiscontinuities(bool value) { FIgnoreDiscontinuities = value; }
  // The structures of the last fill.
  const std::vector<model::TStructure*>& StructureList() const { return FStructureList; }

  model::TStructureTypeSet GetStructureTypes() const override;
  model::TTableDataType GetDisplayTypeForPointKind(model::TNSPMPType pointKind) const override;
  std::unique_ptr<TTableConstructorReport> Build(TTableManager& manager, const TTableProgress& progress) override;

  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;

 protected:
  // The captions of the components, joined by ", ".
  std::string StructureKinds() const;

 private:
  void UpdateElementType();
  void RebuildStructureList();

  bool FShowDisabledStructures = false;
  bool FIgnoreDiscontinuities = false;
  std::vector<std::int32_t> FStructureIndices;
  model::TModelComponentSet FStructureTypes;
  std::vector<model::TStructure*> FStructureList;
};

}  // namespace vrk::tables
