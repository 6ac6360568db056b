/*
 * Implements two soil models whose undrained strength and failure strain differ with the loading
 * direction. Both run one update, driven by a table that names the model's own parameters, and
 * then the undrained rules; both extend the base validation with limits on their inputs. The first
 * model also reduces its failure strains to their plastic part and tests whether a smooth surface
 * through them is consistent. If not, validation starts a search that writes trial strains into
 * the material and calls the same validation again. Flags on the strategy keep this recursion to
 * one level and carry the answer back.
 */
#include "materials/soil/strategies/anisotropic_strategies.h"

#include <algorithm>
#include <cmath>

#include "materials/soil/soil_material.h"
#include "materials/soil/soil_validation.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "runtime/format.h"
#include "runtime/number_format.h"

namespace vrk::materials {

namespace {

constexpr double kHalfRoot3 = 0.8660254037844386;  // sqrt(3)/2

// A zero divisor in the consistency tests.
struct TDivisionByZero {};

// Floating-point division by zero would give infinity or NaN, which could slip through the
// comparisons. The exception ends the consistency tests at once and is handled in Validate.
double Div(double numerator, double denominator) {
  if (denominator == 0.0) throw TDivisionByZero{};
  return numerator / denominator;
}

// The kinds of one of the two models, so that both share their update.
struct TAnisotropicKinds {
  // Reference and Increment mirror the general ppCRef and ppCIncr. ShearC and ShearE are shear
  // strains tied to the axial strains ppEps1fCTX and ppEps1fETX. Stiffness is a ratio to the
  // reference strength.
  TMatPropKind Reference, Increment, Dss, Passive, ShearC, ShearE, Stiffness;
};
// The initialisers are positional and must keep the order of the fields.
constexpr TAnisotropicKinds kNgiAdpKinds{ppSuARef, ppDSu, ppSuDSS, ppSuP, ppGammafA, ppGammafP, ppGurSu};
constexpr TAnisotropicKinds kUdcamKinds{ppTauC, ppTauCInc, ppTauDSSTauC, ppTauETauC, ppGammaC, ppGammaE, ppGmaxTauC};

void UpdateAnisotropic(TMatSoil& m, TMatPropKind trigger, const TAnisotropicKinds& k) {
  const bool initialize = trigger == ppInitialize;
  // The general strength leads on initialisation or when it was edited itself. After any other
  // trigger the model's own value leads and is copied back, which keeps the pair equal.
  if (initialize || trigger == ppCRef) {
    m.SetValue(k.Reference, m.GetValue(ppCRef));
  } else {
    m.SetValue(ppCRef, m.GetValue(k.Reference));
  }
  if (initialize || trigger == ppCIncr) {
    m.SetValue(k.Increment, m.GetValue(ppCIncr));
  } else {
    m.SetValue(ppCIncr, m.GetValue(k.Increment));
  }
  // A missing ratio is filled in by taking the direct shear value as the mean of 1 and the passive
  // one: 0.8 gives 2 * 0.8 - 1 = 0.6, and 0.6 gives 0.8 back. A value that is already set is not
  // overwritten.
  if (trigger == k.Dss && m.GetValue(k.Passive) == 0.0) m.SetValue(k.Passive, 2 * m.GetValue(k.Dss) - 1);
  if (trigger == k.Passive && m.GetValue(k.Dss) == 0.0) m.SetValue(k.Dss, (m.GetValue(k.Passive) + 1) * 0.5);
  // Shear strain is 1.5 times axial strain, so 2 % axial becomes 3 % shear. Testing the trigger
  // keeps the edited side as typed.
  if (initialize || trigger == ppEps1fCTX) m.SetValue(k.ShearC, 1.5 * m.GetValue(ppEps1fCTX));
  if (trigger == k.ShearC) m.SetValue(ppEps1fCTX, m.GetValue(k.ShearC) * 0.6666666666666666);
  if (initialize || trigger == ppEps1fETX) m.SetValue(k.ShearE, 1.5 * m.GetValue(ppEps1fETX));
  if (trigger == k.ShearE) m.SetValue(ppEps1fETX, m.GetValue(k.ShearE) * 0.6666666666666666);
  if (trigger == k.Stiffness || trigger == k.Reference)
    m.SetValue(ppGRef, m.GetValue(k.Stiffness) * m.GetValue(k.Reference));
  if (trigger == k.Stiffness || trigger == k.Increment)
    m.SetValue(ppGIncr, m.GetValue(k.Stiffness) * m.GetValue(k.Increment));
}

// The strain for direct simple shear is passed separately because the table does not hold it.
void ShowAnisotropic(TMatSoil& m, const TAnisotropicKinds& k, TMatPropKind gammaDss) {
  for (TMatPropKind kind : {k.Stiffness, k.Reference, k.Increment, k.Dss, k.Passive, ppEps1fCTX, k.ShearC, gammaDss,
                            ppEps1fETX, k.ShearE, ppA2, ppNu})
    m.SetShownAndEditable(kind, true, true);
}

// The notation of the NGI-ADP checks.
struct TNgiAdpValues {
  // A snapshot taken at construction: later changes to the material do not show here. Strains are
  // stored in percent and held as fractions.
  double G, C, D, P, T0, EpsC, GammaD, EpsE, Nu, A2;
  explicit TNgiAdpValues(const TMatSoil& m)
      : G(m.GetValue(ppGurSu)),
        C(m.GetValue(ppSuCTX)),
        D(m.GetValue(ppSuDSS)),
        P(m.GetValue(ppSuP)),
        T0(m.GetValue(ppTau0)),
        EpsC(m.GetValue(ppEps1fCTX) / 100),
        GammaD(m.GetValue(ppGammafDSS) / 100),
        EpsE(m.GetValue(ppEps1fETX) / 100),
        Nu(m.GetValue(ppNu)),
        A2(m.GetValue(ppA2)) {}
  // With C = 0.99 and P = 0.6 the divisor is 0.99 - 0.2 = 0.79 and K is about 0.877. A C equal to
  // (1 - P) / 2 makes the divisor zero and throws.
  double K() const { return Div(kHalfRoot3, C - (1 - P) / 2) * (1 + P) / 2; }
  // Undoes K for the extension side; with the K of the same values it comes to C - (1 - P), so
  // 0.59 for C = 0.99 and P = 0.6.
  double L(double k) const { return -(1 - P) / 2 + Div(kHalfRoot3, k) * (1 + P) / 2; }
};

// The interpolated failure strain of the consistency tests.
struct TFailureStrainSurface {
  double Sm, Sd, Pi;
  // For a positive t the curve gives Sm - Sd at xi = 1 and Sm + Sd at xi = -1, whatever t is. With
  // the Sm and Sd set in Validate these are a and e. Only the course in between depends on t.
  double Gamma(double t, double xi) const {
    return Div(Sm * t * std::sqrt((t * t - Pi) * xi * xi + Pi) - t * t * Sd * xi,
               Sm * Sm - (Sm * Sm - t * t) * xi * xi);
  }
};

// psi of a stress state for the Lode-angle dependence with a2.
double StressStatePsi(double sx, double sy, double sz, double txy, double a2) {
  // The formulas for the second and third invariant hold only for a deviatoric stress, so sx, sy
  // and sz must add up to zero. No shear other than txy is considered.
  const double j = -(sx * sy + sy * sz + sz * sx) + txy * txy;
  if (!(j > 0)) return 0;
  const double j3 = sx * sy * sz - sz * txy * txy;
  // The cap at 1 removes rounding that would push the acos argument out of range. For stresses 2,
  // -1, -1 without shear, j = 3 and j3 = 2, so l = 1, c = 1 and the result is 1.
  const double l = std::min(Div(6.75 * j3 * j3, j * j * j), 1.0);
  const double c = std::pow(std::cos(std::acos(1 - 2 * a2 * (1 - l)) / 6), 2);
  return std::clamp(Div(kHalfRoot3, std::sqrt(c)) * Div(sx, std::sqrt(j)), -1.0, 1.0);
}

}  // namespace

// Lays out a scan from the smallest to the largest of the three strains in steps of 1/200 of a +
// e. For 0.02, 0.03 and 0.06 the step is 0.0004, and the range of 0.04 takes 100 trials.
TGammafDSSSearchPlan PlanGammafDSSSearch(double a, double b0, double e) {
  TGammafDSSSearchPlan plan;
  plan.Lo = std::min({a, b0, e});
  plan.Hi = std::max({a, b0, e});
  plan.Step = (a + e) / 200;
  // A vanishing sum would be the divisor below, so the plan goes back with its default number of
  // trials.
  if (std::fabs(a + e) <= 1e-7) return plan;
  const double trials = std::nearbyint((plan.Hi - plan.Lo) * 200 / (a + e));
  // When a + e is small against the range, the count is capped and the step widened, so that the
  // scan still spans the whole range.
  if (!std::isfinite(trials) || trials > kMaxGammafDSSTrials) {
    plan.Trials = kMaxGammafDSSTrials;
    plan.Step = (plan.Hi - plan.Lo) / kMaxGammafDSSTrials;
  } else {
    plan.Trials = static_cast<int>(trials);
  }
  return plan;
}

// --- NGI-ADP ---

void TMatSoilAnisotropicShearStrengthStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  if (trigger == ppInitialize) {
    m.SetEditable(ppSuCTX, false);
    // The drainage type is corrected before the undrained rules run, so these already see the new
    // type.
    if (m.Drainage() == dsUndrainedB) m.SetChoice(ppDrainage, dsUndrainedC);
  }
  UpdateAnisotropic(m, trigger, kNgiAdpKinds);
  UpdateUndrainedBehaviour(m, trigger);
}

