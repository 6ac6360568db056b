/*
 * Checks shape functions, local derivatives, stress-point tables, extrapolation matrices and
 * Jacobians of the 6- and 15-node triangles and the 10-node tetrahedron. Many tests loop over
 * kElements, build a local point with Abc or RandomPoint and test identities of interpolating
 * functions, such as values that sum to one. Other reference values come from short numpy scripts,
 * whose printed order has to equal the order in which the C++ loops consume them. The Jacobian
 * tests combine node coordinates with the derivatives and compare volumes and gradients. Random
 * inputs use fixed seeds.
 */
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cmath>
#include <random>
#include <sstream>

#include "model/mesh/shape_data.h"
#include "model/mesh/shape_functions.h"
#include "model/model_errors.h"
#include "runtime/errors.h"
#include "test_support/numpy_check.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using test_support::RunNumpy;

// nodes counts the entries an element really uses, while the arrays returned for it have
// kMaxShapeNodes entries. triangle tells that the third local coordinate depends on the first two.
struct TElementCase {
  TSoilElemType type;
  int nodes;
  bool triangle;
};

constexpr TElementCase kElements[] = {
    {set2DTriangle6Nodes, 6, true}, {set2DTriangle15Nodes, 15, true}, {set3DTetra10Nodes, 10, false}};

// The local coordinates (a, b, c) of the formulas for a shape-data location.
TVrkPointRec Abc(const TElementCase& e, const TVrkPointRec& location) {
  // A triangle is located by xi and eta; the third argument is what remains to one, so (0.2, 0.3)
  // becomes (0.2, 0.3, 0.5). The three tetrahedron coordinates are independent and pass through.
  return e.triangle ? TVrkPointRec{location.X, location.Y, 1 - location.X - location.Y} : location;
}

std::unique_ptr<TShapeData> ShapeOf(TSoilElemType type) {
  if (type == set2DTriangle6Nodes) return std::make_unique<TShapeData2DDeformed6Nodes>();
  if (type == set2DTriangle15Nodes) return std::make_unique<TShapeData2DDeformed15Nodes>();
  // Any type other than the two triangles ends here, so a further element in kElements needs its
  // own branch or it would be tested against tetrahedron locations.
  return std::make_unique<TShapeDataTetra>();
}

// A random local point inside the element.
TVrkPointRec RandomPoint(const TElementCase& e, std::mt19937& random) {
  std::uniform_real_distribution<double> u(0.05, 0.9);
  // Draws again until the point lies inside: a = 0.6, b = 0.5 sums to 1.1 and is rejected, a =
  // 0.2, b = 0.3 gives the triangle point (0.2, 0.3, 0.5). The limit 0.95 also keeps the dependent
  // coordinate above 0.05, so steps of 1e-6 around the point stay inside the element.
  for (;;) {
    const double a = u(random), b = u(random), c = e.triangle ? 0 : u(random);
    if (a + b + c < 0.95) return e.triangle ? TVrkPointRec{a, b, 1 - a - b} : TVrkPointRec{a, b, c};
  }
}

TEST(ShapeFunctionsTest, KroneckerDeltaAtTheNodes) {
  for (const TElementCase& e : kElements) {
    const auto shape = ShapeOf(e.type);
    for (int j = 0; j < e.nodes; ++j) {
      const TVrkPointRec p = Abc(e, shape->GetShapeLocations(j));
      const TShapeArray n = CalculateShapeFunctions(e.type, p.X, p.Y, p.Z);
      // Runs over the whole array, so the entries past e.nodes must be zero too: i never equals j
      // there.
      for (int i = 0; i < kMaxShapeNodes; ++i)
        EXPECT_NEAR(n[i], i == j ? 1.0 : 0.0, 1e-14) << e.type << " N" << i + 1 << " at node " << j + 1;
    }
  }
}

