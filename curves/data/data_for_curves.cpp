/*
 * Turns a project's phases and step records into the points of a curve. The step container is made
 * on first use, and most methods reach it through the same getter, so any of them may set off the
 * load. Once the records are in, phase starts are linked to the steps they continue from, and
 * those links decide how Generate chains the points. Generate has the axis quantities prepared,
 * reads one value per axis and valid step, adds start points where a phase begins anew, and
 * finally refreshes the curve's phase entries. NaN stands for "no value" throughout.
 */
#include "curves/data/data_for_curves.h"

#include <cmath>
#include <limits>

#include "curves/charts/graph.h"
#include "curves/data/curve.h"
#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "model/definitions/contour_type_classes.h"
#include "results/datamodel/data_model.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::curves {

TStepData NewStepData() {
  // A value-initialised record holds zeros, which would pass as real values; NaN marks them as
  // absent for the presence test and the stage multiplier test.
  TStepData step;
  step.ProjectData.fill(std::numeric_limits<double>::quiet_NaN());
  return step;
}

TCurvePointIdentity TCurvePointIdentity::Of(const model::TNodeStressPoint& point) {
  TCurvePointIdentity identity;
  // An unassigned point gets ID 0, so two unassigned points of the same kind and structure share
  // one identity and one map entry.
  identity.ID = point.Point().IsAssigned() ? point.ID() : 0;
  identity.Kind = point.NSPMPType();
  identity.StructureType = point.StructureType();
  identity.StructureID = point.StructureID();
  return identity;
}

TDataForCurves::TDataForCurves(files::TProjectDir& projectDir, results::TDataModel& dataModel)
    : FProjectDir(projectDir),
      FDataModel(dataModel),
      FNodeStressPoints(std::make_unique<model::TNodeStressPointList>(&dataModel.Nodes(), &dataModel.StressPoints(),
                                                                      &dataModel.StructureList())) {
  // Only the phases are read here. LoadStepData is virtual, and a call during construction would
  // not reach a derived class's version, so the step data wait for first use.
  ReloadPhases();
}

TDataForCurves::~TDataForCurves() = default;

void TDataForCurves::ReloadPhases() {
  FPhases.Clear();
  std::unique_ptr<files::TProjectLoaderAbs> loader = files::TProjectLoaderDispencer::GetProjectLoader(FProjectDir);
  if (!loader) return;
  // The replacement phase loader has to be set before LoadPhases runs below; the project loader
  // takes ownership of it.
  if (FProjectDir.OperationMode() == files::omSyncToTemp)
    loader->SetPhaseLoader(std::make_unique<files::TPhaseLoaderFromLog>(FProjectDir));
  try {
    if (loader->Load()) loader->LoadPhases(FPhases);
  } catch (const std::exception&) {
    // A phase list that cannot be resolved gives no phases: no curve data.
    FPhases.Clear();
  }
}

TDataForCurves::TStepDataContainer& TDataForCurves::GetStepDataContainer() {
  if (!FStepDataContainer) {
    // The container is assigned before the load starts, so that Steps(), SetNumSteps() and the
    // like, when called from LoadStepData, find it instead of starting a second load. The load's
    // result is not looked at: the container stays until FlushStepData drops it.
    FStepDataContainer = std::make_unique<TStepDataContainer>();
    LoadStepData();
  }
  return *FStepDataContainer;
}

// References obtained earlier from Steps(), CurvesData() or GetStepDataContainer() dangle after
// this; the next access builds a new container and loads again.
void TDataForCurves::FlushStepData() { FStepDataContainer.reset(); }

void TDataForCurves::SetNrSteps(int newNrSteps) {
  // A negative count is taken as 0, and added entries start with NaN project data. NumSteps is not
  // touched, which is why the loops over steps run to the smaller of NumSteps and the array
  // length.
  GetStepDataContainer().Steps.resize(static_cast<std::size_t>(std::max(0, newNrSteps)), NewStepData());
}

void TDataForCurves::ClearData(int stepIndex) {
  Steps().at(static_cast<std::size_t>(stepIndex)).ProjectData.fill(std::numeric_limits<double>::quiet_NaN());
}

bool TDataForCurves::GetProjectDataPresent(TProjectDataType projectDataType) {
  bool present = false;
  runtime::TVrkTaskController::ExecuteThreaded(runtime::TranslateUiText("Loading curves data"), [&] {
    present = GetStepDataContainer().ProjectDataPresent.at(projectDataType);
  });
  return present;
}

