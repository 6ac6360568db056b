#include "results/datamodel/cluster_border_builder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "runtime/claimed_block_loop.h"

namespace vrk::results {

using geometry::TVrkPointRec;
using model::TSoilElem;

namespace {

constexpr int kFirstSide = model::esSoil_Tr_Front;  // 4
constexpr int kLastSide = model::esSoil_TSide_4;    // 12
constexpr int kMaxWalk = 100;
constexpr double kHardAngle = 1.0471975511965976;    // 60 degrees
constexpr double kSoftAngle = 0.017453292519943295;  // 1 degree
// Elements per block of the parallel pass.
constexpr int kElementsPerBlock = 4096;

// The pass reads one element object after another and the neighbours of
// each, all somewhere else in memory: the objects a few places ahead, and
// the neighbours of those a little nearer, are asked for early.
constexpr int kReadAhead = 16;
constexpr int kNeighbourReadAhead = 8;

void Prefetch(const TSoilElem* element) {
  const char* bytes = reinterpret_cast<const char*>(element);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
  __builtin_prefetch(bytes + 127);
}

void PrefetchNeighbours(const TSoilElem* element) {
  if (element == nullptr) return;
  const model::TModelComponentSet supported = element->SupportedSideTypes();
  for (int side = kFirstSide; side <= kLastSide; ++side) {
    const auto type = static_cast<model::TModelComponentType>(side);
    if (!supported.Contains(type)) continue;
    if (const TSoilElem* across = element->GetAdjacentElement(type)) Prefetch(across);
  }
}

const model::TVrkMaterial* MaterialOf(const TSoilElem& element) {
  return element.Cluster() == nullptr ? nullptr : element.Cluster()->Material();
}

const TSoilElem* Across(const TSoilElem& element, int side) {
  return element.GetAdjacentElement(static_cast<model::TModelComponentType>(side));
}

const model::TShapeData& SideShape(const TSoilElem& element, int side) {
  return element.GetSideShapeData(static_cast<model::TModelComponentType>(side));
}

const model::TNode& NodeAt(const TSoilElem& element, const model::TShapeData& shape, int k) {
  return *element.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(k))];
}

TVrkPointRec FaceNormal(const TSoilElem& element, int side) {
  const model::TShapeData& shape = SideShape(element, side);
  return TVrkPointRec::TriNormal(NodeAt(element, shape, 0).Coord(), NodeAt(element, shape, 1).Coord(),
                                 NodeAt(element, shape, 2).Coord());
}

// An element's state: its material with its activity and filtering in the
// two low bits (materials are aligned far beyond four bytes); kNoElement for
// no element.
constexpr std::uintptr_t kNoElement = 1;
std::uintptr_t MaterialState(const model::TVrkMaterial* material) {
  return reinterpret_cast<std::uintptr_t>(material) << 2;
}
std::uintptr_t StateOf(std::uintptr_t materialState, bool active, bool filtered) {
  return materialState | (active ? std::uintptr_t{2} : 0) | (filtered ? std::uintptr_t{1} : 0);
}
std::uintptr_t StateOf(const TSoilElem* element) {
  if (element == nullptr) return kNoElement;
  return StateOf(MaterialState(MaterialOf(*element)), element->IsActive(), element->IsFiltered());
}

// StateOf every position from what the element list keeps by position
// (the bound activity, the clusters and the filter flags), while it keeps
// all three: no element object is read. "visit(i, state)" takes each.
// False when the list keeps them not.
template <class TVisit>
bool StatesFromKept(const model::TSoilElemList& soilElements, int first, int last, const TVisit& visit) {
  const std::span<const bool> active = soilElements.Activity();
  const std::span<model::TCluster* const> clusters = soilElements.KeptClusters();
  const std::span<const std::uint8_t> unfiltered = soilElements.KeptUnfiltered();
  const auto count = static_cast<std::size_t>(soilElements.Count());
  if (active.size() != count || clusters.size() != count || unfiltered.size() != count) return false;
  const auto items = soilElements.begin();
  // The elements of a cluster mostly follow one another: its material is
  // looked up once for each run of them.
  const model::TCluster* lastCluster = nullptr;
  std::uintptr_t material = 0;
  for (int i = first; i < last; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (items[i] == nullptr) {
      visit(i, kNoElement);
      continue;
    }
    const model::TCluster* cluster = clusters[at];
    if (cluster != lastCluster || lastCluster == nullptr) {
      material = MaterialState(cluster == nullptr ? nullptr : cluster->Material());
      lastCluster = cluster;
    }
    visit(i, StateOf(material, active[at], unfiltered[at] == 0));
  }
  return true;
}

struct TFace {
  const TSoilElem* Element = nullptr;
  int Side = 0;
};