TEST(ShapeFunctionsTest, PartitionOfUnityAndDerivativesSumToZero) {
  std::mt19937 random(14);
  for (const TElementCase& e : kElements)
    for (int trial = 0; trial < 50; ++trial) {
      const TVrkPointRec p = RandomPoint(e, random);
      const TShapeArray n = CalculateShapeFunctions(e.type, p.X, p.Y, p.Z);
      const TShapeDerivativeArray d = CalculateShapeFunctionDerivatives(e.type, p.X, p.Y, p.Z);
      double sum = 0, dsum[3] = {0, 0, 0};
      for (int i = 0; i < kMaxShapeNodes; ++i) {
        sum += n[i];
        for (int k = 0; k < 3; ++k) dsum[k] += d[i][k];
      }
      EXPECT_NEAR(sum, 1, 1e-13) << e.type;
      for (double s : dsum) EXPECT_NEAR(s, 0, 1e-12) << e.type;
    }
}

TEST(ShapeFunctionsTest, DerivativesMatchCentralDifferences) {
  std::mt19937 random(41);
  // With this step the truncation error is of order h squared, 1e-12, and rounding adds about
  // 1e-16 / 1e-6 = 1e-10; both stay well below the tolerance of 1e-6. A much smaller step would
  // let rounding take over.
  const double h = 1e-6;
  for (const TElementCase& e : kElements)
    for (int trial = 0; trial < 20; ++trial) {
      const TVrkPointRec p = RandomPoint(e, random);
      const TShapeDerivativeArray d = CalculateShapeFunctionDerivatives(e.type, p.X, p.Y, p.Z);
      for (int k = 0; k < (e.triangle ? 2 : 3); ++k) {
        // A triangle's third coordinate follows xi and eta.
        TVrkPointRec plus = p, minus = p;
        plus.SetCoordinate(k, p.GetCoordinate(k) + h);
        minus.SetCoordinate(k, p.GetCoordinate(k) - h);
        // Moving xi by h has to move the dependent coordinate by -h, from 0.5 to 0.499999 for
        // instance, because the analytic derivatives are total derivatives along xi and eta.
        // Otherwise the 6-node corner function c(2c - 1) would show no slope.
        if (e.triangle) {
          plus.Z = 1 - plus.X - plus.Y;
          minus.Z = 1 - minus.X - minus.Y;
        }
        const TShapeArray np = CalculateShapeFunctions(e.type, plus.X, plus.Y, plus.Z);
        const TShapeArray nm = CalculateShapeFunctions(e.type, minus.X, minus.Y, minus.Z);
        for (int i = 0; i < e.nodes; ++i)
          EXPECT_NEAR(d[i][k], (np[i] - nm[i]) / (2 * h), 1e-6) << e.type << " N" << i + 1 << " d" << k;
      }
      if (e.triangle) {
        for (int i = 0; i < kMaxShapeNodes; ++i) EXPECT_EQ(d[i][2], 0);
      }
    }
}

TEST(ShapeFunctionsTest, NamedValues) {
  TShapeArray n = CalculateShapeFunctions(set2DTriangle6Nodes, 1, 0, 0);
  EXPECT_EQ(n[1], 1);
  n = CalculateShapeFunctions(set2DTriangle6Nodes, 0, 0, 1);
  EXPECT_EQ(n[0], 1);
  n = CalculateShapeFunctions(set3DTetra10Nodes, 0.25, 0.25, 0.25);
  // At the centroid the four barycentric coordinates are 0.25. A corner gives L(2L - 1) = 0.25 *
  // (-0.5) = -0.125 and a middle node 4 * 0.25 * 0.25 = 0.25; together 4 * (-0.125) + 6 * 0.25 =
  // 1.
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(n[i], -0.125);
  for (int i = 4; i < 10; ++i) EXPECT_DOUBLE_EQ(n[i], 0.25);
  n = MakeShapeArray3(0.2, 0.3, 0.5);
  EXPECT_EQ(n[0], 0.5);
  EXPECT_EQ(n[1], 0.2);
  EXPECT_EQ(n[2], 0.3);
  EXPECT_EQ(n[3], 0);
}

