/*
 * Keeps several state parameters per stress point in one flat array and turns them into node
 * values in two steps. Filling has to come first: sizing the stress-point array fixes the
 * parameter count that every index calculation here uses. Smoothing then extrapolates each
 * unfiltered element's stress points to its own nodes, and averages those element-node values into
 * one-material and multi-material entries. Node queries read these stored arrays only, so a value
 * set after a smoothing reaches the nodes with the next one.
 */
#include "results/buffers/state_param_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/no_value.h"
#include "runtime/errors.h"

namespace vrk::results {

namespace {}

// The index comes in as a 64-bit number, so a product of ID and parameter count is tested before
// it can wrap.
std::size_t TBufSPStateParamData::At(const std::vector<double>& array, long long index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= array.size())
    throw runtime::EIndexOutOfBounds("state parameter entry " + std::to_string(index) + " out of range");
  return static_cast<std::size_t>(index);
}

void TBufSPStateParamData::PrepareStressPointFilling(int nrStressPoints, int maxNrStateParam) {
  // The extra row lets one-based stress-point IDs index directly. With 100 stress points and 3
  // parameters the size is 303, and parameter 2 of point 100 lies in the last entry, 302.
  const long long size = (static_cast<long long>(nrStressPoints) + 1) * maxNrStateParam;
  if (nrStressPoints < 0 || maxNrStateParam < 0 || size > 0x7fffffffLL)
    throw runtime::EMathError("state parameter buffer of " + std::to_string(nrStressPoints) + " x " +
                              std::to_string(maxNrStateParam) + " overflows");
  // Values keep their flat position here, so earlier ones still belong to the same stress point
  // only while the parameter count stays the same.
  FStressPointBuffer.resize(static_cast<std::size_t>(size), 0.0);
  FMaxNrStateParam = maxNrStateParam;
}

void TBufSPStateParamData::SetValue(std::int32_t stressPointID, int stateParam, double value) {
  // The parameter needs its own test, because the flat index alone could land in a neighbour: with
  // 3 parameters, point 5 with parameter 3 gives 18, which is parameter 0 of point 6. Passing an
  // empty array makes At raise for whatever index it gets.
  if (stateParam < 0 || stateParam >= FMaxNrStateParam) At({}, stateParam);
  FStressPointBuffer[At(FStressPointBuffer, static_cast<long long>(stressPointID) * FMaxNrStateParam + stateParam)] =
      value;
}

double TBufSPStateParamData::StressPointValue(std::int32_t stressPointID, int stateParam) const {
  if (stateParam < 0 || stateParam >= FMaxNrStateParam) At({}, stateParam);
  return FStressPointBuffer[At(FStressPointBuffer,
                               static_cast<long long>(stressPointID) * FMaxNrStateParam + stateParam)];
}

void TBufSPStateParamData::SmoothNodeData(const TNodeSmoothInformation& info,
                                          const model::TSoilElemList& soilElemList) {
  // A filled array also means that the parameter count is at least 1, which the division in the
  // normalising step relies on.
  if (FStressPointBuffer.empty()) return;
  FNodeSmoothInformation = &info;
  const int p = FMaxNrStateParam;
  if (soilElemList.Count() == 0) {
    // Without elements the array is released, so HasExtrapolatedData turns false and node queries
    // give NaN.
    FExtrapolatedNodeData = decltype(FExtrapolatedNodeData)();
  } else {
    const model::TSoilElem& first = *soilElemList.Items(0);
    // The first element sets the node count and the matrix for the whole list, so the elements
    // must share one type.
    FNodesPerElement = static_cast<int>(first.Nodes().size());
    const long long size = (static_cast<long long>(soilElemList.Count()) + 1) * FNodesPerElement * p;
    if (size > 0x7fffffffLL) throw runtime::EMathError("state parameter element-node array overflows");
    FExtrapolatedNodeData.resize(static_cast<std::size_t>(size), 0.0);
    const model::TExtrapolationMatrix matrix = model::CreateExtrapolationMatrix(first.SoilElemType());
    for (const model::TSoilElem* e : soilElemList) {
      if (e == nullptr || e->IsFiltered()) continue;
      for (int i = 0; i < static_cast<int>(e->Nodes().size()) && i < model::kExtrapolationRows; ++i) {
        const long long base = (static_cast<long long>(e->GlobalID().AsOneBasedIndex()) * FNodesPerElement + i) * p;
        // The sums below add to what is stored, so results of an earlier smoothing must be wiped
        // first. This pass also checks the range of entries that the additions then write
        // unchecked.
        for (int q = 0; q < p; ++q) FExtrapolatedNodeData[At(FExtrapolatedNodeData, base + q)] = 0.0;
        for (int k = 0; k < e->NrStressPoints() && k < model::kMaxStressPoints; ++k) {
          const double c = matrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
          // Skipping comes before the lookup, so a missing stress point raises only when its
          // coefficient counts.
          if (std::fabs(c) < 1e-10) continue;
          const model::TStressPoint* sp = e->GetStressPoint(k);
          if (sp == nullptr) throw runtime::EIndexOutOfBounds("missing stress point of an element");
          for (int q = 0; q < p; ++q)
            FExtrapolatedNodeData[static_cast<std::size_t>(base + q)] +=
                c * FStressPointBuffer[At(FStressPointBuffer, static_cast<long long>(sp->ID()) * p + q)];
        }
      }
    }
  }
  FSmoothOneMaterialValues.assign(static_cast<std::size_t>(info.GetOneMaterialSize()) * p, 0.0);
  FSmoothMultiMaterialValues.assign(static_cast<std::size_t>(info.GetMultiMaterialSize()) * p, 0.0);
  for (const model::TSoilElem* e : soilElemList) {
    // Inactive elements have element-node values by now but add nothing to the averages. The
    // negated comparison also drops an element whose Det is NaN.
    if (e == nullptr || e->IsFiltered() || !e->IsActive() || !(e->Det() > 1e-10)) continue;
    // Elements with a smaller Det weigh more. Values 10 and 40 with Det 2 and 4 add 5 and 10; over
    // an entry weight of 0.75 the average is 20.
    const double weight = 1.0 / e->Det();
    const auto& nodes = e->Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i] == nullptr) continue;
      TNodeSmoothType type;
      int index;
      info.GetNodeSmoothTypeAndIndex(nodes[i]->ID(), *e, type, index);
      // Other node types have no smoothed entry; GetSmoothedNodeValue falls back to the
      // element-node value for them.
      if (type != nstOneMaterial && type != nstMultiMaterial) continue;
      std::vector<double>& target = type == nstOneMaterial ? FSmoothOneMaterialValues : FSmoothMultiMaterialValues;
      const std::size_t base = (static_cast<std::size_t>(e->GlobalID().AsOneBasedIndex()) * FNodesPerElement + i) *
                               static_cast<std::size_t>(p);
      for (int q = 0; q < p; ++q)
        target[static_cast<std::size_t>(index) * p + q] += weight * FExtrapolatedNodeData[base + q];
    }
  }
  auto normalise = [&](std::vector<double>& values, bool one) {
    for (std::size_t j = 0; j < values.size(); ++j) {
      // Every parameter of an entry shares one weight, so the position is reduced to its entry:
      // with 3 parameters, position 7 belongs to entry 2.
      const int index = static_cast<int>(j / static_cast<std::size_t>(p));
      const double weight = one ? info.GetOneMaterialWeight(index) : info.GetMultiMaterialWeight(index);
      values[j] = weight > 0.0 ? (1.0 / weight) * values[j] : kNaN;
    }
  };
  normalise(FSmoothOneMaterialValues, true);
  normalise(FSmoothMultiMaterialValues, false);
}

