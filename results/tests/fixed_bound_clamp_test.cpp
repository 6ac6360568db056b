// The clamp of derived values into the fixed bounds of their quantity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/definitions/contour_type_tables.h"
#include "results/fixed_bound_clamp.h"

namespace vrk::results {
namespace {

using namespace vrk::model;

// The rows cover quantities with two bounds, with a lower bound only, and with none. Utot raises
// -1e-9 to 0 but lets 1e9 through, while Ux keeps -1e30. The comparison is exact, so a clamped
// value must be the bound itself and a value inside must come back unchanged.
TEST(FixedBoundClampTest, ClampsIntoFixedBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    int Ordinal;
    double Value;
    double Expected;
  } cases[] = {
      {ctQualitySICN, -2, -1},  {ctQualitySICN, 0.5, 0.5}, {ctQualitySICN, 3, 1},     {ctSaturation, -5, 0},
      {ctSaturation, 150, 100}, {ctSaturation, 42, 42},    {ctUtot, -1e-9, 0},        {ctUtot, 1e9, 1e9},
      {ctMinRelStiff, 0.2, 1},  {ctSigmaTAngle, -91, -90}, {ctSigmaTAngle, 90.5, 90}, {ctUx, -1e30, -1e30},
      {ctUtot, -inf, 0},        {ctSaturation, inf, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClampToFixedBounds(static_cast<TContourType>(c.Ordinal), c.Value), c.Expected)
        << c.Ordinal << " " << c.Value;
  // NaN equals nothing, itself included, so it cannot stand in the table. It must survive the
  // clamp whichever bounds exist.
  EXPECT_TRUE(std::isnan(ClampToFixedBounds(ctSaturation, nan)));
  EXPECT_TRUE(std::isnan(ClampToFixedBounds(ctUtot, nan)));
  EXPECT_TRUE(std::isnan(ClampToFixedBounds(ctUx, nan)));
}

}  // namespace
}  // namespace vrk::results
