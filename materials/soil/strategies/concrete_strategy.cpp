/*
 * Applies the concrete model's rules to the values of its TMatSoil: which inputs are shown and
 * editable, which values a switch resets, and what is reported as invalid. UpdateModelParameters
 * derives the switches from the stored values on ppInitialize and takes them as they stand on
 * other triggers. When a set is read, PreprocessLoadValue has to choose the strength function
 * before that ppInitialize update, because the choice helps decide whether the set is
 * time-dependent.
 */
#include "materials/soil/strategies/concrete_strategy.h"

#include <cstdio>

#include "materials/base/material_declarations.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"

namespace vrk::materials {

namespace {

// Looks the property up by its description text. The result is null when it is absent or not an
// enumeration, and the callers test for that.
objectmodel::TIPEnumeration* StrengthFunctionProperty(const TMatSoilStrategy& strategy) {
  return dynamic_cast<objectmodel::TIPEnumeration*>(
      strategy.GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppStrengthFunction).Description)));
}

std::string Description(TMatPropKind kind) { return std::string(ParameterInfoOf(kind).Description); }

// Two decimals with a decimal point, whatever the locale.
std::string FixedTwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

}  // namespace

double TMatSoilConcreteStrategy::ModelDefaultK0() const { return K0FromFrictionAngle(MatSoil().GetValue(ppPhimax)); }

bool TMatSoilConcreteStrategy::AffectsDefaultK0(TMatPropKind kind) const {
  return kind == ppNu || kind == ppK0Nc || kind == ppOCR || kind == ppPhimax;
}

// Falls back to CEB-FIP when the property is not there.
TStrengthFunction TMatSoilConcreteStrategy::StrengthFunction() const {
  const objectmodel::TIPEnumeration* property = StrengthFunctionProperty(*this);
  return property != nullptr ? static_cast<TStrengthFunction>(property->IntValue()) : tsfCEBFIP;
}

void TMatSoilConcreteStrategy::SetStrengthFunction(TStrengthFunction value) {
  objectmodel::TIPEnumeration* property = StrengthFunctionProperty(*this);
  if (property != nullptr && property->IntValue() != value) property->SetIntValueUnchecked(value);
}

void TMatSoilConcreteStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  // A switch is off only when its values are exactly neutral: ratios of 1 with CEB-FIP, or zeros
  // for shrinkage and creep. A ppE1E28 of 0.7 turns time dependence on, and so does class J1 even
  // with both ratios at 1. The flags are set before they are read below, so that visibility fits
  // the set just read.
  if (trigger == ppInitialize) {
    SetStrategyFlag(*this, ppIsTimeDependentBehaviour,
                    !(m.GetValue(ppE1E28) == 1.0 && m.GetValue(ppFc1Fc28) == 1.0 && StrengthFunction() == tsfCEBFIP));
    SetStrategyFlag(*this, ppIsShrinkageBehaviour, !(m.GetValue(ppEpsShr) == 0.0 && m.GetValue(ppT50Shr) == 0.0));
    SetStrategyFlag(*this, ppIsCreepBehaviour, !(m.GetValue(ppPhiCr) == 0.0 && m.GetValue(ppT50Cr) == 0.0));
  }
  const bool timeDependent = GetStrategyFlag(*this, ppIsTimeDependentBehaviour);
  const bool ceb = StrengthFunction() == tsfCEBFIP;
  m.SetShownAndEditable(ppThyd, timeDependent, timeDependent);
  m.SetShownAndEditable(ppE1E28, true, timeDependent);
  if (objectmodel::TIPEnumeration* property = StrengthFunctionProperty(*this)) {
    property->SetIsPublished(timeDependent);
    property->SetReadOnly(!timeDependent);
  }
  // With time dependence off the ratio is shown but locked. With it on, CEB-FIP makes it editable,
  // while classes J1 to J3 hide it.
  m.SetShownAndEditable(ppFc1Fc28, !timeDependent || ceb, timeDependent && ceb);
  // Resets only when the switch itself was the trigger, so other updates leave the stored ratios
  // alone.
  if (trigger == ppIsTimeDependentBehaviour && !timeDependent) {
    m.SetValue(ppE1E28, 1);
    m.SetValue(ppFc1Fc28, 1);
  }
  for (TMatPropKind kind : {ppEpsCp1, ppEpsCp2, ppEpsCp3}) m.SetShownAndEditable(kind, timeDependent, timeDependent);
  m.SetShownAndEditable(ppEpsCpp, !timeDependent, !timeDependent);

  const bool shrinkage = GetStrategyFlag(*this, ppIsShrinkageBehaviour);
  const bool creep = GetStrategyFlag(*this, ppIsCreepBehaviour);
  // Each row ties a value to its switch and to the trigger that may clear it. The values stay
  // visible and only lose their editability; the zero written on switching off is what
  // ppInitialize takes as off.
  for (const auto& [kind, on, trigger0] : {std::tuple{ppEpsShr, shrinkage, ppIsShrinkageBehaviour},
                                           {ppT50Shr, shrinkage, ppIsShrinkageBehaviour},
                                           {ppPhiCr, creep, ppIsCreepBehaviour},
                                           {ppT50Cr, creep, ppIsCreepBehaviour}}) {
    m.SetShownAndEditable(kind, true, on);
    if (trigger == trigger0 && !on) m.SetValue(kind, 0);
  }
  // An entry of 0.002 here gives 0.002 in all three strains, which also meets the ascending order
  // that Validate asks for.
  if (trigger == ppEpsCpp) {
    for (TMatPropKind kind : {ppEpsCp1, ppEpsCp2, ppEpsCp3}) m.SetValue(kind, m.GetValue(ppEpsCpp));
  }
  UpdateUndrainedBehaviour(m, trigger);
}

// Exact comparison works because -1, -2 and -3 have exact double representations. The value itself
// is not changed here.
void TMatSoilConcreteStrategy::PreprocessLoadValue(TMatPropKind kind, double& value) {
  if (kind != ppFc1Fc28) return;
  if (value == -1.0) {
    SetStrengthFunction(tsfClassJ1);
  } else if (value == -2.0) {
    SetStrengthFunction(tsfClassJ2);
  } else if (value == -3.0) {
    SetStrengthFunction(tsfClassJ3);
  } else {
    // A plain ratio such as 0.4 also replaces a class chosen earlier.
    SetStrengthFunction(tsfCEBFIP);
  }
}

// Writes a single entry and leaves the rest of the array as it is. Without the parameter, or with
// an index outside the array, nothing is written.
void TMatSoilConcreteStrategy::SaveToArrayOfDoubles(std::span<double> writeArr,
                                                    const runtime::units::TUnitConverter* /*converter*/) {
  const TMatParameter* ratio = MatSoil().GetParameter(ppFc1Fc28);
  if (ratio == nullptr) return;
  const int index = ratio->IndexInArray();
  if (index < 0 || static_cast<std::size_t>(index) >= writeArr.size()) return;
  switch (StrengthFunction()) {
    case tsfClassJ1: writeArr[index] = -1; break;
    case tsfClassJ2: writeArr[index] = -2; break;
    case tsfClassJ3: writeArr[index] = -3; break;
    case tsfCEBFIP: writeArr[index] = ratio->Value().PresentationValue(); break;
  }
}

