/*
 * Exercises the 3D and 4D matrix functions, first with small cases worked out by hand and then
 * with a table of exact results read from disk. Points are row vectors, so in a product the left
 * factor acts first, and the hand-worked cases depend on that order. MatricesNear compares whole
 * 4x4 results, while LoadCases turns the CSV into TExactCase records for the last test. Failure
 * paths are covered too: a zero rotation axis throws, whereas a singular matrix is reported
 * through a false return value.
 */
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/math3d.h"
#include "geometry/matrix.h"
#include "geometry/tests/test_helpers.h"
#include "geometry/vector_geometry.h"
#include "runtime/errors.h"

namespace vrk::geometry {
namespace {

using testing::Near3;
// The tolerance is absolute and applies to one entry at a time. With tol = 0 the entries must
// compare equal, though -0 still matches 0.
bool MatricesNear(const TMatrix4d& a, const TMatrix4d& b, double tol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(a[i][j] - b[i][j]) > tol) return false;
  return true;
}

TEST(Matrix, RotationsFollowTheRowVectorConvention) {
  // For a row vector the image of the X axis is the first row of the matrix, here (0, 1, 0). A
  // transposed matrix would give (0, -1, 0), so the sign pins the convention.
  EXPECT_TRUE(Near3(Vector3dTransform({1, 0, 0}, RotationMatrixZ(std::numbers::pi / 2)), {0, 1, 0}, 1e-15));
  EXPECT_TRUE(Near3(Vector3dTransform({0, 1, 0}, RotationMatrixX(std::numbers::pi / 2)), {0, 0, 1}, 1e-15));
  // The axis has length 2 on purpose: the result must depend on its direction only.
  EXPECT_TRUE(MatricesNear(RotationMatrixAxisAngle({0, 0, 2}, std::numbers::pi / 2),
                           RotationMatrixZ(std::numbers::pi / 2), 1e-15));
  // A turn of 120 degrees about (1, 1, 1) cycles the axes X -> Y -> Z.
  EXPECT_TRUE(Near3(Vector3dTransform({1, 0, 0}, RotationMatrixAxisAngle({1, 1, 1}, 2 * std::numbers::pi / 3)),
                    {0, 1, 0}, 1e-15));
  // A zero axis has no direction to normalise, so the call has to throw instead of returning NaN
  // entries.
  EXPECT_THROW(RotationMatrixAxisAngle({0, 0, 0}, 1), runtime::EMathError);
}

TEST(Matrix, TranslationAndProductOrder) {
  EXPECT_TRUE(Near3(Vector3dTransform({1, 2, 3}, TranslationMatrix({10, 20, 30})), {11, 22, 33}));
  const TMatrix3d linear = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  EXPECT_TRUE(Near3(Vector3dTransform3d({1, 2, 3}, linear), {1, 2, 3}));
  // Translate first, then rotate: (1, 0, 0) + (1, 0, 0) = (2, 0, 0) -> (0, 2, 0).
  const TMatrix4d m = Matrix4dMultiply(TranslationMatrix({1, 0, 0}), RotationMatrixZ(std::numbers::pi / 2));
  EXPECT_TRUE(Near3(Vector3dTransform({1, 0, 0}, m), {0, 2, 0}, 1e-15));
  // Pre-multiplying swaps the order of the same two arguments: (1, 0, 0) is rotated to (0, 1, 0)
  // first and then shifted to (1, 1, 0).
  const TMatrix4d pre = Matrix4dPreMultiply(TranslationMatrix({1, 0, 0}), RotationMatrixZ(std::numbers::pi / 2));
  EXPECT_TRUE(Near3(Vector3dTransform({1, 0, 0}, pre), {1, 1, 0}, 1e-15));
  // The fourth component 1 is what picks up the translation: z = 0 + 1 * 4 = 4, and w stays 1.
  const TVector4d h = Vector4dTransform({1, 0, 0, 1}, TranslationMatrix({0, 0, 4}));
  EXPECT_DOUBLE_EQ(h[2], 4);
  EXPECT_DOUBLE_EQ(h[3], 1);
}

TEST(Matrix, InvertReportsSingularMatrices) {
  TMatrix4d t = TranslationMatrix({1, 2, 3});
  EXPECT_TRUE(Matrix4dInvert(t));
  EXPECT_TRUE(MatricesNear(t, TranslationMatrix({-1, -2, -3}), 0));
  TMatrix4d tiny = IdentityHmgMatrix;
  // The determinant is 1e-13, small but not zero, and still counts as singular. On failure the
  // argument is overwritten with the identity, so a caller must check the return value and cannot
  // expect its input back.
  tiny[0][0] = 1e-13;
  EXPECT_FALSE(Matrix4dInvert(tiny));
  EXPECT_TRUE(MatricesNear(tiny, IdentityHmgMatrix, 0));
  // A mirror has determinant -1 and inverts to itself.
  TMatrix4d mirror = IdentityHmgMatrix;
  mirror[1][1] = -1;
  EXPECT_TRUE(Matrix4dInvert(mirror));
  EXPECT_EQ(mirror[1][1], -1);
}

TEST(Matrix, PlaneToPlane) {
  // A plane is (a, b, c, d) with ax + by + cz + d = 0, so (0, 0, 1, -5) is z = 5 and the move from
  // z = 0 is +5 along Z.
  const TMatrix4d shift = PlaneToPlaneMatrix({0, 0, 1, 0}, {0, 0, 1, -5});
  EXPECT_TRUE(MatricesNear(shift, TranslationMatrix({0, 0, 5}), 1e-15));
  const TMatrix4d turn = PlaneToPlaneMatrix({0, 0, 1, 0}, {1, 0, 0, 0});
  // Only the upper 3x3 block is applied, because a normal must turn with the plane but must not be
  // translated.
  EXPECT_TRUE(Near3(Vector3dTransform3d({0, 0, 1}, {{{turn[0][0], turn[0][1], turn[0][2]},
                                                     {turn[1][0], turn[1][1], turn[1][2]},
                                                     {turn[2][0], turn[2][1], turn[2][2]}}}),
                    {1, 0, 0}, 1e-15));
  // A point of plane 1 lands on plane 2.
  const TVector4d p1 = {0, 0.6, 0.8, -2}, p2 = {1, 0, 0, 3};
  // The start point is on plane 1, since 0.6 * 0 + 0.8 * 2.5 - 2 = 0. Plane 2 is x = -3.
  const TVector3d moved = Vector3dTransform({4, 0, 2.5}, PlaneToPlaneMatrix(p1, p2));
  EXPECT_NEAR(DistancePointToPlane(moved, p2), 0, 1e-14);
}

TEST(Matrix, SymmetricEigenvaluesAgainstClosedForms) {
  const double r2 = std::sqrt(2.0);
  struct Case {
    TMatrix3d A;
    TVector3d Expected;
  } cases[] = {
      {{{{3, 0, 0}, {0, 1, 0}, {0, 0, 2}}}, {1, 2, 3}},
      {{{{2, 1, 0}, {1, 2, 0}, {0, 0, 5}}}, {1, 3, 5}},
      {{{{4, 1, 1}, {1, 4, 1}, {1, 1, 4}}}, {3, 3, 6}},
      {{{{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}}, {2 - r2, 2, 2 + r2}},
  };
  for (const Case& c : cases) {
    // Eigenvalues come back in ascending order whatever the order on the diagonal: diag(3, 1, 2)
    // gives 1, 2, 3. The third matrix has the double eigenvalue 3, so its eigenvectors are not
    // unique and the loop below checks the defining equation instead of fixed vectors.
    const TVector3d e = SymmetricMatrixEigenvalues(c.A, 1e-12);
    EXPECT_TRUE(Near3(e, c.Expected, 1e-13));
    // Every eigenvector v satisfies v * A = e v with |v| = 1.
    const TMatrix3d vectors = SymmetricMatrixEigenvectors(c.A, e);
    for (int i = 0; i < 3; ++i) {
      const TVector3d v = vectors[i];
      EXPECT_NEAR(Vector3dLength(v), 1, 1e-6) << i;
      EXPECT_TRUE(Near3(Vector3dTransform3d(v, c.A), Vector3dScale(v, e[i]), 1e-6)) << i;
    }
  }
  // Row i belongs to the i-th eigenvalue passed in: 1 sits at diagonal index 1, so row 0 is the Y
  // axis. The absolute values are needed because v and -v are equally valid eigenvectors.
  const TMatrix3d rows = SymmetricMatrixEigenvectors({{{3, 0, 0}, {0, 1, 0}, {0, 0, 2}}}, {1, 2, 3});
  EXPECT_TRUE(Near3({std::fabs(rows[0][0]), std::fabs(rows[0][1]), std::fabs(rows[0][2])}, {0, 1, 0}));
  EXPECT_TRUE(Near3({std::fabs(rows[1][0]), std::fabs(rows[1][1]), std::fabs(rows[1][2])}, {0, 0, 1}));
  EXPECT_TRUE(Near3({std::fabs(rows[2][0]), std::fabs(rows[2][1]), std::fabs(rows[2][2])}, {1, 0, 0}));
  // The zero matrix maps every vector to zero, so no single direction stands out and the result is
  // the zero vector.
  EXPECT_TRUE(Near3(NullVector3x3({}), {0, 0, 0}));
}

// Random integer matrices against exact rational results (the CSV is made
// by tests/data/make_matrix_cases.py with Python's fractions).
struct TExactCase {
  // Either 4 or 3: the test treats any value other than 4 as a 3x3 matrix.
  int N;
  // Row by row, N * N values.
  std::vector<double> Entries;
  double Det;
  std::vector<double> Inverse;  // empty for a singular matrix
};

// A line holds N, the N * N entries, the determinant and then the inverse, if there is one. For N
// = 3 the entries are fields 1 to 9, the determinant is field 10 and the inverse starts at field
// 11. A file that cannot be opened yields an empty list, which the caller's size check catches.
std::vector<TExactCase> LoadCases() {
  std::ifstream in(VRK_TEST_DATA_DIR "/matrix_cases.csv");
  std::vector<TExactCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, ',')) fields.push_back(f);
    TExactCase c;
    c.N = std::stoi(fields[0]);
    std::size_t k = 1;
    for (int i = 0; i < c.N * c.N; ++i) c.Entries.push_back(std::stod(fields[k++]));
    c.Det = std::stod(fields[k++]);
    for (; k < fields.size(); ++k) {
      const auto slash = fields[k].find('/');
      // Inverse entries are written as numerator/denominator. The split relies on a slash being
      // present, so a whole number needs its denominator as well, as in 2/1.
      c.Inverse.push_back(std::stod(fields[k].substr(0, slash)) / std::stod(fields[k].substr(slash + 1)));
    }
    cases.push_back(c);
  }
  return cases;
}

