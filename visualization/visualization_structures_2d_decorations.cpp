// The marks TVisualizationStructures2D adds around its structures:
// fixities, foot forces, capacity lines, local axes, extreme markers, node
// symbols and node labels.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "reports/rich_text_conversions.h"
#include "runtime/number_format.h"
#include "visualization/structure_plot_slots.h"
#include "visualization/visualization_structures_2d.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;
namespace slots = structure_slots;

namespace {

// Passed to IsGeometryFlagSet. Without the fixities or the axes flag the matching method draws
// nothing, while the node number flag only changes an argument of AddNode.
constexpr int kFlagFixities2D = 10;
constexpr int kFlagNodeNumbers2D = 17;
constexpr int kFlagStructureAxes2D = 62;
// A node whose force exceeds this share of its capacity shows the lines.
constexpr double kCapacityShare = 0.85;
constexpr double kFootForceLimit = 1e-10;
// A strength at or below this counts as zero, so GetCapacityAtNode does not divide by it.
constexpr double kStrengthZero = 1e-12;

bool Contains2D(const std::vector<std::int32_t>& list, std::int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

double Length2D(const TVrkPointRec& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

}  // namespace

// Nodes are matched by ID against the three lists of the results. A node that stands in more than
// one list gets one symbol for each, all at the same point. A node shared by two enabled
// structures is handled once for each, at the position that structure gives it.
void TVisualizationStructures2D::DrawStructureFixities() {
  if (!IsGeometryFlagSet(kFlagFixities2D)) return;
  const TStructureNodeLists& lists = FStructureResults.NodeLists();
  const plot::TColorValue color = SlotColor(slots::clFixations);
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      const TVrkPointRec p = GetDisplayedNodePosition(*structure, *node);
      const std::pair<const std::vector<std::int32_t>*, plot::TSymbol> kinds[] = {
          {&lists.FixationsX, plot::TSymbol::symXFixation},
          {&lists.FixationsY, plot::TSymbol::symYFixation},
          {&lists.RotFix, plot::TSymbol::symRoxFix}};
      for (const auto& [list, symbol] : kinds)
        if (Contains2D(*list, node->ID()))
          PlotData()->AddSymbol(p, symbol, {}, 1.2, color, true, false, plot::layerGeo, nullptr, false);
    }
  }
}

// Works per chain, not per structure: the results hold one foot force and one foot node for a
// chain number, so a row made of many structures still gets a single arrow and label.
void TVisualizationStructures2D::DrawFootForces() {
  // The chains of the shown embedded beam rows, each with its first
  // structure.
  std::map<std::int32_t, const model::TStructure*> chains;
  // try_emplace keeps the entry that is already there, so the first enabled structure of a chain
  // supplies Axis1 for the arrow and later ones are ignored.
  for (const model::TStructure* structure : FStructures)
    if (structure->Enabled() && structure->StructureType() == model::fsEmbeddedPileRow)
      chains.try_emplace(structure->ChainNo(), structure);
  model::TNodeList& nodes = DataModel().Nodes();
  for (const auto& [chainNo, structure] : chains) {
    const double n = FStructureResults.GetFootForceN(chainNo);
    // Written as a negated comparison so that a NaN force is skipped along with the tiny ones.
    if (!(std::fabs(n) > kFootForceLimit)) continue;
    // A foot that names no node of the model draws nothing.
    const model::TNode* foot = nodes.Get(FStructureResults.GetFootForceNodeID(chainNo));
    if (foot == nullptr) continue;
    const TVrkPointRec p2 = DeformationHelper().GetNodePosition(*foot, false, nullptr, nullptr);
    // The arrow ends at the foot and starts back along Axis1. With the foot at (5, 0, 0), Axis1
    // (0, -1, 0) and a scaled force of 3, p1 is (5, 3, 0), which is also where the label goes.
    const TVrkPointRec p1 = p2 - DisplayManager().ScaleValue(n) * structure->LocalCoords().Axis1;
    PlotData()->AddArrow(p1, p2, SlotColor(slots::clFootForces), 2.0, plot::layerStructures);
    PlotData()->AddText(p1, reports::FloatToRichText(n, 4) + " " + FStructureResults.UnitSymbol(model::utLinearForce),
                        plot::TAlignment::taLeftJustify, plot::TVerticalAlignment::taVerticalCenter, 0, "Tahoma", 10,
                        plot::fsBold, SlotColor(slots::clFootForcesText), SlotColor(slots::clFootForcesBg), true,
                        plot::layerStructures);
  }
}

