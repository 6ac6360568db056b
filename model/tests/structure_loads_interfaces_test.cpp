#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "expect_point.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/model_errors.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_loads.h"
#include "model/tests/structure_test_kinds.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using testing::SetNodes;
using testing::TTestLine;
using TF = TStructureForces;

// ---- loads ----

TEST(StructureLoadTest, PointLoadTolerance) {
  TNodeList nodes;
  TStructurePointLoad load(1);
  load.SetNode(0, &nodes.Add(1, 2, 3));
  // The 5s prove that a hit overwrites the factors with 0. An offset of 1e-11 is accepted and one
  // of 1e-9 is not.
  double xi = 5, eta = 5, zeta = 5;
  EXPECT_TRUE(load.GetPointFactors({1 + 1e-11, 2, 3}, xi, eta, zeta));
  ExpectPoint({xi, eta, zeta}, {0, 0, 0}, 0);
  EXPECT_FALSE(load.GetPointFactors({1 + 1e-9, 2, 3}, xi, eta, zeta));
  // The deformed search uses the coordinates passed in, so the node's own place (1,2,3) is a miss
  // further down.
  const TVrkPointRec moved[] = {{0, 0, 0}};
  EXPECT_TRUE(load.GetDeformedPointFactors(moved, {0, 0, 1e-11}, xi, eta, zeta));
  EXPECT_FALSE(load.GetDeformedPointFactors(moved, {1, 2, 3}, xi, eta, zeta));
  EXPECT_EQ(load.GetShapeArray(0.3, 0.3, 0)[0], 1.0);
  EXPECT_EQ(load.LoadOrientation(), loNegativeSide);
  EXPECT_EQ(load.LoadType(), LoadTypeNone);
  EXPECT_FALSE(load.IsMovingLoad());
  EXPECT_EQ(load.GetElementType(), esPointLoad);
}

TEST(StructureLoadTest, LineLoadOrientationAxesAndFactors) {
  TNodeList nodes;
  for (int i = 0; i < 7; ++i) nodes.Add(i, 0, 0);
  TStructureLineLoad load(1, 3);
  // Nodes 7, 5, 3 lie at X = 6, 4, 2, against the positive direction. Replacing two of them gives
  // X = 0, 1, 2 and the orientation turns, with no initializing call between.
  load.SetNode(0, nodes.Get(7));
  load.SetNode(1, nodes.Get(5));
  load.SetNode(2, nodes.Get(3));
  EXPECT_EQ(load.LoadOrientation(), loNegativeSide);
  load.SetNode(0, nodes.Get(1));
  load.SetNode(1, nodes.Get(2));
  EXPECT_EQ(load.LoadOrientation(), loPositiveSide);
  load.InitializeLocalCoords();
  // The middle of the line from X = 0 to X = 2. The point 1.5 below therefore has the factor 1.5 /
  // 2 = 0.75.
  ExpectPoint(load.LocalCoords().Location, {1, 0, 0}, 1e-15);
  ExpectPoint(load.LocalCoords().Axis1, {1, 0, 0}, 0);  // untouched
  double xi, eta, zeta;
  ASSERT_TRUE(load.GetPointFactors({1.5, 0, 0}, xi, eta, zeta));
  EXPECT_NEAR(xi, 0.75, 1e-12);
  // The load is not interpolated: a quadratic function for the first node would give (1 - 0.75)(1
  // - 1.5) = -0.125 here.
  EXPECT_EQ(load.GetShapeArray(0.75, 0, 0)[0], 1.0);
}