TEST(Matrix, DeterminantsAndInversesMatchExactRationals) {
  const std::vector<TExactCase> cases = LoadCases();
  // Without this check an empty or truncated table would run few or no cases.
  ASSERT_EQ(cases.size(), 80u);
  int singular = 0;
  for (const TExactCase& c : cases) {
    if (c.N == 4) {
      TMatrix4d m;
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = c.Entries[i];
      EXPECT_EQ(Matrix4dDeterminant(m), c.Det);  // small integers: exact
      TMatrix4d inv = m;
      const bool ok = Matrix4dInvert(inv);
      EXPECT_EQ(ok, !c.Inverse.empty());
      if (!ok) {
        ++singular;
        EXPECT_TRUE(MatricesNear(inv, IdentityHmgMatrix, 0));
        continue;
      }
      // The bound is absolute near zero and relative for large entries: an expected 99 allows an
      // error of 1e-12.
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(inv[i / 4][i % 4], c.Inverse[i], 1e-14 * (1 + std::fabs(c.Inverse[i])));
    } else {
      TMatrix3d m;
      for (int i = 0; i < 9; ++i) m[i / 3][i % 3] = c.Entries[i];
      EXPECT_EQ(Matrix3dDeterminant(m), c.Det);
      EXPECT_EQ(Determinant3x3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]), c.Det);
      TMatrix3x3 inv;
      // Unlike Matrix4dInvert, this writes to a separate output and leaves m as the source. What
      // inv holds after a failure is not checked.
      const bool ok = TMath3D::InvertMatrix(m, inv);
      EXPECT_EQ(ok, !c.Inverse.empty());
      if (!ok) {
        ++singular;
        continue;
      }
      for (int i = 0; i < 9; ++i) EXPECT_NEAR(inv[i / 3][i % 3], c.Inverse[i], 1e-14 * (1 + std::fabs(c.Inverse[i])));
    }
  }
  // Makes sure the table really reaches the singular path.
  EXPECT_GE(singular, 2);
}

}  // namespace
}  // namespace vrk::geometry
