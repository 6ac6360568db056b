// The point symbols, arrows and result-grid plots of TVisualizationModel2D.

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <unordered_map>

#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"
#include "plot/plot_types.h"
#include "reports/report_information.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"
#include "visualization/principal_directions.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::visualization {

namespace {

constexpr int kPoints2DSlotNodes = 52;
constexpr int kPoints2DSlotStressPoint3D = 58;
constexpr int kPoints2DSlotDisplacementDirections = 84;
constexpr int kPoints2DSlotDirectionsWater = 104;
constexpr int kPoints2DFlagMaterialsPoints = 3;
constexpr int kPoints2DFlagNodeNumbers = 17;
constexpr int kPoints2DFlagStressPointNumbers = 19;
constexpr int kPoints2DFlagFixities = 10;
constexpr int kPoints2DCentreStressPointElement = 12;
constexpr int kPoints2DFlagInputNodes = 12;
constexpr int kPoints2DFlagInputNodeNumbers = 18;
constexpr int kPoints2DSlotFixations = 19;
constexpr int kPoints2DSlotInputNodes = 95;
constexpr int kPoints2DSlotMohrCoulomb = 54;
constexpr int kPoints2DSlotTensionCutOff = 55;
constexpr int kPoints2DSlotCap = 56;
constexpr int kPoints2DSlotHardening = 57;
constexpr int kPoints2DSlotCapHardening = 135;
constexpr int kPoints2DSlotFailureDirection1 = 143;
constexpr int kPoints2DSlotFailureDirection2 = 144;
constexpr int kPoints2DSlotFailureDirectionBoth = 145;
constexpr int kPoints2DSlotLiquefaction = 146;
constexpr double kPoints2DArrowWidth = 2.0;
constexpr plot::TColorValue kPoints2DWhite = 0xFFFFFF;
const geometry::TVrkPoint kPoints2DNodeNormal{0, 0, 1};
const geometry::TVrkPoint kPoints2DLabelNormal{0, 1, 0};

plot::TSymbolReference NodeReference(const model::TNode& node) {
  plot::TSymbolReference reference;
  reference.Node = &node;
  reference.ID = node.ID();
  return reference;
}

plot::TSymbolReference StressPointReference(const model::TStressPoint& stressPoint) {
  plot::TSymbolReference reference;
  reference.StressPoint = &stressPoint;
  reference.ID = stressPoint.ID();
  return reference;
}

// The X, Y and Z components of a flow quantity; a component quantity is
// its own component in its own axis (ctNone in the other two).
std::array<model::TContourType, 3> FlowComponents(model::TContourType contourType) {
  using model::ctNone;
  switch (contourType) {
    case model::ctFlowField: return {model::ctQx, model::ctQy, model::ctQz};
    case model::ctQEPP: return {model::ctQEPPx, model::ctQEPPy, model::ctQEPPz};
    case model::ctVapourFluxTot: return {model::ctVapourFluxX, model::ctVapourFluxY, model::ctVapourFluxZ};
    case model::ctHydraulicGradientTot:
      return {model::ctHydraulicGradientx, model::ctHydraulicGradienty, model::ctHydraulicGradientz};
    case model::ctQx:
    case model::ctQEPPx:
    case model::ctVapourFluxX:
    case model::ctHydraulicGradientx: return {contourType, ctNone, ctNone};
    case model::ctQy:
    case model::ctQEPPy:
    case model::ctVapourFluxY:
    case model::ctHydraulicGradienty: return {ctNone, contourType, ctNone};
    case model::ctQz:
    case model::ctQEPPz:
    case model::ctVapourFluxZ:
    case model::ctHydraulicGradientz: return {ctNone, ctNone, contourType};
    default: return {ctNone, ctNone, ctNone};
  }
}

// The flow quantities of the grid plots: the four flow vectors and their
// twelve components.
bool HasFlowComponents(model::TContourType contourType) {
  const std::array<model::TContourType, 3> components = FlowComponents(contourType);
  return components[0] != model::ctNone || components[1] != model::ctNone || components[2] != model::ctNone;
}

using TGlyphAxes2D = std::array<geometry::TVrkPointRec, 3>;

// Axis 1 along the vector, axis 2 across it in the model plane (or, for a
// vector along Z, across it in the XZ plane), axis 3 completing them.
TGlyphAxes2D GlyphAxesOf(const geometry::TVrkPointRec& vector) {
  TGlyphAxes2D axes;
  axes[0] = vector.Normalized();
  const geometry::TVrkPointRec z = geometry::TVrkPointRec::UnitZ();
  axes[1] = geometry::TVrkPointRec::Distance(axes[0], z) > 0.01
                ? geometry::TVrkPointRec::Cross(axes[0], z).Normalized()
                : geometry::TVrkPointRec::Cross(axes[0], geometry::TVrkPointRec::UnitY()).Normalized();
  axes[2] = geometry::TVrkPointRec::Cross(axes[0], axes[1]).Normalized();
  return axes;
}

}  // namespace