TEST(StructureLoadTest, EightNodeClockwiseLoadFindsItsPoints) {
  // Corners and middles alternate around a 2 x 1 rectangle; the faces of its
  // shape data meet in the centre, which the load has no node for.
  TNodeList nodes;
  TStructureDistLoad8 load(1);
  SetNodes(load, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0.5, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.5, 0}});
  for (int k = 0; k < 8; ++k) {
    double xi, eta, zeta;
    // Stops the test on a miss, because the factors have no starting value and must not be read
    // then.
    ASSERT_TRUE(load.GetPointFactors(load.GetNode(k)->Coord(), xi, eta, zeta)) << k;
    ExpectPoint({xi, eta, zeta}, load.ShapeData()->GetShapeLocations(k), 1e-12, std::to_string(k));
  }
  struct TCase {
    TVrkPointRec p;
    double xi, eta;
  };
  // The rectangle is 2 wide and 1 high, so the factors are X / 2 and Y: (1.2, 0.6) gives 0.6 and
  // 0.6. The first point is the centre, where the faces meet.
  for (const TCase& c : {TCase{{1, 0.5, 0}, 0.5, 0.5}, TCase{{0.5, 0.25, 0}, 0.25, 0.25},
                         TCase{{1.5, 0.75, 0}, 0.75, 0.75}, TCase{{1.2, 0.6, 0}, 0.6, 0.6}}) {
    double xi, eta, zeta;
    ASSERT_TRUE(load.GetPointFactors(c.p, xi, eta, zeta)) << c.p.AsString();
    EXPECT_NEAR(xi, c.xi, 1e-12) << c.p.AsString();
    EXPECT_NEAR(eta, c.eta, 1e-12) << c.p.AsString();
  }
  double xi, eta, zeta;
  // X = 3 is beyond the edge at 2, and points outside are not pulled back onto it.
  EXPECT_FALSE(load.GetPointFactors({3, 0.5, 0}, xi, eta, zeta));
  // The surface loads without shape data find nothing.
  TStructureDistLoad bare(2);
  EXPECT_FALSE(bare.GetPointFactors({0, 0, 0}, xi, eta, zeta));
}

TEST(StructureLoadTest, WaterLoadLinkNodesAndNormals) {
  TNodeList nodes;
  TStructureWDistLoad6 six(1, 77);
  SetNodes(six, nodes, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}, {0, 0.5, 0}});
  EXPECT_EQ(six.UniqueCounter(), 77);
  std::int32_t n1, n2, n3, n4;
  six.GetLinkNodes(n1, n2, n3, n4);
  // Indices 1, 3 and 5, the mid-side nodes of this alternating outline.
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{2, 4, 6, 0}));
  // Minus TriNormal of the corners, whose own normal is (0, 0, -1) here.
  ExpectPoint(six.GetNormal(), {0, 0, 1}, 1e-15);

  TStructureWDistLoad8 eight(2, 0);
  SetNodes(eight, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0.5, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.5, 0}});
  eight.GetLinkNodes(n1, n2, n3, n4);
  // IDs run on through the shared list: the first load took 1 to 6 and this one 7 to 14, so the
  // link consists of its indices 4 to 7.
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{11, 12, 13, 14}));
  ExpectPoint(eight.GetNormal(), {0, 0, 1}, 1e-15);

  TStructureWDistLoad2d two(3, 2);
  SetNodes(two, nodes, {{0, 0, 0}, {1, 0, 0}});
  two.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{15, 16, 0, 0}));
  TStructureWDistLoad2d three(4, 3);
  SetNodes(three, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  three.GetLinkNodes(n1, n2, n3, n4);
  // This load owns nodes 17 to 19 and is identified by the middle one alone; with two nodes both
  // ends are used.
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{18, 0, 0, 0}));

  // Caught by hand because the message is checked too, which EXPECT_THROW cannot do. ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    two.GetNormal();
    ADD_FAILURE() << "no error";
  } catch (const EModelError& e) {
    EXPECT_STREQ(e.what(), "GetNormal should not be called for TStructureWDistLoad2d");
  }
  TStructureWDistLoad plain(5, 0);
  EXPECT_THROW(plain.GetNormal(), EModelError);
}

TEST(StructureLoadTest, StraightTwoDimensionalWaterLoad) {
  TNodeList nodes;
  TStructureWDistLoad2d load(1, 2);
  SetNodes(load, nodes, {{0, 0, 0}, {1, 0, 0}});
  load.InitializeLocalCoords();
  EXPECT_FALSE(load.IsCurved());
  ExpectPoint(load.LocalCoords().Location, {0.5, 0, 0}, 0);
  ExpectPoint(load.LocalCoords().Axis2, {0, -1, 0}, 0);
  load.CreateForces();
  // The raw record carries the signed size in Z. PostProcess turns it into a vector against Axis2:
  // 10 becomes (0,10,0) and -4 becomes (0,-4,0).
  load.Forces()[0].SetResultVector(TF::rtvWaterLoadRaw, {0, 0, 10});
  load.Forces()[1].SetResultVector(TF::rtvWaterLoadRaw, {0, 0, -4});
  load.PostProcess();
  ExpectPoint(load.Forces()[0].GetResultVector(TF::rtvWaterLoad), {0, 10, 0}, 1e-15);
  // The raw record is overwritten with the same vector, so its Z no longer holds the size after
  // the first PostProcess.
  ExpectPoint(load.Forces()[0].GetResultVector(TF::rtvWaterLoadRaw), {0, 10, 0}, 1e-15);
  ExpectPoint(load.Forces()[1].GetResultVector(TF::rtvWaterLoad), {0, -4, 0}, 1e-15);

  TStructureWDistLoad2d noRecords(2, 2);
  SetNodes(noRecords, nodes, {{0, 0, 0}, {1, 0, 0}});
  noRecords.InitializeLocalCoords();
  // CreateForces was left out on purpose: PostProcess reports absent records as an error and does
  // not skip them.
  EXPECT_THROW(noRecords.PostProcess(), EModelError);
}

