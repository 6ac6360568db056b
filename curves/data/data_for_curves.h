#pragma once
// TDataForCurves: the source from which curves take their values. It holds
// the curve points of one origin, the phases of the project, the records of
// the calculation steps with the project data of each step (TStepData), and
// the values of the points by step in a TCurvesData store. The step data are
// loaded on first use (GetStepDataContainer) and forgotten by FlushStepData.
//
// Two kinds differ in where the data come from: the points chosen before
// the calculation, whose values the calculation kernel wrote into the
// project's curve files (TDataForCurvesPreCalc, curve_file_loader.h), and
// the points chosen afterwards, whose values are mined from the saved steps
// (TDataForCurvesPostCalc, curves_data_miner.h).
//
// The project folder and the data model are not owned and must outlive the
// object. One thread at a time (GetProjectDataPresent runs its work on a
// task while the caller waits).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "curves/charts/curve_definitions.h"
#include "curves/data/curves_data.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/curve_points.h"
#include "model/phases/phase_data.h"

namespace vrk::files {
class TProjectDir;
}
namespace vrk::results {
class TDataModel;
}

namespace vrk::curves {

class TCurve;
class TGraph;
class TPointOrigin;

// One calculation step of a curve source.
struct TStepData {
  // Index in the step array of the step this one continues from; -1 none.
  std::int32_t PrevStep = -1;
  std::int32_t GlobalStepNr = 0;
  // By TProjectDataType; NaN where the step has no value.
  TProjectDataValues ProjectData{};
  std::int32_t PhaseNumber = 0;
  bool IsResetDisplacementsToZero = false;
  bool Is3D = false;
  bool IsDynamic = false;
  bool ValidData = false;
};

// Reports a curve point read from a file with its origin and texts.
using TCurvePointAddedCallback = std::function<void(model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                                                    const model::TNodeStressPointDescription&)>;

// A state parameter met for a point, with the unit type of its units.
struct TStateParameterEntry {
  model::TStateParameterRec Parameter;
  model::TUnitType UnitType = model::utUndefined;
};

// The points are told apart as TNodeStressPoint::IsEqualTo tells them:
// by point ID, kind, structure type and structure number.
struct TCurvePointIdentity {
  std::int32_t ID = 0;
  model::TNSPMPType Kind = model::nspmpNode;
  model::TStructureType StructureType = model::fsNone;
  std::int32_t StructureID = 0;
  static TCurvePointIdentity Of(const model::TNodeStressPoint& point);
  friend auto operator<=>(const TCurvePointIdentity&, const TCurvePointIdentity&) = default;
};
using TStateParametersForAllPhases = std::map<TCurvePointIdentity, std::map<std::string, TStateParameterEntry>>;

class TDataForCurves {
 public:
  class TStepDataContainer {
   public:
    int NumSteps = 0;
    std::array<bool, kProjectDataTypeCount> ProjectDataPresent{};
    TCurvesData CurvesData;
    std::vector<TStepData> Steps;
  };

  TDataForCurves(files::TProjectDir& projectDir, results::TDataModel& dataModel);
  virtual ~TDataForCurves();
  TDataForCurves(const TDataForCurves&) = delete;
  TDataForCurves& operator=(const TDataForCurves&) = delete;

  virtual model::TCurvePointCalcOrigin Origin() const = 0;

  model::TNodeStressPointList& NodeStressPoints() { return *FNodeStressPoints; }
  results::TDataModel& DataModel() const { return FDataModel; }
  files::TProjectDir& ProjectDir() const { return FProjectDir; }
  model::TPhaseDataList& Phases() { return FPhases; }
  TStateParametersForAllPhases& StateParametersForAllPhases() { return FStateParametersForAllPhases; }

  // Reads the phase list anew (from the kernel log for the preview of
  // intermediate results); an empty list when the project has no loader.
  void ReloadPhases();

  // Makes the container and loads the step data on first use.
  TStepDataContainer& GetStepDataContainer();
  bool HasStepDataContainer() const { return FStepDataContainer != nullptr; }
  void FlushStepData();
  int NumSteps() { return GetStepDataContainer().NumSteps; }
  void SetNumSteps(int value) { GetStepDataContainer().NumSteps = value; }
  // The length of the step array, keeping the entries there.
  void SetNrSteps(int newNrSteps);
  std::vector<TStepData>& Steps() { return GetStepDataContainer().Steps; }
  TCurvesData& CurvesData() { return GetStepDataContainer().CurvesData; }
  // All project data of the step NaN.
  void ClearData(int stepIndex);

  // Runs as the task "Loading curves data" (the data may load on it).
  bool GetProjectDataPresent(TProjectDataType projectDataType);
  void SetProjectDataPresent(TProjectDataType projectDataType, bool value);
  // A type is present when a first step of a phase has a value for it that
  // is not NaN and, except for the forces (5 to 7), exceeds 1e-10.
  void DetermineProjectDataPresence();
  // Links the first steps of phases to the steps they start from.
  void DoAfterStepDataLoaded() { LinkPhaseStarts(); }
  // Step i starts a phase: i = 0 or its phase differs from step i - 1's.
  bool IsFirstStepOfPhase(int stepIndex);

  // The value of an axis origin at a step: the point's quantity, or the
  // step's project data.
  double GetPointValue(int stepIndex, std::int32_t stepNumber, const TPointOrigin& origin);
  // Fills the curve's points from the step data (see data_for_curves.cpp).
  void Generate(TGraph& graph, TCurve& curve);
  // Makes sure the store holds the point's values of the quantity at every
  // step, as a curve of them would (PreparePointOrigin).
  void PrepareCurveValues(const model::TNodeStressPoint& point, model::TContourType contourType);

 protected:
  virtual bool LoadStepData() { return true; }
  // Makes sure the store holds what an axis needs; the base does nothing.
  virtual void PreparePointOrigin(const TPointOrigin& origin) { (void)origin; }
  void LinkPhaseStarts();

  files::TProjectDir& FProjectDir;
  results::TDataModel& FDataModel;
  std::unique_ptr<model::TNodeStressPointList> FNodeStressPoints;
  model::TPhaseDataList FPhases;

 private:
  void UpdateCurvePhases(TCurve& curve, TGraph& graph);

  TStateParametersForAllPhases FStateParametersForAllPhases;
  std::unique_ptr<TStepDataContainer> FStepDataContainer;
};

// A fresh step record: no step, all project data NaN, no valid data.
TStepData NewStepData();

}  // namespace vrk::curves
