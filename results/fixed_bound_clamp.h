#pragma once
// The scalar post-processing of derived values: a quantity with a fixed
// minimum or maximum (model::GetContourTypeFixedMinimum/Maximum) never shows
// a value outside it.

#include "model/definitions/contour_type.h"

namespace vrk::results {

// "value" clamped into the fixed bounds of the quantity: below the fixed
// minimum it becomes the minimum, above the fixed maximum the maximum. A NaN
// value stays NaN. A quantity without fixed bounds passes values unchanged.
double ClampToFixedBounds(model::TContourType contourType, double value);

}  // namespace vrk::results
