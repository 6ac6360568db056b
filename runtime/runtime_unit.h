#pragma once
// The unit of the runtime library. Its initialise step creates the
// process-wide services of the runtime (see runtime_unit.cpp); later
// libraries list it as a dependency of their own unit.

#include "runtime/unit.h"

namespace vrk::runtime {

TUnit& LibraryUnit();

}  // namespace vrk::runtime
