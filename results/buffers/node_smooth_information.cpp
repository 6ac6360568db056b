#include "results/buffers/node_smooth_information.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/buffers/buffer_tasks.h"
#include "runtime/errors.h"
#include "runtime/task_controller.h"

namespace vrk::results {

namespace {

constexpr std::uint32_t kBit31 = 0x80000000u;
constexpr double kSmallDet = 1e-10;
// The most materials whose multi-material weights the first weights walk
// sums (a row per node for each).
constexpr int kFusedMaterials = 64;

bool HasBit31(std::int32_t value) { return (static_cast<std::uint32_t>(value) & kBit31) != 0; }
std::int32_t WithBit31(std::int32_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | kBit31);
}
std::int32_t WithoutBit31(std::int32_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & ~kBit31);
}

bool TakesPart(const model::TSoilElem& element) { return !element.IsFiltered() && element.IsActive(); }

[[noreturn]] void RaiseRange(const char* what, long long index) {
  throw runtime::EIndexOutOfBounds(std::string("node smoothing: ") + what + " " + std::to_string(index) +
                                   " out of range");
}

double At(const std::vector<double>& array, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= array.size()) RaiseRange("weight index", index);
  return array[static_cast<std::size_t>(index)];
}

}  // namespace

namespace {

using TFlatElements = TSmoothElementTable;

// The width of the node rows is that of the first element; the fill finds
// a wider element on the way (meshes mix element types only rarely), and
// then the table is made again at the widest width. A serial visit of every
// element object first, only to find that width, cost as much as the fill.
TFlatElements FlattenAt(const model::TSoilElemList& soilElemList, bool withStressPoints, std::size_t width,
                        int stressPointsPerElement, std::uint64_t meshVersion, bool shareKeptRows,
                        bool stressPointsByPlace, TNotedNodeRows* noted, std::size_t& widest) {
  TFlatElements flat;
  const int count = soilElemList.Count();
  // The node IDs the list keeps for a mesh its owner knows (a data
  // model's), when it keeps them at this width: the table shares them
  // instead of reading each element's nodes.
  std::shared_ptr<const model::TSoilElemList::TNodeIDRows> kept =
      meshVersion != 0 && shareKeptRows ? soilElemList.KeptNodeIDs(static_cast<int>(width)) : nullptr;
  const bool shared = kept != nullptr;
  constexpr int kBlock = TFlatElements::kElementBlock;
  const int nrBlocks = (count + kBlock - 1) / kBlock;
  // Else the rows a pass over the list noted since its elements last
  // changed, with their blocks' node ranges: the table takes them over.
  static_assert(kBlock == TNotedNodeRows::kBlock, "the noted bounds are of the table's blocks");
  const bool takeNoted =
      !shared && noted != nullptr && noted->List == &soilElemList && noted->Count == count &&
      noted->Width == static_cast<int>(width) && noted->NodeChanges == model::TSoilElem::NodeChangeCount() &&
      noted->Rows.size() == static_cast<std::size_t>(count) * width &&
      noted->BlockMin.size() == static_cast<std::size_t>(nrBlocks) && noted->BlockMax.size() == noted->BlockMin.size();
  // The fill reads the rows instead of the elements' nodes.
  const bool rowsGiven = shared || takeNoted;
  flat.NodesPerElement = static_cast<int>(width);
  flat.StressPointsPerElement = withStressPoints ? stressPointsPerElement : 0;
  if (shared)
    flat.SharedNodeRows = kept;
  else if (takeNoted)
    flat.NodeIDs = std::move(noted->Rows);
  else
    flat.NodeIDs.resize(static_cast<std::size_t>(count) * width);
  // By place the IDs are worked out from the position and not stored (for
  // as many points an element as StressPoints can write out).
  flat.StressPointsByPlace = stressPointsByPlace && flat.StressPointsPerElement > 0 &&
                             flat.StressPointsPerElement <= TSmoothElementTable::kScratchPoints;
  if (!flat.StressPointsByPlace)
    flat.StressPointIDs.resize(static_cast<std::size_t>(count) * flat.StressPointsPerElement);
  flat.Material.resize(static_cast<std::size_t>(count));
  flat.TakesPart.resize(static_cast<std::size_t>(count));
  flat.Dry.resize(static_cast<std::size_t>(count));
  flat.Unfiltered.resize(static_cast<std::size_t>(count));
  // The node ranges of the kept rows' blocks, where the pass that made the
  // rows found them: they bound those of the elements that take part (a
  // walk for a range of node IDs then visits a few blocks more, and finds
  // the same elements in them), and the rows need no pass of their own.
  static_assert(kBlock == model::TSoilElemList::kNodeIDBlock, "the kept bounds are of the table's blocks");
  const model::TSoilElemList::TNodeIDBounds* keptBounds = nullptr;
  if (shared) {
    const model::TSoilElemList::TNodeIDBounds& bounds = soilElemList.KeptNodeIDBounds();
    if (bounds.Min.size() == static_cast<std::size_t>(nrBlocks) && bounds.Max.size() == bounds.Min.size())
      keptBounds = &bounds;
  }
  if (keptBounds != nullptr) {
    flat.BlockMinNode.assign(keptBounds->Min.begin(), keptBounds->Min.end());
    flat.BlockMaxNode.assign(keptBounds->Max.begin(), keptBounds->Max.end());
  } else if (takeNoted) {
    flat.BlockMinNode = std::move(noted->BlockMin);
    flat.BlockMaxNode = std::move(noted->BlockMax);
  } else {
    flat.BlockMinNode.assign(static_cast<std::size_t>(nrBlocks), INT32_MAX);
    flat.BlockMaxNode.assign(static_cast<std::size_t>(nrBlocks), -1);
  }
  std::atomic<std::size_t> wider{width};
  // An element of another width than the kept rows': the table is made
  // again from the elements' nodes.
  std::atomic<bool> sharedMismatch{false};
  // The fill finds the blocks' node ranges itself.
  const bool boundsGiven = keptBounds != nullptr || takeNoted;
  const std::int32_t* givenRows = shared ? kept->data() : flat.NodeIDs.data();
  std::mutex summaryMutex;
  model::TSoilElem* const* items = count > 0 ? std::to_address(soilElemList.begin()) : nullptr;
  // A list that binds its elements' activity holds it by position: the
  // fill reads it there instead of following each element's pointer.
  std::span<const bool> boundActivity = soilElemList.Activity();
  // The rest of what the noting pass read of the elements, while no filter
  // flag changed since: the fill reads no element object but for its
  // stress points.
  const auto positions = static_cast<std::size_t>(count);
  TNotedNodeRows columns;
  if (takeNoted) {
    columns = std::move(*noted);
    noted->Clear();
  }
  const bool notedColumns = takeNoted && columns.FilterChanges == model::TSoilElem::FilterChangeCount() &&
                            columns.Clusters.size() == positions && columns.Dets.size() == positions &&
                            columns.GlobalIDs.size() == positions && columns.Unfiltered.size() == positions &&
                            columns.Active != nullptr;
  if (notedColumns) boundActivity = {columns.Active.get(), positions};
  const bool bound = boundActivity.size() == static_cast<std::size_t>(count);
  // A list that keeps, besides, the clusters, determinants, IDs and filter
  // flags of its positions, and the rows shared here: the fill reads those
  // and no element object (the rows hold for the elements' nodes, so every
  // element has their width).
  std::span<model::TCluster* const> keptClusters = soilElemList.KeptClusters();
  std::span<const double> keptDets = soilElemList.KeptDets();
  std::span<const std::int32_t> keptIDs = soilElemList.KeptGlobalIDs();
  std::span<const std::uint8_t> keptUnfiltered = soilElemList.KeptUnfiltered();
  if (notedColumns) {
    keptClusters = {columns.Clusters.data(), positions};
    keptDets = {columns.Dets.data(), positions};
    keptIDs = {columns.GlobalIDs.data(), positions};
    keptUnfiltered = {columns.Unfiltered.data(), positions};
  }
  const bool fromList = (shared || notedColumns) && bound && keptClusters.size() == positions &&
                        keptDets.size() == positions && keptIDs.size() == positions &&
                        keptUnfiltered.size() == positions;
  // Such a list with the rows' bounds and the points by place: the fill
  // only copies what the list keeps (keptRange below), and the table shares
  // the list's determinants and IDs instead of copying them.
  const std::shared_ptr<const runtime::TUnfilledVector<double>> sharedDets =
      fromList && shared ? soilElemList.SharedKeptDets() : nullptr;
  const std::shared_ptr<const runtime::TUnfilledVector<std::int32_t>> sharedIDs =
      fromList && shared ? soilElemList.SharedKeptGlobalIDs() : nullptr;
  const bool fromKept = fromList && keptBounds != nullptr && flat.StressPointsByPlace && sharedDets != nullptr &&
                        sharedIDs != nullptr && sharedDets->size() == positions && sharedIDs->size() == positions;
  if (fromKept) {
    flat.Det.Share(sharedDets);
    flat.GlobalIDs.Share(sharedIDs);
  } else {
    flat.GlobalIDs.resize(positions);
    flat.Det.resize(positions);
  }
  // An empty position in a list said to hold its points by place: its row
  // is stored after all (-1), below.
  std::atomic<bool> emptyByPlace{false};
  // Set by the ranges that find one.
  flat.DryWeighted = false;
  // The span of an element object that the fill reads (its ID, node count,
  // flags, cluster and Det), from its start.
  constexpr int kPrefetchAhead = 8;
  constexpr std::size_t kPrefetchFrom = 32, kPrefetchTo = 63;
  auto range = [&](int first, int last) {
    std::size_t rangeWidest = width;
    std::int32_t maxNode = -1, minMaterial = INT32_MAX, maxMaterial = INT32_MIN;
    std::int32_t minStressPoint = INT32_MAX, maxStressPoint = INT32_MIN;
    bool dryWeighted = false;
    const int perElement = flat.StressPointsPerElement;
    const bool byPlace = flat.StressPointsByPlace;
    // The node range of the block at hand; a block that another range
    // shares is merged with its part.
    int block = first / kBlock;
    std::int32_t blockMin = INT32_MAX, blockMax = -1;
    // The material and dryness of the cluster met last (an element's
    // MaterialID is its cluster's SoilMatNo): the elements of a cluster
    // mostly follow one another.
    const model::TCluster* lastCluster = nullptr;
    std::int32_t clusterMaterial = 0;
    bool clusterDry = false;
    auto flushBlock = [&] {
      if (blockMax < 0) return;
      buffer_detail::MergeNodeRange(flat.BlockMinNode[static_cast<std::size_t>(block)],
                                    flat.BlockMaxNode[static_cast<std::size_t>(block)], blockMin, blockMax);
      blockMin = INT32_MAX;
      blockMax = -1;
    };
    for (int pos = first; pos <= last; ++pos) {
      if (pos / kBlock != block) {
        flushBlock();
        block = pos / kBlock;
      }
      // The fields read below lie in the element's first lines; the
      // elements lie apart, so they are asked for a few elements ahead.
      if (!fromList && pos + kPrefetchAhead <= last && items[pos + kPrefetchAhead] != nullptr) {
        const auto* ahead = reinterpret_cast<const char*>(items[pos + kPrefetchAhead]);
        __builtin_prefetch(ahead + kPrefetchFrom);
        __builtin_prefetch(ahead + kPrefetchTo);
      }
      const model::TSoilElem* element = items[pos];
      const std::size_t p = static_cast<std::size_t>(pos);
      // A given row is read as it is (it reads -1 for an empty position).
      std::int32_t* ownRow = rowsGiven ? nullptr : flat.NodeIDs.data() + p * width;
      const std::int32_t* nodeIDs = rowsGiven ? givenRows + p * width : ownRow;
      std::int32_t* stressPointIDs = byPlace ? nullptr : flat.StressPointIDs.data() + p * perElement;
      if (!rowsGiven) std::fill_n(ownRow, width, -1);
      if (!byPlace) std::fill_n(stressPointIDs, perElement, -1);
      if (element == nullptr) {
        flat.Material[p] = 0;
        flat.GlobalIDs[p] = 0;
        flat.Det[p] = 0.0;
        flat.TakesPart[p] = 0;
        flat.Dry[p] = 0;
        flat.Unfiltered[p] = 0;
        if (byPlace) emptyByPlace.store(true, std::memory_order_relaxed);
        continue;
      }
      const model::TCluster* cluster = fromList ? keptClusters[p] : element->Cluster();
      if (cluster != lastCluster || pos == first) {
        lastCluster = cluster;
        clusterMaterial = cluster != nullptr ? cluster->SoilMatNo() : 0;
        clusterDry = cluster != nullptr && cluster->IsDry();
      }
      const std::int32_t material = clusterMaterial;
      const double det = fromList ? keptDets[p] : element->Det();
      const bool filtered = fromList ? keptUnfiltered[p] == 0 : element->IsFiltered();
      const bool takesPart = !filtered && (bound ? boundActivity[p] : element->IsActive());
      flat.Material[p] = material;
      flat.GlobalIDs[p] = fromList ? keptIDs[p] : element->GlobalID().AsOneBasedIndex();
      flat.Det[p] = det;
      flat.TakesPart[p] = takesPart ? 1 : 0;
      flat.Dry[p] = clusterDry ? 1 : 0;
      flat.Unfiltered[p] = filtered ? 0 : 1;
      if (rowsGiven) {
        // Rows the list keeps for its elements' nodes have their width.
        if (!fromList) {
          const std::size_t nodeCount = element->Nodes().size();
          rangeWidest = std::max(rangeWidest, nodeCount);
          if (nodeCount != width) sharedMismatch.store(true, std::memory_order_relaxed);
        }
      } else {
        const auto& nodes = element->Nodes();
        rangeWidest = std::max(rangeWidest, nodes.size());
        for (std::size_t i = 0; i < nodes.size() && i < width; ++i)
          if (nodes[i] != nullptr) ownRow[i] = nodes[i]->ID();
      }
      if (byPlace) {
        // Every element has perElement points, each in its place.
      } else if (stressPointsByPlace) {
        const auto id = flat.FirstStressPointByPlace(p);
        for (int k = 0; k < perElement; ++k) stressPointIDs[k] = id + k;
      } else {
        const int nrStressPoints = std::min(perElement, element->NrStressPoints());
        const std::span<std::int32_t> ids(stressPointIDs, static_cast<std::size_t>(std::max(nrStressPoints, 0)));
        element->GetStressPointIDs(ids);
        for (std::int32_t& id : ids)
          if (id == 0) id = -1;
      }
      if (!takesPart) continue;
      if (!boundsGiven) {
        for (std::size_t i = 0; i < width; ++i) {
          blockMax = std::max(blockMax, nodeIDs[i]);
          if (nodeIDs[i] >= 0) blockMin = std::min(blockMin, nodeIDs[i]);
        }
        maxNode = std::max(maxNode, blockMax);
      }
      if (det > kSmallDet) {
        minMaterial = std::min(minMaterial, material);
        maxMaterial = std::max(maxMaterial, material);
        dryWeighted = dryWeighted || clusterDry;
      }
      if (byPlace) {
        // The positions rise: the first point of the first element and the
        // last of the last.
        const auto id = flat.FirstStressPointByPlace(p);
        minStressPoint = std::min(minStressPoint, id);
        maxStressPoint = std::max(maxStressPoint, id + perElement - 1);
        continue;
      }
      for (int k = 0; k < perElement; ++k) {
        minStressPoint = std::min(minStressPoint, stressPointIDs[k]);
        maxStressPoint = std::max(maxStressPoint, stressPointIDs[k]);
      }
    }
    flushBlock();
    std::size_t seen = wider.load(std::memory_order_relaxed);
    while (rangeWidest > seen && !wider.compare_exchange_weak(seen, rangeWidest, std::memory_order_relaxed)) {
    }
    std::lock_guard<std::mutex> lock(summaryMutex);
    flat.MaxNodeID = std::max(flat.MaxNodeID, maxNode);
    flat.MinWeightedMaterial = std::min(flat.MinWeightedMaterial, minMaterial);
    flat.MaxWeightedMaterial = std::max(flat.MaxWeightedMaterial, maxMaterial);
    flat.MinStressPointID = std::min(flat.MinStressPointID, minStressPoint);
    flat.MaxStressPointID = std::max(flat.MaxStressPointID, maxStressPoint);
    flat.DryWeighted = flat.DryWeighted || dryWeighted;
  };
  // A list that keeps everything the fill reads: a range writes the flags
  // and the clusters' materials through pointers that do not alias, and the
  // stress-point range is that of its first and last element that takes
  // part (the IDs rise with the position).
  auto keptRange = [&](int first, int last) {
    const std::int32_t perElement = flat.StressPointsPerElement;
    std::int32_t* __restrict material = flat.Material.data();
    std::uint8_t* __restrict takesPart = flat.TakesPart.data();
    std::uint8_t* __restrict dry = flat.Dry.data();
    std::uint8_t* __restrict unfiltered = flat.Unfiltered.data();
    const double* __restrict keptDet = keptDets.data();
    const std::uint8_t* __restrict keptUnfilteredAt = keptUnfiltered.data();
    const bool* __restrict active = boundActivity.data();
    model::TCluster* const* __restrict clusters = keptClusters.data();
    std::int32_t minMaterial = INT32_MAX, maxMaterial = INT32_MIN;
    int firstTaking = -1, lastTaking = -1;
    bool empty = false, dryWeighted = false;
    const model::TCluster* lastCluster = nullptr;
    std::int32_t clusterMaterial = 0;
    std::uint8_t clusterDry = 0;
    for (int pos = first; pos <= last; ++pos) {
      const auto p = static_cast<std::size_t>(pos);
      // The list keeps 0 as the determinant and the ID of an empty position.
      if (items[p] == nullptr) {
        material[p] = 0;
        takesPart[p] = 0;
        dry[p] = 0;
        unfiltered[p] = 0;
        empty = true;
        continue;
      }
      const model::TCluster* cluster = clusters[p];
      if (cluster != lastCluster || pos == first) {
        lastCluster = cluster;
        clusterMaterial = cluster != nullptr ? cluster->SoilMatNo() : 0;
        clusterDry = cluster != nullptr && cluster->IsDry() ? 1 : 0;
      }
      const double det = keptDet[p];
      const bool isUnfiltered = keptUnfilteredAt[p] != 0;
      const bool takes = isUnfiltered && active[p];
      material[p] = clusterMaterial;
      takesPart[p] = takes ? 1 : 0;
      dry[p] = clusterDry;
      unfiltered[p] = isUnfiltered ? 1 : 0;
      if (!takes) continue;
      if (det > kSmallDet) {
        minMaterial = std::min(minMaterial, clusterMaterial);
        maxMaterial = std::max(maxMaterial, clusterMaterial);
        dryWeighted = dryWeighted || clusterDry != 0;
      }
      if (firstTaking < 0) firstTaking = pos;
      lastTaking = pos;
    }
    if (empty) emptyByPlace.store(true, std::memory_order_relaxed);
    std::int32_t minStressPoint = INT32_MAX, maxStressPoint = INT32_MIN;
    if (firstTaking >= 0) {
      minStressPoint = flat.FirstStressPointByPlace(static_cast<std::size_t>(firstTaking));
      maxStressPoint = flat.FirstStressPointByPlace(static_cast<std::size_t>(lastTaking)) + perElement - 1;
    }
    std::lock_guard<std::mutex> lock(summaryMutex);
    flat.MinWeightedMaterial = std::min(flat.MinWeightedMaterial, minMaterial);
    flat.MaxWeightedMaterial = std::max(flat.MaxWeightedMaterial, maxMaterial);
    flat.MinStressPointID = std::min(flat.MinStressPointID, minStressPoint);
    flat.MaxStressPointID = std::max(flat.MaxStressPointID, maxStressPoint);
    flat.DryWeighted = flat.DryWeighted || dryWeighted;
  };
  if (fromKept)
    buffer_detail::ForClaimedRanges("Smoothing information", count, keptRange);
  else
    buffer_detail::ForClaimedRanges("Smoothing information", count, range);
  if (emptyByPlace.load()) {
    // Not every position holds an element after all: the rows are stored,
    // -1 for the empty ones.
    const auto perElement = static_cast<std::size_t>(flat.StressPointsPerElement);
    flat.StressPointIDs.resize(static_cast<std::size_t>(count) * perElement);
    for (std::size_t p = 0; p < static_cast<std::size_t>(count); ++p)
      for (std::size_t k = 0; k < perElement; ++k)
        flat.StressPointIDs[p * perElement + k] =
            items[p] == nullptr ? -1 : flat.FirstStressPointByPlace(p) + static_cast<std::int32_t>(k);
    flat.StressPointsByPlace = false;
  }
  if (boundsGiven)
    for (const std::int32_t highest : flat.BlockMaxNode) flat.MaxNodeID = std::max(flat.MaxNodeID, highest);
  if (sharedMismatch.load())
    return FlattenAt(soilElemList, withStressPoints, width, stressPointsPerElement, meshVersion, false,
                     stressPointsByPlace, nullptr, widest);
  flat.Summarized = true;
  widest = wider.load();
  return flat;
}

// "stressPointsByPlace": every element's stress point k at position e has
// the ID e * n + k + 1, n being the points of every element (see
// TNodeSmoothInformation::Build).
TFlatElements Flatten(const model::TSoilElemList& soilElemList, bool withStressPoints, std::uint64_t meshVersion,
                      int stressPointsByPlace = 0, TNotedNodeRows* noted = nullptr) {
  // The stress points per element are those of the first element.
  std::size_t width = 0;
  int stressPointsPerElement = 0;
  for (const model::TSoilElem* element : soilElemList)
    if (element != nullptr) {
      width = element->Nodes().size();
      stressPointsPerElement = element->NrStressPoints();
      break;
    }
  const bool byPlace = stressPointsByPlace > 0 && stressPointsByPlace == stressPointsPerElement;
  std::size_t widest = 0;
  TFlatElements flat = FlattenAt(soilElemList, withStressPoints, width, stressPointsPerElement, meshVersion, true,
                                 byPlace, noted, widest);
  if (widest > width)
    flat = FlattenAt(soilElemList, withStressPoints, widest, stressPointsPerElement, meshVersion, true, byPlace,
                     nullptr, widest);
  return flat;
}

template <class F>
void ForEachNodeID(const TFlatElements& flat, int pos, F&& f) {
  const std::int32_t* ids = flat.Nodes(pos);
  for (int i = 0; i < flat.NodesPerElement; ++i)
    if (ids[i] >= 0) f(ids[i]);
}

// The element nodes of each key in [0, keys), as position << kLocalBits |
// local node, in the order of one pass over the elements and their nodes:
// keyOf(pos, i) answers the key of node i of the element at "pos", or -1
// to leave it out; key k gets items[offsets[k] .. offsets[k + 1] - 1].
// Counted and placed on all cores; each key's entries are then sorted, an
// entry's value being its rank in that pass.
template <class F, class TItems>
void BucketElementNodes(int count, int width, int keys, const F& keyOf, std::vector<std::int32_t>& offsetList,
                        TItems& itemList) {
  offsetList.assign(static_cast<std::size_t>(keys) + 1, 0);
  std::int32_t* offsets = offsetList.data();
  buffer_detail::ForClaimedRanges("Smoothing buckets", count, [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos)
      for (int i = 0; i < width; ++i) {
        const std::int32_t key = keyOf(pos, i);
        if (key >= 0) std::atomic_ref<std::int32_t>(offsets[key + 1]).fetch_add(1, std::memory_order_relaxed);
      }
  });
  for (int k = 0; k < keys; ++k) offsets[k + 1] += offsets[k];
  itemList.resize(static_cast<std::size_t>(offsets[keys]));
  std::vector<std::int32_t> cursor(offsetList.begin(), offsetList.end() - 1);
  std::uint32_t* items = itemList.data();
  buffer_detail::ForClaimedRanges("Smoothing buckets", count, [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos)
      for (int i = 0; i < width; ++i) {
        const std::int32_t key = keyOf(pos, i);
        if (key < 0) continue;
        const std::int32_t at = std::atomic_ref<std::int32_t>(cursor[static_cast<std::size_t>(key)])
                                    .fetch_add(1, std::memory_order_relaxed);
        items[at] = static_cast<std::uint32_t>(pos) << TSmoothGather::kLocalBits | static_cast<std::uint32_t>(i);
      }
  });
  buffer_detail::ForClaimedRanges("Smoothing buckets", keys, [&](int first, int last) {
    for (int k = first; k <= last; ++k) std::sort(items + offsets[k], items + offsets[k + 1]);
  });
}

