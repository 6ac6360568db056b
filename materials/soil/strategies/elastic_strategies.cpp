/*
 * Provides the rules of the linear elastic and Mohr-Coulomb models, which share their elastic
 * inputs, the reset of their advanced values and an inherited update routine. Mohr-Coulomb adds
 * strength inputs and a tension cut-off switch, whose changes return to the material as triggers.
 * In both models the shared update runs first and the reset to defaults after it, so the default
 * values have the last word over that update.
 */
#include "materials/soil/strategies/elastic_strategies.h"

#include "materials/soil/soil_material.h"
#include "materials/soil/soil_validation.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "runtime/format.h"

namespace vrk::materials {

namespace {

// The inputs both elastic models lend, in their order.
void LendElasticParameters(std::vector<TLentParameter>& lent) {
  for (TMatPropKind kind : {ppERef, ppEOed, ppVs, ppVp, ppEIncr, ppCVRef}) lent.push_back({kind, -1});
}

// ppVs and ppVp are lent by both models but are not turned on here.
void ShowElasticInputs(TMatSoil& m) {
  for (TMatPropKind kind : {ppERef, ppEOed, ppEIncr, ppCVRef, ppNu, ppGRef, ppVerticalRef})
    m.SetShownAndEditable(kind, true, true);
}

// The margin lets a 0.49 that lost its last digits in a conversion still count: 0.48999995 passes,
// 0.4899 does not.
bool NuAtLeastUndrained(const TMatSoil& m) { return m.GetValue(ppNu) >= 0.49 - 1e-7; }
bool PhiNotPositive(const TMatSoil& m) { return NotAbove(m.GetValue(ppPhi), 0, 1e-7); }

// Holds only the defaults common to both models; Mohr-Coulomb resets its own three values after
// calling it.
void ResetElasticAdvanced(TMatSoil& m) {
  m.SetValue(ppEIncr, 0);
  m.SetValue(ppVerticalRef, 0);
  m.SetChoice(ppUndrainedBehaviour, ubStandard);
}

}  // namespace

// --- linear elastic ---

double TMatSoilLinearElasticStrategy::ModelDefaultK0() const { return K0FromFrictionAngle(0); }

// The K0 used here does not depend on the set's parameters, since ModelDefaultK0 passes a friction
// angle of 0, for which Jaky's rule gives 1 - sin 0 = 1.
bool TMatSoilLinearElasticStrategy::HasModelOverconsolidation() const {
  return materials::HasOverconsolidationUI(ModelDefaultK0());
}

// Returning the current setting means that no change is recommended. A non-porous set with a
// Poisson's ratio of 0.495 gets Undrained C, while one with 0.3 stays non-porous.
TDrainageSetting TMatSoilLinearElasticStrategy::RecommendedDrainageSetting() const {
  const TMatSoil& m = MatSoil();
  if (m.Drainage() == dsNonPorous && NuAtLeastUndrained(m)) return dsUndrainedC;
  return m.Drainage();
}

bool TMatSoilLinearElasticStrategy::ParametersAreDefaults(TMatPropKind kind) const {
  if (kind != ppSetToDefaultsAdvanced) return TMatSoilStrategy::ParametersAreDefaults(kind);
  return AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb();
}

void TMatSoilLinearElasticStrategy::UpdateModelParameters(TMatPropKind trigger) {
  UpdateParametersMatSoilLinearElasticAndMohrCoulomb(trigger);
  // Acts only when the switch was the trigger and is now on, so turning it off keeps the values.
  if (trigger == ppSetToDefaultsAdvanced && MatSoil().GetFlag(ppSetToDefaultsAdvanced)) ResetElasticAdvanced(MatSoil());
}

bool TMatSoilLinearElasticStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  ReportValidation(IsZeroWithin(m.GetValue(ppERef), 1e-9), veError, StiffnessIsZeroText(), validateEventFunc, ppERef,
                   continueValidating, result);
  // The result of the base checks is handed on by reference, so each further check adds to it.
  ValidatePoissonRatio(m, validateEventFunc, continueValidating, ppNu, result);
  return result;
}

void TMatSoilLinearElasticStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  LendElasticParameters(lent);
}

void TMatSoilLinearElasticStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  MatSoil().SetValue(ppPower, 0.5);
  ShowElasticInputs(MatSoil());
}

// --- Mohr-Coulomb ---

double TMatSoilMohrCoulombStrategy::ModelDefaultK0() const { return K0FromPhi(); }

