/*
 * Builds small meshes by hand and checks force records, structures, point location, local axes,
 * mesh quality and the structure list against values that can be worked out on paper. Most tests
 * declare a node list, build a structure on it with SetNodes, run a setup call such as
 * CreateBeamStressPoints, CalculateLength or InitializeLocalCoords, and then read the results.
 * Structures refer to nodes by pointer into the node list, so the list has to live as long as they
 * are used. Node IDs follow the order of adding across all structures on the same list. Where hand
 * values are not enough, numpy or a direct mesher call gives the expected numbers.
 */
#include <gtest/gtest.h>
#include "expect_point.h"
#include "test_support/requirements.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/mesher_binding.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/model_errors.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/tests/structure_test_kinds.h"
#include "runtime/errors.h"
#include "test_support/numpy_check.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using test_support::RunNumpy;
using testing::SetNodes;
using testing::TTestLine;
using testing::TTestLine2D;
using testing::TTestSurface6;
using TF = TStructureForces;

// ---- node results ----

TEST(StructureForcesTest, FixRoundOffErrorsZeroesOnlyTinyValues) {
  // The limit applies to the magnitude of each component separately: 1e-11 and 5e-11 become zero
  // while -2e-10 between them stays. It lies above 9e-11, and 1e-10 itself is kept.
  TF forces(3);
  forces.SetResultVector(TF::rtvRot, {1e-11, -2e-10, 5e-11});
  forces.SetResult(TF::rtN, -9e-11);
  forces.SetResult(TF::rtTorsionMoment, 1e-10);
  forces.FixRoundOffErrors();
  EXPECT_EQ(forces.GetResultVector(TF::rtvRot).X, 0.0);
  EXPECT_EQ(forces.GetResultVector(TF::rtvRot).Y, -2e-10);
  EXPECT_EQ(forces.GetResultVector(TF::rtvRot).Z, 0.0);
  EXPECT_EQ(forces.GetResult(TF::rtN), 0.0);
  EXPECT_EQ(forces.GetResult(TF::rtTorsionMoment), 1e-10);
}

TEST(StructureForcesTest, WeightAddMultiplyAndAssign) {
  TF source(7);
  // Each slot gets a value derived from its own index, so a result written to or read from the
  // wrong slot shows up.
  for (int i = 0; i < TF::kResultTypeCount; ++i) source.SetResult(static_cast<TF::TResultType>(i), i + 1.0);
  for (int i = 0; i < TF::kResultTypeVectorCount; ++i)
    source.SetResultVector(static_cast<TF::TResultTypeVector>(i), {double(i), -2.0 * i, 4.0});

  // A new record starts at zero, so adding the source with weight 0.5 leaves exactly half of each
  // source value.
  TF target(2);
  target.WeightAdd(0.5, source);
  for (int i = 0; i < TF::kResultTypeCount; ++i)
    EXPECT_EQ(target.GetResult(static_cast<TF::TResultType>(i)), 0.5 * (i + 1.0)) << i;
  for (int i = 0; i < TF::kResultTypeVectorCount; ++i)
    EXPECT_EQ(target.GetResultVector(static_cast<TF::TResultTypeVector>(i)), (TVrkPointRec{0.5 * i, -1.0 * i, 2.0}))
        << i;
  // Doubling the halves gives the source values back. rtTorsionMoment has index 61, hence 61 + 1 =
  // 62; rtvMovedCoordinate has index 16, hence {16, -2 * 16, 4}.
  target.Multiply(2);
  EXPECT_EQ(target.GetResult(TF::rtTorsionMoment), 62.0);
  EXPECT_EQ(target.GetResultVector(TF::rtvMovedCoordinate), (TVrkPointRec{16, -32, 4}));

  // Assign and Clear change the results and leave the record's identity alone: the target keeps
  // node ID 2 although the source has 7.
  target.Assign(source);
  EXPECT_EQ(target.NodeID(), 2);
  EXPECT_EQ(target.GetResult(TF::rtMoment), source.GetResult(TF::rtMoment));
  target.Clear();
  EXPECT_EQ(target.NodeID(), 2);
  EXPECT_EQ(target.GetResult(TF::rtMoment), 0.0);
  EXPECT_EQ(target.GetResultVector(TF::rtvWaterLoad), TVrkPointRec::Zero());
  // The last valid index is 61, so 62 is the first one outside the range and must throw.
  EXPECT_THROW(target.GetResult(static_cast<TF::TResultType>(62)), runtime::EIndexOutOfBounds);
}

