#include "app/steps_box.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>

#include "app/output_project_manager.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace {

std::string TrSteps(std::string_view text) { return runtime::TranslateUiText(text); }

bool ListsSteps(model::TCallType callType) {
  using model::TCallType;
  return callType == TCallType::WaterPreview || callType == TCallType::Preview ||
         callType == TCallType::CalculationResults || callType == TCallType::PreviewIntermediateResults;
}

// A phase without a last step keeps this mark.
constexpr int kNoLastStep = 65535;

}  // namespace

int StepsDropDownWidth(int boxWidth, int thumbHeight, int scrollBarWidth, int visibleLines,
                       const std::vector<std::string>& texts, const std::function<int(const std::string&)>& textWidth) {
  int allowance = thumbHeight;
  if (static_cast<int>(texts.size()) > visibleLines) allowance += scrollBarWidth;
  int width = boxWidth;
  const std::size_t measured = std::min<std::size_t>(texts.size(), 100);
  for (std::size_t i = 0; i < measured; ++i) width = std::max(width, allowance + textWidth(texts[i]));
  return width;
}

TStepsBox::TStepsBox(IMainWindowHost& host) : FHost(host) { UpdateHint(); }

void TStepsBox::Changed() {
  if (OnChanged) OnChanged();
}

void TStepsBox::Clear() {
  FItems.clear();
  FSelected = -1;
  FEnabled = false;
  UpdateHint();
  Changed();
}

void TStepsBox::Refill() {
  FItems.clear();
  FSelected = -1;
  FEnabled = false;
  TOutputProjectManager* project = FHost.ActiveProject();
  if (project != nullptr && ListsSteps(project->GetCallType()) && project->PhaseList()->Count() > 0) {
    const model::TCallType callType = project->GetCallType();
    if (FStepMode || callType == model::TCallType::PreviewIntermediateResults) {
      FillSteps(*project);
    } else {
      FillPhases(*project, callType == model::TCallType::CalculationResults ||
                               callType == model::TCallType::PreviewIntermediateResults);
    }
    FEnabled = !FItems.empty();
  }
  UpdateHint();
  Changed();
}

void TStepsBox::FillPhases(TOutputProjectManager& project, bool showLastSteps) {
  const model::TPhaseDataList& phases = *project.PhaseList();
  const int currentPhase = project.GetPhase();
  for (int i = 0; i < phases.Count(); ++i) {
    const model::TPhaseData& phase = phases[i];
    std::string text = phase.Description();
    if (showLastSteps && phase.LastStep() != kNoLastStep)
      text += " " + runtime::Format(TrSteps("(Step %d)"), {phase.LastStep()});
    FItems.push_back({std::move(text), phase.ID(), std::nullopt});
    if (phase.ID() == currentPhase && FSelected < 0) FSelected = i;
  }
}

void TStepsBox::FillSteps(TOutputProjectManager& project) {
  const model::TPhaseDataList& phases = *project.PhaseList();
  const model::TStepList steps = phases.CreateExistingStepsList(&project.ProjectDir(), model::ssAllExistingInPhase);
  const int currentStep = project.GetStep();
  for (const model::TStep& step : steps) {
    const model::TPhaseData* phase = phases.GetPhase(step.Phase());
    std::string text = runtime::Format(TrSteps("Step %d (%s)"),
                                       {step.Step(), phase != nullptr ? phase->Description() : std::string()});
    const std::string time = project.GetFormattedStepTime(step.Step(), "");
    if (!time.empty()) text += " " + time;
    if (step.Step() == currentStep && FSelected < 0) FSelected = static_cast<int>(FItems.size());
    FItems.push_back({std::move(text), std::nullopt, step});
  }
}

void TStepsBox::UpdateHint() {
  if (FItems.size() < 2) {
    FArrowsHint.clear();
  } else if (FStepMode) {
    FArrowsHint = TrSteps("Change current step") + "\n" + TrSteps("Ctrl+Up for previous step") + "\n" +
                  TrSteps("Ctrl+Down for next step");
  } else {
    FArrowsHint = TrSteps("Change current phase") + "\n" + TrSteps("Ctrl+Up for previous phase") + "\n" +
                  TrSteps("Ctrl+Down for next phase");
  }
}

