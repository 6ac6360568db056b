#include "results/datamodel/step_range_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/definitions/contour_type_classes.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/task_controller.h"

namespace vrk::results {

namespace {

constexpr double kRangeNoValue = std::numeric_limits<double>::quiet_NaN();

// The running extremes: only a strictly smaller or larger value replaces
// one, so the first of equal values keeps it.
class TRangeSearch {
 public:
  void Take(double value, std::uint64_t point, std::uint64_t element) {
    if (!std::isfinite(value)) return;
    if (!FRange.Found) {
      FRange = {true, value, value, point, point, element, element};
      return;
    }
    if (value < FRange.Min) {
      FRange.Min = value;
      FRange.MinPointId = point;
      FRange.MinElementId = element;
    }
    if (value > FRange.Max) {
      FRange.Max = value;
      FRange.MaxPointId = point;
      FRange.MaxElementId = element;
    }
  }
  const TStepRange& Range() const { return FRange; }

 private:
  TStepRange FRange;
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
      if (dataSize != 1 || !model::IsNodeContourType(contourType)) return false;
      break;
    case TStepRangeLocation::srlPartiallyContinuous:
      if (dataSize != 1 || model::IsNodeContourType(contourType)) return false;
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
  FNodeOffsets.clear();
  FStressPointOffsets.clear();
  FNodeCounts.clear();
  FStressPointCounts.clear();
  FNodeValueCount = FStressPointValueCount = 0;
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
  std::int32_t highestID = 0;
  for (const model::TNode& node : nodes) highestID = std::max(highestID, node.ID());
  result.Values.assign(static_cast<std::size_t>(highestID) + 1, kRangeNoValue);
  const model::TContourType contourType = result.ContourType;
  auto read = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      model::TNode& node = nodes[i];
      if (node.ID() < 0) continue;
      result.Values[static_cast<std::size_t>(node.ID())] =
          FDataModel.GetSoilNodeContourTypeData(contourType, nullptr, &node, 0, kRangeNoValue, false);
    }
  };
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Node values", read, nodes.Count(), 1024);
}

void TStepRangeQueries::FillElements(TResult& result) {
  model::TSoilElemList& elements = FDataModel.SoilElementList();
  if (FNodeOffsets.empty()) {
    std::int32_t highestID = 0;
    for (const model::TSoilElem* soilElem : elements)
      if (soilElem != nullptr) highestID = std::max(highestID, soilElem->GlobalID().AsOneBasedIndex());
    FNodeOffsets.assign(static_cast<std::size_t>(highestID) + 1, -1);
    FStressPointOffsets.assign(static_cast<std::size_t>(highestID) + 1, -1);
    FNodeCounts.assign(static_cast<std::size_t>(highestID) + 1, 0);
    FStressPointCounts.assign(static_cast<std::size_t>(highestID) + 1, 0);
    FNodeValueCount = FStressPointValueCount = 0;
    for (const model::TSoilElem* soilElem : elements) {
      if (soilElem == nullptr || soilElem->GlobalID().AsOneBasedIndex() < 0) continue;
      const auto id = static_cast<std::size_t>(soilElem->GlobalID().AsOneBasedIndex());
      FNodeOffsets[id] = static_cast<std::int64_t>(FNodeValueCount);
      FStressPointOffsets[id] = static_cast<std::int64_t>(FStressPointValueCount);
      FNodeCounts[id] = static_cast<std::uint32_t>(soilElem->Nodes().size());
      FStressPointCounts[id] = static_cast<std::uint32_t>(std::max(soilElem->NrStressPoints(), 0));
      FNodeValueCount += soilElem->Nodes().size();
      FStressPointValueCount += static_cast<std::size_t>(std::max(soilElem->NrStressPoints(), 0));
    }
  }
  const bool atStressPoints = result.Location == TStepRangeLocation::srlStressPoint;
  const auto dataSize = static_cast<std::size_t>(result.DataSize);
  result.Values.assign(atStressPoints ? FStressPointValueCount * dataSize : FNodeValueCount, kRangeNoValue);
  const bool smoothed = result.Location == TStepRangeLocation::srlPartiallyContinuous;
  const model::TContourType contourType = result.ContourType;
  auto read = [&](int first, int last) {
    for (int e = first; e <= last; ++e) {
      model::TSoilElem* soilElem = elements.Items(e);
      if (soilElem == nullptr || soilElem->GlobalID().AsOneBasedIndex() < 0) continue;
      const auto id = static_cast<std::size_t>(soilElem->GlobalID().AsOneBasedIndex());
      if (!atStressPoints) {
        double* values = result.Values.data() + FNodeOffsets[id];
        for (model::TNode* node : soilElem->Nodes())
          *values++ = FDataModel.GetSoilNodeContourTypeData(contourType, soilElem, node, 0, kRangeNoValue, smoothed);
        continue;
      }
      double* values = result.Values.data() + static_cast<std::size_t>(FStressPointOffsets[id]) * dataSize;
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
  };
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Element values", read, elements.Count(), 256);
}

std::size_t TStepRangeQueries::ElementOffset(const TResult& result, std::uint32_t elementId) const {
  const std::vector<std::int64_t>& offsets =
      result.Location == TStepRangeLocation::srlStressPoint ? FStressPointOffsets : FNodeOffsets;
  if (elementId >= offsets.size() || offsets[elementId] < 0)
    throw runtime::EIndexOutOfBounds("Element id " + std::to_string(elementId) + " is not in the model");
  return static_cast<std::size_t>(offsets[elementId]);
}

TStepRange TStepRangeQueries::GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds) {
  const TResult& result = Result(resultIndex, false);
  TRangeSearch search;
  for (std::uint32_t id : nodeIds) {
    if (id >= result.Values.size() || FDataModel.Nodes().Get(static_cast<std::int32_t>(id)) == nullptr)
      throw runtime::EIndexOutOfBounds("Node id " + std::to_string(id) + " is not in the model");
    search.Take(result.Values[id], id, 0);
  }
  return search.Range();
}