bool TMatSoilConcreteStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result);
  };
  report(IsZeroWithin(m.GetValue(ppE28), 1e-10), StiffnessIsZeroText(), ppE28);
  if (m.IsShown(ppFcFn)) {
    report(m.GetValue(ppFcFn) < m.GetValue(ppFcUn),
           runtime::Format(TrStrategyText("Use %s >= %s!"), {Description(ppFcFn), Description(ppFcUn)}), ppFcFn);
  }
  // A hidden ppThyd is not checked. 1.1 days are 95040 seconds, for which the relative slack of
  // 1e-9 is about 0.0001 s.
  if (m.IsShown(ppThyd)) {
    // 1.1 days in the project's time unit (seconds without a converter).
    double minimum = 1.1 * 86400;
    if (const runtime::units::TUnitConverter* converter = m.PresentationUnitConverter())
      minimum = converter->UnitPrototype(runtime::units::unTime).ToProject(minimum);
    // 1.1 days itself passes, whatever the rounding of the conversion.
    report(minimum - m.GetValue(ppThyd) > 1e-9 * minimum,
           runtime::Format(TrStrategyText("Use %s >= %s!"), {Description(ppThyd), FixedTwoDecimals(minimum)}), ppThyd);
  }
  if (GetStrategyFlag(*this, ppIsTimeDependentBehaviour)) {
    // Equal neighbours pass, so strains filled from ppEpsCpp are accepted.
    report(m.GetValue(ppEpsCp1) > m.GetValue(ppEpsCp2),
           runtime::Format(TrStrategyText("Use %s <= %s!"), {Description(ppEpsCp1), Description(ppEpsCp2)}), ppEpsCp1);
    report(m.GetValue(ppEpsCp2) > m.GetValue(ppEpsCp3),
           runtime::Format(TrStrategyText("Use %s <= %s!"), {Description(ppEpsCp2), Description(ppEpsCp3)}), ppEpsCp2);
  }
  return result;
}

void TMatSoilConcreteStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  // The index follows from the position in the list: ppE28 gets 30, ppFc1Fc28 45 and ppT50Cr 54. A
  // kind inserted in the middle would shift all later ones.
  int index = 30;
  for (TMatPropKind kind :
       {ppE28,    ppFc28,      ppFcOn,   ppFcFn,    ppFcUn,   ppGc28,  ppPhimax,  ppConcretePsi, ppGammaFc,
        ppFt28,   ppFtun,      ppGt28,   ppGammaFt, ppThyd,   ppE1E28, ppFc1Fc28, ppEpsCp1,      ppEpsCp2,
        ppEpsCp3, ppConcreteA, ppEpsCpp, ppEpsShr,  ppT50Shr, ppPhiCr, ppT50Cr})
    lent.push_back({kind, index++});
}

void TMatSoilConcreteStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  SetStrengthFunction(tsfCEBFIP);
  for (TMatPropKind kind : {ppIsTimeDependentBehaviour, ppIsShrinkageBehaviour, ppIsCreepBehaviour})
    SetStrategyFlag(*this, kind, false);
  m.SetValue(ppE1E28, 1);
  m.SetValue(ppFc1Fc28, 1);
  // Turns on only the inputs that do not depend on a switch; UpdateModelParameters decides about
  // the others.
  for (TMatPropKind kind : {ppE28, ppFc28, ppFcOn, ppFcFn, ppFcUn, ppGc28, ppPhimax, ppConcretePsi, ppGammaFc, ppFt28,
                            ppFtun, ppGt28, ppGammaFt, ppConcreteA, ppNu})
    m.SetShownAndEditable(kind, true, true);
}

void TMatSoilConcreteStrategy::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TMatSoilStrategy::SubObjectChanged(subObject);
  // The kind is passed on as the trigger, because the resets in UpdateModelParameters depend on
  // which switch was changed.
  if (const TMatPropKind kind = StrategyPropertyKindOf(subObject); kind != ppNull) MatSoil().UpdateParameters(kind);
}

void TMatSoilConcreteStrategy::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  DeclareStrategyFlag(list, ppIsTimeDependentBehaviour);
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppStrengthFunction,
                                                     objectmodel::TIPEnumerationTyped<TStrengthFunction>::StaticClass(),
                                                     {"CEB-FIP model code", "Class J1", "Class J2", "Class J3"},
                                                     {objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced});
  DeclareStrategyFlag(list, ppIsShrinkageBehaviour);
  DeclareStrategyFlag(list, ppIsCreepBehaviour);
}

}  // namespace vrk::materials
