// The stress and strain records: closed forms and edge cases of every
// measure, and random states against numpy.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "numpy_reference.h"
#include "results/tensors/strain_rec.h"
#include "results/tensors/stress_rec.h"
#include "runtime/units.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;
using runtime::units::TUnitConverter;

// Serves as the expected strength inside elastic zones and as the direction for stepping a double
// up or down.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Radians in a degree: multiply to get radians, divide to get back to degrees.
const double kDeg = std::numbers::pi / 180;

// Sets the friction angle, in radians, together with its sine. Changing one of them afterwards
// leaves the other at its old value. The reference level and the increase of cohesion with depth
// keep their defaults until a test sets them.
TMaterialProperties MohrCoulomb(double phiDegrees, double c) {
  TMaterialProperties m;
  m.HasMaterial = true;
  m.SoilPropPhi = phiDegrees * kDeg;
  m.SoilPropSinPhi = std::sin(m.SoilPropPhi);
  m.SoilPropCRef = c;
  return m;
}

TMaterialProperties ModifiedCamClay(double mSlope) {
  TMaterialProperties m;
  // Both Cam-Clay flags are set here, while SoftSoil sets the general one alone. The equivalent
  // stress is expected to follow a different formula for each, so this extra flag makes the
  // difference.
  m.HasMaterial = m.IsMaterialIsotropic = m.IsMaterialCamClay = m.IsMaterialModiefiedCamClay = true;
  m.SoilProLay31 = mSlope;
  return m;
}

TMaterialProperties SoftSoil(double mSlope, double phiDegrees) {
  TMaterialProperties m;
  m.HasMaterial = m.IsMaterialIsotropic = m.IsMaterialCamClay = true;
  m.SoilProLay31 = mSlope;
  m.SoilPropPhi = phiDegrees * kDeg;
  // The random test overwrites this sine and leaves the angle at 0, so the soft soil formula has
  // to take the friction from the sine.
  m.SoilPropSinPhi = std::sin(m.SoilPropPhi);
  return m;
}

// The softening flag selects the elliptic formula sqrt(p^2 + q^2 / M^2), with the slope M taken
// from the same field as in the Cam-Clay models.
TMaterialProperties HardeningSoil(double mSlope) {
  TMaterialProperties m;
  m.HasMaterial = m.IsMaterialIsotropic = m.IsMaterialSoftening = true;
  m.SoilProLay31 = mSlope;
  return m;
}

TMaterialProperties SekiguchiOhta(double mSlope, double k0nc) {
  TMaterialProperties m;
  m.HasMaterial = m.IsMaterialIsotropic = m.IsMaterialSekiguchiOhta = true;
  m.SoilProLay31 = mSlope;
  m.SoilPropK0nc = k0nc;
  return m;
}

// The isotropic flag stays off, unlike in the cap models above: this model is used for its shear
// strength and not for an equivalent stress.
TMaterialProperties HoekBrown(double sigCi, double mi, double gsi, double disturbance) {
  TMaterialProperties m;
  m.HasMaterial = m.IsMaterialHoekBrown = true;
  m.SoilPropSigCi = sigCi;
  m.SoilPropMi = mi;
  m.SoilPropGSI = gsi;
  m.SoilPropDisturbance = disturbance;
  return m;
}

// Shortens the common case: no strength reduction, level 0, the point at the origin and no elastic
// zones.
double TauMax(const TStressRec& s, const TMaterialProperties& m, double msf = 1, double y = 0,
              std::span<const TRoundedCylinder> zones = {}) {
  return s.GetTauMax(m, msf, y, TVrkPointRec::Zero(), zones);
}

// ---- stress: arithmetic and principal values ----

TEST(StressRecTest, ArithmeticIsComponentWise) {
  TStressRec s{1, 2, 3, 4, 5, 6};
  s.WeightAdd(0.5, TStressRec{2, 4, 6, 8, 10, 12});
  // 1 + 0.5 * 2 = 2, and for the last component 6 + 0.5 * 12 = 12.
  EXPECT_EQ(s.Sxx, 2);
  EXPECT_EQ(s.Szx, 12);
  s.Multiply(-2);
  // Syy was 2 + 0.5 * 4 = 4, so times -2 it is -8. Syz goes from 5 to 10 to -20, and the
  // conversion by 0.5 makes it -10.
  EXPECT_EQ(s.Syy, -8);
  s.ConvertResultValues(0.5);
  EXPECT_EQ(s.Syz, -10);
  s.Clear();
  // All six components are negative before the clearing, so values left over could not cancel each
  // other in the sum.
  EXPECT_EQ(s.Sxx + s.Syy + s.Szz + s.Sxy + s.Syz + s.Szx, 0);
}

