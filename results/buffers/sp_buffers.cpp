/*
 * Holds values that arrive either at stress points or at element nodes, and brings the second kind
 * to the stress points before smoothing. Preparation sizes the stress-point array and only notes
 * how many element-node entries may be needed; that array is created on first use. Both smoothing
 * entries first fill in what is missing and then hand over to the base class.
 */
#include "results/buffers/sp_buffers.h"

#include <string>

#include "runtime/task_controller.h"

namespace vrk::results {

void TBufNodeSPValueData::PrepareFilling(int nrStressPoints, int nrNodeValues) {
  const std::size_t size = CheckedCount(nrStressPoints, 1, 1);
  if (FStressPointBuffer.size() == size) return;
  // A new array in memory that reads as zero (the loader's stores on all
  // cores make its pages); one that has values keeps them.
  if (FStressPointBuffer.empty())
    FStressPointBuffer = decltype(FStressPointBuffer)(size);
  else
    FStressPointBuffer.resize(size, 0.0);
  // Reached only when the stress-point size changes; old element-node values are dropped here, and
  // the noted count sizes their next array.
  FElementNodeSlots = CheckedCount(nrNodeValues, 1, 0);
  FElementNodeData = decltype(FElementNodeData)();
}

void TBufNodeSPValueData::AllocateElementNodeData() {
  if (FElementNodeData.empty() && FElementNodeSlots > 0) FElementNodeData.resize(FElementNodeSlots, 0.0);
}

void TBufNodeSPValueData::SetNodeValue(const model::TSoilElem& soilElem, int nodeIndex, double value) {
  AllocateElementNodeData();
  // The one-based ID is the row number, so row 0 stays unused: node index 3 of element 2 with 15
  // nodes lands at 2 x 15 + 3 = 33. The product is formed in 64 bits so that it cannot overflow an
  // int.
  const long long at =
      static_cast<long long>(soilElem.GlobalID().AsOneBasedIndex()) * static_cast<long long>(soilElem.Nodes().size()) +
      nodeIndex;
  // A negative index needs its own test, since the sum could still fall inside the row of the
  // element before.
  if (nodeIndex < 0 || at < 0 || static_cast<std::size_t>(at) >= FElementNodeData.size())
    throw runtime::EIndexOutOfBounds("element-node entry " + std::to_string(at) + " out of range");
  FElementNodeData[static_cast<std::size_t>(at)] = value;
}

void TBufNodeSPValueData::InterpolateToStressPoints(const model::TSoilElemList& soilElemList) {
  const int count = soilElemList.Count();
  if (count == 0) return;
  AllocateElementNodeData();
  // The first element gives the node count, stress-point count and shape functions for the whole
  // list, so position 0 must be filled and the elements must share one type.
  const model::TSoilElem& first = *soilElemList.Items(0);
  const int nodesPerElement = static_cast<int>(first.Nodes().size());
  FStressPointBuffer.resize(CheckedCount(count, first.NrStressPoints(), 1), 0.0);
  const model::TVrkShapeFunctions& shapeFunctions = model::TVrkShapeFunctions::Of(first.SoilElemType());
  auto range = [&](int firstPos, int lastPos) {
    for (int pos = firstPos; pos <= lastPos; ++pos) {
      const model::TSoilElem* element = soilElemList.Items(pos);
      // Stress points of skipped elements keep the value they had, or 0 where the resize just
      // added them.
      if (element == nullptr || element->IsFiltered()) continue;
      const std::size_t base = static_cast<std::size_t>(element->GlobalID().AsOneBasedIndex()) * nodesPerElement;
      if (base + nodesPerElement > FElementNodeData.size())
        throw runtime::EIndexOutOfBounds("element " + std::to_string(element->GlobalID().AsOneBasedIndex()) +
                                         " has no element-node values");
      for (int k = 0; k < element->NrStressPoints(); ++k) {
        const model::TShapeArray& row = shapeFunctions.GetStressPointShapeFunction(k + 1);
        double value = 0.0;
        // Skipping near-zero weights also keeps an infinite or NaN node value from spoiling points
        // it does not contribute to.
        for (int i = 0; i < nodesPerElement && i < model::kMaxShapeNodes; ++i)
          if (!(std::fabs(row[i]) < 1e-10)) value += row[i] * FElementNodeData[base + i];
        const model::TStressPoint* sp = element->GetStressPoint(k);
        if (sp == nullptr) throw runtime::EIndexOutOfBounds("missing stress point of an element");
        FStressPointBuffer[SPIndex(sp->ID())] = value;
      }
    }
  };
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Interpolating", runtime::TSimpleLoopProcReference(range),
                                                             count, buffer_detail::MinItemsPerTask());
}

// Acts only when exactly one kind of value is present; with both or neither, the arrays stay as
// they are.
void TBufNodeSPValueData::FillMissingValues(const model::TSoilElemList& soilElemList) {
  if (FHasValueInStressPoints && !FHasValueInNodes) {
    // Element-node values follow from the stress points on demand.
    FElementNodeData = decltype(FElementNodeData)();
  } else if (FHasValueInNodes && !FHasValueInStressPoints) {
    InterpolateToStressPoints(soilElemList);
  }
}

void TBufNodeSPValueData::Smooth(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                                 bool water) {
  FillMissingValues(soilElemList);
  TStressPointBuffer::SmoothNodeData(info, soilElemList, TSmoothOptions{water, false, true});
}

void TBufNodeSPValueData::SmoothNodeData(std::span<TBufNodeSPValueData* const> buffers,
                                         const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
  std::vector<TStressPointBuffer*> base;
  for (TBufNodeSPValueData* buffer : buffers) {
    // Every buffer is filled in before the one joint call, which then smooths them together.
    buffer->FillMissingValues(soilElemList);
    base.push_back(buffer);
  }
  TStressPointBuffer::SmoothNodeData(base, info, soilElemList, TSmoothOptions{false, false, true});
}

}  // namespace vrk::results
