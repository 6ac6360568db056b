#pragma once
// The unfrozen water content of a freezing soil as a function of
// temperature, derived from the specific surface area of its grains, which
// in turn follows from the mean grain diameter.

#include <span>

#include "geometry/math3d.h"

namespace vrk::runtime::units {
class TUnitConverter;
}

namespace vrk::materials {

// Specific surface area (m2/g) of grains of mean diameter "dg" (mm):
// 3.89 dg^-0.905.
double SpecificSurfaceFromGrainDiameter(double dg);

// Fills curve[0 .. pointCount - 1] with (temperature, unfrozen water ratio):
// from 273.16 K down in pointCount - 1 equal steps of 30 / (pointCount - 2)
// K; the ratio is 1 at the first point and density w / (voidRatio 1e5), at
// most 1, below it, with w from the specific surface "specificSurface".
// Temperatures are given in the project temperature unit of "converter"
// (kelvin when it is null).
// Returns false after an error box "Could not generate unfrozen water
// content curve" (runtime/message_box.h) when the curve cannot be built:
// fewer than 3 points, more points than "curve" holds, or a value that is
// not finite (a non-positive surface or void ratio, say). The points
// written before the failure stay; nothing past "curve" is touched.
bool UnfrozenWaterContentCurve(double density, double specificSurface, double voidRatio, int pointCount,
                               std::span<geometry::TRPoint> curve, const runtime::units::TUnitConverter* converter);

}  // namespace vrk::materials
