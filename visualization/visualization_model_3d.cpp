#include "visualization/visualization_model_3d.h"
#include <chrono>
#include <cstdio>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "plot/color_table.h"
#include "reports/flag_manager.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "visualization/structure_drawing.h"

namespace vrk::visualization {

namespace detail3d {

constexpr int kFlagMaterials = 3;
constexpr int kFlagFixities = 10;
constexpr int kFlagClosedBoundary = 63;
constexpr int kFlagSeepageBoundary = 64;
constexpr int kFlagHeadBoundary = 67;
constexpr int kSlotStressPoint3D = 58;

bool IsSoilSideComponent(model::TModelComponentType kind) {
  return kind >= model::esSoil_Triangle_2D && kind <= model::esSoil_TSide_4;
}

// The passes over the elements read one element object after another, each
// somewhere else in memory; waiting for every one of them is most of their
// time. So the objects a few places ahead are asked for early.
constexpr int kExposedReadAhead = 16;

void PrefetchSoilElem(const model::TSoilElem* soilElem) {
  if (soilElem == nullptr) return;
  // The fields the passes read, the neighbours of a tetrahedron or wedge
  // included, lie in the first 128 bytes of the object.
  const char* bytes = reinterpret_cast<const char*>(soilElem);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
  __builtin_prefetch(bytes + 127);
}

// A pass that finds the list positions of the neighbours reads the ID of
// each neighbour object, which is nowhere near the element itself: each
// read would wait for memory on its own. So the neighbours of an element a
// few places ahead (its object asked for early already) are asked for too.
constexpr int kNeighbourReadAhead = 8;

void PrefetchNeighbours(const model::TSoilElem* soilElem, std::span<const model::TModelComponentType> sides) {
  if (soilElem == nullptr) return;
  const model::TModelComponentSet supported = soilElem->SupportedSideTypes();
  for (const model::TModelComponentType side : sides)
    if (supported.Contains(side))
      if (const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(side)) {
        // The global ID lies in the first 64 bytes of the object.
        const char* bytes = reinterpret_cast<const char*>(neighbour);
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 63);
      }
}

// The node objects of an element whose node list is at hand.
void PrefetchSoilElemNodes(const model::TSoilElem* soilElem) {
  for (const model::TNode* node : soilElem->Nodes()) __builtin_prefetch(node);
}

// Runs "body" (block, first, last) for every block of "blockSize" indices
// below "count" on the worker pool, the blocks claimed by whichever thread
// asks next (runtime/claimed_block_loop.h), and answers the number of
// blocks. A body writes only the results of its own block.
template <class TBody>
int RunExposedBlocks(std::string_view name, int count, int blockSize, const TBody& body) {
  if (count <= 0) return 0;
  const int blocks = (count - 1) / blockSize + 1;
  runtime::ExecuteClaimedBlocks(name, blocks,
                                [&](int b) { body(b, b * blockSize, std::min(count, (b + 1) * blockSize) - 1); });
  return blocks;
}

// Sets every element of "table" to "value", large tables on all cores (a
// table of a value per node of the mesh is made anew by a first build).
template <class TTable, class TValue>
void FillOnAllCores(TTable& table, const TValue& value) {
  constexpr int kPerBlock = 1 << 16;
  const auto count = static_cast<std::ptrdiff_t>(table.size());
  if (count <= kPerBlock) {
    std::fill(table.begin(), table.end(), value);
    return;
  }
  RunExposedBlocks("Table fill", static_cast<int>(count), kPerBlock, [&](int, int first, int last) {
    std::fill(table.begin() + first, table.begin() + last + 1, value);
  });
}

}  // namespace detail3d

// ---- exposed nodes ----

void TNodeData::Add(const model::TSoilElem& soilElem, const geometry::TVrkPointRec& normal) {
  Add(soilElem, soilElem.Cluster(), normal);
}

void TNodeData::Add(const model::TSoilElem& soilElem, const model::TCluster* cluster,
                    const geometry::TVrkPointRec& normal) {
  Normal = Normal + normal;
  bool matched = false;
  for (TSoilNodeNormal& entry : SoilNodeNormalList)
    if (entry.SoilElem == &soilElem || entry.SoilElem->Cluster() == cluster) {
      entry.Normal = entry.Normal + normal;
      matched = true;
    }
  if (!matched) SoilNodeNormalList.push_back({normal, &soilElem});
}

void TNodeData::Normalize() {
  Normal.Normalize();
  for (TSoilNodeNormal& entry : SoilNodeNormalList) entry.Normal.Normalize();
}

void TNodeDataDictionary::Reset(std::int32_t maxNodeID) {
  FSlot.resize(static_cast<std::size_t>(std::max(maxNodeID, 0)) + 1);
  detail3d::FillOnAllCores(FSlot, -1);
  FCount = 0;
}

TNodeData& TNodeDataDictionary::Add(const model::TNode& node) {
  return FEntries[static_cast<std::size_t>(AddSlot(node, node.ID()))];
}

int TNodeDataDictionary::AddSlot(const model::TNode& node, std::int32_t nodeID) {
  if (nodeID < 0) throw runtime::EIndexOutOfBounds("Node ID " + std::to_string(nodeID) + " is negative");
  if (static_cast<std::size_t>(nodeID) >= FSlot.size()) FSlot.resize(static_cast<std::size_t>(nodeID) + 1, -1);
  std::int32_t& slot = FSlot[static_cast<std::size_t>(nodeID)];
  if (slot >= 0) return slot;
  slot = FCount;
  if (static_cast<std::size_t>(FCount) == FEntries.size()) FEntries.emplace_back();
  TNodeData& entry = FEntries[static_cast<std::size_t>(FCount)];
  entry.Node = &node;
  entry.Normal = {};
  entry.SoilNodeNormalList.clear();
  return FCount++;
}

void TNodeDataDictionary::ReserveIDs(std::int32_t maxNodeID) {
  if (maxNodeID >= 0 && static_cast<std::size_t>(maxNodeID) >= FSlot.size())
    FSlot.resize(static_cast<std::size_t>(maxNodeID) + 1, -1);
}

void TNodeDataDictionary::Extend(int count) {
  FCount += count;
  if (FEntries.size() < static_cast<std::size_t>(FCount)) FEntries.resize(static_cast<std::size_t>(FCount));
}

void TNodeDataDictionary::SetEntry(int slot, const model::TNode& node, std::int32_t nodeID) {
  FSlot[static_cast<std::size_t>(nodeID)] = slot;
  TNodeData& entry = FEntries[static_cast<std::size_t>(slot)];
  entry.Node = &node;
  entry.Normal = {};
  entry.SoilNodeNormalList.clear();
}

const TNodeData* TNodeDataDictionary::Find(std::int32_t nodeID) const {
  if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= FSlot.size()) return nullptr;
  const std::int32_t slot = FSlot[static_cast<std::size_t>(nodeID)];
  return slot < 0 ? nullptr : &FEntries[static_cast<std::size_t>(slot)];
}

// ---- construction ----

TVisualizationModel3D::TVisualizationModel3D(TDisplayManager& displayManager, IVisualizationProject& project,
                                             const IEntityVisibility* visibility, IModel3DResults& results)
    : TVisualizationBase(displayManager, project, visibility), FResults(results) {
  FRodkinMinMaxCalculator = std::make_unique<TRodkinMinMaxCalculator>(results, DataModel().Nodes(), visibility,
                                                                      displayManager, project.Is3D());
}

TVisualizationModel3D::~TVisualizationModel3D() = default;

