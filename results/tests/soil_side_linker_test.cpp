/*
 * Checks TSoilSideLinker, which finds the soil elements sharing a side and ties structures to the
 * soil lying on the same nodes. Helpers build a small or large mesh, sort its elements into
 * clusters, run Build and read the outcome back from the elements (neighbours) and from the
 * TSoilStructureLink (structures and water loads). Neighbours are compared with an independent
 * Python search, with a second mesh linked along another path, or with hand-placed triangles.
 * Build(false) makes a full build; Build(true) is an update that links water loads again after
 * soil has been switched off. Structures are placed by node key alone, so a test can put one on a
 * chosen side or on no side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/soil_side_linker.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/tetra_box_model.h"

namespace vrk::results {
namespace {

using TLinkKey = TSoilSideLinker::TLinkKey;

// Asks the element for the local indices of the side's nodes and turns them into node IDs. The key
// is returned as GetNodeIds filled it; Normalise is not called here, so a comparison of two such
// keys also compares the order of their nodes.
TLinkKey SideKeyOf(const model::TSoilElem& element, model::TModelComponentType side) {
  std::vector<int> indices;
  element.GetLinkSideNodeIndices(side, indices);
  TLinkKey key;
  element.GetNodeIds(indices, key.N1, key.N2, key.N3, key.N4);
  return key;
}

// A structure lying on the given nodes.
class TKeyedStructure : public model::TStructurePointLoad {
 public:
  // The type is set per object because the same class stands for plates of different kinds:
  // fsPlate on tetrahedron faces, fsPlate2D on triangle edges.
  TKeyedStructure(std::int32_t id, model::TStructureType type, TLinkKey key) : TStructurePointLoad(id), FKey(key) {
    SetStructureType(type);
  }
  // Answers from the stored key instead of from nodes of a mesh, so a key that exists on no soil
  // side, such as {777, 0, 0, 0}, can be tried too.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override {
    n1 = FKey.N1, n2 = FKey.N2, n3 = FKey.N3, n4 = FKey.N4;
  }

 private:
  TLinkKey FKey;
};

// A water load placed by key in the same way. It needs a class of its own because the link returns
// water loads by soil side through GetLinkedWaterLoad, apart from the other structures.
class TKeyedWaterLoad : public model::TStructureWDistLoad2d {
 public:
  TKeyedWaterLoad(std::int32_t id, TLinkKey key) : TStructureWDistLoad2d(id, 3), FKey(key) {}
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override {
    n1 = FKey.N1, n2 = FKey.N2, n3 = FKey.N3, n4 = FKey.N4;
  }

 private:
  TLinkKey FKey;
};

// An interface has two faces with a key each: GetLinkNodes gives the face on the soil,
// GetWallLinkNodes the opposite one. The opposite key may be another soil side or the face of a
// plate, and the tests use both.
class TKeyedInterface : public model::TStructureWallInterface6 {
 public:
  TKeyedInterface(std::int32_t id, TLinkKey soilKey, TLinkKey wallKey)
      : TStructureWallInterface6(id), FSoilKey(soilKey), FWallKey(wallKey) {}
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override {
    n1 = FSoilKey.N1, n2 = FSoilKey.N2, n3 = FSoilKey.N3, n4 = FSoilKey.N4;
  }
  void GetWallLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override {
    n1 = FWallKey.N1, n2 = FWallKey.N2, n3 = FWallKey.N3, n4 = FWallKey.N4;
  }

 private:
  TLinkKey FSoilKey, FWallKey;
};

// Clusters of the data model's kind over the mesh's elements, one per
// cluster the mesh assigned.
model::TClusterList ClustersOf(model::TSoilElemList& elements) {
  // The first element of a cluster creates its replacement and later ones find it in the map, so
  // the new clusters stand in the order in which the mesh's elements first name them. The elements
  // are changed as well: they point to the new clusters afterwards, so the returned list has to
  // stay alive while their clusters are used.
  model::TClusterList clusters;
  std::map<const model::TCluster*, model::TCluster*> byOld;
  for (model::TSoilElem* element : elements) {
    // A reference into the map: a new entry starts as null, and the assignment below fills the
    // entry itself, so that the next element of the same cluster finds it.
    auto& cluster = byOld[element->Cluster()];
    if (!cluster) {
      cluster = &clusters.Add(std::make_unique<model::TCluster>(clusters.Count() + 1, nullptr));
      // Count() has grown by one since the constructor call above, so both give the same number:
      // the first cluster is made with 0 + 1 and gets the ID 1.
      cluster->SetID(clusters.Count());
    }
    element->SetCluster(cluster);
    cluster->SoilElemList().Add(element);
  }
  return clusters;
}

// Collects neighbours as pairs of zero-based element indices with the smaller one first. Elements
// 3 and 5 are met from both sides, as (3, 5) and as (5, 3), and end as the single entry (3, 5).
std::set<std::pair<int, int>> AdjacentPairs(const model::TSoilElemList& elements) {
  std::set<std::pair<int, int>> pairs;
  for (const model::TSoilElem* element : elements)
    for (int code = 0; code < 40; ++code) {
      // The codes 0 to 39 are tried in turn and those the element type does not support are
      // skipped, so the same loop serves triangles and tetrahedra.
      const auto side = static_cast<model::TModelComponentType>(code);
      if (!element->SupportedSideTypes().Contains(side)) continue;
      if (const model::TSoilElem* other = element->GetAdjacentElement(side)) {
        const int a = element->GlobalID().AsZeroBasedIndex(), b = other->GlobalID().AsZeroBasedIndex();
        pairs.emplace(std::min(a, b), std::max(a, b));
        // Adjacency is mutual.
        EXPECT_GT(other->IsAdjacentSoil(element), 0);
      }
    }
  return pairs;
}

// Links the mesh, then has Python find the same pairs from the corner nodes alone. The script
// numbers elements by their position in the list while AdjacentPairs uses their global IDs, so the
// two agree only for a mesh whose IDs follow the list order.
void ExpectAdjacencyMatchesPython(testing::TTestMesh& mesh) {
  model::TClusterList clusters = ClustersOf(mesh.Elements);
  model::TStructureList structures;
  model::TSoilStructureLink link;
  TSoilSideLinker linker(clusters, mesh.Elements, structures, link);
  linker.Build(false);
  EXPECT_EQ(linker.SurplusSideCount(), 0);

  std::ostringstream script;
  script << "import itertools\nconn = [";
  for (const model::TSoilElem* element : mesh.Elements) {
    script << '[';
    // Only corner nodes are written. The script takes all but one node of an element as a side,
    // which gives 3 edges for 3 corners and 4 faces for 4 corners; further nodes on the edges
    // would yield combinations that are no sides.
    for (const model::TNode* node : element->CreateCornerNodeList()) script << node->ID() << ',';
    script << "],";
  }
  // Sorting the corners makes a side the same dictionary key from both elements. Sides found once
  // lie on the outside and are left out; those found twice are printed as a pair of element
  // positions.
  script << "]\nfaces = {}\n"
            "for e, c in enumerate(conn):\n"
            "    for f in itertools.combinations(sorted(c), len(c) - 1):\n"
            "        faces.setdefault(f, []).append(e)\n"
            "for v in sorted(tuple(v) for v in faces.values() if len(v) == 2):\n"
            "    print(v[0], v[1])\n";
  const auto values = test_support::RunNumpy(script.str());
  // Without Python the comparison is left out, and only the check for surplus sides above has been
  // made.
  if (!VRK_AVAILABLE(values.has_value(), "python3 with numpy")) return;
  std::set<std::pair<int, int>> expected;
  // The values come as one flat list, two for each pair: 0 1 0 7 stands for (0, 1) and (0, 7).
  for (std::size_t i = 0; i + 1 < values->size(); i += 2)
    expected.emplace(static_cast<int>((*values)[i]), static_cast<int>((*values)[i + 1]));
  // Guards against an empty result on both sides, which would compare as equal.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(AdjacentPairs(mesh.Elements), expected);
}

TEST(SoilSideLinkerTest, TriangleAdjacencyEqualsSharedEdgesFoundByPython) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 5, 4, 1.0);
  ExpectAdjacencyMatchesPython(mesh);
}

TEST(SoilSideLinkerTest, TetrahedronAdjacencyEqualsSharedFacesFoundByPython) {
  testing::TTestMesh mesh;
  mesh.BuildTetrahedra(3, 2, 2, 1.0);
  ExpectAdjacencyMatchesPython(mesh);
}

TEST(SoilSideLinkerTest, AdjacencyOfAMeshSortedInBucketsEqualsSharedFacesFoundByPython) {
  // 21,504 tetrahedra, 86,016 sides: more than one block of 65,536, so the
  // sides are dealt into buckets by their largest node and sorted on all
  // cores.
  testing::TTestMesh mesh;
  mesh.BuildTetrahedra(16, 16, 14, 1.0);
  // Keeps the test on the path for large meshes: if the mesh were made smaller, this would fail
  // instead of quietly testing the path for a single block.
  ASSERT_GT(mesh.Elements.Count() * 4, 1 << 16);
  ExpectAdjacencyMatchesPython(mesh);
}

// The neighbour pairs of a full build, and its surplus sides.
std::set<std::pair<int, int>> LinkAll(model::TSoilElemList& elements, int& surplus) {
  // The clusters, structures and linker end with this function, but the neighbours are stored on
  // the elements, so a caller can still read them afterwards. The pairs are collected while the
  // clusters still exist.
  model::TClusterList clusters = ClustersOf(elements);
  model::TStructureList structures;
  model::TSoilStructureLink link;
  TSoilSideLinker linker(clusters, elements, structures, link);
  linker.Build(false);
  surplus = linker.SurplusSideCount();
  return AdjacentPairs(elements);
}

TEST(SoilSideLinkerTest, NodeNumbersWithWideGapsLinkAsDenseOnes) {
  // The buckets of a mesh numbered 1, 2, 3, ... are counted into order by
  // their largest node; with gaps of 50,000 between the numbers they are
  // sorted by comparison. Both find the same neighbours.
  testing::TTestMesh dense, sparse;
  dense.BuildTetrahedra(16, 16, 14, 1.0);
  sparse.BuildTetrahedra(16, 16, 14, 1.0);
  ASSERT_GT(dense.Elements.Count() * 4, 1 << 16);
  model::TNodeList spread;
  // Maps the old nodes to their replacements by address. It keeps pointers to nodes while more are
  // added, so it depends on the node list not moving those it already holds.
  std::map<const model::TNode*, model::TNode*> moved;
  for (model::TNode& node : sparse.Nodes) {
    // Bounds the new numbers: 39,999 * 50,000 + 3 = 1,999,950,003 still fits in the 32-bit node
    // numbers of a key, whereas numbers from about 43,000 on would overflow.
    ASSERT_LT(node.ID(), 40000);
    // The new number grows with the old one, so the nodes keep their relative order; only the gaps
    // change. Node 2 becomes 100,003.
    moved[&node] = &spread.AddNode(node.ID() * 50000 + 3, node.Coord().X, node.Coord().Y, node.Coord().Z);
  }
  for (model::TSoilElem* element : sparse.Elements) {
    std::vector<model::TNode*> nodes;
    for (const model::TNode* node : element->Nodes()) nodes.push_back(moved.at(node));
    element->SetNodes(nodes);
  }
  // Starting at -1, a count that was not filled in cannot pass for the expected 0.
  int denseSurplus = -1, sparseSurplus = -1;
  const std::set<std::pair<int, int>> expected = LinkAll(dense.Elements, denseSurplus);
  // The box has 2 * (256 + 224 + 224) = 1,408 cell faces on its surface, of two triangles each. Of
  // the 86,016 sides 2,816 are therefore outside, and the remaining 83,200 make 41,600 pairs.
  EXPECT_GT(expected.size(), 40000u);
  EXPECT_EQ(LinkAll(sparse.Elements, sparseSurplus), expected);
  EXPECT_EQ(denseSurplus, 0);
  EXPECT_EQ(sparseSurplus, 0);
}

TEST(SoilSideLinkerTest, CopiesOfALargeMeshPairInListOrder) {
  // Every element again after the mesh: an inner face then has four sides,
  // of which the originals (first in list order) pair and the copies are
  // surplus; a face on the outside pairs the element with its copy.
  testing::TTestMesh plain, doubled;
  plain.BuildTetrahedra(16, 16, 14, 1.0);
  doubled.BuildTetrahedra(16, 16, 14, 1.0);
  // Read once before the loop, since the list grows with each copy. It is also the distance
  // between an original and its copy: element i is repeated as n + i.
  const int n = doubled.Elements.Count();
  for (int i = 0; i < n; ++i) {
    const model::TSoilElem* original = doubled.Elements.Items(i);
    auto copy = std::make_unique<model::TSoilElem3DTetra>(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(n + i));
    // The copy uses the very nodes of the original, so their four sides have equal keys.
    copy->SetNodes(original->Nodes());
    copy->SetCluster(original->Cluster());
    doubled.Elements.Add(copy.release());
  }
  int plainSurplus = -1, doubledSurplus = -1;
  // The plain mesh has to be linked first: the loop below reads its neighbours to find the outside
  // faces, on which original i pairs with copy n + i. An element with two outside faces adds the
  // same pair twice, and the set keeps it once.
  std::set<std::pair<int, int>> expected = LinkAll(plain.Elements, plainSurplus);
  const std::size_t innerFaces = expected.size();
  for (int i = 0; i < n; ++i) {
    const model::TSoilElem* element = plain.Elements.Items(i);
    for (auto side : {model::esSoil_TSide_1, model::esSoil_TSide_2, model::esSoil_TSide_3, model::esSoil_TSide_4})
      if (element->GetAdjacentElement(side) == nullptr) expected.emplace(i, n + i);
  }
  EXPECT_EQ(LinkAll(doubled.Elements, doubledSurplus), expected);
  // Of the four sides on an inner face two pair and two are left over, which gives 2 * 41,600 =
  // 83,200 here.
  EXPECT_EQ(doubledSurplus, static_cast<int>(2 * innerFaces));
}

// Every element's neighbour by side (as element indices, -1 for none), the
// surplus sides, and the soil each plate of "plates" is linked to, after a
// full build.
struct TLinkResult {
  std::vector<int> Neighbours;
  int Surplus = -1;
  int Unmatched = -1;
  // For each plate, in the order given: index of the first soil element, its side, index of the
  // second, its side. An index of -1 means no soil there.
  std::vector<std::array<int, 4>> PlateSoil;
  // Compares all fields, so two results are equal only if neighbours, counts and the soil of the
  // plates agree in the same order.
  bool operator==(const TLinkResult&) const = default;
};

// Runs a full build with plates on the given keys, numbered from 1, and gathers all that can
// differ between two ways of linking. It reads the four sides of a tetrahedron, so the neighbours
// of element i start at entry 4 * i.
TLinkResult LinkWithPlates(model::TSoilElemList& elements, const std::vector<TLinkKey>& plates) {
  model::TClusterList clusters = ClustersOf(elements);
  model::TStructureList structures;
  model::TSoilStructureLink link;
  // Keeps the pointers that Add returns, because the link is asked by structure and the
  // unique_ptrs have been handed to the list.
  std::vector<const model::TStructure*> placed;
  for (std::size_t p = 0; p < plates.size(); ++p)
    placed.push_back(
        structures.Add(std::make_unique<TKeyedStructure>(static_cast<std::int32_t>(p + 1), model::fsPlate, plates[p])));
  TSoilSideLinker linker(clusters, elements, structures, link);
  linker.Build(false);
  TLinkResult result;
  result.Surplus = linker.SurplusSideCount();
  result.Unmatched = linker.UnmatchedStructureCount();
  for (const model::TSoilElem* element : elements)
    for (auto side : {model::esSoil_TSide_1, model::esSoil_TSide_2, model::esSoil_TSide_3, model::esSoil_TSide_4}) {
      const model::TSoilElem* other = element->GetAdjacentElement(side);
      result.Neighbours.push_back(other ? other->GlobalID().AsZeroBasedIndex() : -1);
    }
  for (const model::TStructure* plate : placed) {
    model::TSoilElem* soil1 = nullptr;
    model::TSoilElem* soil2 = nullptr;
    int side1 = 0, side2 = 0;
    link.GetLinkedSoil(plate, soil1, soil2, side1, side2);
    result.PlateSoil.push_back({soil1 ? soil1->GlobalID().AsZeroBasedIndex() : -1, side1,
                                soil2 ? soil2->GlobalID().AsZeroBasedIndex() : -1, side2});
  }
  return result;
}

// The node IDs of every element in rows, as the first step's activity
// reader keeps them.
void KeepNodeRows(model::TSoilElemList& elements) {
  // The width is taken from the first element, so the list must not be empty and its elements must
  // all have that many nodes.
  const std::size_t width = elements.Items(0)->Nodes().size();
  model::TSoilElemList::TNodeIDRows rows(static_cast<std::size_t>(elements.Count()) * width);
  for (int i = 0; i < elements.Count(); ++i) {
    const model::TSoilElemNodes nodes = elements.Items(i)->Nodes();
    // Rows follow each other without gaps: with a width of 10, node 1 of element 7 would stand at
    // 7 * 10 + 1 = 71.
    for (std::size_t j = 0; j < width; ++j) rows[static_cast<std::size_t>(i) * width + j] = nodes[j]->ID();
  }
  elements.KeepNodeIDs(std::move(rows), static_cast<int>(width));
  // Makes sure that the list really offers the rows for this width; otherwise the test would
  // compare two builds from the elements' nodes. A failure leaves only this helper, not the
  // calling test.
  ASSERT_NE(elements.KeptNodeIDs(static_cast<int>(width)), nullptr);
}

TEST(SoilSideLinkerTest, KeptNodeRowsLinkAsTheElementsNodes) {
  // A large mesh with every element again after it (surplus sides and
  // pairs in list order) links the same from the node rows the element
  // list keeps as from the elements' nodes; so does a row whose entry reads
  // as a missing node, for which the element is asked.
  for (const bool missingEntry : {false, true}) {
    SCOPED_TRACE(missingEntry ? "a row entry of a missing node" : "rows as the nodes");
    testing::TTestMesh plain, kept;
    plain.BuildTetrahedra(16, 16, 14, 1.0);
    kept.BuildTetrahedra(16, 16, 14, 1.0);
    for (testing::TTestMesh* mesh : {&plain, &kept}) {
      const int n = mesh->Elements.Count();
      for (int i = 0; i < n; ++i) {
        const model::TSoilElem* original = mesh->Elements.Items(i);
        auto copy =
            std::make_unique<model::TSoilElem3DTetra>(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(n + i));
        copy->SetNodes(original->Nodes());
        copy->SetCluster(original->Cluster());
        mesh->Elements.Add(copy.release());
      }
    }
    ASSERT_GT(kept.Elements.Count() * 4, 1 << 16);
    // Done after the copies are added, so that the rows cover all 2n elements. The plain mesh gets
    // none and serves as the reference.
    KeepNodeRows(kept.Elements);
    if (missingEntry) {
      const std::size_t width = kept.Elements.Items(0)->Nodes().size();
      // This copies the kept rows, changes one entry and hands them back. The nodes of element 7
      // themselves stay as they were, so the expected result is the same as without the change.
      auto rows = *kept.Elements.KeptNodeIDs(static_cast<int>(width));
      rows[7 * width + 1] = -1;
      kept.Elements.KeepNodeIDs(std::move(rows), static_cast<int>(width));
    }
    // Plates on an inner face, an outer face and no face.
    const std::vector<TLinkKey> plates = {SideKeyOf(*plain.Elements.Items(7), model::esSoil_TSide_1),
                                          SideKeyOf(*plain.Elements.Items(0), model::esSoil_TSide_2),
                                          SideKeyOf(*plain.Elements.Items(0), model::esSoil_TSide_3),
                                          TLinkKey{1, 1, 1, 1}};
    const TLinkResult expected = LinkWithPlates(plain.Elements, plates);
    EXPECT_GT(expected.Surplus, 40000);
    // Only the plate on {1, 1, 1, 1} finds no side.
    EXPECT_EQ(expected.Unmatched, 1);
    EXPECT_EQ(LinkWithPlates(kept.Elements, plates), expected);
  }
}

TEST(SoilSideLinkerTest, KeysIgnoreTheOrderOfTheNodes) {
  // The expected order is descending, which puts the 0 of an unused node last: {0, 3, 2, 1}
  // becomes {3, 2, 1, 0}.
  const int orders[][4] = {{1, 2, 3, 0}, {3, 1, 2, 0}, {0, 3, 2, 1}, {2, 0, 3, 1}};
  for (const auto& o : orders) {
    TLinkKey key{o[0], o[1], o[2], o[3]};
    key.Normalise();
    EXPECT_EQ(key, (TLinkKey{3, 2, 1, 0}));
  }
}

// Two clusters side by side, two triangles each. In the conforming mesh the
// clusters share the nodes of the middle edge; in the doubled one each has
// nodes of its own there, as where an interface lies between them.
struct TTwoClusterMesh {
  testing::TTestMesh Mesh;
  model::TClusterList Clusters;
  model::TStructureList Structures;
  model::TSoilStructureLink Link;
  model::TSoilElem* Left = nullptr;   // the left cluster's triangle on the middle edge
  model::TSoilElem* Right = nullptr;  // the right cluster's triangle on the middle edge
  // Side 2 runs from an element's second corner to its third, side 3 from the third back to the
  // first. With {a, b, c} and {b2, f, c2} both are the middle edge.
  model::TModelComponentType LeftSide = model::esSoil_TSide_2, RightSide = model::esSoil_TSide_3;

  explicit TTwoClusterMesh(bool doubled) {
    const int a = Mesh.AddCorner({0, 0, 0}), b = Mesh.AddCorner({1, 0, 0});
    const int c = Mesh.AddCorner({1, 1, 0}), d = Mesh.AddCorner({0, 1, 0});
    // The doubled corners have the same coordinates but node numbers of their own, so the two
    // middle sides get different keys and do not pair by themselves.
    const int b2 = doubled ? Mesh.AddCorner({1, 0, 0}) : b, c2 = doubled ? Mesh.AddCorner({1, 1, 0}) : c;
    const int e = Mesh.AddCorner({2, 0, 0}), f = Mesh.AddCorner({2, 1, 0});
    Left = &Mesh.AddElement(6, {a, b, c}, 1);  // side 2 between b and c
    Mesh.AddElement(6, {a, c, d}, 1);
    Mesh.AddElement(6, {b2, e, f}, 2);
    Right = &Mesh.AddElement(6, {b2, f, c2}, 2);  // side 3 between c2 and b2
    // Comes last because it goes through the finished elements. The left cluster is met first, so
    // Items(1) is the right one, which the tests excavate.
    Clusters = ClustersOf(Mesh.Elements);
  }
  // Makes a new linker for each call over the same elements, structures and link. An update can
  // therefore rely only on what an earlier build left in those, not on state of the linker. The
  // returned reference ends with the next call.
  TSoilSideLinker& Build(bool onlyUpdate) {
    FLinker = std::make_unique<TSoilSideLinker>(Clusters, Mesh.Elements, Structures, Link);
    FLinker->Build(onlyUpdate);
    return *FLinker;
  }

 private:
  std::unique_ptr<TSoilSideLinker> FLinker;
};

TEST(SoilSideLinkerTest, WaterLoadsFollowTheActiveSoil) {
  TTwoClusterMesh m(false);
  const TLinkKey middle = SideKeyOf(*m.Left, m.LeftSide);
  // The loads are found by node key, so both triangles must give the same key for the middle edge
  // before one load can serve them both.
  ASSERT_EQ(middle, SideKeyOf(*m.Right, m.RightSide));
  model::TSoilElem* boundary = m.Left;
  const auto boundarySide = model::esSoil_TSide_1;  // between a and b
  auto* inner = m.Structures.Add(std::make_unique<TKeyedWaterLoad>(1, middle));
  auto* outer = m.Structures.Add(std::make_unique<TKeyedWaterLoad>(2, SideKeyOf(*boundary, boundarySide)));
  m.Build(false);
  EXPECT_EQ(m.Left->GetAdjacentElement(m.LeftSide), m.Right);
  EXPECT_EQ(boundary->GetAdjacentElement(boundarySide), nullptr);
  EXPECT_EQ(m.Link.GetLinkedWaterLoad(m.Left, m.LeftSide), inner);
  EXPECT_EQ(m.Link.GetLinkedWaterLoad(m.Right, m.RightSide), inner);
  EXPECT_EQ(m.Link.GetLinkedWaterLoad(boundary, boundarySide), outer);

  // The right cluster is excavated: the middle edge becomes a free side of
  // the left cluster and carries the water load alone.
  for (model::TSoilElem* element : m.Clusters.Items(1).SoilElemList()) element->SetIsActive(false);
  TSoilSideLinker& linker = m.Build(true);
  EXPECT_EQ(m.Link.GetLinkedWaterLoad(m.Left, m.LeftSide), inner);
  // The load was linked to this side by the full build, so the update must also remove links, not
  // just add new ones.
  EXPECT_EQ(m.Link.GetLinkedWaterLoad(m.Right, m.RightSide), nullptr);
  model::TSoilElem *soil1 = nullptr, *soil2 = nullptr;
  int side1 = 0, side2 = 0;
  m.Link.GetLinkedSoil(inner, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, m.Left);
  EXPECT_EQ(soil2, nullptr);
  // Water loads on excavated soil are expected after an update.
  EXPECT_EQ(linker.UnmatchedStructureCount(), 0);
}

// The right cluster is switched off, yet with no water load present the update must leave both the
// neighbours and the soil of the plate as they were.
TEST(SoilSideLinkerTest, AnUpdateWithoutWaterLoadsKeepsTheLinksOfTheFullBuild) {
  TTwoClusterMesh m(false);
  const TLinkKey middle = SideKeyOf(*m.Left, m.LeftSide);
  auto* plate = m.Structures.Add(std::make_unique<TKeyedStructure>(1, model::fsPlate2D, middle));
  m.Build(false);
  model::TSoilElem *soil1 = nullptr, *soil2 = nullptr;
  int side1 = 0, side2 = 0;
  m.Link.GetLinkedSoil(plate, soil1, soil2, side1, side2);
  // Compared as a set, since it does not matter which of the two is named first. After the update
  // the order is compared as well, because nothing should have been linked anew.
  ASSERT_EQ(std::set<model::TSoilElem*>({soil1, soil2}), std::set<model::TSoilElem*>({m.Left, m.Right}));
  for (model::TSoilElem* element : m.Clusters.Items(1).SoilElemList()) element->SetIsActive(false);
  m.Build(true);
  EXPECT_EQ(m.Left->GetAdjacentElement(m.LeftSide), m.Right);
  model::TSoilElem *after1 = nullptr, *after2 = nullptr;
  m.Link.GetLinkedSoil(plate, after1, after2, side1, side2);
  EXPECT_EQ(after1, soil1);
  EXPECT_EQ(after2, soil2);
  EXPECT_EQ(m.Link.GetLinkedWaterLoad(m.Left, m.LeftSide), nullptr);
}

TEST(SoilSideLinkerTest, AnUpdateOfALargeMeshLinksTheWaterLoadsOfItsFreeSidesInEveryBlock) {
  // 8,640 tetrahedra: an update searches the free sides on all cores, in
  // blocks of 4,096 elements.
  TDataModel model(nullptr, nullptr);
  // No full build is run in this test: the box must come with its neighbours already linked,
  // because freeSide reads them before the linker exists.
  testing::BuildTetraBox(model, 12, 12, 10, {1, 1, 1});
  model::TSoilElemList& elements = model.SoilElementList();
  ASSERT_GT(elements.Count(), 2 * 4096);
  const auto sidesOf = [](const model::TSoilElem& element) {
    std::vector<model::TModelComponentType> sides;
    for (int code = 0; code < 40; ++code)
      if (element.SupportedSideTypes().Contains(static_cast<model::TModelComponentType>(code)))
        sides.push_back(static_cast<model::TModelComponentType>(code));
    return sides;
  };
  // Gives the first side, in the order of the codes, without a neighbour, or esNone for an element
  // enclosed on all sides. It goes by neighbours alone and does not ask whether they are active.
  const auto freeSide = [&](model::TSoilElem& element) {
    for (const model::TModelComponentType side : sidesOf(element))
      if (element.GetAdjacentElement(side) == nullptr) return side;
    return model::esNone;
  };
  // The free sides of the first and the last element on the box's surface.
  model::TSoilElem* first = nullptr;
  model::TSoilElem* last = nullptr;
  for (model::TSoilElem* element : elements)
    if (freeSide(*element) != model::esNone) {
      if (first == nullptr) first = element;
      last = element;
    }
  // The blocks hold elements 0 to 4,095, 4,096 to 8,191 and 8,192 to 8,639, so an index of 8,192
  // or more puts the last element in the third block.
  ASSERT_TRUE(first != nullptr && last->GlobalID().AsZeroBasedIndex() >= 2 * 4096);
  // An element of the middle block is excavated: its neighbours' sides
  // towards it turn free, its own sides stay unlinked.
  model::TSoilElem* excavated = elements.Items(4096 + 2000);
  ASSERT_EQ(freeSide(*excavated), model::esNone);
  const model::TModelComponentType innerSide = sidesOf(*excavated).front();
  model::TSoilElem* neighbour = excavated->GetAdjacentElement(innerSide);
  excavated->SetIsActive(false);
  // The shared face has its own side number in each element, so the neighbour's sides are searched
  // for the one that leads back.
  model::TModelComponentType towardsExcavated = model::esNone;
  for (const model::TModelComponentType side : sidesOf(*neighbour))
    if (neighbour->GetAdjacentElement(side) == excavated) towardsExcavated = side;
  // An inner side keeps no water load.
  model::TSoilElem* inner = elements.Items(100);
  ASSERT_EQ(freeSide(*inner), model::esNone);
  const model::TModelComponentType innerOfInner = sidesOf(*inner).front();

  model::TStructureList& structures = model.StructureList();
  auto* onFirst = structures.Add(std::make_unique<TKeyedWaterLoad>(1, SideKeyOf(*first, freeSide(*first))));
  auto* onLast = structures.Add(std::make_unique<TKeyedWaterLoad>(2, SideKeyOf(*last, freeSide(*last))));
  auto* onOpened = structures.Add(std::make_unique<TKeyedWaterLoad>(3, SideKeyOf(*neighbour, towardsExcavated)));
  auto* onInner = structures.Add(std::make_unique<TKeyedWaterLoad>(4, SideKeyOf(*inner, innerOfInner)));
  model::TSoilStructureLink& link = model.SoilStructureLink();
  TSoilSideLinker linker(model.Clusters(), elements, structures, link);
  linker.Build(true);
  EXPECT_EQ(link.GetLinkedWaterLoad(first, freeSide(*first)), onFirst);
  EXPECT_EQ(link.GetLinkedWaterLoad(last, freeSide(*last)), onLast);
  EXPECT_EQ(link.GetLinkedWaterLoad(neighbour, towardsExcavated), onOpened);
  // This side has the same nodes as the load on the neighbour's opened side, yet stays without it
  // because its element is inactive.
  EXPECT_EQ(link.GetLinkedWaterLoad(excavated, innerSide), nullptr);
  EXPECT_EQ(link.GetLinkedWaterLoad(inner, innerOfInner), nullptr);
  model::TSoilElem *soil1 = nullptr, *soil2 = nullptr;
  int side1 = 0, side2 = 0;
  link.GetLinkedSoil(onInner, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, nullptr);
  link.GetLinkedSoil(onOpened, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, neighbour);
  EXPECT_EQ(soil2, nullptr);
  EXPECT_EQ(linker.SurplusSideCount(), 0);
}

TEST(SoilSideLinkerTest, InterfaceIsLinkedToTheSoilOnBothFaces) {
  TTwoClusterMesh m(true);
  auto* interface = static_cast<model::TStructureInterface*>(m.Structures.Add(
      std::make_unique<TKeyedInterface>(1, SideKeyOf(*m.Left, m.LeftSide), SideKeyOf(*m.Right, m.RightSide))));
  m.Build(false);
  EXPECT_EQ(interface->SoilElem(), m.Left);
  EXPECT_EQ(interface->SoilSide(), m.LeftSide);
  model::TSoilElem *soil1 = nullptr, *soil2 = nullptr;
  int side1 = 0, side2 = 0;
  m.Link.GetLinkedSoil(interface, soil1, soil2, side1, side2);
  EXPECT_EQ(std::set<model::TSoilElem*>({soil1, soil2}), std::set<model::TSoilElem*>({m.Left, m.Right}));
}

TEST(SoilSideLinkerTest, InterfacesOnBothFacesOfAPlate) {
  TTwoClusterMesh m(true);
  const TLinkKey plateFace{9001, 0, 0, 0};  // the plate's own nodes, on no soil side
  // Both interfaces carry the plate's key on their wall face. By its own soil key an interface
  // reaches one element only, and the plate reaches none; the second soil has to be found across
  // the shared plate face.
  auto* left = m.Structures.Add(std::make_unique<TKeyedInterface>(1, SideKeyOf(*m.Left, m.LeftSide), plateFace));
  auto* right = m.Structures.Add(std::make_unique<TKeyedInterface>(2, SideKeyOf(*m.Right, m.RightSide), plateFace));
  auto* plate = m.Structures.Add(std::make_unique<TKeyedStructure>(3, model::fsPlate2D, plateFace));
  TSoilSideLinker& linker = m.Build(false);
  EXPECT_EQ(linker.UnmatchedStructureCount(), 0);
  const std::set<model::TSoilElem*> both{m.Left, m.Right};
  for (const model::TStructure* structure : {left, right, plate}) {
    model::TSoilElem *soil1 = nullptr, *soil2 = nullptr;
    int side1 = 0, side2 = 0;
    m.Link.GetLinkedSoil(structure, soil1, soil2, side1, side2);
    EXPECT_EQ(std::set<model::TSoilElem*>({soil1, soil2}), both) << "structure " << structure->ID();
  }
}

TEST(SoilSideLinkerTest, FaultyMeshesAreSkippedAndCounted) {
  testing::TTestMesh mesh;
  const int a = mesh.AddCorner({0, 0, 0}), b = mesh.AddCorner({1, 0, 0});
  const int c1 = mesh.AddCorner({0.5, 1, 0}), c2 = mesh.AddCorner({0.5, -1, 0}), c3 = mesh.AddCorner({0.6, 2, 0});
  // All three triangles use the edge from a to b. The first two in list order pair, and the third
  // is left with a surplus side and no neighbour there.
  model::TSoilElem& t1 = mesh.AddElement(6, {a, b, c1}, 1);
  model::TSoilElem& t2 = mesh.AddElement(6, {b, a, c2}, 1);
  model::TSoilElem& t3 = mesh.AddElement(6, {a, b, c3}, 1);
  model::TClusterList clusters = ClustersOf(mesh.Elements);
  model::TStructureList structures;
  model::TSoilStructureLink link;
  auto* stray = structures.Add(std::make_unique<TKeyedStructure>(1, model::fsPlate2D, TLinkKey{777, 0, 0, 0}));
  structures.Add(std::make_unique<TKeyedInterface>(2, TLinkKey{778, 0, 0, 0}, TLinkKey{779, 0, 0, 0}));
  TSoilSideLinker linker(clusters, mesh.Elements, structures, link);
  linker.Build(false);
  EXPECT_EQ(linker.SurplusSideCount(), 1);
  // The stray plate counts once, and so does the interface, although neither of its two keys is on
  // a soil side.
  EXPECT_EQ(linker.UnmatchedStructureCount(), 2);
  EXPECT_EQ(t1.IsAdjacentSoil(&t2) > 0, true);
  EXPECT_EQ(t3.IsAdjacentSoil(&t1), 0);
  model::TSoilElem* soil = nullptr;
  int side = 0;
  link.GetLinkedSoil(stray, soil, side);
  EXPECT_EQ(soil, nullptr);
}

TEST(SoilSideLinkerTest, EmptyMeshBuildsNothing) {
  model::TSoilElemList elements(true);
  model::TClusterList clusters;
  model::TStructureList structures;
  model::TSoilStructureLink link;
  TSoilSideLinker linker(clusters, elements, structures, link);
  linker.Build(false);
  // An update must also cope with an empty mesh, where the full build before it left nothing to
  // work from.
  linker.Build(true);
  EXPECT_EQ(linker.SurplusSideCount(), 0);
}

}  // namespace
}  // namespace vrk::results