TEST(ShapeFunctionsTest, WedgeIsInterpolating) {
  // Corners (a, b, c) of the wedge nodes in their order.
  const TVrkPointRec nodes[15] = {{0, 0, -1}, {1, 0, -1},   {0, 1, -1},     {0, 0, 1},     {1, 0, 1},
                                  {0, 1, 1},  {0.5, 0, -1}, {0.5, 0.5, -1}, {0, 0.5, -1},  {0, 0, 0},
                                  {1, 0, 0},  {0, 1, 0},    {0.5, 0, 1},    {0.5, 0.5, 1}, {0, 0.5, 1}};
  // The third coordinate runs from -1 to 1: entries 0 to 2 and 6 to 8 form the lower face, 9 to 11
  // the half height, 3 to 5 and 12 to 14 the upper face.
  for (int j = 0; j < 15; ++j) {
    const TShapeArray n = CalculatePrism15ShapeFunctions(nodes[j].X, nodes[j].Y, nodes[j].Z);
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(n[i], i == j ? 1 : 0, 1e-14) << i << " at " << j;
  }
  const TShapeArray n = CalculatePrism15ShapeFunctions(0.2, 0.3, 0.4);
  double sum = 0;
  for (double v : n) sum += v;
  EXPECT_NEAR(sum, 1, 1e-14);
}

TEST(ShapeFunctionsTest, StressPointPositions) {
  // alpha is about 0.1382 and beta about 0.5854. A stress point has one barycentric coordinate
  // beta and three alpha, hence the check 3 * alpha + beta = 1.
  const double alpha = (5 - std::sqrt(5.0)) / 20, beta = (5 + 3 * std::sqrt(5.0)) / 20;
  const auto tetra = StressPointPositions(set3DTetra10Nodes);
  ASSERT_EQ(tetra.size(), 4u);
  EXPECT_NEAR(tetra[0].X, alpha, 1e-15);
  EXPECT_NEAR(tetra[1].Z, beta, 1e-15);
  EXPECT_NEAR(tetra[2].X, beta, 1e-15);
  EXPECT_NEAR(tetra[3].Y, beta, 1e-15);
  EXPECT_NEAR(3 * alpha + beta, 1, 1e-15);
  EXPECT_EQ(StressPointCount(set2DTriangle6Nodes), 3);
  EXPECT_EQ(StressPointCount(set2DTriangle15Nodes), 12);
  // Triangle positions already carry the dependent third coordinate, so they can go straight into
  // CalculateShapeFunctions without Abc.
  for (TSoilElemType type : {set2DTriangle6Nodes, set2DTriangle15Nodes})
    for (const TVrkPointRec& p : StressPointPositions(type)) EXPECT_NEAR(p.X + p.Y + p.Z, 1, 2e-15);
}

TEST(ShapeFunctionsTest, TablesHoldTheStressPointValues) {
  for (const TElementCase& e : kElements) {
    const TVrkShapeFunctions& tables = TVrkShapeFunctions::Of(e.type);
    EXPECT_EQ(tables.ElemType(), e.type);
    const auto positions = StressPointPositions(e.type);
    // Table rows count from 1, positions from 0. The 6-node triangle has three stress points, so
    // its rows 1 to 3 hold values and row 4 onwards must add up to zero.
    for (int k = 1; k <= kMaxStressPoints; ++k) {
      const TShapeArray& row = tables.GetStressPointShapeFunction(k);
      double sum = 0;
      for (double v : row) sum += v;
      if (k <= static_cast<int>(positions.size())) {
        EXPECT_NEAR(sum, 1, 1e-14) << e.type << " " << k;
        const TVrkPointRec& p = positions[k - 1];
        // Exact equality demands that the table holds what the same function returns for the same
        // coordinates; a rearranged formula could differ in the last bit.
        EXPECT_EQ(row, CalculateShapeFunctions(e.type, p.X, p.Y, p.Z));
        EXPECT_EQ(tables.GetStressPointDerivativeShapeFunction(k),
                  CalculateShapeFunctionDerivatives(e.type, p.X, p.Y, p.Z));
      } else {
        EXPECT_EQ(sum, 0);
      }
    }
    EXPECT_THROW(tables.GetStressPointShapeFunction(0), runtime::EIndexOutOfBounds);
    EXPECT_THROW(tables.GetStressPointDerivativeShapeFunction(13), runtime::EIndexOutOfBounds);
  }
}

