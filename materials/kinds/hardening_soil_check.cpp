/*
 * Fits two cap parameters, alpha and ksKc, so that simulated laboratory tests with a
 * hardening-soil law reproduce a target E50, Eoed and K0nc. CheckHardeningSoilStiffness runs plain
 * inequality checks first and starts the fit only when all of them pass. FitCapParameters is the
 * outer Newton loop, and each of its trials goes through RunHardeningSoilSimulations, which tunes
 * X with a triaxial test and then gets K0c and Eoedc from an oedometer test. All tests share the
 * one stress-strain law in ComputeHSCompliance and ComputeHardeningIncrements. They pass data
 * through the fields of HardeningSoilWorkState, so X, KsKc and Alpha must be set before any
 * quantity is computed, and each simulation overwrites the results of the one before.
 */
#include "materials/kinds/hardening_soil_check.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>

#include "runtime/translation.h"

namespace vrk::materials {

namespace {

// Gradients of the two stress invariants: the dot product of kN with a stress gives Q, and that of
// kA gives P, as ComputeQuantities writes them out. The components of kN sum to 0 and those of kA
// to 1, so a strain along kN changes no volume.
constexpr TVector3 kN{1.0, -0.5, -0.5};
constexpr TVector3 kA{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};

// exp(m ln(base)): a zero base gives 0 for positive m and not-a-number for
// m = 0, which the finiteness check of the outputs then catches.
double PowerOf(double base, double exponent) { return std::exp(exponent * std::log(base)); }

double Dot(const TVector3& a, const TVector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

TVector3 Multiply(const TMatrix3& m, const TVector3& v) { return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)}; }

// The stress halfway through an increment. The simulations evaluate the law here instead of at the
// start of the step, which makes the explicit integration second-order accurate.
TVector3 Midpoint(const TVector3& sigma, const TVector3& dsigma) {
  return {sigma[0] + dsigma[0] / 2, sigma[1] + dsigma[1] / 2, sigma[2] + dsigma[2] / 2};
}

// Translated, with each "%s" taking the next of "values" in turn.
std::string Line(std::string_view text, std::initializer_list<std::string> values = {}) {
  const std::string translated = runtime::TranslateUiText(text);
  // The leading blank is part of every line, so a result is never empty even when the translation
  // is.
  std::string result = " ";
  auto next = values.begin();
  for (std::size_t i = 0; i < translated.size(); ++i) {
    // A "%s" met after the values have run out is copied as it stands, and surplus values are
    // dropped. The pre-checks rely on the latter: they pass the same value to every text although
    // only one of them has a placeholder.
    if (translated[i] == '%' && i + 1 < translated.size() && translated[i + 1] == 's' && next != values.end()) {
      result += *next++;
      ++i;
    } else {
      result += translated[i];
    }
  }
  return result;
}

void AddLine(std::string& messages, const std::string& line) {
  // The separator goes in front of every line but the first, so the text never ends in a line
  // break.
  if (!messages.empty()) messages += "\r\n";
  messages += line;
}

std::string EoedText(double value) { return FormatFixedNumber(value, 1, 0); }
std::string K0Text(double value) { return FormatFixedNumber(value, 1, 3); }

}  // namespace

