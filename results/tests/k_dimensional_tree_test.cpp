// The k-d tree: building, exact look-up with insertion, distance queries
// against brute force in 1 to 4 dimensions and against scipy's cKDTree.
#include "results/materialpoints/k_dimensional_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "numpy_reference.h"

namespace vrk::results {
namespace {

// A tree whose leaf values are the point indices.
TKDimensionalTree<int> IndexTree(int dims) {
  // Returning the index lets a test tell which point of the added array a leaf came from.
  return TKDimensionalTree<int>(dims, [](std::span<const double>, int index) { return index; });
}

// Sorting makes the result independent of the order in which the tree visits its leaves. Repeated
// indices are kept, so a leaf reported twice still shows.
std::vector<int> Nearest(const TKDimensionalTree<int>& tree, std::vector<double> point, double distance) {
  std::vector<int> found;
  tree.FindNearest(point, distance, found);
  std::sort(found.begin(), found.end());
  return found;
}

TEST(KDimensionalTreeTest, AddRangeOfOnePointJoinsAndOfMoreReplaces) {
  auto tree = IndexTree(3);
  tree.AddRange(std::vector<double>{0, 0, 0, 1, 1, 1});
  EXPECT_EQ(tree.Count(), 2);
  // Three coordinates are one point in 3D, which joins the two already stored. Its index counts
  // within its own array, so value 0 now belongs to both (0, 0, 0) and (5, 5, 5).
  tree.AddRange(std::vector<double>{5, 5, 5});
  EXPECT_EQ(tree.Count(), 3);
  int value = -7;
  ASSERT_TRUE(tree.Find(std::vector<double>{5, 5, 5}, value));
  EXPECT_EQ(value, 0) << "the single point of the array has index 0";
  ASSERT_TRUE(tree.Find(std::vector<double>{1, 1, 1}, value));
  EXPECT_EQ(value, 1);
  // Two points replace the whole content, so the count is 2 and not 5.
  tree.AddRange(std::vector<double>{7, 7, 7, 8, 8, 8});
  EXPECT_EQ(tree.Count(), 2);
  EXPECT_FALSE(tree.Find(std::vector<double>{5, 5, 5}, value));
  EXPECT_EQ(value, 0) << "not found gives the default value";
  // An empty array is no replacement: the two points stay.
  tree.AddRange(std::vector<double>{});
  EXPECT_EQ(tree.Count(), 2);
}

TEST(KDimensionalTreeTest, MalformedInput) {
  auto tree = IndexTree(3);
  try {
    // Seven coordinates make two 3D points and one left over, so the array is refused as a whole.
    tree.AddRange(std::vector<double>(7, 1.0));
    ADD_FAILURE() << "no exception";
  } catch (const EKDimensionalTreeError& e) {
    EXPECT_STREQ(e.what(), "AddRange(): Invalid point coordinates supplied");
  }
  std::vector<int> found;
  // The query must have as many coordinates as the tree has dimensions; one too few and one too
  // many are both refused. The constructor takes 1 to 4 dimensions, so 0 and 5 lie just outside.
  EXPECT_THROW(tree.FindNearest(std::vector<double>{1, 2}, 1, found), runtime::EIndexOutOfBounds);
  int value;
  EXPECT_THROW(tree.Find(std::vector<double>{1, 2, 3, 4}, value), runtime::EIndexOutOfBounds);
  EXPECT_THROW(TKDimensionalTree<int>(0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(TKDimensionalTree<int>(5), runtime::EIndexOutOfBounds);
}

TEST(KDimensionalTreeTest, FindOnAnEmptyTreeAndInsertion) {
  auto tree = IndexTree(3);
  int value = 5;
  // The flag false means look up only. The 5 put in beforehand shows that a miss overwrites the
  // output.
  EXPECT_FALSE(tree.Find(std::vector<double>{1, 2, 3}, false, value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(tree.Find(std::vector<double>{1, 2, 3}, true, value));
  EXPECT_EQ(value, -1) << "a point inserted by Find has index -1";
  EXPECT_EQ(tree.Count(), 1);
  // Points that agree in some coordinates are split in the next ones.
  const std::vector<std::vector<double>> more = {{1, 2, 4}, {1, 3, 3}, {0, 2, 3}, {1, 2, 2}, {1, 2, 3}};
  // The last entry repeats the point inserted above, so the count rises by four, from 1 to 5.
  for (const auto& p : more) EXPECT_TRUE(tree.Find(p, true, value));
  EXPECT_EQ(tree.Count(), 5);
  for (const auto& p : more) EXPECT_TRUE(tree.Find(p, value));
  // The four neighbours each differ from the centre by 1 in a single coordinate, so they lie
  // exactly at the distance and count as found. At 0.5 only the centre is left.
  EXPECT_EQ(Nearest(tree, {1, 2, 3}, 1), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(Nearest(tree, {1, 2, 3}, 0.5).size(), 1u);
}

TEST(KDimensionalTreeTest, NonFinitePointsAreLeftOut) {
  auto tree = IndexTree(3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Points 1 and 2 carry a NaN and an infinity. The others keep their places in the array as
  // indices, 0 and 3, and are not renumbered. Both lie sqrt(3), about 1.73, from (1, 1, 1).
  tree.AddRange(std::vector<double>{0, 0, 0, nan, 0, 0, 1, inf, 1, 2, 2, 2});
  EXPECT_EQ(tree.Count(), 2);
  EXPECT_EQ(Nearest(tree, {1, 1, 1}, 2), (std::vector<int>{0, 3}));
  int value;
  // Even with insertion asked for, a non-finite point is neither found nor added.
  EXPECT_FALSE(tree.Find(std::vector<double>{nan, 0, 0}, true, value));
  EXPECT_FALSE(tree.Find(std::vector<double>{-inf, 0, 0}, true, value));
  EXPECT_EQ(tree.Count(), 2);
}

TEST(KDimensionalTreeTest, IdenticalPointsCollapseIntoOneLeaf) {
  auto tree = IndexTree(3);
  std::vector<double> points;
  for (int i = 0; i < 5; ++i) points.insert(points.end(), {1, 2, 3});
  points.insert(points.end(), {4, 5, 6});
  tree.AddRange(points);
  EXPECT_EQ(tree.Count(), 2);
  const auto found = Nearest(tree, {1, 2, 3}, 0.1);
  ASSERT_EQ(found.size(), 1u);
  // Which of the five copies gives the leaf its value is left open; any index from 0 to 4 will do.
  EXPECT_LT(found[0], 5);
}

TEST(KDimensionalTreeTest, PointsSharingASplitCoordinateStayOnOneSide) {
  // A grid with many equal coordinates in every dimension: Find walks one
  // path per point, so it finds every point only if no run of equal
  // coordinates straddles a split.
  auto tree = IndexTree(3);
  std::vector<double> points;
  std::mt19937_64 random(3);
  std::uniform_int_distribution<int> small(0, 3);
  for (int i = 0; i < 500; ++i)
    points.insert(points.end(), {double(small(random)), double(small(random)), double(i % 7)});
  tree.AddRange(points);
  // At most 4 * 4 * 7 = 112 different points exist among the 500, so the set gives the number of
  // leaves to expect.
  std::set<std::vector<double>> distinct;
  for (int i = 0; i < 500; ++i) distinct.insert({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
  EXPECT_EQ(tree.Count(), static_cast<int>(distinct.size()));
  for (const auto& p : distinct) {
    int value;
    ASSERT_TRUE(tree.Find(p, value));
    // The value may be the index of any copy of the point, so the coordinates are compared instead
    // of the index.
    EXPECT_TRUE(points[3 * value] == p[0] && points[3 * value + 1] == p[1] && points[3 * value + 2] == p[2]);
  }
}

TEST(KDimensionalTreeTest, DistanceQueriesAtTheEdge) {
  auto tree = IndexTree(3);
  // Distances from the origin by index are 0, 1, 2, 5 (the 3-4-5 triangle) and 1e-13.
  tree.AddRange(std::vector<double>{0, 0, 0, 1, 0, 0, 0, 2, 0, 3, 4, 0, 1e-13, 0, 0});
  EXPECT_EQ(Nearest(tree, {0, 0, 0}, 0), (std::vector<int>{0, 4})) << "distance 0: equal within 1e-12";
  EXPECT_EQ(Nearest(tree, {0, 0, 0}, 1), (std::vector<int>{0, 1, 4})) << "a point exactly at the distance";
  EXPECT_EQ(Nearest(tree, {0, 0, 0}, 5), (std::vector<int>{0, 1, 2, 3, 4}));
  // The radius falls short of 5 by 5e-10, far more than the 1e-12 tolerance, so point 3 drops out.
  EXPECT_EQ(Nearest(tree, {0, 0, 0}, 5 * (1 - 1e-10)), (std::vector<int>{0, 1, 2, 4}));
  // The 42 must survive a query that finds nothing: the list is neither cleared nor filled.
  std::vector<int> found{42};
  EXPECT_FALSE(tree.FindNearest(std::vector<double>{10, 10, 10}, 1, found));
  EXPECT_EQ(found, (std::vector<int>{42})) << "results are appended";
}

TEST(KDimensionalTreeTest, AgreesWithBruteForceInOneToFourDimensions) {
  for (int dims = 1; dims <= 4; ++dims) {
    SCOPED_TRACE(dims);
    std::mt19937_64 random(100 + dims);
    std::uniform_real_distribution<double> coordinate(0, 1);
    std::uniform_int_distribution<int> coarse(0, 9);
    const int count = 3000;
    std::vector<double> points;
    for (int i = 0; i < count * dims; ++i)
      points.push_back(i % 5 == 0 ? coarse(random) / 10.0 : coordinate(random));  // with ties
    auto tree = IndexTree(dims);
    tree.AddRange(points);
    // Identical points (frequent in 1D) are one leaf: compare the distinct points.
    auto pointsOf = [&](const std::vector<int>& indices) {
      std::set<std::vector<double>> result;
      // Cuts the coordinates of point p out of the flat array, so that copies with different
      // indices compare equal.
      for (int p : indices) result.insert({points.begin() + p * dims, points.begin() + (p + 1) * dims});
      return result;
    };
    for (int q = 0; q < 200; ++q) {
      std::vector<double> query;
      for (int i = 0; i < dims; ++i) query.push_back(coordinate(random));
      const double distance = 0.02 + 0.2 * coordinate(random);
      std::vector<int> expected;
      for (int p = 0; p < count; ++p) {
        double sum = 0;
        for (int i = 0; i < dims; ++i) sum += std::pow(points[p * dims + i] - query[i], 2);
        if (std::sqrt(sum) <= distance) expected.push_back(p);
      }
      const std::vector<int> found = Nearest(tree, query, distance);
      ASSERT_EQ(pointsOf(found), pointsOf(expected)) << "query " << q;
      // The sets above would hide a point reported twice; comparing the sizes does not.
      ASSERT_EQ(found.size(), pointsOf(found).size()) << "each point once";
    }
  }
}

TEST(KDimensionalTreeTest, AgreesWithScipyBallQueries) {
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> coordinate(0, 1);
  const int count = 100000, queries = 1000;
  // The input starts with the two counts, followed by all point coordinates and then four numbers
  // per ball: centre and radius.
  std::vector<double> points, input{double(count), double(queries)};
  for (int i = 0; i < 3 * count; ++i) points.push_back(coordinate(random));
  input.insert(input.end(), points.begin(), points.end());
  std::vector<std::array<double, 4>> balls;
  for (int q = 0; q < queries; ++q) {
    // Every tenth ball has radius 0.2; the others lie between 0.01 and 0.06, so both large and
    // small results are compared.
    const double radius = q % 10 == 0 ? 0.2 : 0.01 + 0.05 * coordinate(random);
    balls.push_back({coordinate(random), coordinate(random), coordinate(random), radius});
    input.insert(input.end(), balls.back().begin(), balls.back().end());
  }
  const std::vector<double> reference = testing::NumpyReference("ball", input);
  ASSERT_FALSE(reference.empty());

  auto tree = IndexTree(3);
  tree.AddRange(points);
  // A full count means that no two points coincided, so indices can be compared directly below.
  ASSERT_EQ(tree.Count(), count);
  // Points within 1e-12 of the radius may go either way: left out of both.
  auto nearRadius = [&](int p, const std::array<double, 4>& b) {
    const double d = std::sqrt(std::pow(points[3 * p] - b[0], 2) + std::pow(points[3 * p + 1] - b[1], 2) +
                               std::pow(points[3 * p + 2] - b[2], 2));
    // Rounding in either implementation could decide such a point differently.
    return std::fabs(d - b[3]) <= 1e-12;
  };
  // The reference holds, for each query, a number k followed by k point indices; "at" runs through
  // it across all queries.
  std::size_t at = 0, total = 0;
  for (int q = 0; q < queries; ++q) {
    ASSERT_LT(at, reference.size());
    const auto k = static_cast<std::size_t>(reference[at++]);
    std::vector<int> expected;
    for (std::size_t i = 0; i < k; ++i) expected.push_back(static_cast<int>(reference[at++]));
    std::vector<int> found = Nearest(tree, {balls[q][0], balls[q][1], balls[q][2]}, balls[q][3]);
    std::erase_if(expected, [&](int p) { return nearRadius(p, balls[q]); });
    std::erase_if(found, [&](int p) { return nearRadius(p, balls[q]); });
    // Only the tree's list was sorted, so this also relies on ascending indices in the reference.
    ASSERT_EQ(found, expected) << "query " << q;
    total += found.size();
  }
  // Leftover numbers would mean that the reference was read out of step.
  EXPECT_EQ(at, reference.size());
  // An average above 50 points per query keeps the agreement from resting on empty results.
  EXPECT_GT(total, static_cast<std::size_t>(queries) * 50);
}

}  // namespace
}  // namespace vrk::results
