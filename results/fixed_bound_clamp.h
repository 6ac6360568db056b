#pragma once
// The scalar post-processing of derived values: a quantity with a fixed
// minimum or maximum (model::GetContourTypeFixedMinimum/Maximum) never shows
// a value outside it.

#include <cmath>
#include <limits>

#include "model/definitions/contour_type.h"
#include "model/definitions/contour_type_tables.h"

namespace vrk::results {

// The same with the quantity's bounds looked up before, for passes over
// many values of one quantity.
inline double ClampToBounds(const model::TContourTypeFixedBounds& bounds, double value) {
  if (bounds.HasMinimum) {
    if (std::isnan(value) || std::isnan(bounds.Minimum)) return std::numeric_limits<double>::quiet_NaN();
    if (value < bounds.Minimum) value = bounds.Minimum;
  }
  if (bounds.HasMaximum) {
    if (std::isnan(value) || std::isnan(bounds.Maximum)) return std::numeric_limits<double>::quiet_NaN();
    if (value > bounds.Maximum) value = bounds.Maximum;
  }
  return value;
}

// "value" clamped into the fixed bounds of the quantity: below the fixed
// minimum it becomes the minimum, above the fixed maximum the maximum. A NaN
// value stays NaN. A quantity without fixed bounds passes values unchanged.
double ClampToFixedBounds(model::TContourType contourType, double value);

}  // namespace vrk::results
