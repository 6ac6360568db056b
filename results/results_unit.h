#pragma once
// The unit of the result-derivation library: it has nothing of its own to
// prepare yet and initialises the data model before it.

#include "runtime/unit.h"

namespace vrk::results {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::results