void TDataForCurves::SetProjectDataPresent(TProjectDataType projectDataType, bool value) {
  GetStepDataContainer().ProjectDataPresent.at(projectDataType) = value;
}

bool TDataForCurves::IsFirstStepOfPhase(int stepIndex) {
  std::vector<TStepData>& steps = Steps();
  if (stepIndex <= 0) return true;
  return steps.at(static_cast<std::size_t>(stepIndex)).PhaseNumber !=
         steps.at(static_cast<std::size_t>(stepIndex - 1)).PhaseNumber;
}

// Sorts each type by its values at the first steps of phases; later steps are not consulted. With
// first-step values NaN, 0 and 0.5 a type is present; with NaN and 0 it is present only if it is
// one of the forces, for which zero is a meaningful value; with NaN alone it is absent.
void TDataForCurves::DetermineProjectDataPresence() {
  TStepDataContainer& container = GetStepDataContainer();
  const int count = std::min(container.NumSteps, static_cast<int>(container.Steps.size()));
  for (int type = 0; type < kProjectDataTypeCount; ++type) {
    bool allNaN = true, allZero = true;
    for (int i = 0; i < count; ++i) {
      if (!IsFirstStepOfPhase(i)) continue;
      const double value = container.Steps[static_cast<std::size_t>(i)].ProjectData[static_cast<std::size_t>(type)];
      if (std::isnan(value)) continue;
      allNaN = false;
      // The magnitude is compared, so a negative value such as -0.5 counts as non-zero too.
      if (std::fabs(value) > 1e-10) allZero = false;
    }
    bool present = true;
    if (allNaN) present = false;
    if (allZero && !(type >= pdtForceX && type <= pdtForceZ)) present = false;
    if (allNaN) present = false;
    container.ProjectDataPresent[static_cast<std::size_t>(type)] = present;
  }
}

// Needs the phase list and the step records in place. Steps whose phase is not found, or whose
// phase has a negative or unknown start phase, keep the links they were loaded with.
void TDataForCurves::LinkPhaseStarts() {
  TStepDataContainer& container = GetStepDataContainer();
  const int count = std::min(container.NumSteps, static_cast<int>(container.Steps.size()));
  std::vector<TStepData>& steps = container.Steps;
  for (int i = 1; i < count; ++i) {
    // A copy, so that step.PrevStep below still gives the loaded link after the array entry has
    // been changed.
    const TStepData step = steps[static_cast<std::size_t>(i)];
    const model::TPhaseData* phase = FPhases.GetPhase(step.PhaseNumber);
    // The ID is compared as well as the pointer, so a phase returned under another number is not
    // used.
    if (phase == nullptr || phase->ID() != step.PhaseNumber) continue;
    const std::int32_t startPhaseID = phase->Parameters().StartPhase;
    if (startPhaseID < 0) continue;
    const model::TPhaseData* startPhase = FPhases.GetPhase(startPhaseID);
    if (startPhase == nullptr || startPhase->ID() != startPhaseID) continue;
    if (step.PrevStep == -1) steps[static_cast<std::size_t>(i)].PrevStep = i - 1;
    // A phase's first step continues from the last step of its start phase, which need not be the
    // preceding entry. If phase 3 begins at index 9 and starts from a phase whose last step,
    // number 12, sits at index 4, its link becomes 4 and not 8. If that step is not in the array,
    // the loaded link is written back, -1 included.
    if (step.PhaseNumber != steps[static_cast<std::size_t>(i - 1)].PhaseNumber) {
      std::int32_t link = step.PrevStep;
      for (int k = 0; k < count; ++k)
        if (steps[static_cast<std::size_t>(k)].GlobalStepNr == startPhase->LastStep()) {
          link = k;
          break;
        }
      steps[static_cast<std::size_t>(i)].PrevStep = link;
    }
  }
}

}  // namespace vrk::curves

// ---- curves from the step data ----