// The items of key k of BucketElementNodes.
template <class TItems>
std::span<const std::uint32_t> BucketOf(const std::vector<std::int32_t>& offsets, const TItems& items,
                                        std::size_t key) {
  return {items.data() + offsets[key], items.data() + offsets[key + 1]};
}

// The node IDs 0 .. links - 1 in ranges for the tasks, each of which walks
// the elements that take part and reach into its range, in list order: a
// range's nodes see their element nodes in the order of one pass over the
// elements. The elements lie in blocks of kElementBlock positions, each
// with the range of the node IDs its elements that take part hold, and a
// range walks only the blocks that reach into it (all of them when the
// numbering of the nodes follows no order of the elements).
struct TNodeRanges {
  TNodeRanges(const TFlatElements& flat, std::size_t linkCount) : Flat(flat), LinkCount(linkCount) {
    const int nrElementBlocks = static_cast<int>(flat.BlockMinNode.size());
    const std::vector<std::int32_t>& blockMin = flat.BlockMinNode;
    const std::vector<std::int32_t>& blockMax = flat.BlockMaxNode;
    const int tasks = std::max(1, runtime::LogicalProcessorCount());
    // More ranges than tasks balance the tasks where the blocks reach into
    // few ranges each; where the node IDs follow the elements too little,
    // every range walks most blocks, and one range per task walks least.
    auto blockVisits = [&](int nrRanges) {
      long long visits = 0;
      for (int b = 0; b < nrElementBlocks; ++b) {
        if (blockMax[static_cast<std::size_t>(b)] < 0) continue;
        const long long first = static_cast<long long>(blockMin[static_cast<std::size_t>(b)]) * nrRanges /
                                static_cast<long long>(linkCount);
        const long long last =
            std::min<long long>(nrRanges - 1, static_cast<long long>(blockMax[static_cast<std::size_t>(b)]) * nrRanges /
                                                  static_cast<long long>(linkCount));
        visits += last - first + 1;
      }
      return visits;
    };
    Ranges = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(tasks), linkCount));
    const int moreRanges = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(4 * tasks), linkCount));
    if (moreRanges > Ranges && 4 * blockVisits(moreRanges) <= 5 * blockVisits(Ranges)) Ranges = moreRanges;
  }
  std::pair<std::int32_t, std::int32_t> Of(int r) const {
    return {static_cast<std::int32_t>(static_cast<long long>(LinkCount) * r / Ranges),
            static_cast<std::int32_t>(static_cast<long long>(LinkCount) * (r + 1) / Ranges)};
  }
  // body(pos, ids) for every element that takes part and has a node in
  // [lo, hi), in list order.
  template <class F>
  void ForElementsReaching(std::int32_t lo, std::int32_t hi, F&& body) const {
    constexpr int kElementBlock = TFlatElements::kElementBlock;
    const int count = Flat.Count();
    for (std::size_t b = 0; b < Flat.BlockMinNode.size(); ++b) {
      if (Flat.BlockMaxNode[b] < lo || Flat.BlockMinNode[b] >= hi) continue;
      const int end = std::min(count, (static_cast<int>(b) + 1) * kElementBlock);
      for (int pos = static_cast<int>(b) * kElementBlock; pos < end; ++pos)
        if (Flat.TakesPart[static_cast<std::size_t>(pos)]) body(pos, Flat.Nodes(pos));
    }
  }
  // body(pos, i, n) for every element node i of such an element whose
  // node n lies in [lo, hi), in list order and node order.
  template <class F>
  void ForElementNodesIn(std::int32_t lo, std::int32_t hi, F&& body) const {
    const int width = Flat.NodesPerElement;
    ForElementsReaching(lo, hi, [&](int pos, const std::int32_t* ids) {
      for (int i = 0; i < width; ++i)
        if (ids[i] >= lo && ids[i] < hi) body(pos, i, ids[i]);
    });
  }
  const TFlatElements& Flat;
  std::size_t LinkCount;
  int Ranges = 1;
};

}  // namespace