double TBufSPStateParamData::GetElementNodeValue(std::int32_t nodeID, int stateParam,
                                                 const model::TSoilElem& soilElem) const {
  // A parameter out of range gives NaN here, whereas StressPointValue raises for it.
  if (!HasExtrapolatedData() || stateParam < 0 || stateParam >= FMaxNrStateParam) return kNaN;
  const int local = soilElem.GetNodeIndex(nodeID);
  if (local < 0) return kNaN;
  const long long at =
      (static_cast<long long>(soilElem.GlobalID().AsOneBasedIndex()) * FNodesPerElement + local) * FMaxNrStateParam +
      stateParam;
  return FExtrapolatedNodeData[At(FExtrapolatedNodeData, at)];
}

double TBufSPStateParamData::GetSmoothedNodeValue(std::int32_t nodeID, int stateParam,
                                                  const model::TSoilElem& soilElem) const {
  // Extrapolated data exists only after a smoothing has stored the information pointer, so this
  // test also guards the dereference below.
  if (!HasExtrapolatedData() || stateParam < 0 || stateParam >= FMaxNrStateParam) return kNaN;
  TNodeSmoothType type;
  int index;
  FNodeSmoothInformation->GetNodeSmoothTypeAndIndex(nodeID, soilElem, type, index);
  const long long at = static_cast<long long>(index) * FMaxNrStateParam + stateParam;
  if (type == nstOneMaterial) return FSmoothOneMaterialValues[At(FSmoothOneMaterialValues, at)];
  if (type == nstMultiMaterial) return FSmoothMultiMaterialValues[At(FSmoothMultiMaterialValues, at)];
  return GetElementNodeValue(nodeID, stateParam, soilElem);
}

void TBufSPStateParamData::ConvertValues(double factor) {
  // The tolerance works out at 1e-12 for every finite factor: 1 + 5e-13 changes nothing, 1.001
  // scales.
  if (std::fabs(factor - 1.0) <= std::max(1e-12 * std::min(std::fabs(factor), 1.0), 1e-12)) return;
  // Extrapolation and averaging are linear, so scaling all four arrays keeps node values in step
  // with the stress points without smoothing again.
  for (auto* array :
       {&FStressPointBuffer, &FExtrapolatedNodeData, &FSmoothOneMaterialValues, &FSmoothMultiMaterialValues})
    for (double& v : *array) v *= factor;
}

// The parameter count stays set, but with empty arrays SetValue raises until the buffer is
// prepared again.
void TBufSPStateParamData::Clear() {
  FStressPointBuffer = decltype(FStressPointBuffer)();
  FExtrapolatedNodeData = decltype(FExtrapolatedNodeData)();
  FSmoothOneMaterialValues = decltype(FSmoothOneMaterialValues)();
  FSmoothMultiMaterialValues = decltype(FSmoothMultiMaterialValues)();
}

}  // namespace vrk::results
