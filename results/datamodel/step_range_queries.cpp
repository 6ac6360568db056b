#include "results/datamodel/step_range_queries.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "results/datamodel/data_model.h"
#include "results/datamodel/kept_node_values.h"
#include "results/datamodel/range_search.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"

namespace vrk::results {

namespace {

constexpr double kRangeNoValue = std::numeric_limits<double>::quiet_NaN();

// Elements, nodes or given ids per block of the parallel passes: every core
// gets many, and claiming one costs next to nothing.
constexpr int kRangeBlock = 1024;
// How many elements ahead the passes over the element list ask for the
// next ones. Every element is an object of its own; waiting for one at a
// time from memory is what bounds these passes, not the work on them.
constexpr int kRangePrefetch = 16;

int RangeBlockCount(std::size_t items) {
  return static_cast<int>((items + static_cast<std::size_t>(kRangeBlock) - 1) / static_cast<std::size_t>(kRangeBlock));
}

// Asks ahead for the element a walk over the list meets later and, once
// it has come, for its node list (another object).
void PrefetchElementAndNodeList(model::TSoilElem* const* items, int e, int count) {
  if (e + kRangePrefetch < count) __builtin_prefetch(items[e + kRangePrefetch]);
  if (e + kRangePrefetch / 2 < count && items[e + kRangePrefetch / 2] != nullptr)
    __builtin_prefetch(items[e + kRangePrefetch / 2]->Nodes().data());
}

bool IsElementWiseLocation(TStepRangeLocation location) {
  return location != TStepRangeLocation::srlFullyContinuous && location != TStepRangeLocation::srlMaterialPoint;
}

}  // namespace

TStepRangeQueries::TStepRangeQueries(TDataModel& dataModel) : FDataModel(dataModel) {}

TStepRangeQueries::~TStepRangeQueries() = default;

bool TStepRangeQueries::GetResultIndex(model::TContourType contourType, int dataSize, TStepRangeLocation location,
                                       std::uint32_t& index) {
  // The value of these depends on which parameter the view shows.
  if (contourType == model::ctStateParameter || contourType == model::ctCalcParameter) return false;
  switch (location) {
    case TStepRangeLocation::srlFullyContinuous:
      if (dataSize != 1 || !HasOneValuePerNode(contourType)) return false;
      break;
    case TStepRangeLocation::srlPartiallyContinuous:
      if (dataSize != 1 || HasOneValuePerNode(contourType)) return false;
      break;
    case TStepRangeLocation::srlDiscontinuous:
      if (dataSize != 1) return false;
      break;
    case TStepRangeLocation::srlStressPoint:
      if (dataSize < 1 || dataSize > 3) return false;
      break;
    case TStepRangeLocation::srlMaterialPoint: return false;
  }
  for (std::size_t i = 0; i < FResults.size(); ++i) {
    const TResult& result = FResults[i];
    if (result.ContourType == contourType && result.DataSize == dataSize && result.Location == location) {
      index = static_cast<std::uint32_t>(i);
      return true;
    }
  }
  TResult result;
  result.ContourType = contourType;
  result.DataSize = dataSize;
  result.Location = location;
  FResults.push_back(std::move(result));
  index = static_cast<std::uint32_t>(FResults.size() - 1);
  return true;
}

void TStepRangeQueries::Clear() {
  for (TResult& result : FResults) {
    result.Filled = false;
    result.Values = {};
  }
  // The layout belongs to the mesh, which a step change keeps: FillElements
  // lays it out again for another mesh.
}

TStepRangeQueries::TResult& TStepRangeQueries::Result(std::uint32_t resultIndex, bool elementWise) {
  if (resultIndex >= FResults.size())
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) +
                                     " is not a range result of the step");
  TResult& result = FResults[resultIndex];
  // Node values are the same in every element: the element-node query
  // reads them by node.
  if (IsElementWiseLocation(result.Location) != elementWise &&
      !(elementWise && result.Location == TStepRangeLocation::srlFullyContinuous))
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) +
                                     " does not lie at the points asked for");
  if (!result.Filled) Fill(result);
  return result;
}

void TStepRangeQueries::Fill(TResult& result) {
  if (result.Location == TStepRangeLocation::srlFullyContinuous)
    FillNodes(result);
  else
    FillElements(result);
  result.Filled = true;
}

