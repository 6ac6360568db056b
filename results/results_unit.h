#pragma once
// The unit of the result-derivation library. Its initialise step stores the
// unit type of every result quantity in the data model's table
// (model::ContourTypeUnitTypes), before any project is opened.

#include "runtime/unit.h"

namespace vrk::results {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::results