// The element's sides, asked once: the walks below test every side of
// every element they pass.
model::TModelComponentSet SidesOf(const TSoilElem& element) { return element.SupportedSideTypes(); }

bool Supports(model::TModelComponentSet sides, int side) {
  return sides.Contains(static_cast<model::TModelComponentType>(side));
}

// The side of "element" that lies against "other" (the last one if
// several do), 0 if none.
int SideAgainst(const TSoilElem& element, const TSoilElem* other) {
  const model::TModelComponentSet sides = SidesOf(element);
  int result = 0;
  for (int side = kFirstSide; side <= kLastSide; ++side)
    if (Supports(sides, side) && Across(element, side) == other) result = side;
  return result;
}

// The other border face at the edge (p1, p2): round the edge through the
// elements of the same activity and material until a side has none.
bool FindNeighbourFace(const TSoilElem& element, int side, std::int32_t p1, std::int32_t p2, int depth, TFace& found) {
  const model::TModelComponentSet sides = SidesOf(element);
  int other = 0;
  for (int i = kFirstSide; i <= kLastSide && other == 0; ++i) {
    if (i == side || !Supports(sides, i)) continue;
    const model::TShapeData& shape = SideShape(element, i);
    bool hasP1 = false, hasP2 = false;
    for (int k = 0; k < std::min(4, shape.NrNodeIndices()); ++k) {
      const std::int32_t id = NodeAt(element, shape, k).ID();
      hasP1 = hasP1 || id == p1;
      hasP2 = hasP2 || id == p2;
    }
    if (hasP1 && hasP2) other = i;
  }
  if (other == 0) return false;
  const TSoilElem* next = Across(element, other);
  if (next != nullptr && !next->IsFiltered() && next->IsActive() == element.IsActive() &&
      MaterialOf(*next) == MaterialOf(element)) {
    const int nextSide = SideAgainst(*next, &element);
    if (nextSide == 0 || depth > kMaxWalk) return false;
    return FindNeighbourFace(*next, nextSide, p1, p2, depth + 1, found);
  }
  found = {&element, other};
  return true;
}

}  // namespace

// The pieces one block of elements found, in the order its elements and
// their sides give them.
struct TClusterBorderBuilder3D::TPieces {
  struct TPiece {
    std::int32_t P1 = 0;
    std::int32_t P2 = 0;
    bool Hard = false;
    TVrkPointRec Normal1;
    TVrkPointRec Normal2;
  };
  std::vector<TPiece> Items;
};

// The faces are found on every core, each block of elements by itself; the
// sets are then filled block after block, in the order of the elements, so
// that the border is the same however the blocks were shared out (the sets'
// order included).
TElementStates TClusterBorderBuilder3D::ElementStates(const model::TSoilElemList& soilElements) {
  const int count = soilElements.Count();
  TElementStates states(static_cast<std::size_t>(std::max(count, 0)));
  if (count <= 0) return states;
  const auto items = soilElements.begin();
  const int blocks = (count - 1) / kElementsPerBlock + 1;
  runtime::ExecuteClaimedBlocks("Cluster border states", blocks, [&](int block) {
    const int last = std::min(count, (block + 1) * kElementsPerBlock);
    if (StatesFromKept(soilElements, block * kElementsPerBlock, last,
                       [&](int i, std::uintptr_t state) { states[static_cast<std::size_t>(i)] = state; }))
      return;
    for (int i = block * kElementsPerBlock; i < last; ++i) {
      if (i + kReadAhead < last && items[i + kReadAhead] != nullptr) __builtin_prefetch(items[i + kReadAhead]);
      states[static_cast<std::size_t>(i)] = StateOf(items[i]);
    }
  });
  return states;
}

bool TClusterBorderBuilder3D::RefreshElementStates(const model::TSoilElemList& soilElements, TElementStates& states) {
  const int count = soilElements.Count();
  if (states.size() != static_cast<std::size_t>(std::max(count, 0))) {
    states = ElementStates(soilElements);
    return true;
  }
  if (count <= 0) return false;
  const auto items = soilElements.begin();
  const int blocks = (count - 1) / kElementsPerBlock + 1;
  std::atomic<bool> changed{false};
  // A pass that stops half-way leaves no states, so that the next compares
  // as changed.
  try {
    runtime::ExecuteClaimedBlocks("Cluster border states", blocks, [&](int block) {
      const int last = std::min(count, (block + 1) * kElementsPerBlock);
      bool differs = false;
      // A state is written only where it changed: the array stays clean
      // in memory from one step to the next.
      const auto keep = [&](int i, std::uintptr_t state) {
        std::uintptr_t& kept = states[static_cast<std::size_t>(i)];
        if (kept == state) return;
        differs = true;
        kept = state;
      };
      if (StatesFromKept(soilElements, block * kElementsPerBlock, last, keep)) {
        if (differs) changed.store(true, std::memory_order_relaxed);
        return;
      }
      for (int i = block * kElementsPerBlock; i < last; ++i) {
        if (i + kReadAhead < last && items[i + kReadAhead] != nullptr) __builtin_prefetch(items[i + kReadAhead]);
        const std::uintptr_t state = StateOf(items[i]);
        std::uintptr_t& kept = states[static_cast<std::size_t>(i)];
        differs |= kept != state;
        kept = state;
      }
      if (differs) changed.store(true, std::memory_order_relaxed);
    });
  } catch (...) {
    states.clear();
    throw;
  }
  return changed.load();
}

