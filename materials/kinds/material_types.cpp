/*
 * Gives checked access to the parameter table, limits values to the range of their kind and
 * formats material values with a digit count shared by the whole process. Every lookup goes
 * through ParameterInfoOf, so a kind outside the table raises an error instead of reading past its
 * end. ValueWithinBounds builds on that and on HasBounds, which decides whether a row limits
 * anything at all. The digit count is the only state that can change; it is atomic, and a new
 * setting applies to later formatting on all threads.
 */
#include "materials/kinds/material_types.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "runtime/number_format.h"

namespace vrk::materials {

namespace {

// Relaxed access is enough, because the number stands alone and no other data is published through
// it.
std::atomic<int> gMaterialValueDigits{runtime::DefaultSignificantDigits};

}  // namespace

const TParameterInfo& ParameterInfoOf(TMatPropKind kind) {
  if (kind >= kMatPropKindCount)
    throw EMaterialError("Material parameter kind " + std::to_string(static_cast<int>(kind)) +
                         " is outside the parameter table (0 to " + std::to_string(kMatPropKindCount - 1) + ")");
  return ParameterInfoArray[kind];
}

// A row with both limits 0 counts as unlimited, and so does one whose minimum exceeds its maximum.
// A single 0 is a real limit: the row of ppEpsCp1, from -1E38 to 0, does keep values from becoming
// positive.
bool HasBounds(const TParameterInfo& info) {
  return (info.MinValue != 0.0 || info.MaxValue != 0.0) && !(info.MinValue > info.MaxValue);
}

// Returns the nearest allowed value and reports nothing: for ppNu, 0.7 becomes 0.499. A
// not-a-number value fails both comparisons and comes back unchanged.
double ValueWithinBounds(TMatPropKind kind, double value) {
  const TParameterInfo& info = ParameterInfoOf(kind);
  if (!HasBounds(info)) return value;
  if (value < info.MinValue) return info.MinValue;
  if (value > info.MaxValue) return info.MaxValue;
  return value;
}

// Searches from the front, which suits short lists; an empty list contains nothing.
bool IsMatPropKindInArray(TMatPropKind kind, const TMatPropKinds& kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::string FormatMaterialValue(double value) {
  return runtime::FormatEngineeringNumber(value, gMaterialValueDigits.load(std::memory_order_relaxed));
}

int MaterialValueDigits() { return gMaterialValueDigits.load(std::memory_order_relaxed); }

void SetMaterialValueDigits(int digits) {
  // Checked before the store, so a rejected number leaves the previous setting in force.
  if (digits < 1)
    throw EMaterialError("The number of digits of material values must be at least 1, not " + std::to_string(digits));
  gMaterialValueDigits.store(digits, std::memory_order_relaxed);
}

}  // namespace vrk::materials
