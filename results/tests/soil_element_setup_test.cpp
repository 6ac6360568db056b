/*
 * Checks how the soil elements and stress points of a mesh are created, numbered, filtered and
 * looked up. Elements are made one at a time or in bulk and filed both in the mesh's list and in
 * that of their cluster; filtering then either renumbers the elements or leaves gaps in the stress
 * point IDs, depending on which initialisation runs. The tests drive one set-up object over a fake
 * model that refers to the element and stress point lists, so its effects are read from those
 * lists. Counts must be announced before elements are placed by position, and elements must exist
 * before their stress points are made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/elements/soil_elem_3d_wedge.h"
#include "model/model_errors.h"
#include "results/datamodel/soil_element_setup.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/datamodel_soil_fake.h"
#include "runtime/errors.h"

namespace vrk::results {
namespace {

using model::TSoilElem;
using TGlobalID = TSoilElem::TGlobalID;

// The order of the members matters: the model is constructed from the two lists and the set-up
// from the model, and members are constructed in the order they are declared.
struct TSetUpModel {
  model::TSoilElemList Elements{true};
  model::TStressPointList StressPoints;
  testing::TFakeDataModelSoil Model;
  TSoilElementSetUp SetUp{Model};
  explicit TSetUpModel(bool is3D = false, int nodeCount = 6) : Model(Elements, StressPoints, is3D) {
    // Set when the set-up already exists, so the set-up must read the node count at the time it
    // makes an element, not at its own construction.
    Model.NodeCount = nodeCount;
  }
};

TEST(SoilElementSetUpTest, FilteredElementsAreDroppedAndTheRestRenumbered) {
  TSetUpModel m;
  model::TCluster& cluster = m.SetUp.AddCluster(1);
  EXPECT_EQ(cluster.ID(), 1);
  // Both lists need their size before elements can be placed by position, since each place stands
  // empty until its element arrives.
  m.SetUp.AnticipateSoilElementCount(5);
  cluster.AnticipateSoilElementCount(5);
  // Placed out of order at the positions their IDs give.
  std::vector<TSoilElem*> created(6, nullptr);
  // The true asks for placing: the ID gives the position in the mesh and id - 1 the one in the
  // cluster. The vector is indexed by ID, so its slot 0 stays unused.
  for (int id : {3, 1, 5, 2, 4})
    created[static_cast<std::size_t>(id)] =
        m.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(id), &cluster, true, id - 1, false);
  created[2]->SetIsFiltered(true);
  created[4]->SetIsFiltered(true);
  // Closes the gaps: the elements with IDs 1, 3 and 5 become 1, 2 and 3. From here on only the
  // pointers to the kept elements are used.
  m.SetUp.InitializeSoilElements();

  EXPECT_EQ(m.SetUp.SoilElementCount(), 3);
  ASSERT_EQ(m.Elements.Count(), 3);
  const TSoilElem* expected[] = {created[1], created[3], created[5]};
  for (int newId = 1; newId <= 3; ++newId) {
    const TSoilElem* element = expected[newId - 1];
    EXPECT_EQ(element->GlobalID().AsOneBasedIndex(), newId);
    // Lookup by the new ID must work in both lists, so renumbering has to update the mesh's list
    // and the cluster's together.
    EXPECT_EQ(m.Elements.Get(TGlobalID::CreateFromOneBasedIndex(newId)), element);
    EXPECT_EQ(cluster.SoilElemList().Get(TGlobalID::CreateFromOneBasedIndex(newId)), element);
  }
  EXPECT_EQ(cluster.SoilElemList().Count(), 3);
}

TEST(SoilElementSetUpTest, ElementsMadeOnAllCoresAreFiledInOrder) {
  // 40,000 tetrahedra, four blocks of the parallel creation or more (a
  // block makes a huge page of elements), in two clusters taking turns in
  // runs of 1,000.
  constexpr int kElements = 40000;
  TSetUpModel m(true, 10);
  model::TCluster& first = m.SetUp.AddCluster(1);
  model::TCluster& second = m.SetUp.AddCluster(2);
  std::vector<model::TCluster*> clusters;
  // Elements 0 to 999 go to the first cluster, 1000 to 1999 to the second and so on; the 40 runs
  // give each cluster 20,000 elements.
  for (int i = 0; i < kElements; ++i) clusters.push_back((i / 1000) % 2 == 0 ? &first : &second);
  // Takes one cluster per element; an element's ID is its position in this vector plus one.
  m.SetUp.CreateNewSoilElements(clusters);
  ASSERT_EQ(m.Elements.Count(), kElements);
  int inFirst = 0, inSecond = 0;
  for (int i = 0; i < kElements; ++i) {
    TSoilElem* element = m.Elements.Items(i);
    ASSERT_EQ(element->GlobalID().AsOneBasedIndex(), i + 1);
    EXPECT_EQ(element->SoilElemType(), model::set3DTetra10Nodes);
    EXPECT_EQ(element->Cluster(), clusters[static_cast<std::size_t>(i)]);
    EXPECT_EQ(m.Elements.Get(TGlobalID::CreateFromOneBasedIndex(i + 1)), element);
    model::TSoilElemList& own = clusters[static_cast<std::size_t>(i)]->SoilElemList();
    // Counts the position within the element's own cluster, whose list must keep the mesh order:
    // element 2000 opens the third run and is item 1000 of the first cluster.
    const int at = &own == &first.SoilElemList() ? inFirst++ : inSecond++;
    EXPECT_EQ(own.Items(at), element);
  }
  EXPECT_EQ(first.SoilElemList().Count(), kElements / 2);
  EXPECT_EQ(second.SoilElemList().Count(), kElements / 2);
  // A kind that cannot be made leaves the lists as they were.
  TSetUpModel three(false, 3);
  model::TCluster& cluster = three.SetUp.AddCluster(1);
  const std::vector<model::TCluster*> many(5000, &cluster);
  EXPECT_THROW(three.SetUp.CreateNewSoilElements(many), model::EModelError);
  EXPECT_EQ(three.Elements.Count(), 0);
  EXPECT_EQ(cluster.SoilElemList().Count(), 0);
}

TEST(SoilElementSetUpTest, ElementKindByNodesPerElement) {
  struct TCase {
    bool Is3D;
    int NodeCount;
    model::TSoilElemType Type;
  };
  const TCase cases[] = {{false, 6, model::set2DTriangle6Nodes},
                         {false, 15, model::set2DTriangle15Nodes},
                         {true, 10, model::set3DTetra10Nodes}};
  for (const TCase& c : cases) {
    TSetUpModel m(c.Is3D, c.NodeCount);
    // A null cluster is accepted here; the last argument becomes the element's IsMPM.
    TSoilElem* element = m.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(1), nullptr, false, 0, true);
    EXPECT_EQ(element->SoilElemType(), c.Type) << c.NodeCount;
    EXPECT_TRUE(element->IsMPM());
  }
  // Three nodes match no element kind, and the message names the count.
  TSetUpModel three(false, 3);
  try {
    three.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(1), nullptr, false, 0, false);
    FAIL() << "no error";
  } catch (const model::EModelError& error) {
    EXPECT_STREQ(error.what(), "Can't create soil element with 3 nodes.");
  }
  // 15 nodes in 3D make a wedge: never a plane triangle.
  TSetUpModel wedge(true, 15);
  TSoilElem* made = wedge.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(1), nullptr, false, 0, true);
  EXPECT_EQ(made->SoilElemType(), model::set3DPrism15Nodes);
  EXPECT_NE(dynamic_cast<model::TSoilElem3DWedge*>(made), nullptr);
  EXPECT_TRUE(made->IsMPM());
  EXPECT_EQ(made->NrStressPoints(), 6);
  int replaced = 0;
  // The factory takes over the making of wedges. It captures the counter by reference, so it must
  // not be called once the counter is gone.
  wedge.SetUp.SetWedgeFactory([&](TGlobalID id, model::TSoilElemOptions options) {
    ++replaced;
    return std::make_unique<model::TSoilElem3DWedge>(id, options);
  });
  wedge.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(2), nullptr, false, 0, false);
  EXPECT_EQ(replaced, 1);
  wedge.SetUp.SetWedgeFactory(nullptr);
  // Clearing the factory does not bring back the built-in wedge: making one now fails.
  EXPECT_THROW(wedge.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(3), nullptr, false, 0, false),
               model::EModelError);
  // Only the first two wedges were filed; the failed third left no entry behind.
  EXPECT_EQ(wedge.Elements.Count(), 2);
}

// With room for two elements, the ID 3 lies past the end and the ID 0 before the start.
TEST(SoilElementSetUpTest, PositionsFromFilesAreChecked) {
  TSetUpModel m;
  model::TCluster& cluster = m.SetUp.AddCluster(1);
  m.SetUp.AnticipateSoilElementCount(2);
  cluster.AnticipateSoilElementCount(2);
  EXPECT_THROW(m.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(3), &cluster, true, 0, false),
               runtime::EIndexOutOfBounds);
  EXPECT_THROW(m.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(0), &cluster, true, 0, false),
               runtime::EIndexOutOfBounds);
  // The ID is valid here and only the cluster position is wrong, as 0 and 1 are the places it has.
  // The cluster position must therefore be checked before the element enters the mesh's list, or
  // item 0 below would not be null.
  EXPECT_THROW(m.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(1), &cluster, true, 2, false),
               runtime::EIndexOutOfBounds);
  // Nothing was placed by the failed calls.
  EXPECT_EQ(m.Elements.Items(0), nullptr);
  EXPECT_EQ(m.Elements.Items(1), nullptr);
}

TEST(SoilElementSetUpTest, PlasticPointKindsByModelsInUse) {
  struct TCase {
    TSoilMaterialFacts Facts;
    bool Cap, CapHardening, Hardening, Liquefaction;
  };
  // The first fact says whether there is a material. The last case repeats the concrete model
  // without one, and hardening, available with the material, is then gone.
  const TCase cases[] = {
      {{true, false, false, false, model::smMohrCoulomb}, false, false, false, false},
      {{true, false, false, false, model::smConcrete}, false, false, true, false},
      {{true, false, false, false, model::smUBC3DQLM}, false, false, true, true},
      {{true, true, false, false, model::smSoftSoil}, true, false, false, false},
      {{true, false, true, false, model::smHardeningSoil}, true, true, true, true},
      {{false, true, true, true, model::smConcrete}, false, false, false, false},  // no material: nothing counts
  };
  for (const TCase& c : cases) {
    TSetUpModel m;
    m.SetUp.AddCluster(1);
    m.Model.Facts[1] = c.Facts;
    // The facts must be in place before these two calls, which settle the answers that the checks
    // below read.
    m.SetUp.CheckUsedSoilModel();
    m.SetUp.DetermineSoilModelTypes();
    SCOPED_TRACE(static_cast<int>(c.Facts.SoilModelType));
    EXPECT_EQ(m.SetUp.IsPlasticPointTypeAvailable(3), c.Cap);
    EXPECT_EQ(m.SetUp.IsPlasticPointTypeAvailable(4), c.CapHardening);
    EXPECT_EQ(m.SetUp.IsPlasticPointTypeAvailable(5), c.Hardening);
    EXPECT_EQ(m.SetUp.IsPlasticPointTypeAvailable(6), c.Liquefaction);
    // Type 1 does not depend on the model: it is available in every case, even without a material.
    EXPECT_TRUE(m.SetUp.IsPlasticPointTypeAvailable(1));
    EXPECT_EQ(m.SetUp.SoilModelTypes().Contains(model::smNone), !c.Facts.HasMaterial);
  }
}

TEST(SoilElementSetUpTest, CurveFilterLookUpsAndSizes) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 2, 1, 0.5, {0, 0, 0});
  testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, false);
  TSoilElementSetUp setUp(model);
  EXPECT_DOUBLE_EQ(setUp.GetMinApproximateSoilElementSize(), 0.5);
  EXPECT_DOUBLE_EQ(setUp.GetSoilEpsilon(), 0.005);
  EXPECT_TRUE(setUp.HasSoil());

  TSoilElem* second = mesh.Elements.Items(1);
  model::TStressPoint* point = second->GetStressPoint(1);
  // The second argument admits points of inactive elements. It makes no difference yet, as the
  // element is still active.
  EXPECT_EQ(setUp.GetStressPoint(point->ID(), false), point);
  EXPECT_EQ(setUp.GetStressPointSoil(point), second);
  EXPECT_EQ(setUp.GetNodeSoil(second->Nodes()[0]), mesh.Elements.Items(0));  // shared corner: the first user
  // Once the element is inactive, its point is found only on request, and the lookup of the
  // point's element, which has no such argument, gives null.
  second->SetIsActive(false);
  EXPECT_EQ(setUp.GetStressPoint(point->ID(), false), nullptr);
  EXPECT_EQ(setUp.GetStressPoint(point->ID(), true), point);
  EXPECT_EQ(setUp.GetStressPointSoil(point), nullptr);

  // The ID 1000 is higher than those of the mesh's nodes, so this node must come last when the
  // nodes are sorted by ID.
  model::TNode structureNode(1000, 0, 0, 0);
  setUp.StructureNodesForCurves().push_back(&structureNode);
  // With no soil chosen every element is filtered out, and the structure node is all that remains.
  setUp.EnableSoilUsedforCurves();
  for (const TSoilElem* element : mesh.Elements) EXPECT_TRUE(element->IsFiltered());
  EXPECT_FALSE(setUp.HasSoil());
  ASSERT_NE(setUp.FilteredNodes(), nullptr);
  EXPECT_EQ(*setUp.FilteredNodes(), std::vector<model::TNode*>{&structureNode});

  setUp.SoilUsedForCurves().push_back(second->GlobalID());
  // The filter has to be applied again after the choice changes; it also lifts the mark that the
  // first call put on the chosen element.
  setUp.EnableSoilUsedforCurves();
  EXPECT_FALSE(second->IsFiltered());
  EXPECT_TRUE(mesh.Elements.Items(0)->IsFiltered());
  const auto& nodes = *setUp.FilteredNodes();
  // The six nodes of the chosen triangle and the structure node.
  EXPECT_EQ(nodes.size(), 7u);
  EXPECT_EQ(nodes.back(), &structureNode);
  EXPECT_TRUE(std::is_sorted(nodes.begin(), nodes.end(),
                             [](const model::TNode* a, const model::TNode* b) { return a->ID() < b->ID(); }));
}

TEST(SoilElementSetUpTest, StressPointsOfA3DMesh) {
  TSetUpModel m(true, 10);
  // Four stress points per element, so element n owns the IDs 4n - 3 to 4n.
  m.Model.NInt = 4;
  model::TCluster& cluster = m.SetUp.AddCluster(1);
  for (int id = 1; id <= 3; ++id)
    m.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(id), &cluster, false, 0, false);
  m.Elements.Items(1)->SetIsFiltered(true);
  m.SetUp.InitializeStressPoints();
  // The filtered element leaves a gap of four IDs.
  EXPECT_EQ(m.SetUp.StressPointCount(), 12);
  EXPECT_NE(m.StressPoints.Get(12), nullptr);
  EXPECT_EQ(m.StressPoints.Get(6), nullptr);
}

TEST(SoilElementSetUpTest, StressPointsOfALargeMeshAsIfMadeOneByOne) {
  // Element IDs by position (made on all cores when each ID names its
  // position) and the positions filtered; the stress points end as when
  // every unfiltered element makes its points in list order.
  struct TCase {
    const char* Name;
    std::vector<std::int32_t> IDs;
    std::vector<int> Filtered;
  };
  // Several blocks of the parallel creation (a block makes a huge page of
  // points, about 11,000 elements' worth).
  constexpr int kElements = 40000;
  std::vector<std::int32_t> inOrder(kElements);
  for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = static_cast<std::int32_t>(i + 1);
  std::vector<std::int32_t> twice = inOrder;
  // Position 7000 would have had the ID 7001. Now two elements claim the points 77 to 80, and the
  // points 28001 to 28004 are made by nobody.
  twice[7000] = 20;  // its points are element 20's
  std::vector<std::int32_t> shifted = inOrder;
  // The last element's points get the IDs 160005 to 160008, past the 160,000 that the element
  // count suggests.
  shifted.back() = kElements + 2;  // beyond the IDs the mesh's count names
  const std::vector<TCase> cases{
      {"in order", inOrder, {}},
      {"gaps", inOrder, {0, 4095, 4096, 5000, 10922, 10923, 21845, 21846, 32767, 32768}},
      {"last filtered", inOrder, {kElements - 1}},
      {"an ID given twice", twice, {}},
      {"an ID beyond the count", shifted, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSetUpModel m(true, 10);
    m.Model.NInt = 4;
    model::TCluster& cluster = m.SetUp.AddCluster(1);
    for (std::int32_t id : c.IDs)
      m.SetUp.CreateNewSoilElement(TGlobalID::CreateFromOneBasedIndex(id), &cluster, false, 0, false);
    for (int position : c.Filtered) m.Elements.Items(position)->SetIsFiltered(true);
    // Built one element at a time as the yardstick. This leaves the elements pointing at the
    // points of this list, so InitializeStressPoints must redirect each of them to its own; the
    // last loop checks that it did.
    model::TStressPointList expected;
    for (TSoilElem* element : m.Elements)
      if (!element->IsFiltered()) element->CreateStressPoints(expected);
    m.SetUp.InitializeStressPoints();
    // Fatal, because the loop below reads both lists at the same positions.
    ASSERT_EQ(m.StressPoints.Count(), expected.Count());
    EXPECT_EQ(m.SetUp.StressPointCount(), expected.Count());
    for (int i = 0; i < expected.Count(); ++i) {
      const model::TStressPoint* point = m.StressPoints.Items(i);
      // Gaps must match as well: a place is empty in one list exactly when it is empty in the
      // other.
      ASSERT_EQ(point == nullptr, expected.Items(i) == nullptr) << i;
      EXPECT_TRUE(point == nullptr || point->ID() == i + 1) << i;
    }
    // Goes by the element's ID and not by its position: both elements with the ID 20 must hold the
    // points from 19 x 4 + 1 = 77 onwards.
    for (int e = 0; e < m.Elements.Count(); ++e) {
      const TSoilElem* element = m.Elements.Items(e);
      if (element->IsFiltered()) continue;
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(element->GetStressPoint(k), m.StressPoints.Get(element->GlobalID().AsZeroBasedIndex() * 4 + k + 1));
    }
  }
}

}  // namespace
}  // namespace vrk::results