TStepRange TStepRangeQueries::GetElementNodesMinMax(std::uint32_t resultIndex,
                                                    std::span<const std::uint32_t> elementIds,
                                                    std::span<const std::uint32_t> nodeCounts) {
  const TResult& result = Result(resultIndex, true);
  if (result.Location == TStepRangeLocation::srlStressPoint)
    throw runtime::EIndexOutOfBounds("Result index " + std::to_string(resultIndex) + " does not lie at nodes");
  if (nodeCounts.size() != elementIds.size())
    throw runtime::EIndexOutOfBounds("The node counts do not run parallel to the elements");
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  TRangeSearch search;
  if (result.Location != TStepRangeLocation::srlFullyContinuous) {
    // The values of an element lie together from its offset on: the walk
    // reads the kept arrays only and names the node of an extreme at the
    // end (the search keeps the value's position as its point).
    for (std::size_t i = 0; i < elementIds.size(); ++i) {
      const std::uint32_t id = elementIds[i];
      const std::size_t offset = ElementOffset(result, id);
      const std::size_t count = std::min<std::size_t>(nodeCounts[i], FNodeCounts[id]);
      for (std::size_t k = 0; k < count; ++k) search.Take(result.Values[offset + k], offset + k, id);
    }
    TStepRange range = search.Range();
    if (range.Found) {
      range.MinPointId = NodeIdAtValue(range.MinElementId, range.MinPointId);
      range.MaxPointId = NodeIdAtValue(range.MaxElementId, range.MaxPointId);
    }
    return range;
  }
  for (std::size_t i = 0; i < elementIds.size(); ++i) {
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
  }
  return search.Range();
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
  TRangeSearch search;
  // A stress point without values (none at its place) has only missing
  // ones, so the walk reads the kept arrays only and names the stress
  // point of an extreme at the end.
  for (std::uint32_t id : elementIds) {
    const std::size_t offset = ElementOffset(result, id) * dataSize;
    const std::uint32_t count = std::min(stressPointsPerElement, FStressPointCounts[id]);
    for (std::uint32_t k = 0; k < count; ++k) {
      const double* values = result.Values.data() + offset + static_cast<std::size_t>(k) * dataSize;
      for (std::size_t c = 0; c < dataSize && std::isfinite(values[c]); ++c) search.Take(values[c], k, id);
    }
  }
  TStepRange range = search.Range();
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
