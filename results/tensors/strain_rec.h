#pragma once
// TStrainRec: one strain state as six doubles with engineering shear
// strains (gamma = 2 epsilon of the tensor), and the measures derived from
// it. Principal values and directions work on the tensor, with the shear
// components halved. Normal strains are negative in compression; principal
// strains are ascending, eps1 <= eps2 <= eps3.
//
// Plain and trivially copyable so that buffers hold it in contiguous
// arrays; no operation allocates or raises.

#include <type_traits>

#include "geometry/point.h"
#include "model/definitions/structure_records.h"
#include "results/tensors/principal_values.h"

namespace vrk::results {

struct TStrainRec {
  double Exx = 0;
  double Eyy = 0;
  double Ezz = 0;
  double Gxy = 0;
  double Gyz = 0;
  double Gzx = 0;

  // ---- arithmetic used by strain computation, extrapolation and smoothing ----
  void Clear() { Exx = Eyy = Ezz = Gxy = Gyz = Gzx = 0; }
  void Multiply(double factor) {
    Exx *= factor;
    Eyy *= factor;
    Ezz *= factor;
    Gxy *= factor;
    Gyz *= factor;
    Gzx *= factor;
  }
  // this += weight * strain, component by component.
  void WeightAdd(double weight, const TStrainRec& strain) {
    Exx += weight * strain.Exx;
    Eyy += weight * strain.Eyy;
    Ezz += weight * strain.Ezz;
    Gxy += weight * strain.Gxy;
    Gyz += weight * strain.Gyz;
    Gzx += weight * strain.Gzx;
  }

  // ---- principal strains and directions ----
  void DeterminePrincipalStrains(double& eigenValue1, double& eigenValue2, double& eigenValue3) const {
    double mean, deviatoric;
    PrincipalValuesFromInvariants(Exx, Eyy, Ezz, 0.5 * Gxy, 0.5 * Gyz, 0.5 * Gzx, eigenValue1, eigenValue2, eigenValue3,
                                  mean, deviatoric);
  }
  void DeterminePrincipalDirections(geometry::TVrkPointRec& eigenVector1, geometry::TVrkPointRec& eigenVector2,
                                    geometry::TVrkPointRec& eigenVector3) const;
  double Eps1() const;
  double Eps2() const;
  double Eps3() const;
  geometry::TVrkPointRec Dir1() const;
  geometry::TVrkPointRec Dir2() const;
  geometry::TVrkPointRec Dir3() const;
  // Rows T1, T2, T3 = Dir1, Dir2, Dir3.
  model::TTensor Tensor() const;

  // ---- measures ----
  // The trace; with "updatedMesh" the exact volume change
  // (1 + Exx)(1 + Eyy)(1 + Ezz) - 1 of large deformations.
  double VolumetricStrain(bool updatedMesh) const;
  // Sqrt(2/9 ((eps1 - eps2)^2 + (eps2 - eps3)^2 + (eps3 - eps1)^2)).
  double DeviatoricStrain() const;
  // (eps1 + eps3) / 2.
  double GetEpsSum2() const;
  // (eps1 - eps3) / 2, never positive.
  double GetEpsMin2() const;
  // Degrees in [-90, 90]: the angle between the eps1 direction, turned into
  // the upper half-plane, and the Y axis; negative when it leans to -X.
  double GetAngle() const;
  // Degrees in [0, 180]: the angle from X of the eps2 direction projected on
  // the XZ plane; 0 when the projection vanishes.
  double GetRotation() const;
  // e = e0 + eps_v (1 + e0).
  double GetVoidRatio(double initialVoidRatio, bool updatedMesh) const;
};

static_assert(std::is_trivially_copyable_v<TStrainRec> && std::is_standard_layout_v<TStrainRec>);
static_assert(sizeof(TStrainRec) == 6 * sizeof(double));

}  // namespace vrk::results
