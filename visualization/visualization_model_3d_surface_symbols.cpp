// The symbols the 3D soil model draws at its exposed nodes: fixities, flow
// boundaries and the stress points next to the surface; the plastic points
// of interfaces, the model-surface triangles and, in exploded views, the
// labels of selected curve nodes at every cluster copy of the node.

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "reports/report_information.h"
#include "runtime/claimed_block_loop.h"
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

namespace {

// The elements of one walk around a node in the order they were met, with
// a small open-addressing table of them, so that the walk never searches
// its list and needs no table over all elements (each task has its own).
// A stamp per walk empties the table without touching it.
class TSurfSymWalk {
 public:
  void Start(const model::TSoilElem* first) {
    FList.clear();
    if (++FStamp == 0) {
      std::fill(FSlots.begin(), FSlots.end(), TSlot{});
      FStamp = 1;
    }
    Add(first);
  }
  // Appends the element unless this walk has met it.
  void Add(const model::TSoilElem* element) {
    if (2 * (FList.size() + 1) > FSlots.size()) Grow();
    if (Place(element)) FList.push_back(element);
  }
  std::size_t Size() const { return FList.size(); }
  const model::TSoilElem& operator[](std::size_t index) const { return *FList[index]; }

 private:
  struct TSlot {
    const model::TSoilElem* Element = nullptr;
    std::uint32_t Stamp = 0;
  };
  // False when the element is in the table already.
  bool Place(const model::TSoilElem* element) {
    const std::size_t mask = FSlots.size() - 1;
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    for (auto at = static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 40) & mask;; at = (at + 1) & mask) {
      TSlot& slot = FSlots[at];
      if (slot.Stamp != FStamp) {
        slot = {element, FStamp};
        return true;
      }
      if (slot.Element == element) return false;
    }
  }
  void Grow() {
    FSlots.assign(std::max<std::size_t>(128, 2 * FSlots.size()), TSlot{});
    FStamp = 1;
    for (const model::TSoilElem* element : FList) Place(element);
  }

  std::vector<const model::TSoilElem*> FList;
  std::vector<TSlot> FSlots;
  std::uint32_t FStamp = 0;
};

}  // namespace

void TVisualizationModel3D::DrawSurfaceStressPoints() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  if (plotType == plot::ptStressPointLabels || plotType == plot::ptStressPointColoring || !FNodeListBuilt) return;
  std::vector<TSoilStressPointData>& list = FSurfaceStressPoints;
  list.clear();
  // Where they can be, the symbols are made along with the walks, while
  // their stress points are at hand, and added at once.
  const bool placeSymbols = CanPlaceStressPointsOnAnyThread();
  CollectSurfaceStressPoints(list, placeSymbols);
  // With the symbols made, the walked points stay in their blocks: the
  // list gets the selected points only.
  const std::size_t walked = list.size();
  AddSelectedStressPoints(list, placeSymbols);
  const plot::TColorValue color = SlotColor(kSurfSymSlotStressPoint3D);
  if (!placeSymbols) {
    for (const TSoilStressPointData& entry : list) DrawStressPoint(*entry.SoilElem, *entry.StressPoint, color);
    return;
  }
  std::vector<plot::TStressPointSymbol>& selected = FSelectedStressPointSymbols;
  selected.clear();
  for (std::size_t i = walked; i < list.size(); ++i) {
    plot::TStressPointSymbol symbol;
    if (PlaceStressPoint(list[i].SoilElem, *list[i].StressPoint, symbol)) selected.push_back(symbol);
  }
  // The symbols of the blocks in block order, then the selected ones.
  std::vector<int>& starts = FStressPointSymbolStarts;
  starts.clear();
  int walkedSymbols = 0;
  for (int b = 0; b < FStressPointBlockCount; ++b) {
    starts.push_back(walkedSymbols);
    walkedSymbols += static_cast<int>(FStressPointBlocks[static_cast<std::size_t>(b)].Symbols.size());
  }
  auto symbolAt = [&](int i) {
    if (i >= walkedSymbols) return selected[static_cast<std::size_t>(i - walkedSymbols)];
    const auto b = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), i) - starts.begin() - 1);
    return FStressPointBlocks[b].Symbols[static_cast<std::size_t>(i - starts[b])];
  };
  AddStressPointSymbols(walkedSymbols + static_cast<int>(selected.size()), symbolAt, color);
}

