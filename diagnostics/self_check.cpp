/*
 * Runs registered check methods one by one and turns their exceptions into results, with helpers
 * that write the outcome to a file and map it to an exit code. A selection is a list of index
 * pairs into the registry, so the registry must stay unchanged between selecting and running.
 * Checks report failure only by throwing; the runner catches that for each method and records a
 * message, and an empty message is what marks a pass. The results list is shared by the whole
 * process and is not cleared here.
 */
#include "diagnostics/self_check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "runtime/format.h"

namespace vrk::diagnostics {

void TSelfCheckCase::Check(bool condition, const std::string& message) {
  if (!condition) Fail(message.empty() ? "Check failed" : message);
}

// The throw leaves the check method at once, so a method reports its first failure and skips the
// rest.
void TSelfCheckCase::Fail(const std::string& message) { throw ESelfCheckFailure(message); }

void TSelfCheckCase::CheckEquals(double expected, double actual, double tolerance, const std::string& message) {
  // Infinity minus infinity is NaN and would fail below, so this line alone lets equal infinities
  // pass. Two NaNs fail either way, as NaN never equals itself.
  if (FExactShortcut && expected == actual) return;
  // Written so that a NaN difference (two infinities, a NaN) fails.
  if (std::fabs(expected - actual) <= tolerance) return;
  // 17 significant digits tell any two different doubles apart, so a tiny mismatch never prints as
  // two equal numbers.
  Fail((message.empty() ? std::string() : message + ", ") +
       runtime::FormatDot("expected: <%.17g> but was: <%.17g>", {expected, actual}));
}

void TSelfCheckCase::CheckEquals(std::int64_t expected, std::int64_t actual, const std::string& message) {
  if (expected == actual) return;
  Fail((message.empty() ? std::string() : message + ", ") + "expected: <" + std::to_string(expected) + "> but was: <" +
       std::to_string(actual) + ">");
}

void TSelfCheckCase::CheckEquals(const std::string& expected, const std::string& actual, const std::string& message) {
  if (expected == actual) return;
  Fail((message.empty() ? std::string() : message + ", ") + "expected: <" + expected + "> but was: <" + actual + ">");
}

TSelfCheckRegistry& TSelfCheckRegistry::Root() {
  // Built on the first call, so it is ready even for code that registers during static
  // initialisation.
  static TSelfCheckRegistry registry;
  return registry;
}

void TSelfCheckRegistry::Register(TSelfCheckSuite suite) {
  // Taken before the suite is moved from. Path and name are compared joined, so path "Test" with
  // name "A" is the same suite as an empty path with name "Test/A".
  const std::string fullName = suite.FullName();
  for (TSelfCheckSuite& existing : FSuites)
    if (existing.FullName() == fullName) {
      // Replacing in place keeps the suite's position, and with it the indexes of the others.
      existing = std::move(suite);
      return;
    }
  FSuites.push_back(std::move(suite));
}

bool TSelfCheckRegistry::Unregister(const std::string& fullName) {
  const auto found = std::find_if(FSuites.begin(), FSuites.end(),
                                  [&](const TSelfCheckSuite& suite) { return suite.FullName() == fullName; });
  if (found == FSuites.end()) return false;
  // Later suites move down by one, so selections made earlier no longer fit.
  FSuites.erase(found);
  return true;
}

int TSelfCheckRegistry::MethodCount() const {
  int count = 0;
  for (const TSelfCheckSuite& suite : FSuites) count += static_cast<int>(suite.Methods.size());
  return count;
}

std::vector<TSelfCheckSelection> SelectAll(const TSelfCheckRegistry& registry) {
  std::vector<TSelfCheckSelection> selection;
  const std::vector<TSelfCheckSuite>& suites = registry.Suites();
  // Two suites with two methods and one give (0,0), (0,1), (1,0).
  for (int s = 0; s < static_cast<int>(suites.size()); ++s)
    for (int m = 0; m < static_cast<int>(suites[s].Methods.size()); ++m) selection.push_back({s, m});
  return selection;
}

namespace {

// One method on a fresh case: set-up, the method, tear-down (also after a
// failure of the method); the first failure is the result's message.
TSelfCheckResult RunOneSelfCheck(const TSelfCheckSuite& suite, const TSelfCheckMethod& method) {
  TSelfCheckResult result;
  result.Suite = suite.FullName();
  result.Method = method.Name;
  const auto failed = [&result](const std::string& message) {
    // The first message wins, so a tear-down error cannot hide the failure that came before it. An
    // empty text is replaced, as it would otherwise read as a pass.
    if (result.Message.empty()) result.Message = message.empty() ? "Check failed" : message;
  };
  try {
    std::unique_ptr<TSelfCheckCase> instance = suite.Make();
    // Tells an unexpected exception in SetUp from one in the method, for the message prefix.
    bool setUp = false;
    try {
      instance->SetUp();
      setUp = true;
      method.Run(*instance);
    } catch (const ESelfCheckFailure& failure) {
      // This handler has to stand before the general one, since ESelfCheckFailure is itself a
      // std::exception; a failed check gets no prefix, even inside SetUp.
      failed(failure.what());
    } catch (const std::exception& error) {
      failed(std::string(setUp ? "" : "SetUp: ") + error.what());
    } catch (...) {
      failed("unknown exception");
    }
    try {
      // Also reached when SetUp threw, so a TearDown must cope with a case that is only partly set
      // up.
      instance->TearDown();
    } catch (const std::exception& error) {
      failed(std::string("TearDown: ") + error.what());
    }
  } catch (const std::exception& error) {
    // Reached when the case cannot be made at all; the run then continues with the next method.
    failed(error.what());
  }
  result.Passed = result.Message.empty();
  return result;
}

}  // namespace

std::vector<TSelfCheckResult> RunSelfChecks(const TSelfCheckRegistry& registry,
                                            const std::vector<TSelfCheckSelection>& selection,
                                            const std::function<void(const TSelfCheckResult&)>& progress) {
  std::vector<TSelfCheckResult> results;
  const std::vector<TSelfCheckSuite>& suites = registry.Suites();
  for (const TSelfCheckSelection& chosen : selection) {
    // An index out of range is skipped without a result, so there can be fewer results than
    // selections.
    if (chosen.Suite < 0 || chosen.Suite >= static_cast<int>(suites.size())) continue;
    const TSelfCheckSuite& suite = suites[chosen.Suite];
    if (chosen.Method < 0 || chosen.Method >= static_cast<int>(suite.Methods.size())) continue;
    results.push_back(RunOneSelfCheck(suite, suite.Methods[chosen.Method]));
    // The reference holds only until the next result is added, so a callback that keeps the result
    // must copy it.
    if (progress) progress(results.back());
  }
  return results;
}

std::vector<std::string>& SelfCheckResultsList() {
  static std::vector<std::string> list;
  return list;
}

std::string SelfCheckSummaryLine(int failed, double elapsedSeconds) {
  return runtime::Format("Nr Errors %d, Elapsed %.2f", {failed, elapsedSeconds});
}

std::string SelfCheckResultsFileName(const std::string& version) { return "TestResults" + version + ".txt"; }

bool WriteSelfCheckResults(const std::string& path, const std::vector<std::string>& lines, std::string& error) {
  // Binary mode stops Windows from turning the CR LF written below into CR CR LF.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "Cannot write the test results to " + path + ": " + std::strerror(errno);
    return false;
  }
  out << "\xEF\xBB\xBF";
  for (const std::string& line : lines) out << line << "\r\n";
  // Closing flushes the buffer, so an error such as a full disk may show only now; the stream is
  // tested after it.
  out.close();
  if (!out) {
    error = "Cannot write the test results to " + path;
    return false;
  }
  return true;
}

// 7 gives 7, 300 gives 255, and a negative count gives 0.
int SelfCheckExitCode(int failed) { return failed <= 0 ? 0 : std::min(failed, 255); }

}  // namespace vrk::diagnostics
