#pragma once
// TBufStressData: the effective stress tensor at every stress point of the
// soil elements, extrapolated to the element nodes and smoothed into node
// values (the common behaviour is TStressPointBuffer's). Smoothed components
// of magnitude below 1e-10 become 0; there is no water variant.

#include <cstdint>

#include "results/buffers/stress_point_buffer.h"
#include "results/tensors/stress_rec.h"

namespace vrk::results {

class TBufStressData : public TStressPointBuffer<TStressRec> {
 public:
  void SetStress(std::int32_t stressPointID, double sxx, double syy, double szz, double sxy, double syz, double szx) {
    SetStressPointValue(stressPointID, TStressRec(sxx, syy, szz, sxy, syz, szx));
  }
  const TStressRec& StressPointStress(std::int32_t stressPointID) const { return GetStressPointValue(stressPointID); }
  TStressRec NodeStress(std::int32_t nodeID, const model::TSoilElem& soilElem, bool smoothed) const {
    return NodeValue(nodeID, soilElem, smoothed);
  }
  void SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    TStressPointBuffer::SmoothNodeData(info, soilElemList, TSmoothOptions{});
  }
};

}  // namespace vrk::results
