// The 15-node wedge: its shape-function derivatives, stress points and
// extrapolation, its volume, point location, sides and the cut scheme's
// node numbers of collapsed elements.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"
#include "model/tests/wedge_fixture.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

// A straight wedge: a skewed triangle (0,0), (3,0.5), (1,2) at z from 1 to
// 3.5, top shifted sideways, so x, y and z all depend on c.
TVrkPointRec WedgeMapPoint(const TVrkPointRec& local) {
  // The map is affine, so its Jacobian is constant: (3 * 2 - 1 * 0.5) * 1.25 = 6.875. The local
  // wedge has volume 0.5 * 2 = 1, so 6.875 is also the true volume that a later test expects.
  const double a = local.X, b = local.Y, c = local.Z;
  const double x = 3 * a + 1 * b, y = 0.5 * a + 2 * b;
  return {x + 0.2 * c, y - 0.1 * c, 2.25 + 1.25 * c};
}

using test_wedges::TWedgeFixture;

// Constant, linear, square and product terms are all present, so shape functions that reproduce
// just linear fields would fail the interpolation check.
double QuadraticField(const TVrkPointRec& p) {
  return 1.5 - 0.7 * p.X + 0.4 * p.Y + 0.9 * p.Z + 0.3 * p.X * p.X - 0.2 * p.X * p.Y + 0.15 * p.Y * p.Z +
         0.05 * p.Z * p.Z;
}

TEST(WedgeElementTest, DerivativesMatchCentralDifferences) {
  // With this step the truncation error is of order h * h = 1e-12 and the rounding error about
  // 1e-16 / 1e-6 = 1e-10, both well below the tolerance of 1e-8. A much smaller step would let
  // rounding dominate.
  const double h = 1e-6;
  // The last point is a corner, so some steps from it leave the wedge. The comparison needs the
  // functions to continue there as the same polynomials, without clamping.
  for (const TVrkPointRec& p : {TVrkPointRec{0.2, 0.3, 0.4}, TVrkPointRec{0.6, 0.1, -0.8}, TVrkPointRec{0, 0, 1}}) {
    const TShapeDerivativeArray d = CalculatePrism15ShapeFunctionDerivatives(p.X, p.Y, p.Z);
    // Row k moves local coordinate k alone, which matches column k of the derivative array.
    const double step[3][3] = {{h, 0, 0}, {0, h, 0}, {0, 0, h}};
    for (int k = 0; k < 3; ++k) {
      const TShapeArray up = CalculatePrism15ShapeFunctions(p.X + step[k][0], p.Y + step[k][1], p.Z + step[k][2]);
      const TShapeArray down = CalculatePrism15ShapeFunctions(p.X - step[k][0], p.Y - step[k][1], p.Z - step[k][2]);
      for (int i = 0; i < 15; ++i) EXPECT_NEAR(d[i][k], (up[i] - down[i]) / (2 * h), 1e-8) << i << "," << k;
    }
  }
}

TEST(WedgeElementTest, StressPointsAreTheStoredTable) {
  const auto points = StressPointPositions(set3DPrism15Nodes);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(ShapeNodeCount(set3DPrism15Nodes), 15);
  // Python: 1/6, 2/3 and 1/math.sqrt(3), rounded as the result files store them.
  EXPECT_NEAR(points[0].X, 1.0 / 6, 1e-14);
  EXPECT_NEAR(points[0].Y, 2.0 / 3, 1e-14);
  EXPECT_NEAR(points[2].X, 2.0 / 3, 1e-14);
  // The stored 1 / sqrt(3) has fewer digits than the X and Y values, hence the wider tolerance.
  // Point 0 lies on the lower level and point 3 on the upper one.
  EXPECT_NEAR(points[3].Z, 1 / std::sqrt(3.0), 3e-11);
  EXPECT_NEAR(points[0].Z, -1 / std::sqrt(3.0), 3e-11);
}

