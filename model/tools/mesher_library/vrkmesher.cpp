// The program's mesher library, loaded at run time by the mesher binding of
// the model library. It measures element quality only: the signed inverse
// condition number (SICN) of the element's Jacobian relative to the regular
// element,
//
//   q = sign(det A) * d / (|A|_F * |A^-1|_F),  A = J * W^-1,
//
// with J the Jacobian of the element's mapping at a node, W that of the
// regular element (equilateral triangle or regular tetrahedron) and d the
// dimension (2 for a triangle, measured in the plane of its corners; 3 for a
// tetrahedron). The element's quality is the least q over its nodes: 1 for
// the regular element, 0 for a flat one, negative for an inverted one.
//
// Node orders, as the callers pass them (X, Y, Z per node):
//   6-node triangle: corners 0, 1, 2, then the middles of 0-1, 1-2, 2-0;
//   10-node tetrahedron: corners 0 to 3, then the middles of 0-1, 1-2, 0-2,
//   0-3, 2-3, 1-3.
// The sign of a tetrahedron is that of det[P1 - P0, P2 - P0, P3 - P0].
//
// The three input-interface functions exist for callers that expect them and
// do nothing.

#include <array>
#include <cmath>

namespace {

using TVec3 = std::array<double, 3>;
using TMat3 = std::array<TVec3, 3>;  // [row][column]

double Det3(const TMat3& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

double FrobeniusSquared(const TMat3& m, int size) {
  double sum = 0;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) sum += m[r][c] * m[r][c];
  return sum;
}

// d / (|A|_F |A^-1|_F) with the sign of det A, for a size x size matrix A
// (size 2 or 3); 0 for a singular A. Uses |A^-1|_F = |adj A|_F / |det A|.
double SignedInverseCondition(const TMat3& a, int size) {
  double det;
  double adjointSquared;
  if (size == 2) {
    det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    adjointSquared = FrobeniusSquared(a, 2);  // the 2 x 2 adjugate has the same entries
  } else {
    det = Det3(a);
    TMat3 adjugate{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        adjugate[c][r] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
      }
    adjointSquared = FrobeniusSquared(adjugate, 3);
  }
  const double norms = std::sqrt(FrobeniusSquared(a, size) * adjointSquared);
  if (det == 0 || norms == 0) return 0;
  return size * det / norms;
}

TMat3 Multiply(const TMat3& a, const TMat3& b) {
  TMat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

TVec3 Point(const double* coordinates, int node) {
  return {coordinates[3 * node], coordinates[3 * node + 1], coordinates[3 * node + 2]};
}

// ---- tetrahedron ----

// Barycentric coordinates of the ten nodes (corners, then edge middles).
constexpr int kTetEdges[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {2, 3}, {1, 3}};
// d(lambda_i)/d(u, v, w) with lambda = (1 - u - v - w, u, v, w).
constexpr double kTetDLambda[4][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// J[row = x, y, z][column = u, v, w] at barycentric point "lambda".
TMat3 TetJacobian(const double* coordinates, const double lambda[4]) {
  TMat3 j{};
  auto add = [&](int node, const double dN[3]) {
    const TVec3 p = Point(coordinates, node);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) j[r][c] += p[r] * dN[c];
  };
  for (int i = 0; i < 4; ++i) {
    double dN[3];
    for (int c = 0; c < 3; ++c) dN[c] = (4 * lambda[i] - 1) * kTetDLambda[i][c];
    add(i, dN);
  }
  for (int e = 0; e < 6; ++e) {
    const int a = kTetEdges[e][0], b = kTetEdges[e][1];
    double dN[3];
    for (int c = 0; c < 3; ++c) dN[c] = 4 * (lambda[a] * kTetDLambda[b][c] + lambda[b] * kTetDLambda[a][c]);
    add(4 + e, dN);
  }
  return j;
}

// The inverse of W, whose columns are the edges 0-1, 0-2, 0-3 of the
// regular tetrahedron with corners (0,0,0), (1,0,0), (1/2, sqrt3/2, 0),
// (1/2, sqrt3/6, sqrt(2/3)).
TMat3 RegularTetInverse() {
  const double s3 = std::sqrt(3.0), s23 = std::sqrt(2.0 / 3.0);
  const TMat3 w = {{{1, 0.5, 0.5}, {0, s3 / 2, s3 / 6}, {0, 0, s23}}};
  // Upper triangular: invert by back substitution.
  TMat3 inv{};
  inv[0][0] = 1 / w[0][0];
  inv[1][1] = 1 / w[1][1];
  inv[2][2] = 1 / w[2][2];
  inv[0][1] = -w[0][1] * inv[1][1] / w[0][0];
  inv[1][2] = -w[1][2] * inv[2][2] / w[1][1];
  inv[0][2] = -(w[0][1] * inv[1][2] + w[0][2] * inv[2][2]) / w[0][0];
  return inv;
}

double TetQuality(const double* coordinates) {
  static const TMat3 regularInverse = RegularTetInverse();
  double least = 1e300;
  for (int node = 0; node < 10; ++node) {
    double lambda[4] = {0, 0, 0, 0};
    if (node < 4) {
      lambda[node] = 1;
    } else {
      lambda[kTetEdges[node - 4][0]] = 0.5;
      lambda[kTetEdges[node - 4][1]] = 0.5;
    }
    const double q = SignedInverseCondition(Multiply(TetJacobian(coordinates, lambda), regularInverse), 3);
    if (q < least) least = q;
  }
  return least;
}

// ---- triangle ----

constexpr int kTriEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
constexpr double kTriDLambda[3][2] = {{-1, -1}, {1, 0}, {0, 1}};

double TriQuality(const double* coordinates) {
  // An orthonormal frame of the corners' plane: e1 along edge 0-1, e2 in
  // the plane towards corner 2.
  const TVec3 p0 = Point(coordinates, 0), p1 = Point(coordinates, 1), p2 = Point(coordinates, 2);
  TVec3 e1{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  TVec3 e2{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
  if (l1 == 0) return 0;
  for (double& v : e1) v /= l1;
  const double along = e2[0] * e1[0] + e2[1] * e1[1] + e2[2] * e1[2];
  for (int k = 0; k < 3; ++k) e2[k] -= along * e1[k];
  const double l2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
  if (l2 == 0) return 0;
  for (double& v : e2) v /= l2;
  // W of the equilateral triangle (0,0), (1,0), (1/2, sqrt3/2), inverted.
  const double s3 = std::sqrt(3.0);
  const TMat3 regularInverse = {{{1, -1 / s3, 0}, {0, 2 / s3, 0}, {0, 0, 0}}};
  double least = 1e300;
  for (int node = 0; node < 6; ++node) {
    double lambda[3] = {0, 0, 0};
    if (node < 3) {
      lambda[node] = 1;
    } else {
      lambda[kTriEdges[node - 3][0]] = 0.5;
      lambda[kTriEdges[node - 3][1]] = 0.5;
    }
    TMat3 j{};  // [row = plane axis][column = u, v]
    auto add = [&](int n, const double dN[2]) {
      const TVec3 p = Point(coordinates, n);
      const double x = p[0] * e1[0] + p[1] * e1[1] + p[2] * e1[2];
      const double y = p[0] * e2[0] + p[1] * e2[1] + p[2] * e2[2];
      for (int c = 0; c < 2; ++c) {
        j[0][c] += x * dN[c];
        j[1][c] += y * dN[c];
      }
    };
    for (int i = 0; i < 3; ++i) {
      const double dN[2] = {(4 * lambda[i] - 1) * kTriDLambda[i][0], (4 * lambda[i] - 1) * kTriDLambda[i][1]};
      add(i, dN);
    }
    for (int e = 0; e < 3; ++e) {
      const int a = kTriEdges[e][0], b = kTriEdges[e][1];
      double dN[2];
      for (int c = 0; c < 2; ++c) dN[c] = 4 * (lambda[a] * kTriDLambda[b][c] + lambda[b] * kTriDLambda[a][c]);
      add(3 + e, dN);
    }
    const double q = SignedInverseCondition(Multiply(j, regularInverse), 2);
    if (q < least) least = q;
  }
  return least;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* createInputInterface() { return nullptr; }
__attribute__((visibility("default"))) void* createInputInterfaceWithLog(const char*) { return nullptr; }
__attribute__((visibility("default"))) void deleteInputInterface(void*) {}

// 30 doubles: X, Y, Z of the ten nodes.
__attribute__((visibility("default"))) double getSICNQualityOf10NodedTet(const double* coordinates) {
  return TetQuality(coordinates);
}

// 18 doubles: X, Y, Z of the six nodes.
__attribute__((visibility("default"))) double getSICNQualityOf6NodedTriangle(const double* coordinates) {
  return TriQuality(coordinates);
}

}  // extern "C"
