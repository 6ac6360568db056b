// Response spectra: a numpy transcription of the integration, scipy's
// lsim, closed forms of a damped oscillator, and the options file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "curves/data/response_spectra.h"
#include "runtime/message_box.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves {
namespace {

// Compares the response spectrum functions with outside references: a numpy copy of the
// integration, scipy's lsim and closed forms. A test builds an acceleration record, runs a
// spectrum for damping 0.05 up to a longest period, and checks the value at index k, which belongs
// to the period (k + 1) times the period step. The settings and the options folder outlive a
// single call, so the fixture resets both around each test. A calculation picks up the options
// file when it runs, which is why the file has to be written before the call.
constexpr double kResponsePi = std::numbers::pi;

// Default settings and no options file around each test.
class ResponseSpectra : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process share the path, so they rely on TearDown to empty it.
    FFolder = std::filesystem::path(::testing::TempDir()) / ("psa_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FFolder);
    SetPSAOptionsFolder(FFolder);
    SetResponseSpectrumSettings({});
  }
  void TearDown() override {
    SetPSAOptionsFolder({});
    SetResponseSpectrumSettings({});
    std::filesystem::remove_all(FFolder);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next calculation. Opening it again replaces the earlier text.
  void WriteOptions(const std::string& text) { std::ofstream(FFolder / "PSA_OPT.txt") << text; }

  std::filesystem::path FFolder;
  runtime::TMessageBoxRecorder FBoxes;
};

// 17 significant digits bring every finite double back unchanged, so Python works on the very same
// input. Python accepts the trailing comma, but a NaN or infinity would print as a name it does
// not know.
std::string NumbersList(const std::vector<double>& values) {
  std::ostringstream out;
  out.precision(17);
  out << "[";
  for (double v : values) out << v << ",";
  out << "]";
  return out.str();
}

void UnitSine(double frequency, double dt, double duration, std::vector<double>& times, std::vector<double>& a) {
  // The extra sample puts a point at both ends: 60 s at 0.005 s gives 12001. Rounding guards
  // against a quotient that lands just below a whole number.
  const int n = static_cast<int>(std::lround(duration / dt)) + 1;
  times.resize(static_cast<std::size_t>(n));
  a.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    times[i] = i * dt;
    a[i] = std::sin(2 * kResponsePi * frequency * times[i]);
  }
}

// The mended steps written out once more in numpy: every interval from
// sample 0 over its own dt in m = max(1, round(dt / h)) steps of dt / m.
TEST_F(ResponseSpectra, AgreesWithANumpyTranscription) {
  std::mt19937_64 generator(3);
  std::uniform_real_distribution<double> value(-2, 2), jitter(0.004, 0.009);
  std::vector<double> times = {0}, a = {value(generator)};
  // With h = 0.001 these intervals take 4 to 9 steps; 0.0064 s, for example, takes 6 steps of
  // about 0.001067 s.
  for (int i = 1; i < 150; ++i) {
    times.push_back(times.back() + jitter(generator));  // unequal steps on purpose
    a.push_back(value(generator));
  }
  std::vector<double> periods, psa, drf;
  CalcPSASpectrum(times, a, periods, psa, 0.05, 0.3);
  CalcRelativeDisplacementSpectrum(times, a, periods, drf, 0.05, 0.3);
  ASSERT_EQ(periods.size(), 30U);
  // The ground acceleration is held at its end-of-step value through all four Runge-Kutta stages.
  // Interpolating it within a step would give other results, far outside the 1e-12 allowed below.
  const auto numpy = test_support::RunNumpy(
      "t = np.array(" + NumbersList(times) + ")\na = np.array(" + NumbersList(a) +
      ")\nh = 0.001\nzeta = 0.05\nout = []\n"
      "for k in range(30):\n"
      "  T = 0.01 * (k + 1); w = 2 * np.pi / T; c = 2 * zeta * w; kk = w * w\n"
      "  x = 0.0; v = 0.0; xm = -1e-10\n"
      "  f = lambda x, v, ag: (v, ag - kk * x - c * v)\n"
      "  for i in range(len(t) - 1):\n"
      "    dt = t[i + 1] - t[i]; m = max(1, int(np.rint(dt / h))); hh = dt / m; s = (a[i + 1] - a[i]) / m\n"
      "    for j in range(1, m + 1):\n"
      "      ag = a[i] + s * j\n"
      "      k1 = f(x, v, ag); k2 = f(x + hh / 2 * k1[0], v + hh / 2 * k1[1], ag)\n"
      "      k3 = f(x + hh / 2 * k2[0], v + hh / 2 * k2[1], ag); k4 = f(x + hh * k3[0], v + hh * k3[1], ag)\n"
      "      x, v = x + hh / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]), v + hh / 6 * (k1[1] + 2 * k2[1] + 2 * "
      "k3[1] + k4[1])\n"
      "      xm = max(xm, abs(x))\n"
      "  out.append(xm)\n"
      "print(' '.join(repr(v) for v in out))");
  if (!numpy) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  ASSERT_EQ(numpy->size(), 30U);
  for (std::size_t k = 0; k < 30; ++k) {
    const double omega = 2 * kResponsePi / (0.01 * static_cast<double>(k + 1));
    // The tolerances are relative because the scale varies greatly with the period: omega squared
    // alone is about 395000 at 0.01 s.
    EXPECT_NEAR(drf[k], (*numpy)[k], 1e-12 * std::fabs((*numpy)[k])) << k;
    EXPECT_NEAR(psa[k], omega * omega * (*numpy)[k], 1e-12 * omega * omega * std::fabs((*numpy)[k])) << k;
    EXPECT_DOUBLE_EQ(periods[k], 0.01 * static_cast<double>(k + 1));
  }
}

