/*
 * Groups the self-checks into two sets by calling the units that define them; call order becomes
 * run order.
 */
#include "diagnostics/self_check_registration.h"

namespace vrk::diagnostics {

void RegisterRootSelfChecks(TSelfCheckRegistry& registry) {
  RegisterCenterLineSelfChecks(registry);
  RegisterPlatformSelfChecks(registry);
}

void RegisterInProgramTests(TSelfCheckRegistry& registry) {
  RegisterMeasurementSelfChecks(registry);
  RegisterCrossSectionSelfChecks(registry);
}

}  // namespace vrk::diagnostics
