// The self-check framework (comparisons, isolation of methods, results
// file, exit codes) and the program's own checks, which must all pass; the
// measurement check's closed-form constants against Python's math module.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "diagnostics/measurement_checks.h"
#include "diagnostics/self_check.h"
#include "diagnostics/self_check_registration.h"
#include "runtime/format_settings.h"
#include "test_support/requirements.h"

namespace vrk::diagnostics {
namespace {

namespace fs = std::filesystem;

bool Passes(bool exactShortcut, double expected, double actual, double tolerance) {
  TSelfCheckCase check(exactShortcut);
  try {
    check.CheckEquals(expected, actual, tolerance);
    return true;
  } catch (const ESelfCheckFailure&) {
    return false;
  }
}

TEST(SelfCheckFramework, DoubleComparisonWithAndWithoutTheExactShortcut) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double x = 0.1;
  struct TRow {
    double Expected, Actual, Tolerance;
    bool Shortcut, Plain;
  } rows[] = {
      {1, 1, 0, true, true},
      {1, 1 + 1e-13, 1e-12, true, true},
      {1, 1 + 1e-11, 1e-12, false, false},
      {x, std::nextafter(x, 1.0), 0, false, false},  // one bit off with no tolerance
      {inf, inf, 0, true, false},                    // only the shortcut passes equal infinities
      {-inf, -inf, 1e-12, true, false},
      {inf, -inf, 1e300, false, false},
      {nan, nan, 1, false, false},
      {1, nan, 1e300, false, false},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(Passes(true, row.Expected, row.Actual, row.Tolerance), row.Shortcut) << row.Expected << " " << row.Actual;
    EXPECT_EQ(Passes(false, row.Expected, row.Actual, row.Tolerance), row.Plain) << row.Expected << " " << row.Actual;
  }
  TSelfCheckCase check;
  try {
    check.CheckEquals(1.0, 2.0, 0.5, "Tilt inclined");
    FAIL();
  } catch (const ESelfCheckFailure& failure) {
    EXPECT_STREQ(failure.what(), "Tilt inclined, expected: <1> but was: <2>");
  }
}

// A case that counts its instances and fails, raises or passes by method.
struct TCountingCase : TSelfCheckCase {
  static inline int Made = 0;
  static inline int TornDown = 0;
  int Calls = 0;
  TCountingCase() { ++Made; }
  void TearDown() override { ++TornDown; }
  void Passes() { Check(++Calls == 1, "a fresh case for every method"); }
  void Fails() { Check(false, "wrong on purpose"); }
  void Raises() { throw std::runtime_error("out of range"); }
  void EmptyMessage() { Check(false); }
};

TEST(SelfCheckFramework, EveryMethodRunsOnAFreshCaseAndAFailureStopsOnlyItsMethod) {
  TSelfCheckRegistry registry;
  registry.Register<TCountingCase>("Test", "TCountingCase",
                                   {{"Passes", &TCountingCase::Passes},
                                    {"Fails", &TCountingCase::Fails},
                                    {"Raises", &TCountingCase::Raises},
                                    {"EmptyMessage", &TCountingCase::EmptyMessage},
                                    {"PassesAgain", &TCountingCase::Passes}});
  // Registering again replaces the suite.
  registry.Register<TCountingCase>("Test", "TCountingCase",
                                   {{"Passes", &TCountingCase::Passes},
                                    {"Fails", &TCountingCase::Fails},
                                    {"Raises", &TCountingCase::Raises},
                                    {"EmptyMessage", &TCountingCase::EmptyMessage},
                                    {"PassesAgain", &TCountingCase::Passes}});
  ASSERT_EQ(registry.Suites().size(), 1u);
  EXPECT_EQ(registry.MethodCount(), 5);
  TCountingCase::Made = TCountingCase::TornDown = 0;
  std::vector<std::string> seen;
  const std::vector<TSelfCheckResult> results =
      RunSelfChecks(registry, SelectAll(registry), [&](const TSelfCheckResult& r) { seen.push_back(r.Method); });
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(seen, (std::vector<std::string>{"Passes", "Fails", "Raises", "EmptyMessage", "PassesAgain"}));
  EXPECT_EQ(TCountingCase::Made, 5);
  EXPECT_EQ(TCountingCase::TornDown, 5) << "torn down after a failure too";
  EXPECT_TRUE(results[0].Passed);
  EXPECT_EQ(results[0].Suite, "Test/TCountingCase");
  EXPECT_FALSE(results[1].Passed);
  EXPECT_EQ(results[1].Message, "wrong on purpose");
  EXPECT_FALSE(results[2].Passed);
  EXPECT_EQ(results[2].Message, "out of range");
  EXPECT_EQ(results[3].Message, "Check failed");
  EXPECT_TRUE(results[4].Passed);
  EXPECT_TRUE(registry.Unregister("Test/TCountingCase"));
  EXPECT_FALSE(registry.Unregister("Test/TCountingCase"));
}

TEST(SelfCheckFramework, ExitCodeKeepsEveryFailureCountNonZero) {
  const std::pair<int, int> rows[] = {{0, 0}, {1, 1}, {254, 254}, {255, 255}, {256, 255}, {512, 255}, {70000, 255}};
  for (const auto& [failed, code] : rows) EXPECT_EQ(SelfCheckExitCode(failed), code) << failed;
}

TEST(SelfCheckFramework, ResultsFileIsUtf8WithBomAndCrLf) {
  const fs::path folder = fs::path(::testing::TempDir()) / "self_check_results";
  fs::create_directories(folder);
  const fs::path file = folder / SelfCheckResultsFileName("1.2.3.4");
  EXPECT_EQ(file.filename(), "TestResults1.2.3.4.txt");
  { std::ofstream(file) << "an older run, longer than the new one ......................"; }
  std::string error;
  ASSERT_TRUE(WriteSelfCheckResults(file.string(), {"Nr Errors 0, Elapsed 0.25", "ä"}, error)) << error;
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "\xEF\xBB\xBFNr Errors 0, Elapsed 0.25\r\n\xC3\xA4\r\n");
  EXPECT_FALSE(WriteSelfCheckResults((folder / "missing" / "x.txt").string(), {"x"}, error));
  EXPECT_NE(error.find("Cannot write the test results"), std::string::npos) << error;

