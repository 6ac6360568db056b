/*
 * Answers the phase list's questions from the phase data and the files that exist, keeping nothing
 * between calls. Both step searches ask PhaseHasStepRange first, so a "no step" mark never becomes
 * a loop bound.
 */
#include "app/phase_list_rules.h"

#include <set>

#include "runtime/system_services.h"

namespace vrk::app {

bool PhaseHasStepRange(const model::TPhaseData& phase) {
  const auto unset = [](std::int32_t step) { return step == model::kNoStepUnsigned || step == model::kNoStep; };
  return !unset(phase.FirstStep()) && !unset(phase.LastStep());
}

std::vector<int> ExistingStepsOfPhase(const model::TPhaseData& phase, files::TProjectDir& projectDir) {
  std::vector<int> steps;
  if (!phase.HasResults() || !PhaseHasStepRange(phase)) return steps;
  for (int step = phase.FirstStep(); step <= phase.LastStep(); ++step)
    if (runtime::LongPathFileExists(projectDir.GetStepFile(step))) steps.push_back(step);
  return steps;
}

int DefaultPhaseIndex(const model::TPhaseDataList& phases) {
  for (int i = phases.Count() - 1; i >= 0; --i)
    if (phases[i].HasResults()) return i;
  return phases.Count() - 1;
}

std::string PhaseOutputStep(const model::TPhaseData& phase, files::TProjectDir& projectDir) {
  // Counting down makes the first hit the highest: with steps 4 to 9 and data up to 7 the answer
  // is "7". If no step has data, the load file is still tried.
  if (phase.HasResults() && PhaseHasStepRange(phase))
    for (int step = phase.LastStep(); step >= phase.FirstStep(); --step)
      if (projectDir.StepDataExists(step)) return std::to_string(step);
  if (runtime::LongPathFileExists(projectDir.GetLXX(phase.ID()))) return "L" + std::to_string(phase.ID());
  return {};
}

TPreviewSource FindPreviewSource(const model::TPhaseDataList& phases, const model::TPhaseData& start) {
  std::set<const model::TPhaseData*> seen;
  const model::TPhaseData* phase = &start;
  // The insert fails on a phase already seen, which ends a chain such as 3 from 2 from 3.
  while (phase != nullptr && seen.insert(phase).second) {
    // Tested before the phase number, so phase 0's own picture wins over the project's preview.
    if (phase->PreviewGraphic() != nullptr) return {phase, false};
    if (phase->ID() == 0) return {nullptr, true};
    phase = phases.GetPhase(phase->Parameters().StartPhase);
  }
  return {};
}

}  // namespace vrk::app
