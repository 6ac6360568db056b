// The symbols the 3D soil model draws at its exposed nodes: fixities, flow
// boundaries and the stress points next to the surface; the plastic points
// of interfaces, the model-surface triangles and, in exploded views, the
// labels of selected curve nodes at every cluster copy of the node.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "reports/report_information.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

namespace {

constexpr int kSurfSymFlagFixities = 10;
constexpr int kSurfSymFlagClosedBoundary = 63;
constexpr int kSurfSymFlagSeepageBoundary = 64;
constexpr int kSurfSymFlagHeadBoundary = 67;

constexpr int kSurfSymSlotFixations = 19;
constexpr int kSurfSymSlotStructureContour = 37;
constexpr int kSurfSymSlotStressPoint3D = 58;
constexpr int kSurfSymSlotModelSurface = 64;
constexpr int kSurfSymSlotSelectedObjects = 12;
constexpr int kSurfSymSlotBoundaryClosed = 119;
constexpr int kSurfSymSlotBoundarySeepage = 120;
constexpr int kSurfSymSlotBoundaryHead = 123;

constexpr double kSurfSymFixitySize = 1.2;
constexpr double kSurfSymBoundarySize = 2.0;

// The symbol of a soil fixity along one axis, by the component of the
// surface normal along that axis: none, pointing forward or backward.
plot::TSymbol SurfSymFixitySymbol(int axis, double component) {
  static constexpr plot::TSymbol kSymbols[3][3] = {
      {plot::TSymbol::symXFixation, plot::TSymbol::symXPFixation, plot::TSymbol::symXNFixation},
      {plot::TSymbol::symYFixation, plot::TSymbol::symYPFixation, plot::TSymbol::symYNFixation},
      {plot::TSymbol::symZFixation, plot::TSymbol::symZPFixation, plot::TSymbol::symZNFixation}};
  const int kind = std::abs(component) < 1e-10 ? 0 : (component > 0 ? 1 : 2);
  return kSymbols[axis][kind];
}

double SurfSymComponent(const geometry::TVrkPointRec& v, int axis) { return axis == 0 ? v.X : (axis == 1 ? v.Y : v.Z); }

bool SurfSymIsLoadLike(model::TStructureType type) {
  return type == model::fsDistLoad || type == model::fsLineLoad || type == model::fsPointLoad ||
         type == model::fsWDistLoad || type == model::fsPrediscDispl;
}

}  // namespace

const model::TNode* TVisualizationModel3D::ListNode(std::int32_t id) const { return DataModel().Nodes().Get(id); }

// ---- fixities ----

void TVisualizationModel3D::DrawSoilFixities() {
  if (!FNodeListBuilt) return;
  const TModel3DNodeLists& lists = FResults.NodeLists();
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const bool exploded = DisplayManager().DoExplode();
  const plot::TColorValue color = SlotColor(kSurfSymSlotFixations);
  const std::vector<std::int32_t>* axes[3] = {&lists.FixationsX, &lists.FixationsY, &lists.FixationsZ};
  for (int axis = 0; axis < 3; ++axis)
    for (std::int32_t id : *axes[axis]) {
      const TNodeData* entry = FNodeDataDictionary.Find(id);
      if (entry == nullptr || !entry->Node->IsSoilNode()) continue;
      const model::TNode& node = *entry->Node;
      if (!exploded) {
        PlotData()->AddSymbol(DeformationHelper().GetNodePosition(node, useOffset, nullptr, nullptr),
                              SurfSymFixitySymbol(axis, SurfSymComponent(entry->Normal, axis)), {}, kSurfSymFixitySize,
                              color, true, false, plot::layerGeo, nullptr, false);
        continue;
      }
      // One symbol at each cluster's moved copy of the node.
      for (const TSoilNodeNormal& clusterNormal : entry->SoilNodeNormalList)
        PlotData()->AddSymbol(DeformationHelper().GetSoilNodePosition(clusterNormal.SoilElem, node, useOffset),
                              SurfSymFixitySymbol(axis, SurfSymComponent(clusterNormal.Normal, axis)), {},
                              kSurfSymFixitySize, color, true, false, plot::layerGeo, nullptr, false);
    }
}

