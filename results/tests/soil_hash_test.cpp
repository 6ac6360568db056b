#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "results/datamodel/soil_hashes.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/datamodel_soil_fake.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;

model::TSoilElem* BruteForceLocate(model::TSoilElemList& elements, const TVrkPointRec& p) {
  for (model::TSoilElem* element : elements)
    if (element->IsActive() && element->ContainsPoint(p, false)) return element;
  return nullptr;
}

void ExpectHashAgreesWithScan(testing::TTestMesh& mesh, bool is3D, int expectedStepSize) {
  testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, is3D);
  model.ComputeBounds();
  TSoilHashes hashes(model);
  hashes.BuildSoilHashes();
  ASSERT_NE(hashes.SoilHash(), nullptr);
  EXPECT_EQ(hashes.SoilHash()->StepSize(), expectedStepSize);
  EXPECT_EQ(hashes.DeformedSoilHash(), nullptr);

  const geometry::TBox& box = model.GeometryBounds();
  std::mt19937 random(20261217);
  // A margin beyond the box: points outside must be found nowhere.
  std::uniform_real_distribution<double> x(box.MinX() - 0.3, box.MaxX() + 0.3);
  std::uniform_real_distribution<double> y(box.MinY() - 0.3, box.MaxY() + 0.3);
  std::uniform_real_distribution<double> z(box.MinZ() - 0.3, box.MaxZ() + 0.3);
  int found = 0;
  for (int i = 0; i < 10000; ++i) {
    const TVrkPointRec p{x(random), y(random), is3D ? z(random) : 0.0};
    model::TSoilElem* element = nullptr;
    const bool located = hashes.FindSoilElementAt(p, element, nullptr, false);
    model::TSoilElem* expected = BruteForceLocate(mesh.Elements, p);
    ASSERT_EQ(element, expected) << "point " << p.X << ' ' << p.Y << ' ' << p.Z;
    EXPECT_EQ(located, expected != nullptr);
    found += located ? 1 : 0;
  }
  // Most points lie inside the mesh, so the comparison is not vacuous.
  EXPECT_GT(found, 5000);
}

TEST(SoilHashTest, TriangleMeshAgreesWithBruteForceScan) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 20, 15, 0.7);
  ExpectHashAgreesWithScan(mesh, false, 100);
}

TEST(SoilHashTest, TetrahedronMeshAgreesWithBruteForceScan) {
  testing::TTestMesh mesh;
  mesh.BuildTetrahedra(6, 5, 4, 0.5);
  ExpectHashAgreesWithScan(mesh, true, 99);
}

TEST(SoilHashTest, SharedEdgeAndSelectFunction) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 1, 1, 1.0, {0, 0, 0});
  testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, false);
  model.ComputeBounds();
  TSoilHashes hashes(model);
  // On the diagonal both triangles contain the point.
  const TVrkPointRec onDiagonal{0.5, 0.5, 0};
  model::TSoilElem* element = nullptr;
  ASSERT_TRUE(hashes.FindSoilElementAt(onDiagonal, element, nullptr, false));
  EXPECT_EQ(element, mesh.Elements.Items(0));
  const TSoilSelectFunc takeLast = [](model::TSoilElem*, model::TSoilElem* s2) { return s2; };
  ASSERT_TRUE(hashes.FindSoilElementAt(onDiagonal, element, takeLast, false));
  EXPECT_EQ(element, mesh.Elements.Items(1));
  // 0.05 outside the box lies in a border cell of the widened grid, but no
  // element contains it.
  EXPECT_FALSE(hashes.FindSoilElementAt({-0.05, 0.5, 0}, element, nullptr, false));
  EXPECT_EQ(element, nullptr);
  EXPECT_FALSE(hashes.FindSoilElementAt({-5, 0.5, 0}, element, nullptr, false));
}

