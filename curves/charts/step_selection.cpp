/*
 * Lists the steps of a phase with their time spans, and turns checked steps or phases into a list
 * of steps to draw. The project is reached through the callbacks of the source, and an unset
 * callback is skipped: without StepExists no step is filtered out, without StepTimes the rows have
 * no times.
 */
#include "curves/charts/step_selection.h"

#include <algorithm>

#include "runtime/format.h"
#include "runtime/format_settings.h"
#include "runtime/translation.h"

namespace vrk::curves {

std::vector<TStepRow> CreateStepRows(const TStepSelectionSource& source, const model::TPhaseData& phase) {
  std::vector<TStepRow> rows;
  // Tested first, since the loop would otherwise take the marker for a real step number.
  if (phase.FirstStep() == model::kNoStepUnsigned || phase.LastStep() == model::kNoStepUnsigned) return rows;
  for (std::int32_t step = phase.FirstStep(); step <= phase.LastStep(); ++step) {
    if (!source.IsMPM && source.StepExists && !source.StepExists(step)) continue;
    TStepRow row;
    row.Step = step;
    row.Description = runtime::Format(runtime::TranslateUiText("Step %s"), {std::to_string(step)});
    TStepTimes times;
    if (source.StepTimes && source.StepTimes(step, times)) {
      // The start is the reached time less the increment: reached 5 with increment 2 gives 3 to 5.
      // If both reached times are 0 the row keeps zeros and StepTimeText gives an empty text.
      if (times.SumMTime != 0) {
        row.TimeEnd = times.SumMTime;
        row.TimeStart = times.SumMTime - times.MTime;
        row.TimeUnit = source.TimeUnit;
      } else if (times.SumMDynTime != 0) {
        row.TimeEnd = times.SumMDynTime;
        row.TimeStart = times.SumMDynTime - times.MDynTime;
        row.TimeUnit = "s";
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::string StepTimeText(const TStepRow& row) {
  // Written as a negation so that a NaN end time also gives an empty text.
  if (!(row.TimeEnd > 0)) return {};
  return runtime::Format(runtime::UserFormatSettings(), "%.2f %s", {row.TimeEnd, row.TimeUnit});
}

model::TStepList SelectedStepsOf(const model::TPhaseDataList& phases, TPhaseSelectionStyle style,
                                 const std::set<std::int32_t>& checkedSteps,
                                 const std::set<std::int32_t>& checkedPhases) {
  model::TStepList steps;
  for (int i = 0; i < phases.Count(); ++i) {
    const model::TPhaseData& phase = phases[i];
    if (style == pssAllSteps) {
      for (std::int32_t step : checkedSteps)
        if (phase.HasStep(step) && phase.NrSteps() > 0) steps.emplace_back(phase, step);
    } else if (checkedPhases.count(phase.ID()) != 0 && phase.NrSteps() > 0) {
      steps.emplace_back(phase, phase.LastStep());
    }
  }
  // Steps were gathered phase by phase; the stable sort keeps that phase order among equal step
  // numbers.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const model::TStep& a, const model::TStep& b) { return a.Step() < b.Step(); });
  return steps;
}

}  // namespace vrk::curves
