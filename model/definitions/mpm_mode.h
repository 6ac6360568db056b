#pragma once
// Whether the program runs in material-point mode: the hidden toggle
// "MPM_MODE", read once on first use and fixed for the rest of the run.

namespace vrk::model {

bool IsMPMMode();
// Fixes the mode without reading the toggle (tests, and start-up code that
// decides it otherwise).
void SetMPMMode(bool enabled);

}  // namespace vrk::model
