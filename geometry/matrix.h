#pragma once
// 3 x 3 and 4 x 4 matrices of doubles: transformation of vectors and points,
// rotation, translation and plane-to-plane matrices, products, determinants,
// inversion, and eigenvalues and eigenvectors of symmetric 3 x 3 matrices.
//
// Row-vector convention: v' = v * M, so row 0 of M is the image of the X
// unit vector; an affine TMatrix4d has its translation in row 3 and 1 in
// [3][3]; v * (A x B) applies A first. Rotations are right-handed (a positive
// angle turns X towards Y about Z). Pure functions, no allocation.

#include "geometry/vector_types.h"

namespace vrk::geometry {

extern const TMatrix4d IdentityHmgMatrix;  // 4 x 4 identity
extern const TMatrix4d EmptyHmgMatrix;     // 4 x 4 zero matrix
extern const TMatrix3d IdentityMatrix3d;   // 3 x 3 identity

// V * M3 (no translation).
TVector3d Vector3dTransform3d(const TVector3d& v, const TMatrix3d& m);
// The point V with a homogeneous 1 times M4, elements 0..2 (no division by
// the fourth element).
TVector3d Vector3dTransform(const TVector3d& v, const TMatrix4d& m);
// V4 * M4.
TVector4d Vector4dTransform(const TVector4d& v, const TMatrix4d& m);

TMatrix4d TranslationMatrix(const TVector3d& t);
TMatrix4d RotationMatrixXSinCos(double s, double c);
TMatrix4d RotationMatrixZSinCos(double s, double c);
TMatrix4d RotationMatrixX(double angle);
TMatrix4d RotationMatrixZ(double angle);
// Rotation by +angle about "axis" through the origin (right-hand rule). The
// axis is normalised; a zero axis raises runtime::EMathError.
TMatrix4d RotationMatrixAxisAngle(const TVector3d& axis, double angle);
// Maps plane 1 onto plane 2: moves the foot p1 = N1 * -d1 to the origin,
// turns N1 onto N2 and moves the origin to p2 = N2 * -d2.
TMatrix4d PlaneToPlaneMatrix(const TVector4d& plane1, const TVector4d& plane2);

// A x B.
TMatrix4d Matrix4dMultiply(const TMatrix4d& a, const TMatrix4d& b);
// B x A.
TMatrix4d Matrix4dPreMultiply(const TMatrix4d& a, const TMatrix4d& b);
TMatrix3d Matrix3dScale(const TMatrix3d& m, double f);
TMatrix3d Matrix3dSubtract(const TMatrix3d& a, const TMatrix3d& b);
void Matrix3dScaleInPlace(TMatrix3d& m, double f);
void Matrix4dScaleInPlace(TMatrix4d& m, double f);
double Matrix3dTrace(const TMatrix3d& m);
double Matrix3dDeterminant(const TMatrix3d& m);
double Determinant3x3(double a1, double a2, double a3, double b1, double b2, double b3, double c1, double c2,
                      double c3);
// Cofactor expansion along row 0.
double Matrix4dDeterminant(const TMatrix4d& m);
// Replaces M by its adjugate (the transpose of its cofactor matrix).
void Matrix4dAdjugate(TMatrix4d& m);
// Replaces M by its inverse and returns true. When |det| < 1e-12, M becomes
// the identity and the result is false, so callers can tell a singular
// transformation apart. A negative determinant (a reflection) inverts
// normally.
bool Matrix4dInvert(TMatrix4d& m);

// The eigenvalues of the symmetric A in ascending order (closed
// trigonometric solution); off-diagonal squares summing to within tol of 0
// count as a diagonal matrix.
TVector3d SymmetricMatrixEigenvalues(const TMatrix3d& a, double tol);
// Row i: a unit eigenvector of A for eigenvalues[i], or zeros when none is
// found.
TMatrix3d SymmetricMatrixEigenvectors(const TMatrix3d& a, const TVector3d& eigenvalues);
// A vector v with v * M = 0 for a singular M: normalised when found from the
// columns, one of the fixed vectors (1,0,0) ... (1,0,1) unchanged, or zeros.
TVector3d NullVector3x3(const TMatrix3d& m);

}  // namespace vrk::geometry