const model::T3DElemSide* TVisualizationModel3D::AddDummyElementSide(const model::TSoilElem& soilElem,
                                                                     model::TModelComponentType side) {
  // The sides of earlier builds are kept and refilled: a build makes
  // thousands of them, and allocating them anew each time costs more than
  // filling them.
  if (static_cast<std::size_t>(FDummyElementSideCount) == FDummyElementSides.size())
    FDummyElementSides.push_back(std::make_unique<model::T3DElemSide>());
  model::T3DElemSide& entry = *FDummyElementSides[static_cast<std::size_t>(FDummyElementSideCount++)];
  FillElementSide(entry, soilElem, side);
  return &entry;
}

void TVisualizationModel3D::FillElementSide(model::T3DElemSide& entry, const model::TSoilElem& soilElem,
                                            model::TModelComponentType side) {
  const std::int32_t id = soilElem.GlobalID().AsOneBasedIndex();
  entry = model::T3DElemSide(side, id);
  entry.SetSoilElem(&soilElem, id, soilElem.ClusterID(), soilElem.ClusterNo(), soilElem.MaterialID());
}

bool TVisualizationModel3D::IsElemVisible(const model::TSoilElem& soilElem) const {
  if (IsFilterHidden(soilElem)) return false;
  if (FVisibleKnown) {
    // Loaded models keep each element at the position of its global ID.
    const std::int32_t position = soilElem.GlobalID().AsOneBasedIndex() - 1;
    if (position >= 0 && position < FVisibleCount && FVisibleItems[position] == &soilElem) {
      const std::uint8_t visible = FVisibleAtPosition[static_cast<std::size_t>(position)];
      if (visible == TRodkinMinMaxCalculator::kVisible || visible == TRodkinMinMaxCalculator::kHidden)
        return visible == TRodkinMinMaxCalculator::kVisible;
    }
  }
  return VisibilityManager() == nullptr || VisibilityManager()->IsVisible(soilElem);
}

void TVisualizationModel3D::RecordElementVisibility() {
  FVisibleKnown = false;
  const model::TSoilElemList& elements = FResults.SoilElements();
  const int count = elements.Count();
  if (VisibilityManager() == nullptr || count == 0) return;
  FVisibleAtPosition.resize(static_cast<std::size_t>(count));
  FRodkinMinMaxCalculator->RecordVisibility({FVisibleAtPosition.data(), FVisibleAtPosition.size()});
}

void TVisualizationModel3D::TakeRecordedVisibility() {
  const model::TSoilElemList& elements = FResults.SoilElements();
  const int count = elements.Count();
  const bool recorded = FRodkinMinMaxCalculator->VisibilityRecorded();
  FRodkinMinMaxCalculator->RecordVisibility({});
  if (!recorded || count == 0 || FVisibleAtPosition.size() != static_cast<std::size_t>(count)) return;
  FVisibleItems = &*elements.begin();
  FVisibleCount = count;
  FVisibleKnown = true;
}

void TVisualizationModel3D::ForgetElementVisibility() {
  FVisibleKnown = false;
  FVisibleItems = nullptr;
  FVisibleCount = 0;
  FRodkinMinMaxCalculator->RecordVisibility({});
}

bool TVisualizationModel3D::IsShown(const model::TSoilElem& soilElem) const {
  return soilElem.IsActive() && !soilElem.IsMPM() && IsElemVisible(soilElem);
}

bool TVisualizationModel3D::IsResultFiltered(const model::TSoilElem& soilElem) const {
  return FResults.IsResultFiltered(MainContourType(), soilElem);
}

bool TVisualizationModel3D::IsConnectivityOrDeformedMesh() const {
  return DisplayManager().IsConnectivityPlot() || DisplayManager().IsDeformedMesh();
}

std::vector<model::TModelComponentType> TVisualizationModel3D::SoilSides() const {
  std::vector<model::TModelComponentType> sides;
  const model::TSoilElemList& elements = FResults.SoilElements();
  if (elements.Count() == 0 || elements.Items(0) == nullptr) return sides;
  // Every soil element of a model is of one kind, so the first one tells.
  const model::TSoilElem& first = *elements.Items(0);
  for (int s = model::esSoil_Tr_Front; s <= model::esSoil_TSide_4; ++s)
    if (first.SupportsSideType(s)) sides.push_back(static_cast<model::TModelComponentType>(s));
  return sides;
}

geometry::TVrkPointRec TVisualizationModel3D::SoilNodePosition(const model::TSoilElem& soilElem, int localNode,
                                                               bool useOffset) {
  return DeformationHelper().GetSoilNodePosition(&soilElem, *soilElem.Nodes()[localNode], useOffset);
}

plot::TColorValue TVisualizationModel3D::MaterialColor(const model::TSoilElem& soilElem) const {
  plot::TColorValue color = soilElem.MatColor();
  plot::ShadeColor(color, DisplayManager().ColorScheme());
  return color;
}

double TVisualizationModel3D::NodeValue(const model::TSoilElem& soilElem, const model::TNode& node, bool smoothed) {
  return FResults.GetSoilNodeContourTypeData(MainContourType(), soilElem, node, DisplayManager().StateParameterIndex(),
                                             0.0, smoothed);
}

// ---- the exposed-face rule ----

bool TVisualizationModel3D::IsSideCoveredByStructure(const model::TSoilElem& soilElem,
                                                     model::TModelComponentType side) const {
  const TSideStructures links = FResults.GetSideStructures(soilElem, side);
  if (links.Interface == nullptr && links.Other == nullptr) return false;
  if (DisplayManager().IsConnectivityPlot() && links.Interface != nullptr && links.InterfaceSoilElem == &soilElem)
    return GetStructureVisibility(links.Interface);
  return GetStructureVisibility(links.Other);
}

bool TVisualizationModel3D::IsSideExposed(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                          bool structureTestWhenExploded) const {
  const model::TSoilElem* neighbour = soilElem.GetAdjacentElement(side);
  const bool closed = neighbour != nullptr && neighbour->IsActive() && !neighbour->IsMPM() && IsElemVisible(*neighbour);
  return IsSideExposedBy(soilElem, side, neighbour, closed, structureTestWhenExploded);
}

bool TVisualizationModel3D::IsSideExposedBy(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                            const model::TSoilElem* neighbour, bool closed,
                                            bool structureTestWhenExploded) const {
  if (!DisplayManager().DoExplode()) return !closed && !IsSideCoveredByStructure(soilElem, side);
  // Exploded clusters move apart, so the faces between them show on both.
  const bool exposed = !closed || neighbour->Cluster() != soilElem.Cluster();
  if (!exposed || !structureTestWhenExploded) return exposed;
  return !IsSideCoveredByStructure(soilElem, side);
}

bool TVisualizationModel3D::IsSideDrawn(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                        bool structureTestWhenExploded) const {
  if (!FExposedValid || FExposedStructureTest != structureTestWhenExploded)
    return soilElem.SupportsSideType(side) && IsSideExposed(soilElem, side, structureTestWhenExploded);
  const std::int32_t index = soilElem.GlobalID().AsOneBasedIndex() - 1;
  return (FExposedSides[static_cast<std::size_t>(index)] >> (side - model::esSoil_Tr_Front)) & 1;
}