bool TMatSoilAnisotropicShearStrengthStrategy::Validate(const TValidateEventFunc& validateEventFunc,
                                                        bool& continueValidating) {
  // The base checks come first and their result is carried on, so a later check can only add a
  // failure.
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  ValidatePoissonRatio(m, validateEventFunc, continueValidating, ppNu, result);
  const TNgiAdpValues v(m);
  const auto report = [&](bool failed, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, veError, text, validateEventFunc, kind, continueValidating, result);
  };
  // Negative input counts as zero as well.
  const auto zero = [](double value) { return value <= 1e-9; };
  const auto tr = [](std::string_view text) { return TrStrategyText(text); };

  report(zero(v.G), tr("Unloading shear stiffness is zero!\r\nEnter proper unloading shear stiffness parameter."),
         ppGurSu);
  report(zero(m.GetValue(ppSuARef)),
         tr("Reference shear strength is zero!\r\nEnter proper reference shear strength parameter."), ppSuARef);
  report(zero(v.D),
         tr("Relative direct shear strength is zero!\r\nEnter proper relative direct shear strength parameter."),
         ppSuDSS);
  report(!(v.T0 > -v.P + 1e-9),
         tr("Tau0/suA is too small!") + std::string(kCrLf) + tr("Enter proper tau0/suA parameter."), ppTau0);
  report(!(v.T0 < 1 - 1e-9), tr("Tau0/suA exceeds 1!") + std::string(kCrLf) + tr("Enter proper tau0/suA parameter."),
         ppTau0);
  report(zero(v.EpsC),
         tr("Axial failure strain in triaxial compression is zero!\r\nEnter proper axial failure strain in triaxial "
            "compression parameter."),
         ppGammafA);
  report(zero(v.GammaD),
         tr("Shear failure strain in direct simple shear is zero!\r\nEnter proper shear failure strain in direct "
            "simple shear parameter."),
         ppGammafDSS);
  report(zero(v.EpsE),
         tr("Axial failure strain in triaxial extension is zero!\r\nEnter proper axial failure strain in triaxial "
            "extension parameter."),
         ppGammafP);
  report(zero(v.Nu) || v.Nu > 0.499,
         runtime::Format(tr("Poisson's ratio must be between 0 and %s.\r\nEnter proper Poisson's ratio."),
                         {FormatMaterialValue(0.499)}),
         ppNu);
  report(v.G > 2000,
         tr("Gur/suA too high. Note that a ratio instead of a stiffness is required.") + std::string(kCrLf) +
             tr("Enter a Gur/suA <= 2000"),
         ppGurSu);
  report(v.P > v.D, tr("Use suDSS / suA >= suP / suA"), ppSuP);
  report(v.D > 1, tr("Use suDSS / suA <= 1.0"), ppSuDSS);
  report(m.GetValue(ppGammafA) > m.GetValue(ppGammafDSS), tr("Use GammafA <= GammafDSS"), ppGammafA);
  report(m.GetValue(ppGammafDSS) > m.GetValue(ppGammafP), tr("Use GammafDSS <= GammafP"), ppGammafP);

  try {
    const double k = v.K();
    // The result lies between 0 and 1 for a usable k: k = 1 gives 0, and k = sqrt(3)/2, an angle
    // of 30 degrees, gives 1. Beyond 1 acos is undefined, so -1 marks the strength ratios as
    // impossible.
    const double omega = std::fabs(k) <= 1 ? (1 - std::cos(6 * std::acos(k))) / 2 : -1;
    report(omega < 0, tr("Reduce suP / suA"), ppSuP);
    const double l = v.L(k);
    // From each failure strain the elastic part, strength over stiffness, is subtracted. What
    // remains is the plastic strain in compression (a), direct shear (b) and extension (e), and it
    // has to be positive.
    const double a = std::sqrt(3.0) * k * (v.EpsC - Div((v.C - v.T0) * (2.0 / 3), v.G));
    const double b = v.GammaD - Div(v.D, v.G);
    const double e = std::sqrt(3.0) * k * (v.EpsE - Div((l + v.T0) * (2.0 / 3), v.G));
    report(std::min({a, b, e}) < 1e-6, tr("Change GammafA, GammafDSS or GammafP"), ppGammafA);

    const TFailureStrainSurface surface{(e + a) / 2, (e - a) / 2, e * a};
    // This t makes the surface return exactly b at xi = 0, so that it passes through all three
    // strains.
    const double t = Div(b * surface.Sm, std::sqrt(surface.Pi));
    const double ca = std::pow(std::cos(std::acos(1 - 2 * v.A2) / 6), 2);
    const double cw = std::pow(std::cos(std::acos(1 - 2 * omega) / 6), 2);
    const double half = (1 - v.P) / 2;
    const double halfPlus = (1 + v.P) / 2;
    // The initial shear stress must lie between the passive and active strengths. For P = 0.6 and
    // omega = 1 the root of cw is sqrt(3)/2, so the limits are 0.2 + 0.8 = 1 and 0.2 - 0.8 = -0.6.
    report(v.T0 > half + halfPlus * Div(kHalfRoot3, std::sqrt(cw)), tr("Use smaller value of tau0 / suA"), ppTau0);
    report(-v.T0 > -half + halfPlus * Div(kHalfRoot3, std::sqrt(cw)), tr("Use larger value of tau0 / suA"), ppTau0);
    report(Div(half + halfPlus * Div(kHalfRoot3, cw) - v.T0, a) > v.G ||
               Div(-half + halfPlus * Div(kHalfRoot3, std::sqrt(cw)) + v.T0, e) > v.G || Div(v.D, b) > v.G,
           tr("Use larger value of Gur / suA"), ppGurSu);

    const auto gamma = [&](double tt, double xi) { return surface.Gamma(tt, xi); };
    // Close to both ends the surface may differ from the strain there by a factor of sqrt(3)/2 at
    // most, in either direction.
    bool inconsistent = kHalfRoot3 * e > gamma(t, -kHalfRoot3) || kHalfRoot3 * gamma(t, -kHalfRoot3) > e ||
                        kHalfRoot3 * a > gamma(t, kHalfRoot3) || kHalfRoot3 * gamma(t, kHalfRoot3) > a;
    if (!inconsistent) {
      // Halfway between direct shear and an end, the surface must not overshoot that end, whether
      // the strain rises or falls towards it.
      const double ge = gamma(t, -0.5);
      const double ga = gamma(t, 0.5);
      inconsistent = (ge > e && e > b) || (ge < e && b > e) || (ga > a && a > b) || (ga < a && b > a);
    }
    // The direct shear strain has to stay between half the smaller and twice the larger of the
    // other two: for 0.02 and 0.06, between 0.01 and 0.12.
    if (!inconsistent) inconsistent = b > 2 * std::max(a, e) || std::min(a, e) / 2 > b;

    const double xiA = Div(kHalfRoot3, std::sqrt(ca));
    const double gamma1 = gamma(t, xiA);
    const double gamma2 = gamma(t, -xiA);
    const double sm2 = surface.Sm * surface.Sm;
    const double shear = 2 * v.T0 - (1 - v.P);
    // Stress changes from the initial state to failure in shear, compression and extension. The
    // normal components of each add up to zero, as StressStatePsi needs.
    const double psi1 = StressStatePsi(-(2.0 / 3) * shear, shear / 3, shear / 3, halfPlus, v.A2);
    const double n = (1 - v.P) / 6;
    const double psi2 =
        StressStatePsi(1 + n - (4.0 / 3) * v.T0, -1 + n + (2.0 / 3) * v.T0, -(1 - v.P) / 3 + (2.0 / 3) * v.T0, 0, v.A2);
    const double psi3 = StressStatePsi(-v.P + n - (4.0 / 3) * v.T0, v.P + n + (2.0 / 3) * v.T0,
                                       -(1 - v.P) / 3 + (2.0 / 3) * v.T0, 0, v.A2);
    // These are the terms whose root or quotient follows; if one is not positive, no surface of
    // this shape passes through the strain.
    const double shearRoot = sm2 - std::pow(b * psi1 + surface.Sd, 2);
    if (shearRoot <= 0 || sm2 - std::pow(gamma1 * psi2 + surface.Sd, 2) <= 0 ||
        sm2 - std::pow(gamma2 * psi3 + surface.Sd, 2) <= 0) {
      inconsistent = true;
    } else {
      // The same condition as for t, but with b placed at psi1 instead of at zero. For psi1 = 0
      // both agree, since Sm * Sm - Sd * Sd equals Pi.
      const double tp = Div(b * std::sqrt(1 - psi1 * psi1) * surface.Sm, std::sqrt(shearRoot));
      inconsistent = inconsistent || kHalfRoot3 * gamma2 > gamma(tp, psi3) || kHalfRoot3 * gamma(tp, psi3) > gamma2 ||
                     kHalfRoot3 * gamma1 > gamma(tp, psi2) || gamma1 < kHalfRoot3 * gamma(tp, psi2);
    }

    if (inconsistent) {
      std::string text;
      TMatPropKind kind = ppNull;
      // Inside a running search this returns at once with an empty text, so trials produce no
      // advice.
      FindConsistentGammafDSS(text, kind);
      if (!text.empty()) ReportValidation(true, veWarning, text, validateEventFunc, kind, continueValidating, result);
    }
  } catch (const TDivisionByZero&) {
    // Without a callback there is no one to report to, so the failure is raised instead.
    if (!validateEventFunc) throw EMaterialError("Division by zero validating input, change parameters!");
    validateEventFunc(veError, TrStrategyText("Division by zero validating input, change parameters!"), ppGurSu, -1);
  }
  return result;
}

