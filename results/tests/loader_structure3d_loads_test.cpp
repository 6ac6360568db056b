// Loads, interfaces, drains, wells, flow boundaries, connections, fixities
// and prescribed displacements of a 3D step.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "model/structures/structure_surfaces.h"
#include "objectmodel/hidden_toggles.h"
#include "results/tests/loader_structure3d_fixture.h"

namespace vrk::results::structure3d_test {

using namespace vrk::model;
using TF = TStructureForces;

// Feeds the structure reader hand-written data blocks and compares what reaches the model. A test
// typically adds nodes and structures, prepares the model, puts integer or double blocks into the
// step, load or water file, calls one or more Read methods and checks force records, enabled flags
// and error texts. The blocks are flat lists of numbers, so expected values follow from counting
// values per node or structure. Model, reader and files keep their state between reads of one
// test, so a later read meets what the earlier one left; NewStepFile starts a fresh step file and
// an empty error list.
class StructureLoads3DTest : public Structure3DReaderTest {
 protected:
  // Two point loads on nodes 1 and 2, one line load on nodes 3, 4, 5.
  void AddLoads() {
    AddNodes(5);
    FPoint1 = Add<TStructurePointLoad>({1}, 1);
    FPoint2 = Add<TStructurePointLoad>({2}, 2);
    FLine = Add<TStructureLineLoad>({3, 4, 5}, 1, 3);
    // Must follow the Add calls: Prepare gives the added loads the force records that a failed
    // read is later expected to leave alone.
    Prepare();
  }
  TStructureLoad* FPoint1 = nullptr;
  TStructureLoad* FPoint2 = nullptr;
  TStructureLoad* FLine = nullptr;
};

// Loads of one type share a block in load order, and a load is enabled as soon as a static or a
// dynamic value exceeds a small tolerance.
TEST_F(StructureLoads3DTest, PointLoadValuesMomentsAndEnabledFlags) {
  AddLoads();
  // Six values a node: force, then moment. The second load is zero within
  // the tolerance everywhere.
  PutDoubles(Step(), "FSLOAD1", {1, 2, 3, 4, 5, 6, 0, 1e-6, 0, 0, 0, 0});
  // A block that is present but empty stands for zeros, while one holding a wrong number of values
  // would stop the read.
  PutDoubles(Step(), "APLOAD1", {});
  // Index 11 is the second load's offset 6 plus 5, the z component of its moment, so this single
  // number has to enable that load.
  PutDoubles(Step(), "DYLOAD1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5});
  // Two integers per load. The pair 3, -1 leaves the first load unmoving and 0, 2 makes the second
  // a moving one, so a positive first number is neither enough nor required.
  PutIntegers(Load(), "MVLOAD1", {3, -1, 0, 2});
  FReader->ReadPointLoads();
  ASSERT_TRUE(Errors().empty());
  EXPECT_TRUE(FPoint1->Enabled());
  ASSERT_EQ(FPoint1->Forces().Count(), 1);
  EXPECT_EQ(FPoint1->Forces()[0].NodeID(), 1);
  EXPECT_EQ(FPoint1->Forces()[0].GetResultVector(TF::rtvLoad).Z, 3);
  EXPECT_EQ(FPoint1->Forces()[0].GetResultVector(TF::rtvMoment).X, 4);
  EXPECT_EQ(FPoint1->Forces()[0].GetResultVector(TF::rtvAppliedLoad).X, 0);  // empty block: zeros
  // Only the dynamic moment of the second load passes the tolerance.
  EXPECT_TRUE(FPoint2->Enabled());
  EXPECT_EQ(FPoint2->Forces()[0].GetResultVector(TF::rtvDynamicMoment).Z, 0.5);
  EXPECT_FALSE(FPoint1->IsMovingLoad());
  EXPECT_TRUE(FPoint2->IsMovingLoad());

  // Replaces the dynamic block by an empty one. The largest value left for the second load is
  // 1e-6, so the second read has to take back the flag the first one set.
  PutDoubles(Step(), "DYLOAD1", {});
  FReader->ReadPointLoads();
  EXPECT_FALSE(FPoint2->Enabled());
  // The tolerance decides about the flag alone; the small value itself is still stored.
  EXPECT_EQ(FPoint2->Forces()[0].GetResultVector(TF::rtvLoad).Y, 1e-6);
}

// Reading line loads is all or nothing: one block of the wrong size keeps the values of the valid
// blocks out of the records too.
TEST_F(StructureLoads3DTest, LoadBlocksThatDisagreeStoreNothing) {
  struct TCase {
    const char* Block;
    std::vector<double> Values;
    const char* Message;
  } cases[] = {
      {"FSLOAD3", {1, 2, 3}, "The number of loads differs from the number of expected loads."},
      {"APLOAD3", {1, 2, 3}, "The number of applied loads differs from the number of expected loads."},
      {"DYLOAD3", {1}, "The number of dynamic loads differs from the number of expected loads."},
      {"FSLOA03", {}, "The number of previous loads differs from the number of expected loads."},
  };
  AddLoads();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Block);
    NewStepFile();
    // Nine values fit the three nodes of the line load. The case's block comes next: for FSLOAD3
    // it replaces this one, otherwise it is the only block that disagrees. FSLOA03 shows that an
    // empty block of previous loads counts as a mismatch, unlike the empty applied block of the
    // point loads.
    PutDoubles(Step(), "FSLOAD3", std::vector<double>(9, 1.0));
    PutDoubles(Step(), c.Block, c.Values);
    FReader->ReadLineLoads();
    EXPECT_EQ(Errors(), std::vector<std::string>{c.Message});
    EXPECT_EQ(FLine->Forces().Count(), 3);  // the records of CreateForces, untouched
    // A partial store would leave 1 here, the value that fills FSLOAD3.
    EXPECT_EQ(FLine->Forces()[0].GetResultVector(TF::rtvLoad).X, 0);
  }
  NewStepFile();
  PutDoubles(Step(), "FSLOAD3", std::vector<double>(9, 1.0));
  // One line load needs two integers, so a single one is half a pair.
  PutIntegers(Load(), "MVLOAD3", {1});
  FReader->ReadLineLoads();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong number of moving load paths."});
}

