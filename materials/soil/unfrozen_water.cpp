#include "materials/soil/unfrozen_water.h"

#include <algorithm>
#include <cmath>

#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "runtime/units.h"

namespace vrk::materials {

namespace {

constexpr double kFreezingPoint = 273.16;   // K
constexpr double kTemperatureRange = 30.0;  // K

double ToProjectTemperature(double kelvin, const runtime::units::TUnitConverter* converter) {
  return converter != nullptr ? converter->Temperature().ToProject(kelvin) : kelvin;
}

bool RefuseCurve() {
  runtime::ShowErrorMessage(runtime::TranslateUiText("Could not generate unfrozen water content curve"),
                            runtime::TranslateUiText("Error"));
  return false;
}

}  // namespace

double SpecificSurfaceFromGrainDiameter(double dg) { return 3.89 * std::pow(dg, -0.905); }

bool UnfrozenWaterContentCurve(double density, double specificSurface, double voidRatio, int pointCount,
                               std::span<geometry::TRPoint> curve, const runtime::units::TUnitConverter* converter) {
  // Two points or fewer leave no step (a division by zero or a step upwards).
  if (pointCount < 3 || static_cast<std::size_t>(pointCount) > curve.size()) return RefuseCurve();
  const double step = kTemperatureRange / (pointCount - 2);
  double temperature = kFreezingPoint;
  const double x0 = ToProjectTemperature(temperature, converter);
  if (!std::isfinite(x0)) return RefuseCurve();
  curve[0] = {x0, 1.0};
  const double lnSurface = std::log(specificSurface);
  const double surfaceFactor = 1.4495 * std::pow(specificSurface, -0.264);
  for (int i = 1; i < pointCount; ++i) {
    temperature -= step;
    const double w = std::exp(0.5519 * lnSurface - surfaceFactor * std::log(kFreezingPoint - temperature) + 0.2618);
    const double ratio = density * w / (voidRatio * 1e5);
    const double x = ToProjectTemperature(temperature, converter);
    // A surface of 0 gives ln 0 but still a finite w of 0: every intermediate
    // is checked, not just the result.
    const bool finite = std::isfinite(lnSurface) && std::isfinite(surfaceFactor) && std::isfinite(w) &&
                        std::isfinite(ratio) && std::isfinite(x);
    if (!finite) return RefuseCurve();
    curve[i] = {x, std::min(ratio, 1.0)};
  }
  return true;
}

}  // namespace vrk::materials
