/*
 * Places a magnitude between the extents of its kind and, for a group other than sgUndefined,
 * turns that place into a drawn length.
 */
#include "visualization/load_magnitude.h"

#include <algorithm>
#include <cmath>

namespace vrk::visualization {

double GetScaledMagnitude(double value, const TMagnitudeExtent& extent, model::TScaleGroup group,
                          const TDisplayManager& displayManager, double meshDiag) {
  double minValue = extent.Min;
  const double maxValue = extent.Max;
  // With min and max both 10, min drops to 0 and a value of 10 gives t = 1 instead of dividing 0
  // by 0.
  const double e = std::max(std::min(std::abs(minValue), std::abs(maxValue)) * 1e-12, 1e-12);
  if (std::abs(minValue - maxValue) <= e) minValue = 0;
  // Both extents 0: nothing of this kind has a size to draw.
  if (maxValue == minValue) return 0;
  const double t = std::clamp((std::abs(value) - minValue) / (maxValue - minValue), 0.0, 1.0);
  if (group == model::sgUndefined) return t;
  // With extents 10 and 30, a value of -20 gives t = 0.5; a meshDiag of 100 and a factor of 1 then
  // give 0.5 x 30 x 0.05 x 100 = 75.
  return t * maxValue * 0.05 * meshDiag * displayManager.ScaleFactors().GetScaleFactor(group);
}

}  // namespace vrk::visualization
