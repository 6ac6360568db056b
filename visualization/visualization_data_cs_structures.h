#pragma once
// The view data of cross-section structure views (view kind 32): a
// structure view (visualization_data_structures.h: shown structures, their
// component kinds, titles, filters) whose structures are shown where one
// cross section cuts them. It owns the section, made in structure mode
// from the section's defining points, draws it with the builder of
// visualization_cs_structures.h in a display state of its own
// (TDisplayManagerCSStructures), sums the discharge through the cut
// interfaces it shows, and stores the section with the view.
//
// Stored form, after what every structure view writes: "CSPoints" holding
// "CSType" (the ordinal, 1 horizontal .. 5 3D line), "Point1" to "Point3"
// (each "X", "Y", "Z"; a missing one reads as 0) and "IsInfinite". A view
// node without "CSPoints" keeps the section it has; one whose "CSType" is
// not 1 to 5 is refused (EVisualizationError naming it), so that the
// stored views list drops it and keeps the others.
//
// The project must be a structure view project whose result data model is
// there (IVisualizationProject::ResultDataModel); it is borrowed and must
// outlive the view data. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "results/crosssections/mesh_cross_section.h"
#include "visualization/open_cross_sections.h"
#include "visualization/visualization_cs_structures.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::visualization {

inline constexpr int kCSStructureViewKind = 32;

class TVisualizationDataCSStructures : public TVisualizationDataStructures, public ICrossSectionLines {
 public:
  // A view of the structures "structureIndices" (global numbers; null: the
  // project's selection) of the kinds "structureTypes" (empty: those
  // selected) along the section "points" with number "crossSectionNumber".
  // Raises std::invalid_argument for a project without result data model
  // and EVisualizationError for a points record of no kind.
  TVisualizationDataCSStructures(IStructureViewProject& project, const TDisplayManager* displayManager,
                                 model::TModelComponentSet structureTypes,
                                 const std::vector<std::int32_t>* structureIndices, int crossSectionNumber,
                                 const results::TCrossSectionPoints& points);
  // An empty view for reading a stored view: no structures, number 0, a
  // horizontal section at height 0.
  explicit TVisualizationDataCSStructures(IVisualizationProject* project);
  ~TVisualizationDataCSStructures() override;

  results::TBaseCrossSection& CrossSectionData() const { return *FCrossSectionData; }
  model::TCrossSectionType CrossSectionType() const { return FCrossSectionData->CrossSectionType(); }
  TVisualizationCSStructures* CSVisualization() const;

  // Moves the section by "fraction" times the mesh diagonal along its
  // normal and builds the view again; a move after which the section cuts
  // none of the shown structures is taken back. False when it was taken
  // back.
  bool MoveCrossSection(double fraction);

  // "<call type>, <structure names> cross section, [<phase and step>, ]
  // <title>".
  std::string GetDescription() const override;
  // The discharge (ctQn integrated along the cut) through the cut
  // interfaces that the view shows, found by their global numbers.
  double CalculateTotalDischarge() override;
  bool CanDisplayScanline() const override { return false; }
  // The section's location in the other views of the project (as a
  // cross-section view's).
  void CrossSectionToPlotData(plot::TPlotData& plotData) const override;

  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;
  void SwitchProjectManager(IVisualizationProject* projectManager) override;

 protected:
  void CreateVisualization() override;
  std::unique_ptr<TVisualizationData> CreateCopy() const override;
  void DoInitialize() override;
  void DoReInitialize() override;

 private:
  std::unique_ptr<results::TBaseCrossSection> NewSection(int number, const results::TCrossSectionPoints& points) const;

  std::unique_ptr<results::TBaseCrossSection> FCrossSectionData;
};

// Registers TVisualizationDataCSStructures as view kind 32 with the
// view-kind registry.
void RegisterCSStructureViewKind();

}  // namespace vrk::visualization