void TVisualizationModel3D::CacheExposedSides(bool structureTestWhenExploded) {
  FExposedValid = false;
  const model::TSoilElemList& elements = FResults.SoilElements();
  const int count = elements.Count();
  const std::vector<model::TModelComponentType> sides = SoilSides();
  const auto stride = sides.size();
  const auto size = static_cast<std::size_t>(count);
  FExposedSides.assign(size, 0);
  // The arrays by list position are written whole by the passes below.
  FExposedAtPosition.resize(size);
  FShownAtPosition.resize(size);
  FMaterialPointAtPosition.resize(size);
  // The list positions of the neighbours are kept from the last build; a
  // position is trusted only while the list still holds the neighbour
  // there, so a changed mesh is found out side by side.
  constexpr std::int32_t kNoNeighbour = -1;
  constexpr std::int32_t kNeighbourNotListed = -2;
  // Positions kept from the last build are only guesses, checked against
  // the list; new room holds none and is written whole by the first pass.
  const std::size_t keptPositions = std::min(FNeighbourPositions.size(), size * stride);
  FNeighbourPositions.resize(size * stride);
  const bool exploded = DisplayManager().DoExplode();
  const std::uint64_t meshVersion = FResults.MeshVersion();
  const bool tableHolds = meshVersion != 0 && meshVersion == FMeshTableVersion && FMeshTableIndex.size() == size &&
                          keptPositions == size * stride;
  if (!tableHolds) {
    FMeshTableVersion = 0;
    FMeshTableIndex.resize(size);
    FMeshTableSides.resize(size);
    FMeshTableMaterialPoint.resize(size);
  }
  const auto items = elements.begin();
  // The masks are kept by global ID, which a loaded model numbers 1 to
  // count; any other numbering falls back to the rule itself.
  std::atomic<bool> numbered{true};
  // Whether every element and every neighbour found a place in the table.
  std::atomic<bool> tableComplete{true};
  // The elements of a loaded model are made side by side in one block of
  // memory, element i at i sizes from the first one. A neighbour's list
  // position then follows from its address, without waiting for the
  // neighbour itself to come from memory (checked against the list, so any
  // other layout falls back to the global ID below).
  const auto firstAddress = count >= 2 ? reinterpret_cast<std::uintptr_t>(items[0]) : 0;
  const auto secondAddress = count >= 2 ? reinterpret_cast<std::uintptr_t>(items[1]) : 0;
  std::uintptr_t spacing = firstAddress != 0 && secondAddress > firstAddress ? secondAddress - firstAddress : 0;
  // One block from the first to the last element, or the layout is not
  // relied on (nor the neighbours left unread ahead of their turn).
  if (spacing != 0 && reinterpret_cast<std::uintptr_t>(items[count - 1]) != firstAddress + (size - 1) * spacing)
    spacing = 0;
  // Divided by multiplying (a division would take longer than the rest of
  // the lookup); the list check below rejects an address between elements.
  const double perByte = spacing != 0 ? 1.0 / static_cast<double>(spacing) : 0.0;
  auto positionByAddress = [&](const model::TSoilElem* neighbour) -> std::int32_t {
    const auto address = reinterpret_cast<std::uintptr_t>(neighbour);
    if (spacing == 0 || address < firstAddress) return kNeighbourNotListed;
    const double place = static_cast<double>(address - firstAddress) * perByte + 0.5;
    if (place >= static_cast<double>(count)) return kNeighbourNotListed;
    const auto position = static_cast<std::int32_t>(place);
    return items[position] == neighbour ? position : kNeighbourNotListed;
  };
  auto neighbourPosition = [&](const model::TSoilElem* neighbour, std::int32_t guess) {
    if (neighbour == nullptr) return kNoNeighbour;
    if (guess >= 0 && guess < count && items[guess] == neighbour) return guess;
    if (const std::int32_t byAddress = positionByAddress(neighbour); byAddress >= 0) return byAddress;
    // Loaded models keep each element at the position of its global ID.
    const std::int32_t position = neighbour->GlobalID().AsOneBasedIndex() - 1;
    if (position >= 0 && position < count && items[position] == neighbour) return position;
    return kNeighbourNotListed;
  };
  // First pass: whether each element closes the faces of its neighbours,
  // asked once per element instead of once from every neighbour, and for a
  // mesh not met before the table: global index, sides, kind and the list
  // positions of the neighbours. The only pass that reads every element.
  // Over a mesh the table stands for, the visibility and activity the
  // legend range's pass recorded in this build say whether an element is
  // shown without reading it (elements hidden by a filter pass aside).
  const bool recordedStates = tableHolds && FVisibleKnown && FVisibleCount == count &&
                              FVisibleItems == &*elements.begin() && FFilterHidden.empty();
  auto recordedShown = [&](std::size_t at) -> int {
    switch (FVisibleAtPosition[at]) {
      case TRodkinMinMaxCalculator::kVisible: return FMeshTableMaterialPoint[at] == 0 ? 1 : 0;
      case TRodkinMinMaxCalculator::kHidden:
      case TRodkinMinMaxCalculator::kInactive: return 0;
      default: return -1;
    }
  };
  auto readElements = [&](int, int first, int last) {
    for (int i = first; i <= last; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (recordedStates) {
        if (const int shown = recordedShown(at); shown >= 0) {
          FShownAtPosition[at] = static_cast<std::uint8_t>(shown);
          continue;
        }
        const model::TSoilElem* soilElem = items[i];
        FShownAtPosition[at] = soilElem != nullptr && IsShown(*soilElem);
        continue;
      }
      if (i + detail3d::kExposedReadAhead <= last) detail3d::PrefetchSoilElem(items[i + detail3d::kExposedReadAhead]);
      if (!tableHolds && spacing == 0 && i + detail3d::kNeighbourReadAhead <= last)
        detail3d::PrefetchNeighbours(items[i + detail3d::kNeighbourReadAhead], sides);
      const model::TSoilElem* soilElem = items[i];
      FShownAtPosition[at] = soilElem != nullptr && IsShown(*soilElem);
      if (tableHolds) continue;
      FMeshTableIndex[at] = -1;
      FMeshTableSides[at] = 0;
      FMeshTableMaterialPoint[at] = 0;
      std::int32_t* positions = &FNeighbourPositions[at * stride];
      if (soilElem == nullptr) {
        std::fill_n(positions, stride, kNoNeighbour);
        tableComplete = false;
        continue;
      }
      const std::int32_t index = soilElem->GlobalID().AsOneBasedIndex() - 1;
      if (index < 0 || index >= count) {
        std::fill_n(positions, stride, kNoNeighbour);
        numbered = false;
        tableComplete = false;
        continue;
      }
      const bool kept = (at + 1) * stride <= keptPositions;
      const model::TModelComponentSet supported = soilElem->SupportedSideTypes();
      std::uint16_t has = 0;
      for (std::size_t k = 0; k < stride; ++k) {
        if (!supported.Contains(sides[k])) {
          positions[k] = kNoNeighbour;
          continue;
        }
        has = static_cast<std::uint16_t>(has | (1u << k));
        positions[k] = neighbourPosition(soilElem->GetAdjacentElement(sides[k]), kept ? positions[k] : kNoNeighbour);
        if (positions[k] == kNeighbourNotListed) tableComplete = false;
      }
      FMeshTableIndex[at] = index;
      FMeshTableSides[at] = has;
      FMeshTableMaterialPoint[at] = soilElem->IsMPM();
    }
  };
  // Second pass, over the table: an element is read only for a side its
  // neighbour does not close. Each block also counts its exposed sides and
  // lists its elements for the node pass, so that nothing is left to do
  // element by element afterwards.
  auto findMasks = [&](int block, int first, int last) {
    TExposedBlock& found = FExposedBlocks[static_cast<std::size_t>(block)];
    found.NodePass.clear();
    found.Exposed.clear();
    int sideCount = 0;
    for (int i = first; i <= last; ++i) {
      const auto at = static_cast<std::size_t>(i);
      FMaterialPointAtPosition[at] = FMeshTableMaterialPoint[at];
      FExposedAtPosition[at] = 0;
      const std::int32_t index = FMeshTableIndex[at];
      if (index < 0) continue;
      const std::int32_t* positions = &FNeighbourPositions[at * stride];
      const model::TSoilElem* soilElem = nullptr;
      std::uint16_t mask = 0;
      for (std::size_t k = 0; k < stride; ++k) {
        if (((FMeshTableSides[at] >> k) & 1u) == 0) continue;
        const std::int32_t position = positions[k];
        bool closed = position >= 0 && FShownAtPosition[static_cast<std::size_t>(position)] != 0;
        // Inside the volume without explode: closed, nothing more to ask.
        if (closed && !exploded) continue;
        if (soilElem == nullptr) soilElem = items[i];
        const model::TSoilElem* neighbour = position >= 0 ? items[position] : nullptr;
        if (position == kNeighbourNotListed) {
          neighbour = soilElem->GetAdjacentElement(sides[k]);
          closed = neighbour != nullptr && IsShown(*neighbour);
        }
        if (IsSideExposedBy(*soilElem, sides[k], neighbour, closed, structureTestWhenExploded)) {
          mask = static_cast<std::uint16_t>(mask | (1u << (sides[k] - model::esSoil_Tr_Front)));
          ++sideCount;
        }
      }
      FExposedSides[static_cast<std::size_t>(index)] = mask;
      FExposedAtPosition[at] = mask != 0;
      if (mask != 0) found.Exposed.push_back(i);
      if (mask != 0 || FMeshTableMaterialPoint[at] != 0) found.NodePass.push_back(items[i]);
    }
    found.SideCount = sideCount;
    std::sort(found.NodePass.begin(), found.NodePass.end(), std::less<const model::TSoilElem*>());
  };
  constexpr int kElementsPerBlock = 2048;
  const int blocks = count > 0 ? (count - 1) / kElementsPerBlock + 1 : 0;
  if (FExposedBlocks.size() < static_cast<std::size_t>(blocks)) FExposedBlocks.resize(static_cast<std::size_t>(blocks));
  detail3d::RunExposedBlocks("Soil elements", count, kElementsPerBlock, readElements);
  FExposedBlockCount = detail3d::RunExposedBlocks("Exposed soil sides", count, kElementsPerBlock, findMasks);
  if (!tableHolds && tableComplete && numbered) FMeshTableVersion = meshVersion;
  FExposedValid = numbered;
  FExposedStructureTest = structureTestWhenExploded;
  FExposedSideCount = 0;
  FNodePassElements.clear();
  std::vector<std::size_t> runEnds;
  for (int b = 0; b < blocks; ++b) {
    const TExposedBlock& found = FExposedBlocks[static_cast<std::size_t>(b)];
    FExposedSideCount += found.SideCount;
    FNodePassElements.insert(FNodePassElements.end(), found.NodePass.begin(), found.NodePass.end());
    runEnds.push_back(FNodePassElements.size());
  }
  // The blocks' lists are sorted each; elements made one after another
  // mostly lie in increasing address, so that the whole is often sorted
  // already. Otherwise neighbouring runs are merged, pairwise upwards.
  const std::less<const model::TSoilElem*> before;
  if (std::is_sorted(FNodePassElements.begin(), FNodePassElements.end(), before)) return;
  const auto at = [this, &runEnds](std::size_t run) {
    return FNodePassElements.begin() + static_cast<std::ptrdiff_t>(run == 0 ? 0 : runEnds[run - 1]);
  };
  for (std::size_t width = 1; width < runEnds.size(); width *= 2)
    for (std::size_t run = 0; run + width < runEnds.size(); run += 2 * width)
      std::inplace_merge(at(run), at(run + width), at(std::min(run + 2 * width, runEnds.size())), before);
}