TEST(WedgeElementTest, QuadraticFieldReachesTheStressPointsAndLinearOneReturnsToNodes) {
  TWedgeFixture f;
  TSoilElem3DWedge& wedge = f.Add(WedgeMapPoint);
  std::vector<double> nodeValues;
  // Values are collected in the order of Nodes(), because interpolation pairs them with nodes by
  // position, whereas the stress point is chosen by its ID.
  for (const TNode* n : wedge.Nodes()) nodeValues.push_back(QuadraticField(n->Coord()));
  // On a straight wedge a field quadratic in x, y, z is quadratic in the
  // local coordinates, and the wedge's functions hold every such polynomial.
  for (int k = 0; k < 6; ++k) {
    const TStressPoint* sp = wedge.GetStressPoint(k);
    ASSERT_NE(sp, nullptr);
    EXPECT_NEAR(wedge.InterpolateNodeValuetoStressPoint(nodeValues, sp->ID()), QuadraticField(sp->Coord()), 1e-12) << k;
  }
  // The stress points' positions follow the map of the stored local points.
  const auto local = StressPointPositions(set3DPrism15Nodes);
  for (int k = 0; k < 6; ++k) {
    const TVrkPointRec expected = WedgeMapPoint(local[k]);
    EXPECT_NEAR((wedge.StressPointCoordinates()[k] - expected).GetVectorLength(), 0, 1e-12);
  }
  // A linear stress-point field extrapolates exactly to every node.
  auto linear = [](const TVrkPointRec& p) { return 2 - 0.5 * p.X + 1.5 * p.Y - 0.25 * p.Z; };
  // Six stress-point values cannot fix the ten coefficients of a general quadratic in x, y and z,
  // so the way back to the nodes is checked with a linear field.
  std::vector<double> spValues;
  for (int k = 0; k < 6; ++k) spValues.push_back(linear(wedge.StressPointCoordinates()[k]));
  for (const TNode* n : wedge.Nodes())
    EXPECT_NEAR(wedge.ExtrapolateStressPointValuetoNode(spValues, n->ID()), linear(n->Coord()), 1e-12);
  // Row r holds the weights that node r gives to the stress points. A row sum of 1 means that a
  // constant stress field keeps its value at the node.
  const TExtrapolationMatrix m = CreateExtrapolationMatrix(set3DPrism15Nodes);
  for (int r = 0; r < 15; ++r) {
    double sum = 0;
    for (double v : m[r]) sum += v;
    EXPECT_NEAR(sum, 1, 1e-14) << r;
  }
  // Five values for six stress points are refused with an exception instead of being read past the
  // end.
  EXPECT_THROW(wedge.ExtrapolateStressPointValuetoNode(std::span(spValues).first(5), 1), runtime::EIndexOutOfBounds);
}

TEST(WedgeElementTest, VolumeLocationAndSides) {
  TWedgeFixture f;
  TSoilElem3DWedge& wedge = f.Add(WedgeMapPoint);
  // Base triangle area |det [[3, 1], [0.5, 2]]| / 2 = 2.75, height 2.5.
  EXPECT_NEAR(wedge.Det(), 2.75 * 2.5, 1e-12);
  EXPECT_FALSE(wedge.IsInsideOut());
  EXPECT_FALSE(wedge.Degenerated());
  // The fixed seed repeats the same sequence on each run, so the index printed on a failure leads
  // back to the same point.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200; ++i) {
    double a = unit(random), b = unit(random);
    // Folds the unit square onto the triangle a + b <= 1 and keeps the points evenly spread: (0.8,
    // 0.7) becomes (0.2, 0.3).
    if (a + b > 1) {
      a = 1 - a;
      b = 1 - b;
    }
    const double c = 2 * unit(random) - 1;
    const TVrkPointRec p = WedgeMapPoint({a, b, c});
    double xi = 0, eta = 0, zeta = 0;
    ASSERT_TRUE(wedge.CalculatePointFactors(p, xi, eta, zeta, false, false)) << i;
    EXPECT_NEAR(xi, a, 1e-9);
    EXPECT_NEAR(eta, b, 1e-9);
    EXPECT_NEAR(zeta, c, 1e-9);
  }
  // Each factor is below 1 here, but their sum is 1.2, so the point lies beyond the slanted side.
  // The next two points bracket the top face at c = 1.
  EXPECT_FALSE(wedge.ContainsPoint(WedgeMapPoint({0.6, 0.6, 0}), false));
  EXPECT_FALSE(wedge.ContainsPoint(WedgeMapPoint({0.2, 0.2, 1.1}), false));
  EXPECT_TRUE(wedge.ContainsPoint(WedgeMapPoint({0.2, 0.2, 0.99}), false));

  // Side 5 is the top: its first three nodes are corners 4, 6, 5.
  const TShapeData& top = wedge.GetSideShapeData(esSoil_Tr_Rear);
  // Indices are zero-based. Both triangles are walked in the same sense: 0, 2, 1 at the bottom and
  // 3, 5, 4 at the top, followed there by the mid-edge nodes.
  const int expectedTop[6] = {3, 5, 4, 14, 13, 12};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(top.GetNodeIndices(i), expectedTop[i]);
  const int expectedBottom[3] = {0, 2, 1};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wedge.GetSideShapeData(esSoil_Tr_Front).GetNodeIndices(i), expectedBottom[i]);
  // A side type that the wedge does not have throws in both lookups, rather than yielding a
  // default side or a null neighbour.
  EXPECT_THROW(wedge.GetSideShapeData(esSoil_Rect_SideA), runtime::EIndexOutOfBounds);
  EXPECT_THROW(wedge.GetAdjacentElement(esSoil_TSide_1), runtime::EIndexOutOfBounds);
  // Raising local Z by 2 puts this wedge's bottom, c = -1, exactly on the first wedge's top, c =
  // 1.
  TSoilElem3DWedge& above = f.Add([](const TVrkPointRec& p) { return WedgeMapPoint({p.X, p.Y, p.Z + 2}); });
  wedge.SetAdjacentElement(esSoil_Tr_Rear, &above);
  EXPECT_EQ(wedge.GetAdjacentElement(esSoil_Tr_Rear), &above);
  EXPECT_EQ(wedge.IsAdjacentSoil(&above), esSoil_Tr_Rear);
  // The corner's nearest stress point lies on its level, nearest to it.
  for (int corner = 0; corner < 6; ++corner) {
    const TStressPoint* sp = wedge.GetStressPointForNode(wedge.Nodes()[corner]->ID());
    ASSERT_NE(sp, nullptr);
    double nearest = 1e300;
    for (int k = 0; k < 6; ++k)
      nearest =
          std::min(nearest, (wedge.StressPointCoordinates()[k] - wedge.Nodes()[corner]->Coord()).GetVectorLength());
    EXPECT_NEAR((sp->Coord() - wedge.Nodes()[corner]->Coord()).GetVectorLength(), nearest, 1e-12) << corner;
  }
  // Index 6 is the first node after the six corners. Such a node has no stress point of its own,
  // so callers must expect null.
  EXPECT_EQ(wedge.GetStressPointForNode(wedge.Nodes()[6]->ID()), nullptr);
}