TEST(StressRecTest, ZeroRecord) {
  const TStressRec s;
  EXPECT_EQ(s.Sigma1(), 0);
  EXPECT_EQ(s.Sigma2(), 0);
  EXPECT_EQ(s.Sigma3(), 0);
  // Without stress every direction is a principal one; the record then answers with the coordinate
  // axes and not with NaN or zero vectors.
  const model::TTensor t = s.Tensor();
  EXPECT_EQ(t.T1, TVrkPointRec::UnitX());
  EXPECT_EQ(t.T2, TVrkPointRec::UnitY());
  EXPECT_EQ(t.T3, TVrkPointRec::UnitZ());
  EXPECT_EQ(s.GetMeanEffectiveStress(), 0);
  EXPECT_EQ(s.GetDeviatoricStress(), 0);
  EXPECT_EQ(s.GetSigmaAngle2D(), 0);
  TUnitConverter units;
  // The Cam-Clay formula divides by p, so p = 0 needs an answer of its own. The last check below
  // shows that the overconsolidation ratio then takes its upper limit, 1000.
  EXPECT_EQ(s.GetEquivalentIsotropicStress(ModifiedCamClay(1.2), 0, true, units), 0);
  EXPECT_EQ(s.GetIsotropicOCR(MohrCoulomb(30, 0), 0, 100, true, units), 0) << "no isotropic cap";
  EXPECT_EQ(s.GetIsotropicOCR(ModifiedCamClay(1.2), 0, 100, true, units), 1000) << "p_eq 0";
}

TEST(StressRecTest, MeanStressBelow1e10IsExactlyZero) {
  // The mean is 2e-11 / 3, about 6.7e-12, and counts as zero; the shear stress of 5 plays no part.
  // In the next check the mean is -1e-10, just at the limit, and is kept.
  EXPECT_EQ((TStressRec{3e-11, 0, -1e-11, 5, 0, 0}).GetMeanEffectiveStress(), 0.0);
  EXPECT_EQ((TStressRec{-3e-10, 0, 0, 0, 0, 0}).GetMeanEffectiveStress(), -1e-10);
}

TEST(StressRecTest, SigmaAngle2D) {
  const struct {
    TStressRec stress;
    double expected;
  } cases[] = {
      {{-10, -10 * (1 + 1e-13), 0, 5, 0, 0}, 0},  // Sxx = Syy within the default tolerance
      {{0, -10, 0, 0, 0, 0}, 0},                  // the larger XY stress along X
      {{-10, 0, 0, 0, 0, 0}, 90},                 // the larger XY stress along Y
      {{-5, -5 + 1e-9, 0, 5, 0, 0}, -45},         // larger stress along (1, 1): clockwise -45
      {{-5, -5 + 1e-9, 0, -5, 0, 0}, 45},
      {{-20, 0, 0, -10, 0, 0}, 90 - 22.5},
  };
  // In the first case the normal stresses differ by 1e-12 on 10 and count as equal, giving 0 in
  // spite of the shear. A difference of 1e-9 on 5 is enough to give 45 degrees. In the last case 2
  // * Sxy / (Sxx - Syy) = 1, so the principal axes are turned by 22.5 degrees from X and Y.
  for (const auto& c : cases) EXPECT_NEAR(c.stress.GetSigmaAngle2D(), c.expected, 1e-6);
}

// ---- stress: soil-mechanics measures ----

TEST(StressRecTest, MohrCoulombHydrostaticClosedForm) {
  const TStressRec s{-100, -100, -100, 0, 0, 0};
  const TMaterialProperties m = MohrCoulomb(30, 0);
  // Mohr's circle shrinks to a point at -100, so the strength is 100 * sin(30) = 50. The mobilized
  // shear is 0, and so is its share of the strength.
  EXPECT_NEAR(TauMax(s, m), 100 * std::sin(30 * kDeg), 1e-12);
  EXPECT_EQ(s.MobilizedShearStrength(), 0);
  EXPECT_EQ(s.GetRelativeShearStress(m, 1, 0, TVrkPointRec::Zero(), {}), 0);
}

TEST(StressRecTest, MohrCoulombStrengthReductionAndCohesionWithDepth) {
  const TStressRec s{-100, -100, -100, 0, 0, 0};
  TMaterialProperties m = MohrCoulomb(30, 10);
  m.SoilPropYRef = 0;
  m.SoilPropCIncr = 2;
  // The multiplier divides the tangent and not the angle: tan(30) / 2 = 0.2887 gives about 16.1
  // degrees, not 15.
  const double phiR = std::atan(std::tan(30 * kDeg) / 2);
  const struct {
    const char* name;
    double msf, y, expected;
  } cases[] = {
      {"above the reference level: reference cohesion", 1, 5, 50 + 10 * std::cos(30 * kDeg)},
      {"multiplier below 1e-10 counts as 1", 1e-11, 5, 50 + 10 * std::cos(30 * kDeg)},
      {"2 m below: cohesion 14", 1, -2, 50 + 14 * std::cos(30 * kDeg)},
      {"multiplier 2 reduces tan(phi) and c", 2, 5, 100 * std::sin(phiR) + 5 * std::cos(phiR)},
  };
  for (const auto& c : cases) EXPECT_NEAR(TauMax(s, m, c.msf, c.y), c.expected, 1e-12) << c.name;

  // At 2 m below the reference level the cohesion would be 10 - 20 * 2 = -30. Taken as 0, it
  // leaves the friction part of 50.
  m.SoilPropCIncr = -20;  // a cohesion driven negative by depth counts as 0
  EXPECT_NEAR(TauMax(s, m, 1, -2), 50, 1e-12);
  // A tensile state without cohesion would have a negative strength: 0.
  EXPECT_EQ(TauMax(TStressRec{100, 100, 100, 0, 0, 0}, MohrCoulomb(30, 0)), 0);
}

