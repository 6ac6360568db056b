// The runner window of the self-checks and the command-line run with its
// results file and exit code.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "diagnostics/gui/self_check_runner.h"

namespace vrk::diagnostics::gui {
namespace {

namespace fs = std::filesystem;

// One class with a passing and a failing method, so a test sets its expected counts by choosing
// which of them to register.
struct TPassFail : TSelfCheckCase {
  void Pass() { CheckEquals(1.0, 1.0, 0); }
  // The values differ by 1, twice the tolerance of 0.5. This method hides the inherited one that
  // takes a message, but CheckEquals still reaches the base's own, which is not virtual.
  void Fail() { CheckEquals(1.0, 2.0, 0.5, "on purpose"); }
};

std::string FirstLine(const fs::path& file) {
  // Binary mode keeps the carriage return in the line, which the results-file test looks for.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(SelfCheckRunner, ListsRunsTheCheckedMethodsAndCountsThem) {
  TSelfCheckRegistry registry;
  registry.Register<TPassFail>("", "TPassFail", {{"Pass", &TPassFail::Pass}, {"Fail", &TPassFail::Fail}});
  // The same class under a second full name makes a separate suite, so the tree has two top-level
  // items and the total is 2 + 1 = 3 methods.
  registry.Register<TPassFail>("Test", "TOther", {{"Pass", &TPassFail::Pass}});
  TfrmSelfCheckRunner runner(registry);
  runner.show();
  ASSERT_EQ(runner.Tree()->topLevelItemCount(), 2);
  EXPECT_EQ(runner.Tree()->topLevelItem(1)->text(0), "Test/TOther");
  EXPECT_EQ(runner.Tree()->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(runner.CountsLabel()->text(), "Runs: 0/3    Passed: 0    Failures: 0");
  // Nothing checked: nothing runs.
  QTest::mouseClick(runner.RunButton(), Qt::LeftButton);
  EXPECT_EQ(runner.RunCount(), 0);
  // One method checked by the user.
  runner.Tree()->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
  // Child 1 is the failing method, since it was registered second.
  QTest::mouseClick(runner.RunButton(), Qt::LeftButton);
  EXPECT_EQ(runner.RunCount(), 1);
  EXPECT_EQ(runner.PassedCount(), 0);
  EXPECT_EQ(runner.Tree()->topLevelItem(0)->child(1)->text(1), "failed");
  EXPECT_EQ(runner.Failures(), (std::vector<std::string>{"TPassFail.Fail: on purpose, expected: <1> but was: <2>"}));
  runner.SelectAll(true);
  // The answer is the number of failures, not of runs: three methods run, two pass and one fails.
  EXPECT_EQ(runner.RunSelected(), 1);
  EXPECT_EQ(runner.CountsLabel()->text(), "Runs: 3/3    Passed: 2    Failures: 1");
  EXPECT_EQ(runner.Tree()->topLevelItem(1)->child(0)->text(1), "passed");
}

TEST(SelfCheckRunner, CommandLineRunWritesTheResultsFileAndAnswersTheFailedCount) {
  const fs::path folder = fs::path(::testing::TempDir()) / "self_check_run";
  // Clears the folder first, so that a results file left by an earlier run cannot satisfy the
  // checks below.
  fs::remove_all(folder);
  fs::create_directories(folder);
  struct TRow {
    int Failing;
    int ExitCode;
  } rows[] = {{0, 0}, {1, 1}, {256, 255}};
  for (const TRow& row : rows) {
    TSelfCheckRegistry registry;
    registry.Register<TPassFail>("", "TPassFail", {{"Pass", &TPassFail::Pass}});
    for (int i = 0; i < row.Failing; ++i) {
      TSelfCheckSuite suite;
      // Each suite needs its own name, because registering an existing full name replaces that
      // suite: with one shared name, the row of 256 would produce a single failure.
      suite.Name = "TFailing" + std::to_string(i);
      suite.Make = [] { return std::unique_ptr<TSelfCheckCase>(new TPassFail); };
      suite.Methods.push_back({"Fail", [](TSelfCheckCase& c) { static_cast<TPassFail&>(c).Fail(); }});
      registry.Register(std::move(suite));
    }
    // The list is process-wide and outlives a row, so it is emptied before each run.
    SelfCheckResultsList().clear();
    const TSelfCheckRunOutcome outcome = RunTestSuiteInRunner(registry, folder.string(), "9.8.7.6");
    EXPECT_EQ(outcome.Failed, row.Failing);
    EXPECT_EQ(outcome.ExitCode, row.ExitCode);
    EXPECT_EQ(outcome.Failures.size(), static_cast<std::size_t>(row.Failing));
    ASSERT_EQ(outcome.ResultsFile, (folder / "TestResults9.8.7.6.txt").string()) << outcome.Error;
    const std::string line = FirstLine(outcome.ResultsFile);
    const std::string expected = "\xEF\xBB\xBFNr Errors " + std::to_string(row.Failing) + ", Elapsed ";
    // A search limited to position 0 tests the start of the line only, as the elapsed time after
    // it varies from run to run.
    EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
    EXPECT_EQ(line.back(), '\r');
  }
  // An unwritable folder does not pass for success.
  TSelfCheckRegistry passing;
  passing.Register<TPassFail>("", "TPassFail", {{"Pass", &TPassFail::Pass}});
  // The subfolder was never created, so the file cannot be opened.
  const TSelfCheckRunOutcome outcome = RunTestSuiteInRunner(passing, (folder / "no such folder").string(), "1");
  EXPECT_EQ(outcome.Failed, 0);
  // No check failed, so the failed count alone would map to exit code 0; the write error has to
  // make it nonzero.
  EXPECT_NE(outcome.ExitCode, 0);
  EXPECT_TRUE(outcome.ResultsFile.empty());
  EXPECT_NE(outcome.Error.find("Cannot write the test results"), std::string::npos) << outcome.Error;
}

}  // namespace
}  // namespace vrk::diagnostics::gui
