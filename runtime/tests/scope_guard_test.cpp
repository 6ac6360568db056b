/*
 * Checks guards that act when their scope ends: some free objects through pointer variables,
 * others run a given function, either at every exit or only when an exception leaves the scope.
 * Tracked objects write their names to a log when destroyed, so the tests can see what was freed
 * and in which order. The last test covers actions that throw themselves, where the outcome
 * depends on whether another exception is already on its way.
 */
#include "runtime/scope_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/crash_report.h"
#include "task_test_support.h"

namespace vrk::runtime {
namespace {

// Logs its own destruction.
struct Tracked {
  // Keeps a reference to the log, so the log has to outlive every Tracked object.
  Tracked(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
  ~Tracked() { Log.push_back(Name); }
  std::vector<std::string>& Log;
  std::string Name;
};

TEST(ScopeGuardTest, MemoryGuardFreesInReverseOrderAndLeavesVariablesNull) {
  std::vector<std::string> log;
  Tracked* a = new Tracked(log, "stale a");  // not freed by the guard: it clears the variable first
  // The guard sets "a" to null without freeing it, so this second pointer is the only way left to
  // delete the old object at the end.
  Tracked* keepStale = a;
  Tracked* b = nullptr;
  Tracked* c = nullptr;
  Tracked* unused = nullptr;
  {
    // The guard works on the variables themselves, not on their values at this point, which is why
    // it frees objects assigned later.
    IScopeAction guard = GuardMemoryOnExit(a, b, c, unused);
    EXPECT_EQ(a, nullptr) << "the variables are cleared when the guard is taken";
    a = new Tracked(log, "a");
    b = new Tracked(log, "b");
    c = new Tracked(log, "c");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"})) << "the unused null variable is skipped";
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(c, nullptr);
  delete keepStale;
}

Tracked* BuildAndMaybeFail(std::vector<std::string>& log, bool fail) {
  Tracked* result = nullptr;
  // Has to come before the allocation, since taking the guard clears the variable. From then on a
  // throw frees whatever "result" points to at that moment.
  IScopeAction guard = GuardMemoryOnFailure(result);
  result = new Tracked(log, "half-built");
  if (fail) throw std::runtime_error("building failed");
  return result;
}

TEST(ScopeGuardTest, FailureGuardFreesOnlyWhenAnExceptionLeavesTheScope) {
  std::vector<std::string> log;
  Tracked* built = BuildAndMaybeFail(log, false);
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(log.empty()) << "on success the object is the caller's";
  delete built;
  log.clear();
  try {
    BuildAndMaybeFail(log, true);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "building failed") << "the exception continues unchanged";
  }
  EXPECT_EQ(log, (std::vector<std::string>{"half-built"}));
}

TEST(ScopeGuardTest, ExitGuardsRunOnceUnlessCancelled) {
  int runs = 0;
  {
    IScopeAction guard = CreateScopeExitGuard([&] { ++runs; });
    // "moved" is destroyed first and runs the action. "guard", now moved from, must then do
    // nothing, or the count would be 2.
    IScopeAction moved = std::move(guard);  // one guard, moved: still runs once
  }
  EXPECT_EQ(runs, 1);
  {
    IScopeAction guard = CreateScopeExitGuard([&] { ++runs; });
    guard.Cancel();
  }
  EXPECT_EQ(runs, 1);
  {
    IScopeAction guard = CreateScopeFailureGuard([&] { ++runs; });
  }
  EXPECT_EQ(runs, 1) << "a failure guard at a normal end does nothing";
  try {
    IScopeAction guard = CreateScopeExitGuard([&] { ++runs; });
    throw std::logic_error("leaving");
  } catch (const std::logic_error&) {
  }
  EXPECT_EQ(runs, 2) << "an exit guard also runs when an exception leaves the scope";
}

TEST(ScopeGuardTest, MissingActionsAndFailingActions) {
  try {
    // A missing action is refused when the guard is created, not when the scope ends. A null
    // pointer and an empty std::function are treated alike.
    CreateScopeExitGuard(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EGuardFunctionNotAssigned& e) {
    EXPECT_STREQ(e.what(), "Guard function is not assigned.");
  }
  EXPECT_THROW(CreateScopeFailureGuard(std::function<void()>()), EGuardFunctionNotAssigned);

  // At a normal end, the action's exception reaches the caller.
  EXPECT_THROW({ IScopeAction guard = CreateScopeExitGuard([] { throw std::runtime_error("cleanup failed"); }); },
               std::runtime_error);

  // While another exception unwinds, it is reported and the first one wins.
  std::vector<std::string> reported;
  // Collects the "context" field of each report made while the sink exists, so the test can see
  // the failure that no caller receives.
  testing::ScopedReportSink sink([&](const TCrashReport& report) {
    if (const TCrashReportField* context = report.FindField("context")) reported.push_back(context->Value);
  });
  try {
    // An exception escaping a destructor during unwinding would end the program through
    // std::terminate, so the guard has to keep this one in and report it.
    IScopeAction guard = CreateScopeFailureGuard([] { throw std::runtime_error("cleanup failed"); });
    throw std::logic_error("original");
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "original");
  }
  EXPECT_EQ(reported, (std::vector<std::string>{"scope guard action during exception unwinding"}));
}

}  // namespace
}  // namespace vrk::runtime
