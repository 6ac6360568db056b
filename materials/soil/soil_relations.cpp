#include "materials/soil/soil_relations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vrk::materials {

namespace {

constexpr double kMaxSkemptonB = 0.995;
constexpr double kMaxUndrainedPoisson = 0.499;
constexpr double kDefaultUndrainedPoisson = 0.495;

[[noreturn]] void RaiseUnexpected(std::string_view what, int value) {
  throw EMaterialError(std::string(what) + ": " + std::to_string(value));
}

}  // namespace

double K0FromFrictionAngle(double phiDegrees, double ocr) {
  if (std::fabs(phiDegrees) < 1e-7) phiDegrees = 30.0;
  const double s = std::sin(phiDegrees * std::numbers::pi / 180.0);
  // A zero exponent gives 1 whatever the base (0^0 included).
  const double power = s == 0.0 ? 1.0 : std::pow(ocr, s);
  return (1.0 - s) * power;
}

double K0FromK0ncAndOCR(double k0nc, double nu, double ocr) {
  const double x = k0nc * ocr - nu / (1.0 - nu) * (ocr - 1.0);
  return x > 1e-9 ? x : 1e-9;
}

double DefaultK0(double pop, double modelDefaultK0) { return std::fabs(pop) < 1e-8 ? modelDefaultK0 : 1.0; }

bool HasOverconsolidationUI(double defaultK0) { return std::fabs(defaultK0 - kK0NotDerived) > 1e-12 * kK0NotDerived; }

double YoungsModulusFromShear(double g, double nu) { return 2.0 * g * (1.0 + nu); }
double OedometerModulusFromShear(double g, double nu) { return 2.0 * g * (1.0 - nu) / (1.0 - 2.0 * nu); }
double ShearModulusFromYoungs(double e, double nu) { return e / (2.0 * (1.0 + nu)); }
double OedometerModulusFromYoungs(double e, double nu) { return e * (1.0 - nu) / ((1.0 + nu) * (1.0 - 2.0 * nu)); }
double YoungsModulusFromOedometer(double eoed, double nu) { return eoed * (1.0 + nu) * (1.0 - 2.0 * nu) / (1.0 - nu); }
double ShearModulusFromOedometer(double eoed, double nu) { return eoed * (1.0 - 2.0 * nu) / (2.0 * (1.0 - nu)); }
double EffectiveBulkModulus(double g, double nu) { return 2.0 * g * (1.0 + nu) / (3.0 * (1.0 - 2.0 * nu)); }

double SkemptonBFromPoissonRatios(double nuU, double nu) { return 3.0 * (nuU - nu) / ((1.0 + nuU) * (1.0 - 2.0 * nu)); }

double UndrainedPoissonFromSkemptonB(double b, double nu, double alpha) {
  const double t = alpha * b * (1.0 - 2.0 * nu);
  return (3.0 * nu + t) / (3.0 - t);
}

TUndrainedValues UndrainedStandard(double g, double nu, double nuU) {
  TUndrainedValues values;
  values.NuU = nuU;
  values.SkemptonB = std::clamp(SkemptonBFromPoissonRatios(nuU, nu), 0.0, kMaxSkemptonB);
  values.KwRefN = EffectiveBulkModulus(g, nuU) - EffectiveBulkModulus(g, nu);
  return values;
}

TUndrainedValues UndrainedStiffnessDependentKw(double g, double nu, double b) {
  TUndrainedValues values;
  values.SkemptonB = std::clamp(b, 0.0, kMaxSkemptonB);
  values.NuU = std::clamp(UndrainedPoissonFromSkemptonB(values.SkemptonB, nu), 0.0, kMaxUndrainedPoisson);
  values.KwRefN = values.SkemptonB / (1.0 - values.SkemptonB) * EffectiveBulkModulus(g, nu);
  return values;
}

TConstantKwValues UndrainedConstantKw(double e, double nu, double kw, double voidRatio, double alpha) {
  TConstantKwValues values;
  const double n = PorosityFromVoidRatio(voidRatio);
  values.KwRefN = kw / n;
  const double bulk = e / (3.0 * (1.0 - 2.0 * nu));
  if (bulk == 0.0 || kw == 0.0) return values;
  const double o = alpha != 1.0 ? (1.0 - alpha) / bulk : 0.0;
  const double b = (1.0 / bulk - o) / (1.0 / bulk - o + n * (1.0 / kw - o));
  values.SkemptonB = b;
  values.NuU = UndrainedPoissonFromSkemptonB(b, nu, alpha);
  return values;
}