// ---- nodes ----

void TVisualizationModel2D::AddNode(const model::TNode& node, const geometry::TVrkPointRec& position,
                                    const geometry::TVrkPoint* normal) {
  if (!IsNodeVisible(node)) return;
  PlotData()->AddNode(position, NodeReference(node), 1.0, SlotColor(kPoints2DSlotNodes), true,
                      IsGeometryFlagSet(kPoints2DFlagNodeNumbers), normal);
}

void TVisualizationModel2D::DrawNodes() {
  // A node is left out only when every element it belongs to is inactive or
  // hidden; nodes of no element (structures) stay.
  std::unordered_map<const model::TNode*, bool> shown;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr) continue;
    const bool drawn = IsActiveAndVisible(*soilElem);
    for (const model::TNode* node : soilElem->Nodes()) shown[node] = shown[node] || drawn;
  }
  if (DisplayManager().PlotType() != plot::ptNodeLabels) {
    const bool useOffset = DisplayManager().IsConnectivityPlot();
    model::TNodeList& nodes = DataModel().Nodes();
    for (int i = 0; i < nodes.Count(); ++i) {
      const model::TNode& node = nodes[i];
      auto found = shown.find(&node);
      if (found != shown.end() && !found->second) continue;
      AddNode(node, DeformationHelper().GetNodePosition(node, useOffset, nullptr, nullptr), &kPoints2DNodeNormal);
    }
  }
  DrawInputNodes();
  DrawFixities();
}

void TVisualizationModel2D::DrawInputNodes() {
  if (!IsGeometryFlagSet(kPoints2DFlagInputNodes)) return;
  const std::vector<std::int32_t>& inputNodes = FResults.Lines().InputNodes;
  model::TNodeList& nodes = DataModel().Nodes();
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const std::string nodeFormat = runtime::TranslateUiText("Node %d");
  for (size_t i = 0; i < inputNodes.size(); ++i) {
    if (inputNodes[i] == 0) continue;
    const model::TNode* node = nodes.Get(inputNodes[i]);
    if (node == nullptr) continue;
    plot::TPlotRecSymbol* symbol = PlotData()->AddSymbol(
        DeformationHelper().GetNodePosition(*node, useOffset, nullptr, nullptr), plot::TSymbol::symNode,
        NodeReference(*node), 1.2, SlotColor(kPoints2DSlotInputNodes), true,
        IsGeometryFlagSet(kPoints2DFlagInputNodeNumbers), plot::layerAboveStructures, &kPoints2DNodeNormal, false);
    std::string nodeText = nodeFormat;
    if (const size_t at = nodeText.find("%d"); at != std::string::npos)
      nodeText.replace(at, 2, std::to_string(node->ID()));
    symbol->SetScript(std::to_string(i) + " (" + nodeText + ")");
  }
}

void TVisualizationModel2D::DrawFixities() {
  if (!IsGeometryFlagSet(kPoints2DFlagFixities)) return;
  const TModel2DLines& lines = FResults.Lines();
  model::TNodeList& nodes = DataModel().Nodes();
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const std::pair<const std::vector<std::int32_t>*, plot::TSymbol> kinds[] = {
      {&lines.FixationsX, plot::TSymbol::symXFixation},
      {&lines.FixationsY, plot::TSymbol::symYFixation},
      {&lines.RotFix, plot::TSymbol::symRoxFix}};
  for (const auto& [ids, symbolType] : kinds)
    for (std::int32_t id : *ids) {
      const model::TNode* node = nodes.Get(id);
      if (node == nullptr) continue;
      PlotData()->AddSymbol(DeformationHelper().GetNodePosition(*node, useOffset, nullptr, nullptr), symbolType, {},
                            1.2, SlotColor(kPoints2DSlotFixations), true, false, plot::layerAboveStructures, nullptr,
                            false);
    }
}