TEST(WedgeElementTest, CollapsedSidesAndTheCutNumbers) {
  struct TCase {
    const char* name;
    test_wedges::TWedgeCollapse sameAs;
    bool degenerated, filtered;
    // Expected answers for the numbers 16, 17 and 18, which stand for the sides 3-1, 1-2 and 2-3
    // in that order.
    std::int32_t n16, n17, n18;
  };
  const test_wedges::TWedgeCollapse none = test_wedges::WedgeNotCollapsed();
  // Vertical edge 1-4 collapsed: sides 3-1 and 1-2 both hold that edge.
  const test_wedges::TWedgeCollapse edge14 = test_wedges::WedgeEdgeCollapsed(0);
  // Edge 3-6 belongs to sides 2-3 and 3-1, so 16 and 18 report a collapse while 17 stays absent.
  const test_wedges::TWedgeCollapse edge36 = test_wedges::WedgeEdgeCollapsed(2);
  const test_wedges::TWedgeCollapse flat = test_wedges::WedgeFlat();
  const TCase cases[] = {
      {"regular", none, false, false, TSoilElem3DWedge::kAbsentNode, TSoilElem3DWedge::kAbsentNode,
       TSoilElem3DWedge::kAbsentNode},
      {"edge 1-4", edge14, true, false, TSoilElem3DWedge::kCollapsedSide31, TSoilElem3DWedge::kCollapsedSide12,
       TSoilElem3DWedge::kAbsentNode},
      {"edge 3-6", edge36, true, false, TSoilElem3DWedge::kCollapsedSide31, TSoilElem3DWedge::kAbsentNode,
       TSoilElem3DWedge::kCollapsedSide23},
      {"flat", flat, true, true, TSoilElem3DWedge::kCollapsedSide31, TSoilElem3DWedge::kCollapsedSide12,
       TSoilElem3DWedge::kCollapsedSide23},
  };
  for (const TCase& c : cases) {
    TWedgeFixture f;
    TSoilElem3DWedge& wedge = f.Add(WedgeMapPoint, c.sameAs);
    wedge.TestFilter();
    EXPECT_EQ(wedge.Degenerated(), c.degenerated) << c.name;
    EXPECT_EQ(wedge.IsFiltered(), c.filtered) << c.name;
    EXPECT_EQ(wedge.WedgeConnectivity(16), c.n16) << c.name;
    EXPECT_EQ(wedge.WedgeConnectivity(17), c.n17) << c.name;
    EXPECT_EQ(wedge.WedgeConnectivity(18), c.n18) << c.name;
    // Numbers up to 15 are one-based node positions, so 4 gives the ID of Nodes()[3], in the
    // collapsed cases too.
    EXPECT_EQ(wedge.WedgeConnectivity(4), wedge.Nodes()[3]->ID()) << c.name;
  }
  // 16, 17 and 18 fall back to 15, 13 and 14, which are the mid-edge nodes of the top triangle
  // (indices 14, 12 and 13). An ordinary number such as 9 stands for itself.
  EXPECT_EQ(TSoilElem3DWedge::StandInNodeNumber(16), 15);
  EXPECT_EQ(TSoilElem3DWedge::StandInNodeNumber(17), 13);
  EXPECT_EQ(TSoilElem3DWedge::StandInNodeNumber(18), 14);
  EXPECT_EQ(TSoilElem3DWedge::StandInNodeNumber(9), 9);
  TWedgeFixture f;
  // Valid numbers run from 1 to 18, so 19 and 0 lie just outside the range at either end.
  EXPECT_THROW(f.Add(WedgeMapPoint).WedgeConnectivity(19), runtime::EIndexOutOfBounds);
  EXPECT_THROW(TSoilElem3DWedge::StandInNodeNumber(0), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::model
