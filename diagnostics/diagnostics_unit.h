#pragma once
// The unit of the built-in diagnostics: it registers the root self-checks
// when it initialises and empties the program's registry when it
// finalises.

#include "runtime/unit.h"

namespace vrk::diagnostics {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::diagnostics
