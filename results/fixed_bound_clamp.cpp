#include "results/fixed_bound_clamp.h"

#include <cmath>
#include <limits>

#include "model/definitions/contour_type_tables.h"

namespace vrk::results {

double ClampToFixedBounds(model::TContourType contourType, double value) {
  const model::TContourTypeFixedBounds& bounds = model::GetContourTypeFixedBounds(contourType);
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

}  // namespace vrk::results
