/*
 * Checks the geometry and post-processing of surface, line, point and 2D line structures on small
 * hand-computed shapes. The helpers add nodes to a TNodeList and hand their addresses to the
 * structure, so the list has to outlive it and is declared first. A test then calls the
 * calculating methods, such as InitializeLocalCoords or CalculateArea, and reads the stored
 * results through getters. Force records must be created before they are filled, and filled before
 * PostProcess runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/node.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_surfaces.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

void ExpectNear(const TVrkPointRec& actual, const TVrkPointRec& expected, double tolerance, const std::string& what) {
  // A tolerance of 0 demands equal values, which callers use where a coordinate should be passed
  // through without arithmetic.
  EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
  EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
  EXPECT_NEAR(actual.Z, expected.Z, tolerance) << what;
}

// Six nodes along the outline of the triangle with these corners (corners
// at 0, 2, 4, straight mid-side nodes between).
void SetTriangle(TStructure& s, TNodeList& nodes, const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
  // Corners (0,0,0), (6,0,0), (0,6,0) give the middles (3,0,0), (3,3,0), (0,3,0) at indices 1, 3
  // and 5.
  const TVrkPointRec points[6] = {a, TVrkPointRec::Average(a, b), b, TVrkPointRec::Average(b, c),
                                  c, TVrkPointRec::Average(c, a)};
  // The structure keeps the node's address, so the list must not move earlier nodes when it grows.
  for (int i = 0; i < 6; ++i) s.SetNode(i, &nodes.Add(points[i].X, points[i].Y, points[i].Z));
}

// Indices follow the order of the list, so its length must match the node count the structure was
// built with.
void SetLine(TStructure& s, TNodeList& nodes, std::initializer_list<TVrkPointRec> points) {
  int i = 0;
  for (const TVrkPointRec& p : points) s.SetNode(i++, &nodes.Add(p.X, p.Y, p.Z));
}

// ---- surfaces ----

struct TSurfaceAxesCase {
  // The first two fields label and choose the structure, A to C are the corners, and the axes are
  // the expected result.
  const char* Name;
  TStructureType Type;
  TVrkPointRec A, B, C;
  TVrkPointRec Axis1, Axis2, Axis3;
};

// Types other than fsGeoGrid and fsSurfaceDrain become a plate, so a new surface kind needs its
// own branch here.
std::unique_ptr<TSurfaceStructure6> MakeSurface(TStructureType type) {
  if (type == fsGeoGrid) return std::make_unique<TStructureGeoGrid>(1);
  if (type == fsSurfaceDrain) return std::make_unique<TStructureSurfaceDrain>(1);
  return std::make_unique<TStructurePlate>(1);
}

TEST(SurfaceStructureTest, DefaultAxesAreOrthonormalWithTheFaceNormal) {
  // Sine and cosine of 45 degrees. The inclined corners give the normal (6,0,0) x (0,6,6) =
  // (0,-36,36), which is (0,-h,h) at unit length. Its negative Y stays, unlike in the vertical
  // cases.
  const double h = std::sqrt(0.5);
  const TSurfaceAxesCase cases[] = {
      // Flat: (1,0,0), (0,0,-1) and the normal (0,0,1) are not orthogonal.
      {"flat plate", fsPlate, {0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"flat geogrid", fsGeoGrid, {0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"flat drain", fsSurfaceDrain, {0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      // Vertical in XZ: the defaults fit; the normal's Y is made positive.
      {"vertical plate", fsPlate, {0, 0, 0}, {6, 0, 0}, {0, 0, 6}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {"vertical geogrid", fsGeoGrid, {0, 0, 6}, {6, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      // Inclined at 45 degrees about X: the global frame turned about X.
      {"inclined plate", fsPlate, {0, 0, 0}, {6, 0, 0}, {0, 6, 6}, {0, h, h}, {-1, 0, 0}, {0, -h, h}},
  };
  for (const TSurfaceAxesCase& c : cases) {
    TNodeList nodes;
    auto s = MakeSurface(c.Type);
    SetTriangle(*s, nodes, c.A, c.B, c.C);
    // Needs all six nodes in place. The vertical plate's corners give (6,0,0) x (0,0,6) =
    // (0,-36,0), which is turned to +Y, while the vertical geogrid's corners already give +Y. Both
    // end with the same frame whichever way the outline runs.
    s->InitializeLocalCoords();
    const TStructureCoordSystem& axes = s->LocalCoords();
    ExpectNear(axes.Axis1, c.Axis1, 1e-12, c.Name);
    ExpectNear(axes.Axis2, c.Axis2, 1e-12, c.Name);
    ExpectNear(axes.Axis3, c.Axis3, 1e-12, c.Name);
    // Whatever rule applied, the frame must be right-handed and orthonormal.
    ExpectNear(TVrkPointRec::Cross(axes.Axis1, axes.Axis2), axes.Axis3, 1e-12, c.Name);
  }
}

TEST(SurfaceStructureTest, CollapsedFirstSideTakesTheNormalFromNodeTwo) {
  TNodeList nodes;
  TStructurePlate plate(1);
  SetTriangle(plate, nodes, {0, 0, 0}, {6, 0, 0}, {0, 0, 6});
  // Node 1 now coincides with node 0, so the side between them has no direction and a normal built
  // from it would be zero. The result must equal that of the uncollapsed vertical plate.
  plate.SetNode(1, plate.GetNode(0));
  plate.InitializeLocalCoords();
  ExpectNear(plate.LocalCoords().Axis3, {0, 1, 0}, 1e-12, "collapsed side");
  ExpectNear(plate.LocalCoords().Axis1, {1, 0, 0}, 1e-12, "collapsed side");
}

TEST(SurfaceStructureTest, StressPointsAreaMiddleAndLinkNodes) {
  TNodeList nodes;
  TStructurePlate plate(1);
  SetTriangle(plate, nodes, {0, 0, 0}, {6, 0, 0}, {0, 6, 0});
  plate.CreateStressPoints();
  plate.CalculateArea();
  plate.CalculateMP();
  ASSERT_EQ(plate.NrStressPoints(), 3);
  // The points sit at corner weights 2/3, 1/6 and 1/6. The heavy corner is node 4 first, then node
  // 0, then node 2: 2/3 of (0,6,0) plus 1/6 of (6,0,0) gives (1,4,0).
  const TVrkPointRec expected[3] = {{1, 4, 0}, {1, 1, 0}, {4, 1, 0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(plate.GetStressPoints(k)->ID(), k + 1);
    ExpectNear(plate.GetStressPoints(k)->Coord(), expected[k], 1e-12, "stress point");
  }
  // Half of 6 times 6. The middle point below is the mean of the corners, 6/3 = 2 in X and Y.
  EXPECT_NEAR(plate.GetAreaLength(), 18, 1e-12);
  ExpectNear(plate.MP(), {2, 2, 0}, 1e-12, "middle point");
  std::int32_t n1, n2, n3, n4;
  // A six-node surface is identified by its mid-side nodes 1, 3 and 5; the unused fourth number is
  // 0.
  plate.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ((std::vector<int>{n1, n2, n3, n4}),
            (std::vector<int>{plate.GetNode(1)->ID(), plate.GetNode(3)->ID(), plate.GetNode(5)->ID(), 0}));
  // The deformed mesh moves the stress points with the corners.
  for (int i = 0; i < 6; ++i) plate.GetNode(i)->SetUpdatedCoord(plate.GetNode(i)->Coord() + TVrkPointRec{0, 0, 1});
  // Reads the updated node coordinates, so they have to be set first. Raising the nodes by 1 in Z
  // raises the point by 1.
  plate.InitializeUpdatedStressPoints();
  ExpectNear(plate.GetStressPoints(0)->UpdatedCoord(), {1, 4, 1}, 1e-12, "updated");
}

TEST(SurfaceStructureTest, CurvedWhenASideBendsAtItsMiddleNode) {
  TNodeList nodes;
  TStructureGeoGrid grid(1);
  SetTriangle(grid, nodes, {0, 0, 0}, {6, 0, 0}, {0, 6, 0});
  grid.UpdateIsCurved();
  EXPECT_FALSE(grid.IsCurved());
  // The straight middle of this side is (3,3,0). The curved flag follows the moved node after
  // UpdateIsCurved runs again.
  grid.GetNode(3)->SetCoord({3.5, 3.5, 0});
  grid.UpdateIsCurved();
  EXPECT_TRUE(grid.IsCurved());
}

// ---- lines and points ----

TEST(LineStructureTest, BeamLengthMiddleAndChainSegmentOrigin) {
  TNodeList nodes;
  TStructureBeam beam(1);
  SetLine(beam, nodes, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  beam.CalculateLength();
  beam.SetMiddleNode();
  // The sum of the two segments, 3 + 4, and not the end-to-end distance of 5.
  EXPECT_DOUBLE_EQ(beam.GetAreaLength(), 7);
  ExpectNear(beam.MP(), {3, 0, 0}, 0, "beam middle");
  ExpectNear(beam.MPChain(), {3, 0, 0}, 0, "beam chain middle");

  TStructureEmbeddedPile pile(2);
  SetLine(pile, nodes, {{0, 0, -2}, {0, 0, -3}, {0, 0, -4}});
  // Must precede InitializeLocalCoords, which takes the origin from the chain's first node at Z =
  // 0 and not from the pile's own first node at Z = -2.
  pile.SetFirstChainNode(&nodes.Add(0, 0, 0));
  pile.InitializeLocalCoords();
  ExpectNear(pile.LocalCoords().Location, {0, 0, 0}, 0, "pile origin at the chain's first node");
  ExpectNear(pile.LocalCoords().Axis1, {0, 0, -1}, 1e-12, "pile axis");
}

TEST(LineStructureTest, PrescribedDisplacementMarksFreeAxes) {
  TNodeList nodes;
  TStructurePrescribedDispl displacement(1, 2);
  SetLine(displacement, nodes, {{0, 0, 0}, {1, 0, 0}});
  displacement.CreateForces();
  // A component of 20000 marks a free direction: PostProcess replaces it with 0 and sets XFree.
  // The 10000 in Z stays an ordinary value, so ZFree is false.
  displacement.Forces()[0].SetResultVector(TStructureForces::rtvPrescribedDisplacement, {20000, 0.5, 10000});
  displacement.Forces()[1].SetResultVector(TStructureForces::rtvPrescribedDisplacement, {1, 2, 3});
  displacement.PostProcess();
  ExpectNear(displacement.Forces()[0].GetResultVector(TStructureForces::rtvPrescribedDisplacement), {0, 0.5, 10000}, 0,
             "free mark removed");
  ExpectNear(displacement.Forces()[1].GetResultVector(TStructureForces::rtvPrescribedDisplacement), {1, 2, 3}, 0,
             "prescribed values kept");
  // One marked record is enough, as the second one has an ordinary X of 1.
  EXPECT_TRUE(displacement.XFree());
  EXPECT_FALSE(displacement.YFree());
  EXPECT_FALSE(displacement.ZFree());
}

TEST(LineStructureTest, PointStructuresFindOnlyTheirNode) {
  TNodeList nodes;
  TStructureFixedAnchor3D support(1);
  support.SetNode(0, &nodes.Add(1, 2, 3));
  support.InitializeLocalCoords();
  ExpectNear(support.LocalCoords().Location, {1, 2, 3}, 0, "support location");
  // Starting at 1 shows that a hit writes the factors and does not just leave them alone.
  double xi = 1, eta = 1, zeta = 1;
  EXPECT_TRUE(support.GetPointFactors({1, 2, 3}, xi, eta, zeta));
  EXPECT_EQ(xi + eta + zeta, 0);
  EXPECT_FALSE(support.GetPointFactors({1 + 1e-9, 2, 3}, xi, eta, zeta));
  support.SetPSForce(4.5);
  EXPECT_EQ(support.PSForce(), 4.5);
  EXPECT_EQ(support.GetShapeArray(0, 0, 0)[0], 1);
  // Without a node the search has to answer false and not follow a missing pointer.
  TStructureFixedAnchor unset(2);
  EXPECT_FALSE(unset.GetPointFactors({0, 0, 0}, xi, eta, zeta));
}

// ---- 2D lines ----

TEST(Line2DStructureTest, LinkNodesCurvatureAndNormals) {
  TNodeList nodes;
  TStructurePlate2D straight2(1, 2);
  SetLine(straight2, nodes, {{0, 0, 0}, {2, 0, 0}});
  straight2.InitializeLocalCoords();
  std::int32_t n1, n2, n3, n4;
  // A two-node line is identified by both end nodes, a three-node line by its middle node alone,
  // as n1 and n2 show further down.
  straight2.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ((std::vector<int>{n1, n2, n3, n4}),
            (std::vector<int>{straight2.GetNode(0)->ID(), straight2.GetNode(1)->ID(), 0, 0}));
  EXPECT_FALSE(straight2.IsCurved());
  ExpectNear(straight2.LocalCoords().Axis2, {0, 1, 0}, 1e-12, "plate normal");

  TStructurePlate2D straight3(2, 3);
  SetLine(straight3, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  straight3.InitializeLocalCoords();
  straight3.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ(n1, straight3.GetNode(1)->ID());
  EXPECT_EQ(n2, 0);
  EXPECT_FALSE(straight3.LocalCoords().IsCircle);
  ExpectNear(straight3.GetNormalAt(0.3, 0, 0), {0, 1, 0}, 1e-12, "straight normal");

  const double h = std::sqrt(0.5);
  TStructurePlate2D arc(3, 3);
  // A quarter of the unit circle about the origin. The middle node lies off the chord, so the line
  // counts as curved and Location holds the circle's centre.
  SetLine(arc, nodes, {{1, 0, 0}, {h, h, 0}, {0, 1, 0}});
  arc.InitializeLocalCoords();
  EXPECT_TRUE(arc.IsCurved());
  EXPECT_TRUE(arc.LocalCoords().IsCircle);
  ExpectNear(arc.LocalCoords().Location, {0, 0, 0}, 1e-12, "circle centre");
  ExpectNear(arc.GetNormalAt(0, 0, 0), {1, 0, 0}, 1e-12, "away from the centre");

  TStructureInterface2D face(4, 3);
  SetLine(face, nodes, {{1, 0, 0}, {h, h, 0}, {0, 1, 0}});
  face.InitializeLocalCoords();
  // The first factor runs from 0 at the first node to 1 at the last, so this is the normal at
  // (0,1,0). An interface points inwards where the plate arc above points outwards.
  ExpectNear(face.GetNormalAt(1, 0, 0), {0, -1, 0}, 1e-12, "towards the centre");
  TStructureInterface2D flat(5, 2);
  SetLine(flat, nodes, {{0, 0, 0}, {2, 0, 0}});
  flat.InitializeLocalCoords();
  ExpectNear(flat.LocalCoords().Axis2, {0, -1, 0}, 1e-12, "interface normal mirrors the plate's");
}

TEST(Line2DStructureTest, InterfaceDischargeIsTheTrapezoidalFlow) {
  TNodeList nodes;
  TStructureInterface2D face(1, 2);
  SetLine(face, nodes, {{2, 0, 0}, {2, 3, 0}});
  face.CreateForces();
  face.Forces()[0].SetResultVector(TStructureForces::rtvWaterFlow, {1, 0, 0});
  face.Forces()[1].SetResultVector(TStructureForces::rtvWaterFlow, {0, 3, 0});
  TStructureInterface* chain[] = {&face};
  // The flow sizes 1 and 3 average 2 over a length of 3, giving 6. The vector (0,3,0) runs along
  // the line and still counts in full, so the size is used and not the part across. With true the
  // result doubles, which fits weighting by X = 2.
  EXPECT_DOUBLE_EQ(face.CalculateDischarge(chain, false), 6);
  EXPECT_DOUBLE_EQ(face.CalculateDischarge(chain, true), 12);
  // Just the chain's members are summed, so face's own records do not count when it is not listed.
  EXPECT_EQ(face.CalculateDischarge({}, false), 0);
}

TEST(Line2DStructureTest, InterfaceSetUp) {
  TNodeList nodes;
  TStructureInterface2D face(1, 3);
  SetLine(face, nodes, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  // The same node on both sides is what makes PostProcess report linked nodes.
  face.SetNodesW(0, face.GetNode(0));
  face.CalculateLength();
  face.CalulateMP();
  face.CreateStressPoints();
  face.PostProcess();
  EXPECT_DOUBLE_EQ(face.GetAreaLength(), 3);
  // The middle is node 1 itself, at 1, and not halfway along the length at 1.5.
  ExpectNear(face.MP(), {1, 0, 0}, 0, "middle node");
  ASSERT_EQ(face.NrStressPoints(), 3);
  // Interface lines number their stress points from 0, whereas the plate surface numbers them from
  // 1.
  EXPECT_EQ(face.GetStressPoints(0)->ID(), 0);
  EXPECT_EQ(face.GetStressPoints(2)->ID(), 2);
  EXPECT_TRUE(face.HasLinkedNodes());
  EXPECT_THROW(face.SetNodesW(9, nullptr), runtime::EIndexOutOfBounds);
}

TEST(Line2DStructureTest, EmbeddedBeamRowCrossesOnlyWithActiveSoil) {
  TNodeList nodes;
  TStructureEmbeddedBeam row(1, 2);
  SetLine(row, nodes, {{0, 0, 0}, {0, -1, 0}});
  // Same places as the row's nodes but separate objects, so a result can be told apart by address
  // or ID and not by coordinates.
  TNode& soil0 = nodes.Add(0, 0, 0);
  TNode& soil1 = nodes.Add(0, -1, 0);
  row.SetNodesW(0, &soil0);
  row.SetNodesW(1, &soil1);
  EXPECT_EQ(row.GetNodeOtherSide(row.GetNode(1)), row.GetNode(1));
  TSoilElem2D6Node soil(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
  row.SetSoil1(&soil);
  EXPECT_EQ(row.GetNodeOtherSide(row.GetNode(1)), row.GetNode(1)) << "inactive soil";
  // The state is read on every call: activating the element after SetSoil1 is enough to open the
  // way to the other side.
  soil.SetIsActive(true);
  EXPECT_EQ(row.GetNodeOtherSide(row.GetNode(1)), &soil1);
  EXPECT_EQ(row.GetNodeOtherSide(&soil0), row.GetNode(0));
  std::int32_t n1, n2, n3, n4;
  row.GetLinkNodes(n1, n2, n3, n4);
  // The link uses the soil-side nodes, not the row's own.
  EXPECT_EQ(n1, soil0.ID());
  EXPECT_EQ(n2, soil1.ID());
  EXPECT_THROW(row.SetNodesW(5, nullptr), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::model
