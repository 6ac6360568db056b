// The cluster outlines, water levels, boundary chains and model contour of
// TVisualizationModel2D.

#include <vector>

#include "model/mesh/node.h"
#include "plot/plot_rec_geometry.h"
#include "reports/flag_manager.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::visualization {

namespace {

constexpr int kFlagPhreaticLevel = 4;
constexpr int kFlagViscousBoundary = 7;
constexpr int kFlagFixities = 10;
constexpr int kFlagClusterContours = 15;
constexpr int kFlagClosedBoundary = 63;
constexpr int kFlagSeepageBoundary = 64;
constexpr int kFlagInfiltrationBoundary = 65;
constexpr int kFlagFluxBoundary = 66;
constexpr int kFlagHeadBoundary = 67;
constexpr int kFlagFrostSurface = 86;
constexpr int kSlotPhreaticLevelContour = 62;
constexpr int kSlotContourAxis = 93;
constexpr int kSlotClusterContour = 98;
constexpr int kSlotViscousBoundary = 102;
constexpr int kSlotBoundaryClosed = 119;
constexpr int kSlotBoundarySeepage = 120;
constexpr int kSlotBoundaryInfiltration = 121;
constexpr int kSlotBoundaryFlux = 122;
constexpr int kSlotBoundaryHead = 123;
constexpr int kSlotFrostLine = 140;
constexpr int kBoundaryLineWidth = 3;

}  // namespace

