#pragma once
// The unit of the tables library: the table engine (columns, manager, cell
// drawing, filters) and the tables built on it. Start-up registers the
// stored-view kinds of the result tables; it initialises the libraries it
// draws and formats with.

#include "runtime/unit.h"

namespace vrk::tables {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::tables