TUndrainedBehaviour DecideUndrainedBehaviour(TDrainageSetting drainage, double kw, double alpha, double nuU,
                                             bool hasStiffnessDependentRule, TUndrainedBehaviour current) {
  const bool effective = IsEffectiveDrainage(drainage);
  const double g = std::fabs(nuU) < 1e-7 ? kDefaultUndrainedPoisson : nuU;
  TUndrainedBehaviour behaviour = current;
  if (effective && kw > 1e-10) {
    behaviour = ubManualConstantKw;
  } else if (alpha == 1.0 && !(kw > 1e-10)) {
    const bool manual = effective && std::fabs(g - kDefaultUndrainedPoisson) > 1e-5 && hasStiffnessDependentRule;
    behaviour = manual ? ubManualStiffnessDependentKw : ubStandard;
  }
  if (!effective) behaviour = ubStandard;
  return behaviour;
}

bool HasStiffnessDependentRule(int soilModelValue) {
  switch (soilModelValue) {
    case 7:
    case 8:
    case 9:
    case 10:
    case 15:
    case 100: return false;
    default: return true;
  }
}

std::string_view DrainageCaption(TMatPropKind kind, TDrainageSetting drainage, bool unloadingReloadingNu) {
  if (drainage >= kDrainageSettingCount) RaiseUnexpected("Unexpected drainage setting", drainage);
  using TRow = std::array<std::string_view, kDrainageSettingCount>;
  static constexpr TRow kERef = {"E'", "E'", "E'", "E_u#", "E"};
  static constexpr TRow kEIncr = {"E'_inc#", "E'_inc#", "E'_inc#", "E_u,inc#", "E_inc#"};
  static constexpr TRow kEOed = {"E_oed#", "E_oed#", "E_oed#", "E_oed,u#", "E_oed#"};
  static constexpr TRow kCRef = {"c'_ref#", "c'_ref#", "s_u,ref#", "s_u,ref#", "c_ref#"};
  static constexpr TRow kCIncr = {"c'_inc#", "c'_inc#", "s_u,inc#", "s_u,inc#", "c_inc#"};
  static constexpr TRow kPhi = {"\xcf\x86' (phi)", "\xcf\x86' (phi)", "\xcf\x86_u# (phi)", "\xcf\x86_u# (phi)",
                                "\xcf\x86 (phi)"};
  static constexpr TRow kNuUr = {"\xce\xbd'_ur#", "\xce\xbd'_ur#", "\xce\xbd'_ur#", "\xce\xbd", "\xce\xbd"};
  static constexpr TRow kNu = {"\xce\xbd' (nu)", "\xce\xbd' (nu)", "\xce\xbd' (nu)", "\xce\xbd_u# (nu)",
                               "\xce\xbd (nu)"};
  switch (kind) {
    case ppERef: return kERef[drainage];
    case ppEIncr: return kEIncr[drainage];
    case ppEOed: return kEOed[drainage];
    case ppCRef: return kCRef[drainage];
    case ppCIncr: return kCIncr[drainage];
    case ppPhi: return kPhi[drainage];
    case ppNu: return unloadingReloadingNu ? kNuUr[drainage] : kNu[drainage];
    default: return {};
  }
}

bool FrictionAnglesEditable(TDrainageSetting drainage) {
  switch (drainage) {
    case dsDrained:
    case dsUndrainedA:
    case dsNonPorous: return true;
    case dsUndrainedB:
    case dsUndrainedC: return false;
  }
  RaiseUnexpected("Unexpected drainage type", drainage);
}

TK0Captions K0Captions(TCoordinateAxis verticalAxis) {
  switch (verticalAxis) {
    case caXAxis: return {"K_0,y# = K_0,z#", "K_0,y#", "K_0,z#"};
    case caYAxis: return {"K_0,x# = K_0,z#", "K_0,x#", "K_0,z#"};
    case caZAxis: break;
  }
  return {"K_0,x# = K_0,y#", "K_0,x#", "K_0,y#"};
}

TVerticalCaptions VerticalReferenceCaptions(TCoordinateAxis verticalAxis) {
  switch (verticalAxis) {
    case caXAxis: return {"x_ref#", "x_inc#"};
    case caYAxis: return {"y_ref#", "y_inc#"};
    case caZAxis: break;
  }
  return {"z_ref#", "z_inc#"};
}

TPermeabilityCaptions PermeabilityCaptions(TCoordinateAxis verticalAxis) {
  switch (verticalAxis) {
    case caXAxis: return {"k_y#", "k_z#", "k_x#"};
    case caYAxis: return {"k_x#", "k_z#", "k_y#"};
    case caZAxis: break;
  }
  return {"k_x#", "k_y#", "k_z#"};
}

double PorosityFromVoidRatio(double voidRatio) { return voidRatio / (voidRatio + 1.0); }
double VoidRatioFromPorosity(double porosity) { return porosity / (1.0 - porosity); }

TStrengthEnumerationValue InterfaceStrengthFromValues(double rInter, double rInterResidual) {
  if (rInterResidual == 0.0) return sevManual;
  if (rInter > 0.99) return sevRigid;
  return rInter != rInterResidual ? sevManualWithRsdStrength : sevManual;
}

}  // namespace vrk::materials