// Against scipy.signal.lsim of x'' + 2 zeta w x' + w^2 x = a_g on a
// band-limited record sampled at 0.005 s: within 1 % for 0.05 to 4 s.
TEST_F(ResponseSpectra, AgreesWithScipyLsim) {
  const double dt = 0.005;
  std::vector<double> times, a;
  std::mt19937_64 generator(11);
  std::uniform_real_distribution<double> phase(0, 2 * kResponsePi);
  const int n = 4000;
  for (int i = 0; i < n; ++i) times.push_back(i * dt);
  a.assign(static_cast<std::size_t>(n), 0.0);
  // 0.25 is exact in binary, so the loop does reach 8 and adds 32 sines. The fastest still has 25
  // samples per cycle.
  for (double f = 0.25; f <= 8; f += 0.25) {
    const double p = phase(generator);
    for (int i = 0; i < n; ++i) a[i] += std::sin(2 * kResponsePi * f * times[i] + p) / std::sqrt(f);
  }
  std::vector<double> periods, drf;
  CalcRelativeDisplacementSpectrum(times, a, periods, drf, 0.05, 4.0);
  ASSERT_EQ(periods.size(), 400U);
  const std::vector<int> chosen = {4, 9, 19, 49, 99, 199, 299, 399};  // 0.05, 0.1, ... 4 s
  std::string indices;
  for (int k : chosen) indices += std::to_string(k) + ",";
  // lsim interpolates the ground motion linearly between samples, while the integration holds it
  // over each small step, so agreement is to 1 % and not to rounding.
  const auto scipy = test_support::RunNumpy(
      "from scipy import signal\nt = np.array(" + NumbersList(times) + ")\na = np.array(" + NumbersList(a) +
      ")\nout = []\nfor k in [" + indices +
      "]:\n  w = 2 * np.pi / (0.01 * (k + 1))\n  _, y, _ = signal.lsim(([1.0], [1.0, 2 * 0.05 * w, w * w]), a, t)\n"
      "  out.append(np.max(np.abs(y)))\nprint(' '.join(repr(v) for v in out))");
  if (!scipy) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  ASSERT_EQ(scipy->size(), chosen.size());
  for (std::size_t i = 0; i < chosen.size(); ++i)
    EXPECT_NEAR(drf[chosen[i]], (*scipy)[i], 0.01 * (*scipy)[i]) << "period " << 0.01 * (chosen[i] + 1);
}

// A 1 Hz unit sine, damping 0.05: at resonance the steady amplitude is
// A / (2 zeta w^2), so PSA(1 s) = A / (2 zeta) = 10, also for a sample step
// that is no multiple of h (0.0075 s: m = 8 steps of 0.0009375 s); a stiff
// oscillator (0.01 s) follows the ground: PSA = the peak, 1.
TEST_F(ResponseSpectra, ClosedFormsOfADampedOscillator) {
  for (double dt : {0.005, 0.0075}) {
    std::vector<double> times, a, periods, psa;
    // After 60 s the starting transient has decayed by exp(-0.05 * 2 pi * 60), about 7e-9, so the
    // peak is the steady amplitude.
    UnitSine(1.0, dt, 60, times, a);
    CalcPSASpectrum(times, a, periods, psa, 0.05, 1.0);
    ASSERT_EQ(periods.size(), 100U);
    EXPECT_NEAR(periods[99], 1.0, 1e-12);
    EXPECT_NEAR(psa[99], 10.0, 0.1) << "dt " << dt;
    EXPECT_NEAR(psa[0], 1.0, 0.005) << "dt " << dt;
  }
  // Two samples: their one interval is integrated (not skipped).
  std::vector<double> periods, values;
  CalcRelativeDisplacementSpectrum({0, 0.01}, {0, 1}, periods, values, 0.05, 0.1);
  ASSERT_EQ(values.size(), 10U);
  for (double v : values) EXPECT_GT(v, 0);
  // A still ground leaves every oscillator at rest.
  CalcPSASpectrum({0, 0.01, 0.02}, {0, 0, 0}, periods, values, 0.05, 0.1);
  // Zero input keeps every stage at exactly zero, so no tolerance is needed.
  for (double v : values) EXPECT_EQ(v, 0);
}

