/*
 * Keeps the stiffness, strength and cap parameters of the two hardening-soil models consistent on
 * the shared soil material, whose parameter values are the state that the methods read and write.
 * A changed property reaches UpdateModelParameters as a trigger kind, which decides which values
 * count as input and which are derived from them. The same stiffness check then serves editing,
 * validation, design values and the writing of the kernel array. The kernel array must already
 * hold the set's values when SaveToArrayOfDoubles runs, because the check takes its input from
 * there. The small-strain variant runs the parent's steps first and adds its own limits and
 * parameters.
 */
#include "materials/soil/strategies/hardening_soil_strategy.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "materials/base/material_declarations.h"
#include "materials/base/material_enums.h"
#include "materials/kinds/hardening_soil_check.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"

namespace vrk::materials {

namespace {

// The outputs of one stiffness check, preset as the kernel expects them
// before every call.
struct TStiffnessCheck {
  double Alpha = -1, KsKc = -1, Modulus = -1, K0ncResult = -1, RatioResult = -1;
  std::string Messages;
  int Code = -999;

  // The outputs go to the check by reference and land in the members, so an object serves one run;
  // a second run needs a fresh object to start from the presets again.
  void Run(double e50, double eur, double nu, double phi, double pref, double rf, double m, double k0nc, double ratio) {
    CheckHardeningSoilStiffness(e50, eur, nu, phi, pref, rf, m, k0nc, ratio, Alpha, KsKc, Modulus, K0ncResult,
                                RatioResult, Messages, Code);
  }
  // Consistent parameters with every output a number that may be stored.
  bool Fitted() const {
    // A message alone makes the result unfit, even if all three numbers are finite. K0ncResult and
    // RatioResult are left out here because they matter only when a correction is taken over.
    return Messages.empty() && Code != 3 && std::isfinite(Alpha) && std::isfinite(KsKc) && std::isfinite(Modulus);
  }
  // Corrected K0nc and Eoed/E50 that may be stored.
  bool Corrected() const { return Code != 3 && std::isfinite(K0ncResult) && std::isfinite(RatioResult); }
};

// The working values of the update, read again after each change.
struct THardeningSoilValues {
  // A snapshot, not a view: after a SetValue on the material these members keep the old numbers
  // until Read is called.
  double Nu, E50, Eoed, Pref, Rf, M, Cc, Cs, Einit, Eur;
  explicit THardeningSoilValues(const TMatSoil& m) { Read(m); }
  void Read(const TMatSoil& m) {
    Nu = m.GetValue(ppNu);
    E50 = m.GetValue(ppE50Ref);
    Eoed = m.GetValue(ppEOedRef);
    Pref = m.GetValue(ppPref);
    Rf = m.GetValue(ppRf);
    M = m.GetValue(ppPower);
    Cc = m.GetValue(ppCc);
    Cs = m.GetValue(ppCs);
    Einit = m.GetValue(ppEinit);
    Eur = m.GetValue(ppEUrRef);
  }
};

// The relation is symmetric in its last argument and its result, so passing Eur gives Cs and
// passing Cs gives Eur. With einit 0.5, nu 0.2 and pref 100, an Eur of 90000 gives 248.4 / 72000 =
// 0.00345, and 0.00345 gives 90000 back. A zero last argument must be kept out by the caller or
// its result filtered.
double SwellingIndex(double einit, double nu, double pref, double eur) {
  return (1 + einit) * 2.3 * (1 + nu) * (1 - 2 * nu) * pref / ((1 - nu) * eur);
}

}  // namespace

TMatSoilHardeningSoilStrategy::~TMatSoilHardeningSoilStrategy() {
  // The interface dilatancy has a kernel place only with this model.
  if (TMatParameter* dInter = MatSoil().GetParameter(ppDInter)) dInter->SetIndexInArray(-1);
}

bool TMatSoilHardeningSoilStrategy::HasModelOverconsolidation() const {
  return materials::HasOverconsolidationUI(ModelDefaultK0());
}

// Setting the advanced defaults rewrites K0nc, and the default K0 of this model is computed from
// K0nc, so that trigger counts as well as the base's.
bool TMatSoilHardeningSoilStrategy::AffectsDefaultK0(TMatPropKind kind) const {
  return kind == ppSetToDefaultsAdvanced || TMatSoilStrategy::AffectsDefaultK0(kind);
}

// Settings other than drained and undrained (A) come back unchanged, as does a material with
// friction; the tolerance makes a phi of 1e-8 count as zero.
TDrainageSetting TMatSoilHardeningSoilStrategy::RecommendedDrainageSetting() const {
  const TMatSoil& m = MatSoil();
  const TDrainageSetting drainage = m.Drainage();
  if ((drainage == dsDrained || drainage == dsUndrainedA) && NotAbove(m.GetValue(ppPhi), 0, 1e-7)) return dsUndrainedB;
  return drainage;
}

// Compares against the same values that UpdateModelParameters writes for ppSetToDefaultsAdvanced,
// so the two lists must change together. K0nc is compared with the current friction angle: at phi
// 30 it has to be 0.5 within 1e-8.
bool TMatSoilHardeningSoilStrategy::ParametersAreDefaults(TMatPropKind kind) const {
  if (kind != ppSetToDefaultsAdvanced) return TMatSoilStrategy::ParametersAreDefaults(kind);
  const TMatSoil& m = MatSoil();
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-8; };
  return near(m.GetValue(ppNu), 0.2) && near(m.GetValueSI(ppPref), kDefaultPrefSI) &&
         near(m.GetValue(ppK0Nc), 1 - SinDegrees(m.GetValue(ppPhi))) && m.GetValue(ppCIncr) == 0.0 &&
         m.GetValue(ppVerticalRef) == 0.0 && near(m.GetValue(ppRf), 0.9) && GetStrategyFlag(*this, ppTensionCutOff) &&
         m.GetValue(ppTension) == 0.0 && m.GetChoice(ppUndrainedBehaviour) == ubStandard;
}