TEST(ShapeFunctionsTest, UnsupportedElementTypes) {
  for (TSoilElemType type : {set3DTetra4Nodes, set2DTriangle3Nodes}) {
    const std::string message = "Fatal error: unexpected element type: " + std::to_string(static_cast<int>(type));
    try {
      CreateExtrapolationMatrix(type);
      FAIL();
    } catch (const EModelError& error) {
      EXPECT_EQ(error.what(), message);
    }
    EXPECT_THROW(CalculateShapeFunctions(type, 0, 0, 0), EModelError);
    EXPECT_THROW(CalculateShapeFunctionDerivatives(type, 0, 0, 0), EModelError);
    EXPECT_THROW(TVrkShapeFunctions{type}, EModelError);
  }
}

// ---- extrapolation ----

TEST(ExtrapolationTest, LinearRowsAreBarycentricInTheStressPointSimplex) {
  // numpy: the node's barycentric coordinates with respect to the stress
  // points, from the exact stress-point positions.
  const auto expected = RunNumpy(R"(
s5 = np.sqrt(5.0)
al, be = (5 - s5) / 20, (5 + 3 * s5) / 20
out = []
sp = np.array([[1/6, 2/3], [1/6, 1/6], [2/3, 1/6]])
for a, b in [(0, 0), (1, 0), (0, 1), (0.5, 0), (0.5, 0.5), (0, 0.5)]:
    out += list(np.linalg.solve(np.vstack([np.ones(3), sp.T]), [1, a, b]))
sp = np.array([[al, al, al], [al, al, be], [be, al, al], [al, be, al]])
for a, b, c in [(0,0,0), (0,0,1), (1,0,0), (0,1,0), (0,0,0.5), (0.5,0,0.5), (0.5,0,0), (0,0.5,0), (0,0.5,0.5), (0.5,0.5,0)]:
    out += list(np.linalg.solve(np.vstack([np.ones(4), sp.T]), [1, a, b, c]))
print(*[repr(float(v)) for v in out])
)");
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(expected->size(), 6u * 3 + 10u * 4);
  // One index runs through both matrices, so after 6 * 3 triangle weights tetra[0][0] is compared
  // with value 18. The loops must keep the script's order of elements, nodes and stress points.
  std::size_t at = 0;
  const TExtrapolationMatrix six = CreateExtrapolationMatrix(set2DTriangle6Nodes);
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(six[r][k], (*expected)[at++], 1e-13) << r << " " << k;
  const TExtrapolationMatrix tetra = CreateExtrapolationMatrix(set3DTetra10Nodes);
  for (int r = 0; r < 10; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(tetra[r][k], (*expected)[at++], 1e-13) << r << " " << k;
  // For the node at L = 1 its own weight is (1 - alpha) / (beta - alpha) = 0.8618 / 0.4472 =
  // 1.9271, and the other three are -alpha / (beta - alpha) = -0.3090; they add up to one.
  EXPECT_NEAR(tetra[0][0], 1.9270509831248424, 1e-15);
  EXPECT_NEAR(tetra[0][1], -0.30901699437494745, 1e-15);
}

TEST(ExtrapolationTest, LinearFieldsComeOutExact) {
  for (TSoilElemType type : {set2DTriangle6Nodes, set3DTetra10Nodes}) {
    const bool triangle = type != set3DTetra10Nodes;
    const auto field = [](const TVrkPointRec& p) { return 2 + 3 * p.X - p.Y + 0.5 * p.Z; };
    const auto positions = StressPointPositions(type);
    const auto shape = ShapeOf(type);
    const TExtrapolationMatrix m = CreateExtrapolationMatrix(type);
    for (int node = 0; node < ShapeNodeCount(type); ++node) {
      double value = 0;
      for (std::size_t k = 0; k < positions.size(); ++k) {
        // The field over (xi, eta, zeta); a triangle's third value is not one.
        TVrkPointRec p = positions[k];
        if (triangle) p.Z = 0;
        // A matrix row holds the weights of the stress-point values for one node, so the sum is
        // the extrapolated value there.
        value += m[node][k] * field(p);
      }
      EXPECT_NEAR(value, field(shape->GetShapeLocations(node)), 1e-12) << type << " node " << node;
    }
  }
}

TEST(ExtrapolationTest, FifteenNodeConstantsAndRowSums) {
  const TExtrapolationMatrix m = CreateExtrapolationMatrix(set2DTriangle15Nodes);
  EXPECT_NEAR(m[0][1], 72.0 / 47, 1e-15);
  EXPECT_NEAR(m[0][7], -25.0 / 94, 1e-15);
  EXPECT_NEAR(m[3][8], 469.0 / 738, 1e-15);
  EXPECT_NEAR(m[3][4], -50.0 / 369, 1e-15);
  EXPECT_NEAR(m[6][1], 329.0 / 690, 1e-15);
  EXPECT_NEAR(m[6][8], 86.0 / 115, 1e-15);
  EXPECT_NEAR(m[6][7], -31.0 / 138, 1e-15);
  // Node 13 takes the value of the fifth stress point with weight one, and node 15 that of the
  // fourth.
  EXPECT_EQ(m[12][4], 1);
  EXPECT_EQ(m[14][3], 1);
  for (const TElementCase& e : kElements) {
    const TExtrapolationMatrix matrix = CreateExtrapolationMatrix(e.type);
    // A row sum of one carries a constant field to the node unchanged. Rows past the element's
    // nodes exist as well and sum to zero, for instance from row 6 on for the 6-node triangle.
    for (int r = 0; r < kExtrapolationRows; ++r) {
      double sum = 0;
      for (double v : matrix[r]) sum += v;
      EXPECT_NEAR(sum, r < e.nodes ? 1 : 0, 1e-14) << e.type << " row " << r;
    }
  }
}

// ---- Jacobian and global derivatives ----

struct TShapeTetra {
  double x[10], y[10], z[10];
};

// A straight 10-node tetrahedron: the middle nodes halfway between corners
// (node order of the shape functions: 1 at L = 1, 2 at c = 1, 3 at a = 1,
// 4 at b = 1).
TShapeTetra StraightTetra(const TVrkPointRec corners[4]) {
  // Row m names the corners on both sides of node 4 + m, counted from 0. The order is that of the
  // tetrahedron shape functions; another order would bend the element even though its corners are
  // right.
  const int middles[6][2] = {{0, 1}, {2, 1}, {2, 0}, {3, 0}, {3, 1}, {2, 3}};
  TShapeTetra t;
  for (int i = 0; i < 4; ++i) {
    t.x[i] = corners[i].X;
    t.y[i] = corners[i].Y;
    t.z[i] = corners[i].Z;
  }
  for (int m = 0; m < 6; ++m) {
    const TVrkPointRec p = TVrkPointRec::Average(corners[middles[m][0]], corners[middles[m][1]]);
    t.x[4 + m] = p.X;
    t.y[4 + m] = p.Y;
    t.z[4 + m] = p.Z;
  }
  return t;
}

TEST(JacobianTest, StraightTetrahedronDeterminantIsSixTimesSignedVolume) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(-10, 10);
  std::vector<TVrkPointRec> corners(4 * 5);
  std::ostringstream script;
  // Seventeen digits let numpy read back exactly the same doubles.
  script.precision(17);
  script << "c = np.array([";
  for (TVrkPointRec& p : corners) {
    p = {u(random), u(random), u(random)};
    script << p.X << ',' << p.Y << ',' << p.Z << ',';
  }
  script << "]).reshape(-1, 4, 3)\n"
            "print(*[repr(float(np.linalg.det(np.array([t[1]-t[0], t[2]-t[0], t[3]-t[0]])))) for t in c])\n";
  const auto volumes = RunNumpy(script.str());
  if (!volumes) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(volumes->size(), 5u);
  for (int e = 0; e < 5; ++e) {
    const TShapeTetra t = StraightTetra(&corners[4 * e]);
    // The Jacobian of a straight element is the same everywhere, so one arbitrary point is enough.
    const TShapeDerivativeArray d = CalculateShapeFunctionDerivatives(set3DTetra10Nodes, 0.2, 0.1, 0.3);
    // Local directions a, b, c lead to corners 2, 3 and 1. That is an even permutation of 1, 2, 3,
    // so the sign agrees with the numpy determinant of the edges in plain order.
    const double det = CalculateJacobianDeterminant(10, d, t.x, t.y, t.z);
    EXPECT_NEAR(det, (*volumes)[e], 1e-9 * std::fabs((*volumes)[e])) << e;
    // Two corners swapped: the element is inside out.
    TVrkPointRec swapped[4] = {corners[4 * e], corners[4 * e + 2], corners[4 * e + 1], corners[4 * e + 3]};
    const TShapeTetra s = StraightTetra(swapped);
    EXPECT_NEAR(CalculateJacobianDeterminant(10, d, s.x, s.y, s.z), -(*volumes)[e], 1e-9 * std::fabs((*volumes)[e]));
  }
}