void TVisualizationModel3D::CollectSurfaceStressPoints(std::vector<TSoilStressPointData>& list, bool placeSymbols) {
  FWalkSides = SoilSides();
  // The elements of the rule's pass, cluster after cluster, as one range
  // cut into blocks; each block lists its elements' exposed nodes on any
  // core, and the first element listing a node claims it, in order.
  std::vector<const model::TSoilElemList*>& passLists = FClaimPassLists;
  std::vector<int>& passStarts = FClaimPassStarts;
  passLists.clear();
  passStarts.clear();
  int passCount = 0;
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    const model::TSoilElemList& elements = cluster->SoilElemList();
    if (elements.Count() == 0 || elements.Items(0) == nullptr || elements.Items(0)->IsMPM()) continue;
    passLists.push_back(&elements);
    passStarts.push_back(passCount);
    passCount += elements.Count();
  }
  std::vector<TStressPointClaim>& claims = FStressPointClaims;
  claims.clear();
  FStressPointBlockCount = 0;
  if (passCount == 0 || FNodeDataDictionary.Count() == 0) return;
  // The side masks of the build answer the test below when they were made
  // without explode and without the exploded structure test.
  const bool knownMasks = FExposedValid && !FExposedStructureTest && !DisplayManager().DoExplode();
  constexpr int kElementsPerBlock = 4096;
  const int passBlocks = (passCount + kElementsPerBlock - 1) / kElementsPerBlock;
  if (static_cast<int>(FClaimBlocks.size()) < passBlocks) FClaimBlocks.resize(static_cast<std::size_t>(passBlocks));
  auto listNodes = [&](const auto& next) {
    // Elements with no exposed side are passed over by address, unread.
    TSortedElementCursor nodePass(FNodePassElements);
    // The elements left to read, gathered first and fetched a few ahead
    // of their turn: they lie far apart in memory, and waiting for each
    // in turn is most of this pass.
    std::vector<const model::TSoilElem*> toRead;
    constexpr std::size_t kAhead = 8;
    for (int b = next(); b >= 0; b = next()) {
      std::vector<TStressPointClaim>& out = FClaimBlocks[static_cast<std::size_t>(b)];
      out.clear();
      toRead.clear();
      const int first = b * kElementsPerBlock;
      const int last = std::min(passCount, first + kElementsPerBlock);
      auto list = static_cast<std::size_t>(std::upper_bound(passStarts.begin(), passStarts.end(), first) -
                                           passStarts.begin() - 1);
      for (int at = first; at < last; ++at) {
        while (at - passStarts[list] >= passLists[list]->Count()) ++list;
        const model::TSoilElem* soilElem = passLists[list]->Items(at - passStarts[list]);
        if (soilElem == nullptr || (knownMasks && !nodePass.Contains(soilElem))) continue;
        __builtin_prefetch(soilElem);
        toRead.push_back(soilElem);
      }
      for (std::size_t e = 0; e < toRead.size(); ++e) {
        if (e + kAhead < toRead.size()) __builtin_prefetch(toRead[e + kAhead]->Nodes().data());
        if (e + kAhead / 2 < toRead.size()) {
          const model::TSoilElem& ahead = *toRead[e + kAhead / 2];
          const model::TShapeData& shape = ahead.ShapeData();
          for (int i = 0; i < shape.NrNodeIndices(); ++i)
            __builtin_prefetch(ahead.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(i))]);
        }
        const model::TSoilElem* soilElem = toRead[e];
        if (knownMasks) {
          const auto index = static_cast<std::size_t>(soilElem->GlobalID().AsOneBasedIndex() - 1);
          if (index < FExposedSides.size() && FExposedSides[index] == 0) continue;
        }
        if (!IsElemVisible(*soilElem)) continue;
        // Every exposed side hands the element's nodes on; after the first
        // none of them is left.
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
          if (exposed) {
            CollectNodeStressPoints(out, *soilElem);
            break;
          }
        }
      }
    }
  };
  runtime::ExecuteClaimedBlockTasks("Surface stress-point nodes", passBlocks, listNodes);
  // Each exposed node is claimed once, by the first element listing it.
  std::vector<std::uint8_t>& claimed = FClaimedNodes;
  claimed.clear();
  const std::size_t nodeCount = static_cast<std::size_t>(FNodeDataDictionary.Count());
  for (int b = 0; b < passBlocks && claims.size() < nodeCount; ++b)
    for (const TStressPointClaim& candidate : FClaimBlocks[static_cast<std::size_t>(b)]) {
      const auto id = static_cast<std::size_t>(candidate.NodeID);
      if (id >= claimed.size()) claimed.resize(std::max(id + 1, 2 * claimed.size()), 0);
      if (claimed[id] != 0) continue;
      claimed[id] = 1;
      claims.push_back(candidate);
    }
  WalkStressPointClaims(list, placeSymbols);
}

