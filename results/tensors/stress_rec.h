#pragma once
// TStressRec: one symmetric stress tensor as six doubles, and the measures
// that the result providers derive from it (principal stresses and
// directions, Mohr-circle measures, mobilized friction angle, shear strength,
// equivalent isotropic stress and overconsolidation ratio).
//
// The record is plain and trivially copyable so that buffers hold it in
// contiguous arrays, one per stress point or node. Normal stresses are
// negative in compression and the shear components are tensor components;
// the principal stresses are ordered algebraically, sigma1 <= sigma2 <=
// sigma3, so sigma1 is the major compressive stress. No operation allocates
// or raises: missing or unsuitable data gives 0 or NaN as documented.

#include <span>
#include <type_traits>

#include "geometry/point.h"
#include "model/definitions/structure_records.h"
#include "model/mesh/stress_rec.h"
#include "results/tensors/material_properties.h"
#include "results/tensors/principal_values.h"
#include "results/tensors/rounded_cylinder.h"

namespace vrk::runtime::units {
class TUnitConverter;
}

namespace vrk::results {

// The six components are the model's stress record, which structure stress
// points hold; this record adds the measures and converts both ways.
struct TStressRec : model::TStressRec {
  TStressRec() = default;
  constexpr TStressRec(const model::TStressRec& stress) : model::TStressRec(stress) {}
  constexpr TStressRec(double sxx, double syy, double szz, double sxy, double syz, double szx)
      : model::TStressRec{sxx, syy, szz, sxy, syz, szx} {}

  // ---- arithmetic used by extrapolation, smoothing and unit conversion ----
  void Multiply(double factor) {
    Sxx *= factor;
    Syy *= factor;
    Szz *= factor;
    Sxy *= factor;
    Syz *= factor;
    Szx *= factor;
  }
  void ConvertResultValues(double factor) { Multiply(factor); }

  // ---- principal stresses and directions ----
  // eigenValue1 <= eigenValue2 <= eigenValue3 (see PrincipalValuesFromInvariants:
  // a nearly isotropic tensor gives its unsorted diagonal).
  void DeterminePrincipalStresses(double& eigenValue1, double& eigenValue2, double& eigenValue3) const {
    double mean, deviatoric;
    PrincipalValuesFromInvariants(Sxx, Syy, Szz, Sxy, Syz, Szx, eigenValue1, eigenValue2, eigenValue3, mean,
                                  deviatoric);
  }
  // Unit directions of sigma1, sigma2 and sigma3 by Jacobi rotations.
  void DeterminePrincipalDirections(geometry::TVrkPointRec& eigenVector1, geometry::TVrkPointRec& eigenVector2,
                                    geometry::TVrkPointRec& eigenVector3) const;
  double Sigma1() const;
  double Sigma2() const;
  double Sigma3() const;
  // Rows T1, T2, T3 = the directions of sigma1, sigma2, sigma3.
  model::TTensor Tensor() const;

  // ---- invariants and Mohr-circle measures ----
  // p = trace / 3, signed (negative in compression); exactly 0 when |p| < 1e-10.
  double GetMeanEffectiveStress() const;
  // q = Sqrt(3 J2), the von Mises equivalent stress.
  double GetDeviatoricStress() const;
  // The same quantity as GetDeviatoricStress, by its direct formula.
  double VerticalShearStress() const;
  // n . S . n for a plane normal n, which is not normalised.
  double CalculateEffectiveNormalStress(const geometry::TVrkPointRec& normal) const;
  // (sigma1 + sigma3) / 2: the centre of the largest Mohr circle.
  double GetSigmaESum2() const;
  // The same centre in total stress: plus the active pore pressure.
  double GetSigmaTSum2(double pActive) const;
  // (sigma1 - sigma3) / 2, never positive.
  double GetSigmaTMin2() const;
  // The radius of the largest Mohr circle.
  double MobilizedShearStrength() const;
  // Degrees in (-90, 90]: the clockwise angle from X to the in-plane
  // principal direction of the algebraically larger XY stress; 0 when Sxx
  // and Syy are equal within the default tolerance.
  double GetSigmaAngle2D() const;
  // Degrees in [0, 180]: the angle from X of the sigma2 direction projected
  // on the XZ plane; 0 when the projection vanishes.
  double GetSigmaRotation() const;

  // ---- soil-mechanics measures ----
  // The mobilized friction angle in degrees, positive in compression:
  // arcsin((sigma3 - sigma1) / (-(sigma1 + sigma3) + 2 c / tan(phi))). It is 0
  // without material or when |sigma1 + sigma3| <= 1e-10, and NaN when the
  // denominator is 0 or the sine would exceed 1 in magnitude. Without
  // cohesion the cohesion term is 0 whatever the friction angle.
  double GetMobilizedPhi(const TMaterialProperties& materialProperties) const;
  // The maximum shear strength at a point of elevation "yValue" and position
  // "coordinate": 0 without material, NaN for a user-defined soil model,
  // +Infinity inside any of "elasticZones", else Hoek-Brown or Mohr-Coulomb
  // reduced by the strength-reduction multiplier "sumMSF" (below 1e-10 it
  // counts as 1) and never negative.
  double GetTauMax(const TMaterialProperties& materialProperties, double sumMSF, double yValue,
                   const geometry::TVrkPointRec& coordinate, std::span<const TRoundedCylinder> elasticZones) const;
  // The Hoek-Brown maximum shear strength reduced by "factor" (below 1e-10 it
  // counts as 1); sigma3 - sigma1 where the strength power is undefined (the
  // base mb (-sigma3) / sigci + s not positive).
  double GetTauMaxHoekBrown(const TMaterialProperties& materialProperties, double factor) const;
  // Mobilized over maximum shear strength, at most 1; 1 where the maximum is
  // not positive and 0 inside an elastic zone. 0 without material, NaN for a
  // user-defined soil model.
  double GetRelativeShearStress(const TMaterialProperties& materialProperties, double msf, double yValue,
                                const geometry::TVrkPointRec& coordinate,
                                std::span<const TRoundedCylinder> elasticZones) const;
  // The equivalent isotropic stress p_eq (positive in compression) of the
  // cap models, or of the Sekiguchi-Ohta models. "cRef" is the cohesion at
  // the point; "is3D" selects the vertical axis (z in 3D, y in 2D) and
  // "presentationUnits" converts the Sekiguchi-Ohta floor of 1000 default
  // pressure units. 0 when M is not positive or the model has no cap; NaN
  // when the soft-soil denominator -p + cRef cot(phi) is 0.
  double GetEquivalentIsotropicStress(const TMaterialProperties& materialProperties, double cRef, bool is3D,
                                      const runtime::units::TUnitConverter& presentationUnits) const;
  double GetEquivalentIsotropicStressCap(const TMaterialProperties& materialProperties, double cRef) const;
  double GetEquivalentIsotropicStressSekiguchiOhta(const TMaterialProperties& materialProperties, bool is3D,
                                                   double floorPressure) const;
  // Preconsolidation over equivalent isotropic stress, at most 1000 (also
  // when p_eq vanishes); 0 for materials without an isotropic cap or M <= 0,
  // NaN when p_eq is NaN.
  double GetIsotropicOCR(const TMaterialProperties& materialProperties, double cRef,
                         double isotropicPreconsolidationStress, bool is3D,
                         const runtime::units::TUnitConverter& presentationUnits) const;
};

static_assert(std::is_trivially_copyable_v<TStressRec> && std::is_standard_layout_v<TStressRec>);
static_assert(sizeof(TStressRec) == 6 * sizeof(double));

}  // namespace vrk::results
