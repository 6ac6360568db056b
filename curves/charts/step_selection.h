#pragma once
// The choice of calculation steps for curves (and for the animation
// settings): TStepSelectionProperties, a chosen set of phases and steps
// with its selection style, and the rules of the step tree the dialog
// shows (curves/gui/step_selection_dialog.h): which phases and steps are
// offered, their texts, and the steps a selection gives.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/phases/phase_data.h"

namespace vrk::curves {

// A phase stands for its last step ("Last step of phase"), or individual
// steps are chosen ("Individual steps").
enum TPhaseSelectionStyle : std::uint8_t { pssLastStepOnly = 0, pssAllSteps = 1 };

class TStepSelectionProperties {
 public:
  TPhaseSelectionStyle PhaseSelectionStyle = pssLastStepOnly;
  std::set<std::int32_t> SelectedSteps;   // step numbers
  std::set<std::int32_t> SelectedPhases;  // phase IDs

  TStepSelectionProperties Clone() const { return *this; }
  void Assign(const TStepSelectionProperties& other) { *this = other; }
};

// The time of a step for the time column: reached time and its increment,
// or reached dynamic time and its increment; false when the step has no
// results.
struct TStepTimes {
  double SumMTime = 0, MTime = 0, SumMDynTime = 0, MDynTime = 0;
};

// What the step tree reads of the opened project.
struct TStepSelectionSource {
  const model::TPhaseDataList* Phases = nullptr;
  // Whether a step's result file exists (material-point projects offer
  // every step).
  std::function<bool(std::int32_t step)> StepExists;
  std::function<bool(std::int32_t step, TStepTimes& times)> StepTimes;
  std::string TimeUnit;
  bool IsMPM = false;
  // The display text of a calculation or load-input code ("Plastic", ...);
  // without one, model::CalculationCodeToText.
  std::function<std::string(int code)> CalculationCodeText;
};

// One step row of a phase.
struct TStepRow {
  std::int32_t Step = 0;
  std::string Description;  // "Step %s"
  double TimeStart = 0, TimeEnd = 0;
  std::string TimeUnit;
};

// The step rows of a phase: its steps from first to last whose result file
// exists (all in material-point mode), none for a phase without steps
// (first or last step 65535). The time is the reached time when it is not
// 0 (in the project's unit), else the reached dynamic time (in "s").
std::vector<TStepRow> CreateStepRows(const TStepSelectionSource& source, const model::TPhaseData& phase);
// The text of the time column: "%.2f %s" for an end time above 0, else
// empty.
std::string StepTimeText(const TStepRow& row);

// The steps chosen: each checked step (individual steps), or the last step
// of each checked phase; sorted by step number.
model::TStepList SelectedStepsOf(const model::TPhaseDataList& phases, TPhaseSelectionStyle style,
                                 const std::set<std::int32_t>& checkedSteps,
                                 const std::set<std::int32_t>& checkedPhases);

}  // namespace vrk::curves
