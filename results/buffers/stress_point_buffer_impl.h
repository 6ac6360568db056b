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
constexpr int kLocalBits = 4;  // local node indices 0 .. 15

inline bool TakesPart(const model::TSoilElem& element, bool water) {
  if (element.IsFiltered() || !element.IsActive()) return false;
  return !(water && element.Cluster() != nullptr && element.Cluster()->IsDry());
}

// For every smoothed entry (one-material entries first, then the
// multi-material ones) the element-node items that add to it, in element
// list order: the order in which a single pass over the elements would add
// them. Lives only during one smoothing.
struct TSmoothGather {
  std::vector<std::int32_t> Offsets;
  std::vector<std::uint32_t> Items;  // element position << kLocalBits | local node
  std::vector<double> InvDet;        // per element position
  std::vector<const model::TSoilElem*> Elements;
};

inline TSmoothGather BuildSmoothGather(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                                       bool water) {
  TSmoothGather gather;
  const int count = soilElemList.Count();
  if (count >= (1 << (31 - kLocalBits))) throw runtime::EMathError("too many elements to smooth");
  const int nrOne = info.GetOneMaterialSize();
  const int nrTargets = nrOne + info.GetMultiMaterialSize();
  gather.Elements.assign(soilElemList.begin(), soilElemList.end());
  gather.InvDet.assign(static_cast<std::size_t>(count), 0.0);
  gather.Offsets.assign(static_cast<std::size_t>(nrTargets) + 1, 0);
  std::vector<std::int32_t> targets;
  std::vector<std::uint32_t> items;
  targets.reserve(static_cast<std::size_t>(count) * 10);
  items.reserve(static_cast<std::size_t>(count) * 10);
  for (int pos = 0; pos < count; ++pos) {
    const model::TSoilElem* element = gather.Elements[static_cast<std::size_t>(pos)];
    if (element == nullptr || !TakesPart(*element, water) || !(element->Det() > kSmallDet)) continue;
    gather.InvDet[static_cast<std::size_t>(pos)] = 1.0 / element->Det();
    const auto& nodes = element->Nodes();
    for (std::size_t i = 0; i < nodes.size() && i < 16; ++i) {
      if (nodes[i] == nullptr) continue;
      TNodeSmoothType type;
      int index;
      info.GetNodeSmoothTypeAndIndex(nodes[i]->ID(), *element, type, index);
      if (type == nstOneMaterial) {
      } else if (type == nstMultiMaterial) {
        index += nrOne;
      } else {
        continue;
      }
      targets.push_back(index);
      items.push_back(static_cast<std::uint32_t>(pos) << kLocalBits | static_cast<std::uint32_t>(i));
      ++gather.Offsets[static_cast<std::size_t>(index) + 1];
    }
  }
  for (int t = 0; t < nrTargets; ++t) gather.Offsets[t + 1] += gather.Offsets[t];
  gather.Items.resize(items.size());
  std::vector<std::int32_t> cursor(gather.Offsets.begin(), gather.Offsets.end() - 1);
  for (std::size_t j = 0; j < items.size(); ++j)
    gather.Items[static_cast<std::size_t>(cursor[static_cast<std::size_t>(targets[j])]++)] = items[j];
  return gather;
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
  const TSmoothGather gather = BuildSmoothGather(info, soilElemList, options.Water);

  auto smoothRange = [&](int first, int last) {
    for (int t = first; t <= last; ++t) {
      V sum = TValue::Zero();
      for (std::int32_t j = gather.Offsets[t]; j < gather.Offsets[t + 1]; ++j) {
        const std::uint32_t item = gather.Items[static_cast<std::size_t>(j)];
        const std::size_t pos = item >> kLocalBits;
        const int local = static_cast<int>(item & ((1u << kLocalBits) - 1));
        TValue::AddScaled(sum, gather.InvDet[pos], ElementNodeValue(*gather.Elements[pos], local));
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
