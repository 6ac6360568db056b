/*
 * Derives the undrained values of the UBC3D-QLM model from its modulus numbers, resets and
 * recognises its advanced defaults, and validates its input. An update first applies the defaults
 * if asked and then runs the undrained behaviour. Each of the three undrained rules starts by
 * computing K, G and the effective Poisson's ratio afresh from the host, so no elastic state is
 * kept between updates. The rules differ in what they take as given: a fixed nu_u, the entered B,
 * or the entered Kw.
 */
#include "materials/soil/strategies/ubc3d_strategy.h"

#include <cmath>
#include <numbers>

#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "runtime/format.h"

namespace vrk::materials {

namespace {

constexpr double kStandardNuU = 0.495;

// Compares the absolute value, unlike IsZeroWithin of the shared rules, which also takes every
// negative value as zero.
bool ZeroWithin(double value, double tolerance) { return std::fabs(value) <= tolerance; }

// K, G and the effective Poisson's ratio from the modulus numbers.
struct TUbcElasticity {
  double K, G, Nu;
  explicit TUbcElasticity(const ISoilRuleHost& host) {
    const double pref = host.GetValue(ppPref);
    K = host.GetValue(ppKBeModified) * pref;
    G = host.GetValue(ppKGeModified) * pref;
    const double denominator = 2 * (3 * K + G);
    // For K = 4 and G = 3 this gives (12 - 6) / (2 * 15) = 0.2. The guard covers both moduli being
    // zero, which would otherwise divide 0 by 0.
    Nu = ZeroWithin(denominator, 1e-10) ? 0.0 : (3 * K - 2 * G) / denominator;
  }
};

}  // namespace

double TMatSoilUBC3DQLMStrategy::ModelDefaultK0() const { return K0FromFrictionAngle(MatSoil().GetValue(ppPhip)); }

// ParametersAreDefaults tests these same five values, so a default changed or added here must be
// changed there too.
void TMatSoilUBC3DQLMStrategy::SetAdvancedDefaults() {
  TMatSoil& m = MatSoil();
  m.SetValue(ppFDens, 1);
  m.SetValue(ppFEPost, 1);
  m.SetValueSI(ppPref, kDefaultPrefSI);
  m.SetValue(ppRf, 0.9);
  m.SetChoice(ppUndrainedBehaviour, ubStandard);
}

bool TMatSoilUBC3DQLMStrategy::ParametersAreDefaults(TMatPropKind kind) const {
  if (kind != ppSetToDefaultsAdvanced) return TMatSoilStrategy::ParametersAreDefaults(kind);
  const TMatSoil& m = MatSoil();
  return ZeroWithin(m.GetValue(ppFDens) - 1, 1e-10) && ZeroWithin(m.GetValue(ppFEPost) - 1, 1e-10) &&
         ZeroWithin(m.GetValueSI(ppPref) - kDefaultPrefSI, 1e-10) && ZeroWithin(m.GetValue(ppRf) - 0.9, 1e-10) &&
         m.GetChoice(ppUndrainedBehaviour) == ubStandard;
}

void TMatSoilUBC3DQLMStrategy::UpdateModelParameters(TMatPropKind trigger) {
  // The defaults go first so that the undrained update works with the reset reference pressure and
  // behaviour. Switching the flag off also triggers an update but leaves the values alone.
  if (trigger == ppSetToDefaultsAdvanced && MatSoil().GetFlag(ppSetToDefaultsAdvanced)) SetAdvancedDefaults();
  UpdateUndrainedBehaviour(MatSoil(), trigger);
}

void TMatSoilUBC3DQLMStrategy::UpdateUndrainedStandard(ISoilRuleHost& host, TMatPropKind /*trigger*/) {
  const TUbcElasticity el(host);
  host.SetValue(ppNuU, kStandardNuU);
  // With nu 0.2 this is 3K * 0.295 / (0.01 * 1.2) = 73.75K, and B below becomes 1 / (1 / 73.75 +
  // 1), about 0.987.
  const double kwn = 3 * el.K * (kStandardNuU - el.Nu) / ((1 - 2 * kStandardNuU) * (1 + el.Nu));
  double b = 0;
  if (!ZeroWithin(kwn, 1e-10) && !ZeroWithin(el.K / kwn + 1, 1e-10)) b = 1 / (el.K / kwn + 1);
  // If K is zero and G is not, nu is -1 and kwn is 0 / 0. B is then not a number either; fmax
  // turns it into 0, and the test below keeps kwn from being stored.
  host.SetValue(ppSkemptonB, std::fmin(std::fmax(b, 0.0), 0.995));
  if (std::isfinite(kwn)) host.SetValue(ppKwRefN, kwn);
  host.SetValue(ppKw, 0);
  host.SetValue(ppBiotAlpha, 1);
}

void TMatSoilUBC3DQLMStrategy::UpdateUndrainedStiffnessDependentKw(ISoilRuleHost& host, TMatPropKind trigger) {
  const TUbcElasticity el(host);
  const double b0 = host.GetValue(ppSkemptonB);
  const double nuU0 = host.GetValue(ppNuU);
  // Serves a set that was loaded with nu_u but without B. The formula inverts the one for nuU
  // below: nu_u 0.495 and nu 0.2 give 0.885 / 0.897, about 0.987, from which 0.495 follows again.
  if (trigger == ppInitialize && b0 == 0.0 && nuU0 != 0.0 && el.Nu != 0.0) {
    const double b = 3 * (nuU0 - el.Nu) / ((1 + nuU0) * (1 - 2 * el.Nu));
    if (std::isfinite(b)) host.SetValue(ppSkemptonB, b);
  }
  // The limits apply to the value read before, so a B just computed from
  // nu_u stays as it is in this update.
  if (b0 > 0.995) host.SetValue(ppSkemptonB, 0.995);
  if (b0 < 0) host.SetValue(ppSkemptonB, 0);
  // B is read again because the lines above may have replaced it. For B 0.9 and nu 0.2, t is 0.54,
  // nu_u is 1.14 / 2.46, about 0.463, and Kw/n comes to 9K, which agrees with B = 1 / (1/9 + 1).
  const double t = host.GetValue(ppSkemptonB) * (1 - 2 * el.Nu);
  const double nuU = ZeroWithin(3 - t, 1e-10) ? 0.0 : (3 * el.Nu + t) / (3 - t);
  const double denominator = (1 - 2 * nuU) * (1 + el.Nu);
  host.SetValue(ppKwRefN, ZeroWithin(denominator, 1e-10) ? 0.0 : 3 * el.K * (nuU - el.Nu) / denominator);
  host.SetValue(ppKw, 0);
  host.SetValue(ppBiotAlpha, 1);
  host.SetValue(ppNuU, nuU);
}

void TMatSoilUBC3DQLMStrategy::UpdateUndrainedConstantKw(ISoilRuleHost& host, TMatPropKind trigger) {
  const TUbcElasticity el(host);
  const double alpha = host.GetValue(ppBiotAlpha);
  double nu = el.Nu;
  // A zero Kw gets a starting value in standard units, unless the user has just entered that zero.
  // In that case it stays, and Kw/n and B become 0.
  if (trigger != ppKw && ZeroWithin(host.GetValue(ppKw), 1e-10)) host.SetValueSI(ppKw, 5e8);
  const double einit = host.GetValue(ppEinit);
  // Porosity from the void ratio: 0.5 gives 1/3. A void ratio of 0 gives no porosity, so kwn, d
  // and b are all set to 0 instead of dividing by zero.
  const double n = einit / (1 + einit);
  const double kwn = n > 1e-10 ? host.GetValue(ppKw) / n : 0.0;
  // With alpha 1 the porosity terms cancel and b is 1 / (1 + K / kwn), the relation used by the
  // standard rule.
  const double d = ZeroWithin(kwn, 1e-10) ? 0.0 : alpha + el.K / kwn + n * alpha - n;
  const double b = ZeroWithin(d, 1e-10) ? 0.0 : alpha / d;
  // The cap comes after kwn and b, which use K alone, so it affects just nu_u.
  if (nu >= 0.35) nu = 0.35;
  const double f = alpha * b * (1 - 2 * nu);
  if (std::isfinite(b)) host.SetValue(ppSkemptonB, b);
  if (std::isfinite(kwn)) host.SetValue(ppKwRefN, kwn);
  host.SetValue(ppNuU, ZeroWithin(3 - f, 1e-10) ? 0.0 : (3 * nu + f) / (3 - f));
}

bool TMatSoilUBC3DQLMStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result);
  };
  for (TMatPropKind kind : {ppKBeModified, ppKGeModified, ppKGpModified})
    report(IsZeroWithin(m.GetValue(kind), 1e-10),
           TrStrategyText("Stiffness is zero!\r\nEnter proper stiffness parameters."), kind);
  report(IsZeroWithin(m.GetValue(ppPhiCv), 1e-10),
         TrStrategyText("Friction angle is zero!\r\nEnter proper friction angle."), ppPhiCv);
  report(m.GetValue(ppN160) < 5, runtime::Format(TrStrategyText("Use (N1)60 >= %s!"), {"5"}), ppN160);
  // The literal is split because a hex escape takes in every hex digit that follows, and the c of
  // "cv" would be read as part of it.
  report(m.GetValue(ppPhip) < m.GetValue(ppPhiCv),
         TrStrategyText("Use \xcf\x86p >= \xcf\x86"
                        "cv!"),
         ppPhip);
  // The strength may not pass the apex of the failure line: c 10 with phi_p 45 allows 10. A phi_p
  // of zero with a positive c makes the limit infinite, so no error is raised.
  report(m.GetValue(ppSigt) > m.GetValue(ppC) / std::tan(m.GetValue(ppPhip) * std::numbers::pi / 180),
         TrStrategyText("Use \xcf\x83t <= c x cot(\xcf\x86p)!"), ppSigt);
  return result;
}

void TMatSoilUBC3DQLMStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  // Indices run from 30 for ppN160 to 44 for ppRf by position alone. Inserting or moving a kind
  // shifts the index of each one after it.
  int index = 30;
  for (TMatPropKind kind : {ppN160, ppKBeModified, ppKGeModified, ppKGpModified, ppMe, ppNe, ppUBCNp, ppPhiCv, ppPhip,
                            ppC, ppSigt, ppFDens, ppFEPost, ppPref, ppRf})
    lent.push_back({kind, index++});
}

void TMatSoilUBC3DQLMStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  SetAdvancedDefaults();
  for (TMatPropKind kind : {ppN160, ppKBeModified, ppKGeModified, ppKGpModified, ppMe, ppNe, ppUBCNp, ppPhiCv, ppPhip,
                            ppC, ppSigt, ppFDens, ppFEPost, ppPref, ppRf})
    MatSoil().SetShownAndEditable(kind, true, true);
}

}  // namespace vrk::materials
