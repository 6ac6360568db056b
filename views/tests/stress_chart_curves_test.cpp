/*
 * Checks the curves of the stress chart: Mohr circles, the Mohr-Coulomb line and the Hoek-Brown
 * envelope. Compressive stresses are negative throughout. The circles and the line come back as
 * point lists, while the envelope hands its points one by one to a callback. Expected values are
 * mostly worked out by hand, but the envelope is compared with a numpy script that finds the same
 * points by another route.
 */
#include "views/mousemodes/stress_chart_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::views {
namespace {

struct TMohrCircle {
  double Centre, Radius;
};

// Compares the distance from the circle's centre, which lies on the normal stress axis, with its
// radius. The tolerance is absolute, so it suits stresses of the size used here.
bool LiesOnOneOf(const TChartPoint& p, const std::vector<TMohrCircle>& circles) {
  for (const TMohrCircle& c : circles)
    if (std::abs(std::hypot(p.X - c.Centre, p.Y) - c.Radius) <= 1e-9) return true;
  return false;
}

TEST(StressChartMohrCircles, EveryPointLiesOnACircleOfTheSortedStresses) {
  // Given unsorted, as the result store hands them over.
  const TChartPoints points = MohrCirclesCurve(-40, -100, -10);
  // Sorted, the stresses are -100, -40 and -10. Each pair gives a circle: -100 and -40 have centre
  // (-100 - 40) / 2 = -70 and radius (-40 + 100) / 2 = 30, and the other pairs follow the same
  // way.
  const std::vector<TMohrCircle> circles = {{-70, 30}, {-25, 15}, {-55, 45}};
  // Three half circles in steps of pi / 600 give about 600 points each, and the start point comes
  // on top.
  ASSERT_GT(points.size(), 1800u);
  EXPECT_DOUBLE_EQ(points.front().X, -100);
  EXPECT_DOUBLE_EQ(points.front().Y, 0);
  for (const TChartPoint& p : points) {
    EXPECT_TRUE(LiesOnOneOf(p, circles)) << p.X << ", " << p.Y;
    EXPECT_GE(p.Y, -1e-9) << "only the upper halves are drawn";
  }
  // The large circle closes the curve back at the smallest stress.
  EXPECT_NEAR(points.back().X, -100, 1e-9);
  EXPECT_NEAR(points.back().Y, 0, 1e-9);
}

TEST(StressChartMohrCircles, DegenerateStatesDrawFewerArcs) {
  // Three equal stresses leave only the start point, as no circle has a radius.
  EXPECT_EQ(MohrCirclesCurve(-20, -20, -20).size(), 1u);
  TChartPoints oneArc;
  // Runs from pi down to 0, so the step is negative. The arc lacks its start point, which is why
  // the expected size below is one start point plus two arcs.
  AddCircleArc(oneArc, 0, 0, 1, std::numbers::pi, 0, -std::numbers::pi / 600);
  // sigma2 = sigma3: the small circle from a to b and the large one back,
  // which is the same circle.
  EXPECT_EQ(MohrCirclesCurve(-30, -10, -10).size(), 1 + 2 * oneArc.size());
}

TEST(StressChartMohrCircles, ArcLeavesOutItsStartAndEndsExactlyAtItsEnd) {
  TChartPoints arc;
  // Steps of pi / 8 from 0 to pi / 2 give four points. The start would be (4, 2) and the end is
  // (1, 2 + 3) = (1, 5).
  AddCircleArc(arc, 1, 2, 3, 0, std::numbers::pi / 2, std::numbers::pi / 8);
  ASSERT_GE(arc.size(), 4u);
  EXPECT_GT(arc.front().Y, 2.0) << "the start angle is not added";
  EXPECT_NEAR(arc.back().X, 1, 1e-12);
  EXPECT_NEAR(arc.back().Y, 5, 1e-12);
  TChartPoints still;
  AddCircleArc(still, 0, 0, 1, 0, 1, 0);
  EXPECT_EQ(still.size(), 1u) << "a zero step adds the end point only";
}

TEST(StressChartFailureLine, MohrCoulombLineReducedByTheStrengthSum) {
  const double tan30 = std::tan(std::numbers::pi / 6);
  // The far end lies at the smaller of sigma1 and 2 sigma3 - sigma1. Here the second is -40 + 100
  // = 60, so the line ends at -100.
  const TChartPoints line = MohrCoulombLine(-100, -50, -20, std::sin(std::numbers::pi / 6), 10, 1);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_DOUBLE_EQ(line[0].X, 0);
  EXPECT_DOUBLE_EQ(line[1].Y, 10);
  EXPECT_DOUBLE_EQ(line[2].X, -100);
  EXPECT_NEAR(line[2].Y, 10 + 100 * tan30, 1e-12);
  // Far end beyond sigma1 when 2 sigma3 - sigma1 is larger in magnitude.
  const TChartPoints wide = MohrCoulombLine(-10, -50, -80, 0.5, 10, 2);
  ASSERT_EQ(wide.size(), 3u);
  // 2 * -80 + 10 = -150 lies beyond sigma1 = -10. The strength sum of 2 halves the slope, and the
  // height becomes 10 + 150 * 0.57735 / 2, about 53.3.
  EXPECT_DOUBLE_EQ(wide[2].X, -150);
  EXPECT_NEAR(wide[2].Y, 10 + 150 * tan30 / 2, 1e-12);
  // An undefined cohesion or a strength sum close to zero gives no line at all, rather than points
  // that cannot be drawn.
  EXPECT_TRUE(MohrCoulombLine(-100, -50, -20, 0.5, std::nan(""), 1).empty());
  EXPECT_TRUE(MohrCoulombLine(-100, -50, -20, 0.5, 10, 1e-13).empty());
}

const THoekBrownMaterial kHoekBrownGsi50{100, 10, 50, 0};

TEST(StressChartHoekBrown, ConstantsOfTheGeneralizedCriterion) {
  const THoekBrownConstants k = HoekBrownConstants(kHoekBrownGsi50);
  // With GSI 50 and D 0 the exponents are -50 / 9 for s and -50 / 28 for mb, so mb is 10 *
  // exp(-1.786), about 1.677.
  EXPECT_NEAR(k.S, 0.0038659, 5e-8);
  EXPECT_NEAR(k.A, 0.505734, 5e-7);
  EXPECT_NEAR(k.Mb, 1.67677, 5e-6);
}

TEST(StressChartHoekBrown, EnvelopeIsTheTangentEnvelopeOfTheCriterion) {
  TChartPoints points;
  const double sigma1 = -60, sigma3 = -5;
  AddHoekBrownEnvelope(kHoekBrownGsi50, sigma1, sigma3, [&](double x, double y) { points.push_back({x, y}); });
  ASSERT_GT(points.size(), 10u);
  // The stress difference is 55. Only the last point may reach it, which the next check confirms
  // on the point before.
  EXPECT_GE(points.back().Y, std::abs(sigma1 - sigma3)) << "the curve runs until tau reaches the stress difference";
  EXPECT_LT(points[points.size() - 2].Y, std::abs(sigma1 - sigma3));
  // Independent check: for every emitted normal stress, find the minor
  // principal stress whose Mohr circle touches the criterion there
  // (Balmer's relations, solved by bisection) and compare the shear stress.
  std::ostringstream script;
  // Seventeen significant digits carry a double through text unchanged, so the script works on the
  // very stresses that were emitted.
  script.precision(17);
  script << "sci, mi, gsi, d = 100.0, 10.0, 50.0, 0.0\n"
            "s = np.exp((gsi - 100) / (9 - 3 * d))\n"
            "a = 0.5 + (np.exp(-gsi / 15) - np.exp(-20 / 3)) / 6\n"
            "mb = mi * np.exp((gsi - 100) / (28 - 14 * d))\n"
            "def tangent(s3):\n"
            "    k = mb * s3 / sci + s\n"
            "    s1 = s3 + sci * k ** a\n"
            "    g = 1 + a * mb * k ** (a - 1)\n"
            "    sn = (s1 + s3) / 2 - (s1 - s3) / 2 * (g - 1) / (g + 1)\n"
            "    tau = (s1 - s3) * np.sqrt(g) / (g + 1)\n"
            "    return sn, tau\n"
            "xs = [";
  // Point 0 is left out because the tangent's slope is unbounded there: k is 0 and is raised to
  // the negative power a - 1. The script's results are therefore one index behind the points.
  for (std::size_t i = 1; i < points.size(); ++i) script << points[i].X << ",";
  // The script counts compression as positive, hence target = -x. Bisection starts at the tensile
  // limit, where k is 0, and relies on the normal stress growing with s3.
  script << "]\n"
            "for x in xs:\n"
            "    target = -x\n"
            "    lo, hi = -s * sci / mb, 1e4\n"
            "    for _ in range(200):\n"
            "        mid = (lo + hi) / 2\n"
            "        if tangent(mid)[0] < target: lo = mid\n"
            "        else: hi = mid\n"
            "    print(repr(float(tangent((lo + hi) / 2)[1])))\n";
  const auto expected = test_support::RunNumpy(script.str());
  if (!VRK_AVAILABLE(expected.has_value(), "python3 with numpy")) return;
  ASSERT_EQ(expected->size(), points.size() - 1);
  EXPECT_DOUBLE_EQ(points.front().Y, 0);
  // The curve starts on the tension side at s * sci / mb, about 0.0038659 * 100 / 1.67677 = 0.23.
  EXPECT_NEAR(points.front().X, HoekBrownConstants(kHoekBrownGsi50).S * 100 / HoekBrownConstants(kHoekBrownGsi50).Mb,
              1e-12);
  // The tolerance is relative for shear stresses above 1 and absolute below, so small values near
  // the start are not held to an impossible precision.
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_NEAR(points[i].Y, (*expected)[i - 1], 1e-9 * std::max(1.0, points[i].Y)) << "point " << i;
}

TEST(StressChartHoekBrown, DegenerateStepsEndTheCurve) {
  const THoekBrownConstants k = HoekBrownConstants(kHoekBrownGsi50);
  const double intercept = k.S * kHoekBrownGsi50.SigCi / k.Mb;
  std::size_t emitted = 0;
  // sigma1 at the tensile intercept: no step, one point, and it returns.
  EXPECT_EQ(AddHoekBrownEnvelope(kHoekBrownGsi50, intercept, -50, [&](double, double) { ++emitted; }), 1u);
  EXPECT_EQ(emitted, 1u);
  // A step too small to get anywhere: bounded.
  const std::size_t tiny =
      AddHoekBrownEnvelope(kHoekBrownGsi50, std::nextafter(intercept, -1.0), -50, [](double, double) {});
  EXPECT_LE(tiny, kMaxHoekBrownEnvelopePoints);
  // Not a number ends the curve without emitting it.
  bool sawNaN = false;
  // With D = 3 the divisor 9 - 3 * D in the formula of s becomes zero, an input far outside the
  // usual range of 0 to 1.
  AddHoekBrownEnvelope({100, 10, 50, 3}, -60, -5,
                       [&](double x, double y) { sawNaN |= std::isnan(x) || std::isnan(y); });
  EXPECT_FALSE(sawNaN);
}

}  // namespace
}  // namespace vrk::views