void TStepRangeQueries::FillNodes(TResult& result) {
  model::TNodeList& nodes = FDataModel.Nodes();
  const std::span<const std::int32_t> ids = FDataModel.NodeIDsInOrder();
  result.Values.assign(static_cast<std::size_t>(FDataModel.HighestNodeID()) + 1, kRangeNoValue);
  const model::TContourType contourType = result.ContourType;
  const int count = static_cast<int>(ids.size());
  const TNodeDisplacementReader reader = FDataModel.NodeValueReader(contourType);
  runtime::ExecuteClaimedBlocks("Node values", RangeBlockCount(ids.size()), [&](int b) {
    for (int i = b * kRangeBlock; i < std::min(count, (b + 1) * kRangeBlock); ++i) {
      const std::int32_t id = ids[static_cast<std::size_t>(i)];
      if (id < 0) continue;
      double& value = result.Values[static_cast<std::size_t>(id)];
      if (!reader.Read(id, value))
        value = FDataModel.GetSoilNodeContourTypeData(contourType, nullptr, &nodes[i], 0, kRangeNoValue, false);
    }
  });
}

void TStepRangeQueries::LayOutElements() {
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  const int count = elements.Count();
  model::TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
  const int blocks = RangeBlockCount(static_cast<std::size_t>(count));
  // Asking the elements is the costly part (an object each): on all cores,
  // by list position; the offsets then follow from these arrays alone.
  // Every entry is written by the block it lies in.
  FPositionIds.resize(static_cast<std::size_t>(count));
  TUnfilledVector<std::uint32_t> nodeCounts(static_cast<std::size_t>(count));
  TUnfilledVector<std::uint32_t> stressPointCounts(static_cast<std::size_t>(count));
  // Per block: the highest ID, the values of its elements, and whether its
  // IDs rise (then, with the blocks' own IDs rising too, no ID is given
  // twice and the per-ID tables can be written on all cores).
  struct TBlockSums {
    std::int32_t LowestID = std::numeric_limits<std::int32_t>::max();
    std::int32_t HighestID = -1;
    bool Rising = true;
    std::size_t NodeValues = 0;
    std::size_t StressPointValues = 0;
  };
  std::vector<TBlockSums> sums(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Element layout", blocks, [&](int b) {
    TBlockSums& sum = sums[static_cast<std::size_t>(b)];
    for (int i = b * kRangeBlock; i < std::min(count, (b + 1) * kRangeBlock); ++i) {
      if (i + kRangePrefetch < count) __builtin_prefetch(items[i + kRangePrefetch]);
      const model::TSoilElem* soilElem = items[i];
      const auto at = static_cast<std::size_t>(i);
      const std::int32_t id = soilElem == nullptr ? -1 : soilElem->GlobalID().AsOneBasedIndex();
      if (id < 0) {
        FPositionIds[at] = -1;
        nodeCounts[at] = stressPointCounts[at] = 0;
        continue;
      }
      FPositionIds[at] = id;
      nodeCounts[at] = static_cast<std::uint32_t>(soilElem->Nodes().size());
      stressPointCounts[at] = static_cast<std::uint32_t>(std::max(soilElem->NrStressPoints(), 0));
      sum.Rising = sum.Rising && id > sum.HighestID;
      sum.LowestID = std::min(sum.LowestID, id);
      sum.HighestID = std::max(sum.HighestID, id);
      sum.NodeValues += nodeCounts[at];
      sum.StressPointValues += stressPointCounts[at];
    }
  });
  std::int32_t highestID = 0;
  bool rising = true;
  std::int32_t highestBefore = -1;
  FNodeValueCount = FStressPointValueCount = 0;
  std::vector<std::size_t> blockNodeValueStarts;
  std::vector<std::size_t> blockStressPointStarts;
  blockStressPointStarts.reserve(static_cast<std::size_t>(blocks));
  blockNodeValueStarts.reserve(static_cast<std::size_t>(blocks));
  for (const TBlockSums& sum : sums) {
    blockNodeValueStarts.push_back(FNodeValueCount);
    blockStressPointStarts.push_back(FStressPointValueCount);
    FNodeValueCount += sum.NodeValues;
    FStressPointValueCount += sum.StressPointValues;
    highestID = std::max(highestID, sum.HighestID);
    if (sum.HighestID < 0) continue;
    rising = rising && sum.Rising && sum.LowestID > highestBefore;
    highestBefore = sum.HighestID;
  }
  FLayoutMeshVersion = FDataModel.MeshVersion();
  const auto slots = static_cast<std::size_t>(highestID) + 1;
  FNodeOffsets.resize(slots);
  FStressPointOffsets.resize(slots);
  FNodeCounts.resize(slots);
  FStressPointCounts.resize(slots);
  constexpr std::size_t kSlotsPerBlock = std::size_t{1} << 16;
  runtime::ExecuteClaimedBlocks("Element layout", static_cast<int>((slots + kSlotsPerBlock - 1) / kSlotsPerBlock),
                                [&](int b) {
                                  const std::size_t from = static_cast<std::size_t>(b) * kSlotsPerBlock;
                                  const std::size_t to = std::min(slots, from + kSlotsPerBlock);
                                  std::fill(FNodeOffsets.begin() + from, FNodeOffsets.begin() + to, -1);
                                  std::fill(FStressPointOffsets.begin() + from, FStressPointOffsets.begin() + to, -1);
                                  std::fill(FNodeCounts.begin() + from, FNodeCounts.begin() + to, 0);
                                  std::fill(FStressPointCounts.begin() + from, FStressPointCounts.begin() + to, 0);
                                });
  // The offsets of a block follow from the values of the blocks before it.
  // An ID given twice takes what its last place gives (its offsets and
  // counts), as a walk in list order would write it: then in that order.
  auto layOut = [&](int b) {
    std::size_t nodeValues = blockNodeValueStarts[static_cast<std::size_t>(b)];
    std::size_t stressPointValues = blockStressPointStarts[static_cast<std::size_t>(b)];
    for (int i = b * kRangeBlock; i < std::min(count, (b + 1) * kRangeBlock); ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (FPositionIds[at] < 0) continue;
      const auto id = static_cast<std::size_t>(FPositionIds[at]);
      FNodeOffsets[id] = static_cast<std::int64_t>(nodeValues);
      FStressPointOffsets[id] = static_cast<std::int64_t>(stressPointValues);
      FNodeCounts[id] = nodeCounts[at];
      FStressPointCounts[id] = stressPointCounts[at];
      nodeValues += nodeCounts[at];
      stressPointValues += stressPointCounts[at];
    }
  };
  if (rising) {
    runtime::ExecuteClaimedBlocks("Element layout", blocks, layOut);
  } else {
    for (int b = 0; b < blocks; ++b) layOut(b);
  }
}