void TNodeSmoothInformation::Clear() {
  if (Built()) {
    FSetAside.reset();
    if (FInputs.MeshVersion != 0) {
      auto aside = std::make_unique<TSetAside>();
      aside->Built = std::move(FBuilt);
      aside->PendingOpen = FPendingOpen.load(std::memory_order_acquire);
      aside->Pending = std::move(FPending);
      aside->NodeListsOpen = FNodeListsOpen.load(std::memory_order_acquire);
      for (int w = 0; w < 2; ++w) {
        aside->Gathers[w] = std::move(FGathers[w]);
        aside->GatherLists[w] = FGatherLists[w];
      }
      aside->ElementTable = std::move(FElementTable);
      aside->ElementTableList = FElementTableList;
      FSetAside = std::move(aside);
    } else {
      FInputs = {};
    }
  }
  ReleaseSmoothGathers();
  FBuilt = {};
  FPending.reset();
  FPendingOpen.store(false, std::memory_order_release);
  FNodeListsOpen.store(false, std::memory_order_release);
}

TNodeSmoothInformation::TBuildInputs TNodeSmoothInformation::ReadBuildInputs(
    const model::TNodeList& nodeList, const model::TSoilElemList& soilElemList, int nrMaterials,
    std::span<const TSmoothStructureInfo> structures, std::uint64_t meshVersion, bool readElements) {
  TBuildInputs inputs;
  inputs.MeshVersion = meshVersion;
  inputs.List = &soilElemList;
  inputs.NodeCount = nodeList.Count();
  inputs.NrMaterials = nrMaterials;
  // Structures that split one material keep each element's own value.
  for (const TSmoothStructureInfo& structure : structures) {
    const auto type = structure.StructureType;
    if (type != model::fsPlate && type != model::fsPlate2D && type != model::fsGeoGrid && type != model::fsGeoGrid2D)
      continue;
    if (!structure.Enabled || structure.HasLinkedInterfaces) continue;
    const model::TSoilElem* side1 = structure.SoilSide1;
    const model::TSoilElem* side2 = structure.SoilSide2;
    if (side1 == nullptr || side2 == nullptr || !side1->IsActive() || !side2->IsActive() ||
        side1->MaterialID() != side2->MaterialID())
      continue;
    inputs.ElementLinkNodes.insert(inputs.ElementLinkNodes.end(), structure.NodeIDs.begin(), structure.NodeIDs.end());
  }
  // What the elements of a known mesh are now, as Flatten reads it (Det by
  // its bits), on all cores.
  if (meshVersion == 0 || !readElements) return inputs;
  const int count = soilElemList.Count();
  inputs.Material.resize(static_cast<std::size_t>(count));
  inputs.Det.resize(static_cast<std::size_t>(count));
  inputs.TakesPartAndDry.resize(static_cast<std::size_t>(count));
  buffer_detail::ForClaimedRanges("Smoothing information", count, [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
      const model::TSoilElem* element = soilElemList.Items(pos);
      const auto p = static_cast<std::size_t>(pos);
      if (element == nullptr) {
        inputs.Material[p] = 0;
        inputs.Det[p] = 0;
        inputs.TakesPartAndDry[p] = 0;
        continue;
      }
      inputs.Material[p] = element->MaterialID();
      inputs.Det[p] = std::bit_cast<std::uint64_t>(element->Det());
      const bool dry = element->Cluster() != nullptr && element->Cluster()->IsDry();
      inputs.TakesPartAndDry[p] =
          static_cast<std::uint8_t>((TakesPart(*element) ? 1 : 0) | (dry ? 2 : 0) | (element->IsFiltered() ? 0 : 4));
    }
  });
  return inputs;
}

