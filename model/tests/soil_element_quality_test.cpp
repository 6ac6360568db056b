// Shape-quality measures of the soil elements, against closed forms and
// against numpy.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "model/elements/quality_measures.h"
#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/tests/soil_element_fixture.h"
#include "test_support/numpy_check.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using test_support::RunNumpy;
using testing::TAffine;
using testing::TElementMesh;

// A triangle element with straight sides through these corners.
TSoilElem& AddTriangle(TElementMesh& mesh, const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
  TAffine map{};
  // The columns of M are the edges from a, so local (0, 0), (1, 0) and (0, 1) land on a, b and c.
  // The zero third column makes zeta irrelevant, and the Z row lets the triangle lie outside the
  // XY plane.
  map.M = {{{b.X - a.X, c.X - a.X, 0}, {b.Y - a.Y, c.Y - a.Y, 0}, {b.Z - a.Z, c.Z - a.Z, 0}}};
  map.B = a;
  // The count is read before the element is added, so the first element of a mesh gets id 1 and
  // ids stay unique when a test adds several.
  return mesh.AddMapped(6, mesh.Elements.Count() + 1, map);
}

// A straight tetrahedron with these corners in local order.
TSoilElem& AddTetra(TElementMesh& mesh, const std::array<TVrkPointRec, 4>& c) {
  TAffine map{};
  // Local corner 1 lies along zeta, 2 along xi and 3 along eta, hence dz comes from c[1]. The
  // corners (0,0,0), (0,0,1), (1,0,0), (0,1,0) therefore give the identity map. Pairing the edges
  // in plain index order would permute the nodes against the local axes.
  const TVrkPointRec dx = c[2] - c[0], dy = c[3] - c[0], dz = c[1] - c[0];
  map.M = {{{dx.X, dy.X, dz.X}, {dx.Y, dy.Y, dz.Y}, {dx.Z, dy.Z, dz.Z}}};
  map.B = c[0];
  return mesh.AddMapped(10, mesh.Elements.Count() + 1, map);
}

// Corners of a regular tetrahedron of edge 2 sqrt 2, in the local
// orientation.
std::array<TVrkPointRec, 4> RegularTetra() {
  // With c[0] as origin the edges are dx = (-2,0,-2), dy = (0,-2,-2) and dz = (-2,-2,0), whose
  // triple product is +16. The positive sign is what keeps IsInsideOut false; swapping two corners
  // flips it.
  return {TVrkPointRec{1, 1, 1}, TVrkPointRec{-1, -1, 1}, TVrkPointRec{-1, 1, -1}, TVrkPointRec{1, -1, -1}};
}

TEST(SoilElementQualityTest, Triangles) {
  struct TCase {
    const char* Name;
    TVrkPointRec A, B, C;
    // Expected scores. Length is the shortest side over the longest, Angle the smallest angle over
    // 60 degrees (45 / 60 = 0.75), and Q equals twice the inradius over the circumradius: 2 *
    // 0.2929 / 0.7071 = 0.8284 for the right isosceles case.
    double Length, Angle, Q;
  };
  const double h = std::sqrt(3.0) / 2;
  const TCase cases[] = {
      {"equilateral", {0, 0, 0}, {1, 0, 0}, {0.5, h, 0}, 1, 1, 1},
      {"right isosceles", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1 / std::sqrt(2.0), 0.75, 2 * std::sqrt(2.0) - 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TElementMesh mesh;
    TSoilElem& element = AddTriangle(mesh, c.A, c.B, c.C);
    EXPECT_NEAR(element.GetLengthQuality(false), c.Length, 1e-12);
    EXPECT_NEAR(element.GetAngleQuality(false), c.Angle, 1e-12);
    EXPECT_NEAR(element.GetQQuality(false), c.Q, 1e-12);
    // Measures a triangle does not have.
    EXPECT_EQ(element.GetAreaQuality(false), 1);
    EXPECT_EQ(element.GetVolumeQQuality(false), 1);
    EXPECT_EQ(element.GetQualitySICN(false), 1);
    EXPECT_FALSE(element.IsInsideOut());
    EXPECT_EQ(element.MaxCurve(), 0);
  }
  // The updated mesh: an equilateral triangle squashed to the right
  // isosceles one.
  TElementMesh mesh;
  TSoilElem& element = AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0.5, h, 0});
  // Only the third corner moves, and the mid-side nodes keep their places. The expected values are
  // those of the straight triangle through the updated corners, so these two measures must depend
  // on corners alone.
  element.Nodes()[2]->SetUpdatedCoord({0, 1, 0});
  EXPECT_NEAR(element.GetAngleQuality(true), 0.75, 1e-12);
  EXPECT_NEAR(element.GetQQuality(true), 2 * std::sqrt(2.0) - 2, 1e-12);
  // Setting an updated position must leave the undeformed measure as it was.
  EXPECT_NEAR(element.GetQQuality(false), 1, 1e-12);
}

