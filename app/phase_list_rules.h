#pragma once
// The rules of the open dialog's phase list that need no window: which
// steps of a phase are listed, which row is focused after loading, which
// output step a row stands for and which picture its preview shows.

#include <string>
#include <vector>

#include "files/project/project_dir.h"
#include "model/phases/phase_data.h"

namespace vrk::app {

// Both step numbers of the phase are set (neither the unsigned nor the
// signed "no step" mark).
bool PhaseHasStepRange(const model::TPhaseData& phase);

// The steps of a phase with results whose result files exist, ascending;
// none for a phase without results.
std::vector<int> ExistingStepsOfPhase(const model::TPhaseData& phase, files::TProjectDir& projectDir);

// The row focused after loading: the last phase with results, else the
// last phase; -1 for an empty list.
int DefaultPhaseIndex(const model::TPhaseDataList& phases);

// The output step of a phase row: the highest step with data of a phase
// with results; else "L" and the phase number when its load file exists;
// else empty.
std::string PhaseOutputStep(const model::TPhaseData& phase, files::TProjectDir& projectDir);

// What the preview shows for a phase: the picture of the nearest phase up
// its start-from chain that has one (Phase set), or the project's preview
// when the chain reaches phase 0 without one (ProjectPreview set). A chain
// that names a phase missing from the list, or comes back to a phase seen
// before, shows nothing.
struct TPreviewSource {
  const model::TPhaseData* Phase = nullptr;
  bool ProjectPreview = false;
};
TPreviewSource FindPreviewSource(const model::TPhaseDataList& phases, const model::TPhaseData& start);

}  // namespace vrk::app
