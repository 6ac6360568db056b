// Half-balls, finite cylinders and capsules: surface points count as
// inside; random capsules against numpy's distances to their axis segment.
#include "results/tensors/rounded_cylinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "numpy_reference.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;

// The tolerance is 0 throughout, so points exactly on a surface must count as inside without help.
TEST(RoundedCylinderTest, PointsOnAndAroundAnAxisAlongX) {
  // Axis from (0, 0, 0) to (10, 0, 0), radius 2.
  const TRoundedCylinder capsule = TRoundedCylinder::Create({0, 0, 0}, {10, 0, 0}, 2);
  const TCylinder& cylinder = capsule.Cylinder;
  // The two off-axis points beyond cap 1 lie at distances of 2 and about 2.12 from the cap centre,
  // on either side of the radius 2. Whatever is in the cylinder is in the capsule as well, but not
  // the other way round.
  const struct {
    const char* name;
    TVrkPointRec point;
    bool inCylinder, inCapsule;
  } cases[] = {
      {"on the axis", {5, 0, 0}, true, true},
      {"on the mantle", {5, 2, 0}, true, true},
      {"just outside the mantle", {5, 0, 2.000001}, false, false},
      {"on the cap plane 1, within the radius", {0, 1.5, 0}, true, true},
      {"on the cap plane 2, on the rim", {10, 0, 2}, true, true},
      {"beyond cap 2 on the axis, within the radius", {11, 0, 0}, false, true},
      {"beyond cap 2 on the half-ball surface", {12, 0, 0}, false, true},
      {"beyond cap 2 farther than the radius", {12.000001, 0, 0}, false, false},
      {"beyond cap 1 on the half-ball surface, off axis", {-std::sqrt(2.0), std::sqrt(2.0), 0}, false, true},
      {"beyond cap 1 outside the half-ball", {-1.5, 1.5, 0}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cylinder.Contains(c.point, 0), c.inCylinder) << c.name;
    EXPECT_EQ(capsule.Contains(c.point, 0), c.inCapsule) << c.name;
  }
}

// The segment runs from z = 1 to z = 5 with its ends included; a thousandth off it in either
// direction is already outside.
TEST(RoundedCylinderTest, RadiusZeroHoldsOnlyTheAxisSegment) {
  const TRoundedCylinder capsule = TRoundedCylinder::Create({1, 1, 1}, {1, 1, 5}, 0);
  EXPECT_TRUE(capsule.Contains({1, 1, 3}, 0));
  EXPECT_TRUE(capsule.Contains({1, 1, 5}, 0));
  EXPECT_FALSE(capsule.Contains({1, 1.001, 3}, 0));
  EXPECT_FALSE(capsule.Contains({1, 1, 5.001}, 0));
}

TEST(RoundedCylinderTest, EqualCapCentresMakeABall) {
  const TRoundedCylinder ball = TRoundedCylinder::Create({2, 0, 0}, {2, 0, 0}, 1);
  EXPECT_TRUE(ball.Contains({2, 0.9, 0}, 0));
  EXPECT_TRUE(ball.Contains({3, 0, 0}, 0));
  EXPECT_FALSE(ball.Contains({2, 0, 1.1}, 0));
  // The finite cylinder alone has no axis direction: the points within the
  // radius are inside, those beyond it outside (not NaN).
  EXPECT_TRUE(ball.Cylinder.Contains({2, 0.5, 0.5}, 0));
  EXPECT_FALSE(ball.Cylinder.Contains({2, 3, 0}, 0));
}

// The direction need not have unit length: with (0, 0, -5) the half-ball still ends at z = -1, as
// the point at -1.1 shows.
TEST(RoundedCylinderTest, HemisphereFacesItsDirection) {
  const THemisphere half{{0, 0, 0}, {0, 0, -5}, 1};
  EXPECT_TRUE(half.Contains({0, 0, -1}, 0));
  EXPECT_TRUE(half.Contains({0.5, 0, 0}, 0)) << "the flat face belongs to it";
  EXPECT_FALSE(half.Contains({0, 0, 0.1}, 0));
  EXPECT_FALSE(half.Contains({0, 0, -1.1}, 0));
  // 1.05 is beyond the radius 1 but within 1 + 0.11.
  EXPECT_TRUE(half.Contains({0, 0, -1.05}, 0.11)) << "a tolerance widens the radius test";
}

TEST(RoundedCylinderTest, AgreesWithNumpySegmentDistances) {
  // A fixed seed repeats the same capsules and points from run to run.
  std::mt19937_64 random(1217);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  std::uniform_real_distribution<double> radius(0.1, 4);
  const int count = 20000;
  std::vector<double> input;
  std::vector<TRoundedCylinder> capsules;
  std::vector<TVrkPointRec> points;
  for (int i = 0; i < count; ++i) {
    // Braces evaluate their elements from left to right, so X, Y and Z are drawn in a fixed order;
    // function arguments would not guarantee that.
    const TVrkPointRec c1{coordinate(random), coordinate(random), coordinate(random)};
    // Some capsules are short, so that the half-balls decide often.
    const double shrink = i % 3 == 0 ? 0.05 : 1.0;
    const TVrkPointRec c2 = c1 + shrink * TVrkPointRec{coordinate(random), coordinate(random), coordinate(random)};
    const double r = radius(random);
    // The offset from the middle of the axis is at most 3 in each coordinate, close enough for
    // both inside and outside points to turn up.
    const TVrkPointRec p =
        TVrkPointRec::Average(c1, c2) + 0.3 * TVrkPointRec{coordinate(random), coordinate(random), coordinate(random)};
    capsules.push_back(TRoundedCylinder::Create(c1, c2, r));
    points.push_back(p);
    // Ten numbers per capsule, in the order the reference calculation has to read them: both cap
    // centres, the radius, the point.
    const double row[] = {c1.X, c1.Y, c1.Z, c2.X, c2.Y, c2.Z, r, p.X, p.Y, p.Z};
    input.insert(input.end(), std::begin(row), std::end(row));
  }
  const std::vector<double> distance = testing::NumpyReference("capsule", input);
  // Fatal on purpose, as the loop below indexes the distances by capsule.
  ASSERT_EQ(distance.size(), static_cast<std::size_t>(count));
  int inside = 0, checked = 0;
  for (int i = 0; i < count; ++i) {
    const double r = capsules[i].Cylinder.Radius;
    // This close to the surface, rounding in either calculation may tip the answer, so such points
    // prove nothing.
    if (std::fabs(distance[i] - r) < 1e-9) continue;
    ++checked;
    inside += distance[i] < r;
    EXPECT_EQ(capsules[i].Contains(points[i], 0), distance[i] < r) << i << ": distance " << distance[i];
  }
  // More than 1,000 points must fall on each side; otherwise a test that gave one constant answer
  // could nearly pass.
  EXPECT_GT(inside, count / 20);
  EXPECT_GT(checked - inside, count / 20);
}

}  // namespace
}  // namespace vrk::results
