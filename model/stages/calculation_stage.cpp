#include "model/stages/calculation_stage.h"

#include "model/phases/phase_data.h"
#include "objectmodel/errors.h"
#include "runtime/text_utils.h"

namespace vrk::model {

namespace {

IStepQueryable* AsStepQueryable(objectmodel::TVrkObject* object, const char* operation) {
  auto* queryable = dynamic_cast<IStepQueryable*>(object);
  if (!queryable)
    throw objectmodel::EVrkException(std::string("Cannot call ") + operation + " on object of type \"" +
                                     (object ? object->ClassType().ClassName() : std::string("nil")) + "\".");
  return queryable;
}

template <class T>
std::vector<T*> TypedItems(const objectmodel::TVrkObjectList& list) {
  std::vector<T*> result;
  for (objectmodel::TVrkObject* item : list.Items()) result.push_back(objectmodel::CheckedCast<T>(item));
  return result;
}

}  // namespace

bool CallChangeStage(objectmodel::TVrkObject* object) { return AsStepQueryable(object, "ChangeStage")->ChangeStage(); }

TCalculationStage* CallGetCurrentStage(objectmodel::TVrkObject* object) {
  return AsStepQueryable(object, "GetCurrentStage")->GetCurrentStage();
}

std::vector<TCalculationStep*> CreateCalculationStepEnumerator(const objectmodel::TVrkObjectList& list) {
  return TypedItems<TCalculationStep>(list);
}

std::vector<TCalculationPhase*> CreateCalculationPhaseEnumerator(const objectmodel::TVrkObjectList& list) {
  return TypedItems<TCalculationPhase>(list);
}

// ---- TCalculationStep ----

void TCalculationStep::LoadInfoAndReached() {
  if (FReached || FStep == -1 || FLoadTried || !ProjectManager()) return;
  const TPhaseDataList* phases = ProjectManager()->PhaseList();
  const TPhaseData* phase = phases ? phases->GetPhaseOfStep(FStep) : nullptr;
  if (!phase) return;
  // One attempt: a step whose file holds nothing is not read again on
  // every property read.
  FLoadTried = true;
  ProjectManager()->CreateCalculationInfoAndReached(FStep, phase->ID(), FCalcInfo, FReached);
  if (FReached) FReached->SetParentStep(this);
}

TCalcInfo* TCalculationStep::Info() {
  LoadInfoAndReached();
  return FCalcInfo.get();
}

TReached* TCalculationStep::Reached() {
  LoadInfoAndReached();
  return FReached.get();
}

bool TCalculationStep::ChangeStage() { return ProjectManager() && ProjectManager()->SetStep(FStep) == ceNone; }

TCalculationStage* TCalculationStep::GetCurrentStage() const {
  if (!ProjectManager()) return nullptr;
  const std::int32_t current = ProjectManager()->GetStep();
  for (TCalculationStep* step : ProjectManager()->Steps())
    if (step && step->ID() == current) return step;
  return nullptr;
}

bool TCalculationStep::ExecuteInStage(const std::function<void()>& action) {
  TCalculationStage* current = CallGetCurrentStage(this);
  if (current == this) {
    action();
    return true;
  }
  if (!current) {
    // Without a stage object for the current step there is no way back, so
    // the step is not changed: the action runs where the project is.
    action();
    return false;
  }
  if (!CallChangeStage(this)) return false;
  try {
    action();
  } catch (...) {
    CallChangeStage(current);
    throw;
  }
  return CallChangeStage(current);
}

// ---- TCalculationPhase ----

TCalculationPhase::TCalculationPhase(objectmodel::TVrkObjectManager* objectManager, IProjectManager* projectManager,
                                     const TPhaseData* phaseData, const objectmodel::TUniqueID& overrideUID)
    : TCalculationStage(objectManager, projectManager),
      FPhaseData(phaseData),
      FStepList(objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(objectManager, false)) {
  if (!overrideUID.IsEmpty()) SetUniqueID(overrideUID);
}

void TCalculationPhase::InitializeNewObject() {
  TCalculationStage::InitializeNewObject();
  Set(StepsProperty, static_cast<objectmodel::TVrkObject*>(FStepList.get()));
  if (FPhaseData) {
    Set(Identification, FPhaseData->Description());
    const std::string name = FPhaseData->Name();
    if (!name.empty()) SetName(name);
  }
}

std::int32_t TCalculationPhase::ID() const { return FPhaseData ? FPhaseData->ID() : -1; }

TCalculationStep* TCalculationPhase::LastStep() const {
  if (FStepList->Count() == 0) return nullptr;
  return objectmodel::CheckedCast<TCalculationStep>(FStepList->Last());
}

TCalcInfo* TCalculationPhase::Info() {
  TCalculationStep* step = LastStep();
  return step ? step->Info() : nullptr;
}

TReached* TCalculationPhase::Reached() {
  TCalculationStep* step = LastStep();
  return step ? step->Reached() : nullptr;
}

void TCalculationPhase::GetProperties(objectmodel::TVrkObjectList& targetList) const { targetList.Extend(*FStepList); }

bool TCalculationPhase::ChangeStage() { return ProjectManager() && ProjectManager()->SetPhase(ID()) == ceNone; }

TCalculationStage* TCalculationPhase::GetCurrentStage() const {
  if (!ProjectManager()) return nullptr;
  const std::int32_t current = ProjectManager()->GetPhase();
  for (TCalculationPhase* phase : ProjectManager()->Phases())
    if (phase && phase->ID() == current) return phase;
  return nullptr;
}

std::vector<int> TCalculationPhase::GetStepIndices() const {
  return runtime::IntegerRange(GetFirstStep(), GetLastStep());
}

int TCalculationPhase::GetFirstStep() const { return FPhaseData ? FPhaseData->FirstStep() : -1; }
int TCalculationPhase::GetLastStep() const { return FPhaseData ? FPhaseData->LastStep() : -1; }

}  // namespace vrk::model
