#pragma once
// "Cross section curves" of a line cross-section view: the steps are chosen
// in "Select steps for curves"; for each of them the project moves to the
// step without telling its views, the section is cut anew and the shown
// quantity evaluated along it; the project then goes back to its step. The
// curves (one per step, named after its phase, or after the phase name and
// the step with "Individual steps") make a new chart of the project's
// charts, which opens in a chart view. While that view is open, "Select
// steps" of its pop-up takes another choice: the steps kept keep their
// curves, only new ones are computed.

#include <memory>
#include <string>

#include "curves/crosssection/center_lines_cs_curve_connection.h"
#include "model/definitions/contour_type.h"

namespace vrk::views::gui {
class TFrmVisualization;
class TFrmVisualizationCrossSection;
class TFrmVisualizationStructuralForces;
class TFrmVisualizationStructuralForcesCrossSection;
}  // namespace vrk::views::gui

namespace vrk::app {
class TOutputProjectManager;
class TProjectViews;
}  // namespace vrk::app

namespace vrk::app::gui {

// Offers the entry on "form" when the project keeps charts (a section of
// structural forces: the curves of its centre lines).
void AttachCrossSectionCurves(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner);

// "Cross section curves" of a structural-forces view: the force shown
// along each of the view's centre lines, one curve per chosen step, made on
// copies of the lines (curves::TCenterLinesCsCurvesConnectionData) and
// shown as a new chart of the project's charts titled "title". Nothing
// without lines or when no step is chosen.
void CreateCenterLinesCsCurves(views::gui::TFrmVisualization& view,
                               const results::TStructuralForcesCenterLinesList& centerLines,
                               model::TContourType contourType, const std::string& title, TProjectViews& owner);
// The connection data of "centerLines" in "project": the result menu
// "mnuMainForces", the step change that moves the project (without telling
// its views; a step whose results cannot be loaded raises).
std::unique_ptr<curves::TCenterLinesCsCurvesConnectionData> NewCenterLinesCsCurvesData(
    TOutputProjectManager& project, const results::TStructuralForcesCenterLinesList& centerLines);
// Offers "Cross section curves" on a structural-forces view when the
// project keeps charts.
void AttachCenterLinesCsCurves(views::gui::TFrmVisualizationStructuralForces& form, TProjectViews& owner);

}  // namespace vrk::app::gui
