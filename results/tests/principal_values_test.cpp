// Principal values (closed form) and directions (Jacobi) of symmetric
// tensors: the cases with known answers, and 10^4 seeded tensors against
// numpy.linalg.eigh.
#include "results/tensors/principal_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "numpy_reference.h"
#include "results/buffers/wide_lanes.h"

namespace vrk::results {
namespace {

using geometry::TMatrix3d;
using geometry::TVrkPointRec;

// Sqrt(3) / 2 rounded.
constexpr double kSqrt3Half = 0.8660254037844386;

struct TValues {
  double V1, V2, V3, Mean, Deviatoric;
};

TValues Values(const std::array<double, 6>& t) {
  TValues r;
  PrincipalValuesFromInvariants(t[0], t[1], t[2], t[3], t[4], t[5], r.V1, r.V2, r.V3, r.Mean, r.Deviatoric);
  return r;
}

std::array<TVrkPointRec, 3> Directions(const std::array<double, 6>& t) {
  TMatrix3d a{{{t[0], t[3], t[5]}, {t[3], t[1], t[4]}, {t[5], t[4], t[2]}}};
  std::array<TVrkPointRec, 3> v;
  PrincipalDirectionsJacobi(a, v[0], v[1], v[2]);
  return v;
}

void ExpectVector(const TVrkPointRec& actual, const TVrkPointRec& expected, double tolerance = 1e-14) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

TEST(PrincipalValuesTest, KnownTensors) {
  const double o = 4;  // the radius for deviators (-4, 2, 2) and (4, -2, -2)
  const struct {
    const char* name;
    std::array<double, 6> tensor;
    TValues expected;
  } cases[] = {
      {"zero", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"isotropic keeps its diagonal", {-7, -7, -7, 0, 0, 0}, {-7, -7, -7, -7, 0}},
      {"diagonal sorted", {5, -3, 1, 0, 0, 0}, {-3, 1, 5, 1, std::sqrt(48.0)}},
      {"compression axis: theta = pi/6", {-4, 2, 2, 0, 0, 0}, {-o, o / 2, o / 2, 0, 1.5 * o}},
      {"extension axis: theta = -pi/6", {4, -2, -2, 0, 0, 0}, {-o / 2, -o / 2, o, 0, 1.5 * o}},
      {"pure shear", {0, 0, 0, 1e-3, 0, 0}, {-1e-3, 0, 1e-3, 0, std::sqrt(3.0) * 1e-3}},
      // J3 = 2e-21: the Lode angle still counts for a deviator this small.
      {"small axisymmetric deviator", {2e-7, -1e-7, -1e-7, 0, 0, 0}, {-1e-7, -1e-7, 2e-7, 0, 3e-7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TValues v = Values(c.tensor);
    EXPECT_NEAR(v.V1, c.expected.V1, 1e-13);
    EXPECT_NEAR(v.V2, c.expected.V2, 1e-13);
    EXPECT_NEAR(v.V3, c.expected.V3, 1e-13);
    EXPECT_NEAR(v.Mean, c.expected.Mean, 1e-15);
    EXPECT_NEAR(v.Deviatoric, c.expected.Deviatoric, 1e-13);
  }
}

TEST(PrincipalValuesTest, NearlyIsotropicTensorsKeepTheUnsortedDiagonal) {
  // The deviator radius Sqrt(2 J2) is 1e-11 here: below the 1e-10 threshold.
  const TValues v = Values({3, 3 - 1e-11, 3 + 1e-11, 0, 0, 0});
  EXPECT_EQ(v.V1, 3.0);
  EXPECT_EQ(v.V2, 3 - 1e-11);
  EXPECT_EQ(v.V3, 3 + 1e-11);
  EXPECT_EQ(v.Deviatoric, 0.0);
  const TValues nan = Values({std::nan(""), 1, 2, 0, 0, 0});
  EXPECT_TRUE(std::isnan(nan.V1));
  EXPECT_EQ(nan.V2, 1.0);
  EXPECT_EQ(nan.Deviatoric, 0.0);
}

TEST(PrincipalValuesTest, LodeAngleSineAndCosineAgreeWithExtendedPrecision) {
  // The x86 long double functions (64-bit significand) as the reference; the
  // sweep is dense over [-1, 1] and holds the points where the solver is at
  // its weakest: next to the double roots at -1 and 1, either side of the
  // switch at |x| = 1/2, and tiny and subnormal x.
  std::vector<double> xs;
  const int steps = 400000;
  for (int i = 0; i <= steps; ++i) xs.push_back(-1.0 + 2.0 * i / steps);
  for (double end : {-1.0, -0.5, 0.5, 1.0}) {
    double below = end, above = end;
    for (int k = 0; k < 64; ++k) {
      below = std::nextafter(below, -2.0);
      above = std::nextafter(above, 2.0);
      xs.push_back(below);
      xs.push_back(above);
    }
    for (double d = 1e-15; d < 0.1; d *= 1.7) {
      xs.push_back(end - d);
      xs.push_back(end + d);
    }
  }
  for (int e = -1074; e < 0; e += 3) {
    xs.push_back(std::ldexp(1.0, e));
    xs.push_back(-std::ldexp(1.0, e) * 1.37);
  }
  const double tolerance = std::ldexp(1.5, -53);
  for (double x : xs) {
    if (!(x >= -1.0 && x <= 1.0)) continue;
    SCOPED_TRACE(x);
    double s, c;
    SinCosOfThirdArcsine(x, s, c);
    const long double theta = asinl(static_cast<long double>(x)) / 3.0L;
    ASSERT_LE(std::fabs(static_cast<double>(s - sinl(theta))), tolerance);
    ASSERT_LE(std::fabs(static_cast<double>(c - cosl(theta))), tolerance);
    // sin(3 theta) = 3 s - 4 s^3 and s^2 + c^2 = 1 to rounding.
    ASSERT_NEAR(3 * s - 4 * s * s * s, x, 4e-16);
    ASSERT_NEAR(s * s + c * c, 1.0, 4e-16);
  }
  const struct { double X, S, C; } exact[] = {{0.0, 0.0, 1.0}, {1.0, 0.5, kSqrt3Half}, {-1.0, -0.5, kSqrt3Half}};
  for (const auto& e : exact) {
    double s, c;
    SinCosOfThirdArcsine(e.X, s, c);
    EXPECT_EQ(s, e.S) << e.X;
    EXPECT_EQ(c, e.C) << e.X;
  }
  double s, c;
  SinCosOfThirdArcsine(std::nan(""), s, c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

TEST(PrincipalDirectionsTest, KnownTensors) {
  const TVrkPointRec x = TVrkPointRec::UnitX(), y = TVrkPointRec::UnitY(), z = TVrkPointRec::UnitZ();
  const double h = std::sqrt(0.5);
  const struct {
    const char* name;
    std::array<double, 6> tensor;
    std::array<TVrkPointRec, 3> expected;
  } cases[] = {
      {"zero: no sweep, the axes", {0, 0, 0, 0, 0, 0}, {{x, y, z}}},
      {"isotropic: ties keep the axis order", {2, 2, 2, 0, 0, 0}, {{x, y, z}}},
      {"diagonal", {5, -3, 1, 0, 0, 0}, {{y, z, x}}},
      {"two equal values keep their order", {1, 4, 1, 0, 0, 0}, {{x, z, y}}},
      {"pure shear in xy", {0, 0, 0, 1e-3, 0, 0}, {{{h, -h, 0}, z, {h, h, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = Directions(c.tensor);
    for (int k = 0; k < 3; ++k) ExpectVector(v[k], c.expected[k]);
  }
}

TEST(PrincipalDirectionsTest, TheMatrixEndsWithTheEigenvaluesOnItsDiagonal) {
  TMatrix3d a{{{2, 1, 0}, {1, 2, 0}, {0, 0, 5}}};
  TVrkPointRec v1, v2, v3;
  PrincipalDirectionsJacobi(a, v1, v2, v3);
  EXPECT_NEAR(a[0][0], 1, 1e-15);
  EXPECT_NEAR(a[1][1], 3, 1e-15);
  EXPECT_NEAR(a[2][2], 5, 1e-15);
  EXPECT_NEAR(a[0][1], 0, 1e-15);
}

TEST(PrincipalDirectionsTest, NaNEndsTheIterationWithoutHanging) {
  TMatrix3d a{{{1, std::nan(""), 0}, {std::nan(""), 2, 0}, {0, 0, 3}}};
  TVrkPointRec v1, v2, v3;
  PrincipalDirectionsJacobi(a, v1, v2, v3);
  EXPECT_TRUE(std::isnan(a[0][1]));
}

// A symmetric tensor with the given eigenvalues, turned by a random rotation.
std::array<double, 6> RotatedTensor(std::mt19937_64& random, const std::array<double, 3>& lambda) {
  std::normal_distribution<double> normal;
  double q[4];
  double length = 0;
  for (double& c : q) {
    c = normal(random);
    length += c * c;
  }
  length = std::sqrt(length);
  for (double& c : q) c /= length;
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                          {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                          {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  double s[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      s[i][j] = 0;
      for (int k = 0; k < 3; ++k) s[i][j] += r[i][k] * lambda[k] * r[j][k];
    }
  return {s[0][0], s[1][1], s[2][2], s[0][1], s[1][2], s[2][0]};
}

// Scales 1e-3 to 1e6; a third of the tensors with two eigenvalues closer
// than 1e-3 of the scale, some nearly isotropic, some with a large mean.
std::vector<std::array<double, 6>> SeededTensors(int count) {
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> exponent(-3.0, 6.0);
  std::uniform_real_distribution<double> closeness(-12.0, -3.0);
  std::vector<std::array<double, 6>> tensors;
  for (int i = 0; i < count; ++i) {
    const double scale = std::pow(10.0, exponent(random));
    std::array<double, 3> lambda{unit(random) * scale, unit(random) * scale, unit(random) * scale};
    switch (i % 6) {
      case 1:  // a nearly double eigenvalue
        lambda[1] = lambda[0] + scale * std::pow(10.0, closeness(random));
        break;
      case 2:  // an exactly double eigenvalue before rounding
        lambda[2] = lambda[1];
        break;
      case 3: {  // nearly isotropic
        const double p = lambda[0];
        for (double& l : lambda) l = p + scale * std::pow(10.0, closeness(random)) * unit(random);
        break;
      }
      case 4:  // a large mean
        for (double& l : lambda) l = 0.01 * l - 0.99 * scale;
        break;
      default: break;
    }
    tensors.push_back(RotatedTensor(random, lambda));
  }
  return tensors;
}

double Norm(const std::array<double, 6>& t) {
  return std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2] + 2 * (t[3] * t[3] + t[4] * t[4] + t[5] * t[5]));
}

TEST(PrincipalValuesTest, AgreeWithNumpyOnSeededTensors) {
  const int count = 10000;
  const auto tensors = SeededTensors(count);
  std::vector<double> input;
  for (const auto& t : tensors) input.insert(input.end(), t.begin(), t.end());
  const std::vector<double> reference = testing::NumpyReference("eigh", input);
  ASSERT_EQ(reference.size(), static_cast<std::size_t>(count) * 15);

  int separated = 0, close = 0, directionsChecked = 0, lodeChecked = 0;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const auto& t = tensors[i];
    const double* ref = &reference[static_cast<std::size_t>(i) * 15];
    const double norm = Norm(t);
    const TValues v = Values(t);
    const double mine[3] = {v.V1, v.V2, v.V3};
    const double gap = std::min(ref[1] - ref[0], ref[2] - ref[1]);
    const double tolerance = gap > 1e-3 * norm ? 1e-12 * norm : 2e-8 * norm + 1e-10;
    (gap > 1e-3 * norm ? separated : close)++;
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(mine[k], ref[k], tolerance) << "value " << k + 1;
    ASSERT_NEAR(v.Mean, ref[12], 1e-14 * norm);
    // Deviators of radius Sqrt(2 J2) <= 1e-10 count as zero: Sqrt(3 J2) <= 1.23e-10.
    ASSERT_NEAR(v.Deviatoric, ref[13], 1e-12 * norm + 1.23e-10);

    // The Lode angle is well defined where the deviator stands out of the
    // rounding of the mean; sin(3 theta) is compared, being well conditioned.
    if (v.Deviatoric > 1e-3 * norm) {
      const double theta = std::asin((v.V2 - v.Mean) / (v.Deviatoric / 1.5));
      ASSERT_NEAR(std::sin(3 * theta), std::sin(3 * ref[14]), 1e-9);
      if (std::fabs(ref[14]) < 0.99 * std::numbers::pi / 6) {
        ASSERT_NEAR(theta, ref[14], 1e-9);
      }
      ++lodeChecked;
    }

    const auto dirs = Directions(t);
    for (int k = 0; k < 3; ++k) {
      const double below = k > 0 ? ref[k] - ref[k - 1] : HUGE_VAL;
      const double above = k < 2 ? ref[k + 1] - ref[k] : HUGE_VAL;
      if (std::min(below, above) <= 1e-6 * norm) continue;
      const TVrkPointRec expected{ref[3 + 3 * k], ref[4 + 3 * k], ref[5 + 3 * k]};
      const double sine = TVrkPointRec::Cross(dirs[k], expected).GetVectorLength();
      ASSERT_LE(sine, 1e-8) << "direction " << k + 1;
      ASSERT_NEAR(dirs[k].GetVectorLength(), 1.0, 1e-14);
      ++directionsChecked;
    }
  }
  // The sample must exercise both tolerances and most directions.
  EXPECT_GT(separated, count / 3);
  EXPECT_GT(close, count / 5);
  EXPECT_GT(directionsChecked, count);
  EXPECT_GT(lodeChecked, count / 2);
}

// Tensors over the whole range of the Lode angle, each turned by a random
// rotation, against numpy: eigenvalues mean + o sin(theta + k 2 pi / 3) for
// theta from -pi/6 to pi/6, the two ends (two equal values: sin(3 theta) =
// -1 and 1), the switch of the solver at sin(3 theta) = -1/2 and 1/2, and
// isotropic tensors, at scales 1e-3 to 1e5 and with a mean up to 50 times
// the deviator.
TEST(PrincipalValuesTest, AgreeWithNumpyOverTheLodeAngle) {
  std::mt19937_64 random(20261231);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<std::array<double, 3>> cases;
  const double pi = std::numbers::pi;
  const int steps = 3000;
  for (int i = 0; i <= steps; ++i) {
    const double scale = std::pow(10.0, -3.0 + 8.0 * (i % 17) / 16.0);
    const double mean = 50.0 * scale * unit(random);
    const double theta = -pi / 6 + (pi / 3) * i / steps;
    std::array<double, 3> lambda;
    for (int k = 0; k < 3; ++k) lambda[k] = mean + scale * std::sin(theta + (k - 1) * 2 * pi / 3);
    cases.push_back(lambda);
  }
  for (int i = 0; i < 40; ++i) {
    const double scale = std::pow(10.0, -3.0 + 8.0 * i / 39.0), mean = 10.0 * scale * unit(random);
    // Two equal values below and above the third, given exactly.
    cases.push_back({mean - 2 * scale, mean + scale, mean + scale});
    cases.push_back({mean - scale, mean - scale, mean + 2 * scale});
    // |sin(3 theta)| = 1/2 at theta = -+pi/18.
    for (double theta : {-pi / 18, pi / 18}) {
      std::array<double, 3> lambda;
      for (int k = 0; k < 3; ++k) lambda[k] = mean + scale * std::sin(theta + (k - 1) * 2 * pi / 3);
      cases.push_back(lambda);
    }
    cases.push_back({mean, mean, mean});
  }
  std::vector<std::array<double, 6>> tensors;
  std::vector<double> input;
  for (const auto& lambda : cases) {
    tensors.push_back(RotatedTensor(random, lambda));
    input.insert(input.end(), tensors.back().begin(), tensors.back().end());
  }
  const std::vector<double> reference = testing::NumpyReference("eigh", input);
  ASSERT_EQ(reference.size(), cases.size() * 15);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const double* ref = &reference[i * 15];
    const double norm = Norm(tensors[i]);
    const TValues v = Values(tensors[i]);
    const double mine[3] = {v.V1, v.V2, v.V3};
    // Close values move by the rounding of the entries over the gap, a
    // double root by its square root.
    const double gap = std::min(ref[1] - ref[0], ref[2] - ref[1]);
    const double tolerance = std::min(2e-8, 4e-15 * std::max(1.0, norm / gap)) * norm;
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(mine[k], ref[k], tolerance) << "value " << k + 1;
    ASSERT_NEAR(v.Deviatoric, ref[13], 1e-14 * norm + 1.23e-10);
  }
}

}  // namespace
}  // namespace vrk::results

namespace vrk::results {
namespace {

// Many tensors at once, four a lane where the processor has AVX2: every
// value has the bits of PrincipalValuesFromInvariants, one tensor at a
// time, on both paths. The tensors cover the isotropic and nearly isotropic
// ones (below, at and above the 1e-10 radius), Lode angles at and about the
// ends and the switch of the closed form at |sin 3 theta| = 1/2, a j3 at the
// relative threshold, signed zeros, NaN, infinities and seeded stresses of
// every scale; counts not dividing by four and a stride wider than a tensor.
TEST(PrincipalValuesTest, ManyTensorsGiveTheBitsOfOneAtATime) {
  std::vector<std::array<double, 6>> tensors = {
      {0, 0, 0, 0, 0, 0},
      {-0.0, -0.0, -0.0, -0.0, 0, -0.0},
      {-7, -7, -7, 0, 0, 0},
      {1, 1, 1, 3e-11, 0, 0},
      {1, 1, 1, 5e-11, 0, 0},
      {1, 1, 1, 1e-10, 0, 0},
      {-4, 2, 2, 0, 0, 0},
      {4, -2, -2, 0, 0, 0},
      {5, -3, 1, 0, 0, 0},
      {0, 0, 0, 1e-3, 0, 0},
      {1e6, 1e6 + 1e-3, 1e6, 0, 0, 0},
      {std::nan(""), 1, 2, 0, 0, 0},
      {1, 2, 3, 0, std::nan(""), 0},
      {INFINITY, 1, 2, 0, 0, 0},
      {1, 2, 3, -INFINITY, 0, 0},
      {1e300, -1e300, 0, 1e299, 0, 0},
      {1e-300, 0, 0, 0, 0, 0},
  };
  // Diagonals whose sin(3 theta) is about -1, -1/2, 0, 1/2 and 1 (and
  // their neighbours), from the angle of the deviator (cos, cos - 2pi/3, cos + 2pi/3).
  for (double theta :
       {-std::numbers::pi / 6, -std::numbers::pi / 18, 0.0, std::numbers::pi / 18, std::numbers::pi / 6}) {
    for (double nudge : {-1e-9, 0.0, 1e-9}) {
      const double t = theta + nudge;
      tensors.push_back({-3 + std::sin(t - 2 * std::numbers::pi / 3), -3 + std::sin(t),
                         -3 + std::sin(t + 2 * std::numbers::pi / 3), 0, 0, 0});
    }
  }
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> uniform(-1, 1);
  for (int i = 0; i < 2000; ++i) {
    const double scale = std::pow(10.0, static_cast<int>(random() % 13) - 6);
    std::array<double, 6> t;
    for (double& c : t) c = scale * uniform(random);
    // Now and then a shear, a normal or a whole deviator left out.
    if (i % 7 == 0) t[3 + i % 3] = 0.0;
    if (i % 11 == 0) t[1] = t[2] = t[0];
    tensors.push_back(t);
  }
  // A j3 exactly at the relative threshold of 1e-10 of r^3 needs no search:
  // a tiny shear on a diagonal deviator moves j3 across it.
  for (double shear : {1e-6, 1e-5, 1e-4}) tensors.push_back({1, -1, 0, shear, shear, 0});

  constexpr std::size_t kStride = 7;
  const bool wide = ProcessorHasWideLanes();
  for (const std::size_t count : {tensors.size(), tensors.size() - 1, std::size_t{3}, std::size_t{5}}) {
    std::vector<double> in(count * kStride, -123.0);
    for (std::size_t i = 0; i < count; ++i) std::copy(tensors[i].begin(), tensors[i].end(), &in[i * kStride]);
    std::vector<double> expected(3 * count);
    for (std::size_t i = 0; i < count; ++i) {
      const TValues v = Values(tensors[i]);
      expected[3 * i] = v.V1;
      expected[3 * i + 1] = v.V2;
      expected[3 * i + 2] = v.V3;
    }
    for (const TLaneChoice choice : {TLaneChoice::Two, TLaneChoice::Processor}) {
      if (choice == TLaneChoice::Processor && !wide) continue;
      const TLaneChoice saved = ChooseLanes(choice);
      std::vector<double> values(3 * count + 1, -5.0);
      PrincipalValuesOfTensors(in.data(), kStride, count, values.data());
      ChooseLanes(saved);
      EXPECT_EQ(values.back(), -5.0) << "written past the end";
      for (std::size_t i = 0; i < 3 * count; ++i)
        if (std::memcmp(&values[i], &expected[i], sizeof(double)) != 0)
          ADD_FAILURE() << (choice == TLaneChoice::Two ? "two" : "four") << " wide, tensor " << i / 3 << " value "
                        << i % 3 + 1 << ": " << values[i] << " instead of " << expected[i];
    }
  }
  if (!wide) GTEST_SKIP() << "no AVX2 on this processor: one tensor at a time alone";
}

}  // namespace
}  // namespace vrk::results
