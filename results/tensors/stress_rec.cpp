/*
 * Evaluates a stress state, with compression negative, into principal axes, invariants, shear
 * strength and preconsolidation measures. The strength path runs from GetRelativeShearStress
 * through GetTauMax, which picks elastic zone, Hoek-Brown or Mohr-Coulomb; the cap path runs from
 * GetIsotropicOCR through GetEquivalentIsotropicStress to one of two formulas. NaN marks a measure
 * without a value and 0 one that does not apply, so both paths test for these cases before they
 * compare or divide. Principal values are recomputed in each method that needs them.
 */
#include "results/tensors/stress_rec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/vector_geometry.h"
#include "results/no_value.h"
#include "runtime/units.h"

namespace vrk::results {

using geometry::CompareValue;
using geometry::TVrkPointRec;

namespace {

constexpr double kRadToDeg = 57.29577951308232;

bool IsInElasticZone(const TVrkPointRec& coordinate, std::span<const TRoundedCylinder> elasticZones) {
  // The tolerance 0 selects the default tolerance of the comparisons, so a point on a zone's
  // surface counts as inside. An empty span gives false.
  for (const TRoundedCylinder& zone : elasticZones)
    if (zone.Contains(coordinate, 0.0)) return true;
  return false;
}

// 0 without material, NaN for a user-defined soil model whose strength the
// program does not know; otherwise the measure can be computed (returns true).
bool CanEvaluateShearStrength(const TMaterialProperties& materialProperties, double& result) {
  if (!materialProperties.HasMaterial) {
    result = 0.0;
    return false;
  }
  if (materialProperties.HasUserParameter) {
    result = kNaN;
    return false;
  }
  return true;
}

}  // namespace

void TStressRec::DeterminePrincipalDirections(TVrkPointRec& eigenVector1, TVrkPointRec& eigenVector2,
                                              TVrkPointRec& eigenVector3) const {
  // Stress shears are already tensor components and enter without halving, unlike the engineering
  // shears of a strain.
  geometry::TMatrix3d a{{{Sxx, Sxy, Szx}, {Sxy, Syy, Syz}, {Szx, Syz, Szz}}};
  PrincipalDirectionsJacobi(a, eigenVector1, eigenVector2, eigenVector3);
}

double TStressRec::Sigma1() const {
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  return s1;
}

double TStressRec::Sigma2() const {
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  return s2;
}

double TStressRec::Sigma3() const {
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  return s3;
}

model::TTensor TStressRec::Tensor() const {
  model::TTensor t;
  DeterminePrincipalDirections(t.T1, t.T2, t.T3);
  return t;
}

double TStressRec::GetMeanEffectiveStress() const {
  const double p = (Sxx + Syy + Szz) / 3.0;
  // Rounding noise around zero becomes an exact 0, so the sign of a vanishing mean stress carries
  // no meaning.
  return std::fabs(p) < 1e-10 ? 0.0 : p;
}

double TStressRec::GetDeviatoricStress() const {
  const double sum = (Sxx - Syy) * (Sxx - Syy) + (Syy - Szz) * (Syy - Szz) + (Szz - Sxx) * (Szz - Sxx) +
                     6.0 * (Sxy * Sxy + Syz * Syz + Szx * Szx);
  // The factors reduce to Sqrt(sum / 2): Syy = -100 alone gives sum = 20000 and a result of 100.
  return std::sqrt(2.0 / 3.0) * 1.5 * std::sqrt(sum / 3.0);
}

double TStressRec::VerticalShearStress() const {
  const double sum = (Sxx - Syy) * (Sxx - Syy) + (Syy - Szz) * (Syy - Szz) + (Szz - Sxx) * (Szz - Sxx) +
                     6.0 * (Sxy * Sxy + Syz * Syz + Szx * Szx);
  return std::sqrt(0.5 * sum);
}

double TStressRec::CalculateEffectiveNormalStress(const TVrkPointRec& n) const {
  // This is the quadratic form n.S.n, so n must have unit length: doubling n would give four times
  // the stress. The sign of n does not matter.
  return n.X * n.X * Sxx + n.Y * n.Y * Syy + n.Z * n.Z * Szz + 2.0 * n.X * n.Y * Sxy + 2.0 * n.Y * n.Z * Syz +
         2.0 * n.Z * n.X * Szx;
}

double TStressRec::GetSigmaESum2() const {
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  return (s1 + s3) / 2.0;
}

// Pore pressure shifts both principal stresses equally. It therefore enters the half-sum but
// cancels in the half-difference of GetSigmaTMin2.
double TStressRec::GetSigmaTSum2(double pActive) const { return GetSigmaESum2() + pActive; }

double TStressRec::GetSigmaTMin2() const {
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  return (s1 - s3) / 2.0;
}

double TStressRec::MobilizedShearStrength() const {
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  // Taking all three differences makes the result independent of the order of the values. Stresses
  // of -300, -200 and -100 give 0.5 * 200 = 100.
  return 0.5 * std::max({std::fabs(s1 - s2), std::fabs(s2 - s3), std::fabs(s1 - s3)});
}

double TStressRec::GetSigmaAngle2D() const {
  // Equal normal stresses leave here because the quotient below would divide by zero.
  if (geometry::SameValue(Sxx, Syy, 0.0)) return 0.0;
  const double x = 0.5 * std::atan(2.0 * Sxy / (Syy - Sxx)) * kRadToDeg;
  if (CompareValue(Syy, Sxx, 0.0) > 0) {
    // atan alone covers only -45 to 45 degrees after halving, so the case Syy > Sxx is turned by
    // 90 and wrapped back to at most 90. With Sxx = -200, Syy = -100 and Sxy = 50, x is 22.5,
    // turned is 112.5 and the result is -67.5.
    const double turned = x + 90.0;
    return CompareValue(turned, 90.0, 0.0) > 0 ? turned - 180.0 : turned;
  }
  return x;
}

double TStressRec::GetSigmaRotation() const {
  TVrkPointRec v1, v2, v3;
  DeterminePrincipalDirections(v1, v2, v3);
  v2.Y = 0.0;
  if (v2.GetVectorLength() < 1e-12) return 0.0;
  return TVrkPointRec::Angle(v2, TVrkPointRec::UnitX()) * 180.0 / std::numbers::pi;
}

double TStressRec::GetMobilizedPhi(const TMaterialProperties& materialProperties) const {
  if (!materialProperties.HasMaterial) return 0.0;
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  // Written as a negated comparison so that a NaN sum also returns 0.
  if (!(std::fabs(s1 + s3) > 1e-10)) return 0.0;
  const double c = materialProperties.SoilPropCRef;
  // Without cohesion there is no cohesion term, also for a zero friction
  // angle where c / tan(phi) would be 0 / 0.
  const double cohesionTerm = c == 0.0 ? 0.0 : 2.0 * c / std::tan(materialProperties.SoilPropPhi);
  const double denominator = -(s1 + s3) + cohesionTerm;
  if (denominator == 0.0) return kNaN;
  // Sine of the angle of a Mohr-Coulomb line touching the circle of s1 and s3: without cohesion,
  // -300 and -100 give 200 / 400 = 0.5, so 30 degrees. Beyond 1 in magnitude no such angle exists
  // and asin has no value.
  const double s = (s3 - s1) / denominator;
  if (std::fabs(s) > 1.0) return kNaN;
  return std::asin(s) * 180.0 / std::numbers::pi;
}

double TStressRec::GetTauMax(const TMaterialProperties& materialProperties, double sumMSF, double yValue,
                             const TVrkPointRec& coordinate, std::span<const TRoundedCylinder> elasticZones) const {
  double result;
  if (!CanEvaluateShearStrength(materialProperties, result)) return result;
  // The material checks come first, so a user-defined model gives NaN even inside a zone. Infinity
  // makes the relative shear stress there 0.
  if (IsInElasticZone(coordinate, elasticZones)) return std::numeric_limits<double>::infinity();
  if (materialProperties.IsMaterialHoekBrown) return GetTauMaxHoekBrown(materialProperties, sumMSF);

  // Strength reduction divides both tan(phi) and c by m; a multiplier that is practically 0 counts
  // as 1.
  const double m = sumMSF < 1e-10 ? 1.0 : sumMSF;
  const double phiR = std::atan(std::tan(materialProperties.SoilPropPhi) / m);
  double c = materialProperties.SoilPropCRef;
  // Cohesion changes linearly below the reference level and stays constant above it: c = 5,
  // SoilPropYRef = 0, an increment of 2 and yValue = -10 give 25. A negative increment could push
  // c below zero, hence the clamp that follows.
  if (!(yValue > materialProperties.SoilPropYRef))
    c += (materialProperties.SoilPropYRef - yValue) * materialProperties.SoilPropCIncr;
  c = std::max(c, 0.0);
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  // For s1 = -300, s3 = -100, phi = 30 degrees, c = 0 and m = 1 this is 200 * 0.5 = 100. Enough
  // tension makes the expression negative, which is returned as 0.
  const double tauMax = -0.5 * (s1 + s3) * std::sin(phiR) + (c / m) * std::cos(phiR);
  return CompareValue(tauMax, 0.0, 0.0) < 0 ? 0.0 : tauMax;
}

double TStressRec::GetTauMaxHoekBrown(const TMaterialProperties& materialProperties, double factor) const {
  if (!materialProperties.HasMaterial) return 0.0;
  double s1, s2, s3;
  DeterminePrincipalStresses(s1, s2, s3);
  const double sigCi = materialProperties.SoilPropSigCi;
  const double gsi = materialProperties.SoilPropGSI;
  const double d = materialProperties.SoilPropDisturbance;
  // The rock mass parameters follow from the intact rock: at a GSI of 100, mb equals SoilPropMi, s
  // is 1 and a is 0.5, whatever the disturbance.
  const double mb = materialProperties.SoilPropMi * std::exp((gsi - 100.0) / (28.0 - 14.0 * d));
  const double s = std::exp((gsi - 100.0) / (9.0 - 3.0 * d));
  const double a = 0.5 + (std::exp(-gsi / 15.0) - std::exp(-20.0 / 3.0)) / 6.0;
  const double base = mb * (-s3) / sigCi + s;
  // A fractional power of a base that is not positive has no value (B^(a-1)
  // is infinite at 0); the strength there is the deviator itself.
  if (!(base > 0.0)) return s3 - s1;
  // A multiplier of 0 would give 0 * Infinity below; like Mohr-Coulomb, a
  // multiplier that was never reached counts as 1.
  const double f = factor < 1e-10 ? 1.0 : factor;
  const double tauC = 0.5 * sigCi * std::pow(base, a);
  const double k = -a * mb * std::pow(base, a - 1.0);
  const double bigA = (1.0 / (f * f) - 1.0) * k * k / ((2.0 - k) * (2.0 - k)) + 1.0;
  // With f = 1, bigA is 1 and the divisor becomes 0.5 * (2 - k + k) = 1, so the unreduced strength
  // tauC is returned.
  return tauC / (0.5 * (f * (2.0 - k) * std::sqrt(bigA) + k));
}

double TStressRec::GetRelativeShearStress(const TMaterialProperties& materialProperties, double msf, double yValue,
                                          const TVrkPointRec& coordinate,
                                          std::span<const TRoundedCylinder> elasticZones) const {
  double result;
  // This check must precede the ratio below: the NaN or 0 that GetTauMax returns for these
  // materials would fail tauMax > 0 and come out as 1.
  if (!CanEvaluateShearStrength(materialProperties, result)) return result;
  const double tau = MobilizedShearStrength();
  const double tauMax = GetTauMax(materialProperties, msf, yValue, coordinate, elasticZones);
  // Without positive strength the state counts as fully mobilised, even when tau is 0. Otherwise
  // tau = 50 against tauMax = 200 gives 0.25, and the ratio is capped at 1.
  result = tauMax > 0.0 ? tau / tauMax : 1.0;
  return std::min(result, 1.0);
}

double TStressRec::GetEquivalentIsotropicStress(const TMaterialProperties& materialProperties, double cRef, bool is3D,
                                                const runtime::units::TUnitConverter& presentationUnits) const {
  if (materialProperties.IsMaterialSekiguchiOhta) {
    if (!(materialProperties.SoilProLay31 > 0.0)) return 0.0;
    return GetEquivalentIsotropicStressSekiguchiOhta(materialProperties, is3D,
                                                     presentationUnits.Pressure().ToProject(1000.0));
  }
  return GetEquivalentIsotropicStressCap(materialProperties, cRef);
}

double TStressRec::GetEquivalentIsotropicStressCap(const TMaterialProperties& materialProperties, double cRef) const {
  const double m = materialProperties.SoilProLay31;
  const double p = GetMeanEffectiveStress();
  // The limit on p also protects the division by -p below.
  if (!materialProperties.IsMaterialIsotropic || !(m > 0.0) || !(std::fabs(p) > 1e-10)) return 0.0;
  const double q = GetDeviatoricStress();
  double pEq = 0.0;
  if (materialProperties.IsMaterialModiefiedCamClay) {
    // For p = -100, q = 50 and m = 1 this gives 100 + 2500 / 100 = 125.
    pEq = -p + q * q / (m * m * (-p));
  } else if (materialProperties.IsMaterialCamClay) {
    const double sinPhi = materialProperties.SoilPropSinPhi;
    const double cotPhi = sinPhi == 0.0 ? 0.0 : std::sqrt(1.0 - sinPhi * sinPhi) / sinPhi;
    const double denominator = m * m * (-p + cRef * cotPhi);
    if (denominator == 0.0) return kNaN;
    pEq = -p + q * q / denominator;
  }
  // Softening replaces the result of either branch above; a material with none of the three flags
  // keeps 0.
  if (materialProperties.IsMaterialSoftening) pEq = std::sqrt(p * p + q * q / (m * m));
  return pEq;
}

double TStressRec::GetEquivalentIsotropicStressSekiguchiOhta(const TMaterialProperties& materialProperties, bool is3D,
                                                             double floorPressure) const {
  const double m = materialProperties.SoilProLay31;
  if (!(m > 0.0)) return 0.0;
  const double k0nc = materialProperties.SoilPropK0nc;
  const double g = (1.0 - k0nc) / (1.0 + 2.0 * k0nc);
  const double p = GetMeanEffectiveStress();
  // The deviator measured from the K0 state at the same mean stress; the
  // vertical axis carries twice the horizontal offset.
  const double horizontal = -p + p * g;
  // For k0nc = 0.5, g is 0.25, so p = -100 gives offsets of 75 and 150. A stress of -75, -150, -75
  // then cancels them and qStar is 0.
  const double vertical = -p - 2.0 * p * g;
  const double dx = Sxx + horizontal;
  // The vertical axis is Y in a 2D model and Z in a 3D one.
  const double dy = Syy + (is3D ? horizontal : vertical);
  const double dz = Szz + (is3D ? vertical : horizontal);
  const double qStar =
      std::sqrt(1.5 * (dx * dx + dy * dy + dz * dz + 2.0 * Sxy * Sxy + 2.0 * Syz * Syz + 2.0 * Szx * Szx));
  // The floor keeps pc positive near zero mean stress or in tension, where the exponent below
  // would divide by zero or change sign.
  const double pc = std::max(-p, floorPressure);
  return pc / std::exp(-qStar / (m * pc));
}

double TStressRec::GetIsotropicOCR(const TMaterialProperties& materialProperties, double cRef,
                                   double isotropicPreconsolidationStress, bool is3D,
                                   const runtime::units::TUnitConverter& presentationUnits) const {
  if (!materialProperties.IsMaterialIsotropic || !(materialProperties.SoilProLay31 > 0.0)) return 0.0;
  const double pEq = GetEquivalentIsotropicStress(materialProperties, cRef, is3D, presentationUnits);
  // NaN has to leave here, since it would fail the next comparison and be reported as 1000.
  if (std::isnan(pEq)) return kNaN;
  // A preconsolidation stress of 200 over pEq = 125 gives 1.6; 1000 is both the cap and the answer
  // for a vanishing pEq.
  if (std::fabs(pEq) > 1e-10) return std::min(isotropicPreconsolidationStress / pEq, 1000.0);
  return 1000.0;
}

}  // namespace vrk::results
