/*
 * Checks how a value becomes a share of its extent, and that share a drawn length.
 */
#include "visualization/load_magnitude.h"

#include <gtest/gtest.h>

namespace vrk::visualization {
namespace {

TEST(LoadMagnitudeTest, ScaledMagnitudes) {
  const TDisplayManager display(nullptr, TDisplayManProjectData{}, nullptr);
  struct TCase {
    double Value;
    TMagnitudeExtent Extent;
    double Expected;
  };
  const TCase cases[] = {
      {0, {0, 0}, 0},                      // both extents 0: no arrow instead of a division by zero
      {5, {0, 0}, 0},   {1, {2, 2}, 0.5},  // equal extents: the minimum counts as 0
      {2, {1, 3}, 0.5}, {-2, {1, 3}, 0.5}, {5, {1, 3}, 1}, {0.5, {1, 3}, 0},
  };
  // The undefined group yields the bare share of the absolute value, held within 0 and 1: -2 in
  // 1..3 gives (2 - 1) / 2 = 0.5, and 5 gives 2, cut to 1.
  for (const TCase& c : cases) {
    EXPECT_DOUBLE_EQ(GetScaledMagnitude(c.Value, c.Extent, model::sgUndefined, display, 10), c.Expected)
        << c.Value << " in " << c.Extent.Min << ".." << c.Extent.Max;
  }
  const double factor = display.ScaleFactors().GetScaleFactor(model::sgDeformation);
  // The share 0.5 times the maximum 3, 0.05 and the size 10 makes 0.75 times the factor.
  EXPECT_DOUBLE_EQ(GetScaledMagnitude(2, {1, 3}, model::sgDeformation, display, 10), 0.5 * 3 * 0.05 * 10 * factor);
  EXPECT_EQ(GetScaledMagnitude(2, {0, 0}, model::sgDeformation, display, 10), 0);
}

}  // namespace
}  // namespace vrk::visualization