TEST(StressRecTest, StrengthWithoutMaterialOrForUserDefinedModels) {
  const TStressRec s{-100, -50, -80, 10, 0, 0};
  // A default record has no material. Its strength is 0, and the relative shear stress is 0 as
  // well instead of the result of a division by zero.
  const TMaterialProperties none;
  EXPECT_EQ(TauMax(s, none), 0);
  EXPECT_EQ(s.GetRelativeShearStress(none, 1, 0, TVrkPointRec::Zero(), {}), 0);
  EXPECT_EQ(s.GetMobilizedPhi(none), 0);
  TMaterialProperties user = MohrCoulomb(30, 0);
  // The friction angle is filled in, but a user-defined model need not follow Mohr-Coulomb, so the
  // answer is NaN rather than a strength from that angle.
  user.HasUserParameter = true;
  EXPECT_TRUE(std::isnan(TauMax(s, user)));
  EXPECT_TRUE(std::isnan(s.GetRelativeShearStress(user, 1, 0, TVrkPointRec::Zero(), {})));
}

TEST(StressRecTest, ElasticZonesHaveInfiniteStrength) {
  const TStressRec s{-100, -50, -80, 10, 0, 0};
  // The tested point (0.5, 0, -3) lies in the second cylinder, around the Z axis with radius 1,
  // and far from the first. This shows that the search goes on past the first zone.
  const TRoundedCylinder zones[] = {TRoundedCylinder::Create({10, 10, 0}, {10, 10, -5}, 0.5),
                                    TRoundedCylinder::Create({0, 0, 0}, {0, 0, -10}, 1)};
  const TMaterialProperties m = MohrCoulomb(30, 5);
  EXPECT_EQ(s.GetTauMax(m, 1, -3, {0.5, 0, -3}, zones), kInf);
  EXPECT_EQ(s.GetRelativeShearStress(m, 1, -3, {0.5, 0, -3}, zones), 0);
  // At 1.5 from the axis the point is outside both zones, and the ordinary finite strength applies
  // again.
  EXPECT_LT(s.GetTauMax(m, 1, -3, {1.5, 0, -3}, zones), kInf);
}

TEST(StressRecTest, RelativeShearStressIsCappedAtOne) {
  const TStressRec s{-100, -10, -10, 0, 0, 0};  // tau 45 against a strength of 27.5
  // The circle's centre is at -55, so the strength is 55 * 0.5 = 27.5. The ratio 45 / 27.5 is
  // about 1.64 and is cut to 1.
  EXPECT_EQ(s.GetRelativeShearStress(MohrCoulomb(30, 0), 1, 0, TVrkPointRec::Zero(), {}), 1);
  // The mobilized shear is (30 - 10) / 2 = 10 against no strength at all; the answer is the cap
  // and not infinity.
  const TStressRec tensile{10, 20, 30, 0, 0, 0};  // strength 0
  EXPECT_EQ(tensile.GetRelativeShearStress(MohrCoulomb(30, 0), 1, 0, TVrkPointRec::Zero(), {}), 1);
}

TEST(StressRecTest, HoekBrown) {
  const double sigCi = 10000, mi = 10;
  // With a GSI of 100 and no disturbance the criterion reduces to that of intact rock, where the
  // power is a square root and the constant is 1. This is what allows the closed form below.
  const TMaterialProperties m = HoekBrown(sigCi, mi, 100, 0);
  const TStressRec s{-50, -200, -120, 0, 0, 0};  // sigma3 = -50
  // 5000 * sqrt(10 * 50 / 10000 + 1) = 5000 * sqrt(1.05), about 5123.
  EXPECT_NEAR(TauMax(s, m, 1), 0.5 * sigCi * std::sqrt(mi * 50 / sigCi + 1), 1e-9);
  // A multiplier never reached (0) counts as 1 instead of giving 0 * Infinity.
  EXPECT_NEAR(TauMax(s, m, 0), TauMax(s, m, 1), 1e-12);
  // Tension beyond the strength of intact rock: the base of the power is not
  // positive, the strength is sigma3 - sigma1.
  const TStressRec tensile{2000, 1000, 500, 0, 0, 0};  // base 10 * -2000 / 10000 + 1 = -1
  EXPECT_NEAR(TauMax(tensile, m, 1), 2000 - 500, 1e-10);
  // The boundary of the same rule: 10 * -1000 / 10000 + 1 = 0 has to take the tension branch as
  // well and not give a strength of 0.
  const TStressRec atZero{1000, 600, 500, 0, 0, 0};  // base exactly 0
  EXPECT_NEAR(TauMax(atZero, m, 1), 1000 - 500, 1e-10);
  // Called directly, so the Hoek-Brown measure has to handle a missing material by itself.
  EXPECT_EQ(s.GetTauMaxHoekBrown(TMaterialProperties{}, 1), 0);
}