// Add accepts an ID that is already present and appends a second record, which Get by ID does not
// reach. An unknown ID gives a null pointer, so callers have to test the answer.
TEST(StructureForcesTest, ListGetAnswersTheFirstRecordOfAnID) {
  TStructureForcesList list;
  list.Add(4).SetResult(TF::rtN, 1);
  list.Add(4).SetResult(TF::rtN, 2);
  ASSERT_NE(list.Get(4), nullptr);
  EXPECT_EQ(list.Get(4)->GetResult(TF::rtN), 1.0);
  EXPECT_EQ(list.Get(5), nullptr);
}

// ---- structure basics ----

TEST(StructureTest, CreateForcesGivesNodeIDsAndStressPointIndices) {
  TNodeList nodes;
  TTestLine beam(1, 3);
  // This extra node takes ID 1, so the beam's nodes get 2, 3 and 4. IDs and local indices then
  // differ by more than one, and mixing them up fails the test.
  nodes.Add(9, 9, 9);
  SetNodes(beam, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  beam.CreateBeamStressPoints();
  beam.CreateForces();
  ASSERT_EQ(beam.Forces().Count(), 3);
  EXPECT_EQ(beam.Forces()[0].NodeID(), 2);
  EXPECT_EQ(beam.Forces()[2].NodeID(), 4);
  // For a stress point's record the NodeID field holds the zero-based index of the stress point,
  // neither a mesh node ID nor the stress point's own ID, which counts from 1.
  EXPECT_EQ(beam.GetSPForces(0).NodeID(), 0);
  EXPECT_EQ(beam.GetSPForces(1).NodeID(), 1);
  EXPECT_EQ(beam.GetSPForce(beam.GetStressPoints(1)), &beam.GetSPForces(1));
  // The stranger shares ID 1 with the beam's first stress point but is another object. GetSPForce
  // and UseStressPoint go by the object and reject it; GetLocalStressPointIndex goes by the ID and
  // answers 0.
  TStructureStressPoint stranger(1, 0, 0, 0);
  EXPECT_EQ(beam.GetSPForce(&stranger), nullptr);
  EXPECT_FALSE(beam.UseStressPoint(&stranger));
  EXPECT_EQ(beam.GetLocalStressPointIndex(&stranger), 0);  // same ID
  // The hash is the node IDs 2, 3 and 4 written one after another without a separator.
  EXPECT_EQ(beam.GetNodeHash(), "234");
  EXPECT_EQ(beam.GetConnec(1), 3);
  EXPECT_EQ(beam.GetConnecS(1), 0);
}

// A 3-node beam is treated as two straight halves, not as a parabola. With g about 0.577, the
// first point lies 1 - g = 0.423 along the first half, at (0.845, 0.845, 0), and the second lies g
// along the second half, at (3.155, 4.309, 1.155). The bent node positions tell the two
// interpolations apart.
TEST(StructureTest, BeamStressPointsLieAtTheGaussPositions) {
  TNodeList nodes;
  TTestLine beam(1, 3);
  SetNodes(beam, nodes, {{0, 0, 0}, {2, 2, 0}, {4, 6, 2}});
  beam.CreateBeamStressPoints();
  ASSERT_EQ(beam.NrStressPoints(), 2);
  const double g = 1 / std::sqrt(3.0);
  ExpectPoint(beam.GetStressPoints(0)->Coord(), {2 - 2 * g, 2 - 2 * g, 0}, 1e-14);
  ExpectPoint(beam.GetStressPoints(1)->Coord(), {2 + 2 * g, 2 + 4 * g, 2 * g}, 1e-14);
  EXPECT_EQ(beam.GetStressPoints(1)->ID(), 2);

  // The updated stress points follow the updated nodes.
  for (TNode& node : nodes) node.SetUpdatedCoord(node.Coord() + TVrkPointRec{0, 0, 1});
  // Has to run after the nodes got their updated coordinates, since the updated stress points are
  // computed from those.
  beam.InitializeUpdatedStressPoints();
  ExpectPoint(beam.GetStressPoints(0)->UpdatedCoord(), {2 - 2 * g, 2 - 2 * g, 1}, 1e-14);

  TTestLine twoNodes(2, 2);
  SetNodes(twoNodes, nodes, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_THROW(twoNodes.CreateBeamStressPoints(), EModelError);
}

TEST(StructureTest, ElementTypeToStringBoxAndLength) {
  TNodeList nodes;
  TTestLine beam(12, 3);
  SetNodes(beam, nodes, {{0, 0, 0}, {3, 4, 0}, {3, 4, -2}});
  // The length is summed over the segments, 5 + 2 = 7; the straight distance between the end nodes
  // would be about 5.39.
  beam.CalculateLength();
  EXPECT_DOUBLE_EQ(beam.Length(), 7.0);
  EXPECT_EQ(beam.GetAreaLength(), 7.0);
  const auto box = beam.BoundingBox();
  EXPECT_EQ(box.Min[2], -2.0);
  EXPECT_EQ(box.Max[1], 4.0);
  EXPECT_EQ(beam.GetElementType(), esBeam);
  EXPECT_EQ(beam.ToString(), "12_" + StructureTypeCaptions()[fsBeam] + "\r\n" + beam.LocalCoords().ToString());

  // The answer depends on the structure type passed in, not on the class, so one line class can
  // stand for all of these. Types without a matching component, such as soil, give esNone.
  const std::pair<TStructureType, TModelComponentType> table[] = {
      {fsPlate2D, esPlate},         {fsGeoGrid2D, esGeoGrid}, {fsFixedAnchor, esFixedNodeAnchor},
      {fsHingePoint, esHingePoint}, {fsRigidBody, esNone},    {fsSoil, esNone}};
  for (const auto& [type, component] : table) EXPECT_EQ(TTestLine(1, 2, type).GetElementType(), component) << int(type);
}

// ---- point factors ----

TEST(StructurePointFactorsTest, TriangleNodesEdgesAndOffPoints) {
  // A curved 6-node triangle in both node orders: each node gives its own
  // shape location, whichever face finds it first.
  const TShapeData2DDeformed6Nodes plain;
  const TShapeData2DDeformed6NodesClockWise clockWise;
  for (const TShapeData* shape : {static_cast<const TShapeData*>(&plain), static_cast<const TShapeData*>(&clockWise)}) {
    TNodeList nodes;
    TTestSurface6 surface(1, *shape);
    const TVrkPointRec corners[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    // Middle nodes slightly off the straight sides.
    const TVrkPointRec middles[3] = {{2, -0.2, 0}, {2.1, 1.6, 0}, {-0.1, 1.5, 0}};
    surface.SetNrNodes(6);
    for (int k = 0; k < 6; ++k) {
      // Local node k of the plain data is its triangle node k; in the
      // clockwise order corners and middles alternate.
      const int triangleNode = shape == &plain ? k : std::array{0, 3, 1, 4, 2, 5}[k];
      // In the clockwise order k = 1 maps to triangle node 3, which is middles[0], the node
      // between corners 0 and 1.
      const TVrkPointRec p = triangleNode < 3 ? corners[triangleNode] : middles[triangleNode - 3];
      surface.SetNode(k, &nodes.Add(p.X, p.Y, p.Z));
    }
    for (int k = 0; k < 6; ++k) {
      // The factors start at -1, a value no node has as its location, so an output left unwritten
      // cannot pass.
      double xi = -1, eta = -1, zeta = -1;
      ASSERT_TRUE(surface.GetPointFactors(surface.GetNode(k)->Coord(), xi, eta, zeta)) << k;
      ExpectPoint({xi, eta, zeta}, shape->GetShapeLocations(k), 1e-12, "node " + std::to_string(k));
    }
    double xi, eta, zeta;
    // The first point lies in the plane but outside the triangle. The second lies within the
    // outline but 0.5 above it, so a point is not simply projected onto the surface.
    EXPECT_FALSE(surface.GetPointFactors({5, 5, 0}, xi, eta, zeta));
    EXPECT_FALSE(surface.GetPointFactors({1, 1, 0.5}, xi, eta, zeta));
  }

  // A straight triangle: the middle of an edge gives 0.5, a point on the
  // edge shared by the first and the inner face is taken by the first.
  TNodeList nodes;
  // With legs of length 2 along the axes, xi is x / 2 and eta is y / 2. The point (0.5, 0.5) lies
  // on the line between the middle nodes (1, 0) and (0, 1), which is the shared edge.
  TTestSurface6 surface(1, plain);
  SetNodes(surface, nodes, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  double xi, eta, zeta;
  ASSERT_TRUE(surface.GetPointFactors({1, 0, 0}, xi, eta, zeta));
  EXPECT_NEAR(xi, 0.5, 1e-12);
  ASSERT_TRUE(surface.GetPointFactors({0.5, 0.5, 0}, xi, eta, zeta));
  EXPECT_NEAR(xi, 0.25, 1e-12);
  EXPECT_NEAR(eta, 0.25, 1e-12);
  ASSERT_TRUE(surface.GetPointFactors({0.5, 0, 0}, xi, eta, zeta));
  EXPECT_NEAR(xi, 0.25, 1e-12);
  EXPECT_NEAR(eta, 0, 1e-12);

  // The deformed variant reads the given positions.
  std::vector<TVrkPointRec> moved;
  for (TNode* n : surface.Nodes()) moved.push_back(n->Coord() + TVrkPointRec{10, 0, 0});
  // Taking the shift of 10 off gives (1, 1, 0), the middle of the slanted side, hence 0.5 and 0.5.
  // At the undeformed positions the point would lie far outside.
  ASSERT_TRUE(surface.GetDeformedPointFactors(moved, {11, 1, 0}, xi, eta, zeta));
  EXPECT_NEAR(xi, 0.5, 1e-12);
  EXPECT_NEAR(eta, 0.5, 1e-12);
  // Two positions are too few for six nodes; the lookup must throw instead of reading past the
  // span.
  EXPECT_THROW(surface.GetDeformedPointFactors(std::span(moved).first(2), {11, 1, 0}, xi, eta, zeta),
               runtime::EIndexOutOfBounds);
}

TEST(StructurePointFactorsTest, StraightTrianglesAgreeWithBarycentricCoordinates) {
  const TShapeData2DDeformed6Nodes plain;
  const TVrkPointRec triangles[][3] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 0}, {7, 3, 0}, {2, 6, 0}}, {{0, 0, 0}, {3, 0.5, 1}, {-1, 2, 2}}};
  // The two numbers of a sample are the xi and eta to be found again. Their sum stays below 1, so
  // the points lie inside the triangle.
  const double samples[][2] = {{0.1, 0.2}, {0.6, 0.3}, {0.2, 0.7}, {0.33, 0.33}, {0.05, 0.05}};
  std::ostringstream script;
  // Seventeen significant digits carry a double through text without loss, so numpy solves for the
  // same points as the code under test.
  script.precision(17);
  std::vector<TVrkPointRec> points;
  for (const auto& t : triangles)
    for (const auto& s : samples) {
      const TVrkPointRec p = (1 - s[0] - s[1]) * t[0] + s[0] * t[1] + s[1] * t[2];
      points.push_back(p);
      // Three equations for two unknowns, because the third triangle is tilted in space; least
      // squares solves p - c0 = x0 * (c1 - c0) + x1 * (c2 - c0) without first projecting to a
      // plane.
      script << "c = np.array([[" << t[0].X << "," << t[0].Y << "," << t[0].Z << "],[" << t[1].X << "," << t[1].Y << ","
             << t[1].Z << "],[" << t[2].X << "," << t[2].Y << "," << t[2].Z << "]])\n"
             << "p = np.array([" << p.X << "," << p.Y << "," << p.Z << "])\n"
             << "a = np.column_stack([c[1]-c[0], c[2]-c[0]])\n"
             << "x = np.linalg.lstsq(a, p-c[0], rcond=None)[0]\n"
             << "print('%.17g %.17g' % (x[0], x[1]))\n";
    }
  const auto expected = RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  // Two numbers for each of the 3 * 5 = 15 points, so 30 in all.
  ASSERT_EQ(expected->size(), 2 * points.size());
  // This index runs on across the triangles and relies on the same loop order as the script.
  // Triangle 1, sample 2 is k = 7 and reads the expected values 14 and 15.
  std::size_t k = 0;
  for (const auto& t : triangles) {
    TNodeList nodes;
    TTestSurface6 surface(1, plain);
    // Middle nodes exactly halfway along the sides keep the mapping linear. With curved sides the
    // factors would no longer equal the barycentric coordinates.
    SetNodes(surface, nodes,
             {t[0], t[1], t[2], TVrkPointRec::Average(t[0], t[1]), TVrkPointRec::Average(t[1], t[2]),
              TVrkPointRec::Average(t[2], t[0])});
    for (std::size_t s = 0; s < std::size(samples); ++s, ++k) {
      double xi, eta, zeta;
      ASSERT_TRUE(surface.GetPointFactors(points[k], xi, eta, zeta)) << k;
      EXPECT_NEAR(xi, (*expected)[2 * k], 1e-9) << k;
      EXPECT_NEAR(eta, (*expected)[2 * k + 1], 1e-9) << k;
    }
  }
}

TEST(StructurePointFactorsTest, LinesMapOntoZeroToOne) {
  TNodeList nodes;
  TTestLine line(1, 3);
  // The middle node is off centre on purpose: it still gets 0.5, and each half is scaled on its
  // own. So x = 2, halfway between 1 and 3, gives 0.75 and not 2 / 3.
  SetNodes(line, nodes, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  struct TCase {
    TVrkPointRec p;
    bool found;
    double xi;
  };
  // The two misses are a point beyond the end and a point 0.1 beside the line.
  for (const TCase& c : {TCase{{0, 0, 0}, true, 0}, TCase{{0.5, 0, 0}, true, 0.25}, TCase{{1, 0, 0}, true, 0.5},
                         TCase{{2, 0, 0}, true, 0.75}, TCase{{3, 0, 0}, true, 1}, TCase{{4, 0, 0}, false, 0},
                         TCase{{1, 0.1, 0}, false, 0}}) {
    double xi = -1, eta = -1, zeta = -1;
    EXPECT_EQ(line.GetPointFactors(c.p, xi, eta, zeta), c.found) << c.p.AsString();
    if (c.found) {
      EXPECT_NEAR(xi, c.xi, 1e-12) << c.p.AsString();
    }
    // Eta is set to zero for a miss as well, so it does not tell whether the point was found; the
    // return value does.
    EXPECT_EQ(eta, 0.0);
  }
  // A 4-node line has the 2-node data; its nodes stay evenly spaced.
  TTestLine four(2, 4);
  SetNodes(four, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(four.ShapeData()->NrNodeIndices(), 2);
  double xi, eta, zeta;
  // With 2-node data the whole length of 3 is one interval, which gives 2.5 / 3. This matches the
  // node positions just as long as the inner nodes are evenly spaced.
  ASSERT_TRUE(four.GetPointFactors({2.5, 0, 0}, xi, eta, zeta));
  EXPECT_NEAR(xi, 2.5 / 3, 1e-12);
  const TVrkPointRec moved[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
  ASSERT_TRUE(four.GetDeformedPointFactors(moved, {1.5, 1, 0}, xi, eta, zeta));
  EXPECT_NEAR(xi, 0.5, 1e-12);
}

TEST(StructurePointFactorsTest, LineShapeArrays) {
  TTestLine three(1, 3);
  // A quarter of the way is the middle of the first half, so nodes 0 and 1 share the weight
  // equally. A parabola would give 0.375, 0.75 and -0.125.
  const TShapeArray at = three.GetShapeArray(0.25, 0, 0);
  EXPECT_DOUBLE_EQ(at[0], 0.5);
  EXPECT_DOUBLE_EQ(at[1], 0.5);
  EXPECT_DOUBLE_EQ(at[2], 0.0);
  const TShapeArray end = three.GetShapeArray(1, 0, 0);
  EXPECT_DOUBLE_EQ(end[2], 1.0);
  EXPECT_DOUBLE_EQ(end[1], 0.0);
  // The constructor accepts 16 nodes; the error comes when the shape array is asked for.
  TTestLine tooMany(2, 16);
  EXPECT_THROW(tooMany.GetShapeArray(0.5, 0, 0), EModelError);

  // The structure order of the 6-node triangle: corner, middle, corner ...
  const TShapeArray element = GetTriangle6ElementShapeArray(0.2, 0.3);
  const TShapeArray structure = GetTriangle6ShapeArray(0.2, 0.3);
  // Entry i names the element slot that structure slot i takes its value from: structure[1], a
  // middle node, comes from element[3].
  const int order[6] = {0, 3, 1, 4, 2, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(structure[i], element[order[i]]) << i;
  EXPECT_EQ(GetPointShapeArray()[0], 1.0);
  EXPECT_EQ(GetPointShapeArray()[1], 0.0);
}

TEST(StructureTest, FindClosestNodeNeedsThePointOnTheStructure) {
  TNodeList nodes;
  TTestLine line(1, 3);
  SetNodes(line, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  TNode* node = nullptr;
  // The distances are 1.4, 0.4 and 0.6, so the middle node wins. A point off the line, as in the
  // last check, gives false however near a node may be.
  ASSERT_TRUE(line.FindClosestNode({1.4, 0, 0}, node));
  EXPECT_EQ(node, line.GetNode(1));
  ASSERT_TRUE(line.FindClosestNode({0.5, 0, 0}, node));
  EXPECT_EQ(node, line.GetNode(0));  // the first of equal distances
  EXPECT_FALSE(line.FindClosestNode({0.5, 1, 0}, node));
}

// ---- local axes ----

TEST(StructureAxesTest, ThreeDimensionalLines) {
  // Axis 3 is the cross product of axes 1 and 2. For the line along x, axis 2 points to -y; for
  // the line along y that direction would be parallel to axis 1, so axis 2 becomes +x.
  TNodeList nodes;
  TTestLine alongX(1, 2);
  SetNodes(alongX, nodes, {{1, 2, 3}, {4, 2, 3}});
  alongX.InitializeLocalCoords();
  ExpectPoint(alongX.LocalCoords().Location, {1, 2, 3}, 0);
  ExpectPoint(alongX.LocalCoords().Axis1, {1, 0, 0}, 1e-15);
  ExpectPoint(alongX.LocalCoords().Axis2, {0, -1, 0}, 1e-15);
  ExpectPoint(alongX.LocalCoords().Axis3, {0, 0, -1}, 1e-15);

  TTestLine vertical(2, 2);
  SetNodes(vertical, nodes, {{0, 0, 0}, {0, 2, 0}});
  vertical.InitializeLocalCoords();
  ExpectPoint(vertical.LocalCoords().Axis1, {0, 1, 0}, 1e-15);
  ExpectPoint(vertical.LocalCoords().Axis2, {1, 0, 0}, 1e-15);
  ExpectPoint(vertical.LocalCoords().Axis3, {0, 0, -1}, 1e-15);
}

TEST(StructureAxesTest, GivenAxesAreTakenWhenValid) {
  TNodeList nodes;
  TTestLine line(1, 2);
  SetNodes(line, nodes, {{0, 0, 0}, {3, 0, 0}});
  // Nine numbers form one set of three axes, so index 1 reads entries 9 to 17: (0, 0, 2), (0, 3,
  // 0) and (4, 0, 0). They are scaled to unit length but otherwise kept, even though this set is
  // left-handed.
  const double axes[18] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 2, 0, 3, 0, 4, 0, 0};
  line.InitializeLocalCoords(1, axes);
  ExpectPoint(line.LocalCoords().Axis1, {0, 0, 1}, 0);
  ExpectPoint(line.LocalCoords().Axis2, {0, 1, 0}, 0);
  ExpectPoint(line.LocalCoords().Axis3, {1, 0, 0}, 0);
  // Too short an array, or zero axes: computed from the nodes.
  line.InitializeLocalCoords(2, axes);
  // Index 2 would need entries 18 to 26, past the end of the array.
  ExpectPoint(line.LocalCoords().Axis1, {1, 0, 0}, 0);
  const double zeros[9] = {};
  // Overwriting the axis first proves that the next call computes it anew and does not merely
  // leave the old one in place.
  line.LocalCoords().Axis1 = {5, 5, 5};
  line.InitializeLocalCoords(0, zeros);
  ExpectPoint(line.LocalCoords().Axis1, {1, 0, 0}, 0);
  ExpectPoint(line.LocalCoords().Axis2, {0, -1, 0}, 0);
}

TEST(StructureAxesTest, TwoDimensionalLinesAndRadialNormals) {
  TNodeList nodes;
  TTestLine2D line(1, 2);
  SetNodes(line, nodes, {{0, 0, 0}, {2, 0, 0}});
  line.InitializeLocalCoords();
  // In 2D the location is the midpoint of the line, whereas the 3D lines above take their first
  // node. Axis 2 also points to +y here, and it serves as the normal.
  ExpectPoint(line.LocalCoords().Location, {1, 0, 0}, 0);
  ExpectPoint(line.LocalCoords().Axis1, {1, 0, 0}, 0);
  ExpectPoint(line.LocalCoords().Axis2, {0, 1, 0}, 0);
  ExpectPoint(line.LocalCoords().Axis3, {0, 0, 1}, 0);
  ExpectPoint(line.GetNormalAt(0.3, 0, 0), {0, 1, 0}, 0);
  ExpectPoint(line.GetNodeNormal(), {0, 0, 1}, 0);

  // A quarter circle of radius 2 about (1, 1): normals point away from the
  // centre at every node.
  TTestLine2D arc(2, 3);
  const double h = std::sqrt(2.0);
  SetNodes(arc, nodes, {{3, 1, 0}, {1 + h, 1 + h, 0}, {1, 3, 0}});
  arc.InitializeLocalCoords();
  // The circle flag and centre are set after InitializeLocalCoords, because that call fills
  // Location itself and would replace the centre.
  arc.LocalCoords().IsCircle = true;
  arc.LocalCoords().Location = {1, 1, 0};
  for (int k = 0; k < 3; ++k)
    ExpectPoint(arc.GetNormalAtNode(arc.GetNode(k)), (arc.GetNode(k)->Coord() - TVrkPointRec{1, 1, 0}).Normalized(),
                1e-14, std::to_string(k));
  // Factor 0.25 falls on the middle of the chord between nodes 0 and 1. The normal is the
  // direction from the centre through that point.
  ExpectPoint(
      arc.GetNormalAt(0.25, 0, 0),
      (TVrkPointRec::Average(arc.GetNode(0)->Coord(), arc.GetNode(1)->Coord()) - TVrkPointRec{1, 1, 0}).Normalized(),
      1e-14);
  // A node that is not part of the structure gives the z axis and no error.
  TNode stranger(99, 0, 0, 0);
  ExpectPoint(arc.GetNormalAtNode(&stranger), {0, 0, 1}, 0);
}

// ---- quality ----

TEST(StructureQualityTest, TriangleMeasures) {
  const TShapeData2DDeformed6Nodes plain;
  struct TCase {
    const char* name;
    TVrkPointRec p0, p1, p2;
    double length, angle, q;
  };
  const double h = std::sqrt(3.0) / 2;
  // The right triangle's values match the shortest over the longest side, 1 / 1.414; the smallest
  // angle over 60 degrees, 45 / 60; and twice the inner over the outer circle radius, 2 * 0.2929 /
  // 0.7071 = 0.828. An equilateral triangle gives 1 for all three.
  for (const TCase& c :
       {TCase{"equilateral", {0, 0, 0}, {1, 0, 0}, {0.5, h, 0}, 1, 1, 1},
        TCase{"right isosceles", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1 / std::sqrt(2.0), 0.75, 2 * std::sqrt(2.0) - 2}}) {
    TNodeList nodes;
    TTestSurface6 surface(1, plain);
    SetNodes(surface, nodes,
             {c.p0, c.p1, c.p2, TVrkPointRec::Average(c.p0, c.p1), TVrkPointRec::Average(c.p1, c.p2),
              TVrkPointRec::Average(c.p2, c.p0)});
    EXPECT_NEAR(surface.GetLengthQuality(false), c.length, 1e-12) << c.name;
    EXPECT_NEAR(surface.GetAngleQuality(false), c.angle, 1e-12) << c.name;
    EXPECT_NEAR(surface.GetQQuality(false), c.q, 1e-12) << c.name;
    // Moved rigidly, the updated mesh measures the same.
    for (TNode& node : nodes) node.SetUpdatedCoord(node.Coord() + TVrkPointRec{0, 0, 5});
    EXPECT_NEAR(surface.GetQQuality(true), c.q, 1e-12) << c.name;
  }
  EXPECT_NEAR(2 * std::sqrt(2.0) - 2, 0.828427, 1e-6);

  // SICN: the six nodes go to the mesher in shape-data order, so a surface
  // numbered along its outline measures like the same triangle in the soil
  // order.
  const TShapeData2DDeformed6NodesClockWise clockWise;
  const TVrkPointRec c[3] = {{0, 0, 0}, {3, 0.5, 0}, {1, 2, 0.5}};
  const TVrkPointRec m[3] = {{1.5, -0.1, 0}, {2, 1.3, 0.2}, {0.5, 1, 0.25}};
  TNodeList nodes;
  TTestSurface6 soilOrder(1, plain), outlineOrder(2, clockWise);
  SetNodes(soilOrder, nodes, {c[0], c[1], c[2], m[0], m[1], m[2]});
  SetNodes(outlineOrder, nodes, {c[0], m[0], c[1], m[1], c[2], m[2]});
  // Three numbers per node, corners first and then middles, so m[1] is node 4 and fills entries 12
  // to 14.
  std::array<double, 18> coordinates{};
  for (int k = 0; k < 6; ++k) {
    const TVrkPointRec& p = k < 3 ? c[k] : m[k - 3];
    coordinates[3 * k] = p.X;
    coordinates[3 * k + 1] = p.Y;
    coordinates[3 * k + 2] = p.Z;
  }
  const double expected = MesherSICNQualityOf6NodedTriangle(coordinates);
  // The bent sides keep the quality strictly between 0 and 1, so the comparisons below do not rest
  // on an extreme value.
  EXPECT_GT(expected, 0);
  EXPECT_LT(expected, 1);
  // Exact equality is meant: both surfaces must hand the mesher the same numbers in the same
  // order.
  EXPECT_EQ(soilOrder.GetQualitySICN(false), expected);
  EXPECT_EQ(outlineOrder.GetQualitySICN(false), expected);

  TTestLine line(1, 2);
  // Lines have no triangle to measure. The three ratio measures then answer 0, but SICN answers
  // -1.
  EXPECT_EQ(line.GetLengthQuality(false), 0.0);
  EXPECT_EQ(line.GetAngleQuality(false), 0.0);
  EXPECT_EQ(line.GetQQuality(false), 0.0);
  EXPECT_EQ(line.GetQualitySICN(false), -1.0);
}

// ---- the list ----

TEST(StructureListTest, LookUpsAndChains) {
  TNodeList nodes;
  TStructureList list;
  // The list takes ownership; the raw pointers kept here are for access alone. The first beam and
  // the anchor both have number 1, so a lookup needs the type as well.
  auto* beam1 = static_cast<TTestLine*>(list.Add(std::make_unique<TTestLine>(1, 3)));
  auto* beam2 = static_cast<TTestLine*>(list.Add(std::make_unique<TTestLine>(2, 2)));
  auto* anchor = static_cast<TTestLine*>(list.Add(std::make_unique<TTestLine>(1, 2, fsFixedAnchor)));
  SetNodes(*beam1, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // Node 3 ends the first beam and starts the second, which is what the search by node below
  // relies on.
  beam2->SetNode(0, beam1->GetNode(2));
  beam2->SetNode(1, &nodes.Add(3, 0, 0));
  anchor->SetNode(0, beam1->GetNode(0));
  anchor->SetNode(1, &nodes.Add(0, -1, 0));
  beam1->CreateBeamStressPoints();

  EXPECT_EQ(list.FindElement(fsBeam, 2), beam2);
  EXPECT_EQ(list.FindElement(fsFixedAnchor, 1), anchor);
  EXPECT_EQ(list.FindElement(fsPlate, 1), nullptr);
  EXPECT_EQ(list.GetStructuresUsingStressPoint(beam1->GetStressPoints(1)), beam1);
  // The result borrows the structures in the order of the main list. If it owned them too, they
  // would be deleted twice.
  TStructureList usingNode3 = list.CreateStructureListUsingNode(3);
  EXPECT_FALSE(usingNode3.OwnsObjects());
  ASSERT_EQ(usingNode3.Count(), 2);
  EXPECT_EQ(usingNode3.Items(0), beam1);
  EXPECT_EQ(usingNode3.Items(1), beam2);
  EXPECT_TRUE(list.HasVisibleStructures());

  // Structures that have no chain number yet do not count as a chain.
  EXPECT_EQ(list.GetNrChains(), 0);
  beam1->SetChainNo(1);
  beam2->SetChainNo(2);
  anchor->SetChainNo(3);
  EXPECT_EQ(list.GetNrChains(), 3);
  // One signed number carries two settings: its size is the material and a negative sign disables
  // the structure. Chain n reads entry n - 1, so chain 2 reads -3 and becomes material 3,
  // disabled.
  const std::int32_t materials[] = {4, -3};
  list.SetEnableMatByChain(materials);
  EXPECT_EQ(beam1->MaterialID(), 4);
  EXPECT_TRUE(beam1->Enabled());
  EXPECT_EQ(beam2->MaterialID(), 3);
  EXPECT_FALSE(beam2->Enabled());
  EXPECT_EQ(anchor->MaterialID(), 0);  // chain 3 lies beyond the array
  const std::int32_t enabled[] = {0, 1, 1};
  list.EnableByChain(enabled);
  EXPECT_FALSE(beam1->Enabled());
  EXPECT_TRUE(beam2->Enabled());
  // The same array now serves as material numbers, so chain 3 reads entry 2 and gets material 1.
  list.SetMatByChain(enabled);
  EXPECT_EQ(anchor->MaterialID(), 1);

  // Moving the anchor to chain 1 leaves chain 3 empty, and the dictionary has no entry for it.
  // Within a chain the structures keep their list order.
  anchor->SetChainNo(1);
  const auto chains = list.CreateChainDictionary();
  ASSERT_EQ(chains.size(), 2u);
  EXPECT_EQ(chains.at(1), (std::vector<TStructure*>{beam1, anchor}));

  // Removes both beams by type. From here on the test uses neither their pointers nor the
  // dictionary that still refers to them.
  list.RemoveFromList(fsBeam);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0), anchor);
  EXPECT_FALSE(list.HasVisibleStructures());
  EXPECT_THROW(list.Items(1), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::model
