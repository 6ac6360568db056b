#include "diagnostics/self_check_registration.h"

namespace vrk::diagnostics {

void RegisterRootSelfChecks(TSelfCheckRegistry& registry) { RegisterPlatformSelfChecks(registry); }

void RegisterInProgramTests(TSelfCheckRegistry& registry) { RegisterMeasurementSelfChecks(registry); }

}  // namespace vrk::diagnostics
