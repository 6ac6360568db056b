#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "geometry/lookup3.h"
#include "geometry/point.h"
#include "geometry/vector_geometry.h"

namespace vrk::geometry {
namespace {

// The published self-test values of lookup3's hashlittle.
TEST(Lookup3, ReproducesPublishedValues) {
  const std::string text = "Four score and seven years ago";
  struct Case {
    const char* Data;
    std::size_t Length;
    std::uint32_t Initval;
    std::uint32_t Expected;
  } cases[] = {
      {"", 0, 0, 0xdeadbeefu},
      {"", 0, 0xdeadbeefu, 0xbd5b7ddeu},
      {text.c_str(), 30, 0, 0x17770551u},
      {text.c_str(), 30, 1, 0xcd628161u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HashLittle(c.Data, c.Length, c.Initval), c.Expected) << c.Length << " " << c.Initval;
}

TEST(Lookup3, TailLengthsReadOnlyTheGivenBytes) {
  // Every length from 0 to 30 over a buffer followed by garbage must hash as
  // the same bytes copied to a tight buffer.
  const std::string text = "Four score and seven years ago";
  for (std::size_t n = 0; n <= text.size(); ++n) {
    std::string padded = text.substr(0, n) + std::string(16, '\xff');
    std::string tight = text.substr(0, n);
    EXPECT_EQ(HashLittle(padded.data(), n, 7), HashLittle(tight.data(), n, 7)) << n;
  }
}

TEST(PointRecHash, ChainsTheCoordinatesRoundedDownToTheTolerance) {
  const TVrkPointRec p = {1.23456, -2.5, 3e-11};
  std::uint32_t h = HashDouble(std::trunc(1.23456 / 1e-3) * 1e-3, 0);
  h = HashDouble(std::trunc(-2.5 / 1e-3) * 1e-3, h);
  h = HashDouble(0.0, h);
  EXPECT_EQ(GetPointRecHash(p, 1e-3), h);
  // Points inside the same tolerance cell share the hash.
  EXPECT_EQ(GetPointRecHash({1.2341, 0.0001, 0}, 1e-3), GetPointRecHash({1.2349, 0.0009, 0}, 1e-3));
  EXPECT_NE(GetPointRecHash({1, 2, 3}, 1e-10), GetPointRecHash({3, 2, 1}, 1e-10));
}

// Pairs within the tolerance that lie on both sides of a multiple of it, or
// of zero: a hash of values rounded down to multiples split each of them.
TEST(Vector4dKey, PairsAcrossAMultipleOfTheToleranceAreOneKeyWithOneHash) {
  const double tol = 1e-10;
  struct TCase {
    const char* What;
    TVector4d A, B;
  } cases[] = {
      {"normal 1 computed as 1 - 1 ulp", {0, 0, 1, -5}, {0, 0, 0.9999999999999999, -5}},
      {"offset a hair below a whole number", {0, 0, 1, -5}, {0, 0, 1, -5.000000000000001}},
      {"-0 and +0", {0.0, 0, 1, 0.0}, {-0.0, 0, 1, -0.0}},
      {"noise on both sides of zero", {1e-17, -1e-17, 1, 2}, {-1e-17, 1e-17, 1, 2}},
      {"a whole multiple of the tolerance", {3e-10, 0, 0, 0}, {3e-10 - 1e-25, 0, 0, 0}},
      {"just under half a cell away", {0, 0, 1, 7}, {0.49e-10, -0.49e-10, 1, 7 - 1e-15}},
      {"large offsets compare exactly", {0, 0, 1, 5e6}, {0, 0, 1, 5e6}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_TRUE(Vector4dSameValue(c.A, c.B, tol));
    EXPECT_TRUE(Vector4dSameKey(c.A, c.B, tol));
    EXPECT_TRUE(Vector4dSameKey(c.B, c.A, tol));
    EXPECT_EQ(Vector4dHash(c.A, tol), Vector4dHash(c.B, tol));
  }
}

TEST(Vector4dKey, DifferentKeys) {
  const double tol = 1e-10;
  struct TCase {
    const char* What;
    TVector4d A, B;
    bool SameValue;
  } cases[] = {
      {"another offset", {0, 0, 1, -5}, {0, 0, 1, -4}, false},
      {"opposite normal", {0, 0, 1, -5}, {0, 0, -1, 5}, false},
      {"two tolerances apart", {0, 0, 1, 0}, {0, 0, 1, 2e-10}, false},
      // The price of a transitive equality: within the tolerance, but on
      // both sides of a cell border.
      {"across half a tolerance", {0, 0, 1, 0.5e-10 - 1e-12}, {0, 0, 1, 0.5e-10 + 1e-12}, true},
      {"neighbouring doubles of a large offset", {0, 0, 1, 1e7}, {0, 0, 1, std::nextafter(1e7, 2e7)}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(Vector4dSameValue(c.A, c.B, tol), c.SameValue);
    EXPECT_FALSE(Vector4dSameKey(c.A, c.B, tol));
  }
}

TEST(Vector4dKey, EqualKeysHaveEqualHashesAndLieWithinTheTolerance) {
  // Pairs of nearby values around whole numbers, zero and cell borders: the
  // contract of a dictionary's hash and equality on every one of them.
  const double tol = 1e-10;
  const double bases[] = {0.0, 1.0, -1.0, 5.0, 0.5e-10, -0.5e-10, 1.5e-10, 123456.789, 4.5e5, 1e7};
  const double offsets[] = {0.0, 1e-17, -1e-17, 1e-12, -1e-12, 4e-11, -4e-11, 6e-11, 1e-10, -1e-10};
  int equalKeys = 0;
  for (double base : bases) {
    for (double da : offsets) {
      for (double db : offsets) {
        const TVector4d a = {base + da, -(base + db), 1, base + da};
        const TVector4d b = {base + db, -(base + da), 1, base + db};
        if (!Vector4dSameKey(a, b, tol)) continue;
        ++equalKeys;
        EXPECT_EQ(Vector4dHash(a, tol), Vector4dHash(b, tol)) << base << " " << da << " " << db;
        EXPECT_TRUE(Vector4dSameValue(a, b, tol)) << base << " " << da << " " << db;
      }
    }
  }
  EXPECT_GT(equalKeys, 100);  // the loop did test the contract
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(Vector4dSameKey({nan, 0, 0, 0}, {-nan, 0, 0, 0}, tol));
  EXPECT_EQ(Vector4dHash({nan, 0, 0, 0}, tol), Vector4dHash({-nan, 0, 0, 0}, tol));
}

TEST(Vector4dKey, PlaneDictionaryMergesPlanesThatDifferByRoundingNoise) {
  std::unordered_map<TVector4d, int, TVector4dKeyHash, TVector4dKeyEqual> groups;
  const TVector4d planes[] = {
      {0, 0, 1, -5},
      {1e-17, -1e-17, 0.9999999999999999, -5.000000000000001},
      {-0.0, 0, 1.0000000000000002, -4.999999999999999},
      {0, 0, -1, 5},
  };
  for (const TVector4d& plane : planes) ++groups[plane];
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups.at({0, 0, 1, -5}), 3);
  EXPECT_EQ(groups.at({0, 0, -1, 5}), 1);
}

}  // namespace
}  // namespace vrk::geometry
