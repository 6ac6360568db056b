/*
 * Derives principal axes and scalar measures from the six components of a strain state. Values
 * come from DeterminePrincipalStrains and directions from DeterminePrincipalDirections. Nothing is
 * cached, so a caller that wants several values or axes saves work by calling those two directly.
 */
#include "results/tensors/strain_rec.h"

#include <cmath>
#include <numbers>

namespace vrk::results {

using geometry::TVrkPointRec;

void TStrainRec::DeterminePrincipalDirections(TVrkPointRec& eigenVector1, TVrkPointRec& eigenVector2,
                                              TVrkPointRec& eigenVector3) const {
  // The stored shears are engineering strains, twice the tensor components. The matrix is a local
  // scratch copy because the Jacobi iteration overwrites it.
  const double xy = 0.5 * Gxy, yz = 0.5 * Gyz, zx = 0.5 * Gzx;
  geometry::TMatrix3d a{{{Exx, xy, zx}, {xy, Eyy, yz}, {zx, yz, Ezz}}};
  PrincipalDirectionsJacobi(a, eigenVector1, eigenVector2, eigenVector3);
}

double TStrainRec::Eps1() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return e1;
}

double TStrainRec::Eps2() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return e2;
}

double TStrainRec::Eps3() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return e3;
}

TVrkPointRec TStrainRec::Dir1() const {
  TVrkPointRec v1, v2, v3;
  DeterminePrincipalDirections(v1, v2, v3);
  return v1;
}

TVrkPointRec TStrainRec::Dir2() const {
  TVrkPointRec v1, v2, v3;
  DeterminePrincipalDirections(v1, v2, v3);
  return v2;
}

TVrkPointRec TStrainRec::Dir3() const {
  TVrkPointRec v1, v2, v3;
  DeterminePrincipalDirections(v1, v2, v3);
  return v3;
}

model::TTensor TStrainRec::Tensor() const {
  model::TTensor t;
  DeterminePrincipalDirections(t.T1, t.T2, t.T3);
  return t;
}

double TStrainRec::VolumetricStrain(bool updatedMesh) const {
  double v = Exx + Eyy + Ezz;
  // Three strains of 0.1 give 0.3 + 0.03 + 0.001 = 0.331, which is 1.1^3 - 1.
  if (updatedMesh) v += Exx * Eyy + Exx * Ezz + Eyy * Ezz + Exx * Eyy * Ezz;
  return v;
}

double TStrainRec::DeviatoricStrain() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  // Principal strains of -0.03, 0, 0 give Sqrt(2/9 * 0.0018) = 0.02.
  return std::sqrt(2.0 / 9.0 * ((e1 - e2) * (e1 - e2) + (e2 - e3) * (e2 - e3) + (e3 - e1) * (e3 - e1)));
}

double TStrainRec::GetEpsSum2() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return (e1 + e3) / 2.0;
}

double TStrainRec::GetEpsMin2() const {
  double e1, e2, e3;
  DeterminePrincipalStrains(e1, e2, e3);
  return (e1 - e3) / 2.0;
}

double TStrainRec::GetAngle() const {
  TVrkPointRec v = Dir1();
  v.Normalize();
  // An eigenvector's sign is arbitrary; the flip makes opposite vectors agree, so (-0.5, -0.866,
  // 0) becomes (0.5, 0.866, 0) and gives 30 degrees.
  if (v.Y < 0) v = -1.0 * v;
  const double angle = TVrkPointRec::Angle(v, TVrkPointRec::UnitY()) * 57.29577951308232;
  return v.X < 0 ? -angle : angle;
}

double TStrainRec::GetRotation() const {
  TVrkPointRec v = Dir2();
  v.Y = 0.0;
  // A direction along Y leaves no projection to measure an angle from.
  if (v.GetVectorLength() < 1e-12) return 0.0;
  return TVrkPointRec::Angle(v, TVrkPointRec::UnitX()) * 180.0 / std::numbers::pi;
}

double TStrainRec::GetVoidRatio(double initialVoidRatio, bool updatedMesh) const {
  // Compression lowers the ratio: e0 = 0.5 with a volumetric strain of -0.02 gives 0.5 - 0.02 *
  // 1.5 = 0.47.
  return initialVoidRatio + VolumetricStrain(updatedMesh) * (1.0 + initialVoidRatio);
}

}  // namespace vrk::results