TEST_F(StructureLoads3DTest, WithoutLoadBlockTheLoadsAreDisabledAndMovedCoordinatesFallBack) {
  AddLoads();
  FReader->ReadLineLoads();
  EXPECT_FALSE(FLine->Enabled());
  // Goes further than a size mismatch, which keeps the three records: without the block they are
  // removed.
  EXPECT_EQ(FLine->Forces().Count(), 0);

  // Six values describe one whole load out of two. That raises no message; the second load gets no
  // values and is disabled.
  PutDoubles(Step(), "FSLOAD1", {1, 0, 0, 0, 0, 0});
  FReader->ReadPointLoads();
  FReader->ReadMovingLoadCoordinates();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(FPoint1->Forces()[0].GetResultVector(TF::rtvMovedCoordinate).Y, 2.0);  // node 1 at (1, 2, 3)
  EXPECT_EQ(FPoint2->Forces()[0].GetResultVector(TF::rtvMovedCoordinate).Y, 0.0);  // disabled

  // Three coordinates per load, so the second load owns 10, 11 and 12. With the block present even
  // the disabled load gets its coordinate.
  PutDoubles(Step(), "CODYNL1", {7, 8, 9, 10, 11, 12});
  FReader->ReadMovingLoadCoordinates();
  EXPECT_EQ(FPoint2->Forces()[0].GetResultVector(TF::rtvMovedCoordinate).Z, 12);
}

// No load is added by hand: the reader has to create the point loads from the node numbers in
// FSLOA1C.
TEST_F(StructureLoads3DTest, PointLoadsAreBuiltFromTheStepConnectivity) {
  AddNodes(3);
  Prepare();
  // The order of the node numbers is the order of the loads, so the load at node 3 comes first and
  // takes the six values, a z force of -5. The load at node 1 is created as well, but no values
  // are left for it.
  PutIntegers(Step(), "FSLOA1C", {3, 1});
  PutDoubles(Step(), "FSLOAD1", {0, 0, -5, 0, 0, 0});
  FReader->ReadPointLoads();
  ASSERT_TRUE(Errors().empty());
  TStructureList& loads = FModel->GetStructureTypeList(fsPointLoad);
  ASSERT_EQ(loads.Count(), 2);
  EXPECT_EQ(loads.Items(0)->Forces()[0].NodeID(), 3);
  EXPECT_TRUE(loads.Items(0)->Enabled());
  EXPECT_FALSE(loads.Items(1)->Enabled());
  EXPECT_TRUE(FModel->GetStructureExists(fsPointLoad));
}

