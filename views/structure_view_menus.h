#pragma once
// The menu logic of the structure view form, without widgets: which of the
// plot view's items a structure view shows and enables for its dimension,
// kind of call and shown structure kinds (the soil-only items go), the
// curve items of its pop-up menu over a node or stress point of a shown
// structure, and the coordinates text of its status bar.
//
// Items are named as in the plot view forms ("mnuCSCurve",
// "mnuMainForces", ...); see views/model_view_menus.h for TMenuState.

#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "views/model_view_menus.h"

namespace vrk::model {
class TStructure;
}

namespace vrk::views {

// What the adjustments know of a structure view.
struct TStructureMenuContext {
  model::TCallType CallType = model::TCallType::CalculationResults;
  bool Is3D = false;
  // The view's component kinds.
  model::TModelComponentSet StructureTypes;
  bool CanDisplayScanline = false;
  bool IgnoreDiscontinuities = false;
  // The plot draws the structures' local axes with the shown quantity.
  bool LocalAxesDrawn = true;
};

// The names of the items the adjustments touch.
inline constexpr const char* kStructureMenuItems[] = {"mnuCrossSection",
                                                      "mnuFreeCrossSection",
                                                      "mnuHorizontalCrossSection",
                                                      "mnuCrossSectionHeight",
                                                      "mnuCrossSectionPoints",
                                                      "mnuLineCrossSection",
                                                      "mnuShowWholeStructures",
                                                      "mnuShowStructureonCrossSection",
                                                      "mnuClusterSubclusterNumbers",
                                                      "mnuForces",
                                                      "mnuStresses",
                                                      "mnuMainStresses",
                                                      "mnuStructureAxes",
                                                      "mnuConnectionAxes",
                                                      "mnuCrosssectionStructures",
                                                      "mnuDistanceMeasurement",
                                                      "mnuDisplayPhreaticLevel",
                                                      "mnuDisplayFrostLine",
                                                      "mnuDisplayClusterNumbers",
                                                      "mnuCSCurve",
                                                      "mnuLegend",
                                                      "mnuDisplayElementContours",
                                                      "mnuDisplayElementDeformationContours",
                                                      "mnuMaterials",
                                                      "mnuDisplayChainNumbers",
                                                      "mnuDisplayElementNumbers",
                                                      "mnuDisplayMaterialSetNumbers",
                                                      "mnuDisplayStructureMaterialSetNumbers",
                                                      "mnuDisplayGroupClusters",
                                                      "mnuMainForces",
                                                      "mnuMainInterfaceStresses",
                                                      "mnuDeformations",
                                                      "mnuScanLine",
                                                      "mnuIgnoreDiscontinuities"};

// The view's adjustments in their order: the current view, the dimension
// (with the structure-view part for 2D and for 3D views of line
// structures), the kind of call and the plot type. The check state of
// "Ignore discontinuities" comes back as the item's caption "checked" /
// "unchecked". Returns whether the scan-line mode is enabled.
bool AdjustStructureMenus(TMenuState& menus, const TStructureMenuContext& context);

// Over a node: one sub-item "Node %d of %s %d" per structure using the node
// whose component kind the view shows, in the list's order; "Select for
// curves" is hidden when none does.
TCurvePopup StructureCurvePopupForNode(int nodeNumber, const std::vector<const model::TStructure*>& structuresUsingNode,
                                       model::TModelComponentSet shownTypes, bool canChart);
// Over a stress point: the sub-items are made anew for the structure that
// uses it ("Stress point %d of %s %d", its number and type), so that no
// item of an earlier pick names another structure; hidden without one.
TCurvePopup StructureCurvePopupForStressPoint(int stressPointNumber, const model::TStructure* structure, bool canChart);

// "(x y z)": each coordinate in fixed notation with 3 decimals (scientific
// when its integer part needs more than 10 digits), with the decimal
// separator given.
std::string StatusBarCoordinates(const geometry::TVrkPointRec& p, char decimalSeparator);

}  // namespace vrk::views
