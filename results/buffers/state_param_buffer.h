#pragma once
// TBufSPStateParamData: a fixed number of state parameters per stress point
// of the soil elements, extrapolated to element nodes (every unfiltered
// element, inactive ones included) and smoothed per parameter with the node
// weights. Unlike the other stress-point buffers it stores its element-node
// values: state parameters are loaded for few steps, and small smoothed
// values are kept.
//
// Value p of stress point s at s x MaxNrStateParam + p. A node value before
// the first smoothing, through an element without the node, or at a node of
// zero weight is NaN. Filling, smoothing, conversion and clearing run in one
// thread; reading is lock-free afterwards. The smoothing information and the
// element list must outlive the reading.

#include <cstdint>
#include <vector>

#include "model/mesh/shape_functions.h"
#include "results/buffers/node_smooth_information.h"

namespace vrk::model {
class TSoilElem;
class TSoilElemList;
}  // namespace vrk::model

namespace vrk::results {

class TBufSPStateParamData {
 public:
  // Sizes the stress-point array to (nrStressPoints + 1) x maxNrStateParam
  // (existing values kept) and sets the parameter count. A negative or
  // overflowing size raises runtime::EMathError.
  void PrepareStressPointFilling(int nrStressPoints, int maxNrStateParam);
  int MaxNrStateParam() const { return FMaxNrStateParam; }
  // An ID or parameter outside the array raises runtime::EIndexOutOfBounds.
  void SetValue(std::int32_t stressPointID, int stateParam, double value);
  double StressPointValue(std::int32_t stressPointID, int stateParam) const;

  // Nothing at all when no stress-point values were filled.
  void SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList);
  bool HasExtrapolatedData() const { return !FExtrapolatedNodeData.empty(); }

  double NodeValue(std::int32_t nodeID, int stateParam, const model::TSoilElem& soilElem, bool smoothed) const {
    return smoothed ? GetSmoothedNodeValue(nodeID, stateParam, soilElem)
                    : GetElementNodeValue(nodeID, stateParam, soilElem);
  }
  double GetElementNodeValue(std::int32_t nodeID, int stateParam, const model::TSoilElem& soilElem) const;
  double GetSmoothedNodeValue(std::int32_t nodeID, int stateParam, const model::TSoilElem& soilElem) const;

  // Nothing when "factor" is 1 within the default tolerance.
  void ConvertValues(double factor);
  void Clear();

 private:
  std::size_t At(const std::vector<double>& array, long long index) const;

  int FMaxNrStateParam = 0;
  int FNodesPerElement = 0;
  std::vector<double> FStressPointBuffer;
  std::vector<double> FExtrapolatedNodeData;
  std::vector<double> FSmoothOneMaterialValues;
  std::vector<double> FSmoothMultiMaterialValues;
  const TNodeSmoothInformation* FNodeSmoothInformation = nullptr;
};

}  // namespace vrk::results