void TStepRangeQueries::KeepLayoutCurrent(const TResult* filling) {
  const auto count = static_cast<std::size_t>(FDataModel.SoilElementList().Count());
  if (!FNodeOffsets.empty() && FPositionIds.size() == count && FLayoutMeshVersion == FDataModel.MeshVersion()) return;
  // Values kept for the old list would be read at the new places.
  for (TResult& kept : FResults)
    if (&kept != filling && IsElementWiseLocation(kept.Location)) {
      kept.Filled = false;
      kept.Values = {};
    }
  LayOutElements();
}

void TStepRangeQueries::FillElements(TResult& result) {
  const bool atStressPoints = result.Location == TStepRangeLocation::srlStressPoint;
  const bool smoothed = result.Location == TStepRangeLocation::srlPartiallyContinuous;
  // A node quantity has one value per node, whichever element asks: each
  // node is asked once (a tetrahedron mesh has about seven element nodes per
  // node), and the element nodes take their node's value, by node ID; the
  // queries find the nodes from the elements' own node lists. Only where an
  // element has a node outside those values are the places filled
  // (FillPlaces).
  result.ByNode = false;
  if (!atStressPoints && HasOneValuePerNode(result.ContourType)) {
    result.Values = ReadNodeValuesOnce(result.ContourType, smoothed);
    result.ByNode = true;
    return;
  }
  FillPlaces(result, {});
}

