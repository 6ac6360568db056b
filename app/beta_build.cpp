#include "app/beta_build.h"

namespace vrk::app {

// Compiled on its own, with VRK_BETA_BUILD defined for a beta build only,
// so that switching the option rebuilds this file alone.
bool IsBetaBuild() {
#if defined(VRK_BETA_BUILD)
  return true;
#else
  return false;
#endif
}

}  // namespace vrk::app
