#include "results/datamodel/soil_side_linker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure.h"
#include "model/structures/structure_interface.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/large_blocks.h"
#include "runtime/logging.h"

namespace vrk::results {

using model::TSoilElem;
using model::TStructure;

namespace {

constexpr int kSideCodeCount = 40;
// Elements a block of the parallel side search takes.
constexpr int kElementBlock = 4096;

TSoilSideLinker::TLinkKey StructureKey(const TStructure& structure) {
  TSoilSideLinker::TLinkKey key;
  structure.GetLinkNodes(key.N1, key.N2, key.N3, key.N4);
  key.Normalise();
  return key;
}

TSoilSideLinker::TLinkKey WallKey(const model::TStructureInterface& structure) {
  TSoilSideLinker::TLinkKey key;
  structure.GetWallLinkNodes(key.N1, key.N2, key.N3, key.N4);
  key.Normalise();
  return key;
}

}  // namespace

namespace {

// Sides a block of the passes over the list takes.
constexpr std::size_t kSortBlock = 1 << 16;
// Table slots a block of the pairing takes.
constexpr std::size_t kSlotBlock = 4096;
// A numbering of the largest nodes spread wider than this many per side
// (wide gaps) shares a slot of the table among neighbouring numbers, at
// most kMaxSlots slots.
constexpr std::uint64_t kSlotsPerSide = 4;
constexpr std::uint64_t kMaxSlots = std::uint64_t{1} << 30;
// Sides of one slot that are put in order by insertion; longer runs
// (faulty meshes, shared slots) by a sort.
constexpr std::size_t kInsertionRun = 24;

// Bounds of the largest nodes of a block's sides (they may be wider) and
// the block's side count.
struct TFiledRange {
  std::int32_t Low = std::numeric_limits<std::int32_t>::max();
  std::int32_t High = std::numeric_limits<std::int32_t>::min();
  std::size_t Count = 0;
};
// The bounds are taken from the sides themselves.
struct TNoRange {};

bool SideLess(const TSoilSideLinker::TLinkKey& aKey, std::uint32_t aPlace, const TSoilSideLinker::TLinkKey& bKey,
              std::uint32_t bPlace) {
  if (aKey != bKey) return aKey < bKey;
  return aPlace < bPlace;
}

}  // namespace

void TSoilSideLinker::TSideList::TRelease::operator()(TSideEntry* memory) const { std::free(memory); }

void TSoilSideLinker::TSideList::Allocate(std::size_t count) {
  FMemory.reset();
  FCount = 0;
  if (count == 0) return;
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(TSideEntry)) throw std::bad_alloc();
  void* memory = runtime::AllocateLargeBlock(count * sizeof(TSideEntry));
  if (memory == nullptr) throw std::bad_alloc();
  FMemory.reset(static_cast<TSideEntry*>(memory));
  FCount = count;
}

std::size_t TSoilSideLinker::SlotOf(std::int32_t n1) const {
  const auto offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(n1) - FLowestNode);
  if (FSlotCount == FSpan) return static_cast<std::size_t>(offset);
  return static_cast<std::size_t>(offset * FSlotCount / FSpan);
}

