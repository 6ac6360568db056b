// The window-free rules of the "Active tasks" window.
#include "app/task_progress_rules.h"

#include <gtest/gtest.h>

namespace vrk::app {
namespace {

// Initialize runs first, so the fields not set here keep its values; a test that needs progress
// sets it afterwards.
runtime::TVrkTaskInfo Info(runtime::TVrkTask* task, double start) {
  runtime::TVrkTaskInfo info;
  info.Initialize();
  info.FTaskObject = task;
  info.FStartTime = start;
  info.State = runtime::tsRunning;
  return info;
}

runtime::TTaskInfoList List(std::initializer_list<runtime::TVrkTaskInfo> infos) {
  runtime::TTaskInfoList list;
  list.insert(list.end(), infos.begin(), infos.end());
  return list;
}

// Made-up addresses 64 apart, so Fake(1) is 64 and Fake(2) is 128. They serve as identities only
// and must not be dereferenced.
runtime::TVrkTask* Fake(std::uintptr_t n) { return reinterpret_cast<runtime::TVrkTask*>(n * 64); }

TEST(TaskProgressRules, RefreshIntervalByProcessors) {
  // 250 x 0.75^(P-1), halves to even (Python round), at least 50 ms.
  const int expected[] = {250, 188, 141, 105, 79, 59, 50, 50};
  // For p = 3, 250 x 0.5625 = 140.625 gives 141. For p = 7 the product is about 44.5, so the floor
  // of 50 applies.
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(TaskProgressTimerInterval(p), expected[p - 1]) << p;
  // Zero processors count as one; the bare formula would give 333.
  EXPECT_EQ(TaskProgressTimerInterval(0), 250);
}

TEST(TaskProgressRules, MarqueeIntervalByCores) {
  // The pairs fit 80 - 5 x cores with a floor of 40: 6 cores give 50, and 16 still give 40.
  const std::pair<int, int> cases[] = {{1, 75}, {2, 70}, {6, 50}, {8, 40}, {16, 40}};
  for (auto [cores, interval] : cases) EXPECT_EQ(MarqueeInterval(cores), interval) << cores;
}

TEST(TaskProgressRules, YoungTasksAreDropped) {
  const double now = 45000.0;
  // Times are in days, so a millisecond is one 86400000th.
  const double ms = 1.0 / 86400000.0;
  runtime::TTaskInfoList tasks;
  tasks.push_back(Info(Fake(1), now - 2000 * ms));
  // 899 and 901 ms straddle the limit; an age of exactly 900 would depend on the rounding of
  // doubles near 45000.
  tasks.push_back(Info(Fake(2), now - 899 * ms));
  tasks.push_back(Info(Fake(3), now - 901 * ms));
  DropYoungTasks(tasks, now);
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].FTaskObject, Fake(1));
  EXPECT_EQ(tasks[1].FTaskObject, Fake(3));
}

TEST(TaskProgressRules, CountAndDetailsTexts) {
  EXPECT_EQ(ActiveTasksText(1), "1 task running");
  EXPECT_EQ(ActiveTasksText(0), "0 tasks running");
  EXPECT_EQ(ActiveTasksText(3), "3 tasks running");

  runtime::TTaskInfoList three = List({Info(Fake(1), 1), Info(Fake(2), 1), Info(Fake(3), 1)});
  // ApplyDetailsRule shortens the list it is given, so each case works on its own copy.
  auto hidden = three;
  EXPECT_EQ(ApplyDetailsRule(hidden, false), "(show details)");
  EXPECT_EQ(hidden.size(), 1u);
  auto shown = three;
  EXPECT_EQ(ApplyDetailsRule(shown, true), "(hide details)");
  EXPECT_EQ(shown.size(), 3u);
  runtime::TTaskInfoList one = List({Info(Fake(1), 1)});
  // A single task has no details to show or hide, hence no text in either state.
  EXPECT_EQ(ApplyDetailsRule(one, false), "");
  EXPECT_EQ(ApplyDetailsRule(one, true), "");
}

TEST(TaskProgressRules, HeightAndBar) {
  EXPECT_EQ(ProgressWindowHeight(300, 1000), 300);
  // The height is capped at nine tenths of the second argument: 1000 gives 900, 700 gives 630.
  EXPECT_EQ(ProgressWindowHeight(2000, 1000), 900);
  EXPECT_EQ(ProgressWindowHeight(2000, 700), 630);

  runtime::TVrkTaskInfo info = Info(Fake(1), 1);
  info.HasProgress = true;
  // Thousandths of the maximum, halves to even: 0.5 goes to 0 and 1.5 to 2. A maximum of zero
  // gives 0, and 20 of 10 stops at 1000.
  const std::tuple<double, double, int> cases[] = {{0, 10, 0},     {5, 10, 500}, {10, 10, 1000}, {0.0005, 1, 0},
                                                   {0.0015, 1, 2}, {3, 0, 0},    {20, 10, 1000}};
  for (auto [current, max, position] : cases) {
    info.CurrentProgress = current;
    info.MaxProgress = max;
    EXPECT_EQ(ProgressBarPosition(info), position) << current << "/" << max;
  }
}

TEST(TaskProgressRules, RequestsReachOnlyTheTaskStillRunning) {
  runtime::TTaskInfoList states = List({Info(Fake(1), 10.0), Info(Fake(2), 11.0)});
  // The result points into the list itself, so it is valid only while the list is unchanged.
  EXPECT_EQ(FindRunningTask(states, Info(Fake(2), 11.0)), &states[1]);
  // Same address, other start: a new task that reuses the memory.
  EXPECT_EQ(FindRunningTask(states, Info(Fake(2), 12.0)), nullptr);
  EXPECT_EQ(FindRunningTask(states, Info(Fake(3), 11.0)), nullptr);
  states[1].State = runtime::tsFinished;
  EXPECT_EQ(FindRunningTask(states, Info(Fake(2), 11.0)), nullptr);
  // Nothing runs in the controller now: the requests are not passed on.
  EXPECT_FALSE(StopShownTask(Info(Fake(1), 10.0)));
  EXPECT_FALSE(PauseShownTask(Info(Fake(1), 10.0)));
  EXPECT_FALSE(ResumeShownTask(Info(Fake(1), 10.0)));
  EXPECT_EQ(ConfirmStopText(Info(Fake(1), 10.0)), "");
}

}  // namespace
}  // namespace vrk::app