bool TNodeSmoothInformation::SameInputs(const TBuildInputs& now, const TBuildInputs& before) {
  if (now.MeshVersion != before.MeshVersion || now.List != before.List || now.NodeCount != before.NodeCount ||
      now.NrMaterials != before.NrMaterials || now.ElementLinkNodes != before.ElementLinkNodes)
    return false;
  if (before.Table == nullptr)
    return now.Table == nullptr && now.Material == before.Material && now.Det == before.Det &&
           now.TakesPartAndDry == before.TakesPartAndDry;
  const TSmoothElementTable& flat = *before.Table;
  const std::size_t count = now.Material.size();
  if (now.Table != nullptr || now.Det.size() != count || now.TakesPartAndDry.size() != count ||
      static_cast<std::size_t>(flat.Count()) != count || flat.Material.size() != count ||
      flat.TakesPart.size() != count || flat.Dry.size() != count || flat.Unfiltered.size() != count)
    return false;
  for (std::size_t p = 0; p < count; ++p) {
    const auto flags = static_cast<std::uint8_t>((flat.TakesPart[p] != 0 ? 1 : 0) | (flat.Dry[p] != 0 ? 2 : 0) |
                                                 (flat.Unfiltered[p] != 0 ? 4 : 0));
    if (now.Material[p] != flat.Material[p] || now.Det[p] != std::bit_cast<std::uint64_t>(flat.Det[p]) ||
        now.TakesPartAndDry[p] != flags)
      return false;
  }
  return true;
}

