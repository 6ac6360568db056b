#pragma once
// The display state of cross-section views: the model view's display state
// with the rules of cross sections. It decides which report a section can
// show (a report offered in some plane or 2D section, else the first such
// report along its alternatives for the call type, else "Deformed mesh" for
// calculation results and intermediate results or "Connectivity plot"
// otherwise), which plot types each quantity allows on plane sections and
// on line sections, that element, chain, cluster, material and group
// numbers are off and the section outline on when a view opens, and that
// its flags are the cross-section kind of flags.
//
// A section opened from a view of another kind (or from none) keeps the
// colour scale it is first given: its legend range is locked, so a new
// range reaches the legend only while the legend has no valid one. The
// lock holds while the view shows the report it was opened with; another
// report brings its own range.

#include <functional>

#include "model/definitions/data_model_enums.h"
#include "visualization/display_manager_model.h"
#include "visualization/display_manager_structures.h"

namespace vrk::visualization {

// The report a cross-section view shows when "wished" is asked for (see
// the header); null when "wished" is null or the catalogue lacks the
// fallback report.
const reports::TReportInformation* GetValidCrossSectionDisplayType(const reports::TReportInformation* wished,
                                                                   model::TCallType callType,
                                                                   const reports::TReportInformationList& catalogue);

// The plot types a cross section of kind "sectionType" allows for "report"
// and the preferred one, before the envelope filter and the current plot
// type are applied (see TDisplayManagerCrossSection::SetPlotTypes).
struct TCrossSectionPlotTypes {
  TPlotTypeSet Types;
  plot::TPlotType Preferred = plot::ptNone;
};
TCrossSectionPlotTypes CrossSectionPlotTypesFor(const reports::TReportInformation& report);
// The plot types line sections (2D, 3D line) can draw.
const TPlotTypeSet& LineSectionPlotTypes();

class TDisplayManagerCrossSection : public TDisplayManagerModel {
 public:
  // "template_" is the display state of the view the section is opened
  // from (null for none): its state is taken over, its "Deformed mesh"
  // becomes "Total displacements" for result call types. "sectionType" is
  // the kind of the view's section.
  TDisplayManagerCrossSection(const reports::TReportInformation* displayType, const TDisplayManager* template_,
                              const TDisplayManProjectData& projectData,
                              const reports::TReportInformationList& catalogue, model::TCrossSectionType sectionType);

  model::TCrossSectionType CrossSectionType() const { return FCrossectionType; }
  // Shows the report the section can show for "report" (see the header).
  void SetCrossSectionDisplayType(const reports::TReportInformation* report);
  // The allowed plot types for the displayed report: a plastic-point
  // report only plastic points (another report switches the plastic-point
  // flags off); else the quantity's set and preferred type;
  // line sections turn the distribution plane into the filled and open
  // distributions and keep only what a line can draw; last the envelopes
  // (and ptNone) go unless the report has three scalars of which the
  // second or third has results (ContourPresent).
  void SetPlotTypes() override;
  // Whether the step's results hold the quantity; unset: none does.
  std::function<bool(model::TContourType)> ContourPresent;

 private:
  model::TCrossSectionType FCrossectionType;
  // The report the locked colour scale belongs to: showing another one
  // frees the legend, whose range would not fit the new quantity.
  std::int32_t FLockedReportID = -1;
};

}  // namespace vrk::visualization