void TStepRangeQueries::FillPlaces(TResult& result, const TValues& nodeValues) {
  model::TSoilElemList& elements = FDataModel.SoilElementList();
  const int count = elements.Count();
  KeepLayoutCurrent(&result);
  model::TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
  const bool atStressPoints = result.Location == TStepRangeLocation::srlStressPoint;
  const auto dataSize = static_cast<std::size_t>(result.DataSize);
  const bool smoothed = result.Location == TStepRangeLocation::srlPartiallyContinuous;
  const model::TContourType contourType = result.ContourType;
  const bool oneValuePerNode = !atStressPoints && HasOneValuePerNode(contourType);
  result.ByNode = false;
  result.Values.assign(atStressPoints ? FStressPointValueCount * dataSize : FNodeValueCount, kRangeNoValue);
  // The effective stresses come straight from their buffer.
  const TElementNodeStressReader stresses = atStressPoints || oneValuePerNode
                                                ? TElementNodeStressReader()
                                                : FDataModel.ElementNodeValueReader(contourType, smoothed);
  runtime::ExecuteClaimedBlocks("Element values", RangeBlockCount(static_cast<std::size_t>(count)), [&](int b) {
    for (int e = b * kRangeBlock; e < std::min(count, (b + 1) * kRangeBlock); ++e) {
      PrefetchElementAndNodeList(items, e, count);
      const std::int32_t id = FPositionIds[static_cast<std::size_t>(e)];
      if (id < 0) continue;
      model::TSoilElem* soilElem = items[e];
      if (!atStressPoints) {
        double* values = result.Values.data() + FNodeOffsets[static_cast<std::size_t>(id)];
        if (stresses.Ready() && stresses.ReadElement(*soilElem, std::span(values, soilElem->Nodes().size()))) continue;
        for (model::TNode* node : soilElem->Nodes()) {
          auto read = [&] {
            return FDataModel.GetSoilNodeContourTypeData(contourType, soilElem, node, 0, kRangeNoValue, smoothed);
          };
          const auto nodeID = static_cast<std::size_t>(node->ID());
          if (oneValuePerNode && nodeID < nodeValues.size())
            *values = nodeValues[nodeID];
          else if (!stresses.Read(*soilElem, node->ID(), *values))
            *values = read();
          ++values;
        }
        continue;
      }
      double* values =
          result.Values.data() + static_cast<std::size_t>(FStressPointOffsets[static_cast<std::size_t>(id)]) * dataSize;
      for (int k = 0; k < soilElem->NrStressPoints(); ++k, values += dataSize) {
        model::TStressPoint* stressPoint = soilElem->GetStressPoint(k);
        if (stressPoint == nullptr) continue;
        if (dataSize == 1) {
          values[0] =
              FDataModel.GetSoilStressPointContourTypeData(contourType, soilElem, stressPoint, 0, kRangeNoValue);
          continue;
        }
        const geometry::TVrkPointRec vector =
            FDataModel.GetSoilStressPointContourTypeVector(contourType, soilElem, stressPoint, 0, kRangeNoValue);
        const double components[3] = {vector.X, vector.Y, vector.Z};
        std::copy_n(components, dataSize, values);
      }
    }
  });
}

const model::TSoilElem* TStepRangeQueries::ElementOfId(std::uint32_t id) const {
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  // Loaded models keep each element at the position its ID names.
  if (id >= 1 && id <= static_cast<std::uint32_t>(elements.Count()))
    if (const model::TSoilElem* soilElem = *(elements.begin() + (id - 1));
        soilElem != nullptr && soilElem->GlobalID().AsOneBasedIndex() == static_cast<std::int32_t>(id))
      return soilElem;
  const model::TSoilElem* soilElem =
      elements.Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<std::int32_t>(id)));
  if (soilElem == nullptr || id > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    throw runtime::EIndexOutOfBounds("Element id " + std::to_string(id) + " is not in the model");
  return soilElem;
}

bool TStepRangeQueries::FirstNodePlacesHold(std::span<const std::uint32_t> elementIds,
                                            std::span<const std::uint32_t> nodeCounts, std::size_t nodeSlots) const {
  const TFirstPlaces& kept = FFirstPlaces;
  return kept.Valid && kept.MeshVersion == FDataModel.MeshVersion() &&
         kept.ElementCount == static_cast<std::size_t>(FDataModel.SoilElementList().Count()) &&
         kept.NodeSlots <= nodeSlots && std::ranges::equal(kept.ElementIds, elementIds) &&
         std::ranges::equal(kept.NodeCounts, nodeCounts);
}