TEST(SoilHashTest, AtSharedCornersOfTetrahedraTheFirstAndTheSelectedFollowTheListOrder) {
  testing::TTestMesh mesh;
  mesh.BuildTetrahedra(3, 3, 2, 1.0);
  testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, true);
  model.ComputeBounds();
  TSoilHashes hashes(model);
  const TSoilSelectFunc takeLast = [](model::TSoilElem*, model::TSoilElem* s2) { return s2; };
  int shared = 0;
  // Every corner node: most lie in several elements, whose cells hold them
  // in the order the hash was filled.
  for (model::TSoilElem* corner : mesh.Elements)
    for (int k = 0; k < 4; ++k) {
      const TVrkPointRec p = corner->Nodes()[static_cast<std::size_t>(k)]->Coord();
      model::TSoilElem *first = nullptr, *last = nullptr;
      int containing = 0;
      for (model::TSoilElem* element : mesh.Elements)
        if (element->ContainsPoint(p, false)) {
          if (first == nullptr) first = element;
          last = element;
          ++containing;
        }
      shared += containing > 1 ? 1 : 0;
      model::TSoilElem* found = nullptr;
      ASSERT_TRUE(hashes.FindSoilElementAt(p, found, nullptr, false));
      EXPECT_EQ(found, first);
      ASSERT_TRUE(hashes.FindSoilElementAt(p, found, takeLast, false));
      EXPECT_EQ(found, last);
    }
  EXPECT_GT(shared, 100);
}

TEST(SoilHashTest, InactiveElementsAreFoundOnlyAfterARebuild) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 1, 1, 1.0, {0, 0, 0});
  testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, false);
  model.ComputeBounds();
  TSoilHashes hashes(model);
  const TVrkPointRec inFirst{0.8, 0.2, 0};
  model::TSoilElem* element = nullptr;
  ASSERT_TRUE(hashes.FindSoilElementAt(inFirst, element, nullptr, false));
  mesh.Elements.Items(0)->SetIsActive(false);
  hashes.ClearSoilHashes();  // as a reload does
  EXPECT_FALSE(hashes.FindSoilElementAt(inFirst, element, nullptr, false));
}

TEST(SoilHashTest, DeformedMeshSearch) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 2, 2, 1.0, {0, 0, 0});
  for (auto& node : mesh.Nodes) node.SetUpdatedCoord(node.Coord() + TVrkPointRec{0.25, 0, 0});
  const TVrkPointRec p{2.1, 0.2, 0};  // only inside the moved mesh
  model::TSoilElem* element = nullptr;
  {
    testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, false);
    model.Updated = true;
    model.ComputeBounds();
    TSoilHashes hashes(model);
    EXPECT_TRUE(hashes.FindSoilElementAt(p, element, nullptr, true));
    ASSERT_NE(hashes.DeformedSoilHash(), nullptr);
    EXPECT_FALSE(hashes.FindSoilElementAt(p, element, nullptr, false));
  }
  {
    // Without updated mesh there is no deformed hash: the undeformed one is
    // searched with the updated-coordinate test.
    testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, false);
    model.ComputeBounds();
    TSoilHashes hashes(model);
    const TVrkPointRec q{1.95, 0.2, 0};
    ASSERT_TRUE(hashes.FindSoilElementAt(q, element, nullptr, true));
    EXPECT_TRUE(element->ContainsPoint(q, true));
    EXPECT_EQ(hashes.DeformedSoilHash(), nullptr);
  }
}

TEST(SoilHashTest, ConcurrentFirstQueriesBuildOnce) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 10, 10, 1.0, {0, 0, 0});
  testing::TFakeDataModelSoil model(mesh.Elements, mesh.StressPoints, false);
  model.ComputeBounds();
  TSoilHashes hashes(model);
  std::vector<model::TSoilElem*> results(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] { hashes.FindSoilElementAt({5.3, 5.6, 0}, results[t], nullptr, false); });
  for (auto& thread : threads) thread.join();
  const TSoilHash* built = hashes.SoilHash();
  for (model::TSoilElem* result : results) EXPECT_EQ(result, BruteForceLocate(mesh.Elements, {5.3, 5.6, 0}));
  hashes.BuildSoilHashes();
  EXPECT_EQ(hashes.SoilHash(), built);
}

}  // namespace
}  // namespace vrk::results
