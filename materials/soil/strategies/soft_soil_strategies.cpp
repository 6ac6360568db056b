#include "materials/soil/strategies/soft_soil_strategies.h"

#include <cmath>
#include <numbers>

#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/critical_state.h"
#include "materials/soil/strategies/strategy_rules.h"

namespace vrk::materials {

namespace {

// 3 pref (1 - 2nu) / (2 kappa* (1 + nu)), 0 without swelling.
double ShearModulusFromSwelling(double pref, double nu, double kappaModified) {
  // The denominator is 0 for kappa* = 0 and also for nu = -1, and both give 0 instead of a
  // division by zero. With pref 100, nu 0.15 and kappa* 0.01 the result is 3 * 100 * 0.7 / 0.023,
  // about 9130.
  const double denominator = 2 * kappaModified * (1 + nu);
  return denominator == 0.0 ? 0.0 : 3 * pref * (1 - 2 * nu) / denominator;
}

// The indices from Cc and Cs when the alternative input is on (and the set
// is not being read), else Cc and Cs from the indices; then editability and
// lambda*/kappa*. Shared by soft soil and Sekiguchi-Ohta.
void UpdateModifiedIndices(TMatSoilStrategy& strategy, TMatPropKind trigger) {
  TMatSoil& m = strategy.MatSoil();
  // The flag alone does not decide the direction. While a set is being initialised the modified
  // indices lead even with the alternative input on, so Cc and Cs are rebuilt from them.
  const bool alternatives = GetStrategyFlag(strategy, ppUseAlternatives);
  const double einit = m.GetValue(ppEinit);
  if (trigger != ppInitialize && alternatives) {
    // 2.3 approximates ln 10, which takes the index from a log10 to a natural-log scale. With Cc
    // 0.345 and einit 0.5, lambda* is 0.345 / (1.5 * 2.3) = 0.1. The swelling line uses half that
    // factor, so the same Cs would give twice the index.
    SetFinite(m, ppLambdaModified, m.GetValue(ppCc) / ((1 + einit) * 2.3));
    SetFinite(m, ppKappaModified, m.GetValue(ppCs) / ((1 + einit) * 1.15));
    // Porosity follows the void ratio, so einit 0.5 gives 0.333. This branch is the one that
    // refreshes it; the other leaves ppNinit as it was.
    SetFinite(m, ppNinit, einit / (1 + einit));
  } else {
    // Exact inverses of the two divisions above. The factors 2.3 and 1.15 must stay the same in
    // both branches, or switching the input mode would shift the stored stiffness.
    SetFinite(m, ppCc, m.GetValue(ppLambdaModified) * 2.3 * (1 + einit));
    SetFinite(m, ppCs, m.GetValue(ppKappaModified) * 1.15 * (1 + einit));
  }
  // One pair is open for input at a time and the other shows the converted values. The void ratio
  // stays editable in both modes because both directions of the conversion need it.
  m.SetEditable(ppLambdaModified, !alternatives);
  m.SetEditable(ppKappaModified, !alternatives);
  m.SetEditable(ppCc, alternatives);
  m.SetEditable(ppCs, alternatives);
  m.SetEditable(ppEinit, true);
  // Read again after the conversion, so that the ratio belongs to the new indices. A zero kappa*
  // gives a ratio of 0 rather than infinity.
  const double kappa = m.GetValue(ppKappaModified);
  m.SetValue(ppLambdaDivKappa, kappa != 0.0 ? m.GetValue(ppLambdaModified) / kappa : 0.0);
}

// A creep-type index from Calpha, or Calpha from it.
void UpdateCreepIndex(TMatSoilStrategy& strategy, TMatPropKind trigger, TMatPropKind indexKind) {
  TMatSoil& m = strategy.MatSoil();
  const bool alternatives = GetStrategyFlag(strategy, ppUseAlternatives);
  const double einit = m.GetValue(ppEinit);
  // Same direction rule and same 2.3 factor as for lambda*. With Calpha 0.0345 and einit 0.5 the
  // creep index becomes 0.0345 / 3.45 = 0.01. The caller names the index, mu* for soft soil creep
  // and alpha* for viscid Sekiguchi-Ohta.
  if (alternatives && trigger != ppInitialize) {
    SetFinite(m, indexKind, m.GetValue(ppCa) / ((1 + einit) * 2.3));
  } else {
    SetFinite(m, ppCa, m.GetValue(indexKind) * 2.3 * (1 + einit));
  }
}

// Binds the arguments that stay the same through a run of index checks. It holds references, among
// them the caller's local result, so it must not outlive the Validate call that creates it. The
// call operator is const, yet it can still change Continue and Result through those references.
struct TIndexReporter {
  const TMatSoilStrategy& Strategy;
  const TValidateEventFunc& Func;
  bool& Continue;
  bool& Result;
  // Reports on "alternative" when the alternative input is on, else on
  // "plain".
  void operator()(bool failed, TValidateEventType type, const std::string& text, TMatPropKind alternative,
                  TMatPropKind plain) const {
    // The flag is read at each report, so the message is attached to the field the user can edit
    // in the current input mode.
    ReportValidation(failed, type, text, Func, GetStrategyFlag(Strategy, ppUseAlternatives) ? alternative : plain,
                     Continue, Result);
  }
};

// Puts a blank line and a question after a message. The checks here use it for warnings, where the
// value may be kept, and not for errors.
std::string WithChangeQuestion(const std::string& text) {
  return text + std::string(kCrLf) + std::string(kCrLf) + TrStrategyText("Do you want to change this value?");
}

// The three index checks of soft soil and Sekiguchi-Ohta.
void ValidateModifiedIndices(const TIndexReporter& report, const TMatSoil& m) {
  // The checks test the modified indices in both input modes, since those are up to date after an
  // update whichever pair was entered. The starting kappa* of 1e-10 lies within the 1e-9
  // tolerance, so a new set is reported until a real swelling index is entered.
  const double lambda = m.GetValue(ppLambdaModified);
  const double kappa = m.GetValue(ppKappaModified);
  report(IsZeroWithin(lambda, 1e-9), veError,
         JoinedStrategyText("Stiffness is zero!", "Enter proper compression index."), ppCc, ppLambdaModified);
  report(IsZeroWithin(kappa, 1e-9), veError,
         JoinedStrategyText("Unloading stiffness is zero!", "Enter proper swelling index."), ppCs, ppKappaModified);
  // Equal indices fail as well, so lambda* must be strictly larger. Two zero indices meet this
  // condition in addition to the two above.
  report(lambda <= kappa, veError,
         JoinedStrategyText("Compression index is smaller than swelling index!", "Enter proper stiffness parameters."),
         ppCc, ppLambdaModified);
}

// The interface strength checks of modified Cam-Clay and Sekiguchi-Ohta.
void ValidateInterfaceStrength(const TMatSoil& m, const TValidateEventFunc& func, bool& continueValidating,
                               bool& result) {
  // The warning has a wider tolerance than the error below. A cohesion of 1e-6 with a zero
  // friction angle gives the warning but not the error, because the error needs both values to be
  // 0 within 1e-9.
  const bool noCohesion = IsZeroWithin(m.GetValue(ppCRef), 1e-5);
  ReportValidation(noCohesion, veWarning,
                   WithChangeQuestion(JoinedStrategyText("Interface cohesion is zero!",
                                                         "Use small cohesion to improve calculation performance.")),
                   func, ppCRef, continueValidating, result);
  ReportValidation(IsZeroWithin(m.GetValue(ppPhi), 1e-9) && IsZeroWithin(m.GetValue(ppCRef), 1e-9), veError,
                   JoinedStrategyText("Interface friction angle is zero!", "Enter effective friction angle."), func,
                   ppPhi, continueValidating, result);
  // The small margin lets a dilatancy angle equal to the friction angle pass despite rounding: 25
  // against 25 is accepted, 26 against 25 is an error.
  ReportValidation(m.GetValue(ppPsi) - m.GetValue(ppPhi) > 1e-10, veError,
                   JoinedStrategyText("Interface dilatancy angle is larger than interface friction angle!",
                                      "Enter proper dilatancy/friction angle."),
                   func, ppPsi, continueValidating, result);
}

// Passes a flag change to the material's own update, not straight to UpdateModelParameters. A
// sub-object that is not a strategy property maps to ppNull and is ignored here.
void ForwardFlagChange(TMatSoilStrategy& strategy, objectmodel::TRootObject* subObject) {
  if (const TMatPropKind kind = StrategyPropertyKindOf(subObject); kind != ppNull)
    strategy.MatSoil().UpdateParameters(kind);
}

}  // namespace

// --- soft soil ---

bool TMatSoilSoftSoilStrategy::ParametersAreDefaults(TMatPropKind kind) const {
  // The values tested below must match those written by the ppSetToDefaultsAdvanced branch of
  // UpdateModelParameters. If one side changes alone, a set that was just reset would no longer
  // count as default.
  if (kind != ppSetToDefaultsAdvanced) return TMatSoilStrategy::ParametersAreDefaults(kind);
  const TMatSoil& m = MatSoil();
  // The K0nc term tests K0nc = 1 - sin(phi) in rearranged form. For phi 30 the default is 0.5, and
  // 0.5 + 0.5 - 1 = 0.
  return std::fabs(m.GetValue(ppNu) - 0.15) <= 1e-5 &&
         std::fabs(m.GetValue(ppK0Nc) + SinDegrees(m.GetValue(ppPhi)) - 1) <= 1e-5 &&
         m.GetChoice(ppUndrainedBehaviour) == ubStandard && GetStrategyFlag(*this, ppTensionCutOff) &&
         m.GetValue(ppTension) == 0.0;
}

// Needs lambda*, kappa*, phi and nu to be final, so it runs after the index conversion and the
// K0nc defaults. The local k0nc goes into the slope calculation and is written back afterwards,
// because the Mohr-Coulomb floor can replace it.
void TMatSoilSoftSoilStrategy::UpdateSoftSoilM() {
  TMatSoil& m = MatSoil();
  double k0nc = m.GetValue(ppK0Nc);
  const double slope = SoftSoilCriticalStateSlope(m.GetValue(ppNu), m.GetValue(ppLambdaModified),
                                                  m.GetValue(ppKappaModified), m.GetValue(ppPhi), k0nc);
  SetFinite(m, ppK0Nc, k0nc);
  // M is overwritten in either case. A slope that is not finite becomes 0, so no NaN or infinity
  // reaches ppM.
  m.SetValue(ppM, std::isfinite(slope) ? slope : 0.0);
}

void TMatSoilSoftSoilStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  // The trigger also arrives when the flag is switched off, and then the current values stay as
  // they are.
  if (trigger == ppSetToDefaultsAdvanced && m.GetFlag(ppSetToDefaultsAdvanced)) {
    m.SetValue(ppNu, 0.15);
    m.SetValue(ppK0Nc, 1 - SinDegrees(m.GetValue(ppPhi)));
    m.SetChoice(ppUndrainedBehaviour, ubStandard);
    SetStrategyFlag(*this, ppTensionCutOff, true);
    m.SetValue(ppTension, 0);
  }
  // On initialisation the flag is derived from the stored tension: 0 turns the cut-off on, a value
  // of 1e9 or more in SI units turns it off.
  if (trigger == ppInitialize) SetStrategyFlag(*this, ppTensionCutOff, m.GetValueSI(ppTension) < 1e9);