// Three passes over the sides: the range of their largest nodes, their
// count per slot, and each side written at its slot's next free entry (in
// whatever order the cores reach it: PairSides puts every slot in order).
template <class TRangeSource, class TSource>
void TSoilSideLinker::FileSides(int blocks, const TRangeSource& rangeSource, const TSource& source) {
  FSides.Clear();
  FSlotStarts.clear();
  FLowestNode = 0;
  FSpan = 0;
  FSlotCount = 0;
  using TRange = TFiledRange;
  std::vector<TRange> ranges(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Soil side range", blocks, [&](int b) {
    TRange& range = ranges[static_cast<std::size_t>(b)];
    const auto add = [&range](const TLinkKey& key, std::uint32_t) {
      range.Low = std::min(range.Low, key.N1);
      range.High = std::max(range.High, key.N1);
      ++range.Count;
    };
    if constexpr (std::is_same_v<TRangeSource, TNoRange>) {
      source(b, add);
    } else {
      // The block's own bounds, and the sides it gave one by one.
      const TRange own = rangeSource(b, add);
      range.Low = std::min(range.Low, own.Low);
      range.High = std::max(range.High, own.High);
      range.Count += own.Count;
    }
  });
  TRange all;
  for (const TRange& range : ranges) {
    all.Low = std::min(all.Low, range.Low);
    all.High = std::max(all.High, range.High);
    all.Count += range.Count;
  }
  if (all.Count == 0) return;
  FLowestNode = all.Low;
  FSpan = static_cast<std::uint64_t>(static_cast<std::int64_t>(all.High) - all.Low) + 1;
  const std::uint64_t denseLimit = kSlotsPerSide * all.Count + kSortBlock;
  const std::uint64_t slotLimit = std::min(denseLimit, kMaxSlots);
  FSlotCount = static_cast<std::size_t>(FSpan <= slotLimit ? FSpan : slotLimit);
  FSlotStarts.assign(FSlotCount + 1, 0);
  runtime::ExecuteClaimedBlocks("Soil side count", blocks, [&](int b) {
    source(b, [this](const TLinkKey& key, std::uint32_t) {
      std::atomic_ref<std::uint32_t>(FSlotStarts[SlotOf(key.N1) + 1]).fetch_add(1, std::memory_order_relaxed);
    });
  });
  for (std::size_t k = 1; k < FSlotStarts.size(); ++k) FSlotStarts[k] += FSlotStarts[k - 1];
  FSides.Allocate(all.Count);
  runtime::ExecuteClaimedBlocks("Soil side filing", blocks, [&](int b) {
    source(b, [this](const TLinkKey& key, std::uint32_t place) {
      const std::uint32_t at =
          std::atomic_ref<std::uint32_t>(FSlotStarts[SlotOf(key.N1)]).fetch_add(1, std::memory_order_relaxed);
      FSides[at] = {key, place};
    });
  });
  // Each slot's start has moved on to the next slot's: back by one slot.
  std::copy_backward(FSlotStarts.begin(), FSlotStarts.end() - 1, FSlotStarts.end());
  FSlotStarts[0] = 0;
}

void TSoilSideLinker::TLinkKey::Normalise() {
  // The five exchanges of a sorting network of four, larger first: without
  // branches, which the node numbers of a mesh would mostly mispredict.
  const auto exchange = [](std::int32_t& a, std::int32_t& b) {
    const std::int32_t larger = std::max(a, b), smaller = std::min(a, b);
    a = larger;
    b = smaller;
  };
  exchange(N1, N2);
  exchange(N3, N4);
  exchange(N1, N3);
  exchange(N2, N4);
  exchange(N2, N3);
}

