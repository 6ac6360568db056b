#pragma once
// The unit type of every result quantity: the physical quantity of its
// values, which decides how stored values are converted to presentation
// units and which unit is shown beside them. The result-derivation unit
// stores this table in model::ContourTypeUnitTypes when it initialises;
// quantities without a unit of their own (the reserved ordinals, groups,
// identifiers and dynamic quantities among them) keep utUndefined.

#include "model/definitions/contour_type_tables.h"

namespace vrk::results {

using model::TContourTypeUnitTypeTable;

// A new table with the unit type of each of the 654 quantities.
TContourTypeUnitTypeTable BuildContourTypeUnitTypes();

}  // namespace vrk::results
