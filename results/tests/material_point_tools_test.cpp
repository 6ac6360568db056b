// Material-point values at positions: position keys, the entries' caches and
// the means of the nearest material points within the radius, over fake mesh
// and result-set interfaces searched by the real sphere search, against
// numpy.
#include "results/materialpoints/material_point_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "results/materialpoints/material_points_in_sphere.h"
#include "results/tests/material_point_fakes.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::results::material_point_tools_test {

// A step of material points with a value each; counts the searches and the
// value queries.
struct TToolsFakeStep {
  std::shared_ptr<test_fakes::TFakeMaterialPointMesh> Mesh;
  std::shared_ptr<test_fakes::TFakeMaterialPointPositions> Positions =
      std::make_shared<test_fakes::TFakeMaterialPointPositions>();
  std::map<std::uint64_t, double> Values;
  int Searches = 0;
  int ValueQueries = 0;

  explicit TToolsFakeStep(const std::vector<std::pair<geometry::TVrkPointRec, double>>& points)
      : Mesh(std::make_shared<test_fakes::TFakeMaterialPointMesh>(std::vector<int>(points.size(), 1))) {
    for (std::size_t j = 0; j < points.size(); ++j) {
      Positions->FCoordinates[test_fakes::TFakeMaterialPointMesh::FakeMaterialPointID(j)] = points[j].first;
      Values[test_fakes::TFakeMaterialPointMesh::FakeMaterialPointID(j)] = points[j].second;
    }
  }
  ~TToolsFakeStep() { TMaterialPointsTemporaryInterface::ClearCache(); }

  std::unique_ptr<TMaterialPointToolsWithCache> Tool() {
    return std::make_unique<TMaterialPointToolsWithCache>(
        [this](double x, double y, double z, double radius, int maxCount) {
          ++Searches;
          return TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(Mesh, Positions, 1, x, y, z,
                                                                                            radius, maxCount);
        },
        [this](model::TContourType, std::uint64_t id) {
          ++ValueQueries;
          return Values.at(id);
        });
  }
};

// The key of a position, its entry made as the cross sections do.
std::int32_t EntryAt(TMaterialPointToolsWithCache& tool, double x, double y, double z) {
  const std::int32_t key = tool.GetCoordinateHashFor(x, y, z);
  if (!tool.HasPositionEntryFor(key)) tool.AddPositionEntryFor(key, x, y, z);
  return key;
}

TEST(MaterialPointToolsTest, PositionKeysAndEntries) {
  TToolsFakeStep step({{{0, 0, 0}, 1.0}});
  auto tool = step.Tool();
  EXPECT_THROW(tool->GetCoordinateHashFor(0, 0, 0), EMaterialPointTools);
  // Positions 0 and 2 are identical: one key.
  const std::vector<double> positions{1, 2, 3, 4, 5, 6, 1, 2, 3, 7, 8, 9};
  tool->AddCoordinates(positions);
  EXPECT_EQ(tool->GetCoordinateHashFor(1, 2, 3), tool->GetCoordinateHashFor(1, 2, 3 + 1e-7));
  EXPECT_NE(tool->GetCoordinateHashFor(1, 2, 3), tool->GetCoordinateHashFor(4, 5, 6));
  EXPECT_NE(tool->GetCoordinateHashFor(4, 5, 6), tool->GetCoordinateHashFor(7, 8, 9));
  try {
    tool->GetCoordinateHashFor(1, 2, 3 + 1e-5);
    FAIL() << "no error";
  } catch (const EMaterialPointTools& error) {
    EXPECT_STREQ(error.what(), "Position entry not found for specified hash");
  }
  const std::int32_t key = tool->GetCoordinateHashFor(4, 5, 6);
  EXPECT_FALSE(tool->HasPositionEntryFor(key));
  double x, y, z;
  EXPECT_FALSE(tool->QueryPositionEntryFor(key, x, y, z));
  EXPECT_TRUE(std::isnan(x) && std::isnan(y) && std::isnan(z));
  tool->AddPositionEntryFor(key, 4, 5, 6);
  tool->AddPositionEntryFor(key, 40, 50, 60);  // the first position stays
  ASSERT_TRUE(tool->QueryPositionEntryFor(key, x, y, z));
  EXPECT_EQ(x, 4);
  EXPECT_EQ(z, 6);
  EXPECT_THROW(tool->GetMPMContourTypeDataAtPosition(key + 100, model::ctUtot), EMaterialPointTools);
  // A single later position joins the others under a key of its own.
  const std::vector<double> one{10, 10, 10};
  tool->AddCoordinates(one);
  const std::int32_t later = tool->GetCoordinateHashFor(10, 10, 10);
  for (const double* p : {&positions[0], &positions[3], &positions[9]})
    EXPECT_NE(later, tool->GetCoordinateHashFor(p[0], p[1], p[2]));
}