bool TVisualizationModel3D::TSortedElementCursor::Contains(const model::TSoilElem* soilElem) {
  const std::less<const model::TSoilElem*> before;
  if (before(soilElem, FPrevious)) FAt = 0;
  FPrevious = soilElem;
  for (int steps = 0; FAt < FSorted.size() && before(FSorted[FAt], soilElem); ++FAt)
    if (++steps == 16) {
      // A long way ahead: searched.
      FAt = static_cast<std::size_t>(
          std::lower_bound(FSorted.begin() + static_cast<std::ptrdiff_t>(FAt), FSorted.end(), soilElem, before) -
          FSorted.begin());
      break;
    }
  return FAt < FSorted.size() && FSorted[FAt] == soilElem;
}

std::vector<int> TVisualizationModel3D::ElementsWithExposedSides() const {
  const model::TSoilElemList& elements = FResults.SoilElements();
  const int count = elements.Count();
  // The pass that found the masks listed them block by block.
  if (FExposedValid) {
    std::size_t total = 0;
    for (int b = 0; b < FExposedBlockCount; ++b) total += FExposedBlocks[static_cast<std::size_t>(b)].Exposed.size();
    std::vector<int> positions;
    positions.reserve(total);
    for (int b = 0; b < FExposedBlockCount; ++b) {
      const std::vector<int>& exposed = FExposedBlocks[static_cast<std::size_t>(b)].Exposed;
      positions.insert(positions.end(), exposed.begin(), exposed.end());
    }
    return positions;
  }
  auto listed = [&](int i) { return elements.Items(i) != nullptr; };
  // On all cores: each block counts its positions, then writes them where
  // the blocks before it end, so the list is in position order as one
  // walk's.
  constexpr int kBlock = 1 << 16;
  const int blocks = (count + kBlock - 1) / kBlock;
  std::vector<int> ends(static_cast<std::size_t>(blocks) + 1, 0);
  runtime::ExecuteClaimedBlocks("Exposed elements", blocks, [&](int b) {
    int found = 0;
    for (int i = b * kBlock; i < std::min(count, (b + 1) * kBlock); ++i) found += listed(i) ? 1 : 0;
    ends[static_cast<std::size_t>(b) + 1] = found;
  });
  for (std::size_t b = 1; b < ends.size(); ++b) ends[b] += ends[b - 1];
  std::vector<int> positions(static_cast<std::size_t>(ends.back()));
  runtime::ExecuteClaimedBlocks("Exposed elements", blocks, [&](int b) {
    int* out = positions.data() + ends[static_cast<std::size_t>(b)];
    for (int i = b * kBlock; i < std::min(count, (b + 1) * kBlock); ++i)
      if (listed(i)) *out++ = i;
  });
  return positions;
}

// ---- build ----

