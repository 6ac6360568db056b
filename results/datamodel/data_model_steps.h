#pragma once
// The order in which the data model's load hooks derive the model's data
// after the loaders have read a step: one list of steps per hook, by
// dimension and kind of call. The hooks run the listed steps in order; the
// lists are plain data so that the order can be read and checked apart from
// what each step does.
//
// A kind of call that a hook does not accept raises runtime::ERuntimeError
// with the hook's message ("ProcessAfterResultsLoaded unexpected CallType",
// "Unexpected CallType: <n>").

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/definitions/data_model_enums.h"

namespace vrk::results {

// The call type as the number the call-type tables and messages use.
inline int CallTypeCode(model::TCallType callType) { return static_cast<int>(callType); }

enum class TDataModelStep : std::uint8_t {
  MergeAnchorGrout,
  InitializeXZDiagonal,
  InitializeStructuralElements,
  InitializeStructureData,
  CreateStructureForces,
  SwitchOnAllSoil,
  SwitchOnAllStructures,
  InitializeStressPoints,
  AssignStructureStressPointIDs,
  ResetStateParameterCounts,
  DetermineSoilModelTypes,
  UpdateCalcInfo,
  DetermineDeformedGeometryBounds,
  ClearDerivedGeometry,
  FillStructureTypeList,
  InitializeSoilAdjacencies,
  TestCurvedSoil,
  CalculateClusterCenterPoints,
  DetermineAllMagnitudeExtents,
  InitializeActiveLoadsCounters,
  FixGroutMaterials,
  FixWaterLoadsWithFixities,
  FixInterfaceMat,
  FillStressPointsAndNodesGroup,
  SmoothStructureStresses,
  CheckUsedSoilModel,
  BuildStateParameterDeclarations,
  UpdateSoilWaterAdjacencies,
  BuildEmbeddedPileRowSoilLink,
};

// The step's name as the data model's operation is called.
std::string_view StepName(TDataModelStep step);

using TDataModelSteps = std::vector<TDataModelStep>;

// After input, mesh and materials of a first load.
TDataModelSteps MeshLoadedSteps(bool is3D, model::TCallType callType);
// After the results of a first load.
TDataModelSteps ResultsLoadedSteps(bool is3D, model::TCallType callType);
// After a reload for another step or phase.
TDataModelSteps ReLoadedSteps(bool is3D, model::TCallType callType);
// After further result groups of the current step were read; empty for
// the mesh-only kinds.
TDataModelSteps LoadResultGroupsSteps(model::TCallType callType);

}  // namespace vrk::results
