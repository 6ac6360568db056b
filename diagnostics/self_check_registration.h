#pragma once
// The program's self-checks and where they are registered: the root cases
// when the diagnostics unit initialises (RegisterRootSelfChecks), the
// "Test" suite at start-up, before the main window exists
// (RegisterInProgramTests).

#include <cstdint>

#include "diagnostics/self_check.h"

namespace vrk::diagnostics {

// The root cases: the centre-line, platform and catalogue checks.
void RegisterRootSelfChecks(TSelfCheckRegistry& registry);
// The "Test" suite: the measurement and cross-section checks.
void RegisterInProgramTests(TSelfCheckRegistry& registry = TSelfCheckRegistry::Root());

void RegisterPlatformSelfChecks(TSelfCheckRegistry& registry);
void RegisterMeasurementSelfChecks(TSelfCheckRegistry& registry);
void RegisterCrossSectionSelfChecks(TSelfCheckRegistry& registry);
void RegisterCenterLineSelfChecks(TSelfCheckRegistry& registry);

// The unsigned pointer-sized value of a signed one; std::out_of_range for a
// negative value.
std::uintptr_t CheckedToUnsignedPointerInt(std::intptr_t value);

}  // namespace vrk::diagnostics
