// The transform, the Fourier spectra and the Arias intensity against numpy
// and scipy, and the closed forms of small signals worked out by hand.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "curves/curves_errors.h"
#include "curves/spectra/arias.h"
#include "curves/spectra/fft_pack.h"
#include "curves/spectra/fourier.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<double> RandomSignal(std::size_t n, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> signal(n);
  for (double& v : signal) v = value(generator);
  return signal;
}

std::string TempFile(const std::string& stem) {
  static int counter = 0;
  return ::testing::TempDir() + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".bin";
}

void WriteDoubles(const std::string& path, const std::vector<double>& values) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * 8));
}

std::vector<double> ReadDoubles(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::vector<double> values(static_cast<std::size_t>(file.tellg()) / 8);
  file.seekg(0);
  file.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * 8));
  return values;
}

TEST(FFTFactorize, FactorsInPassOrder) {
  const struct {
    int n;
    std::vector<int> factors;
  } cases[] = {
      {1, {}},
      {2, {2}},
      {6, {2, 3}},
      {7, {7}},
      {8, {2, 4}},
      {12, {3, 4}},
      {1000, {2, 4, 5, 5, 5}},
      {1024, {4, 4, 4, 4, 4}},
      {210, {2, 3, 5, 7}},
      {4782969, std::vector<int>(14, 3)},  // 3^14: more factors than a fixed table of 13 holds
      {1 << 30, std::vector<int>(15, 4)},
      {2147483647, {2147483647}},  // a prime: the search stops at its square root
      {2 * 65537, {2, 65537}},
  };
  for (const auto& c : cases) EXPECT_EQ(FFTFactorize(c.n), c.factors) << c.n;
  EXPECT_THROW(FFTFactorize(0), ECurvesError);
  EXPECT_THROW(FFTFactorize(-4), ECurvesError);
}

TEST(FFT, PadsCutsAndRefusesEmptyData) {
  const TArrayComplex data = {TComplex(1, 0), TComplex(2, 0), TComplex(3, 0)};
  // Three values at length 5: followed by two zeros.
  const TArrayComplex padded = FFT(data, 5);
  ASSERT_EQ(padded.size(), 5U);
  for (int k = 0; k < 5; ++k) {
    TComplex expected;
    for (int j = 0; j < 3; ++j) {
      const double angle = -2 * kPi * j * k / 5;
      expected = expected + TComplex((j + 1) * std::cos(angle), (j + 1) * std::sin(angle));
    }
    EXPECT_NEAR(padded[k].Re, expected.Re, 1e-14);
    EXPECT_NEAR(padded[k].Im, expected.Im, 1e-14);
  }
  // At length 2: the first two values.
  const TArrayComplex cut = FFT(data, 2);
  ASSERT_EQ(cut.size(), 2U);
  EXPECT_DOUBLE_EQ(cut[0].Re, 3);
  EXPECT_DOUBLE_EQ(cut[1].Re, -1);
  EXPECT_EQ(data.size(), 3U);
  EXPECT_EQ(data[2], TComplex(3, 0));
  // A single value is its own transform.
  EXPECT_EQ(FFT({TComplex(-2.5, 4)})[0], TComplex(-2.5, 4));
  // Nothing to transform: an error, not a factorisation that never ends.
  EXPECT_THROW(FFT({}), ECurvesError);
  EXPECT_THROW(FFT({}, 0), ECurvesError);
}

// Every length from 1 to 64, lengths with each kind of pass, a prime long
// enough for the chirp-z route, and 3^14, all within 1e-12 of max |X| of
// numpy's transform.
TEST(FFT, AgreesWithNumpy) {
  std::vector<int> lengths;
  for (int n = 1; n <= 64; ++n) lengths.push_back(n);
  for (int n : {97, 210, 1000, 1024, 2310, 10007, 2 * 10007, 4782969}) lengths.push_back(n);
  std::vector<double> all;
  std::vector<std::size_t> starts;
  // One numpy run for all lengths: the inputs back to back, each of its own
  // length, transformed one by one.
  std::string lengthsText;
  for (int n : lengths) {
    starts.push_back(all.size());
    const std::vector<double> signal = RandomSignal(2 * static_cast<std::size_t>(n), static_cast<unsigned>(n));
    all.insert(all.end(), signal.begin(), signal.end());
    lengthsText += std::to_string(n) + ",";
  }
  const std::string in = TempFile("fft_all_in");
  const std::string out = TempFile("fft_all_out");
  WriteDoubles(in, all);
  const auto ran = test_support::RunNumpy(
      "x = np.fromfile('" + in + "', dtype=np.float64).view(np.complex128)\nlengths = [" + lengthsText +
      "]\nparts = []\nat = 0\nfor n in lengths:\n  parts.append(np.fft.fft(x[at:at + n]))\n  at += n\n"
      "np.concatenate(parts).astype(np.complex128).view(np.float64).tofile('" +
      out + "')\nprint(1)");
  if (!ran) {
    std::remove(in.c_str());
    VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  }
  const std::vector<double> expected = ReadDoubles(out);
  std::remove(in.c_str());
  std::remove(out.c_str());
  ASSERT_EQ(expected.size(), all.size());
  bool sawChirpZ = false;
  for (std::size_t c = 0; c < lengths.size(); ++c) {
    const int n = lengths[c];
    sawChirpZ = sawChirpZ || FFTUsesChirpZ(n);
    TArrayComplex data(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) data[j] = TComplex(all[starts[c] + 2 * j], all[starts[c] + 2 * j + 1]);
    const TArrayComplex result = FFT(data);
    double maxMagnitude = 0;
    for (int k = 0; k < n; ++k)
      maxMagnitude = std::max(maxMagnitude, std::hypot(expected[starts[c] + 2 * k], expected[starts[c] + 2 * k + 1]));
    double maxError = 0;
    for (int k = 0; k < n; ++k)
      maxError = std::max(maxError, std::hypot(result[k].Re - expected[starts[c] + 2 * k],
                                               result[k].Im - expected[starts[c] + 2 * k + 1]));
    EXPECT_LE(maxError, 1e-12 * maxMagnitude) << "N = " << n;
  }
  EXPECT_TRUE(sawChirpZ) << "no length took the chirp-z route";
}

