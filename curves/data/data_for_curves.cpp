#include "curves/data/data_for_curves.h"

#include <cmath>
#include <limits>

#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "results/datamodel/data_model.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::curves {

TStepData NewStepData() {
  TStepData step;
  step.ProjectData.fill(std::numeric_limits<double>::quiet_NaN());
  return step;
}

TCurvePointIdentity TCurvePointIdentity::Of(const model::TNodeStressPoint& point) {
  TCurvePointIdentity identity;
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
  ReloadPhases();
}

TDataForCurves::~TDataForCurves() = default;

void TDataForCurves::ReloadPhases() {
  FPhases.Clear();
  std::unique_ptr<files::TProjectLoaderAbs> loader = files::TProjectLoaderDispencer::GetProjectLoader(FProjectDir);
  if (!loader) return;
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
    FStepDataContainer = std::make_unique<TStepDataContainer>();
    LoadStepData();
  }
  return *FStepDataContainer;
}

void TDataForCurves::FlushStepData() { FStepDataContainer.reset(); }

void TDataForCurves::SetNrSteps(int newNrSteps) {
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
      if (std::fabs(value) > 1e-10) allZero = false;
    }
    bool present = true;
    if (allNaN) present = false;
    if (allZero && !(type >= pdtForceX && type <= pdtForceZ)) present = false;
    if (allNaN) present = false;
    container.ProjectDataPresent[static_cast<std::size_t>(type)] = present;
  }
}

void TDataForCurves::LinkPhaseStarts() {
  TStepDataContainer& container = GetStepDataContainer();
  const int count = std::min(container.NumSteps, static_cast<int>(container.Steps.size()));
  std::vector<TStepData>& steps = container.Steps;
  for (int i = 1; i < count; ++i) {
    const TStepData step = steps[static_cast<std::size_t>(i)];
    const model::TPhaseData* phase = FPhases.GetPhase(step.PhaseNumber);
    if (phase == nullptr || phase->ID() != step.PhaseNumber) continue;
    const std::int32_t startPhaseID = phase->Parameters().StartPhase;
    if (startPhaseID < 0) continue;
    const model::TPhaseData* startPhase = FPhases.GetPhase(startPhaseID);
    if (startPhase == nullptr || startPhase->ID() != startPhaseID) continue;
    if (step.PrevStep == -1) steps[static_cast<std::size_t>(i)].PrevStep = i - 1;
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
