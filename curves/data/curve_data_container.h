#pragma once
// TCurveDataContainer: the two curve sources of one opened project, the
// points chosen before the calculation (CXXData, may be absent) and those
// chosen after it (OutputData), with the counts of their points and the
// dispatch of presence queries and curve generation by origin. The curves
// manager owns it; it owns both sources.

#include <memory>
#include <string>
#include <vector>

#include "curves/data/data_for_curves.h"

namespace vrk::curves {

class TCurve;
class TGraph;

class TCurveDataContainer {
 public:
  TCurveDataContainer(std::unique_ptr<TDataForCurves> cxxData, std::unique_ptr<TDataForCurves> outputData);
  ~TCurveDataContainer();

  TDataForCurves* CXXData() const { return FCXXData.get(); }
  TDataForCurves& OutputData() const { return *FOutputData; }
  // Raises ECurvesError "Invalid TCurvePointCalcOrigin: %d" for another
  // value, and for the pre-calculation origin without its source.
  TDataForCurves& GetDataForCurves(model::TCurvePointCalcOrigin origin) const;
  // With a point: whether the origin's source holds the quantity for it;
  // without: whether it holds the project data.
  bool DataPresent(model::TCurvePointCalcOrigin origin, const model::TNodeStressPoint* point,
                   model::TContourType contourType, std::int32_t stateParameterIndex,
                   TProjectDataType projectDataType) const;
  void Generate(TGraph& graph, TCurve& curve) const;
  bool HasCXXData() const { return FCXXData != nullptr; }
  int NodeCount() const;
  int StressPointCount() const;
  int MaterialPointCount() const;
  int StructureNodeCount() const;
  // No node or stress point in either list (material points not counted).
  bool IsEmpty() const { return NodeCount() + StressPointCount() == 0; }
  model::TNodeStressPointList* CurvePointsPreCalc() const;
  model::TNodeStressPointList* CurvePointsPostCalc() const;
  // Every curve point, the pre-calculation ones first.
  std::vector<const model::TNodeStressPoint*> CurvePoints() const;

  bool External = false;
  std::string ProjectDir;

 private:
  std::unique_ptr<TDataForCurves> FCXXData;
  std::unique_ptr<TDataForCurves> FOutputData;
};

}  // namespace vrk::curves
