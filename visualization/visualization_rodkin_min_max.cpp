#include "visualization/visualization_rodkin_min_max.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

namespace {

std::int32_t CheckedRangeId(std::uint64_t id, const char* what) {
  if (id > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw runtime::ERangeError(std::string("The results library returned ") + what + " " + std::to_string(id) +
                               ", beyond the 32-bit range");
  return static_cast<std::int32_t>(id);
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseNotUnsigned(std::int64_t value, const char* what) {
  throw runtime::ERangeError(std::string(what) + " " + std::to_string(value) + " is outside the unsigned range");
}

// Asked for every element of the range's selection: the test inline, the
// message out of the way.
inline std::uint32_t CheckedUnsigned(std::int64_t value, const char* what) {
  if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) [[unlikely]]
    RaiseNotUnsigned(value, what);
  return static_cast<std::uint32_t>(value);
}

}  // namespace

TRodkinMinMaxCalculator::TRodkinMinMaxCalculator(IModel3DResults& results, model::TNodeList& nodes,
                                                 const IEntityVisibility* visibility, TDisplayManager& displayManager,
                                                 bool is3D)
    : FResults(results), FNodes(nodes), FVisibility(visibility), FDisplayManager(displayManager), FIs3D(is3D) {}

IResultRangeLibrary& TRodkinMinMaxCalculator::Library() const {
  IResultRangeLibrary* library = FResults.RangeLibrary();
  if (library == nullptr) throw EVisualizationError("The step's results are not held by the results library");
  return *library;
}

void TRodkinMinMaxCalculator::ResetMinMax() {
  FMinValue = 1e100;
  FMaxValue = -1e100;
  FMinPointId = FMaxPointId = FMinElementId = FMaxElementId = -1;
  FMinPointType = FMaxPointType = TMeshPointType::mptNode;
}

void TRodkinMinMaxCalculator::CollectRelevantNodes() {
  FRelevantNodes.clear();
  for (const model::TNode& node : FNodes)
    if (node.IsSoilNode() && !node.SoilMiddleNode()) FRelevantNodes.push_back(CheckedUnsigned(node.ID(), "Node id"));
}

void TRodkinMinMaxCalculator::CollectRelevantElements(model::TContourType contourType) {
  FRelevantFEMSoilElements.clear();
  FNodeCountPerRelevantFEMElement.clear();
  FRelevantMPMClusters.clear();
  // A large model is looked at in blocks on all cores. Each block writes
  // what it selects into its own stretch of the kept scratch arrays, and
  // the stretches are joined in list order, so the selection is the same
  // as one walk's and nothing is allocated once the model was seen.
  const model::TSoilElemList& elements = FResults.SoilElements();
  const int count = elements.Count();
  model::TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
  constexpr int kBlock = 1024;
  // Elements are objects of their own: waiting for one at a time from
  // memory bounds this walk, so the next ones are asked for ahead. The
  // fields read here (ID, node count, flags, cluster) lie in bytes 32..55
  // of an element, not in the line it starts in: the line or two they lie
  // in are asked for, and no other (a large mesh's walk is bound by how
  // many lines come from memory).
  constexpr int kPrefetch = 16;
  auto prefetch = [items](int i) {
    const char* bytes = reinterpret_cast<const char*>(items[i]);
    if (bytes == nullptr) return;
    __builtin_prefetch(bytes + 32);
    __builtin_prefetch(bytes + 55);
  };
  // The activity of a list that keeps it by position is read there, not
  // through each element.
  const std::span<const bool> activity = elements.Activity();
  const bool activityByPosition = activity.size() == static_cast<std::size_t>(count);
  const int blockCount = (count + kBlock - 1) / kBlock;
  if (FScratchCapacity < static_cast<std::size_t>(count)) {
    FScratchCapacity = static_cast<std::size_t>(count);
    FScratchClusters = std::make_unique_for_overwrite<std::uint32_t[]>(FScratchCapacity);
  }
  // Growing writes nothing new (the room of an earlier selection keeps
  // what it held, overwritten by the blocks).
  FScratchElements.resize(static_cast<std::size_t>(count));
  FScratchNodeCounts.resize(static_cast<std::size_t>(count));
  FScratchBlocks.assign(static_cast<std::size_t>(blockCount), {});
  // The elements of a cluster come one after the other: where the filter
  // answers per cluster, it is asked once for each run of them.
  const bool perCluster = FResults.IsResultFilteredPerCluster(contourType);
  // The visibility asked here is recorded for the caller's passes, which
  // then spare a look-up per element.
  const bool record = FVisibilityRecord.size() == static_cast<std::size_t>(count) && count > 0;
  std::uint8_t* recorded = record ? FVisibilityRecord.data() : nullptr;
  runtime::ExecuteClaimedBlocks("Range elements", blockCount, [&](int b) {
    const model::TCluster* lastCluster = nullptr;
    bool lastFiltered = false;
    auto filtered = [&](const model::TSoilElem& soilElem) {
      if (lastCluster == nullptr || soilElem.Cluster() != lastCluster) {
        lastFiltered = FResults.IsResultFiltered(contourType, soilElem);
        lastCluster = soilElem.Cluster();
      }
      return lastFiltered;
    };
    // Counted here and stored once: neighbouring blocks' entries share
    // cache lines.
    TSelectionBlock block;
    const int first = b * kBlock;
    const int last = std::min(count, first + kBlock);
    std::uint32_t* selected = FScratchElements.data() + first;
    std::uint32_t* nodeCounts = FScratchNodeCounts.data() + first;
    std::uint32_t* clusters = FScratchClusters.get() + first;
    for (int i = first; i < last; ++i) {
      if (i + kPrefetch < count) prefetch(i + kPrefetch);
      const model::TSoilElem* soilElem = items[i];
      if (soilElem == nullptr || soilElem->IsFiltered()) {
        if (record) recorded[i] = kVisibilityNotAsked;
        continue;
      }
      if (!(activityByPosition ? activity[static_cast<std::size_t>(i)] : soilElem->IsActive())) {
        if (record) recorded[i] = kInactive;
        continue;
      }
      const bool visible = FVisibility == nullptr || FVisibility->IsVisible(*soilElem);
      if (record) recorded[i] = visible ? kVisible : kHidden;
      if (!visible) continue;
      if (perCluster ? filtered(*soilElem) : FResults.IsResultFiltered(contourType, *soilElem)) continue;
      if (soilElem->IsMPM()) {
        clusters[block.Clusters++] = CheckedUnsigned(soilElem->ClusterID(), "Cluster id");
        continue;
      }
      selected[block.Elements] = CheckedUnsigned(soilElem->GlobalID().AsOneBasedIndex(), "Element id");
      nodeCounts[block.Elements++] = CheckedUnsigned(static_cast<std::int64_t>(soilElem->Nodes().size()), "Node count");
      if (block.StressPoints == 0) block.StressPoints = soilElem->NrStressPoints();
    }
    FScratchBlocks[static_cast<std::size_t>(b)] = block;
  });
  if (record) FVisibilityRecorded = true;
  // The blocks' stretches are joined on all cores too, each block copying
  // its own to where the blocks before it end.
  std::vector<std::size_t> starts(static_cast<std::size_t>(blockCount));
  std::size_t total = 0;
  for (int b = 0; b < blockCount; ++b) {
    const TSelectionBlock& block = FScratchBlocks[static_cast<std::size_t>(b)];
    starts[static_cast<std::size_t>(b)] = total;
    total += static_cast<std::size_t>(block.Elements);
    const std::uint32_t* clusters = FScratchClusters.get() + static_cast<std::ptrdiff_t>(b) * kBlock;
    FRelevantMPMClusters.insert(clusters, clusters + block.Clusters);
    if (FStressPointCountPerElement == 0 && block.StressPoints != 0)
      FStressPointCountPerElement = CheckedUnsigned(block.StressPoints, "Stress-point count");
  }
  // Every element selected (the usual view of a step): the stretches
  // join up already.
  if (total == static_cast<std::size_t>(count)) {
    std::swap(FRelevantFEMSoilElements, FScratchElements);
    std::swap(FNodeCountPerRelevantFEMElement, FScratchNodeCounts);
    return;
  }
  FRelevantFEMSoilElements.resize(total);
  FNodeCountPerRelevantFEMElement.resize(total);
  runtime::ExecuteClaimedBlocks("Range elements", blockCount, [&](int b) {
    const TSelectionBlock& block = FScratchBlocks[static_cast<std::size_t>(b)];
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(b) * kBlock;
    const auto to = static_cast<std::ptrdiff_t>(starts[static_cast<std::size_t>(b)]);
    std::copy_n(FScratchElements.begin() + first, block.Elements, FRelevantFEMSoilElements.begin() + to);
    std::copy_n(FScratchNodeCounts.begin() + first, block.Elements, FNodeCountPerRelevantFEMElement.begin() + to);
  });
}

void TRodkinMinMaxCalculator::MergeMinMax(const TRangeAnswer& answer, bool withElements, TMeshPointType pointType) {
  if (!answer.Found) return;
  if (answer.Min < FMinValue) {
    FMinValue = answer.Min;
    FMinPointId = CheckedRangeId(answer.MinPointId, "point id");
    FMinElementId = withElements ? CheckedRangeId(answer.MinElementId, "element id") : -1;
    FMinPointType = pointType;
  }
  if (answer.Max > FMaxValue) {
    FMaxValue = answer.Max;
    FMaxPointId = CheckedRangeId(answer.MaxPointId, "point id");
    FMaxElementId = withElements ? CheckedRangeId(answer.MaxElementId, "element id") : -1;
    FMaxPointType = pointType;
  }
}

void TRodkinMinMaxCalculator::AddNodeMinMax(model::TContourType contourType) {
  std::uint32_t index = 0;
  if (FRelevantNodes.empty() || !Library().GetResultIndex(contourType, 1, TRangeResultKind::rrkFullyContinuous, index))
    return;
  MergeMinMax(Library().GetNodesMinMax(index, FRelevantNodes), false, TMeshPointType::mptNode);
}

void TRodkinMinMaxCalculator::AddElementNodeMinMax(model::TContourType contourType) {
  if (FRelevantFEMSoilElements.empty()) return;
  IResultRangeLibrary& library = Library();
  std::uint32_t index = 0;
  bool found = false;
  if (FDisplayManager.UseSmoothing())
    found = library.GetResultIndex(contourType, 1, TRangeResultKind::rrkFullyContinuous, index) ||
            library.GetResultIndex(contourType, 1, TRangeResultKind::rrkPartiallyContinuous, index);
  // Without smoothing, or when only unsmoothed results exist, the element
  // node values themselves.
  if (!found) found = library.GetResultIndex(contourType, 1, TRangeResultKind::rrkDiscontinuous, index);
  if (!found) return;
  MergeMinMax(library.GetElementNodesMinMax(index, FRelevantFEMSoilElements, FNodeCountPerRelevantFEMElement), true,
              TMeshPointType::mptNode);
}

void TRodkinMinMaxCalculator::AddMaterialPointMinMax(model::TContourType contourType, int dataSize) {
  std::uint32_t index = 0;
  if (FRelevantMPMClusters.empty() ||
      !Library().GetResultIndex(contourType, dataSize, TRangeResultKind::rrkMaterialPoint, index))
    return;
  const std::vector<std::uint32_t> clusters(FRelevantMPMClusters.begin(), FRelevantMPMClusters.end());
  MergeMinMax(Library().GetMaterialPointsMinMax(index, clusters), true, TMeshPointType::mptMaterial);
}

void TRodkinMinMaxCalculator::AddStressPointMinMax(model::TContourType contourType, int dataSize) {
  std::uint32_t index = 0;
  if (FRelevantFEMSoilElements.empty() ||
      !Library().GetResultIndex(contourType, dataSize, TRangeResultKind::rrkStressPoint, index))
    return;
  MergeMinMax(Library().GetStressPointsMinMax(index, FStressPointCountPerElement, FRelevantFEMSoilElements), true,
              TMeshPointType::mptStress);
}

void TRodkinMinMaxCalculator::PublishMinMax() {
  FDisplayManager.SetMinMaxValues(FMinValue, FMaxValue, FMinPointId, FMaxPointId, FMinElementId, FMaxElementId,
                                  FMinPointType, FMaxPointType);
}

void TRodkinMinMaxCalculator::CalculateMinMaxDeformedMesh() {
  ResetMinMax();
  // The extremes of what the view draws: the nodes of the elements of the
  // step's active clusters that are shown.
  CollectRelevantElements(model::ctUtot);
  CollectNodesOfRelevantElements();
  AddNodeMinMax(model::ctUtot);
  AddMaterialPointMinMax(model::ctUtot, 1);
  PublishMinMax();
}

void TRodkinMinMaxCalculator::CollectNodesOfRelevantElements() {
  const model::TSoilElemList& elements = FResults.SoilElements();
  // Every element drawn (the usual view of a step): every soil node.
  if (FRelevantFEMSoilElements.size() == static_cast<std::size_t>(elements.Count()) && FRelevantMPMClusters.empty()) {
    CollectRelevantNodes();
    return;
  }
  std::int32_t highest = 0;
  for (const model::TNode& node : FNodes) highest = std::max(highest, node.ID());
  std::vector<std::atomic<std::uint8_t>> met(static_cast<std::size_t>(highest) + 1);
  constexpr std::size_t kBlock = 4096;
  const std::size_t count = FRelevantFEMSoilElements.size();
  runtime::ExecuteClaimedBlocks("Range nodes", static_cast<int>((count + kBlock - 1) / kBlock), [&](int b) {
    for (std::size_t i = static_cast<std::size_t>(b) * kBlock; i < std::min(count, (b + 1) * kBlock); ++i) {
      const model::TSoilElem* soilElem = elements.Get(
          model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<std::int32_t>(FRelevantFEMSoilElements[i])));
      if (soilElem == nullptr) continue;
      for (const model::TNode* node : soilElem->Nodes())
        if (node->ID() >= 0 && node->ID() <= highest)
          met[static_cast<std::size_t>(node->ID())].store(1, std::memory_order_relaxed);
    }
  });
  FRelevantNodes.clear();
  for (const model::TNode& node : FNodes)
    if (node.IsSoilNode() && !node.SoilMiddleNode() && node.ID() >= 0 &&
        met[static_cast<std::size_t>(node.ID())].load(std::memory_order_relaxed) != 0)
      FRelevantNodes.push_back(CheckedUnsigned(node.ID(), "Node id"));
}