TEST(JacobianTest, GlobalDerivativesOfALinearFieldGiveItsGradient) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  const double g[3] = {1.5, -2, 0.25};
  const auto field = [&](double x, double y, double z) { return 4 + g[0] * x + g[1] * y + g[2] * z; };
  for (const TElementCase& e : kElements) {
    // The reference element mapped by a fixed affine map and bent a little
    // at every node: isoparametric elements reproduce linear fields exactly.
    const auto shape = ShapeOf(e.type);
    const int count = e.triangle ? e.nodes : 10;
    std::vector<double> x(count), y(count), z(count);
    for (int i = 0; i < count; ++i) {
      const TVrkPointRec p = shape->GetShapeLocations(i);
      // In xi and eta the map has the determinant 3 * 2 - 1 * (-1) = 7, so the element is far from
      // flat before each node is shifted by at most 0.1 per coordinate.
      x[i] = 3 * p.X + p.Y + 0.5 * p.Z + 10 + u(random);
      y[i] = -p.X + 2 * p.Y + 0.2 * p.Z + u(random);
      z[i] = e.triangle ? 0 : 0.3 * p.X + 0.1 * p.Y + 2.5 * p.Z + u(random);
    }
    for (int k = 1; k <= StressPointCount(e.type); ++k) {
      const TVrkShapeFunctions& tables = TVrkShapeFunctions::Of(e.type);
      TGlobalShapeDerivatives result;
      // The 0 here and the 1 in the axisymmetric test choose the third row: zeros here, shape
      // function over radius there. The tetrahedron goes through the other function, which takes
      // no shape function values.
      const bool regular = e.triangle ? CalculateGlobalShapeDerivativesFromArrays(
                                            result, 0, count, tables.GetStressPointShapeFunction(k),
                                            tables.GetStressPointDerivativeShapeFunction(k), x, y, z)
                                      : CalculateGlobalShapeDerivatives(
                                            result, count, tables.GetStressPointDerivativeShapeFunction(k), x, y, z);
      ASSERT_TRUE(regular);
      for (int h = 0; h < (e.triangle ? 2 : 3); ++h) {
        double gradient = 0;
        for (int i = 0; i < count; ++i) gradient += result[h][i] * field(x[i], y[i], z[i]);
        EXPECT_NEAR(gradient, g[h], 1e-11) << e.type << " direction " << h;
      }
      if (e.triangle) {
        for (int i = 0; i < count; ++i) EXPECT_EQ(result[2][i], 0);
      }
    }
  }
}