  // The elapsed seconds in the user's number settings.
  const runtime::TFormatSettings saved = runtime::UserFormatSettings();
  runtime::TFormatSettings comma = saved;
  comma.DecimalSeparator = ",";
  runtime::SetUserFormatSettings(comma);
  EXPECT_EQ(SelfCheckSummaryLine(3, 12.345), "Nr Errors 3, Elapsed 12,35");
  runtime::SetUserFormatSettings(saved);
  EXPECT_EQ(SelfCheckSummaryLine(0, 0.004), "Nr Errors 0, Elapsed 0.00");
}

TEST(ProgramSelfChecks, AllPassInTheirOrder) {
  TSelfCheckRegistry registry;
  RegisterRootSelfChecks(registry);
  RegisterInProgramTests(registry);
  std::vector<std::string> names;
  for (const TSelfCheckSuite& suite : registry.Suites()) names.push_back(suite.FullName());
  EXPECT_EQ(names, (std::vector<std::string>{"TTestCenterLineHelpers", "TTestCylinderFit", "TestKnownPlatformDefects",
                                             "TTestGenericsCollectionsPatched", "TTestResultGroup",
                                             "Test/TestTMeasurementInfo", "Test/TTestTetraCS"}));
  for (const TSelfCheckResult& result : RunSelfChecks(registry, SelectAll(registry)))
    EXPECT_TRUE(result.Passed) << result.Suite << "." << result.Method << ": " << result.Message;
  EXPECT_THROW(CheckedToUnsignedPointerInt(-1), std::out_of_range);
  EXPECT_EQ(CheckedToUnsignedPointerInt(7), 7u);
}

TEST(ProgramSelfChecks, MeasurementConstantsAgreeWithPythonMath) {
  if (!VRK_AVAILABLE(fs::exists("/usr/bin/python3"), "python3")) GTEST_SKIP() << "no python3";
  const std::string printed = (fs::path(::testing::TempDir()) / "measurement_constants.txt").string();
  const std::string command =
      "/usr/bin/python3 -c 'import math; print(repr(math.atan(0.1)), repr(math.sqrt(1.01) - 1), "
      "repr(math.atan(0.1 / 0.9)), repr(math.sqrt(0.82) - 1), repr(math.atan2(1, 0.1)))' > '" +
      printed + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(printed);
  double atanTilt, elongation, atanRotated, elongationRotated, steep;
  ASSERT_TRUE(in >> atanTilt >> elongation >> atanRotated >> elongationRotated >> steep);
  const std::vector<TMeasurementConfig>& configs = MeasurementConfigs();
  ASSERT_EQ(configs.size(), 10u);
  const auto near = [](double expected, double actual) {
    return std::fabs(expected - actual) <= 1e-14 * std::fabs(expected);
  };
  EXPECT_TRUE(near(atanTilt, configs[1].RotationRad)) << configs[1].RotationRad;
  EXPECT_TRUE(near(-atanTilt, configs[0].DeformedOrientationRad));
  EXPECT_TRUE(near(elongation, configs[1].ElongationUpdatedMesh));
  EXPECT_TRUE(near(atanRotated, configs[3].RotationRad));
  EXPECT_TRUE(near(elongationRotated, configs[3].ElongationUpdatedMesh));
  EXPECT_TRUE(near(2 * elongationRotated, configs[4].ElongationUpdatedMesh));
  EXPECT_TRUE(near(steep, configs[5].DeformedOrientationRad));
  EXPECT_TRUE(near(-steep, configs[7].DeformedOrientationRad));
}

}  // namespace
}  // namespace vrk::diagnostics
