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

// Whether two lists hold the same values, compared on all cores: the lists
// of a walk have an entry per element, and comparing them on one thread
// waited for memory while the other cores had nothing to do.
bool SameValues(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b) {
  if (a.size() != b.size()) return false;
  constexpr std::size_t kPerBlock = std::size_t{1} << 16;
  if (a.size() <= kPerBlock) return std::ranges::equal(a, b);
  std::atomic<bool> differ{false};
  runtime::ExecuteClaimedBlocks("Kept walk check", static_cast<int>((a.size() + kPerBlock - 1) / kPerBlock),
                                [&](int k) {
                                  if (differ.load(std::memory_order_relaxed)) return;
                                  const std::size_t from = static_cast<std::size_t>(k) * kPerBlock;
                                  const std::size_t count = std::min(kPerBlock, a.size() - from);
                                  if (!std::ranges::equal(a.subspan(from, count), b.subspan(from, count)))
                                    differ.store(true, std::memory_order_relaxed);
                                });
  return !differ.load();
}

// Asks ahead for the element a walk over the list meets later and, once
// it has come, for its node list (another object).
void PrefetchElementAndNodeList(model::TSoilElem* const* items, int e, int count) {
  if (e + kRangePrefetch < count) __builtin_prefetch(items[e + kRangePrefetch]);
  if (e + kRangePrefetch / 2 < count && items[e + kRangePrefetch / 2] != nullptr)
    __builtin_prefetch(items[e + kRangePrefetch / 2]->Nodes().data());
}

// The elements a walk over the IDs given meets some places ahead, where the
// list keeps each at the position its ID names: null past the end of the
// walk and for an ID outside the list.
class TElementsAhead {
 public:
  TElementsAhead(const model::TSoilElemList& elements, std::span<const std::uint32_t> elementIds)
      : FItems(elements.Count() > 0 ? &*elements.begin() : nullptr),
        FListCount(static_cast<std::uint32_t>(std::max(elements.Count(), 0))),
        FElementIds(elementIds) {}
  model::TSoilElem* operator()(std::size_t i) const {
    if (i >= FElementIds.size()) return nullptr;
    const std::uint32_t id = FElementIds[i];
    return id >= 1 && id <= FListCount ? FItems[id - 1] : nullptr;
  }

 private:
  model::TSoilElem* const* FItems;
  std::uint32_t FListCount;
  std::span<const std::uint32_t> FElementIds;
};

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
    if (result.Values.capacity() > FSpareValues.capacity()) std::swap(result.Values, FSpareValues);
    result.Values = {};
    result.Kept = {};
  }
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
  // Values by node ID belong to the mesh they were read for.
  if (result.Filled && (result.MeshVersion != FDataModel.MeshVersion() ||
                        result.ElementCount != static_cast<std::size_t>(FDataModel.SoilElementList().Count())))
    result.Filled = false;
  if (!result.Filled) Fill(result);
  return result;
}

