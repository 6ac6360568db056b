/*
 * Stores one double per parameter kind in a hash map and offers two ways to read it:
 * GetParameterValue raises for an absent kind, ParameterValueOrNaN does not.
 */
#include "materials/soil/parameter_set_snapshot.h"

#include <limits>
#include <string>

namespace vrk::materials {

TParameterSetSnapshot::TParameterSetSnapshot(TMatPropKind triggeringParameter)
    : FTriggeringParameter(triggeringParameter), FDefaultK0(std::numeric_limits<double>::quiet_NaN()) {}

bool TParameterSetSnapshot::HasParameterValue(TMatPropKind kind) const { return FParameterValues.contains(kind); }

double TParameterSetSnapshot::GetParameterValue(TMatPropKind kind) const {
  const auto it = FParameterValues.find(kind);
  if (it == FParameterValues.end()) {
    throw EMaterialError("Snapshot does not have a value for param " + std::to_string(static_cast<int>(kind)) + ".");
  }
  return it->second;
}

// A stored NaN and an absent kind look alike here; HasParameterValue tells them apart.
double TParameterSetSnapshot::ParameterValueOrNaN(TMatPropKind kind) const {
  const auto it = FParameterValues.find(kind);
  return it == FParameterValues.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

// Setting a kind again replaces its earlier value.
void TParameterSetSnapshot::SetParameterValue(TMatPropKind kind, double value) { FParameterValues[kind] = value; }

}  // namespace vrk::materials
