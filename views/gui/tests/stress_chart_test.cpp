// The hint box's stress chart: which series it draws for which material.
#include "views/gui/stress_chart.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QLineSeries>
#include <QWidget>
#include <cmath>
#include <numbers>

namespace vrk::views {
namespace {

// One chart object is drawn again for each case, so the checks also show that a series of an
// earlier drawing does not survive into the next one.
TEST(StressChart, CirclesAndTheFailureLineByMaterial) {
  QWidget host;
  TStressChart chart(&host, "kN/m²");
  chart.DrawStressChart(-100, -50, -20, 10, std::nullopt, 1);
  EXPECT_EQ(chart.Chart(), nullptr) << "no material, no chart";

  TStressChartMaterial elastic;
  chart.DrawStressChart(-100, -50, -20, 10, elastic, 1);
  ASSERT_NE(chart.CircleSeries(), nullptr);
  EXPECT_EQ(chart.FailureSeries(), nullptr) << "a linear elastic material has no failure line";
  const TChartPoints expected = MohrCirclesCurve(-100, -50, -20);
  // Only the number of points is compared with the curve function, not their coordinates.
  ASSERT_EQ(chart.CircleSeries()->count(), static_cast<int>(expected.size()));
  EXPECT_EQ(chart.Chart()->series().size(), 1);

  TStressChartMaterial mohrCoulomb;
  mohrCoulomb.HasFrictionStrength = true;
  mohrCoulomb.SinPhi = std::sin(std::numbers::pi / 6);
  chart.DrawStressChart(-100, -50, -20, 10, mohrCoulomb, 1);
  ASSERT_NE(chart.FailureSeries(), nullptr);
  EXPECT_EQ(chart.Chart()->series().size(), 2) << "each drawing starts afresh";
  const QList<QPointF> line = chart.FailureSeries()->points();
  ASSERT_EQ(line.size(), 3);
  EXPECT_DOUBLE_EQ(line[0].y(), 10);
  // The line starts at the cohesion, 10, and rises with the friction angle: at a stress of -100 it
  // reaches 10 + 100 * tan(30°), about 67.74. The material holds only the sine, so the tangent is
  // derived and compared with a small tolerance.
  EXPECT_NEAR(line[2].y(), 10 + 100 * std::tan(std::numbers::pi / 6), 1e-12);
  EXPECT_EQ(chart.FailureSeries()->pen().style(), Qt::DotLine);

  chart.DrawStressChart(-100, -50, -20, std::nan(""), mohrCoulomb, 1);
  EXPECT_EQ(chart.FailureSeries(), nullptr) << "no cohesion value, no line";
  // The line is divided by this sum, so 0 cannot give one.
  chart.DrawStressChart(-100, -50, -20, 10, mohrCoulomb, 0);
  EXPECT_EQ(chart.FailureSeries(), nullptr) << "no strength-reduction sum, no line";

  TStressChartMaterial hoekBrown;
  hoekBrown.IsHoekBrown = true;
  hoekBrown.HoekBrown = {100, 10, 50, 0};
  chart.DrawStressChart(-60, -20, -5, 0, hoekBrown, 2);
  ASSERT_NE(chart.FailureSeries(), nullptr);
  std::size_t envelope = 0;
  // Counts the points emitted between the outer principal stresses of the call above, -60 and -5.
  // The sum of 2 passed there must leave that count unchanged.
  AddHoekBrownEnvelope(hoekBrown.HoekBrown, -60, -5, [&](double, double) { ++envelope; });
  EXPECT_EQ(chart.FailureSeries()->count(), static_cast<int>(envelope)) << "not reduced, the whole envelope";
}

}  // namespace
}  // namespace vrk::views
