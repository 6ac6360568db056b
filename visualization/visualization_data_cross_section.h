#pragma once
// The view data of cross-section views (view kind 30): it owns the view's
// cross section (results/crosssections/mesh_cross_section.h) and supplies
// what is particular to cross sections: the builder that draws it (the 2D
// line, 3D line or plane builder of visualization_cross_section.h), its
// display state (TDisplayManagerCrossSection), title and description, the
// hit plane for picking, its stored form, and the cut line other views of
// the project draw for it (ICrossSectionLines).
//
// Stored form, after what every plot view writes: "CSPoints" holding
// "CSType" (the ordinal, 1 horizontal .. 5 3D line), "Point1" to "Point3"
// (each "X", "Y", "Z") and "IsInfinite". The section's number is not
// stored: a stored view gets a number when it is opened. A view node
// without "CSPoints" keeps the section; one whose "CSType" is missing or
// not 1 to 5 cannot be shown and is refused (EVisualizationError naming
// it), so that the stored views list drops it and keeps the others.
//
// The section skips the soil elements the view hides. The project must be
// a model-view project whose result data model is there
// (IVisualizationProject::ResultDataModel); it is borrowed and must
// outlive the view data. Main thread only.

#include <memory>
#include <string>

#include "results/crosssections/mesh_cross_section.h"
#include "visualization/display_manager_cross_section.h"
#include "visualization/open_cross_sections.h"
#include "visualization/visualization_cross_section.h"
#include "visualization/visualization_data_model.h"

namespace vrk::visualization {

inline constexpr int kCrossSectionViewKind = 30;

class TVisualizationDataCrossSection : public TVisualizationDataModel, public ICrossSectionLines {
 public:
  // A view of the section "points" with number "crossSectionNumber"; the
  // display state of "displayManager" (a view the section is opened from;
  // null for none) is taken over. Raises std::invalid_argument for a
  // project without result data model and EVisualizationError for a
  // points record of no kind.
  TVisualizationDataCrossSection(IModelViewProject& project, const TDisplayManager* displayManager,
                                 int crossSectionNumber, const results::TCrossSectionPoints& points);
  // An empty view for reading a stored view: number 0, a horizontal
  // section at height 0.
  explicit TVisualizationDataCrossSection(IVisualizationProject* project);
  ~TVisualizationDataCrossSection() override;

  results::TBaseCrossSection& CrossSectionData() const { return *FCrossSectionData; }
  model::TCrossSectionType CrossSectionType() const { return FCrossSectionData->CrossSectionType(); }
  TDisplayManagerCrossSection& CrossSectionDisplayManager() const;
  // The builder, as the cross-section builders share it.
  TVisualizationCrossSectionBase* CrossSectionVisualization() const;
  // The equivalent force of the builder's last rebuild (none without one).
  TEquivalentForcesRec EquivalentForces() const;

  // "<call type>, cross section A-A*, <phase and step>, <title>", without
  // the phase and step when there is none.
  std::string GetDescription() const override;
  // The base title; with an equivalent force its fourth line names the
  // total discharge (flow quantities) or the force and its position.
  TTitleTextArray DetermineTitleText() override;
  // The three points of the plot data's hit plane by the section's kind.
  void SetHitPlane();
  // The location of the section in another view's plot (see
  // ICrossSectionLines): the plane's polygon, the 2D line between its
  // points, the 3D line longer by 5 % of the mesh diagonal at each end.
  void CrossSectionToPlotData(plot::TPlotData& plotData) const override;

  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;
  void SwitchProjectManager(IVisualizationProject* projectManager) override;
  std::unique_ptr<TVisualizationDataBase> Clone() const override;

 protected:
  // For views of a section in a display state of their own: the display
  // manager comes from "createDisplayManager"; the subclass makes its
  // builder (CreateVisualization) in its constructor.
  TVisualizationDataCrossSection(IModelViewProject& project, const TDisplayManagerFactory& createDisplayManager,
                                 int crossSectionNumber, const results::TCrossSectionPoints& points);
  void CreateVisualization() override;
  std::unique_ptr<TVisualizationData> CreateCopy() const override;
  // A step or unit change: the section forgets its evaluated values.
  void DoReInitialize() override;

 private:
  // The section of "points" over the project's data model; raises for a
  // record of no kind.
  std::unique_ptr<results::TBaseCrossSection> NewSection(int number, const results::TCrossSectionPoints& points,
                                                         bool viewFilter) const;
  void ConnectDisplayManager();
  // A new view of a plane section faces it (horizontal ones from above);
  // "Reset view" gives the usual viewpoint.
  void AimCamera();

  std::unique_ptr<results::TBaseCrossSection> FCrossSectionData;
};

// The colour slot of cross sections drawn in other views.
inline constexpr int kSlotCrossSection = 89;

// Adds the location of "section" to another view's plot in "color": a
// plane section's polygon, a 2D line between its points, a 3D line longer
// by 5 % of the mesh diagonal at each end; each dotted, with the section's
// number.
void AddCrossSectionTrace(const results::TBaseCrossSection& section, plot::TColorValue color,
                          plot::TPlotData& plotData);

// Registers TVisualizationDataCrossSection as view kind 30 with the
// view-kind registry.
void RegisterCrossSectionViewKind();

}  // namespace vrk::visualization