void TVisualizationModel3D::DrawStructureFixities() {
  const TModel3DNodeLists& lists = FResults.NodeLists();
  if (lists.FixationsX.empty() && lists.FixationsY.empty() && lists.FixationsZ.empty()) return;
  // The structure that places each node: the first visible structure
  // holding it that is not a load.
  std::unordered_map<std::int32_t, const model::TStructure*> structureOfNode;
  model::TStructureList& structures = DataModel().StructureList();
  for (int s = 0; s < structures.Count(); ++s) {
    const model::TStructure* structure = structures.Items(s);
    if (structure == nullptr || SurfSymIsLoadLike(structure->StructureType()) || !GetStructureVisibility(structure))
      continue;
    for (const model::TNode* node : structure->Nodes())
      if (node != nullptr) structureOfNode.emplace(node->ID(), structure);
  }
  if (structureOfNode.empty()) return;
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const plot::TColorValue color = SlotColor(kSurfSymSlotFixations);
  const std::pair<const std::vector<std::int32_t>*, plot::TSymbol> kinds[] = {
      {&lists.FixationsX, plot::TSymbol::symXFixation},
      {&lists.FixationsY, plot::TSymbol::symYFixation},
      {&lists.FixationsZ, plot::TSymbol::symZFixation}};
  for (const auto& [ids, symbol] : kinds)
    for (std::int32_t id : *ids) {
      const auto found = structureOfNode.find(id);
      if (found == structureOfNode.end()) continue;
      const model::TStructure& structure = *found->second;
      const auto at = std::find_if(structure.Nodes().begin(), structure.Nodes().end(),
                                   [id](const model::TNode* node) { return node != nullptr && node->ID() == id; });
      PlotData()->AddSymbol(GetStructureNodePosition(structure, **at, useOffset), symbol, {}, kSurfSymFixitySize, color,
                            true, false, plot::layerGeo, nullptr, false);
    }
}

void TVisualizationModel3D::DrawRotationFixities() {
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const plot::TColorValue color = SlotColor(kSurfSymSlotFixations);
  for (std::int32_t id : FResults.NodeLists().RotFix) {
    const model::TNode* node = ListNode(id);
    if (node == nullptr) continue;
    PlotData()->AddSymbol(DeformationHelper().GetNodePosition(*node, useOffset, nullptr, nullptr),
                          plot::TSymbol::symRoxFix, {}, kSurfSymFixitySize, color, true, false,
                          plot::layerAboveStructures, nullptr, false);
  }
}

// ---- flow boundaries ----

void TVisualizationModel3D::DrawFlowBoundaries() {
  const TModel3DNodeLists& lists = FResults.NodeLists();
  if (IsGeometryFlagSet(kSurfSymFlagSeepageBoundary))
    DrawFlowBoundaryNodes(lists.SeepageNodes, SlotColor(kSurfSymSlotBoundarySeepage));
  if (IsGeometryFlagSet(kSurfSymFlagClosedBoundary))
    DrawFlowBoundaryNodes(lists.ClosedNodes, SlotColor(kSurfSymSlotBoundaryClosed));
  if (IsGeometryFlagSet(kSurfSymFlagHeadBoundary))
    DrawFlowBoundaryNodes(lists.HeadNodes, SlotColor(kSurfSymSlotBoundaryHead));
}

void TVisualizationModel3D::DrawFlowBoundaryNodes(std::span<const std::int32_t> ids, plot::TColorValue color) {
  if (!FNodeListBuilt) return;
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  for (std::int32_t id : ids) {
    const TNodeData* entry = FNodeDataDictionary.Find(id);
    if (entry == nullptr) continue;
    plot::TSymbolReference reference;
    reference.Node = entry->Node;
    reference.ID = entry->Node->ID();
    const geometry::TVrkPoint normal(entry->Normal);
    PlotData()->AddSymbol(DeformationHelper().GetNodePosition(*entry->Node, useOffset, nullptr, nullptr),
                          plot::TSymbol::symPipe, reference, kSurfSymBoundarySize, color, true, false, plot::layerGeo,
                          &normal, false);
  }
}

// ---- stress points next to the surface ----

void TVisualizationModel3D::DrawSurfaceStressPoints() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  if (plotType == plot::ptStressPointLabels || plotType == plot::ptStressPointColoring || !FNodeListBuilt) return;
  std::vector<TSoilStressPointData>& list = FSurfaceStressPoints;
  list.clear();
  CollectSurfaceStressPoints(list);
  AddSelectedStressPoints(list);
  const plot::TColorValue color = SlotColor(kSurfSymSlotStressPoint3D);
  for (const TSoilStressPointData& entry : list) DrawStressPoint(*entry.SoilElem, *entry.StressPoint, color);
}

