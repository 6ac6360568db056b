#include "visualization/visualization_rodkin_min_max.h"

#include <algorithm>
#include <limits>
#include <string>

#include "model/mesh/node.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "runtime/task_controller.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

namespace {

std::int32_t CheckedRangeId(std::uint64_t id, const char* what) {
  if (id > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw runtime::ERangeError(std::string("The results library returned ") + what + " " + std::to_string(id) +
                               ", beyond the 32-bit range");
  return static_cast<std::int32_t>(id);
}

std::uint32_t CheckedUnsigned(std::int64_t value, const char* what) {
  if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
    throw runtime::ERangeError(std::string(what) + " " + std::to_string(value) + " is outside the unsigned range");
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
  // A large model is looked at in blocks on all cores; the blocks are
  // joined in list order, so the selection is the same as one walk's.
  const model::TSoilElemList& elements = FResults.SoilElements();
  struct TRelevantBlock {
    std::vector<std::uint32_t> Elements;
    std::vector<std::uint32_t> NodeCounts;
    std::set<std::uint32_t> Clusters;
    // The stress-point count of the block's first relevant element that
    // has stress points; 0 for none.
    std::int64_t StressPoints = 0;
  };
  constexpr int kBlock = 8192;
  const int blockCount = (elements.Count() + kBlock - 1) / kBlock;
  std::vector<TRelevantBlock> blocks(static_cast<std::size_t>(blockCount));
  auto run = [&](int firstBlock, int lastBlock) {
    for (int b = firstBlock; b <= lastBlock; ++b) {
      TRelevantBlock& block = blocks[static_cast<std::size_t>(b)];
      for (int i = b * kBlock; i < std::min(elements.Count(), (b + 1) * kBlock); ++i) {
        const model::TSoilElem* soilElem = elements.Items(i);
        if (soilElem == nullptr || soilElem->IsFiltered() || !soilElem->IsActive()) continue;
        if (FVisibility != nullptr && !FVisibility->IsVisible(*soilElem)) continue;
        if (FResults.IsResultFiltered(contourType, *soilElem)) continue;
        if (soilElem->IsMPM()) {
          block.Clusters.insert(CheckedUnsigned(soilElem->ClusterID(), "Cluster id"));
          continue;
        }
        block.Elements.push_back(CheckedUnsigned(soilElem->GlobalID().AsOneBasedIndex(), "Element id"));
        block.NodeCounts.push_back(CheckedUnsigned(static_cast<std::int64_t>(soilElem->Nodes().size()), "Node count"));
        if (block.StressPoints == 0) block.StressPoints = soilElem->NrStressPoints();
      }
    }
  };
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Range elements", run, blockCount, 1);
  for (const TRelevantBlock& block : blocks) {
    FRelevantFEMSoilElements.insert(FRelevantFEMSoilElements.end(), block.Elements.begin(), block.Elements.end());
    FNodeCountPerRelevantFEMElement.insert(FNodeCountPerRelevantFEMElement.end(), block.NodeCounts.begin(),
                                           block.NodeCounts.end());
    FRelevantMPMClusters.insert(block.Clusters.begin(), block.Clusters.end());
    if (FStressPointCountPerElement == 0 && block.StressPoints != 0)
      FStressPointCountPerElement = CheckedUnsigned(block.StressPoints, "Stress-point count");
  }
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
  CollectRelevantNodes();
  AddNodeMinMax(model::ctUtot);
  CollectRelevantElements(model::ctUtot);
  AddMaterialPointMinMax(model::ctUtot, 1);
  PublishMinMax();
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
