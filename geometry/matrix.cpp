/*
 * Computes with row-vector matrices: builds transformations, combines and inverts them, and solves
 * the symmetric 3 x 3 eigenproblem. Builders fill in the constant identity or zero matrix, and
 * PlaneToPlaneMatrix chains their results through Matrix4dMultiply. Inversion takes the
 * determinant, then the adjugate, then scales, all on the caller's matrix. For eigenvectors a
 * caller first gets the eigenvalues and passes them on; NullVector3x3 then solves for one vector
 * per eigenvalue.
 */
#include "geometry/matrix.h"

#include <cmath>
#include <numbers>

#include "geometry/vector_geometry.h"

namespace vrk::geometry {

const TMatrix4d IdentityHmgMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
const TMatrix4d EmptyHmgMatrix = {};
const TMatrix3d IdentityMatrix3d = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

TVector3d Vector3dTransform3d(const TVector3d& v, const TMatrix3d& m) {
  return {v[0] * m[0][0] + v[1] * m[1][0] + v[2] * m[2][0], v[0] * m[0][1] + v[1] * m[1][1] + v[2] * m[2][1],
          v[0] * m[0][2] + v[1] * m[1][2] + v[2] * m[2][2]};
}

// The point's implied fourth element 1 brings in row 3, so the translation applies;
// Vector3dTransform3d has no such term and suits directions.
TVector3d Vector3dTransform(const TVector3d& v, const TMatrix4d& m) {
  return {v[0] * m[0][0] + v[1] * m[1][0] + v[2] * m[2][0] + m[3][0],
          v[0] * m[0][1] + v[1] * m[1][1] + v[2] * m[2][1] + m[3][1],
          v[0] * m[0][2] + v[1] * m[1][2] + v[2] * m[2][2] + m[3][2]};
}

TVector4d Vector4dTransform(const TVector4d& v, const TMatrix4d& m) {
  TVector4d r;
  for (int j = 0; j < 4; ++j) r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + v[3] * m[3][j];
  return r;
}

TMatrix4d TranslationMatrix(const TVector3d& t) {
  TMatrix4d m = IdentityHmgMatrix;
  m[3][0] = t[0];
  m[3][1] = t[1];
  m[3][2] = t[2];
  return m;
}

// s and c are used as given, so they must satisfy s * s + c * c = 1 for a pure rotation. With s =
// 1, c = 0 row 1 is (0, 0, 1): Y turns onto Z.
TMatrix4d RotationMatrixXSinCos(double s, double c) {
  TMatrix4d m = EmptyHmgMatrix;
  m[0][0] = 1;
  m[1][1] = c;
  m[1][2] = s;
  m[2][1] = -s;
  m[2][2] = c;
  m[3][3] = 1;
  return m;
}

TMatrix4d RotationMatrixZSinCos(double s, double c) {
  TMatrix4d m = EmptyHmgMatrix;
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
  m[2][2] = 1;
  m[3][3] = 1;
  return m;
}

TMatrix4d RotationMatrixX(double angle) { return RotationMatrixXSinCos(std::sin(angle), std::cos(angle)); }
TMatrix4d RotationMatrixZ(double angle) { return RotationMatrixZSinCos(std::sin(angle), std::cos(angle)); }

TMatrix4d RotationMatrixAxisAngle(const TVector3d& axis, double angle) {
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  const double t = 1 - c;
  const TVector3d n = Vector3dNormalize(axis);
  const double x = n[0], y = n[1], z = n[2];
  // For the Z axis and 90 degrees, t = 1, c = 0 and s = 1, so row 0 is (0, 1, 0), the same as
  // RotationMatrixZ gives.
  return {{{t * x * x + c, t * x * y + z * s, t * z * x - y * s, 0},
           {t * x * y - z * s, t * y * y + c, t * y * z + x * s, 0},
           {t * z * x + y * s, t * y * z - x * s, t * z * z + c, 0},
           {0, 0, 0, 1}}};
}

TMatrix4d PlaneToPlaneMatrix(const TVector4d& plane1, const TVector4d& plane2) {
  const TVector3d n1 = Vector3dFromVector4d(plane1);
  const TVector3d n2 = Vector3dFromVector4d(plane2);
  // The foot -d * n lies on the plane n * p + d = 0 only for a unit normal: (0, 0, 1, -5) gives
  // (0, 0, 5).
  const TVector3d p1 = Vector3dScale(n1, -plane1[3]);
  const TVector3d p2 = Vector3dScale(n2, -plane2[3]);
  TVector3d axis;
  if (Vector3dLength(Vector3dSubtract(n1, n2)) > 1e-12 && Vector3dLength(Vector3dAdd(n1, n2)) > 1e-12)
    axis = Vector3dUnitCross(n1, n2);
  else
    axis = n2;
  const TMatrix4d r = RotationMatrixAxisAngle(axis, Vector3dAngle(n1, n2));
  return Matrix4dMultiply(Matrix4dMultiply(TranslationMatrix(Vector3dNegate(p1)), r), TranslationMatrix(p2));
}

TMatrix4d Matrix4dMultiply(const TMatrix4d& a, const TMatrix4d& b) {
  TMatrix4d c;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
  return c;
}

// With row vectors this product applies b before a.
TMatrix4d Matrix4dPreMultiply(const TMatrix4d& a, const TMatrix4d& b) { return Matrix4dMultiply(b, a); }

TMatrix3d Matrix3dScale(const TMatrix3d& m, double f) {
  TMatrix3d r = m;
  Matrix3dScaleInPlace(r, f);
  return r;
}

TMatrix3d Matrix3dSubtract(const TMatrix3d& a, const TMatrix3d& b) {
  TMatrix3d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = a[i][j] - b[i][j];
  return r;
}

void Matrix3dScaleInPlace(TMatrix3d& m, double f) {
  for (auto& row : m)
    for (double& e : row) e *= f;
}

// Scales [3][3] too, so an affine matrix does not stay affine unless f is 1.
void Matrix4dScaleInPlace(TMatrix4d& m, double f) {
  for (auto& row : m)
    for (double& e : row) e *= f;
}

double Matrix3dTrace(const TMatrix3d& m) { return m[0][0] + m[1][1] + m[2][2]; }

double Matrix3dDeterminant(const TMatrix3d& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Expands along a1, b1, c1. A determinant is unchanged by transposition, so the triples may be
// rows or columns.
double Determinant3x3(double a1, double a2, double a3, double b1, double b2, double b3, double c1, double c2,
                      double c3) {
  return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
}

double Matrix4dDeterminant(const TMatrix4d& m) {
  // Minor j: rows 1..3 without column j, each passed in row order.
  const double m00 = Determinant3x3(m[1][1], m[1][2], m[1][3], m[2][1], m[2][2], m[2][3], m[3][1], m[3][2], m[3][3]);
  const double m01 = Determinant3x3(m[1][0], m[1][2], m[1][3], m[2][0], m[2][2], m[2][3], m[3][0], m[3][2], m[3][3]);
  const double m02 = Determinant3x3(m[1][0], m[1][1], m[1][3], m[2][0], m[2][1], m[2][3], m[3][0], m[3][1], m[3][3]);
  const double m03 = Determinant3x3(m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2], m[3][0], m[3][1], m[3][2]);
  return m[0][0] * m00 - m[0][1] * m01 + m[0][2] * m02 - m[0][3] * m03;
}

void Matrix4dAdjugate(TMatrix4d& m) {
  // The minors need the original elements while m is being overwritten, hence the copy.
  const TMatrix4d a = m;
  // Cofactor of (i, j): (-1)^(i+j) times the minor without row i and
  // column j; the adjugate stores it transposed at (j, i).
  for (int i = 0; i < 4; ++i) {
    // The three row indices other than i, ascending: i = 1 gives 0, 2, 3.
    int r[3], rk = 0;
    for (int k = 0; k < 4; ++k)
      if (k != i) r[rk++] = k;
    for (int j = 0; j < 4; ++j) {
      int c[3], ck = 0;
      for (int k = 0; k < 4; ++k)
        if (k != j) c[ck++] = k;
      const double minor = Determinant3x3(a[r[0]][c[0]], a[r[0]][c[1]], a[r[0]][c[2]], a[r[1]][c[0]], a[r[1]][c[1]],
                                          a[r[1]][c[2]], a[r[2]][c[0]], a[r[2]][c[1]], a[r[2]][c[2]]);
      m[j][i] = ((i + j) % 2 == 0) ? minor : -minor;
    }
  }
}

bool Matrix4dInvert(TMatrix4d& m) {
  const double det = Matrix4dDeterminant(m);
  // The negated comparison also sends a NaN determinant here. The limit is absolute: a uniform
  // scale of 1e-5 has determinant 1e-15 and counts as singular.
  if (!(std::fabs(det) >= 1e-12)) {
    m = IdentityHmgMatrix;
    return false;
  }
  Matrix4dAdjugate(m);
  // For diag(2, 2, 2, 1) the determinant is 8 and the adjugate diag(4, 4, 4, 8), which scales to
  // diag(0.5, 0.5, 0.5, 1).
  Matrix4dScaleInPlace(m, 1.0 / det);
  return true;
}

TVector3d SymmetricMatrixEigenvalues(const TMatrix3d& a, double tol) {
  const double p1 = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
  if (SameValue(p1, 0.0, tol)) {
    TVector3d r = {a[0][0], a[1][1], a[2][2]};
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j)
        if (r[i] > r[j]) std::swap(r[i], r[j]);
    return r;
  }
  const double q = Matrix3dTrace(a) / 3;
  const double p2 =
      (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) + (a[2][2] - q) * (a[2][2] - q) + 2 * p1;
  // p2 includes 2 * p1, and p1 is nonzero past the diagonal case, so the division by p below has a
  // positive divisor.
  const double p = std::sqrt(p2 / 6);
  const TMatrix3d b = Matrix3dScale(Matrix3dSubtract(a, Matrix3dScale(IdentityMatrix3d, q)), 1.0 / p);
  const double r = Matrix3dDeterminant(b) / 2;
  double phi;
  // In exact arithmetic r lies in [-1, 1]; rounding can push it outside, where acos would return
  // NaN, so both ends are set directly.
  if (CompareValue(r, -1.0, tol) <= 0)
    phi = std::numbers::pi / 3;
  else if (CompareValue(r, 1.0, tol) >= 0)
    phi = 0.0;
  else
    phi = std::acos(r) / 3;
  // phi lies in [0, pi/3], which makes e0 the smallest and e2 the largest; e1 follows from the
  // trace 3 * q. For rows (2, 1, 0), (1, 2, 0), (0, 0, 5): q = 3, p2 = 8, r = 0, phi = pi/6,
  // giving 1, 3, 5.
  const double e0 = q + 2 * p * std::cos(phi + 2 * std::numbers::pi / 3);
  const double e2 = q + 2 * p * std::cos(phi);
  const double e1 = 3 * q - e0 - e2;
  return {e0, e1, e2};
}

