// The data model's structure groups and its smoothing of structure forces.
#include <span>

#include "results/datamodel/data_model.h"
#include "results/datamodel/structure_stress_smoother.h"

namespace vrk::results {

namespace {

std::span<model::TStructure* const> AllOf(const model::TStructureList& list) { return {list.begin(), list.end()}; }

// Groups from the groupings of another strategy must not stay behind on
// the structures once their lists are gone.
void ForgetGroups(const model::TStructureList& list) {
  for (model::TStructure* structure : list) {
    structure->SetSmallGroup(nullptr);
    structure->SetLargeGroup(nullptr);
    structure->SetCurvedGroup(nullptr);
  }
}

}  // namespace

void TDataModel::InitializeStructureData() {
  PostProcessStructures();
  FillStructureTypeList();
  BuildStructureGroups();
}

void TDataModel::BuildStructureGroups() {
  if (FCallType == model::TCallType::CurveResults) return;
  const std::unique_ptr<TSmoothingStrategy> strategy = CreateSmoothingStrategy(FContinuousNodePairs, false);
  ForgetGroups(FStructureList);
  BuildSmallAndLargeStructureGroups(*strategy, AllOf(FStructureList), FIs3D, FSmallLargeStructureGroupList);
  BuildCurvedStructureGroups(*strategy, AllOf(FStructureList), FIs3D, FCurvedStructureGroupList);
}

void TDataModel::SmoothStructureStresses() {
  const std::unique_ptr<TSmoothingStrategy> normal = CreateSmoothingStrategy(FContinuousNodePairs, false);
  TStructureStressSmoother(
      *normal, FSmallLargeStructureGroupList, FCurvedStructureGroupList,
      [](model::TStructure& s) -> model::TStructureForcesList& { return s.SmoothedForces(); }, FSoilElementList)
      .Execute();

  const std::unique_ptr<TSmoothingStrategy> forced = CreateSmoothingStrategy(FContinuousNodePairs, true);
  TStructureGroupList smallLarge, curved;
  BuildSmallAndLargeStructureGroups(*forced, AllOf(FStructureList), FIs3D, smallLarge);
  BuildCurvedStructureGroups(*forced, AllOf(FStructureList), FIs3D, curved);
  TStructureStressSmoother(
      *forced, smallLarge, curved,
      [](model::TStructure& s) -> model::TStructureForcesList& { return s.SmoothedForcesIgnoringDiscontinuities(); },
      FSoilElementList)
      .Execute();
  // The structures point into the temporary groups now.
  BuildStructureGroups();
  if (FCallType == model::TCallType::CurveResults) ForgetGroups(FStructureList);
}

}  // namespace vrk::results
