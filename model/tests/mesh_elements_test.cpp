/*
 * Exercises soil elements, the lists that hold them, clusters, material sets and the stress point
 * table, using a small triangle class and fakes for the mesh and the materials. Elements refer to
 * nodes, to a cluster and to a stress point list, and much of what they answer is passed on from
 * these. An owning element list also binds its elements at a reset: it then holds their activity,
 * clusters, determinants and IDs in arrays of its own. Many tests here check when those arrays
 * must be dropped, since a stale one would give wrong answers without an error. Several tests
 * carry state from one case to the next, so the order of their rows matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/mesh/cluster.h"
#include "model/mesh/mesh_interface.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/soil_stress_point_table.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

// The material layer sits above this library; the tests stand in for it.
namespace vrk::materials {
class TVrkMaterial {
 public:
  explicit TVrkMaterial(std::int32_t color) : Color(color) {}
  std::int32_t Color;
};
// From records which material the settings were read from, so a test can tell that a cluster asked
// for the right one, or for none.
struct TMaterialProperties {
  const TVrkMaterial* From = nullptr;
};
}  // namespace vrk::materials

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

// A 6-node triangle of the tests' own: three stress points, sides 9 to 11.
class TTestTriangle : public TSoilElem {
 public:
  TTestTriangle(std::int32_t id) : TSoilElem(TGlobalID::CreateFromOneBasedIndex(id), 6) {}
  // A side that was not set is looked up with find and gives null, so asking does not create an
  // entry in the map.
  TSoilElem* GetAdjacentElement(TModelComponentType side) const override {
    const auto found = FAdjacent.find(side);
    return found == FAdjacent.end() ? nullptr : found->second;
  }
  // Only this element's side is written. The neighbour does not learn of it, so a two-way link
  // needs a call on each element.
  void SetAdjacentElement(TModelComponentType side, TSoilElem* element) override { FAdjacent[side] = element; }
  int NrStressPoints() const override { return 3; }
  int NrSides() const override { return 3; }
  const TShapeData& ShapeData() const override {
    static const TShapeData2DDeformed6Nodes shape;
    return shape;
  }
  std::vector<TNode*> CreateCornerNodeList() const override { return {Nodes()[0], Nodes()[1], Nodes()[2]}; }
  TSoilElemType SoilElemType() const override { return set2DTriangle6Nodes; }
  // The base call binds the element to the list and must come first, because AddStressPoint throws
  // on an unbound element. Point IDs follow from the element's ID: element 3 has index 2, so its
  // points get 2 * 3 + 1 = 7, then 8 and 9. The local number i doubles as the x coordinate, which
  // gives the scaling test something to measure.
  void CreateStressPoints(TStressPointList& list) override {
    TSoilElem::CreateStressPoints(list);
    const std::int32_t first = GlobalID().AsZeroBasedIndex() * NrStressPoints();
    for (int i = 0; i < NrStressPoints(); ++i) AddStressPoint(first + i + 1, i, 0, 0);
  }
  TModelComponentSet SupportedSideTypes() const override { return {esSoil_TSide_1, esSoil_TSide_2, esSoil_TSide_3}; }
  void TestFilter() override {}
  const TVrkShapeFunctions& GetShapeFunctions() const override { return TVrkShapeFunctions::Of(set2DTriangle6Nodes); }

 private:
  std::map<int, TSoilElem*> FAdjacent;
};

// An element kind that overrides only what it must.
class TBareElement : public TTestTriangle {
 public:
  using TTestTriangle::TTestTriangle;
  // Goes back past the triangle to the base version, which throws "Unimplemented". The geometry
  // test uses this to see how an element kind without corners fails.
  std::vector<TNode*> CreateCornerNodeList() const override { return TSoilElem::CreateCornerNodeList(); }
};

// Every call returns Code, so setting it to a non-zero value makes the whole mesh fail. Count
// feeds only the material points of an element; the element and cluster counts stay 0.
class TFakeMesh : public IMesh {
 public:
  std::uint64_t Count = 0;
  std::int32_t Code = 0;
  // Starts at a value no test expects, so a call that never reached the mesh is told apart from
  // one that asked for element 0.
  std::uint64_t AskedElement = 99;
  std::int32_t GetElementCount(std::uint64_t& count) override {
    count = 0;
    return Code;
  }
  std::int32_t GetElementMaterialPointCount(std::uint64_t elementIndex, std::uint64_t& count) override {
    AskedElement = elementIndex;
    count = Count;
    return Code;
  }
  std::int32_t GetElementMaterialPointID(std::uint64_t elementIndex, std::uint64_t localIndex,
                                         std::uint64_t& id) override {
    // Packs both arguments into the answer: element index 4 and local index 3 give 4003, so
    // swapped or shifted arguments show up in the result.
    id = elementIndex * 1000 + localIndex;
    return Code;
  }
  std::int32_t GetClusterMaterialPointCount(std::uint64_t, std::uint64_t& count) override {
    count = 0;
    return Code;
  }
  std::int32_t GetClusterIndex(const std::string&, std::int32_t& index) override {
    index = -1;
    return Code;
  }
};

// Material numbers count from 1, so number 2 is the second entry with colour 22, and a number
// outside 1 to 3 gives null. The two counters are mutable because the interface's methods are
// const; tests compare them to prove that look-ups are saved.
class TFakeMaterials : public IClusterMaterials {
 public:
  std::vector<TVrkMaterial> Materials{TVrkMaterial(11), TVrkMaterial(22), TVrkMaterial(33)};
  mutable int Lookups = 0;
  mutable int ColorCalls = 0;
  TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override {
    ++Lookups;
    if (number < 1 || number > static_cast<int>(Materials.size())) return nullptr;
    // The interface hands out a non-const pointer from a const method, hence the cast. Tests
    // compare this address, so Materials must not be resized once a cluster holds a pointer into
    // it.
    return const_cast<TVrkMaterial*>(&Materials[number - 1]);
  }
  std::int32_t GetColor(const TVrkMaterial& material) const override {
    ++ColorCalls;
    return material.Color;
  }
  std::shared_ptr<const TMaterialProperties> ReadSettings(const TVrkMaterial* material) const override {
    auto properties = std::make_shared<TMaterialProperties>();
    properties->From = material;
    return properties;
  }
};

// The elements are declared last and so are destroyed first, before the nodes and stress points
// they point to. The list owns its elements, which is what the true stands for.
struct TMesh {
  TNodeList nodes;
  TStressPointList stressPoints;
  TSoilElemList elements{true};

  // The node IDs must already exist in nodes, as they are looked up here. The element goes into
  // the owning list straight after it is created, so the list is responsible for it if a later
  // step throws.
  TTestTriangle& AddElement(std::int32_t id, const std::array<int, 6>& nodeIds) {
    auto* element = new TTestTriangle(id);
    elements.Add(element);
    std::vector<TNode*> list;
    for (int n : nodeIds) list.push_back(nodes.Get(n));
    element->SetNodes(list);
    element->CreateStressPoints(stressPoints);
    return *element;
  }
};

// Makes twelve nodes on a 4 by 3 grid and three elements over overlapping runs of six node IDs:
// element 2 takes nodes 2 to 7. The triangles have no sensible shape; callers need only the
// numbering, which gives nine stress points.
void FillThree(TMesh& mesh) {
  for (int i = 0; i < 12; ++i) mesh.nodes.Add(i % 4, i / 4, 0);
  for (int id = 1; id <= 3; ++id) mesh.AddElement(id, {id, id + 1, id + 2, id + 3, id + 4, id + 5});
}

TEST(SoilElemTest, GlobalID) {
  using TGlobalID = TSoilElem::TGlobalID;
  EXPECT_EQ(TGlobalID::CreateFromZeroBasedIndex(4).AsOneBasedIndex(), 5);
  EXPECT_EQ(TGlobalID::CreateFromOneBasedIndex(4).AsZeroBasedIndex(), 3);
  // None is 0 in one-based terms, and so -1 as an index. A caller must check for it before using
  // the index.
  EXPECT_EQ(TGlobalID::None.AsOneBasedIndex(), 0);
  EXPECT_TRUE(TGlobalID::CreateFromOneBasedIndex(2) < TGlobalID::CreateFromOneBasedIndex(3));
  EXPECT_NE(TGlobalID::CreateFromOneBasedIndex(2), TGlobalID::None);
  // The one-based value is stored as given and the subtraction happens on reading. The smallest
  // 32-bit number minus 1 does not fit, and it has to raise an error rather than wrap around to a
  // large positive index.
  EXPECT_THROW(TGlobalID::CreateFromOneBasedIndex(std::numeric_limits<std::int32_t>::min()).AsZeroBasedIndex(),
               runtime::EMathError);
}

TEST(SoilElemTest, NewElementState) {
  TTestTriangle element(1);
  EXPECT_EQ(element.Nodes().size(), 6u);
  for (const TNode* node : element.Nodes()) EXPECT_EQ(node, nullptr);
  EXPECT_FALSE(element.IsActive());
  EXPECT_EQ(element.Det(), 1.0);
  EXPECT_FALSE(element.IsMPM());
  EXPECT_EQ(element.MatColor(), 15262367);
  EXPECT_EQ(element.ClusterNo(), 0);
  EXPECT_EQ(element.ClusterID(), 0);
  EXPECT_EQ(element.MaterialID(), 0);
  EXPECT_EQ(element.Material(), nullptr);
  // Options come only through the base constructor.
  struct TOptioned : TSoilElem {
    // The second argument is the node count. Although 4 is passed, the type asked for below is the
    // 10-node tetrahedron, so the base class does not take the type from the number of nodes.
    TOptioned() : TSoilElem(TGlobalID::CreateFromOneBasedIndex(1), 4, {seoIsInMPMCluster}) {}
    TSoilElem* GetAdjacentElement(TModelComponentType) const override { return nullptr; }
    void SetAdjacentElement(TModelComponentType, TSoilElem*) override {}
    int NrStressPoints() const override { return 4; }
    int NrSides() const override { return 4; }
    const TShapeData& ShapeData() const override {
      static const TShapeDataTetra shape;
      return shape;
    }
    void TestFilter() override {}
    const TVrkShapeFunctions& GetShapeFunctions() const override { return TVrkShapeFunctions::Of(set3DTetra10Nodes); }
  } optioned;
  EXPECT_TRUE(optioned.IsMPM());
  EXPECT_EQ(optioned.SoilElemType(), set3DTetra10Nodes);
  EXPECT_FALSE(optioned.SupportsSideType(esSoil_TSide_1));
  EXPECT_EQ(optioned.GetQualitySICN(false), 1.0);
}

// An element finds its points by computing their place from its ID, three per element, so the
// third element's begin at place 6 of the list, where ID 7 lies. GetStressPointIndex goes the
// other way, from a point's ID to its place in the whole list, and gives -1 when the ID is not
// there.
TEST(SoilElemTest, StressPointsByNumbering) {
  TMesh mesh;
  FillThree(mesh);
  TSoilElem& third = *mesh.elements.Items(2);
  EXPECT_EQ(third.GetStressPoint(0)->ID(), 7);
  EXPECT_EQ(third.GetStressPoint(1)->ID(), 8);
  EXPECT_EQ(third.GetStressPoint(2)->ID(), 9);
  EXPECT_EQ(third.GetStressPointIndex(8), 7);
  EXPECT_EQ(third.GetStressPointIndex(50), -1);
  EXPECT_EQ(third.GetStressPoint(3), nullptr);  // beyond the list
  TTestTriangle unbound(9);
  // Before a list is bound, reading is harmless and gives null, while adding a point throws
  // because there is nowhere to put it.
  EXPECT_EQ(unbound.GetStressPoint(0), nullptr);
  EXPECT_THROW(unbound.AddStressPoint(1, 0, 0, 0), EModelError);
}

// Element 2 has points 4, 5 and 6 at x = 0, 1 and 2. Scaling by 2 moves point 5 to x = 2, but an
// updated coordinate stays as it was set, and point 2 of the first element must not move.
TEST(SoilElemTest, ConvertCoordScalesOwnStressPointsOnly) {
  TMesh mesh;
  FillThree(mesh);
  mesh.stressPoints.Get(4)->SetUpdatedCoord({5, 5, 5});
  mesh.elements.Items(1)->ConvertCoord(2);
  EXPECT_EQ(mesh.stressPoints.Get(5)->Coord().X, 2);  // local point 1 at x = 1
  EXPECT_EQ(mesh.stressPoints.Get(4)->UpdatedCoord(), (TVrkPointRec{5, 5, 5}));
  EXPECT_EQ(mesh.stressPoints.Get(2)->Coord().X, 1);  // the first element's
}

TEST(SoilElemTest, Adjacency) {
  TTestTriangle element(1), neighbour(2), other(3);
  element.SetAdjacentElement(esSoil_TSide_1, &neighbour);
  element.SetAdjacentElement(esSoil_TSide_3, &neighbour);
  // The neighbour lies at two sides and the higher one is answered. No shared side gives 0, so a
  // caller must not take 0 for a side.
  EXPECT_EQ(element.IsAdjacentSoil(&neighbour), esSoil_TSide_3);
  EXPECT_EQ(element.IsAdjacentSoil(&other), 0);
  EXPECT_TRUE(element.SupportsSideType(9));
  // The triangle has sides 9 to 11. Numbers far outside, such as 64 or -1, must answer false as
  // well, without an exception.
  EXPECT_FALSE(element.SupportsSideType(12));
  EXPECT_FALSE(element.SupportsSideType(64));
  EXPECT_FALSE(element.SupportsSideType(-1));
}

// The result counts the node pairs of a side that have collapsed into one node. In the first row
// positions 0 and 3 share node 1 and positions 1 and 4 share node 2, so side B gives 2. The second
// row separates the latter pair and gives 1. A triangle side gives 0 even when the nodes coincide.
TEST(SoilElemTest, DegeneratedRectangularSides) {
  TNodeList nodes;
  for (int i = 0; i < 6; ++i) nodes.Add(i, 0, 0);
  // The cases address nodes as n + (id - 1), which works because the nodes lie side by side in the
  // list and were added with IDs from 1.
  TNode* n = &nodes[0];
  struct TCase {
    std::array<int, 6> ids;  // node IDs at local positions 0 to 5
    TModelComponentType side;
    int expected;
  };
  const TCase cases[] = {
      {{1, 2, 3, 1, 2, 6}, esSoil_Rect_SideB, 2}, {{1, 2, 3, 1, 5, 6}, esSoil_Rect_SideB, 1},
      {{1, 2, 3, 1, 2, 6}, esSoil_Rect_SideA, 1}, {{1, 2, 3, 4, 2, 3}, esSoil_Rect_SideC, 2},
      {{1, 2, 3, 4, 5, 6}, esSoil_Rect_SideC, 0}, {{1, 2, 3, 1, 2, 3}, esSoil_TSide_1, 0},
  };
  for (const TCase& c : cases) {
    TTestTriangle element(1);
    std::vector<TNode*> list;
    for (int id : c.ids) list.push_back(n + (id - 1));
    element.SetNodes(list);
    EXPECT_EQ(element.CheckSoilElementSideIsDegenerated(c.side), c.expected) << c.side;
  }
}

// Corners are (0, 0), (4, 0) and (0, 2), followed by the three mid-side nodes.
TEST(SoilElemTest, Geometry) {
  TNodeList nodes;
  for (const TVrkPointRec& p : {TVrkPointRec{0, 0, 0}, TVrkPointRec{4, 0, 0}, TVrkPointRec{0, 2, 0},
                                TVrkPointRec{2, 0, 0}, TVrkPointRec{2, 1, 0}, TVrkPointRec{0, 1, 0}})
    nodes.Add(p.X, p.Y, p.Z);
  TTestTriangle flat(1);
  std::vector<TNode*> list;
  for (int i = 0; i < 6; ++i) list.push_back(&nodes[i]);
  flat.SetNodes(list);
  // The extents are 4, 2 and 0, and the answer 3 is the mean of the first two. The flat direction
  // must not count, as dividing by three would give 2. The box further down, with 3 in each
  // direction, gives 3.
  EXPECT_EQ(flat.GetApproximateSize(), 3);
  // GetNodeIndex takes a node ID and gives the local position or -1. GetConnectivity goes from
  // position to ID and throws beyond the last node. The two differ by one here, so mixing them up
  // would be noticed.
  EXPECT_EQ(flat.GetNodeIndex(5), 4);
  EXPECT_EQ(flat.GetNodeIndex(7), -1);
  EXPECT_EQ(flat.GetConnectivity(2), 3);
  EXPECT_THROW(flat.GetConnectivity(6), runtime::EIndexOutOfBounds);
  // The centre is the mean of all six nodes and not of the corners: x is (0 + 4 + 0 + 2 + 2 + 0) /
  // 6 and y is (0 + 0 + 2 + 0 + 1 + 1) / 6.
  const TVrkPointRec centre = flat.GetCenterPoint();
  EXPECT_DOUBLE_EQ(centre.X, 8.0 / 6);
  EXPECT_DOUBLE_EQ(centre.Y, 4.0 / 6);
  const geometry::TDoubleAABB box = flat.BoundingBox();
  EXPECT_EQ(box.Min[0], 0);
  EXPECT_EQ(box.Max[0], 4);
  EXPECT_EQ(box.Max[1], 2);
  const std::vector<double> lengths = flat.CreateEdgeLengthsList();
  ASSERT_EQ(lengths.size(), 3u);
  EXPECT_DOUBLE_EQ(lengths[0], 2);                // (0, 2)
  EXPECT_DOUBLE_EQ(lengths[1], 4);                // (0, 1)
  EXPECT_DOUBLE_EQ(lengths[2], std::sqrt(20.0));  // (1, 2)

  TNodeList boxNodes;
  // The bits of i choose the corner: i = 5 is binary 101 and gives (3, 0, 3). Six of the eight
  // corners are enough to span the box in all three directions.
  for (int i = 0; i < 6; ++i) boxNodes.Add(3.0 * (i & 1), 3.0 * ((i >> 1) & 1), 3.0 * (i >> 2 & 1));
  TTestTriangle cube(2);
  std::vector<TNode*> cubeList;
  for (int i = 0; i < 6; ++i) cubeList.push_back(&boxNodes[i]);
  cube.SetNodes(cubeList);
  EXPECT_EQ(cube.GetApproximateSize(), 3);

  // A corner used twice adds no zero length.
  std::vector<TNode*> repeated = {&nodes[0], &nodes[1], &nodes[0], &nodes[3], &nodes[4], &nodes[5]};
  flat.SetNodes(repeated);
  // The corners are now nodes 0, 1 and 0. The pairs 0-1 and 1-0 keep their length of 4, and the
  // pair 0-0 is left out.
  EXPECT_EQ(flat.CreateEdgeLengthsList().size(), 2u);

  // The edge lengths are built from the corner list, so the exception of the base class must come
  // through unchanged.
  TBareElement bare(3);
  try {
    bare.CreateEdgeLengthsList();
    FAIL();
  } catch (const EModelError& error) {
    EXPECT_STREQ(error.what(), "Unimplemented");
  }
}

TEST(SoilElemTest, ResetSoilData) {
  TFakeMaterials materials;
  TCluster cluster(1, &materials);
  // A negative number selects the material of its absolute value and hides the cluster, which
  // gives the reset two things to undo: the hidden state and the material.
  cluster.SetSoilMatNo(-2);
  ASSERT_FALSE(cluster.DoDraw());
  TTestTriangle element(1);
  element.SetCluster(&cluster);
  element.SetIsActive(true);
  element.ResetSoilData();
  EXPECT_FALSE(element.IsActive());
  EXPECT_TRUE(cluster.DoDraw());
  EXPECT_EQ(cluster.SoilMatNo(), 0);
  // Without a cluster only the activity is reset.
  TTestTriangle alone(2);
  alone.SetIsActive(true);
  alone.ResetSoilData();
  EXPECT_FALSE(alone.IsActive());
}

TEST(SoilElemListTest, ResetSoilDataOfALargeListResetsEveryElementAndEachClusterOnce) {
  // 20000 elements in several blocks, three clusters taking turns and some
  // elements without one.
  TFakeMaterials materials;
  std::vector<std::unique_ptr<TCluster>> clusters;
  for (int c = 1; c <= 3; ++c) {
    clusters.push_back(std::make_unique<TCluster>(c, &materials));
    clusters.back()->SetSoilMatNo(-c);
  }
  TSoilElemList list(true);
  for (int id = 1; id <= 20000; ++id) {
    auto* element = new TTestTriangle(id);
    // Elements take their cluster in runs of 1000, so each cluster is met again and again over the
    // list, and every seventh element has none. This is what makes the check for one reset per
    // cluster meaningful.
    if (id % 7 != 0) element->SetCluster(clusters[static_cast<std::size_t>((id / 1000) % 3)].get());
    element->SetIsActive(true);
    list.Add(element);
  }
  // Giving the clusters their materials above already used the look-up, so only the difference
  // from here on belongs to the reset.
  const int lookups = materials.Lookups;
  list.ResetSoilData();
  for (const TSoilElem* element : list) EXPECT_FALSE(element->IsActive());
  for (const auto& cluster : clusters) {
    EXPECT_TRUE(cluster->DoDraw());
    EXPECT_EQ(cluster->SoilMatNo(), 0);
  }
  // One material look-up per cluster: the resets after its first change
  // nothing.
  EXPECT_EQ(materials.Lookups - lookups, 3);
}

TEST(SoilElemListTest, AddingRunsAtOnceFilesTheElementsAsAddingThemOneByOne) {
  // Runs of IDs as the loaders meet them: rising, then one that goes back
  // (the list is indexed from then on), a duplicate, and runs added to a
  // list that is indexed already.
  struct TCase {
    const char* Name;
    std::vector<std::vector<std::int32_t>> Runs;
  };
  const std::vector<TCase> cases = {
      {"rising in one run", {{1, 2, 3, 4, 5}}},           {"rising over runs", {{1, 2}, {3}, {4, 5, 6}}},
      {"a run that goes back", {{5, 6, 7}, {2, 3}, {8}}}, {"a duplicate inside a run", {{1, 2, 2, 3}}},
      {"empty runs between", {{}, {4, 9}, {}, {1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::unique_ptr<TTestTriangle>> elements;
    std::vector<std::vector<TSoilElem*>> runs;
    for (const auto& ids : c.Runs) {
      runs.emplace_back();
      for (const std::int32_t id : ids) {
        elements.push_back(std::make_unique<TTestTriangle>(id));
        runs.back().push_back(elements.back().get());
      }
    }
    // Neither list owns the elements, so the same pointers can be filed in both and compared
    // directly. The unique pointers above free them.
    TSoilElemList oneByOne{false};
    TSoilElemList atOnce{false};
    for (const auto& run : runs) {
      for (TSoilElem* element : run) oneByOne.Add(element);
      atOnce.AddAll(run);
    }
    ASSERT_EQ(atOnce.Count(), oneByOne.Count());
    for (int i = 0; i < oneByOne.Count(); ++i) EXPECT_EQ(atOnce.Items(i), oneByOne.Items(i)) << i;
    // The range covers each ID used, the gaps between them and 0. For the ID given twice, both
    // lists must settle on the same one of the two elements.
    for (std::int32_t id = 0; id <= 10; ++id) {
      const auto globalID = TSoilElem::TGlobalID::CreateFromOneBasedIndex(id);
      EXPECT_EQ(atOnce.Get(globalID), oneByOne.Get(globalID)) << id;
    }
  }
}

TEST(SoilElemListTest, BoundActivityFollowsEveryChangeOfTheElementsAndTheList) {
  // The activity an owning list binds (by its reset) is the one the
  // elements read and write; a second reset with the clusters unchanged
  // takes them from the first; a changed cluster is found again; any change
  // of the list hands the elements their activity back.
  TFakeMaterials materials;
  TCluster first(1, &materials);
  TCluster second(2, &materials);
  TSoilElemList list(true);
  for (int id = 1; id <= 20000; ++id) {
    auto* element = new TTestTriangle(id);
    // Elements with odd IDs have no cluster and the others have the first, so no element belongs
    // to the second cluster until the last case moves one there.
    element->SetCluster(id % 2 == 0 ? &first : nullptr);
    element->SetIsActive(true);
    list.Add(element);
  }
  EXPECT_TRUE(list.Activity().empty());
  list.ResetSoilData();
  ASSERT_EQ(list.Activity().size(), 20000u);
  for (const TSoilElem* element : list) ASSERT_FALSE(element->IsActive());
  // Activity is written through the elements and read back both ways, through the list's array and
  // through the elements. A disagreement would mean that an element still keeps a value of its own
  // while bound.
  for (int i = 0; i < list.Count(); i += 3) list.Items(i)->SetIsActive(true);
  for (int i = 0; i < list.Count(); ++i) {
    ASSERT_EQ(list.Activity()[static_cast<std::size_t>(i)], i % 3 == 0) << i;
    ASSERT_EQ(list.Items(i)->IsActive(), i % 3 == 0) << i;
  }
  struct TCase {
    const char* Name;
    bool ChangeCluster;
  };
  for (const TCase& c : {TCase{"clusters as before", false}, TCase{"one element moved to another cluster", true}}) {
    SCOPED_TRACE(c.Name);
    for (TCluster* cluster : {&first, &second}) {
      // Setting the number a cluster already has changes nothing, so SetDoDraw(false) is needed to
      // start each case from a hidden cluster whatever the previous one left behind.
      cluster->SetSoilMatNo(-3);
      cluster->SetDoDraw(false);
    }
    const std::int32_t untouched = second.SoilMatNo();
    // Position 4 holds ID 5, which had no cluster. After the move the second cluster must be reset
    // as well, although the list was bound while it had no elements.
    if (c.ChangeCluster) list.Items(4)->SetCluster(&second);
    list.ResetSoilData();
    for (const TSoilElem* element : list) ASSERT_FALSE(element->IsActive());
    EXPECT_TRUE(first.DoDraw());
    EXPECT_EQ(first.SoilMatNo(), 0);
    // The second cluster has an element only once one moved to it.
    EXPECT_EQ(second.DoDraw(), c.ChangeCluster);
    EXPECT_EQ(second.SoilMatNo(), c.ChangeCluster ? 0 : untouched);
  }
  // Adding an element unbinds: every element keeps the activity it had.
  list.Items(7)->SetIsActive(true);
  list.Add(new TTestTriangle(20001));
  EXPECT_TRUE(list.Activity().empty());
  // The element at position 7 was activated while the list held its activity. Unbinding has to
  // copy that value back before the array goes, and the new element starts inactive.
  for (int i = 0; i < list.Count(); ++i) ASSERT_EQ(list.Items(i)->IsActive(), i == 7) << i;
  list.Items(8)->SetIsActive(true);
  EXPECT_TRUE(list.Items(8)->IsActive());
  // A list that does not own its elements binds nothing.
  TSoilElemList view(false);
  view.Add(list.Items(7));
  view.ResetSoilData();
  EXPECT_TRUE(view.Activity().empty());
  EXPECT_FALSE(list.Items(7)->IsActive());
}

// The rows run in order on one list and each relies on the bound state left by the one before.
// Moving a row, or building a new list for each, would no longer test repeated resets.
TEST(SoilElemListTest, ResetsInTurnResetTheClustersTheElementsHaveNow) {
  // A reset of a bound list with its clusters as before resets the clusters
  // the previous one found without reading the positions again: each reset
  // in turn must still reach exactly the clusters that have elements now,
  // also the resets after one that found a cluster moved.
  TFakeMaterials materials;
  TCluster first(1, &materials);
  TCluster second(2, &materials);
  TCluster third(3, &materials);
  TSoilElemList list(true);
  for (int id = 1; id <= 20000; ++id) {
    auto* element = new TTestTriangle(id);
    // The first 15000 elements belong to the first cluster and the rest to the second. Moving the
    // last one to the third cluster leaves the second with elements, so all three must then be
    // reset.
    element->SetCluster(id <= 15000 ? &first : &second);
    list.Add(element);
  }
  struct TCase {
    const char* Name;
    int MoveToThird;  // the position of an element moved to the third cluster before the reset, or -1
    bool ThirdHasElements;
  };
  const TCase cases[] = {
      {"first reset: binds", -1, false},
      {"clusters as before: kept clusters", -1, false},
      {"as before again: the clusters the last reset found", -1, false},
      {"an element moved to the third cluster", 19999, true},
      {"as before after the move", -1, true},
      {"as before again after the move", -1, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (TCluster* cluster : {&first, &second, &third}) {
      cluster->SetSoilMatNo(-3);
      cluster->SetDoDraw(false);
    }
    const std::int32_t untouched = third.SoilMatNo();
    if (c.MoveToThird >= 0) list.Items(c.MoveToThird)->SetCluster(&third);
    // Every thousandth element is switched on before each reset, so that a reset which skips the
    // elements because the clusters are unchanged is caught.
    for (int i = 0; i < list.Count(); i += 1000) list.Items(i)->SetIsActive(true);
    list.ResetSoilData();
    for (const TSoilElem* element : list) ASSERT_FALSE(element->IsActive());
    for (TCluster* cluster : {&first, &second}) {
      EXPECT_TRUE(cluster->DoDraw());
      EXPECT_EQ(cluster->SoilMatNo(), 0);
    }
    EXPECT_EQ(third.DoDraw(), c.ThirdHasElements);
    // Until an element has moved there, the third cluster must keep the number it was given. The
    // value is read before the reset because the expected one depends on what SetSoilMatNo made of
    // it.
    EXPECT_EQ(third.SoilMatNo(), c.ThirdHasElements ? 0 : untouched);
  }
  // Adding an element unbinds; the next reset reads the elements.
  auto* added = new TTestTriangle(20001);
  TCluster fourth(4, &materials);
  fourth.SetDoDraw(false);
  added->SetCluster(&fourth);
  list.Add(added);
  list.ResetSoilData();
  list.ResetSoilData();
  EXPECT_TRUE(fourth.DoDraw());
}

TEST(SoilElemListTest, KeptClustersAndMarkedNodesHoldUntilAClusterOrANodeChanges) {
  // What a bound list keeps for the step's activity pass: every position's
  // cluster as the reset read it, and which elements' nodes a pass marked.
  // Each change that may make them wrong drops them: another cluster for an
  // element, other nodes for an element, a node's soil flag cleared.
  TFakeMaterials materials;
  TCluster first(1, &materials);
  TCluster second(2, &materials);
  std::vector<std::unique_ptr<TNode>> nodes;
  for (int id = 1; id <= 8; ++id) nodes.push_back(std::make_unique<TNode>(id, id, 0, 0));
  TSoilElemList list(true);
  for (int id = 1; id <= 3; ++id) {
    auto* element = new TTestTriangle(id);
    element->SetCluster(id == 2 ? &second : &first);
    std::vector<TNode*> own;
    // Element 1 takes nodes 1 to 6, element 2 nodes 2 to 7 and element 3 nodes 3 to 8, so node 8,
    // which is nodes[7], belongs to the third element alone.
    for (int k = 0; k < 6; ++k) own.push_back(nodes[static_cast<std::size_t>(id - 1 + k)].get());
    element->SetNodes(own);
    list.Add(element);
  }
  EXPECT_TRUE(list.KeptClusters().empty());
  EXPECT_TRUE(list.NodesMarked().empty());
  list.ResetSoilData();
  ASSERT_EQ(list.KeptClusters().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.KeptClusters()[static_cast<std::size_t>(i)], list.Items(i)->Cluster());
  // Dropped marks may come back as an empty span or as zeros, and both make this false. The span
  // is fetched anew on each call, since one kept from before a change could point to an array that
  // is gone.
  const auto marksHold = [&list] {
    const std::span<std::uint8_t> marked = list.NodesMarked();
    return marked.size() == 3 && marked[1] == 1;
  };
  ASSERT_EQ(list.NodesMarked().size(), 3u);
  list.NodesMarked()[1] = 1;
  EXPECT_TRUE(marksHold());
  // Clearing a flag that is not set changes nothing.
  nodes[7]->SetIsSoilNode(false);
  EXPECT_TRUE(marksHold());
  // Clearing the flag of node 8 drops the mark of element 2, which does not use that node. The
  // marks are given up as a whole, without searching for the elements that share the node.
  nodes[7]->MarkSoilNodeShared();
  nodes[7]->Reset();
  EXPECT_FALSE(marksHold());
  list.NodesMarked()[1] = 1;
  nodes[7]->MarkSoilNodeShared();
  nodes[7]->SetIsSoilNode(false);
  EXPECT_FALSE(marksHold());
  list.NodesMarked()[1] = 1;
  // Other nodes for element 0 also cost element 2 its mark, in the same way as a cleared node
  // flag.
  list.Items(0)->SetNodes(list.Items(2)->Nodes());
  EXPECT_FALSE(marksHold());
  // Another cluster: none kept until the next reset reads them again.
  list.Items(2)->SetCluster(&second);
  EXPECT_TRUE(list.KeptClusters().empty());
  list.ResetSoilData();
  ASSERT_EQ(list.KeptClusters().size(), 3u);
  EXPECT_EQ(list.KeptClusters()[2], &second);
  list.Delete(0);
  EXPECT_TRUE(list.KeptClusters().empty());
  EXPECT_TRUE(list.NodesMarked().empty());
}

TEST(SoilElemListTest, KeptClusterLastsHoldOnlyForTheClustersAndFilterFlagsTheyWereMadeFrom) {
  // The last unfiltered position of every cluster is made from the kept
  // clusters and filter flags. Once either no longer holds, or has been
  // read again (the next step's reset and activity pass do that), the
  // lasts are gone, until they are made anew.
  TFakeMaterials materials;
  TCluster first(1, &materials);
  TCluster second(2, &materials);
  TSoilElemList list(true);
  for (int id = 1; id <= 4; ++id) {
    auto* element = new TTestTriangle(id);
    element->SetCluster(id == 2 ? &second : &first);
    list.Add(element);
  }
  // A flag of 1 means that the element is not filtered, the reverse of IsFiltered().
  const auto flagsNow = [&list] {
    TSoilElemList::TFlags flags(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) flags[static_cast<std::size_t>(i)] = list.Items(i)->IsFiltered() ? 0 : 1;
    return flags;
  };
  // What a step does: the reset, then the activity pass keeps the flags
  // when they no longer hold.
  const auto step = [&] {
    list.ResetSoilData();
    // The flags are stored together with the filter change count of that moment, which is how the
    // list can tell later that they are out of date. The count is static and so shared by all
    // elements, not kept per list.
    if (list.KeptUnfiltered().empty()) list.KeepUnfiltered(flagsNow(), TSoilElem::FilterChangeCount());
    ASSERT_EQ(list.KeptClusters().size(), static_cast<std::size_t>(list.Count()));
    ASSERT_EQ(list.KeptUnfiltered().size(), static_cast<std::size_t>(list.Count()));
  };
  // One entry is enough, since the test asks whether the list still holds the lasts and does not
  // check that they are correct.
  const auto keepLasts = [&list] {
    TSoilElemList::TClusterLasts lasts;
    lasts.Items = {{list.Items(0)->Cluster(), 0}};
    list.KeepClusterLasts(std::move(lasts));
  };
  step();
  EXPECT_EQ(list.KeptClusterLasts(), nullptr);
  struct TCase {
    const char* Change;
    std::function<void()> Apply;
  };
  const TCase cases[] = {
      {"nothing", [] {}},
      {"a filter flag", [&] { list.Items(3)->SetIsFiltered(true); }},
      {"the same filter flags kept again", [&] { list.KeepUnfiltered(flagsNow(), TSoilElem::FilterChangeCount()); }},
      {"a cluster", [&] { list.Items(2)->SetCluster(&second); }},
      {"an element added", [&] { list.Add(new TTestTriangle(list.Count() + 1)); }},
      {"an element deleted", [&] { list.Delete(0); }},
  };
  // The cases share one list, so each starts with a step that makes everything valid again. After
  // the change the lasts must be gone at once, and the step that follows must not bring them back.
  // When nothing changed, they have to survive a full step.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Change);
    step();
    keepLasts();
    ASSERT_NE(list.KeptClusterLasts(), nullptr);
    ASSERT_EQ(list.KeptClusterLasts()->Items.size(), 1u);
    c.Apply();
    const bool holds = std::string_view(c.Change) == "nothing";
    EXPECT_EQ(list.KeptClusterLasts() != nullptr, holds);
    step();
    EXPECT_EQ(list.KeptClusterLasts() != nullptr, holds);
  }
}

TEST(SoilElemListTest, KeptDeterminantsAndIDsHoldUntilOneOfThemOrTheNodesChange) {
  // What a bound list keeps for the smoothing table's fill: every
  // position's determinant and ID as the binding read them. Another
  // determinant, ID or nodes for a bound element drop them; writing the
  // same value again does not.
  std::vector<std::unique_ptr<TNode>> nodes;
  for (int id = 1; id <= 8; ++id) nodes.push_back(std::make_unique<TNode>(id, id, 0, 0));
  TSoilElemList list(true);
  for (int id = 1; id <= 3; ++id) {
    auto* element = new TTestTriangle(10 * id);
    element->SetDet(0.5 * id);
    std::vector<TNode*> own;
    for (int k = 0; k < 6; ++k) own.push_back(nodes[static_cast<std::size_t>(id - 1 + k)].get());
    element->SetNodes(own);
    list.Add(element);
  }
  // Unbound: a change counts nothing and nothing is kept.
  list.Items(0)->SetDet(0.25);
  EXPECT_TRUE(list.KeptDets().empty());
  EXPECT_TRUE(list.KeptGlobalIDs().empty());
  // The data pointers are compared besides the values: the shared form has to be the very array
  // behind the span, not a copy.
  const auto holds = [&list] {
    const std::span<const double> dets = list.KeptDets();
    const std::span<const std::int32_t> ids = list.KeptGlobalIDs();
    if (dets.size() != 3 || ids.size() != 3) return false;
    // The shared arrays are the same ones.
    if (list.SharedKeptDets() == nullptr || list.SharedKeptDets()->data() != dets.data() ||
        list.SharedKeptGlobalIDs() == nullptr || list.SharedKeptGlobalIDs()->data() != ids.data())
      return false;
    for (int i = 0; i < 3; ++i) {
      const TSoilElem& element = *list.Items(i);
      if (dets[static_cast<std::size_t>(i)] != element.Det() ||
          ids[static_cast<std::size_t>(i)] != element.GlobalID().AsOneBasedIndex())
        return false;
    }
    return true;
  };
  list.ResetSoilData();
  ASSERT_TRUE(holds());
  EXPECT_EQ(list.KeptDets()[0], 0.25);
  EXPECT_EQ(list.KeptGlobalIDs()[2], 30);
  // These are the values element 2 already has, 0.5 * 2 and 10 * 2. Writing them again must keep
  // the arrays, or setters that repeat a value would force the next fill to start over.
  list.Items(1)->SetDet(1.0);
  list.Items(1)->SetGlobalID(TSoilElem::TGlobalID::CreateFromOneBasedIndex(20));
  EXPECT_TRUE(holds());
  struct TCase {
    const char* Change;
    std::function<void(TSoilElemList&)> Apply;
  };
  const TCase cases[] = {
      {"determinant", [](TSoilElemList& l) { l.Items(1)->SetDet(2.0); }},
      {"ID", [](TSoilElemList& l) { l.Items(2)->SetGlobalID(TSoilElem::TGlobalID::CreateFromOneBasedIndex(31)); }},
      {"renumbered", [](TSoilElemList& l) { l.Renumber(10, 11); }},
      {"nodes", [](TSoilElemList& l) { l.Items(0)->SetNodes(l.Items(2)->Nodes()); }},
  };
  for (const TCase& c : cases) {
    list.ResetSoilData();
    ASSERT_TRUE(holds()) << c.Change;
    // Holding the shared pointer keeps the old array alive after the list lets go of it. The copy
    // next to it shows that nobody writes into the old array afterwards.
    const std::shared_ptr<const runtime::TUnfilledVector<double>> sharedDets = list.SharedKeptDets();
    const std::vector<double> detsBefore(sharedDets->begin(), sharedDets->end());
    c.Apply(list);
    EXPECT_TRUE(list.KeptDets().empty()) << c.Change;
    EXPECT_TRUE(list.KeptGlobalIDs().empty()) << c.Change;
    EXPECT_EQ(list.SharedKeptDets(), nullptr) << c.Change;
    EXPECT_EQ(list.SharedKeptGlobalIDs(), nullptr) << c.Change;
    // The next binding of the same list reads them again: not bound anew
    // while bound, so the list is unbound by a change of it first.
    list.Add(new TTestTriangle(100));
    list.Delete(list.Count() - 1);
    list.ResetSoilData();
    EXPECT_TRUE(holds()) << c.Change;
    // A new binding makes new arrays: the ones shared before stay as they were.
    EXPECT_NE(list.SharedKeptDets(), sharedDets) << c.Change;
    EXPECT_TRUE(std::equal(sharedDets->begin(), sharedDets->end(), detsBefore.begin(), detsBefore.end())) << c.Change;
  }
  list.Delete(0);
  EXPECT_TRUE(list.KeptDets().empty());
}

TEST(SoilElemTest, MaterialPointsFromTheMesh) {
  TTestTriangle element(5);
  TFakeMesh mesh;
  EXPECT_EQ(element.GetNrMaterialPoints(nullptr), 0);
  mesh.Count = 17;
  // Element 5 asks the mesh for index 4, because the mesh counts elements from 0.
  EXPECT_EQ(element.GetNrMaterialPoints(&mesh), 17);
  EXPECT_EQ(mesh.AskedElement, 4u);
  EXPECT_EQ(element.GetMaterialPointID(3, mesh), 4003u);
  // This is 2^31, one more than a signed 32-bit count can hold, so it must raise an error and not
  // turn negative.
  mesh.Count = 2147483648ull;
  EXPECT_THROW(element.GetNrMaterialPoints(&mesh), runtime::ERangeError);
  mesh.Count = 1;
  mesh.Code = -5;
  EXPECT_THROW(element.GetNrMaterialPoints(&mesh), EModelError);
  // ID 0 gives index -1, which has no unsigned form. Code is set back to 0 first, so the exception
  // comes from the index and not from a failing mesh.
  TTestTriangle none(0);  // index -1
  mesh.Code = 0;
  EXPECT_THROW(none.GetNrMaterialPoints(&mesh), runtime::ERangeError);
}

TEST(SoilElemListTest, FindsByIDAndRenumbers) {
  TMesh mesh;
  FillThree(mesh);
  TSoilElemList& list = mesh.elements;
  using TGlobalID = TSoilElem::TGlobalID;
  TSoilElem* second = list.Items(1);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(2)), second);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(4)), nullptr);
  EXPECT_EQ(list.Get(TGlobalID::None), nullptr);
  // Renumbering has to change the element's own ID and the look-up together: the old number finds
  // nothing afterwards. A number that is not in the list, such as 40, is passed over without an
  // error.
  list.Renumber(2, 12);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(2)), nullptr);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(12)), second);
  EXPECT_EQ(second->GlobalID().AsOneBasedIndex(), 12);
  list.Renumber(40, 41);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(41)), nullptr);
  // Deleting moves the later elements down by one position, and look-ups must follow the move.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(1)), nullptr);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(12)), second);
  EXPECT_EQ(list.Get(TGlobalID::CreateFromOneBasedIndex(3))->GlobalID().AsOneBasedIndex(), 3);
}

TEST(SoilElemListTest, LargeAddSortsOnce) {
  TSoilElemList list(true);
  // From here to EndLargeAdd the list puts off sorting. The IDs come as 9, 3 and 5 so that sorting
  // matters, yet the positions must keep the order in which the elements were added.
  list.StartLargeAdd();
  TSoilElem* added[3];
  int i = 0;
  for (int id : {9, 3, 5}) list.Add(added[i++] = new TTestTriangle(id));
  // Look-ups scan while sorting is off.
  EXPECT_EQ(list.Get(TSoilElem::TGlobalID::CreateFromOneBasedIndex(5)), added[2]);
  list.EndLargeAdd();
  EXPECT_EQ(list.Get(TSoilElem::TGlobalID::CreateFromOneBasedIndex(3)), added[1]);
  EXPECT_EQ(list.Get(TSoilElem::TGlobalID::CreateFromOneBasedIndex(9)), added[0]);
  EXPECT_EQ(list.Items(0), added[0]);  // list order stays
}

TEST(SoilElemListTest, AddAtAndResortForClusterLists) {
  TSoilElemList owner(true);
  for (int id = 1; id <= 3; ++id) owner.Add(new TTestTriangle(id));
  TSoilElemList cluster(false);
  // Grow adds empty positions that count towards Count() and hold null, so loops over such a list
  // must check for null. AddAt fills existing positions and throws at position 3, just past the
  // end.
  cluster.Grow(3);
  EXPECT_EQ(cluster.Count(), 3);
  cluster.AddAt(2, owner.Items(0));
  cluster.AddAt(0, owner.Items(2));
  EXPECT_THROW(cluster.AddAt(3, owner.Items(1)), runtime::EIndexOutOfBounds);
  // AddAt does not update the look-up. The element is in the list but is not found by its ID until
  // Resort has run.
  EXPECT_EQ(cluster.Get(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1)), nullptr);
  cluster.Resort();
  EXPECT_EQ(cluster.Get(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1)), owner.Items(0));
  EXPECT_EQ(cluster.Get(TSoilElem::TGlobalID::CreateFromOneBasedIndex(3)), owner.Items(2));
  cluster.ResetSoilData();  // skips the empty position
  cluster.Clear();          // does not free the owner's elements
  EXPECT_EQ(owner.Items(0)->GlobalID().AsOneBasedIndex(), 1);
}

// A list filled with rising IDs keeps no index of its own; every way of
// leaving that order must find the same elements as a list that always
// kept one.
TEST(SoilElemListTest, RisingIDsAreFoundWithoutAnIndexAndEveryOtherOrderStillFindsItsElements) {
  using TGlobalID = TSoilElem::TGlobalID;
  auto id = [](int value) { return TGlobalID::CreateFromOneBasedIndex(value); };
  struct TCase {
    const char* Name;
    int Count;
    int Step;
  };
  // With step 1 the ID is the position plus 1, with step 3 the IDs run 3, 6, 9 and so on up to
  // 1500. The second case also asks for 4, an ID in a gap.
  for (const TCase& c : {TCase{"at their positions", 700, 1}, TCase{"with gaps", 500, 3}}) {
    SCOPED_TRACE(c.Name);
    TSoilElemList list(true);
    std::vector<TSoilElem*> added;
    list.StartLargeAdd();
    for (int k = 1; k <= c.Count; ++k) added.push_back(new TTestTriangle(k * c.Step));
    for (TSoilElem* element : added) list.Add(element);
    list.EndLargeAdd();
    for (int k = 1; k <= c.Count; ++k) ASSERT_EQ(list.Get(id(k * c.Step)), added[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(list.Get(id(0)), nullptr);
    EXPECT_EQ(list.Get(id(c.Count * c.Step + 1)), nullptr);
    if (c.Step > 1) {
      EXPECT_EQ(list.Get(id(c.Step + 1)), nullptr);
    }
    EXPECT_EQ(list.Get(TGlobalID::None), nullptr);
    // Deleting keeps the order; an ID at or below the last one leaves it.
    list.Delete(1);
    EXPECT_EQ(list.Get(id(2 * c.Step)), nullptr);
    EXPECT_EQ(list.Get(id(3 * c.Step)), added[2]);
    // The ID removed above comes back at the end of the list, after higher ones. That breaks the
    // rising order, so from here on the list must find its elements by other means.
    auto* late = new TTestTriangle(2 * c.Step);
    list.Add(late);
    // The twin repeats ID 5 * Step. Which of the two is found is left open, so the check asks only
    // for a result and the loop below passes over k = 5.
    auto* twin = new TTestTriangle(5 * c.Step);
    list.Add(twin);
    EXPECT_EQ(list.Get(id(2 * c.Step)), late);
    EXPECT_NE(list.Get(id(5 * c.Step)), nullptr);
    for (int k = 3; k <= c.Count; ++k) {
      if (k != 5) {
        ASSERT_EQ(list.Get(id(k * c.Step)), added[static_cast<std::size_t>(k - 1)]);
      }
    }
    // The new number lies above both ranges, 700 and 1500, so it cannot meet an existing ID.
    list.Renumber(2 * c.Step, 100000);
    EXPECT_EQ(list.Get(id(100000)), late);
    EXPECT_EQ(list.Get(id(2 * c.Step)), nullptr);
    // After Clear the list is filled in order again.
    list.Clear();
    list.Add(new TTestTriangle(4));
    list.Add(new TTestTriangle(8));
    EXPECT_EQ(list.Get(id(8))->GlobalID().AsOneBasedIndex(), 8);
    EXPECT_EQ(list.Get(id(5)), nullptr);
  }
  // AddAt leaves the index as it filed the elements until Resort, on a
  // list in order too; Resort of a list back in order finds by position.
  TSoilElemList owner(true);
  for (int k = 1; k <= 5; ++k) owner.Add(new TTestTriangle(k));
  TSoilElemList cluster(false);
  for (int k = 0; k < 3; ++k) cluster.Add(owner.Items(k));
  // Element 5 replaces element 1 at position 0. Until Resort the look-up still answers for element
  // 1, which is no longer in the list, and does not know element 5. The owner keeps element 1
  // alive, so the stale answer is still a valid pointer.
  cluster.AddAt(0, owner.Items(4));
  EXPECT_EQ(cluster.Get(id(1)), owner.Items(0));
  EXPECT_EQ(cluster.Get(id(5)), nullptr);
  cluster.Resort();
  EXPECT_EQ(cluster.Get(id(1)), nullptr);
  EXPECT_EQ(cluster.Get(id(5)), owner.Items(4));
  // Puts the list back to IDs 1, 2 and 3, so the following Resort meets a rising order again.
  cluster.AddAt(0, owner.Items(0));
  cluster.Resort();
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(cluster.Get(id(k)), owner.Items(k - 1));
  EXPECT_EQ(cluster.Get(id(5)), nullptr);
}

// Elements made in the list's own memory are destroyed exactly once, in
// place, by every way an owning list lets go of them, beside elements of
// their own allocation.
TEST(SoilElemListTest, ElementsInTheListsMemoryAreDestroyedOnceInPlace) {
  // The destructor notes its ID, so gone shows both how often and in which order elements were
  // destroyed. The vector is declared outside the list's scope because the list writes to it up to
  // its own end.
  struct TCounted : TTestTriangle {
    TCounted(std::int32_t id, std::vector<int>& gone) : TTestTriangle(id), Gone(gone) {}
    ~TCounted() override { Gone.push_back(GlobalID().AsOneBasedIndex()); }
    std::vector<int>& Gone;
  };
  std::vector<int> gone;
  {
    TSoilElemList list(true);
    // The list supplies raw memory only. The caller constructs each element in place and adds it,
    // after which the list must run the destructor without freeing the element on its own.
    std::byte* block = list.AllocateElementBlock(4, sizeof(TCounted));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(TCounted), 0u);
    TSoilElem* inBlock[4];
    for (int i = 0; i < 4; ++i) list.Add(inBlock[i] = new (block + i * sizeof(TCounted)) TCounted(i + 1, gone));
    list.Add(new TCounted(5, gone));  // an allocation of its own
    std::byte* second = list.AllocateElementBlock(1, sizeof(TCounted));
    list.Add(new (second) TCounted(6, gone));

    list.Delete(1);                        // element 2, in the first block
    list.AddAt(0, new TCounted(7, gone));  // replaces element 1, in the block
    EXPECT_EQ(gone, (std::vector<int>{2, 1}));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Get(TSoilElem::TGlobalID::CreateFromOneBasedIndex(4)), inBlock[3]);
    list.Clear();
    // Clear goes through the positions in order. Element 7 stands first because it took the place
    // of element 1, and elements 2 and 1 must not appear a second time.
    EXPECT_EQ(gone, (std::vector<int>{2, 1, 7, 3, 4, 5, 6}));
    // The list is usable again, with new memory.
    list.Add(new (list.AllocateElementBlock(1, sizeof(TCounted))) TCounted(8, gone));
    list.Add(new TCounted(9, gone));
  }  // the list's end
  EXPECT_EQ(gone, (std::vector<int>{2, 1, 7, 3, 4, 5, 6, 8, 9}));

  TSoilElemList cluster(false);
  // A list that does not own its elements would not destroy them, so it refuses to give out memory
  // for them.
  EXPECT_THROW(cluster.AllocateElementBlock(1, sizeof(TCounted)), EModelError);
  TSoilElemList owner(true);
  // 2^62 times 64 is 2^68, more than a 64-bit size holds. The product must be checked, because it
  // would wrap to 0 and yield a block far too small.
  EXPECT_THROW(owner.AllocateElementBlock(std::size_t{1} << 62, 64), EModelError);
}

TEST(SoilElemListTest, OutputAdjacencies) {
  TSoilElemList list(true);
  auto* a = new TTestTriangle(1);
  auto* b = new TTestTriangle(2);
  list.Add(a);
  list.Add(b);
  a->SetAdjacentElement(esSoil_TSide_2, b);
  // Each line gives an element's ID and then each side with the neighbour's ID, or 0 for none. The
  // link was set on the first element alone, so the second one shows no neighbour.
  EXPECT_EQ(list.OutputAdjacencies(), "1: 9=0 10=2 11=0\n2: 9=0 10=0 11=0\n");
}

// ---- clusters ----

TEST(ClusterTest, NewCluster) {
  // The null stands for the material services. A cluster must work without them, and then any
  // material number leaves it without a material.
  TCluster cluster(4, nullptr);
  EXPECT_EQ(cluster.No(), 4);
  EXPECT_EQ(cluster.ID(), 0);
  EXPECT_EQ(cluster.State(), csBoth);
  EXPECT_FALSE(cluster.IsDry());
  EXPECT_TRUE(cluster.HasSoil());
  EXPECT_TRUE(cluster.DoDraw());
  EXPECT_EQ(cluster.PhreaticSurfaceType(), psGeneralPhreaticLevel);
  EXPECT_EQ(cluster.SoilMatNo(), 0);
  EXPECT_EQ(cluster.SoilMatColor(), 15262367);
  EXPECT_FALSE(cluster.IsActive());
  EXPECT_FALSE(cluster.SoilElemList().OwnsObjects());
  cluster.AddConnectivity(7);
  cluster.AddConnectivity(9);
  EXPECT_EQ(cluster.GetConnectivity().Count(), 2);
  EXPECT_EQ(cluster.GetConnectivity().Get(1), 9);
  // Without material services a number finds no material.
  cluster.SetSoilMatNo(2);
  EXPECT_EQ(cluster.SoilMatNo(), 0);
  EXPECT_EQ(cluster.Material(), nullptr);
}

TEST(ClusterTest, SoilMaterialNumber) {
  TFakeMaterials materials;
  TCluster cluster(1, &materials);
  cluster.SetSoilMatNo(-3);
  EXPECT_EQ(cluster.Material(), &materials.Materials[2]);
  EXPECT_FALSE(cluster.DoDraw());
  // The sign is not kept in the number: -3 is stored as material 3 plus a hidden cluster.
  EXPECT_EQ(cluster.SoilMatNo(), 3);
  EXPECT_EQ(cluster.MaterialProperties()->From, &materials.Materials[2]);
  cluster.SetDoDraw(true);
  const int lookups = materials.Lookups;
  // The same number again returns early, without a look-up and without hiding the cluster again,
  // so the drawing state set in between stays.
  cluster.SetSoilMatNo(-3);
  EXPECT_EQ(materials.Lookups, lookups);
  EXPECT_TRUE(cluster.DoDraw());
  // The colour is asked once per change.
  EXPECT_EQ(cluster.SoilMatColor(), 33);
  EXPECT_EQ(cluster.SoilMatColor(), 33);
  EXPECT_EQ(materials.ColorCalls, 1);
  cluster.SetSoilMatNo(1);
  EXPECT_EQ(cluster.SoilMatColor(), 11);
  EXPECT_EQ(materials.ColorCalls, 2);
  // A number without a material.
  cluster.SetSoilMatNo(7);
  EXPECT_EQ(cluster.SoilMatNo(), 0);
  EXPECT_EQ(cluster.SoilMatColor(), 15262367);
  EXPECT_EQ(cluster.MaterialProperties()->From, nullptr);
  // The element stores none of these values. It is attached before the cluster changes and must
  // answer with the cluster's later material and ID.
  TTestTriangle element(1);
  element.SetCluster(&cluster);
  cluster.SetSoilMatNo(2);
  cluster.SetID(8);
  EXPECT_EQ(element.MaterialID(), 2);
  EXPECT_EQ(element.Material(), &materials.Materials[1]);
  EXPECT_EQ(element.MatColor(), 22);
  EXPECT_EQ(element.ClusterNo(), 0);
  EXPECT_EQ(element.ClusterID(), 8);
}

// The first two elements are filtered and inactive, so a cluster that looked at its first element
// alone would answer false. Without soil, or with each element filtered, the cluster counts as
// inactive.
TEST(ClusterTest, IsActiveFollowsFirstUnfilteredElement) {
  TSoilElemList elements(true);
  for (int id = 1; id <= 3; ++id) elements.Add(new TTestTriangle(id));
  TCluster cluster(1, nullptr);
  for (TSoilElem* element : elements) cluster.SoilElemList().Add(element);
  elements.Items(0)->SetIsFiltered(true);
  elements.Items(1)->SetIsFiltered(true);
  elements.Items(2)->SetIsActive(true);
  EXPECT_TRUE(cluster.IsActive());
  cluster.SetHasSoil(false);
  EXPECT_FALSE(cluster.IsActive());
  cluster.SetHasSoil(true);
  elements.Items(2)->SetIsFiltered(true);
  EXPECT_FALSE(cluster.IsActive());
}

TEST(ClusterTest, CenterPointIsWeightedByDet) {
  TNodeList nodes;
  // The first six nodes all lie at (0, 0) and the other six at (6, 12), so each element's centre
  // is exactly one of these points.
  for (int i = 0; i < 12; ++i) nodes.Add(i < 6 ? 0 : 6, i < 6 ? 0 : 12, 0);
  TSoilElemList elements(true);
  TCluster cluster(1, nullptr);
  for (int e = 0; e < 2; ++e) {
    auto* element = new TTestTriangle(e + 1);
    std::vector<TNode*> list;
    for (int i = 0; i < 6; ++i) list.push_back(&nodes[6 * e + i]);
    element->SetNodes(list);
    elements.Add(element);
    cluster.SoilElemList().Add(element);
  }
  elements.Items(0)->SetDet(1);
  elements.Items(1)->SetDet(2);
  cluster.CalculateCenterPoint();
  // With weights 1 and 2, x is (1 * 0 + 2 * 6) / 3 = 4 and y is (1 * 0 + 2 * 12) / 3 = 8.
  EXPECT_DOUBLE_EQ(cluster.CenterPoint().X, 4);
  EXPECT_DOUBLE_EQ(cluster.CenterPoint().Y, 8);
  // The weights now add up to 0. The centre must become the origin, not the result of a division
  // by zero.
  for (TSoilElem* element : elements) element->SetDet(0);
  cluster.CalculateCenterPoint();
  EXPECT_EQ(cluster.CenterPoint(), (TVrkPointRec{0, 0, 0}));
}

// These clusters were not given an ID and would answer 0 to ID(), so the number passed here is a
// one-based position in the list, valid from 1 to 3.
TEST(ClusterListTest, ByID) {
  TClusterList list;
  for (int no = 1; no <= 3; ++no) list.Add(std::make_unique<TCluster>(no, nullptr));
  EXPECT_EQ(list.GetClusterByID(2).No(), 2);
  for (int id : {0, 4, -1}) EXPECT_THROW(list.GetClusterByID(id), runtime::EIndexOutOfBounds) << id;
}

TEST(QovMatSetListTest, KindsAndDescriptions) {
  TQovMatSetList list;
  for (std::uint8_t kind : {4, 1, 4, 4}) list.Add().StrID = kind;
  list.GetMaterialSet(2).ID = 7;
  list.GetMaterialSet(2).Name = "Anchor 7";
  EXPECT_EQ(list.CountNrTypes(4), 3);
  // The second argument counts from 0 within a kind: the kinds are 4, 1, 4, 4, so number 1 of kind
  // 4 stands at position 2.
  EXPECT_EQ(list.GetIndexType(4, 1), 2);
  EXPECT_EQ(list.GetIndexType(4, 5), -1);
  EXPECT_EQ(list.GetMatDescription(4, 7), "Anchor 7");
  // Kind and ID must both match. The set with ID 7 is of kind 4, so asking for kind 1 gives the
  // translated fallback text.
  EXPECT_EQ(list.GetMatDescription(1, 7), runtime::TranslateUiText("Unknown"));
  EXPECT_THROW(list.GetMaterialSet(4), runtime::EIndexOutOfBounds);
  int count = 0;
  for (const auto& set : list) count += set->StrID == 4;
  EXPECT_EQ(count, 3);
}

TEST(QovMatSetListTest, MergeAnchorGrout) {
  {
    TQovMatSetList list;
    // With two sets of each kind there is nothing to merge, and the list and the diameter stay as
    // they are.
    for (std::uint8_t kind : {5, 4, 5, 4}) list.Add().StrID = kind;
    list.MergeAnchorGrout();
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetMaterialSet(0).D, 0);
  }
  TQovMatSetList list;
  // The third set of kind 4 is folded into the set of kind 5 and then removed, which leaves three
  // sets, two of them of kind 4.
  for (std::uint8_t kind : {4, 5, 4, 4}) list.Add().StrID = kind;
  TQovMatData& anchor = list.GetMaterialSet(3);
  anchor.B_A = 0.01;
  anchor.B_Ex = 2e8;
  anchor.B_Iz = 3;
  anchor.B_Iy = 4;
  anchor.B_Iyz = 5;
  anchor.P_TTop = 6;
  anchor.P_TBottom = 7;
  anchor.Name = "third anchor";
  list.MergeAnchorGrout();
  ASSERT_EQ(list.Count(), 3);
  const TQovMatData& grout = list.GetMaterialSet(1);
  EXPECT_EQ(grout.StrID, 5);
  // The diameter is that of a circle with the anchor's area: the square root of 4 * 0.01 / pi is
  // about 0.1128.
  EXPECT_NEAR(grout.D, 0.11283791670955126, 1e-16);
  EXPECT_EQ(grout.B_A, 0.01);
  EXPECT_EQ(grout.B_Ex, 2e8);
  EXPECT_EQ(grout.B_Iyz, 5);
  EXPECT_EQ(grout.P_TTop, 6);
  EXPECT_EQ(grout.P_TBottom, 7);
  for (const auto& set : list) EXPECT_NE(set->Name, "third anchor");
  EXPECT_EQ(list.CountNrTypes(4), 2);
}

// The table is a faster way to what GetStressPoint answers, so the expected values come from the
// elements themselves and hold for irregular numberings too.
TEST(SoilStressPointTableTest, AnswersWhatEachElementAnswers) {
  // Lists of element IDs by position (-1: an empty position) and how each
  // element is bound to its stress points.
  enum class TBound { Own, None, Other, Unmade };
  // ByPlace: every element's points are there and in their places.
  struct TCase {
    const char* Name;
    std::vector<std::int32_t> IDs;
    std::vector<TBound> Bound;
    bool ByPlace;
  };
  const std::vector<TCase> cases{
      {"in order", {1, 2, 3}, {TBound::Own, TBound::Own, TBound::Own}, true},
      {"out of order", {3, 1, 2}, {TBound::Own, TBound::Own, TBound::Own}, false},
      {"empty position and gap", {1, -1, 4}, {TBound::Own, TBound::Own, TBound::Own}, false},
      {"no list", {1, 2, 3}, {TBound::Own, TBound::None, TBound::Own}, false},
      {"another list", {1, 2, 3}, {TBound::Own, TBound::Other, TBound::Own}, false},
      {"points not made", {1, 2, 3}, {TBound::Own, TBound::Unmade, TBound::Unmade}, false},
      {"last points not made", {1, 2, 3}, {TBound::Own, TBound::Own, TBound::Unmade}, false},
      {"no element's ID", {0, 1, 2}, {TBound::Unmade, TBound::Own, TBound::Own}, false},
      {"ID given twice", {2, 2, 1}, {TBound::Own, TBound::Own, TBound::Own}, false},
  };
  // Each case with points made one by one, in a reserved block of all of
  // them, and in a block too short for the last element's.
  for (const TCase& c : cases)
    for (const int reserved : {0, 9, 6}) {
      SCOPED_TRACE(c.Name + std::string(", reserved ") + std::to_string(reserved));
      TStressPointList points, other;
      if (reserved > 0) points.ReserveSoilPoints(reserved);
      TSoilElemList elements{true};
      elements.Grow(static_cast<int>(c.IDs.size()));
      for (std::size_t i = 0; i < c.IDs.size(); ++i) {
        if (c.IDs[i] < 0) continue;
        auto* element = new TTestTriangle(c.IDs[i]);
        elements.AddAt(static_cast<int>(i), element);
        if (c.Bound[i] == TBound::Own) element->CreateStressPoints(points);
        if (c.Bound[i] == TBound::Other) element->CreateStressPoints(other);
        // The qualified call skips the triangle's override, so the element is bound to the list
        // but no points are made.
        if (c.Bound[i] == TBound::Unmade) element->TSoilElem::CreateStressPoints(points);
      }
      TSoilStressPointTable table;
      EXPECT_FALSE(table.Fits(elements, points));
      table.Build(elements, points);
      ASSERT_TRUE(table.Fits(elements, points));
      for (int e = 0; e < elements.Count(); ++e)
        for (int k = 0; k < 5; ++k) {
          const TSoilElem* element = elements.Items(e);
          if (element == nullptr) continue;
          // k runs to 4 although an element has three points, so the table must also agree with
          // the element beyond its own points.
          EXPECT_EQ(table.Point(e, k), element->GetStressPoint(k)) << "position " << e << ", point " << k;
        }
      EXPECT_EQ(table.PointsByPlace(3), c.ByPlace);
      // With two points per element the computed places would be wrong, so the table must refuse
      // that number even when the points are in perfect order.
      EXPECT_FALSE(table.PointsByPlace(2));
      // The points' states lie in the list's arrays by place only when every
      // point was made in its reserved place.
      EXPECT_EQ(table.StatesByPlace(3), c.ByPlace && reserved == 9);
      EXPECT_FALSE(table.StatesByPlace(2));
      // A single added point makes the table out of date. Fits has to be asked before the table is
      // used again after a change of the list.
      points.Add(points.Count() + 1, 0, 0, 0);
      EXPECT_FALSE(table.Fits(elements, points));
    }
  // An ID without an index fails as the element's own look-up does.
  TStressPointList points;
  TSoilElemList elements{true};
  elements.Add(new TTestTriangle(1));
  elements.Items(0)->CreateStressPoints(points);
  // The ID is changed after the points were made. Building the table must cope with it, and the
  // error comes when that element's point is asked for.
  elements.Items(0)->SetGlobalID(
      TSoilElem::TGlobalID::CreateFromOneBasedIndex(std::numeric_limits<std::int32_t>::min()));
  TSoilStressPointTable table;
  table.Build(elements, points);
  EXPECT_THROW(elements.Items(0)->GetStressPoint(0), runtime::EMathError);
  EXPECT_THROW(table.Point(0, 0), runtime::EMathError);
}

}  // namespace
}  // namespace vrk::model