void TRodkinMinMaxCalculator::CalculateMinMaxConnectivityPlot() {
  ResetMinMax();
  CollectRelevantNodes();
  AddNodeMinMax(model::ctCUtot);
  FDisplayManager.SetMinMaxValues(FMinValue, FMaxValue, -1, -1, -1, -1, TMeshPointType::mptNode,
                                  TMeshPointType::mptNode);
}

void TRodkinMinMaxCalculator::CalculateMinMaxSoilNodes(model::TContourType contourType) {
  ResetMinMax();
  CollectRelevantElements(contourType);
  AddElementNodeMinMax(contourType);
  AddMaterialPointMinMax(contourType, 1);
  PublishMinMax();
}

void TRodkinMinMaxCalculator::CalculateMinMaxSoilStressPoints(model::TContourType contourType) {
  ResetMinMax();
  CollectRelevantElements(contourType);
  AddStressPointMinMax(contourType, 1);
  AddMaterialPointMinMax(contourType, 1);
  PublishMinMax();
}

void TRodkinMinMaxCalculator::CalculateMinMaxPrincipalDirections(model::TContourType contourType) {
  ResetMinMax();
  CollectRelevantElements(contourType);
  const int dataSize = FIs3D ? 3 : 2;
  AddStressPointMinMax(contourType, dataSize);
  AddMaterialPointMinMax(contourType, dataSize);
  PublishMinMax();
}

void TRodkinMinMaxCalculator::CalculateMinMaxSoil(model::TContourType contourType) {
  ResetMinMax();
  CollectRelevantElements(contourType);
  throw EVisualizationError("CalculateMinMaxSoil is not implemented for rodkin kernel.");
}

}  // namespace vrk::visualization