std::size_t TSoilSideLinker::TLinkKeyHash::operator()(const TLinkKey& key) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::int32_t n : {key.N1, key.N2, key.N3, key.N4}) {
    h ^= static_cast<std::uint32_t>(n);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

bool TSoilSideLinker::TSoilElemSides::Add(const TSoilElemSide& soilElemSide) {
  if (FCount == 2) return false;
  FSoilElemSides[FCount++] = soilElemSide;
  return true;
}

const TSoilSideLinker::TSoilElemSide& TSoilSideLinker::TSoilElemSides::GetItems(int index) const {
  if (index < 0 || index > 1)
    throw runtime::EIndexOutOfBounds("soil element side entry " + std::to_string(index) +
                                     " does not exist (0 or 1 expected)");
  return FSoilElemSides[index];
}

TSoilSideLinker::TSoilSideLinker(model::TClusterList& clusters, model::TSoilElemList& soilElements,
                                 const model::TStructureList& structures, model::TSoilStructureLink& soilStructureLink)
    : FClusters(clusters),
      FSoilElements(soilElements),
      FStructures(structures),
      FSoilStructureLink(soilStructureLink) {}

void TSoilSideLinker::CollectSides(bool onlyUpdate) {
  FSides.Clear();
  FSlotStarts.clear();
  FSlotCount = 0;
  FSideTypes.clear();
  FSideNodes.clear();
  FActivePlaces.clear();
  FPlaces = {};
  const TSoilElem* first = nullptr;
  for (const TSoilElem* element : FSoilElements)
    if (element) {
      first = element;
      break;
    }
  if (!first) return;
  // All elements of a mesh are of one kind: the first tells the sides.
  const model::TModelComponentSet supported = first->SupportedSideTypes();
  for (int code = 0; code < kSideCodeCount; ++code) {
    const auto side = static_cast<model::TModelComponentType>(code);
    if (!supported.Contains(side)) continue;
    FSideTypes.push_back(side);
    FSideNodes.emplace_back();
    first->GetLinkSideNodeIndices(side, FSideNodes.back());
  }
  if (FSideTypes.empty()) return;
  if (!onlyUpdate) {
    const int count = FSoilElements.Count();
    FPlaces = count > 0 ? std::span<TSoilElem* const>(&*FSoilElements.begin(), static_cast<std::size_t>(count))
                        : std::span<TSoilElem* const>();
  } else {
    // The active clusters' elements one after the other, in cluster order.
    std::size_t total = 0;
    for (const auto& cluster : FClusters)
      if (cluster->IsActive()) total += static_cast<std::size_t>(cluster->SoilElemList().Count());
    FActivePlaces.reserve(total);
    for (const auto& cluster : FClusters)
      if (cluster->IsActive())
        FActivePlaces.insert(FActivePlaces.end(), cluster->SoilElemList().begin(), cluster->SoilElemList().end());
    FPlaces = FActivePlaces;
  }
  if (FPlaces.size() * FSideTypes.size() > std::numeric_limits<std::uint32_t>::max())
    throw runtime::EIndexOutOfBounds(std::to_string(FPlaces.size()) + " soil elements of " +
                                     std::to_string(FSideTypes.size()) +
                                     " sides each exceed the sides the side linking can number");
  CollectFrom(onlyUpdate);
  PairSides(onlyUpdate);
}

void TSoilSideLinker::CollectFrom(bool onlyUpdate) {
  const std::size_t sideCount = FSideTypes.size();
  const int count = static_cast<int>(FPlaces.size());
  const int blocks = (count + kElementBlock - 1) / kElementBlock;
  auto keyOf = [&](const TSoilElem& element, std::size_t s) {
    TLinkKey key;
    element.GetNodeIds(FSideNodes[s], key.N1, key.N2, key.N3, key.N4);
    key.Normalise();
    return key;
  };
  if (!onlyUpdate) {
    // A full build takes every side. A tetrahedron's link nodes are its
    // own nodes by index: when every element is one and the element list
    // keeps its node rows, the keys are read from the rows instead of
    // following each element's node pointers (a side with a missing node
    // asks its element, as it would otherwise).
    std::shared_ptr<const model::TSoilElemList::TNodeIDRows> rows;
    std::size_t width = 0;
    for (const TSoilElem* element : FPlaces)
      if (element) {
        width = element->Nodes().size();
        break;
      }
    bool rowSides = width > 0;
    for (const std::vector<int>& nodes : FSideNodes)
      rowSides = rowSides && nodes.size() == 3 && std::all_of(nodes.begin(), nodes.end(), [width](int index) {
                   return index >= 0 && static_cast<std::size_t>(index) < width;
                 });
    if (rowSides) rows = FSoilElements.KeptNodeIDs(static_cast<int>(width));
    if (rows) {
      std::atomic<bool> tetrahedra{true};
      runtime::ExecuteClaimedBlocks("Soil side kinds", blocks, [&](int b) {
        const int last = std::min(count, (b + 1) * kElementBlock);
        for (int i = b * kElementBlock; i < last && tetrahedra.load(std::memory_order_relaxed); ++i)
          if (const TSoilElem* element = FPlaces[static_cast<std::size_t>(i)];
              element && typeid(*element) != typeid(model::TSoilElem3DTetra))
            tetrahedra.store(false, std::memory_order_relaxed);
      });
      if (!tetrahedra.load()) rows.reset();
    }
    if (rows) {
      // Every side's key from its three nodes' row entries, sorted larger
      // first (all of them 0 or more, so that the fourth, 0, stays last as
      // Normalise would leave it).
      std::vector<std::array<int, 3>> corners(sideCount);
      std::vector<int> used;
      for (std::size_t s = 0; s < sideCount; ++s)
        for (int k = 0; k < 3; ++k) {
          corners[s][static_cast<std::size_t>(k)] = FSideNodes[s][static_cast<std::size_t>(k)];
          if (std::find(used.begin(), used.end(), FSideNodes[s][static_cast<std::size_t>(k)]) == used.end())
            used.push_back(FSideNodes[s][static_cast<std::size_t>(k)]);
        }
      const std::int32_t* rowData = rows->data();
      // The range of the nodes the sides are made of holds every largest
      // node; a side with a missing node is asked of its element.
      const auto range = [&](int b, const auto& emit) {
        const int last = std::min(count, (b + 1) * kElementBlock);
        std::int32_t low = std::numeric_limits<std::int32_t>::max(), high = std::numeric_limits<std::int32_t>::min();
        std::size_t sides = 0;
        for (int i = b * kElementBlock; i < last; ++i) {
          const TSoilElem* element = FPlaces[static_cast<std::size_t>(i)];
          if (!element) continue;
          const std::int32_t* row = rowData + static_cast<std::size_t>(i) * width;
          std::int32_t rowLow = std::numeric_limits<std::int32_t>::max(), rowHigh = 0;
          for (int index : used) {
            rowLow = std::min(rowLow, row[index]);
            rowHigh = std::max(rowHigh, row[index]);
          }
          if (rowLow < 0) {
            for (std::size_t s = 0; s < sideCount; ++s)
              emit(keyOf(*element, s), static_cast<std::uint32_t>(static_cast<std::size_t>(i) * sideCount + s));
            continue;
          }
          low = std::min(low, rowLow);
          high = std::max(high, rowHigh);
          sides += sideCount;
        }
        return TFiledRange{low, high, sides};
      };
      const auto sides = [&](int b, const auto& emit) {
        const int last = std::min(count, (b + 1) * kElementBlock);
        for (int i = b * kElementBlock; i < last; ++i) {
          const TSoilElem* element = FPlaces[static_cast<std::size_t>(i)];
          if (!element) continue;
          const std::int32_t* row = rowData + static_cast<std::size_t>(i) * width;
          for (std::size_t s = 0; s < sideCount; ++s) {
            const auto place = static_cast<std::uint32_t>(static_cast<std::size_t>(i) * sideCount + s);
            const std::array<int, 3>& side = corners[s];
            std::int32_t n1 = row[side[0]], n2 = row[side[1]], n3 = row[side[2]];
            if ((n1 | n2 | n3) < 0) [[unlikely]] {
              emit(keyOf(*element, s), place);
              continue;
            }
            const std::int32_t a = std::max(n1, n2), c = std::min(n1, n2);
            n1 = std::max(a, n3);
            const std::int32_t d = std::min(a, n3);
            n2 = std::max(c, d);
            n3 = std::min(c, d);
            emit(TLinkKey{n1, n2, n3, 0}, place);
          }
        }
      };
      FileSides(blocks, range, sides);
      return;
    }
    FileSides(blocks, TNoRange{}, [&](int b, const auto& emit) {
      const int last = std::min(count, (b + 1) * kElementBlock);
      for (int i = b * kElementBlock; i < last; ++i) {
        const TSoilElem* element = FPlaces[static_cast<std::size_t>(i)];
        if (!element) continue;
        for (std::size_t s = 0; s < sideCount; ++s)
          emit(keyOf(*element, s), static_cast<std::uint32_t>(static_cast<std::size_t>(i) * sideCount + s));
      }
    });
    return;
  }
  // An update takes the free sides only (a few of a large mesh, found by
  // asking every side's neighbour): every block keeps its own in place
  // order, and they are filed from there.
  std::vector<std::vector<TSideEntry>> found(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Soil sides", blocks, [&](int b) {
    std::vector<TSideEntry>& own = found[static_cast<std::size_t>(b)];
    const int last = std::min(count, (b + 1) * kElementBlock);
    for (int i = b * kElementBlock; i < last; ++i) {
      const TSoilElem* element = FPlaces[static_cast<std::size_t>(i)];
      if (!element) continue;
      for (std::size_t s = 0; s < sideCount; ++s) {
        const TSoilElem* adjacent = element->GetAdjacentElement(FSideTypes[s]);
        if (adjacent && adjacent->IsActive()) continue;  // an inner side
        own.push_back({keyOf(*element, s), static_cast<std::uint32_t>(static_cast<std::size_t>(i) * sideCount + s)});
      }
    }
  });
  FileSides(blocks, TNoRange{}, [&](int b, const auto& emit) {
    for (const TSideEntry& side : found[static_cast<std::size_t>(b)]) emit(side.Key, side.Place);
  });
}