void TVisualizationModel2D::DrawNodeLabels() {
  const TDisplayManager& display = DisplayManager();
  // A node shared by several elements is labelled once, with its value in
  // the first of them.
  std::unordered_map<const model::TNode*, bool> labelled;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const bool filtered = IsResultFiltered(*soilElem);
    for (const model::TNode* node : soilElem->Nodes()) {
      if (labelled[node] || !IsNodeVisible(*node)) continue;
      const double value = FResults.GetSoilNodeContourTypeData(MainContourType(), *soilElem, *node,
                                                               display.StateParameterIndex(), 0.0, true);
      plot::TPlotRecSymbol* symbol =
          PlotData()->AddNode(DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr), NodeReference(*node),
                              1.0, SlotColor(kPoints2DSlotNodes), true, false, &kPoints2DLabelNormal);
      if (!filtered) {
        symbol->SetText(true);
        symbol->SetScript(runtime::FormatEngineeringNumber(value, 4));
      }
      labelled[node] = true;
    }
  }
}

// ---- stress points ----

void TVisualizationModel2D::DrawStressPoints() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  if (plotType == plot::ptStressPointColoring || plotType == plot::ptStressPointLabels) return;
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  if (report != nullptr && report->HasPlasticPoints()) return;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = ElementStressPoint(*soilElem, i);
      if (stressPoint == nullptr || !IsStressPointVisible(*stressPoint)) continue;
      DrawStressPointSymbol(*stressPoint, *soilElem, SlotColor(kPoints2DSlotStressPoint3D));
    }
  }
}

bool TVisualizationModel2D::IsStressPointVisible(const model::TStressPoint& stressPoint) const {
  return VisibilityManager() == nullptr || VisibilityManager()->IsVisible(stressPoint);
}

bool TVisualizationModel2D::PassesStressPointFilter(const model::TStressPoint& stressPoint) const {
  return VisibilityManager() == nullptr || VisibilityManager()->PassesFilter(stressPoint);
}

bool TVisualizationModel2D::IsNodeVisible(const model::TNode& node) const {
  return VisibilityManager() == nullptr ||
         (VisibilityManager()->IsVisible(node) && VisibilityManager()->PassesFilter(node));
}

void TVisualizationModel2D::DrawStressPointSymbol(const model::TStressPoint& stressPoint,
                                                  const model::TSoilElem& soilElem, plot::TColorValue color) {
  const geometry::TVrkPointRec position = GetStressPointPosition(&soilElem, stressPoint);
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  if (report != nullptr && report->HasPlasticPoints()) {
    DrawPlasticState(stressPoint, position, color, plot::layerAboveStructures,
                     FResults.GetSoilStressPointContourTypeData(MainContourType(), soilElem, stressPoint,
                                                                DisplayManager().StateParameterIndex(), 0.0));
    return;
  }
  if (!IsStressPointVisible(stressPoint)) return;
  PlotData()->AddStressPoint(position, StressPointReference(stressPoint), 0.8, color, true,
                             IsGeometryFlagSet(kPoints2DFlagStressPointNumbers));
}

// ---- plastic points ----

void TVisualizationModel2D::DrawPlasticPoints() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = ElementStressPoint(*soilElem, i))
        DrawStressPointSymbol(*stressPoint, *soilElem, SlotColor(kPoints2DSlotStressPoint3D));
  }
}

void TVisualizationModel2D::AddStructurePlasticPoints() {
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  if (report == nullptr || !report->HasPlasticPoints()) return;
  const model::TCallType callType = DisplayManager().ProjectData().CallType;
  if (callType != model::TCallType::CalculationResults && callType != model::TCallType::PreviewIntermediateResults)
    return;
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  model::TStructureList& structures = DataModel().StructureList();
  for (int s = 0; s < structures.Count(); ++s) {
    const model::TStructure& structure = *structures.Items(s);
    if (structure.StructureType() != model::fsInterface) continue;
    const std::vector<model::TNode*>& nodes = structure.Nodes();
    // An interface has one stress point per node.
    for (size_t i = 0; i < nodes.size() && static_cast<int>(i) < structure.NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = structure.GetStressPoints(static_cast<int>(i));
      if (nodes[i] == nullptr || stressPoint == nullptr) continue;
      DrawPlasticState(*stressPoint, DeformationHelper().GetNodePosition(*nodes[i], useOffset, nullptr, nullptr),
                       SlotColor(kPoints2DSlotMohrCoulomb), plot::layerAboveStructures,
                       FResults.GetStructureStressPointContourTypeData(MainContourType(), structure, *stressPoint));
    }
  }
}

