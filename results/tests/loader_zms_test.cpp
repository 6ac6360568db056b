// The 3D mesh file over small block files: clusters and element ranges,
// element creation, filtering and completion, fixities, embedded piles,
// base points, anchors, loads, and the messages of malformed blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/zms_loader.h"
#include "results/tests/loader_block_files.h"

namespace vrk::results {
namespace {

using loader_files::TBlockContent;
using loader_files::TDoubles;
using loader_files::TInts;

// Ten nodes of the unit tetrahedron (corners, then the mid-edge nodes of
// 0-1, 1-2, 0-2, 0-3, 1-3, 2-3) and ten more further away.
TDoubles ZmsTestNodes() {
  // The row order fixes the node numbers: these corners become 1 to 4 and the mid-edge nodes 5 to
  // 10, in the order of the edges below.
  const double c[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const int edges[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
  TDoubles xyz;
  for (const auto& p : c) xyz.insert(xyz.end(), {p[0], p[1], p[2]});
  // Each mid-edge node is the mean of its two corners; edge 1-2 gives (0.5, 0.5, 0), which is node
  // number 6.
  for (const auto& e : edges)
    for (int k = 0; k < 3; ++k) xyz.push_back((c[e[0]][k] + c[e[1]][k]) / 2);
  // Node numbers 11 to 20, at x = 10 to 19. The tests use them for piles, anchors, loads and
  // beams, apart from the soil elements.
  for (int n = 0; n < 10; ++n) xyz.insert(xyz.end(), {10.0 + n, 0, 0});
  return xyz;
}

// "elements" rows of the tetrahedron's node numbers 1..10.
TInts ZmsTestConnectivity(int elements) {
  // All rows name the same ten nodes, so the elements coincide; the tests look at counts,
  // numbering and ranges, for which this is enough.
  TInts rows;
  for (int e = 0; e < elements; ++e)
    for (int n = 1; n <= 10; ++n) rows.push_back(n);
  return rows;
}

// Prepare must run before Load, which dereferences FModel. A test may repeat the pair: Prepare
// starts a new model, while the folder stays and FErrors is replaced by each Load.
class LoaderZms : public ::testing::Test {
 protected:
  // A 3D model as the input file leaves it.
  void Prepare(int soilElements, model::TCallType callType = model::TCallType::CalculationResults,
               int nodesPerElement = 10) {
    FModel = std::make_unique<TDataModel>(nullptr, nullptr);
    FModel->SetIs3D(true);
    FModel->SetCallType(callType);
    // A count of 0 leaves it to the loader to derive the number of elements from the connectivity
    // block.
    FModel->GenInfo().NrSoilElements = soilElements;
    FModel->GenInfo().NrNodesPerElement = nodesPerElement;
    FModel->GenInfo().NrSideNodes = 3;
  }
  bool Load(std::vector<TBlockContent> blocks) {
    loader_files::WriteBlockFile(FFolder.File("data.zms"), blocks);
    TZmsLoader loader(FFolder.File("data.zms"), *FModel);
    const bool loaded = loader.Load();
    // Kept apart from the result because the loader, and its text with it, ends with this method.
    FErrors = loader.ErrorText();
    return loaded;
  }
  // Clusters, nodes and connectivity of "elements" tetrahedra, then "more".
  bool LoadMesh(TInts clusters, int elements, std::vector<TBlockContent> more = {}) {
    // One value per cluster: the number of soil elements it holds, taken in element order.
    std::vector<TBlockContent> blocks = {
        {"CLUSTEL", clusters}, {"NODECOO", ZmsTestNodes()}, {"FSSOILC", ZmsTestConnectivity(elements)}};
    blocks.insert(blocks.end(), more.begin(), more.end());
    return Load(blocks);
  }
  std::vector<int> ClusterOfElements() const {
    std::vector<int> result;
    for (const model::TSoilElem* e : FModel->SoilElementList()) result.push_back(e->ClusterID());
    return result;
  }
  // The cast gives null for a structure that has the type code but not the class T, and the null
  // stays in the list, so callers that need the class check for it.
  template <class T>
  std::vector<T*> StructuresOf(model::TStructureType type) const {
    std::vector<T*> result;
    for (int i = 0; i < FModel->StructureList().Count(); ++i)
      if (FModel->StructureList().Items(i)->StructureType() == type)
        result.push_back(dynamic_cast<T*>(FModel->StructureList().Items(i)));
    return result;
  }

  loader_files::TScratchFolder FFolder;
  std::unique_ptr<TDataModel> FModel;
  std::string FErrors;
};

TEST_F(LoaderZms, ElementsFollowTheClusterRangesAndAreCompleted) {
  Prepare(5);
  ASSERT_TRUE(LoadMesh({2, 3}, 5)) << FErrors;
  // Counts 2 and 3 give elements 1 and 2 to cluster 1 and elements 3 to 5 to cluster 2.
  EXPECT_EQ(ClusterOfElements(), (std::vector<int>{1, 1, 2, 2, 2}));
  ASSERT_EQ(FModel->Clusters().Count(), 2);
  EXPECT_EQ(FModel->Clusters().Items(0).SoilElemList().Count(), 2);
  EXPECT_EQ(FModel->Clusters().Items(1).SoilElemList().Count(), 3);
  EXPECT_EQ(FModel->Clusters().Items(1).Nel(), 3);
  EXPECT_EQ(FModel->GenInfo().NrNodes, 20);
  // One past the twenty nodes read.
  EXPECT_EQ(FModel->LastMeshNodeIndex(), 21);
  EXPECT_TRUE(FModel->Nodes()[19].IsSoilNode());
  int id = 1;
  for (const model::TSoilElem* e : FModel->SoilElementList()) {
    EXPECT_EQ(e->GlobalID().AsOneBasedIndex(), id++);
    ASSERT_EQ(e->Nodes().size(), 10u);
    EXPECT_EQ(e->GetConnectivity(9), 10);
    // Here Det is the volume of the unit tetrahedron, 1/6.
    EXPECT_NEAR(e->Det(), 1.0 / 6, 1e-15);
  }
  // Half the square root of that 1/6, about 0.204; the elements are all alike, so the smallest is
  // any of them.
  EXPECT_NEAR(FModel->GenInfo().SmallestElem, 0.5 * std::sqrt(1.0 / 6), 1e-15);
  EXPECT_TRUE(FModel->FixationsX().empty()) << "fixities belong to a generated mesh only";
}

TEST_F(LoaderZms, AFileCutShortIsRefusedAsTheWholeFileReadAtOpeningRefusesIt) {
  // The loader reads the blocks it needs straight from the file; a file cut
  // off anywhere must still be refused with the message of the whole file
  // read at opening, and nothing of it may reach the model.
  Prepare(2);
  // This file is complete and serves as the source of bytes; the cuts are written to a second
  // file, so it never changes.
  loader_files::WriteBlockFile(FFolder.File("whole.zms"), {{"CLUSTEL", TInts{2}},
                                                           {"NODECOO", ZmsTestNodes()},
                                                           {"FSSOILC", ZmsTestConnectivity(2)},
                                                           {"CONTRAC", TInts{3, 4}}});
  std::string bytes;
  {
    std::ifstream in(FFolder.File("whole.zms"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Guards the loop below, which starts at length 81 and would otherwise make few steps or none.
  ASSERT_GT(bytes.size(), 200u);
  int refused = 0;
  // The length stays below the full size, so the complete file is not among the cases. The step of
  // 7 lets the cuts fall at differing places within headers and values.
  for (std::size_t length = 81; length < bytes.size(); length += 7) {
    const std::string cut = FFolder.File("cut.zms");
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // two readers open it.
    std::ofstream(cut, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(length));
    std::string expected;
    try {
      // The reference reading: the text of its exception plus a line end is what the loader has to
      // report. If it accepts the cut, expected stays empty and the load has to succeed.
      files::TBinaryFile whole(cut, files::cmInMemory, files::imFullIndex);
    } catch (const std::exception& error) {
      expected = std::string(error.what()) + "\r\n";
    }
    // A new model for every length, so that the zero counts checked below cannot be blurred by an
    // earlier cut that loaded.
    Prepare(2);
    TZmsLoader loader(cut, *FModel);
    EXPECT_EQ(loader.Load(), expected.empty()) << length;
    EXPECT_EQ(loader.ErrorText(), expected) << length;
    if (!expected.empty()) {
      ++refused;
      EXPECT_EQ(FModel->Nodes().Count(), 0) << length;
      EXPECT_EQ(FModel->SoilElementList().Count(), 0) << length;
    }
  }
  // Without this the test would also pass if no cut were refused at all.
  EXPECT_GT(refused, 0);
}

TEST_F(LoaderZms, AnElementWithoutClusterStopsTheReading) {
  Prepare(5);
  // The ranges cover four of the five elements. The message counts from zero, so its element 4 is
  // the fifth one.
  EXPECT_FALSE(LoadMesh({2, 2}, 5));
  EXPECT_EQ(FErrors, "No cluster found for soil element 4\r\n");
  ASSERT_EQ(FModel->SoilElementList().Count(), 4) << "the elements made before stay";
  // The node pointers are filled in a later step than the creation of the elements, hence still
  // null after the stop.
  EXPECT_EQ(FModel->SoilElementList().Items(0)->Nodes()[0], nullptr) << "nothing is completed";

  Prepare(5);
  // 2 + 4 = 6 elements against the 5 the model expects; too many is a size error, whereas too few
  // is found at the first element left over.
  EXPECT_FALSE(LoadMesh({2, 4}, 5));
  EXPECT_EQ(FErrors, "Wrong size of ZMS.CLUSTELI\r\n") << "clusters larger than the element count";
}

TEST_F(LoaderZms, TheElementCountMayComeFromTheConnectivity) {
  Prepare(0);
  // Forty connectivity values at ten nodes each give 4 elements, and the loader stores that count
  // in the model.
  ASSERT_TRUE(LoadMesh({4}, 4)) << FErrors;
  EXPECT_EQ(FModel->GenInfo().NrSoilElements, 4);
  EXPECT_EQ(FModel->SoilElementList().Count(), 4);

  // A trailing value that makes no whole node is ignored.
  Prepare(0);
  // Ten reals are three nodes and one spare value. Empty cluster and connectivity blocks are
  // accepted and give no elements.
  ASSERT_TRUE(Load({{"CLUSTEL", TInts{}}, {"NODECOO", TDoubles(10, 1.0)}, {"FSSOILC", TInts{}}})) << FErrors;
  EXPECT_EQ(FModel->Nodes().Count(), 3);
  EXPECT_EQ(FModel->GenInfo().NrNodes, 3);
}

TEST_F(LoaderZms, FilteredElementsLeaveAndTheRestIsRenumbered) {
  Prepare(3);
  TInts rows = ZmsTestConnectivity(3);
  // Element 2 collapses its edge 0-1: corners 0 and 1 and the mid-edge
  // pairs (1-2, 0-2) and (0-3, 1-3) coincide.
  const TInts collapsed = {1, 1, 3, 4, 5, 7, 7, 8, 8, 10};
  // Ten values per row, so offset 10 is the start of the second element.
  std::copy(collapsed.begin(), collapsed.end(), rows.begin() + 10);
  ASSERT_TRUE(Load({{"CLUSTEL", TInts{3}}, {"NODECOO", ZmsTestNodes()}, {"FSSOILC", rows}})) << FErrors;
  ASSERT_EQ(FModel->SoilElementList().Count(), 2);
  // The former third element moves up to number 2, so the numbering stays without gaps.
  EXPECT_EQ(FModel->SoilElementList().Items(1)->GlobalID().AsOneBasedIndex(), 2);
  // The cluster was written with three elements; the filtered one has to leave its list as well as
  // that of the model.
  EXPECT_EQ(FModel->Clusters().Items(0).SoilElemList().Count(), 2);
}

TEST_F(LoaderZms, ConnectivityBlockChoiceAndItsErrors) {
  struct TCase {
    const char* What;
    int SoilElements;
    int NodesPerElement;
    std::vector<TBlockContent> Blocks;
    std::string Errors;  // empty: loads
  };
  // A block is found by name and value type together, so FSSOILC written as reals counts as
  // absent. Where FSSOILC wins, the SOILELM of one value is far too short, which would fail if it
  // were looked at.
  const std::vector<TCase> cases = {
      {"SOILELM when FSSOILC is absent", 2, 10, {{"SOILELM", ZmsTestConnectivity(2)}}, ""},
      {"FSSOILC wins over SOILELM", 2, 10, {{"FSSOILC", ZmsTestConnectivity(2)}, {"SOILELM", TInts{1}}}, ""},
      {"neither block", 2, 10, {{"FSSOILC", TDoubles{1}}}, "Unable to find soil element connectivity block(ZMS)\r\n"},
      {"FSSOILC is not read for 6 nodes",
       2,
       6,
       {{"FSSOILC", ZmsTestConnectivity(2)}},
       "Unable to find soil element connectivity block(ZMS)\r\n"},
      {"one value short", 2, 10, {{"FSSOILC", TInts(19, 1)}}, "Wrong size of soil element connectivity block(ZMS)\r\n"},
      {"no nodes per element",
       0,
       0,
       {{"SOILELM", TInts(20, 1)}},
       "Wrong number of nodes per element (0) for ZMS.SOILELMI\r\n"},
      {"a node number beyond the nodes",
       2,
       10,
       {{"FSSOILC",
         [] {
           // Index 13 is the fourth node of the second element; the mesh has 20 nodes, so 21 is
           // the first number out of range.
           TInts r = ZmsTestConnectivity(2);
           r[13] = 21;
           return r;
         }()}},
       "Invalid node number 21 in ZMS.FSSOILCI\r\n"},
      {"two node numbers beyond the nodes, far apart: the first is named",
       20000,
       10,
       {{"FSSOILC",
         [] {
           TInts r = ZmsTestConnectivity(20000);
           // The block has 200000 values. The bad number at 70000 comes before the one at 150000
           // and must be the one reported, however the search goes through the block.
           r[150000] = 22;
           r[70000] = 21;
           return r;
         }()}},
       "Invalid node number 21 in ZMS.FSSOILCI\r\n"},
      {"a node number 0",
       2,
       10,
       {{"FSSOILC",
         [] {
           // Node numbers start at 1, so 0 is outside the range too.
           TInts r = ZmsTestConnectivity(2);
           r[0] = 0;
           return r;
         }()}},
       "Invalid node number 0 in ZMS.FSSOILCI\r\n"},
      {"an element kind the model does not know",
       1,
       4,
       {{"FSSOILC", TInts{1, 2, 3, 4}}},
       "Can't create soil element with 4 nodes.\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Prepare(c.SoilElements, model::TCallType::CalculationResults, c.NodesPerElement);
    // The braces make one cluster that holds all the elements; parentheses would make that many
    // zeros instead.
    std::vector<TBlockContent> blocks = {{"CLUSTEL", TInts{c.SoilElements}}, {"NODECOO", ZmsTestNodes()}};
    blocks.insert(blocks.end(), c.Blocks.begin(), c.Blocks.end());
    EXPECT_EQ(Load(blocks), c.Errors.empty());
    EXPECT_EQ(FErrors, c.Errors);
  }
  Prepare(1);
  // The connectivity is absent too, but the reading ends at the first missing block, so there is
  // one message.
  EXPECT_FALSE(Load({{"NODECOO", ZmsTestNodes()}}));
  EXPECT_EQ(FErrors, "Unable to find ZMS.CLUSTELI\r\n");
  Prepare(1);
  EXPECT_FALSE(Load({{"CLUSTEL", TInts{1}}, {"NODECOO", TInts{1}}}));
  EXPECT_EQ(FErrors, "Unable to find ZMS.NODECOOR\r\n");
}

TEST_F(LoaderZms, FixitiesOfAGeneratedMesh) {
  // Far above the limit of 99000, beyond which a value means that the direction is free.
  constexpr double kFree = 1e20;
  struct TCase {
    const char* What;
    std::vector<TBlockContent> Blocks;
    TInts X, Y, Z;
  };
  // DISPLAC has three values per node, in node order. The first case reads (0, 100000, 0.5), (0,
  // 0, 0), (0, 99000, 1) and (1e5, 0, 1), and its last two values make no whole node. Node 3 is in
  // no list although its x is 0, because 99000 does not count as free. DISPLA2 puts the node
  // number first; 6.5 becomes 6, and the lists keep the reading order 7, 6.
  const std::vector<TCase> cases = {
      {"DISPLAC: x only; all three once each; 99000 itself is not free; y only",
       {{"DISPLAC", TDoubles{0, 100000, 0.5, 0, 0, 0, 0, 99000, 1, 1e5, 0, 1, 1, 1}}},
       {1, 2},
       {2, 4},
       {2}},
      {"DISPLAC beyond the node count is not read",
       {{"DISPLAC", TDoubles(3 * 21, 0.0)}},
       [] {
         TInts all;
         for (int n = 1; n <= 20; ++n) all.push_back(n);
         return all;
       }(),
       [] {
         TInts all;
         for (int n = 1; n <= 20; ++n) all.push_back(n);
         return all;
       }(),
       [] {
         TInts all;
         for (int n = 1; n <= 20; ++n) all.push_back(n);
         return all;
       }()},
      {"DISPLA2 quadruples, the node number rounded, halves to even",
       {{"DISPLA2", TDoubles{7, 0, 1e12, kFree, 6.5, 0, 0, 0, 8.6, 0, 0.5, 0, 9.4, 0.5, 0.5, 0, 4}}},
       {7, 6},
       {6},
       {6}},
      {"DISPLAC before DISPLA2; a node may be listed twice",
       {{"DISPLAC", TDoubles{0, kFree, kFree}}, {"DISPLA2", TDoubles{1, 0, kFree, kFree}}},
       {1, 1},
       {},
       {}},
      {"no fixity blocks", {}, {}, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The fixity blocks are read for this call type; the first mesh test shows that calculation
    // results leave the lists empty.
    Prepare(1, model::TCallType::GeneratedMesh);
    FModel->FixationsX().push_back(99);  // cleared by the reading
    ASSERT_TRUE(LoadMesh({1}, 1, c.Blocks)) << FErrors;
    EXPECT_EQ(FModel->FixationsX(), c.X);
    EXPECT_EQ(FModel->FixationsY(), c.Y);
    EXPECT_EQ(FModel->FixationsZ(), c.Z);
  }
  Prepare(1, model::TCallType::GeneratedMesh);
  // NAN cannot be turned into a node number, so the load fails instead of converting it.
  EXPECT_FALSE(LoadMesh({1}, 1, {{"DISPLA2", TDoubles{NAN, 0, 0, 0}}}));
  EXPECT_EQ(FErrors, "Invalid node number NAN in ZMS.DISPLA2R\r\n");
}

TEST_F(LoaderZms, EmbeddedPileRecords) {
  struct TCase {
    const char* What;
    TInts Values;
    std::vector<TInts> Nodes;      // per pile element
    std::vector<int> SoilElement;  // per pile element
    std::string Errors;
  };
  // The block opens with two values that do not affect the result; then each pile has a count and,
  // per element, three nodes and a soil element number. Two elements thus need 2 + 1 + 2 * 4 = 11
  // values, and the short case has 7. The count -2147483647 - 1 is the smallest int, whose
  // magnitude no int can hold, so dropping its sign needs a wider type.
  const std::vector<TCase> cases = {
      {"two elements", {0, 0, 2, 11, 12, 13, 1, 14, 15, 16, 2}, {{11, 12, 13}, {14, 15, 16}}, {1, 2}, ""},
      {"the sign of the count is dropped", {0, 0, -1, 11, 12, 13, 2}, {{11, 12, 13}}, {2}, ""},
      {"two piles", {9, 9, 1, 11, 12, 13, 1, 1, 14, 15, 16, 2}, {{11, 12, 13}, {14, 15, 16}}, {1, 2}, ""},
      {"one element short", {0, 0, 2, 11, 12, 13, 1}, {}, {}, "Wrong size of ZMS.FSEPILCI\r\n"},
      {"a count beyond any block", {0, 0, -2147483647 - 1, 1}, {}, {}, "Wrong size of ZMS.FSEPILCI\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Prepare(2);
    // The base points are valid in every case, so their empty list after an error shows that the
    // reading had already stopped.
    EXPECT_EQ(LoadMesh({2}, 2, {{"FSEPILC", c.Values}, {"EPBASEP", TDoubles(6, 1.0)}}), c.Errors.empty());
    EXPECT_EQ(FErrors, c.Errors);
    if (!c.Errors.empty()) {
      EXPECT_TRUE(FModel->EmbeddedPileBuildList().empty()) << "later readers do not run";
      continue;
    }
    // Loading collects the pile data; the structures appear in the list after this build step.
    FModel->StructureBuilder().BuildEmbeddedPileAndAnchorGroutBodys();
    const auto piles = StructuresOf<model::TStructureEmbeddedPile>(model::fsEmbeddedPile);
    ASSERT_EQ(piles.size(), c.Nodes.size());
    for (std::size_t i = 0; i < piles.size(); ++i) {
      ASSERT_NE(piles[i], nullptr);
      EXPECT_EQ((TInts{piles[i]->GetConnec(0), piles[i]->GetConnec(1), piles[i]->GetConnec(2)}), c.Nodes[i]);
      EXPECT_EQ(piles[i]->SoilElem().AsOneBasedIndex(), c.SoilElement[i]);
    }
  }
}

TEST_F(LoaderZms, PileBasePointsAndAnchors) {
  Prepare(1);
  const TDoubles twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Twelve values make four base points. NODANCH gives the pairs 11-12 and 13-14, so the second
  // anchor starts at 13; reading FSANCHC as well would make a third anchor.
  ASSERT_TRUE(LoadMesh({1}, 1, {{"EPBASEP", twelve}, {"NODANCH", TInts{11, 12, 13, 14}}, {"FSANCHC", TInts{15, 16}}}))
      << FErrors;
  ASSERT_EQ(FModel->EmbeddedPileBuildList().size(), 4u);
  EXPECT_EQ(FModel->EmbeddedPileBuildList()[3]->AsRec().Z, 12);
  FModel->StructureBuilder().BuildAnchers();
  const auto anchors = StructuresOf<model::TStructure>(model::fsNodeToNodeAnchor);
  ASSERT_EQ(anchors.size(), 2u) << "only NODANCH is read";
  EXPECT_EQ(anchors[1]->GetConnec(0), 13);

  Prepare(1);
  // Nine values are refused although they would make three whole points; six and twelve are
  // accepted.
  EXPECT_FALSE(LoadMesh({1}, 1, {{"EPBASEP", TDoubles(9, 1.0)}, {"NODANCH", TInts{11, 12}}}));
  EXPECT_EQ(FErrors, "Wrong size of ZMS.EPBASEPR\r\n");
  EXPECT_TRUE(FModel->EmbeddedPileBuildList().empty());

  Prepare(1);
  // Two nodes per anchor: 15-16 makes one, and the leftover 17 is ignored without an error.
  ASSERT_TRUE(LoadMesh({1}, 1, {{"FSANCHC", TInts{15, 16, 17}}})) << FErrors;
  FModel->StructureBuilder().BuildAnchers();
  ASSERT_EQ(StructuresOf<model::TStructure>(model::fsNodeToNodeAnchor).size(), 1u) << "FSANCHC without NODANCH";
}

TEST_F(LoaderZms, LoadValuesAndEnabledFlagsOfAGeneratedMesh) {
  Prepare(1, model::TCallType::GeneratedMesh);
  // Three load components per node of FSLOA1C: node 11 gets zeros, node 12 gets (1, 0, 0) and node
  // 13 gets (0, 0, 5e-6). A load whose values are all practically zero is disabled.
  ASSERT_TRUE(LoadMesh({1}, 1, {{"FSLOA1C", TInts{11, 12, 13}}, {"FSLOAD1", TDoubles{0, 0, 0, 1, 0, 0, 0, 0, 5e-6}}}))
      << FErrors;
  EXPECT_TRUE(FModel->GetStructureExists(model::fsPointLoad));
  const auto loads = StructuresOf<model::TStructure>(model::fsPointLoad);
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_FALSE(loads[0]->Enabled());
  EXPECT_TRUE(loads[1]->Enabled());
  EXPECT_FALSE(loads[2]->Enabled()) << "5e-6 is below the threshold";
  ASSERT_EQ(loads[1]->Forces().Count(), 1);
  EXPECT_EQ(loads[1]->Forces()[0].NodeID(), 12);
  EXPECT_EQ(loads[1]->Forces()[0].GetResultVector(model::TStructureForces::rtvLoad).X, 1);

  Prepare(1, model::TCallType::GeneratedMesh);
  // Two loads need six values, but three are written.
  EXPECT_FALSE(LoadMesh({1}, 1, {{"FSLOA1C", TInts{11, 12}}, {"FSLOAD1", TDoubles{0, 0, 0}}}));
  EXPECT_EQ(FErrors, "The number of loads differs from the number of expected loads.\r\n");

  // Other calls neither read the values nor change the enabled state.
  Prepare(1);
  ASSERT_TRUE(LoadMesh({1}, 1, {{"FSLOA1C", TInts{11}}, {"FSLOAD1", TDoubles{0, 0, 0}}})) << FErrors;
  const auto kept = StructuresOf<model::TStructure>(model::fsPointLoad);
  ASSERT_EQ(kept.size(), 1u);
  // The same zeros would disable the load of a generated mesh; here it stays enabled and has no
  // forces.
  EXPECT_TRUE(kept[0]->Enabled());
  EXPECT_EQ(kept[0]->Forces().Count(), 0);
  EXPECT_FALSE(FModel->GetStructureExists(model::fsLineLoad));
}

TEST_F(LoaderZms, BeamAxesFromTheSecondGroupOfLocaxpnUnlessLocalcbIsWritten) {
  // Per element three groups of nine; only the second is an axis system.
  TDoubles groups(27, 7.0);
  // Three axes of three components each, so the second axis is the middle triple, (-1, 0, 0). The
  // 7s around this group would show up in the axis if another group were read.
  const TDoubles second = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::copy(second.begin(), second.end(), groups.begin() + 9);
  const TDoubles own = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  struct TCase {
    const char* What;
    std::vector<TBlockContent> Blocks;
    geometry::TVrkPointRec Axis2;
  };
  // Both blocks are valid in the second case, and the differing middle triples, (-1, 0, 0) and (0,
  // 0, 1), tell which one was used.
  const std::vector<TCase> cases = {
      {"LOCAXPN", {{"LOCAXPN", groups}}, {-1, 0, 0}},
      {"LOCALCB wins", {{"LOCAXPN", groups}, {"LOCALCB", own}}, {0, 0, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Prepare(1);
    // One beam element on nodes 11 to 13; the value in FSBEAMN comes back as its chain number, 4.
    std::vector<TBlockContent> blocks = {{"FSBEAMC", TInts{-1, 11, 12, 13}}, {"FSBEAMN", TInts{4}}};
    blocks.insert(blocks.end(), c.Blocks.begin(), c.Blocks.end());
    ASSERT_TRUE(LoadMesh({1}, 1, blocks)) << FErrors;
    ASSERT_TRUE(FModel->StructureBuilder().BuildBeams());
    const auto beams = StructuresOf<model::TStructure>(model::fsBeam);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->ChainNo(), 4);
    const geometry::TVrkPointRec axis2 = beams[0]->LocalCoords().Axis2;
    EXPECT_NEAR(axis2.X, c.Axis2.X, 1e-12);
    EXPECT_NEAR(axis2.Y, c.Axis2.Y, 1e-12);
    EXPECT_NEAR(axis2.Z, c.Axis2.Z, 1e-12);
  }
}

}  // namespace
}  // namespace vrk::results