// The type of the first structure answers for the whole view. For axial forces and moments
// GetCapacityAtNode tests the type of each structure again.
bool TVisualizationStructures2D::HasCapacityLines() const {
  if (FStructures.empty()) return false;
  const model::TContourType c = MainContourType();
  switch (FStructures.front()->StructureType()) {
    case model::fsInterface:
      return c == model::ctInterfaceShearStress || c == model::ctInterfaceShearStress2 ||
             c == model::ctInterfaceRelativeShearStress;
    case model::fsGeoGrid2D: return c == model::ct2DNx || c == model::ct2DNz;
    case model::fsPlate2D: return c == model::ct2DNx || c == model::ct2DNz || c == model::ct2DM;
    default: return false;
  }
}

// Returns the limit for the main contour type at one node, in the unit of that quantity. The
// result is 0 where the material is elastic or the quantity does not apply to the structure type.
// For plates the axial force and the moment reduce each other's limit, so the other quantity is
// read from the results at the same node.
double TVisualizationStructures2D::GetCapacityAtNode(const model::TStructure& structure,
                                                     const model::TNode& node) const {
  const model::TContourType c = MainContourType();
  const model::TStructureType type = structure.StructureType();
  switch (c) {
    case model::ct2DNx:
    case model::ct2DNz: {
      if (type != model::fsGeoGrid2D && type != model::fsPlate2D) return 0;
      const TStructureStrength strength = FStructureResults.GetStructureStrength(structure);
      if (strength.Elastic) return 0;
      if (type == model::fsGeoGrid2D) return strength.Np;
      // The axial capacity left beside the moment: Np (1 - |M| / Mp).
      if (strength.Mp <= kStrengthZero) return strength.Np;
      const double m = GetNodeValue(model::ct2DM, structure, node);
      // With Np 200, Mp 50 and a moment of -20 this gives 200 * (1 - 20 / 50) = 120. The sign of
      // the moment has no influence.
      return std::fabs(strength.Np * (1 - std::fabs(m) / strength.Mp));
    }
    case model::ct2DM: {
      if (type != model::fsPlate2D) return 0;
      const TStructureStrength strength = FStructureResults.GetStructureStrength(structure);
      if (strength.Elastic) return 0;
      // Without an axial strength there is nothing to reduce by, and the division below would be
      // by zero.
      if (strength.Np <= kStrengthZero) return strength.Mp;
      const double n = GetNodeValue(model::ct2DNx, structure, node);
      // The same straight line as in the axial case, solved for the moment: with Mp 50, Np 200 and
      // an axial force of 120 the limit is 50 * (1 - 120 / 200) = 20.
      return std::fabs(strength.Mp * (1 - std::fabs(n) / strength.Np));
    }
    case model::ctInterfaceShearStress:
    case model::ctInterfaceShearStress2:
      if (FStructureResults.IsSoilMaterialElastic(structure)) return 0;
      return GetNodeValue(model::ctInterfaceTauMax, structure, node);
    // The limit is a fixed 1, so relative shear shows its lines from an absolute value above 0.85.
    case model::ctInterfaceRelativeShearStress:
    case model::ctTskinRel: return 1.0;
    default: return 0;
  }
}