TEST(StressRecTest, MobilizedFrictionAngleIsPositiveInCompression) {
  const TStressRec s{-100, -300, -200, 0, 0, 0};                  // sigma1 -300, sigma3 -100
  EXPECT_NEAR(s.GetMobilizedPhi(MohrCoulomb(30, 0)), 30, 1e-12);  // sin = 200 / 400
  // 2 c / tan(phi) = 2 * 10 / tan(45 deg) = 20: sin = 200 / 420.
  EXPECT_NEAR(s.GetMobilizedPhi(MohrCoulomb(45, 10)), std::asin(200.0 / 420) / kDeg, 1e-12);
  // No cohesion: the friction angle does not matter, also 0.
  EXPECT_NEAR(s.GetMobilizedPhi(MohrCoulomb(0, 0)), 30, 1e-12);
  // A cohesion without friction is infinitely strong: 0.
  EXPECT_EQ(s.GetMobilizedPhi(MohrCoulomb(0, 10)), 0);
  // sigma1 + sigma3 = 0: 0.
  EXPECT_EQ((TStressRec{-50, 50, 0, 0, 0, 0}).GetMobilizedPhi(MohrCoulomb(30, 0)), 0);
  // A zero denominator: sigma1 + sigma3 = 2 c / tan(phi).
  const double half = 10 / std::tan(45 * kDeg);
  // Here half is 10, so the principal stresses add up to 20 and cancel 2 c / tan(phi) = 20. The
  // circle has no radius either, which leaves 0 / 0.
  EXPECT_TRUE(std::isnan((TStressRec{half, half, half, 0, 0, 0}).GetMobilizedPhi(MohrCoulomb(45, 10))));
  // A sine beyond 1 (tension without cohesion).
  EXPECT_TRUE(std::isnan((TStressRec{-100, 50, 0, 0, 0, 0}).GetMobilizedPhi(MohrCoulomb(30, 0))));
}

TEST(StressRecTest, EquivalentIsotropicStressClosedForms) {
  TUnitConverter units;
  const TStressRec hydrostatic{-100, -100, -100, 0, 0, 0};
  const TStressRec triaxial{-80, -80, -140, 0, 0, 0};  // p -100, q 60
  ASSERT_NEAR(triaxial.GetDeviatoricStress(), 60, 1e-12);
  ASSERT_NEAR(triaxial.VerticalShearStress(), 60, 1e-12);
  EXPECT_NEAR(hydrostatic.GetEquivalentIsotropicStress(ModifiedCamClay(1.2), 0, true, units), 100, 1e-12);
  // p + q^2 / (M^2 p) = 100 + 3600 / (1.44 * 100) = 125. A preconsolidation stress of 250 is twice
  // that, and 1e9 runs into the upper limit of 1000.
  EXPECT_NEAR(triaxial.GetEquivalentIsotropicStress(ModifiedCamClay(1.2), 0, true, units), 125, 1e-12);
  EXPECT_NEAR(triaxial.GetIsotropicOCR(ModifiedCamClay(1.2), 0, 250, true, units), 2, 1e-12);
  EXPECT_EQ(triaxial.GetIsotropicOCR(ModifiedCamClay(1.2), 0, 1e9, true, units), 1000);
  // Soft soil with phi 30 degrees and c 10: -p + q^2 / (M^2 (-p + c cot(phi))).
  const double cot = std::sqrt(3.0);
  EXPECT_NEAR(triaxial.GetEquivalentIsotropicStress(SoftSoil(1.2, 30), 10, true, units),
              100 + 3600 / (1.44 * (100 + 10 * cot)), 1e-12);
  // Its denominator vanishes at p = c cot(phi) (p 3 here, exactly): NaN, and
  // so is the OCR.
  const TMaterialProperties soft = SoftSoil(1.2, 30);
  const double s = soft.SoilPropSinPhi, softCot = std::sqrt(1 - s * s) / s;
  double c = 3 / softCot;
  // Rounding may leave the sum a few units in the last place away from zero. Each step moves c to
  // the neighbouring double in the direction that closes the gap; the assertion after the loop
  // stops the test if eight steps do not reach exact zero.
  for (int step = 0; step < 8 && -3 + c * softCot != 0; ++step)
    c = std::nextafter(c, -3 + c * softCot < 0 ? kInf : -kInf);
  ASSERT_EQ(-3 + c * softCot, 0);
  // The shear stress keeps q, and so the numerator, away from zero while the denominator vanishes.
  const TStressRec apex{3, 3, 3, 5, 0, 0};
  EXPECT_TRUE(std::isnan(apex.GetEquivalentIsotropicStress(soft, c, true, units)));
  EXPECT_TRUE(std::isnan(apex.GetIsotropicOCR(soft, c, 100, true, units)));
  // The ellipse gives sqrt(10000 + 2500), about 111.8.
  EXPECT_NEAR(triaxial.GetEquivalentIsotropicStress(HardeningSoil(1.2), 0, true, units),
              std::sqrt(100 * 100 + 3600 / 1.44), 1e-12);
  // With a slope M of 0 the formulas would divide by zero; the answer is 0 for both models.
  EXPECT_EQ(triaxial.GetEquivalentIsotropicStress(ModifiedCamClay(0), 0, true, units), 0);
  EXPECT_EQ(triaxial.GetEquivalentIsotropicStress(SekiguchiOhta(0, 0.5), 0, true, units), 0);
}