void TVisualizationModel2D::DrawPlasticState(const model::TStressPoint& stressPoint,
                                             const geometry::TVrkPointRec& position, plot::TColorValue color,
                                             plot::TPlotRecLayer layer, double status) {
  if (!std::isfinite(status)) return;
  const int state = static_cast<int>(std::trunc(status));
  if (MainContourType() == model::ctPlasticPoint) {
    if (!IsGeometryFlagSet(plot::PlasticPointTypeToGeometryFlag(state))) return;
  } else if (state == 0) {
    return;
  }
  const bool text = IsGeometryFlagSet(kPoints2DFlagStressPointNumbers);
  if (state == 0) {
    PlotData()->AddStressPoint(position, StressPointReference(stressPoint), 1.0, color, true, text);
    return;
  }
  plot::TSymbol symbol;
  int slot;
  switch (state) {
    case 1:
    case 11: symbol = plot::TSymbol::symPlasticPointRect, slot = kPoints2DSlotMohrCoulomb; break;
    case 2:
    case 12: symbol = plot::TSymbol::symPlasticPointRect, slot = kPoints2DSlotTensionCutOff; break;
    case 3:
    case 13: symbol = plot::TSymbol::symCap, slot = kPoints2DSlotCap; break;
    case 4:
    case 14: symbol = plot::TSymbol::symCapHardening, slot = kPoints2DSlotCapHardening; break;
    case 5:
    case 15: symbol = plot::TSymbol::symHardening, slot = kPoints2DSlotHardening; break;
    case 6: symbol = plot::TSymbol::symLiquefaction, slot = kPoints2DSlotLiquefaction; break;
    case 16: symbol = plot::TSymbol::symHardening, slot = kPoints2DSlotFailureDirection1; break;
    case 17: symbol = plot::TSymbol::symCap, slot = kPoints2DSlotFailureDirection2; break;
    case 18: symbol = plot::TSymbol::symCapHardening, slot = kPoints2DSlotFailureDirectionBoth; break;
    default: return;
  }
  PlotData()->AddSymbol(position, symbol, StressPointReference(stressPoint), 1.0, SlotColor(slot), true, text, layer,
                        nullptr, false);
}

void TVisualizationModel2D::BuildStressPointColoringPlot() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const model::T3DElemSide* side = AddDummyElementSide(*soilElem);
    if (IsGeometryFlagSet(kPoints2DFlagMaterialsPoints)) DrawMaterialElement(*soilElem, side);
    DrawStressPointColoring(*soilElem);
    DrawElementInnerEdges(*soilElem);
    DrawElementOutline(*soilElem);
  }
  DrawMaterialLabels();
}

void TVisualizationModel2D::DrawStressPointColoring(const model::TSoilElem& soilElem) {
  if (!soilElem.IsActive()) return;
  const TDisplayManager& display = DisplayManager();
  const plot::TColorValue plain = SlotColor(kPoints2DSlotStressPoint3D);
  const bool filtered = IsResultFiltered(soilElem);
  for (int i = 0; i < soilElem.NrStressPoints(); ++i) {
    const model::TStressPoint* stressPoint = ElementStressPoint(soilElem, i);
    if (stressPoint == nullptr || !PassesStressPointFilter(*stressPoint)) continue;
    const double value = FResults.GetSoilStressPointContourTypeData(MainContourType(), soilElem, *stressPoint,
                                                                    display.StateParameterIndex(), 0.0);
    const plot::TColorValue color = filtered ? plain : display.LegendData().GetValueColor(value, plain);
    PlotData()->AddStressPoint(GetStressPointPosition(&soilElem, *stressPoint), StressPointReference(*stressPoint), 0.8,
                               color, true, IsGeometryFlagSet(kPoints2DFlagStressPointNumbers));
  }
}

void TVisualizationModel2D::DrawStressPointLabels() {
  const TDisplayManager& display = DisplayManager();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const bool filtered = IsResultFiltered(*soilElem);
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = ElementStressPoint(*soilElem, i);
      // Shown, and passing the view's stress-point filters.
      if (stressPoint == nullptr || !IsStressPointVisible(*stressPoint) || !PassesStressPointFilter(*stressPoint))
        continue;
      const double value = FResults.GetSoilStressPointContourTypeData(MainContourType(), *soilElem, *stressPoint,
                                                                      display.StateParameterIndex(), 0.0);
      plot::TPlotRecSymbol* symbol =
          PlotData()->AddStressPoint(GetStressPointPosition(soilElem, *stressPoint), StressPointReference(*stressPoint),
                                     0.8, SlotColor(kPoints2DSlotStressPoint3D), true, false);
      if (!filtered) {
        symbol->SetText(true);
        symbol->SetScript(runtime::FormatEngineeringNumber(value, 4));
      }
    }
  }
}

// ---- arrows ----