bool TStepRangeQueries::WalkFirstNodePlaces(const TValues& values, std::span<const std::uint32_t> elementIds,
                                            std::span<const std::uint32_t> nodeCounts, TStepRange& range) {
  FFirstPlaces = {};
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  const int listCount = elements.Count();
  model::TSoilElem* const* items = listCount > 0 ? &*elements.begin() : nullptr;
  // A place is numbered by its element's position in the list given (high
  // half) and its own in the element (low half); each node keeps the
  // lowest number of its places, on all cores.
  const std::size_t slots = values.size();
  constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
  // Filled on all cores, each touching the new pages of its own part.
  const std::unique_ptr<std::uint64_t[]> firstPlaces = std::make_unique_for_overwrite<std::uint64_t[]>(slots);
  constexpr std::size_t kSlotsPerBlock = std::size_t{1} << 16;
  const auto slotBlocks = static_cast<int>((slots + kSlotsPerBlock - 1) / kSlotsPerBlock);
  runtime::ExecuteClaimedBlocks("First node places", slotBlocks, [&](int b) {
    const std::size_t from = static_cast<std::size_t>(b) * kSlotsPerBlock;
    std::fill(firstPlaces.get() + from, firstPlaces.get() + std::min(slots, from + kSlotsPerBlock), kNone);
  });
  const auto first = [&](std::size_t node) { return std::atomic_ref<std::uint64_t>(firstPlaces[node]); };
  const int blocks = RangeBlockCount(elementIds.size());
  // A place that lowers its node's number is a candidate: the node's first
  // place is among them, as nothing ever wrote a number below it. A block
  // lists its candidates in the order of its places, so that the second
  // pass, which keeps those still holding their node's number, reads far
  // fewer than all places.
  struct TCandidate {
    std::uint64_t Place;
    std::uint32_t Node;
    std::uint32_t Element;
  };
  std::vector<std::vector<TCandidate>> candidates(static_cast<std::size_t>(blocks));
  std::atomic<bool> uncovered{false};
  // The element a walk over the IDs given meets that many places ahead,
  // where the list keeps it at the position its ID names.
  auto ahead = [&](std::size_t i) -> model::TSoilElem* {
    if (i >= elementIds.size()) return nullptr;
    const std::uint32_t id = elementIds[i];
    return id >= 1 && id <= static_cast<std::uint32_t>(listCount) ? items[id - 1] : nullptr;
  };
  runtime::ExecuteClaimedBlocks("First node places", blocks, [&](int b) {
    const auto from = static_cast<std::size_t>(b) * kRangeBlock;
    const std::size_t to = std::min(elementIds.size(), from + kRangeBlock);
    std::vector<TCandidate>& listed = candidates[static_cast<std::size_t>(b)];
    listed.reserve((to - from) * 4);
    for (std::size_t i = from; i < to; ++i) {
      if (const model::TSoilElem* later = ahead(i + kRangePrefetch)) __builtin_prefetch(later);
      if (const model::TSoilElem* later = ahead(i + kRangePrefetch / 2)) __builtin_prefetch(later->Nodes().data());
      // The node objects are what the walk waits for most: ten or so an
      // element, each somewhere else.
      if (const model::TSoilElem* later = ahead(i + kRangePrefetch / 4))
        for (const model::TNode* node : later->Nodes()) __builtin_prefetch(node);
      const std::uint32_t id = elementIds[i];
      const model::TSoilElem* soilElem = ElementOfId(id);
      const auto& nodes = soilElem->Nodes();
      const std::uint32_t count = std::min(nodeCounts[i], static_cast<std::uint32_t>(nodes.size()));
      for (std::uint32_t k = 0; k < count; ++k) {
        const model::TNode* node = nodes[k];
        const std::int32_t nodeID = node != nullptr ? node->ID() : -1;
        if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= slots) {
          uncovered.store(true, std::memory_order_relaxed);
          return;
        }
        const auto slot = static_cast<std::size_t>(nodeID);
        const std::uint64_t place = (std::uint64_t{i} << 32) | k;
        const std::atomic_ref<std::uint64_t> lowest = first(slot);
        std::uint64_t seen = lowest.load(std::memory_order_relaxed);
        while (place < seen) {
          if (lowest.compare_exchange_weak(seen, place, std::memory_order_relaxed)) {
            listed.push_back({place, static_cast<std::uint32_t>(nodeID), id});
            break;
          }
        }
      }
    }
  });
  if (uncovered.load()) return false;
  // The places kept by block, and the elements and counts they are for,
  // each block copying its part.
  TFirstPlaces& memo = FFirstPlaces;
  memo.Places.resize(static_cast<std::size_t>(blocks));
  memo.ElementIds.resize(elementIds.size());
  memo.NodeCounts.resize(nodeCounts.size());
  std::vector<std::uint32_t> highest(static_cast<std::size_t>(blocks), 0);
  runtime::ExecuteClaimedBlocks("First node places", blocks, [&](int b) {
    const auto from = static_cast<std::size_t>(b) * kRangeBlock;
    const std::size_t to = std::min(elementIds.size(), from + kRangeBlock);
    std::copy(elementIds.begin() + static_cast<std::ptrdiff_t>(from),
              elementIds.begin() + static_cast<std::ptrdiff_t>(to),
              memo.ElementIds.begin() + static_cast<std::ptrdiff_t>(from));
    std::copy(nodeCounts.begin() + static_cast<std::ptrdiff_t>(from),
              nodeCounts.begin() + static_cast<std::ptrdiff_t>(to),
              memo.NodeCounts.begin() + static_cast<std::ptrdiff_t>(from));
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& places = memo.Places[static_cast<std::size_t>(b)];
    std::vector<TCandidate>& listed = candidates[static_cast<std::size_t>(b)];
    places.reserve(listed.size());
    std::uint32_t blockHighest = 0;
    for (const TCandidate& candidate : listed)
      if (first(candidate.Node).load(std::memory_order_relaxed) == candidate.Place) {
        places.emplace_back(candidate.Node, candidate.Element);
        blockHighest = std::max(blockHighest, candidate.Node);
      }
    highest[static_cast<std::size_t>(b)] = blockHighest;
    listed = {};
  });
  const bool none = std::ranges::all_of(memo.Places, [](const auto& places) { return places.empty(); });
  memo.NodeSlots = none ? 0 : std::size_t{*std::ranges::max_element(highest)} + 1;
  memo.MeshVersion = FDataModel.MeshVersion();
  memo.ElementCount = static_cast<std::size_t>(listCount);
  memo.Valid = true;
  range = KeptFirstPlacesRange(values);
  return true;
}

