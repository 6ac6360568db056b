#pragma once
// The values a soil material had at the end of one update: every parameter
// value in presentation units and the default K0 of that moment. The next
// update compares against it to tell which K0 values followed the default.

#include <unordered_map>

#include "materials/kinds/material_types.h"

namespace vrk::materials {

class TParameterSetSnapshot {
 public:
  explicit TParameterSetSnapshot(TMatPropKind triggeringParameter);

  TMatPropKind TriggeringParameter() const { return FTriggeringParameter; }
  bool HasParameterValue(TMatPropKind kind) const;
  // Raises EMaterialError "Snapshot does not have a value for param %d."
  // (the kind's ordinal) when the snapshot holds no value of "kind".
  double GetParameterValue(TMatPropKind kind) const;
  // NaN when absent.
  double ParameterValueOrNaN(TMatPropKind kind) const;
  void SetParameterValue(TMatPropKind kind, double value);

  // NaN until set.
  double DefaultK0() const { return FDefaultK0; }
  void SetDefaultK0(double value) { FDefaultK0 = value; }

 private:
  TMatPropKind FTriggeringParameter;
  std::unordered_map<int, double> FParameterValues;
  double FDefaultK0;
};

}  // namespace vrk::materials