TEST(SoilElementQualityTest, RegularTetrahedronScoresOne) {
  TElementMesh mesh;
  TSoilElem& element = AddTetra(mesh, RegularTetra());
  ASSERT_FALSE(element.IsInsideOut());
  EXPECT_NEAR(element.GetLengthQuality(false), 1, 1e-12);
  EXPECT_NEAR(element.GetAreaQuality(false), 1, 1e-12);
  EXPECT_NEAR(element.GetAngleQuality(false), 1, 1e-12);
  EXPECT_NEAR(element.GetQQuality(false), 1, 1e-12);
  EXPECT_NEAR(element.GetVolumeQQuality(false), 1, 1e-12);
  EXPECT_NEAR(element.MaxCurve(), 0, 1e-12);
}

TEST(SoilElementQualityTest, SkewedTetrahedronMeasures) {
  // The unit corner tetrahedron: edges 1, 1, 1, sqrt 2 (three times), faces
  // of area 1/2 (three) and sqrt 3 / 2, smallest angle 45 degrees.
  TElementMesh mesh;
  TSoilElem& element =
      AddTetra(mesh, {TVrkPointRec{0, 0, 0}, TVrkPointRec{0, 0, 1}, TVrkPointRec{1, 0, 0}, TVrkPointRec{0, 1, 0}});
  // Extremes over the whole element: shortest edge 1 against longest sqrt 2, then smallest face
  // 1/2 against largest sqrt 3 / 2.
  EXPECT_NEAR(element.GetLengthQuality(false), 1 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(element.GetAreaQuality(false), 1 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(element.GetAngleQuality(false), 0.75, 1e-12);
  // The worst face decides: the three right isosceles faces score 0.8284, while the equilateral
  // one scores 1.
  EXPECT_NEAR(element.GetQQuality(false), 2 * std::sqrt(2.0) - 2, 1e-12);
  // Inradius 1 / (3 + sqrt 3), circumradius sqrt 3 / 2.
  EXPECT_NEAR(element.GetVolumeQQuality(false), 3 / (3 + std::sqrt(3.0)) / (std::sqrt(3.0) / 2), 1e-12);
}

TEST(SoilElementQualityTest, UpdatedMeshUsesUpdatedCornersThroughout) {
  TElementMesh mesh;
  TSoilElem& element = AddTetra(mesh, RegularTetra());
  const std::array<TVrkPointRec, 4> moved = {TVrkPointRec{0, 0, 0}, TVrkPointRec{0, 0, 1}, TVrkPointRec{1, 0, 0},
                                             TVrkPointRec{0, 1, 0}};
  // Nodes 0 to 3 are the corners; the mid-edge nodes are left alone.
  for (int i = 0; i < 4; ++i) element.Nodes()[i]->SetUpdatedCoord(moved[i]);
  // The near-exact tolerance demands that both radii come from the updated corners. Mixing in an
  // undeformed corner would give another ratio.
  EXPECT_NEAR(element.GetVolumeQQuality(true), TetraRadiusRatio(moved[0], moved[1], moved[2], moved[3]), 1e-15);
  EXPECT_NEAR(element.GetLengthQuality(true), 1 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(element.GetVolumeQQuality(false), 1, 1e-12);
}

TEST(SoilElementQualityTest, FlatTetrahedronHasRadiusRatioZero) {
  // All corners in one plane: volume 0 and a singular circumcentre system.
  const TVrkPointRec p0{0, 0, 0}, p1{1, 0, 0}, p2{0, 1, 0}, p3{1, 1, 0};
  // -1 marks a circumradius that cannot be computed. The ratio must turn this into 0 and not
  // divide by it.
  EXPECT_EQ(TetraCircumradius(p0, p1, p2, p3), -1);
  EXPECT_EQ(TetraRadiusRatio(p0, p1, p2, p3), 0);
  TElementMesh mesh;
  TSoilElem& element = AddTetra(mesh, {p0, p1, p2, p3});
  EXPECT_EQ(element.GetVolumeQQuality(false), 0);
}

TEST(SoilElementQualityTest, GaussJordanSolvesWithPivoting) {
  // Column-major 3 x 4: a zero leading entry needs a row swap.
  std::vector<double> m = {0, 2, 1, 1, 1, 0, 2, 0, 1, 5, 4, 3};
  ASSERT_TRUE(SolveGaussJordan(m, 3, 1));
  // The solution replaces the right-hand side in place, in the fourth column, entries 9 to 11.
  // Here it is x = 1.25, y = 1.5, z = 1.75. The original coefficients are written out below
  // because m has been overwritten.
  const double x = m[9], y = m[10], z = m[11];
  EXPECT_NEAR(0 * x + 1 * y + 2 * z, 5, 1e-12);
  EXPECT_NEAR(2 * x + 1 * y + 0 * z, 4, 1e-12);
  EXPECT_NEAR(1 * x + 0 * y + 1 * z, 3, 1e-12);
  // The second column is twice the first, so after the first elimination no pivot remains for it.
  std::vector<double> singular = {1, 2, 3, 2, 4, 6, 0, 1, 1, 1, 1, 1};
  EXPECT_FALSE(SolveGaussJordan(singular, 3, 1));
}

TEST(SoilElementQualityTest, RadiusRatioMatchesNumpy) {
  std::mt19937 random(122);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::vector<std::array<TVrkPointRec, 4>> tetras;
  for (int i = 0; i < 40; ++i) {
    auto c = RegularTetra();
    for (auto& p : c) p = p + TVrkPointRec{jitter(random), jitter(random), jitter(random)};
    tetras.push_back(c);
  }
  std::ostringstream script;
  // Seventeen significant digits let each double survive the trip through text, so both sides work
  // on identical corners.
  script.precision(17);
  script << "tets = [";
  for (const auto& c : tetras) {
    script << '[';
    for (const auto& p : c) script << '[' << p.X << ',' << p.Y << ',' << p.Z << "],";
    script << "],";
  }
  // The script takes the inradius as 3 * volume / area. The circumcentre follows from equal
  // distances to p[0] and the other corners, which gives 2 a . (centre - p[0]) = |a|^2 for each
  // edge a.
  script << "]\n"
            "for t in tets:\n"
            "    p = np.array(t)\n"
            "    a = p[1:] - p[0]\n"
            "    volume = abs(np.linalg.det(a)) / 6\n"
            "    faces = [(0, 1, 2), (0, 1, 3), (0, 2, 3), (1, 2, 3)]\n"
            "    area = sum(np.linalg.norm(np.cross(p[j] - p[i], p[k] - p[i])) / 2 for i, j, k in faces)\n"
            "    inradius = 3 * volume / area\n"
            "    centre = p[0] + np.linalg.solve(2 * a, (a * a).sum(axis=1))\n"
            "    print(repr(3 * inradius / np.linalg.norm(centre - p[0])))\n";
  const auto expected = RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  // One number is printed per tetrahedron, and the sizes must match before the results are
  // indexed.
  ASSERT_EQ(expected->size(), tetras.size());
  TElementMesh mesh;
  for (std::size_t i = 0; i < tetras.size(); ++i) {
    TSoilElem& element = AddTetra(mesh, tetras[i]);
    EXPECT_NEAR(element.GetVolumeQQuality(false), (*expected)[i], 1e-10) << i;
    // Guards the sample itself: the jittered shapes must stay well away from flat, where the
    // comparison would be ill-conditioned.
    EXPECT_GT((*expected)[i], 0.3) << i;
  }
}

TEST(SoilElementQualityTest, CurvedInsideOutTetrahedron) {
  TElementMesh mesh;
  TSoilElem& element = AddTetra(mesh, RegularTetra());
  // Straight, even when turned inside out, it is never tested and keeps its
  // measures.
  TElementMesh invertedMesh;
  auto inverted = RegularTetra();
  // Exchanging the xi and eta corners reverses the orientation but keeps all edge lengths and the
  // volume's magnitude.
  std::swap(inverted[2], inverted[3]);
  TSoilElem& straightInverted = AddTetra(invertedMesh, inverted);
  EXPECT_TRUE(straightInverted.IsInsideOut());
  EXPECT_NEAR(straightInverted.GetLengthQuality(false), 1, 1e-12);
  EXPECT_NEAR(straightInverted.GetVolumeQQuality(false), 1, 1e-12);

  // A mid-edge node pulled far through the element folds it.
  TNode& middle = *element.Nodes()[4];
  // Reflects node 4, the middle of edge 0-1, through the middle of the opposite edge 2-3: (0,0,1)
  // goes to (0,0,-3), beyond that edge at (0,0,-1).
  const TVrkPointRec far = element.Nodes()[2]->Coord() + element.Nodes()[3]->Coord() - middle.Coord();
  middle.SetCoord(far);
  element.CalculateDet();
  ASSERT_TRUE(element.IsCurved());
  ASSERT_TRUE(element.IsInsideOut());
  for (bool updated : {false, true}) {
    EXPECT_EQ(element.GetLengthQuality(updated), 0);
    EXPECT_EQ(element.GetAreaQuality(updated), 0);
    EXPECT_EQ(element.GetAngleQuality(updated), 0);
    EXPECT_EQ(element.GetQQuality(updated), 0);
    EXPECT_EQ(element.GetVolumeQQuality(updated), 0);
    // An inside-out curved element scores -1 here, unlike the 0 of the other measures.
    EXPECT_EQ(element.GetQualitySICN(updated), -1);
  }
  EXPECT_GT(element.MaxCurve(), 0);
}

TEST(SoilElementQualityTest, QualityHelpers) {
  EXPECT_NEAR(TriangleQ(1, 1, 1), 1, 1e-15);
  // Sides 1, 1, 2 are collinear, the limit of the triangle inequality, and score exactly 0. A zero
  // side, as in the next check, gives a non-finite result that callers must expect.
  EXPECT_EQ(TriangleQ(1, 1, 2), 0);
  EXPECT_FALSE(std::isfinite(TriangleQ(0, 1, 1)));
  const double values[] = {3, 1, 4, 1, 5};
  EXPECT_DOUBLE_EQ(MinOverMax(values), 0.2);
  const double huge[] = {1e300, 1};
  // The first value is clamped to 1e100 before it starts the range.
  EXPECT_DOUBLE_EQ(MinOverMax(huge), 1e-100);
  // The second argument is the middle node. Between the ends it gives no bend; in the next check
  // it lies at 2, past the end at 1, so the edge doubles back.
  EXPECT_DOUBLE_EQ(EdgeBend({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0);
  EXPECT_DOUBLE_EQ(EdgeBend({0, 0, 0}, {2, 0, 0}, {1, 0, 0}), 2);
}

}  // namespace
}  // namespace vrk::model