TEST(StressRecTest, SekiguchiOhtaMeasuresFromTheK0StateWithAFloorInProjectUnits) {
  // K0nc 0.5: g = 0.25; the K0 state at p = -100 is (-75, -75, -150) with z
  // vertical in 3D and (-75, -150, -75) with y vertical in 2D.
  const TMaterialProperties m = SekiguchiOhta(1.2, 0.5);
  TUnitConverter units;  // default units: the floor is 1000
  const TStressRec k0In3D{-75, -75, -150, 0, 0, 0};
  // Asked for directly with a floor of 1, the state on the K0 line gives its own mean stress of
  // 100.
  EXPECT_NEAR(k0In3D.GetEquivalentIsotropicStressSekiguchiOhta(m, true, 1), 100, 1e-12);
  // The general measure applies the floor itself. In default units it is 1000 and hides the 100;
  // once the project force unit is kN the floor becomes 1, and the 100 shows.
  EXPECT_NEAR(k0In3D.GetEquivalentIsotropicStress(m, 0, true, units), 1000, 1e-12);
  units.SetForceProjectUnit("kN");
  ASSERT_NEAR(units.Pressure().ToProject(1000), 1, 1e-15);
  EXPECT_NEAR(k0In3D.GetEquivalentIsotropicStress(m, 0, true, units), 100, 1e-12);
  // The same state in 2D is off the K0 line by 75 in y and z.
  const double qStar = std::sqrt(1.5 * (75.0 * 75 + 75.0 * 75));
  // The 120 is M times p, 1.2 * 100. With qStar about 129.9 the result is 100 * exp(1.0825), about
  // 295.
  EXPECT_NEAR(k0In3D.GetEquivalentIsotropicStress(m, 0, false, units), 100 * std::exp(qStar / 120), 1e-9);
  // The same stresses with Y and Z exchanged lie on the K0 line in 2D, so the distance from it is
  // zero again.
  EXPECT_NEAR((TStressRec{-75, -150, -75, 0, 0, 0}).GetEquivalentIsotropicStress(m, 0, false, units), 100, 1e-12);
}

// ---- strain ----

TEST(StrainRecTest, PureEngineeringShear) {
  // The record holds engineering shear, twice the tensor component, so 0.002 gives principal
  // strains of 0.001 either way. They are ordered from the most compressive to the most tensile.
  const TStrainRec e{0, 0, 0, 0.002, 0, 0};
  double e1, e2, e3;
  e.DeterminePrincipalStrains(e1, e2, e3);
  EXPECT_NEAR(e1, -0.001, 1e-15);
  EXPECT_NEAR(e2, 0, 1e-15);
  EXPECT_NEAR(e3, 0.001, 1e-15);
  const double h = std::sqrt(0.5);
  EXPECT_EQ(e.Dir1(), (TVrkPointRec{h, -h, 0}));
  EXPECT_EQ(e.Dir2(), TVrkPointRec::UnitZ());
  EXPECT_EQ(e.Dir3(), (TVrkPointRec{h, h, 0}));
  // The angle follows the first direction, (h, -h), which points 45 degrees below the X axis.
  EXPECT_NEAR(e.GetAngle(), -45, 1e-12);
  EXPECT_NEAR(e.GetEpsMin2(), -0.001, 1e-15);
  EXPECT_NEAR(e.GetEpsSum2(), 0, 1e-15);
}

TEST(StrainRecTest, ZeroRecord) {
  const TStrainRec e;
  EXPECT_EQ(e.Eps1(), 0);
  EXPECT_EQ(e.Eps3(), 0);
  const model::TTensor t = e.Tensor();
  EXPECT_EQ(t.T1, TVrkPointRec::UnitX());
  EXPECT_EQ(t.T2, TVrkPointRec::UnitY());
  EXPECT_EQ(t.T3, TVrkPointRec::UnitZ());
  // A zero strain record answers 90 here, although its first direction is X; the 2D angle of a
  // zero stress record is 0.
  EXPECT_EQ(e.GetAngle(), 90);
  EXPECT_EQ(e.GetRotation(), 0);
  EXPECT_EQ(e.DeviatoricStrain(), 0);
}

