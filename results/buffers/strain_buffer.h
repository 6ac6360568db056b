#pragma once
// TBufStrainData: the strains of the soil elements, which the kernel does not
// write: computed at every stress point from the node displacements of the
// step on the undeformed mesh, then extrapolated to element nodes and
// smoothed like the other stress-point buffers (TStressPointBuffer).
//
// Strains are engineering strains: Gxy = dux/dy + duy/dx and so on. In an
// axisymmetric 2D mesh Ezz is the hoop strain ux / r. Only the filtered flag
// excludes an element from the strain computation; the extrapolation takes
// the elements that are also active. No unit conversion: strains have no
// unit.

#include <cstdint>

#include "model/definitions/data_model_enums.h"
#include "results/buffers/stress_point_buffer.h"
#include "results/tensors/strain_rec.h"

namespace vrk::results {

class TBufNodeVectorData;

// What the strain computation takes of the project's general information.
struct TStrainGenInfo {
  model::TSoilElemType SoilElemType = model::set2DTriangle6Nodes;
  model::TAnalysisType AnalysisType = model::atPlaneStrain;
  int NrStressPointsPerElement = 0;
};

class TBufStrainData : public TStressPointBuffer<TStrainRec> {
 public:
  // Computes the strain at every stress point of the unfiltered elements
  // from the node array of "displacements", in parallel over elements;
  // nothing for an empty list. The stress-point array is sized to (element
  // count + 1) x NrStressPointsPerElement (kept when unchanged). A collapsed
  // (degenerated) wedge is computed with its coincident nodes 1e-7 apart
  // vertically, and keeps its previous strains when none or all of its
  // bottom corners coincide. A displacement or stress point outside its
  // array raises runtime::EIndexOutOfBounds.
  void CalculateStrains(const TBufNodeVectorData& displacements, const model::TSoilElemList& soilElemList,
                        const TStrainGenInfo& genInfo);
  const TStrainRec& StressPointStrain(std::int32_t stressPointID) const { return GetStressPointValue(stressPointID); }
  TStrainRec NodeStrain(std::int32_t nodeID, const model::TSoilElem& soilElem, bool smoothed) const {
    return NodeValue(nodeID, soilElem, smoothed);
  }
  void SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList) {
    TStressPointBuffer::SmoothNodeData(info, soilElemList, TSmoothOptions{});
  }

 private:
  using TStressPointBuffer::ConvertValues;
};

}  // namespace vrk::results