TStepRange TStepRangeQueries::KeptFirstPlacesRange(const TValues& values) const {
  const auto& blocks = FFirstPlaces.Places;
  return BlockwiseRange(1, "Element node range", blocks.size(), [&](TRangeSearch& search, std::size_t b) {
    for (const auto& [node, element] : blocks[b]) search.Take(values[node], node, element);
  });
}

TStepRangeQueries::TValues TStepRangeQueries::ReadNodeValuesOnce(model::TContourType contourType, bool smoothed) {
  const std::span<const std::int32_t> ids = FDataModel.NodeIDsInOrder();
  const std::int32_t highestID = FDataModel.HighestNodeID();
  const auto slots = static_cast<std::size_t>(highestID) + 1;
  // Filled on all cores, each touching the new pages of its own part.
  TValues values(slots);
  constexpr std::size_t kSlotsPerBlock = std::size_t{1} << 16;
  runtime::ExecuteClaimedBlocks(
      "Node values", static_cast<int>((slots + kSlotsPerBlock - 1) / kSlotsPerBlock), [&](int b) {
        const std::size_t from = static_cast<std::size_t>(b) * kSlotsPerBlock;
        std::fill(values.begin() + static_cast<std::ptrdiff_t>(from),
                  values.begin() + static_cast<std::ptrdiff_t>(std::min(slots, from + kSlotsPerBlock)), kRangeNoValue);
      });
  model::TSoilElemList& elements = FDataModel.SoilElementList();
  const int count = elements.Count();
  model::TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
  // What is read is kept for the views' drawings of the step too.
  TKeptNodeValues::TTable* kept = FDataModel.KeptNodeValueTable(contourType, smoothed);
  // The displacements and the like come straight from their buffer, by
  // node, without asking any element: the walk below then only has the
  // nodes left that the buffer does not hold (none, as a rule).
  const TNodeDisplacementReader reader = FDataModel.NodeValueReader(contourType);
  auto forNodeBlocks = [&](const auto& take) {
    runtime::ExecuteClaimedBlocks("Node values", RangeBlockCount(ids.size()), [&](int b) {
      const auto first = static_cast<std::size_t>(b) * kRangeBlock;
      for (const std::int32_t id : ids.subspan(first, std::min<std::size_t>(kRangeBlock, ids.size() - first)))
        if (id >= 0) take(id);
    });
  };
  std::atomic<bool> missed{false};
  if (reader.Ready()) {
    forNodeBlocks([&](std::int32_t id) {
      double value = 0;
      if (!reader.Read(id, value)) {
        missed.store(true, std::memory_order_relaxed);
        return;
      }
      values[static_cast<std::size_t>(id)] = kept != nullptr ? kept->Get(id, [value] { return value; }) : value;
    });
    if (!missed.load()) return values;
  }
  // The flag is looked at before it is claimed, so that the nodes met again
  // in a block (most of them) cost no atomic write. The nodes the buffer
  // answered are claimed already.
  std::vector<std::atomic<std::uint8_t>> claimed(slots);
  if (reader.Ready()) {
    forNodeBlocks([&](std::int32_t id) {
      double value = 0;
      if (reader.Read(id, value)) claimed[static_cast<std::size_t>(id)].store(1, std::memory_order_relaxed);
    });
  }
  runtime::ExecuteClaimedBlocks("Node values", RangeBlockCount(static_cast<std::size_t>(count)), [&](int b) {
    for (int e = b * kRangeBlock; e < std::min(count, (b + 1) * kRangeBlock); ++e) {
      PrefetchElementAndNodeList(items, e, count);
      model::TSoilElem* soilElem = items[e];
      if (soilElem == nullptr || soilElem->GlobalID().AsOneBasedIndex() < 0) continue;
      for (model::TNode* node : soilElem->Nodes()) {
        const std::int32_t id = node->ID();
        if (id < 0 || id > highestID) continue;
        std::atomic<std::uint8_t>& flag = claimed[static_cast<std::size_t>(id)];
        if (flag.load(std::memory_order_relaxed) != 0 || flag.exchange(1, std::memory_order_relaxed) != 0) continue;
        auto read = [&] {
          return FDataModel.GetSoilNodeContourTypeData(contourType, soilElem, node, 0, kRangeNoValue, smoothed);
        };
        values[static_cast<std::size_t>(id)] = kept != nullptr ? kept->Get(id, read) : read();
      }
    }
  });
  return values;
}

