#pragma once
// Soil element result tables: result quantities of the soil mesh per
// element node, stress point, material point or whole element, for the
// soil elements a view selected (none: every active element).
//
// Row objects name their element over three lines ("Clus. c - El. e", the
// material of the cluster, the soil volume the element belongs to); node,
// stress-point and material-point tables read their values when a cell is
// drawn, sorted, filtered or exported; the whole-element table stores them
// at the fill. A quantity whose query raises at an element's first stress
// point (material point, whole element) loses its column; the table keeps
// the others.
//
// The k-th stress point of element e (zero-based index i) is the stress
// point with the identifier i * n + k, n the element's number of stress
// points. Material points carry 64-bit identifiers.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/mesh/soil_element.h"
#include "tables/results/result_table_data.h"

namespace vrk::materials {
class TVrkMaterial;
}

namespace vrk::model {
class TCluster;
class TNode;
class TStressPoint;
}  // namespace vrk::model

namespace vrk::tables {

class TElementColumnDataSoilElement : public TElementColumnData {
 public:
  TElementColumnDataSoilElement(results::TDataModel* dataModel, model::TModel* model, const model::TSoilElem* element,
                                const model::TCluster* cluster, TReportNodePropIndex accentuatedColumn = rpiNone);
  const model::TSoilElem* SoilElement() const { return FSoilElement; }
  const model::TCluster* Cluster() const { return FCluster; }
  // Read when shown, never kept: the materials go with their phase.
  const materials::TVrkMaterial* Material() const;

  std::string AsWideString() const override;
  std::int32_t Color() const override;
  std::int32_t Number() const override;
  std::int32_t ClusterNumber() const override;
  std::int32_t ElementID() const override;
  std::int32_t MatNumber() const override;
  int CompareTo(const TElementColumnData& other) const override;

 private:
  const model::TSoilElem* FSoilElement;
  const model::TCluster* FCluster;
};

class TElementColumnDataSoilElementNode : public TElementColumnDataSoilElement {
 public:
  TElementColumnDataSoilElementNode(results::TDataModel* dataModel, model::TModel* model,
                                    const model::TSoilElem* element, const model::TCluster* cluster,
                                    const model::TNode* node);
  const model::TNode* Node() const { return FNode; }
  std::int32_t Number() const override;

 private:
  const model::TNode* FNode;
};

class TElementColumnDataSoilElementStressPoint : public TElementColumnDataSoilElement {
 public:
  TElementColumnDataSoilElementStressPoint(results::TDataModel* dataModel, model::TModel* model,
                                           const model::TSoilElem* element, const model::TCluster* cluster,
                                           const model::TStressPoint* stressPoint);
  const model::TStressPoint* StressPoint() const { return FStressPoint; }
  std::int32_t Number() const override;

 private:
  const model::TStressPoint* FStressPoint;
};

class TElementColumnDataSoilElementMaterialPoint : public TElementColumnDataSoilElement {
 public:
  TElementColumnDataSoilElementMaterialPoint(results::TDataModel* dataModel, model::TModel* model,
                                             const model::TSoilElem* element, const model::TCluster* cluster,
                                             std::uint64_t materialPoint);
  std::uint64_t MaterialPoint() const { return FMaterialPoint; }
  // The low 32 bits are not the number: the number column reads
  // NumberValue and NumberText.
  std::int32_t Number() const override { return 0; }
  double NumberValue() const override { return static_cast<double>(FMaterialPoint); }
  std::string NumberText() const override { return std::to_string(FMaterialPoint); }

 private:
  std::uint64_t FMaterialPoint;
};

// Result values of the soil rows; NaN where the result filter hides the
// quantity for the row's element.
class TColumnDataAdaptorReportSoilNode : public TColumnDataAdaptorReport {
 public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;

 protected:
  double DataValue(const TElementColumnData& row) const override;
};

class TColumnDataAdaptorReportSoilStresspoint : public TColumnDataAdaptorReport {
 public:
  using TColumnDataAdaptorReport::TColumnDataAdaptorReport;
  // A plastic-point quantity orders by its captions, without case.
  int Compare(TColumnItem a, TColumnItem b) const override;
  TSortKeyKind SortKeyKind() const override;

 protected:
  double DataValue(const TElementColumnData& row) const override;
  std::string DataText(const TElementColumnData& row) const override;
};

class TColumnDataAdaptorReportSoilMaterialpoint : public TColumnDataAdaptorReportSoilStresspoint {
 public:
  using TColumnDataAdaptorReportSoilStresspoint::TColumnDataAdaptorReportSoilStresspoint;