bool TVisualizationModel2D::PassesThreshold(const geometry::TVrkPointRec& vector) const {
  return std::sqrt(geometry::TVrkPointRec::Dot(vector, vector)) > 0.01 * DisplayManager().MaxDisplayedValue();
}

// The soil as the arrow and direction plots show it: materials, inner edges
// and outlines of every shown element, "perElement" drawn on top of each,
// then the material labels.
void TVisualizationModel2D::BuildSoilWith(const std::function<void(const model::TSoilElem&)>& perElement) {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const model::T3DElemSide* side = AddDummyElementSide(*soilElem);
    if (IsGeometryFlagSet(kPoints2DFlagMaterialsPoints)) DrawMaterialElement(*soilElem, side);
    DrawElementInnerEdges(*soilElem);
    DrawElementOutline(*soilElem);
    perElement(*soilElem);
  }
  DrawMaterialLabels();
}

void TVisualizationModel2D::BuildStressPointArrowPlot() {
  BuildSoilWith([this](const model::TSoilElem& soilElem) { DrawStressPointArrows(soilElem); });
}

void TVisualizationModel2D::BuildPrincipalDirectionPlot() {
  BuildSoilWith([this](const model::TSoilElem& soilElem) {
    if (!IsResultFiltered(soilElem)) DrawStressPointPrincipalDirectionsOfElement(soilElem);
  });
}

void TVisualizationModel2D::BuildCenterPrincipalDirectionPlot() {
  BuildSoilWith([this](const model::TSoilElem& soilElem) {
    if (!IsResultFiltered(soilElem)) DrawCenterPrincipalDirections(soilElem);
  });
}

void TVisualizationModel2D::DrawStressPointPrincipalDirectionsOfElement(const model::TSoilElem& soilElem) {
  if (!soilElem.IsActive()) return;
  // The base leaves out stress points that do not pass the view's filter.
  for (int i = 0; i < soilElem.NrStressPoints(); ++i)
    if (const model::TStressPoint* stressPoint = ElementStressPoint(soilElem, i))
      DrawStressPointPrincipalDirections(soilElem, *stressPoint);
}

void TVisualizationModel2D::DrawCenterPrincipalDirections(const model::TSoilElem& soilElem) {
  if (!soilElem.IsActive()) return;
  // Of the twelve stress points of a 15-node triangle, 4 to 6 lie around
  // its centre.
  if (soilElem.NrStressPoints() == kPoints2DCentreStressPointElement) {
    for (int i = 3; i <= 5; ++i)
      if (const model::TStressPoint* stressPoint = ElementStressPoint(soilElem, i))
        DrawStressPointPrincipalDirections(soilElem, *stressPoint);
    return;
  }
  DrawElementCenterPrincipalDirections(soilElem);
}

void TVisualizationModel2D::DrawStressPointArrows(const model::TSoilElem& soilElem) {
  if (!soilElem.IsActive()) return;
  const TDisplayManager& display = DisplayManager();
  for (int i = 0; i < soilElem.NrStressPoints(); ++i) {
    const model::TStressPoint* stressPoint = ElementStressPoint(soilElem, i);
    if (stressPoint == nullptr || !PassesStressPointFilter(*stressPoint)) continue;
    const geometry::TVrkPointRec vector = FResults.GetSoilStressPointContourTypeVector(
        MainContourType(), soilElem, *stressPoint, display.StateParameterIndex(), 0.0);
    if (!PassesThreshold(vector)) continue;
    const geometry::TVrkPointRec p = GetStressPointPosition(&soilElem, *stressPoint);
    PlotData()->AddArrow(p, p + display.ScaleVector(vector), SlotColor(kPoints2DSlotDirectionsWater),
                         kPoints2DArrowWidth, plot::layerGeo);
  }
}

void TVisualizationModel2D::DrawNodeArrowPlot() {
  if (DisplayManager().PlotType() != plot::ptNodeArrows) return;
  std::map<std::int32_t, const model::TNode*> byID;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (const model::TNode* node : soilElem->Nodes()) byID.emplace(node->ID(), node);
  }
  std::vector<const model::TNode*> nodes;
  for (const auto& [id, node] : byID) nodes.push_back(node);
  DrawNodeArrows(nodes);
}

void TVisualizationModel2D::DrawStructureNodeArrows() {
  if (DisplayManager().PlotType() != plot::ptNodeArrows) return;
  std::map<std::int32_t, const model::TNode*> byID;
  model::TStructureList& structures = DataModel().StructureList();
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure& structure = *structures.Items(i);
    const model::TStructureType type = structure.StructureType();
    if (type != model::fsPlate2D && type != model::fsGeoGrid2D && type != model::fsEmbeddedPileRow) continue;
    if (!structure.Enabled()) continue;
    if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(structure)) continue;
    for (const model::TNode* node : structure.Nodes()) byID.emplace(node->ID(), node);
  }
  std::vector<const model::TNode*> nodes;
  for (const auto& [id, node] : byID) nodes.push_back(node);
  DrawNodeArrows(nodes);
}