TEST_F(StructureLoads3DTest, WaterLoadsFromTheStepFileAndTheirMissingValues) {
  // A triangle in outline order: nodes 1, 3 and 5 are corners, nodes 2, 4 and 6 lie midway between
  // them.
  const double corners[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}};
  for (const auto& c : corners) FModel->Nodes().Add(c[0], c[1], c[2]);
  Prepare();
  std::vector<double> values = Ramp(18);
  // The leading -1 announces one triangle, whose six node numbers follow. With no values in the
  // file the message must name the block that is missing.
  PutIntegers(Step(), "FSEWPRC", {-1, 1, 2, 3, 4, 5, 6, 0});
  FReader->ReadWaterLoads();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Unable to find XXX.FSEWPRSR"});

  // The toggle lets a double block of the connectivity's name stand in.
  NewStepFile();
  PutIntegers(Step(), "FSEWPRC", {-1, 1, 2, 3, 4, 5, 6, 0});
  PutDoubles(Step(), "FSEWPRC", values);
  // The toggle is set by a free function outside the fixture. It is cleared right after the read
  // and before the next ASSERT, which would leave the test on failure and carry the setting into
  // later tests.
  objectmodel::SetHiddenSetting("OUTPUT_READ_WATERLOADS_TRY_FSEWPRCR", true);
  FReader->ReadWaterLoads();
  objectmodel::ClearHiddenSetting("OUTPUT_READ_WATERLOADS_TRY_FSEWPRCR");
  ASSERT_TRUE(Errors().empty());
  ASSERT_EQ(FModel->StructureList().Count(), 1);
  // Use this reference only up to the next ReadWaterLoads, after which the list is expected to be
  // empty.
  const TStructure& load = *FModel->StructureList().Items(0);
  ASSERT_EQ(load.Forces().Count(), 6);
  EXPECT_EQ(load.Forces()[5].NodeID(), 6);
  // Three values per node, so the sixth node owns 15, 16 and 17. Both result types are filled from
  // them.
  EXPECT_EQ(load.Forces()[5].GetResultVector(TF::rtvWaterLoad).Z, 17);
  EXPECT_EQ(load.Forces()[5].GetResultVector(TF::rtvWaterLoadRaw).X, 15);

  // Connectivity announcing more triangles than it holds, or values too
  // few for the loads: no water load is left.
  for (const bool shortValues : {false, true}) {
    // Each pass has one defect: first -2 announces a second triangle the list does not hold, then
    // 17 values stand where 18 are needed.
    NewStepFile();
    PutIntegers(Step(), "FSEWPRC",
                shortValues ? std::initializer_list<std::int32_t>{-1, 1, 2, 3, 4, 5, 6, 0}
                            : std::initializer_list<std::int32_t>{-2, 1, 2, 3, 4, 5, 6, 0});
    PutDoubles(Step(), "FSEWPRS", std::vector<double>(shortValues ? 17 : 18, 1.0));
    FReader->ReadWaterLoads();
    EXPECT_EQ(Errors(),
              std::vector<std::string>{shortValues ? "Wrong size of XXX.FSEWPRSR" : "Wrong size of XXX.FSEWPRCI"});
    // The load made by the successful read before has to disappear as well, from the type list and
    // from the whole list.
    EXPECT_EQ(FModel->GetStructureTypeList(fsWDistLoad).Count(), 0);
    EXPECT_EQ(FModel->StructureList().Count(), 0);
  }
}

