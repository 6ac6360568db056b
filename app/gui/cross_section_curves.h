#pragma once
// Cross-section curves in the program: "Cross section curves" of a line
// cross-section view asks for the steps ("Select steps for curves") and
// opens a cross-section curves view (curves/gui/form_cs_curves.h) of the
// quantity the section shows, one curve per chosen step. While the steps
// are computed the project moves to each of them without telling its
// views, and goes back to its step afterwards, also when computing fails.
//
// CreateCrossSectionCurvesView opens the view for any connection data
// (the soil of a section, the structures of a structure view, centre
// lines); InstallCrossSectionCurvesViews lets stored views of kind 40 find
// their project and cut their section again.

#include <memory>
#include <string>

#include "curves/crosssection/center_lines_cs_curve_connection.h"
#include "curves/crosssection/cs_curve_connection.h"
#include "model/definitions/contour_type.h"

namespace vrk::views::gui {
class TFrmVisualization;
class TFrmVisualizationCrossSection;
class TFrmVisualizationStructures;
class TFrmVisualizationStructuralForces;
class TFrmVisualizationStructuralForcesCrossSection;
}  // namespace vrk::views::gui

namespace vrk::app {
class TOutputProjectManager;
class TProjectViews;
}  // namespace vrk::app

namespace vrk::app::gui {

// The factory "factory" with the project kept at its step: the project
// moves without telling its views while it runs and comes back (its views
// re-initialised once when it had moved), also when the factory raises.
curves::TCrossSectionCurveDataFactory KeepProjectStep(TOutputProjectManager& project,
                                                      curves::TCrossSectionCurveDataFactory factory);

// The connection of a soil line section of "project" (result menus
// "&Deformations" and "&Stresses").
std::unique_ptr<curves::TCsCurvesConnectionData> CreateSoilCsCurvesConnection(
    TOutputProjectManager& project, const curves::TCsCurvesSoilSection& section);

// Asks for the steps; none chosen frees "connection" and gives false.
// Otherwise the connection's result menus are copied from "source"'s main
// menu (unless it holds copies already) and a view of "contourType" opens
// in "owner"'s view list and becomes the active one.
bool CreateCrossSectionCurvesView(views::gui::TFrmVisualization& source, TProjectViews& owner,
                                  std::unique_ptr<curves::TCsCurvesConnectionData> connection,
                                  model::TContourType contourType);

// Offers the entry on "form" when the project keeps charts (a section of
// structural forces: the curves of its centre lines).
void AttachCrossSectionCurves(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner);

// "Cross section curves" of a structural-forces view: the force shown
// along each of the view's centre lines, one curve per chosen step, made on
// copies of the lines (curves::TCenterLinesCsCurvesConnectionData) in a
// cross-section curves view titled "title" (CreateCrossSectionCurvesView).
// Nothing without lines or when no step is chosen.
void CreateCenterLinesCsCurves(views::gui::TFrmVisualization& view,
                               const results::TStructuralForcesCenterLinesList& centerLines,
                               model::TContourType contourType, const std::string& title, TProjectViews& owner);
// The connection of "centerLines" in "project": the result menu
// "mnuMainForces", the project kept at its step (KeepProjectStep) and moved
// to each step without telling its views (a step whose results cannot be
// loaded raises).
std::unique_ptr<curves::TCenterLinesCsCurvesConnectionData> NewCenterLinesCsCurvesData(
    TOutputProjectManager& project, const results::TStructuralForcesCenterLinesList& centerLines);
// Offers "Cross section curves" on a structural-forces view when the
// project keeps charts.
void AttachCenterLinesCsCurves(views::gui::TFrmVisualizationStructuralForces& form, TProjectViews& owner);
// "Cross section curves" of a structure view: the quantity at the nodes of
// the structures it shows (those visible when the curves are asked for),
// one curve path per structure, grouped by the plane a structure lies in;
// of a view of structures along a section: the quantity at the cut points
// of the structures it shows, along the section cut anew at every step
// (TVisualizationCSStructures::CreateCrossSectionDataFactory), the chart
// named after the view ("Cross section structures A-A*"). Result menus
// "&Deformations", "F&orces" and "Interface &stresses".
void AttachStructureCrossSectionCurves(views::gui::TFrmVisualizationStructures& form, TProjectViews& owner);

// The view kind and the services of stored views; called once at start-up.
void InstallCrossSectionCurvesViews();

}  // namespace vrk::app::gui