void TVisualizationModel3D::CollectNodeStressPoints(std::vector<TStressPointClaim>& claims,
                                                    const model::TSoilElem& soilElem) const {
  const model::TShapeData& shape = soilElem.ShapeData();
  for (int i = 0; i < shape.NrNodeIndices(); ++i) {
    const model::TNode* node = soilElem.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(i))];
    if (node == nullptr) continue;
    const std::int32_t id = node->ID();
    if (id >= 0 && FNodeDataDictionary.Find(id) != nullptr) claims.push_back({&soilElem, node, id});
  }
}

void TVisualizationModel3D::WalkStressPointClaims(std::vector<TSoilStressPointData>& list, bool placeSymbols) {
  const std::vector<TStressPointClaim>& claims = FStressPointClaims;
  const int count = static_cast<int>(claims.size());
  if (count == 0) return;
  // Claims in blocks, each walked into a list of its own; the lists are
  // joined in block order, which is the order of the rule. The lists are
  // kept for the next build.
  constexpr int kClaimsPerBlock = 128;
  const int blocks = (count + kClaimsPerBlock - 1) / kClaimsPerBlock;
  if (static_cast<int>(FStressPointBlocks.size()) < blocks) FStressPointBlocks.resize(static_cast<std::size_t>(blocks));
  FStressPointBlockCount = blocks;
  const std::vector<model::TModelComponentType>& sides = FWalkSides;
  // The walks of a block are kept with the mesh version; a rebuild of the
  // same mesh whose block claims the same nodes from the same elements
  // only asks which of the kept elements are shown now.
  const std::uint64_t meshVersion = FResults.MeshVersion();
  const model::TSoilElemList& elements = FResults.SoilElements();
  const int elementCount = elements.Count();
  const bool shownKnown = FExposedValid && FShownAtPosition.size() == static_cast<std::size_t>(elementCount);
  auto isShown = [&](const TStressPointBlock::TWalked& walked) {
    if (shownKnown && walked.Position >= 0) return FShownAtPosition[static_cast<std::size_t>(walked.Position)] != 0;
    return walked.SoilElem->IsActive() && IsElemVisible(*walked.SoilElem);
  };
  auto sameClaims = [&](const TStressPointBlock& block, int first, int last) {
    if (meshVersion == 0 || block.WalkedMeshVersion != meshVersion ||
        block.WalkedClaims.size() != static_cast<std::size_t>(last - first))
      return false;
    for (int c = first; c < last; ++c) {
      const TStressPointClaim& claim = claims[static_cast<std::size_t>(c)];
      if (block.WalkedClaims[static_cast<std::size_t>(c - first)] != std::make_pair(claim.SoilElem, claim.NodeID))
        return false;
    }
    return true;
  };
  auto walkBlock = [&](TStressPointBlock& block, int first, int last, TSurfSymWalk& walk) {
    block.WalkedMeshVersion = 0;
    block.WalkedClaims.clear();
    block.Walked.clear();
    for (int c = first; c < last; ++c) {
      const TStressPointClaim& claim = claims[static_cast<std::size_t>(c)];
      // The next walks' first elements, fetched while this one runs.
      if (c + 4 < count) __builtin_prefetch(claims[static_cast<std::size_t>(c + 4)].SoilElem);
      if (c + 2 < count) __builtin_prefetch(claims[static_cast<std::size_t>(c + 2)].SoilElem->Nodes().data());
      const model::TNode* node = claim.Node;
      // Every element holding the node that is reached from the claiming
      // one through elements that hold it too.
      walk.Start(claim.SoilElem);
      for (std::size_t j = 0; j < walk.Size(); ++j) {
        const model::TSoilElem& element = walk[j];
        if (j + 1 < walk.Size()) __builtin_prefetch(walk[j + 1].Nodes().data());
        if (element.IsMPM()) continue;
        // An element without the node has no stress point for it: its
        // node table tells so without reading the nodes themselves.
        const model::TSoilElemNodes nodes = element.Nodes();
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) continue;
        const model::TStressPoint* stressPoint = element.GetStressPointForNode(claim.NodeID);
        if (stressPoint == nullptr) continue;
        std::int32_t position = element.GlobalID().AsOneBasedIndex() - 1;
        if (position < 0 || position >= elementCount || elements.Items(position) != &element) position = -1;
        block.Walked.push_back({&element, stressPoint, position});
        for (model::TModelComponentType side : sides) {
          if (!element.SupportsSideType(side)) continue;
          const model::TSoilElem* next = element.GetAdjacentElement(side);
          // A material-point neighbour joins the walk only to be passed
          // over above, which gives the same stress points as leaving it
          // out, and lets the element be fetched while others are read.
          if (next != nullptr) {
            __builtin_prefetch(next);
            walk.Add(next);
          }
        }
      }
      block.WalkedClaims.emplace_back(claim.SoilElem, claim.NodeID);
    }
    block.WalkedMeshVersion = meshVersion;
  };
  auto run = [&](const auto& next) {
    TSurfSymWalk walk;
    for (int b = next(); b >= 0; b = next()) {
      TStressPointBlock& block = FStressPointBlocks[static_cast<std::size_t>(b)];
      block.Points.clear();
      block.Symbols.clear();
      const int first = b * kClaimsPerBlock;
      const int last = std::min(count, (b + 1) * kClaimsPerBlock);
      if (!sameClaims(block, first, last)) walkBlock(block, first, last, walk);
      // The stress points lie far apart in memory and the visibility
      // look-up of each waits for its object first: they are asked for a
      // few places ahead of their turn.
      const std::size_t walkedCount = block.Walked.size();
      const TStressPointBlock::TWalked* walkedPoints = block.Walked.data();
      constexpr std::size_t kPointsAhead = 12;
      for (std::size_t w = 0; w < std::min(kPointsAhead, walkedCount); ++w)
        __builtin_prefetch(walkedPoints[w].StressPoint);
      for (std::size_t w = 0; w < walkedCount; ++w) {
        if (w + kPointsAhead < walkedCount) __builtin_prefetch(walkedPoints[w + kPointsAhead].StressPoint);
        const TStressPointBlock::TWalked& walked = walkedPoints[w];
        if (!isShown(walked)) continue;
        block.Points.push_back({walked.SoilElem, walked.StressPoint});
        plot::TStressPointSymbol symbol;
        if (placeSymbols && PlaceStressPoint(walked.SoilElem, *walked.StressPoint, symbol))
          block.Symbols.push_back(symbol);
      }
    }
  };
  runtime::ExecuteClaimedBlockTasks("Surface stress points", blocks, run);
  if (placeSymbols) return;
  std::size_t total = list.size();
  for (int b = 0; b < blocks; ++b) total += FStressPointBlocks[static_cast<std::size_t>(b)].Points.size();
  list.reserve(total);
  for (int b = 0; b < blocks; ++b) {
    const std::vector<TSoilStressPointData>& points = FStressPointBlocks[static_cast<std::size_t>(b)].Points;
    list.insert(list.end(), points.begin(), points.end());
  }
}