std::string TStepsBox::ModeButtonHint() const {
  return FStepMode ? TrSteps("Switch between steps") : TrSteps("Switch between phases");
}

bool TStepsBox::IsItemDrawn() { return FHost.ActiveProject() != nullptr; }

bool TStepsBox::IsItemGrey(int index) {
  TOutputProjectManager* project = FHost.ActiveProject();
  if (project == nullptr || FStepMode || index < 0 || index >= static_cast<int>(FItems.size())) return false;
  const model::TCallType callType = project->GetCallType();
  if (callType == model::TCallType::PreviewIntermediateResults || !FItems[index].Phase) return false;
  const model::TPhaseData* phase = project->PhaseList()->GetPhase(*FItems[index].Phase);
  if (phase == nullptr) return false;
  if (callType == model::TCallType::CalculationResults) return !phase->HasResults();
  if (callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview)
    return !phase->HasPreviewData();
  return false;
}

void TStepsBox::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(FItems.size())) return;
  Guarded([&] {
    FSelected = index;
    Changed();
    ApplySelection();
  });
}

void TStepsBox::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    // The box's own list ran out of memory: it says so and shows the step
    // the project stayed at. Nothing may pass on into the window's event
    // loop.
    ReportFailure(error);
    try {
      Refill();
    } catch (const std::exception&) {
      Clear();
    }
  }
}

void TStepsBox::ReportFailure(const std::exception& error) {
  TOutputProjectManager* project = FHost.ActiveProject();
  std::string text = error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr && project != nullptr) {
    if (FSelected >= 0 && FSelected < static_cast<int>(FItems.size())) {
      const TStepsBoxItem& item = FItems[FSelected];
      const int phase = item.Step ? item.Step->Phase() : item.Phase.value_or(0);
      const int step = item.Step ? item.Step->Step() : project->PhaseList()->DetermineLastStepOfPhase(phase);
      text = project->NotEnoughMemoryText(step, phase);
    } else {
      text = project->NotEnoughMemoryText(project->GetStep(), project->GetPhase());
    }
  }
  runtime::ShowErrorMessage(text, TrSteps("Data model status"));
}

void TStepsBox::ApplySelection() {
  TOutputProjectManager* project = FHost.ActiveProject();
  if (project != nullptr && FSelected >= 0 && FSelected < static_cast<int>(FItems.size())) {
    const int formerPhase = project->GetPhase();
    const int formerStep = project->GetStep();
    const TStepsBoxItem item = FItems[FSelected];
    model::TChangeStepErrorType result = model::ceNone;
    try {
      result = item.Step ? project->SetStep(item.Step->Step()) : project->SetPhase(item.Phase.value_or(0));
    } catch (const std::exception& error) {
      // The project refuses what it cannot load itself; this is what came
      // before it (the list of steps to choose from).
      ReportFailure(error);
      result = model::ceDataModelError;
    }
    if (result == model::ceDataModelError && project->GetPhase() == formerPhase && project->GetStep() == formerStep) {
      // The project refused the step, said why and stayed where it was:
      // nothing to return to and no reason to close it.
      Refill();
    } else if (result != model::ceNone) {
      HandleStepChangeError(result, project, formerPhase, formerStep);
    }
  }
  FHost.FocusActiveView();
}