void TNodeSmoothInformation::Build(const model::TNodeList& nodeList, const model::TSoilElemList& soilElemList,
                                   int nrMaterials, std::span<const TSmoothStructureInfo> structures,
                                   std::uint64_t meshVersion, int stressPointsByPlace, TNotedNodeRows* notedRows) {
  if (Built()) return;
  ReleaseSmoothGathers();
  // The elements are read for the inputs only to compare them with what a
  // set-aside build was made from; else the flattened table gives them.
  const bool compare = meshVersion != 0 && FSetAside != nullptr;
  TBuildInputs inputs = ReadBuildInputs(nodeList, soilElemList, nrMaterials, structures, meshVersion, compare);
  if (compare && SameInputs(inputs, FInputs)) {
    FBuilt = std::move(FSetAside->Built);
    FPending = std::move(FSetAside->Pending);
    FPendingOpen.store(FSetAside->PendingOpen && FPending != nullptr, std::memory_order_release);
    FNodeListsOpen.store(FSetAside->NodeListsOpen && FPending != nullptr, std::memory_order_release);
    for (int w = 0; w < 2; ++w) {
      FGathers[w] = std::move(FSetAside->Gathers[w]);
      FGatherLists[w] = FSetAside->GatherLists[w];
    }
    FElementTable = std::move(FSetAside->ElementTable);
    FElementTableList = FElementTable != nullptr ? FSetAside->ElementTableList : nullptr;
    FSetAside.reset();
    return;
  }
  FSetAside.reset();
  FInputs = {};
  const int nodeCount = nodeList.Count();
  auto table =
      std::make_shared<TFlatElements>(Flatten(soilElemList, true, meshVersion, stressPointsByPlace, notedRows));
  const TFlatElements& flat = *table;
  // The element part of the inputs is the table's own.
  if (meshVersion != 0 && !compare) inputs.Table = table;
  const int count = flat.Count();
  if (count >= (1 << (31 - TSmoothGather::kLocalBits))) throw runtime::EMathError("too many elements to smooth");
  if (flat.NodesPerElement > (1 << TSmoothGather::kLocalBits))
    throw runtime::EIndexOutOfBounds("elements of more than 16 nodes");

  auto pending = std::make_unique<TPending>();
  pending->Table = table;
  pending->List = &soilElemList;
  pending->NodeCount = nodeCount;
  pending->NrMaterials = nrMaterials;
  pending->ElementLinkNodes = inputs.ElementLinkNodes;
  // What the rest of the build could raise: a node ID beyond the list at
  // an element that takes part, a material ID outside 1 .. nrMaterials at
  // one that adds a weight (it raises at a multi-material node), a table
  // of multi-material weights beyond 32 bits. When none of them can
  // happen the rest is left to the first call that needs it; otherwise it
  // runs now and raises as it finds them.
  bool certain = nrMaterials >= 0 && static_cast<long long>(nodeCount) * nrMaterials <= 0x7fffffffLL;
  // The fill found the ranges of the node and material IDs.
  if (flat.MaxNodeID > nodeCount || flat.MinWeightedMaterial < 1 || flat.MaxWeightedMaterial > nrMaterials)
    certain = false;
  if (certain) {
    for (const std::int32_t id : pending->ElementLinkNodes)
      if (id < 0 || id > nodeCount) RaiseRange("node ID", id);
    FPending = std::move(pending);
    FPendingOpen.store(true, std::memory_order_release);
  } else {
    BuildFromTable(*pending);
    FPending = std::move(pending);
  }
  FElementTable = std::move(table);
  FElementTableList = &soilElemList;
  if (meshVersion != 0) FInputs = std::move(inputs);
}

void TNodeSmoothInformation::CompletePending() const {
  std::lock_guard<std::mutex> lock(FPendingMutex);
  if (!FPendingOpen.load(std::memory_order_relaxed)) return;
  BuildFromTable(*FPending);
  FPendingOpen.store(false, std::memory_order_release);
}

