/*
 * Computes menu states by name in a TMenuState that the caller passes in, in layers that overwrite
 * each other. AdjustModelMenus first hides the items of special views, then applies the kind of
 * call, then the dimension, and last the stress point and scan line items for views that show
 * results. The curve pop-ups are built apart from this, as fresh values from the node or stress
 * point, and share no state with the menus.
 */
#include "views/model_view_menus.h"

#include <string>

#include "model/definitions/data_model_texts.h"
#include "model/structures/structure.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::views {

// Looks up without creating an entry, unlike operator[]; null means that no adjustment has touched
// the item. The pointer refers into the map and stays valid while the entry exists, even when
// others are added.
const TMenuItemState* TMenuState::Find(const std::string& name) const {
  const auto it = FItems.find(name);
  return it == FItems.end() ? nullptr : &it->second;
}

// An item without an entry counts as visible, the same default as a new TMenuItemState.
bool TMenuState::IsVisible(const std::string& name) const {
  const TMenuItemState* item = Find(name);
  return !item || item->Visible;
}

bool TMenuState::IsEnabled(const std::string& name) const {
  const TMenuItemState* item = Find(name);
  return !item || item->Enabled;
}

// Creates the entry when it is missing. A caption or disabled reason set earlier is kept.
void TMenuState::Hide(const std::string& name) {
  TMenuItemState& item = FItems[name];
  item.Visible = false;
  item.Enabled = false;
}

void TMenuState::Show(const std::string& name) {
  TMenuItemState& item = FItems[name];
  item.Visible = true;
  item.Enabled = true;
}

bool IsResultsCallType(model::TCallType callType) {
  return callType == model::TCallType::CalculationResults || callType == model::TCallType::PreviewIntermediateResults;
}

bool IsShownResultsCallType(model::TCallType callType) {
  return IsResultsCallType(callType) || callType == model::TCallType::WaterPreview ||
         callType == model::TCallType::Preview;
}

namespace {

void HideAll(TMenuState& menus, std::initializer_list<const char*> names) {
  for (const char* name : names) menus.Hide(name);
}

// Depends on nothing in the context: these items start hidden for each call, and a view that needs
// one has to show it afterwards.
void AdjustToCurrentView(TMenuState& menus) {
  HideAll(menus,
          {"mnuMainForces", "mnuMainInterfaceStresses", "mnuStructureAxes", "mnuDisplayElementContours", "mnuCSCurve",
           "mnuCrossSectionHeight", "mnuCrossSectionPoints", "mnuShowWholeStructures", "mnuShowStructureonCrossSection",
           "mnuForces", "mnuCrosssectionStructures", "sepCrossSection", "mnuShowEquivalentForces",
           "mnuMoveCrossSectionUp", "mnuMoveCrossSectionDown", "mnuCSOptions", "mnuSoilStructureForcesOptions"});
  // The names count from 1, so the loop includes its upper bound.
  for (int i = 1; i <= kStructuralForceMenuItems; ++i) menus.Hide("mnuStructuralForce" + std::to_string(i));
}

void AdjustToCallType(TMenuState& menus, const TModelMenuContext& c) {
  const std::string elementNumbers = runtime::TranslateUiText("Element numbers");
  switch (c.CallType) {
    case model::TCallType::GeneratedMesh:
      // Only Enabled changes here: without soil the filter stays visible but greyed.
      menus["mnuFilter"].Enabled = c.HasSoil;
      // In 2D the numbers entry gets the plain element caption and the cluster/subcluster entry
      // goes; in 3D both keep their state.
      if (!c.Is3D) {
        menus["mnuDisplayElementNumbers"].Caption = elementNumbers;
        menus.Hide("mnuClusterSubclusterNumbers");
      }
      HideAll(menus, {"mnuDisplayPhreaticLevel", "mnuDisplayFrostLine"});
      break;
    case model::TCallType::GeneratedMeshQOV2D:
      menus["mnuDisplayElementNumbers"].Caption = elementNumbers;
      HideAll(menus, {"mnuDisplayClusterNumbers", "mnuClusterSubclusterNumbers", "mnuDisplayMaterialSetNumbers",
                      "mnuDisplayStructureMaterialSetNumbers", "mnuDisplayGroupClusters", "mnuDisplayFixities",
                      "mnuDisplayHinges", "mnuShowSelectionLabels", "mnuTable", "mnuDisplayElementDeformationContours",
                      "mnuDisplayPhreaticLevel", "mnuDisplayFrostLine"});
      break;
    case model::TCallType::WaterPreview:
    case model::TCallType::Preview: menus["mnuFilter"].Enabled = c.HasSoil; break;
    case model::TCallType::MeshPointSelection:
      menus["mnuFilter"].Enabled = c.HasSoil;
      // This lasts in 2D only, because AdjustToDimension runs later and shows the hinges item
      // again in 3D.
      menus.Hide("mnuDisplayHinges");
      if (c.Is3D) menus.Hide("mnuDisplayFixities");
      HideAll(menus, {"mnuDisplayPhreaticLevel", "mnuDisplayFrostLine"});
      break;
    case model::TCallType::CalculationResults:
    case model::TCallType::PreviewIntermediateResults: {
      TMenuItemState& filter = menus["mnuFilter"];
      filter.Enabled = c.HasSoil;
      // Without soil the filter is greyed in 3D and hidden in 2D; with soil it is visible and
      // enabled in both.
      filter.Visible = filter.Enabled || c.Is3D;
      break;
    }
    // Other kinds of call change nothing at this step.
    default: break;
  }
}

// Show sets both flags, so in 3D these items end up visible and enabled whatever the earlier steps
// decided.
void AdjustToDimension(TMenuState& menus, bool is3D) {
  if (is3D) {
    for (const char* name : {"mnuShrink", "mnuExpand", "mnuExplode", "mnuImplode", "sepShrink", "mnuDisplayHinges"})
      menus.Show(name);
    // A 3D model has no frost line, and its views draw no group numbering:
    // these entries could only sit there doing nothing.
    HideAll(menus, {"mnuDisplayFrostLine", "mnuDisplayGroupClusters"});
  } else {
    menus.Hide("mnuDisplayChainNumbers");
  }
}

}  // namespace