TEST(MaterialPointToolsTest, MeansOfTheNearestPointsAreCached) {
  // Three points within radius 1 of the origin (values 1, 2, 6) and one
  // outside; 25 points near (10, 0, 0) of values 1 .. 25 by distance.
  std::vector<std::pair<geometry::TVrkPointRec, double>> points{
      {{0.5, 0, 0}, 1}, {{0, -0.5, 0}, 2}, {{0, 0, 0.9}, 6}, {{1.2, 0, 0}, 100}};
  for (int i = 1; i <= 25; ++i) points.push_back({{10 + 0.03 * i, 0, 0}, double(i)});
  points.push_back({{20, 0, 0}, std::nan("")});
  TToolsFakeStep step(points);
  auto tool = step.Tool();
  const std::vector<double> positions{0, 0, 0, 10, 0, 0, 30, 0, 0, 20, 0, 0.5};
  tool->AddCoordinates(positions);
  const std::int32_t near = EntryAt(*tool, 0, 0, 0);
  EXPECT_DOUBLE_EQ(tool->GetMPMContourTypeDataAtPosition(near, model::ctUtot), 3.0);
  EXPECT_EQ(step.Searches, 1);
  EXPECT_EQ(step.ValueQueries, 3);
  // Another quantity at the same position: no new search; the points'
  // values are asked again for that quantity only.
  EXPECT_DOUBLE_EQ(tool->GetMPMContourTypeDataAtPosition(near, model::ctUx), 3.0);
  EXPECT_EQ(step.Searches, 1);
  EXPECT_EQ(step.ValueQueries, 6);
  EXPECT_DOUBLE_EQ(tool->GetMPMContourTypeDataAtPosition(near, model::ctUtot), 3.0);
  EXPECT_EQ(step.ValueQueries, 6);
  // Only the ten nearest of 25 count: (1 + ... + 10) / 10.
  const std::int32_t crowded = EntryAt(*tool, 10, 0, 0);
  EXPECT_DOUBLE_EQ(tool->GetMPMContourTypeDataAtPosition(crowded, model::ctUtot), 5.5);
  // Nothing in reach: NaN, searched again next time.
  const std::int32_t empty = EntryAt(*tool, 30, 0, 0);
  EXPECT_TRUE(std::isnan(tool->GetMPMContourTypeDataAtPosition(empty, model::ctUtot)));
  EXPECT_TRUE(std::isnan(tool->GetMPMContourTypeDataAtPosition(empty, model::ctUtot)));
  EXPECT_EQ(step.Searches, 4);
  // A point without a value: NaN at the position, which keeps it.
  const std::int32_t unknown = EntryAt(*tool, 20, 0, 0.5);
  const int before = step.ValueQueries;
  EXPECT_TRUE(std::isnan(tool->GetMPMContourTypeDataAtPosition(unknown, model::ctUtot)));
  EXPECT_TRUE(std::isnan(tool->GetMPMContourTypeDataAtPosition(unknown, model::ctUtot)));
  EXPECT_EQ(step.ValueQueries, before + 1);
}

TEST(MaterialPointToolsTest, AgreesWithNumpyOnRandomClouds) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> coordinate(0, 5), value(-3, 3);
  std::vector<std::pair<geometry::TVrkPointRec, double>> points;
  for (int j = 0; j < 1500; ++j)
    points.push_back({{coordinate(random), coordinate(random), coordinate(random)}, value(random)});
  TToolsFakeStep step(points);
  auto tool = step.Tool();
  std::vector<double> positions;
  for (int q = 0; q < 200; ++q)
    positions.insert(positions.end(), {coordinate(random), coordinate(random), coordinate(random)});
  tool->AddCoordinates(positions);

  std::ostringstream script;
  script.precision(17);
  script << "pts = np.array([";
  for (const auto& [p, v] : points) script << "[" << p.X << "," << p.Y << "," << p.Z << "," << v << "],";
  script << "])\nids = 1000 + 7 * np.arange(len(pts))\nqs = np.array([";
  for (std::size_t i = 0; i < positions.size(); i += 3)
    script << "[" << positions[i] << "," << positions[i + 1] << "," << positions[i + 2] << "],";
  script << "])\n"
         << "for q in qs:\n"
         << "    d = np.linalg.norm(pts[:, :3] - q, axis=1)\n"
         << "    inside = np.nonzero(d <= 1.0)[0]\n"
         << "    order = inside[np.lexsort((ids[inside], d[inside]))][:10]\n"
         << "    print(len(order), np.mean(pts[order, 3]) if len(order) else 0.0)\n";
  const auto expected = test_support::RunNumpy(script.str());
  if (!VRK_AVAILABLE(expected.has_value(), "python3 with numpy")) return;
  ASSERT_EQ(expected->size(), 2 * positions.size() / 3);
  int full = 0;
  for (std::size_t q = 0; q < positions.size() / 3; ++q) {
    SCOPED_TRACE(q);
    const std::int32_t key = EntryAt(*tool, positions[3 * q], positions[3 * q + 1], positions[3 * q + 2]);
    const double mean = tool->GetMPMContourTypeDataAtPosition(key, model::ctUtot);
    const double count = (*expected)[2 * q];
    if (count == 0) {
      EXPECT_TRUE(std::isnan(mean));
      continue;
    }
    full += count == 10;
    EXPECT_NEAR(mean, (*expected)[2 * q + 1], 1e-12);
  }
  EXPECT_GT(full, 20) << "the limit of 10 must matter";
}

}  // namespace vrk::results::material_point_tools_test
