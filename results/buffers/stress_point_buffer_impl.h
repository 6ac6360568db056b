#pragma once
// Template bodies of TStressPointBuffer; included by stress_point_buffer.h.

#include <algorithm>
#include <vector>

#include "model/mesh/cluster.h"
#include "results/buffers/buffer_tasks.h"
#include "runtime/task_controller.h"
#include "runtime/threaded_loop.h"

namespace vrk::results {

namespace buffer_detail {

constexpr double kSmallDet = 1e-10;

inline bool TakesPart(const model::TSoilElem& element, bool water) {
  if (element.IsFiltered() || !element.IsActive()) return false;
  return !(water && element.Cluster() != nullptr && element.Cluster()->IsDry());
}

}  // namespace buffer_detail

template <class V>
void TStressPointBuffer<V>::PrepareElementNodes(const model::TSoilElemList& soilElemList) {
  if (soilElemList.Count() == 0) {
    FExtrapolated = {};
    FNodesPerElement = 0;
    return;
  }
  const model::TSoilElem* first = soilElemList.Items(0);
  if (first == nullptr) throw runtime::EIndexOutOfBounds("the element list starts with an empty position");
  FNodesPerElement = static_cast<int>(first->Nodes().size());
  FExtrapolated.assign(CheckedCount(soilElemList.Count(), 1, 1), 0);
}

template <class V>
void TStressPointBuffer<V>::SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                                           const TSmoothOptions& options) {
  using namespace buffer_detail;
  FNodeSmoothInformation = &info;
  PrepareElementNodes(soilElemList);
  if (FElementNodeData.empty() && soilElemList.Count() > 0)
    FMatrix = model::CreateExtrapolationMatrix(soilElemList.Items(0)->SoilElemType());
  for (const model::TSoilElem* element : soilElemList) {
    if (element == nullptr) continue;
    const bool extrapolate = options.ExtrapolateUnfiltered ? !element->IsFiltered() : TakesPart(*element, options.Water);
    if (extrapolate) FExtrapolated[static_cast<std::size_t>(ElementKey(*element))] = 1;
  }

  const int nrOne = info.GetOneMaterialSize();
  const int nrTargets = nrOne + info.GetMultiMaterialSize();
  FSmoothOneMaterialValues.assign(static_cast<std::size_t>(nrOne), TValue::Zero());
  FSmoothMultiMaterialValues.assign(static_cast<std::size_t>(info.GetMultiMaterialSize()), TValue::Zero());
  FAvailable = true;
  const TSmoothGather& gather = info.GetSmoothGather(soilElemList, options.Water);
  constexpr int kLocalBits = TSmoothGather::kLocalBits;
  const bool stored = !FElementNodeData.empty();
  const std::size_t perElement = static_cast<std::size_t>(gather.StressPointsPerElement);

  auto smoothRange = [&](int first, int last) {
    for (int t = first; t <= last; ++t) {
      V sum = TValue::Zero();
      for (std::int32_t j = gather.Offsets[t]; j < gather.Offsets[t + 1]; ++j) {
        const std::uint32_t item = gather.Items[static_cast<std::size_t>(j)];
        const std::size_t pos = item >> kLocalBits;
        const int local = static_cast<int>(item & ((1u << kLocalBits) - 1));
        const V value = stored ? ElementNodeValue(*gather.Elements[pos], local)
                               : ExtrapolateFrom(&gather.StressPointIDs[pos * perElement], static_cast<int>(perElement), local);
        TValue::AddScaled(sum, gather.InvDet[pos], value);
      }
      const bool one = t < nrOne;
      const int index = one ? t : t - nrOne;
      const double full = one ? info.GetOneMaterialWeight(index) : info.GetMultiMaterialWeight(index);
      double weight = full;
      if (options.Water) weight = one ? info.GetWaterOneMaterialWeight(index) : info.GetWaterMultiMaterialWeight(index);
      // No weight left, or only the rounding residue of subtracting the
      // weights of dry elements: there is nothing to average.
      if (!(weight > 0.0) || weight <= 1e-12 * full) {
        sum = TValue::NaN();
      } else {
        TValue::Scale(sum, 1.0 / weight);
        if (options.ZeroSmall) TValue::ZeroSmall(sum);
      }
      (one ? FSmoothOneMaterialValues : FSmoothMultiMaterialValues)[static_cast<std::size_t>(index)] = sum;
    }
  };
  if (nrTargets > 0)
    runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Smoothing", runtime::TSimpleLoopProcReference(smoothRange),
                                                                nrTargets, MinItemsPerTask());
}

}  // namespace vrk::results