void TStepRangeQueries::Fill(TResult& result) {
  if (result.Location == TStepRangeLocation::srlFullyContinuous)
    FillNodes(result);
  else
    FillElements(result);
  result.MeshVersion = FDataModel.MeshVersion();
  result.ElementCount = static_cast<std::size_t>(FDataModel.SoilElementList().Count());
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

void TStepRangeQueries::FillElements(TResult& result) {
  const bool atStressPoints = result.Location == TStepRangeLocation::srlStressPoint;
  const bool smoothed = result.Location == TStepRangeLocation::srlPartiallyContinuous;
  // A node quantity has one value per node, whichever element asks: each
  // node is asked once (a tetrahedron mesh has about seven element nodes per
  // node), and the element nodes take their node's value, by node ID; the
  // queries find the nodes from the elements' own node lists. Other
  // quantities are read by the queries, at the elements they are asked
  // over.
  result.ByNode = false;
  if (result.Values.capacity() > FSpareValues.capacity()) std::swap(result.Values, FSpareValues);
  result.Values = {};
  result.Kept = {};
  if (!atStressPoints && HasOneValuePerNode(result.ContourType)) {
    result.Values = ReadNodeValuesOnce(result.ContourType, smoothed);
    result.ByNode = true;
  }
}

bool TStepRangeQueries::KeptAnswerHolds(const TResult& result, std::span<const std::uint32_t> elementIds,
                                        std::span<const std::uint32_t> nodeCounts,
                                        std::uint32_t stressPointsPerElement) const {
  return result.Kept.StressPointsPerElement == stressPointsPerElement &&
         WalkedOverHolds(result.Kept, elementIds, nodeCounts);
}

bool TStepRangeQueries::WalkedOverHolds(const TWalkedOver& walked, std::span<const std::uint32_t> elementIds,
                                        std::span<const std::uint32_t> nodeCounts) const {
  return walked.Valid && walked.MeshVersion == FDataModel.MeshVersion() &&
         walked.ElementCount == static_cast<std::size_t>(FDataModel.SoilElementList().Count()) &&
         SameValues(walked.ElementIds, elementIds) && SameValues(walked.NodeCounts, nodeCounts);
}

void TStepRangeQueries::KeepAnswer(TResult& result, std::span<const std::uint32_t> elementIds,
                                   std::span<const std::uint32_t> nodeCounts, std::uint32_t stressPointsPerElement,
                                   const TStepRange& range) {
  TKeptAnswer& kept = result.Kept;
  kept.Valid = false;
  kept.ElementIds.assign(elementIds.begin(), elementIds.end());
  kept.NodeCounts.assign(nodeCounts.begin(), nodeCounts.end());
  kept.StressPointsPerElement = stressPointsPerElement;
  kept.MeshVersion = FDataModel.MeshVersion();
  kept.ElementCount = static_cast<std::size_t>(FDataModel.SoilElementList().Count());
  kept.Range = range;
  kept.Valid = true;
}

model::TSoilElem* TStepRangeQueries::ElementOfId(std::uint32_t id) const {
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  // Loaded models keep each element at the position its ID names.
  if (id >= 1 && id <= static_cast<std::uint32_t>(elements.Count()))
    if (model::TSoilElem* soilElem = *(elements.begin() + (id - 1));
        soilElem != nullptr && soilElem->GlobalID().AsOneBasedIndex() == static_cast<std::int32_t>(id))
      return soilElem;
  model::TSoilElem* soilElem =
      elements.Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<std::int32_t>(id)));
  if (soilElem == nullptr || id > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    throw runtime::EIndexOutOfBounds("Element id " + std::to_string(id) + " is not in the model");
  return soilElem;
}

bool TStepRangeQueries::FirstNodePlacesHold(std::span<const std::uint32_t> elementIds,
                                            std::span<const std::uint32_t> nodeCounts, std::size_t nodeSlots) const {
  return FFirstPlaces.NodeSlots <= nodeSlots && WalkedOverHolds(FFirstPlaces, elementIds, nodeCounts);
}