void TVisualizationModel3D::BuildPlotData() {
  TDisplayManager& display = DisplayManager();
  plot::TLegendData& legend = display.LegendData();
  PrepareResultData();
  ForgetExposedSides();
  // The legend range's pass over the elements records their visibility
  // for the passes after it, answered from there only while this build
  // runs.
  struct TForgetVisibility {
    TVisualizationModel3D& Builder;
    ~TForgetVisibility() { Builder.ForgetElementVisibility(); }
  } forgetVisibility{*this};
  if (PlotOutputSettings() != nullptr && display.FlagManager() != nullptr)
    PlotOutputSettings()->DrawAxes = display.FlagManager()->IsViewFlagSet(reports::vfAxes);
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  if (model::IsMeshQualityContourType(MainContourType())) {
    if (legend.ColorMode() == 0) legend.SetColorMode(2);
  } else if (legend.ColorMode() == 2) {
    legend.SetColorMode(0);
  }
  const plot::TPlotType plotType = display.PlotType();
  legend.SetIsGradient(plotType == plot::ptGradient || plotType == plot::ptGradientWithLines ||
                       plotType == plot::ptSingleIsoArea);
  if (ProjectManager().Is3D() && PlotOutputSettings() != nullptr) PlotOutputSettings()->IsCrossSecDisplayed = true;
  FDummyElementSideCount = 0;
  FBlockElementSideCount = 0;
  CreateStructurePlotRecs();
  PlotData()->AddStressPointCollection(plot::layerGeo);
  PlotData()->AddNodeCollection(plot::layerGeo, false);
  RecordElementVisibility();
  CalcMinMax();
  TakeRecordedVisibility();
  if (ScanLine() != nullptr) ScanLine()->SetScanLineType(plot::TScanLineType::sltOFF);
  if (plotType == plot::ptContourLines || plotType == plot::ptColorContourLines) FillExtremesScanline();

  DeformationHelper().EnableSoilElemPositionCaching();
  CacheExposedSides(plotType == plot::ptGradient || plotType == plot::ptGradientWithLines);
  // Room for the faces of every exposed side at once (a band or two per
  // face), instead of growing the batches step by step.
  const int faces = 4 * FExposedSideCount;
  FSoilPlotRecTris->SetCapacity(std::max(FSoilPlotRecTris->Capacity(), faces));
  FContourShadingPlotRecTris->SetCapacity(std::max(FContourShadingPlotRecTris->Capacity(), 2 * faces));
  switch (plotType) {
    case plot::ptContourLines:
    case plot::ptColorContourLines:
    case plot::ptShadings: DrawContours(); break;
    case plot::ptIsoAreas:
      if (legend.HasValidRange(false)) DrawIsoAreas();
      break;
    case plot::ptGradient:
    case plot::ptGradientWithLines: DrawGradient(); break;
    case plot::ptNodeArrows:
      DrawSoilFaces();
      DrawNodeArrows();
      break;
    case plot::ptStressPointColoring: DrawStressPointColoring(); break;
    case plot::ptShrinkShading:
    case plot::ptShrinkContourLines:
    case plot::ptShrinkColorContourLines: DrawShrinkPlot(); break;
    case plot::ptSoilFill: DrawShrunkElements(); break;
    case plot::ptGridGradientBoxes:
      DrawSoilFaces();
      DrawGridGradientBoxes();
      break;
    case plot::ptGridArrows:
      DrawSoilFaces();
      DrawGridArrows();
      break;
    case plot::ptNodeLabels: DrawNodeLabels(); break;
    case plot::ptStressPointLabels: DrawStressPointLabels(); break;
    case plot::ptGridGradientGlyphs:
      DrawSoilFaces();
      DrawGridGradientGlyphs();
      break;
    case plot::ptGridDirGlyphs:
      DrawSoilFaces();
      DrawGridDirGlyphs();
      break;
    case plot::ptSingleIsoArea: DrawSingleIsoArea(); break;
    case plot::ptStressPointArrows:
      DrawSoilFaces();
      DrawStressPointArrows();
      break;
    case plot::ptFilterShading: DrawFilterShading(); break;
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptPrincipalDirections:
      DrawSoilFaces();
      DrawPrincipalDirections();
      break;
    case plot::ptCenterPrincipalDirectionsNoColour:
    case plot::ptCenterPrincipalDirections:
      DrawSoilFaces();
      DrawCenterPrincipalDirections();
      break;
    case plot::ptGridPrincipalBoxes:
    case plot::ptGridPrincipalBoxesNoColour:
      DrawSoilFaces();
      DrawGridPrincipalDirections();
      break;
    default: DrawSoilFaces(); break;
  }
  DeformationHelper().DisableSoilElemPositionCaching();

  // The node pass uses the rule without the structure test when exploded.
  if (!FExposedValid || FExposedStructureTest) CacheExposedSides(false);
  BuildNodeList();
  if (IsGeometryFlagSet(detail3d::kFlagFixities)) {
    DrawSoilFixities();
    DrawStructureFixities();
    DrawRotationFixities();
  }
  DrawSurfaceNodes();
  DrawStructureNodes();
  if (IsGeometryFlagSet(detail3d::kFlagSeepageBoundary) || IsGeometryFlagSet(detail3d::kFlagClosedBoundary) ||
      IsGeometryFlagSet(detail3d::kFlagHeadBoundary))
    DrawFlowBoundaries();
  DrawSurfaceStressPoints();
  const reports::TReportInformation* report = display.DisplayType();
  if (report != nullptr && report->HasPlasticPoints()) {
    DrawSoilPlasticPoints();
    DrawInterfacePlasticPoints();
  }
  FreeNodeList();
  ForgetExposedSides();
  DrawModelSurface();
  DrawStructures();
  DrawLineStructuresOfType(model::fsWell);
  DrawLineStructuresOfType(model::fsDrain);
  DrawSurfaceStructuresOfType(model::fsSurfaceDrain);
  DrawPhreaticSurface();
  DrawClusterBorders();
  DrawFrames();
  DrawAxes();
}

void TVisualizationModel3D::CreateStructurePlotRecs() {
  TVisualizationBase::CreateStructurePlotRecs();
  plot::TPlotData& data = *PlotData();
  const TDisplayManager& display = DisplayManager();
  FSoilPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.SoilTransparent(), false, false);
  FSoilPlotRecLines = data.AddPlotRecLinePieces(plot::layerMain);
  FQualityPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), false, false);
  FContourShadingPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), false, false);
  FIsoPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), true, false);
  FBoxPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), false, false);
  FIsoPlotRecLinePieces = data.AddPlotRecLinePieces(plot::layerMain);
}

// ---- exposed nodes ----

