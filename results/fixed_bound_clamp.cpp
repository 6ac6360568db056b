#include "results/fixed_bound_clamp.h"

#include <cmath>
#include <limits>

#include "model/definitions/contour_type_tables.h"

namespace vrk::results {

double ClampToFixedBounds(model::TContourType contourType, double value) {
  double bound = 0;
  if (model::GetContourTypeFixedMinimum(contourType, bound)) {
    if (std::isnan(value) || std::isnan(bound)) return std::numeric_limits<double>::quiet_NaN();
    if (value < bound) value = bound;
  }
  if (model::GetContourTypeFixedMaximum(contourType, bound)) {
    if (std::isnan(value) || std::isnan(bound)) return std::numeric_limits<double>::quiet_NaN();
    if (value > bound) value = bound;
  }
  return value;
}

}  // namespace vrk::results
