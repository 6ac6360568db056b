#include "results/fixed_bound_clamp.h"

#include <cmath>
#include <limits>

#include "model/definitions/contour_type_tables.h"

namespace vrk::results {

double ClampToFixedBounds(model::TContourType contourType, double value) {
  const model::TContourTypeFixedBounds& bounds = model::GetContourTypeFixedBounds(contourType);
  if (bounds.hasMinimum) {
    if (std::isnan(value) || std::isnan(bounds.minimum)) return std::numeric_limits<double>::quiet_NaN();
    if (value < bounds.minimum) value = bounds.minimum;
  }
  if (bounds.hasMaximum) {
    if (std::isnan(value) || std::isnan(bounds.maximum)) return std::numeric_limits<double>::quiet_NaN();
    if (value > bounds.maximum) value = bounds.maximum;
  }
  return value;
}

}  // namespace vrk::results