 protected:
  double DataValue(const TElementColumnData& row) const override;
  std::string DataText(const TElementColumnData& row) const override;
};

class TTableConstructorReportSoilElement : public TTableConstructorReport {
 public:
  using TTableConstructorReport::TTableConstructorReport;
  bool Smoothed() const { return FSmoothed; }
  void SetSmoothed(bool value) { FSmoothed = value; }

 protected:
  void FillRows() override;
  void AfterFill() override;
  virtual void AddElementRows(const model::TSoilElem& element, const model::TCluster* cluster) = 0;
  // The identification columns.
  void AddSoilElementColumn();
  void AddMaterialColumn(bool shown);
  void AddClusterColumn();
  void AddNumberColumn() override;
  // Referrer result columns with adaptors made by "makeAdaptor".
  void AddReferrerResultColumns(model::TContourType contourType, bool withStateParameters);
  virtual std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const = 0;
  template <typename TQuery>
  void DropFailingQuantities(TQuery&& query) {
    TTableConstructorReport::DropFailingQuantities(FNrFixedColumns, query);
  }
  int FixedColumns() const { return FNrFixedColumns; }

  int FNrFixedColumns = 0;
  bool FSmoothed = false;
};

class TTableConstructorReportSoilNodes : public TTableConstructorReportSoilElement {
 public:
  explicit TTableConstructorReportSoilNodes(ITableProject& project);

 protected:
  void CreateColumns() override;
  void AddResultColumns(model::TContourType contourType) override { AddReferrerResultColumns(contourType, true); }
  void AddElementRows(const model::TSoilElem& element, const model::TCluster* cluster) override;
  std::string GetNumberColumnHeader() const override;
  std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const override;
};

class TTableConstructorReportSoilStressPoints : public TTableConstructorReportSoilElement {
 public:
  explicit TTableConstructorReportSoilStressPoints(ITableProject& project);

 protected:
  void CreateColumns() override;
  void AddResultColumns(model::TContourType contourType) override { AddReferrerResultColumns(contourType, true); }
  void AddElementRows(const model::TSoilElem& element, const model::TCluster* cluster) override;
  std::string GetNumberColumnHeader() const override;
  std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const override;
};

class TTableConstructorReportSoilMaterialPoints : public TTableConstructorReportSoilElement {
 public:
  explicit TTableConstructorReportSoilMaterialPoints(ITableProject& project);

 protected:
  void CreateColumns() override;
  void AddResultColumns(model::TContourType contourType) override { AddReferrerResultColumns(contourType, false); }
  void AddElementRows(const model::TSoilElem& element, const model::TCluster* cluster) override;
  std::string GetNumberColumnHeader() const override;
  std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const override;
};

class TTableConstructorReportSoilWholeElements : public TTableConstructorReportSoilElement {
 public:
  explicit TTableConstructorReportSoilWholeElements(ITableProject& project);

 protected:
  void CreateColumns() override;
  void AddElementRows(const model::TSoilElem& element, const model::TCluster* cluster) override;
  std::string GetNumberColumnHeader() const override;
  std::unique_ptr<TColumnDataAdaptorReport> MakeDataAdaptor() const override { return nullptr; }

 private:
  bool FTried = false;
};

// The value filters of the Material and Cluster columns of soil rows: the
// soil materials 1 to n with their identifications, each cluster as
// "Cluster <id>".
void FillSoilValueFilters(TTableManager& manager, results::TDataModel* dataModel);

// The table data of soil element tables (stored-view kind 11).
class TTableDataModel : public TTableDataBase {
 public:
  // The elements the table covers; none: every active element.
  TTableDataModel(ITableProject& project, const reports::TReportInformation* tableType = nullptr,
                  const std::vector<const model::TSoilElem*>& soilElements = {});

  const std::vector<model::TSoilElem::TGlobalID>& SoilIds() const { return FSoilIds; }
  model::TStructureTypeSet GetStructureTypes() const override;
  model::TTableDataType GetDisplayTypeForPointKind(model::TNSPMPType pointKind) const override;
  std::unique_ptr<TTableConstructorReport> Build(TTableManager& manager, const TTableProgress& progress) override;
  // Without filling: elements times points per element.
  int GetRowHint() override;

  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;

 private:
  void RefreshSoilElements();
  std::vector<model::TSoilElem::TGlobalID> FSoilIds;
  std::unique_ptr<model::TSoilElemList> FSoilElements;
};

}  // namespace vrk::tables
