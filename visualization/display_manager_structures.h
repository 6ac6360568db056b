#pragma once
// The display state of structure result views (TDisplayManagerStructures)
// and of structure results along a cross section
// (TDisplayManagerCSStructures): which report a new view starts with and
// which reports suit the view's model components, the plot types each
// displayed quantity offers with the one a new view takes, the default
// scale groups, and the flag manager of structure views.
//
// The plot types come from two tables over the main contour type of the
// displayed report (StructurePlotTypesFor for structure views, with a
// column for views that show surface components, and
// CSStructurePlotTypesFor along cross sections), then a structure view
// adjusts them to the project: no stress-point colouring outside 3D
// projects of kind D, deformed and distribution planes become lines in
// the plane of a 2D project, and 3D surfaces lose what they cannot show.
// Last, the envelopes are offered only where the step holds envelope
// results (FilterPlotTypeSet).
//
// The report catalogue is borrowed and must outlive the manager.

#include <functional>

#include "model/definitions/data_model_types.h"
#include "reports/report_information.h"
#include "visualization/display_manager.h"
#include "visualization/display_manager_model.h"

namespace vrk::visualization {

inline constexpr int kReportTotalDisplacementsID = 41;

// The plot types a table offers for a report, with the one a new view
// takes. Unchanged: the quantity has no row (or, for plates, no row
// without surface components), and the view keeps the set it has.
struct TStructurePlotTypes {
  TPlotTypeSet Types;
  plot::TPlotType Default = plot::ptNone;
  bool Unchanged = false;
};

// The row of the structure views' table for the report's main contour
// type; "surface": the view's components include plates, interfaces or
// geogrids. A report with plastic points offers them alone; no report
// offers nothing.
TStructurePlotTypes StructurePlotTypesFor(const reports::TReportInformation* report, bool surface);
// The same for structure results along a cross section.
TStructurePlotTypes CSStructurePlotTypesFor(const reports::TReportInformation* report);

// The report's scalar contour "index" as its list holds it (ctUndefined
// where it holds none, and for reports that are no images).
model::TContourType ReportScalarContour(const reports::TReportInformation& report, int index);

// Plates, interfaces or geogrids among the components.
bool HasSurfaceComponent(model::TModelComponentSet components);

// The report a structure view of these components shows for "wished":
// "wished" itself when it is made for one of their structure types (read
// through the 3D table, as the catalogue marks 2D plates as plates too),
// else the first alternative along its chain that is, is an image and
// suits the project type and call type (along cross sections only the
// structure types count), else report 41 "Total displacements" (along
// cross sections 235 "Deformed mesh"). Null only when the catalogue lacks
// that last report.
const reports::TReportInformation* SelectAvailableStructureReport(const reports::TReportInformation* wished,
                                                                  model::TModelComponentSet components,
                                                                  const TDisplayManProjectData& projectData,
                                                                  const reports::TReportInformationList& catalogue,
                                                                  bool crossSection);

class TDisplayManagerStructures : public TDisplayManager {
 public:
  // Takes over the display state of "displayManager" (null: none). A view
  // opened from "Deformed mesh" shows "Total displacements" after a
  // calculation (call types 5 and 11) and "Connectivity plot" otherwise;
  // any other report is made available for the components
  // (SelectAvailableStructureReport). Then the plot types are chosen.
  TDisplayManagerStructures(const TDisplayManager* displayManager, const TDisplayManProjectData& projectData,
                            const reports::TReportInformationList& catalogue, model::TModelComponentSet components);

  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }
  void SetStructureTypes(model::TModelComponentSet value) { FStructureTypes = value; }
  const reports::TReportInformationList& Catalogue() const { return FCatalogue; }

  // The scale group of the local axes alone.
  virtual TScaleGroupArray GetDefaultScaleGroups() const { return {model::sgLocalAxes}; }
  // The main contour type is a displacement, velocity or acceleration.
  virtual bool IsDisplacement() const;
  // Sets "report" made available for the view's components.
  virtual void SelectAvailableReport(const reports::TReportInformation* report);
  void SetPlotTypes() override;

  // Whether the step's results hold a quantity; the envelopes are offered
  // only where they do. Unset: no envelope is offered.
  std::function<bool(model::TContourType)> ContourTypePresent;
  // "plotTypes" without the two envelope plot types unless the report has
  // three scalar contour types and its second or third is present.
  TPlotTypeSet FilterPlotTypeSet(const TPlotTypeSet& plotTypes) const;

 protected:
  // For the cross-section kind: the report is chosen by the subclass.
  struct TNoReportChoice {};
  TDisplayManagerStructures(const TDisplayManager* displayManager, const TDisplayManProjectData& projectData,
                            const reports::TReportInformationList& catalogue, model::TModelComponentSet components,
                            TNoReportChoice);

 private:
  const reports::TReportInformationList& FCatalogue;
  model::TModelComponentSet FStructureTypes;
};

class TDisplayManagerCSStructures : public TDisplayManagerStructures {
 public:
  // As the structure variant, but "Deformed mesh" stays, the alternatives
  // need only share a structure type and the last resort is "Deformed
  // mesh"; the plot types are chosen by whoever shows the section.
  TDisplayManagerCSStructures(const TDisplayManager* displayManager, const TDisplayManProjectData& projectData,
                              const reports::TReportInformationList& catalogue, model::TModelComponentSet components);

  TScaleGroupArray GetDefaultScaleGroups() const override { return {model::sgConnectivityPlot, model::sgLocalAxes}; }
  // Also the relative displacements of interfaces.
  bool IsDisplacement() const override;
  void SelectAvailableReport(const reports::TReportInformation* report) override;
  void SetPlotTypes() override;
};

}  // namespace vrk::visualization