void TClusterBorderBuilder3D::Execute(TElementStates* states) {
  FBorder.Clear();
  const int count = FSoilElements.Count();
  // Every element's state is written by the pass below.
  if (states != nullptr) states->resize(static_cast<std::size_t>(std::max(count, 0)));
  if (count <= 0) return;
  const auto items = FSoilElements.begin();
  const int blocks = (count - 1) / kElementsPerBlock + 1;
  std::vector<TPieces> found(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Cluster border", blocks, [&](int block) {
    TPieces& pieces = found[static_cast<std::size_t>(block)];
    const int last = std::min(count, (block + 1) * kElementsPerBlock);
    for (int i = block * kElementsPerBlock; i < last; ++i) {
      if (i + kReadAhead < last && items[i + kReadAhead] != nullptr) Prefetch(items[i + kReadAhead]);
      if (i + kNeighbourReadAhead < last) PrefetchNeighbours(items[i + kNeighbourReadAhead]);
      const TSoilElem* element = items[i];
      if (states != nullptr) (*states)[static_cast<std::size_t>(i)] = StateOf(element);
      if (element == nullptr || element->IsFiltered() || !element->IsActive()) continue;
      const model::TModelComponentSet sides = SidesOf(*element);
      for (int side = kFirstSide; side <= kLastSide; ++side) {
        if (!Supports(sides, side)) continue;
        const TSoilElem* across = Across(*element, side);
        if (across != nullptr && across->IsActive() && MaterialOf(*across) == MaterialOf(*element)) continue;
        ProcessFace(*element, side, pieces);
      }
    }
  });
  for (const TPieces& pieces : found)
    for (const TPieces::TPiece& piece : pieces.Items)
      if (piece.Hard)
        FBorder.AddHardLine(piece.P1, piece.P2);
      else
        FBorder.AddSoftLine(piece.P1, piece.P2, piece.Normal1, piece.Normal2);
}

void TClusterBorderBuilder3D::ProcessFace(const TSoilElem& element, int side, TPieces& pieces) const {
  const model::TShapeData& shape = SideShape(element, side);
  static constexpr std::array<std::array<int, 3>, 3> kTriangleEdges{{{0, 1, 3}, {1, 2, 4}, {2, 0, 5}}};
  static constexpr std::array<std::array<int, 3>, 4> kQuadEdges{{{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}}};
  std::span<const std::array<int, 3>> edges;
  if (shape.NrNodeIndices() == 6)
    edges = kTriangleEdges;
  else if (shape.NrNodeIndices() == 8)
    edges = kQuadEdges;
  else
    return;
  const auto id = [&](int k) { return NodeAt(element, shape, k).ID(); };
  if (id(0) == id(1) || id(1) == id(2) || id(2) == id(0)) return;
  const TVrkPointRec n1 = FaceNormal(element, side);
  for (const auto& [first, second, middle] : edges) {
    const std::int32_t p1 = id(first), p2 = id(second), m = id(middle);
    TFace neighbour;
    if (!FindNeighbourFace(element, side, p1, p2, 0, neighbour)) continue;
    // Each edge once: from the element with the smaller ID, or the larger
    // side of one element.
    if (neighbour.Element->GlobalID() < element.GlobalID()) continue;
    if (neighbour.Element == &element && side < neighbour.Side) continue;
    const TVrkPointRec n2 = FaceNormal(*neighbour.Element, neighbour.Side);
    if ((n1 - n2).GetVectorLength() <= 1e-5) continue;
    const double angle = TVrkPointRec::Angle(n1, n2);
    const bool hard = angle > kHardAngle;
    if (!hard && angle <= kSoftAngle) continue;
    const auto add = [&](std::int32_t a, std::int32_t b) {
      if (hard)
        pieces.Items.push_back({a, b, true, {}, {}});
      else
        pieces.Items.push_back({a, b, false, n1, n2});
    };
    if (element.IsCurved()) {
      add(p1, m);
      add(m, p2);
    } else {
      add(p1, p2);
    }
  }
}

}  // namespace vrk::results