  // These are taken after the reset to defaults but before the steps below, which can still change
  // nu and kappa*. The shear modulus further down uses these copies.
  const double pref = m.GetValue(ppPref);
  const double nu = m.GetValue(ppNu);
  const double kappa = m.GetValue(ppKappaModified);
  UpdateModifiedIndices(*this, trigger);

  // Decided once, before K0nc is filled in, because two lines depend on it. A zero K0nc is treated
  // as not yet set, and nu is then put back to 0.15 together with it.
  const bool noK0nc = IsZeroWithin(m.GetValue(ppK0Nc), 1e-9);
  if (noK0nc) m.SetValue(ppNu, 0.15);
  // A change of phi replaces a K0nc entered by hand. For phi 30 it becomes 0.5. This must come
  // before UpdateSoftSoilM, which derives M from K0nc.
  if (trigger == ppPhi || noK0nc) m.SetValue(ppK0Nc, 1 - SinDegrees(m.GetValue(ppPhi)));
  UpdateSoftSoilM();
  // The working kappa* is the one read before the alternative input moved it.
  SetFinite(m, ppGRef, ShearModulusFromSwelling(pref, nu, kappa));
  UpdateUndrainedBehaviour(m, trigger);
  UpdateTensionCutOff(*this, ppTensionCutOff, ppNull);
}

bool TMatSoilSoftSoilStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  TMatSoil& m = MatSoil();
  // Refers to the same result variable as the direct ReportValidation calls below, so a failure
  // found through either route ends up in the returned value.
  const TIndexReporter report{*this, validateEventFunc, continueValidating, result};
  ValidateModifiedIndices(report, m);
  ReportValidation(IsZeroWithin(m.GetValue(ppPhi), 1e-9) && IsZeroWithin(m.GetValue(ppCRef), 1e-9), veError,
                   JoinedStrategyText("Friction angle is zero!", "Enter effective friction angle."), validateEventFunc,
                   ppPhi, continueValidating, result);
  CheckUnloadingReloadingPoissonRatio(m, validateEventFunc, continueValidating, result);
  CheckDilatancyAngle(m, validateEventFunc, continueValidating, result);
  // The model has no cohesion increment; a stored one is dropped silently.
  if (std::fabs(m.GetValue(ppCIncr)) > 1e-10) m.SetValue(ppCIncr, 0);
  return result;
}

// A property keeps the same number in the other strategies here, for example 38 for lambda*. Cc
// and Cs carry -1; they can be rebuilt from the modified indices, which UpdateModifiedIndices does
// on ppInitialize.
void TMatSoilSoftSoilStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppLambdaModified, 38});
  lent.push_back({ppKappaModified, 37});
  lent.push_back({ppLambdaDivKappa, 31});
  lent.push_back({ppPower, 33});
  lent.push_back({ppPref, 34});
  lent.push_back({ppM, 30});
  lent.push_back({ppK0Nc, 36});
  lent.push_back({ppCc, -1});
  lent.push_back({ppCs, -1});
}

void TMatSoilSoftSoilStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  // Tiny but non-zero, so the divisions by kappa* stay defined, and lambda* is ten times kappa*.
  m.SetValue(ppKappaModified, 1e-10);
  m.SetValue(ppLambdaModified, 1e-9);
  m.SetValue(ppNu, 0.15);
  m.SetValueSI(ppPref, kDefaultPrefSI);
  m.SetValue(ppPower, 1);
  SetStrategyFlag(*this, ppUseAlternatives, false);
  // These agree with the indices above for a void ratio of 0.5: 1e-9 * 2.3 * 1.5 = 3.45e-9 and
  // 1e-10 * 1.15 * 1.5 = 1.725e-10.
  m.SetValue(ppCc, 3.45e-9);
  m.SetValue(ppCs, 1.7249999999999997e-10);
  SetStrategyFlag(*this, ppTensionCutOff, true);
  m.SetValue(ppTension, 0);
  for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppNu, ppLambdaModified, ppKappaModified, ppK0Nc})
    m.SetShownAndEditable(kind, true, true);
  // Only visibility is set for these. Whether Cc and Cs can be edited depends on the input mode
  // and is settled by UpdateModifiedIndices.
  for (TMatPropKind kind : {ppCc, ppCs, ppLambdaDivKappa}) m.SetShown(kind, true);
  // M is read-only because UpdateSoftSoilM calculates it from K0nc. An entered value would be lost
  // at the next update.
  m.SetShownAndEditable(ppM, true, false);
}

void TMatSoilSoftSoilStrategy::SubObjectChanged(objectmodel::TRootObject* subObject) {
  // The base class handles the change first; after that a changed flag triggers the recalculation.
  // Without the forwarding, switching the input mode would leave the editable fields and converted
  // values as they were.
  TMatSoilStrategy::SubObjectChanged(subObject);
  ForwardFlagChange(*this, subObject);
}

void TMatSoilSoftSoilStrategy::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  DeclareStrategyFlag(list, ppUseAlternatives);
  DeclareStrategyFlag(list, ppTensionCutOff);
}

// --- soft soil creep ---

