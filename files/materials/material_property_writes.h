#pragma once
// The writes of the material file reader into material sets, by parameter
// or property kind. Each does nothing when the set has no parameter or
// property of that kind (the classes differ in what they carry).
// Internal to the reader.

#include <climits>
#include <cmath>
#include <functional>
#include <span>

#include "materials/base/material.h"
#include "runtime/units.h"

namespace vrk::files::material_writes {

// A saved value: the class's load preprocessing, then storage units to SI.
inline void Saved(materials::TVrkMaterial& material, materials::TMatPropKind kind,
                  const runtime::units::TUnitConverter& storage, double value) {
  material.SetValueFromSaved(kind, &storage, value);
}

// A storage value: storage units to SI, no preprocessing.
void Storage(materials::TVrkMaterial& material, materials::TMatPropKind kind,
             const runtime::units::TUnitConverter& storage, double value);
// Unconverted into a number property (the normal directions).
void Direct(materials::TVrkMaterial& material, materials::TMatPropKind kind, double value);
// An enumeration property's position (range-checked by the property).
void Enumeration(materials::TVrkMaterial& material, materials::TMatPropKind kind, int value);
int EnumerationValue(const materials::TVrkMaterial& material, materials::TMatPropKind kind);
void Boolean(materials::TVrkMaterial& material, materials::TMatPropKind kind, bool value);
// A table or XY-list property from x, y pairs.
void Table(materials::TVrkMaterial& material, materials::TMatPropKind kind, std::span<const double> values);
// The value in standard units; 0 without parameter.
double StandardValue(const materials::TVrkMaterial& material, materials::TMatPropKind kind);
void SetStandardValue(materials::TVrkMaterial& material, materials::TMatPropKind kind, double value);

// A stored code: the value rounded to the nearest integer; INT_MIN (a code
// no table knows) for a value that is no number or out of integer range.
inline int Code(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 2e9) return INT_MIN;
  return static_cast<int>(std::lround(value));
}

// Writes one set with its updates held back: "write" runs with
// SuspendUpdatingParameters true; afterwards, also when "write" fails,
// updating is released and, when "update", the complete update runs (a
// failing update during a failure does not hide the first failure).
void WithUpdatesSuspended(materials::TVrkMaterial& material, bool update, const std::function<void()>& write);

}  // namespace vrk::files::material_writes