std::size_t TStepRangeQueries::ElementOffset(const TResult& result, std::uint32_t elementId) const {
  const auto& offsets = result.Location == TStepRangeLocation::srlStressPoint ? FStressPointOffsets : FNodeOffsets;
  if (elementId >= offsets.size() || offsets[elementId] < 0)
    throw runtime::EIndexOutOfBounds("Element id " + std::to_string(elementId) + " is not in the model");
  return static_cast<std::size_t>(offsets[elementId]);
}

TStepRange TStepRangeQueries::GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds) {
  const TResult& result = Result(resultIndex, false);
  const model::TNodeList& nodes = FDataModel.Nodes();
  return BlockwiseRange(kRangeBlock, "Node range", nodeIds.size(), [&](TRangeSearch& search, std::size_t i) {
    const std::uint32_t id = nodeIds[i];
    if (id >= result.Values.size() || nodes.Get(static_cast<std::int32_t>(id)) == nullptr)
      throw runtime::EIndexOutOfBounds("Node id " + std::to_string(id) + " is not in the model");
    search.Take(result.Values[id], id, 0);
  });
}

TStepRange TStepRangeQueries::GetElementNodesMinMax(std::uint32_t resultIndex,
                                                    std::span<const std::uint32_t> elementIds,
                                                    std::span<const std::uint32_t> nodeCounts) {
  TResult& result = Result(resultIndex, true);
  if (result.Location == TStepRangeLocation::srlStressPoint)
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) + " does not lie at nodes");
  if (nodeCounts.size() != elementIds.size())
    throw runtime::EIndexOutOfBounds("The node counts do not run parallel to the elements");
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  // A quantity held per node: each node of the elements once, at the
  // element where the walk over their places first meets it.
  if (result.ByNode || result.Location == TStepRangeLocation::srlFullyContinuous) {
    if (FirstNodePlacesHold(elementIds, nodeCounts, result.Values.size())) return KeptFirstPlacesRange(result.Values);
    TStepRange range;
    if (WalkFirstNodePlaces(result.Values, elementIds, nodeCounts, range)) return range;
    // An element with a node outside the values: each place gets its own.
    if (result.ByNode) {
      const TValues nodeValues = std::move(result.Values);
      FillPlaces(result, nodeValues);
    }
  }
  if (result.Location != TStepRangeLocation::srlFullyContinuous) {
    // The values of an element lie together from its offset on: the walk
    // reads the kept arrays only and names the node of an extreme at the
    // end (the search keeps the value's position as its point).
    TStepRange range =
        BlockwiseRange(kRangeBlock, "Element node range", elementIds.size(), [&](TRangeSearch& search, std::size_t i) {
          const std::uint32_t id = elementIds[i];
          const std::size_t offset = ElementOffset(result, id);
          const std::size_t count = std::min<std::size_t>(nodeCounts[i], FNodeCounts[id]);
          for (std::size_t k = 0; k < count; ++k) search.Take(result.Values[offset + k], offset + k, id);
        });
    if (range.Found) {
      range.MinPointId = NodeIdAtValue(range.MinElementId, range.MinPointId);
      range.MaxPointId = NodeIdAtValue(range.MaxElementId, range.MaxPointId);
    }
    return range;
  }
  return BlockwiseRange(kRangeBlock, "Element node range", elementIds.size(), [&](TRangeSearch& search, std::size_t i) {
    const std::uint32_t id = elementIds[i];
    const model::TSoilElem* soilElem =
        elements.Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<std::int32_t>(id)));
    if (soilElem == nullptr)
      throw runtime::EIndexOutOfBounds("Element id " + std::to_string(id) + " is not in the model");
    const std::size_t count = std::min<std::size_t>(nodeCounts[i], soilElem->Nodes().size());
    for (std::size_t k = 0; k < count; ++k) {
      const auto nodeID = static_cast<std::size_t>(soilElem->Nodes()[k]->ID());
      search.Take(nodeID < result.Values.size() ? result.Values[nodeID] : kRangeNoValue, nodeID, id);
    }
  });
}

