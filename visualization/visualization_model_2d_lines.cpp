// The cluster outlines, water levels, boundary chains and model contour of
// TVisualizationModel2D.

#include <cmath>
#include <map>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/structure_lines.h"
#include "plot/plot_rec_geometry.h"
#include "reports/flag_manager.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::visualization {

namespace {

// Flag constants go to IsGeometryFlagSet and Slot constants go to SlotColor. These are two
// separate numberings, so a value from one group must not be passed to the other function.
constexpr int kLines2DFlagPhreaticLevel = 4;
constexpr int kLines2DFlagViscousBoundary = 7;
constexpr int kLines2DFlagFixities = 10;
constexpr int kLines2DFlagClusterContours = 15;
constexpr int kLines2DFlagClosedBoundary = 63;
constexpr int kLines2DFlagSeepageBoundary = 64;
constexpr int kLines2DFlagInfiltrationBoundary = 65;
constexpr int kLines2DFlagFluxBoundary = 66;
constexpr int kLines2DFlagHeadBoundary = 67;
constexpr int kLines2DFlagFrostSurface = 86;
constexpr int kLines2DSlotPhreaticLevelContour = 62;
constexpr int kLines2DSlotContourAxis = 93;
constexpr int kLines2DSlotClusterContour = 98;
constexpr int kLines2DSlotViscousBoundary = 102;
constexpr int kLines2DSlotBoundaryClosed = 119;
constexpr int kLines2DSlotBoundarySeepage = 120;
constexpr int kLines2DSlotBoundaryInfiltration = 121;
constexpr int kLines2DSlotBoundaryFlux = 122;
constexpr int kLines2DSlotBoundaryHead = 123;
constexpr int kLines2DSlotFrostLine = 140;
constexpr int kLines2DBoundaryLineWidth = 3;

}  // namespace

// Walks each cluster's connectivity as a run of node IDs and draws one line per pair of
// neighbours. The ends are taken straight from the nodes' Coord(), not through DeformationHelper()
// as the boundary chains and structures do.
void TVisualizationModel2D::AddEmptyClusterOutlines(plot::TPlotRecLayer layer) {
  if (!IsGeometryFlagSet(kLines2DFlagClusterContours)) return;
  const TModel2DLines& lines = FResults.Lines();
  model::TNodeList& nodes = DataModel().Nodes();
  const plot::TColorValue color = SlotColor(kLines2DSlotClusterContour);
  // Clusters without soil first, so that the solid soil outlines cover
  // their dashes.
  for (bool withSoil : {false, true})
    for (const TClusterOutline2D& cluster : lines.Clusters) {
      if (cluster.HasSoil != withSoil) continue;
      const std::vector<std::int32_t>& c = cluster.Connectivity;
      // The signed count keeps j + 1 < m and j < m - 2 correct for short lists. With an empty
      // connectivity m is 0 and the loop does not run.
      const int m = static_cast<int>(c.size());
      for (int j = 0; j + 1 < m; ++j) {
        // The same ID twice in a row is an edge without length.
        if (c[j] == c[j + 1]) continue;
        // Skips an edge whose two ends are both doubled in the list. For 5, 5, 8, 8 the pair 5-8
        // at j = 1 has c[0] equal to c[1] and c[2] equal to c[3], so nothing is drawn between 5
        // and 8. The tests on j keep c[j - 1] and c[j + 2] inside the list, and with two nodes per
        // side the rule is off, so such an edge is drawn.
        if (lines.SideNodes != 2 && j > 0 && c[j] == c[j - 1] && j < m - 2 && c[j + 1] == c[j + 2]) continue;
        // IDs of zero or below are dropped before the lookup, and they break the outline at that
        // spot: both edges that touch such an entry are left out.
        if (c[j] <= 0 || c[j + 1] <= 0) continue;
        const model::TNode* a = nodes.Get(c[j]);
        const model::TNode* b = nodes.Get(c[j + 1]);
        if (a == nullptr || b == nullptr) continue;
        if (withSoil) {
          PlotData()->AddLine(a->Coord(), b->Coord(), color, plot::TPenStyle::psSolid, 2.0, layer,
                              ClusterBorderElementSide());
        } else {
          // Always from the higher to the lower ID, so that an edge two
          // such clusters share is dashed the same way twice.
          if (a->ID() < b->ID()) std::swap(a, b);
          PlotData()->AddLine(a->Coord(), b->Coord(), color, plot::TPenStyle::psDash, 0.0, layer,
                              ClusterBorderElementSide());
        }
      }
    }
}

