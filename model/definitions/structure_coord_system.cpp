/*
 * Compares, normalises, repairs and prints a local axis system held in plain public fields. No
 * method here calls Normalize or TestValid by itself, so a caller that needs unit or usable axes
 * has to run them first. TestValid looks at each axis alone, so axes that pass may still be skewed
 * or not of unit length.
 */
#include "model/definitions/structure_coord_system.h"

#include <cmath>

#include "runtime/format_settings.h"
#include "runtime/number_format.h"

namespace vrk::model {

namespace {

// Compares per coordinate, not by distance: with tolerance 0.01 a difference of (0.009, 0.009,
// 0.009) passes although its length is about 0.0156. A NaN coordinate gives false.
bool Within(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b, double tolerance) {
  return std::fabs(a.X - b.X) <= tolerance && std::fabs(a.Y - b.Y) <= tolerance && std::fabs(a.Z - b.Z) <= tolerance;
}

bool IsUsableAxis(const geometry::TVrkPointRec& axis) {
  // Tested before the length, because an infinite coordinate would give a length that passes the
  // comparison below.
  if (!std::isfinite(axis.X) || !std::isfinite(axis.Y) || !std::isfinite(axis.Z)) return false;
  return std::fabs(axis.GetVectorLength()) > 1e-10;
}

std::string AxisLine(const char* label, const geometry::TVrkPointRec& axis) {
  const runtime::TFormatSettings& settings = runtime::UserFormatSettings();
  return std::string(label) + runtime::FloatToStr(axis.X, settings) + " " + runtime::FloatToStr(axis.Y, settings) +
         " " + runtime::FloatToStr(axis.Z, settings);
}

}  // namespace

void TStructureCoordSystem::Assign(const TStructureCoordSystem& other) {
  Location = other.Location;
  Axis1 = other.Axis1;
  Axis2 = other.Axis2;
  Axis3 = other.Axis3;
  IsCircle = other.IsCircle;
}

bool TStructureCoordSystem::IsEqual(const TStructureCoordSystem& other) const {
  if (IsCircle != other.IsCircle) return false;
  if (IsCircle) return Within(Location, other.Location, 0.001);
  return Within(Axis1, other.Axis1, 0.01) && Within(Axis2, other.Axis2, 0.01) && Within(Axis3, other.Axis3, 0.01);
}

void TStructureCoordSystem::Normalize() {
  Axis1.Normalize();
  Axis2.Normalize();
  Axis3.Normalize();
}

bool TStructureCoordSystem::TestValid() {
  if (IsUsableAxis(Axis1) && IsUsableAxis(Axis2) && IsUsableAxis(Axis3)) return true;
  // One bad axis discards the good ones too, so that the three stay perpendicular to each other.
  Axis1 = {1, 0, 0};
  Axis2 = {0, 1, 0};
  Axis3 = {0, 0, 1};
  return false;
}

std::string TStructureCoordSystem::ToString() const {
  return AxisLine("Axis1: ", Axis1) + "\r\n" + AxisLine("Axis2: ", Axis2) + "\r\n" + AxisLine("Axis3: ", Axis3);
}

}  // namespace vrk::model
