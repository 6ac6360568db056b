#pragma once
// The unit of the files library (block files and the loaders built on them).
// It depends on the runtime unit only.

#include "runtime/unit.h"

namespace vrk::files {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::files