namespace vrk::curves {

namespace {

// True when the axis shows the stage multiplier and the step is dynamic or has a value that is NaN
// or above 1e-10. A static step with multiplier 0 gives false, so it asks for no start point.
bool IsSumMStageOrigin(const TStepData& step, const TPointOrigin& origin) {
  if (origin.FProjectDataType != pdtSumMStage) return false;
  const double value = step.ProjectData[pdtSumMStage];
  return step.IsDynamic || std::isnan(value) || value > 1e-10;
}

bool ResetsAtPhaseStart(const TStepData& step, const TPointOrigin& origin) {
  if (IsSumMStageOrigin(step, origin)) return true;
  const model::TContourType contourType = origin.FContourType;
  if (step.IsResetDisplacementsToZero &&
      (model::IsDisplacementContourType(contourType) || model::IsStrainContourType(contourType)))
    return true;
  return model::IsVelocityContourType(contourType) || model::IsAccelerationContourType(contourType);
}

// Gives one coordinate of the start point put before a phase's first point. A step-number axis
// takes the number of that first step, and a quantity that does not reset carries on from the
// previous point. Resetting quantities begin at 0, except velocities and accelerations in a static
// step, which have no value. A multiplier that ended at 1 and is 0.25 at the new step thus starts
// again from 0.
double PhaseStartValue(const TStepData& step, const TPointOrigin& origin, double previousValue,
                       std::int32_t stepNumber) {
  const bool noQuantity = origin.FContourType == model::ctUndefined || origin.FContourType == model::ctNone;
  if (noQuantity && origin.FProjectDataType == pdtStep) return stepNumber;
  if (!ResetsAtPhaseStart(step, origin)) return previousValue;
  if ((model::IsVelocityContourType(origin.FContourType) || model::IsAccelerationContourType(origin.FContourType)) &&
      !step.IsDynamic)
    return std::numeric_limits<double>::quiet_NaN();
  return 0;
}

}  // namespace

// A point's quantity is looked up by the global step number, project data by the index in the step
// array; the two numbers generally differ, so callers pass both.
double TDataForCurves::GetPointValue(int stepIndex, std::int32_t stepNumber, const TPointOrigin& origin) {
  if (origin.NSP() != nullptr)
    return CurvesData().GetResultData(*origin.NSP(), stepNumber, origin.FContourType, origin.FStateParam);
  return Steps().at(static_cast<std::size_t>(stepIndex)).ProjectData.at(origin.FProjectDataType);
}

void TDataForCurves::PrepareCurveValues(const model::TNodeStressPoint& point, model::TContourType contourType) {
  TPointOrigin origin;
  origin.SetNSP(&point);
  origin.FContourType = contourType;
  PreparePointOrigin(origin);
}

void TDataForCurves::Generate(TGraph& graph, TCurve& curve) {
  // The axes are prepared before any value is read, since GetPointValue takes point quantities
  // straight from the store.
  PreparePointOrigin(curve.PointX());
  PreparePointOrigin(curve.PointY());
  PreparePointOrigin(curve.PointZ());
  TStepDataContainer& container = GetStepDataContainer();
  const int count = std::min(container.NumSteps, static_cast<int>(container.Steps.size()));
  // Maps a step index to the index of its point, -1 for steps without one. The two drift apart
  // when invalid steps are skipped or start points are added.
  std::vector<int> pointOfStep(static_cast<std::size_t>(count), -1);
  std::vector<TPointRec>& points = curve.Points;
  // A step yields at most two points, so this size suffices and the vector is not reallocated in
  // the loop, which keeps the references into it valid; the surplus is cut off afterwards.
  points.assign(static_cast<std::size_t>(3 * std::max(count, 0)), TPointRec{});
  int j = 0;
  const TPointOrigin* origins[3] = {&curve.PointX(), &curve.PointY(), &curve.PointZ()};
  for (int i = 0; i < count; ++i) {
    const TStepData step = container.Steps[static_cast<std::size_t>(i)];
    if (!step.ValidData) continue;
    TPointRec& point = points[static_cast<std::size_t>(j)];
    for (int axis = 0; axis < 3; ++axis)
      point.FCoordinates[static_cast<std::size_t>(axis)] = GetPointValue(i, step.GlobalStepNr, *origins[axis]);
    point.FPhaseNo = step.PhaseNumber;
    point.FStepNo = step.GlobalStepNr;
    // The step continued from must already have a point. A link to an invalid or later step finds
    // -1, and the point then refers to itself, which marks the beginning of a chain.
    const bool linked = i > 0 && step.PrevStep >= 0 && step.PrevStep < count &&
                        pointOfStep[static_cast<std::size_t>(step.PrevStep)] >= 0;
    point.FPrevPoint = linked ? pointOfStep[static_cast<std::size_t>(step.PrevStep)] : j;
    // A phase that starts anew (a reset of displacements, a stage
    // multiplier starting at 0) gets a start point before its first point.
    if (linked) {
      const TStepData& previous = container.Steps[static_cast<std::size_t>(step.PrevStep)];
      const bool needsStart = previous.PhaseNumber != step.PhaseNumber && previous.ValidData &&
                              (IsSumMStageOrigin(step, *origins[0]) || IsSumMStageOrigin(step, *origins[1]) ||
                               IsSumMStageOrigin(step, *origins[2]) || step.IsResetDisplacementsToZero);
      if (needsStart) {
        const TPointRec& previousPoint = points[static_cast<std::size_t>(pointOfStep[step.PrevStep])];
        // The new point moves up one slot and the start point takes its place. With points 0 and 1
        // made and a new phase linked to point 1, slot 2 becomes the start point, still referring
        // to 1, and slot 3 the step's own point, referring to 2.
        ++j;
        points[static_cast<std::size_t>(j)] = points[static_cast<std::size_t>(j - 1)];
        points[static_cast<std::size_t>(j)].FPrevPoint = j - 1;
        TPointRec& start = points[static_cast<std::size_t>(j - 1)];
        for (int axis = 0; axis < 3; ++axis)
          start.FCoordinates[static_cast<std::size_t>(axis)] =
              PhaseStartValue(step, *origins[axis], previousPoint.FCoordinates[static_cast<std::size_t>(axis)],
                              points[static_cast<std::size_t>(j)].FStepNo);
      }
    }
    // After an insertion j is the step's own point, not the start point, so later steps link to
    // the calculated values.
    pointOfStep[static_cast<std::size_t>(i)] = j;
    ++j;
  }
  points.resize(static_cast<std::size_t>(j));
  graph.SettingsStrings.XLabel = graph.GetAxesDescriptionWithUnits(XAxis);
  graph.SettingsStrings.YLabel = graph.GetAxesDescriptionWithUnits(YAxis);
  graph.GetGroups();
  // Equal scaling of both axes is used only when they share a group and that group is strain or
  // stress.
  graph.SettingsFlags.Orthonormal =
      graph.GroupX == graph.GroupY && (graph.GroupX == cdgStrain || graph.GroupX == cdgStress);
  UpdateCurvePhases(curve, graph);
}

void TDataForCurves::UpdateCurvePhases(TCurve& curve, TGraph& graph) {
  // Counts points, including the inserted start points, so it can exceed the number of valid
  // steps.
  curve.NumSteps = static_cast<std::int32_t>(curve.Points.size());
  curve.NumActiveSteps = curve.NumSteps;
  // Existing entries are reused rather than rebuilt, so a phase switched off earlier stays off; an
  // entry with an empty name is taken as new and enabled if its phase ID is not negative.
  while (curve.Phases.size() < static_cast<std::size_t>(FPhases.Count()))
    curve.Phases.push_back(std::make_unique<TPhase>());
  for (int k = 0; k < FPhases.Count(); ++k) {
    curve.Phases[static_cast<std::size_t>(k)]->PhaseNo = -1;
    curve.Phases[static_cast<std::size_t>(k)]->ParentPhaseNo = -1;
  }
  TStepDataContainer& container = GetStepDataContainer();
  for (int k = 0; k < FPhases.Count() && k < static_cast<int>(curve.Phases.size()); ++k) {
    TPhase& entry = *curve.Phases[static_cast<std::size_t>(k)];
    const model::TPhaseData& phase = FPhases[k];
    if (entry.Name.empty())
      entry.Enabled = phase.ID() >= 0;
    else
      entry.Enabled = entry.Enabled && phase.ID() >= 0;
    entry.Name = phase.Description();
    entry.PhaseNo = phase.ID();
    // One static step is enough to make the phase non-dynamic; a phase with no steps in the array
    // keeps true.
    entry.IsDyn = true;
    for (const TStepData& step : container.Steps)
      if (step.PhaseNumber == phase.ID() && !step.IsDynamic) entry.IsDyn = false;
  }
  graph.UpdateCurvePhaseRecs(curve);
  if (curve.PointX().FProjectDataType != pdtDynamicTime) {
    curve.TimeStep = -1.0;
  } else {
    // On a dynamic time axis, phases containing a static step are switched off before the time
    // step is worked out again; other axes carry -1 as the time step.
    for (const auto& entry : curve.Phases) entry->Enabled = entry->Enabled && entry->IsDyn;
    curve.RecalcTimeStep();
  }
}

}  // namespace vrk::curves
