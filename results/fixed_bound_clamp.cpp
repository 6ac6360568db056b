/*
 * Looks up the quantity's fixed bounds on each call and clamps through the inline helper.
 */
#include "results/fixed_bound_clamp.h"

#include "model/definitions/contour_type_tables.h"

namespace vrk::results {

double ClampToFixedBounds(model::TContourType contourType, double value) {
  return ClampToBounds(model::GetContourTypeFixedBounds(contourType), value);
}

}  // namespace vrk::results