TEST(StrainRecTest, VolumetricStrainAndVoidRatio) {
  const TStrainRec e{-0.1, -0.1, -0.1, 0.3, 0.2, 0.1};
  // Without the update the strains are just added: -0.3. With it the volume ratio counts: 0.9^3 -
  // 1 = -0.271. The shear strains do not enter either of them.
  EXPECT_NEAR(e.VolumetricStrain(false), -0.3, 1e-15);
  EXPECT_NEAR(e.VolumetricStrain(true), std::pow(0.9, 3) - 1, 1e-15);
  const TStrainRec small{-0.004, -0.003, -0.003, 0, 0, 0};  // eps_v -0.01
  // e0 + (1 + e0) * eps_v = 0.5 - 1.5 * 0.01 = 0.485. The next check puts the product form of the
  // volumetric strain into the same formula.
  EXPECT_NEAR(small.GetVoidRatio(0.5, false), 0.485, 1e-15);
  EXPECT_NEAR(small.GetVoidRatio(0.5, true), 0.5 + 1.5 * (0.996 * 0.997 * 0.997 - 1), 1e-15);
}

TEST(StrainRecTest, ArithmeticIsComponentWise) {
  TStrainRec e{1, 2, 3, 4, 5, 6};
  e.WeightAdd(2, TStrainRec{1, 1, 1, 1, 1, 1});
  e.Multiply(0.5);
  // (1 + 2 * 1) * 0.5 = 1.5 for the first component and (6 + 2) * 0.5 = 4 for the last.
  EXPECT_EQ(e.Exx, 1.5);
  EXPECT_EQ(e.Gzx, 4);
  e.Clear();
  EXPECT_EQ(e.Gxy, 0);
}

// ---- random states against numpy ----

std::array<double, 6> RandomSymmetric(std::mt19937_64& random, double low, double high) {
  std::uniform_real_distribution<double> value(low, high);
  std::normal_distribution<double> normal;
  // Eigenvalues in [low, high] in a random orthonormal frame (Gram-Schmidt).
  TVrkPointRec a{normal(random), normal(random), normal(random)};
  TVrkPointRec b{normal(random), normal(random), normal(random)};
  a.Normalize();
  // Removes the part of b along a, so that the two are perpendicular; the cross product then
  // completes a frame of unit vectors.
  b = b - TVrkPointRec::Dot(a, b) * a;
  b.Normalize();
  const TVrkPointRec c = TVrkPointRec::Cross(a, b);
  // The entries of a braced list are evaluated from left to right, so the draws keep their order
  // and the states stay the same from run to run.
  const double l[3] = {value(random), value(random), value(random)};
  const TVrkPointRec axes[3] = {a, b, c};
  double s[3][3] = {};
  for (int k = 0; k < 3; ++k) {
    const double v[3] = {axes[k].X, axes[k].Y, axes[k].Z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s[i][j] += l[k] * v[i] * v[j];
  }
  // The order xx, yy, zz, xy, yz, zx is that of the record's fields, which the callers fill by
  // position.
  return {s[0][0], s[1][1], s[2][2], s[0][1], s[1][2], s[2][0]};
}

// Equal, both NaN, or within "tolerance" times the larger of "scale" and |expected|.
void ExpectClose(double actual, double expected, double scale, double tolerance, const char* what) {
  // Handled first, because a comparison with NaN fails even when both values are NaN.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual << " expected NaN";
    return;
  }
  // The scale keeps the bound usable where the expected value is close to zero: with a scale of
  // 1000 and a tolerance of 1e-12 the allowed error stays at 1e-9.
  EXPECT_NEAR(actual, expected, tolerance * std::max(scale, std::fabs(expected))) << what;
}

// An angle in degrees of a direction whose sign numpy chooses freely: a or 180 - a.
void ExpectSignFreeAngle(double actual, double expected, const char* what) {
  // Reversing a direction turns an angle a into 180 - a, so for an expected 30 degrees 150 is
  // accepted too.
  EXPECT_LE(std::min(std::fabs(actual - expected), std::fabs(actual - (180 - expected))), 1e-7) << what;
}