TEST(StructureLoadTest, CurvedTwoDimensionalWaterLoad) {
  // Quarter circles of radius 2 about the origin. Running counter-clockwise
  // the load points towards the centre, running clockwise away from it.
  const double h = std::sqrt(2.0);
  struct TCase {
    const char* name;
    std::initializer_list<TVrkPointRec> points;
    double sign;
  };
  // The first node of the first case, (2,0,0), expects -1 * 5 * (2,0,0) = (-10,0,0). The factor 5
  // turns the radius of 2 into the load size of 10.
  for (const TCase& c : {TCase{"counter-clockwise", {{2, 0, 0}, {h, h, 0}, {0, 2, 0}}, -1},
                         TCase{"clockwise", {{0, 2, 0}, {h, h, 0}, {2, 0, 0}}, 1}}) {
    TNodeList nodes;
    TStructureWDistLoad2d load(1, 3);
    SetNodes(load, nodes, c.points);
    load.InitializeLocalCoords();
    ASSERT_TRUE(load.IsCurved()) << c.name;
    EXPECT_TRUE(load.LocalCoords().IsCircle) << c.name;
    ExpectPoint(load.LocalCoords().Location, {0, 0, 0}, 1e-12, c.name);
    load.CreateForces();
    for (int i = 0; i < 3; ++i) load.Forces()[i].SetResultVector(TF::rtvWaterLoadRaw, {0, 0, 10});
    load.PostProcess();
    for (int i = 0; i < 3; ++i)
      ExpectPoint(load.Forces()[i].GetResultVector(TF::rtvWaterLoad), c.sign * 5.0 * load.GetNode(i)->Coord(), 1e-12,
                  c.name);
  }
  // Two nodes never bend.
  TNodeList nodes;
  TStructureWDistLoad2d two(1, 2);
  // Even a slanted pair of nodes has no middle node that could leave the chord.
  SetNodes(two, nodes, {{0, 0, 0}, {1, 1, 0}});
  two.InitializeLocalCoords();
  EXPECT_FALSE(two.IsCurved());
}

// ---- interfaces ----

TEST(StructureInterfaceTest, WallInterfaceAreas) {
  struct TCase {
    const char* name;
    TVrkPointRec p0, p1, p2;
    double area;
  };
  // The tilted case has legs 3 and 4 in the plane X = 1, so its area is again 6. The obtuse one
  // gives half the length of (-1,1,0) x (2,0,0), which is 1.
  for (const TCase& c :
       {TCase{"legs 1", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5}, TCase{"3-4-5", {0, 0, 0}, {3, 0, 0}, {0, 4, 0}, 6},
        TCase{"3-4-5 tilted", {1, 1, 1}, {1, 4, 1}, {1, 1, 5}, 6},
        TCase{"obtuse at node 0", {0, 0, 0}, {-1, 1, 0}, {2, 0, 0}, 1}}) {
    TNodeList nodes;
    TStructureWallInterface6 wall(1);
    // Wall interfaces take the three corners first and then the middles of sides 0-1, 1-2 and 2-0,
    // unlike the six-node loads, where corners and middles alternate.
    SetNodes(wall, nodes,
             {c.p0, c.p1, c.p2, TVrkPointRec::Average(c.p0, c.p1), TVrkPointRec::Average(c.p1, c.p2),
              TVrkPointRec::Average(c.p2, c.p0)});
    wall.CalulateArea();
    EXPECT_NEAR(wall.GetAreaLength(), c.area, 1e-12) << c.name;
    wall.InitializeLocalCoords();
    EXPECT_FALSE(wall.IsCurved()) << c.name;
    // The face sum of the base measures the same flat triangle.
    wall.TStructureInterface::CalulateArea();
    EXPECT_NEAR(wall.GetAreaLength(), c.area, 1e-12) << c.name;
  }
}

