/*
 * Classifies clay and silt percentages by fixed chains of limits and supplies the points that draw
 * the class lines. A drawing point is first turned into percentages by PercentagesOfPoint and then
 * takes the same GetSoilType chain as a grain-size distribution, so both routes give the same
 * class. TFlowTriangle forwards to one of the two triangles, chosen by the type of the output
 * argument, and scales both point tables into one array. Limits and points are separate literals,
 * so a moved limit needs its points moved too.
 */
#include "materials/soil/flow_triangle.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/errors.h"

namespace vrk::materials {

namespace {

// The percentages of a drawing point; false when it lies outside.
bool PercentagesOfPoint(double x, double y, double& small, double& medium) {
  const double sqrt3 = std::sqrt(3.0);
  // For the point (17.5, 32.5 sqrt 3) this gives 100 - 65 = 35, and medium becomes 17.5 + 32.5 -
  // 50 = 0.
  small = 100 - y / (sqrt3 * 0.5);
  // The margin keeps points on an edge inside despite rounding. Percentages are not clamped, so
  // the classification may receive a value slightly below 0.
  if (small < -1e-5 || small > 100.00001) return false;
  medium = x + y / sqrt3 - 50;
  return !(medium < -1e-5 || medium > 100.00001 || small + medium > 100.00001);
}

std::int32_t ScaledCoordinate(double value, double scale, int offset) {
  // The offset is added after rounding and so never changes how a point rounds: at scale 1, in the
  // default rounding mode, 17.5 becomes 18 and 82.5 becomes 82.
  const double scaled = std::nearbyint(value * scale) + offset;
  // The negated range test also catches NaN, which fails both comparisons; casting it to an
  // integer would be undefined behaviour.
  if (!(scaled >= std::numeric_limits<std::int32_t>::min() && scaled <= std::numeric_limits<std::int32_t>::max()))
    throw runtime::EMathError("Triangle point coordinate " + std::to_string(value * scale) + " plus offset " +
                              std::to_string(offset) + " does not fit in 32 bits");
  return static_cast<std::int32_t>(scaled);
}

}  // namespace

TFlowStandardOrHypresTriangle::TFlowStandardOrHypresTriangle() {
  const double r3 = std::sqrt(3.0);
  // The order is the numbering that callers of GetTrianglePoints see, so points must not be
  // rearranged.
  FTrianglePoints = {{{0, 50 * r3},
                      {50, 0},
                      {100, 50 * r3},
                      {30, 20 * r3},
                      {70, 20 * r3},
                      {17.5, 32.5 * r3},
                      {67.5, 32.5 * r3},
                      {82.5, 32.5 * r3},
                      {9, 41 * r3},
                      {26, 41 * r3},
                      {35, 50 * r3},
                      {85, 50 * r3}}};
}

TFlowSoilType TFlowStandardOrHypresTriangle::GetSoilType(double ratioSmall, double ratioMedium) {
  const double large = 100 - (ratioSmall + ratioMedium);
  if (ratioSmall > 60) return fstVeryFine;
  if (ratioSmall > 35) return fstFine;
  if (large < 15) return fstMediumFine;
  if (large < 65) return fstMedium;
  // Clay 20 and silt 10 leave 70 sand and give fstMedium here; clay 10 and silt 10 leave 80 and
  // fall through to fstCoarse.
  if (ratioSmall > 18) return fstMedium;
  return fstCoarse;
}

bool TFlowStandardOrHypresTriangle::PointInTriangle(double x, double y, TFlowSoilType& soilType) {
  double small, medium;
  if (!PercentagesOfPoint(x, y, small, medium)) return false;
  soilType = GetSoilType(small, medium);
  return true;
}

TFlowUsdaTriangle::TFlowUsdaTriangle() {
  const double r3 = std::sqrt(3.0);
  FTrianglePoints = {{{0, 50 * r3},        {50, 0},
                      {100, 50 * r3},      {5, 45 * r3},
                      {7.5, 42.5 * r3},    {10, 40 * r3},
                      {17.5, 32.5 * r3},   {27.5, 22.5 * r3},
                      {70, 20 * r3},       {80, 30 * r3},
                      {86.25, 36.25 * r3}, {94.25, 44.25 * r3},
                      {80, 50 * r3},       {50, 50 * r3},
                      {30, 50 * r3},       {15, 50 * r3},
                      {37.5, 40 * r3},     {43.75, 46.25 * r3},
                      {53.75, 46.25 * r3}, {41.25, 36.25 * r3},
                      {63.75, 36.25 * r3}, {66.25, 36.25 * r3},
                      {37.5, 32.5 * r3},   {35, 30 * r3},
                      {60, 30 * r3},       {86.25, 44.25 * r3}}};
}

TUsdaSoilType TFlowUsdaTriangle::GetSoilType(double s, double m) {
  const double l = 100 - (s + m);
  // The clay bands run downwards and their limits are exclusive: exactly 40 belongs to the next
  // band. Each later test relies on the earlier ones having failed.
  if (s > 40) {
    if (m > 40) return usdastSiltyClay;
    if (l > 45) return usdastSandyClay;
    return usdastClay;
  }
  if (s > 35) {
    if (l < 20) return usdastSiltyClayeyLoam;
    if (l < 45) return usdastClayeyLoam;
    return usdastSandyClay;
  }
  if (s > 27.5) {
    if (l < 20) return usdastSiltyClayeyLoam;
    if (l < 45) return usdastClayeyLoam;
    return usdastSandyClayeyLoam;
  }
  if (s > 20) {
    if (m > 50) return usdastSiltyLoam;
    if (m > 27.5) return usdastLoam;
    return usdastSandyClayeyLoam;
  }
  if (s > 12.5) {
    // No sand here: sand needs less than 10 % clay.
    if (m > 50) return usdastSiltyLoam;
    if (l < 52.5) return usdastLoam;
    // Since sand is at most 100 - s, loamy sand is possible in this band only up to 15 clay: clay
    // 14 and silt 1 leave 85, not below 84.
    if (l < s + 70) return usdastSandyLoam;
    return usdastLoamySand;
  }
  if (s > 7.5) {
    if (m > 80) return usdastSilt;
    if (m > 50) return usdastSiltyLoam;
    if (l < 52.5) return usdastLoam;
    if (l < s + 70) return usdastSandyLoam;
    if (l < 0.5 * s + 85) return usdastLoamySand;
    return usdastSand;
  }
  // Loam has no place below this limit: silt 45 gives sandy loam with clay 5, but loam with clay
  // 10.
  if (m > 80) return usdastSilt;
  if (m > 50) return usdastSiltyLoam;
  if (l < s + 70) return usdastSandyLoam;
  if (l < 0.5 * s + 85) return usdastLoamySand;
  return usdastSand;
}

bool TFlowUsdaTriangle::PointInTriangle(double x, double y, TUsdaSoilType& soilType) {
  double small, medium;
  if (!PercentagesOfPoint(x, y, small, medium)) return false;
  soilType = GetSoilType(small, medium);
  return true;
}

void TFlowTriangle::GetSoilType(double ratioSmall, double ratioMedium, TFlowSoilType& soilType) const {
  soilType = FStandardOrHypresTriangle.GetSoilType(ratioSmall, ratioMedium);
}

void TFlowTriangle::GetSoilType(double ratioSmall, double ratioMedium, TUsdaSoilType& soilType) const {
  soilType = FUsdaTriangle.GetSoilType(ratioSmall, ratioMedium);
}

bool TFlowTriangle::PointInTriangle(double pointX, double pointY, TFlowSoilType& soilType) const {
  return FStandardOrHypresTriangle.PointInTriangle(pointX, pointY, soilType);
}

bool TFlowTriangle::PointInTriangle(double pointX, double pointY, TUsdaSoilType& soilType) const {
  return FUsdaTriangle.PointInTriangle(pointX, pointY, soilType);
}

void TFlowTriangle::GetTrianglePoints(int offset, double scale, std::span<geometry::TIntPoint> trianglePoints) const {
  std::size_t index = 1;
  const auto put = [&](const geometry::TRPoint& point) {
    // Checked before each write, so 12 + 26 points starting at element 1 need 39 elements.
    if (index >= trianglePoints.size())
      throw runtime::EIndexOutOfBounds("The triangle points need " + std::to_string(kTrianglePointArraySize) +
                                       " elements; the array has " + std::to_string(trianglePoints.size()));
    trianglePoints[index++] = {ScaledCoordinate(point.X, scale, offset), ScaledCoordinate(point.Y, scale, offset)};
  };
  for (const geometry::TRPoint& point : FStandardOrHypresTriangle.TrianglePoints()) put(point);
  for (const geometry::TRPoint& point : FUsdaTriangle.TrianglePoints()) put(point);
}

}  // namespace vrk::materials