void TVisualizationModel2D::DrawNodeArrows(const std::vector<const model::TNode*>& nodes) {
  const IDeformationModel& deformation = DataModel().DeformationModel();
  for (const model::TNode* node : nodes) {
    if (!IsNodeVisible(*node)) continue;
    const geometry::TVrkPointRec vector = deformation.GetSoilNodeContourTypeVector(MainContourType(), nullptr, *node);
    if (!PassesThreshold(vector)) continue;
    const geometry::TVrkPointRec p = DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr);
    PlotData()->AddArrow(p, p + DisplayManager().ScaleVector(vector), SlotColor(kPoints2DSlotDisplacementDirections),
                         kPoints2DArrowWidth, plot::layerGeo);
  }
}

// ---- result grid ----

void TVisualizationModel2D::EnsureResultGridStep() {
  const geometry::TVrkPointRec& step = DisplayManager().ResultGridStep();
  if (std::sqrt(geometry::TVrkPointRec::Dot(step, step)) > 1e-10) return;
  const geometry::TBox& bounds = DataModel().GeometryBounds();
  const double size = std::max({bounds.Max().X() - bounds.Min().X(), bounds.Max().Y() - bounds.Min().Y(),
                                bounds.Max().Z() - bounds.Min().Z()}) /
                      100;
  DisplayManager().SetResultGridStep({size, size, size});
}

void TVisualizationModel2D::WalkResultGrid(
    const std::function<void(const geometry::TVrkPointRec&, const model::TSoilElem&)>& step) {
  EnsureResultGridStep();
  const geometry::TVrkPointRec& spacing = DisplayManager().ResultGridStep();
  const geometry::TVrkPointRec& offset = DisplayManager().ResultGridOffSet();
  const geometry::TBox& bounds = DataModel().GeometryBounds();
  if (bounds.IsEmpty()) return;
  const double iLow = std::trunc((bounds.Min().X() - offset.X) / spacing.X);
  const double iHigh = std::trunc((bounds.Max().X() - offset.X) / spacing.X);
  const double jLow = std::trunc((bounds.Min().Y() - offset.Y) / spacing.Y);
  const double jHigh = std::trunc((bounds.Max().Y() - offset.Y) / spacing.Y);
  // Checked before the walk, so that a step far too small for the model
  // costs a message instead of billions of element searches.
  const double count = (std::abs(iHigh - iLow) + 1) * (std::abs(jHigh - jLow) + 1);
  constexpr double kIndexLimit = 2147483647.0;
  if (!std::isfinite(count) || count > kMaxResultGridPoints || std::abs(iLow) > kIndexLimit ||
      std::abs(iHigh) > kIndexLimit || std::abs(jLow) > kIndexLimit || std::abs(jHigh) > kIndexLimit) {
    std::ostringstream message;
    message << "The result grid step (" << spacing.X << ", " << spacing.Y << ") gives " << count
            << " grid points; at most " << kMaxResultGridPoints << " are drawn. Choose a larger step.";
    throw runtime::ERangeError(message.str());
  }
  for (auto i = static_cast<std::int32_t>(iLow); i <= static_cast<std::int32_t>(iHigh); ++i)
    for (auto j = static_cast<std::int32_t>(jLow); j <= static_cast<std::int32_t>(jHigh); ++j) {
      const geometry::TVrkPointRec p{offset.X + i * spacing.X, offset.Y + j * spacing.Y, 0};
      if (const model::TSoilElem* soilElem = FResults.FindSoilElementAt(p, {})) step(p, *soilElem);
    }
}

bool TVisualizationModel2D::InterpolateNodeVector(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                                                  geometry::TVrkPointRec& vector) {
  double xi = 0, eta = 0, zeta = 0;
  // Point location only reads the element.
  if (!const_cast<model::TSoilElem&>(soilElem).GetPointFactors(p, xi, eta, zeta, false, false)) return false;
  const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
  const IDeformationModel& deformation = DataModel().DeformationModel();
  vector = {};
  const auto& nodes = soilElem.Nodes();
  for (size_t i = 0; i < nodes.size() && i < shape.size(); ++i)
    vector = vector + shape[i] * deformation.GetSoilNodeContourTypeVector(MainContourType(), &soilElem, *nodes[i]);
  return true;
}