TEST_F(StructureLoads3DTest, ALoadNodeSlotLeftEmptyGetsARecordWithoutNode) {
  AddNodes(2);
  TStructure* line = Add<TStructureLineLoad>({1, 99, 2}, 1, 3);  // 99 names no node
  FModel->FillStructureTypeList();
  PutDoubles(Step(), "FSLOAD3", Ramp(9));
  FReader->ReadLineLoads();
  ASSERT_TRUE(Errors().empty());
  ASSERT_EQ(line->Forces().Count(), 3);
  EXPECT_EQ(line->Forces()[1].NodeID(), 0);
  // Slot 1 owns values 3, 4 and 5, stored although there is no node. Dropping the slot would shift
  // 3 to node 2, whose own values begin at 6.
  EXPECT_EQ(line->Forces()[1].GetResultVector(TF::rtvLoad).X, 3);
  EXPECT_EQ(line->Forces()[2].NodeID(), 2);
}

TEST_F(StructureLoads3DTest, PreStressNeedsAPositiveFlag) {
  AddNodes(2);
  auto* a1 = Add<TStructureFixedAnchor3D>({1}, 1);
  auto* a2 = Add<TStructureFixedAnchor3D>({2}, 2);
  Prepare();
  // Pairs of flag and prestress, one per anchor in order: 0, 50 leaves the first anchor at 0,
  // while 1, 60 gives the second its 60.
  PutDoubles(Load(), "PRSTRFE", {0, 50, 1, 60});
  FReader->ReadPreStress(fsPointSupport, "PRSTRFE");
  EXPECT_EQ(a1->PreStress(), 0);
  EXPECT_EQ(a2->PreStress(), 60);
  // Two anchors need four values. In the messages the prefix LXX marks a block of the load file,
  // XXX one of the step file.
  PutDoubles(Load(), "PRSTRFE", {1, 2, 3});
  FReader->ReadPreStress(fsPointSupport, "PRSTRFE");
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of LXX.PRSTRFER"});
}

// Adds nothing to the fixture; the class gives the constraint tests a suite of their own. A new
// fixture object is built for each test, so no nodes or blocks carry over.
class StructureConstraints3DTest : public Structure3DReaderTest {};