// The order matters: defaults first, then missing moduli, then the conversion between moduli and
// indices, and last the ratios, cap parameters and G that depend on them. The trigger tells which
// side the user edited, so that the input is not overwritten by a value derived from it.
void TMatSoilHardeningSoilStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  const bool alternatives = GetStrategyFlag(*this, ppUseAlternatives);

  if (trigger == ppSetToDefaultsAdvanced && m.GetFlag(ppSetToDefaultsAdvanced)) {
    m.SetValue(ppNu, 0.2);
    m.SetValueSI(ppPref, kDefaultPrefSI);
    // Follows the friction angle at the moment of the reset; a later change of phi sets K0nc again
    // further down.
    m.SetValue(ppK0Nc, 1 - SinDegrees(m.GetValue(ppPhi)));
    m.SetValue(ppCIncr, 0);
    m.SetValue(ppVerticalRef, 0);
    m.SetValue(ppRf, 0.9);
    SetStrategyFlag(*this, ppTensionCutOff, true);
    m.SetValue(ppTension, 0);
    m.SetChoice(ppUndrainedBehaviour, ubStandard);
  }
  // Runs when the switch goes on and when it goes off. Constant Cc and Cs describe a stiffness
  // proportional to stress, which is a power of 1.
  if (trigger == ppUseAlternatives) m.SetValue(ppPower, 1);

  THardeningSoilValues w(m);
  m.SetEditable(ppPower, !alternatives);

  // Recovers a missing Eur from the shear modulus. An Eur that is already there wins, since G is
  // derived from it at the end of the update.
  if ((trigger == ppInitialize || trigger == ppGRef) && IsZeroWithin(w.Eur, 1e-10)) {
    SetFinite(m, ppEUrRef, YoungsModulusFromShear(m.GetValue(ppGRef), w.Nu));
    w.Read(m);
  }
  // With the alternative input on, this block is limited to initialization and an E50 trigger;
  // otherwise it would overwrite the Cc and Cs that the user enters.
  if (trigger == ppInitialize || trigger == ppE50Ref || !alternatives) {
    // Fills empty moduli from E50, so an E50 of 30000 alone gives Eoed 30000 and Eur 90000. The
    // values are read again each time because the indices below are computed from them.
    if (IsZeroWithin(w.Eoed, 1e-10)) {
      m.SetValue(ppEOedRef, w.E50);
      w.Read(m);
    }
    if (IsZeroWithin(w.Eur, 1e-10)) {
      m.SetValue(ppEUrRef, 3 * w.E50);
      w.Read(m);
    }
    SetFinite(m, ppCs, w.Eur > 1e-10 ? SwellingIndex(w.Einit, w.Nu, w.Pref, w.Eur) : kK0NotDerived);
    // With einit 0.5, pref 100 and Eoed 30000 this gives 345 / 30000 = 0.0115. A modulus that is
    // not positive stores the marker for a value not derived instead of dividing by it.
    SetFinite(m, ppCc, w.Eoed > 1e-10 ? (1 + w.Einit) * 2.3 * w.Pref / w.Eoed : kK0NotDerived);
    w.Read(m);
  }

  m.SetEditable(ppDilatancyCutOff, true);
  if (trigger == ppInitialize || trigger == ppEMin || trigger == ppEMax) {
    // The switch is read back from the void ratios: it is off just when they span practically the
    // whole range, as with 0 and 999. An emin of 0.3 or an emax of 2 turns it on.
    m.SetFlag(ppDilatancyCutOff, !(m.GetValue(ppEMin) < 0.01 && m.GetValue(ppEMax) + 0.01 > 999));
  }
  const bool dilatancyCutOff = m.GetFlag(ppDilatancyCutOff);
  m.SetEditable(ppEMin, dilatancyCutOff);
  m.SetEditable(ppEMax, dilatancyCutOff);
  // Writes the limits that the test above recognizes as "off", so the state survives a later
  // initialization. The porosities are set along with them to match the void ratios.
  if (!dilatancyCutOff) {
    m.SetValue(ppEMin, 0);
    m.SetValue(ppNMin, PorosityFromVoidRatio(m.GetValue(ppEMin)));
    m.SetValue(ppEMax, 999);
    m.SetValue(ppNMax, PorosityFromVoidRatio(m.GetValue(ppEMax)));
  }

  UpdateTensionCutOff(*this, ppTensionCutOff, trigger);

  // The reverse direction: the indices are input and the moduli follow. A Cc of 0.0115 with einit
  // 0.5 and pref 100 gives Eoed 30000 and E50 37500; Eur comes from Cs alone.
  if (alternatives &&
      (trigger == ppNu || trigger == ppCc || trigger == ppCs || trigger == ppPref || trigger == ppEinit)) {
    // A zero index gives no modulus; the moduli then keep their values.
    const double eoed = (1 + w.Einit) * 2.3 * w.Pref / w.Cc;
    SetFinite(m, ppEOedRef, eoed);
    SetFinite(m, ppE50Ref, 1.25 * eoed);
    SetFinite(m, ppEUrRef, SwellingIndex(w.Einit, w.Nu, w.Pref, w.Cs));
  }

  // One family is open for input at a time; the other shows what was derived from it.
  for (TMatPropKind kind : {ppE50Ref, ppEOedRef, ppEUrRef, ppPower}) m.SetEditable(kind, !alternatives);
  m.SetEditable(ppCc, alternatives);
  m.SetEditable(ppCs, alternatives);
  m.SetEditable(ppEinit, true);

  const double phi = m.GetValue(ppPhi);
  if (trigger == ppPhi) m.SetValue(ppK0Nc, 1 - SinDegrees(phi));
  m.SetEditable(ppDInter, dilatancyCutOff && m.GetValue(ppPsi) > 1e-10);

  // Starting values for the derived modulus and, with ppKFac, for the cap; they stay if the check
  // below does not run, throws or does not fit.
  SetFinite(m, ppGi0Ref, w.E50 / (1 + w.Nu));
  m.SetValue(ppKFac, 1);

  const double e50 = m.GetValue(ppE50Ref);
  // A zero E50 gives a ratio of 0 instead of a division by zero. The check below and Validate both
  // take the Eoed ratio from this parameter, so it has to be current before they run.
  m.SetValue(ppERefOedDiv50, e50 != 0.0 ? m.GetValue(ppEOedRef) / e50 : 0.0);
  m.SetValue(ppERefUrDiv50, e50 != 0.0 ? m.GetValue(ppEUrRef) / e50 : 0.0);

  // With friction the user may edit K0nc, and it is reset to 1 - sin(phi) only when phi itself
  // changes, for example to 0.5 at 30 degrees. Without friction it is held at 1 and locked.
  if (phi > 1e-9) {
    if (trigger == ppPhi) m.SetValue(ppK0Nc, 1 - SinDegrees(phi));
    m.SetEditable(ppK0Nc, true);
    m.SetValue(ppM, 1);
  } else {
    m.SetValue(ppK0Nc, 1);
    m.SetEditable(ppK0Nc, false);
  }

  if (phi > 0 && m.GetValue(ppEUrRef) > 0) {
    try {
      TStiffnessCheck check;
      check.Run(e50, m.GetValue(ppEUrRef), w.Nu, phi, w.Pref, w.Rf, w.M, m.GetValue(ppK0Nc),
                m.GetValue(ppERefOedDiv50));
      if (check.Fitted()) {
        m.SetValue(ppM, check.Alpha);
        m.SetValue(ppKFac, check.KsKc);
        m.SetValue(ppGi0Ref, check.Modulus);
      }
    } catch (const std::exception&) {
      // The derived values keep what they had.
    }
  }

  // G follows Eur, not E50: 90000 with nu 0.2 gives 37500. SaveToArrayOfDoubles depends on this
  // relation to get Eur back.
  SetFinite(m, ppGRef, m.GetValue(ppEUrRef) / 2 / (1 + w.Nu));
  m.SetValue(ppERefUrDiv50, e50 != 0.0 ? m.GetValue(ppEUrRef) / e50 : 0.0);
  UpdateUndrainedBehaviour(m, trigger);
}

