#pragma once
// Principal values and directions of a symmetric 3 x 3 tensor. The values
// come from a closed form over the invariants of the deviatoric part, the
// directions from cyclic Jacobi rotations; neither uses the other's result,
// so a caller that needs only the values never pays for the iteration.
// Both are pure functions on the stack: no allocation, no shared state, safe
// from any number of threads.

#include <cstddef>

#include "geometry/point.h"
#include "geometry/vector_types.h"

namespace vrk::results {

// The values of the tensor with normal components a, b, c (xx, yy, zz) and
// tensor shear components d, e, f (xy, yz, zx). On return value1 <= value2 <=
// value3, "mean" is the trace / 3 and "deviatoricMeasure" is Sqrt(3 J2), the
// von Mises equivalent of a stress. A nearly isotropic tensor (Sqrt(2 J2) not
// above 1e-10, or NaN) gives its unsorted diagonal a, b, c and a deviatoric
// measure of 0.
void PrincipalValuesFromInvariants(double a, double b, double c, double d, double e, double f, double& value1,
                                   double& value2, double& value3, double& mean, double& deviatoricMeasure);

// PrincipalValuesFromInvariants of "count" tensors: tensor i has its six
// components (a, b, c, d, e, f) at tensors + i * stride and gets its values
// value1 <= value2 <= value3 at values + 3 i, with the bits of
// PrincipalValuesFromInvariants. Four tensors at a time where the processor
// has AVX2 (see results/buffers/wide_lanes.h), one at a time elsewhere.
void PrincipalValuesOfTensors(const double* tensors, std::size_t stride, std::size_t count, double* values);

// sin(theta) and cos(theta) of theta = asin(x) / 3 for x in [-1, 1] (the
// Lode angle theta of sin(3 theta) = x), each within 1.5 units of 2^-53 of
// the exact value; x = 0 gives (0, 1) and x = -1, 1 give -1/2, 1/2 exactly.
// No branch and no call of the library's trigonometric functions, so that a
// loop over many tensors stays cheap. NaN gives NaN.
void SinCosOfThirdArcsine(double x, double& s, double& c);

// The unit directions of the smallest, middle and largest eigenvalue of the
// symmetric matrix "a" (rows (xx, xy, zx), (xy, yy, yz), (zx, yz, zz)). The
// matrix is overwritten: on return its diagonal holds the eigenvalues found,
// so callers pass a scratch copy. At most 50 sweeps; a matrix still above
// the tolerance then gives the state after the last sweep. Equal eigenvalues
// keep the index order of their axes, so a zero or diagonal tensor gives the
// coordinate axes.
void PrincipalDirectionsJacobi(geometry::TMatrix3d& a, geometry::TVrkPointRec& eigenVector1,
                               geometry::TVrkPointRec& eigenVector2, geometry::TVrkPointRec& eigenVector3);

}  // namespace vrk::results