void TVisualizationModel3D::BuildNodeList() {
  FNodeDataDictionary.Reset(DataModel().Nodes().Count());
  FNodeListBuilt = true;
  const std::vector<model::TModelComponentType> sides = SoilSides();
  if (sides.empty()) return;
  struct TSupportedSide {
    model::TModelComponentType Side;
    const model::TShapeData* ShapeData;
    int FaceNodes[3];
  };
  std::vector<TSupportedSide> supported;
  const model::TSoilElem& first = *FResults.SoilElements().Items(0);
  for (model::TModelComponentType side : sides) {
    const model::TShapeData& shape = first.GetSideShapeData(side);
    if (shape.NrNodeIndices() < 3) continue;
    supported.push_back({side, &shape, {shape.GetFaceNode(0, 0), shape.GetFaceNode(0, 1), shape.GetFaceNode(0, 2)}});
  }
  // The walk of the rule: the element lists of the active clusters one
  // after another, each a segment starting at its place in the walk.
  struct TSegment {
    const model::TSoilElemList* Elements;
    int Start;
  };
  std::vector<TSegment> segments;
  int walkLength = 0;
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    segments.push_back({&cluster->SoilElemList(), walkLength});
    walkLength += cluster->SoilElemList().Count();
  }
  const bool knownMasks = FExposedValid && !FExposedStructureTest;
  // The exposed sides of each block of the walk with their normals; the
  // blocks run on all cores and are joined in walk order below.
  auto collect = [&](int block, int firstStep, int lastStep) {
    TNodePassBlock& found = FNodePassBlocks[static_cast<std::size_t>(block)];
    found.Sides.clear();
    found.Nodes.clear();
    found.MaterialPoints.clear();
    // First the elements of the block the table does not rule out, by
    // address only; then those elements, each read with the elements and
    // nodes a few places ahead asked for early.
    std::vector<TNodePassCandidate>& candidates = found.Candidates;
    candidates.clear();
    TSortedElementCursor nodePass(FNodePassElements);
    auto segment = std::prev(std::upper_bound(segments.begin(), segments.end(), firstStep,
                                              [](int step, const TSegment& s) { return step < s.Start; }));
    for (int step = firstStep; step <= lastStep; ++segment) {
      const auto segmentIndex = static_cast<std::int32_t>(segment - segments.begin());
      const auto soilElems = segment->Elements->begin();
      const int end = std::min(lastStep + 1, segment->Start + segment->Elements->Count());
      for (; step < end; ++step) {
        const model::TSoilElem* soilElem = soilElems[step - segment->Start];
        if (soilElem == nullptr) continue;
        // Most elements lie inside the volume and are no material-point
        // element: the table of the build skips them by address.
        if (knownMasks && !nodePass.Contains(soilElem)) continue;
        candidates.push_back({soilElem, segmentIndex, step});
      }
    }
    const auto count = static_cast<std::ptrdiff_t>(candidates.size());
    std::int32_t endedSegment = -1;
    for (std::ptrdiff_t c = 0; c < count; ++c) {
      if (c + 8 < count) detail3d::PrefetchSoilElem(candidates[static_cast<std::size_t>(c + 8)].SoilElem);
      if (c + 4 < count) __builtin_prefetch(candidates[static_cast<std::size_t>(c + 4)].SoilElem->Nodes().data());
      if (c + 2 < count) detail3d::PrefetchSoilElemNodes(candidates[static_cast<std::size_t>(c + 2)].SoilElem);
      const TNodePassCandidate& candidate = candidates[static_cast<std::size_t>(c)];
      if (candidate.Segment == endedSegment) continue;
      const model::TSoilElem* soilElem = candidate.SoilElem;
      // The first material-point element ends the work on its cluster;
      // the join drops what later blocks found of it.
      if (soilElem->IsMPM()) {
        found.MaterialPoints.emplace_back(candidate.Segment, candidate.Step);
        endedSegment = candidate.Segment;
        continue;
      }
      if (knownMasks) {
        const auto index = static_cast<std::size_t>(soilElem->GlobalID().AsOneBasedIndex() - 1);
        if (index < FExposedSides.size() && FExposedSides[index] == 0) continue;
      }
      if (!IsElemVisible(*soilElem)) continue;
      for (const TSupportedSide& side : supported) {
        if (!IsSideDrawn(*soilElem, side.Side)) continue;
        const geometry::TVrkPointRec normal =
            geometry::TVrkPointRec::TriNormal(SoilNodePosition(*soilElem, side.FaceNodes[0], false),
                                              SoilNodePosition(*soilElem, side.FaceNodes[1], false),
                                              SoilNodePosition(*soilElem, side.FaceNodes[2], false));
        const int nodeCount = side.ShapeData->NrNodeIndices();
        found.Sides.push_back({soilElem, soilElem->Cluster(), normal, candidate.Segment, candidate.Step,
                               static_cast<std::int32_t>(found.Nodes.size()), nodeCount});
        for (int i = 0; i < nodeCount; ++i) {
          const model::TNode* node = soilElem->Nodes()[side.ShapeData->GetNodeIndices(i)];
          found.Nodes.push_back({node, node->ID()});
        }
      }
    }
  };
  constexpr int kStepsPerBlock = 4096;
  const int blocks = walkLength > 0 ? (walkLength - 1) / kStepsPerBlock + 1 : 0;
  if (FNodePassBlocks.size() < static_cast<std::size_t>(blocks))
    FNodePassBlocks.resize(static_cast<std::size_t>(blocks));
  // Drawn positions are asked in parallel only while the deformation helper
  // does not cache them; its cache is filled as it is read.
  if (DeformationHelper().IsCachingEnabled()) {
    for (int b = 0; b < blocks; ++b) collect(b, b * kStepsPerBlock, std::min(walkLength, (b + 1) * kStepsPerBlock) - 1);
  } else {
    detail3d::RunExposedBlocks("Exposed nodes", walkLength, kStepsPerBlock, collect);
  }
  FillNodeDataDictionary(blocks, static_cast<int>(segments.size()));
}

