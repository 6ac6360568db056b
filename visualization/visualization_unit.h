#pragma once
// The unit of the result visualization builders: the builder base, the
// display and selection state of the views and the contouring every contour
// plot uses. Its initialise step registers the result-type tree's class by
// its type name.

#include "runtime/unit.h"

namespace vrk::visualization {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::visualization
