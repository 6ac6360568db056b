// The 2D structure reader over small block files written by the tests:
// loads, plates and anchors, interfaces, geogrids and piles, boundary
// conditions, wells and drains, material sets and step settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "files/project/phase_results.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/cluster.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "results/loaders/result2d_structure_reader.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/loader_step2d_structure_support.h"

namespace vrk::results::loader_step2d_structure_test {

using namespace vrk::model;
using testing::TStructureReaderHost;
using F = TStructureForces;
using V = std::vector<double>;
using I = std::vector<std::int32_t>;

// Base for the reader tests below. googletest builds a new fixture for each test, so no
// structures, files or messages carry over from one test to the next, though cases looped inside
// one test share them. A test adds structures first, writes blocks into in-memory files, calls one
// reader method, and then compares the collected messages and the model's records. The order
// matters because the reader fills structures that already exist in the model.
class Step2DStructureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    // Nodes 1 .. 12 on a line, node k at (k, 0).
    for (int k = 1; k <= 12; ++k) Model().Nodes().Add(k, 0, 0);
    // Three nodes per side agree with the three-node structures most tests use. The chain test
    // changes this value for its own cases and sets it back to 3 before its later checks.
    Model().GenInfo().NrSideNodes = 3;
  }
  TDataModel& Model() { return FHost.DataModel(); }
  TNode* Node(int id) { return Model().Nodes().Get(id); }

  // Adds a structure on the nodes, with its forces records, and refreshes
  // the per-type lists.
  template <class T, class... Args>
  T* Add(std::initializer_list<int> nodeIDs, Args... args) {
    // The nodes are set before CreateForces, so the force records are made for a structure that
    // already has its nodes. The structure then moves into the model's list, which owns it. The
    // returned pointer is only borrowed and dies when that list is cleared, so a test that clears
    // the list has to add its structures again.
    auto structure = std::make_unique<T>(args...);
    structure->SetNrNodes(static_cast<int>(nodeIDs.size()));
    int i = 0;
    for (int id : nodeIDs) structure->SetNode(i++, Node(id));
    structure->CreateForces();
    auto* added = static_cast<T*>(Model().StructureList().Add(std::move(structure)));
    Model().FillStructureTypeList();
    return added;
  }
  // The z component defaults to 0, so a plain two-value call also checks that nothing was written
  // to Z. EXPECT_DOUBLE_EQ allows a few units in the last place, not a general tolerance.
  static void ExpectVector(const geometry::TVrkPointRec& v, double x, double y, double z = 0) {
    EXPECT_DOUBLE_EQ(v.X, x);
    EXPECT_DOUBLE_EQ(v.Y, y);
    EXPECT_DOUBLE_EQ(v.Z, z);
  }
  // The messages come joined with a line break after each, so an empty string means no message at
  // all, and an exact comparison also proves that no second message was recorded.
  std::string Errors() const { return FHost.Messages(); }

  TStructureReaderHost FHost;
  // A reference to a member of FHost, so FHost has to stay declared above it: members are
  // initialised in declaration order.
  TResult2DStructureReader& FReader = FHost.Reader;
};

// ---- loads ----

TEST_F(Step2DStructureTest, LineLoadsReadTheLoadFileLayoutAndDecideWhichAct) {
  auto* first = Add<TStructureLineLoad>({1, 2, 3}, 1, 3);
  auto* second = Add<TStructureLineLoad>({3, 4, 5}, 2, 3);
  auto& load = FHost.OpenLoad();
  // Without a step file the dynamic load comes from the load file with two
  // values after each load's nodes.
  TStructureReaderHost::PutDoubles(load, "TRALOAD", {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0});
  // Two loads of eight values each: three nodes by two components, then two extra ones. The first
  // load owns indices 0 to 7, so its middle node reads 12 and 13, and the second load starts at
  // index 8. A stride of six would hand 98 and 99 to the second load's first node, and the zero
  // check below would fail.
  TStructureReaderHost::PutDoubles(load, "DYLOAD3", {10, 11, 12, 13, 14, 15, 98, 99, 0, 0, 0, 0, 0, 0, 97, 96});
  FReader.ReadLineLoads();
  ASSERT_EQ(Errors(), "");
  ExpectVector(first->Forces()[2].GetResultVector(F::rtvLoad), 5, 6);
  ExpectVector(first->Forces()[1].GetResultVector(F::rtvDynamicLoad), 12, 13);
  // The second load's dynamic values start after the two extra values.
  ExpectVector(second->Forces()[0].GetResultVector(F::rtvDynamicLoad), 0, 0);
  // The first load has values in both blocks. The second has only zeros in its own share, since 97
  // and 96 are extras that belong to no node, and is therefore switched off.
  EXPECT_TRUE(first->Enabled());
  EXPECT_FALSE(second->Enabled());
}

TEST_F(Step2DStructureTest, LineLoadWithOnlyAPreviousPhaseLoadStaysDisabled) {
  auto* only = Add<TStructureLineLoad>({1, 2, 3}, 1, 3);
  // TRALOAD has to be there at its full size of three nodes by two components, even when all its
  // values are zero, because a missing or short one is reported as an error.
  TStructureReaderHost::PutDoubles(FHost.OpenLoad(), "TRALOAD", V(6, 0.0));
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutDoubles(step, "FSLOA03", {0, 0, 7, 8, 0, 0});
  // An APLOAD3 block without values passes without a message here, whereas one with four values is
  // a size error in the next test.
  TStructureReaderHost::PutDoubles(step, "APLOAD3", {});
  FReader.ReadLineLoads();
  ASSERT_EQ(Errors(), "");
  ExpectVector(only->Forces()[1].GetResultVector(F::rtvPrevLoad), 7, 8);
  EXPECT_FALSE(only->Enabled());
}

