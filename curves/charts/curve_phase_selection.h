#pragma once
// Which phases a curve may be shown over. For the spectra of a chart
// (Fourier spectra, response spectra, amplification) the enabled phases
// must form one dynamic time history: each dynamic, each continuing from
// the enabled phase before it, all with one time step; other charts take
// any choice.

#include <string>
#include <vector>

#include "curves/charts/graph.h"

namespace vrk::curves {

// The reason "enabled" (one flag per listed phase of the curve, in order;
// phases numbered -1 are not listed) cannot be taken for the chart: "The
// selected phases should be dynamic", "... contiguous" or "... have the
// same time step"; empty when it can. An empty choice can.
std::string PhaseSelectionError(TGraphType graphType, const TCurve& curve, const std::vector<bool>& enabled);

// The listed phases of the curve: those not numbered -1, in order.
std::vector<TPhase*> ListedPhases(const TCurve& curve);

// The points from the first to the last whose phase is enabled, among the
// first "steps" points (0 when none).
int ActiveStepCount(const TCurve& curve, int steps);

}  // namespace vrk::curves
