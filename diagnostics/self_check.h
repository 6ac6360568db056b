#pragma once
// The program's built-in self-checks: small diagnostic cases that run code
// of the other libraries on fixed inputs against fixed expectations, inside
// the shipped program (the runner window of the Help menu's hidden "Run
// tests", or a beta build's command-line key "run-testsuite").
//
// A case is a class derived from TSelfCheckCase whose test methods are
// registered with it, under a suite path ("" for the registry's root,
// "Test" for the suite the program registers at start-up). For every
// method a fresh case object is made, SetUp runs, the method, TearDown; a
// failed check (ESelfCheckFailure) or any other exception fails that
// method only, and the run goes on.
//
// Comparisons of doubles: CheckEquals(expected, actual, tolerance) fails
// when |expected - actual| is not within the tolerance (a NaN difference
// fails). Cases that ask for it (ExactShortcut, the program's own cases)
// pass at once when expected and actual are exactly equal, which lets two
// equal infinities pass.
//
// Threads: the registry and runs belong to the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrk::diagnostics {

class ESelfCheckFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSelfCheckCase {
 public:
  explicit TSelfCheckCase(bool exactShortcut = true) : FExactShortcut(exactShortcut) {}
  virtual ~TSelfCheckCase() = default;

  virtual void SetUp() {}
  virtual void TearDown() {}

  bool ExactShortcut() const { return FExactShortcut; }

  // ESelfCheckFailure with the message (or "Check failed") unless true.
  void Check(bool condition, const std::string& message = {});
  void CheckEquals(double expected, double actual, double tolerance, const std::string& message = {});
  void CheckEquals(std::int64_t expected, std::int64_t actual, const std::string& message = {});
  void CheckEquals(const std::string& expected, const std::string& actual, const std::string& message = {});
  [[noreturn]] void Fail(const std::string& message);

 private:
  bool FExactShortcut;
};

struct TSelfCheckMethod {
  std::string Name;
  std::function<void(TSelfCheckCase&)> Run;
};

struct TSelfCheckSuite {
  // "/"-separated suite path above the case; empty at the root.
  std::string Path;
  std::string Name;
  std::function<std::unique_ptr<TSelfCheckCase>()> Make;
  std::vector<TSelfCheckMethod> Methods;

  // Path and name: "Test/TestTMeasurementInfo".
  std::string FullName() const { return Path.empty() ? Name : Path + "/" + Name; }
};

// Registers a case class with the named methods:
//   RegisterSelfCheck<TMyCase>("Test", "TMyCase", {{"TestA", &TMyCase::TestA}});
template <class TCase>
struct TSelfCheckMethodOf {
  const char* Name;
  void (TCase::*Method)();
};

class TSelfCheckRegistry {
 public:
  // The program's registry.
  static TSelfCheckRegistry& Root();

  // A suite of the same full name is replaced (a unit initialised again).
  void Register(TSelfCheckSuite suite);
  template <class TCase>
  void Register(const std::string& path, const std::string& name,
                std::initializer_list<TSelfCheckMethodOf<TCase>> methods) {
    TSelfCheckSuite suite;
    suite.Path = path;
    suite.Name = name;
    suite.Make = [] { return std::unique_ptr<TSelfCheckCase>(new TCase); };
    for (const TSelfCheckMethodOf<TCase>& method : methods) {
      auto member = method.Method;
      suite.Methods.push_back({method.Name, [member](TSelfCheckCase& c) { (static_cast<TCase&>(c).*member)(); }});
    }
    Register(std::move(suite));
  }
  // Removes the suite of that full name; false when there is none.
  bool Unregister(const std::string& fullName);
  void Clear() { FSuites.clear(); }

  // In registration order.
  const std::vector<TSelfCheckSuite>& Suites() const { return FSuites; }
  int MethodCount() const;

 private:
  std::vector<TSelfCheckSuite> FSuites;
};

struct TSelfCheckResult {
  std::string Suite;  // full name
  std::string Method;
  bool Passed = false;
  // The failure's message (with "Check failed" for an empty one, or the
  // exception's text for an unexpected one).
  std::string Message;
};

// A selection of methods to run: suite index and method index.
struct TSelfCheckSelection {
  int Suite = 0;
  int Method = 0;
};

// Every method of every suite, in registry order.
std::vector<TSelfCheckSelection> SelectAll(const TSelfCheckRegistry& registry);

// Runs the selected methods in order; "progress" is told about each result
// as it comes. Answers every result.
std::vector<TSelfCheckResult> RunSelfChecks(const TSelfCheckRegistry& registry,
                                            const std::vector<TSelfCheckSelection>& selection,
                                            const std::function<void(const TSelfCheckResult&)>& progress = {});

// The process-wide results list of a command-line run (lines without line
// ends).
std::vector<std::string>& SelfCheckResultsList();

// "Nr Errors %d, Elapsed %.2f" (the elapsed seconds with the user's
// decimal separator).
std::string SelfCheckSummaryLine(int failed, double elapsedSeconds);

// "TestResults" + version + ".txt".
std::string SelfCheckResultsFileName(const std::string& version);

// Writes the lines as UTF-8 with a byte-order mark, each ended by CR LF,
// over an existing file. False (with the reason in "error") when the file
// cannot be written.
bool WriteSelfCheckResults(const std::string& path, const std::vector<std::string>& lines, std::string& error);

// The process's exit code for a failed count: the count, kept to 1..255 for
// counts above 255 (an exit status has 8 bits: 256 failures must not read
// as success).
int SelfCheckExitCode(int failed);

}  // namespace vrk::diagnostics