TEST_F(Step2DStructureTest, LineLoadBlockProblemsAreReportedAndNothingIsStored) {
  struct TCase {
    const char* Name;
    std::function<void(TStructureReaderHost&)> Write;
    const char* Message;
  };
  const TCase cases[] = {
      {"missing TRALOAD", [](TStructureReaderHost& h) { h.OpenLoad(); }, "Unable to find LXX.TRALOADR\n"},
      {"short TRALOAD",
       [](TStructureReaderHost& h) { TStructureReaderHost::PutDoubles(h.OpenLoad(), "TRALOAD", V(5, 1.0)); },
       "Wrong size of LXX.TRALOADR\n"},
      {"short APLOAD3",
       [](TStructureReaderHost& h) {
         // TRALOAD is complete, so the read gets past it and the message can come only from the
         // short APLOAD3.
         TStructureReaderHost::PutDoubles(h.OpenLoad(), "TRALOAD", V(6, 1.0));
         TStructureReaderHost::PutDoubles(h.OpenStep(), "APLOAD3", V(4, 1.0));
       },
       "Wrong size of XXX.APLOAD3R\n"},
      {"short DYLOAD3 of the load file",
       [](TStructureReaderHost& h) {
         TStructureReaderHost::PutDoubles(h.OpenLoad(), "TRALOAD", V(6, 1.0));
         // For one three-node load the load file layout takes 3 x 2 + 2 = 8 values. Six cover the
         // nodes but not the two extra values, so the block counts as short.
         TStructureReaderHost::PutDoubles(*h.LoadFile(), "DYLOAD3", V(6, 1.0));
       },
       "Wrong size of XXX.DYLOAD3R\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FHost.Errors().Clear();
    // Dropping the files matters for the last case: the case before it opened a step file, and the
    // load file's DYLOAD3 is used when there is no step file. The messages are cleared first
    // because the reader does nothing while an error is recorded, and the load is made anew so
    // that it starts from zero.
    FHost.CloseAll();
    Model().StructureList().Clear();
    auto* load = Add<TStructureLineLoad>({1, 2, 3}, 1, 3);
    c.Write(FHost);
    FReader.ReadLineLoads();
    EXPECT_EQ(Errors(), c.Message);
    // In the last two cases TRALOAD is valid and full of ones, so a zero vector here shows that
    // the sizes of the later blocks are checked before any value of the earlier one is stored.
    ExpectVector(load->Forces()[0].GetResultVector(F::rtvLoad), 0, 0);
  }
}

TEST_F(Step2DStructureTest, TwoValuePointLoadsReadAppliedByPlanesAndDynamicInterleaved) {
  auto* p1 = Add<TStructurePointLoad>({4}, 1);
  auto* p2 = Add<TStructurePointLoad>({5}, 2);
  auto& load = FHost.OpenLoad();
  // Without a three-value FSLOAD1 the two-value layout applies, and that one requires NFORCES.
  // All-zero forces keep this block from being the reason that a load acts.
  TStructureReaderHost::PutDoubles(load, "NFORCES", {0, 0, 0, 0});  // x1 x2 y1 y2
  TStructureReaderHost::PutDoubles(load, "NMOMENT", {0, 2.5});
  auto& step = FHost.OpenStep();
  // Stored by planes, all x values before all y values: the first load takes 1 and 3, the second 2
  // and 4. DYLOAD1 below is stored load by load instead, so its first load takes 5 and 6. Mixing
  // up the two orders would swap components between loads without any size error.
  TStructureReaderHost::PutDoubles(step, "APLOAD1", {1, 2, 3, 4});
  TStructureReaderHost::PutDoubles(step, "DYLOAD1", {5, 6, 0, 0});
  FReader.ReadPointLoads();
  ASSERT_EQ(Errors(), "");
  ExpectVector(p1->Forces()[0].GetResultVector(F::rtvAppliedLoad), 1, 3);
  ExpectVector(p2->Forces()[0].GetResultVector(F::rtvAppliedLoad), 2, 4);
  ExpectVector(p1->Forces()[0].GetResultVector(F::rtvDynamicLoad), 5, 6);
  ExpectVector(p2->Forces()[0].GetResultVector(F::rtvDynamicLoad), 0, 0);
  EXPECT_DOUBLE_EQ(p2->Forces()[0].GetResult(F::rtMxx), 2.5);
  EXPECT_TRUE(p1->Enabled());
  EXPECT_TRUE(p2->Enabled());  // the applied load alone makes it act
}

TEST_F(Step2DStructureTest, ThreeValuePointLoadWithOnlyAMomentActs) {
  auto* p1 = Add<TStructurePointLoad>({4}, 1);
  auto* p2 = Add<TStructurePointLoad>({5}, 2);
  auto& load = FHost.OpenLoad();
  // 3n values select the three-value layout even beside NFORCES.
  TStructureReaderHost::PutDoubles(load, "NFORCES", {9, 9, 9, 9});
  // Three values per load: two force components and a moment. With two loads, exactly 3 x 2 = 6
  // values select this layout. The moment goes to rtMoment, while the two-value layout puts
  // NMOMENT into rtMxx, so the two results must not be treated as one.
  TStructureReaderHost::PutDoubles(load, "FSLOAD1", {0, 0, 12.5, 0, 0, 0});
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutDoubles(step, "FSLOA01", {1, 2, 3, 4, 5, 6});
  FReader.ReadPointLoads();
  ASSERT_EQ(Errors(), "");
  EXPECT_DOUBLE_EQ(p1->Forces()[0].GetResult(F::rtMoment), 12.5);
  EXPECT_DOUBLE_EQ(p1->Forces()[0].GetResult(F::rtMxx), 0.0);
  ExpectVector(p2->Forces()[0].GetResultVector(F::rtvPrevLoad), 4, 5);
  EXPECT_DOUBLE_EQ(p2->Forces()[0].GetResult(F::rtPrevMoment), 6);
  // The first load has zero force and still acts, because its moment of 12.5 is enough.
  EXPECT_TRUE(p1->Enabled());
  EXPECT_FALSE(p2->Enabled());  // a previous-phase load alone does not act
}

TEST_F(Step2DStructureTest, PointLoadBlockProblems) {
  // The loads are added once for all cases. That works because no case here stores anything, which
  // the zero check at the end of the loop confirms for the first load.
  Add<TStructurePointLoad>({4}, 1);
  Add<TStructurePointLoad>({5}, 2);
  struct TCase {
    const char* Name;
    std::function<void(TStructureReaderHost&)> Write;
    const char* Message;
  };
  // The number of values in FSLOAD1 chooses the layout. Five values are not 3 x 2, so the first
  // case falls to the two-value layout and then misses NFORCES. Six values keep the later cases in
  // the three-value layout.
  const TCase cases[] = {
      {"two-value layout without NFORCES",
       [](TStructureReaderHost& h) { TStructureReaderHost::PutDoubles(h.OpenLoad(), "FSLOAD1", V(5, 1.0)); },
       "Unable to find LXX.NFORCESR\n"},
      {"short NFORCES",
       [](TStructureReaderHost& h) { TStructureReaderHost::PutDoubles(h.OpenLoad(), "NFORCES", V(3, 1.0)); },
       "Wrong size of LXX.NFORCESR\n"},
      {"short NMOMENT",
       [](TStructureReaderHost& h) {
         TStructureReaderHost::PutDoubles(h.OpenLoad(), "NFORCES", V(4, 1.0));
         TStructureReaderHost::PutDoubles(*h.LoadFile(), "NMOMENT", V(1, 1.0));
       },
       "Wrong size of LXX.NMOMENTR\n"},
      {"three-value layout, short FSLOA01",
       [](TStructureReaderHost& h) {
         TStructureReaderHost::PutDoubles(h.OpenLoad(), "FSLOAD1", V(6, 1.0));
         TStructureReaderHost::PutDoubles(h.OpenStep(), "FSLOA01", V(7, 1.0));
       },
       "Wrong size of XXX.FSLOA01R. (expected: multiple of 3, actual: 7)\n"},
      {"three-value layout, empty APLOAD1 ends silently",
       [](TStructureReaderHost& h) {
         // FSLOAD1 is complete with ones, yet the load has to stay zero: an APLOAD1 without values
         // ends the read before anything is stored, and does so without a message.
         TStructureReaderHost::PutDoubles(h.OpenLoad(), "FSLOAD1", V(6, 1.0));
         TStructureReaderHost::PutDoubles(h.OpenStep(), "APLOAD1", {});
       },
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FHost.Errors().Clear();
    FHost.CloseAll();
    c.Write(FHost);
    FReader.ReadPointLoads();
    EXPECT_EQ(Errors(), c.Message);
    ExpectVector(Model().GetStructureTypeList(fsPointLoad).Items(0)->Forces()[0].GetResultVector(F::rtvLoad), 0, 0);
  }
}

TEST_F(Step2DStructureTest, PointLoadNodesRebindFromTheStepFile) {
  auto* p1 = Add<TStructurePointLoad>({4}, 1);
  auto* p2 = Add<TStructurePointLoad>({5}, 2);
  // With two loads the node numbers are the last two of the four integers, so the loads go to
  // nodes 4 and 9. The integer block shares its name with the double block of forces; the type
  // given with the name tells them apart.
  TStructureReaderHost::PutIntegers(FHost.OpenStep(), "NFORCES", {0, 0, 4, 9});
  FReader.ReadPointLoadNodes();
  ASSERT_EQ(Errors(), "");
  EXPECT_EQ(p1->FirstNode()->ID(), 4);
  EXPECT_EQ(p2->FirstNode()->ID(), 9);
  // The force record carries its own node number, which has to move along with the structure's
  // node.
  EXPECT_EQ(p2->Forces()[0].NodeID(), 9);

  // A node that does not exist is named with its block; nothing changes.
  TStructureReaderHost::PutIntegers(*FHost.StepFile(), "NFORCES", {0, 0, 6, 40});
  FReader.ReadPointLoadNodes();
  EXPECT_EQ(Errors(), "Invalid node number 40 in XXX.NFORCESI\n");
  EXPECT_EQ(p1->FirstNode()->ID(), 4);
  // Needed before the next read: with the earlier message still recorded, the reader would return
  // at once and the size check would not be reached.
  FHost.Errors().Clear();
  TStructureReaderHost::PutIntegers(*FHost.StepFile(), "NFORCES", {0, 0, 6});
  FReader.ReadPointLoadNodes();
  EXPECT_EQ(Errors(), "Wrong size of XXX.NFORCESI\n");
}

TEST_F(Step2DStructureTest, PrescribedDisplacementsAndTheirReactionForces) {
  // Triples of node number, x and y, where 1e20 marks a free direction. Four triples are started
  // here, and two of them become structures.
  TStructureReaderHost::PutDoubles(FHost.OpenLoad(), "DISPLA2",
                                   {2, 1e20, 0,      // both free or zero: skipped
                                    3, 0.001, 1e20,  // kept
                                    6.5, 0, -0.02,   // 6.5 rounds to 6 (halves to even)
                                    7, 0.5});        // incomplete triple: not read
  auto& step = FHost.OpenStep();
  // The integers name the nodes and the doubles hold one pair per node in the same order. The
  // match goes by node number, not by position: node 3 is second here and so gets 3 and 4, node 6
  // gets 1 and 2, and the pair of node 11 finds no prescribed displacement.
  TStructureReaderHost::PutIntegers(step, "BFORCES", {6, 3, 11});
  TStructureReaderHost::PutDoubles(step, "BFORCES", {1, 2, 3, 4, 5, 6});
  FReader.ReadPrescribedDisplacements();
  ASSERT_EQ(Errors(), "");
  // The reader put new structures into the model, so the per-type lists are refreshed before the
  // lookup, just as Add does for the structures it makes.
  Model().FillStructureTypeList();
  TStructureList& displacements = Model().GetStructureTypeList(fsPrediscDispl);
  ASSERT_EQ(displacements.Count(), 2);
  // The number is the position of the triple in the block, and skipped triples count: the first
  // triple makes no structure, so the first one kept has number 2.
  EXPECT_EQ(displacements.Items(0)->ID(), 2);
  EXPECT_EQ(displacements.Items(0)->FirstNode()->ID(), 3);
  // Z also holds 1e20, the mark for a free direction, not zero, which would read as a fixed one.
  ExpectVector(displacements.Items(0)->Forces()[0].GetResultVector(F::rtvPrescribedDisplacement), 0.001, 1e20, 1e20);
  ExpectVector(displacements.Items(0)->Forces()[0].GetResultVector(F::rtvReactionForce), 3, 4);
  EXPECT_EQ(displacements.Items(1)->FirstNode()->ID(), 6);
  ExpectVector(displacements.Items(1)->Forces()[0].GetResultVector(F::rtvReactionForce), 1, 2);

  // Three nodes need six values; the integer block still names three.
  TStructureReaderHost::PutDoubles(step, "BFORCES", {1, 2, 3});
  FReader.ReadPrescribedDisplacements();
  EXPECT_EQ(Errors(), "Wrong size of XXX.BFORCESI and XXX.BFORCESR\n");
}

TEST_F(Step2DStructureTest, PrescribedDisplacementOnAMissingNodeIsReported) {
  TStructureReaderHost::PutDoubles(FHost.OpenLoad(), "DISPLA2", {3, 0.1, 0, 13, 0.1, 0});
  FReader.ReadPrescribedDisplacements();
  EXPECT_EQ(Errors(), "Invalid node number 13 in LXX.DISPLA2R\n");
  Model().FillStructureTypeList();
  // The first triple, on node 3, is valid, but the bad second one keeps it out as well: either the
  // whole block is taken or none of it.
  EXPECT_EQ(Model().GetStructureTypeList(fsPrediscDispl).Count(), 0);
}

TEST_F(Step2DStructureTest, WaterLoadsUseWholeSegmentsAndRefuseUnknownNodes) {
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutIntegers(step, "BOUNDWP", {1, 2, 3, 3, 4, 5, 6, 7});  // 2 segments + 2
  TStructureReaderHost::PutDoubles(step, "BOUNDWP", {-1, -2, -3, -3, -4, -5, -6, -7});
  FReader.ReadWaterLoads();
  ASSERT_EQ(Errors(), "");
  Model().FillStructureTypeList();
  // The nodes are summed over all water loads, so the check holds whether the reader makes one
  // structure per segment or joins them. Eight numbers at three per segment give two whole
  // segments, 6 nodes, and the last two numbers are dropped.
  int waterLoadNodes = 0;
  for (TStructure* s : Model().StructureList())
    if (s->StructureType() == fsWDistLoad) waterLoadNodes += s->NodeCount();
  EXPECT_EQ(waterLoadNodes, 6);

  // Node 13 does not exist, and these three numbers also face the eight values still stored in the
  // double block. The expected text is the size message.
  TStructureReaderHost::PutIntegers(step, "BOUNDWP", {1, 2, 13});
  FReader.ReadWaterLoads();
  EXPECT_EQ(Errors(), "Wrong size of XXX.BOUNDWPI\n");
}

TEST_F(Step2DStructureTest, WaterFileWaterLoadsNeedTheChainEnd) {
  auto& water = FHost.OpenWater();
  TStructureReaderHost::PutIntegers(water, "BOUNDWP", {1, 2, 3, 4, 5, 6});  // no -1
  TStructureReaderHost::PutDoubles(water, "BOUNDWP", V(6, -1.0));
  FReader.ReadWaterLoads();
  // Chains, then -1, then three nodes per chain entry; the too-short node
  // list of the second case is a size error.
  TStructureReaderHost::PutIntegers(water, "PRBNDWP", {1, 1, -1, 1, 2, 3, 3, 4});
  TStructureReaderHost::PutDoubles(water, "PRBNDWP", V(6, -1.0));
  FReader.ReadWaterLoads();
  // Compared once after both reads, so exactly one message is allowed for the two together. The
  // loop below makes sure that neither read left a water load behind.
  EXPECT_EQ(Errors(), "Wrong size of WXX.BOUNDWPI\n");
  for (TStructure* s : Model().StructureList()) EXPECT_NE(s->StructureType(), fsWDistLoad);
}

// ---- plates and node-to-node anchors ----

TEST_F(Step2DStructureTest, NodeToNodeAnchorForceFollowsTheAnchorDirection) {
  // The node list is indexed from 0 while node numbers start at 1, so these are nodes 1 and 2.
  // Moving them to (0, 0) and (3, 4) gives the anchor a length of 5.
  Model().Nodes()[0].SetCoord({0, 0, 0});
  Model().Nodes()[1].SetCoord({3, 4, 0});
  auto* anchor = Add<TStructureAnchor>({1, 2}, 1);
  // Both ends on node 5 give a length of zero and so no direction. Its normal force has to come
  // out as not-a-number, while its envelopes, which need no direction, are still stored.
  auto* degenerate = Add<TStructureAnchor>({5, 5}, 2);
  // Fx of both anchors, then Fy of both, then two unused values each.
  TStructureReaderHost::PutDoubles(FHost.OpenStep(), "LINEFOR", {3, 1, 4, 1, 0, 0, 0, 0});
  TStructureReaderHost::PutDoubles(*FHost.StepFile(), "FLFORMX", {-7, 1, -2, 2});
  FReader.ReadNodeToNodeAnchorForces();
  ASSERT_EQ(Errors(), "");
  for (int k = 0; k < 2; ++k) {
    // The anchor's force is (3, 4), which has size 5 and points along the anchor, whose unit
    // direction is (0.6, 0.8). It is stored with the opposite sign, -5, and both end nodes get the
    // same value. The envelopes are a minimum and a maximum per anchor, taken unchanged, so the
    // first minimum is -7.
    EXPECT_DOUBLE_EQ(anchor->Forces()[k].GetResult(F::rtN), -5.0);
    EXPECT_DOUBLE_EQ(anchor->Forces()[k].GetResult(F::rtN_EMin), -7.0);
    EXPECT_TRUE(std::isnan(degenerate->Forces()[k].GetResult(F::rtN)));
    EXPECT_DOUBLE_EQ(degenerate->Forces()[k].GetResult(F::rtN_EMax), 2.0);
  }
  // Two anchors need 4 x 2 = 8 values.
  TStructureReaderHost::PutDoubles(*FHost.StepFile(), "LINEFOR", V(7, 0.0));
  FReader.ReadNodeToNodeAnchorForces();
  EXPECT_EQ(Errors(), "Wrong size of XXX.LINEFORR\n");
}

TEST_F(Step2DStructureTest, NodeToNodeAnchorNodesAndTemperatures) {
  auto* a1 = Add<TStructureAnchor>({1, 2}, 1);
  auto* a2 = Add<TStructureAnchor>({3, 4}, 2);
  auto& step = FHost.OpenStep();
  // Two node numbers per anchor, so the second anchor goes to nodes 3 and 10.
  TStructureReaderHost::PutIntegers(step, "NODANCH", {7, 8, 3, 10});
  TStructureReaderHost::PutDoubles(step, "THNN_QT", {1, 2, 3, 4});  // without THNN__T: not read
  FReader.ReadNodeToNodeAnchorNodes();
  FReader.ReadNodeToNodeAnchorTemperatures();
  ASSERT_EQ(Errors(), "");
  EXPECT_EQ(a1->GetNode(0)->ID(), 7);
  EXPECT_EQ(a1->GetNode(1)->ID(), 8);
  EXPECT_EQ(a2->GetNode(1)->ID(), 10);
  // THNN_QT holds 4 for this end, but the flow depends on THNN__T being present. Once that block
  // is added below, both are read: index 3 gives the temperature 40 and index 2 the flow 3.
  EXPECT_DOUBLE_EQ(a2->Forces()[1].GetResult(F::rtTemperatureFlow), 0.0);
  TStructureReaderHost::PutDoubles(step, "THNN__T", {10, 20, 30, 40});
  FReader.ReadNodeToNodeAnchorTemperatures();
  EXPECT_DOUBLE_EQ(a2->Forces()[1].GetResult(F::rtTemperature), 40);
  EXPECT_DOUBLE_EQ(a2->Forces()[0].GetResult(F::rtTemperatureFlow), 3);
}

TEST_F(Step2DStructureTest, PlateForcesSectionsEnvelopesAndChainMaterials) {
  auto* p1 = Add<TStructurePlate2D>({1, 2, 3}, 1, 3);
  auto* p2 = Add<TStructurePlate2D>({3, 4, 5}, 2, 3);
  p1->SetChainNo(1);
  p2->SetChainNo(2);
  p2->Forces()[2].SetResult(F::rtTemperature, 99);  // cleared with the records
  // The two plates have 2 x 3 = 6 records. The block holds three planes of six, moments, then
  // normal forces, then shear forces, and two more values that are ignored.
  V beam(3 * 6 + 2);                                // longer than 3nS is accepted
  for (int j = 0; j < 18; ++j) beam[static_cast<std::size_t>(j)] = j;
  V envelopes(8 * 6);
  // The envelopes are laid out the other way round, with eight values in a row per record. Record
  // 4 starts at 100 + 4 x 8 = 132 and ends at 139, which are the first and the last envelope
  // checked below.
  for (int j = 0; j < 48; ++j) envelopes[static_cast<std::size_t>(j)] = 100 + j;
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutDoubles(step, "BEAMFST", beam);
  TStructureReaderHost::PutDoubles(step, "BMFORMX", envelopes);
  // One material number per chain, not per plate: chain 1 gets 4 and chain 2 gets 5. The third
  // number has no chain and is left over.
  TStructureReaderHost::PutIntegers(step, "BEAMSET", {4, 5, 6});
  FReader.ReadPlateForces();
  ASSERT_EQ(Errors(), "");
  // Plate 2, node 1: j = 4.
  EXPECT_DOUBLE_EQ(p2->Forces()[1].GetResult(F::rtMxx), 4);
  EXPECT_DOUBLE_EQ(p2->Forces()[1].GetResult(F::rtNxx), 10);
  EXPECT_DOUBLE_EQ(p2->Forces()[1].GetResult(F::rtQxy), 16);
  EXPECT_DOUBLE_EQ(p2->Forces()[1].GetResult(F::rtMxx_EMin), 132);
  EXPECT_DOUBLE_EQ(p2->Forces()[1].GetResult(F::rtNyy_EMax), 139);
  EXPECT_DOUBLE_EQ(p2->Forces()[2].GetResult(F::rtTemperature), 0);
  EXPECT_EQ(p1->MaterialID(), 4);
  EXPECT_EQ(p2->MaterialID(), 5);

  // Seven values do not fit the six plate records. Here a longer block is refused, unlike BEAMFST.
  TStructureReaderHost::PutDoubles(step, "HOOP_BM", V(7, 1.0));
  FReader.ReadPlateForces();
  EXPECT_EQ(Errors(), "Wrong size of XXX.HOOP_BMR\n");
}

TEST_F(Step2DStructureTest, PlateRotationsAndTunnelContraction) {
  auto* p1 = Add<TStructurePlate2D>({1, 2, 3}, 1, 3);
  auto* p2 = Add<TStructurePlate2D>({3, 4, 5}, 2, 3);
  p2->SetTunnelID(2);
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutDoubles(step, "DROTTOT", {1, 2, 3, 4, 5, 6});
  // The first half holds the realized contractions and the second half the totals, one per tunnel.
  // Tunnel 2 therefore reads 0.2 and 0.4. The first plate has no tunnel number yet and keeps 0.
  TStructureReaderHost::PutDoubles(step, "CONTRAC", {0.1, 0.2, 0.3, 0.4});
  FReader.ReadPlateRotations();
  FReader.ReadTunnelContraction();
  ASSERT_EQ(Errors(), "");
  ExpectVector(p2->Forces()[0].GetResultVector(F::rtvdRot), 4, 0);
  // ROTTOT_ is absent, which is no error: the total rotation stays zero while the increments are
  // read.
  ExpectVector(p1->Forces()[0].GetResultVector(F::rtvRot), 0, 0);
  EXPECT_DOUBLE_EQ(p2->RealizedContraction(), 0.2);
  EXPECT_DOUBLE_EQ(p2->TotalContraction(), 0.4);
  EXPECT_DOUBLE_EQ(p1->RealizedContraction(), 0.0);
  // A tunnel number past the halves of the block is reported, not read.
  p1->SetTunnelID(3);
  FReader.ReadTunnelContraction();
  EXPECT_EQ(Errors(), "Wrong size of XXX.CONTRACR\n");
}

// ---- piles, fixed-end anchors, geogrids, interfaces ----

TEST_F(Step2DStructureTest, GeogridForcesAcceptALongerForceBlockOnly) {
  auto* grid = Add<TStructureGeoTextile2D>({1, 2, 3}, 1, 3);
  // Three records need 2 x 3 = 6 values. With 3 extra the block has 9 and is accepted, and with -1
  // it has 5 and is refused.
  for (int extra : {3, -1}) {
    SCOPED_TRACE(extra);
    FHost.Errors().Clear();
    V forces(static_cast<std::size_t>(6 + extra));
    for (std::size_t j = 0; j < forces.size(); ++j) forces[j] = static_cast<double>(j) + 1;
    TStructureReaderHost::PutDoubles(FHost.OpenStep(), "GEOTEXF", forces);
    FReader.ReadGeogridForces();
    if (extra > 0) {
      ASSERT_EQ(Errors(), "");
      // The values are 1, 2, 3 and so on in planes of three, so the last node takes 3 from the
      // first plane and 6 from the second. The planes follow the number of records, not the length
      // of the block: dividing the 9 values by two would shift the second plane.
      EXPECT_DOUBLE_EQ(grid->Forces()[2].GetResult(F::rtNxx), 3);
      EXPECT_DOUBLE_EQ(grid->Forces()[2].GetResult(F::rtNyy), 6);
    } else {
      EXPECT_EQ(Errors(), "Wrong size of XXX.GEOTEXFR\n");
    }
  }
}

TEST_F(Step2DStructureTest, MaterialSetBlocksAreIgnoredInThe2DXFormat) {
  auto* grid = Add<TStructureGeoTextile2D>({1, 2, 3}, 1, 3);
  auto* anchor = Add<TStructureFixedAnchor>({4}, 1);
  grid->SetMaterialID(2);
  anchor->SetMaterialID(2);
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutIntegers(step, "GEOTSET", {7, 7, 7});  // wrong size, but its rule is off
  TStructureReaderHost::PutIntegers(step, "FEANSET", {-8});
  TStructureReaderHost::PutDoubles(step, "ANCHRFO", {12.5});
  // The reader asks for this flag through a function whenever it needs it, so changing the member
  // affects the next read without building a new reader.
  FHost.F2DXFormat = true;
  FReader.ReadGeogridForces();
  FReader.ReadFixedAnchorForces();
  ASSERT_EQ(Errors(), "");
  EXPECT_EQ(grid->MaterialID(), 2);
  EXPECT_EQ(anchor->MaterialID(), 2);
  EXPECT_DOUBLE_EQ(anchor->Forces()[0].GetResult(F::rtN), 12.5);
  FHost.F2DXFormat = false;
  FReader.ReadFixedAnchorForces();
  // The sign is kept here. The chain material sets are different: there a negative number is
  // stored without its sign and switches the structure off.
  EXPECT_EQ(anchor->MaterialID(), -8);  // taken as stored
}

TEST_F(Step2DStructureTest, EmbeddedPileForcesWithoutTractions) {
  auto* pile = Add<TStructureEmbeddedBeam>({1, 2, 3}, 1, 3);
  // A leftover value that has to be cleared even though the step has no EPILSIG block; otherwise
  // tractions of an earlier step would stay beside the new forces.
  pile->Forces()[0].SetResult(F::rtTractionN, 5);
  // Twelve values in a row per record, so node 1 starts at index 12 and the last envelope of node
  // 2 is at index 35. This is not the plane order of BEAMFST.
  V forces(12 * 3);
  for (std::size_t j = 0; j < forces.size(); ++j) forces[j] = static_cast<double>(j);
  TStructureReaderHost::PutDoubles(FHost.OpenStep(), "EPILFOR", forces);
  FReader.ReadEmbeddedPileForces();
  ASSERT_EQ(Errors(), "");
  EXPECT_DOUBLE_EQ(pile->Forces()[0].GetResult(F::rtTractionN), 0);
  EXPECT_DOUBLE_EQ(pile->Forces()[1].GetResult(F::rtMxx), 12);
  EXPECT_DOUBLE_EQ(pile->Forces()[2].GetResult(F::rtNyy_EMax), 35);
}

TEST_F(Step2DStructureTest, EmbeddedPileFeetTakeTheirNormalForcesInOrder) {
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutIntegers(step, "FOOTFOR", {3, 6, 9});
  TStructureReaderHost::PutDoubles(step, "FOOTFOR", {-1.5, -2.5, -3.5});
  FReader.ReadEmbeddedPileFootForces();
  ASSERT_EQ(Errors(), "");
  // The feet are kept in the model's result data and not on a structure, so this test needs no
  // pile in the model. Node numbers and forces are paired by position, which is why one force for
  // three nodes is a size error.
  const TStructureFootDataArray& feet = Model().ResultData().EmbeddedPilesFootForces();
  ASSERT_EQ(feet.size(), 3u);
  EXPECT_EQ(feet[1].NodeNo, 6);
  EXPECT_DOUBLE_EQ(feet[2].FNValue, -3.5);
  TStructureReaderHost::PutDoubles(step, "FOOTFOR", {-1.5});
  FReader.ReadEmbeddedPileFootForces();
  EXPECT_EQ(Errors(), "Wrong size of XXX.FOOTFORR\n");
}

TEST_F(Step2DStructureTest, InterfaceResultsNeedTheirSetBlockAndNegateTheFlowX) {
  auto* face = Add<TStructureInterface2D>({1, 2, 3}, 1, 3);
  auto& step = FHost.OpenStep();
  // Three planes of three values: index 1 of each, so 2, 5 and 8, belongs to the middle node.
  TStructureReaderHost::PutDoubles(step, "INTSTPR", {1, 2, 3, 4, 5, 6, 7, 8, 9});
  FReader.ReadInterfaceResults();
  EXPECT_EQ(Errors(), "Unable to find XXX.INTFSETI\n");
  FHost.Errors().Clear();
  TStructureReaderHost::PutIntegers(step, "INTFSET", {3});
  // Pairs of x and y per node. The x value changes its sign when stored, so 2 and 1 become -2 and
  // 1.
  TStructureReaderHost::PutDoubles(step, "QINTNS_", {2, 1, 0, 0, 0, 0});
  FReader.ReadInterfaceResults();
  // Switched off after the stresses were read, so the final check proves that reading the water
  // flow switches the interface on again.
  face->SetEnabled(false);
  FReader.ReadInterfaceWaterFlow();
  ASSERT_EQ(Errors(), "");
  EXPECT_EQ(face->MaterialID(), 3);
  EXPECT_DOUBLE_EQ(face->Forces()[1].GetResult(F::rtTrs), 2);
  EXPECT_DOUBLE_EQ(face->Forces()[1].GetResult(F::rtTrn), 5);
  EXPECT_DOUBLE_EQ(face->Forces()[1].GetResult(F::rtPExcess), 8);
  ExpectVector(face->Forces()[0].GetResultVector(F::rtvWaterFlow), -2, 1);
  EXPECT_TRUE(face->Enabled());
}

TEST_F(Step2DStructureTest, InterfacePlasticHistoryPerStressPoint) {
  auto* face = Add<TStructureInterface2D>({1, 2, 3}, 1, 3);
  for (int k = 0; k < 3; ++k) face->AddStressPoint(100 + k, {static_cast<double>(k), 0, 0});
  // Fetches the history anew at each call, so that every check sees the state after the latest
  // read.
  const auto history = [&](int k) { return face->GetStressPoints(k)->IPLHistory(); };
  const auto failure = static_cast<TPlasticPointType>(1);
  const auto tension = static_cast<TPlasticPointType>(2);
  auto& step = FHost.OpenStep();
  // Failure and tension flags per stress point.
  TStructureReaderHost::PutIntegers(step, "IPLIHIS", {1, 0, 0, 1, 1, 1});
  FReader.ReadInterfacePlasticHistory();
  ASSERT_EQ(Errors(), "");
  EXPECT_TRUE(history(0).Contains(failure));
  EXPECT_FALSE(history(0).Contains(tension));
  EXPECT_FALSE(history(1).Contains(failure));
  EXPECT_TRUE(history(1).Contains(tension));
  EXPECT_TRUE(history(2).Contains(failure) && history(2).Contains(tension));
  // Missing: the histories stay; empty: they are cleared.
  step.Delete("IPLIHIS", files::btInteger);
  FReader.ReadInterfacePlasticHistory();
  EXPECT_TRUE(history(2).Contains(failure));
  // An empty block is not the same as a missing one: it says that the step has no plastic points,
  // so the old histories have to go.
  TStructureReaderHost::PutIntegers(step, "IPLIHIS", {});
  FReader.ReadInterfacePlasticHistory();
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(history(k).IsEmpty());
  TStructureReaderHost::PutIntegers(step, "IPLIHIS", {1, 1, 1});
  FReader.ReadInterfacePlasticHistory();
  EXPECT_EQ(Errors(), "Wrong size of XXX.IPLIHISI\n");
}

TEST_F(Step2DStructureTest, InterfaceSteadyPorePressureFallsBackOnlyWhenTheStepLacksIt) {
  auto* face = Add<TStructureInterface2D>({1, 2, 3}, 1, 3);
  TStructureReaderHost::PutDoubles(FHost.OpenWater(), "WP_INTE", {-1, -2, -3});
  // The step file is open but lacks the block, so the fallback depends on the block and not on
  // whether there is a step file.
  FHost.OpenStep();
  FReader.ReadInterfaceSteadyPorePressure();
  EXPECT_DOUBLE_EQ(face->Forces()[2].GetResult(F::rtPSteadyWithSuction), -3);
  face->Forces()[2].Clear();
  // Now the step has the block, without values. The water file still holds -3, and the record has
  // to stay at the zero set just above, as even an empty block in the step stops the fallback.
  TStructureReaderHost::PutDoubles(*FHost.StepFile(), "WP_INTE", {});
  FReader.ReadInterfaceSteadyPorePressure();
  EXPECT_DOUBLE_EQ(face->Forces()[2].GetResult(F::rtPSteadyWithSuction), 0);
  EXPECT_EQ(Errors(), "");
}

// ---- structure data of the step and load files ----

TEST_F(Step2DStructureTest, FixedAnchorNodesGeometryAndPrestress) {
  auto* a1 = Add<TStructureFixedAnchor>({4}, 1);
  auto* a2 = Add<TStructureFixedAnchor>({5}, 2);
  auto* n2n = Add<TStructureAnchor>({1, 2}, 1);
  TStructureReaderHost::PutIntegers(FHost.OpenStep(), "FIXANCH", {7, 0});
  auto& load = FHost.OpenLoad();
  // Angle and length per anchor, so the second takes 45 and 3. It gets them although the 0 in
  // FIXANCH leaves it without a node.
  TStructureReaderHost::PutDoubles(load, "FIXEDAN", {30, 2, 45, 3});
  // One flag per anchor, the fixed-end anchors first and the node-to-node anchors after them. The
  // value counts only where the flag is set: the second anchor keeps 0 in spite of its 200, and
  // the node-to-node anchor takes the third value, 300.
  TStructureReaderHost::PutIntegers(load, "PRESTRE", {1, 0, 1});
  TStructureReaderHost::PutDoubles(load, "PRESTRE", {100, 200, 300});
  FReader.ReadFixedAnchorNodes();
  FReader.ReadFixedAnchorGeometry();
  FReader.ReadAnchorPrestress();
  ASSERT_EQ(Errors(), "");
  EXPECT_EQ(a1->FirstNode()->ID(), 7);
  EXPECT_EQ(a2->NodeCount(), 0);
  EXPECT_DOUBLE_EQ(a2->Angle(), 45);
  EXPECT_DOUBLE_EQ(a2->Length(), 3);
  EXPECT_DOUBLE_EQ(a1->PreStress(), 100);
  EXPECT_DOUBLE_EQ(a2->PreStress(), 0);
  EXPECT_DOUBLE_EQ(n2n->PreStress(), 300);

  TStructureReaderHost::PutDoubles(load, "PRESTRE", {100, 200});
  FReader.ReadAnchorPrestress();
  EXPECT_EQ(Errors(), "Wrong size of LXX.PRESTRE_(I/R)\n");
}

// An anchor follows the node each step names; a step that names none (0,
// or a number above the node count) leaves it without a node and without
// force records, and a later step gives it its node again. A negative
// number refuses the step with every anchor as it was.
TEST_F(Step2DStructureTest, FixedAnchorNodesFollowEachStepAndNoneIsNoNode) {
  auto* first = Add<TStructureFixedAnchor>({4}, 1);
  auto* second = Add<TStructureFixedAnchor>({5}, 2);
  // Returns -1 for an anchor without force records. No force in this test is negative, so the mark
  // cannot be mistaken for a value.
  const auto anchorForce = [](const TStructure& anchor) {
    return anchor.Forces().Count() == 0 ? -1.0 : anchor.Forces()[0].GetResult(F::rtN);
  };
  struct TStepCase {
    const char* Name;
    I Nodes;    // FIXANCHI of the step
    int First;  // the node each anchor has afterwards, 0: none
    int Second;
    const char* Errors;
  };
  // The cases build on each other and have to stay in this order: the fourth gives the nodes back
  // after a step that named none, and the last two expect the nodes 6 and 3 that the fourth left.
  const TStepCase steps[] = {
      {"both named", {7, 9}, 7, 9, ""},
      {"0 names none", {0, 9}, 0, 9, ""},
      {"above the node count names none", {8, 13}, 8, 0, ""},
      {"named again after none", {6, 3}, 6, 3, ""},
      {"negative refuses the step", {-6, 2}, 6, 3, "Invalid node number -6 in XXX.FIXANCHI\n"},
      {"negative second refuses the step", {0, -1}, 6, 3, "Invalid node number -1 in XXX.FIXANCHI\n"},
  };
  for (const TStepCase& step : steps) {
    SCOPED_TRACE(step.Name);
    FHost.Errors().Clear();
    auto& file = FHost.OpenStep();
    TStructureReaderHost::PutIntegers(file, "FIXANCH", step.Nodes);
    // Both anchors have a value here, also in steps where one has no node. An anchor without a
    // node still uses up its place: when the first has none, the second must still get 22 and not
    // 11.
    TStructureReaderHost::PutDoubles(file, "ANCHRFO", {11, 22});
    FReader.ReadFixedAnchorNodes();
    EXPECT_EQ(Errors(), step.Errors);
    for (const auto& [anchor, id, force] :
         {std::tuple{first, step.First, 11.0}, std::tuple{second, step.Second, 22.0}}) {
      if (id == 0) {
        EXPECT_EQ(anchor->NodeCount(), 0);
        EXPECT_EQ(anchor->Forces().Count(), 0);
      } else {
        ASSERT_EQ(anchor->NodeCount(), 1);
        ASSERT_NE(anchor->FirstNode(), nullptr);
        // Node k lies at x = k, so the same number also serves as the expected coordinate of the
        // structure point in the next check.
        EXPECT_EQ(anchor->FirstNode()->ID(), id);
        // The structure point and the force record follow the node.
        EXPECT_DOUBLE_EQ(anchor->MP().X, id);
        ASSERT_EQ(anchor->Forces().Count(), 1);
        EXPECT_EQ(anchor->Forces()[0].NodeID(), id);
      }
    }
    // After a refused step the message is still recorded and the reader would skip the forces, so
    // there is nothing further to compare.
    if (*step.Errors != '\0') continue;
    // The forces of the step go to the anchors that have a node.
    FReader.ReadFixedAnchorForces();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(anchorForce(*first), step.First == 0 ? -1.0 : 11.0);
    EXPECT_EQ(anchorForce(*second), step.Second == 0 ? -1.0 : 22.0);
  }
}

// A block of structure results that the step holds without a value is told
// as a block the step lacks, and no record is cleared or written: the
// views never show zeros the file does not hold. An initial and a flow step
// compute no structure forces; there such a block stands for none.
TEST_F(Step2DStructureTest, AResultBlockWithoutValuesIsToldAndLeavesTheRecords) {
  // One structure of every type that the table reads, so that each block has records it could
  // clear or overwrite.
  Add<TStructurePlate2D>({1, 2, 3}, 1, 3);
  Add<TStructureAnchor>({4, 5}, 1);
  Add<TStructureFixedAnchor>({6}, 1);
  Add<TStructureGeoTextile2D>({7, 8, 9}, 1, 3);
  Add<TStructureInterface2D>({1, 2, 3}, 1, 3);
  Add<TStructureEmbeddedBeam>({10, 11, 12}, 1, 3);
  // Different from zero, so a cleared record shows up as plainly as a written one.
  constexpr double kHeld = 7;
  const auto holdInEveryRecord = [&] {
    for (TStructure* structure : Model().StructureList())
      for (F& record : structure->Forces())
        for (int t = 0; t < F::kResultTypeCount; ++t) record.SetResult(static_cast<F::TResultType>(t), kHeld);
  };
  const auto recordsHeld = [&] {
    for (TStructure* structure : Model().StructureList())
      for (F& record : structure->Forces())
        for (int t = 0; t < F::kResultTypeCount; ++t)
          if (record.GetResult(static_cast<F::TResultType>(t)) != kHeld) return false;
    return true;
  };
  using TRead = void (TResult2DStructureReader::*)();
  struct TCase {
    const char* Block;
    TRead Read;
    const char* What;
  };
  // Several blocks share a reader method. In each round only the named block is present and empty,
  // along with INTFSET, so the single message expected has to be about that block.
  const TCase cases[] = {
      {"BEAMFST", &TResult2DStructureReader::ReadPlateForces, "plate forces"},
      {"HOOP_BM", &TResult2DStructureReader::ReadPlateForces, "plate hoop forces"},
      {"BMFORMX", &TResult2DStructureReader::ReadPlateForces, "plate force envelopes"},
      {"ROTTOT_", &TResult2DStructureReader::ReadPlateRotations, "plate rotations"},
      {"DROTTOT", &TResult2DStructureReader::ReadPlateRotations, "plate rotation increments"},
      {"LINEFOR", &TResult2DStructureReader::ReadNodeToNodeAnchorForces, "node-to-node anchor forces"},
      {"FLFORMX", &TResult2DStructureReader::ReadNodeToNodeAnchorForces, "node-to-node anchor force envelopes"},
      {"ANCHRFO", &TResult2DStructureReader::ReadFixedAnchorForces, "fixed-end anchor forces"},
      {"ANFORMX", &TResult2DStructureReader::ReadFixedAnchorForces, "fixed-end anchor force envelopes"},
      {"GEOTEXF", &TResult2DStructureReader::ReadGeogridForces, "geogrid forces"},
      {"GTFORMX", &TResult2DStructureReader::ReadGeogridForces, "geogrid force envelopes"},
      {"INTSTPR", &TResult2DStructureReader::ReadInterfaceResults, "interface stresses"},
      {"SATEFFI", &TResult2DStructureReader::ReadInterfaceResults, "interface saturations"},
      {"EPILSIG", &TResult2DStructureReader::ReadEmbeddedPileForces, "embedded pile row tractions"},
      {"EPILFOR", &TResult2DStructureReader::ReadEmbeddedPileForces, "embedded pile row forces"},
      {"EMBTMAX", &TResult2DStructureReader::ReadEmbeddedPileForces, "embedded pile row maximum tractions"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Block);
    for (const char* header : {"STEP2D 9.20 PLAS step 0002 phase 001", "STEP2D 9.20 GWAT step 0002 phase 001", ""}) {
      SCOPED_TRACE(header);
      const bool initial = *header == '\0';
      FHost.Errors().Clear();
      // Filled again in every round, because the flow and initial rounds are free to change the
      // records; those check only that no message appears.
      holdInEveryRecord();
      // The round with the empty header stands for the initial step, number 0. The other two are
      // step 2 and differ only in the key word of their header.
      Model().SetStep(initial ? 0 : 2);
      Model().SetPhase(1);
      files::TBinaryFile& step = FHost.OpenStep();
      step.SetHeader(header);
      // The interface reader reports a missing INTFSET, which would cover up the message under
      // test. The other readers are not disturbed by the block.
      TStructureReaderHost::PutIntegers(step, "INTFSET", {1});
      TStructureReaderHost::PutDoubles(step, c.Block, {});
      (FReader.*c.Read)();
      if (std::string(header).find("PLAS") != std::string::npos) {
        // The whole text is compared, so the step and phase numbers set above, the description and
        // the block name all have to match.
        EXPECT_EQ(Errors(),
                  std::string("Step 2 of phase 1: the step file holds no ") + c.What + " (" + c.Block + ")\n");
        EXPECT_TRUE(recordsHeld());
      } else {
        EXPECT_EQ(Errors(), "");
      }
    }
  }
}

TEST_F(Step2DStructureTest, SizeCheckMessagesNameLabelBlockAndCounts) {
  Add<TStructureFixedAnchor>({4}, 1);
  struct TCase {
    std::vector<double> Values;
    const char* Message;
  };
  // One fixed-end anchor needs 2 values.
  const TCase cases[] = {
      {{1, 2, 3}, "Wrong size of LXX.FIXEDANR. (expected: multiple of 2, actual: 3)\n"},
      {{1, 2, 3, 4}, "Wrong size of LXX.FIXEDANR. (expected: 2, actual: 4)\n"},
      {{}, "Wrong size of LXX.FIXEDANR. (expected: 2, actual: 0)\n"},
      {{1, 2}, ""},
  };
  for (const TCase& c : cases) {
    FHost.Errors().Clear();
    TStructureReaderHost::PutDoubles(FHost.OpenLoad(), "FIXEDAN", c.Values);
    FReader.ReadFixedAnchorGeometry();
    EXPECT_EQ(Errors(), c.Message);
  }
  FHost.Errors().Clear();
  // Parentheses matter here: this makes ten ones, whereas braces would make the two numbers 10 and
  // 1. Ten is not a multiple of 4.
  TStructureReaderHost::PutIntegers(*FHost.LoadFile(), "CONNECE", I(10, 1));
  FReader.ReadConnections();
  EXPECT_EQ(Errors(), "Wrong size of LXX.CONNECEI. (expected: multiple of 4, actual: 10)\n");
}

// ---- boundary conditions ----

TEST_F(Step2DStructureTest, PrescribedFixitiesFromStepOrLoadFile) {
  struct TCase {
    const char* Name;
    bool StepBlock;
    std::vector<double> Values;
    std::vector<std::int32_t> X, Y;
  };
  // Triples of node number, x and y. A direction counts as fixed when its value is zero, and 1e-11
  // still counts as zero. Node numbers that end in a half go to the even neighbour: 2.5 becomes 2
  // and 3.5 becomes 4.
  const TCase cases[] = {
      {"x fixed only", true, {12.0, 0, 0.05}, {12}, {}},
      {"both fixed", true, {12.0, 0, 0}, {12}, {12}},
      {"halves round to even", true, {2.5, 0, 1, 3.5, 1, 0}, {2}, {4}},
      {"load file when the step lacks it", false, {5, 1e-11, 1}, {5}, {}},
      {"empty step block clears", true, {}, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Node 99 stands for an earlier step's fixities and has to disappear in every case, also where
    // the block in the step is empty.
    Model().FixationsX() = {99};
    Model().FixationsY() = {99};
    // Both files are open in each case, so the choice between them rests on which one holds the
    // block.
    auto& step = FHost.OpenStep();
    auto& load = FHost.OpenLoad();
    TStructureReaderHost::PutDoubles(c.StepBlock ? step : load, "DISPLA2", c.Values);
    FReader.ReadPrescribedFixities();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Model().FixationsX(), c.X);
    EXPECT_EQ(Model().FixationsY(), c.Y);
  }
  // Not-a-number cannot be rounded to a node, so it has to be caught before the conversion and is
  // named in the message as it is.
  TStructureReaderHost::PutDoubles(*FHost.StepFile(), "DISPLA2", {std::nan(""), 0, 0});
  FReader.ReadPrescribedFixities();
  EXPECT_EQ(Errors(), "Invalid node number NAN in XXX.DISPLA2R\n");
}

// Copies a list into a vector so that googletest can compare and print it. Order and duplicates
// are kept, which the chain tests rely on.
std::vector<std::int32_t> Items(const objectmodel::TVrkIntegerList& list) {
  std::vector<std::int32_t> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

TEST_F(Step2DStructureTest, BoundaryChainsListInteriorCornersTwice) {
  struct TCase {
    const char* Name;
    int SideNodes;
    std::vector<std::int32_t> Chain;
    std::vector<std::int32_t> Closed;
  };
  // With S nodes per side, neighbouring sides share a corner, and the list names that corner once
  // for each side. Five nodes at S = 3 are the sides 1 2 3 and 3 4 5, and nine nodes at S = 5
  // share node 5. A single node has no interior corner and is listed once.
  const TCase cases[] = {
      {"S = 3, five nodes", 3, {1, 2, 3, 4, 5}, {1, 2, 3, 3, 4, 5}},
      {"S = 5, nine nodes", 5, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 5, 6, 7, 8, 9}},
      {"one node", 3, {7}, {7}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Model().GenInfo().NrSideNodes = c.SideNodes;
    auto& water = FHost.OpenWater();
    TStructureReaderHost::PutIntegers(water, "BCCLOSC", c.Chain);
    TStructureReaderHost::PutIntegers(water, "BCCLOSI", {static_cast<std::int32_t>(c.Chain.size())});
    FReader.ReadClosedBoundaries();
    EXPECT_EQ(Items(Model().BoundaryConditions().ClosedNodes()), c.Closed);
  }
  auto& water = FHost.OpenWater();
  Model().GenInfo().NrSideNodes = 3;
  TStructureReaderHost::PutIntegers(water, "BCINFIC", {1, 2, 3, 4, 5, 6});
  // Four numbers per chain, the node count first. The chains take their nodes from BCINFIC one
  // after another, three each. The second number decides the list: 1 sends nodes 1 to 3 to the
  // flux nodes, 0 sends nodes 4 to 6 to the infiltration nodes.
  TStructureReaderHost::PutIntegers(water, "BCINFII", {3, 1, 0, 0, 3, 0, 0, 0});
  FReader.ReadInfiltrationBoundaries();
  EXPECT_EQ(Items(Model().BoundaryConditions().FluxNodes()), (I{1, 2, 3}));
  EXPECT_EQ(Items(Model().BoundaryConditions().InfiltrationNodes()), (I{4, 5, 6}));
  // Chains longer than the node block are reported, nothing is listed.
  TStructureReaderHost::PutIntegers(water, "BCSEEPI", {4, 0, 0});
  TStructureReaderHost::PutIntegers(water, "BCSEEPC", {1, 2, 3});
  FReader.ReadSeepageBoundaries();
  EXPECT_EQ(Errors(), "Wrong size of WXX.BCSEEPCI\n");
  EXPECT_EQ(Model().BoundaryConditions().SeepageNodes().Count(), 0);
}

TEST_F(Step2DStructureTest, GroundwaterFlowBoundariesAndFlowNodes) {
  auto& step = FHost.OpenStep();
  // Four numbers per node: the node, then its kind, then two that do not affect these lists. Kind
  // 0 is seepage, 1 closed and 2 head. Node 4 has kind 7 and appears in none of the three.
  TStructureReaderHost::PutIntegers(step, "GWFBC__", {1, 0, 9, 9, 2, 1, 9, 9, 3, 2, 9, 9, 4, 7, 9, 9});
  FReader.ReadGroundwaterFlowBoundaries();
  EXPECT_EQ(Items(Model().BoundaryConditions().SeepageNodes()), (I{1}));
  EXPECT_EQ(Items(Model().BoundaryConditions().ClosedNodes()), (I{2}));
  EXPECT_EQ(Items(Model().BoundaryConditions().HeadNodes()), (I{3}));

  // The contour has three sides of three nodes, with shared corners repeated. GWRANDV lists all
  // nodes of the first and last sides but lacks node 4, so the middle side becomes the flow
  // boundary, its corners 3 and 5 included although they are in the block.
  Model().Contour() = {1, 2, 3, 3, 4, 5, 5, 6, 1};
  TStructureReaderHost::PutIntegers(FHost.OpenWater(), "GWRANDV", {1, 2, 3, 5, 6});
  FReader.ReadFlowBoundaryNodes();
  EXPECT_EQ(Items(Model().BoundaryConditions().FlowNodes()), (I{3, 4, 5}));

  TStructureReaderHost::PutIntegers(step, "GWFBC__", I(6, 1));
  FReader.ReadGroundwaterFlowBoundaries();
  EXPECT_EQ(Errors(), "Wrong size of XXX.GWFBC__I\n");
  // Still the one node from the first read: a block of six numbers, not a multiple of four, is
  // refused before the lists are touched.
  EXPECT_EQ(Model().BoundaryConditions().ClosedNodes().Count(), 1);
}

TEST_F(Step2DStructureTest, PhreaticLevelsOfTheModelAndItsClusters) {
  testing::TTestMaterials materials(2);
  for (int k = 1; k <= 2; ++k) Model().Clusters().Add(std::make_unique<TCluster>(k, &materials));
  auto& water = FHost.OpenWater();
  // General line of 3 points, cluster 1 without a line, cluster 2 with 2.
  TStructureReaderHost::PutIntegers(water, "PHREAT_", {3, 0, 5, 1, 2});
  TStructureReaderHost::PutDoubles(water, "PHREAT_", {0, 8, 10, 8, 20, 7, 0, 5, 20, 5});
  FReader.ReadPhreaticLevels();
  ASSERT_EQ(Errors(), "");
  // Three points become four because the interior point is listed once for each segment it joins:
  // (0, 8), (10, 8), (10, 8), (20, 7). Index 2 is therefore still x = 10.
  ASSERT_EQ(Model().IPhreaticLine().Count(), 4);
  EXPECT_DOUBLE_EQ(Model().IPhreaticLine()[2].Coord().X, 10);
  EXPECT_DOUBLE_EQ(Model().IPhreaticLine()[3].Coord().Y, 7);
  EXPECT_EQ(Model().Clusters().Items(0).PhreaticLine().Count(), 0);
  ASSERT_EQ(Model().Clusters().Items(1).PhreaticLine().Count(), 2);
  EXPECT_DOUBLE_EQ(Model().Clusters().Items(1).PhreaticLine()[1].Coord().X, 20);

  // PHREATF replaces the general line; the cluster lines stay.
  TStructureReaderHost::PutDoubles(water, "PHREATF", {0, 9, 20, 9});
  FReader.ReadPhreaticLevels();
  EXPECT_EQ(Model().IPhreaticLine().Count(), 2);
  EXPECT_EQ(Model().Clusters().Items(1).PhreaticLine().Count(), 2);

  // Without the point block the lines stay; PHREATF is still read.
  water.Delete("PHREAT_", files::btDouble);
  // One number short for two clusters, but nobody looks at it while the point block is missing.
  // The size error appears at the end, when the points are back.
  TStructureReaderHost::PutIntegers(water, "PHREAT_", {3, 0, 5, 1});
  // This line already repeats its interior point and is taken as stored: four points stay four and
  // are not doubled again.
  TStructureReaderHost::PutDoubles(water, "PHREATF", {0, 6, 20, 6, 20, 6, 30, 5});
  FReader.ReadPhreaticLevels();
  ASSERT_EQ(Errors(), "");
  EXPECT_EQ(Model().IPhreaticLine().Count(), 4);
  EXPECT_EQ(Model().Clusters().Items(1).PhreaticLine().Count(), 2);

  TStructureReaderHost::PutDoubles(water, "PHREAT_", V(10, 0.0));
  FReader.ReadPhreaticLevels();
  EXPECT_EQ(Errors(), "Wrong size of WXX.PHREAT_I\n");
}

TEST_F(Step2DStructureTest, RotationFixitiesAndViscousBoundariesReplaceTheirLists) {
  // An old entry that has to be gone after the read, since the block replaces the list and does
  // not add to it.
  Model().RotFix() = {1};
  auto& load = FHost.OpenLoad();
  TStructureReaderHost::PutIntegers(load, "FIXROTA", {4, 5});
  TStructureReaderHost::PutIntegers(load, "VISCOUS", {7, 8, 9});
  FReader.ReadRotationFixities();
  FReader.ReadViscousBoundaries();
  EXPECT_EQ(Model().RotFix(), (I{4, 5}));
  EXPECT_EQ(Items(Model().BoundaryConditions().ViscousNodes()), (I{7, 8, 9}));
}

// ---- wells, drains, material sets ----

TEST_F(Step2DStructureTest, WellDischargesChooseTheirStrideByTheChainCount) {
  auto* w1 = Add<TStructureWell>({1, 2}, 1, 2);
  auto* w2 = Add<TStructureWell>({3, 4}, 2, 2);
  w1->SetChainNo(1);
  w2->SetChainNo(2);
  struct TCase {
    std::vector<double> Values;
    double Q1, H1, Q2;
    bool Active1, Active2;
  };
  // Two chains: six values are 3 x 2 and give a stride of three, four values give a stride of two.
  // With the wrong stride the second well would take a head or a filler as its discharge. A
  // discharge of 5e-9 is stored but is too small to count, so that well is off; the sign plays no
  // part, as -0.2 is on.
  const TCase cases[] = {
      {{-0.2, 5, 0, 5e-9, 6, 0}, -0.2, 5, 5e-9, true, false},  // 3 x chains: stride 3
      {{-0.2, 5, 0.3, 6}, -0.2, 5, 0.3, true, true},           // stride 2
  };
  // The same wells serve both cases, so the second also shows that a well switched off by an
  // earlier read is switched on again.
  for (const TCase& c : cases) {
    TStructureReaderHost::PutDoubles(FHost.OpenWater(), "WELLSPR", c.Values);
    FReader.ReadWellDischarges();
    EXPECT_DOUBLE_EQ(w1->QWell(), c.Q1);
    EXPECT_DOUBLE_EQ(w1->Head(), c.H1);
    EXPECT_DOUBLE_EQ(w2->QWell(), c.Q2);
    EXPECT_EQ(w1->Enabled(), c.Active1);
    EXPECT_EQ(w2->Enabled(), c.Active2);
  }
  // One value for two chains: the first well takes it and the second keeps zero.
  TStructureReaderHost::PutDoubles(FHost.OpenStep(), "WLL_DIS", {1.5});
  FReader.ReadWellDischarge();
  EXPECT_DOUBLE_EQ(w1->TotalDischarge(), 1.5);
  EXPECT_DOUBLE_EQ(w2->TotalDischarge(), 0.0);
}

TEST_F(Step2DStructureTest, DrainHeadsAndDischargesPerChain) {
  auto* d1 = Add<TStructureDrain>({1, 2}, 1, 2);
  auto* d2 = Add<TStructureDrain>({3, 4}, 2, 2);
  d1->SetChainNo(1);
  d2->SetChainNo(2);
  auto& water = FHost.OpenWater();
  TStructureReaderHost::PutIntegers(water, "DRAINLA", {1, 1});
  // One head for two chains. The second drain is switched off although DRAINLA has a number for
  // it.
  TStructureReaderHost::PutDoubles(water, "DRAINLH", {-3});
  TStructureReaderHost::PutDoubles(FHost.OpenStep(), "DRN_DIS", {0.7});
  FReader.ReadDrainHeads();
  FReader.ReadDrainDischarges();
  EXPECT_TRUE(d1->Enabled());
  EXPECT_DOUBLE_EQ(d1->Head(), -3);
  EXPECT_FALSE(d2->Enabled());  // no head for chain 2
  EXPECT_DOUBLE_EQ(d1->TotalDischarge(), 0.7);
  EXPECT_DOUBLE_EQ(d2->TotalDischarge(), 0.0);
}

TEST_F(Step2DStructureTest, ChainAndStructureMaterialSets) {
  auto* p1 = Add<TStructurePlate2D>({1, 2, 3}, 1, 3);
  auto* p2 = Add<TStructurePlate2D>({3, 4, 5}, 2, 3);
  p1->SetChainNo(1);
  p2->SetChainNo(2);
  auto& step = FHost.OpenStep();
  // Chain 1 gets material 4: the sign is dropped and switches the plate off instead. Chain 2 gets
  // 0, which also switches its plate off.
  TStructureReaderHost::PutIntegers(step, "PLATSET", {-4, 0, 9});  // extra value unused
  FReader.ReadChainMaterialSets(fsPlate2D,
                                dynamic_cast<files::TIntegerBlock*>(step.GetByName("PLATSET", files::btInteger)));
  EXPECT_EQ(p1->MaterialID(), 4);
  EXPECT_FALSE(p1->Enabled());
  EXPECT_EQ(p2->MaterialID(), 0);
  EXPECT_FALSE(p2->Enabled());
  ASSERT_EQ(Errors(), "");

  auto* face = Add<TStructureInterface2D>({1, 2, 3}, 1, 3);
  TStructureReaderHost::PutIntegers(step, "INTFSET", {6});
  auto* sets = dynamic_cast<files::TIntegerBlock*>(step.GetByName("INTFSET", files::btInteger));
  FReader.ReadStructureMaterialSets(fsInterface, sets);
  EXPECT_EQ(face->MaterialID(), 6);
  EXPECT_TRUE(face->Enabled());
  // Writing again fills the same block object, so the pointer fetched above sees the two new
  // numbers. The caller hands over the block itself here, and the message accordingly names it
  // without a file label.
  TStructureReaderHost::PutIntegers(step, "INTFSET", {6, 7});
  FReader.ReadStructureMaterialSets(fsInterface, sets);
  EXPECT_EQ(Errors(), "Wrong size of INTFSET\n");
}

TEST_F(Step2DStructureTest, SoilMaterialSetsTakeEachClustersFirstElement) {
  testing::TTestMaterials materials(9);
  auto& c1 = Model().Clusters().Add(std::make_unique<TCluster>(1, &materials));
  auto& c2 = Model().Clusters().Add(std::make_unique<TCluster>(2, &materials));
  // The element counts say where each cluster begins in the block: cluster 1 covers indices 0 to 2
  // and cluster 2 starts at index 3 with -7. The second number of cluster 2, a positive 7, is not
  // looked at, or the cluster would not be hidden.
  c1.AnticipateSoilElementCount(3);
  c2.AnticipateSoilElementCount(2);
  c1.SetSoilMatNo(1);
  // A filtered cluster keeps its own material number: it stays at 1 although its elements say 5.
  c1.SetIsFiltered(true);
  TStructureReaderHost::PutIntegers(FHost.OpenStep(), "SOILSET", {5, 5, 5, -7, 7});
  FReader.ReadSoilMaterialSets();
  ASSERT_EQ(Errors(), "");
  EXPECT_EQ(c1.SoilMatNo(), 1);
  EXPECT_EQ(c2.SoilMatNo(), 7);
  EXPECT_FALSE(c2.DoDraw());  // a negative number hides the cluster

  // The clusters have 3 + 2 = 5 elements, so three numbers are too few. Unlike many other blocks,
  // a missing one is an error here as well, as the last read shows.
  TStructureReaderHost::PutIntegers(*FHost.StepFile(), "SOILSET", {5, 5, 5});
  FReader.ReadSoilMaterialSets();
  EXPECT_EQ(Errors(), "Wrong size of XXX.SOILSETI\n");
  FHost.Errors().Clear();
  FHost.StepFile()->Delete("SOILSET", files::btInteger);
  FReader.ReadSoilMaterialSets();
  EXPECT_EQ(Errors(), "Unable to find XXX.SOILSETI\n");
}

TEST_F(Step2DStructureTest, EnabledStructuresAreRecordedByPosition) {
  auto* a = Add<TStructureAnchor>({1, 2}, 1);
  auto* b = Add<TStructureAnchor>({3, 4}, 2);
  a->SetEnabled(false);
  b->SetEnabled(true);
  files::TPhaseResult phase(nullptr);
  FReader.RecordEnabledStructures(phase);
  // Positions count from 1 within the structure type, so the second anchor is recorded as 2. No
  // step file is open, so the model's own states decide.
  EXPECT_EQ(Items(phase.GetEnabledStructures(fsNodeToNodeAnchor)), (I{2}));
}

TEST_F(Step2DStructureTest, EnabledStructuresOfAPhaseComeFromItsStepsMaterialSets) {
  // The model shows another step: every plate enabled, the anchor not.
  auto* p1 = Add<TStructurePlate2D>({1, 2, 3}, 1, 3);
  auto* p2 = Add<TStructurePlate2D>({3, 4, 5}, 2, 3);
  auto* p3 = Add<TStructurePlate2D>({5, 6, 7}, 3, 3);
  p1->SetChainNo(1);
  p2->SetChainNo(2);
  // Two plates share chain 2, so a single number in PLATSET decides for both, and the positions 2
  // and 3 are recorded.
  p3->SetChainNo(2);
  auto* anchor = Add<TStructureAnchor>({8, 9}, 1);
  anchor->SetChainNo(1);
  for (TStructure* s : {static_cast<TStructure*>(p1), static_cast<TStructure*>(p2), static_cast<TStructure*>(p3)})
    s->SetEnabled(true);
  // The model's states are set against what the step's sets say, so a result taken from the wrong
  // source would show.
  anchor->SetEnabled(false);
  // The phase's step: chain 1 inactive (negative set), chain 2 active; no
  // anchor sets, so the anchor keeps the model's state.
  TStructureReaderHost::PutIntegers(FHost.OpenStep(), "PLATSET", {-1, 2});
  files::TPhaseResult phase(nullptr);
  FReader.RecordEnabledStructures(phase);
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Items(phase.GetEnabledStructures(fsPlate2D)), (I{2, 3}));
  EXPECT_TRUE(Items(phase.GetEnabledStructures(fsNodeToNodeAnchor)).empty());
  // The model's own states are left alone.
  EXPECT_TRUE(p1->Enabled());
  // Anchor sets of the step decide for the anchor too.
  TStructureReaderHost::PutIntegers(*FHost.StepFile(), "NNANSET", {3});
  // A new phase record, so that what is checked below can come only from the second call.
  files::TPhaseResult next(nullptr);
  FReader.RecordEnabledStructures(next);
  EXPECT_EQ(Items(next.GetEnabledStructures(fsNodeToNodeAnchor)), (I{1}));
  EXPECT_FALSE(anchor->Enabled());
}

// ---- step settings ----

TEST_F(Step2DStructureTest, CalculationTypeFromTheHeaderKeyWords) {
  struct TCase {
    const char* Header;
    TCalculationType Type;
    bool UpdatedMesh;
  };
  // DYNA wins over PLAS, and MENU cancels UPDA along with its updated mesh flag. Key words count
  // in capitals only: the small letters of the fourth case give calInitial, not consolidation.
  const TCase cases[] = {
      {"STEP2D 9.20 PLAS DYNA", calDynamic, false},  {"STEP2D 9.20 UPDA MENU", calInitial, false},
      {"STEP2D 9.20 UPDA", calUpdatedMesh, true},    {"STEP2D 9.20 plas cons", calInitial, false},
      {"STEP2D 9.20 CONS", calConsolidation, false},
  };
  // The same settings object is read into each time. The fourth case follows one that set the
  // updated mesh flag, so it also proves that the flag is reset.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Header);
    FHost.OpenStep().SetHeader(c.Header);
    FReader.ReadCalculationType(Model().CalcInfo());
    EXPECT_EQ(Model().CalcInfo().CalculationType, c.Type);
    EXPECT_EQ(Model().CalcInfo().UpdatedMesh, c.UpdatedMesh);
  }
}

TEST_F(Step2DStructureTest, FileNumbersCutoffsAndTheKernelFlag) {
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutIntegers(step, "LXXFILE", {3});
  // Stored as a double, while the flag is looked for under another type. The same name with a
  // different type counts as a missing block, and the flag stays off.
  TStructureReaderHost::PutDoubles(step, "64BVERS", {1});  // another type letter
  TStructureReaderHost::PutDoubles(step, "PPTCOPC", {2.5});
  // Two values where one is expected: the cavitation cutoff stays off, and no message is recorded.
  TStructureReaderHost::PutDoubles(step, "CAVCUTO", {1, 2});
  FReader.ReadLoadFileNumber();
  FReader.ReadWaterFileNumber();
  FReader.ReadFlowFileNumber();
  FReader.Read64BitFlag();
  FReader.ReadCutoffSettings();
  EXPECT_EQ(Model().LFile(), 3);
  // Neither SITGWNS nor NXXFILE is there yet, so the water and flow numbers are 3 as well, the
  // number LXXFILE gives. Once their own blocks are written below, they become 2 and 5.
  EXPECT_EQ(Model().WFile(), 3);
  EXPECT_EQ(Model().NStep(), 3);
  EXPECT_FALSE(Model().CalcInfo().Is64Bits);
  EXPECT_TRUE(Model().CalcInfo().UseTensionCutoff);
  EXPECT_DOUBLE_EQ(Model().CalcInfo().TensionCutoffValue, 2.5);
  EXPECT_FALSE(Model().CalcInfo().UseCavitationCutoff);
  TStructureReaderHost::PutIntegers(step, "SITGWNS", {2});
  TStructureReaderHost::PutIntegers(step, "NXXFILE", {5});
  FReader.ReadWaterFileNumber();
  FReader.ReadFlowFileNumber();
  EXPECT_EQ(Model().WFile(), 2);
  EXPECT_EQ(Model().NStep(), 5);
  ASSERT_EQ(Errors(), "");
  step.Delete("LXXFILE", files::btInteger);
  FReader.ReadLoadFileNumber();
  // The step file is in memory only: it has no name.
  EXPECT_EQ(Errors(), "Step -1 of phase 0: the step file holds no load file number (LXXFILE)\n");
  // A missing load file number is reported, and the number read earlier is kept.
  EXPECT_EQ(Model().LFile(), 3);
}

TEST_F(Step2DStructureTest, MultipliersScaleTheStageByThePrestressFactor) {
  V values(26);
  // Each value is 10 plus its index, so an expected number tells its place in the block: MTime is
  // 13 and sits at index 3.
  for (int k = 0; k < 26; ++k) values[static_cast<std::size_t>(k)] = 10 + k;
  TStructureReaderHost::PutDoubles(FHost.OpenStep(), "MULTIPN", values);
  model::TCalcInfo& calcInfo = Model().CalcInfo();
  model::TReached& reached = Model().Reached();
  // Has to be set before the read, which uses it for the stage multiplier: 16 at index 6 becomes
  // 0.5 x 16 = 8. The stage sum is not scaled and keeps the 34 of index 24.
  calcInfo.FacPre = 0.5;
  FReader.ReadMultipliers(calcInfo, reached);
  ASSERT_EQ(Errors(), "");
  EXPECT_DOUBLE_EQ(calcInfo.MTime, 13);
  EXPECT_DOUBLE_EQ(calcInfo.MDynTime, 15);
  EXPECT_DOUBLE_EQ(reached.MStage, 8);
  EXPECT_DOUBLE_EQ(reached.MSf, 17);
  EXPECT_DOUBLE_EQ(reached.PPMax, 21);
  EXPECT_DOUBLE_EQ(reached.SumMTime, 25);
  EXPECT_DOUBLE_EQ(reached.SumMWeight, 26);
  EXPECT_DOUBLE_EQ(reached.SumMDynTime, 27);
  EXPECT_DOUBLE_EQ(reached.SumMArea, 28);
  EXPECT_DOUBLE_EQ(reached.SumMSf, 29);
  EXPECT_DOUBLE_EQ(reached.SumMStage, 34);
  EXPECT_DOUBLE_EQ(reached.MArea, 35);
  // The block must have exactly 26 values; one more is refused, not ignored.
  values.push_back(1);
  TStructureReaderHost::PutDoubles(*FHost.StepFile(), "MULTIPN", values);
  FReader.ReadMultipliers(calcInfo, reached);
  EXPECT_EQ(Errors(), "Wrong size of XXX.MULTIPNR\n");
}

TEST_F(Step2DStructureTest, ReadersDoNothingOnceAnErrorIsRecorded) {
  auto* anchor = Add<TStructureAnchor>({1, 2}, 1);
  // The reader does nothing while any error is recorded, whoever recorded it. Both blocks below
  // are valid, so unchanged results can come only from that rule.
  FHost.AddError("earlier");
  auto& step = FHost.OpenStep();
  TStructureReaderHost::PutDoubles(step, "LINEFOR", {3, 4, 0, 0});
  TStructureReaderHost::PutIntegers(step, "LXXFILE", {8});
  FReader.ReadNodeToNodeAnchorForces();
  FReader.ReadLoadFileNumber();
  EXPECT_DOUBLE_EQ(anchor->Forces()[0].GetResult(F::rtN), 0);
  EXPECT_NE(Model().LFile(), 8);
  EXPECT_EQ(Errors(), "earlier\n");
}

// A driver that is its own host, as the 2D step-result loader is: the
// messages of the checked block access reach its list in the order they
// were recorded, each operation handing its own on before it returns.
class TSelfHostedDriver : private testing::TStructureReaderModelHolder,
                          public TBaseResultLoader,
                          private IResult2DReaderHost {
 public:
  // The model holder is the first base, so it is constructed before the loader and Model can be
  // used here.
  TSelfHostedDriver() : TBaseResultLoader(*Model) {}
  int GetCoordinateCount() const override { return 2; }
  // The base has to be named: the loader and the host interface share these function names, and an
  // unqualified call would pick this override and call itself without end.
  files::TBinaryFile* StepFile() override { return TBaseResultLoader::StepFile(); }
  files::TBinaryFile* LoadFile() override { return TBaseResultLoader::LoadFile(); }
  files::TBinaryFile* WaterFile() override { return nullptr; }
  TDataModel& DataModel() override { return *Model; }
  bool Is2DXFormat() const override { return false; }
  void AddError(const std::string& message) override { TBaseResultLoader::AddError(message); }
  bool HasErrors() const override { return TBaseResultLoader::HasErrors(); }
  void AddStepLacks(std::string_view what, std::string_view blockName) override {
    ReportStepLacks(what, blockName, {});
  }
  // With false, a result block without values is reported for every step, with no exception for
  // initial or flow steps.
  bool StepMayLackStructureResults() const override { return false; }

  // Passes the driver itself as the host. Inside the class the private host base can be reached,
  // and all bases are complete before this member is constructed.
  TResult2DStructureReader Structures{*this};
};

TEST(Step2DStructureHost, MessagesReachAHostThatIsItsOwnLoader) {
  InitializeDataModelTexts();
  TSelfHostedDriver driver;
  auto step = std::make_unique<files::TBinaryFile>();
  TStructureReaderHost::PutIntegers(*step, "LXXFILE", {2});
  // One value short of the 26 that the block needs, which provokes the single message of this
  // test.
  TStructureReaderHost::PutDoubles(*step, "MULTIPN", V(25, 1.0));
  // The driver takes over the file, so the blocks are written before this line; the local pointer
  // is empty afterwards.
  driver.SetStepFile(std::move(step));
  driver.Structures.ReadLoadFileNumber();
  EXPECT_FALSE(driver.HasErrors());
  driver.Structures.ReadMultipliers(driver.DataModel().CalcInfo(), driver.DataModel().Reached());
  ASSERT_EQ(driver.Errors().Lines().size(), 1u);
  // Taken straight from the list, so there is no line break at the end, unlike the joined text
  // that the fixture compares.
  EXPECT_EQ(driver.Errors().Lines()[0], "Wrong size of XXX.MULTIPNR");
  driver.Structures.ReadCutoffSettings();  // an error is recorded: nothing more
  EXPECT_EQ(driver.Errors().Lines().size(), 1u);
}

}  // namespace vrk::results::loader_step2d_structure_test