void TMatSoilHardeningSoilStrategy::SaveToArrayOfDoubles(std::span<double> writeArr,
                                                         const runtime::units::TUnitConverter* converter) {
  TMatSoil& m = MatSoil();
  // Returns a reference into the array, so the same call reads and writes. A kind without a
  // parameter or with a negative index raises here instead of touching memory outside the span.
  const auto at = [&](TMatPropKind kind) -> double& {
    const TMatParameter* parameter = m.GetParameter(kind);
    const int index = parameter != nullptr ? parameter->IndexInArray() : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= writeArr.size()) {
      throw std::out_of_range(runtime::Format(
          "kernel array index %s of %s is outside the array of %s values",
          {std::to_string(index), std::string(MatPropKindName(kind)), std::to_string(writeArr.size())}));
    }
    return writeArr[static_cast<std::size_t>(index)];
  };
  const auto writeFit = [&](const TStiffnessCheck& check) {
    at(ppM) = check.Alpha;
    at(ppKFac) = check.KsKc;
    at(ppGi0Ref) = check.Modulus;
  };

  // Eur has no place of its own in the array and is rebuilt from G: 2 * 37500 * 1.2 = 90000.
  const double eur = 2 * at(ppGRef) * (1 + at(ppNu));
  // The array holds the sine of the friction angle while the check takes degrees, so 0.5 becomes
  // 30.
  const double phi = std::asin(at(ppPhi)) * 57.29577951308232;
  at(ppK0Nc) = m.GetValue(ppK0Nc);
  double ratio = at(ppE50Ref) == 0.0 ? 0.0 : at(ppEOedRef) / at(ppE50Ref);
  try {
    TStiffnessCheck check;
    check.Run(at(ppE50Ref), eur, at(ppNu), phi, at(ppPref), at(ppRf), at(ppPower), at(ppK0Nc), ratio);
    if (check.Fitted()) {
      writeFit(check);
      return;
    }
    // Without a usable correction the array keeps the K0nc written above and the set's other
    // values.
    if (!check.Corrected()) return;
    // The corrected K0nc and Eoed go into both the array and the set, so what the user sees
    // matches what the kernel computes with. Eoed is rebuilt from the corrected ratio and the
    // unchanged E50.
    at(ppK0Nc) = check.K0ncResult;
    if (TMatParameter* k0nc = m.GetParameter(ppK0Nc)) k0nc->SetStorageValue(check.K0ncResult, converter);
    ratio = check.RatioResult;
    at(ppEOedRef) = ratio * at(ppE50Ref);
    if (TMatParameter* eoed = m.GetParameter(ppEOedRef)) eoed->SetStorageValue(at(ppEOedRef), converter);
    // The cap parameters must belong to the corrected input, hence a second run; if that does not
    // fit either, the corrected K0nc and Eoed stay and the cap parameters are left alone.
    TStiffnessCheck again;
    again.Run(at(ppE50Ref), eur, at(ppNu), phi, at(ppPref), at(ppRf), at(ppPower), at(ppK0Nc), ratio);
    if (again.Fitted()) writeFit(again);
  } catch (const std::out_of_range&) {
    throw;
  } catch (const std::exception&) {
    // The kernel gets what the set wrote; the check adds nothing.
  }
}

bool TMatSoilHardeningSoilStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const bool alternatives = GetStrategyFlag(*this, ppUseAlternatives);
  const double e50 = m.GetValue(ppE50Ref);
  const double eur = m.GetValue(ppEUrRef);
  const double eoed = m.GetValue(ppEOedRef);
  const double phi = m.GetValue(ppPhi);
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result);
  };

  // With the alternative input on the moduli are locked, so the message is attached to the index
  // that the user can edit.
  report(IsZeroWithin(e50, 1e-9), StiffnessIsZeroText(), alternatives ? ppCc : ppE50Ref);
  report(IsZeroWithin(eur, 1e-9),
         TrStrategyText("Unloading stiffness is zero!") + std::string(kCrLf) +
             TrStrategyText("Enter proper unloading stiffness modulus."),
         alternatives ? ppCs : ppEUrRef);
  report(IsZeroWithin(phi, 1e-9) && IsZeroWithin(m.GetValue(ppCRef), 1e-9),
         TrStrategyText("Both friction angle and cohesion are zero!") + std::string(kCrLf) +
             TrStrategyText("Enter proper friction angle or cohesion."),
         ppCRef);
  CheckDilatancyAngle(m, validateEventFunc, continueValidating, result);
  // The factors lie slightly outside the limits named in the texts, so that rounding does not
  // reject a value on the limit. With E50 30000, an Eur of 60000 passes because 59970 is not above
  // it, while 59000 fails.
  report(1.999 * e50 > eur, TrStrategyText("Use Eur > 2*E50!"), ppE50Ref);
  report(eur > 20.01 * e50, TrStrategyText("Use Eur < 20*E50!"), ppE50Ref);
  report(eoed > 3.001 * e50, TrStrategyText("Use Eoed < 3*E50!"), ppEOedRef);
  report(0.0999 * e50 > eoed, TrStrategyText("Use Eoed > 0.1*E50!"), ppEOedRef);
  CheckUnloadingReloadingPoissonRatio(m, validateEventFunc, continueValidating, result);
  if (phi > 1e-7) {
    try {
      TStiffnessCheck check;
      check.Run(e50, eur, m.GetValue(ppNu), phi, m.GetValue(ppPref), m.GetValue(ppRf), m.GetValue(ppPower),
                m.GetValue(ppK0Nc), m.GetValue(ppERefOedDiv50));
      const int code = check.Code;
      // Other codes, including the preset -999, are not reported here.
      report(code == -6 || code == -5 || code == 1 || code == 2 || code == 3, check.Messages,
             alternatives ? ppCc : ppEOedRef);
    } catch (const std::exception&) {
      // Nothing to report that the user could act on.
    }
  }
  return result;
}