bool TVisualizationModel2D::InterpolateNodeValue(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                                                 double& value) {
  double xi = 0, eta = 0, zeta = 0;
  if (!const_cast<model::TSoilElem&>(soilElem).GetPointFactors(p, xi, eta, zeta, false, false)) return false;
  const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
  const TDisplayManager& display = DisplayManager();
  value = 0;
  const auto& nodes = soilElem.Nodes();
  for (size_t i = 0; i < nodes.size() && i < shape.size(); ++i)
    value += shape[i] * FResults.GetSoilNodeContourTypeData(MainContourType(), soilElem, *nodes[i],
                                                            display.StateParameterIndex(), 0.0, true);
  return true;
}

void TVisualizationModel2D::DrawGridArrows() {
  const bool flow = HasFlowComponents(MainContourType());
  WalkResultGrid([this, flow](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    geometry::TVrkPointRec vector;
    if (flow) {
      if (!InterpolateFlowVector(p, soilElem, vector)) return;
      const geometry::TVrkPointRec scaled = DisplayManager().ScaleVector(vector);
      if (!(scaled.GetVectorLength() > DisplayManager().ScaleValue(0.01 * DisplayManager().MaxDisplayedValue())))
        return;
      PlotData()->AddArrow(p, p + scaled, SlotColor(kPoints2DSlotDirectionsWater), kPoints2DArrowWidth,
                           plot::layerMain);
      return;
    }
    if (!InterpolateNodeVector(p, soilElem, vector) || !PassesThreshold(vector)) return;
    PlotData()->AddArrow(p, p + DisplayManager().ScaleVector(vector), SlotColor(kPoints2DSlotDisplacementDirections),
                         kPoints2DArrowWidth, plot::layerMain);
  });
}

void TVisualizationModel2D::DrawGridPrincipalBoxes() {
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    // Point location only reads the element.
    DrawStressPointDirectionAt(p, const_cast<model::TSoilElem&>(soilElem));
  });
}

void TVisualizationModel2D::DrawGridDirGlyphs() {
  const model::TContourType contourType = MainContourType();
  const bool vector = (contourType >= model::ctUx && contourType <= model::ctAtot) ||
                      (contourType >= model::ctAgx && contourType <= model::ctAgtot) ||
                      (contourType >= model::ctSPUx && contourType <= model::ctSPUtot);
  const bool flow = HasFlowComponents(contourType);
  WalkResultGrid([this, vector, flow](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    if (vector)
      DrawVectorGlyph(p, soilElem);
    else if (flow)
      DrawFlowGlyph(p, soilElem);
    else
      DrawTensorGlyph(p, const_cast<model::TSoilElem&>(soilElem));
  });
}

bool TVisualizationModel2D::InterpolateFlowVector(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                                                  geometry::TVrkPointRec& vector) {
  const std::array<model::TContourType, 3> components = FlowComponents(MainContourType());
  double xi = 0, eta = 0, zeta = 0;
  if (!const_cast<model::TSoilElem&>(soilElem).GetPointFactors(p, xi, eta, zeta, false, false)) return false;
  const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
  double sum[3] = {0, 0, 0};
  const auto& nodes = soilElem.Nodes();
  for (int axis = 0; axis < 3; ++axis) {
    if (components[axis] == model::ctNone) continue;
    for (size_t i = 0; i < nodes.size() && i < shape.size(); ++i)
      sum[axis] += shape[i] * FResults.GetSoilNodeContourTypeData(components[axis], soilElem, *nodes[i], 0, 0.0, true);
  }
  vector = {sum[0], sum[1], sum[2]};
  return true;
}

void TVisualizationModel2D::DrawVectorGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
  geometry::TVrkPointRec vector;
  if (!InterpolateNodeVector(p, soilElem, vector) || !PassesThreshold(vector)) return;
  const TGlyphAxes2D axes = GlyphAxesOf(vector);
  const double size = DisplayManager().ScaleValue(vector.GetVectorLength());
  PlotData()->AddDirGlyph(p, SlotColor(kPoints2DSlotDisplacementDirections), axes[0], axes[1], axes[2], size,
                          0.2 * size, 0.2 * size, plot::TDirGlyphType::dgtSuperQuadric, plot::layerMain);
}

