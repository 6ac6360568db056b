/*
 * Checks how structures are joined by node pairs, how rigid bodies are read from flat streams of
 * numbers, and how interface nodes are moved off the partner nodes they coincide with. Objects are
 * built by hand and linked by pointer, after which local axes, positions or messages are compared
 * with worked values. The rigid-body tests share a fixture whose info object is refilled as a
 * whole by Rebuild(), which either takes over all its streams or throws and keeps its state. The
 * displacement tests call Fill() before reading a node, and Normalize() in between where several
 * contributions may add up at one node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "expect_point.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/model_errors.h"
#include "model/structures/connectivity_displacement.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_interface.h"
#include "model/tests/structure_test_kinds.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using testing::SetNodes;
using testing::TTestLine;
using testing::TTestLine2D;

// ---- connections ----

TEST(StructureConnectionTest, NewPairsAreZero) {
  TNode a(1, 0, 0, 0), b(2, 0, 0, 0);
  TConnectionNodePair pair(&a, &b);
  EXPECT_EQ(pair.ReferenceNode(), &a);
  EXPECT_EQ(pair.CustomNode(), &b);
  EXPECT_EQ(pair.ReferencePart(), nullptr);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(pair.TranslationFreedom[axis], 0);
    EXPECT_EQ(pair.RotationFreedom[axis], 0);
    // Looping over pointers to the members checks the same axis of each vector, and a failure in
    // one does not stop the others.
    for (const auto* values :
         {&pair.TranslationStiffness, &pair.TranslationMinimalMoment, &pair.TranslationMaximalMoment,
          &pair.RotationStiffness, &pair.RotationMinimalMoment, &pair.RotationMaximalMoment, &pair.CustomTotalRotation,
          &pair.CustomPhaseRotation, &pair.CustomIncrementalRotation, &pair.ReferenceTotalRotation,
          &pair.ReferencePhaseRotation, &pair.ReferenceIncrementalRotation, &pair.ActualBendingMoment})
      EXPECT_EQ((*values)[axis], 0.0);
  }
  TStructureConnectionPlatePlate2D connection;
  EXPECT_EQ(connection.ID(), -1);
  EXPECT_EQ(connection.StructureType(), fsHingePoint);
  EXPECT_EQ(connection.NodeCount(), 0);
  // The connection type follows from the class alone: 2 for this one and 1 for the beam-plate
  // connection below, with no pairs needed.
  EXPECT_EQ(connection.ConnectionType(), 2);
  // A connection has no shape data, so code that treats structures alike has to allow for null
  // here.
  EXPECT_EQ(connection.ShapeData(), nullptr);
  EXPECT_EQ(TStructureConnectionBeamPlate().ConnectionType(), 1);
}

TEST(StructureConnectionTest, EnabledFollowsThePartsIn3DOnly) {
  TNode a(1, 0, 0, 0), b(2, 0, 0, 0);
  TTestLine beam(1, 2), plate(2, 2, fsPlate);
  TStructureConnectionBeamPlate threeD;
  threeD.AddNodePair(&a, &b);
  // NodePair() gives access to the stored pair itself, so the parts set here are the ones that
  // Enabled() and GetCustomPart() find later.
  threeD.NodePair(0).SetReferencePart(&plate);
  threeD.NodePair(0).SetCustomPart(&beam);
  EXPECT_TRUE(threeD.Enabled());
  // Switching off one part switches off the 3D connection, although nothing was set on the
  // connection itself.
  beam.SetEnabled(false);
  EXPECT_FALSE(threeD.Enabled());
  EXPECT_EQ(threeD.GetCustomPart(), &beam);
  EXPECT_EQ(threeD.CustomNode(), &b);

  TStructureConnectionPlatePlate2D twoD;
  twoD.AddNodePair(&a, &b);
  twoD.NodePair(0).SetCustomPart(&beam);
  // The beam is still disabled from the 3D half of the test, yet this connection is enabled: in 2D
  // its own flag decides.
  EXPECT_TRUE(twoD.Enabled());
  twoD.SetEnabled(false);
  EXPECT_FALSE(twoD.Enabled());
}

TEST(StructureConnectionTest, PointFactorsAtTheReferenceNode) {
  TNode a(1, 1, 2, 3), b(2, 1, 2, 3);
  TStructureConnectionBeamPlate connection;
  connection.AddNodePair(&a, &b);
  // Starting the factors at 1 shows that a hit really writes zeros to all three.
  double xi = 1, eta = 1, zeta = 1;
  // An offset of 5e-11 still counts as the node's position, while 0.1 in the next check does not.
  EXPECT_TRUE(connection.GetPointFactors({1, 2, 3 + 5e-11}, xi, eta, zeta));
  ExpectPoint({xi, eta, zeta}, {0, 0, 0}, 0);
  EXPECT_FALSE(connection.GetPointFactors({1, 2, 3.1}, xi, eta, zeta));
  // The moved positions replace the node's own coordinates: the point (0, 0, 0) is found although
  // the node itself lies at (1, 2, 3).
  const TVrkPointRec moved[] = {{0, 0, 0}};
  EXPECT_TRUE(connection.GetDeformedPointFactors(moved, {0, 0, 0}, xi, eta, zeta));
  // The connection acts as a single point, so its one shape function is 1 whatever local
  // coordinates are passed.
  EXPECT_EQ(connection.GetShapeArray(0.5, 0, 0)[0], 1.0);
}

TEST(StructureConnectionTest, MissingPairsAreNamedNotRead) {
  TNode a(1, 0, 0, 0), b(2, 0, 0, 0);
  TStructureConnectionBeamPlate empty;
  empty.SetGlobalID(12);
  double xi, eta, zeta;
  // The exception is caught by hand because its text is compared too. The text carries the global
  // ID set above and counts pairs from 1. ADD_FAILURE() covers the case where nothing is thrown.
  try {
    empty.GetPointFactors({0, 0, 0}, xi, eta, zeta);
    ADD_FAILURE() << "no error";
  } catch (const EModelError& e) {
    EXPECT_STREQ(e.what(), "Beam-plate connection 12 has 0 node pairs; pair 1 was asked for");
  }
  // In 3D even Enabled() needs the first pair, since it asks that pair's parts, so an empty
  // connection throws here instead of answering false.
  EXPECT_THROW(empty.Enabled(), EModelError);
  EXPECT_THROW(empty.GetReferencePart(), EModelError);
  EXPECT_THROW(empty.ReferenceNode(), EModelError);

  TTestLine plate(1, 2, fsPlate);
  TStructureConnectionPlatePlate onePair;
  // One pair gives a location but no edge direction. The plate-plate axes need a second pair, so
  // setting them up throws.
  onePair.AddNodePair(&a, &b).SetReferencePart(&plate);
  EXPECT_THROW(onePair.InitializeLocalCoords(), EModelError);
}

TEST(StructureConnectionTest, LocalAxes) {
  TNodeList nodes;
  TTestLine plate(1, 2, fsPlate);
  plate.LocalCoords().Axis1 = {0, 1, 0};
  plate.LocalCoords().Axis2 = {-1, 0, 0};
  // The length of 2 tells the two connections apart: plate-plate normalises this axis to (0, 0,
  // 1), while beam-plate passes it on as (0, 0, 2).
  plate.LocalCoords().Axis3 = {0, 0, 2};
  TNode& r0 = nodes.Add(1, 1, 0);
  TNode& r1 = nodes.Add(4, 1, 0);

  TStructureConnectionPlatePlate platePlate;
  platePlate.AddNodePair(&r0, &r0).SetReferencePart(&plate);
  // The edge from the first to the second reference node is (3, 0, 0), which gives Axis1 = (1, 0,
  // 0). Axis2 is then Axis3 x Axis1 = (0, 1, 0), and the location is the first reference node.
  platePlate.AddNodePair(&r1, &r1);
  platePlate.InitializeLocalCoords();
  ExpectPoint(platePlate.LocalCoords().Location, {1, 1, 0}, 0);
  ExpectPoint(platePlate.LocalCoords().Axis1, {1, 0, 0}, 0);
  ExpectPoint(platePlate.LocalCoords().Axis3, {0, 0, 1}, 0);
  ExpectPoint(platePlate.LocalCoords().Axis2, {0, 1, 0}, 0);

  TStructureConnectionBeamPlate beamPlate;
  // Here r1 is the reference node, so the location becomes (4, 1, 0), and the axes are those of
  // the reference plate, unscaled.
  beamPlate.AddNodePair(&r1, &r0).SetReferencePart(&plate);
  beamPlate.CalculateLocalAxes();
  ExpectPoint(beamPlate.LocalCoords().Location, {4, 1, 0}, 0);
  ExpectPoint(beamPlate.LocalCoords().Axis1, {0, 1, 0}, 0);
  ExpectPoint(beamPlate.LocalCoords().Axis3, {0, 0, 2}, 0);
}

// ---- rigid bodies ----

std::vector<double> Configuration(double base) {
  // Builds one record of 3 + 3 * 6 = 21 values: the reference position, then for each axis the
  // translation condition, force, displacement, rotation condition, moment and rotation. Only the
  // position depends on base, so two records differ in nothing else.
  std::vector<double> v = {base, base + 1, base + 2};
  for (int axis = 0; axis < 3; ++axis)
    for (double x : {1.0, 10.0 + axis, 20.0 + axis, 0.4, 30.0 + axis, 40.0 + axis}) v.push_back(x);
  return v;
}

// Each test gets a fresh fixture, so FInfo starts empty, and state carries over only between
// Rebuild() calls within one test.
class RigidBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The nodes lie at x = 0 to 3 but are fetched later by the numbers 1 to 4.
    for (int i = 0; i < 4; ++i) FNodes.Add(i, 0, 0);
  }
  TNodeList FNodes;
  TRigidBodyInfo FInfo;
};

TEST_F(RigidBodyTest, ConfigurationsOfTwentyOneValues) {
  std::vector<double> data = Configuration(0);
  const std::vector<double> second = Configuration(100);
  data.insert(data.end(), second.begin(), second.end());
  // The first four arguments are the configuration, results, previous results and dynamics
  // streams, where nullopt means absent. Then come the rigid node numbers, the nodes, elements and
  // structures to classify, and gravity.
  FInfo.Rebuild(data, std::nullopt, std::nullopt, std::nullopt, {}, FNodes, {}, {}, 9.81);
  ASSERT_EQ(FInfo.Configurations().size(), 2u);
  EXPECT_TRUE(FInfo.RigidBodyResults().empty());
  const TRigidBodyConfiguration& c = *FInfo.Configurations()[1];
  EXPECT_EQ(c.ReferencePosition(), (TVrkPointRec{100, 101, 102}));
  EXPECT_EQ(c.TranslationConditionY(), TRigidBodyConfiguration::tcDisplacement);
  EXPECT_EQ(c.RotationConditionZ(), TRigidBodyConfiguration::rcMoment);  // 0.4 rounds to 0
  EXPECT_EQ(c.Force(), (TVrkPointRec{10, 11, 12}));
  EXPECT_EQ(c.Displacement(), (TVrkPointRec{20, 21, 22}));
  EXPECT_EQ(c.Moment(), (TVrkPointRec{30, 31, 32}));
  EXPECT_EQ(c.Rotation(), (TVrkPointRec{40, 41, 42}));
  EXPECT_FALSE(c.IsEqual(*FInfo.Configurations()[0]));
  // The constructor takes the offset by reference and moves it on by one record, here from 21 to
  // 42, so consecutive records can be read with the same variable.
  int offset = 21;
  EXPECT_TRUE(c.IsEqual(TRigidBodyConfiguration(data, offset)));
  EXPECT_EQ(offset, 42);

  // Conditions round half to even: 0.5 is 0, 1.5 would be 2 and is refused.
  std::vector<double> half = Configuration(0);
  // Index 3 is the X translation condition, the first value after the reference position.
  half[3] = 0.5;
  offset = 0;
  EXPECT_EQ(TRigidBodyConfiguration(half, offset).TranslationConditionX(), TRigidBodyConfiguration::tcForce);
  half[3] = 1.5;
  // The offset has to go back to 0, because the construction above advanced it past the record.
  offset = 0;
  EXPECT_THROW(TRigidBodyConfiguration(half, offset), EModelError);
  // Two default-constructed configurations compare equal, so a configuration never filled from a
  // stream still has defined contents.
  EXPECT_TRUE(TRigidBodyConfiguration().IsEqual(TRigidBodyConfiguration()));
}

TEST_F(RigidBodyTest, ResultsInDegreesAndG) {
  std::vector<double> results(48);
  // Each value equals its index, so an expected number below also names its place in the stream:
  // the prescribed displacement (42, 43, 44) is read from places 42 to 44.
  for (int i = 0; i < 48; ++i) results[i] = i;
  results[9] = 0, results[10] = 0, results[11] = std::numbers::pi;  // total rotation
  // Twelve values per body: the rotation velocity starts at index 3 and is turned into degrees, pi
  // / 2 becoming 90. The acceleration starts at index 6 and is divided by gravity, -9.81 / 9.81 =
  // -1.
  std::vector<double> dynamics(12, 0);
  dynamics[8] = -9.81;                 // acceleration Z
  dynamics[3] = std::numbers::pi / 2;  // rotation velocity X
  // The previous force is taken from places 3 to 5 and the previous moment from 6 to 8. The
  // leading nines must not show up in either.
  std::vector<double> previous = {9, 9, 9, 1, 2, 3, 4, 5, 6};
  FInfo.Rebuild({}, results, previous, dynamics, {}, FNodes, {}, {}, 9.81);
  ASSERT_EQ(FInfo.RigidBodyResults().size(), 1u);
  const TRigidBodyResult& r = *FInfo.RigidBodyResults()[0];
  EXPECT_EQ(r.ID, 1);
  EXPECT_EQ(r.Coordinate, (TVrkPointRec{0, 1, 2}));
  EXPECT_EQ(r.UpdatedCoordinate, (TVrkPointRec{3, 4, 5}));
  ExpectPoint(r.TotalRotation, {0, 0, 180}, 1e-12);
  EXPECT_EQ(r.IncrementalDisplacement, (TVrkPointRec{12, 13, 14}));
  // Rotations arrive in radians: index 15 holds 15, which is about 859.4 degrees, with no wrapping
  // to a single turn.
  EXPECT_NEAR(r.IncrementalRotation.X, 15 * 180 / std::numbers::pi, 1e-9);
  EXPECT_EQ(r.PrescribedDisplacement, (TVrkPointRec{42, 43, 44}));
  EXPECT_NEAR(r.PrescribedRotation.Z, 47 * kRadiansToDegrees, 1e-12);
  EXPECT_DOUBLE_EQ(kRadiansToDegrees, 180 / std::numbers::pi);
  ExpectPoint(r.AccelerationInG, {0, 0, -1}, 1e-15);
  ExpectPoint(r.VelocityRotation, {90, 0, 0}, 1e-12);
  EXPECT_EQ(r.PreviousForce, (TVrkPointRec{1, 2, 3}));
  EXPECT_EQ(r.PreviousMoment, (TVrkPointRec{4, 5, 6}));

  const auto clone = r.Clone();
  EXPECT_EQ(clone->ID, 1);
  EXPECT_EQ(clone->TotalRotation, r.TotalRotation);
  // A clone keeps the ID and the results but not the previous force, which comes back as zero.
  EXPECT_EQ(clone->PreviousForce, TVrkPointRec::Zero());

  TStructureRigidBody body(1, &r, nullptr);
  // True selects the updated coordinate and false the original one.
  EXPECT_EQ(body.GetPosition(true), (TVrkPointRec{3, 4, 5}));
  EXPECT_EQ(body.GetPosition(false), (TVrkPointRec{0, 1, 2}));
  // A type that names one component still yields the whole vector: ctRBphiz returns all of
  // TotalRotation, not just its Z value.
  const std::pair<TContourType, TVrkPointRec> table[] = {{ctRBF, r.ActiveForce},
                                                         {ctRBFprev, {1, 2, 3}},
                                                         {ctRBMreaction, r.ReactionMoment},
                                                         {ctRBphiz, r.TotalRotation},
                                                         {ctRBPphix, r.PhaseRotation},
                                                         {ctRBAgtot, r.AccelerationInG},
                                                         {ctRBVroty, r.VelocityRotation},
                                                         {ctRBdUtot, r.IncrementalDisplacement}};
  for (const auto& [type, vector] : table) EXPECT_EQ(body.GetVectorData(type), vector) << type;
  try {
    // This type has no vector behind it, so the call throws, and the message carries the numeric
    // value of the type.
    body.GetVectorData(ctRBXRef);
    ADD_FAILURE() << "no error";
  } catch (const EModelError& e) {
    EXPECT_STREQ(e.what(), "No vector data for this rigid body contourtype: 569");
  }
  double xi, eta, zeta;
  // A rigid body reports no local factors, not even for a point exactly at its own coordinate.
  EXPECT_FALSE(body.GetPointFactors(r.Coordinate, xi, eta, zeta));
  EXPECT_FALSE(body.GetDeformedPointFactors({}, r.Coordinate, xi, eta, zeta));

  // Without a previous-results stream the previous force is zero.
  FInfo.Rebuild({}, results, std::nullopt, std::nullopt, {}, FNodes, {}, {}, 9.81);
  // The result is fetched again after Rebuild(), since r was taken from the list that the earlier
  // call had built.
  TStructureRigidBody again(1, FInfo.RigidBodyResults()[0].get(), nullptr);
  EXPECT_EQ(again.GetVectorData(ctRBFprev), TVrkPointRec::Zero());
}

TEST_F(RigidBodyTest, TruncatedStreamsAreRefusedAndKeepTheState) {
  // 96 values are two bodies of 48. Together with the one configuration this is the state that
  // must survive each refused call below.
  const std::vector<double> results(96, 1.0);
  FInfo.Rebuild(Configuration(0), results, std::nullopt, std::nullopt, {}, FNodes, {}, {}, 9.81);
  ASSERT_EQ(FInfo.RigidBodyResults().size(), 2u);
  // Rebuilds with a faulty stream and checks both the message and the state. The vectors are
  // parameters, so the spans made from them stay valid throughout the call.
  auto expectRefused = [&](const char* message, std::vector<double> config, std::vector<double> res,
                           std::optional<std::vector<double>> previous, std::optional<std::vector<double>> dynamics) {
    try {
      FInfo.Rebuild(config, res, previous ? std::optional<std::span<const double>>(*previous) : std::nullopt,
                    dynamics ? std::optional<std::span<const double>>(*dynamics) : std::nullopt, {}, FNodes, {}, {},
                    9.81);
      ADD_FAILURE() << "no error for " << message;
    } catch (const EModelError& e) {
      EXPECT_STREQ(e.what(), message);
    }
    // The counts stay at 2 and 1 even when the configuration argument is empty and the results are
    // valid, so nothing may be stored before all the streams have been checked.
    EXPECT_EQ(FInfo.RigidBodyResults().size(), 2u) << message;
    EXPECT_EQ(FInfo.Configurations().size(), 1u) << message;
  };
  expectRefused("The rigid-body configuration stream holds 20 values; 21 per rigid body expected",
                std::vector<double>(20), results, std::nullopt, std::nullopt);
  expectRefused("The rigid-body results stream holds 95 values; 48 per rigid body expected", {},
                std::vector<double>(95), std::nullopt, std::nullopt);
  // Twelve values would be right for one body, but the valid results stream describes two, so 24
  // are needed. The size of this stream is checked against the number of bodies, not just as a
  // multiple.
  expectRefused("The rigid-body dynamics stream holds 12 values; 12 per rigid body (2 rigid bodies) expected", {},
                results, std::nullopt, std::vector<double>(12));
  // Two bodies need 2 * 9 = 18 previous values, so 17 is one short.
  expectRefused(
      "The rigid-body previous results stream holds 17 values; 9 per rigid body (2 rigid bodies) "
      "expected",
      {}, results, std::vector<double>(17), std::nullopt);
}

// A small concrete soil element for the membership test. Its shape has six nodes, yet the test
// gives it two or none, because rigidity is judged by the nodes actually set.
class TKeyElem : public TSoilElem {
 public:
  explicit TKeyElem(std::int32_t id) : TSoilElem(TGlobalID::CreateFromOneBasedIndex(id), 0) {}
  TSoilElem* GetAdjacentElement(TModelComponentType) const override { return nullptr; }
  void SetAdjacentElement(TModelComponentType, TSoilElem*) override {}
  int NrStressPoints() const override { return 3; }
  int NrSides() const override { return 3; }
  const TShapeData& ShapeData() const override {
    // ShapeData() returns a reference, so the shape is a static object that outlives the call and
    // is shared by the elements.
    static const TShapeData2DDeformed6Nodes shape;
    return shape;
  }
  void TestFilter() override {}
  const TVrkShapeFunctions& GetShapeFunctions() const override { return TVrkShapeFunctions::Of(set2DTriangle6Nodes); }
};

TEST_F(RigidBodyTest, MembershipOfNodesElementsAndStructures) {
  TKeyElem inside(1), outside(2), empty(3);
  std::vector<TNode*> in = {FNodes.Get(1), FNodes.Get(2)};
  // Node 2 is rigid but node 4 is not. One node that is not rigid is enough to make the whole
  // element not rigid.
  std::vector<TNode*> out = {FNodes.Get(2), FNodes.Get(4)};
  inside.SetNodes(in);
  outside.SetNodes(out);
  TTestLine beam(1, 2), other(2, 2);
  beam.SetNode(0, FNodes.Get(1));
  beam.SetNode(1, FNodes.Get(3));
  other.SetNode(0, FNodes.Get(4));
  other.SetNode(1, FNodes.Get(1));
  TTestLine noNodes(3, 0);
  TSoilElem* elements[] = {&inside, &outside, &empty};
  TStructure* structures[] = {&beam, &other, &noNodes};
  // The list holds no node 4, and 99 and 0 match no node of the fixture. Such numbers are passed
  // over without an error.
  const std::int32_t rigid[] = {1, 2, 3, 99, 0};
  FInfo.Rebuild({}, std::nullopt, std::nullopt, std::nullopt, rigid, FNodes, elements, structures, 9.81);
  EXPECT_TRUE(FInfo.IsRigid(FNodes.Get(3)));
  EXPECT_FALSE(FInfo.IsRigid(FNodes.Get(4)));
  EXPECT_TRUE(FInfo.IsRigid(&inside));
  EXPECT_FALSE(FInfo.IsRigid(&outside));
  // With no nodes, nothing speaks against rigidity, so an empty element counts as rigid, and so
  // does the structure without nodes below.
  EXPECT_TRUE(FInfo.IsRigid(&empty));
  EXPECT_TRUE(FInfo.IsRigid(&beam));
  EXPECT_FALSE(FInfo.IsRigid(&other));
  EXPECT_TRUE(FInfo.IsRigid(&noNodes));
}

// ---- connectivity displacements ----

class TTestInterface2D : public TStructureInterface {
 public:
  TTestInterface2D(std::int32_t no, int nrNodes) : TStructureInterface(no) { SetNrNodes(nrNodes); }
  void CalculateLocalAxes() override {
    // The axes come from the first and last node alone. For ends (0, 0, 0) and (2, 0, 0) the
    // location is (1, 0, 0), Axis1 is (1, 0, 0), and Axis2 is that turned a quarter
    // counter-clockwise, (0, 1, 0).
    const TVrkPointRec a = GetNode(0)->Coord(), b = GetNode(NodeCount() - 1)->Coord();
    LocalCoords().Location = TVrkPointRec::Average(a, b);
    LocalCoords().Axis1 = (b - a).Normalized();
    LocalCoords().Axis2 = LocalCoords().Axis1.Perp2D();
    LocalCoords().Axis3 = TVrkPointRec::UnitZ();
  }
  void CreateStressPoints() override {}
  void GetWallLinkNodes(std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&) const override {}
  double CalculateDischarge(std::span<TStructureInterface* const>, bool) const override { return 0; }
  TShapeArray GetShapeArray(double, double, double) const override { return {}; }
};

TEST(StructureInterfaceTest, MiddlePointCountsCollapsedEndsOnce) {
  // Eight nodes; where node 0 is node 3 (or node 1 is node 2) that node is
  // left out of the mean.
  TNodeList nodes;
  TTestInterface2D item(1, 8);
  EXPECT_EQ(item.StructureType(), fsInterface);
  // Corners come first, then the mid-edge nodes. With all eight distinct the mean is (16 / 8, 8 /
  // 8) = (2, 1).
  SetNodes(item, nodes, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {2, 0, 0}, {4, 1, 0}, {2, 2, 0}, {0, 1, 0}});
  item.CreateMiddleNodes();
  ExpectPoint(item.MP(), {2, 1, 0}, 1e-15);
  // Slots 0 and 3 now hold the same node and both drop out, while mid node 7 between them stays
  // and stands for that end. Six nodes remain.
  item.SetNode(3, item.GetNode(0));
  item.CalulateMP();
  // (4 + 4 + 2 + 4 + 2) / 6 and (2 + 1 + 2 + 1) / 6.
  ExpectPoint(item.MP(), {16.0 / 6, 1, 0}, 1e-15);
  // Slots 1 and 2 drop out as well, which leaves the mid nodes 4 to 7 and moves the middle point
  // back to (2, 1).
  item.SetNode(2, item.GetNode(1));
  item.CalulateMP();
  ExpectPoint(item.MP(), {(2 + 4 + 2.0) / 4, (1 + 2 + 1.0) / 4, 0}, 1e-15);
  // A null node has no counterpart, and the lookup answers null instead of failing.
  EXPECT_EQ(item.GetNodeOtherSide(nullptr), nullptr);
}

TEST(ConnectivityDisplacementTest, StraightTwoDimensionalInterface) {
  TNodeList nodes;
  TStructureList list;
  // The list takes over the object through the unique_ptr, and the returned base pointer is cast
  // back because the test needs the concrete type.
  auto* item = static_cast<TTestInterface2D*>(list.Add(std::make_unique<TTestInterface2D>(1, 3)));
  SetNodes(*item, nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  item->SetNodesW(0, item->GetNode(0));  // linked: stays
  // The partner has the same coordinates but is a different object. Node identity, not distance,
  // decides whether the two sides are separated.
  item->SetNodesW(1, &nodes.Add(1, 0, 0));
  item->SetNodesW(2, &nodes.Add(2, 0, 0));
  item->InitializeLocalCoords();
  ExpectPoint(item->LocalCoords().Axis2, {0, 1, 0}, 0);

  TConnectivityDisplacementData data;
  // The first argument selects 3D when true. In 2D each separated node moves by minus Axis2, here
  // (0, -1, 0).
  data.Fill(false, list);
  data.Normalize();
  EXPECT_FALSE(data.HasConnectivityDisplacement(item->GetNode(0)));
  // A node without an entry yields a zero vector, so callers can add the result without asking
  // first.
  EXPECT_EQ(data.GetConnectivityDisplacement(item->GetNode(0)), TVrkPointRec::Zero());
  for (int i = 1; i < 3; ++i) ExpectPoint(data.GetConnectivityDisplacement(item->GetNode(i)), {0, -1, 0}, 0);
  EXPECT_TRUE(data.HasAnyConnectivityDisplacement());

  data.ConvertValues(1.0);
  ExpectPoint(data.GetConnectivityDisplacement(item->GetNode(1)), {0, -1, 0}, 0);
  // The factor multiplies the stored vectors in place, so -1 becomes -1000 and repeated calls
  // would compound.
  data.ConvertValues(1000);
  ExpectPoint(data.GetConnectivityDisplacement(item->GetNode(1)), {0, -1000, 0}, 0);
  // Setting a value replaces the stored vector; the scaled -1000 does not remain in the sum.
  data.SetConnectivityDisplacement(item->GetNode(1), {1, 2, 3});
  EXPECT_EQ(data.GetConnectivityDisplacement(item->GetNode(1)), (TVrkPointRec{1, 2, 3}));
  data.Clear();
  EXPECT_FALSE(data.HasAnyConnectivityDisplacement());
}

TEST(ConnectivityDisplacementTest, CurvedTwoDimensionalInterfaceAndLinkedNodes) {
  // A counter-clockwise arc about the origin: the soil side moves inwards.
  TNodeList nodes;
  TStructureList list;
  auto* item = static_cast<TTestInterface2D*>(list.Add(std::make_unique<TTestInterface2D>(1, 3)));
  // With h = sqrt(2) the middle node lies at 45 degrees on the same circle of radius 2 as the two
  // ends.
  const double h = std::sqrt(2.0);
  SetNodes(*item, nodes, {{2, 0, 0}, {h, h, 0}, {0, 2, 0}});
  for (int i = 0; i < 3; ++i) {
    const TVrkPointRec p = item->GetNode(i)->Coord();
    item->SetNodesW(i, &nodes.Add(p.X, p.Y, p.Z));
  }
  // The circle data is set by hand, without InitializeLocalCoords(): this class would put the
  // location halfway between the ends, at (1, 1, 0), and not at the centre of the arc.
  item->LocalCoords().IsCircle = true;
  item->LocalCoords().Location = {0, 0, 0};
  TConnectivityDisplacementData data;
  // Each node moves by a unit vector towards the centre. With radius 2 that is -0.5 times its
  // coordinate, so (2, 0, 0) gives (-1, 0, 0), already of length 1 without Normalize().
  data.Fill(false, list);
  for (int i = 0; i < 3; ++i)
    ExpectPoint(data.GetConnectivityDisplacement(item->GetNode(i)), -0.5 * item->GetNode(i)->Coord(), 1e-15,
                std::to_string(i));

  // All nodes linked: nothing.
  TStructureList linkedList;
  auto* linked = static_cast<TTestInterface2D*>(linkedList.Add(std::make_unique<TTestInterface2D>(2, 2)));
  SetNodes(*linked, nodes, {{0, 0, 0}, {1, 0, 0}});
  linked->SetNodesW(0, linked->GetNode(0));
  linked->SetNodesW(1, linked->GetNode(1));
  TConnectivityDisplacementData none;
  // Both the 3D and the 2D path skip nodes whose partner is the node itself.
  none.Fill(true, linkedList);
  none.Fill(false, linkedList);
  EXPECT_FALSE(none.HasAnyConnectivityDisplacement());
}

TEST(ConnectivityDisplacementTest, SharedThreeDimensionalNodeGetsTheNormalisedSum) {
  // Two wall interfaces meet at a right angle along the edge from (0, 0, 0)
  // to (0, 2, 0); their soil sides are separated from the walls.
  TNodeList nodes;
  TStructureList list;
  auto* flat = static_cast<TStructureWallInterface6*>(list.Add(std::make_unique<TStructureWallInterface6>(1)));
  auto* upright = static_cast<TStructureWallInterface6*>(list.Add(std::make_unique<TStructureWallInterface6>(2)));
  TNode& shared0 = nodes.Add(0, 0, 0);
  TNode& shared1 = nodes.Add(0, 2, 0);
  TNode& shared5 = nodes.Add(0, 1, 0);
  // Corners come first, then the middles of edges 0-1, 1-2 and 2-0. The three shared nodes are the
  // same objects in both arrays, which is what makes their contributions meet.
  TNode* flatNodes[6] = {&shared0, &nodes.Add(2, 0, 0), &shared1, &nodes.Add(1, 0, 0), &nodes.Add(1, 1, 0), &shared5};
  TNode* uprightNodes[6] = {&shared0,           &shared1, &nodes.Add(0, 0, 2), &shared5, &nodes.Add(0, 1, 1),
                            &nodes.Add(0, 0, 1)};
  for (auto [item, members] : {std::pair{flat, flatNodes}, std::pair{upright, uprightNodes}}) {
    for (int i = 0; i < 6; ++i) {
      item->SetNode(i, members[i]);
      const TVrkPointRec p = members[i]->Coord();
      // Each interface gets its own partner nodes, so even a shared node is separated in both.
      item->SetNodesW(i, &nodes.Add(p.X, p.Y, p.Z));
    }
    // The order matters: CreateMiddleNodes() provides the middle point that is handed on as the
    // chain's point before the local axes are set up.
    item->CreateMiddleNodes();
    item->SetMPChain(item->MP());
    item->InitializeLocalCoords();
  }
  const TVrkPointRec n1 = flat->LocalCoords().Axis3;
  const TVrkPointRec n2 = upright->LocalCoords().Axis3;
  // Axis3 runs against the right-hand normal of the corner order: the flat corners turn
  // counter-clockwise seen from +z, yet the axis points down.
  ExpectPoint(n1, {0, 0, -1}, 1e-15);
  ExpectPoint(n2, {-1, 0, 0}, 1e-15);

  TConnectivityDisplacementData data;
  data.Fill(true, list);
  data.Normalize();
  // The sum (-1, 0, -1) has length sqrt(2), and Normalize() brings it to about (-0.707, 0,
  // -0.707). Without that step a shared node would move further than a node of one interface.
  ExpectPoint(data.GetConnectivityDisplacement(&shared0), (n1 + n2).Normalized(), 1e-15);
  ExpectPoint(data.GetConnectivityDisplacement(&shared5), (n1 + n2).Normalized(), 1e-15);
  // This mid node belongs to the flat interface alone, so it keeps that interface's normal.
  ExpectPoint(data.GetConnectivityDisplacement(flatNodes[4]), n1, 1e-15);
}

TEST(ConnectivityDisplacementTest, ThreeDimensionalEdgesAndConnections) {
  // Interfaces whose own normal is zero push their nodes outwards across
  // the outline instead.
  TNodeList nodes;
  TStructureList list;
  auto* flat = static_cast<TStructureWallInterface6*>(list.Add(std::make_unique<TStructureWallInterface6>(1)));
  SetNodes(*flat, nodes, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  for (int i = 0; i < 6; ++i) {
    const TVrkPointRec p = flat->GetNode(i)->Coord();
    flat->SetNodesW(i, &nodes.Add(p.X, p.Y, p.Z));
  }
  flat->CreateMiddleNodes();
  // The normal is set by hand, so the expected direction does not depend on how the interface
  // would derive its own axes.
  flat->LocalCoords().Axis3 = {0, 0, 1};

  // Beam-plate: the custom part's Axis1; plate-plate: across the edge, away
  // from the custom part's centre.
  TTestLine beam(1, 2, fsBeam);
  SetNodes(beam, nodes, {{5, 0, 0}, {5, 0, 3}});
  beam.InitializeLocalCoords();
  TTestLine plate(2, 2, fsPlate);
  SetNodes(plate, nodes, {{5, 0, 0}, {5, 4, 0}});
  plate.LocalCoords().Axis3 = {0, 0, 1};
  auto* beamPlate =
      static_cast<TStructureConnectionBeamPlate*>(list.Add(std::make_unique<TStructureConnectionBeamPlate>()));
  // The displacement is stored for the custom node, here the beam's first node, and follows the
  // beam's axis from (5, 0, 0) to (5, 0, 3), that is (0, 0, 1).
  beamPlate->AddNodePair(plate.GetNode(0), beam.GetNode(0)).SetCustomPart(&beam);
  TTestLine custom(3, 3, fsPlate);
  SetNodes(custom, nodes, {{0, 5, 0}, {2, 5, 0}, {1, 7, 0}});
  custom.LocalCoords().Axis3 = {0, 0, 1};
  auto* platePlate =
      static_cast<TStructureConnectionPlatePlate*>(list.Add(std::make_unique<TStructureConnectionPlatePlate>()));
  // Both nodes of each pair are the same object. The two pairs together give the edge from (0, 5,
  // 0) to (2, 5, 0).
  platePlate->AddNodePair(custom.GetNode(0), custom.GetNode(0)).SetCustomPart(&custom);
  platePlate->AddNodePair(custom.GetNode(1), custom.GetNode(1));

  TConnectivityDisplacementData data;
  data.Fill(true, list);
  // Every outline node of the interface got its normal (0, 0, 1) in pass 1.
  ExpectPoint(data.GetConnectivityDisplacement(flat->GetNode(0)), {0, 0, 1}, 0);
  ExpectPoint(data.GetConnectivityDisplacementStructure(beam.GetNode(0)), {0, 0, 1}, 1e-15);
  // e = (2, 0, 0), e x Axis3 = (0, -2, 0); the centre (1, 17/3) lies at +y.
  ExpectPoint(data.GetConnectivityDisplacementStructure(custom.GetNode(0)), {0, 1, 0}, 1e-15);
  ExpectPoint(data.GetConnectivityDisplacementStructure(custom.GetNode(1)), {0, 1, 0}, 1e-15);
  // Displacements from connections are kept apart from those of interfaces, so this node has a
  // structure entry but no interface entry.
  EXPECT_FALSE(data.HasConnectivityDisplacement(custom.GetNode(0)));

  // With a zero normal, the outline edges take over: each outline node
  // moves outwards, away from the middle point.
  TConnectivityDisplacementData edges;
  // The interface already belongs to the first list. This list is built with false and given the
  // raw pointer, so that it does not delete the interface a second time.
  TStructureList interfaceList(false);
  interfaceList.Add(flat);
  // A length of 1e-9 already counts as a zero normal, which switches this interface from its
  // normal to its outline edges.
  flat->LocalCoords().Axis3 = {0, 0, 1e-9};
  edges.Fill(true, interfaceList);
  edges.Normalize();
  const TVrkPointRec corner = edges.GetConnectivityDisplacement(flat->GetNode(0));
  // The corner joins the edges along x and y, so it is pushed out across both and moves towards -x
  // and -y.
  EXPECT_LT(corner.X, 0);
  EXPECT_LT(corner.Y, 0);
  // Node 3 is the middle of the edge from (0, 0, 0) to (2, 0, 0). The interior lies at +y, so the
  // node moves straight out along -y.
  ExpectPoint(edges.GetConnectivityDisplacement(flat->GetNode(3)), {0, -1, 0}, 1e-9);
}

}  // namespace
}  // namespace vrk::model