std::string FormatFixedNumber(double value, int width, int decimals) {
  if (decimals <= 0) {
    const double magnitude = std::fabs(value);
    // The limits sit just under the powers of ten and keep about four significant digits: 8.5
    // gives "8.500", 9.5 gives "9.50", 250 gives "250.0" and 25000 gives "25000". A not-a-number
    // value fails every comparison and gets no decimals.
    decimals = magnitude < 9 ? 3 : magnitude < 99 ? 2 : magnitude < 999 ? 1 : 0;
  }
  // The largest double has 309 digits before the point, so with a sign and the point there is
  // still room for 89 decimals. Beyond that to_chars reports an error and the text becomes "NAN".
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string("NAN");
  // The size is compared as a signed number, so a zero or negative width simply means no padding.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

TMatrix3 InvertMatrix3(const TMatrix3& c) {
  // Cofactors of the first row. They serve twice: for the determinant, expanded along that row,
  // and as the first column of the inverse, because the adjugate is the transposed cofactor
  // matrix.
  const double c00 = c[1][1] * c[2][2] - c[1][2] * c[2][1];
  const double c01 = c[1][2] * c[2][0] - c[1][0] * c[2][2];
  const double c02 = c[1][0] * c[2][1] - c[1][1] * c[2][0];
  const double det = c[0][0] * c00 + c[0][1] * c01 + c[0][2] * c02;
  TMatrix3 inverse;
  inverse[0] = {c00 / det, (c[0][2] * c[2][1] - c[0][1] * c[2][2]) / det,
                (c[0][1] * c[1][2] - c[0][2] * c[1][1]) / det};
  inverse[1] = {c01 / det, (c[0][0] * c[2][2] - c[0][2] * c[2][0]) / det,
                (c[0][2] * c[1][0] - c[0][0] * c[1][2]) / det};
  inverse[2] = {c02 / det, (c[0][1] * c[2][0] - c[0][0] * c[2][1]) / det,
                (c[0][0] * c[1][1] - c[0][1] * c[1][0]) / det};
  return inverse;
}

// The initialiser list has to set SinPhi before the body runs, since the default for K0nc needs
// it. With phi = 30 degrees SinPhi is 0.5, so a negative k0nc becomes 0.5. Eoed is formed from the
// ratio here, and from then on the simulations compare moduli and not ratios.
HardeningSoilWorkState::HardeningSoilWorkState(double e50, double eur, double nuUr, double phi, double pref, double rf,
                                               double m, double k0nc, double eoedRatio)
    : E50(e50),
      Eoed(eoedRatio * e50),
      Eur(eur),
      NuUr(nuUr),
      SinPhi(std::sin(phi * std::numbers::pi / 180)),
      Pref(pref),
      Rf(rf),
      M(m) {
  K0nc = k0nc < 0 ? 1 - SinPhi : k0nc;
  // The results start out equal to their targets, so they hold sensible values before any
  // simulation has run.
  E50c = E50;
  Eoedc = Eoed;
  K0c = K0nc;
}

// Derives everything the yield surfaces need from one stress state. It reads X, KsKc and Alpha,
// which must be current, but neither reads nor changes GammaP and Pp, so callers can use the fresh
// Fs and Peq to place the surfaces at this stress. The mean lateral stress must be positive for a
// usable power law, and Q must stay away from Qa, where Fs has a pole.
void HardeningSoilWorkState::ComputeQuantities(const TVector3& sigma) {
  const double lateral = sigma[1] + sigma[2];
  // Stiffness grows with the mean lateral stress as a power law and equals Eur when that stress is
  // Pref. With M = 0.5 and four times Pref it doubles.
  EurS = Eur * PowerOf(lateral / 2 / Pref, M);
  // X is the ratio of the two stiffnesses at every stress level, so raising X softens primary
  // shear loading and leaves unloading stiffness alone.
  E50S = EurS / X;
  Kur = EurS / (3 - 6 * NuUr);
  Kc = Kur / KsKc;
  // Chosen so that 1/Kur + 1/Kp = 1/Kc, which means elastic and cap strains together give the
  // primary compression stiffness. For KsKc = 5, Kc is Kur/5 and Kp is Kur/4. At a ratio of
  // practically 1 the difference Kur - Kc vanishes, so -1 is stored as a marker, and the "Kp > 0"
  // tests elsewhere then switch the cap off.
  Kp = KsKc > 1.0001 ? Kc * Kur / (Kur - Kc) : -1;
  Q = sigma[0] - lateral / 2;
  P = (sigma[0] + sigma[1] + sigma[2]) / 3;
  // Deviator at failure for a material without cohesion. With SinPhi = 0.5 and both lateral
  // stresses 100 it is 200 * 0.5 / 0.5 = 200. Dividing by Rf gives the asymptote of the hyperbola,
  // about 222 for Rf = 0.9, which lies above the failure value as long as Rf is below 1.
  Qf = lateral * SinPhi / (1 - SinPhi);
  Qa = Qf / Rf;
  // Plastic shear strain that belongs to this stress on the hyperbolic curve: the total part,
  // governed by E50S, minus the elastic part, governed by EurS. It is 0 at Q = 0 and can turn
  // negative when X is small.
  Fs = 2 * Q * Qa / ((Qa - Q) * E50S) - 2 * Q / EurS;
  // Size of the cap ellipse through this stress. A larger Alpha makes the deviator count for less;
  // with Q = 0 the result is simply P.
  Peq = std::sqrt(P * P + Q * Q / (Alpha * Alpha));
}

// The tolerance counts a state lying exactly on the surface as yielding. The oedometer tests set
// GammaP equal to Fs, so without it rounding could switch plastic shear off at random.
bool HardeningSoilWorkState::ShearActive() const { return Fs - GammaP > -1e-10; }

// Builds the matrix as a sum: isotropic elasticity, then a shear term and a cap term, each added
// only while its surface is active. Activity is judged with the quantities at the given stress but
// with the GammaP and Pp of the caller, so these must not be advanced until the step has used the
// matrix. The shear term makes the matrix unsymmetric in general.
TMatrix3 HardeningSoilWorkState::ComputeHSCompliance(const TVector3& sigma, double ksKc) {
  KsKc = ksKc;
  ComputeQuantities(sigma);
  TMatrix3 c;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[i][j] = i == j ? 1 / EurS : -NuUr / EurS;

  if (ShearActive()) {
    // Sine of the mobilised friction angle, from the largest and smallest stress of the test.
    double sinPhiM = (sigma[0] - sigma[2]) / (sigma[0] + sigma[2]);
    const double sinPhiCv = SinPhi;  // zero dilatancy angle
    // The lower limit is the value mobilised at half the failure deviator. For SinPhi = 0.5 it is
    // 0.5 / 1.5 = 0.333; stresses of 200 and 100 give the same (200 - 100) / 300.
    if (sinPhiM < SinPhi / (2 - SinPhi)) sinPhiM = SinPhi / (2 - SinPhi);
    double s = (sinPhiM - sinPhiCv) / (1 - sinPhiM * sinPhiCv);
    // Volume change from shear is dropped in three cases: no friction, low mobilisation, and
    // contraction while the cap is active, since the cap term then supplies the compaction. For
    // SinPhi = 0.5 the limited value 0.333 lies below 0.75 * 0.5 = 0.375, so s is 0 there.
    if (SinPhi < 1e-10 || sinPhiM < 0.75 * SinPhi || (Kp > 0 && s < 0)) s = 0;
    // Plastic strain direction. Its components sum to -s, so s = 0 keeps the volume constant and a
    // negative s compacts. The first component minus the other two is 1 for every s, so the
    // bracket it is multiplied with below is directly the increment of GammaP.
    const TVector3 g{0.5 - s / 2, -0.25 - s / 4, -0.25 - s / 4};
    const double lateral = sigma[1] + sigma[2];
    const double tl = SinPhi / ((1 - SinPhi) * Rf);
    // Derivative of Qa with respect to the stresses. The axial entry is 0 because the failure
    // deviator depends on the lateral stresses only.
    const TVector3 t{0, tl, tl};
    // Derivatives of the two stress-dependent stiffnesses. With M = 0 they vanish and the
    // stiffness is the same at every stress.
    const TVector3 uE50{0, M * E50S / lateral, M * E50S / lateral};
    const TVector3 uEur{0, M * EurS / lateral, M * EurS / lateral};
    const double ratioA = Qa / (Qa - Q);
    const double ratioQ = Q / (Qa - Q);
    // The next four factors are the partial derivatives of Fs with respect to Q, Qa, E50S and
    // EurS. By the chain rule they combine with the vectors above into the full gradient of Fs.
    // ComputeHardeningIncrements contains the same derivatives written out, so a change to the
    // formula of Fs has to be carried into both places.
    const double fn = 2 / E50S * ratioA * ratioA - 2 / EurS;
    const double ft = -(2 / E50S) * ratioQ * ratioQ;
    const double fe50 = -(2 * Q / (E50S * E50S)) * ratioA;
    const double feur = 2 * Q / (EurS * EurS);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[i][j] += g[i] * (fn * kN[j] + ft * t[j] + fe50 * uE50[j] + feur * uEur[j]);
  }

  // The factor just below 1 lets a stress placed exactly on the cap count as yielding despite
  // rounding. Kp is -1 when the cap is switched off.
  if (Peq > 0.9999999 * Pp && Kp > 0) {
    const double qa2 = Q / (Alpha * Alpha);
    // This vector is Peq times the gradient of Peq. It is used for both flow and loading
    // direction, so the cap part is symmetric. Its components sum to P, and dividing by Kp * P *
    // Peq therefore makes the plastic volume strain equal to the increase of Peq divided by Kp.
    const TVector3 v{P * kA[0] + qa2 * kN[0], P * kA[1] + qa2 * kN[1], P * kA[2] + qa2 * kN[2]};
    const double denominator = Kp * P * Peq;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[i][j] += v[i] * v[j] / denominator;
  }
  return c;
}

// Gives the growth of both hardening variables as the gradient of Fs, and of Peq, times the stress
// increment; a variable whose surface is inactive gets 0. The members GammaP and Pp are left
// alone, and the caller adds the increments. It uses the KsKc already stored, so it belongs after
// ComputeHSCompliance at the same stress.
void HardeningSoilWorkState::ComputeHardeningIncrements(const TVector3& sigma, const TVector3& dsigma, double& dGammaP,
                                                        double& dPp) {
  ComputeQuantities(sigma);
  dGammaP = 0;
  dPp = 0;
  if (ShearActive()) {
    const double lateral = sigma[1] + sigma[2];
    const double tl = SinPhi / ((1 - SinPhi) * Rf);
    const double ratioA = Qa / (Qa - Q);
    const double ratioQ = Q / (Qa - Q);
    // The gradient is the same for both lateral directions, so their increments can be summed
    // first.
    const double lateralIncrement = dsigma[1] + dsigma[2];
    dGammaP = (2 / E50S * ratioA * ratioA - 2 / EurS) * Dot(kN, dsigma) -
              (2 / E50S) * ratioQ * ratioQ * tl * lateralIncrement -
              (2 * Q / (E50S * E50S)) * ratioA * (M * E50S / lateral) * lateralIncrement +
              (2 * Q / (EurS * EurS)) * (M * EurS / lateral) * lateralIncrement;
  }
  if (Peq > 0.999999999 * Pp && Kp > 0) dPp = P / Peq * Dot(kA, dsigma) + Q / (Alpha * Alpha * Peq) * Dot(kN, dsigma);
}

// Loads axially at constant lateral stress in 20 equal steps, each evaluated at its midpoint. For
// Pref = 100 and SinPhi = 0.5 the failure deviator is 200, a step is 5 and the test ends at an
// axial stress of 200, that is, a deviator of 100. It stores its arguments in the state and
// overwrites Sigma, Epsilon, GammaP and Pp.
double HardeningSoilWorkState::SimulateDrainedTriaxial(double x, double ksKc, double alpha) {
  X = x;
  KsKc = ksKc;
  Alpha = alpha;
  Sigma = {Pref, Pref, Pref};
  // Under isotropic stress Peq equals Pref and Fs is 0, so these values put both surfaces exactly
  // at the starting point and loading is plastic from the outset where the model allows it.
  Pp = Pref;
  GammaP = 0;
  Epsilon = {};
  const double qf = 2 * Pref * SinPhi / (1 - SinPhi);
  // A fortieth of the failure deviator, taken 20 times, stops at half of it, which is the level at
  // which E50 is defined.
  const TVector3 dsigma{qf / 40, 0, 0};
  for (int step = 0; step < 20; ++step) {
    const TVector3 sigmaM = Midpoint(Sigma, dsigma);
    // The matrix and the hardening increments must both be taken with the old GammaP and Pp.
    // Advancing those first could make the two calls disagree on which surface is active.
    const TMatrix3 c = ComputeHSCompliance(sigmaM, KsKc);
    double dGammaP, dPp;
    ComputeHardeningIncrements(sigmaM, dsigma, dGammaP, dPp);
    GammaP += dGammaP;
    Pp += dPp;
    const TVector3 depsilon = Multiply(c, dsigma);
    for (int i = 0; i < 3; ++i) {
      Epsilon[i] += depsilon[i];
      Sigma[i] += dsigma[i];
    }
  }
  return (Sigma[0] - Sigma[2]) / Epsilon[0];
}

// Tests one guess k of the lateral stress ratio: both surfaces are placed at the state, all
// stresses grow by 1 % so that the ratio is kept, and the strains are returned. The guess is right
// when the lateral strain dEps3 comes out as 0. X, KsKc and Alpha must have been set by the
// caller.
void HardeningSoilWorkState::OedometerTrialStep(double k, double& dEps3, double& dEps1, double& dSigma1) {
  Sigma = {Pref, k * Pref, k * Pref};
  ComputeQuantities(Sigma);
  // Plastic strain cannot be negative, so a negative Fs leaves the shear surface at its origin.
  GammaP = Fs < 0 ? 0 : Fs;
  Pp = Peq;
  const TVector3 dsigma{0.01 * Pref, k * 0.01 * Pref, k * 0.01 * Pref};
  const TMatrix3 c = ComputeHSCompliance(Midpoint(Sigma, dsigma), KsKc);
  const TVector3 depsilon = Multiply(c, dsigma);
  dEps3 = depsilon[2];
  dEps1 = depsilon[0];
  dSigma1 = dsigma[0];
}

// Searches for the lateral stress ratio at which one-dimensional loading gives no lateral strain.
// A damped Newton iteration runs first; if it fails to settle or leaves the admissible range,
// bisection between ka and 1 takes over. The vertical stress is Pref in every trial, so the
// modulus found needs no conversion to the reference stress.
void HardeningSoilWorkState::FindK0ByLateralStrain(double x, double ksKc, double alpha) {
  X = x;
  KsKc = ksKc;
  Alpha = alpha;
  // Ratio of lateral to vertical stress at active failure and the lowest the material can sustain:
  // 1/3 for SinPhi = 0.5.
  const double ka = (1 - SinPhi) / (1 + SinPhi);
  double k = ka;
  double r, dEps1, dSigma1, rShifted, unused1, unused2;
  OedometerTrialStep(k, r, dEps1, dSigma1);
  int stoppedAt = 0;
  for (int i = 1; i <= 31; ++i) {
    // A trial with k raised by 1 % gives the slope by forward difference. It overwrites the stress
    // state, and the trial at the new k below sets it again.
    OedometerTrialStep(k + 0.01 * k, rShifted, unused1, unused2);
    double slope = (rShifted - r) / (0.01 * k);
    // Doubling the slope halves the step. The doublings add up: half steps from round 6, quarter
    // steps from round 16 and eighth steps from round 26, to calm an iteration that swings around
    // the root.
    if (i > 5) slope *= 2;
    if (i > 15) slope *= 2;
    if (i > 25) slope *= 2;
    k -= r / slope;
    OedometerTrialStep(k, r, dEps1, dSigma1);
    Eoedc = dSigma1 / dEps1;
    stoppedAt = i;
    if (std::fabs(r / dEps1) < 0.001) break;
  }
  K0c = k;
  // Round 31 counts as not converged even if its residual happened to be small. A root at or
  // outside the limits ka and 1 is rejected as well.
  if (k > ka && k < 1 && stoppedAt <= 30) return;

  double lo = ka, hi = 1, rHi, rMid;
  OedometerTrialStep(hi, rHi, dEps1, dSigma1);
  double mid = (lo + hi) / 2;
  OedometerTrialStep(mid, rMid, dEps1, dSigma1);
  // The bisection halves [lo, hi] each time, so it ends within about 14 rounds.
  for (;;) {
    // The same sign at the middle and at the upper end means the root lies in the lower half, so
    // the upper end moves down. Only the residual at the upper end has to be stored for this test.
    if (rMid * rHi > 0) {
      hi = mid;
      rHi = rMid;
    } else {
      lo = mid;
    }
    mid = (lo + hi) / 2;
    // K0c and Eoedc must describe the same state, so the new middle is evaluated before the loop
    // may end.
    OedometerTrialStep(mid, rMid, dEps1, dSigma1);
    Eoedc = dSigma1 / dEps1;
    // Written as "not at least" so that not-a-number bounds end it too.
    if (std::fabs(rMid / dEps1) < 0.0001 * dEps1 || !(std::fabs(hi - lo) >= 0.0001)) break;
  }
  K0c = mid;
}

// Compresses the sample by prescribed vertical strain with no lateral strain, starting at a low
// stress, until the stress ratio and the modulus stop changing. Each pass inverts the compliance
// to get stresses from strains. At most 50 passes are made, and the values of the last one are
// kept whether or not they have settled.
void HardeningSoilWorkState::SimulateK0Compression(double x, double ksKc, double alpha) {
  X = x;
  KsKc = ksKc;
  Alpha = alpha;
  Sigma = {10, 10 * K0nc, 10 * K0nc};
  ComputeQuantities(Sigma);
  GammaP = Fs < 0 ? 0 : Fs;
  Pp = Peq;
  Epsilon = {};
  TVector3 dsigma{};
  // Negative means that no ratio is known yet, so the first pass starts from K0nc.
  double kReset = -1;
  Eoedc = -1;
  for (int pass = 1; pass <= 50; ++pass) {
    const TVector3 sigmaPrev = Sigma;
    if (kReset > 0) {
      // Moves the lateral stress to the ratio of the last increments. In steady one-dimensional
      // loading the ratio of the stresses and that of their increments coincide, so this shortcut
      // reaches that condition far sooner than loading alone. The surfaces are then placed at the
      // changed stress again.
      Sigma[1] = Sigma[2] = kReset * Sigma[0];
      ComputeQuantities(Sigma);
      GammaP = Fs < 0 ? 0 : Fs;
      Pp = Peq;
    }
    const double eoedPrev = Eoedc;
    // In the first pass dsigma is still 0 and the midpoint is the start itself. Later passes use
    // the increment of the pass before as an estimate of the coming one.
    const TMatrix3 d = InvertMatrix3(ComputeHSCompliance(Midpoint(Sigma, dsigma), KsKc));
    // The strain step scales with the vertical stress over the current stiffness, so the steps
    // grow with the load. EurS is the value ComputeHSCompliance has just computed, hence the order
    // of these lines.
    const TVector3 depsilon{Sigma[0] / (8 * EurS), 0, 0};
    dsigma = Multiply(d, depsilon);
    for (int i = 0; i < 3; ++i) Epsilon[i] += depsilon[i];
    double dGammaP, dPp;
    ComputeHardeningIncrements(Midpoint(Sigma, dsigma), dsigma, dGammaP, dPp);
    GammaP += dGammaP;
    Pp += dPp;
    for (int i = 0; i < 3; ++i) Sigma[i] += dsigma[i];
    ComputeQuantities(Sigma);
    // Puts the hardening variables back on the surfaces through the new stress, so that
    // integration errors do not build up. Values of 100000 or more keep their integrated
    // increments.
    if (GammaP < 100000) GammaP = Fs;
    if (Pp < 100000) Pp = Peq;
    // Tangent modulus of this step, converted from the mean vertical stress of the step to Pref.
    // For Pref = 100, a mean of 50 and M = 0.5 the factor is the square root of 2, about 1.41. The
    // lateral reset above leaves the vertical stress untouched, so sigmaPrev stays valid for this.
    Eoedc = dsigma[0] / depsilon[0] * PowerOf(Pref / (0.5 * sigmaPrev[0] + 0.5 * Sigma[0]), M);
    const double k = Sigma[2] / Sigma[0];
    const double kIncrement = dsigma[2] / dsigma[0];
    kReset = kIncrement;
    // Ends only when the stress ratio matches the ratio of the increments, the modulus repeats
    // itself and the vertical stress has passed 50, so an accidental match at the low starting
    // stress does not count.
    if (std::fabs(k - kIncrement) < 1e-5 * k && std::fabs(Eoedc - eoedPrev) < 1e-5 * Eoedc && Sigma[0] > 50) break;
  }
  K0c = Sigma[2] / Sigma[0];
}

// Makes one trial of the cap parameters. Mode 0 first refits X, and if need be ksKc, so that the
// triaxial test returns E50. The other modes skip this and use the X left by the last mode 0 run,
// which is why a mode 0 run has to come first. FitCapParameters relies on that to get derivatives
// at fixed X.
void HardeningSoilWorkState::RunHardeningSoilSimulations(int mode, double& alpha, double& ksKc) {
  if (mode == 0) {
    FloorHit = false;
    if (alpha < 0.01) alpha = 0.01;
    if (ksKc < 1) ksKc = 1;
    // At this X the value of Fs is exactly 0 at half the failure deviator, so shear yielding adds
    // no strain up to that point. A smaller X would change nothing in the triaxial test. For Rf =
    // 0.9 the limit is 0.55.
    const double floor = (2 - Rf) / 2;
    X = floor;
    E50c = SimulateDrainedTriaxial(X, ksKc, alpha);
    for (int i = 1;; ++i) {
      // A simulated modulus that is too high calls for a softer model, and so for a larger X:
      // 12000 against a target of 10000 multiplies X by 1.2. After 15 rounds the square root
      // shortens the correction to damp oscillation.
      X *= i <= 15 ? E50c / E50 : std::sqrt(E50c / E50);
      if (X < floor) X = floor;
      E50c = SimulateDrainedTriaxial(X, ksKc, alpha);
      // The divisor 1.99999 sets a mark a hair above the lower limit, so the comparison recognises
      // an X resting on the limit without testing doubles for equality.
      if (std::fabs(E50c - E50) < 0.0001 * E50 || i >= 31 || X < (2 - Rf) / 1.99999) break;
    }
    // With X on its limit only the cap can still soften the triaxial test, so ksKc becomes the
    // unknown. FloorHit tells FitCapParameters that ksKc is used up for E50 and alpha alone is
    // free.
    if (X < (2 - Rf) / 1.99999) {
      FloorHit = true;
      X = floor;
      for (int i = 1; i <= 101; ++i) {
        const double e50p = SimulateDrainedTriaxial(X, ksKc - 0.001, alpha);
        const double slope = (e50p - E50c) / -0.001;
        // Newton step with a slope taken from a slightly smaller ksKc. Where the modulus hardly
        // reacts to ksKc the quotient would explode, so a small fixed step down is taken instead.
        double step = std::fabs(slope) > 1e-10 ? (E50 - E50c) / slope : -0.001;
        // A step that would pass below 1 goes halfway to 1 instead; from 5 it leads to 3. Close to
        // 1 this no longer applies and the clamp below takes over.
        if (ksKc + step < 1 && ksKc > 1.1) step = (1 - ksKc) / 2;
        ksKc += step;
        if (ksKc < 1) ksKc = 1;
        E50c = SimulateDrainedTriaxial(X, ksKc, alpha);
        // A ksKc of practically 1 means that the cap is gone and nothing is left to adjust, so the
        // search also ends there without having reached E50.
        if (std::fabs(E50c - E50) < 0.0001 * E50 || ksKc < 1.000001) break;
      }
    }
  }
  // Uses the same threshold at which ComputeQuantities switches the cap off. With a cap the
  // lateral strain search is used, without one the strain-driven compression.
  if (ksKc >= 1.0001)
    FindK0ByLateralStrain(X, ksKc, alpha);
  else
    SimulateK0Compression(X, ksKc, alpha);
}

// Solves two equations, K0c = K0nc and Eoedc = Eoed, for alpha and ksKc. Derivatives come from two
// extra simulations per round, with alpha raised and ksKc lowered by 0.01. The arguments give the
// starting point and receive the last iterate, converged or not. Code is written only when a
// mismatch is found, so the caller has to set it to 0 before fitting again.
void HardeningSoilWorkState::FitCapParameters(double& alpha, double& ksKc) {
  double a = alpha, b = ksKc, det = 1;
  RunHardeningSoilSimulations(0, a, b);
  for (int i = 1; i <= 51; ++i) {
    // The copy describes the run on which this round's step is based. The mode 0 run at the end of
    // the round may change the member before the convergence test reads the copy.
    const bool floorHit = FloorHit;
    const double k0 = K0c, eoed = Eoedc;  // of the last fitting run; the perturbed runs overwrite them

    double a1 = a + 0.01, bCopy = b;
    RunHardeningSoilSimulations(1, a1, bCopy);
    // Divides by the difference actually stored, not by 0.01, so the rounding of the sum does not
    // enter the slope.
    const double dKa = (K0c - k0) / (a1 - a);
    const double dEa = (Eoedc - eoed) / (a1 - a);

    if (!floorHit) {
      double aCopy = a, b2 = b - 0.01;
      RunHardeningSoilSimulations(2, aCopy, b2);
      const double dKb = (K0c - k0) / (b2 - b);
      const double dEb = (Eoedc - eoed) / (b2 - b);
      // Determinant of the two-by-two system, solved below by Cramer's rule. Both steps are
      // divided by it, so each doubling halves them together and keeps their direction.
      det = dEa * dKb - dEb * dKa;
      // Halve the step where the model is close to its limit and late in
      // the iteration, where full Newton steps tend to oscillate.
      if (1 / X > 1.9 / (2 - Rf)) det *= 2;
      if (i > 10) det *= 2;
      if (i > 20) det *= 2;
      if (det != 0) {
        double da = (dKb * (Eoed - eoed) - dEb * (K0nc - k0)) / det;
        double db = (dEa * (K0nc - k0) - dKa * (Eoed - eoed)) / det;
        // Alpha may at most halve in one round, which keeps it positive however large the computed
        // step is.
        if (a + da < a / 2) da = -a / 2;
        a += da;
        // In the same way ksKc goes at most halfway to 1, from 5 to 3 for example. Values already
        // below 1.1 may go all the way and are then clamped.
        if (b + db < (b + 1) / 2 && b > 1.1) db = -(b - 1) / 2;
        b += db;
        if (b < 1) b = 1;
      }
    } else {
      // ksKc is taken up by E50 here, so alpha is the only unknown and is steered by K0 alone. A
      // zero slope leaves it unchanged.
      double da = dKa != 0 ? (K0nc - k0) / dKa : 0;
      if (a + da < a / 2) da = -a / 2;
      a += da;
    }
    if (a > 50) a = 50;
    // The changed pair needs a complete refit of X, since the perturbed runs kept the old one.
    // This run may also change b, and it supplies the K0c and Eoedc from which the next round
    // starts.
    RunHardeningSoilSimulations(0, a, b);
    // With X on its limit a single unknown cannot meet both targets, so a match of K0 is enough to
    // stop. A remaining error in Eoed is reported below.
    if (std::fabs(K0c / K0nc - 1) < 0.0001 && (std::fabs(Eoedc / Eoed - 1) < 0.001 || floorHit)) break;
    // A singular system produced no step, so another round would repeat the same numbers. In
    // rounds with X on its limit det keeps its earlier value, which starts at 1.
    if (det == 0) break;
  }
  alpha = a;
  ksKc = b;

  Messages.clear();
  // A model that cannot get as soft as the entered modulus means that the entry is too low.
  // Deviations up to 1 % either way pass without a message: for Eoed = 10000 these are results
  // from 9900 to 10100.
  if (Eoedc > 1.01 * Eoed) {
    AddLine(Messages, Line("Compared to other model parameters Eoed = %s is too low!", {EoedText(Eoed)}));
    AddLine(Messages, Line("Simplest solution: Retain other parameters and use Eoed >= %s and K0-nc <= %s.",
                           {EoedText(Eoedc), K0Text(K0c)}));
    AddLine(Messages, Line("Other solution: Modify other model parameters."));
    AddLine(Messages, Line("Possible modifications: Reduce E50 and/or Eur."));
    Code = 1;
  } else if (Eoedc < 0.99 * Eoed) {
    AddLine(Messages, Line("Compared to other model parameters Eoed = %s is too high!", {EoedText(Eoed)}));
    Code = 2;
    // A ksKc of about 1 means that the cap has vanished, and the text then also states the values
    // the model reached.
    if (ksKc > 1.001) {
      AddLine(Messages, Line("Simplest solution: Retain other parameters and use Eoed <= %s and K0-nc >= %s.",
                             {EoedText(Eoedc), K0Text(K0c)}));
      AddLine(Messages, Line("Other solution: Modify other model parameters."));
      AddLine(Messages, Line("Possible modifications: Increase E50 and/or Eur."));
    } else {
      AddLine(Messages, Line("Resulting values: Eoed = %s and K0-nc = %s.", {EoedText(Eoedc), K0Text(K0c)}));
      AddLine(Messages, Line("Simplest solution: Retain other parameters and use Eoed <= %s and K0-nc >= %s.",
                             {EoedText(Eoedc), K0Text(K0c)}));
      AddLine(Messages, Line("Other solution: Increase E50 and/or Eur."));
    }
  }
}

// Sets the defaults, runs the pre-checks, fits if none failed, and replaces everything by the
// defaults again if any result is not finite. The fit is tried from up to two starting points.
// Outputs are written step by step, so a caller should not pass the same variable for two of them.
void CheckHardeningSoilStiffness(double e50, double eur, double nuUr, double phi, double pref, double rf, double m,
                                 double k0nc, double eoedRatio, double& alpha, double& ksKc, double& g,
                                 double& k0ncResult, double& eoedRatioResult, std::string& messages, int& code) {
  HardeningSoilWorkState state(e50, eur, nuUr, phi, pref, rf, m, k0nc, eoedRatio);
  const double gDefault = e50 / (2 * (1 + nuUr));
  alpha = 1;
  ksKc = 5;
  g = gDefault;

  const double ka = (1 - state.SinPhi) / (1 + state.SinPhi);
  struct TPreCheck {
    bool Fails;
    int Code;
    std::string Text;
  };
  // The factors lie slightly beyond the limits named in the texts, so an entry exactly on a limit
  // passes despite rounding: for E50 = 10000 and Eur = 20000 the first test compares 19990 with
  // 20000. Not-a-number values fail no comparison and get through to the finiteness check at the
  // end.
  const TPreCheck preChecks[] = {
      {1.999 * e50 > eur, -1, "Use E50 < Eur/2!"},
      {eur > 20.01 * e50, -2, "Use Eur < 20*E50!"},
      {state.Eoed > 3.001 * e50, -3, "Use Eoed < 3*E50!"},
      {0.0999 * e50 > state.Eoed, -4, "Use Eoed > 0.1*E50!"},
      {ka > state.K0nc, -5, "Use K0-nc > %s!"},
      {state.K0nc > 0.9999, -6, "Use K0-nc < 1!"},
  };
  // The loop does not stop at the first failure: the messages collect, while the code is
  // overwritten, so the last failure in table order decides it.
  for (const TPreCheck& check : preChecks) {
    if (!check.Fails) continue;
    AddLine(state.Messages, Line(check.Text, {K0Text(ka)}));
    state.Code = check.Code;
  }

  if (state.Code == 0) {
    ksKc = 5;
    state.FitCapParameters(alpha, ksKc);
    // A message means that the first fit missed its target. The second one starts from a ksKc near
    // the other end of the range, and from the alpha at which the first one ended. Its result
    // replaces the first even if it also misses.
    if (!state.Messages.empty()) {
      state.Code = 0;
      ksKc = 1.5;
      state.FitCapParameters(alpha, ksKc);
    }
    // Eur / X is the E50 used inside the model, so this is the shear modulus belonging to that
    // stiffness and not to the entered E50.
    g = eur / (state.X * 2 * (1 + nuUr));
    // Results within 0.1 % of a target are replaced by the target itself, so a successful fit
    // returns the entered numbers without iteration noise. A target of 0 gives a quotient that
    // fails the test, and the result stays as it is.
    const auto snap = [](double& result, double target) {
      if (std::fabs(result / target - 1) < 0.001) result = target;
    };
    snap(state.E50c, state.E50);
    snap(state.Eoedc, state.Eoed);
    snap(state.K0c, state.K0nc);
    k0ncResult = state.K0c;
    // Formed after both moduli have been snapped; otherwise the noise in either one would show in
    // the ratio.
    eoedRatioResult = state.Eoedc / state.E50c;
  } else {
    k0ncResult = state.K0nc;
    eoedRatioResult = eoedRatio;
  }
  // Copied before the finiteness check, which may still overwrite both outputs.
  messages = state.Messages;
  code = state.Code;

  // Degenerate inputs the pre-checks let through would otherwise hand
  // not-a-number stiffnesses to the kernel with code 0.
  if (!std::isfinite(alpha) || !std::isfinite(ksKc) || !std::isfinite(g) || !std::isfinite(k0ncResult) ||
      !std::isfinite(eoedRatioResult)) {
    alpha = 1;
    ksKc = 5;
    g = gDefault;
    k0ncResult = state.K0nc;
    eoedRatioResult = eoedRatio;
    messages = Line(kStiffnessNotCheckableText);
    code = 3;
  }
}

}  // namespace vrk::materials
