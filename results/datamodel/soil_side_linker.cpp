#include "results/datamodel/soil_side_linker.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <utility>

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

// Sides a block of the sort's passes takes.
constexpr std::size_t kSortBlock = 1 << 16;
// Sides a bucket of the sort holds on average (within these bounds of the
// bucket count): a bucket then stays in the core's cache while it is
// counted into order.
constexpr std::size_t kBucketSides = 1 << 14;
constexpr std::size_t kMinSortBuckets = 256;
constexpr std::size_t kMaxSortBuckets = 4096;
// A bucket whose largest nodes spread wider than this many per side is
// sorted by comparison instead (node numbers with wide gaps).
constexpr std::uint64_t kCountedSpread = 4;
// Sides of one largest node that are put in order by insertion; longer
// runs (faulty meshes) by a sort.
constexpr std::size_t kInsertionRun = 24;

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

// Sorts by key, then place: the sides are dealt into buckets of ranges of
// N1 (the largest node ID, so the buckets follow each other in key order),
// block by block in order; each bucket is then counted into order by N1 on
// its own, and the few sides of each N1 are put in order by the rest of the
// key and the place.
void TSoilSideLinker::SortSides(TSideList& sides) {
  const auto less = [](const TSideEntry& a, const TSideEntry& b) {
    if (a.Key != b.Key) return a.Key < b.Key;
    return a.Place < b.Place;
  };
  const std::size_t n = sides.size();
  if (n <= kSortBlock) {
    std::sort(sides.begin(), sides.end(), less);
    return;
  }
  const int blocks = static_cast<int>((n + kSortBlock - 1) / kSortBlock);
  auto blockEnd = [n](int b) { return std::min(n, (static_cast<std::size_t>(b) + 1) * kSortBlock); };
  std::vector<std::pair<std::int32_t, std::int32_t>> extremes(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Soil side range", blocks, [&](int b) {
    std::int32_t low = sides[static_cast<std::size_t>(b) * kSortBlock].Key.N1, high = low;
    for (std::size_t i = static_cast<std::size_t>(b) * kSortBlock; i < blockEnd(b); ++i) {
      low = std::min(low, sides[i].Key.N1);
      high = std::max(high, sides[i].Key.N1);
    }
    extremes[static_cast<std::size_t>(b)] = {low, high};
  });
  std::int32_t lowest = extremes[0].first, highest = extremes[0].second;
  for (const auto& [low, high] : extremes) {
    lowest = std::min(lowest, low);
    highest = std::max(highest, high);
  }
  const std::size_t bucketCount = std::clamp(std::bit_ceil(n / kBucketSides), kMinSortBuckets, kMaxSortBuckets);
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(highest) - lowest) + 1;
  const auto bucketOf = [lowest, span, bucketCount](const TSideEntry& side) {
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(static_cast<std::int64_t>(side.Key.N1) - lowest) * bucketCount) / span);
  };
  // Each block's counts, then its next position, per bucket.
  std::vector<std::size_t> offsets(static_cast<std::size_t>(blocks) * bucketCount, 0);
  auto offsetsOf = [&](int b) { return offsets.data() + static_cast<std::size_t>(b) * bucketCount; };
  runtime::ExecuteClaimedBlocks("Soil side buckets", blocks, [&](int b) {
    std::size_t* counts = offsetsOf(b);
    for (std::size_t i = static_cast<std::size_t>(b) * kSortBlock; i < blockEnd(b); ++i) ++counts[bucketOf(sides[i])];
  });
  // Each block's start in each bucket: the buckets in order, within a
  // bucket the blocks in order.
  std::vector<std::size_t> bucketStarts(bucketCount + 1, 0);
  std::size_t at = 0;
  for (std::size_t k = 0; k < bucketCount; ++k) {
    bucketStarts[k] = at;
    for (int b = 0; b < blocks; ++b) {
      std::size_t& slot = offsetsOf(b)[k];
      const std::size_t c = slot;
      slot = at;
      at += c;
    }
  }
  bucketStarts[bucketCount] = at;
  TSideList dealt;
  dealt.Allocate(n);
  runtime::ExecuteClaimedBlocks("Soil side buckets", blocks, [&](int b) {
    std::size_t* next = offsetsOf(b);
    for (std::size_t i = static_cast<std::size_t>(b) * kSortBlock; i < blockEnd(b); ++i)
      dealt[next[bucketOf(sides[i])]++] = sides[i];
  });
  // Every bucket goes back to its own range of "sides", in order.
  runtime::ExecuteClaimedBlockTasks("Soil side sort", static_cast<int>(bucketCount), [&](const auto& nextBucket) {
    std::vector<std::uint32_t> starts;
    for (int k = nextBucket(); k >= 0; k = nextBucket()) {
      const std::size_t from = bucketStarts[static_cast<std::size_t>(k)];
      const std::size_t to = bucketStarts[static_cast<std::size_t>(k) + 1];
      if (from == to) continue;
      std::int32_t low = dealt[from].Key.N1, high = low;
      for (std::size_t i = from; i < to; ++i) {
        low = std::min(low, dealt[i].Key.N1);
        high = std::max(high, dealt[i].Key.N1);
      }
      const std::uint64_t width = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
      if (width > kCountedSpread * (to - from) + kSortBlock) {
        std::copy(dealt.begin() + from, dealt.begin() + to, sides.begin() + from);
        std::sort(sides.begin() + from, sides.begin() + to, less);
        continue;
      }
      // Counted into order by N1 (keeping the order of the deal, by place).
      starts.assign(static_cast<std::size_t>(width) + 1, 0);
      for (std::size_t i = from; i < to; ++i) ++starts[static_cast<std::size_t>(dealt[i].Key.N1 - low) + 1];
      for (std::size_t v = 1; v < starts.size(); ++v) starts[v] += starts[v - 1];
      for (std::size_t i = from; i < to; ++i)
        sides[from + starts[static_cast<std::size_t>(dealt[i].Key.N1 - low)]++] = dealt[i];
      // The sides of each N1 by the rest of the key and the place.
      for (std::size_t i = from; i < to;) {
        std::size_t runEnd = i + 1;
        while (runEnd < to && sides[runEnd].Key.N1 == sides[i].Key.N1) ++runEnd;
        if (runEnd - i > kInsertionRun) {
          std::sort(sides.begin() + i, sides.begin() + runEnd, less);
        } else {
          for (std::size_t j = i + 1; j < runEnd; ++j) {
            const TSideEntry side = sides[j];
            std::size_t m = j;
            for (; m > i && less(side, sides[m - 1]); --m) sides[m] = sides[m - 1];
            sides[m] = side;
          }
        }
        i = runEnd;
      }
    }
  });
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
  SortSides(FSides);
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
    // A full build takes every side: each block writes its sides from its
    // first element's place on, in place order; the blocks that met empty
    // positions close up afterwards, in order.
    FSides.Allocate(static_cast<std::size_t>(count) * sideCount);
    std::vector<std::size_t> written(static_cast<std::size_t>(blocks), 0);
    runtime::ExecuteClaimedBlocks("Soil sides", blocks, [&](int b) {
      const std::size_t first = static_cast<std::size_t>(b) * kElementBlock * sideCount;
      std::size_t at = first;
      const int last = std::min(count, (b + 1) * kElementBlock);
      for (int i = b * kElementBlock; i < last; ++i) {
        const TSoilElem* element = FPlaces[static_cast<std::size_t>(i)];
        if (!element) continue;
        for (std::size_t s = 0; s < sideCount; ++s)
          FSides[at++] = {keyOf(*element, s), static_cast<std::uint32_t>(static_cast<std::size_t>(i) * sideCount + s)};
      }
      written[static_cast<std::size_t>(b)] = at - first;
    });
    std::size_t total = 0;
    for (int b = 0; b < blocks; ++b) {
      const std::size_t first = static_cast<std::size_t>(b) * kElementBlock * sideCount;
      const std::size_t own = written[static_cast<std::size_t>(b)];
      if (first != total) std::copy(FSides.begin() + first, FSides.begin() + first + own, FSides.begin() + total);
      total += own;
    }
    FSides.Shorten(total);
    return;
  }
  // An update takes the free sides only (a few of a large mesh, found by
  // asking every side's neighbour): every block keeps its own in place
  // order, and the blocks are joined in their order.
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
  std::size_t total = 0;
  for (const std::vector<TSideEntry>& own : found) total += own.size();
  FSides.Allocate(total);
  std::size_t at = 0;
  for (std::vector<TSideEntry>& own : found) {
    std::copy(own.begin(), own.end(), FSides.begin() + at);
    at += own.size();
    std::vector<TSideEntry>().swap(own);
  }
}

