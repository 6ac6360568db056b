/*
 * Applies a structure view's menu rules to a TMenuState and builds the curve pop-ups and the
 * status bar text as plain values. AdjustStructureMenus runs its groups of rules one after another
 * on the same menu state, so where two groups touch an item the later one decides. The pop-up
 * builders return a new TCurvePopup per call and keep nothing between picks. Their captions are
 * translated first and filled with numbers afterwards, so a translation has to keep the
 * placeholders in the same order.
 */
#include "views/structure_view_menus.h"

#include <cmath>
#include <cstdio>

#include "model/definitions/data_model_texts.h"
#include "model/definitions/model_components.h"
#include "model/structures/structure.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::views {

namespace {

void HideStructureItems(TMenuState& menus, std::initializer_list<const char*> names) {
  for (const char* name : names) menus.Hide(name);
}

// The soil-only items of a structure view, and what its cross-section
// curves need.
void AdjustForStructureView(TMenuState& menus) {
  menus["mnuLegend"].Enabled = false;
  HideStructureItems(
      menus, {"mnuCrossSection", "mnuFreeCrossSection", "mnuHorizontalCrossSection", "mnuDisplayElementContours",
              "mnuDisplayElementDeformationContours", "mnuMaterials", "mnuDisplayChainNumbers"});
  for (const char* name :
       {"mnuDisplayElementNumbers", "mnuDisplayMaterialSetNumbers", "mnuDisplayStructureMaterialSetNumbers",
        "mnuDisplayGroupClusters", "mnuDisplayClusterNumbers", "mnuClusterSubclusterNumbers"})
    menus[name].Visible = false;
  menus.Show("mnuCSCurve");
}

// An empty set, or one with none of the kinds listed here, gives false; a 3D view of such
// structures then skips AdjustForStructureView.
bool HasLineComponent(model::TModelComponentSet types) {
  for (model::TModelComponentType type :
       {model::esBeam, model::esEmbeddedPile, model::esVolumePile, model::esNodeToNodeAnchor, model::esAnchorGroutBody,
        model::esEmbeddedPileRow})
    if (types.Contains(type)) return true;
  return false;
}

}  // namespace

// Changes the given menus in place. Items that no branch touches keep the state they came in with,
// so the outcome also depends on what the caller set before.
bool AdjustStructureMenus(TMenuState& menus, const TStructureMenuContext& c) {
  // The current view.
  HideStructureItems(menus,
                     {"mnuCrossSectionHeight", "mnuCrossSectionPoints", "mnuLineCrossSection", "mnuShowWholeStructures",
                      "mnuShowStructureonCrossSection", "mnuClusterSubclusterNumbers", "mnuForces", "mnuStresses",
                      "mnuMainStresses", "mnuConnectionAxes", "mnuCrosssectionStructures"});
  // The structures' local axes belong to a structure view, which draws
  // them only with some quantities: with the others the entry would do
  // nothing.
  menus.Show("mnuStructureAxes");
  menus["mnuStructureAxes"].Enabled = c.LocalAxesDrawn;
  menus["mnuIgnoreDiscontinuities"].Caption = c.IgnoreDiscontinuities ? "checked" : "unchecked";
  // The dimension.
  if (c.Is3D) {
    HideStructureItems(menus, {"mnuDistanceMeasurement", "mnuDisplayPhreaticLevel", "mnuDisplayFrostLine",
                               "mnuDisplayClusterNumbers", "mnuClusterSubclusterNumbers", "mnuCSCurve"});
    // This has to follow the 3D list above, which hides mnuCSCurve: AdjustForStructureView shows
    // it again for line structures. In the other order the curve item would stay hidden.
    if (HasLineComponent(c.StructureTypes)) AdjustForStructureView(menus);
  } else {
    HideStructureItems(menus, {"mnuCrossSection", "mnuFreeCrossSection", "mnuHorizontalCrossSection",
                               "mnuDistanceMeasurement", "mnuDisplayPhreaticLevel", "mnuDisplayFrostLine",
                               "mnuDisplayClusterNumbers", "mnuClusterSubclusterNumbers"});
    // In 2D the adjustment does not depend on the structure kinds.
    AdjustForStructureView(menus);
  }
  // The kind of call.
  const bool interfaces = model::ComponentsToStructureTypes(c.Is3D, c.StructureTypes).Contains(model::fsInterface);
  // Views of results offer one of the two items, forces or interface stresses, and the other is
  // hidden; mesh, preview and point selection views offer neither. A call type that falls to the
  // default leaves both as they were.
  switch (c.CallType) {
    case model::TCallType::CalculationResults:
    case model::TCallType::PreviewIntermediateResults:
      if (interfaces) {
        menus.Hide("mnuMainForces");
        menus.Show("mnuMainInterfaceStresses");
      } else {
        menus.Show("mnuMainForces");
        menus.Hide("mnuMainInterfaceStresses");
      }
      break;
    case model::TCallType::GeneratedMesh:
    case model::TCallType::GeneratedMeshQOV2D:
    case model::TCallType::Preview:
      HideStructureItems(menus, {"mnuMainForces", "mnuMainInterfaceStresses"});
      menus["mnuDeformations"].Visible = false;
      break;
    // Differs from the mesh and preview cases in leaving mnuDeformations as it is.
    case model::TCallType::MeshPointSelection:
      HideStructureItems(menus, {"mnuMainForces", "mnuMainInterfaceStresses"});
      break;
    default: break;
  }
  // The plot type.
  menus["mnuScanLine"].Enabled = c.CanDisplayScanline;
  return c.CanDisplayScanline;
}