bool TStepRangeQueries::WalkFirstNodePlaces(const TValues& values, std::span<const std::uint32_t> elementIds,
                                            std::span<const std::uint32_t> nodeCounts, TStepRange& range) {
  FFirstPlaces = {};
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  const int listCount = elements.Count();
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
  const TElementsAhead ahead(elements, elementIds);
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
  // The room the last step's table left, else new room; filled on all
  // cores, each touching the new pages of its own part.
  TValues values = std::move(FSpareValues);
  FSpareValues = {};
  values.resize(slots);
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
    // An element with a node outside the values: each place gets its own,
    // its node's value where it has one.
    if (result.ByNode) {
      if (KeptAnswerHolds(result, elementIds, nodeCounts, 0)) return result.Kept.Range;
      const TStepRange range = WalkElementNodes(result, elementIds, nodeCounts, result.Values);
      KeepAnswer(result, elementIds, nodeCounts, 0, range);
      return range;
    }
  }
  if (result.Location != TStepRangeLocation::srlFullyContinuous) {
    if (KeptAnswerHolds(result, elementIds, nodeCounts, 0)) return result.Kept.Range;
    const TStepRange range = WalkElementNodes(result, elementIds, nodeCounts, {});
    KeepAnswer(result, elementIds, nodeCounts, 0, range);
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

TStepRange TStepRangeQueries::WalkElementNodes(const TResult& result, std::span<const std::uint32_t> elementIds,
                                               std::span<const std::uint32_t> nodeCounts, const TValues& nodeValues) {
  const model::TContourType contourType = result.ContourType;
  const bool smoothed = result.Location == TStepRangeLocation::srlPartiallyContinuous;
  const bool oneValuePerNode = HasOneValuePerNode(contourType);
  // The effective stresses come straight from their buffer.
  const TElementNodeStressReader stresses =
      oneValuePerNode ? TElementNodeStressReader() : FDataModel.ElementNodeValueReader(contourType, smoothed);
  const TElementsAhead ahead(FDataModel.SoilElementList(), elementIds);
  // Ties go to the first place of the walk: elements in the order given,
  // each in its own node order.
  return BlockwiseRange(kRangeBlock, "Element node range", elementIds.size(), [&](TRangeSearch& search, std::size_t i) {
    if (const model::TSoilElem* later = ahead(i + kRangePrefetch)) __builtin_prefetch(later);
    if (const model::TSoilElem* later = ahead(i + kRangePrefetch / 2)) __builtin_prefetch(later->Nodes().data());
    const std::uint32_t id = elementIds[i];
    model::TSoilElem* soilElem = ElementOfId(id);
    const auto& nodes = soilElem->Nodes();
    const std::size_t count = std::min<std::size_t>(nodeCounts[i], nodes.size());
    if (count == 0) return;
    constexpr std::size_t kLocalValues = 32;
    std::array<double, kLocalValues> local;
    std::vector<double> many;
    std::span<double> values(local.data(), nodes.size());
    if (nodes.size() > kLocalValues) {
      many.resize(nodes.size());
      values = many;
    }
    if (stresses.Ready() && stresses.ReadElement(*soilElem, values)) {
      for (std::size_t k = 0; k < count; ++k) search.Take(values[k], static_cast<std::uint64_t>(nodes[k]->ID()), id);
      return;
    }
    for (std::size_t k = 0; k < count; ++k) {
      model::TNode* node = nodes[k];
      const std::int32_t nodeID = node->ID();
      double value = kRangeNoValue;
      if (oneValuePerNode && static_cast<std::size_t>(nodeID) < nodeValues.size())
        value = nodeValues[static_cast<std::size_t>(nodeID)];
      else if (!stresses.Read(*soilElem, nodeID, value))
        value = FDataModel.GetSoilNodeContourTypeData(contourType, soilElem, node, 0, kRangeNoValue, smoothed);
      search.Take(value, static_cast<std::uint64_t>(nodeID), id);
    }
  });
}

TStepRange TStepRangeQueries::WalkStressPoints(const TResult& result, std::uint32_t stressPointsPerElement,
                                               std::span<const std::uint32_t> elementIds) {
  const model::TContourType contourType = result.ContourType;
  const auto dataSize = static_cast<std::size_t>(result.DataSize);
  const TElementsAhead ahead(FDataModel.SoilElementList(), elementIds);
  // A stress point without values has only missing ones; at a point with
  // several values a missing one ends that point's values.
  return BlockwiseRange(kRangeBlock, "Stress point range", elementIds.size(), [&](TRangeSearch& search, std::size_t i) {
    if (const model::TSoilElem* later = ahead(i + kRangePrefetch)) __builtin_prefetch(later);
    const std::uint32_t id = elementIds[i];
    model::TSoilElem* soilElem = ElementOfId(id);
    const std::uint32_t count =
        std::min(stressPointsPerElement, static_cast<std::uint32_t>(std::max(soilElem->NrStressPoints(), 0)));
    for (std::uint32_t k = 0; k < count; ++k) {
      model::TStressPoint* stressPoint = soilElem->GetStressPoint(static_cast<int>(k));
      if (stressPoint == nullptr) continue;
      const auto point = static_cast<std::uint64_t>(stressPoint->ID());
      if (dataSize == 1) {
        search.Take(FDataModel.GetSoilStressPointContourTypeData(contourType, soilElem, stressPoint, 0, kRangeNoValue),
                    point, id);
        continue;
      }
      const geometry::TVrkPointRec vector =
          FDataModel.GetSoilStressPointContourTypeVector(contourType, soilElem, stressPoint, 0, kRangeNoValue);
      const double components[3] = {vector.X, vector.Y, vector.Z};
      for (std::size_t c = 0; c < dataSize && std::isfinite(components[c]); ++c) search.Take(components[c], point, id);
    }
  });
}

TStepRange TStepRangeQueries::GetStressPointsMinMax(std::uint32_t resultIndex, std::uint32_t stressPointsPerElement,
                                                    std::span<const std::uint32_t> elementIds) {
  TResult& result = Result(resultIndex, true);
  if (result.Location != TStepRangeLocation::srlStressPoint)
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) + " does not lie at stress points");
  if (KeptAnswerHolds(result, elementIds, {}, stressPointsPerElement)) return result.Kept.Range;
  const TStepRange range = WalkStressPoints(result, stressPointsPerElement, elementIds);
  KeepAnswer(result, elementIds, {}, stressPointsPerElement, range);
  return range;
}

TStepRange TStepRangeQueries::GetMaterialPointsMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t>) {
  if (resultIndex >= FResults.size() || FResults[resultIndex].Location != TStepRangeLocation::srlMaterialPoint)
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) +
                                     " does not lie at material points");
  return {};
}

}  // namespace vrk::results
