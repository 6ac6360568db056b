#pragma once
// The unit of the object-model library. Its initialise step creates the
// process-wide services of the object model (the global GUID register, the
// reserved words, the class registries and the registered declaration lists)
// and registers the framework's own classes; its finalise step frees them in
// reverse order. Other objectmodel files that need their own start-up work
// (command line, property kinds, storage) add it through AddInitialiseStep /
// AddFinaliseStep below, so this one unit remains the library's unit.

#include <functional>

#include "runtime/unit.h"

namespace vrk::objectmodel {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::objectmodel
