#pragma once
// Cross-section result tables: the values of one cross section of the soil
// mesh (results/crosssections/mesh_cross_section.h), shown in the "Table of
// results" view.
//
// TTableDataCrossSection holds the section (its own, evaluating soil only)
// and a report, which may be a plot report: a fill evaluates the section
// at the current step and lists either
//   - the points of the cut polygons (point form): one row per visible
//     point with the element, its local number 1, 2, ... within the
//     polygon, the global coordinates (no Z in 2D projects) and the
//     section's value of the main quantity, plus the envelope quantities of
//     a plot report with three scalars, each only when the result store
//     holds it; or
//   - the stress points of the cut elements (stress-point form), for a
//     table report that offers stress points: the soil stress-point table
//     restricted to the cut elements, in cut order.
// Plot reports whose main quantity has no value at cut points (principal
// directions and the like) are replaced by the table report the catalogue
// relates to them before the fill.
//
// Every fill cuts a section of its own, which the constructor it hands back
// keeps: the rows of a filled manager stay valid while another fill (a
// report chapter, a row count) runs. Main thread only, as every result
// table.

#include <cstdint>
#include <memory>
#include <string>

#include "model/definitions/contour_type.h"
#include "results/crosssections/cross_section_points.h"
#include "tables/results/soil_tables.h"

namespace vrk::results {
class TBaseCrossSection;
class TCrossSectionSoilElem;
class TCrossSectionSoilElemList;
}  // namespace vrk::results

namespace vrk::tables {

enum TCrossSectionPointPropIndex : std::uint8_t {
  csiNone,
  csiDescription,
  csiNumber,
  csiMaterial,
  csiCluster,
  csiX,
  csiY,
  csiZ,
  csiV1,
  csiV2,
  csiV3,
  csiV4,
  csiV5,
  csiV6,
  csiV7,
  csiV8
};

// One row: point LocalEnumeration (zero-based) of a cut polygon; the
// element's description, colour and numbers are those of the soil tables.
class TElementColumnDataCrossSection : public TElementColumnDataSoilElement {
 public:
  TElementColumnDataCrossSection(results::TDataModel* dataModel, model::TModel* model,
                                 const results::TCrossSectionSoilElem* crossSectionSoilElem);
  const results::TCrossSectionSoilElem* CrossSectionSoilElem() const { return FCrossSectionSoilElem; }

 private:
  const results::TCrossSectionSoilElem* FCrossSectionSoilElem;
};

// What a point-form column shows of a row: identification, the local
// number (LocalEnumeration + 1), a global coordinate, or value k of the
// point (NaN when the evaluation filled fewer values).
class TColumnDataAdaptorCrossSectionPoint : public TColumnDataAdaptorReport {
 public:
  TColumnDataAdaptorCrossSectionPoint(TCrossSectionPointPropIndex kind, results::TDataModel* dataModel);
  TCrossSectionPointPropIndex CrossSectionPointPropIndex() const { return FCrossSectionPointPropIndex; }

 protected:
  double DataValue(const TElementColumnData& row) const override;
  std::string DataText(const TElementColumnData& row) const override;

 private:
  TCrossSectionPointPropIndex FCrossSectionPointPropIndex;
};

// The point form's columns and rows over a section's cut elements.
class TTableConstructorCrossSection : public TTableConstructorReport {
 public:
  explicit TTableConstructorCrossSection(ITableProject& project);
  ~TTableConstructorCrossSection() override;

  // The evaluated section whose cut elements form the rows; kept as long
  // as the constructor (and so its rows) lives.
  void TakeCrossSection(std::unique_ptr<results::TBaseCrossSection> section);
  const results::TCrossSectionSoilElemList* CrossSectionSoilElemList() const { return FCrossSectionSoilElemList; }
  // Rows over cut elements someone else keeps (they must outlive the
  // constructor's rows); replaces a section taken before.
  void SetCrossSectionSoilElemList(const results::TCrossSectionSoilElemList* list);
  void SetTableType(model::TContourType value) { FTableType = value; }
  // The second and third value's quantities; ctUndefined: none.
  void SetEnvelopeTypes(model::TContourType minType, model::TContourType maxType) {
    FMinType = minType;
    FMaxType = maxType;
  }
  std::int32_t StateParameterIndex() const { return FStateParam; }
  void SetStateParameterIndex(std::int32_t value) { FStateParam = value; }

 protected:
  void SetCaption() override;
  void CreateColumns() override;
  void FillRows() override;
  void AfterFill() override;
  TColumn* AddPointColumn(TCrossSectionPointPropIndex kind, const std::string& header, const std::string& unit);

 private:
  model::TContourType FTableType = model::ctUndefined;
  model::TContourType FMinType = model::ctUndefined;
  model::TContourType FMaxType = model::ctUndefined;
  std::unique_ptr<results::TBaseCrossSection> FCrossSection;
  const results::TCrossSectionSoilElemList* FCrossSectionSoilElemList = nullptr;
  std::int32_t FStateParam = 0;
};

// The table data of cross-section tables (stored-view kind 31).
class TTableDataCrossSection : public TTableDataBase {
 public:
  // "tableType" null: an empty table (state parameter 0, section 0, a
  // horizontal section at height 0), as a stored view is read into.
  TTableDataCrossSection(ITableProject& project, const reports::TReportInformation* tableType = nullptr,
                         int crossSectionNumber = 0, std::int32_t stateParameterIndex = 0,
                         const results::TCrossSectionPoints& crossSectionPoints = {});
  ~TTableDataCrossSection() override;

  // Any report is kept as it is (plot reports included).
  const reports::TReportInformation* GetTableReport(const reports::TReportInformation& report) const override;
  bool IsCrossection() const override { return true; }
  model::TStructureTypeSet GetStructureTypes() const override { return model::TStructureTypeSet{model::fsSoil}; }
  // As the soil tables.
  model::TTableDataType GetDisplayTypeForPointKind(model::TNSPMPType pointKind) const override;
  model::TCrossSectionType CrossSectionType() const override;
  results::TBaseCrossSection* CrossSectionData() const { return FCrossSectionData.get(); }
  results::TCrossSectionPoints CrossSectionPoints() const;

  // "<call type>, cross section A-A*, <phase and step>, <quantity>".
  std::string GetDescription() const;
  std::unique_ptr<TTableConstructorReport> Build(TTableManager& manager, const TTableProgress& progress) override;

  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;

 private:
  void CreateSection(int crossSectionNumber, const results::TCrossSectionPoints& points);
  // The main quantity's column text: the state or calculated parameter's
  // name, else the report's description with units.
  std::string QuantityText() const;

  // The definition (number, letter, points); every fill cuts and
  // evaluates a section of its own, which its constructor keeps.
  std::unique_ptr<results::TBaseCrossSection> FCrossSectionData;
};

}  // namespace vrk::tables