TEST_F(StructureConstraints3DTest, DisplacBlockFixesDirectionsByItsFreeMarks) {
  AddNodes(4);
  // Three values per node. Node 1 ends up fixed in x, node 2 in x and y, node 3 in z and node 4 in
  // nothing. A zero alone does not decide: node 3 has 0 in x too, yet appears only in the z list.
  PutDoubles(Load(), "DISPLAC", {0, 99999, 5, 0, 0, 7, 0, 5, 0, 1, 1, 1});
  FReader->ReadFixities();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(FModel->FixationsX(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(FModel->FixationsY(), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(FModel->FixationsZ(), (std::vector<std::int32_t>{3}));

  // Three values would be one whole node, but the block has to cover all four nodes of the model.
  PutDoubles(Load(), "DISPLAC", {0, 0, 0});
  FReader->ReadFixities();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of LXX.DISPLACR"});
}

TEST_F(StructureConstraints3DTest, DisplacBlockOfManyNodesKeepsTheNodeOrderInEveryList) {
  // 40000 nodes in several blocks, each node one of the four kinds of the
  // test above (fixed in x and y, free in y, fixed in z, free).
  constexpr int kNodes = 40000;
  AddNodes(kNodes);
  const std::array<std::array<double, 3>, 4> kinds{{{0, 99999, 5}, {0, 0, 7}, {0, 5, 0}, {1, 1, 1}}};
  std::vector<double> values;
  std::vector<std::int32_t> x, y, z;
  for (int i = 0; i < kNodes; ++i) {
    // Since i * 5 leaves the same remainder as i when divided by 4, the kinds cycle from node to
    // node and shift by one every 300 nodes: i = 299 gives 3, i = 300 gives 1.
    const int kind = (i * 5 + i / 300) % 4;
    values.insert(values.end(), kinds[static_cast<std::size_t>(kind)].begin(),
                  kinds[static_cast<std::size_t>(kind)].end());
    // Indexes start at 0, node numbers at 1. Pushing in loop order makes the expected lists
    // ascending, and comparing whole vectors checks the order too.
    if (kind == 0) x.push_back(i + 1);
    if (kind == 1) {
      x.push_back(i + 1);
      y.push_back(i + 1);
    }
    if (kind == 2) z.push_back(i + 1);
  }
  PutDoubles(Load(), "DISPLAC", values);
  FReader->ReadFixities();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(FModel->FixationsX(), x);
  EXPECT_EQ(FModel->FixationsY(), y);
  EXPECT_EQ(FModel->FixationsZ(), z);
}

// A DISPLA2 entry has four values: node number, x, y and z. Adding per node before filtering
// matters for node 2, whose two entries, taken alone, would each look like a real displacement.
TEST_F(StructureConstraints3DTest, Displa2SumsPerNodeBeforeTheFilterAndReactionsAddStructures) {
  AddNodes(5);
  // Node 2 listed twice: 0.5 + (-0.5) in x leaves only the free mark in y.
  // Node 3: free in x, zero elsewhere. Node 4: a real value with a free y.
  PutDoubles(Step(), "DISPLA2", {2, 0.5, 1e20, 0, 4, 0.001, 1e20, 0, 3, 1e20, 0, 0, 2, -0.5, 0, 0, 1, 0, 0, 0.25});
  // The integers name the nodes, the doubles of the same block name give three components each: 1,
  // 2, 3 for node 4 and 4, 5, 6 for node 5.
  PutIntegers(Step(), "BFORCES", {4, 5});
  PutDoubles(Step(), "BFORCES", {1, 2, 3, 4, 5, 6});
  FReader->ReadPrescribedDisplacements();
  ASSERT_TRUE(Errors().empty());
  std::vector<TStructure*> made(FModel->StructureList().begin(), FModel->StructureList().end());
  ASSERT_EQ(made.size(), 3u);
  // Ascending node IDs give the numbers; the reaction at node 5 comes after.
  EXPECT_EQ(made[0]->ID(), 1);
  EXPECT_EQ(made[0]->GetNode(0)->ID(), 1);
  EXPECT_EQ(made[0]->Forces()[0].GetResultVector(TF::rtvPrescribedDisplacement).Z, 0.25);
  EXPECT_EQ(made[1]->GetNode(0)->ID(), 4);
  // Node 4 already has a structure from its displacement of 0.001, so the reaction joins it
  // instead of making a second one.
  EXPECT_EQ(made[1]->Forces()[0].GetResultVector(TF::rtvReactionForce).Z, 3);
  EXPECT_EQ(made[2]->ID(), 3);
  EXPECT_EQ(made[2]->GetNode(0)->ID(), 5);
  EXPECT_EQ(made[2]->Forces()[0].GetResultVector(TF::rtvReactionForce).X, 4);

  // With no DISPLAC block the fixities come from DISPLA2. A direction is fixed where an entry
  // holds 0, which for x is the case only in the entry of node 1.
  FReader->ReadFixities();
  // Per entry in block order, not per summed node.
  EXPECT_EQ(FModel->FixationsX(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(FModel->FixationsY(), (std::vector<std::int32_t>{3, 2, 1}));
  // Node 2 stands here twice because both its entries have 0 in z; duplicates are kept.
  EXPECT_EQ(FModel->FixationsZ(), (std::vector<std::int32_t>{2, 4, 3, 2}));
}

// A constraint block is checked as a whole before anything is created, so a valid entry ahead of a
// bad one, such as node 1 ahead of node 9, leaves no trace.
TEST_F(StructureConstraints3DTest, DamagedConstraintBlocksAreReportedAndStoreNothing) {
  AddNodes(3);
  struct TCase {
    const char* Name;
    std::function<void()> Fill;
    const char* Message;
  } cases[] = {
      {"DISPLA2 naming node 9",
       [&] {
         PutDoubles(Step(), "DISPLA2", {1, 0.1, 0, 0, 9, 0.1, 0, 0});
       },
       "Invalid node number 9 in XXX.DISPLA2R"},
      {"DISPLA2 naming NaN",
       [&] {
         // Node numbers of DISPLA2 are doubles, so NaN can stand in their place. It must be caught
         // before a conversion to an integer, which C++ leaves undefined for NaN.
         PutDoubles(Step(), "DISPLA2", {std::numeric_limits<double>::quiet_NaN(), 0.1, 0, 0});
       },
       "Invalid node number NAN in XXX.DISPLA2R"},
      {"DISPLA2 not whole entries",
       [&] {
         PutDoubles(Step(), "DISPLA2", {1, 0.1, 0});
       },
       "Wrong size of XXX.DISPLA2R"},
      {"BFORCES of other sizes",
       [&] {
         // Four nodes need twelve force values, one more than given.
         PutIntegers(Step(), "BFORCES", {1, 2, 3, 1});
         PutDoubles(Step(), "BFORCES", std::vector<double>(11, 1.0));
       },
       "Wrong size of XXX.BFORCESI and XXX.BFORCESR"},
      {"BFORCES naming node 0",
       [&] {
         // The sizes agree, two nodes and six values, so the message can only come from the number
         // 0; node numbers start at 1.
         PutIntegers(Step(), "BFORCES", {1, 0});
         PutDoubles(Step(), "BFORCES", std::vector<double>(6, 1.0));
       },
       "Invalid node number 0 in XXX.BFORCESI"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    NewStepFile();
    // The lambdas ask for Step() when they run, not when the table is built, so they write into
    // the step file just created.
    c.Fill();
    FReader->ReadPrescribedDisplacements();
    EXPECT_EQ(Errors(), std::vector<std::string>{c.Message});
    EXPECT_EQ(FModel->StructureList().Count(), 0);
  }
}

TEST_F(StructureConstraints3DTest, ConnectionCountsMustAgree) {
  AddNodes(2);
  PutIntegers(Load(), "CONNECC", {1, 2, 3, 1, 2, 4});
  PutIntegers(Load(), "CONNEC3", {1, 1, 1, 0, 0, 0});
  PutDoubles(Load(), "CONNEC3", std::vector<double>(35, 0.0));
  // Both CONNEC3 blocks are judged before the read gives up, so two messages are expected, the
  // integer block first.
  FReader->ReadConnections();
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Wrong size of LXX.CONNEC3I", "Wrong size of LXX.CONNEC3R"}));
  EXPECT_FALSE(FModel->GetStructureExists(fsHingePoint));
}

TEST_F(StructureConstraints3DTest, RigidBodiesNeedConfigurationAndNodesAndRefuseBrokenStreams) {
  AddNodes(3);
  Prepare();
  // Pairs of node and body number. The last number, 9, has no partner and is dropped without a
  // message.
  PutIntegers(Step(), "RIGBODN", {1, 7, 2, 7, 3, 8, 9});
  const TResult3DStructureReader::TRigidBodyNodeMap nodes = FReader->ReadRigidBodyNodes();
  EXPECT_EQ(nodes, (TResult3DStructureReader::TRigidBodyNodeMap{{7, {1, 2}}, {8, {3}}}));

  // Body 0 of the streams holds nodes 1 and 2 and is entity chain 5.
  PutIntegers(Step(), "RIGBODN", {1, 0, 2, 0});
  PutIntegers(Load(), "RIGENTS", {5, 0});
  PutDoubles(Step(), "RIGINFO", std::vector<double>(48, 0.0));
  FReader->ReadRigidBodies();  // no configuration: nothing
  EXPECT_FALSE(FModel->GetStructureExists(fsRigidBody));
  PutDoubles(Load(), "RIGBODC", std::vector<double>(21, 0.0));
  FReader->ReadRigidBodies();
  ASSERT_TRUE(Errors().empty());
  EXPECT_TRUE(FModel->GetStructureExists(fsRigidBody));
  ASSERT_EQ(FModel->StructureList().Count(), 1);
  EXPECT_EQ(FModel->StructureList().Items(0)->NodeCount(), 2);
  EXPECT_EQ(FModel->StructureList().Items(0)->ChainNo(), 5);

  // Results that are no whole records: a message, the bodies stay.
  PutDoubles(Step(), "RIGINFO", std::vector<double>(47, 0.0));
  FReader->ReadRigidBodies();
  ASSERT_EQ(Errors().size(), 1u);
  // Looks only for the number of values in the text, not for the full wording.
  EXPECT_NE(Errors()[0].find("47"), std::string::npos) << Errors()[0];
  // Still one body after repeated reads: the bad block does not remove it, and reading again does
  // not add a second.
  EXPECT_EQ(FModel->StructureList().Count(), 1);
}

// Builds the interfaces for the flow tests; the drain, well and boundary tests use the plain
// fixture.
class StructureFlow3DTest : public Structure3DReaderTest {
 protected:
  TStructureInterface* AddInterface(int no) {
    auto* interface = Add<TStructureWallInterface6>({1, 2, 3, 4, 5, 6}, no);
    // Both node sets of the interface are the same six nodes, so none have to be added for the
    // second set. The stress points are created once both sets are complete.
    for (int j = 0; j < 6; ++j) interface->SetNodesW(j, interface->GetNode(j));
    interface->CreateStressPoints();
    return interface;
  }
};

TEST_F(StructureFlow3DTest, InterfaceWaterFlowChangesTheFirstSignAndEnables) {
  AddNodes(6);
  TStructureInterface* i1 = AddInterface(1);
  TStructureInterface* i2 = AddInterface(2);
  Prepare();
  // Switched off first, so that a flag found on afterwards can only come from the read.
  i1->SetEnabled(false);
  i2->SetEnabled(false);
  std::vector<double> flow(36, 0.0);
  // Three values for each of six nodes, twice, make 36. Only the first node of the first interface
  // has flow; the second interface is all zeros and has to stay off.
  flow[0] = 2;
  PutDoubles(Step(), "QINTNS_", flow);
  FReader->ReadInterfaceWaterFlow();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(i1->Forces()[0].GetResultVector(TF::rtvWaterFlow).X, -2);
  EXPECT_TRUE(i1->Enabled());
  EXPECT_FALSE(i2->Enabled());
  PutDoubles(Step(), "QINTNS_", std::vector<double>(35, 0.0));
  FReader->ReadInterfaceWaterFlow();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.QINTNS_R"});
}

TEST_F(StructureFlow3DTest, InterfaceValuesFollowTheSoilPointsAndHistoryClears) {
  AddNodes(6);
  TStructureInterface* interface = AddInterface(1);
  Prepare();
  std::vector<double> normal(6);
  // Different at each point, so that a shifted read shows: point 4 must get -10 * 5 = -50.
  for (int j = 0; j < 6; ++j) normal[j] = -10.0 * (j + 1);
  PutDoubles(Step(), "SIGIN00", normal);
  PutDoubles(Step(), "SIGIEX0", std::vector<double>(6, 3.5));
  PutIntegers(Step(), "PLASGPS", {1, 2, 3, 4, 5, 6});  // no soil elements: interface values only
  FReader->ReadInterfaceValues();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(interface->GetStressPoints(4)->Stress().Sxx, -50);
  EXPECT_EQ(interface->GetStressPoints(4)->GetIPL(), 5);
  EXPECT_EQ(interface->Forces()[5].GetResult(TF::rtPExcess), 3.5);

  // Two flags per stress point. Point 2 owns the third pair, 1 and 1, and so gets both plastic
  // types.
  PutIntegers(Step(), "IPLIHIS", {1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0});
  FReader->ReadInterfacePlasticHistory();
  EXPECT_EQ(interface->GetStressPoints(2)->IPLHistory(),
            TPlasticPointSet({TPlasticPointType{1}, TPlasticPointType{2}}));
  // An empty block means that there is no history: the set from the read before has to be emptied,
  // without a message.
  PutIntegers(Step(), "IPLIHIS", {});
  FReader->ReadInterfacePlasticHistory();
  EXPECT_EQ(interface->GetStressPoints(2)->IPLHistory(), TPlasticPointSet());
  ASSERT_TRUE(Errors().empty());

  // Six values per node, the tractions being the last three. Node 1 owns 6 to 11, so they are 9,
  // 10 and 11.
  std::vector<double> tractions = Ramp(36);
  PutDoubles(Step(), "FSINTFF", tractions);
  FReader->ReadInterfaceTractions();
  EXPECT_EQ(interface->Forces()[1].GetResult(TF::rtTrn), 9);
  EXPECT_EQ(interface->Forces()[1].GetResult(TF::rtTrsz), 10);
  EXPECT_EQ(interface->Forces()[1].GetResult(TF::rtTrs), 11);

  // A short value block stores nothing.
  PutDoubles(Step(), "SIGIN00", {1, 2, 3});
  FReader->ReadInterfaceValues();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.SIGIN00R"});
  // This is the value of the first read, so the short block neither stored its 1 nor cleared the
  // point.
  EXPECT_EQ(interface->GetStressPoints(0)->Stress().Sxx, -10);
}

TEST_F(StructureFlow3DTest, DrainsAndWellsByChainNumber) {
  AddNodes(6);
  auto* drain1 = Add<TStructureDrain>({1, 2}, 1, 2);
  drain1->SetChainNo(1);
  auto* drain2 = Add<TStructureDrain>({2, 3}, 2, 2);
  drain2->SetChainNo(2);
  auto* surface = Add<TStructureSurfaceDrain>({1, 2, 3, 4, 5, 6}, 1);
  surface->SetChainNo(1);
  // A value set beforehand shows that a missing surface drain block resets the discharge instead
  // of leaving it as it was.
  surface->SetTotalDischarge(9);
  auto* well1 = Add<TStructureWell>({4, 5}, 1, 2);
  well1->SetChainNo(1);
  auto* well2 = Add<TStructureWell>({5, 6}, 2, 2);
  well2->SetChainNo(2);
  Prepare();
  PutDoubles(Step(), "DRAINLD", {1.5, 2.5});
  PutDoubles(Step(), "WLL_DIS", {-4.0});
  FReader->ReadDrainDischarges();
  FReader->ReadWellTotalDischarges();
  EXPECT_EQ(drain2->TotalDischarge(), 2.5);
  EXPECT_EQ(surface->TotalDischarge(), 0);  // no DRAINSD
  EXPECT_EQ(well1->TotalDischarge(), -4.0);
  EXPECT_EQ(well2->TotalDischarge(), 0);  // beyond the block

  // Both drains are flagged active, but the block of heads holds one value. Drain 2 has no head to
  // use and must not stay enabled.
  PutIntegers(Water(), "DRAINLA", {1, 1});
  PutDoubles(Water(), "DRAINLH", {4.0});
  FReader->ReadDrainHeads();
  EXPECT_TRUE(drain1->Enabled());
  EXPECT_EQ(drain1->Head(), 4.0);
  EXPECT_FALSE(drain2->Enabled());  // active, but beyond the heads

  // Pairs of discharge and head, one per well. A discharge of 0 disables well 1, yet its head of
  // 12 is still stored.
  PutDoubles(Water(), "WELLSPR", {0.0, 12.0, 0.3, 13.0});
  FReader->ReadWellDischarges();
  EXPECT_FALSE(well1->Enabled());
  EXPECT_EQ(well1->Head(), 12.0);
  EXPECT_TRUE(well2->Enabled());
  EXPECT_EQ(well2->QWell(), 0.3);
  ASSERT_TRUE(Errors().empty());
}

TEST_F(StructureFlow3DTest, FlowBoundariesSortNodesByKindAndCheckThem) {
  AddNodes(4);
  // Four integers per node, the first two being node number and kind: 0 seepage, 1 closed, 2 head.
  // Kind 7 at node 4 raises no message and does not enter the seepage list.
  PutIntegers(Step(), "GWFBC__", {1, 0, 0, 0, 2, 1, 0, 0, 3, 2, 0, 0, 4, 7, 0, 0});
  FReader->ReadFlowBoundaries();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(FModel->BoundaryConditions().SeepageNodes().Count(), 1);
  EXPECT_EQ(FModel->BoundaryConditions().ClosedNodes().Get(0), 2);
  EXPECT_EQ(FModel->BoundaryConditions().HeadNodes().Get(0), 3);

  // Ten integers end in the middle of the third record.
  PutIntegers(Step(), "GWFBC__", {1, 0, 0, 0, 2, 1, 0, 0, 3, 2});
  FReader->ReadFlowBoundaries();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.GWFBC__I"});

  NewStepFile();
  // The size fits whole records, but the model has four nodes, so node 99 must not get into the
  // seepage list.
  PutIntegers(Step(), "GWFBC__", {1, 0, 0, 0, 99, 0, 0, 0});
  FReader->ReadFlowBoundaries();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid node number 99 in XXX.GWFBC__I"});
  EXPECT_EQ(FModel->BoundaryConditions().SeepageNodes().Count(), 1);
}

}  // namespace vrk::results::structure3d_test