bool TMatSoilMohrCoulombStrategy::HasModelOverconsolidation() const {
  return materials::HasOverconsolidationUI(ModelDefaultK0());
}

// The two rules cannot both apply, as one needs a Poisson's ratio up to 0.4 and the other at least
// 0.49. With phi at 0, a drained set gets Undrained B for 0.3 and Undrained C for 0.495; 0.45 fits
// neither and keeps its setting.
TDrainageSetting TMatSoilMohrCoulombStrategy::RecommendedDrainageSetting() const {
  const TMatSoil& m = MatSoil();
  const TDrainageSetting drainage = m.Drainage();
  if ((drainage == dsDrained || drainage == dsUndrainedA) && NotAbove(m.GetValue(ppNu), 0.4, 1e-7) && PhiNotPositive(m))
    return dsUndrainedB;
  if ((drainage == dsDrained || drainage == dsNonPorous) && NuAtLeastUndrained(m) && PhiNotPositive(m))
    return dsUndrainedC;
  return drainage;
}

// The extra conditions mirror what UpdateModelParameters writes on a reset: ppCIncr 0, tension
// cut-off on and ppTension 0. A default changed in one place must be changed in the other, or a
// set just reset would not count as default.
bool TMatSoilMohrCoulombStrategy::ParametersAreDefaults(TMatPropKind kind) const {
  if (kind != ppSetToDefaultsAdvanced) return TMatSoilStrategy::ParametersAreDefaults(kind);
  const TMatSoil& m = MatSoil();
  return AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb() && m.GetValue(ppCIncr) == 0.0 &&
         GetStrategyFlag(*this, ppTensionCutOff) && m.GetValue(ppTension) == 0.0;
}

void TMatSoilMohrCoulombStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  UpdateParametersMatSoilLinearElasticAndMohrCoulomb(trigger);
  if (trigger == ppSetToDefaultsAdvanced && m.GetFlag(ppSetToDefaultsAdvanced)) {
    ResetElasticAdvanced(m);
    m.SetValue(ppCIncr, 0);
    SetStrategyFlag(*this, ppTensionCutOff, true);
    m.SetValue(ppTension, 0);
  }
  // Runs last so that it works with the cut-off flag and tension that a reset has just written.
  UpdateTensionCutOff(*this, ppTensionCutOff, trigger);
}

bool TMatSoilMohrCoulombStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  ReportValidation(IsZeroWithin(m.GetValue(ppERef), 1e-9), veError, StiffnessIsZeroText(), validateEventFunc, ppERef,
                   continueValidating, result);
  ValidatePoissonRatio(m, validateEventFunc, continueValidating, ppNu, result);
  CheckDilatancyAngle(m, validateEventFunc, continueValidating, result);
  // Only a warning, and only for a set with friction: without friction a high Poisson's ratio is
  // the very case for which Undrained C is recommended. So phi 25 with 0.495 warns, and phi 0 with
  // 0.495 does not.
  if (m.GetValue(ppPhi) > 1e-7) {
    ReportValidation(NuAtLeastUndrained(m), veWarning,
                     TrStrategyText("The specified Poisson's ratio is high and seems to be undrained.") + " " +
                         runtime::Format(TrStrategyText("A value < %s is recommended."), {FormatMaterialValue(0.49)}) +
                         std::string(kCrLf) + std::string(kCrLf) + TrStrategyText("Do you want to change this value?"),
                     validateEventFunc, ppNu, continueValidating, result);
  }
  return result;
}

void TMatSoilMohrCoulombStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  LendElasticParameters(lent);
}

void TMatSoilMohrCoulombStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  m.SetValue(ppPower, 0.5);
  ShowElasticInputs(m);
  for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppCIncr}) m.SetShownAndEditable(kind, true, true);
  // The cut-off starts switched on, which is the state ParametersAreDefaults expects.
  SetStrategyFlag(*this, ppTensionCutOff, true);
}

void TMatSoilMohrCoulombStrategy::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TMatSoilStrategy::SubObjectChanged(subObject);
  // Passing the kind on lets the update see that the cut-off switch was the trigger; ppNull gives
  // nothing to update.
  if (const TMatPropKind kind = StrategyPropertyKindOf(subObject); kind != ppNull) MatSoil().UpdateParameters(kind);
}

void TMatSoilMohrCoulombStrategy::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  DeclareStrategyFlag(list, ppTensionCutOff);
}

}  // namespace vrk::materials