TEST(JacobianTest, AxisymmetricRowIsShapeOverRadius) {
  const TShapeData2DDeformed6Nodes shape;
  std::vector<double> x(6), y(6), z(6, 0);
  for (int i = 0; i < 6; ++i) {
    x[i] = 2 + shape.GetShapeLocations(i).X;
    y[i] = shape.GetShapeLocations(i).Y;
  }
  const TVrkShapeFunctions& tables = TVrkShapeFunctions::Of(set2DTriangle6Nodes);
  const TShapeArray& n = tables.GetStressPointShapeFunction(2);
  double r = 0;
  // The radius is interpolated from the nodes; the second stress point has xi = 1/6 and x is 2 +
  // xi, which gives r = 2.1667.
  for (int i = 0; i < 6; ++i) r += n[i] * x[i];
  TGlobalShapeDerivatives result;
  ASSERT_TRUE(CalculateGlobalShapeDerivativesFromArrays(result, 1, 6, n,
                                                        tables.GetStressPointDerivativeShapeFunction(2), x, y, z));
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(result[2][i], n[i] / r);
  // On the axis the radius is floored at 1e-10.
  std::vector<double> zero(6, 0);
  // With x zero at the six nodes the element is also flat in its plane, so the return value is not
  // looked at; the third row must still be filled.
  CalculateGlobalShapeDerivativesFromArrays(result, 1, 6, n, tables.GetStressPointDerivativeShapeFunction(2), zero, y,
                                            z);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(result[2][i], n[i] / 1e-10);
}