TEST(FourierSpectrum, SmallCases) {
  double df = 0;
  std::vector<double> spectrum = {9, 9, 9};
  // N = 1: the amplitude is |x|, the power dt / 2 pi.
  FourierSpectrum(fsAmplitude, std::vector<double>{-3}, 0.5, df, spectrum);
  EXPECT_EQ(spectrum, std::vector<double>{3});
  EXPECT_DOUBLE_EQ(df, 2);
  FourierSpectrum(fsPower, std::vector<double>{-3}, 0.5, df, spectrum);
  ASSERT_EQ(spectrum.size(), 1U);
  EXPECT_NEAR(spectrum[0], 0.5 / (2 * kPi), 1e-15);
  // (c, c, c, c), dt 0.5: df 0.5, K 2, amplitudes (2|c|, 0), power (1/pi, 0).
  FourierSpectrum(fsAmplitude, std::vector<double>{-1.5, -1.5, -1.5, -1.5}, 0.5, df, spectrum);
  EXPECT_DOUBLE_EQ(df, 0.5);
  ASSERT_EQ(spectrum.size(), 2U);
  EXPECT_DOUBLE_EQ(spectrum[0], 3);
  EXPECT_NEAR(spectrum[1], 0, 1e-15);
  FourierSpectrum(fsPower, std::vector<double>{-1.5, -1.5, -1.5, -1.5}, 0.5, df, spectrum);
  ASSERT_EQ(spectrum.size(), 2U);
  EXPECT_NEAR(spectrum[0], 1 / kPi, 1e-15);
  EXPECT_NEAR(spectrum[1], 0, 1e-15);
  // K = ceil(N / 2).
  FourierSpectrum(fsPower, RandomSignal(5, 1), 0.1, df, spectrum);
  EXPECT_EQ(spectrum.size(), 3U);
  FourierSpectrum(fsPower, RandomSignal(6, 1), 0.1, df, spectrum);
  EXPECT_EQ(spectrum.size(), 3U);
  // An all-zero signal has no power to share out: NaN.
  FourierSpectrum(fsPower, std::vector<double>(8, 0.0), 0.1, df, spectrum);
  for (double value : spectrum) EXPECT_TRUE(std::isnan(value));
  EXPECT_THROW(FourierSpectrum(fsPower, std::vector<double>{}, 0.1, df, spectrum), ECurvesError);
  EXPECT_THROW(FourierSpectrum(static_cast<TFourierSpectrum>(7), std::vector<double>{1}, 0.1, df, spectrum),
               ECurvesError);
}

// A unit sine at the frequency m df: amplitude 1 at entry m for even N,
// N / (N + 1) for odd N.
TEST(FourierSpectrum, UnitSineAtItsBin) {
  for (int n : {64, 100, 97, 1001, 210}) {
    const int m = n / 5;
    const double dt = 0.01;
    std::vector<double> signal(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) signal[i] = std::sin(2 * kPi * m * i / n);
    double df = 0;
    std::vector<double> amplitude;
    FourierAmplitudeSpectrum(signal, dt, df, amplitude);
    EXPECT_DOUBLE_EQ(df, 1 / dt / n);
    const double expected = n % 2 == 0 ? 1.0 : static_cast<double>(n) / (n + 1);
    EXPECT_NEAR(amplitude[m], expected, 1e-12) << n;
  }
}