TEST(StructureInterfaceTest, WallInterfaceStressPointsMiddleAndAxes) {
  TNodeList nodes;
  TStructureWallInterface6 wall(1);
  // A curved triangle: middle node 3 lifted out of the plane.
  SetNodes(wall, nodes, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0.3}, {1, 1, 0}, {0, 1, 0}});
  wall.UpdateIsCurved();
  EXPECT_TRUE(wall.IsCurved());
  wall.CreateStressPoints();
  ASSERT_EQ(wall.NrStressPoints(), 6);
  // The order matters: stress point k, with ID k + 1, must lie at position k.
  const double positions[6][2] = {{0.091576213509771, 0.816847572980459}, {0.091576213509771, 0.091576213509771},
                                  {0.816847572980459, 0.091576213509771}, {0.10810301816807, 0.445948490915965},
                                  {0.445948490915965, 0.10810301816807},  {0.445948490915965, 0.445948490915965}};
  for (int k = 0; k < 6; ++k) {
    const TShapeArray n = wall.GetShapeArray(positions[k][0], positions[k][1], 0);
    TVrkPointRec expected{};
    // The lifted node takes part, so a point computed from the corners alone would miss the
    // curvature.
    for (int i = 0; i < 6; ++i) expected = expected + n[i] * wall.GetNode(i)->Coord();
    ExpectPoint(wall.GetStressPoints(k)->Coord(), expected, 1e-14, std::to_string(k));
    EXPECT_EQ(wall.GetStressPoints(k)->ID(), k + 1);
  }
  wall.CreateMiddleNodes();
  // The mean of all six nodes, not just the corners: X and Y sum to 4, and the lifted 0.3 adds
  // 0.05 in Z.
  ExpectPoint(wall.MP(), {4.0 / 6, 4.0 / 6, 0.05}, 1e-15);

  // Has to come before CalculateLocalAxes, which puts the origin at the chain's middle and not at
  // the MP computed above.
  wall.SetMPChain({7, 7, 7});
  wall.CalculateLocalAxes();
  ExpectPoint(wall.LocalCoords().Location, {7, 7, 7}, 0);
  ExpectPoint(wall.LocalCoords().Axis1, {1, 0, 0}, 0);
  // Opposite to (2,0,0) x (0,2,0), which points to +Z. Axis2 is then Axis3 x Axis1, so the frame
  // stays right-handed, and the lifted node has no influence on it.
  ExpectPoint(wall.LocalCoords().Axis3, {0, 0, -1}, 0);
  ExpectPoint(wall.LocalCoords().Axis2, {0, -1, 0}, 0);
}