TEST(StressRecTest, EveryMeasureAgreesWithNumpyOnRandomStates) {
  // A fixed seed, so that a failing state, named by its index in the trace, comes back on the next
  // run.
  std::mt19937_64 random(4711);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto in = [&](double low, double high) { return low + (high - low) * unit(random); };
  TUnitConverter units;
  // The floor of the Sekiguchi-Ohta measure, converted by the same units object that is passed to
  // the measures, so that numpy applies the same limit.
  const double floor = units.Pressure().ToProject(1000);
  const int count = 2000;
  std::vector<double> input;
  std::vector<TStressRec> states;
  for (int i = 0; i < count; ++i) {
    const auto t = RandomSymmetric(random, -1500, 100);
    states.push_back({t[0], t[1], t[2], t[3], t[4], t[5]});
    input.insert(input.end(), t.begin(), t.end());
    // Twenty parameters follow the six stresses, which makes rows of 26. The loop below reads them
    // by position: d[6] to d[8] are the normal, d[10] the friction angle, d[20] the slope M, and
    // d[24] tells 3D from 2D.
    const double row[] = {in(-1, 1),
                          in(-1, 1),
                          in(-1, 1),   // normal
                          in(-50, 0),  // active pore pressure
                          in(15, 45) * kDeg,
                          in(0, 20),
                          in(0, 5),
                          in(-10, 10),
                          in(-20, 20),
                          in(1, 2),
                          in(1e4, 1e5),
                          in(5, 30),
                          in(30, 100),
                          in(0, 1),  // Hoek-Brown
                          in(0.8, 1.6),
                          std::sin(in(15, 40) * kDeg),
                          in(0, 20),
                          in(0.4, 0.7),
                          static_cast<double>(i % 2),
                          floor};
    input.insert(input.end(), std::begin(row), std::end(row));
  }
  const std::vector<double> reference = testing::NumpyReference("stress", input);
  // An assertion and not an expectation, because the loop below takes pointers into this array and
  // would read past the end of a shorter one.
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(count) * 21);

  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const TStressRec& s = states[i];
    const double* d = &input[static_cast<std::size_t>(i) * 26];
    const double* r = &reference[static_cast<std::size_t>(i) * 21];
    // The norm of the whole tensor, in which each shear stress stands twice. It measures the
    // rounding error to expect even where a single result is close to zero.
    const double scale =
        std::sqrt(s.Sxx * s.Sxx + s.Syy * s.Syy + s.Szz * s.Szz + 2 * (s.Sxy * s.Sxy + s.Syz * s.Syz + s.Szx * s.Szx));
    double s1, s2, s3;
    s.DeterminePrincipalStresses(s1, s2, s3);
    ExpectClose(s1, r[0], scale, 1e-12, "sigma1");
    ExpectClose(s2, r[1], scale, 1e-12, "sigma2");
    ExpectClose(s3, r[2], scale, 1e-12, "sigma3");
    ExpectClose(s.Sigma1(), r[0], scale, 1e-12, "Sigma1");
    ExpectClose(s.Sigma3(), r[2], scale, 1e-12, "Sigma3");
    ExpectClose(s.GetMeanEffectiveStress(), r[3], scale, 1e-14, "p");
    ExpectClose(s.GetDeviatoricStress(), r[4], scale, 1e-12, "q");
    ExpectClose(s.VerticalShearStress(), r[4], scale, 1e-12, "vertical shear stress");
    ExpectClose(s.CalculateEffectiveNormalStress({d[6], d[7], d[8]}), r[5], scale, 1e-13, "normal stress");
    ExpectClose(s.GetSigmaESum2(), r[6], scale, 1e-12, "centre");
    ExpectClose(s.GetSigmaTSum2(d[9]), r[7], scale, 1e-12, "total centre");
    ExpectClose(s.GetSigmaTMin2(), r[8], scale, 1e-12, "(s1 - s3) / 2");
    ExpectClose(s.MobilizedShearStrength(), r[9], scale, 1e-12, "Mohr radius");
    const double angle = s.GetSigmaAngle2D();
    // An axis turned by 180 degrees is the same axis, so the difference is taken modulo 180. The
    // two checks after it fix which of the equal angles has to be returned: above -90 and up to
    // 90.
    EXPECT_LE(std::fabs(std::remainder(angle - r[10], 180.0)), 1e-9) << "angle 2D " << angle << " " << r[10];
    EXPECT_GT(angle, -90);
    EXPECT_LE(angle, 90);
    // When two principal stresses nearly coincide, their directions can turn freely within a
    // plane, and comparing angles would mean nothing.
    if (std::min(r[1] - r[0], r[2] - r[1]) > 1e-3 * scale) ExpectSignFreeAngle(s.GetSigmaRotation(), r[11], "rotation");

    // Built with an angle of 0, which the next statement replaces; d[10] is already in radians.
    TMaterialProperties mc = MohrCoulomb(0, d[11]);
    mc.SoilPropPhi = d[10];
    mc.SoilPropCIncr = d[12];
    mc.SoilPropYRef = d[13];
    // An angle has nothing to do with the size of the stresses, so the tolerance is taken with a
    // scale of 1.
    ExpectClose(s.GetMobilizedPhi(mc), r[12], 1, 1e-9, "mobilized phi");
    ExpectClose(s.GetTauMax(mc, d[15], d[14], TVrkPointRec::Zero(), {}), r[13], scale, 1e-12, "tau max");
    ExpectClose(s.GetRelativeShearStress(mc, d[15], d[14], TVrkPointRec::Zero(), {}), r[14], 1, 1e-10,
                "relative shear stress");
    ExpectClose(s.GetTauMax(HoekBrown(d[16], d[17], d[18], d[19]), d[15], 0, TVrkPointRec::Zero(), {}), r[15], scale,
                1e-11, "Hoek-Brown");

    const double m = d[20];
    ExpectClose(s.GetEquivalentIsotropicStress(ModifiedCamClay(m), 0, d[24] > 0, units), r[16], scale, 1e-11,
                "p_eq Modified Cam-Clay");
    TMaterialProperties soft = SoftSoil(m, 0);
    soft.SoilPropSinPhi = d[21];
    ExpectClose(s.GetEquivalentIsotropicStress(soft, d[22], d[24] > 0, units), r[17], scale, 1e-11, "p_eq soft soil");
    ExpectClose(s.GetEquivalentIsotropicStress(HardeningSoil(m), 0, d[24] > 0, units), r[18], scale, 1e-12,
                "p_eq softening");
    ExpectClose(s.GetEquivalentIsotropicStress(SekiguchiOhta(m, d[23]), 0, d[24] > 0, units), r[19], 1, 1e-11,
                "p_eq Sekiguchi-Ohta");
    // For a compressive state the equivalent stress is at least |p|, so a preconsolidation stress
    // of 1.5 |p| gives a ratio of at most 1.5, far from the limit of 1000 that would hide an
    // error.
    ExpectClose(s.GetIsotropicOCR(ModifiedCamClay(m), 0, 1.5 * std::fabs(s.GetMeanEffectiveStress()), d[24] > 0, units),
                r[20], 1, 1e-11, "OCR");
  }
}

