#pragma once
// The unit of the material library: registers the material classes, the
// table properties and the declaration classes by type name.

#include "runtime/unit.h"

namespace vrk::materials {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::materials