void TStepsBox::HandleStepChangeError(model::TChangeStepErrorType result, TOutputProjectManager* project,
                                      int formerPhase, int formerStep) {
  if (result == model::ceStepNotFound || result == model::ceDataModelError) {
    if (runtime::AskYesNo(TrSteps("The selected step could not be opened. Do you want to return to the previous "
                                  "step? (If not, the project will be closed.)"),
                          TrSteps("Reload step"))) {
      // The step it showed, not the last step of that step's phase. In a
      // preview the phase stands in the place of the step.
      const model::TCallType callType = project->GetCallType();
      const bool preview = callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview;
      if (preview || formerStep < 0)
        project->SetPhase(formerPhase);
      else
        project->SetStep(formerStep);
      // Not even the former phase loads: there is nothing left to show.
      if (project->HoldsNoStep()) {
        CloseProjectUnkept(project);
        return;
      }
      Refill();
    } else {
      CloseProjectUnkept(project);
    }
    return;
  }
  if (result != model::ceProjectModified) return;
  TModifiedProjectAnswer answer = FHost.AskModifiedProject();
  // Reloading or closing closes the project's views: one with unsaved work
  // (a changed chart) asks first, and one kept open keeps the project on
  // the data it shows.
  if (answer != TModifiedProjectAnswer::Continue && !FHost.MayCloseProject(*project))
    answer = TModifiedProjectAnswer::Continue;
  switch (answer) {
    case TModifiedProjectAnswer::Reload: {
      const std::string projectFile = project->CompleteProjectFileName();
      const model::TCallType callType = project->GetCallType();
      try {
        FHost.OpenSelectedProject(projectFile, 0, callType);
      } catch (const std::exception& error) {
        // The old project still shows its data: keep it rather than lose
        // both.
        runtime::ShowErrorMessage(error.what(), TrSteps("Error"));
        return;
      }
      FHost.RemoveProject(project);
      break;
    }
    case TModifiedProjectAnswer::Continue:
      // The project stays open on the data it shows, without navigation.
      project->PhaseDataList().Clear();
      Refill();
      break;
    case TModifiedProjectAnswer::Close: FHost.RemoveProject(project); break;
  }
}

void TStepsBox::CloseProjectUnkept(TOutputProjectManager* project) {
  // The user cannot keep the project open here, but what its views hold
  // unsaved (a changed chart) may be kept.
  FHost.OfferToSaveProject(*project);
  FHost.RemoveProject(project);
}

void TStepsBox::NextStep() {
  if (!FEnabled) return;
  Guarded([&] {
    if (FSelected == static_cast<int>(FItems.size()) - 1) RefreshStepsForIntermediateResults();
    // Nothing selected (the current step has no item): the first one.
    if (FSelected < static_cast<int>(FItems.size()) - 1) {
      ++FSelected;
      Changed();
      ApplySelection();
    }
  });
}

void TStepsBox::PreviousStep() {
  if (!FEnabled || FSelected < 1) return;
  Guarded([&] {
    --FSelected;
    Changed();
    ApplySelection();
  });
}

void TStepsBox::SetStepMode(bool stepMode) {
  FStepMode = stepMode;
  UpdateHint();
  Changed();
}

void TStepsBox::SwitchMode(bool stepMode) {
  if (!FEnabled) return;
  Guarded([&] {
    FStepMode = stepMode;
    Refill();
    if (!FStepMode) ApplySelection();
  });
}

void TStepsBox::RefreshStepsForIntermediateResults() {
  TOutputProjectManager* project = FHost.ActiveProject();
  if (project == nullptr || project->GetCallType() != model::TCallType::PreviewIntermediateResults) return;
  project->ReloadPhaseData();
  FItems.clear();
  FSelected = -1;
  FillSteps(*project);
  FEnabled = !FItems.empty();
  UpdateHint();
  Changed();
}

void TStepsBox::CheckIntermediateResults() {
  if (FWatching || FHost.IsModalFormOpen()) return;
  FWatching = true;
  struct TWatchEnd {
    bool& Watching;
    ~TWatchEnd() { Watching = false; }
  } watchEnd{FWatching};
  std::vector<TOutputProjectManager*> projects = FHost.Projects();
  for (auto it = projects.rbegin(); it != projects.rend(); ++it) {
    TOutputProjectManager* project = *it;
    if (project->GetCallType() != model::TCallType::PreviewIntermediateResults) continue;
    std::error_code ignored;
    if (std::filesystem::exists(project->HomeProjectDirectoryName(), ignored)) continue;
    if (project->IgnoreMissingIntermediateResults()) continue;
    project->SetIgnoreMissingIntermediateResults(true);
    if (runtime::AskYesNo(TrSteps("The intermediate results are no longer available (Perhaps the phase calculation "
                                  "has been finished).") +
                              "\n" + TrSteps("Do you want to close the project?"),
                          FHost.ActiveChildCaption()) &&
        FHost.MayCloseProject(*project))
      FHost.RemoveProject(project);
  }
}

}  // namespace vrk::app