TSoilSideLinker::TSoilElemSide TSoilSideLinker::SideAt(std::uint32_t place) const {
  const std::size_t sideCount = FSideTypes.size();
  return {FPlaces[place / sideCount], FSideTypes[place % sideCount]};
}

void TSoilSideLinker::PairSides(bool onlyUpdate) {
  const auto less = [](const TSideEntry& a, const TSideEntry& b) { return SideLess(a.Key, a.Place, b.Key, b.Place); };
  const int blocks = static_cast<int>((FSlotCount + kSlotBlock - 1) / kSlotBlock);
  std::vector<int> surplus(static_cast<std::size_t>(blocks), 0);
  runtime::ExecuteClaimedBlocks("Soil side pairs", blocks, [&](int b) {
    const std::size_t firstSlot = static_cast<std::size_t>(b) * kSlotBlock;
    const std::size_t lastSlot = std::min(FSlotCount, firstSlot + kSlotBlock);
    for (std::size_t slot = firstSlot; slot < lastSlot; ++slot) {
      const std::size_t from = FSlotStarts[slot];
      const std::size_t to = FSlotStarts[slot + 1];
      if (to - from > kInsertionRun) {
        std::sort(FSides.begin() + from, FSides.begin() + to, less);
      } else {
        for (std::size_t j = from + 1; j < to; ++j) {
          const TSideEntry side = FSides[j];
          std::size_t m = j;
          for (; m > from && less(side, FSides[m - 1]); --m) FSides[m] = FSides[m - 1];
          FSides[m] = side;
        }
      }
      for (std::size_t i = from; i < to;) {
        std::size_t runEnd = i + 1;
        while (runEnd < to && FSides[runEnd].Key == FSides[i].Key) ++runEnd;
        if (runEnd - i > 2) surplus[static_cast<std::size_t>(b)] += static_cast<int>(runEnd - i - 2);
        if (!onlyUpdate && runEnd - i >= 2) {
          const TSoilElemSide a = SideAt(FSides[i].Place);
          const TSoilElemSide c = SideAt(FSides[i + 1].Place);
          a.SoilElem->SetAdjacentElement(a.Side, c.SoilElem);
          c.SoilElem->SetAdjacentElement(c.Side, a.SoilElem);
        }
        i = runEnd;
      }
    }
  });
  for (int count : surplus) FSurplusSides += count;
}

