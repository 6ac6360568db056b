#pragma once
// The unit of the object-model library. Its initialise step creates the
// process-wide services of the object model (the global GUID register, the
// reserved words, the class registries and the registered declaration lists)
// and registers the framework's own classes; its finalise step frees them in
// reverse order. Other parts of the library that need start-up work
// (command line, property kinds, storage) add one call each to the marked
// places of InitialiseObjectModel / FinaliseObjectModel in
// objectmodel_unit.cpp, so this one unit remains the library's unit.

#include "runtime/unit.h"

namespace vrk::objectmodel {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::objectmodel
