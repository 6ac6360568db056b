/*
 * Routes every request to one of two point sources, chosen by whether a curve's data come from
 * before or after the calculation. Presence queries and curve generation both go through
 * GetDataForCurves, which turns an unusable origin into an exception. The source before the
 * calculation may be null, so the counts and lists test for it; the other is checked once in the
 * constructor and then used without a test.
 */
#include "curves/data/curve_data_container.h"

#include "curves/curves_errors.h"
#include "curves/data/curve.h"
#include "runtime/format.h"

namespace vrk::curves {

TCurveDataContainer::TCurveDataContainer(std::unique_ptr<TDataForCurves> cxxData,
                                         std::unique_ptr<TDataForCurves> outputData)
    : FCXXData(std::move(cxxData)), FOutputData(std::move(outputData)) {
  if (!FOutputData) throw ECurvesError("A curve data container needs the source of the points after the calculation");
}

TCurveDataContainer::~TCurveDataContainer() {
  FOutputData.reset();
  FCXXData.reset();
}

TDataForCurves& TCurveDataContainer::GetDataForCurves(model::TCurvePointCalcOrigin origin) const {
  if (origin == model::cpcoPreCalc && FCXXData) return *FCXXData;
  if (origin == model::cpcoPostCalc) return *FOutputData;
  throw ECurvesError(runtime::FormatDot("Invalid TCurvePointCalcOrigin: %d", {static_cast<int>(origin)}));
}

bool TCurveDataContainer::DataPresent(model::TCurvePointCalcOrigin origin, const model::TNodeStressPoint* point,
                                      model::TContourType contourType, std::int32_t stateParameterIndex,
                                      TProjectDataType projectDataType) const {
  // A query for the origin before the calculation raises when that source is absent; it does not
  // answer false.
  TDataForCurves& data = GetDataForCurves(origin);
  // With a point the project data type is ignored; without one the contour type and parameter
  // index are.
  if (point != nullptr) return data.CurvesData().GetResultDataPresent(*point, contourType, stateParameterIndex);
  return data.GetProjectDataPresent(projectDataType);
}

void TCurveDataContainer::Generate(TGraph& graph, TCurve& curve) const {
  GetDataForCurves(CurveDataOriginToCalcOrigin(curve.DataOrigin)).Generate(graph, curve);
}

model::TNodeStressPointList* TCurveDataContainer::CurvePointsPreCalc() const {
  return FCXXData ? &FCXXData->NodeStressPoints() : nullptr;
}

model::TNodeStressPointList* TCurveDataContainer::CurvePointsPostCalc() const {
  return &FOutputData->NodeStressPoints();
}

int TCurveDataContainer::NodeCount() const {
  // The two lists are simply added, so a point chosen in both counts twice.
  return (FCXXData ? FCXXData->NodeStressPoints().GetNrNodes() : 0) + FOutputData->NodeStressPoints().GetNrNodes();
}

int TCurveDataContainer::StressPointCount() const {
  return (FCXXData ? FCXXData->NodeStressPoints().GetNrStressPoints() : 0) +
         FOutputData->NodeStressPoints().GetNrStressPoints();
}

int TCurveDataContainer::MaterialPointCount() const { return FOutputData->NodeStressPoints().GetNrMaterialPoints(); }

int TCurveDataContainer::StructureNodeCount() const { return FOutputData->NodeStressPoints().GetNrStructureNodes(); }

// The pointers are borrowed from the lists, so they must not be kept longer than the list entries.
std::vector<const model::TNodeStressPoint*> TCurveDataContainer::CurvePoints() const {
  std::vector<const model::TNodeStressPoint*> points;
  if (FCXXData)
    for (const auto& point : FCXXData->NodeStressPoints()) points.push_back(point.get());
  for (const auto& point : FOutputData->NodeStressPoints()) points.push_back(point.get());
  return points;
}

}  // namespace vrk::curves
