#pragma once
// The unit of the plot model: plot records, the colour table, the render
// settings with the graphics-driver probe, annotations and the view state
// kept with them. Its initialise step fills nothing; the colour table's
// captions are defined by InitColorTable once the interface language is set.

#include "runtime/unit.h"

namespace vrk::plot {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::plot