TEST(StructureInterfaceTest, SidesLinkedNodesAndOtherSide) {
  TNodeList nodes;
  TStructureWallInterface6 wall(1);
  SetNodes(wall, nodes, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  // Separate wall-side nodes at the same places.
  for (int i = 0; i < 6; ++i) {
    const TVrkPointRec& p = wall.GetNode(i)->Coord();
    // These nodes get IDs 7 to 12, so the wall-side partner of node n is n + 6.
    wall.SetNodesW(i, &nodes.Add(p.X, p.Y, p.Z));
  }
  wall.PostProcess();
  EXPECT_FALSE(wall.HasLinkedNodes());
  EXPECT_EQ(wall.GetConnecS(2), 3);
  EXPECT_EQ(wall.GetConnecW(2), 9);
  // The flag picks the side to search: ID 9 belongs to the wall side and is found with true alone.
  EXPECT_TRUE(wall.UseNode(3, false));
  EXPECT_FALSE(wall.UseNode(9, false));
  EXPECT_TRUE(wall.UseNode(9, true));
  // The partners have equal coordinates, so the lookup must go by node and not by place.
  EXPECT_EQ(wall.GetNodeOtherSide(wall.GetNode(4)), wall.GetNodesW(4));
  EXPECT_EQ(wall.GetNodeOtherSide(wall.GetNodesW(4)), wall.GetNode(4));
  TNode stranger(99, 0, 0, 0);
  // A node from neither side comes back as itself, so callers cannot take a non-null answer as
  // proof of a partner.
  EXPECT_EQ(wall.GetNodeOtherSide(&stranger), &stranger);
  std::int32_t n1, n2, n3, n4;
  wall.GetLinkNodes(n1, n2, n3, n4);
  // Indices 3 to 5 hold the middles here. The same indices on the wall side give 10, 11 and 12.
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{4, 5, 6, 0}));
  wall.GetWallLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{10, 11, 12, 0}));

  // Node 2 shared by both sides: linked, and its own other side.
  wall.SetNodesW(2, wall.GetNode(2));
  wall.SetEnabled(false);
  wall.PostProcess();
  EXPECT_FALSE(wall.HasLinkedNodes());  // a disabled interface keeps its flag
  wall.SetEnabled(true);
  // The flag is refreshed by PostProcess, so enabling the interface needs another run before the
  // shared node shows.
  wall.PostProcess();
  EXPECT_TRUE(wall.HasLinkedNodes());
  EXPECT_EQ(wall.GetNodeOtherSide(wall.GetNode(2)), wall.GetNode(2));
  EXPECT_THROW(wall.GetNodesW(9), runtime::EIndexOutOfBounds);
}

TEST(StructureInterfaceTest, DischargeSumsFacesOfTheChain) {
  TNodeList nodes;
  TStructureWallInterface6 a(1), b(2);
  SetNodes(a, nodes, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  SetNodes(b, nodes, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}});
  // The casts give both pointers one type, without which the braced list could not be deduced.
  for (TStructureInterface* s : {static_cast<TStructureInterface*>(&a), static_cast<TStructureInterface*>(&b)}) {
    s->CreateForces();
    for (int i = 0; i < 6; ++i) s->Forces()[i].SetResultVector(TF::rtvWaterFlow, {0, 3, 4});
  }
  // The length of (0,3,4), so the direction of flow drops out.
  EXPECT_DOUBLE_EQ(a.GetWaterFlow(0), 5.0);
  TStructureInterface* chain[] = {&a, &b};
  // Uniform flow 5 over areas 2 and 0.5.
  EXPECT_NEAR(a.CalculateDischarge(chain, false), 12.5, 1e-12);
}

// ---- soil-structure links ----

class TLinkKeyElem : public TSoilElem {
 public:
  // A minimal element that serves as a key for the link table; the tests vary its one-based ID
  // alone.
  explicit TLinkKeyElem(std::int32_t id) : TSoilElem(TGlobalID::CreateFromOneBasedIndex(id), 6) {}
  TSoilElem* GetAdjacentElement(TModelComponentType) const override { return nullptr; }
  void SetAdjacentElement(TModelComponentType, TSoilElem*) override {}
  int NrStressPoints() const override { return 3; }
  int NrSides() const override { return 3; }
  const TShapeData& ShapeData() const override {
    // Static because a reference is returned, which must stay valid after the call. All instances
    // share it.
    static const TShapeData2DDeformed6Nodes shape;
    return shape;
  }
  void TestFilter() override {}
  const TVrkShapeFunctions& GetShapeFunctions() const override { return TVrkShapeFunctions::Of(set2DTriangle6Nodes); }
};

class TTestInterface : public TStructureWallInterface6 {
 public:
  // Ties the interface to its soil element on construction, so it is complete before AddLink sees
  // it.
  TTestInterface(std::int32_t no, TSoilElem* soil) : TStructureWallInterface6(no) { SetSoilElem(soil); }
};

