#pragma once
// TStructureResults: the structure results of an opened project for the
// structure plot builders (IStructureResults), answered by its data model:
// node, stress-point and in-structure values with the requested smoothing,
// the model's result filter at its default settings, the strength of the
// structure materials, the soil of embedded piles and interfaces, the foot
// forces of pile chains, fixities and linked interfaces. The data model is
// borrowed and must outlive this object; queries read it and never raise
// (a failing value query answers NaN).

#include <memory>

#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"
#include "visualization/structure_results.h"

namespace vrk::visualization {

class TStructureResults : public IStructureResults {
 public:
  explicit TStructureResults(results::TDataModel& dataModel);
  ~TStructureResults() override;

  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node, std::int32_t smoothingType) override;
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           const model::TStructure& structure, const model::TNode& node,
                                                           bool smoothed) override;
  double GetStructureStressPointContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                const model::TStressPoint& stressPoint) override;
  double GetStructureContourTypeDataAt(model::TContourType contourType, const model::TStructure& structure, double xi,
                                       double eta, double zeta, std::int32_t smoothingType) override;
  double GetStructureContourTypeData(model::TContourType contourType, const model::TStructure& structure) override;
  bool IsResultFiltered(model::TContourType contourType, const model::TStructure& structure) override;
  TStructureStrength GetStructureStrength(const model::TStructure& structure) override;
  bool IsSoilMaterialElastic(const model::TStructure& structure) override;
  bool IsInElasticSoil(const model::TStructure& structure) override;
  bool HasFootForces() override;
  double GetFootForceN(std::int32_t chainNo) override;
  double GetFootForceS(std::int32_t chainNo) override;
  double GetFootForceT(std::int32_t chainNo) override;
  std::int32_t GetFootForceNodeID(std::int32_t chainNo) override;
  std::string UnitSymbol(model::TUnitType unitType) override;
  const TStructureNodeLists& NodeLists() override;
  std::pair<const model::TStructure*, const model::TStructure*> GetLinkedInterfaces(
      const model::TStructure& structure) override;

 private:
  results::TDataModel& FDataModel;
  std::unique_ptr<results::TResultFilter> FResultFilter;
  TStructureNodeLists FNodeLists;
};

}  // namespace vrk::visualization