TEST_F(ResponseSpectra, PeriodCounts) {
  std::vector<double> times, a, periods, values;
  UnitSine(1.0, 0.01, 1, times, a);
  CalcRelativeDisplacementSpectrum(times, a, periods, values, 0.05, 4.0);
  EXPECT_EQ(periods.size(), 400U);
  EXPECT_NEAR(periods.back(), 4.0, 1e-12);
  // A longest period shorter than one period step leaves nothing to compute; that gives empty
  // arrays and no message.
  CalcRelativeDisplacementSpectrum(times, a, periods, values, 0.05, 0.004);
  EXPECT_TRUE(periods.empty());
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(FBoxes.Entries().empty());
}

// The first two cases also differ in length, yet report the missing array, so emptiness must be
// tested before the lengths are compared.
TEST_F(ResponseSpectra, InputErrorsAreShownAndLeaveNoOutput) {
  const struct {
    std::vector<double> Times, Accelerations;
    const char* Message;
  } cases[] = {
      {{}, {1, 2}, "Missing times"},
      {{0, 1}, {}, "Missing accelerations"},
      {{0, 1, 2}, {1, 2}, "Arrays mismatch"},
      {{0}, {1}, "Not enough time points"},
  };
  for (const auto& c : cases) {
    // Filled beforehand, so that empty arrays afterwards prove the failed call cleared them.
    std::vector<double> periods = {9}, values = {9};
    EXPECT_FALSE(CalcSpectrum(c.Times, c.Accelerations, periods, values, 0.05, 1.0, PSAAtPeriod));
    EXPECT_TRUE(periods.empty());
    EXPECT_TRUE(values.empty());
    ASSERT_FALSE(FBoxes.Entries().empty());
    EXPECT_EQ(FBoxes.Entries().back().Text, c.Message);
    EXPECT_EQ(FBoxes.Entries().back().Caption, "Curve creation failed unexpectedly");
  }
}

TEST_F(ResponseSpectra, OptionsFile) {
  std::vector<double> times, a, periods, values;
  UnitSine(1.0, 0.01, 1, times, a);
  // The integration step comes first, then the period step; words after the number are ignored. A
  // period step of 0.02 up to 1 s gives the 50 periods below.
  WriteOptions("0.0005 integration step\n0.02 period step\n");
  CalcPSASpectrum(times, a, periods, values, 0.05, 1.0);
  EXPECT_EQ(ResponseSpectrumSettings().IntegrationStep, 0.0005);
  EXPECT_EQ(ResponseSpectrumSettings().PeriodStep, 0.02);
  ASSERT_EQ(periods.size(), 50U);
  EXPECT_NEAR(periods[0], 0.02, 1e-15);
  EXPECT_TRUE(FBoxes.Entries().empty());
  // Settings that cannot serve are refused with a warning; those in force stay.
  for (const char* text : {"0\n0.01\n", "0.001\n-1\n", "nan\n0.01\n", "0.001\n1e-9\n", "word\n0.01\n", "0.001\n"}) {
    WriteOptions(text);
    CalcPSASpectrum(times, a, periods, values, 0.05, 1.0);
    // Both values come from the earlier file, so a fall back to defaults would show here. Several
    // texts pair a usable 0.001 with a bad or absent second line: the pair is taken whole or not
    // at all.
    EXPECT_EQ(ResponseSpectrumSettings().IntegrationStep, 0.0005) << text;
    EXPECT_EQ(ResponseSpectrumSettings().PeriodStep, 0.02) << text;
    ASSERT_FALSE(FBoxes.Entries().empty());
    EXPECT_NE(FBoxes.Entries().back().Text.find("PSA_OPT.txt"), std::string::npos);
  }
}

}  // namespace
}  // namespace vrk::curves