bool TSoilSideLinker::FindSides(const TLinkKey& key, TSoilElemSides& found) const {
  if (FSlotCount == 0 || key.N1 < FLowestNode ||
      static_cast<std::uint64_t>(static_cast<std::int64_t>(key.N1) - FLowestNode) >= FSpan)
    return false;
  const std::size_t slot = SlotOf(key.N1);
  TSideEntry* const end = FSides.begin() + FSlotStarts[slot + 1];
  auto at = std::lower_bound(FSides.begin() + FSlotStarts[slot], end, key,
                             [](const TSideEntry& side, const TLinkKey& wanted) { return side.Key < wanted; });
  for (int taken = 0; taken < 2 && at != end && at->Key == key; ++taken, ++at) found.Add(SideAt(at->Place));
  return found.GetCount() > 0;
}

void TSoilSideLinker::RegisterInterfaces() {
  for (TStructure* structure : FStructures) {
    if (structure->StructureType() != model::fsInterface) continue;
    if (auto* interface = dynamic_cast<model::TStructureInterface*>(structure))
      FInterfaceLinks[WallKey(*interface)] = interface;
  }
}

void TSoilSideLinker::LinkInterfaces() {
  for (TStructure* structure : FStructures) {
    if (structure->StructureType() != model::fsInterface) continue;
    auto* interface = dynamic_cast<model::TStructureInterface*>(structure);
    TSoilElemSides own;
    if (!interface || !FindSides(StructureKey(*interface), own)) {
      ++FUnmatchedStructures;
      continue;
    }
    const TSoilElemSide& soil = own.GetItems(0);
    FSoilStructureLink.AddLink(soil.SoilElem, soil.Side, interface);
    interface->SetSoilElem(soil.SoilElem);
    interface->SetSoilSide(soil.Side);
    const TLinkKey wallKey = WallKey(*interface);
    const auto other = FInterfaceLinks.find(wallKey);
    if (other != FInterfaceLinks.end()) {
      // Another interface on the same wall face (the two faces of a plate):
      // each one is linked to the soil of the other as well.
      TSoilElem* otherSoil = nullptr;
      int otherSide = 0;
      FSoilStructureLink.GetLinkedSoil(other->second, otherSoil, otherSide);
      if (otherSoil) FSoilStructureLink.AddLink(otherSoil, otherSide, interface);
      FSoilStructureLink.AddLink(soil.SoilElem, soil.Side, other->second);
      continue;
    }
    FInterfaceLinks[wallKey] = interface;
    if (TSoilElemSides wall; FindSides(wallKey, wall))
      FSoilStructureLink.AddLink(wall.GetItems(0).SoilElem, wall.GetItems(0).Side, interface);
  }
}

