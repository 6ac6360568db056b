#pragma once
// What several soil-model strategies share: tolerant comparisons, the
// dilatancy and unloading-reloading Poisson's ratio checks, the tension
// cut-off rule, and the Boolean switches a strategy keeps as its own
// properties (the tension cut-off, the alternative stiffness input).
//
// A strategy's switches are intrinsic properties of the strategy itself (the
// material's editor shows the strategy as the material's tree target); a
// change of one runs the material's update with the switch's kind as
// trigger. Reading a switch the strategy does not declare gives false and
// writing it does nothing.

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "materials/soil/soil_material.h"
#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

inline constexpr std::string_view kCrLf = "\r\n";
// The reference stress of the stress-dependent stiffnesses, in kN/m2.
inline constexpr double kDefaultPrefSI = 100000;

inline double SinDegrees(double degrees) { return std::sin(degrees * std::numbers::pi / 180); }
// Stores "value" unless it is not a number or infinite (the set keeps what
// it had).
inline void SetFinite(TMatSoil& m, TMatPropKind kind, double value) {
  if (std::isfinite(value)) m.SetValue(kind, value);
}

// The text translated.
std::string TrStrategyText(std::string_view text);
// A problem and its advice, translated, on two lines.
inline std::string JoinedStrategyText(std::string_view problem, std::string_view advice) {
  return TrStrategyText(problem) + std::string(kCrLf) + TrStrategyText(advice);
}
// "value" is zero: not greater than 0 by more than "tolerance".
inline bool IsZeroWithin(double value, double tolerance) { return value <= tolerance; }
// "value" does not exceed "limit" by more than "tolerance".
inline bool NotAbove(double value, double limit, double tolerance) { return value <= limit + tolerance; }

// Declares "kind" as a Boolean switch of a strategy class.
void DeclareStrategyFlag(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind);
bool GetStrategyFlag(const TMatSoilStrategy& strategy, TMatPropKind kind);
// Inside the material's update cycle the change starts no further update.
void SetStrategyFlag(TMatSoilStrategy& strategy, TMatPropKind kind, bool value);
void SetStrategyFlagEditable(TMatSoilStrategy& strategy, TMatPropKind kind, bool editable);
// The kind of a strategy's own property (a switch or a choice) that
// "subObject" is, or ppNull.
TMatPropKind StrategyPropertyKindOf(const objectmodel::TRootObject* subObject);

// The tension cut-off of switch "cutOffKind": read as on when the set was
// loaded with a tensile strength below 1e9 (standard units); while off the
// strength is read-only and 1e10.
void UpdateTensionCutOff(TMatSoilStrategy& strategy, TMatPropKind cutOffKind, TMatPropKind trigger);

// Error on ppPsi when psi exceeds phi by more than 1e-10.
void CheckDilatancyAngle(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                         bool& continueValidating, bool& result);
// Drained and undrained (A, B): warning on ppNu above 0.3 (1e-7).
void CheckUnloadingReloadingPoissonRatio(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                                         bool& continueValidating, bool& result);
// The stiffness error "Stiffness is zero!" with its advice.
std::string StiffnessIsZeroText();

}  // namespace vrk::materials
