#include "materials/soil/undrained_rules.h"

#include <cmath>
#include <string>

namespace vrk::materials {

namespace {

constexpr double kRulesDefaultUndrainedPoisson = 0.495;
// UBC3D-QLM derives B from its own parameters.
constexpr int kUbc3dQlmModelValue = 14;

bool ReDecidesBehaviour(TMatPropKind trigger) {
  return trigger == ppInitialize || trigger == ppNu || trigger == ppSoilModel || trigger == ppDrainage ||
         trigger == ppBiotAlpha;
}

void WriteUndrainedValues(ISoilRuleHost& host, const TUndrainedValues& values) {
  host.SetValue(ppNuU, values.NuU);
  host.SetValue(ppSkemptonB, values.SkemptonB);
  host.SetValue(ppKwRefN, values.KwRefN);
  host.SetValue(ppKw, 0);
  host.SetValue(ppBiotAlpha, 1);
}

}  // namespace

void TUndrainedRules::UpdateCaptionsForDrainageSetting(ISoilRuleHost& host) {
  if (host.RuleSettings().AllowMultipleMaterials) return;
  const TDrainageSetting drainage = host.Drainage();
  const bool urNu = host.UsesUnloadingReloadingPoissonRatio();
  for (TMatPropKind kind : kDrainageCaptionKinds) host.SetCaption(kind, DrainageCaption(kind, drainage, urNu));
}

void TUndrainedRules::UpdateUndrainedStandard(ISoilRuleHost& host, TMatPropKind trigger) {
  const double g = host.GetValue(ppGRef);
  const double nu = host.GetValue(ppNu);
  const bool keepsNu = host.Drainage() == dsUndrainedC && trigger != ppDrainage;
  WriteUndrainedValues(host, UndrainedStandard(g, nu, keepsNu ? nu : kRulesDefaultUndrainedPoisson));
}

void TUndrainedRules::UpdateUndrainedStiffnessDependentKw(ISoilRuleHost& host, TMatPropKind /*trigger*/) {
  WriteUndrainedValues(
      host, UndrainedStiffnessDependentKw(host.GetValue(ppGRef), host.GetValue(ppNu), host.GetValue(ppSkemptonB)));
}

void TUndrainedRules::UpdateUndrainedConstantKw(ISoilRuleHost& host, TMatPropKind trigger) {
  if (trigger != ppKw && std::fabs(host.GetValue(ppKw)) < 1e-10) host.SetValueSI(ppKw, 5e8);
  const TConstantKwValues values = UndrainedConstantKw(host.GetValue(ppERef), host.GetValue(ppNu), host.GetValue(ppKw),
                                                       host.GetValue(ppEinit), host.GetValue(ppBiotAlpha));
  host.SetValue(ppKwRefN, values.KwRefN);
  if (values.SkemptonB) host.SetValue(ppSkemptonB, *values.SkemptonB);
  if (values.NuU) host.SetValue(ppNuU, *values.NuU);
}

void TUndrainedRules::ApplyUndrainedBehaviour(ISoilRuleHost& host, int behaviour, TMatPropKind trigger) {
  switch (behaviour) {
    case ubStandard: return UpdateUndrainedStandard(host, trigger);
    case ubManualStiffnessDependentKw: return UpdateUndrainedStiffnessDependentKw(host, trigger);
    case ubManualConstantKw: return UpdateUndrainedConstantKw(host, trigger);
    default: throw EMaterialError("Unexpected undrained behaviour: " + std::to_string(behaviour));
  }
}

void TUndrainedRules::UpdateUndrainedBehaviour(ISoilRuleHost& host, TMatPropKind trigger) {
  const TDrainageSetting drainage = host.Drainage();
  const bool effective = IsEffectiveDrainage(drainage);
  const bool hasRule = HasStiffnessDependentRule(host.SoilModelValue());
  UpdateCaptionsForDrainageSetting(host);
  const double nu = host.GetValue(ppNu);
  if (trigger != ppBiotAlpha && std::fabs(host.GetValue(ppBiotAlpha)) < 1e-7) host.SetValue(ppBiotAlpha, 1);
  const double alpha = host.GetValue(ppBiotAlpha);
  const double kw = host.GetValue(ppKw);

  if (ReDecidesBehaviour(trigger)) {
    if (hasRule) {
      host.EnableAllChoices(ppUndrainedBehaviour);
    } else {
      host.SetChoiceEnabled(ppUndrainedBehaviour, ubManualStiffnessDependentKw, false);
    }
    const double nuU = host.GetValue(ppNuU);
    const auto current = static_cast<TUndrainedBehaviour>(host.GetChoice(ppUndrainedBehaviour));
    host.SetChoice(ppUndrainedBehaviour, DecideUndrainedBehaviour(drainage, kw, alpha, nuU, hasRule, current));
    if (host.SoilModelValue() != kUbc3dQlmModelValue) {
      const double g = std::fabs(nuU) < 1e-7 ? kRulesDefaultUndrainedPoisson : nuU;
      host.SetValue(ppSkemptonB, SkemptonBFromPoissonRatios(g, nu));
    }
  } else if (trigger == ppSetToDefaultsAdvanced) {
    host.SetChoice(ppUndrainedBehaviour, ubStandard);
  }

  const int behaviour = host.GetChoice(ppUndrainedBehaviour);
  ApplyUndrainedBehaviour(host, behaviour, trigger);

  if (drainage == dsUndrainedC) {
    if (trigger == ppNuU || trigger == ppDrainage) {
      host.SetValue(ppNu, host.GetValue(ppNuU));
    } else if (trigger == ppNu) {
      host.SetValue(ppNuU, host.GetValue(ppNu));
    }
  }

  if (host.HasParameter(ppCVRef)) {
    const bool undrained = IsUndrainedDrainage(drainage);
    host.SetValue(ppCVRef, undrained ? host.GetValue(ppPermVertical) * host.GetValue(ppEOed) / 10.0 : 0.0);
    host.SetShownAndEditable(ppCVRef, undrained, false);
  }

  host.SetShown(ppUndrainedBehaviour, effective);
  const bool showB = effective && hasRule;
  const bool constantKw = effective && behaviour == ubManualConstantKw;
  host.SetShownAndEditable(ppSkemptonB, showB, behaviour == ubManualStiffnessDependentKw);
  host.SetShownAndEditable(ppNuU, showB, false);
  host.SetShownAndEditable(ppBiotAlpha, constantKw, constantKw);
  host.SetShownAndEditable(ppKw, constantKw, constantKw);
  const bool showKwRefN = showB || constantKw;
  host.SetShownAndEditable(ppKwRefN, showKwRefN, false);

  if (host.HasParameter(ppVolumetricSpecificStorage)) {
    host.SetShownAndEditable(ppVolumetricSpecificStorage, showKwRefN, false);
    const double kwRefN = host.GetValue(ppKwRefN);
    if (kwRefN != 0.0) host.SetValue(ppVolumetricSpecificStorage, host.ProjectWaterWeight() / kwRefN);
  }

  const bool anglesEditable = FrictionAnglesEditable(drainage);
  host.SetEditable(ppPhi, anglesEditable);
  host.SetEditable(ppPsi, anglesEditable);
  if (!anglesEditable) {
    host.SetValueSI(ppPhi, 0);
    host.SetValueSI(ppPsi, 0);
  }
}

}  // namespace vrk::materials
