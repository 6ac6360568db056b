// Material points in a sphere over fake mesh and result-set interfaces:
// nearest-first lists against numpy, the result count limit and the tree
// cache.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "numpy_reference.h"
#include "results/materialpoints/material_points_in_sphere.h"
#include "results/tests/material_point_fakes.h"

namespace vrk::results {
namespace {

using TInterface = TMaterialPointsTemporaryInterface;

using TFakeMesh = test_fakes::TFakeMaterialPointMesh;
using TFakePointPositions = test_fakes::TFakeMaterialPointPositions;

struct TFakeStep {
  std::shared_ptr<TFakeMesh> Mesh;
  std::shared_ptr<TFakePointPositions> Results;
};

// "count" material points in elements of 1 to 5 points, at random positions
// in [0, size)^3.
TFakeStep RandomStep(int count, double size, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> perElement(1, 5);
  std::uniform_real_distribution<double> coordinate(0, size);
  std::vector<int> elements;
  for (int total = 0; total < count;) {
    const int n = std::min(perElement(random), count - total);
    elements.push_back(n);
    total += n;
  }
  TFakeStep step{std::make_shared<TFakeMesh>(elements), std::make_shared<TFakePointPositions>()};
  for (int j = 0; j < count; ++j)
    step.Results->FCoordinates[1000 + 7 * static_cast<std::uint64_t>(j)] = {coordinate(random), coordinate(random),
                                                                            coordinate(random)};
  return step;
}

std::vector<std::uint64_t> Ids(const std::vector<TMaterialPointWithCoordinateRec>& list) {
  std::vector<std::uint64_t> ids;
  for (const auto& p : list) ids.push_back(p.MaterialPoint.ID);
  return ids;
}

class MaterialPointsTest : public ::testing::Test {
 protected:
  void TearDown() override { TInterface::ClearCache(); }
};

TEST_F(MaterialPointsTest, NearestFirstWithAResultLimit) {
  // 25 points on the X axis at 0.1, 0.2, ..., 2.5 from the centre.
  TFakeStep step{std::make_shared<TFakeMesh>(std::vector<int>{10, 15}), std::make_shared<TFakePointPositions>()};
  for (int j = 0; j < 25; ++j) step.Results->FCoordinates[1000 + 7 * j] = {5 + 0.1 * (25 - j), 5, 5};
  auto query = [&](double radius, int maxCount) {
    return Ids(
        TInterface::CreateMaterialPointsList_PointsInSphere(step.Mesh, step.Results, 1, 5, 5, 5, radius, maxCount));
  };
  const auto ten = query(3, 10);
  ASSERT_EQ(ten.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ten[i], 1000u + 7 * (24 - i)) << "nearest first";
  EXPECT_EQ(query(0.45, 10).size(), 4u) << "fewer than the limit: all of them";
  EXPECT_EQ(query(3, 0).size(), 25u) << "no limit";
  EXPECT_TRUE(query(0.05, 10).empty()) << "nothing in reach";
  const auto list = TInterface::CreateMaterialPointsList_PointsInSphere(step.Mesh, step.Results, 1, 5, 5, 5, 0.15, 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Coord, (geometry::TVrkPointRec{5.1, 5, 5}));
}

TEST_F(MaterialPointsTest, TheTreeIsBuiltOncePerKeyAndClearedByItsOwner) {
  TFakeStep step = RandomStep(100, 10, 1);
  TFakeStep other = RandomStep(50, 10, 2);
  auto query = [](const TFakeStep& s, int stepNr) {
    return TInterface::CreateMaterialPointsList_PointsInSphere(s.Mesh, s.Results, stepNr, 5, 5, 5, 3, 10);
  };
  const auto first = Ids(query(step, 1));
  EXPECT_EQ(step.Results->FCalls, 100);
  EXPECT_EQ(Ids(query(step, 1)), first);
  EXPECT_EQ(step.Results->FCalls, 100) << "the same key reuses the tree";
  query(step, 2);
  EXPECT_EQ(step.Results->FCalls, 200) << "another step is another key";
  query(other, 1);
  EXPECT_EQ(TInterface::CachedTreeCount(), 3);

  const auto held = TInterface::GetMaterialPointsTree(step.Mesh, step.Results, 1);
  TInterface::ClearCache(step.Mesh.get());
  EXPECT_EQ(TInterface::CachedTreeCount(), 1) << "only the trees of that mesh go";
  EXPECT_EQ(held->Count(), 100) << "a tree in use stays valid";
  EXPECT_EQ(Ids(query(step, 1)), first);
  EXPECT_EQ(step.Results->FCalls, 300) << "rebuilt after clearing";
  TInterface::ClearCache();
  EXPECT_EQ(TInterface::CachedTreeCount(), 0);
  query(other, 1);
  EXPECT_EQ(other.Results->FCalls, 100);
}

TEST_F(MaterialPointsTest, PointsWithoutCoordinatesAreLeftOutAndASinglePointKeepsItsId) {
  TFakeStep step = RandomStep(20, 1, 3);
  step.Results->FCoordinates.erase(1000 + 7 * 4);  // its coordinates call fails
  const auto all =
      TInterface::CreateMaterialPointsList_PointsInSphere(step.Mesh, step.Results, 1, 0.5, 0.5, 0.5, 10, 0);
  EXPECT_EQ(all.size(), 19u);
  for (const auto& p : all) EXPECT_NE(p.MaterialPoint.ID, 1000u + 28);

  TFakeStep single{std::make_shared<TFakeMesh>(std::vector<int>{1}), std::make_shared<TFakePointPositions>()};
  single.Results->FCoordinates[1000] = {1, 2, 3};
  const auto one = TInterface::CreateMaterialPointsList_PointsInSphere(single.Mesh, single.Results, 1, 1, 2, 3, 0.1, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].MaterialPoint.ID, 1000u);
  EXPECT_EQ(one[0].Coord, (geometry::TVrkPointRec{1, 2, 3}));
}

TEST_F(MaterialPointsTest, AgreesWithNumpyNearestPointsAndTheirMeans) {
  const int count = 5000, queries = 300;
  TFakeStep step = RandomStep(count, 10, 4);
  std::vector<double> input{double(count), double(queries)};
  for (const auto& [id, p] : step.Results->FCoordinates) input.insert(input.end(), {double(id), p.X, p.Y, p.Z});
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> coordinate(-0.5, 10.5);
  std::vector<std::array<double, 5>> spheres;
  for (int q = 0; q < queries; ++q) {
    spheres.push_back({coordinate(random), coordinate(random), coordinate(random), 1.0, q % 4 == 0 ? 0.0 : 10.0});
    input.insert(input.end(), spheres.back().begin(), spheres.back().end());
  }
  const std::vector<double> reference = testing::NumpyReference("sphere", input);
  ASSERT_FALSE(reference.empty());
  std::size_t at = 0;
  int limited = 0;
  for (int q = 0; q < queries; ++q) {
    SCOPED_TRACE(q);
    const auto& s = spheres[q];
    const auto list = TInterface::CreateMaterialPointsList_PointsInSphere(step.Mesh, step.Results, 7, s[0], s[1], s[2],
                                                                          s[3], static_cast<int>(s[4]));
    const auto k = static_cast<std::size_t>(reference[at++]);
    std::vector<std::uint64_t> expected;
    for (std::size_t i = 0; i < k; ++i) expected.push_back(static_cast<std::uint64_t>(reference[at++]));
    ASSERT_EQ(Ids(list), expected);
    geometry::TVrkPointRec mean;
    for (const auto& p : list) mean = mean + p.Coord;
    if (!list.empty()) mean = (1.0 / static_cast<double>(list.size())) * mean;
    EXPECT_NEAR(mean.X, reference[at], 1e-12);
    EXPECT_NEAR(mean.Y, reference[at + 1], 1e-12);
    EXPECT_NEAR(mean.Z, reference[at + 2], 1e-12);
    at += 3;
    limited += list.size() == 10;
  }
  EXPECT_EQ(at, reference.size());
  EXPECT_GT(limited, queries / 3) << "the limit of 10 must matter often";
}

}  // namespace
}  // namespace vrk::results
