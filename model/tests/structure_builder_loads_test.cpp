/*
 * Feeds hand-written load, line, drain and well arrays to the builder on the 30-node grid and
 * checks the structures that land in the list. The 3D loads go in through a Set call and are made
 * by the matching Build call, while the 2D, drain and well builders take their arrays as
 * arguments. The tests read the result back from FList by type and compare IDs, chain numbers and
 * local numbers, and look into FErrors for what was left out. The steps of a test share these
 * members, so later expectations count on what earlier builds left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/structures/rigid_body.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "model/structures/structure_surfaces.h"
#include "model/tests/structure_builder_fixture.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using testing::ChainedArray;
using testing::kFirstPlate;
using testing::StructureBuilderTest;
using TInts = std::vector<int>;
using TNumbers = std::vector<std::int32_t>;

// A distributed or water load: header -m, m triangles, header -q, q
// quadrilaterals.
TNumbers SurfaceLoad(int triangles, int quads, std::int32_t quadHeader) {
  // SurfaceLoad(2, 1, -1) gives -2, twelve node numbers, -1 and eight node numbers, 22 values in
  // all. With no triangles the header is 0 and the quadrilateral header follows at once.
  TNumbers result{-triangles};
  // Triangles repeat the same six nodes in the same order, which the water load test needs to get
  // equal keys.
  for (int t = 0; t < triangles; ++t) result.insert(result.end(), {1, 2, 3, 8, 13, 7});
  result.push_back(quadHeader);
  // The quadrilateral names its corners 1, 3, 15, 13 first and then the middle nodes 2, 9, 14, 7
  // of its sides, whereas the triangle above runs along its outline.
  for (int q = 0; q < quads; ++q) result.insert(result.end(), {1, 3, 15, 13, 2, 9, 14, 7});
  return result;
}

TNumbers Joined(std::initializer_list<TNumbers> parts) {
  TNumbers result;
  for (const TNumbers& p : parts) result.insert(result.end(), p.begin(), p.end());
  return result;
}

// ---- 3D loads ----

TEST_F(StructureBuilderTest, LineLoadsCarryTheRunningTotalOfTheirChain) {
  FBuilder.SetLineLoads(
      ChainedArray({{{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 9}}, {{10, 11, 12}, {12, 13, 14}, {14, 15, 16}}}));
  EXPECT_TRUE(FBuilder.BuildLineLoads());
  // The ID is the number of elements up to the end of the element's own chain: 4 for the first
  // chain and 4 + 3 = 7 for the second. It is therefore shared within a chain, and only the local
  // number tells its elements apart.
  EXPECT_EQ(IDs(fsLineLoad), (TInts{4, 4, 4, 4, 7, 7, 7}));
  EXPECT_EQ(Chains(fsLineLoad), (TInts{1, 1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(LocalNumbers(fsLineLoad), (TInts{1, 2, 3, 4, 1, 2, 3}));
  FBuilder.SetLineLoads(TNumbers{-2, 1, 2, 3});
  EXPECT_THROW(FBuilder.BuildLineLoads(), runtime::EIndexOutOfBounds) << "the array ends inside a chain";
}

TEST_F(StructureBuilderTest, DistributedLoadsShareTheirChainAndCountLocallyPerShape) {
  FBuilder.SetDistLoads(Joined({SurfaceLoad(2, 1, -1), SurfaceLoad(1, 0, 0)}));
  EXPECT_TRUE(FBuilder.BuildDistLoads());
  // The first load holds two triangles and a quadrilateral, the second one triangle. IDs run on
  // through both loads, but the local number starts again at 1 for the quadrilateral, hence 1, 2,
  // 1 within chain 1.
  EXPECT_EQ(IDs(fsDistLoad), (TInts{1, 2, 3, 4}));
  EXPECT_EQ(Chains(fsDistLoad), (TInts{1, 1, 1, 2}));
  EXPECT_EQ(LocalNumbers(fsDistLoad), (TInts{1, 2, 1, 1}));
  EXPECT_EQ(Each(fsDistLoad, [](const TStructure& s) { return s.NodeCount(); }), (TInts{6, 6, 8, 6}));
}

TEST_F(StructureBuilderTest, WaterLoadNumbersChainsAndUniqueCounters) {
  // Two triangles, then one triangle and two quadrilaterals; the first
  // load's triangles have the same nodes in the same order.
  FBuilder.SetWDistLoads(Joined({SurfaceLoad(2, 0, 0), SurfaceLoad(1, 2, -2)}));
  EXPECT_TRUE(FBuilder.BuildWDistLoads());
  // Here the ID is the element count of the own load and no running total: 2 for the first load,
  // and 1 + 2 = 3 for the second, not 5. Chains count from 0, unlike those of the distributed
  // loads.
  EXPECT_EQ(IDs(fsWDistLoad), (TInts{2, 2, 3, 3, 3}));
  EXPECT_EQ(Chains(fsWDistLoad), (TInts{0, 0, 1, 1, 1}));
  // The counter tells how often the same node sequence came before, across loads: the triangle of
  // the second load is the third of its kind and gets 2, while the quadrilaterals start their own
  // count at 0.
  EXPECT_EQ(
      Each(fsWDistLoad, [](const TStructure& s) { return static_cast<const TStructureWDistLoad&>(s).UniqueCounter(); }),
      (TInts{0, 1, 2, 0, 1}));

  // The same nodes in another order are another key.
  FBuilder.SetWDistLoads(TNumbers{-2, 1, 2, 3, 8, 13, 7, 3, 2, 1, 7, 13, 8, 0});
  // This build replaces the five elements of the first one and counts afresh, so the triangle 1,
  // 2, 3, 8, 13, 7 gets 0 again and not 3.
  FBuilder.BuildWDistLoads();
  EXPECT_EQ(
      Each(fsWDistLoad, [](const TStructure& s) { return static_cast<const TStructureWDistLoad&>(s).UniqueCounter(); }),
      (TInts{0, 0}));
}

TEST_F(StructureBuilderTest, PointLoadsOnMissingNodesAreLeftOutAndReported) {
  FBuilder.SetPointLoads(TNumbers{4, 0, 31});
  // Leaving loads out does not make the build fail. Nodes run from 1 to 30, so 0 and 31 lie just
  // outside on either side, and the messages name the position in the input.
  EXPECT_TRUE(FBuilder.BuildPointLoads());
  EXPECT_EQ(IDs(fsPointLoad), (TInts{1}));
  EXPECT_EQ(OfType(fsPointLoad)[0]->GetNode(0)->ID(), 4);
  EXPECT_EQ(FErrors.Texts,
            (std::vector<std::string>{"Point load 2 refers to node 0, which is not in the mesh; it is left out.",
                                      "Point load 3 refers to node 31, which is not in the mesh; it is left out."}));
}

TEST_F(StructureBuilderTest, ASecondStepLoadLeavesOneSetOfEachKind) {
  TRigidBodyInfo info;
  const std::vector<double> configurations(TRigidBodyConfiguration::kValueCount, 0);
  const std::vector<double> results(TRigidBodyInfo::kResultValueCount, 0);
  // One zero-filled record in each array gives the info a single body, number 0, which
  // BuildRigidBodies has to find for the mapping below.
  info.Rebuild(configurations, results, std::nullopt, std::nullopt, {}, FNodes, {}, {}, 9.81);
  const TRigidBodyNodeIds nodeIds = {{0, {1}}};
  // A mapping is a pair of chain number and body number: chain 1 is body 0.
  const std::vector<std::int32_t> mappings = {1, 0};
  const std::int32_t connection2D[] = {1, 1, 2, 1};
  const std::int32_t waterChain[] = {0};
  const std::int32_t waterNodes[] = {1, 2, 3};
  const double waterForce[] = {1, 2, 3};
  FBuilder.SetPointLoads(TNumbers{1, 2});
  FBuilder.SetLineLoads(ChainedArray({{{1, 2, 3}}}));
  FBuilder.SetDistLoads(SurfaceLoad(1, 1, -1));
  FBuilder.SetWDistLoads(SurfaceLoad(2, 0, 0));
  // The second pass stands for loading another step with the same input. A builder that only
  // appended would double its structures, for example to four distributed load elements instead of
  // two.
  for (int step = 0; step < 2; ++step) {
    FBuilder.BuildConnections2D(connection2D, {}, {}, std::nullopt, std::nullopt);
    FBuilder.BuildWDistLoads();
    FBuilder.BuildPointLoads();
    FBuilder.BuildLineLoads();
    FBuilder.BuildDistLoads();
    FBuilder.BuildRigidBodies(&nodeIds, &mappings, info);
  }
  EXPECT_EQ(OfType(fsHingePoint).size(), 1u);
  EXPECT_EQ(OfType(fsWDistLoad).size(), 2u);
  EXPECT_EQ(OfType(fsPointLoad).size(), 2u);
  EXPECT_EQ(OfType(fsLineLoad).size(), 1u);
  EXPECT_EQ(OfType(fsDistLoad).size(), 2u);
  EXPECT_EQ(OfType(fsRigidBody).size(), 1u);
  // The 2D and 3D water loads share one structure type, so the first of these calls has to remove
  // the two 3D triangles, and the second call its predecessor.
  for (int step = 0; step < 2; ++step) FBuilder.BuildWaterLoads2D(3, waterChain, waterNodes, waterForce);
  EXPECT_EQ(OfType(fsWDistLoad).size(), 1u) << "2D water loads replace the 3D ones too";
}

// ---- 2D loads and prescribed displacements ----

TEST_F(StructureBuilderTest, Loads2DStoreTheirVectorsPerNode) {
  const TNumbers pointNodes = {5, 6};
  const std::vector<double> pointDir = {1, 2, 3, 4};
  EXPECT_TRUE(FBuilder.BuildPointLoads2D(LoadTypeB, pointNodes, pointDir));
  // Directions come as two values per node, so the second load, at node 6, owns 3 and 4. Without
  // chain numbers in the input, its chain number is its position, 2.
  const auto& point = static_cast<const TStructurePointLoad&>(*OfType(fsPointLoad)[1]);
  EXPECT_EQ(point.LoadType(), LoadTypeB);
  EXPECT_EQ(point.ChainNo(), 2);
  EXPECT_EQ(point.Forces()[0].NodeID(), 6);
  EXPECT_EQ(point.Forces()[0].GetResultVector(TStructureForces::rtvLoad).Y, 4);

  const TNumbers lineChain = {7};
  const TNumbers lineNodes = {1, 2, 3};
  const std::vector<double> lineDir = {0, -1, 0, -2, 0, -3};
  // One chain number stands for one element, here with three nodes and two values per node; the
  // third node gets the pair 0, -3.
  EXPECT_TRUE(FBuilder.BuildLineLoads2D(LoadTypeA, 3, lineChain, lineNodes, lineDir));
  const TStructure& line = *OfType(fsLineLoad)[0];
  EXPECT_EQ(line.ChainNo(), 7);
  EXPECT_EQ(line.Forces()[2].GetResultVector(TStructureForces::rtvLoad).Y, -3);

  const double force[] = {10, 20, 30};
  EXPECT_TRUE(FBuilder.BuildWaterLoads2D(3, lineChain, lineNodes, force));
  const TStructureForces& water = OfType(fsWDistLoad)[0]->Forces()[0];
  // Water forces are one value per node and come back along Z with the sign turned: 10 becomes
  // -10. X and Y hold NaN, which equals nothing, not even itself, so they are tested with isnan.
  for (auto type : {TStructureForces::rtvWaterLoadRaw, TStructureForces::rtvWaterLoad}) {
    const auto v = water.GetResultVector(type);
    EXPECT_TRUE(std::isnan(v.X) && std::isnan(v.Y));
    EXPECT_EQ(v.Z, -10);
  }

  const std::vector<double> predDir = {20000, 0.5, 1, 2, 3, 4};
  EXPECT_TRUE(FBuilder.Build2DPrescibedDispl(3, lineChain, lineNodes, predDir));
  const TStructure& displacement = *OfType(fsPrediscDispl)[0];
  EXPECT_EQ(displacement.ChainNo(), 7);
  EXPECT_EQ(displacement.Forces()[0].GetResultVector(TStructureForces::rtvPrescribedDisplacement).X, 20000);
  EXPECT_TRUE(FErrors.Texts.empty());
}

TEST_F(StructureBuilderTest, Loads2DOnMissingNodesAreLeftOutAndReported) {
  // The same four numbers serve as four point loads and as two elements of two nodes. Node 0
  // therefore costs one point load but a whole line, water or displacement element, and what
  // remains keeps its input position as ID.
  const TNumbers chain = {1, 2};
  const TNumbers nodes = {1, 0, 3, 4};  // element 1 has an empty node slot
  const std::vector<double> dir(8, 1);
  const double force[] = {1, 2, 3, 4};
  FBuilder.BuildPointLoads2D(LoadTypeA, nodes, dir);
  FBuilder.BuildLineLoads2D(LoadTypeA, 2, chain, nodes, dir);
  FBuilder.BuildWaterLoads2D(2, chain, nodes, force);
  FBuilder.Build2DPrescibedDispl(2, chain, nodes, dir);
  EXPECT_EQ(IDs(fsPointLoad), (TInts{1, 3, 4}));
  EXPECT_EQ(IDs(fsLineLoad), (TInts{2}));
  EXPECT_EQ(IDs(fsWDistLoad), (TInts{2}));
  EXPECT_EQ(IDs(fsPrediscDispl), (TInts{2}));
  EXPECT_EQ(FErrors.Texts, (std::vector<std::string>{
                               "Point load 2 refers to a node that is not in the mesh; it is left out.",
                               "Line load 1 refers to a node that is not in the mesh; it is left out.",
                               "Water load 1 refers to a node that is not in the mesh; it is left out.",
                               "Prescribed displacement 1 refers to a node that is not in the mesh; it is left out."}));
  EXPECT_THROW(FBuilder.BuildLineLoads2D(LoadTypeA, 3, chain, nodes, dir), runtime::EIndexOutOfBounds)
      << "two elements of 3 nodes need 6 node numbers";
  // Four nodes need eight direction values; seven throw and are not taken as a load to leave out.
  EXPECT_THROW(FBuilder.BuildPointLoads2D(LoadTypeA, nodes, std::span(dir).first(7)), runtime::EIndexOutOfBounds);
}

// ---- 2D line structures, drains and wells ----

TEST_F(StructureBuilderTest, ElementByElementLines) {
  const TNumbers chain = {3, 4};
  const TNumbers nodes = {1, 2, 3, 3, 4, 5};
  EXPECT_TRUE(FBuilder.Build2DPlate(3, chain, nodes));
  EXPECT_TRUE(FBuilder.Build2DGeoTextile(3, chain, nodes));
  EXPECT_TRUE(FBuilder.BuildDrains(3, chain, nodes));
  for (TStructureType type : {fsPlate2D, fsGeoGrid2D, fsDrain}) {
    EXPECT_EQ(IDs(type), (TInts{1, 2}));
    EXPECT_EQ(LocalNumbers(type), (TInts{1, 2}));
    EXPECT_EQ(Chains(type), (TInts{3, 4}));
  }
  // Element 2 has the nodes 3, 4, 5, and node 4 lies at X = 3.
  EXPECT_EQ(OfType(fsPlate2D)[1]->MP().X, 3) << "the middle node";
  EXPECT_EQ(OfType(fsPlate2D)[1]->LocalCoords().Axis2.Y, 1);
  // The chain numbers set the number of elements, so an empty list builds nothing even though node
  // numbers are given.
  EXPECT_FALSE(FBuilder.Build2DPlate(3, {}, nodes));
  EXPECT_THROW(FBuilder.Build2DPlate(4, chain, nodes), runtime::EIndexOutOfBounds);

  // Pairs: beam node, soil-side node.
  const TNumbers rowNodes = {1, 7, 2, 8, 3, 9};
  const TNumbers rowChain = {5};
  // The 3 counts node pairs, so one element uses six numbers. The last pair, 3 and 9, ends up as
  // node 2 of the beam side and node 2 of the soil side.
  EXPECT_TRUE(FBuilder.BuildEmbeddedBeams(3, rowChain, rowNodes));
  const TStructure& row = *OfType(fsEmbeddedPileRow)[0];
  EXPECT_EQ(row.GetNode(2)->ID(), 3);
  EXPECT_EQ(row.GetNodesW(2)->ID(), 9);
  EXPECT_EQ(row.ChainNo(), 5);
}

TEST_F(StructureBuilderTest, WellsAndBoundaryDrainsAndWells) {
  const TNumbers wells = {1, 2, 3, 4, 5};
  // Five numbers give two wells of two nodes, and the fifth is left over without a message. These
  // wells have chain 0 and the local number 1 throughout.
  EXPECT_TRUE(FBuilder.BuildWells(2, wells));
  EXPECT_EQ(IDs(fsWell), (TInts{1, 2}));
  EXPECT_EQ(LocalNumbers(fsWell), (TInts{1, 1}));
  EXPECT_EQ(Chains(fsWell), (TInts{0, 0}));

  const TNumbers line = {1, 2, 3};
  EXPECT_TRUE(FBuilder.BuildNewDrains(3, 1, line, 2.5));
  // A further call adds to the drains already in the list and continues their IDs; the second
  // argument becomes the chain number.
  EXPECT_TRUE(FBuilder.BuildNewDrains(3, 2, line, 0));
  EXPECT_EQ(IDs(fsDrain), (TInts{1, 2}));
  EXPECT_EQ(Chains(fsDrain), (TInts{1, 2}));
  EXPECT_EQ(static_cast<const TStructureDrain&>(*OfType(fsDrain)[0]).Head(), 2.5);
  EXPECT_FALSE(FBuilder.BuildNewDrains(4, 3, line, 0)) << "no whole element";
  EXPECT_TRUE(FBuilder.BuildNewWells(3, 1, line, 7, 8));
  // The two wells from BuildWells are still in the list, so the new one is at index 2 and gets ID
  // 3.
  const auto& well = static_cast<const TStructureWell&>(*OfType(fsWell)[2]);
  EXPECT_EQ(well.ID(), 3);
  EXPECT_EQ(well.QWell(), 7);
  EXPECT_EQ(well.Head(), 8);
  EXPECT_FALSE(FBuilder.BuildNewWells(0, 1, line, 0, 0));
  EXPECT_FALSE(FBuilder.BuildWells(0, wells));
  EXPECT_EQ(FErrors.Texts.size(), 2u) << "no node count: reported, nothing built";
}

TEST_F(StructureBuilderTest, ChainedDrainsAndWells3D) {
  struct TCase {
    const char* Name;
    TNumbers Values;
    bool Result;
    TInts IDs, LocalNumbers, Chains;
    std::size_t Errors;
  };
  // A chain that runs past the end is dropped without a message and the result stays true: header
  // -2 needs four numbers and finds three. A positive header stops the build with a message and
  // false, but the chain before it stays. The smallest 32-bit integer has no positive counterpart
  // of that width, so its element count must not be formed by plain negation.
  const TCase cases[] = {
      {"two chains", ChainedArray({{{1, 2}, {2, 3}}, {{4, 5}}}), true, {1, 2, 3}, {1, 2, 1}, {1, 1, 2}, 0},
      {"last chain does not fit", Joined({ChainedArray({{{1, 2}}}), TNumbers{-2, 4, 5, 6}}), true, {1}, {1}, {1}, 0},
      {"positive header", Joined({ChainedArray({{{1, 2}}}), TNumbers{2, 4, 5, 6, 7}}), false, {1}, {1}, {1}, 1},
      {"huge header", TNumbers{std::numeric_limits<std::int32_t>::min(), 1, 2}, true, {}, {}, {}, 0},
      {"empty", {}, false, {}, {}, {}, 0},
  };
  for (const TCase& c : cases) {
    FList.Clear();
    FErrors.Texts.clear();
    EXPECT_EQ(FBuilder.Build3DLineDrains(c.Values, 2), c.Result) << c.Name;
    EXPECT_EQ(IDs(fsDrain), c.IDs) << c.Name;
    EXPECT_EQ(LocalNumbers(fsDrain), c.LocalNumbers) << c.Name;
    EXPECT_EQ(Chains(fsDrain), c.Chains) << c.Name;
    ASSERT_EQ(FErrors.Texts.size(), c.Errors) << c.Name;
    if (c.Errors > 0) {
      EXPECT_EQ(FErrors.Texts[0], "The line drains: chain 2 has the header 2 instead of a negative element count.");
    }
    // The messages were compared before this call, so whatever the wells report does not enter the
    // count.
    EXPECT_EQ(FBuilder.Build3DWells(c.Values, 2), c.Result) << c.Name;
    EXPECT_EQ(IDs(fsWell), c.IDs) << c.Name;
  }

  FList.Clear();
  EXPECT_TRUE(FBuilder.Build3DSurfaceDrains(ChainedArray({{kFirstPlate}})));
  const auto& drain = static_cast<const TStructureSurfaceDrain&>(*OfType(fsSurfaceDrain)[0]);
  // The triangle has two legs of length 2, so its area is 2. The middle point is the mean of the
  // six nodes, in Y (0 + 0 + 0 + 1 + 2 + 1) / 6.
  EXPECT_NEAR(drain.GetAreaLength(), 2, 1e-12);
  EXPECT_NEAR(drain.MP().Y, 4.0 / 6, 1e-12);
  EXPECT_EQ(drain.LocalCoords().Axis3.Z, 1);
}

}  // namespace
}  // namespace vrk::model