TEST(JacobianTest, FlatElementsGiveNaNAndReportIt) {
  // A tetrahedron whose corners lie in one plane, at two very different sizes.
  for (double size : {1e-6, 1.0, 1e6}) {
    // The determinant grows with the cube of the size: this flat element reaches 1e-14 * 1e18 =
    // 1e4 at size 1e6, while the sound one below has only 1e-18 at size 1e-6. A fixed threshold
    // would confuse them, so flatness has to be judged relative to the size.
    const TVrkPointRec corners[4] = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {size, size, 1e-14 * size}};
    const TShapeTetra t = StraightTetra(corners);
    const TShapeDerivativeArray d = CalculateShapeFunctionDerivatives(set3DTetra10Nodes, 0.2, 0.2, 0.2);
    TGlobalShapeDerivatives result;
    EXPECT_FALSE(CalculateGlobalShapeDerivatives(result, 10, d, t.x, t.y, t.z)) << size;
    // The refusal also overwrites the result, so a caller who ignores the return value gets NaN
    // instead of leftover numbers.
    for (int h = 0; h < 3; ++h)
      for (int i = 0; i < 10; ++i) EXPECT_TRUE(std::isnan(result[h][i])) << size;
    // A small but sound element is not flat.
    const TVrkPointRec sound[4] = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}};
    const TShapeTetra s = StraightTetra(sound);
    EXPECT_TRUE(CalculateGlobalShapeDerivatives(result, 10, d, s.x, s.y, s.z)) << size;
  }
  // A triangle collapsed onto a line.
  std::vector<double> x = {0, 1, 2, 0.5, 1.5, 1}, y(6, 0), z(6, 0);
  const TVrkShapeFunctions& tables = TVrkShapeFunctions::Of(set2DTriangle6Nodes);
  TGlobalShapeDerivatives result;
  EXPECT_FALSE(CalculateGlobalShapeDerivativesFromArrays(result, 0, 6, tables.GetStressPointShapeFunction(1),
                                                         tables.GetStressPointDerivativeShapeFunction(1), x, y, z));
  EXPECT_TRUE(std::isnan(result[0][0]));
  EXPECT_TRUE(std::isnan(result[1][5]));
}

TEST(JacobianTest, TooFewCoordinatesRaise) {
  const TShapeDerivativeArray d = CalculateShapeFunctionDerivatives(set3DTetra10Nodes, 0.2, 0.2, 0.2);
  std::vector<double> short3(3), full(10);
  // Reading ten nodes from three values would run past the end, so the call must raise; the same
  // holds for sixteen nodes and ten values.
  EXPECT_THROW(CalculateJacobianDeterminant(10, d, short3, full, full), EModelError);
  EXPECT_THROW(CalculateJacobianDeterminant(16, d, full, full, full), EModelError);
}

}  // namespace
}  // namespace vrk::model