void TVisualizationModel3D::CollectSurfaceStressPoints(std::vector<TSoilStressPointData>& list) {
  // The exposed nodes still to handle, by node ID.
  std::vector<std::uint8_t>& pending = FPendingNodes;
  pending.clear();
  int pendingCount = 0;
  for (const TNodeData& entry : FNodeDataDictionary.Entries()) {
    const auto id = static_cast<std::size_t>(entry.Node->ID());
    if (id >= pending.size()) pending.resize(id + 1, 0);
    if (pending[id] == 0) ++pendingCount;
    pending[id] = 1;
  }
  FWalkSides = SoilSides();
  // The side masks of the build answer the test below when they were made
  // without explode and without the exploded structure test.
  const bool knownMasks = FExposedValid && !FExposedStructureTest && !DisplayManager().DoExplode();
  // Elements with no exposed side are passed over by address, unread.
  TSortedElementCursor nodePass(FNodePassElements);
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    const model::TSoilElemList& elements = cluster->SoilElemList();
    if (elements.Count() == 0 || elements.Items(0) == nullptr || elements.Items(0)->IsMPM()) continue;
    for (const model::TSoilElem* soilElem : elements) {
      if (pendingCount == 0) return;
      if (soilElem == nullptr) continue;
      if (knownMasks) {
        if (!nodePass.Contains(soilElem)) continue;
        const auto index = static_cast<std::size_t>(soilElem->GlobalID().AsOneBasedIndex() - 1);
        if (index < FExposedSides.size() && FExposedSides[index] == 0) continue;
      }
      if (!IsElemVisible(*soilElem)) continue;
      for (model::TModelComponentType side : FWalkSides) {
        if (!soilElem->SupportsSideType(side)) continue;
        bool exposed;
        if (knownMasks) {
          exposed = IsSideDrawn(*soilElem, side);
        } else {
          const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(side);
          const bool closed =
              neighbour != nullptr && neighbour->IsActive() && !neighbour->IsMPM() && IsElemVisible(*neighbour);
          // The explode state plays no part here.
          exposed = !closed && !IsSideCoveredByStructure(*soilElem, side);
        }
        if (exposed) pendingCount -= CollectNodeStressPoints(list, pending, *soilElem);
      }
    }
  }
}

int TVisualizationModel3D::CollectNodeStressPoints(std::vector<TSoilStressPointData>& list,
                                                   std::vector<std::uint8_t>& pending,
                                                   const model::TSoilElem& soilElem) {
  const model::TShapeData& shape = soilElem.ShapeData();
  if (FWalkSides.empty()) FWalkSides = SoilSides();
  std::vector<const model::TSoilElem*>& walk = FWalk;
  const auto elementCount = static_cast<std::size_t>(FResults.SoilElements().Count());
  if (FWalkStamps.size() < elementCount) FWalkStamps.resize(elementCount, 0);
  int handled = 0;
  for (int i = 0; i < shape.NrNodeIndices(); ++i) {
    const model::TNode* node = soilElem.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(i))];
    if (node == nullptr) continue;
    const auto id = static_cast<std::size_t>(node->ID());
    if (id >= pending.size() || pending[id] == 0) continue;
    // A new stamp per walk marks the elements already in it, so that the
    // walk list is never searched.
    if (++FWalkStamp == 0) {
      std::fill(FWalkStamps.begin(), FWalkStamps.end(), 0);
      FWalkStamp = 1;
    }
    // Marks the element as met; false when it was met before. Elements
    // numbered outside the list are looked for in the walk instead.
    auto firstMeeting = [&](const model::TSoilElem* element) {
      const auto index = static_cast<std::size_t>(element->GlobalID().AsOneBasedIndex() - 1);
      if (index >= FWalkStamps.size()) return std::find(walk.begin(), walk.end(), element) == walk.end();
      if (FWalkStamps[index] == FWalkStamp) return false;
      FWalkStamps[index] = FWalkStamp;
      return true;
    };
    // Every element holding the node that is reached from this one through
    // elements that hold it too.
    walk.assign(1, &soilElem);
    firstMeeting(&soilElem);
    for (std::size_t j = 0; j < walk.size(); ++j) {
      const model::TSoilElem& element = *walk[j];
      if (element.IsMPM()) continue;
      // An element without the node has no stress point for it: its node
      // table tells so without reading the nodes themselves.
      const std::vector<model::TNode*>& nodes = element.Nodes();
      if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) continue;
      const model::TStressPoint* stressPoint = element.GetStressPointForNode(node->ID());
      if (stressPoint == nullptr) continue;
      if (element.IsActive() && IsElemVisible(element)) list.push_back({&element, stressPoint});
      for (model::TModelComponentType side : FWalkSides) {
        if (!element.SupportsSideType(side)) continue;
        const model::TSoilElem* next = element.GetAdjacentElement(side);
        if (next != nullptr && !next->IsMPM() && firstMeeting(next)) walk.push_back(next);
      }
    }
    pending[id] = 0;
    ++handled;
  }
  return handled;
}