TEST(SoilStructureLinkTest, SlotsFillInOrderAndWaterLoadsReplace) {
  TLinkKeyElem soil(1);
  TSoilStructureLink links;
  TTestInterface i1(1, &soil), i2(2, &soil), i3(3, &soil), i4(4, &soil);
  // A side holds three structures. The fourth one takes the last slot, so i3 is dropped while i1
  // and i2 stay.
  for (TStructure* s : {&i1, &i2, &i3, &i4}) links.AddLink(&soil, esSoil_TSide_2, s);
  EXPECT_EQ(links.GetLinkedStructure(&soil, esSoil_TSide_2, 0), &i1);
  EXPECT_EQ(links.GetLinkedStructure(&soil, esSoil_TSide_2, 1), &i2);
  EXPECT_EQ(links.GetLinkedStructure(&soil, esSoil_TSide_2, 2), &i4);
  EXPECT_EQ(links.GetLinkedStructure(&soil, esSoil_TSide_2, 3), nullptr);
  // With several interfaces on one side the one in the last slot wins, not the first.
  EXPECT_EQ(links.GetLinkedInterface(&soil, esSoil_TSide_2), &i4);
  EXPECT_EQ(links.GetLinkedNonInterface(&soil, esSoil_TSide_2), nullptr);
  EXPECT_EQ(links.GetLinkedInterface(&soil, esSoil_TSide_1), nullptr);

  TStructureWDistLoad6 w1(1, 0), w2(2, 0);
  // Water loads are kept apart from the three slots: the second replaces the first, and i1 still
  // sits in slot 0.
  links.AddLink(&soil, esSoil_TSide_2, &w1);
  links.AddLink(&soil, esSoil_TSide_2, &w2);
  EXPECT_EQ(links.GetLinkedWaterLoad(&soil, esSoil_TSide_2), &w2);
  EXPECT_EQ(links.GetLinkedStructure(&soil, esSoil_TSide_2, 0), &i1);

  TLinkKeyElem stranger(2);
  // An element without links gives null, whereas a number that is no valid side throws, on adding
  // as well as on reading.
  EXPECT_EQ(links.GetLinkedWaterLoad(&stranger, esSoil_TSide_2), nullptr);
  EXPECT_THROW(links.AddLink(&soil, 13, &i1), EModelError);
  EXPECT_THROW(links.GetLinkedStructure(&soil, 3, 0), EModelError);
}

TEST(SoilStructureLinkTest, LinkedSoilAndOtherSide) {
  TLinkKeyElem a(1), b(2), c(3);
  TSoilStructureLink links;
  TTestLine plate(1, 3, fsPlate);
  links.AddLink(&a, esSoil_TSide_1, &plate);
  // The second element linked to the same structure becomes its other side, which is how the plate
  // joins a and b.
  links.AddLink(&b, esSoil_TSide_3, &plate);
  TSoilElem *soil1, *soil2;
  int side1, side2;
  links.GetLinkedSoil(&plate, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, &a);
  EXPECT_EQ(soil2, &b);
  EXPECT_EQ(side1, esSoil_TSide_1);
  EXPECT_EQ(side2, esSoil_TSide_3);
  EXPECT_EQ(links.GetLinkedNonInterface(&a, esSoil_TSide_1), &plate);

  TSoilElem* other = nullptr;
  int otherSide = 0;
  // The answer comes in two steps, from the soil side to its structure and from there to the
  // structure's other element. It works in both directions.
  ASSERT_TRUE(links.GetSoilOtherSide(&a, esSoil_TSide_1, other, otherSide));
  EXPECT_EQ(other, &b);
  EXPECT_EQ(otherSide, esSoil_TSide_3);
  ASSERT_TRUE(links.GetSoilOtherSide(&b, esSoil_TSide_3, other, otherSide));
  EXPECT_EQ(other, &a);
  EXPECT_FALSE(links.GetSoilOtherSide(&a, esSoil_TSide_2, other, otherSide));
  EXPECT_EQ(other, nullptr);

  // A third element replaces the second soil link.
  links.AddLink(&c, esSoil_TSide_4, &plate);
  links.GetLinkedSoil(&plate, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, &a);
  EXPECT_EQ(soil2, &c);
  EXPECT_FALSE(links.GetSoilOtherSide(&b, esSoil_TSide_3, other, otherSide));

  // Linked on one side only: true with no element.
  TTestLine beam(2, 3, fsBeam);
  TLinkKeyElem d(4);
  links.AddLink(&d, esSoil_TSide_2, &beam);
  // The return value says whether the side carries a linked structure, not whether an element lies
  // behind it. Callers must check the pointer as well.
  ASSERT_TRUE(links.GetSoilOtherSide(&d, esSoil_TSide_2, other, otherSide));
  EXPECT_EQ(other, nullptr);

  TTestLine never(3, 2);
  // For a structure that was never linked the outputs are cleared, so the values left from the
  // calls above do not survive.
  links.GetLinkedSoil(&never, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, nullptr);
  EXPECT_EQ(soil2, nullptr);
  EXPECT_EQ(side1, 0);
  EXPECT_EQ(side2, 0);
}