// Reads the points as independent pairs, not as a connected line: points 0 and 1 give one pipe, 2
// and 3 the next, and nothing joins 1 to 2. With five points the last one has no partner and is
// ignored. Writing the test as k + 1 < size() also avoids an unsigned wrap on an empty list.
void TVisualizationModel2D::DrawLevelPairs(const std::vector<geometry::TVrkPointRec>& points, int slot) {
  for (size_t k = 0; k + 1 < points.size(); k += 2)
    PlotData()->AddPipe(points[k], points[k + 1], SlotColor(slot), 2.0, plot::layerGeo);
}

void TVisualizationModel2D::DrawPhreaticLevel() {
  // The flag alone is not enough here: the model must also call for an iso level. The frost line
  // below depends on its flag only.
  if (!IsGeometryFlagSet(kLines2DFlagPhreaticLevel) || !DataModel().ShouldHaveIsoLevel()) return;
  DrawLevelPairs(FResults.Lines().PhreaticLine, kLines2DSlotPhreaticLevelContour);
}

void TVisualizationModel2D::DrawFrostLine() {
  if (!IsGeometryFlagSet(kLines2DFlagFrostSurface)) return;
  DrawLevelPairs(FResults.Lines().FrostLine, kLines2DSlotFrostLine);
}

// Cuts the flat ID list into sides of SideNodes entries and draws each side as its own chain. With
// three nodes per side, the IDs 1, 2, 3, 3, 4, 5 give the chains 1-2-3 and 3-4-5, so a node shared
// by two sides has to be listed in both. Entries left over after the last full side are not drawn.
void TVisualizationModel2D::DrawBoundaryChains(const std::vector<std::int32_t>& nodeIDs, int slot,
                                               plot::TPlotRecLayer layer) {
  const int sideNodes = FResults.Lines().SideNodes;
  // Also protects the remainder below from a division by zero.
  if (sideNodes <= 0) return;
  model::TNodeList& nodes = DataModel().Nodes();
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  std::vector<geometry::TVrkPointRec> chain;
  int entries = 0;
  for (std::int32_t id : nodeIDs) {
    // An entry of an unknown node still counts towards its side, so that
    // the sides after it keep their places in the list.
    if (const model::TNode* node = nodes.Get(id))
      chain.push_back(DeformationHelper().GetNodePosition(*node, useOffset, nullptr, nullptr));
    // Counts list entries, not the points in the chain, which may be fewer when a node was not
    // found.
    if (++entries % sideNodes != 0) continue;
    PlotData()->AddPolyPipes(chain, SlotColor(slot), kLines2DBoundaryLineWidth, layer);
    // Each side must start empty, otherwise its pipes would continue from the end of the side
    // before.
    chain.clear();
  }
}

void TVisualizationModel2D::DrawViscousBoundary() {
  // Either flag is enough to show this boundary. It goes to layerMain, while the closed, seepage,
  // infiltration, flux and head boundaries go to layerGeo.
  if (!IsGeometryFlagSet(kLines2DFlagFixities) && !IsGeometryFlagSet(kLines2DFlagViscousBoundary)) return;
  DrawBoundaryChains(FResults.Lines().ViscousNodes, kLines2DSlotViscousBoundary, plot::layerMain);
}

void TVisualizationModel2D::DrawClosedBoundary() {
  if (IsGeometryFlagSet(kLines2DFlagClosedBoundary))
    DrawBoundaryChains(FResults.Lines().ClosedNodes, kLines2DSlotBoundaryClosed, plot::layerGeo);
}

void TVisualizationModel2D::DrawSeepageBoundary() {
  if (IsGeometryFlagSet(kLines2DFlagSeepageBoundary))
    DrawBoundaryChains(FResults.Lines().SeepageNodes, kLines2DSlotBoundarySeepage, plot::layerGeo);
}

void TVisualizationModel2D::DrawInfiltrationBoundary() {
  if (IsGeometryFlagSet(kLines2DFlagInfiltrationBoundary))
    DrawBoundaryChains(FResults.Lines().InfiltrationNodes, kLines2DSlotBoundaryInfiltration, plot::layerGeo);
}