void TVisualizationModel3D::AddSelectedStressPoints(std::vector<TSoilStressPointData>& list) {
  for (const model::TStressPoint* stressPoint : ProjectManager().SelectedStressPoints()) {
    if (stressPoint == nullptr) continue;
    if (std::any_of(list.begin(), list.end(),
                    [stressPoint](const TSoilStressPointData& entry) { return entry.StressPoint == stressPoint; }))
      continue;
    // A stress point of no soil element (of a structure) has nothing to
    // draw it with here.
    if (const model::TSoilElem* soilElem = DataModel().GetStressPointSoil(*stressPoint))
      list.push_back({soilElem, stressPoint});
  }
}

// ---- interfaces ----

void TVisualizationModel3D::DrawInterfacePlasticPoints() {
  const plot::TColorValue color = SlotColor(kSurfSymSlotStressPoint3D);
  const model::TContourType contourType = MainContourType();
  const model::TStructureList& interfaces = DataModel().GetStructureTypeList(model::fsInterface);
  for (int s = 0; s < interfaces.Count(); ++s) {
    const model::TStructure* structure = interfaces.Items(s);
    if (structure == nullptr || !structure->Enabled()) continue;
    for (int i = 0; i < structure->NrStressPoints(); ++i) {
      const model::TStressPoint& stressPoint = *structure->GetStressPoints(i);
      DrawPlasticPointStatus(stressPoint,
                             FResults.GetStructureStressPointContourTypeData(contourType, *structure, stressPoint),
                             GetSoilStressPointPosition(nullptr, stressPoint), color, plot::layerGeo);
    }
  }
}

// ---- model surface ----

void TVisualizationModel3D::DrawModelSurface() {
  const std::vector<std::int32_t>& ids = FResults.NodeLists().ModelSurface;
  const plot::TColorValue fill = SlotColor(kSurfSymSlotModelSurface);
  const plot::TColorValue outline = SlotColor(kSurfSymSlotStructureContour);
  std::vector<geometry::TVrkPointRec> corners(3);
  for (std::size_t t = 0; t + 2 < ids.size(); t += 3) {
    const model::TNode* nodes[3] = {ListNode(ids[t]), ListNode(ids[t + 1]), ListNode(ids[t + 2])};
    // A triangle naming a node the model lacks is left out.
    if (nodes[0] == nullptr || nodes[1] == nullptr || nodes[2] == nullptr) continue;
    for (int c = 0; c < 3; ++c) corners[static_cast<std::size_t>(c)] = nodes[c]->Coord();
    PlotData()->AddTriangle(corners[0], corners[1], corners[2], fill, plot::layerMain, nullptr, false, true);
    PlotData()->AddPolyLine(corners, outline, plot::TPenStyle::psSolid, plot::layerMain);
  }
}

// ---- selected curve nodes ----

void TVisualizationModel3D::DrawSelectedCurveNodes() {
  if (!DisplayManager().DoExplode()) {
    TVisualizationBase::DrawSelectedCurveNodes();
    return;
  }
  const TSelectionManager* selection = ProjectManager().SelectionManager();
  if (selection == nullptr) return;
  const TNodeSelectionMode mode = selection->NodeSelectionMode();
  if (mode != TNodeSelectionMode::nsmPreCalc && mode != TNodeSelectionMode::nsmPostCalc) return;
  BuildNodeList();
  // The node list is a build-time table: let go of it whatever happens.
  struct TFreeNodeList {
    TVisualizationModel3D& Self;
    ~TFreeNodeList() { Self.FreeNodeList(); }
  } freeNodeList{*this};
  const plot::TColorValue color = SlotColor(kSurfSymSlotSelectedObjects);
  const auto drawLabels = [&](const model::TNodeStressPointList& points, model::TCurvePointCalcOrigin origin) {
    for (int i = 0; i < points.Count(); ++i) {
      const model::TNodeStressPoint& point = points.GetNodeStresspoint(i);
      if (!point.IsNode() || point.Node() == nullptr) continue;
      std::string label;
      if (!ProjectManager().FindCurvePointLabel(point, origin, label)) continue;
      const TNodeData* entry = FNodeDataDictionary.Find(point.Node()->ID());
      if (entry == nullptr) {
        DrawSelectedNode(nullptr, *point.Node(), label, nullptr, plot::layerSelection, color);
        continue;
      }
      // One label at each cluster's copy of the node.
      for (const TSoilNodeNormal& clusterNormal : entry->SoilNodeNormalList) {
        const geometry::TVrkPoint normal(clusterNormal.Normal);
        DrawSelectedNode(clusterNormal.SoilElem, *point.Node(), label, &normal, plot::layerSelection, color);
      }
    }
  };
  drawLabels(selection->CurvePointsPreCalc(), model::cpcoPreCalc);
  if (mode == TNodeSelectionMode::nsmPostCalc) drawLabels(selection->CurvePointsPostCalc(), model::cpcoPostCalc);
}

}  // namespace vrk::visualization