void TMatSoilSoftSoilCreepStrategy::UpdateModelParameters(TMatPropKind trigger) {
  // The parent runs first so that the shared indices, K0nc and M are settled before the creep
  // index is handled.
  TMatSoilSoftSoilStrategy::UpdateModelParameters(trigger);
  TMatSoil& m = MatSoil();
  UpdateCreepIndex(*this, trigger, ppMuModified);
  // The parent has already replaced a zero K0nc by 1 - sin(phi), so this applies when the outcome
  // is still 0, as 1 - sin(phi) is for phi 90.
  if (IsZeroWithin(m.GetValue(ppK0Nc), 1e-9)) m.SetValue(ppK0Nc, 1);
  const bool alternatives = GetStrategyFlag(*this, ppUseAlternatives);
  // The creep pair follows the same either-or rule as the compression and swelling pairs.
  m.SetEditable(ppMuModified, !alternatives);
  m.SetEditable(ppCa, alternatives);
  // Reference pressure and power are fixed for this model and restored on each update. The
  // parent's shear modulus has by then been calculated with the pressure stored before this line.
  m.SetValueSI(ppPref, kDefaultPrefSI);
  m.SetValue(ppPower, 1);
}

bool TMatSoilSoftSoilCreepStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilSoftSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TIndexReporter report{*this, validateEventFunc, continueValidating, result};
  // The tolerance is 1e-10, ten times finer than for lambda* and kappa*, so smaller creep indices
  // are accepted.
  report(IsZeroWithin(MatSoil().GetValue(ppMuModified), 1e-10), veError,
         JoinedStrategyText("Time dependent stiffness is zero!", "Enter proper creep index."), ppCa, ppMuModified);
  return result;
}

void TMatSoilSoftSoilCreepStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilSoftSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppMuModified, 39});
  lent.push_back({ppCa, -1});
}

void TMatSoilSoftSoilCreepStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilSoftSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  MatSoil().SetValue(ppCa, 0);
  // Shows both forms of the creep index. The next update decides which of the two stays editable.
  MatSoil().SetShownAndEditable(ppMuModified, true, true);
  MatSoil().SetShown(ppCa, true);
}

// --- modified Cam-Clay ---

void TMatSoilModifiedCamClayStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  const double einit = m.GetValue(ppEinit);
  // Here lambda and kappa are the user's input and the modified indices follow from them; on
  // initialisation it is the reverse. With einit 1, lambda 0.2 corresponds to lambda* 0.1. No 2.3
  // factor appears because lambda is already on the natural-log scale.
  if (trigger == ppInitialize) {
    SetFinite(m, ppLambda, (1 + einit) * m.GetValue(ppLambdaModified));
    SetFinite(m, ppKappa, (1 + einit) * m.GetValue(ppKappaModified));
  } else {
    SetFinite(m, ppLambdaModified, m.GetValue(ppLambda) / (1 + einit));
    SetFinite(m, ppKappaModified, m.GetValue(ppKappa) / (1 + einit));
  }
  // Porosity is recalculated only when the void ratio itself was changed, so other edits leave the
  // stored porosity alone.
  if (trigger == ppEinit) SetFinite(m, ppNinit, einit / (1 + einit));
  const double lambda = m.GetValue(ppLambda);
  const double kappa = m.GetValue(ppKappa);
  m.SetValue(ppLambdaDivKappa, kappa != 0.0 ? lambda / kappa : 0.0);
  // Uses kappa* after the conversion above, so the modulus reflects a kappa or void ratio that was
  // just edited.
  SetFinite(m, ppGRef, ShearModulusFromSwelling(m.GetValue(ppPref), m.GetValue(ppNu), m.GetValue(ppKappaModified)));
  // The dependency runs opposite to soft soil: M is the input and K0nc the outcome, which is why
  // K0nc is locked in the next line.
  SetFinite(m, ppK0Nc, K0ncFromCriticalStateSlope(kappa, lambda, m.GetValue(ppM), m.GetValue(ppNu)));
  m.SetEditable(ppK0Nc, false);
  UpdateUndrainedBehaviour(m, trigger);
}

bool TMatSoilModifiedCamClayStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const double lambda = m.GetValue(ppLambda);
  const double kappa = m.GetValue(ppKappa);
  const double slope = m.GetValue(ppM);
  // This model has no alternative input mode, so each check names a single property and
  // TIndexReporter is not needed.
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result);
  };
  report(IsZeroWithin(lambda, 1e-9), JoinedStrategyText("Stiffness is zero!", "Enter proper compression index."),
         ppLambda);
  report(IsZeroWithin(kappa, 1e-9), JoinedStrategyText("Unloading stiffness is zero!", "Enter proper swelling index."),
         ppKappa);
  report(lambda <= kappa,
         JoinedStrategyText("Compression index is smaller than swelling index!", "Enter proper stiffness parameters."),
         ppLambda);
  // The accepted range excludes 0.001 itself and includes 3.
  report(slope <= 0.001 || slope > 3, TrStrategyText("Tangent of the critical state line must be between 0 and 3."),
         ppM);
  ValidateInterfaceStrength(m, validateEventFunc, continueValidating, result);
  CheckUnloadingReloadingPoissonRatio(m, validateEventFunc, continueValidating, result);
  return result;
}

void TMatSoilModifiedCamClayStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppLambdaModified, 38});
  lent.push_back({ppKappaModified, 37});
  lent.push_back({ppK0Nc, 36});
  lent.push_back({ppLambda, -1});
  lent.push_back({ppKappa, -1});
  lent.push_back({ppLambdaDivKappa, 31});
  lent.push_back({ppM, 30});
  lent.push_back({ppPower, 33});
  lent.push_back({ppPref, 34});
}

void TMatSoilModifiedCamClayStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  m.SetValue(ppNu, 0.15);
  m.SetValueSI(ppPref, kDefaultPrefSI);
  m.SetValue(ppPower, 1);
  m.SetValue(ppKappaModified, 1e-10);
  m.SetValue(ppLambdaModified, 1e-9);
  // A starting value only; the update calculates K0nc from M, lambda, kappa and nu. It is shown
  // below without being made editable.
  m.SetValue(ppK0Nc, 0);
  for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppNu, ppLambda, ppKappa, ppM})
    m.SetShownAndEditable(kind, true, true);
  m.SetShown(ppK0Nc, true);
}

// --- Sekiguchi-Ohta ---

bool TMatSoilSekiguchiOhtaStrategy::ParametersAreDefaults(TMatPropKind kind) const {
  if (kind != ppSetToDefaultsAdvanced) return TMatSoilStrategy::ParametersAreDefaults(kind);
  const TMatSoil& m = MatSoil();
  // Unlike soft soil, the default K0nc is a fixed 0.5 and does not depend on the friction angle.
  // These values must match the reset in UpdateModelParameters.
  return std::fabs(m.GetValue(ppNu) - 0.15) <= 1e-5 && std::fabs(m.GetValue(ppK0Nc) - 0.5) <= 1e-5 &&
         m.GetChoice(ppUndrainedBehaviour) == ubStandard;
}

void TMatSoilSekiguchiOhtaStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  // Set before pref is read below, so the shear modulus is based on the default reference pressure
  // whatever was stored.
  m.SetValueSI(ppPref, kDefaultPrefSI);
  m.SetValue(ppPower, 1);
  if (trigger == ppSetToDefaultsAdvanced && m.GetFlag(ppSetToDefaultsAdvanced)) {
    m.SetValue(ppNu, 0.15);
    m.SetValue(ppK0Nc, 0.5);
    m.SetChoice(ppUndrainedBehaviour, ubStandard);
  }
  // As in soft soil, copies taken before the index conversion and the fallbacks below; the shear
  // modulus is calculated from them.
  const double pref = m.GetValue(ppPref);
  const double nu = m.GetValue(ppNu);
  const double kappa = m.GetValue(ppKappaModified);
  UpdateModifiedIndices(*this, trigger);
  // A zero nu is replaced only while initialising, so a zero entered later is kept. A zero K0nc is
  // replaced by 0.5 on any trigger.
  if (IsZeroWithin(m.GetValue(ppNu), 1e-9) && trigger == ppInitialize) m.SetValue(ppNu, 0.15);
  if (IsZeroWithin(m.GetValue(ppK0Nc), 1e-9)) m.SetValue(ppK0Nc, 0.5);
  SetFinite(m, ppGRef, ShearModulusFromSwelling(pref, nu, kappa));
  UpdateUndrainedBehaviour(m, trigger);
}

bool TMatSoilSekiguchiOhtaStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  ValidateModifiedIndices(TIndexReporter{*this, validateEventFunc, continueValidating, result}, m);
  ValidateInterfaceStrength(m, validateEventFunc, continueValidating, result);
  // For this model a large M is a warning that lets the user keep the value. M is an input here,
  // as nothing in the update calculates it.
  ReportValidation(m.GetValue(ppM) > 2, veWarning,
                   WithChangeQuestion(TrStrategyText("M is larger than 2, which is unexpected.")), validateEventFunc,
                   ppM, continueValidating, result);
  CheckUnloadingReloadingPoissonRatio(m, validateEventFunc, continueValidating, result);
  return result;
}

void TMatSoilSekiguchiOhtaStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppLambdaModified, 38});
  lent.push_back({ppKappaModified, 37});
  lent.push_back({ppLambdaDivKappa, 31});
  lent.push_back({ppPower, 33});
  lent.push_back({ppPref, 34});
  lent.push_back({ppM, 30});
  lent.push_back({ppK0Nc, 36});
  lent.push_back({ppCc, -1});
  lent.push_back({ppCs, -1});
}

void TMatSoilSekiguchiOhtaStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  // M is editable here, in contrast to soft soil, where it is derived.
  for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppNu, ppLambdaModified, ppKappaModified, ppK0Nc, ppM})
    m.SetShownAndEditable(kind, true, true);
  for (TMatPropKind kind : {ppCc, ppCs, ppLambdaDivKappa}) m.SetShown(kind, true);
}

void TMatSoilSekiguchiOhtaStrategy::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TMatSoilStrategy::SubObjectChanged(subObject);
  ForwardFlagChange(*this, subObject);
}

void TMatSoilSekiguchiOhtaStrategy::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  DeclareStrategyFlag(list, ppUseAlternatives);
}

// --- Sekiguchi-Ohta (viscid) ---

void TMatSoilSekiguchiOhtaEVPStrategy::UpdateModelParameters(TMatPropKind trigger) {
  // The parent's update comes first because it settles the indices and the shared defaults, and
  // the creep conversion then reads the same flag and void ratio.
  TMatSoilSekiguchiOhtaStrategy::UpdateModelParameters(trigger);
  TMatSoil& m = MatSoil();
  // The creep index of this model is alpha*, so mu* is hidden in the next line.
  UpdateCreepIndex(*this, trigger, ppAlphaModified);
  m.SetShown(ppMuModified, false);
  // Visibility is set on each update because this class adds no initialisation of its own. Calpha
  // and alpha* take turns as the editable field, while ppDotV0 is open in both modes.
  m.SetShownAndEditable(ppCa, true, GetStrategyFlag(*this, ppUseAlternatives));
  m.SetShownAndEditable(ppAlphaModified, true, !GetStrategyFlag(*this, ppUseAlternatives));
  m.SetShownAndEditable(ppDotV0, true, true);
  m.SetValueSI(ppPref, kDefaultPrefSI);
  m.SetValue(ppPower, 1);
}

bool TMatSoilSekiguchiOhtaEVPStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilSekiguchiOhtaStrategy::Validate(validateEventFunc, continueValidating);
  const TIndexReporter report{*this, validateEventFunc, continueValidating, result};
  // Tests alpha*, but reports on Calpha when that is the field being entered.
  report(IsZeroWithin(MatSoil().GetValue(ppAlphaModified), 1e-10), veError,
         JoinedStrategyText("Time dependent stiffness is zero!", "Enter proper creep index."), ppCa, ppAlphaModified);
  return result;
}

void TMatSoilSekiguchiOhtaEVPStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilSekiguchiOhtaStrategy::DeclareModelParameters(lent);
  // mu* is declared although the update hides it; alpha* has its own number, 40, so the two stay
  // separate.
  lent.push_back({ppMuModified, 39});
  lent.push_back({ppCa, -1});
  lent.push_back({ppAlphaModified, 40});
  lent.push_back({ppDotV0, 41});
}

}  // namespace vrk::materials
