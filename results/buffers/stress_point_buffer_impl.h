#pragma once
// Template bodies of TStressPointBuffer; included by stress_point_buffer.h.

#include <algorithm>
#include <array>
#include <span>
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
    FExtrapolated = decltype(FExtrapolated)();
    FNodesPerElement = 0;
    return;
  }
  const model::TSoilElem* first = soilElemList.Items(0);
  if (first == nullptr) throw runtime::EIndexOutOfBounds("the element list starts with an empty position");
  FNodesPerElement = static_cast<int>(first->Nodes().size());
  FExtrapolated.assign(CheckedCount(soilElemList.Count(), 1, 1), 0);
}

template <class V>
void TStressPointBuffer<V>::PrepareSmoothing(const TNodeSmoothInformation& info,
                                             const model::TSoilElemList& soilElemList, const TSmoothOptions& options) {
  using namespace buffer_detail;
  FNodeSmoothInformation = &info;
  PrepareElementNodes(soilElemList);
  if (FElementNodeData.empty() && soilElemList.Count() > 0)
    FMatrix = model::CreateExtrapolationMatrix(soilElemList.Items(0)->SoilElemType());
  for (const model::TSoilElem* element : soilElemList) {
    if (element == nullptr) continue;
    const bool extrapolate =
        options.ExtrapolateUnfiltered ? !element->IsFiltered() : TakesPart(*element, options.Water);
    if (extrapolate) FExtrapolated[static_cast<std::size_t>(ElementKey(*element))] = 1;
  }
  FSmoothOneMaterialValues.assign(static_cast<std::size_t>(info.GetOneMaterialSize()), TValue::Zero());
  FSmoothMultiMaterialValues.assign(static_cast<std::size_t>(info.GetMultiMaterialSize()), TValue::Zero());
  FAvailable = true;
}

template <class V>
void TStressPointBuffer<V>::SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                                           const TSmoothOptions& options) {
  TStressPointBuffer* self = this;
  SmoothNodeData(std::span<TStressPointBuffer* const>(&self, 1), info, soilElemList, options);
}

template <class V>
void TStressPointBuffer<V>::SmoothNodeData(std::span<TStressPointBuffer* const> buffers,
                                           const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                                           const TSmoothOptions& options) {
  using namespace buffer_detail;
  for (TStressPointBuffer* buffer : buffers) buffer->PrepareSmoothing(info, soilElemList, options);
  const int nrOne = info.GetOneMaterialSize();
  const int nrTargets = nrOne + info.GetMultiMaterialSize();
  const TSmoothGather& gather = info.GetSmoothGather(soilElemList, options.Water);
  constexpr int kLocalBits = TSmoothGather::kLocalBits;
  constexpr std::size_t kFused = 8;
  const std::size_t perElement = static_cast<std::size_t>(gather.StressPointsPerElement);

  for (std::size_t from = 0; from < buffers.size(); from += kFused) {
    const std::size_t nrFused = std::min(kFused, buffers.size() - from);
    TStressPointBuffer* const* fused = &buffers[from];
    auto smoothRange = [&](int first, int last) {
      std::array<V, kFused> sums;
      for (int t = first; t <= last; ++t) {
        for (std::size_t b = 0; b < nrFused; ++b) sums[b] = TValue::Zero();
        for (std::int32_t j = gather.Offsets[t]; j < gather.Offsets[t + 1]; ++j) {
          const std::uint32_t item = gather.Items[static_cast<std::size_t>(j)];
          const std::size_t pos = item >> kLocalBits;
          const int local = static_cast<int>(item & ((1u << kLocalBits) - 1));
          const std::int32_t* ids = &gather.StressPointIDs[pos * perElement];
          const double invDet = gather.InvDet[pos];
          for (std::size_t b = 0; b < nrFused; ++b) {
            const TStressPointBuffer& buffer = *fused[b];
            const V value = buffer.FElementNodeData.empty()
                                ? buffer.ExtrapolateFrom(ids, static_cast<int>(perElement), local)
                                : buffer.ElementNodeValue(*gather.Elements[pos], local);
            TValue::AddScaled(sums[b], invDet, value);
          }
        }
        const bool one = t < nrOne;
        const int index = one ? t : t - nrOne;
        const double full = one ? info.GetOneMaterialWeight(index) : info.GetMultiMaterialWeight(index);
        double weight = full;
        if (options.Water)
          weight = one ? info.GetWaterOneMaterialWeight(index) : info.GetWaterMultiMaterialWeight(index);
        // No weight left, or only the rounding residue of subtracting the
        // weights of dry elements: there is nothing to average.
        const bool empty = !(weight > 0.0) || weight <= 1e-12 * full;
        for (std::size_t b = 0; b < nrFused; ++b) {
          V sum = sums[b];
          if (empty) {
            sum = TValue::NaN();
          } else {
            TValue::Scale(sum, 1.0 / weight);
            if (options.ZeroSmall) TValue::ZeroSmall(sum);
          }
          TStressPointBuffer& buffer = *fused[b];
          (one ? buffer.FSmoothOneMaterialValues : buffer.FSmoothMultiMaterialValues)[static_cast<std::size_t>(index)] =
              sum;
        }
      }
    };
    if (nrTargets > 0)
      runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
          "Smoothing", runtime::TSimpleLoopProcReference(smoothRange), nrTargets, MinItemsPerTask());
  }
}

}  // namespace vrk::results