void TMatSoilAnisotropicShearStrengthStrategy::FindConsistentGammafDSS(std::string& text, TMatPropKind& kind) {
  // Clearing comes ahead of the guard: in a nested call it is the whole answer, telling the outer
  // scan that its trial failed.
  FGammapDSSFound = false;
  text.clear();
  if (FCalculatingGammapDSS) return;
  FCalculatingGammapDSS = true;
  FLastSearchTrials = 0;
  TMatSoil& m = MatSoil();
  // The trials overwrite this parameter in the material, so the entered value is put back on both
  // the normal and the exception path.
  const double before = m.GetValue(ppGammafDSS);
  try {
    const TNgiAdpValues v(m);
    double a = 0, b0 = 0, e = 0;
    const double k = v.K();
    if (std::fabs(v.G) > 1e-7) {
      a = std::sqrt(3.0) * k * (v.EpsC - (v.C - v.T0) * (2.0 / 3) / v.G);
      b0 = v.GammaD - v.D / v.G;
      e = std::sqrt(3.0) * k * (v.EpsE - (v.L(k) + v.T0) * (2.0 / 3) / v.G);
    }
    const TGammafDSSSearchPlan plan = PlanGammafDSSSearch(a, b0, e);
    const auto trial = [&](double x) {
      // The scan runs over plastic strain; the parameter holds total strain in percent. With D / G
      // = 0.002, an x of 0.028 is written as 3.
      m.SetParameterValue(ppGammafDSS, (x + v.D / v.G) * 100);
      // Set before validating: it stays true unless the nested validation finds an inconsistency
      // and calls this method, which clears it.
      FGammapDSSFound = true;
      bool ownContinue = true;
      // The silent callback and the separate continue flag keep messages and state of the trials
      // away from the user's own validation.
      Validate([](TValidateEventType, const std::string&, TMatPropKind, int) { return true; }, ownContinue);
      ++FLastSearchTrials;
    };
    // The upward scan stops at the first consistent strain from below, the downward scan at the
    // first from above. Together they bracket the consistent range.
    double x = plan.Lo;
    for (int i = 0; !FGammapDSSFound && x <= plan.Hi && i <= plan.Trials; ++i) {
      x += plan.Step;
      trial(x);
    }
    const double xUp = x;
    x = plan.Hi;
    FGammapDSSFound = false;
    for (int i = 0; !FGammapDSSFound && x >= plan.Lo && i <= plan.Trials; ++i) {
      x -= plan.Step;
      trial(x);
    }
    const double xDown = x;
    // Proposes the end of the range nearer to the present strain. If neither scan finds anything,
    // they run past each other and xDown ends below xUp, which selects the advice to change other
    // inputs.
    x = std::fabs(b0 - xDown) > std::fabs(b0 - xUp) ? xUp : xDown;
    const double recommended = std::fabs(v.G) > 1e-7 ? (x + v.D / v.G) * 100 : 0;
    m.SetParameterValue(ppGammafDSS, before);
    if (xDown > xUp) {
      text = runtime::Format(TrStrategyText("Change failure strains, recommended value for gammafDSS: %s"),
                             {runtime::FormatEngineeringNumberDefault(recommended)}) +
             std::string(kCrLf) + TrStrategyText("Do you want to change this value?");
      kind = ppGammafDSS;
    } else {
      text = TrStrategyText("Change (Compression or Extension) strains or tau0.") + std::string(kCrLf) +
             TrStrategyText("Do you want to change these values?");
      kind = ppTau0;
    }
  } catch (...) {
    m.SetParameterValue(ppGammafDSS, before);
    FCalculatingGammapDSS = false;
    throw;
  }
  FCalculatingGammapDSS = false;
}

void TMatSoilAnisotropicShearStrengthStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  // Kinds with index -1 are rebuilt from another value, such as ppSuARef from ppCRef. The UDCAM-S
  // model uses the same array positions, so a position has to be read with the soil model in mind.
  const std::pair<TMatPropKind, int> kinds[] = {{ppGurSu, 30},   {ppSuCTX, 31},     {ppDSu, -1},      {ppSuARef, -1},
                                                {ppSuDSS, 35},   {ppSuP, 36},       {ppTau0, 37},     {ppEps1fCTX, 38},
                                                {ppGammafA, -1}, {ppGammafDSS, 39}, {ppEps1fETX, 40}, {ppGammafP, -1},
                                                {ppA2, 43}};
  for (const auto& [kind, index] : kinds) lent.push_back({kind, index});
}

void TMatSoilAnisotropicShearStrengthStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  m.SetValue(ppSuCTX, 0.99);
  m.SetValue(ppA2, 0);
  m.SetValue(ppTau0, 0.7);
  m.SetValue(ppNu, 0.3);
  ShowAnisotropic(m, kNgiAdpKinds, ppGammafDSS);
  m.SetShownAndEditable(ppTau0, true, true);
  m.SetShown(ppSuCTX, true);
}

// --- UDCAM-S ---

void TMatSoilUDCAMSimplifiedStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  // Applied at each update, so Undrained (B) cannot persist for this model; the undrained rules
  // below then work with the corrected type.
  if (m.Drainage() == dsUndrainedB) m.SetChoice(ppDrainage, dsUndrainedC);
  UpdateAnisotropic(m, trigger, kUdcamKinds);
  UpdateUndrainedBehaviour(m, trigger);
}

bool TMatSoilUDCAMSimplifiedStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const auto report = [&](bool failed, std::string_view text, TMatPropKind kind) {
    ReportValidation(failed, veError, TrStrategyText(text), validateEventFunc, kind, continueValidating, result);
  };
  const auto zero = [](double value) { return value <= 1e-10; };
  report(zero(m.GetValue(ppGmaxTauC)),
         "Unloading shear stiffness is zero!\r\nEnter proper unloading shear stiffness parameter.", ppGmaxTauC);
  // The strain is in percent; dividing by 100 applies the zero limit to the fraction.
  report(zero(m.GetValue(ppEps1fCTX) / 100),
         "Axial failure strain in triaxial compression is zero!\r\nEnter proper axial failure strain in triaxial "
         "compression parameter.",
         ppGammaC);
  report(zero(m.GetValue(ppGammaDSS) / 100),
         "Shear failure strain in direct simple shear is zero!\r\nEnter proper shear failure strain in direct simple "
         "shear parameter.",
         ppGammaDSS);
  report(zero(m.GetValue(ppEps1fETX) / 100),
         "Axial failure strain in triaxial extension is zero!\r\nEnter proper axial failure strain in triaxial "
         "extension parameter.",
         ppGammaE);
  report(zero(m.GetValue(ppTauC)),
         "Reference shear strength is zero!\r\nEnter proper reference shear strength parameter.", ppTauC);
  report(zero(m.GetValue(ppTauDSSTauC)),
         "Relative direct shear strength is zero!\r\nEnter proper relative direct shear strength parameter.",
         ppTauDSSTauC);
  ReportValidation(
      !(m.GetValue(ppTau0TauC) < 1 - 1e-10), veError,
      TrStrategyText("Tau0/TauC exceeds 1!") + std::string(kCrLf) + TrStrategyText("Enter proper Tau0/TauC parameter."),
      validateEventFunc, ppTau0TauC, continueValidating, result);
  ValidatePoissonRatio(m, validateEventFunc, continueValidating, ppNu, result);
  const double nu = m.GetValue(ppNu);
  // A hard limit on top of the advice above: for a drained soil 0.45 draws only the warning,
  // 0.4995 the warning and this error.
  ReportValidation(
      zero(nu) || nu > 0.499, veError,
      runtime::Format(TrStrategyText("Poisson's ratio must be between 0 and %s.\r\nEnter proper Poisson's ratio."),
                      {FormatMaterialValue(0.499)}),
      validateEventFunc, ppNu, continueValidating, result);
  return result;
}

void TMatSoilUDCAMSimplifiedStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  const std::pair<TMatPropKind, int> kinds[] = {
      {ppGmaxTauC, 30}, {ppSuCTX, 31},    {ppTauC, -1},     {ppTauCInc, -1}, {ppTauDSSTauC, 35},
      {ppTauETauC, 36}, {ppTau0TauC, 37}, {ppEps1fCTX, 38}, {ppGammaC, -1},  {ppGammaDSS, 39},
      {ppEps1fETX, 40}, {ppGammaE, -1},   {ppA2, 43}};
  for (const auto& [kind, index] : kinds) lent.push_back({kind, index});
}

void TMatSoilUDCAMSimplifiedStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  TMatSoil& m = MatSoil();
  m.SetValue(ppSuCTX, 0.99);
  m.SetValue(ppA2, 0);
  m.SetValue(ppNu, 0.495);
  ShowAnisotropic(m, kUdcamKinds, ppGammaDSS);
  m.SetShownAndEditable(ppTau0TauC, true, true);
  // The fixed ratio of 0.99 stays out of sight here, whereas the NGI-ADP model shows it read-only.
  m.SetShownAndEditable(ppSuCTX, false, false);
}

}  // namespace vrk::materials
