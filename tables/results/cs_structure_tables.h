#pragma once
// Cross-section structure tables: the points where one cross section cuts
// chosen structures (results/crosssections/cross_section_structure.h),
// shown in the "Table of results" view.
//
// TTableDataCSStructures is a structure table (structure_tables.h: the
// model components and the structures' global numbers) with a section of
// its own, defined by its points. Every fill cuts the data model's
// structures with a fresh section in structure mode and lists, for each cut
// structure among the recorded numbers that is enabled, one row per cut
// point in the section's order: the structure's description, the point's
// number along the cut (1, 2, ...) and, for every quantity of the report in
// report order, the value the cut holds there (NaN where the quantity has
// no value at structure nodes). Any report is kept as it is, plot reports
// included: the view offers the catalogue's plot reports for it.
//
// Stored form: that of the structure tables, then "CSPoints" ("CSType",
// "Point1" to "Point3", "IsInfinite"; a missing "IsInfinite" reads as a
// finite section, a missing "CSPoints" keeps the section it has). Main
// thread only, as every result table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "results/crosssections/cross_section_points.h"
#include "tables/results/structure_tables.h"

namespace vrk::results {
class TBaseCrossSection;
class TCrossSectionStructure;
}  // namespace vrk::results

namespace vrk::tables {

enum TCSStructurePointPropIndex : std::uint8_t { cssiNone, cssiX, cssiY, cssiZ, cssiData };

// One row: cut point LocalEnumeration (one-based) of a cut structure; the
// structure's description is that of the structure element tables.
class TElementColumnDataCSStructures : public TElementColumnDataStructureElement {
 public:
  TElementColumnDataCSStructures(results::TDataModel* dataModel, model::TModel* model,
                                 const results::TCrossSectionStructure* csStructure);
  const results::TCrossSectionStructure* CSStructure() const { return FCSStructure; }

 private:
  const results::TCrossSectionStructure* FCSStructure;
};

// A coordinate of the row's cut point, or its value of the column's
// quantity (cssiData); NaN for a point the cut does not have. Rows of one
// structure form a group (as in every structure table).
class TColumnDataAdaptorCSStructurePoint : public TColumnDataAdaptorReport {
 public:
  TColumnDataAdaptorCSStructurePoint(TCSStructurePointPropIndex kind, results::TDataModel* dataModel);
  TCSStructurePointPropIndex CSStructurePointPropIndex() const { return FCSStructurePointPropIndex; }

 protected:
  double DataValue(const TElementColumnData& row) const override;

 private:
  TCSStructurePointPropIndex FCSStructurePointPropIndex;
};

// The columns and rows over a section's cut structures.
class TTableConstructorCSStructure : public TTableConstructorReport {
 public:
  explicit TTableConstructorCSStructure(ITableProject& project);
  ~TTableConstructorCSStructure() override;

  // The cut section and the cut structures (of that section) that form the
  // rows; both are kept as long as the constructor (and so its rows) lives.
  void TakeCrossSection(std::unique_ptr<results::TBaseCrossSection> section,
                        std::vector<const results::TCrossSectionStructure*> cuts);
  const std::vector<const results::TCrossSectionStructure*>& CSStructureList() const { return FCSStructureList; }

 protected:
  void SetCaption() override;
  void CreateColumns() override;
  void FillRows() override;

 private:
  std::unique_ptr<results::TBaseCrossSection> FCrossSection;
  std::vector<const results::TCrossSectionStructure*> FCSStructureList;
};

// The table data of cross-section structure tables (stored-view kind 33).
class TTableDataCSStructures : public TTableDataStructures {
 public:
  // "tableType" null: an empty table (no structures, section 0, a
  // horizontal section at height 0), as a stored view is read into.
  TTableDataCSStructures(ITableProject& project, const reports::TReportInformation* tableType = nullptr,
                         model::TModelComponentSet structureTypes = {},
                         const std::vector<std::int32_t>& structureIndices = {}, int crossSectionNumber = 0,
                         const results::TCrossSectionPoints& crossSectionPoints = {});
  ~TTableDataCSStructures() override;

  // Any report is kept as it is (plot reports included).
  const reports::TReportInformation* GetTableReport(const reports::TReportInformation& report) const override;
  bool IsCrossection() const override { return true; }
  // Cut points, whatever the report's point kind.
  model::TTableDataType GetDisplayTypeForPointKind(model::TNSPMPType) const override { return model::tdStructureNodes; }
  model::TCrossSectionType CrossSectionType() const override;
  results::TBaseCrossSection* CrossSectionData() const { return FCrossSectionData.get(); }
  results::TCrossSectionPoints CrossSectionPoints() const;

  // "<call type>, <structure kinds> cross section, [<phase and step>, ]
  // <quantity>".
  std::string GetCaption() const;
  std::unique_ptr<TTableConstructorReport> Build(TTableManager& manager, const TTableProgress& progress) override;

  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;

 private:
  void CreateSection(int crossSectionNumber, const results::TCrossSectionPoints& points);

  // The definition (number, letter, points); every fill cuts a section of
  // its own, which its constructor keeps.
  std::unique_ptr<results::TBaseCrossSection> FCrossSectionData;
};

}  // namespace vrk::tables