// Decides per structure whether any node comes near its limit, then draws the limit along the
// whole structure as two dashed lines, one on each side.
void TVisualizationStructures2D::DrawCapacityLines() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  if (plotType == plot::ptDistributionEnvelope || plotType == plot::ptDistributionEnvelopeOpen) return;
  if (!HasCapacityLines()) return;
  const model::TContourType main = MainContourType();
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    const std::vector<model::TNode*>& nodes = structure->Nodes();
    // One node is enough to show the lines for the full length. At a capacity of 120 the threshold
    // is 102, so a value of -105 triggers them and 100 does not. A NaN value compares false and
    // triggers nothing.
    const bool close = std::any_of(nodes.begin(), nodes.end(), [&](const model::TNode* node) {
      return node != nullptr && std::fabs(GetNodeValue(main, *structure, *node)) >
                                    kCapacityShare * std::fabs(GetCapacityAtNode(*structure, *node));
    });
    if (!close) continue;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
      // A gap in the node list drops the segments on both sides of it; the other segments are
      // still drawn.
      if (nodes[i] == nullptr || nodes[i + 1] == nullptr) continue;
      const model::TNode& a = *nodes[i];
      const model::TNode& b = *nodes[i + 1];
      const TVrkPointRec pa = GetDisplayedNodePosition(*structure, a), pb = GetDisplayedNodePosition(*structure, b);
      // The direction is taken at each node, so on a curved structure the lines follow the curve.
      const TVrkPointRec na = GetDistributionDirection(*structure, a), nb = GetDistributionDirection(*structure, b);
      const double sa = DisplayManager().ScaleValue(std::fabs(GetCapacityAtNode(*structure, a)));
      const double sb = DisplayManager().ScaleValue(std::fabs(GetCapacityAtNode(*structure, b)));
      // Capacity is scaled as a magnitude and laid off both ways, because the value may have
      // either sign. For a node at (3, 0, 0), direction (0, 1, 0) and a scaled capacity of 2 the
      // lines pass through (3, 2, 0) and (3, -2, 0).
      PlotData()->AddLine(pa + sa * na, pb + sb * nb, 0, plot::TPenStyle::psDash, 0.0, plot::layerGeo);
      PlotData()->AddLine(pa - sa * na, pb - sb * nb, 0, plot::TPenStyle::psDash, 0.0, plot::layerGeo);
    }
  }
}

bool TVisualizationStructures2D::DrawsLocalAxesWith(model::TContourType c) {
  const model::TUnitType unit = model::ContourTypeUnitTypes()[c];
  // The two range tests depend on the order of the contour type enumeration: a type inserted
  // between the bounds is accepted too.
  return unit == model::utPlaneMoment || unit == model::utLinearMoment || unit == model::utForce ||
         unit == model::utStress || unit == model::utLinearForce || (c >= model::ctU1 && c <= model::ctPU3) ||
         (c >= model::ctUrel1 && c <= model::ctUrel3) || model::IsFlowContourType(c);
}

void TVisualizationStructures2D::DrawLocalAxesOfStructures() {
  if (!IsGeometryFlagSet(kFlagStructureAxes2D) || !DrawsLocalAxesWith(MainContourType())) return;
  // Arrow length follows the model size: a mesh diagonal of 100 with a scale factor of 1 gives 2.
  // The offset and label distances below are shares of it, here 0.2 and 2.2.
  const double length =
      DataModel().MeshDiag() * 0.02 * DisplayManager().ScaleFactors().GetScaleFactor(model::sgLocalAxes);
  std::set<const void*> groups;
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    // insert reports false for a group that is already in the set, so only the first enabled
    // structure of each small group gets axes.
    if (!groups.insert(structure->SmallGroup()).second) continue;
    const model::TStructureCoordSystem& axes = structure->LocalCoords();
    TVrkPointRec origin = axes.Location;
    // On a curved structure the arrows start at the middle node, index 2 of 5. If that entry is
    // null the origin of the axes is kept.
    if (structure->IsCurved() && structure->NodeCount() > 0)
      if (const model::TNode* middle = structure->GetNode(structure->NodeCount() / 2))
        origin = DeformationHelper().GetNodePosition(*middle, false, nullptr, nullptr);
    // Moves the arrows a little off the structure so that the one along Axis1 does not lie on its
    // line.
    origin = origin + 0.1 * length * axes.Axis2;
    const std::pair<const TVrkPointRec*, std::pair<int, const char*>> arrows[] = {{&axes.Axis1, {slots::clAxes1, "1"}},
                                                                                  {&axes.Axis2, {slots::clAxes2, "2"}}};
    for (const auto& [axis, style] : arrows) {
      PlotData()->AddArrow(origin, origin + length * *axis, SlotColor(style.first), 2.0, plot::layerStructures);
      PlotData()->AddText(origin + 1.1 * length * *axis, style.second, plot::TAlignment::taCenter,
                          plot::TVerticalAlignment::taVerticalCenter, 0, "Tahoma", 10, plot::fsBold,
                          SlotColor(slots::clPenColor), SlotColor(slots::clContourAxisBg), true, plot::layerStructures);
    }
  }
}

