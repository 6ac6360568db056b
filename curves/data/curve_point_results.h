#pragma once
// The results of a set of curve points over a set of steps for one
// quantity, taken from the curve data of the project: the command language
// turns them into named values objects and reduces them with its
// operations ("mean", "max", ...).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/definitions/contour_type.h"

namespace vrk::objectmodel {
class TVrkObjectManager;
}
namespace vrk::commands {
class TOperation;
class TVrkValues;
}  // namespace vrk::commands

namespace vrk::curves {

class TCurveDataContainer;
class TCurvePoint;
class TDataForCurves;

class TCurvePointResults {
 public:
  explicit TCurvePointResults(objectmodel::TVrkObjectManager* objectManager) : FObjectManager(objectManager) {}
  void AddStepResult(std::int32_t step, double value) { FStepResults.emplace_back(step, value); }
  const std::vector<std::pair<std::int32_t, double>>& StepResults() const { return FStepResults; }
  // A values object of the project's values list holding the values in the
  // order added; sets HasNaNResults when one of them is NaN.
  commands::TVrkValues* CreateVrkValues();
  // The first value of the operation applied to the values; NaN when the
  // operation gives none.
  double ReduceResult(const commands::TOperation& operation) const;
  bool HasNaNResults() const { return FNaNResults; }

 private:
  objectmodel::TVrkObjectManager* FObjectManager;
  std::vector<std::pair<std::int32_t, double>> FStepResults;
  bool FNaNResults = false;
};

class TCurvePointSetResults {
 public:
  explicit TCurvePointSetResults(model::TContourType contourType) : FContourType(contourType) {}
  void AddCurvePointResults(TCurvePoint* point, std::unique_ptr<TCurvePointResults> results);
  const std::vector<std::pair<TCurvePoint*, std::unique_ptr<TCurvePointResults>>>& Results() const {
    return FCurvePointSetResults;
  }
  std::vector<double> CreateReducedResultsList(const commands::TOperation& operation) const;
  // One values object per point, named "<quantity code>_<point name>"
  // (made unique).
  std::vector<commands::TVrkValues*> CreateVrkValuesList() const;
  model::TContourType ContourType() const { return FContourType; }

 private:
  model::TContourType FContourType;
  std::vector<std::pair<TCurvePoint*, std::unique_ptr<TCurvePointResults>>> FCurvePointSetResults;
};

// The value of the quantity at each point for each step (NaN where the
// curve data have none).
std::unique_ptr<TCurvePointSetResults> CreateCurveResults(TDataForCurves& dataForCurves,
                                                          const std::vector<TCurvePoint*>& points,
                                                          const std::vector<std::int32_t>& steps,
                                                          model::TContourType contourType);
// The same with each point's values from the container's curve data of the
// point's origin, prepared first as for a chart of the point (the points
// chosen after the calculation are mined from the saved steps); a point of
// an origin without data raises ECurvesError.
std::unique_ptr<TCurvePointSetResults> CreateCurveResults(const TCurveDataContainer& container,
                                                          const std::vector<TCurvePoint*>& points,
                                                          const std::vector<std::int32_t>& steps,
                                                          model::TContourType contourType);

}  // namespace vrk::curves
