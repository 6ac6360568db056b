/*
 * Builds beams, plates, anchors, piles, supports, rigid bodies, interfaces and connections from
 * small arrays and checks numbering, geometry, node links and the handling of bad input. Most
 * tests hand arrays to the builder with Set calls, run the matching Build call and read the
 * structures back from FList by type; the 2D builders take their main arrays directly. Connections
 * look up plates and beams already in the list, so those have to be built first. Input set on the
 * builder stays there for later builds in the same test, and several expectations depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/structures/rigid_body.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_surfaces.h"
#include "model/tests/structure_builder_fixture.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using testing::ChainedArray;
using testing::kFirstPlate;
using testing::kSecondPlate;
using testing::StructureBuilderTest;
using TInts = std::vector<int>;
// Stands for an axis component that cannot be used, to see which axes the builder falls back to.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- set operations and node lookup ----

TEST_F(StructureBuilderTest, SetOperationsCopyAndClearKeepsTheOtherArrays) {
  const std::vector<std::int32_t> beam = ChainedArray({{{1, 2, 3}}});
  FBuilder.SetBeams(ChainedArray({{{4, 5, 6}, {6, 7, 8}}}));
  FBuilder.SetBeams(beam);
  EXPECT_TRUE(FBuilder.BuildBeams());
  EXPECT_EQ(OfType(fsBeam).size(), 1u) << "the second content replaces the first";
  FBuilder.SetBeams({});
  EXPECT_FALSE(FBuilder.BuildBeams());

  FBuilder.SetGeoGrids(ChainedArray({{kFirstPlate}}));
  FBuilder.SetBeams(beam);
  FBuilder.Clear();
  EXPECT_FALSE(FBuilder.BuildBeams()) << "Clear empties the beams";
  EXPECT_TRUE(FBuilder.BuildGeoGrids()) << "and keeps the geogrids";
  EXPECT_EQ(OfType(fsGeoGrid).size(), 1u);

  const std::int32_t materials[] = {12};
  FBuilder.SetVolumePileMat(materials);
  // The order matters: material numbers given before the piles are lost and the pile gets -1, so
  // they have to be set after the piles.
  FBuilder.SetVolumePiles(std::vector<TMshVolumePile>{{{1, 2, 3}, {}}});
  EXPECT_TRUE(FBuilder.BuildVolumePiles());
  EXPECT_EQ(OfType(fsVolumePile).at(0)->MaterialID(), -1) << "setting the piles drops the materials";
  FBuilder.SetVolumePileMat(materials);
  FBuilder.BuildVolumePiles();
  // The second build has added a pile behind the first, which is why the one with material 12 is
  // at index 1.
  EXPECT_EQ(OfType(fsVolumePile).at(1)->MaterialID(), 12);
}

TEST_F(StructureBuilderTest, NodeNumbersThatNameNoNodeLeaveEmptySlots) {
  const std::int32_t chain[] = {1};
  // The grid has the nodes 1 to 30, so these three numbers name none. A 2D plate is still built,
  // with null in its slots and without a message, so readers of its nodes have to expect null.
  const std::int32_t nodes[] = {0, -1, 31};
  EXPECT_TRUE(FBuilder.Build2DPlate(3, chain, nodes));
  const TStructure& plate = *OfType(fsPlate2D).at(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(plate.GetNode(i), nullptr) << i;
  EXPECT_TRUE(FErrors.Texts.empty());

  // A list whose position 0 holds another ID is searched by ID.
  TNodeList shuffled;
  // Node 2 sits at position 0 and node 1 at position 1. Taking number n from position n - 1
  // without comparing the ID would swap the two ends of the anchor.
  shuffled.AddNode(2, 0, 0, 0);
  shuffled.AddNode(1, 1, 0, 0);
  TStructureBuilder builder(shuffled, FList, FErrors);
  const std::int32_t ends[] = {1, 2};
  builder.Build2DNodeToNodeAnchors(ends);
  const TStructure& anchor = *OfType(fsNodeToNodeAnchor).at(0);
  EXPECT_EQ(anchor.GetNode(0)->ID(), 1);
  EXPECT_EQ(anchor.GetNode(1)->ID(), 2);
}

// ---- beams, plates and geogrids ----

TEST_F(StructureBuilderTest, InvalidChainedArraysBuildNothingAndAreReported) {
  struct TCase {
    const char* Name;
    std::vector<std::int32_t> Values;
    bool Valid;
  };
  // Node numbers from 0 to 30 pass. The truncated chain promises two elements, six numbers, and
  // holds four. The smallest 32-bit integer is a negative header whose element count does not fit
  // into 32 bits.
  const TCase beamCases[] = {
      {"last node number", ChainedArray({{{1, 2, 30}}}), true},
      {"node 0 passes", ChainedArray({{{0, 2, 3}}}), true},
      {"node above the count", ChainedArray({{{1, 2, 31}}}), false},
      {"negative node", ChainedArray({{{1, -2, 3}}}), false},
      {"header 0", {0, -1, 1, 2, 3}, false},
      {"positive header", {1, 1, 2, 3}, false},
      {"truncated chain", {-2, 1, 2, 3, 4}, false},
      {"huge header", {std::numeric_limits<std::int32_t>::min(), 1, 2, 3}, false},
  };
  for (const TCase& c : beamCases) {
    FList.Clear();
    FErrors.Texts.clear();
    FBuilder.SetBeams(c.Values);
    EXPECT_EQ(FBuilder.BuildBeams(), c.Valid) << c.Name;
    // A refused array leaves nothing in the list and gives the same single message whichever rule
    // it broke.
    EXPECT_EQ(FList.Count(), c.Valid ? 1 : 0) << c.Name;
    EXPECT_EQ(FErrors.Texts, c.Valid ? std::vector<std::string>{} : std::vector<std::string>{"Unable to load beams."})
        << c.Name;
  }
  FErrors.Texts.clear();
  FBuilder.SetPlates(std::vector<std::int32_t>{1, 1, 2, 3, 8, 13, 7});
  // One element of six nodes is announced, but a single number follows.
  FBuilder.SetGeoGrids(std::vector<std::int32_t>{-1, 1});
  EXPECT_FALSE(FBuilder.BuildPlates());
  EXPECT_FALSE(FBuilder.BuildGeoGrids());
  EXPECT_EQ(FErrors.Texts, (std::vector<std::string>{"Unable to load plates.", "Unable to load geogrids."}));
  FErrors.Texts.clear();
  FBuilder.SetPlates({});
  // An empty array also gives false, so the result alone does not tell it from a refused one; the
  // missing message does.
  EXPECT_FALSE(FBuilder.BuildPlates());
  EXPECT_TRUE(FErrors.Texts.empty()) << "an empty array is no error";
}

TEST_F(StructureBuilderTest, BeamsNumbersChainNodesAndAxes) {
  FBuilder.SetBeams(ChainedArray({{{1, 2, 3}, {3, 4, 5}}, {{7, 8, 9}}}));
  const std::int32_t chainNumbers[] = {9};
  // One number for two chains: the first chain takes 9, the second falls back to its position, 2.
  FBuilder.SetBeamChainNumbers(chainNumbers);
  // Element 1 takes given axes, element 2 unusable ones (NaN); element 3
  // has none.
  FBuilder.SetBeamLocalAxes(std::vector<double>{0, 2, 0, 0, 0, 3, 4, 0, 0,  //
                                                kNaN, 0, 0, 0, 1, 0, 0, 0, 1});
  // Axes take nine values per element, so the 18 values cover two of the three beams. The three
  // cases of given, unusable and absent axes are thus met in one build.
  EXPECT_TRUE(FBuilder.BuildBeams());
  const auto beams = OfType(fsBeam);
  ASSERT_EQ(beams.size(), 3u);
  EXPECT_EQ(IDs(fsBeam), (TInts{1, 2, 3}));
  EXPECT_EQ(LocalNumbers(fsBeam), (TInts{1, 2, 1}));
  EXPECT_EQ(Chains(fsBeam), (TInts{9, 9, 2})) << "too few chain numbers: the position";
  // Both elements of a chain carry the ends of the whole chain, 1 and 5, and not their own end
  // nodes.
  EXPECT_EQ(NodeID(beams[1]->FirstChainNode()), 1);
  EXPECT_EQ(NodeID(beams[1]->LastChainNode()), 5);
  EXPECT_DOUBLE_EQ(beams[0]->GetAreaLength(), 2);
  EXPECT_EQ(beams[0]->NrStressPoints(), 2);
  EXPECT_EQ(beams[0]->MP().X, 1);
  // The given axis 0, 2, 0 has length 2 and is scaled to 0, 1, 0.
  EXPECT_EQ(beams[0]->LocalCoords().Axis1.Y, 1) << "given axes, normalised";
  EXPECT_EQ(beams[1]->LocalCoords().Axis1.X, 1) << "unusable axes: the global ones";
  EXPECT_EQ(beams[1]->LocalCoords().Axis2.Y, 1);
  // The sign of the second axis separates the two fallbacks: +1 in Y for the global axes, -1 for
  // the beam's own default.
  EXPECT_EQ(beams[2]->LocalCoords().Axis2.Y, -1) << "no axes: the beam's default";
}

TEST_F(StructureBuilderTest, PlateChainsNumbersAndMiddlePoints) {
  // An empty chain still takes a chain position.
  FBuilder.SetPlates(ChainedArray({{}, {kFirstPlate, kSecondPlate}, {kFirstPlate}}));
  // The first number belongs to the empty chain and is used up by it, so the plates get 7, 7 and
  // 3. The plate array may hold the header 0 of that chain, which a beam array may not.
  const std::int32_t chainNumbers[] = {1, 7, 3};
  FBuilder.SetPlateChainNumbers(chainNumbers);
  std::vector<double> axes(9, kNaN);  // element 1 unusable: its default axes
  FBuilder.SetPlateLocalAxes(axes);
  EXPECT_TRUE(FBuilder.BuildPlates());
  const auto plates = OfType(fsPlate);
  ASSERT_EQ(plates.size(), 3u);
  EXPECT_EQ(Chains(fsPlate), (TInts{7, 7, 3}));
  EXPECT_EQ(LocalNumbers(fsPlate), (TInts{1, 2, 1}));
  // Means of the six nodes: the X values of the first plate are 0, 1, 2, 1, 0, 0 with the sum 4,
  // those of the second 3, 4, 5, 4, 3, 3 with the sum 22. Y adds up to 4 for both.
  const TVrkPointRec mp1{4.0 / 6, 4.0 / 6, 0}, mp2{22.0 / 6, 4.0 / 6, 0};
  EXPECT_NEAR(plates[0]->MP().X, mp1.X, 1e-12);
  // The chain's middle point is the mean over its two plates, 13 / 6 in X, and both plates carry
  // it. The single plate of chain 3 has its own middle point instead.
  EXPECT_NEAR(plates[0]->MPChain().X, (mp1.X + mp2.X) / 2, 1e-12);
  EXPECT_NEAR(plates[1]->MPChain().X, (mp1.X + mp2.X) / 2, 1e-12);
  EXPECT_NEAR(plates[2]->MPChain().X, mp1.X, 1e-12);
  EXPECT_NEAR(plates[0]->GetAreaLength(), 2, 1e-12);
  EXPECT_EQ(plates[0]->NrStressPoints(), 3);
  EXPECT_EQ(plates[0]->LocalCoords().Axis3.Z, 1) << "default axes of a flat plate";

  // A later build leaves the plates before it alone.
  FBuilder.SetPlates(ChainedArray({{kSecondPlate}}));
  // Chain number 7 is used again on purpose. If the mean were taken over all plates in the list
  // with that number, the first plate's X would move from 13 / 6 to 48 / 18.
  const std::int32_t again[] = {7};
  FBuilder.SetPlateChainNumbers(again);
  FBuilder.BuildPlates();
  EXPECT_NEAR(plates[0]->MPChain().X, (mp1.X + mp2.X) / 2, 1e-12);
  EXPECT_NEAR(OfType(fsPlate).at(3)->MPChain().X, mp2.X, 1e-12);
}

// ---- anchors, piles, point supports ----

TEST_F(StructureBuilderTest, EmbeddedPilesAndGroutBodies) {
  using TGlobalID = TSoilElem::TGlobalID;
  // Soil elements are numbered from 1 in the input, and this makes the ID type from such a number.
  const auto soil = [](std::int32_t n) { return TGlobalID::CreateFromOneBasedIndex(n); };
  const std::vector<TMshEmbeddedStructure> records = {
      {{1, 2, 3, 3, 4, 5, 5, 6, 7}, {soil(11), soil(12), soil(13)}},
      {{8, 9, 10}, {soil(14)}},
      {{13, 14, 15}, {soil(15)}},
      {{16, 17}, {}},  // not a whole element: skipped
  };
  const std::vector<TMshNodeToNodeAnchorConnectivities> anchors = {{{1, 2}}, {{3, 4}}, {{5, 6}}};
  struct TCase {
    const char* Name;
    bool NoGroutBodies;
    int Records;
    bool Result;
    TInts PileChains, GroutChains, GroutIDs;
  };
  // As many records as there are anchors, counted from the end, are grout bodies. Four records
  // with three anchors leave one pile record; the last record is skipped, so chains 1 and 2
  // remain. With two records none is left for piles, and the result is false although four grout
  // elements are built. If grout bodies are switched off, the three whole records are piles.
  const TCase cases[] = {
      {"piles and grout bodies", false, 4, true, {1, 1, 1}, {1, 2, 3}, {4, 5}},
      {"no grout bodies", true, 4, true, {1, 1, 1, 2, 3}, {}, {}},
      {"grout bodies only", false, 2, false, {}, {1, 1, 1, 2}, {1, 2, 3, 4}},
  };
  for (const TCase& c : cases) {
    FList.Clear();
    FBuilder.SetAnchors(anchors);
    FBuilder.SetNoGroutBodies(c.NoGroutBodies);
    FBuilder.SetEmbeddedPilesAndAnchorGroutBodies(std::span(records).first(c.Records));
    // The 18 values cover two elements; the third has to find its axes by itself.
    FBuilder.SetEmbeddedPileLocalAxes(std::vector<double>{0, 0, 1, 1, 0, 0, 0, 1, 0,  //
                                                          0, 0, 1, 1, 0, 0, 0, 1, 0});
    EXPECT_EQ(FBuilder.BuildEmbeddedPileAndAnchorGroutBodys(), c.Result) << c.Name;
    EXPECT_EQ(Chains(fsEmbeddedPile), c.PileChains) << c.Name;
    const TInts groutChains = Chains(fsAnchorGroutBody);
    // Grout-body chain numbers are the anchor numbers: 3 - 2 = 1 in the
    // mixed case means records 2 and 3 (anchors 1 and 2).
    if (c.Name == std::string("piles and grout bodies")) {
      EXPECT_EQ(groutChains, (TInts{1, 2}));
      // The pile record makes three elements, so the grout bodies continue with 4 and 5.
      EXPECT_EQ(IDs(fsAnchorGroutBody), c.GroutIDs) << "numbers run on from the pile";
    } else {
      EXPECT_EQ(groutChains, c.GroutChains) << c.Name;
    }
  }
  // The pile of 9 node numbers from the first case.
  FList.Clear();
  // The local axes set in the last case above still apply to this build, which is why the first
  // pile finds given axes and the third finds none.
  FBuilder.SetNoGroutBodies(true);
  FBuilder.SetEmbeddedPilesAndAnchorGroutBodies(std::span(records).first(1));
  FBuilder.BuildEmbeddedPileAndAnchorGroutBodys();
  const auto piles = OfType(fsEmbeddedPile);
  ASSERT_EQ(piles.size(), 3u);
  // The nine numbers form three elements of one chain, and each element carries the ends of the
  // whole chain.
  for (const TStructure* pile : piles) {
    EXPECT_EQ(NodeID(pile->FirstChainNode()), 1);
    EXPECT_EQ(NodeID(pile->LastChainNode()), 7);
  }
  EXPECT_EQ(static_cast<TStructureEmbeddedPile*>(piles[2])->SoilElem(), soil(13));
  EXPECT_EQ(piles[0]->LocalCoords().Axis1.Z, 1) << "given axes";
  EXPECT_EQ(piles[2]->LocalCoords().Location.X, 0) << "no axes: from the chain's first node";
  EXPECT_EQ(piles[2]->LocalCoords().Axis1.Y, 1) << "node 1 (0, 0) towards node 7 (0, 1)";
  // Node 5 lies at (4, 0), node 6 at (5, 0) and node 7 at (0, 1). The length follows the nodes: 1,
  // and then the root of 5 * 5 + 1 * 1.
  EXPECT_DOUBLE_EQ(piles[2]->GetAreaLength(), 1 + std::sqrt(26.0)) << "nodes 5, 6, 7";
}

TEST_F(StructureBuilderTest, StructuresThatNeedTheirNodeAreLeftOutAndReported) {
  const std::int32_t supports[] = {3, 0, 5};
  // Two numbers for three supports: the 9 belongs to the support that is left out, and the third
  // support falls back to its position, 3.
  const std::int32_t supportChains[] = {8, 9};
  FBuilder.SetPointSupports(supports);
  FBuilder.SetPointSupportChainNumbers(supportChains);
  EXPECT_TRUE(FBuilder.BuildPointSupportElements());
  EXPECT_EQ(IDs(fsPointSupport), (TInts{1, 3}));
  EXPECT_EQ(Chains(fsPointSupport), (TInts{8, 3}));
  EXPECT_EQ(OfType(fsPointSupport)[1]->LocalCoords().Location.X, 4) << "at node 5";

  // Unlike a 2D plate, an anchor with one missing end is left out as a whole, even though its
  // other node exists.
  FBuilder.SetAnchors(std::vector<TMshNodeToNodeAnchorConnectivities>{{{1, 2}}, {{2, 99}}});
  EXPECT_TRUE(FBuilder.BuildAnchers());
  ASSERT_EQ(IDs(fsNodeToNodeAnchor), (TInts{1}));
  EXPECT_EQ(NodeID(OfType(fsNodeToNodeAnchor)[0]->LastChainNode()), 2);

  const std::int32_t fixed[] = {4, -3};
  // The data are pairs of angle and length, 30 and 2.5 for the first anchor. Node 4 puts that
  // anchor at X = 3.
  FBuilder.SetFixedAnchorData(std::vector<double>{30, 2.5, 45, 3});
  EXPECT_TRUE(FBuilder.Build2DFixedAnchors(fixed));
  ASSERT_EQ(IDs(fsFixedAnchor), (TInts{1}));
  const auto& anchor = static_cast<const TStructureFixedAnchor&>(*OfType(fsFixedAnchor)[0]);
  EXPECT_EQ(anchor.Angle(), 30);
  EXPECT_EQ(anchor.Length(), 2.5);
  EXPECT_EQ(anchor.MP().X, 3);
  EXPECT_EQ(FErrors.Texts, (std::vector<std::string>{
                               "Point support 2 refers to node 0, which is not in the mesh; it is left out.",
                               "Node-to-node anchor 2 refers to node 99, which is not in the mesh; it is left out.",
                               "Fixed-end anchor 2 refers to node -3, which is not in the mesh; it is left out."}));

  FBuilder.SetFixedAnchorData(std::vector<double>{30});
  EXPECT_FALSE(FBuilder.Build2DFixedAnchors(fixed)) << "two values per anchor";
  FBuilder.SetFixedAnchorData({});
  // No anchors and no data fit together, so this succeeds, whereas an empty beam or plate array
  // gives false.
  EXPECT_TRUE(FBuilder.Build2DFixedAnchors({}));
}

TEST_F(StructureBuilderTest, SingleNodeRebindingMovesOnlySupportsAndFixedAnchors) {
  FBuilder.SetPointSupports(std::vector<std::int32_t>{3});
  FBuilder.BuildPointSupportElements();
  TStructure& support = *OfType(fsPointSupport)[0];
  // The forces have to exist before the node changes, because the test checks that they follow it.
  support.CreateForces();
  // Node 20 lies at (1, 3), so the middle point and the origin of the local axes both have to move
  // to Y = 3.
  EXPECT_TRUE(SetSingleNode(support, FNodes.Get(20)));
  EXPECT_EQ(support.GetNode(0)->ID(), 20);
  EXPECT_EQ(support.Forces()[0].NodeID(), 20);
  EXPECT_EQ(support.MP().Y, 3);
  EXPECT_EQ(support.LocalCoords().Location.Y, 3);
  // A null node is refused and the support keeps its old one.
  EXPECT_FALSE(SetSingleNode(support, nullptr));
  EXPECT_EQ(support.GetNode(0)->ID(), 20);

  TStructureAnchor other(1);
  // True here does not mean that a node was set: for a type with other node rules the call
  // succeeds and changes nothing.
  EXPECT_TRUE(SetSingleNode(other, FNodes.Get(20)));
  EXPECT_EQ(other.GetNode(0), nullptr) << "other types are not touched";
  // Both ends are needed; one null end makes the call fail.
  EXPECT_FALSE(SetChainEndNodes(other, FNodes.Get(1), nullptr));
  EXPECT_TRUE(SetChainEndNodes(other, FNodes.Get(1), FNodes.Get(2)));
  EXPECT_EQ(other.LastNode()->ID(), 2);
}

// ---- rigid bodies ----

TEST_F(StructureBuilderTest, RigidBodiesRollBackWhenABodyIsMissing) {
  TRigidBodyInfo info;
  // Only bodies 0 and 1 get a configuration, while the node list below also names body 2. This
  // allows a body that has nodes but no configuration.
  const std::vector<double> configurations(2 * TRigidBodyConfiguration::kValueCount, 0);
  const std::vector<double> results(2 * TRigidBodyInfo::kResultValueCount, 0);
  info.Rebuild(configurations, results, std::nullopt, std::nullopt, {}, FNodes, {}, {}, 9.81);
  const TRigidBodyNodeIds nodeIds = {{0, {1, 2, 0}}, {1, {3}}, {2, {4}}};
  struct TCase {
    const char* Name;
    std::vector<std::int32_t> Mappings;
    bool Result;
    TInts Bodies;
  };
  // Mappings are pairs of chain number and body number. In the failing pairs 5, 0, 6, 2 body 0
  // would be fine by itself, yet it must not stay behind when body 2 fails.
  const TCase cases[] = {
      {"two bodies", {5, 0, 6, 1}, true, {0, 1}},        {"a body without configuration", {5, 0, 6, 2}, false, {}},
      {"a body without nodes", {5, 0, 6, 3}, false, {}}, {"a negative body number", {5, -1}, false, {}},
      {"odd last value ignored", {5, 1, 7}, true, {1}},
  };
  // The list is not cleared between cases, so each build also has to remove the bodies of the one
  // before.
  for (const TCase& c : cases) {
    EXPECT_EQ(FBuilder.BuildRigidBodies(&nodeIds, &c.Mappings, info), c.Result) << c.Name;
    EXPECT_EQ(IDs(fsRigidBody), c.Bodies) << c.Name;
  }
  // The last case left only body 1, so the first case is built again before looking at body 0.
  FBuilder.BuildRigidBodies(&nodeIds, &cases[0].Mappings, info);
  const auto& body = static_cast<const TStructureRigidBody&>(*OfType(fsRigidBody)[0]);
  EXPECT_EQ(body.ChainNo(), 5);
  ASSERT_EQ(body.NodeCount(), 3);
  // Node number 0 keeps its place in the body as a null slot and is not dropped, so the count
  // stays 3.
  EXPECT_EQ(body.GetNode(2), nullptr);
  // The body points to the very configuration object that the info holds, so the info has to live
  // as long as that pointer is used.
  EXPECT_EQ(body.Configuration(), info.Configurations()[0].get());
  // Without node IDs the build fails, and it still removes the bodies built before.
  EXPECT_FALSE(FBuilder.BuildRigidBodies(nullptr, &cases[0].Mappings, info));
  EXPECT_TRUE(OfType(fsRigidBody).empty());
}

// ---- interfaces ----

TEST_F(StructureBuilderTest, Interfaces3DThicknessChainsAndNodeSides) {
  // Element pairs: second side, then first side.
  std::vector<std::int32_t> pairs;
  // An interface lists the corners 1, 3, 13 first and then the middle nodes 2, 8, 7, unlike the
  // outline order of a plate. Six pairs make twelve numbers per element, starting with 7, 1.
  for (std::int32_t n : {1, 3, 13, 2, 8, 7}) pairs.insert(pairs.end(), {n + 6, n});
  // Both sides of the second element name the same nodes, which is accepted.
  for (std::int32_t n : {4, 6, 16, 5, 11, 10}) pairs.insert(pairs.end(), {n, n});
  FBuilder.SetInterfaces(pairs);
  FBuilder.SetInterfaceVThickness(std::vector<double>{0.5});
  const std::int32_t chains[] = {4};
  FBuilder.SetInterfaceChainNumbers(chains);
  EXPECT_TRUE(FBuilder.BuildInterfaces(6));
  const auto interfaces = OfType(fsInterface);
  ASSERT_EQ(interfaces.size(), 2u);
  auto* first = static_cast<TStructureInterface*>(interfaces[0]);
  // A list that is too short is ignored as a whole, so even the first element gets 0.0001 and not
  // 0.5.
  EXPECT_EQ(first->InterfVThickness(), 0.0001) << "one value is no per-element list";
  EXPECT_EQ(first->GetNode(0)->ID(), 1);
  EXPECT_EQ(first->GetNodesW(0)->ID(), 7);
  EXPECT_EQ(Chains(fsInterface), (TInts{4, 2}));
  EXPECT_EQ(first->NrStressPoints(), 6);
  EXPECT_NEAR(first->GetAreaLength(), 2, 1e-12);

  FList.Clear();
  FBuilder.SetInterfaceVThickness(std::vector<double>{0.5, 0.25});
  FBuilder.BuildInterfaces(6);
  EXPECT_EQ(static_cast<TStructureInterface*>(OfType(fsInterface)[1])->InterfVThickness(), 0.25);

  FList.Clear();
  // The argument is the number of node pairs per element; a count other than 6 builds nothing and
  // is reported.
  EXPECT_FALSE(FBuilder.BuildInterfaces(8));
  EXPECT_EQ(FList.Count(), 0);
  EXPECT_EQ(FErrors.Texts,
            (std::vector<std::string>{"3D interfaces of 8 node pairs cannot be built; 6 were expected."}));
}

TEST_F(StructureBuilderTest, Interfaces2DSidesSoilClustersAndStressPoints) {
  const std::int32_t nodes[] = {7,  1, 8,  2, 9,  3,  // element 1: second side 7, 8, 9
                                10, 4, 11, 5, 12, 6};
  const std::int32_t chains[] = {3, 4};
  // Two values per element, the side first and then the soil: 10 and 22 for the second element.
  const std::int32_t soil[] = {9, 21, 10, 22};
  const double thickness[] = {0.1, 0.2};
  // The cluster block begins with its count.
  FBuilder.Set2dInterfaceClusters(std::vector<std::int32_t>{2, 5, 6});
  // In 2D a short list is used as far as it reaches: the first element takes 0.7, the second the
  // 0.2 passed to the build. The 3D interfaces drop such a list altogether.
  FBuilder.SetInterfaceVThickness(std::vector<double>{0.7});
  EXPECT_TRUE(FBuilder.Build2DInterface(nodes, chains, soil, thickness, {}));
  auto items = OfType(fsInterface);
  ASSERT_EQ(items.size(), 2u);
  auto* a = static_cast<TStructureInterface2D*>(items[0]);
  auto* b = static_cast<TStructureInterface2D*>(items[1]);
  EXPECT_EQ(a->GetNode(2)->ID(), 3);
  EXPECT_EQ(a->GetNodesW(2)->ID(), 9);
  EXPECT_EQ(Chains(fsInterface), (TInts{3, 4}));
  EXPECT_EQ(a->InterfVThickness(), 0.7);
  EXPECT_EQ(b->InterfVThickness(), 0.2) << "not in the input file: the mesh file's";
  EXPECT_EQ(b->LinkedSoil(), 22);
  EXPECT_EQ(b->LinkedSoilSide(), 10);
  EXPECT_EQ(a->ClusterID(), 5);
  EXPECT_EQ(b->ClusterID(), 6);
  EXPECT_DOUBLE_EQ(a->GetAreaLength(), 2);
  EXPECT_EQ(a->MP().X, 1);
  EXPECT_EQ(a->NrStressPoints(), 0) << "no stress-point block";

  FList.Clear();
  // Two elements with three stress points of two coordinates make twelve values. The third point
  // of the second element starts at (3 + 2) * 2 = 10.
  std::vector<double> coords(12);
  for (int i = 0; i < 12; ++i) coords[i] = i;
  FBuilder.Build2DInterface(nodes, chains, soil, thickness, coords);
  b = static_cast<TStructureInterface2D*>(OfType(fsInterface)[1]);
  ASSERT_EQ(b->NrStressPoints(), 3);
  EXPECT_EQ(b->GetStressPoints(2)->Coord().X, 10);
  EXPECT_EQ(b->GetStressPoints(2)->Coord().Y, 11);
  // Two elements need four soil values; three throw.
  EXPECT_THROW(FBuilder.Build2DInterface(nodes, chains, std::span(soil).first(3), thickness, {}),
               runtime::EIndexOutOfBounds);
}

// ---- connections ----

class StructureConnectionBuildTest : public StructureBuilderTest {
 protected:
  // Gives the connections their parts: a plate of chain 1 on nodes 1, 2, 3, 8, 13, 7, a plate of
  // chain 2 on nodes 4, 5, 6, 11, 16, 10 and a beam on nodes 19, 20, 21. Connections find them by
  // node, so the parts must be in the list first.
  StructureConnectionBuildTest() {
    FBuilder.SetPlates(ChainedArray({{kFirstPlate}, {kSecondPlate}}));
    FBuilder.BuildPlates();
    FBuilder.SetBeams(ChainedArray({{{19, 20, 21}}}));
    FBuilder.BuildBeams();
  }
};

TEST_F(StructureConnectionBuildTest, PlatePlateNeedsTwoPairsBetweenTheSameChains) {
  // kind, custom node, reference node.
  const std::int32_t data[] = {2, 4,  3,  2, 10, 8,  // chains 1 -> 2, twice
                               2, 16, 13,            // a third pair of the same chains
                               2, 4,  1,             // reference node 1 on plate 1 too
                               2, 3,  11,            // chains 2 -> 1, once: dropped
                               2, 25, 1,             // no plate at node 25: dropped
                               3, 4,  3};            // an unknown kind
  EXPECT_TRUE(FBuilder.BuildConnections(data, {}, {}));
  const auto connections = OfType(fsHingePoint);
  ASSERT_EQ(connections.size(), 1u);
  const auto& c = static_cast<const TStructureConnection&>(*connections[0]);
  EXPECT_EQ(c.ID(), -1);
  EXPECT_EQ(c.ConnectionType(), TStructureConnection::kPlatePlate);
  // The four pairs from chain 1 to chain 2 form one connection. The pair in the other direction is
  // counted separately and is alone, so it falls out, as do the node without a plate and the
  // unknown kind.
  ASSERT_EQ(c.NodePairCount(), 4);
  EXPECT_EQ(c.NodePair(0).ReferenceNode()->ID(), 3);
  EXPECT_EQ(c.NodePair(0).CustomNode()->ID(), 4);
  EXPECT_EQ(c.NodePair(1).ReferencePart(), OfType(fsPlate)[0]);
  EXPECT_EQ(c.NodePair(1).CustomPart(), OfType(fsPlate)[1]);
  // Node 3 lies at (2, 0) and node 8 at (1, 1); the direction (-1, 1) scaled to length 1 has X =
  // -0.707.
  EXPECT_NEAR(c.LocalCoords().Axis1.X, -std::sqrt(0.5), 1e-12) << "along reference nodes 3 -> 8";
}

TEST_F(StructureConnectionBuildTest, BeamPlatePartsFreedomsAndReplacement) {
  // A beam-plate connection needs only one pair, and each entry becomes its own connection. One
  // without a beam at its node is kept with a null part, where a plate-plate pair would be
  // dropped.
  const std::int32_t data[] = {1, 19, 1, 1, 25, 3};
  // Six values per connection, rotations before translations. Of 0x101 only the low byte counts,
  // so it reads as 1.
  std::vector<std::int32_t> freedom = {0, 1, 2, 3, 0x101, 1,  // rotations 0 1 2, translations 3 1 1
                                       0, 0, 0, 0, 0,     0};
  std::vector<double> parameters(36);
  // Each connection takes 18 values. For the first, 1 to 9 are stiffness, minimum and maximum of
  // the three rotations, and 10 to 18 the same for the translations.
  for (int i = 0; i < 36; ++i) parameters[i] = i + 1;
  EXPECT_TRUE(FBuilder.BuildConnections(data, freedom, parameters));
  auto connections = OfType(fsHingePoint);
  ASSERT_EQ(connections.size(), 2u);
  const auto& withBeam = static_cast<const TStructureConnection&>(*connections[0]);
  const TConnectionNodePair& pair = withBeam.NodePair(0);
  EXPECT_EQ(pair.ReferencePart(), OfType(fsPlate)[0]);
  EXPECT_EQ(pair.CustomPart(), OfType(fsBeam)[0]);
  EXPECT_EQ(static_cast<const TStructureConnection&>(*connections[1]).NodePair(0).CustomPart(), nullptr)
      << "no beam at node 25";
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Fixed: nothing; free: no stiffness, no limits; elastic: stiffness, no
  // limits; elastoplastic: everything given.
  EXPECT_EQ(pair.RotationStiffness, (TAxesValues<double>{0, 0, 3}));
  EXPECT_EQ(pair.RotationMinimalMoment, (TAxesValues<double>{0, -kInf, -kInf}));
  EXPECT_EQ(pair.RotationMaximalMoment, (TAxesValues<double>{0, kInf, kInf}));
  EXPECT_EQ(pair.TranslationFreedom, (TAxesValues<TConnectionFreedom>{3, 1, 1}));
  // Only the first translation has freedom 3, so it alone keeps its 10, 13 and 16; the other two
  // are free and lose the given 11 and 12.
  EXPECT_EQ(pair.TranslationStiffness, (TAxesValues<double>{10, 0, 0}));
  EXPECT_EQ(pair.TranslationMinimalMoment, (TAxesValues<double>{13, -kInf, -kInf}));
  EXPECT_EQ(pair.TranslationMaximalMoment, (TAxesValues<double>{16, kInf, kInf}));

  EXPECT_FALSE(FBuilder.BuildConnections({}, {}, {}));
  EXPECT_TRUE(OfType(fsHingePoint).empty()) << "a second step load replaces the connections";
  // Two connections need twelve freedoms. An empty list is accepted in the test above, but one
  // that is a value short throws.
  EXPECT_THROW(FBuilder.BuildConnections(data, std::span(freedom).first(11), {}), runtime::EIndexOutOfBounds);
}

TEST_F(StructureBuilderTest, Connections2DAreEnabledByTheirRotationFreedom) {
  const std::int32_t chain[] = {1, 1};
  const std::int32_t plateNodes[] = {1, 2, 2, 3};
  // Two plates of two nodes, 1-2 and 2-3, meet at node 2.
  FBuilder.Build2DPlate(2, chain, plateNodes);
  // custom node, custom part, reference node, reference part.
  const std::int32_t data[] = {2, 1, 2, 2, 3, 2, 2, 9};
  // Without freedoms both connections are built but stay disabled.
  EXPECT_TRUE(FBuilder.BuildConnections2D(data, {}, {}, std::nullopt, std::nullopt));
  EXPECT_EQ(Each(fsHingePoint, [](const TStructure& s) { return s.Enabled(); }), (TInts{0, 0}));
  EXPECT_EQ(Chains(fsHingePoint), (TInts{1, 2}));

  // Three values per connection, the rotation first: 0 enables the first connection, and 255
  // leaves the second disabled.
  const std::int32_t freedom[] = {0, 1, 1, 255, 0, 0};
  const double parameters[] = {5, -6, 7, 0, 0, 0};
  // Six rotations per connection, from the custom side's total in first place to the reference
  // side's phase rotation in sixth.
  const double rotations[] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
  const double moments[] = {42, 0};
  EXPECT_TRUE(FBuilder.BuildConnections2D(data, freedom, parameters, rotations, moments));
  const auto connections = OfType(fsHingePoint);
  ASSERT_EQ(connections.size(), 2u);
  EXPECT_EQ(Each(fsHingePoint, [](const TStructure& s) { return s.Enabled(); }), (TInts{1, 0}));
  const TConnectionNodePair& pair = static_cast<const TStructureConnection&>(*connections[0]).NodePair(0);
  EXPECT_EQ(pair.ReferencePart(), OfType(fsPlate2D)[1]);
  EXPECT_EQ(pair.CustomPart(), OfType(fsPlate2D)[0]);
  EXPECT_EQ(static_cast<const TStructureConnection&>(*connections[1]).NodePair(0).ReferencePart(), nullptr);
  // Although the rotation freedom is 0, the given stiffness and limit are kept here; the 3D
  // connections set them to 0 in that case.
  EXPECT_EQ(pair.RotationStiffness[0], 5);
  EXPECT_EQ(pair.RotationMinimalMoment[0], -6);
  EXPECT_EQ(pair.CustomTotalRotation[0], 1);
  EXPECT_EQ(pair.ReferencePhaseRotation[0], 6);
  EXPECT_EQ(pair.ActualBendingMoment[0], 42);
}

}  // namespace
}  // namespace vrk::model