void TVisualizationModel2D::DrawFlowGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
  geometry::TVrkPointRec vector;
  if (!InterpolateFlowVector(p, soilElem, vector)) return;
  const geometry::TVrkPointRec scaled = DisplayManager().ScaleVector(vector);
  const double size = scaled.GetVectorLength();
  if (!(size > DisplayManager().ScaleValue(0.01 * DisplayManager().MaxDisplayedValue()))) return;
  const TGlyphAxes2D axes = GlyphAxesOf(scaled);
  PlotData()->AddDirGlyph(p, SlotColor(kPoints2DSlotDirectionsWater), axes[0], axes[1], axes[2], size, 0.2 * size,
                          0.2 * size, plot::TDirGlyphType::dgtSuperQuadric, plot::layerMain);
}

void TVisualizationModel2D::DrawTensorGlyph(const geometry::TVrkPointRec& p, model::TSoilElem& soilElem) {
  const TPrincipalQuantity quantity = ClassifyPrincipalQuantity(MainContourType());
  if (quantity.Source == TPrincipalQuantity::TSource::psNone || PrincipalDirectionsLines() == nullptr) return;
  double xi = 0, eta = 0, zeta = 0;
  if (!soilElem.GetPointFactors(p, xi, eta, zeta, false, false)) return;
  results::TStrainRec strain{};
  results::TStressRec stress{};
  double porePressure = 0;
  InterpolateTensorAt(strain, stress, porePressure, MainContourType(), soilElem, soilElem.GetShapeArray(xi, eta, zeta));
  const TDisplayManager& display = DisplayManager();
  const plot::TLegendData& legend = display.LegendData();
  const plot::TColorValue outside = legend.MakeLegendColor(0, 0);
  if (quantity.Source == TPrincipalQuantity::TSource::psPorePressure) {
    const double size = display.ScaleValue(porePressure);
    PlotData()->AddDirGlyph(p, legend.GetValueColor(porePressure, outside), geometry::TVrkPointRec::UnitX(),
                            geometry::TVrkPointRec::UnitY(), geometry::TVrkPointRec::UnitZ(), size, size, size,
                            plot::TDirGlyphType::dgtSuperQuadric, plot::layerMain);
    return;
  }
  geometry::TVrkPointRec directions[3];
  double values[3];
  const TPrincipalDirections principal(display, ProjectManager().ColorManager(), *PrincipalDirectionsLines(),
                                       DataModel().MeshDiag(), false);
  const int count = principal.GetPrincipalDirections(strain, stress, porePressure, directions, values);
  for (int k = 0; k < count; ++k) directions[k].Normalize();
  if (quantity.Direction != 0) {
    if (count > 0) DrawPrincipalDirection(p, directions[0], values[0]);
    return;
  }
  if (count != 3) return;
  PlotData()->AddDirGlyph(p, legend.GetValueColor(values[0], outside), legend.GetValueColor(values[1], outside),
                          legend.GetValueColor(values[2], outside), directions[0], directions[1], directions[2],
                          display.ScaleValue(values[0]), display.ScaleValue(values[1]), display.ScaleValue(values[2]),
                          plot::TDirGlyphType::dgtSuperQuadric, plot::layerMain);
}

void TVisualizationModel2D::DrawGridGradientBoxes() {
  if (!DisplayManager().LegendData().HasValidRange(false)) return;
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    const plot::TLegendData& legend = DisplayManager().LegendData();
    double value = 0;
    if (!InterpolateNodeValue(p, soilElem, value) || !legend.InRange(value)) return;
    const double a = 0.3 * DisplayManager().ResultGridStep().X, b = 0.3 * DisplayManager().ResultGridStep().Y;
    PlotData()->AddQuad(p + geometry::TVrkPointRec{-a, -b, 0}, p + geometry::TVrkPointRec{-a, b, 0},
                        p + geometry::TVrkPointRec{a, b, 0}, p + geometry::TVrkPointRec{a, -b, 0},
                        legend.GetValueColor(value, kPoints2DWhite), plot::layerMain, nullptr,
                        DisplayManager().SoilTransparent(), true);
  });
}

void TVisualizationModel2D::DrawGridGradientGlyphs() {
  if (!DisplayManager().LegendData().HasValidRange(false)) return;
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    const TDisplayManager& display = DisplayManager();
    const plot::TLegendData& legend = display.LegendData();
    double value = 0;
    if (!InterpolateNodeValue(p, soilElem, value) || !legend.InRange(value)) return;
    const double size = legend.Up() ? display.ScaleValue(value - display.MinDisplayedValue())
                                    : display.ScaleValue(display.MaxDisplayedValue() - value);
    PlotData()->AddPosGlyph(p, size, legend.GetValueColor(value, kPoints2DWhite), plot::TPosGlyphType::pgtSuperQuadric,
                            plot::layerMain);
  });
}

}  // namespace vrk::visualization
