/*
 * Caches a hidden toggle in an atomic, so that later calls skip the lookup.
 */
#include "model/definitions/mpm_mode.h"

#include <atomic>

#include "objectmodel/hidden_toggles.h"

namespace vrk::model {

namespace {
// -1: not read yet.
std::atomic<int> gMPMMode{-1};
}  // namespace

bool IsMPMMode() {
  int state = gMPMMode.load();
  if (state < 0) {
    state = objectmodel::HiddenSettingEnabled("MPM_MODE") ? 1 : 0;
    int expected = -1;
    // A failed exchange puts the value stored by another thread into expected, so a concurrent
    // SetMPMMode wins over the toggle.
    if (!gMPMMode.compare_exchange_strong(expected, state)) state = expected;
  }
  return state == 1;
}

void SetMPMMode(bool enabled) { gMPMMode.store(enabled ? 1 : 0); }

}  // namespace vrk::model