void TVisualizationModel2D::DrawFluxBoundary() {
  if (IsGeometryFlagSet(kLines2DFlagFluxBoundary))
    DrawBoundaryChains(FResults.Lines().FluxNodes, kLines2DSlotBoundaryFlux, plot::layerGeo);
}

void TVisualizationModel2D::DrawHeadBoundary() {
  if (IsGeometryFlagSet(kLines2DFlagHeadBoundary))
    DrawBoundaryChains(FResults.Lines().HeadNodes, kLines2DSlotBoundaryHead, plot::layerGeo);
}

void TVisualizationModel2D::DrawModelContour() {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  if (flags == nullptr || !flags->IsViewFlagSet(reports::vfModelContour)) return;
  const geometry::TBox& bounds = DataModel().GeometryBounds();
  if (bounds.IsEmpty()) return;
  const geometry::TVrkPoint& low = bounds.Min();
  const geometry::TVrkPoint& high = bounds.Max();
  // A box without width or height has no rectangle to show. The comparison is exact, so a very
  // thin box is still drawn.
  if (low.X() == high.X() || low.Y() == high.Y()) return;
  // The corners go round the box in order, all at the lowest Z. A box from (0, 0) to (10, 5) gives
  // (0, 0), (0, 5), (10, 5), (10, 0); swapping two neighbours would make the outline cross itself.
  PlotData()->AddPolyLine({{low.X(), low.Y(), low.Z()},
                           {low.X(), high.Y(), low.Z()},
                           {high.X(), high.Y(), low.Z()},
                           {high.X(), low.Y(), low.Z()}},
                          SlotColor(kLines2DSlotContourAxis), plot::TPenStyle::psDot, plot::layerGeo);
}

}  // namespace vrk::visualization

namespace vrk::visualization {

namespace {

constexpr int kLines2DSlotSafetyNonParticipatingStructure = 142;
constexpr double kLines2DStructurePipeWidth = 3.0;
constexpr double kLines2DSelectedInterfaceWidth = 2.0;
// Material labels need both this flag and kLines2DFlagStructureMaterialNumbers.
// kLines2DFlagGroupNumbering then chooses between one label per segment and one per group.
constexpr int kLines2DFlagMaterialNumbers = 26;
constexpr int kLines2DFlagStructureMaterialNumbers = 81;
constexpr int kLines2DFlagGroupNumbering = 82;
constexpr int kLines2DSlotPenColor = 3;
constexpr int kLines2DSlotHintBoxBg = 50;
// The hint font labels of the views use.
constexpr const char* kLines2DLabelFontName = "Tahoma";
constexpr std::int32_t kLines2DLabelFontSize = 8;

}  // namespace

// The colour for non-participating structures wins over the type's own style, but only in a
// connectivity plot. In other plots such a structure gets its normal or deformed colour.
plot::TColorValue TVisualizationModel2D::StructureColor(const model::TStructure& structure) const {
  if (DisplayManager().IsConnectivityPlot() && IsHiddenSafetyStructure(structure))
    return SlotColor(kLines2DSlotSafetyNonParticipatingStructure);
  const TStructureTypeStyle& style = StructureTypeStyle(structure.StructureType());
  return SlotColor(DisplayManager().IsDeformedMesh() ? style.DeformedColorSlot : style.ColorSlot);
}

void TVisualizationModel2D::DrawLoads() {
  // With this result set no load, prescribed displacement or reaction force is drawn, whatever the
  // flags say.
  if (FResults.GetIsRodkin()) return;
  DrawPointLoads();
  DrawLineLoads();
  DrawWaterLoads();
  DrawPrescribedDisplacements();
  DrawReactionForces();
}

// Fixed-end anchors are handled apart from the listed types because they are drawn as a symbol at
// one node, and DrawStructureLines needs at least two nodes to draw anything.
void TVisualizationModel2D::DrawStructures() {
  DrawConnections();
  for (model::TStructureType type : {model::fsInterface, model::fsPlate2D, model::fsEmbeddedPileRow, model::fsGeoGrid2D,
                                     model::fsNodeToNodeAnchor, model::fsDrain, model::fsWell})
    DrawStructureLines(type);
  DrawFixedEndAnchors();
}

// Collects the structures of one type in the order of the model's list. DrawStructureGroupLabels
// relies on that order to choose its labels. The pointers refer to structures held by the model,
// so the result is meant for immediate use.
std::vector<const model::TStructure*> TVisualizationModel2D::VisibleStructures(model::TStructureType type) const {
  std::vector<const model::TStructure*> result;
  model::TStructureList& structures = DataModel().StructureList();
  for (int s = 0; s < structures.Count(); ++s) {
    const model::TStructure* structure = structures.Items(s);
    if (structure == nullptr || structure->StructureType() != type) continue;
    // Without a visibility manager every structure of the type counts as visible.
    if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(*structure)) continue;
    result.push_back(structure);
  }
  return result;
}

