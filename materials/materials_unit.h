#pragma once
// The unit of the material library. Its tables are constant data, so it has
// nothing of its own to prepare yet; it initialises the data model before it.

#include "runtime/unit.h"

namespace vrk::materials {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::materials