void TVisualizationModel3D::FillNodeDataDictionary(int blocks, int segments) {
  // Each cluster's walk ends at its first material-point element.
  std::vector<std::int32_t> ends(static_cast<std::size_t>(segments), std::numeric_limits<std::int32_t>::max());
  for (int b = 0; b < blocks; ++b)
    for (const auto& [segment, step] : FNodePassBlocks[static_cast<std::size_t>(b)].MaterialPoints)
      ends[static_cast<std::size_t>(segment)] = std::min(ends[static_cast<std::size_t>(segment)], step);
  // The entries in the order the walk meets their nodes; the normals are
  // summed afterwards, on all cores, each entry by one thread in the order
  // of the walk (so the sums are the same to the last bit). The occurrences
  // are kept by groups of entries for that.
  constexpr int kEntriesPerGroup = 1024;
  for (auto& group : FNodeOccurrences) group.clear();
  // The join runs on all cores too, in passes over the blocks: the
  // occurrences of each block are numbered on from the blocks before it;
  // a node's entry is made by its first occurrence, the smallest number
  // among its own; the entries are numbered in the order of those first
  // occurrences, block after block; and each group's occurrences are laid
  // out block after block, each block at its own place (counted first).
  const auto blockCount = static_cast<std::size_t>(blocks);
  auto keptSide = [&](const TNodePassSide& side) {
    return side.Sequence <= ends[static_cast<std::size_t>(side.Segment)];
  };
  // Occurrence numbers start at 0 for every build; the highest node ID
  // and whether any is negative are found on the way.
  std::vector<std::uint32_t> occurrenceStarts(blockCount + 1, 0);
  std::vector<std::int32_t> highestIDs(blockCount, -1);
  std::vector<std::int32_t> lowestIDs(blockCount, 0);
  detail3d::RunExposedBlocks("Exposed node counts", blocks, 1, [&](int b, int, int) {
    const TNodePassBlock& found = FNodePassBlocks[static_cast<std::size_t>(b)];
    std::uint32_t count = 0;
    std::int32_t highest = -1, lowest = 0;
    for (const TNodePassSide& side : found.Sides) {
      if (!keptSide(side)) continue;
      count += static_cast<std::uint32_t>(side.Count);
      for (int i = side.First; i < side.First + side.Count; ++i) {
        const std::int32_t id = found.Nodes[static_cast<std::size_t>(i)].ID;
        highest = std::max(highest, id);
        lowest = std::min(lowest, id);
      }
    }
    occurrenceStarts[static_cast<std::size_t>(b) + 1] = count;
    highestIDs[static_cast<std::size_t>(b)] = highest;
    lowestIDs[static_cast<std::size_t>(b)] = lowest;
  });
  std::int32_t highestID = -1;
  for (std::size_t b = 0; b < blockCount; ++b) {
    if (lowestIDs[b] < 0) throw runtime::EIndexOutOfBounds("Node ID " + std::to_string(lowestIDs[b]) + " is negative");
    highestID = std::max(highestID, highestIDs[b]);
    occurrenceStarts[b + 1] += occurrenceStarts[b];
  }
  FNodeDataDictionary.ReserveIDs(highestID);
  constexpr std::uint32_t kNotMet = std::numeric_limits<std::uint32_t>::max();
  auto& firstMet = FNodeFirstOccurrences;
  firstMet.resize(static_cast<std::size_t>(std::max(highestID, -1) + 1));
  detail3d::FillOnAllCores(firstMet, kNotMet);
  // Calls "visit" (occurrence number, node) for the kept occurrences of a
  // block in the order of the walk.
  auto forEachOccurrence = [&](int b, const auto& visit) {
    const TNodePassBlock& found = FNodePassBlocks[static_cast<std::size_t>(b)];
    std::uint32_t number = occurrenceStarts[static_cast<std::size_t>(b)];
    for (const TNodePassSide& side : found.Sides) {
      if (!keptSide(side)) continue;
      for (int i = side.First; i < side.First + side.Count; ++i)
        visit(number++, side, found.Nodes[static_cast<std::size_t>(i)]);
    }
  };
  detail3d::RunExposedBlocks("Exposed node firsts", blocks, 1, [&](int b, int, int) {
    forEachOccurrence(b, [&](std::uint32_t number, const TNodePassSide&, const TNodePassNode& node) {
      std::atomic_ref<std::uint32_t> first(firstMet[static_cast<std::size_t>(node.ID)]);
      std::uint32_t known = first.load(std::memory_order_relaxed);
      while (number < known && !first.compare_exchange_weak(known, number, std::memory_order_relaxed)) {
      }
    });
  });
  std::vector<std::int32_t> entryStarts(blockCount + 1, 0);
  detail3d::RunExposedBlocks("Exposed node entries", blocks, 1, [&](int b, int, int) {
    std::int32_t firsts = 0;
    forEachOccurrence(b, [&](std::uint32_t number, const TNodePassSide&, const TNodePassNode& node) {
      if (firstMet[static_cast<std::size_t>(node.ID)] == number) ++firsts;
    });
    entryStarts[static_cast<std::size_t>(b) + 1] = firsts;
  });
  const int base = FNodeDataDictionary.Count();
  entryStarts[0] = base;
  for (std::size_t b = 0; b < blockCount; ++b) entryStarts[b + 1] += entryStarts[b];
  const int total = entryStarts[blockCount];
  FNodeDataDictionary.Extend(total - base);
  detail3d::RunExposedBlocks("Exposed node entries", blocks, 1, [&](int b, int, int) {
    std::int32_t slot = entryStarts[static_cast<std::size_t>(b)];
    forEachOccurrence(b, [&](std::uint32_t number, const TNodePassSide&, const TNodePassNode& node) {
      if (firstMet[static_cast<std::size_t>(node.ID)] == number)
        FNodeDataDictionary.SetEntry(slot++, *node.Node, node.ID);
    });
  });
  // Each block's share of each group, then the groups laid out.
  const auto groupCount = static_cast<std::size_t>((total + kEntriesPerGroup - 1) / kEntriesPerGroup);
  std::vector<std::uint32_t> shares(blockCount * groupCount, 0);
  detail3d::RunExposedBlocks("Exposed node groups", blocks, 1, [&](int b, int, int) {
    std::uint32_t* share = shares.data() + static_cast<std::size_t>(b) * groupCount;
    forEachOccurrence(b, [&](std::uint32_t, const TNodePassSide&, const TNodePassNode& node) {
      ++share[static_cast<std::size_t>(FNodeDataDictionary.SlotOf(node.ID) / kEntriesPerGroup)];
    });
  });
  if (FNodeOccurrences.size() < groupCount) FNodeOccurrences.resize(groupCount);
  for (std::size_t g = 0; g < groupCount; ++g) {
    std::uint32_t at = 0;
    for (std::size_t b = 0; b < blockCount; ++b) {
      const std::uint32_t share = shares[b * groupCount + g];
      shares[b * groupCount + g] = at;
      at += share;
    }
    FNodeOccurrences[g].resize(at);
  }
  detail3d::RunExposedBlocks("Exposed node groups", blocks, 1, [&](int b, int, int) {
    std::uint32_t* place = shares.data() + static_cast<std::size_t>(b) * groupCount;
    forEachOccurrence(b, [&](std::uint32_t, const TNodePassSide& side, const TNodePassNode& node) {
      const std::int32_t slot = FNodeDataDictionary.SlotOf(node.ID);
      const auto group = static_cast<std::size_t>(slot / kEntriesPerGroup);
      FNodeOccurrences[group][place[group]++] = {slot, &side};
    });
  });
  const std::span<TNodeData> entries = FNodeDataDictionary.Entries();
  auto sum = [&](int, int firstGroup, int lastGroup) {
    // The cluster of each entry's first cluster normal, so that the usual
    // node of one cluster is matched without reading the element that
    // stands for the cluster.
    std::array<const model::TCluster*, kEntriesPerGroup> firstCluster{};
    for (int g = firstGroup; g <= lastGroup; ++g) {
      const auto& occurrences = FNodeOccurrences[static_cast<std::size_t>(g)];
      const std::size_t base = static_cast<std::size_t>(g) * kEntriesPerGroup;
      for (std::size_t o = 0; o < occurrences.size(); ++o) {
        if (o + 8 < occurrences.size())
          __builtin_prefetch(entries[static_cast<std::size_t>(occurrences[o + 8].Slot)].SoilNodeNormalList.data());
        const TNodePassSide& side = *occurrences[o].Side;
        const auto slot = static_cast<std::size_t>(occurrences[o].Slot);
        TNodeData& entry = entries[slot];
        const model::TCluster*& first = firstCluster[slot - base];
        if (!entry.SoilNodeNormalList.empty() && first == side.Cluster) {
          // What Add does when the first cluster normal is the node's one
          // of this cluster.
          entry.Normal = entry.Normal + side.Normal;
          entry.SoilNodeNormalList.front().Normal = entry.SoilNodeNormalList.front().Normal + side.Normal;
          continue;
        }
        if (entry.SoilNodeNormalList.empty()) first = side.Cluster;
        entry.Add(*side.SoilElem, side.Cluster, side.Normal);
      }
      for (auto e = base; e < std::min(entries.size(), base + kEntriesPerGroup); ++e) entries[e].Normalize();
    }
  };
  const int groups = static_cast<int>((entries.size() + kEntriesPerGroup - 1) / kEntriesPerGroup);
  detail3d::RunExposedBlocks("Exposed node normals", groups, 1, sum);
}

