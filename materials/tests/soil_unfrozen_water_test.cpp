#include "materials/soil/unfrozen_water.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "materials/soil/flow_data_sets.h"
#include "runtime/message_box.h"
#include "runtime/units.h"

namespace vrk::materials {
namespace {

TEST(UnfrozenWater, SpecificSurfaceFromTheGrainSizes) {
  // Python: 3.89 * dg ** -0.905 with dg of clay, silt, sand 20, 40, 40.
  EXPECT_NEAR(SpecificSurfaceFromGrainDiameter(GeometricMeanGrainDiameter(20, 40, 40)), 50.44837830055084, 1e-10);
}

TEST(UnfrozenWater, TemperaturesRunDownThirtyKelvinOverNMinusTwoSteps) {
  runtime::TMessageBoxRecorder boxes;
  std::vector<geometry::TRPoint> curve(10);
  ASSERT_TRUE(UnfrozenWaterContentCurve(2000, 50.448, 0.6, 10, curve, nullptr));
  EXPECT_DOUBLE_EQ(curve[0].X, 273.16);
  EXPECT_EQ(curve[0].Y, 1.0);
  for (int i = 1; i < 10; ++i) EXPECT_NEAR(curve[i - 1].X - curve[i].X, 3.75, 1e-9);
  EXPECT_NEAR(curve[9].X, 239.41, 1e-9);
  // w and r as written, at the last point (Python's math).
  const double w = std::exp(0.5519 * std::log(50.448) - 1.4495 * std::pow(50.448, -0.264) * std::log(33.75) + 0.2618);
  EXPECT_NEAR(curve[9].Y, std::min(1.0, 2000 * w / (0.6 * 1e5)), 1e-12);
  for (int i = 1; i < 10; ++i) EXPECT_LE(curve[i].Y, 1.0);
  EXPECT_TRUE(boxes.Entries().empty());
}

TEST(UnfrozenWater, RatiosAboveOneAreStoredAsOne) {
  std::vector<geometry::TRPoint> curve(5);
  ASSERT_TRUE(UnfrozenWaterContentCurve(1e9, 50, 0.5, 5, curve, nullptr));
  for (const auto& p : curve) EXPECT_EQ(p.Y, 1.0);
}

TEST(UnfrozenWater, TemperaturesInTheProjectUnit) {
  runtime::units::TUnitConverter converter;
  converter.Temperature().SetProjectUnit("\u00B0C");
  std::vector<geometry::TRPoint> curve(4);
  ASSERT_TRUE(UnfrozenWaterContentCurve(2000, 50, 0.5, 4, curve, &converter));
  EXPECT_NEAR(curve[0].X, 0.01, 1e-9);
  EXPECT_NEAR(curve[3].X, 0.01 - 45.0, 1e-9);
}

TEST(UnfrozenWater, CurvesThatCannotBeBuiltAreRefusedWithAnErrorBox) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TRow {
    double Density, Surface, VoidRatio;
    int Points;
    std::size_t Capacity;
    int PointsWritten;
  };
  const std::vector<TRow> rows = {
      {2000, 50, 0.5, 2, 10, 0},  // no step
      {2000, 50, 0.5, 1, 10, 0},  // a step upwards
      {2000, 50, 0.5, 0, 10, 0},  {2000, 50, 0.5, -4, 10, 0},
      {2000, 50, 0.5, 12, 10, 0},  // more points than the caller's array
      {2000, 0, 0.5, 5, 10, 1},    // ln 0
      {2000, 50, 0, 5, 10, 1},     // a void ratio of 0
      {nan, 50, 0.5, 5, 10, 1},
  };
  for (const TRow& r : rows) {
    runtime::TMessageBoxRecorder boxes;
    std::vector<geometry::TRPoint> curve(r.Capacity, geometry::TRPoint{-1, -1});
    EXPECT_FALSE(UnfrozenWaterContentCurve(r.Density, r.Surface, r.VoidRatio, r.Points, curve, nullptr)) << r.Points;
    ASSERT_EQ(boxes.Entries().size(), 1u);
    EXPECT_EQ(boxes.Entries()[0].Text, "Could not generate unfrozen water content curve");
    EXPECT_EQ(boxes.Entries()[0].Caption, "Error");
    for (std::size_t i = 0; i < curve.size(); ++i) {
      const bool written = static_cast<int>(i) < r.PointsWritten;
      EXPECT_EQ(curve[i].X != -1, written) << r.Points << " point " << i;
    }
  }
}

}  // namespace
}  // namespace vrk::materials
