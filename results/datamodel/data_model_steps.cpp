#include "results/datamodel/data_model_steps.h"

#include <string>

#include "runtime/errors.h"

namespace vrk::results {

namespace {

using S = TDataModelStep;
using model::TCallType;

bool IsOneOf(TCallType callType, std::initializer_list<int> codes) {
  for (int code : codes)
    if (CallTypeCode(callType) == code) return true;
  return false;
}

[[noreturn]] void RaiseUnexpected(TCallType callType) {
  throw runtime::ERuntimeError("Unexpected CallType: " + std::to_string(CallTypeCode(callType)));
}

TDataModelSteps ResultsLoaded3D(TCallType callType) {
  switch (CallTypeCode(callType)) {
    case 1:
      return {S::InitializeStructureData,
              S::InitializeSoilAdjacencies,
              S::TestCurvedSoil,
              S::CalculateClusterCenterPoints,
              S::DetermineAllMagnitudeExtents,
              S::InitializeActiveLoadsCounters,
              S::DetermineSoilModelTypes,
              S::FixGroutMaterials};
    case 2:
      return {S::InitializeStructureData,      S::InitializeSoilAdjacencies, S::TestCurvedSoil,
              S::CalculateClusterCenterPoints, S::DetermineSoilModelTypes,   S::FixGroutMaterials};
    case 3:
    case 4:
    case 5:
    case 11: {
      const bool results = IsOneOf(callType, {5, 11});
      TDataModelSteps steps{S::InitializeStructureData,       S::FixWaterLoadsWithFixities,
                            S::InitializeSoilAdjacencies,     S::TestCurvedSoil,
                            S::CalculateClusterCenterPoints,  S::FixInterfaceMat,
                            S::FillStressPointsAndNodesGroup, S::DetermineAllMagnitudeExtents,
                            S::InitializeActiveLoadsCounters};
      if (results) steps.push_back(S::SmoothStructureStresses);
      steps.push_back(S::CheckUsedSoilModel);
      steps.push_back(S::DetermineSoilModelTypes);
      if (results) steps.push_back(S::BuildStateParameterDeclarations);
      steps.push_back(S::FixGroutMaterials);
      return steps;
    }
    case 6:
      return {S::InitializeSoilAdjacencies, S::InitializeStructureData, S::FillStressPointsAndNodesGroup,
              S::CheckUsedSoilModel,        S::DetermineSoilModelTypes, S::BuildStateParameterDeclarations,
              S::FixGroutMaterials};
    case 9:
      return {S::InitializeSoilAdjacencies, S::TestCurvedSoil, S::InitializeStructureData, S::DetermineSoilModelTypes,
              S::FixGroutMaterials};
    default: throw runtime::ERuntimeError("ProcessAfterResultsLoaded unexpected CallType");
  }
}

TDataModelSteps ResultsLoaded2D(TCallType callType) {
  switch (CallTypeCode(callType)) {
    case 1:
    case 2:
      return {S::InitializeStructureData,
              S::InitializeSoilAdjacencies,
              S::TestCurvedSoil,
              S::CalculateClusterCenterPoints,
              S::DetermineAllMagnitudeExtents,
              S::InitializeActiveLoadsCounters,
              S::DetermineSoilModelTypes,
              S::FixWaterLoadsWithFixities,
              S::UpdateSoilWaterAdjacencies,
              S::FixGroutMaterials};
    case 3:
    case 4:
    case 5:
    case 6:
    case 11: {
      TDataModelSteps steps{S::FillStructureTypeList, S::InitializeSoilAdjacencies, S::TestCurvedSoil,
                            S::InitializeStructureData, S::BuildEmbeddedPileRowSoilLink};
      if (CallTypeCode(callType) != 6) steps.push_back(S::FixWaterLoadsWithFixities);
      steps.insert(steps.end(), {S::UpdateSoilWaterAdjacencies, S::FillStressPointsAndNodesGroup, S::CheckUsedSoilModel,
                                 S::DetermineSoilModelTypes, S::BuildStateParameterDeclarations,
                                 S::DetermineAllMagnitudeExtents, S::InitializeActiveLoadsCounters});
      return steps;
    }
    default: throw runtime::ERuntimeError("ProcessAfterResultsLoaded unexpected CallType");
  }
}

}  // namespace

std::string_view StepName(TDataModelStep step) {
  switch (step) {
    case S::MergeAnchorGrout: return "MergeAnchorGrout";
    case S::InitializeXZDiagonal: return "InitializeXZDiagonal";
    case S::InitializeStructuralElements: return "InitializeStructuralElements";
    case S::InitializeStructureData: return "InitializeStructureData";
    case S::CreateStructureForces: return "CreateForces";
    case S::SwitchOnAllSoil: return "SwitchOnAllSoil";
    case S::SwitchOnAllStructures: return "SwitchOnAllStructures";
    case S::InitializeStressPoints: return "InitializeStressPoints";
    case S::AssignStructureStressPointIDs: return "AssignStructureStressPointIDs";
    case S::ResetStateParameterCounts: return "ResetStateParameterCounts";
    case S::DetermineSoilModelTypes: return "DetermineSoilModelTypes";
    case S::UpdateCalcInfo: return "UpdateCalcInfo";
    case S::DetermineDeformedGeometryBounds: return "DetermineDeformedGeometryBounds";
    case S::ClearDerivedGeometry: return "ClearDerivedGeometry";
    case S::FillStructureTypeList: return "FillStructureTypeList";
    case S::InitializeSoilAdjacencies: return "InitializeSoilAdjacencies";
    case S::TestCurvedSoil: return "TestCurvedSoil";
    case S::CalculateClusterCenterPoints: return "CalculateClusterCenterPoints";
    case S::DetermineAllMagnitudeExtents: return "DetermineAllMagnitudeExtents";
    case S::InitializeActiveLoadsCounters: return "InitializeActiveLoadsCounters";
    case S::FixGroutMaterials: return "FixGroutMaterials";
    case S::FixWaterLoadsWithFixities: return "FixWaterLoadsWithFixities";
    case S::FixInterfaceMat: return "FixInterfaceMat";
    case S::FillStressPointsAndNodesGroup: return "FillStressPointsAndNodesGroup";
    case S::SmoothStructureStresses: return "SmoothStructureStresses";
    case S::CheckUsedSoilModel: return "CheckUsedSoilModel";
    case S::BuildStateParameterDeclarations: return "BuildStateParameterDeclarations";
    case S::UpdateSoilWaterAdjacencies: return "UpdateSoilWaterAdjacencies";
    case S::BuildEmbeddedPileRowSoilLink: return "BuildEmbeddedPileRowSoilLink";
  }
  return "?";
}

TDataModelSteps MeshLoadedSteps(bool is3D, TCallType callType) {
  const bool meshOnly = IsOneOf(callType, {1, 2, 9});
  TDataModelSteps steps;
  if (is3D) steps.push_back(S::MergeAnchorGrout);
  steps.push_back(S::InitializeXZDiagonal);
  if (is3D) {
    steps.push_back(S::InitializeStructuralElements);
  } else {
    steps.push_back(S::InitializeStructureData);
    if (!meshOnly) steps.push_back(S::CreateStructureForces);
  }
  if (meshOnly) steps.insert(steps.end(), {S::SwitchOnAllSoil, S::SwitchOnAllStructures});
  if (is3D) steps.push_back(S::InitializeStressPoints);
  steps.insert(steps.end(),
               {S::AssignStructureStressPointIDs, S::ResetStateParameterCounts, S::DetermineSoilModelTypes});
  return steps;
}

TDataModelSteps ResultsLoadedSteps(bool is3D, TCallType callType) {
  TDataModelSteps steps{S::UpdateCalcInfo, S::DetermineDeformedGeometryBounds, S::ClearDerivedGeometry};
  const TDataModelSteps byKind = is3D ? ResultsLoaded3D(callType) : ResultsLoaded2D(callType);
  steps.insert(steps.end(), byKind.begin(), byKind.end());
  if (IsOneOf(callType, {1, 2})) steps.insert(steps.end(), {S::SwitchOnAllSoil, S::SwitchOnAllStructures});
  return steps;
}

TDataModelSteps ReLoadedSteps(bool is3D, TCallType callType) {
  if (!IsOneOf(callType, {3, 4, 5, 6, 11})) RaiseUnexpected(callType);
  const bool curves = CallTypeCode(callType) == 6;
  TDataModelSteps steps{S::UpdateCalcInfo, S::DetermineDeformedGeometryBounds, S::InitializeStructureData};
  if (is3D) {
    if (!curves)
      steps.insert(steps.end(),
                   {S::DetermineAllMagnitudeExtents, S::InitializeActiveLoadsCounters, S::FixWaterLoadsWithFixities});
    steps.insert(steps.end(), {S::UpdateSoilWaterAdjacencies, S::FillStressPointsAndNodesGroup,
                               S::DetermineSoilModelTypes, S::CheckUsedSoilModel, S::BuildStateParameterDeclarations});
    if (!curves) steps.push_back(S::SmoothStructureStresses);
  } else {
    if (!curves) steps.push_back(S::FixWaterLoadsWithFixities);
    steps.insert(steps.end(), {S::UpdateSoilWaterAdjacencies, S::FillStressPointsAndNodesGroup,
                               S::DetermineSoilModelTypes, S::CheckUsedSoilModel, S::BuildStateParameterDeclarations});
    if (!curves) steps.insert(steps.end(), {S::DetermineAllMagnitudeExtents, S::InitializeActiveLoadsCounters});
  }
  return steps;
}

TDataModelSteps LoadResultGroupsSteps(TCallType callType) {
  if (IsOneOf(callType, {1, 2, 9})) return {};
  if (!IsOneOf(callType, {3, 4, 5, 6, 10, 11})) RaiseUnexpected(callType);
  return {S::FillStressPointsAndNodesGroup, S::SmoothStructureStresses};
}

}  // namespace vrk::results