void TVisualizationModel3D::AddSelectedStressPoints(std::vector<TSoilStressPointData>& list, bool inBlocks) {
  const std::vector<const model::TStressPoint*> selected = ProjectManager().SelectedStressPoints();
  if (selected.empty()) return;
  // Which selected points the list holds already, found in one pass over
  // the list instead of one per selected point.
  std::vector<const model::TStressPoint*> held(selected);
  std::sort(held.begin(), held.end(), std::less<const model::TStressPoint*>());
  held.erase(std::unique(held.begin(), held.end()), held.end());
  std::vector<std::uint8_t> isHeld(held.size(), 0);
  auto place = [&held](const model::TStressPoint* stressPoint) {
    return static_cast<std::size_t>(
        std::lower_bound(held.begin(), held.end(), stressPoint, std::less<const model::TStressPoint*>()) -
        held.begin());
  };
  auto mark = [&](const TSoilStressPointData& entry) {
    const std::size_t at = place(entry.StressPoint);
    if (at < held.size() && held[at] == entry.StressPoint) isHeld[at] = 1;
  };
  for (const TSoilStressPointData& entry : list) mark(entry);
  if (inBlocks)
    for (int b = 0; b < FStressPointBlockCount; ++b)
      for (const TSoilStressPointData& entry : FStressPointBlocks[static_cast<std::size_t>(b)].Points) mark(entry);
  for (const model::TStressPoint* stressPoint : selected) {
    if (stressPoint == nullptr) continue;
    std::uint8_t& flag = isHeld[place(stressPoint)];
    if (flag != 0) continue;
    // A stress point of no soil element (of a structure) has nothing to
    // draw it with here.
    if (const model::TSoilElem* soilElem = DataModel().GetStressPointSoil(*stressPoint)) {
      list.push_back({soilElem, stressPoint});
      flag = 1;
    }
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
