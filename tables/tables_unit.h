#pragma once
// The unit of the tables library: the table engine (columns, manager, cell
// drawing, filters) and the tables built on it. It has no start-up work of
// its own; it initialises the libraries it draws and formats with.

#include "runtime/unit.h"

namespace vrk::tables {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::tables