void TVisualizationModel2D::AddEmptyClusterOutlines(plot::TPlotRecLayer layer) {
  if (!IsGeometryFlagSet(kFlagClusterContours)) return;
  const TModel2DLines& lines = FResults.Lines();
  model::TNodeList& nodes = DataModel().Nodes();
  const plot::TColorValue color = SlotColor(kSlotClusterContour);
  // Clusters without soil first, so that the solid soil outlines cover
  // their dashes.
  for (bool withSoil : {false, true})
    for (const TClusterOutline2D& cluster : lines.Clusters) {
      if (cluster.HasSoil != withSoil) continue;
      const std::vector<std::int32_t>& c = cluster.Connectivity;
      const int m = static_cast<int>(c.size());
      for (int j = 0; j + 1 < m; ++j) {
        if (c[j] == c[j + 1]) continue;
        if (lines.SideNodes != 2 && j > 0 && c[j] == c[j - 1] && j < m - 2 && c[j + 1] == c[j + 2]) continue;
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

void TVisualizationModel2D::DrawLevelPairs(const std::vector<std::int32_t>& nodeIDs, int slot) {
  model::TNodeList& nodes = DataModel().Nodes();
  for (size_t k = 0; k + 1 < nodeIDs.size(); k += 2) {
    const model::TNode* a = nodes.Get(nodeIDs[k]);
    const model::TNode* b = nodes.Get(nodeIDs[k + 1]);
    if (a == nullptr || b == nullptr) continue;
    PlotData()->AddPipe(a->Coord(), b->Coord(), SlotColor(slot), 2.0, plot::layerGeo);
  }
}

void TVisualizationModel2D::DrawPhreaticLevel() {
  if (!IsGeometryFlagSet(kFlagPhreaticLevel) || !DataModel().ShouldHaveIsoLevel()) return;
  DrawLevelPairs(FResults.Lines().PhreaticLine, kSlotPhreaticLevelContour);
}

void TVisualizationModel2D::DrawFrostLine() {
  if (!IsGeometryFlagSet(kFlagFrostSurface)) return;
  DrawLevelPairs(FResults.Lines().FrostLine, kSlotFrostLine);
}

void TVisualizationModel2D::DrawBoundaryChains(const std::vector<std::int32_t>& nodeIDs, int slot,
                                               plot::TPlotRecLayer layer) {
  const int sideNodes = FResults.Lines().SideNodes;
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
    if (++entries % sideNodes != 0) continue;
    PlotData()->AddPolyPipes(chain, SlotColor(slot), kBoundaryLineWidth, layer);
    chain.clear();
  }
}

void TVisualizationModel2D::DrawViscousBoundary() {
  if (!IsGeometryFlagSet(kFlagFixities) && !IsGeometryFlagSet(kFlagViscousBoundary)) return;
  DrawBoundaryChains(FResults.Lines().ViscousNodes, kSlotViscousBoundary, plot::layerMain);
}

void TVisualizationModel2D::DrawClosedBoundary() {
  if (IsGeometryFlagSet(kFlagClosedBoundary))
    DrawBoundaryChains(FResults.Lines().ClosedNodes, kSlotBoundaryClosed, plot::layerGeo);
}

void TVisualizationModel2D::DrawSeepageBoundary() {
  if (IsGeometryFlagSet(kFlagSeepageBoundary))
    DrawBoundaryChains(FResults.Lines().SeepageNodes, kSlotBoundarySeepage, plot::layerGeo);
}

void TVisualizationModel2D::DrawInfiltrationBoundary() {
  if (IsGeometryFlagSet(kFlagInfiltrationBoundary))
    DrawBoundaryChains(FResults.Lines().InfiltrationNodes, kSlotBoundaryInfiltration, plot::layerGeo);
}

void TVisualizationModel2D::DrawFluxBoundary() {
  if (IsGeometryFlagSet(kFlagFluxBoundary))
    DrawBoundaryChains(FResults.Lines().FluxNodes, kSlotBoundaryFlux, plot::layerGeo);
}

void TVisualizationModel2D::DrawHeadBoundary() {
  if (IsGeometryFlagSet(kFlagHeadBoundary))
    DrawBoundaryChains(FResults.Lines().HeadNodes, kSlotBoundaryHead, plot::layerGeo);
}

void TVisualizationModel2D::DrawModelContour() {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  if (flags == nullptr || !flags->IsViewFlagSet(reports::vfModelContour)) return;
  const geometry::TBox& bounds = DataModel().GeometryBounds();
  if (bounds.IsEmpty()) return;
  const geometry::TVrkPoint& low = bounds.Min();
  const geometry::TVrkPoint& high = bounds.Max();
  if (low.X() == high.X() || low.Y() == high.Y()) return;
  PlotData()->AddPolyLine({{low.X(), low.Y(), low.Z()},
                           {low.X(), high.Y(), low.Z()},
                           {high.X(), high.Y(), low.Z()},
                           {high.X(), low.Y(), low.Z()}},
                          SlotColor(kSlotContourAxis), plot::TPenStyle::psDot, plot::layerGeo);
}

}  // namespace vrk::visualization

namespace vrk::visualization {

namespace {

constexpr int kSlotSafetyNonParticipatingStructure = 142;
constexpr double kStructurePipeWidth = 3.0;
constexpr double kSelectedInterfaceWidth = 2.0;

}  // namespace

plot::TColorValue TVisualizationModel2D::StructureColor(const model::TStructure& structure) const {
  if (DisplayManager().IsConnectivityPlot() && IsHiddenSafetyStructure(structure))
    return SlotColor(kSlotSafetyNonParticipatingStructure);
  const TStructureTypeStyle& style = StructureTypeStyle(structure.StructureType());
  return SlotColor(DisplayManager().IsDeformedMesh() ? style.DeformedColorSlot : style.ColorSlot);
}

void TVisualizationModel2D::DrawStructures() {
  for (model::TStructureType type : {model::fsInterface, model::fsPlate2D, model::fsEmbeddedPileRow, model::fsGeoGrid2D,
                                     model::fsNodeToNodeAnchor, model::fsDrain, model::fsWell})
    DrawStructureLines(type);
}

void TVisualizationModel2D::DrawStructureLines(model::TStructureType type) {
  model::TStructureList& structures = DataModel().StructureList();
  // Interfaces are drawn apart from the soil they lie on.
  const bool useOffset = DisplayManager().IsConnectivityPlot() || type == model::fsInterface;
  for (int s = 0; s < structures.Count(); ++s) {
    const model::TStructure& structure = *structures.Items(s);
    if (structure.StructureType() != type) continue;
    if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(structure)) continue;
    const model::T3DElemSide* side = GetDummyStructureSide(structure);
    const plot::TColorValue color = StructureColor(structure);
    const std::vector<model::TNode*>& nodes = structure.Nodes();
    for (size_t k = 1; k < nodes.size(); ++k) {
      if (nodes[k - 1] == nullptr || nodes[k] == nullptr) continue;
      PlotData()->AddPipe(DeformationHelper().GetNodePosition(*nodes[k - 1], useOffset, nullptr, nullptr),
                          DeformationHelper().GetNodePosition(*nodes[k], useOffset, nullptr, nullptr), color,
                          kStructurePipeWidth, plot::layerStructures, side);
    }
  }
}

void TVisualizationModel2D::DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                          plot::TColorValue color) {
  const double width = structure.StructureType() == model::fsInterface ? kSelectedInterfaceWidth : kStructurePipeWidth;
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  for (size_t k = 1; k < nodes.size(); ++k) {
    if (nodes[k - 1] == nullptr || nodes[k] == nullptr) continue;
    PlotData()->AddSelectedPipe(DeformationHelper().GetNodePosition(*nodes[k - 1], true, nullptr, nullptr),
                                DeformationHelper().GetNodePosition(*nodes[k], true, nullptr, nullptr), width, layer,
                                color);
  }
}

}  // namespace vrk::visualization