// The element number is looked up among structures of the first shown structure's type, so a view
// is expected to hold one type.
const model::TStructure* TVisualizationStructures2D::FindExtremeStructure(std::int32_t elementNumber) const {
  if (FStructures.empty()) return nullptr;
  return DataModel().StructureList().FindElement(FStructures.front()->StructureType(), elementNumber);
}

void TVisualizationStructures2D::DrawMinMaxMarker(std::int32_t elementNumber, std::int32_t nodeNumber, const char* text,
                                                  int size) {
  const model::TStructure* structure = FindExtremeStructure(elementNumber);
  const model::TNode* node = DataModel().Nodes().Get(nodeNumber);
  if (structure == nullptr || node == nullptr) return;
  const TVrkPointRec p = GetDisplayedNodePosition(*structure, *node);
  const TVrkPointRec q = GetDistributionEndPoint(*structure, *node);
  const TVrkPointRec d = q - p;
  const double length = Length2D(d);
  // Where the distribution has no height there is no direction to place the sign in, and the next
  // statement would divide by zero.
  if (!(length > 1e-10)) return;
  // Puts the sign just past the end of the distribution. With p at (0, 0, 0), q at (0, 4, 0) and a
  // mesh diagonal of 100 the factor is 0.5 / 4, and the sign lands at (0, 4.5, 0).
  PlotData()->AddText(q + (DataModel().MeshDiag() * 0.005 / length) * d, text, plot::TAlignment::taCenter,
                      plot::TVerticalAlignment::taVerticalCenter, 0, "Tahoma", size, plot::fsBold,
                      SlotColor(slots::clMinMaxSymbol), SlotColor(slots::clMinMaxBg), true, plot::layerStructures);
}

// Reads the extremes stored in the display manager, so they must be determined before this is
// called.
void TVisualizationStructures2D::DrawMinMaxMarkers() {
  const TDisplayManager& display = DisplayManager();
  if (!display.HasMinMax()) return;
  DrawMinMaxMarker(display.ElementNumberMinValue(), display.MeshPointNumberMinValue(), "-", 14);
  DrawMinMaxMarker(display.ElementNumberMaxValue(), display.MeshPointNumberMaxValue(), "+", 12);
}

void TVisualizationStructures2D::DrawShownStructureNodes() {
  // In this plot type DrawStructureNodeLabels adds the nodes itself; going on would add them
  // twice.
  if (DisplayManager().PlotType() == plot::ptNodeLabels) return;
  const bool numbers = IsGeometryFlagSet(kFlagNodeNumbers2D);
  const geometry::TVrkPoint normal(0, 0, 1);
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      // Without a visibility manager every node counts as visible.
      if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(*node)) continue;
      PlotData()->AddNode(GetDisplayedNodePosition(*structure, *node), {node, nullptr, nullptr, node->ID()}, 1.0,
                          SlotColor(slots::clNodes), true, numbers, &normal);
    }
  }
}

void TVisualizationStructures2D::DrawStructureNodeLabels() {
  // The class name in the call picks this class's own line drawing, even where a derived class
  // overrides it.
  for (const model::TStructure* structure : FStructures)
    TVisualizationStructures2D::DrawLineStructure(*structure, GetDummyElementSide(*structure));
  const geometry::TVrkPoint normal(0, 1, 0);
  const model::TContourType main = MainContourType();
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      // Labels use the fixed structure smoothing, not the smoothing chosen in the display manager.
      const double value =
          FStructureResults.GetStructureNodeContourTypeData(main, *structure, *node, kStructureNormalSmoothing);
      plot::TPlotRecSymbolNode* symbol =
          PlotData()->AddNode(GetDisplayedNodePosition(*structure, *node), {node, nullptr, nullptr, node->ID()}, 1.0,
                              SlotColor(slots::clNodes), true, true, &normal);
      // AddNode may return null. Otherwise the script is set to the formatted contour value.
      if (symbol != nullptr) symbol->SetScript(runtime::FormatEngineeringNumber(value, 4));
    }
  }
}

}  // namespace vrk::visualization
