/*
 * Builds the table of phases and their steps. SavedSteps lists the folders once for names that
 * look like step files and keeps those the project's naming rules lead to; the TPhaseResults
 * constructor then makes a step result for each step of a phase found there. The vectors own the
 * objects, while the integer lists hold bare pointers for lookup by number. FixCalcInfo runs over
 * the finished table.
 */
#include "files/project/phase_results.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/project/project_dir.h"

namespace vrk::files {

namespace fs = std::filesystem;

// --- TStepResult ---

TStepResult::TStepResult(TPhaseResult* phaseResult, std::int32_t stepNr)
    : FReached(objectmodel::VrkNew<model::TReached>(nullptr)),
      FCalcInfo(objectmodel::VrkNew<model::TCalcInfo>(nullptr, FReached.get())),
      FPhaseResult(phaseResult),
      FStepNr(stepNr) {
  // Steps keeps a bare pointer that nothing here takes out again, so it must not be followed once
  // this object is gone.
  if (FPhaseResult != nullptr) FPhaseResult->Steps().AddObject(stepNr, this);
}

std::int32_t TStepResult::PhaseNr() const {
  return FPhaseResult != nullptr && FPhaseResult->PhaseData() != nullptr ? FPhaseResult->PhaseData()->ID() : 0;
}

// Compared by number: in a phase with steps 4, 5 and 7, StepNr() is 7 and step 7 alone answers
// true.
bool TStepResult::IsPhaseStep() const { return FPhaseResult != nullptr && FStepNr == FPhaseResult->StepNr(); }

// --- TPhaseResult ---

std::array<std::unique_ptr<objectmodel::TVrkIntegerList>, model::kStructureTypeCount>
TPhaseResult::MakeStructureLists() {
  std::array<std::unique_ptr<objectmodel::TVrkIntegerList>, model::kStructureTypeCount> lists;
  // Each slot gets a list, as GetEnabledStructures dereferences it without a null check.
  for (auto& list : lists) list = std::make_unique<objectmodel::TVrkIntegerList>();
  return lists;
}

TStepResult* TPhaseResult::LastStep() const {
  if (FSteps.Count() == 0) return nullptr;
  // This is the step added last, which is the highest one because the table adds them in ascending
  // order.
  return static_cast<TStepResult*>(FSteps.GetObject(FSteps.Count() - 1));
}

std::int32_t TPhaseResult::StepNr() const {
  const TStepResult* last = LastStep();
  return last != nullptr ? last->StepNr() : -1;
}

// --- saved steps ---

namespace {

// The number of a file named "<stem>.<digits>" with at least three digits;
// -1 for any other name.
std::int32_t StepNumberOfName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return -1;
  const std::string digits = name.substr(dot + 1);
  // At most nine digits keep std::stoi in range, since 999999999 is below 2147483647. "data.012"
  // gives 12; "data.12" is too short.
  if (digits.size() < 3 || digits.size() > 9) return -1;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  return std::stoi(digits);
}

}  // namespace

std::set<std::int32_t> SavedSteps(TProjectDir& projectDir) {
  // Step files can lie in the project's folder or, through the project
  // filer, in its data and working folders.
  std::set<std::string> folders{projectDir.Dir()};
  if (const TProjectFiler* filer = projectDir.ProjectFiler()) {
    folders.insert(filer->DataFolder());
    folders.insert(filer->WorkingFolder());
  }
  std::set<std::int32_t> candidates;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::error_code error;
    // A folder that cannot be opened adds nothing, and an error midway ends its loop but keeps the
    // steps already found.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::int32_t step = StepNumberOfName(it->path().filename().string());
      if (step >= 0) candidates.insert(step);
    }
  }
  // A listed name is a step file only when the naming rules of the project
  // lead to it (other stems, files the filer deleted): checked once per
  // listed file, not per step number.
  std::set<std::int32_t> steps;
  for (std::int32_t step : candidates) {
    const std::string path = projectDir.GetStepFile(step);
    std::error_code error;
    if (!path.empty() && fs::exists(path, error)) steps.insert(step);
  }
  return steps;
}

// --- TPhaseResults ---

TPhaseResults::TPhaseResults(model::TPhaseDataList* phaseList, TProjectDir& projectDir, bool isRodkin)
    : FPhaseList(phaseList) {
  std::set<std::int32_t> saved;
  // For the results library the set stays empty and is not consulted below.
  if (!isRodkin) saved = SavedSteps(projectDir);
  for (int i = 0; i < FPhaseList->Count(); ++i) {
    model::TPhaseData& phase = (*FPhaseList)[i];
    FPhaseResults.push_back(std::make_unique<TPhaseResult>(&phase));
    TPhaseResult* phaseResult = FPhaseResults.back().get();
    FPhases.AddObject(phase.ID(), phaseResult);
    if (!phase.HasResults()) continue;
    for (std::int32_t step = phase.FirstStep(); step <= phase.LastStep(); ++step) {
      // With steps 3 to 6 in the phase and 3, 4 and 6 saved, three step results are made and 5 has
      // none.
      if (!isRodkin && saved.count(step) == 0) continue;
      FStepResults.push_back(std::make_unique<TStepResult>(phaseResult, step));
      // The constructor has already added the step to its phase; this second entry serves lookup
      // across the whole project.
      FSteps.AddObject(step, FStepResults.back().get());
    }
  }
}

TPhaseResult* TPhaseResults::GetPhaseResult(std::int32_t phase) const {
  const int index = FPhases.IndexOf(phase);
  return index >= 0 ? static_cast<TPhaseResult*>(FPhases.GetObject(index)) : nullptr;
}

TStepResult* TPhaseResults::GetStepResults(std::int32_t step) const {
  const int index = FSteps.IndexOf(step);
  return index >= 0 ? static_cast<TStepResult*>(FSteps.GetObject(index)) : nullptr;
}

TStepResult* TPhaseResults::Step() const {
  // Phases are added in list order, so this belongs to the last listed phase that has steps.
  return FSteps.Count() > 0 ? static_cast<TStepResult*>(FSteps.GetObject(FSteps.Count() - 1)) : nullptr;
}

void TPhaseResults::FixCalcInfo() {
  for (const auto& stepResult : FStepResults) {
    const TPhaseResult* phaseResult = stepResult->PhaseResult();
    if (phaseResult == nullptr || phaseResult->PhaseData() == nullptr) continue;
    // Replaces whatever calculation type the record holds by now, so filling the records
    // afterwards would undo it.
    stepResult->CalcInfo()->SetCalculationTypeFromPhase(phaseResult->PhaseData()->Parameters().CalcType);
  }
}

}  // namespace vrk::files