TEST(SoilStructureLinkTest, InterfacesBesideAStructure) {
  TLinkKeyElem a(1), b(2);
  TSoilStructureLink links;
  TTestLine plate(1, 3, fsPlate);
  TTestInterface left(1, &a), right(2, &b);
  // The plate is linked to both elements and is the bridge between them. Each interface shares a
  // soil side with it, which is how the two are found from the plate.
  links.AddLink(&a, esSoil_TSide_1, &plate);
  links.AddLink(&a, esSoil_TSide_1, &left);
  links.AddLink(&b, esSoil_TSide_2, &plate);
  links.AddLink(&b, esSoil_TSide_2, &right);
  TStructureInterface *i1, *i2;
  ASSERT_TRUE(links.GetStructureLinkedInterfaces(&plate, i1, i2));
  EXPECT_EQ(i1, &left);
  EXPECT_EQ(i2, &right);
  // Seen from a side, its own interface comes first and the one across the plate second; starting
  // from a therefore gives left, then right.
  const auto pair = links.GetLinkedInterfacePair(&a, esSoil_TSide_1);
  EXPECT_EQ(pair.first, &left);
  EXPECT_EQ(pair.second, &right);
  TTestLine alone(9, 2);
  EXPECT_FALSE(links.GetStructureLinkedInterfaces(&alone, i1, i2));
  EXPECT_EQ(i1, nullptr);
}

TEST(SoilStructureLinkTest, RemoveWaterLoadsKeepsOtherLinks) {
  TLinkKeyElem a(1);
  TSoilStructureLink links;
  TTestLine plate(1, 3, fsPlate);
  TStructureWDistLoad6 water(1, 0);
  links.AddLink(&a, esSoil_TSide_1, &plate);
  links.AddLink(&a, esSoil_TSide_1, &water);
  // Clears both directions: the soil side forgets the water load, and the water load forgets its
  // soil. The plate on the same side keeps its link.
  links.RemoveWaterLoads();
  EXPECT_EQ(links.GetLinkedWaterLoad(&a, esSoil_TSide_1), nullptr);
  TSoilElem* soil = nullptr;
  int side = 0;
  links.GetLinkedSoil(&water, soil, side);
  EXPECT_EQ(soil, nullptr);
  links.GetLinkedSoil(&plate, soil, side);
  EXPECT_EQ(soil, &a);
  EXPECT_EQ(side, esSoil_TSide_1);
}

TEST(SoilStructureLinkTest, StructuresShareALinkOnlyWhenAllKeysAgree) {
  TLinkKeyElem a(1), b(2);
  // Before the data model numbers them, two plates both have GlobalID 0.
  TSoilStructureLink links;
  // Type and GlobalID agree but the IDs 1 and 2 differ, which must be enough to keep the links
  // apart: plate2 finds b and not a.
  TTestLine plate1(1, 3, fsPlate), plate2(2, 3, fsPlate);
  links.AddLink(&a, esSoil_TSide_1, &plate1);
  links.AddLink(&b, esSoil_TSide_1, &plate2);
  TSoilElem *soil1, *soil2;
  int side1, side2;
  links.GetLinkedSoil(&plate2, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, &b);
  EXPECT_EQ(soil2, nullptr);

  // A second object for the same structure (same type, ID and GlobalID)
  // finds the link of the first.
  TTestLine twin(1, 3, fsPlate);
  // The keys match plate1, so b becomes the second element of the link that plate1 opened with a.
  links.AddLink(&b, esSoil_TSide_2, &twin);
  links.GetLinkedSoil(&plate1, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, &a);
  EXPECT_EQ(soil2, &b);
  EXPECT_EQ(side2, 0);  // the twin, not plate1, sits in b's slot

  // Same type and ID but another GlobalID: a link of its own.
  TTestLine numbered(1, 3, fsPlate);
  // Set before AddLink because the number is part of the key. The structure gets a link of its
  // own, with b in first place and no second element.
  numbered.SetGlobalID(5);
  links.AddLink(&b, esSoil_TSide_3, &numbered);
  links.GetLinkedSoil(&numbered, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, &b);
  EXPECT_EQ(soil2, nullptr);
}

}  // namespace
}  // namespace vrk::model
