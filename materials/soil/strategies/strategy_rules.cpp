/*
 * Gives the soil strategies access to their Boolean switches by parameter kind and holds the rules
 * and checks that several models apply in the same way. Every read or write of a switch goes
 * through one lookup that may give null, and the callers turn null into false or into no action.
 * The tension cut-off rule builds on these accessors and also changes the material, whereas the
 * two checks only read from the rule host and pass their finding to ReportValidation.
 */
#include "materials/soil/strategies/strategy_rules.h"

#include "materials/base/material_declarations.h"
#include "materials/soil/soil_material.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::materials {

namespace {

// The cast gives null for a property of another type as well as for a null lookup result, so a
// kind that is declared as a text list counts as having no switch.
objectmodel::TIPBoolean* FlagOf(const TMatSoilStrategy& strategy, TMatPropKind kind) {
  return dynamic_cast<objectmodel::TIPBoolean*>(
      strategy.GetIntrinsicPropertyByName(std::string(ParameterInfoOf(kind).Description)));
}

}  // namespace

std::string TrStrategyText(std::string_view text) { return runtime::TranslateUiText(text); }

void DeclareStrategyFlag(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind) {
  AddMaterialIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPBoolean::StaticClass(),
                                          {objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced});
}

bool GetStrategyFlag(const TMatSoilStrategy& strategy, TMatPropKind kind) {
  const objectmodel::TIPBoolean* flag = FlagOf(strategy, kind);
  return flag != nullptr && flag->Value();
}

void SetStrategyFlag(TMatSoilStrategy& strategy, TMatPropKind kind, bool value) {
  objectmodel::TIPBoolean* flag = FlagOf(strategy, kind);
  // An equal value returns before SetValue, so writing the state a switch already has causes no
  // change notification.
  if (flag == nullptr || flag->Value() == value) return;
  flag->SetValue(value);
}

void SetStrategyFlagEditable(TMatSoilStrategy& strategy, TMatPropKind kind, bool editable) {
  if (objectmodel::TIPBoolean* flag = FlagOf(strategy, kind)) flag->SetReadOnly(!editable);
}

// A null object or one that is not an intrinsic property fails the cast and gives ppNull, which
// callers use as "not ours".
TMatPropKind StrategyPropertyKindOf(const objectmodel::TRootObject* subObject) {
  const auto* property = dynamic_cast<const objectmodel::TVrkIntrinsicProperty*>(subObject);
  return property != nullptr ? MatPropKindOfDeclaration(property->Declaration()) : ppNull;
}

void UpdateTensionCutOff(TMatSoilStrategy& strategy, TMatPropKind cutOffKind, TMatPropKind trigger) {
  TMatSoil& m = strategy.MatSoil();
  // This must come before the switch is read below. With ppInitialize the stored strength decides:
  // 0 turns the switch on, 1e10 turns it off. Any other trigger leaves the switch as the user set
  // it. The 1e10 written while it is off lies above the 1e9 limit, so the next load finds it off
  // again.
  if (trigger == ppInitialize) SetStrategyFlag(strategy, cutOffKind, m.GetValueSI(ppTension) < 1e9);
  const bool on = GetStrategyFlag(strategy, cutOffKind);
  m.SetEditable(ppTension, on);
  if (!on) m.SetValueSI(ppTension, 1e10);
}

void CheckDilatancyAngle(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                         bool& continueValidating, bool& result) {
  // Equal angles pass: phi 30 with psi 30 gives a difference of 0, while psi 31 gives 1 and fails.
  // The small margin keeps rounding from raising the error.
  ReportValidation(host.GetValue(ppPsi) - host.GetValue(ppPhi) > 1e-10, veError,
                   TrStrategyText("Dilatancy angle is larger than friction angle!") + std::string(kCrLf) +
                       TrStrategyText("Enter proper dilatancy/friction angle."),
                   validateEventFunc, ppPsi, continueValidating, result);
}

void CheckUnloadingReloadingPoissonRatio(const ISoilRuleHost& host, const TValidateEventFunc& validateEventFunc,
                                         bool& continueValidating, bool& result) {
  const TDrainageSetting drainage = host.Drainage();
  // For the other drainage settings the check is still reported, but as not failed, whatever nu
  // is. Where it applies, 0.3 itself passes and 0.31 warns.
  const bool effective = drainage == dsDrained || drainage == dsUndrainedA || drainage == dsUndrainedB;
  ReportValidation(
      effective && !NotAbove(host.GetValue(ppNu), 0.3, 1e-7), veWarning,
      TrStrategyText("The specified unloading/reloading Poisson's ratio seems too high.") + " " +
          runtime::Format(TrStrategyText("A value \xe2\x89\xa4 %s is recommended."), {FormatMaterialValue(0.3)}) +
          std::string(kCrLf) + std::string(kCrLf) + TrStrategyText("Do you want to change this value?"),
      validateEventFunc, ppNu, continueValidating, result);
}

std::string StiffnessIsZeroText() {
  return TrStrategyText("Stiffness is zero!") + std::string(kCrLf) + TrStrategyText("Enter proper stiffness modulus.");
}

}  // namespace vrk::materials