TEST(FourierSpectrum, AgreesWithNumpy) {
  const std::vector<double> signal = RandomSignal(1000, 42);
  std::string text;
  for (double v : signal) text += std::to_string(v) + ",";
  // The same values as numpy reads them: the text form, parsed back.
  std::vector<double> parsed;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t comma = text.find(',', at);
    parsed.push_back(std::stod(text.substr(at, comma - at)));
    at = comma + 1;
  }
  const double dt = 0.02;
  const auto numpy =
      test_support::RunNumpy("x = np.array([" + text +
                             "])\nX = np.fft.fft(x)\nK = (len(x) + 1) // 2\ndf = 1 / 0.02 / len(x)\n"
                             "A = np.abs(X[:K]) / K\nP = 0.5 * np.abs(X[:K])**2\nP = P / (2 * np.pi * df * P.sum())\n"
                             "print(df)\nprint(' '.join(repr(v) for v in A))\nprint(' '.join(repr(v) for v in P))");
  if (!numpy) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  double df = 0;
  std::vector<double> amplitude, power;
  FourierSpectrum(fsAmplitude, parsed, dt, df, amplitude);
  FourierSpectrum(fsPower, parsed, dt, df, power);
  ASSERT_EQ(numpy->size(), 1 + 2 * amplitude.size());
  EXPECT_NEAR(df, (*numpy)[0], 1e-15);
  double sum = 0;
  for (std::size_t i = 0; i < amplitude.size(); ++i) {
    EXPECT_NEAR(amplitude[i], (*numpy)[1 + i], 1e-13);
    EXPECT_NEAR(power[i], (*numpy)[1 + amplitude.size() + i], 1e-13);
    sum += power[i];
  }
  EXPECT_NEAR(2 * kPi * df * sum, 1.0, 1e-12);
}

TEST(AriasIntensity, ClosedFormsAndPercent) {
  // (1, 1, 1), dt 1, g = pi / 2: c = 0.5, intensity (0, 1, 2), percent (0, 50, 100).
  std::vector<double> intensity = AriasIntensity(std::vector<double>{1, 1, 1}, 1, kPi / 2);
  ASSERT_EQ(intensity.size(), 3U);
  EXPECT_DOUBLE_EQ(intensity[1], 1);
  EXPECT_DOUBLE_EQ(intensity[2], 2);
  AriasIntensityToPercent(intensity);
  EXPECT_EQ(intensity, (std::vector<double>{0, 50, 100}));
  EXPECT_EQ(AriasIntensity(std::vector<double>{4}, 0.1, 9.81), std::vector<double>{0});
  // No shaking: the percentages stay 0 instead of 0 / 0.
  std::vector<double> still = AriasIntensity(std::vector<double>(5, 0.0), 0.1, 9.81);
  AriasIntensityToPercent(still);
  EXPECT_EQ(still, std::vector<double>(5, 0.0));
  EXPECT_THROW(AriasIntensity(std::vector<double>{}, 0.1, 9.81), ECurvesError);
}

// A sin(2 pi f t) over whole periods T: pi A^2 T / (4 g), and the 5-95 %
// duration about 0.9 T (the intensity grows almost linearly).
TEST(AriasIntensity, SineOverWholePeriods) {
  const double amplitude = 2.5, frequency = 2, g = 9.80665, dt = 0.001, duration = 10;
  const int n = static_cast<int>(std::lround(duration / dt)) + 1;
  std::vector<double> accelerations(static_cast<std::size_t>(n)), times(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    times[i] = i * dt;
    accelerations[i] = amplitude * std::sin(2 * kPi * frequency * times[i]);
  }
  std::vector<double> intensity = AriasIntensity(accelerations, dt, g);
  const double exact = kPi * amplitude * amplitude * duration / (4 * g);
  // The trapezoid error of a^2 over whole periods vanishes but for rounding.
  EXPECT_NEAR(intensity.back(), exact, 1e-9 * exact);
  AriasIntensityToPercent(intensity);
  EXPECT_DOUBLE_EQ(intensity.back(), 100);
  const double significant = AriasDuration(times, intensity, 5, 95);
  EXPECT_NEAR(significant, 0.9 * duration, 1 / frequency);
  // Thresholds below the first value give index 0, above the last clamp to
  // the end; Ia max below Ia min gives 0.
  EXPECT_DOUBLE_EQ(AriasDuration(times, intensity, -1, 1000), duration);
  EXPECT_DOUBLE_EQ(AriasDuration(times, intensity, 50, 10), 0);
}

TEST(AriasIntensity, AgreesWithScipy) {
  const std::vector<double> accelerations = RandomSignal(2000, 7);
  const std::string in = TempFile("arias_in");
  WriteDoubles(in, accelerations);
  const double dt = 0.005, g = 9.80665;
  const auto scipy = test_support::RunNumpy(
      "from scipy.integrate import cumulative_trapezoid\na = np.fromfile('" + in +
      "', dtype=np.float64)\nI = cumulative_trapezoid(np.pi / (2 * 9.80665) * a * a, dx=0.005, initial=0)\n"
      "print(' '.join(repr(v) for v in I))");
  std::remove(in.c_str());
  if (!scipy) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  const std::vector<double> intensity = AriasIntensity(accelerations, dt, g);
  ASSERT_EQ(scipy->size(), intensity.size());
  for (std::size_t i = 0; i < intensity.size(); ++i) EXPECT_NEAR(intensity[i], (*scipy)[i], 1e-12) << i;
}

}  // namespace
}  // namespace vrk::curves