void TVisualizationModel3D::DrawSurfaceNodes() {
  if (DisplayManager().PlotType() == plot::ptNodeLabels || !FNodeListBuilt) return;
  const bool exploded = DisplayManager().DoExplode();
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const IEntityVisibility* visibility = VisibilityManager();
  // The symbols' places are found on all cores, by blocks of node IDs
  // joined in ID order, so that the symbols come out in ID order in every
  // build; the symbols are then made on all cores too, in that order.
  auto place = [&](int block, int firstID, int lastID) {
    std::vector<TStructureDrawing::TSoilNodeSymbol>& symbols =
        FNodeSymbolBlocks[static_cast<std::size_t>(block)].Symbols;
    symbols.clear();
    // The block's entries first, by their places only; then each is read
    // with the entries and nodes a few places ahead asked for early.
    std::vector<const TNodeData*>& found = FNodeSymbolBlocks[static_cast<std::size_t>(block)].Entries;
    found.clear();
    FNodeDataDictionary.ForEachInIDRange(firstID, lastID, [&](const TNodeData* entry) { found.push_back(entry); });
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (i + 8 < found.size()) __builtin_prefetch(found[i + 8]);
      if (i + 4 < found.size()) __builtin_prefetch(found[i + 4]->Node);
      const TNodeData* entry = found[i];
      const model::TNode& node = *entry->Node;
      if (visibility != nullptr && (!visibility->IsVisible(node) || !visibility->PassesFilter(node))) continue;
      if (!exploded) {
        symbols.push_back({&node, GetSoilNodePosition(nullptr, node, useOffset), entry->Normal});
        continue;
      }
      // One symbol at each cluster's moved copy of the node.
      for (const TSoilNodeNormal& clusterNormal : entry->SoilNodeNormalList)
        symbols.push_back({&node, GetSoilNodePosition(clusterNormal.SoilElem, node, useOffset), clusterNormal.Normal});
    }
  };
  constexpr int kIDsPerBlock = 8192;
  const int idLimit = FNodeDataDictionary.IDLimit();
  const int blocks = idLimit > 0 ? (idLimit - 1) / kIDsPerBlock + 1 : 0;
  if (FNodeSymbolBlocks.size() < static_cast<std::size_t>(blocks))
    FNodeSymbolBlocks.resize(static_cast<std::size_t>(blocks));
  // Positions are asked in parallel only while the deformation helper does
  // not cache them.
  if (DeformationHelper().IsCachingEnabled()) {
    for (int b = 0; b < blocks; ++b) place(b, b * kIDsPerBlock, std::min(idLimit, (b + 1) * kIDsPerBlock) - 1);
  } else {
    detail3d::RunExposedBlocks("Node symbols", idLimit, kIDsPerBlock, place);
  }
  const TStructureDrawContext context = StructureDrawContext();
  TStructureDrawing drawing(context);
  // The blocks' symbols numbered on: block b starts at ends[b - 1].
  std::vector<int> ends(static_cast<std::size_t>(blocks));
  for (int b = 0, total = 0; b < blocks; ++b)
    ends[static_cast<std::size_t>(b)] = total +=
        static_cast<int>(FNodeSymbolBlocks[static_cast<std::size_t>(b)].Symbols.size());
  drawing.AddSoilNodeSymbols(blocks > 0 ? ends.back() : 0, [&](int i) -> const TStructureDrawing::TSoilNodeSymbol& {
    const auto b = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), i) - ends.begin());
    return FNodeSymbolBlocks[b].Symbols[static_cast<std::size_t>(i - (b == 0 ? 0 : ends[b - 1]))];
  });
}

void TVisualizationModel3D::DrawSoilPlasticPoints() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  if (plotType == plot::ptStressPointColoring || plotType == plot::ptStressPointLabels) return;
  const plot::TColorValue color = SlotColor(detail3d::kSlotStressPoint3D);
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i))
        DrawStressPoint(*soilElem, *stressPoint, color);
  }
}

void TVisualizationModel3D::DrawPrincipalDirections() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i))
        DrawStressPointPrincipalDirections(*soilElem, *stressPoint);
  }
}

void TVisualizationModel3D::DrawCenterPrincipalDirections() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    DrawElementCenterPrincipalDirections(*soilElem);
  }
}

void TVisualizationModel3D::DrawGridPrincipalDirections() {
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    // Point location only reads the element.
    DrawStressPointDirectionAt(p, const_cast<model::TSoilElem&>(soilElem));
  });
}

// ---- highlights ----

void TVisualizationModel3D::DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                                     plot::TColorValue color) {
  for (model::TModelComponentType side : SoilSides())
    if (soilElem.SupportsSideType(side) && IsSideExposed(soilElem, side))
      DrawSoilSideHighlight(soilElem, side, layer, color);
}

void TVisualizationModel3D::DrawSoilSideHighlight(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                                  plot::TPlotRecLayer layer, plot::TColorValue color) {
  if (!IsGeometryFlagSet(detail3d::kFlagMaterials)) return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(side);
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  for (int f = 0; f < shape.NrFaces(); ++f)
    PlotData()->AddSelectedTriangle(SoilNodePosition(soilElem, shape.GetFaceNode(f, 0), useOffset),
                                    SoilNodePosition(soilElem, shape.GetFaceNode(f, 1), useOffset),
                                    SoilNodePosition(soilElem, shape.GetFaceNode(f, 2), useOffset), false, true, layer,
                                    color);
}

// ---- picking ----

void TVisualizationModel3D::ProcessHitData(THitData& hitData) {
  if (hitData.ComponentType == model::esNode && hitData.Node != nullptr) {
    FHitNode = hitData.Node;
    auto hasHitNode = [this](model::TSoilElem* accepted, model::TSoilElem* candidate) -> model::TSoilElem* {
      for (model::TSoilElem* element : {accepted, candidate})
        if (element != nullptr &&
            std::find(element->Nodes().begin(), element->Nodes().end(), FHitNode) != element->Nodes().end())
          return element;
      return nullptr;
    };
    hitData.SoilElem = FResults.FindSoilElementAt(hitData.Node->Coord(), hasHitNode);
    FHitNode = nullptr;
  } else if (hitData.ComponentType == model::esStressPoint && hitData.StressPoint != nullptr) {
    hitData.SoilElem = FResults.FindSoilElementAt(hitData.StressPoint->Coord(), {});
  }
  if (!detail3d::IsSoilSideComponent(hitData.ComponentType) || hitData.SoilElem == nullptr) return;
  // Point location only reads the element.
  auto& soilElem = const_cast<model::TSoilElem&>(*hitData.SoilElem);
  if (DisplayManager().IsDeformedMesh() || DisplayManager().DeformedResultView()) {
    // The local coordinates in the element as drawn, so that the value read
    // out is the value of the material point under the pointer.
    std::vector<geometry::TVrkPointRec> positions;
    for (const model::TNode* node : soilElem.Nodes())
      positions.push_back(DeformationHelper().GetSoilNodePosition(&soilElem, *node, false));
    if (positions.size() == 15) {
      for (int i : {6, 7, 8}) positions.push_back(positions[i]);
      geometry::TVrkPointRec sum;
      for (const geometry::TVrkPointRec& p : positions) sum = sum + p;
      positions.push_back((1.0 / 18) * sum);
    }
    soilElem.GetDeformedPointFactors(positions, hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta);
  } else {
    soilElem.GetPointFactors(hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta, false, false);
  }
  hitData.Normal = {0, 0, 1};
}

std::vector<double> TVisualizationModel3D::GetHitDataContourTypeValues(
    const THitData& hitData, std::span<const model::TContourType> contourTypes) {
  const TDisplayManager& display = DisplayManager();
  const std::int32_t index = display.StateParameterIndex();
  std::vector<double> values;
  values.reserve(contourTypes.size());
  for (model::TContourType contourType : contourTypes) {
    double value = std::numeric_limits<double>::quiet_NaN();
    if (hitData.ComponentType == model::esNode && hitData.Node != nullptr && hitData.SoilElem != nullptr)
      value = FResults.GetSoilNodeContourTypeData(contourType, *hitData.SoilElem, *hitData.Node, index, 0, true);
    else if (hitData.ComponentType == model::esStressPoint && hitData.StressPoint != nullptr &&
             hitData.SoilElem != nullptr)
      value =
          FResults.GetSoilStressPointContourTypeData(contourType, *hitData.SoilElem, *hitData.StressPoint, index, 0);
    else if (detail3d::IsSoilSideComponent(hitData.ComponentType) && hitData.SoilElem != nullptr)
      value = FResults.GetSoilContourTypeDataAt(contourType, *hitData.SoilElem, hitData.Xi, hitData.Eta, hitData.Zeta,
                                                index, 0, display.UseSmoothing());
    values.push_back(value);
  }
  return values;
}

}  // namespace vrk::visualization
