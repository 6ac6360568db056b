#pragma once
// The stress-point result buffers of the soil results that the kernel
// writes: one scalar per stress point (TBufSPValueData), one vector per
// stress point (TBufSPVectorData), and one scalar that a loader gives either
// per stress point or per element node (TBufNodeSPValueData, the pore
// pressures). The common behaviour is TStressPointBuffer's
// (stress_point_buffer.h).

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "results/buffers/stress_point_buffer.h"

namespace vrk::results {

class TBufSPValueData : public TStressPointBuffer<double> {
 public:
  void SetValue(std::int32_t stressPointID, double value) { SetStressPointValue(stressPointID, value); }
  double StressPointValue(std::int32_t stressPointID) const { return GetStressPointValue(stressPointID); }
  // Extrapolates the elements that take part and smooths with the node
  // weights; smoothed results below 1e-10 in magnitude become 0.
  void SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    TStressPointBuffer::SmoothNodeData(info, soilElemList, TSmoothOptions{});
  }
  // The same without the elements of dry clusters, with the water weights,
  // and without zeroing small results.
  void SmoothNodeDataWater(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    TStressPointBuffer::SmoothNodeData(info, soilElemList, TSmoothOptions{true, false, false});
  }
};

class TBufSPVectorData : public TStressPointBuffer<geometry::TVrkPointRec> {
 public:
  void SetVector(std::int32_t stressPointID, double x, double y, double z) {
    SetStressPointValue(stressPointID, geometry::TVrkPointRec{x, y, z});
  }
  geometry::TVrkPointRec StressPointVector(std::int32_t stressPointID) const {
    return GetStressPointValue(stressPointID);
  }
  geometry::TVrkPointRec NodeVector(std::int32_t nodeID, const model::TSoilElem& soilElem, bool smoothed) const {
    return NodeValue(nodeID, soilElem, smoothed);
  }
  geometry::TVrkPointRec GetElementNodeVector(std::int32_t nodeID, const model::TSoilElem& soilElem) const {
    return GetElementNodeValue(nodeID, soilElem);
  }
  geometry::TVrkPointRec GetSmoothedNodeVector(std::int32_t nodeID, const model::TSoilElem& soilElem) const {
    return GetSmoothedNodeValue(nodeID, soilElem);
  }
  // A smoothed vector shorter than 1e-10 becomes the zero vector.
  void SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    TStressPointBuffer::SmoothNodeData(info, soilElemList, TSmoothOptions{});
  }
  void SmoothNodeDataWater(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    TStressPointBuffer::SmoothNodeData(info, soilElemList, TSmoothOptions{true, false, false});
  }
};

// A scalar given by the loader per stress point or per element node. The
// smoothing first completes the missing side: element-node values from the
// stress points (every unfiltered element, inactive ones included) or
// stress-point values from the element nodes by the shape functions. Small
// smoothed results are kept.
class TBufNodeSPValueData : public TStressPointBuffer<double> {
 public:
  // Sizes the stress-point array to nrStressPoints + 1 and the element-node
  // array to nrNodeValues entries; nothing when the stress-point array
  // already has that size. The element-node array takes memory only when
  // the first element-node value is set: most steps give pore pressures at
  // the stress points, and then those slots are never used.
  void PrepareFilling(int nrStressPoints, int nrNodeValues);
  void SetStressPointValue(std::int32_t stressPointID, double value) {
    TStressPointBuffer::SetStressPointValue(stressPointID, value);
  }
  // Stores entry (GlobalID x node count + nodeIndex); outside the array
  // raises runtime::EIndexOutOfBounds.
  void SetNodeValue(const model::TSoilElem& soilElem, int nodeIndex, double value);
  double StressPointValue(std::int32_t stressPointID) const { return GetStressPointValue(stressPointID); }

  bool HasValueInNodes() const { return FHasValueInNodes; }
  void SetHasValueInNodes(bool value) { FHasValueInNodes = value; }
  bool HasValueInStressPoints() const { return FHasValueInStressPoints; }
  void SetHasValueInStressPoints(bool value) { FHasValueInStressPoints = value; }

  void SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    Smooth(info, soilElemList, false);
  }
  void SmoothNodeDataWater(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    Smooth(info, soilElemList, true);
  }
  // SmoothNodeData of several buffers in one pass (the pore pressures of a
  // step); the bits are those of smoothing them one by one.
  static void SmoothNodeData(std::span<TBufNodeSPValueData* const> buffers, const TNodeSmoothInformation& info,
                             const model::TSoilElemList& soilElemList);
  // SmoothRemainingNodes of several buffers, in one pass where they allow it.
  static void SmoothRemainingNodes(std::span<TBufNodeSPValueData* const> buffers) {
    std::vector<TStressPointBuffer*> base(buffers.begin(), buffers.end());
    TStressPointBuffer::SmoothRemainingNodes(base);
  }
  using TStressPointBuffer::SmoothRemainingNodes;
  // Stress-point values from the element-node values, in parallel over the
  // elements (every unfiltered element).
  void InterpolateToStressPoints(const model::TSoilElemList& soilElemList);
  void Clear() {
    TStressPointBuffer::Clear();
    FElementNodeSlots = 0;
    FHasValueInNodes = false;
    FHasValueInStressPoints = false;
  }

 private:
  void Smooth(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList, bool water);
  void FillMissingValues(const model::TSoilElemList& soilElemList);
  // Gives the element-node array its prepared size (zeros) when it has none.
  void AllocateElementNodeData();
  std::size_t FElementNodeSlots = 0;
  bool FHasValueInNodes = false;
  bool FHasValueInStressPoints = false;
};

}  // namespace vrk::results