// The pointers in the list must not be null, since they are dereferenced without a test.
TCurvePopup StructureCurvePopupForNode(int nodeNumber, const std::vector<const model::TStructure*>& structuresUsingNode,
                                       model::TModelComponentSet shownTypes, bool canChart) {
  TCurvePopup popup;
  for (const model::TStructure* structure : structuresUsingNode) {
    const model::TModelComponentType component = structure->GetElementType();
    // The range test stands first so that Contains is not asked about a component above 63; such a
    // structure gets no sub-item.
    if (static_cast<int>(component) > 63 || !shownTypes.Contains(component)) continue;
    const model::TStructureType type = structure->StructureType();
    // The ID and the type number travel beside the text, so the structure can be identified
    // without parsing a translated caption.
    popup.SubItems.push_back({runtime::Format(runtime::TranslateUiText("Node %d of %s %d"),
                                              {nodeNumber, model::StructureTypeCaptions()[type], structure->ID()}),
                              structure->ID(), static_cast<int>(type)});
  }
  popup.UseInCurvesVisible = !structuresUsingNode.empty();
  popup.CreateChartVisible = popup.UseInCurvesVisible && canChart && !popup.SubItems.empty();
  return popup;
}

// Unlike the node version this applies no filter by shown kinds: a structure that is not null
// gives exactly one sub-item, and null gives a popup with nothing added.
TCurvePopup StructureCurvePopupForStressPoint(int stressPointNumber, const model::TStructure* structure,
                                              bool canChart) {
  TCurvePopup popup;
  if (structure == nullptr) return popup;
  const model::TStructureType type = structure->StructureType();
  popup.UseInCurvesVisible = true;
  popup.CreateChartVisible = canChart;
  popup.SubItems.push_back({runtime::Format(runtime::TranslateUiText("Stress point %d of %s %d"),
                                            {stressPointNumber, model::StructureTypeCaptions()[type], structure->ID()}),
                            structure->ID(), static_cast<int>(type)});
  return popup;
}

std::string StatusBarCoordinates(const geometry::TVrkPointRec& p, char decimalSeparator) {
  // With ',' as separator 1234.5678 becomes "1234,568" and 25000000000 becomes "2,500000000E+10".
  // Infinity and NaN fail the isfinite test and go through the fixed format, which prints them as
  // words.
  const auto number = [decimalSeparator](double value) {
    // Fixed notation is used for finite values below 1e10 in size, so the longest such text is 16
    // characters and fits easily.
    char text[64];
    // Ten significant digits: a larger integer part goes scientific.
    if (std::isfinite(value) && std::fabs(value) >= 1e10)
      std::snprintf(text, sizeof text, "%.9E", value);
    else
      std::snprintf(text, sizeof text, "%.3f", value);
    std::string result = text;
    for (char& c : result)
      if (c == '.') c = decimalSeparator;
    return result;
  };
  return "(" + number(p.X) + " " + number(p.Y) + " " + number(p.Z) + ")";
}

}  // namespace vrk::views
