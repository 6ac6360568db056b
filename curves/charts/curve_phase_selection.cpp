#include "curves/charts/curve_phase_selection.h"

#include <algorithm>
#include <cmath>

#include "runtime/translation.h"

namespace vrk::curves {

std::vector<TPhase*> ListedPhases(const TCurve& curve) {
  std::vector<TPhase*> listed;
  for (const auto& phase : curve.Phases)
    if (phase->PhaseNo != -1) listed.push_back(phase.get());
  return listed;
}

std::string PhaseSelectionError(TGraphType graphType, const TCurve& curve, const std::vector<bool>& enabled) {
  if (graphType != gtFourierPower && graphType != gtPSA && graphType != gtAmplification &&
      graphType != gtFourierAmplitude)
    return {};
  const std::vector<TPhase*> listed = ListedPhases(curve);
  const TPhase* previous = nullptr;
  for (std::size_t i = 0; i < listed.size() && i < enabled.size(); ++i) {
    if (!enabled[i]) continue;
    const TPhase& phase = *listed[i];
    if (!phase.IsDyn) return runtime::TranslateUiText("The selected phases should be dynamic");
    if (previous != nullptr) {
      if (phase.ParentPhaseNo != previous->PhaseNo)
        return runtime::TranslateUiText("The selected phases should be contiguous");
      if (std::fabs(phase.PhaseTimeStepInSeconds - previous->PhaseTimeStepInSeconds) > 1e-12)
        return runtime::TranslateUiText("The selected phases should have the same time step");
    }
    previous = &phase;
  }
  return {};
}

int ActiveStepCount(const TCurve& curve, int steps) {
  const int count = std::min(steps, static_cast<int>(curve.Points.size()));
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i)
    if (curve.IsPhaseEnabled(TPhaseNoRec::Create(curve.Points[static_cast<std::size_t>(i)].FPhaseNo))) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return 0;
  int active = 0;
  for (int i = first; i <= last; ++i)
    if (curve.IsPhaseEnabled(TPhaseNoRec::Create(curve.Points[static_cast<std::size_t>(i)].FPhaseNo))) ++active;
  return active;
}

}  // namespace vrk::curves