// Centres the material ID on the given point. Both the segment labels and the group labels come
// through here, so they look the same.
void TVisualizationModel2D::AddStructureLabel(const model::TStructure& structure, const geometry::TVrkPointRec& p) {
  PlotData()->AddText(p, std::to_string(structure.MaterialID()), plot::TAlignment::taCenter,
                      plot::TVerticalAlignment::taVerticalCenter, 0.0, kLines2DLabelFontName, kLines2DLabelFontSize,
                      plot::fsBold, SlotColor(kLines2DSlotPenColor), SlotColor(kLines2DSlotHintBoxBg), false,
                      plot::layerAboveStructures);
}

void TVisualizationModel2D::DrawStructureLines(model::TStructureType type) {
  // Interfaces are drawn apart from the soil they lie on.
  const bool useOffset = DisplayManager().IsConnectivityPlot() || type == model::fsInterface;
  // Exactly the opposite choice on group numbering to the one in DrawStructureGroupLabels, so a
  // structure is never labelled in both ways at once. Change the two conditions together.
  const bool segmentLabels = IsGeometryFlagSet(kLines2DFlagStructureMaterialNumbers) &&
                             IsGeometryFlagSet(kLines2DFlagMaterialNumbers) &&
                             !IsGeometryFlagSet(kLines2DFlagGroupNumbering);
  for (const model::TStructure* structure : VisibleStructures(type)) {
    // The same side is attached to every pipe of the structure, so it is looked up once, outside
    // the node loop.
    const model::T3DElemSide* side = GetDummyStructureSide(*structure);
    const plot::TColorValue color = StructureColor(*structure);
    const std::vector<model::TNode*>& nodes = structure->Nodes();
    // Starting at 1 makes n nodes give n - 1 pipes, and a structure with fewer than two nodes
    // gives none.
    for (size_t k = 1; k < nodes.size(); ++k) {
      // A missing node removes the segments on both sides of it; the gap is not bridged.
      if (nodes[k - 1] == nullptr || nodes[k] == nullptr) continue;
      const geometry::TVrkPointRec p1 = DeformationHelper().GetNodePosition(*nodes[k - 1], useOffset, nullptr, nullptr);
      const geometry::TVrkPointRec p2 = DeformationHelper().GetNodePosition(*nodes[k], useOffset, nullptr, nullptr);
      PlotData()->AddPipe(p1, p2, color, kLines2DStructurePipeWidth, plot::layerStructures, side);
      // The label sits halfway along the segment as it is drawn, with any offset or deformation
      // included: ends at x = 2 and x = 6 put it at x = 4.
      if (segmentLabels) AddStructureLabel(*structure, 0.5 * (p1 + p2));
    }
  }
  DrawStructureGroupLabels(type);
}

