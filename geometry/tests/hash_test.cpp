#include <cstring>
#include <string>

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
    const char* data;
    std::size_t length;
    std::uint32_t initval;
    std::uint32_t expected;
  } cases[] = {
      {"", 0, 0, 0xdeadbeefu},
      {"", 0, 0xdeadbeefu, 0xbd5b7ddeu},
      {text.c_str(), 30, 0, 0x17770551u},
      {text.c_str(), 30, 1, 0xcd628161u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HashLittle(c.data, c.length, c.initval), c.expected) << c.length << " " << c.initval;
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

TEST(Vector4dHash, MatchesSameValueOnEqualPlanes) {
  const TVector4d a = {0, 0, 1, -5};
  const TVector4d b = {0, 0, 1, -5 + 1e-14};
  EXPECT_TRUE(Vector4dSameValue(a, b, 1e-10));
  EXPECT_FALSE(Vector4dSameValue(a, {0, 0, 1, -4}, 1e-10));
  std::uint32_t h = 0;
  for (double e : a) h = HashDouble(std::trunc(e / 1e-10) * 1e-10, h);
  EXPECT_EQ(Vector4dHash(a, 1e-10), h);
}

}  // namespace
}  // namespace vrk::geometry