void TNodeSmoothInformation::BuildFromTable(const TPending& pending) const {
  const std::shared_ptr<TSmoothElementTable>& table = pending.Table;
  const TFlatElements& flat = *table;
  const int count = flat.Count();
  const int nodeCount = pending.NodeCount;
  const int nrMaterials = pending.NrMaterials;
  const std::size_t linkCount = static_cast<std::size_t>(nodeCount) + 1;
  auto checkNode = [&](std::int32_t id) {
    if (id < 0 || id > nodeCount) RaiseRange("node ID", id);
  };

  // The nodes of the elements that take part, each with its element nodes
  // in list order, and the one-material pass, node by node in that order.
  // Each task owns a range of node IDs and walks all elements in list
  // order for them: the items of a node come out in element order without
  // sorting, no counter is shared, and the sums of a node are added in the
  // order of one pass over the elements. The walk reads the table's node
  // IDs and flags one after the other.
  const int width = flat.NodesPerElement;
  // The elements in blocks of kElementBlock positions, each with the range
  // of the node IDs its elements that take part hold: a range of node IDs
  // walks only the blocks that reach into it (all of them when the
  // numbering of the nodes follows no order of the elements), in list
  // order, so that its items and sums come out as in a walk of all.
  const bool beyond = !flat.Summarized || flat.MaxNodeID > nodeCount;
  // A node outside the list: the first one in list order raises.
  if (beyond)
    for (int pos = 0; pos < count; ++pos) {
      if (!flat.TakesPart[static_cast<std::size_t>(pos)]) continue;
      const std::int32_t* ids = flat.Nodes(pos);
      for (int i = 0; i < width; ++i)
        if (ids[i] > nodeCount) checkNode(ids[i]);
    }
  const TNodeRanges walk(flat, linkCount);
  std::vector<std::int32_t> material(linkCount, 0);
  std::vector<double> sum(linkCount, 0.0);
  // The weights of the multi-material nodes in the same walk, where the
  // fill found every element that adds a weight of a material in 1 ..
  // nrMaterials (then none raises): from the element at which a node
  // meets its second material on, a row of a weight per material in its
  // range's rows, whose index the node's sum holds from then on. The row
  // starts with the node's sum of its first material, which has the bits
  // of a sum of the weights from 0 unless the element that set it has a
  // Det of 1e-10 or NaN (or a material below 0 set the node): then the
  // pass of its own below works them out instead.
  const std::size_t nrWeights = static_cast<std::size_t>(std::max(nrMaterials, 0));
  bool fuseMulti = flat.Summarized && nrMaterials >= 1 && nrMaterials <= kFusedMaterials &&
                   flat.MinWeightedMaterial >= 1 && flat.MaxWeightedMaterial <= nrMaterials;
  std::vector<std::vector<double>> rangeRows(fuseMulti ? static_cast<std::size_t>(walk.Ranges) : 0);
  std::atomic<bool> unfused{false};
  runtime::ExecuteClaimedBlocks("Smoothing information", walk.Ranges, [&](int r) {
    const auto [lo, hi] = walk.Of(r);
    std::vector<double>* rows = fuseMulti ? &rangeRows[static_cast<std::size_t>(r)] : nullptr;
    // The range's nodes (each in one range) then take no rows from here on,
    // and the pass below sums them all.
    auto giveUp = [&] {
      unfused.store(true, std::memory_order_relaxed);
      rows = nullptr;
    };
    walk.ForElementNodesIn(lo, hi, [&](int pos, int, std::int32_t n) {
      const auto p = static_cast<std::size_t>(pos);
      const std::int32_t materialID = flat.Material[p];
      const double det = flat.Det[p];
      const std::int32_t seen = material[n];
      if (seen == 0) {
        material[n] = materialID;
        sum[n] = det < kSmallDet ? 0.0 : 1.0 / det;
        if (rows != nullptr && (materialID < 0 || !(det < kSmallDet || det > kSmallDet))) giveUp();
      } else if (seen == -1) {
        // A multi-material node (its sum is the index of its row).
        if (rows != nullptr && det > kSmallDet) {
          if (materialID < 1 || materialID > nrMaterials) {
            giveUp();
            return;
          }
          (*rows)[static_cast<std::size_t>(sum[n]) * nrWeights + static_cast<std::size_t>(materialID - 1)] += 1.0 / det;
        } else if (rows == nullptr && materialID == -1 && det > kSmallDet) {
          sum[n] += 1.0 / det;
        }
      } else if (seen != materialID) {
        material[n] = -1;
        if (rows == nullptr) return;
        if (seen < 1 || seen > nrMaterials || (det > kSmallDet && (materialID < 1 || materialID > nrMaterials))) {
          giveUp();
          return;
        }
        const std::size_t row = rows->size() / nrWeights;
        rows->resize(rows->size() + nrWeights, 0.0);
        double* weights = rows->data() + row * nrWeights;
        weights[seen - 1] = sum[n];
        if (det > kSmallDet) weights[materialID - 1] += 1.0 / det;
        sum[n] = static_cast<double>(row);
      } else if (det > kSmallDet) {
        sum[n] += 1.0 / det;
      }
    });
  });
  if (unfused.load()) fuseMulti = false;
  // The links in node order: node by node in blocks on all cores, each
  // block's first one-material entry and multi-material row counted first.
  constexpr std::size_t kNodeBlock = 16384;
  const std::size_t nodeBlocks = (linkCount + kNodeBlock - 1) / kNodeBlock;
  std::vector<std::int32_t> blockOnes(nodeBlocks + 1, 0), blockMarked(nodeBlocks + 1, 0);
  auto nodesOf = [&](std::size_t b) {
    return std::pair<std::size_t, std::size_t>(std::max<std::size_t>(1, b * kNodeBlock),
                                               std::min(linkCount, (b + 1) * kNodeBlock));
  };
  runtime::ExecuteClaimedBlocks("Smoothing information", static_cast<int>(nodeBlocks), [&](int b) {
    const auto [from, to] = nodesOf(static_cast<std::size_t>(b));
    std::int32_t ones = 0, multi = 0;
    for (std::size_t n = from; n < to; ++n) {
      ones += material[n] >= 1 ? 1 : 0;
      multi += material[n] < 0 ? 1 : 0;
    }
    blockOnes[static_cast<std::size_t>(b) + 1] = ones;
    blockMarked[static_cast<std::size_t>(b) + 1] = multi;
  });
  for (std::size_t b = 0; b < nodeBlocks; ++b) {
    blockOnes[b + 1] += blockOnes[b];
    blockMarked[b + 1] += blockMarked[b];
  }
  std::int32_t k = blockOnes[nodeBlocks];
  const std::int32_t marked = blockMarked[nodeBlocks];
  FBuilt.NodeLinks.assign(linkCount, 0);
  FBuilt.OneMaterialWeights.assign(static_cast<std::size_t>(k), 0.0);
  runtime::ExecuteClaimedBlocks("Smoothing information", static_cast<int>(nodeBlocks), [&](int b) {
    const auto [from, to] = nodesOf(static_cast<std::size_t>(b));
    std::int32_t one = blockOnes[static_cast<std::size_t>(b)];
    std::int32_t row = blockMarked[static_cast<std::size_t>(b)];
    for (std::size_t n = from; n < to; ++n) {
      if (material[n] >= 1) {
        FBuilt.NodeLinks[n] = one;
        FBuilt.OneMaterialWeights[static_cast<std::size_t>(one)] = sum[n];
        ++one;
      } else if (material[n] == 0) {
        FBuilt.NodeLinks[n] = kIgnoreLink;
      } else {
        FBuilt.NodeLinks[n] = WithBit31(row++);  // the node's row in the next pass
      }
    }
  });

  // Multi-material pass.
  if (marked > 0) {
    const long long tableSize = static_cast<long long>(marked) * nrMaterials;
    if (nrMaterials < 0 || tableSize > 0x7fffffffLL)
      throw runtime::EMathError("node smoothing: " + std::to_string(marked) + " nodes x " +
                                std::to_string(nrMaterials) + " materials overflow");
    std::vector<double> w(static_cast<std::size_t>(tableSize), 0.0);
    // Each node's element nodes in element order, as in the walk above
    // (which summed them already where it could).
    if (fuseMulti)
      runtime::ExecuteClaimedBlocks("Smoothing information", walk.Ranges, [&](int r) {
        const auto [lo, hi] = walk.Of(r);
        const std::vector<double>& rows = rangeRows[static_cast<std::size_t>(r)];
        for (std::int32_t n = lo; n < hi; ++n) {
          const std::int32_t link = FBuilt.NodeLinks[static_cast<std::size_t>(n)];
          if (link == kIgnoreLink || !HasBit31(link)) continue;
          const double* from = rows.data() + static_cast<std::size_t>(sum[static_cast<std::size_t>(n)]) * nrWeights;
          std::copy(from, from + nrWeights, w.data() + static_cast<std::size_t>(WithoutBit31(link)) * nrWeights);
        }
      });
    else
      runtime::ExecuteClaimedBlocks("Smoothing information", walk.Ranges, [&](int r) {
        const auto [lo, hi] = walk.Of(r);
        walk.ForElementNodesIn(lo, hi, [&](int pos, int, std::int32_t n) {
          const auto p = static_cast<std::size_t>(pos);
          const std::int32_t link = FBuilt.NodeLinks[static_cast<std::size_t>(n)];
          if (link == kIgnoreLink || !HasBit31(link)) return;
          if (!(flat.Det[p] > kSmallDet)) return;
          const std::int32_t materialID = flat.Material[p];
          if (materialID < 1 || materialID > nrMaterials) RaiseRange("material ID", materialID);
          w[static_cast<std::size_t>(WithoutBit31(link)) * nrMaterials + (materialID - 1)] += 1.0 / flat.Det[p];
        });
      });
    FBuilt.MultiMaterialWeights.assign(static_cast<std::size_t>(tableSize), 0.0);
    FBuilt.MultiMaterialMaterial.assign(static_cast<std::size_t>(tableSize), 0);
    FBuilt.MultiMaterialBlockStart.assign(static_cast<std::size_t>(marked) + 1, 0);
    k = 0;
    for (int n = 1; n <= nodeCount; ++n) {
      const std::int32_t link = FBuilt.NodeLinks[n];
      if (link == kIgnoreLink || !HasBit31(link)) continue;
      const std::int32_t m = WithoutBit31(link);
      FBuilt.MultiMaterialBlockStart[m] = k;
      for (int j = 0; j < nrMaterials; ++j) {
        const double weight = w[static_cast<std::size_t>(m) * nrMaterials + j];
        if (weight > kSmallDet) {
          FBuilt.MultiMaterialWeights[k] = weight;
          FBuilt.MultiMaterialMaterial[k] = j + 1;
          ++k;
        }
      }
    }
    FBuilt.MultiMaterialBlockStart[marked] = k;
    FBuilt.MultiMaterialWeights.resize(static_cast<std::size_t>(k));
    FBuilt.MultiMaterialWeights.shrink_to_fit();
    FBuilt.MultiMaterialMaterial.resize(static_cast<std::size_t>(k));
    FBuilt.MultiMaterialMaterial.shrink_to_fit();
  }
  FBuilt.NrMaterials = nrMaterials;

  // Structures that split one material keep each element's own value.
  for (const std::int32_t id : pending.ElementLinkNodes) {
    checkNode(id);
    FBuilt.NodeLinks[id] = kElementLink;
  }

  // Water weights: the same without the elements of dry clusters.
  FBuilt.OneMaterialWaterWeights = FBuilt.OneMaterialWeights;
  FBuilt.MultiMaterialWaterWeights = FBuilt.MultiMaterialWeights;
  // The fill found whether any element leaves them.
  for (int pos = 0; pos < (flat.Summarized && !flat.DryWeighted ? 0 : count); ++pos) {
    if (!flat.TakesPart[pos] || !flat.Dry[pos] || !(flat.Det[pos] > kSmallDet)) continue;
    const double weight = 1.0 / flat.Det[pos];
    const std::int32_t materialID = flat.Material[pos];
    ForEachNodeID(flat, pos, [&](std::int32_t n) {
      TNodeSmoothType type;
      int index;
      Classify(n, materialID, type, index);
      if (type == nstOneMaterial)
        FBuilt.OneMaterialWaterWeights[index] -= weight;
      else if (type == nstMultiMaterial)
        FBuilt.MultiMaterialWaterWeights[index] -= weight;
    });
  }
  // Each node's element nodes, which a pass over the elements does not
  // need, on first need.
  table->NodeOffsets.clear();
  table->NodeItems = decltype(table->NodeItems)();
  FNodeListsOpen.store(true, std::memory_order_release);
}