// Places one label per group, on a middle segment of the group's middle structure. It works from
// the visible structures only, so hiding members can move the label, and a group with no visible
// member gets none.
void TVisualizationModel2D::DrawStructureGroupLabels(model::TStructureType type) {
  if (!IsGeometryFlagSet(kLines2DFlagStructureMaterialNumbers) || !IsGeometryFlagSet(kLines2DFlagMaterialNumbers) ||
      !IsGeometryFlagSet(kLines2DFlagGroupNumbering))
    return;
  const bool useOffset = DisplayManager().IsConnectivityPlot() || type == model::fsInterface;
  // Groups in the order their first structure is met, so that the labels
  // come out the same in every build.
  std::vector<const model::TStructureGroupBase*> order;
  // Used for lookup only. The keys are pointers, so walking the map itself would follow memory
  // addresses; the order vector is what fixes the sequence.
  std::map<const model::TStructureGroupBase*, std::vector<const model::TStructure*>> groups;
  for (const model::TStructure* structure : VisibleStructures(type)) {
    // try_emplace adds an empty list only when the group is new, and added then tells that this is
    // the first time it is met.
    auto [entry, added] = groups.try_emplace(structure->CurvedGroup());
    if (added) order.push_back(structure->CurvedGroup());
    entry->second.push_back(structure);
  }
  for (const model::TStructureGroupBase* group : order) {
    const std::vector<const model::TStructure*>& members = groups[group];
    // A group enters the map together with its first structure, so members is never empty. One
    // member gives index 0, four give index 2.
    const model::TStructure& middle = *members[members.size() / 2];
    const std::vector<model::TNode*>& nodes = middle.Nodes();
    const size_t n = nodes.size();
    // The size test must come first: for n of 0 or 1, n / 2 - 1 would wrap round to a huge index.
    // With n = 2 the nodes used are 1 and 0, with n = 5 they are 2 and 1, so the label falls on a
    // segment and not on a node.
    if (n < 2 || nodes[n / 2] == nullptr || nodes[n / 2 - 1] == nullptr) continue;
    const geometry::TVrkPointRec p1 = DeformationHelper().GetNodePosition(*nodes[n / 2], useOffset, nullptr, nullptr);
    const geometry::TVrkPointRec p2 =
        DeformationHelper().GetNodePosition(*nodes[n / 2 - 1], useOffset, nullptr, nullptr);
    AddStructureLabel(middle, 0.5 * (p1 + p2));
  }
}

namespace {

// The direction a fixed-end anchor points to, from its angle in radians.
geometry::TVrkPoint AnchorNormal(const model::TStructure& structure) {
  // The cast is unchecked, so callers must pass only structures of type fsFixedAnchor, as both
  // callers here do. An angle of 0 gives (1, 0, 0), and a quarter turn points along Y.
  const double angle = static_cast<const model::TStructureFixedAnchor&>(structure).Angle();
  return geometry::TVrkPoint(std::cos(angle), std::sin(angle), 0);
}

}  // namespace

void TVisualizationModel2D::DrawFixedEndAnchors() {
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  for (const model::TStructure* structure : VisibleStructures(model::fsFixedAnchor)) {
    // Only the first node is used: it is where the symbol is placed.
    if (structure->Nodes().empty() || structure->Nodes()[0] == nullptr) continue;
    plot::TSymbolReference reference;
    reference.ElemSide = GetDummyStructureSide(*structure);
    const geometry::TVrkPoint normal = AnchorNormal(*structure);
    PlotData()->AddSymbol(DeformationHelper().GetNodePosition(*structure->Nodes()[0], useOffset, nullptr, nullptr),
                          plot::TSymbol::symAnchor, reference, 2.0, StructureColor(*structure), true, false,
                          plot::layerStructures, &normal, false);
  }
}

// Draws one given structure in the caller's colour and layer. Visibility and display flags are not
// consulted here, so that decision rests with the caller.
void TVisualizationModel2D::DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                          plot::TColorValue color) {
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  if (structure.StructureType() == model::fsFixedAnchor) {
    if (nodes.empty() || nodes[0] == nullptr) return;
    const geometry::TVrkPoint normal = AnchorNormal(structure);
    PlotData()->AddSymbol(DeformationHelper().GetNodePosition(*nodes[0], false, nullptr, nullptr),
                          plot::TSymbol::symAnchor, {}, 2.0, color, true, false, layer, &normal, true);
    // Anchors end here, so the pipe loop below sees only line-shaped structures.
    return;
  }
  // Interfaces get a thinner pipe here, 2.0 against 3.0, whereas DrawStructureLines uses 3.0 for
  // every type.
  const double width =
      structure.StructureType() == model::fsInterface ? kLines2DSelectedInterfaceWidth : kLines2DStructurePipeWidth;
  for (size_t k = 1; k < nodes.size(); ++k) {
    if (nodes[k - 1] == nullptr || nodes[k] == nullptr) continue;
    PlotData()->AddSelectedPipe(DeformationHelper().GetNodePosition(*nodes[k - 1], true, nullptr, nullptr),
                                DeformationHelper().GetNodePosition(*nodes[k], true, nullptr, nullptr), width, layer,
                                color);
  }
}

}  // namespace vrk::visualization