TMatrix3d SymmetricMatrixEigenvectors(const TMatrix3d& a, const TVector3d& eigenvalues) {
  TMatrix3d result;
  for (int i = 0; i < 3; ++i) {
    const TVector3d v = NullVector3x3(Matrix3dSubtract(a, Matrix3dScale(IdentityMatrix3d, eigenvalues[i])));
    result[i] = v;
  }
  return result;
}

TVector3d NullVector3x3(const TMatrix3d& m) {
  double scale = -1e300;
  for (const auto& row : m)
    for (double e : row) scale = std::max(scale, std::fabs(e));
  if (SameValue(scale, 0.0, 1e-12)) return {0, 0, 0};

  // Fixes the first component of v at 0, then at 1, and solves for the others from columns b and
  // e; column a is left as the check. Cycling a gives other column pairs a chance when a divisor
  // vanishes.
  for (double x : {0.0, 1.0}) {
    for (int a = 0; a < 3; ++a) {
      const int b = (a + 1) % 3;
      const int e = (a + 2) % 3;
      double vy, vz;
      if (x == 0.0) {
        vy = 1;
        if (std::fabs(m[2][b]) < 1e-12) continue;
        // Makes v orthogonal to column b; column e must then agree by itself.
        vz = -m[1][b] / m[2][b];
        if (std::fabs(m[0][e] * x + m[1][e] * vy + m[2][e] * vz) > 1e-12) continue;
      } else {
        // Cramer's rule on columns b and e. For rows (1, 1, 0), (1, 1, 0), (0, 0, 4) and a = 0,
        // den = 4 and v = (1, -1, 0), which column 0 confirms.
        const double den = m[1][b] * m[2][e] - m[2][b] * m[1][e];
        if (std::fabs(den) < 1e-12) continue;
        vy = -x * (m[0][b] * m[2][e] - m[2][b] * m[0][e]) / den;
        vz = -x * (m[1][b] * m[0][e] - m[0][b] * m[1][e]) / den;
      }
      const TVector3d v = {x, vy, vz};
      if (Vector3dLength(v) <= 1e-12) continue;
      if (std::fabs(m[0][a] * x + m[1][a] * vy + m[2][a] * vz) / std::fabs(scale) < 1e-6) return Vector3dNormalize(v);
    }
  }

  // The search above cannot produce (0, 0, 1), since its first component is 1 or its second is.
  // For diag(1, 1, 0) every divisor is 0 and this table supplies that vector.
  static const TVector3d kFixed[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  for (const TVector3d& v : kFixed) {
    if (Vector3dLength(v) <= 1e-12) continue;
    bool ok = true;
    for (int k = 0; k < 3 && ok; ++k) {
      const TVector3d column = {m[0][k], m[1][k], m[2][k]};
      ok = std::fabs(Vector3dDot(column, v)) / std::fabs(scale) < 1e-6;
    }
    if (ok) return v;
  }
  return {0, 0, 0};
}

}  // namespace vrk::geometry
