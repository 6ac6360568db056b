// The smoothing type from the flags of views and tables.
#include "results/buffers/smoothing_type.h"

#include <gtest/gtest.h>

namespace vrk::results {
namespace {

// The second flag counts only when the first is set: without smoothing there are no
// discontinuities to ignore.
TEST(SmoothingTypeTest, FromFlags) {
  const struct {
    bool smoothed, ignoreDiscontinuities;
    TSmoothingType expected;
  } cases[] = {
      {false, false, stNoSmoothing},
      {false, true, stNoSmoothing},
      {true, false, stNormalSmoothing},
      {true, true, stSmoothingIgnoreDiscontinuities},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SmoothingTypeFromFlags(c.smoothed, c.ignoreDiscontinuities), c.expected)
        << c.smoothed << " " << c.ignoreDiscontinuities;
}

TEST(SmoothingTypeTest, FromBooleanNeverIgnoresDiscontinuities) {
  EXPECT_EQ(SmoothingTypeFromBoolean(false), stNoSmoothing);
  EXPECT_EQ(SmoothingTypeFromBoolean(true), stNormalSmoothing);
}

// Pins the one-byte size at compile time and the ordinals at run time. A new value inserted before
// one of these would shift its number and change the meaning of any number already stored or cast.
TEST(SmoothingTypeTest, OrdinalsAndSizes) {
  static_assert(sizeof(TSmoothingType) == 1 && sizeof(TConnectionFilterType) == 1);
  EXPECT_EQ(static_cast<int>(stSmoothingIgnoreDiscontinuities), 2);
  EXPECT_EQ(static_cast<int>(cftMaterialId), 1);
}

}  // namespace
}  // namespace vrk::results