void TSoilSideLinker::LinkStructures(std::initializer_list<model::TStructureType> types, bool countUnmatched) {
  for (TStructure* structure : FStructures) {
    bool wanted = false;
    for (model::TStructureType type : types) wanted = wanted || structure->StructureType() == type;
    if (!wanted) continue;
    const TLinkKey key = StructureKey(*structure);
    TSoilElem* soil1 = nullptr;
    TSoilElem* soil2 = nullptr;
    int side1 = 0, side2 = 0;
    if (const auto interface = FInterfaceLinks.find(key); interface != FInterfaceLinks.end()) {
      FSoilStructureLink.GetLinkedSoil(interface->second, soil1, soil2, side1, side2);
    } else if (TSoilElemSides sides; FindSides(key, sides)) {
      soil1 = sides.GetItems(0).SoilElem;
      side1 = sides.GetItems(0).Side;
      if (sides.GetCount() == 2) {
        soil2 = sides.GetItems(1).SoilElem;
        side2 = sides.GetItems(1).Side;
      }
    } else {
      if (countUnmatched) ++FUnmatchedStructures;
      continue;
    }
    if (soil1) FSoilStructureLink.AddLink(soil1, side1, structure);
    if (soil2) FSoilStructureLink.AddLink(soil2, side2, structure);
  }
}

void TSoilSideLinker::Build(bool onlyUpdate) {
  FSurplusSides = 0;
  FUnmatchedStructures = 0;
  // An update links the water loads alone: without any there are no sides
  // to look for (the mesh's faults were reported by the full build).
  if (onlyUpdate && std::none_of(FStructures.begin(), FStructures.end(), [](const TStructure* structure) {
        return structure->StructureType() == model::fsWDistLoad;
      })) {
    FSoilStructureLink.RemoveWaterLoads();
    return;
  }
  CollectSides(onlyUpdate);
  if (onlyUpdate) {
    RegisterInterfaces();
  } else {
    LinkInterfaces();
    LinkStructures({model::fsPlate, model::fsPlate2D, model::fsGeoGrid, model::fsGeoGrid2D, model::fsSurfaceDrain,
                    model::fsEmbeddedPileRow},
                   true);
  }
  if (onlyUpdate) FSoilStructureLink.RemoveWaterLoads();
  // After an update, water loads on the sides of excavated soil have no
  // side to lie on: that is the point of the update, not a fault.
  LinkStructures({model::fsWDistLoad}, !onlyUpdate);
  ReportFaults();
}

void TSoilSideLinker::ReportFaults() const {
  if (FSurplusSides > 0)
    runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning,
                         "Soil side linking: " + std::to_string(FSurplusSides) +
                             " element sides share a side with two others and were not linked");
  if (FUnmatchedStructures > 0)
    runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning,
                         "Soil side linking: " + std::to_string(FUnmatchedStructures) +
                             " structures lie on no soil element side and were not linked");
}

}  // namespace vrk::results