void TNodeSmoothInformation::CompleteNodeListsLocked() const {
  std::lock_guard<std::mutex> lock(FNodeListsMutex);
  if (!FNodeListsOpen.load(std::memory_order_relaxed)) return;
  if (FPending != nullptr) MakeNodeLists(*FPending->Table, static_cast<std::size_t>(FPending->NodeCount) + 1);
  FNodeListsOpen.store(false, std::memory_order_release);
}

void TNodeSmoothInformation::MakeNodeLists(TSmoothElementTable& table, std::size_t linkCount) {
  const TFlatElements& flat = table;
  const TNodeRanges walk(flat, linkCount);
  std::vector<std::int32_t>& nodeOffsets = table.NodeOffsets;
  nodeOffsets.assign(linkCount + 1, 0);
  runtime::ExecuteClaimedBlocks("Smoothing information", walk.Ranges, [&](int r) {
    const auto [lo, hi] = walk.Of(r);
    std::int32_t* counts = nodeOffsets.data() + 1;
    walk.ForElementNodesIn(lo, hi, [&](int, int, std::int32_t n) { ++counts[n]; });
  });
  long long total = 0;
  for (std::size_t n = 0; n < linkCount; ++n) {
    total += nodeOffsets[n + 1];
    if (total > 0x7fffffffLL) throw runtime::EMathError("node smoothing: too many element nodes");
    nodeOffsets[n + 1] = static_cast<std::int32_t>(total);
  }
  table.NodeItems.resize(static_cast<std::size_t>(total));
  constexpr std::uint32_t kPosShift = TSmoothGather::kLocalBits;
  runtime::ExecuteClaimedBlocks("Smoothing information", walk.Ranges, [&](int r) {
    const auto [lo, hi] = walk.Of(r);
    std::vector<std::int32_t> cursor(nodeOffsets.begin() + lo, nodeOffsets.begin() + hi);
    std::uint32_t* items = table.NodeItems.data();
    walk.ForElementNodesIn(lo, hi, [&](int pos, int i, std::int32_t n) {
      items[cursor[static_cast<std::size_t>(n - lo)]++] =
          static_cast<std::uint32_t>(pos) << kPosShift | static_cast<std::uint32_t>(i);
    });
  });
}

double TNodeSmoothInformation::GetOneMaterialWeight(int index) const {
  Complete();
  return At(FBuilt.OneMaterialWeights, index);
}
double TNodeSmoothInformation::GetMultiMaterialWeight(int index) const {
  Complete();
  return At(FBuilt.MultiMaterialWeights, index);
}
double TNodeSmoothInformation::GetWaterOneMaterialWeight(int index) const {
  Complete();
  return At(FBuilt.OneMaterialWaterWeights, index);
}
double TNodeSmoothInformation::GetWaterMultiMaterialWeight(int index) const {
  Complete();
  return At(FBuilt.MultiMaterialWaterWeights, index);
}
TNodeSmoothInformation::TEntryWeightArrays TNodeSmoothInformation::EntryWeightArrays(bool water) const {
  Complete();
  TEntryWeightArrays arrays;
  arrays.Full = {std::span<const double>(FBuilt.OneMaterialWeights),
                 std::span<const double>(FBuilt.MultiMaterialWeights)};
  if (water) {
    // Water weights are made with the full ones, entry for entry.
    if (FBuilt.OneMaterialWaterWeights.size() != FBuilt.OneMaterialWeights.size())
      RaiseRange("water weight index", static_cast<int>(FBuilt.OneMaterialWaterWeights.size()));
    if (FBuilt.MultiMaterialWaterWeights.size() != FBuilt.MultiMaterialWeights.size())
      RaiseRange("water weight index", static_cast<int>(FBuilt.MultiMaterialWaterWeights.size()));
    arrays.Water = {std::span<const double>(FBuilt.OneMaterialWaterWeights),
                    std::span<const double>(FBuilt.MultiMaterialWaterWeights)};
  }
  return arrays;
}
std::int32_t TNodeSmoothInformation::GetMultiMaterialMaterial(int index) const {
  Complete();
  if (index < 0 || static_cast<std::size_t>(index) >= FBuilt.MultiMaterialMaterial.size()) RaiseRange("entry", index);
  return FBuilt.MultiMaterialMaterial[static_cast<std::size_t>(index)];
}

void TNodeSmoothInformation::GetNodeSmoothTypeAndIndex(std::int32_t nodeID, const model::TSoilElem& soil,
                                                       TNodeSmoothType& nodeSmoothType, int& index) const {
  Complete();
  Classify(nodeID, soil.MaterialID(), nodeSmoothType, index);
}

void TNodeSmoothInformation::Classify(std::int32_t nodeID, std::int32_t materialID, TNodeSmoothType& nodeSmoothType,
                                      int& index) const {
  if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= FBuilt.NodeLinks.size()) RaiseRange("node ID", nodeID);
  const std::int32_t link = FBuilt.NodeLinks[static_cast<std::size_t>(nodeID)];
  if (link == kIgnoreLink) {
    nodeSmoothType = nstIgnore;
    index = 0;
  } else if (link == kElementLink) {
    nodeSmoothType = nstElement;
    index = 0;
  } else if (HasBit31(link)) {
    const std::int32_t m = WithoutBit31(link);
    const std::int32_t start = FBuilt.MultiMaterialBlockStart[static_cast<std::size_t>(m)];
    const std::int32_t end = FBuilt.MultiMaterialBlockStart[static_cast<std::size_t>(m) + 1];
    for (std::int32_t j = start; j < end; ++j) {
      if (FBuilt.MultiMaterialMaterial[static_cast<std::size_t>(j)] == materialID) {
        nodeSmoothType = nstMultiMaterial;
        index = j;
        return;
      }
    }
    nodeSmoothType = nstElement;
    index = 0;
  } else {
    nodeSmoothType = nstOneMaterial;
    index = link;
  }
}

TNodeSmoothInformation::TNodeSmoothInformation() = default;
TNodeSmoothInformation::~TNodeSmoothInformation() = default;

void TNodeSmoothInformation::ReleaseElementTable() const {
  if (FInputs.MeshVersion == 0) ReleaseSmoothGathers();
}

std::shared_ptr<const TSmoothElementTable> TNodeSmoothInformation::ElementTable(
    const model::TSoilElemList& soilElemList) const {
  if (FPending == nullptr || FPending->List != &soilElemList) return nullptr;
  // Until released with the gathers, once worked out.
  if (FPendingOpen.load(std::memory_order_acquire) || FElementTable == FPending->Table) return FPending->Table;
  return nullptr;
}