bool TMatSoilHardeningSoilStrategy::CheckDesignValues(const TValidateEventFunc& validateEventFunc,
                                                      bool& continueValidating) {
  bool result = true;
  const TMatSoil& m = MatSoil();
  const double e50 = m.GetValue(ppE50Ref);
  const double nu = m.GetValue(ppNu);
  const double k0nc = m.GetValue(ppK0Nc);
  try {
    TStiffnessCheck check;
    // Eur is computed from G instead of read from ppEUrRef, and the Eoed ratio is formed afresh
    // instead of read from its parameter.
    check.Run(e50, YoungsModulusFromShear(m.GetValue(ppGRef), nu), nu, m.GetValue(ppPhi), m.GetValue(ppPref),
              m.GetValue(ppRf), m.GetValue(ppPower), k0nc, e50 == 0.0 ? 0.0 : m.GetValue(ppEOedRef) / e50);
    if (!check.Messages.empty()) {
      // The message goes to Eoed if the check left K0nc as it was and the code is neither -5 nor
      // -6; otherwise K0nc is the value to adjust.
      const bool onEoed = check.K0ncResult == k0nc && check.Code != -5 && check.Code != -6;
      ReportValidation(true, veError,
                       TrStrategyText("The resulting design parameters conflict with material model criteria.") +
                           std::string(kCrLf) +
                           TrStrategyText("Possible solutions: adjust partial factor on phi and/or adjust ") +
                           std::string(kCrLf) + TrStrategyText("reference value of K0nc."),
                       validateEventFunc, onEoed ? ppEOedRef : ppK0Nc, continueValidating, result);
    }
  } catch (const std::exception&) {
    // A check that throws is no finding against the design values.
    return true;
  }
  return result;
}

void TMatSoilHardeningSoilStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppE50Ref, 39});
  lent.push_back({ppEOedRef, 37});
  // An index of -1 gives the parameter no place in the kernel array; it lives in the set alone.
  lent.push_back({ppEUrRef, -1});
  lent.push_back({ppERefOedDiv50, -1});
  lent.push_back({ppERefUrDiv50, -1});
  lent.push_back({ppPower, 33});
  lent.push_back({ppPref, 34});
  lent.push_back({ppRf, 36});
  lent.push_back({ppM, 30});
  lent.push_back({ppKFac, 31});
  lent.push_back({ppGi0Ref, 35});
  lent.push_back({ppK0Nc, 38});
  lent.push_back({ppCc, -1});
  lent.push_back({ppCs, -1});
}

void TMatSoilHardeningSoilStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  m.SetValue(ppPower, 0.5);
  SetStrategyFlag(*this, ppUseAlternatives, false);
  SetStrategyFlag(*this, ppTensionCutOff, true);
  // Marks both indices as not derived until an update computes them from the moduli.
  m.SetValue(ppCc, kK0NotDerived);
  m.SetValue(ppCs, kK0NotDerived);
  m.SetValue(ppNu, 0.2);
  m.SetValueSI(ppPref, kDefaultPrefSI);
  m.SetValue(ppRf, 0.9);
  // The destructor takes this index back, because the parameter belongs to the material and stays
  // after a change of model.
  if (TMatParameter* dInter = m.GetParameter(ppDInter)) dInter->SetIndexInArray(32);
  for (TMatPropKind kind : {ppE50Ref, ppEOedRef, ppEUrRef, ppPower, ppPref, ppRf, ppNu, ppCRef, ppPhi, ppPsi, ppCIncr,
                            ppVerticalRef, ppEinit})
    m.SetShownAndEditable(kind, true, true);
  for (TMatPropKind kind : {ppERefOedDiv50, ppERefUrDiv50, ppCc, ppCs, ppGRef}) m.SetShown(kind, true);
  // Starts locked; the update opens it once there is a friction angle.
  m.SetShownAndEditable(ppK0Nc, true, false);
}

// Turns a change of one of the strategy's own switches into an update with that switch as trigger.
// Sub-objects without a property kind give ppNull and start no update.
void TMatSoilHardeningSoilStrategy::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TMatSoilStrategy::SubObjectChanged(subObject);
  if (const TMatPropKind kind = StrategyPropertyKindOf(subObject); kind != ppNull) MatSoil().UpdateParameters(kind);
}

void TMatSoilHardeningSoilStrategy::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  DeclareStrategyFlag(list, ppUseAlternatives);
  DeclareStrategyFlag(list, ppTensionCutOff);
}

// --- HS small ---

bool TMatSoilHardeningSoilSmallStrainStrategy::Validate(const TValidateEventFunc& validateEventFunc,
                                                        bool& continueValidating) {
  bool result = TMatSoilHardeningSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const double g0 = m.GetValue(ppG0ref);
  const double g = m.GetValue(ppGRef);
  // Twenty times the unloading shear modulus: Eur 90000 with nu 0.2 gives 750000. Since G is 37500
  // there, G0ref may lie from 37500 to 750000, both ends included.
  const double upper = 20 * m.GetValue(ppEUrRef) / (2 * (1 + m.GetValue(ppNu)));
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result);
  };
  report(IsZeroWithin(m.GetValue(ppGamma07), 1e-10), TrStrategyText("Gamma0.7 must be larger than 0!"), ppGamma07);
  report(g0 < g, runtime::Format(TrStrategyText("G0 must be larger than %s!"), {FormatMaterialValue(g)}), ppG0ref);
  report(g0 > upper, runtime::Format(TrStrategyText("G0ref must be smaller than %s!"), {FormatMaterialValue(upper)}),
         ppG0ref);
  return result;
}

void TMatSoilHardeningSoilSmallStrainStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilHardeningSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppG0ref, 48});
  lent.push_back({ppGamma07, 49});
}

void TMatSoilHardeningSoilSmallStrainStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilHardeningSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  // The property is looked up by its description; if it is missing or of another type the cast
  // gives null and the step is skipped. Otherwise the choice is fixed to Mohr-Coulomb and closed
  // for editing.
  if (auto* criterion = dynamic_cast<objectmodel::TIPEnumeration*>(
          GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppFailureCriterion).Description)))) {
    criterion->SetIntValue(fcMohrCoulomb);
    criterion->SetReadOnly(true);
  }
  MatSoil().SetValue(ppPower, 0.5);
  MatSoil().SetShownAndEditable(ppG0ref, true, true);
  MatSoil().SetShownAndEditable(ppGamma07, true, true);
}

void TMatSoilHardeningSoilSmallStrainStrategy::DeclareOwnProperties(
    objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddMaterialEnumerationIntrinsicPropertyDeclaration(
      list, ppFailureCriterion, objectmodel::TIPEnumerationTyped<TFailureCriterion>::StaticClass(),
      {"Mohr-Coulomb", "Matsuoka-Nakai"}, {objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced});
}

}  // namespace vrk::materials