TEST(StrainRecTest, EveryMeasureAgreesWithNumpyOnRandomStates) {
  std::mt19937_64 random(815);
  std::uniform_real_distribution<double> voidRatio(0.3, 1.2);
  const int count = 2000;
  std::vector<double> input;
  std::vector<TStrainRec> states;
  for (int i = 0; i < count; ++i) {
    auto t = RandomSymmetric(random, -0.05, 0.02);
    // The tensor's shear components are doubled because the record and the reference both take
    // engineering shear.
    for (int k = 3; k < 6; ++k) t[k] *= 2;  // engineering shear strains
    states.push_back({t[0], t[1], t[2], t[3], t[4], t[5]});
    input.insert(input.end(), t.begin(), t.end());
    // The void ratio is the seventh value of a row, read back below as i * 7 + 6.
    input.push_back(voidRatio(random));
  }
  const std::vector<double> reference = testing::NumpyReference("strain", input);
  // Twelve scalar results and three directions of three components make 21 values for each state.
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(count) * 21);

  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const TStrainRec& e = states[i];
    const double e0 = input[static_cast<std::size_t>(i) * 7 + 6];
    const double* r = &reference[static_cast<std::size_t>(i) * 21];
    const double scale = std::fabs(r[0]) + std::fabs(r[2]);
    ExpectClose(e.Eps1(), r[0], scale, 1e-12, "eps1");
    ExpectClose(e.Eps2(), r[1], scale, 1e-12, "eps2");
    ExpectClose(e.Eps3(), r[2], scale, 1e-12, "eps3");
    ExpectClose(e.VolumetricStrain(false), r[3], scale, 1e-13, "eps_v");
    ExpectClose(e.VolumetricStrain(true), r[4], scale, 1e-13, "eps_v updated");
    ExpectClose(e.DeviatoricStrain(), r[5], scale, 1e-12, "deviatoric strain");
    ExpectClose(e.GetEpsSum2(), r[6], scale, 1e-12, "(e1 + e3) / 2");
    ExpectClose(e.GetEpsMin2(), r[7], scale, 1e-12, "(e1 - e3) / 2");
    ExpectClose(e.GetVoidRatio(e0, false), r[10], 1, 1e-13, "void ratio");
    ExpectClose(e.GetVoidRatio(e0, true), r[11], 1, 1e-13, "void ratio updated");
    // The comparisons above hold for every state. The ones below need clearly separated principal
    // strains, so anything that does not depend on directions belongs above this statement.
    if (std::min(r[1] - r[0], r[2] - r[1]) <= 1e-3 * scale) continue;
    const double angle = e.GetAngle();
    // Directions within a micro-degree of Y count as vertical in the angle.
    if (std::fabs(r[8]) > 1e-4) {
      EXPECT_NEAR(angle, r[8], 1e-7) << "angle";
    }
    ExpectSignFreeAngle(e.GetRotation(), r[9], "rotation");
    const TVrkPointRec dirs[3] = {e.Dir1(), e.Dir2(), e.Dir3()};
    // The cross product of two unit vectors vanishes when they are parallel or opposite, so the
    // free sign of a principal direction does not matter.
    for (int k = 0; k < 3; ++k)
      EXPECT_LE(TVrkPointRec::Cross(dirs[k], {r[12 + 3 * k], r[13 + 3 * k], r[14 + 3 * k]}).GetVectorLength(), 1e-9)
          << "direction " << k + 1;
  }
}

}  // namespace
}  // namespace vrk::results