bool AdjustModelMenus(TMenuState& menus, const TModelMenuContext& c) {
  // The order matters: each step may overwrite the one before, so moving the dimension step
  // forward would change the outcome for items that two steps touch, such as "mnuDisplayHinges".
  AdjustToCurrentView(menus);
  AdjustToCallType(menus, c);
  AdjustToDimension(menus, c.Is3D);
  // For the other kinds of call the stress point and scan line items are left as they are, and the
  // result is false.
  if (!IsShownResultsCallType(c.CallType)) return false;
  menus["mnuDisplayStressPointNumbers"].Enabled = c.StressPointsShowable;
  // A 3D model view draws no scan line: the entry could only sit there.
  if (c.Is3D) {
    menus.Hide("mnuScanLine");
    return false;
  }
  TMenuItemState& scanLine = menus["mnuScanLine"];
  scanLine.Enabled = c.CanDisplayScanline;
  // The reason is written only when the entry is disabled; enabling it does not clear a reason
  // left from an earlier call on the same state.
  if (!scanLine.Enabled) scanLine.DisabledReason = ScanLineDisabledReason();
  return c.CanDisplayScanline;
}

std::string ScanLineDisabledReason() {
  return runtime::TranslateUiText(
      "A scan line is drawn on contour lines: choose \"Contour lines\" or \"Coloured contour lines\" as the plot "
      "type.");
}

// A type that is not listed gives false, so a new structure type gets no curve item until it is
// added here.
bool IsCurvePointStructureType(model::TStructureType type) {
  switch (type) {
    case model::fsBeam:
    case model::fsPlate:
    case model::fsPlate2D:
    case model::fsInterface:
    case model::fsGeoGrid:
    case model::fsPointSupport:
    case model::fsEmbeddedPile:
    case model::fsVolumePile:
    case model::fsFixedAnchor:
    case model::fsNodeToNodeAnchor:
    case model::fsAnchorGroutBody:
    case model::fsGeoGrid2D:
    case model::fsEmbeddedPileRow:
    case model::fsRigidBody: return true;
    default: return false;
  }
}

TCurvePopup CurvePopupForNode(int nodeNumber, bool isSoilNode,
                              const std::vector<const model::TStructure*>& structuresUsingNode, bool canChart) {
  TCurvePopup popup;
  // Hidden only when both sources are missing: a soil node without structures still shows the
  // item, and so does a structure node outside the soil.
  popup.UseInCurvesVisible = !(structuresUsingNode.empty() && !isSoilNode);
  popup.CreateChartVisible = canChart;
  // Leaving the list empty makes the items act directly instead of opening a submenu.
  if (structuresUsingNode.empty()) return popup;
  popup.SubItems.push_back({runtime::Format(runtime::TranslateUiText("Node %d of Soil"), {nodeNumber}), -1, 0});
  for (const model::TStructure* structure : structuresUsingNode) {
    const model::TStructureType type = structure->StructureType();
    // Skipped structures still count for the tests above: a node used only by such types gets a
    // submenu with the soil item alone.
    if (!IsCurvePointStructureType(type)) continue;
    // The structure's number goes into Tag and its type into HelpContext, so the chosen item can
    // be told apart without parsing the translated caption.
    popup.SubItems.push_back({runtime::Format(runtime::TranslateUiText("Node %d of %s %d"),
                                              {nodeNumber, model::StructureTypeCaptions()[type], structure->ID()}),
                              structure->ID(), static_cast<int>(type)});
  }
  return popup;
}

// A stress point belongs to no list of structures, so there are no sub-items and the curve item is
// always offered.
TCurvePopup CurvePopupForStressPoint(bool canChart) {
  TCurvePopup popup;
  popup.UseInCurvesVisible = true;
  popup.CreateChartVisible = canChart;
  return popup;
}

}  // namespace vrk::views