std::uint64_t TStepRangeQueries::NodeIdAtValue(std::uint64_t elementId, std::uint64_t valueIndex) const {
  const model::TSoilElem* soilElem = FDataModel.SoilElementList().Get(
      model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<std::int32_t>(elementId)));
  const std::size_t k = valueIndex - static_cast<std::size_t>(FNodeOffsets[elementId]);
  return static_cast<std::uint64_t>(soilElem->Nodes()[k]->ID());
}

std::uint64_t TStepRangeQueries::StressPointIdAt(std::uint64_t elementId, std::uint64_t stressPointIndex) const {
  const model::TSoilElem* soilElem = FDataModel.SoilElementList().Get(
      model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<std::int32_t>(elementId)));
  return static_cast<std::uint64_t>(soilElem->GetStressPoint(static_cast<int>(stressPointIndex))->ID());
}

TStepRange TStepRangeQueries::GetStressPointsMinMax(std::uint32_t resultIndex, std::uint32_t stressPointsPerElement,
                                                    std::span<const std::uint32_t> elementIds) {
  const TResult& result = Result(resultIndex, true);
  if (result.Location != TStepRangeLocation::srlStressPoint)
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) + " does not lie at stress points");
  const auto dataSize = static_cast<std::size_t>(result.DataSize);
  // A stress point without values (none at its place) has only missing
  // ones, so the walk reads the kept arrays only and names the stress
  // point of an extreme at the end.
  TStepRange range =
      BlockwiseRange(kRangeBlock, "Stress point range", elementIds.size(), [&](TRangeSearch& search, std::size_t i) {
        const std::uint32_t id = elementIds[i];
        const std::size_t offset = ElementOffset(result, id) * dataSize;
        const std::uint32_t count = std::min(stressPointsPerElement, FStressPointCounts[id]);
        for (std::uint32_t k = 0; k < count; ++k) {
          const double* values = result.Values.data() + offset + static_cast<std::size_t>(k) * dataSize;
          for (std::size_t c = 0; c < dataSize && std::isfinite(values[c]); ++c) search.Take(values[c], k, id);
        }
      });
  if (range.Found) {
    range.MinPointId = StressPointIdAt(range.MinElementId, range.MinPointId);
    range.MaxPointId = StressPointIdAt(range.MaxElementId, range.MaxPointId);
  }
  return range;
}

TStepRange TStepRangeQueries::GetMaterialPointsMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t>) {
  if (resultIndex >= FResults.size() || FResults[resultIndex].Location != TStepRangeLocation::srlMaterialPoint)
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) +
                                     " does not lie at material points");
  return {};
}

}  // namespace vrk::results