std::shared_ptr<const TSmoothElementTable> TNodeSmoothInformation::NodeTable(
    const model::TSoilElemList& soilElemList) const {
  CompleteNodeLists();
  if (FElementTable == nullptr || FElementTableList != &soilElemList || FBuilt.NodeLinks.empty() ||
      FElementTable->NodeOffsets.size() != FBuilt.NodeLinks.size() + 1)
    return nullptr;
  return FElementTable;
}

std::int32_t TNodeSmoothInformation::FirstOneMaterialNode() const {
  Complete();
  for (std::size_t n = 1; n < FBuilt.NodeLinks.size(); ++n)
    if (FBuilt.NodeLinks[n] == 0) return static_cast<std::int32_t>(n);
  return 0;
}

void TNodeSmoothInformation::NodeEntries(std::int32_t nodeID, TNodeSmoothType& type, int& first, int& last) const {
  Complete();
  if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= FBuilt.NodeLinks.size()) RaiseRange("node ID", nodeID);
  const std::int32_t link = FBuilt.NodeLinks[static_cast<std::size_t>(nodeID)];
  first = last = 0;
  if (nodeID == 0 || link == kIgnoreLink || link == kElementLink) {
    type = nstIgnore;
  } else if (HasBit31(link)) {
    const auto m = static_cast<std::size_t>(WithoutBit31(link));
    type = nstMultiMaterial;
    first = FBuilt.MultiMaterialBlockStart[m];
    last = FBuilt.MultiMaterialBlockStart[m + 1];
  } else {
    type = nstOneMaterial;
    first = link;
    last = link + 1;
  }
}

void TNodeSmoothInformation::ReleaseSmoothGathers() const {
  FElementTable.reset();
  FElementTableList = nullptr;
  for (int w = 0; w < 2; ++w) {
    FGathers[w].reset();
    FGatherLists[w] = nullptr;
  }
}

const TSmoothGather& TNodeSmoothInformation::GetSmoothGather(const model::TSoilElemList& soilElemList,
                                                             bool water) const {
  CompleteNodeLists();
  const int slot = water ? 1 : 0;
  if (FGathers[slot] != nullptr && FGatherLists[slot] == &soilElemList) return *FGathers[slot];
  auto gather = std::make_unique<TSmoothGather>();
  const int count = soilElemList.Count();
  if (count >= (1 << (31 - TSmoothGather::kLocalBits))) throw runtime::EMathError("too many elements to smooth");
  if (count > 0 && soilElemList.Items(0)->Nodes().size() > (1u << TSmoothGather::kLocalBits))
    throw runtime::EIndexOutOfBounds("elements of more than 16 nodes");
  if (FElementTable == nullptr || FElementTableList != &soilElemList) {
    FElementTable = std::make_shared<TFlatElements>(Flatten(soilElemList, true, 0));
    FElementTableList = &soilElemList;
  }
  const TFlatElements& flat = *FElementTable;
  const int nrOne = GetOneMaterialSize();
  const int nrTargets = nrOne + GetMultiMaterialSize();
  const int width = flat.NodesPerElement;
  gather->Elements.assign(soilElemList.begin(), soilElemList.end());
  gather->InvDet.assign(static_cast<std::size_t>(count), 0.0);
  gather->StressPointsPerElement = flat.StressPointsPerElement;
  if (flat.StressPointsByPlace) {
    const auto perElement = static_cast<std::size_t>(flat.StressPointsPerElement);
    gather->StressPointIDs.resize(static_cast<std::size_t>(count) * perElement);
    std::int32_t* ids = gather->StressPointIDs.data();
    buffer_detail::ForClaimedRanges("Smoothing information", count, [&](int first, int last) {
      for (std::size_t i = static_cast<std::size_t>(first) * perElement;
           i < (static_cast<std::size_t>(last) + 1) * perElement; ++i)
        ids[i] = static_cast<std::int32_t>(i + 1);
    });
  } else {
    gather->StressPointIDs.assign(flat.StressPointIDs.begin(), flat.StressPointIDs.end());
  }
  if (!flat.NodeOffsets.empty() && flat.NodeOffsets.size() == FBuilt.NodeLinks.size() + 1) {
    // The table of Build: each node's entries in element order, node by
    // node on all cores (an entry belongs to one node).
    buffer_detail::ForClaimedRanges("Smoothing information", count, [&](int first, int last) {
      for (int pos = first; pos <= last; ++pos)
        if (flat.TakesPart[pos] && flat.Det[pos] > kSmallDet && !(water && flat.Dry[pos]))
          gather->InvDet[static_cast<std::size_t>(pos)] = 1.0 / flat.Det[pos];
    });
    const int links = static_cast<int>(FBuilt.NodeLinks.size());
    auto forEachEntry = [&](int n, auto&& take) {
      for (const std::uint32_t item : BucketOf(flat.NodeOffsets, flat.NodeItems, static_cast<std::size_t>(n))) {
        const std::size_t pos = item >> TSmoothGather::kLocalBits;
        if (gather->InvDet[pos] == 0.0) continue;
        TNodeSmoothType type;
        int index;
        Classify(n, flat.Material[pos], type, index);
        if (type == nstOneMaterial)
          take(index, item);
        else if (type == nstMultiMaterial)
          take(nrOne + index, item);
      }
    };
    std::vector<std::int32_t>& offsets = gather->Offsets;
    offsets.assign(static_cast<std::size_t>(nrTargets) + 1, 0);
    buffer_detail::ForClaimedRanges("Smoothing information", links, [&](int first, int last) {
      for (int n = first; n <= last; ++n)
        forEachEntry(n, [&](int t, std::uint32_t) { ++offsets[static_cast<std::size_t>(t) + 1]; });
    });
    for (int t = 0; t < nrTargets; ++t) offsets[t + 1] += offsets[t];
    gather->Items.resize(static_cast<std::size_t>(offsets[static_cast<std::size_t>(nrTargets)]));
    std::vector<std::int32_t> cursor(offsets.begin(), offsets.end() - 1);
    buffer_detail::ForClaimedRanges("Smoothing information", links, [&](int first, int last) {
      for (int n = first; n <= last; ++n)
        forEachEntry(n, [&](int t, std::uint32_t item) {
          gather->Items[static_cast<std::size_t>(cursor[static_cast<std::size_t>(t)]++)] = item;
        });
    });
    FGathers[slot] = std::move(gather);
    FGatherLists[slot] = &soilElemList;
    return *FGathers[slot];
  }
  // The entry of every element node, or -1, starting from its node ID.
  const std::span<const std::int32_t> rows = flat.NodeRows();
  std::vector<std::int32_t> targets(rows.begin(), rows.end());
  auto classify = [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
      std::int32_t* row = &targets[static_cast<std::size_t>(pos) * width];
      const bool adds = flat.TakesPart[pos] && flat.Det[pos] > kSmallDet && !(water && flat.Dry[pos]);
      if (adds) gather->InvDet[static_cast<std::size_t>(pos)] = 1.0 / flat.Det[pos];
      for (int i = 0; i < width; ++i) {
        if (!adds || row[i] < 0) {
          row[i] = -1;
          continue;
        }
        TNodeSmoothType type;
        int index;
        Classify(row[i], flat.Material[pos], type, index);
        row[i] = type == nstOneMaterial ? index : type == nstMultiMaterial ? nrOne + index : -1;
      }
    }
  };
  buffer_detail::ForClaimedRanges("Smoothing information", count, classify);
  BucketElementNodes(
      count, width, nrTargets, [&](int pos, int i) { return targets[static_cast<std::size_t>(pos) * width + i]; },
      gather->Offsets, gather->Items);
  FGathers[slot] = std::move(gather);
  FGatherLists[slot] = &soilElemList;
  return *FGathers[slot];
}
std::size_t TNodeSmoothInformation::MemoryBytes() const {
  return FBuilt.NodeLinks.capacity() * sizeof(std::int32_t) +
         FBuilt.MultiMaterialMaterial.capacity() * sizeof(std::int32_t) +
         FBuilt.MultiMaterialBlockStart.capacity() * sizeof(std::int32_t) +
         (FBuilt.OneMaterialWeights.capacity() + FBuilt.MultiMaterialWeights.capacity() +
          FBuilt.OneMaterialWaterWeights.capacity() + FBuilt.MultiMaterialWaterWeights.capacity()) *
             sizeof(double);
}

}  // namespace vrk::results
