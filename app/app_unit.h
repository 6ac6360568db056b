#pragma once
// The unit of the application: initialising it initialises every library
// the program is made of, in subsystem order.

#include "runtime/unit.h"

namespace vrk::app {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::app