TSoilSideLinker::TSoilElemSide TSoilSideLinker::SideAt(std::uint32_t place) const {
  const std::size_t sideCount = FSideTypes.size();
  return {FPlaces[place / sideCount], FSideTypes[place % sideCount]};
}

void TSoilSideLinker::PairSides(bool onlyUpdate) {
  // Every block takes the runs of equal keys that start in it (to their
  // end, past the block's end if need be).
  const std::size_t n = FSides.size();
  const int blocks = static_cast<int>((n + kSortBlock - 1) / kSortBlock);
  std::vector<int> surplus(static_cast<std::size_t>(blocks), 0);
  runtime::ExecuteClaimedBlocks("Soil side pairs", blocks, [&](int b) {
    std::size_t i = static_cast<std::size_t>(b) * kSortBlock;
    const std::size_t end = std::min(n, i + kSortBlock);
    while (i > 0 && i < end && FSides[i].Key == FSides[i - 1].Key) ++i;
    while (i < end) {
      std::size_t runEnd = i + 1;
      while (runEnd < n && FSides[runEnd].Key == FSides[i].Key) ++runEnd;
      if (runEnd - i > 2) surplus[static_cast<std::size_t>(b)] += static_cast<int>(runEnd - i - 2);
      if (!onlyUpdate && runEnd - i >= 2) {
        const TSoilElemSide a = SideAt(FSides[i].Place);
        const TSoilElemSide c = SideAt(FSides[i + 1].Place);
        a.SoilElem->SetAdjacentElement(a.Side, c.SoilElem);
        c.SoilElem->SetAdjacentElement(c.Side, a.SoilElem);
      }
      i = runEnd;
    }
  });
  for (int count : surplus) FSurplusSides += count;
}

bool TSoilSideLinker::FindSides(const TLinkKey& key, TSoilElemSides& found) const {
  auto at = std::lower_bound(FSides.begin(), FSides.end(), key,
                             [](const TSideEntry& side, const TLinkKey& wanted) { return side.Key < wanted; });
  for (int taken = 0; taken < 2 && at != FSides.end() && at->Key == key; ++taken, ++at) found.Add(SideAt(at->Place));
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
