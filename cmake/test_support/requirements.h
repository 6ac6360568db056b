#pragma once
// What a test needs from the machine: a tool (python3, msgfmt, xmllint,
// flock) or a locale. On a developer's machine a test whose tool is missing
// is skipped, saying what is missing; under CI (CI=true in the environment)
// the machine is meant to have everything, so the same test fails instead,
// and a broken install cannot hide behind a row of skipped tests.
//
//   if (!HavePython()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
//
//   if (VRK_AVAILABLE(HavePython(), "python3")) { ...independent check... }
//
//   const vrk::test_support::TScopedLocale locale("de_DE.UTF-8");
//   if (!locale.Took()) VRK_SKIP_UNLESS_CI() << "locale de_DE.UTF-8 is not installed";

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vrk::test_support {

// True when the environment says CI=true (as CI systems set it).
inline bool RunningUnderCi() {
  const char* value = std::getenv("CI");
  return value != nullptr && (std::string_view(value) == "true" || std::string_view(value) == "1");
}

inline ::testing::TestPartResult::Type MissingRequirementResult() {
  return RunningUnderCi() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

inline const char* MissingRequirementPrefix() {
  return RunningUnderCi() ? "Missing on a CI machine (CI=true), where every tool and locale must be installed:" : "";
}

// Returns `available`; under CI a missing tool is also recorded as a failure
// of the running test (which goes on). Use VRK_AVAILABLE.
inline bool CheckAvailable(bool available, std::string_view what, const char* file, int line) {
  if (!available && RunningUnderCi()) {
    ADD_FAILURE_AT(file, line) << MissingRequirementPrefix() << ' ' << what;
  }
  return available;
}

// Sets the process's locale (LC_ALL) for the lifetime of the object and
// restores the previous one afterwards. Took() says whether the locale was
// there to set; a test must check it, since a locale that did not take
// leaves the test running under "C", where it proves nothing.
class TScopedLocale {
 public:
  explicit TScopedLocale(const char* name) : FPrevious(std::setlocale(LC_ALL, nullptr)) {
    FTook = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~TScopedLocale() { std::setlocale(LC_ALL, FPrevious.c_str()); }
  TScopedLocale(const TScopedLocale&) = delete;
  TScopedLocale& operator=(const TScopedLocale&) = delete;

  bool Took() const { return FTook; }

 private:
  std::string FPrevious;
  bool FTook = false;
};

}  // namespace vrk::test_support

// Ends the running test (or SetUp) as skipped, or as failed under CI; stream
// the reason into it. Use only in functions returning void, as GTEST_SKIP.
#define VRK_SKIP_UNLESS_CI()                                             \
  return GTEST_MESSAGE_(::vrk::test_support::MissingRequirementPrefix(), \
                        ::vrk::test_support::MissingRequirementResult())

// For an optional independent check inside a test: true when the tool is
// there; when it is not, false locally and a (non-fatal) failure under CI.
#define VRK_AVAILABLE(available, what) ::vrk::test_support::CheckAvailable((available), (what), __FILE__, __LINE__)
