#include "export/polygon_joiner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "export/export_errors.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::exports {
namespace {

using geometry::TVrkPointRec;

TEST(PolygonJoiner, CleanupRemovesRepeatsAndSpikes) {
  // Letters are vertex indices: A = 0, B = 1, ...
  struct TCase {
    std::vector<int> Polygon;
    std::vector<int> Cleaned;
  };
  const TCase cases[] = {
      {{0, 1, 2, 3, 2}, {0, 1, 2}},     // A B C D C: the spike C D C at the end
      {{0, 0, 1, 2}, {0, 1, 2}},        // A A B C
      {{0, 1, 0, 2}, {}},               // A B A C shrinks to two, then to none
      {{0, 1, 2, 1}, {}},               // A B C B likewise
      {{1, 2, 3, 0, 1}, {1, 2, 3, 0}},  // closed twice: B C D A B
      {{0, 1, 2, 3}, {0, 1, 2, 3}},
  };
  for (const TCase& c : cases) {
    TJoinPoly polygon(c.Polygon);
    polygon.Cleanup();
    EXPECT_EQ(polygon.Indices, c.Cleaned) << ::testing::PrintToString(c.Polygon);
  }
}

TEST(PolygonJoiner, TrianglesSharingAnEdgeJoinAndStraightVerticesGo) {
  const TVrkPointRec A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, c{0.5, 0.5, 0};
  TPolygonJoiner joiner;
  joiner.AddPolygon({A, B, c});
  joiner.AddPolygon({B, C, c});
  ASSERT_EQ(joiner.Polygons().size(), 1u);
  EXPECT_EQ(joiner.Polygons()[0].Indices, (std::vector<int>{0, 1, 3, 2})) << "A B C c";

  TPolygonJoiner line;
  line.AddPolygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  line.FixAllStraightLines();
  EXPECT_EQ(line.Polygons()[0].Indices, (std::vector<int>{0, 2, 3, 4})) << "A C D E";

  // Points within 1e-5 are one vertex: this triangle collapses and only
  // its vertices stay behind.
  TPolygonJoiner collapsed;
  collapsed.AddPolygon({{0, 0, 0}, {0, 0, 4e-6}, {1, 0, 0}});
  EXPECT_TRUE(collapsed.Polygons().empty());
  EXPECT_EQ(collapsed.Points().size(), 2u);
  EXPECT_EQ(collapsed.Encode().dump(), R"({"polygons":[]})");
}

TEST(PolygonJoiner, TriangulatedRegionJoinsIntoItsOutline) {
  // An L of three unit squares, each cut into two triangles of either
  // diagonal, added in a scattered order.
  TPolygonJoiner joiner;
  const auto square = [&joiner](double x, double y, bool flip) {
    const TVrkPointRec p0{x, y, 0}, p1{x + 1, y, 0}, p2{x + 1, y + 1, 0}, p3{x, y + 1, 0};
    if (flip) {
      joiner.AddPolygon({p0, p1, p3});
      joiner.AddPolygon({p1, p2, p3});
    } else {
      joiner.AddPolygon({p0, p1, p2});
      joiner.AddPolygon({p0, p2, p3});
    }
  };
  square(1, 0, false);
  square(0, 1, true);
  square(0, 0, false);
  ASSERT_EQ(joiner.Polygons().size(), 1u);
  joiner.FixAllStraightLines();
  const std::string json = joiner.Encode().dump();
  const std::optional<std::vector<double>> result = test_support::RunNumpy(R"(
import json
polygons = json.loads(')" + json + R"(')['polygons']
p = np.array([[q['x'], q['y']] for q in polygons[0]['points']])
x, y = p[:, 0], p[:, 1]
print(len(polygons), len(p), 0.5 * (np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1))))
)");
  if (!result) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  ASSERT_EQ(result->size(), 3u);
  EXPECT_EQ((*result)[0], 1);
  EXPECT_EQ((*result)[1], 6) << "the six corners of the L";
  EXPECT_NEAR((*result)[2], 3, 1e-12) << "counter-clockwise, three squares";
}

}  // namespace
}  // namespace vrk::exports
