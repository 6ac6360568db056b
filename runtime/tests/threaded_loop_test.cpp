#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/claimed_block_loop.h"
#include "runtime/processor_info.h"
#include "runtime/task_controller.h"
#include "runtime/threaded_loop.h"
#include "runtime/worker_pool.h"
#include "task_test_support.h"

namespace vrk::runtime {
namespace {

using testing::ScopedToggles;

struct Range {
  std::string Name;
  int Start, Increment, End;
  friend bool operator==(const Range&, const Range&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Range& r) {
    return out << "{\"" << r.Name << "\" " << r.Start << "," << r.Increment << "," << r.End << "}";
  }
};

std::vector<Range> RangesOf(TVrkTaskArray& tasks) {
  std::vector<Range> ranges;
  for (TVrkTask* task : tasks) {
    auto* runner = dynamic_cast<TPTLoopProcRunner*>(task);
    ranges.push_back({runner->Name(), runner->StartIndex(), runner->Increment(), runner->EndIndex()});
  }
  for (TVrkTask* task : tasks) delete task;
  tasks.clear();
  return ranges;
}

// Every index of 0..count-1 is visited exactly once by the ranges.
void ExpectCovers(const std::vector<Range>& ranges, int count, const std::string& what) {
  std::vector<int> visits(static_cast<std::size_t>(count), 0);
  for (const Range& r : ranges)
    for (int i = r.Start; i <= r.End; i += r.Increment) ++visits.at(static_cast<std::size_t>(i));
  for (int i = 0; i < count; ++i) EXPECT_EQ(visits[static_cast<std::size_t>(i)], 1) << what << " index " << i;
}

TEST(ThreadedLoopTest, SplitTables) {
  const auto noop = [](int, int, int) {};
  struct Case {
    const char* What;
    std::string Name;
    int Count, Processors, Minimum;
    bool Interleave;
    std::vector<Range> Expected;
  };
  const Case cases[] = {
      {"10 items over 4 processors in blocks",
       "Load",
       10,
       4,
       0,
       false,
       {{"Load (1/4)", 0, 1, 2}, {"Load (2/4)", 3, 1, 5}, {"Load (3/4)", 6, 1, 7}, {"Load (4/4)", 8, 1, 9}}},
      {"an empty name",
       "",
       10,
       4,
       0,
       false,
       {{" (1/4)", 0, 1, 2}, {" (2/4)", 3, 1, 5}, {" (3/4)", 6, 1, 7}, {" (4/4)", 8, 1, 9}}},
      {"10 items over 4 processors interleaved",
       "L",
       10,
       4,
       0,
       true,
       {{"L (1/4)", 0, 4, 8}, {"L (2/4)", 1, 4, 9}, {"L (3/4)", 2, 4, 6}, {"L (4/4)", 3, 4, 7}}},
      {"3 items, 8 processors, at least 2 per task", "L", 3, 8, 2, false, {{"L (1/1)", 0, 1, 2}}},
      {"3 items, 8 processors, no minimum: surplus tasks are empty",
       "L",
       3,
       8,
       0,
       false,
       {{"L (1/8)", 0, 1, 0},
        {"L (2/8)", 1, 1, 1},
        {"L (3/8)", 2, 1, 2},
        {"L (4/8)", 3, 1, 2},
        {"L (5/8)", 3, 1, 2},
        {"L (6/8)", 3, 1, 2},
        {"L (7/8)", 3, 1, 2},
        {"L (8/8)", 3, 1, 2}}},
      {"3 items, 4 processors interleaved: the surplus task is empty",
       "L",
       3,
       4,
       0,
       true,
       {{"L (1/4)", 0, 4, 0}, {"L (2/4)", 1, 4, 1}, {"L (3/4)", 2, 4, 2}, {"L (4/4)", 3, 4, -1}}},
      {"10 items, 4 processors, at least 3 per task",
       "L",
       10,
       4,
       3,
       false,
       {{"L (1/3)", 0, 1, 3}, {"L (2/3)", 4, 1, 6}, {"L (3/3)", 7, 1, 9}}},
      {"no items", "L", 0, 4, 0, false, {}},
  };
  for (const Case& c : cases) {
    // Through the processor count (a pretended machine) ...
    {
      ScopedToggles toggles({"PRETEND_" + std::to_string(c.Processors) + "_CPUS"});
      TVrkTaskArray tasks =
          TVrkTaskController::MakeThreadedLoopTasks(c.Name, noop, c.Count, c.Minimum, tppNormal, c.Interleave, 0);
      const std::vector<Range> ranges = RangesOf(tasks);
      EXPECT_EQ(ranges, c.Expected) << c.What;
      ExpectCovers(ranges, c.Count, c.What);
    }
    // ... and through the explicit maximum.
    TVrkTaskArray tasks = TVrkTaskController::MakeThreadedLoopTasks(c.Name, noop, c.Count, c.Minimum, tppNormal,
                                                                    c.Interleave, c.Processors);
    EXPECT_EQ(RangesOf(tasks), c.Expected) << c.What << " (maximum given)";
  }
}

TEST(ThreadedLoopTest, SimpleLoopsGetBlocksAndEveryIndexIsProcessedOnce) {
  std::vector<std::pair<int, int>> blocks;
  std::mutex mutex;
  TVrkTaskArray tasks = TVrkTaskController::MakeThreadedLoopTasks(
      "b",
      [&](int first, int last) {
        std::lock_guard<std::mutex> lock(mutex);
        blocks.emplace_back(first, last);
      },
      10, 0, tppNormal, 4);
  TVrkTaskController::ExecuteTasksAndFree(tasks);
  EXPECT_TRUE(tasks.empty());
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{0, 2}, {3, 5}, {6, 7}, {8, 9}}));

  // Sum of 0..n-1 against its closed form, for both split kinds.
  const int n = 100003;
  for (bool interleave : {false, true}) {
    std::vector<std::int64_t> partial(static_cast<std::size_t>(n), 0);
    TVrkTaskController::ExecuteThreadedLoop(
        "sum",
        [&](int start, int increment, int end) {
          for (int i = start; i <= end; i += increment) partial[static_cast<std::size_t>(i)] += i;
        },
        n, 0, tppNormal, interleave);
    std::int64_t total = 0;
    for (std::int64_t v : partial) total += v;
    EXPECT_EQ(total, static_cast<std::int64_t>(n) * (n - 1) / 2) << "interleave " << interleave;
  }
}

TEST(ThreadedLoopTest, ForcedSingleThreadRunsOneTaskInOrderOnTheCallingThread) {
  ScopedToggles toggles({"TASKS_FORCE_SINGLE_THREAD", "PRETEND_8_CPUS"});
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  TVrkTaskController::ExecuteThreadedLoop(
      [&](int first, int last) {
        threads.push_back(std::this_thread::get_id());
        for (int i = first; i <= last; ++i) order.push_back(i);
      },
      6);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0], std::this_thread::get_id());
}

TEST(ThreadedLoopTest, ClaimedBlocksRunEachBlockOnceAndInlineWithinAnInlineScope) {
  ScopedToggles toggles({"PRETEND_8_CPUS"});
  constexpr int kBlocks = 64;
  // Spread: every block once, on any threads.
  std::vector<std::atomic<int>> runs(kBlocks);
  ExecuteClaimedBlocks("spread", kBlocks, [&](int block) { ++runs[static_cast<std::size_t>(block)]; });
  for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(runs[static_cast<std::size_t>(b)].load(), 1) << "block " << b;
  // Inline: in order on the calling thread, also for loops started in the
  // bodies of an outer loop, each on the worker that holds the scope.
  {
    const TInlineClaimedBlocks inlineScope;
    std::mutex lock;
    std::vector<int> order;
    std::set<std::thread::id> threads;
    ExecuteClaimedBlocks("inline", kBlocks, [&](int block) {
      const std::lock_guard<std::mutex> guard(lock);
      order.push_back(block);
      threads.insert(std::this_thread::get_id());
    });
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kBlocks));
    for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(order[static_cast<std::size_t>(b)], b);
    EXPECT_EQ(threads, (std::set<std::thread::id>{std::this_thread::get_id()}));
  }
  std::atomic<int> strays{0};
  std::atomic<int> inner{0};
  ExecuteClaimedBlocks("outer", 16, [&](int) {
    const TInlineClaimedBlocks inlineScope;
    const std::thread::id self = std::this_thread::get_id();
    ExecuteClaimedBlocks("inner", 8, [&](int) {
      ++inner;
      if (std::this_thread::get_id() != self) ++strays;
    });
  });
  EXPECT_EQ(inner.load(), 16 * 8);
  EXPECT_EQ(strays.load(), 0);
  EXPECT_FALSE(TInlineClaimedBlocks::Active()) << "the scopes ended with their blocks";
}

TEST(ThreadedLoopTest, AnExceptionOfTheBodyReachesTheCallerWithItsMessage) {
  for (bool progress : {true, false}) {
    try {
      auto body = [](int first, int last) {
        for (int i = first; i <= last; ++i)
          if (i == 77) throw ERuntimeError("element 77 has no nodes");
      };
      if (progress)
        TVrkTaskController::ExecuteThreadedLoop("check", body, 100, 0);
      else
        TVrkTaskController::ExecuteThreadedLoopNoProgress("check", body, 100, 0);
      ADD_FAILURE() << "no exception";
    } catch (const ERuntimeError& e) {
      EXPECT_STREQ(e.what(), "element 77 has no nodes");
    }
    EXPECT_FALSE(TVrkTaskController::IsRunningTasks());
  }
}

// Counts the calls of the wait handler.
class WaitCounter {
 public:
  void Wait(const TVrkTaskArray& tasks) {
    ++FCalls;
    for (TVrkTask* task : tasks) task->WaitForThreadEnd(-1);
  }
  std::atomic<int> FCalls{0};
};

TEST(ThreadedLoopTest, NoProgressLoopsAndNestedLoopsWaitPlainly) {
  WaitCounter counter;
  TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent::Bind<&WaitCounter::Wait>(&counter));
  std::atomic<int> inner{0};
  TVrkTaskController::ExecuteThreadedLoop(
      "outer",
      [&](int first, int last) {
        for (int i = first; i <= last; ++i)
          TVrkTaskController::ExecuteThreadedLoop(
              "inner", [&](int a, int b) { inner += b - a + 1; }, 10);
      },
      4);
  EXPECT_EQ(inner.load(), 40);
  EXPECT_EQ(counter.FCalls.load(), 1) << "only the outermost loop goes through the handler";
  TVrkTaskController::ExecuteThreadedLoopNoProgress([&](int a, int b) { inner += b - a + 1; }, 10);
  EXPECT_EQ(counter.FCalls.load(), 1);
  TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent());
}

class EElementFailed : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

TEST(ThreadedLoopTest, LoopsRunOnPersistentWorkersWithTheWorkersExceptionUnchanged) {
  // Many loops in a row use no more threads than the pool's workers and the
  // caller: no loop starts threads of its own.
  std::mutex mutex;
  std::set<std::thread::id> threads;
  for (int loop = 0; loop < 50; ++loop) {
    TVrkTaskController::ExecuteThreadedLoopNoProgress(
        [&](int, int) {
          std::lock_guard<std::mutex> lock(mutex);
          threads.insert(std::this_thread::get_id());
        },
        64);
  }
  EXPECT_LE(threads.size(), static_cast<std::size_t>(TWorkerPool::Shared().WorkerCount() + 1));

  // The class and the message of the body's exception reach the caller,
  // whichever thread ran the failing range.
  for (int failing : {0, 63}) {
    try {
      TVrkTaskController::ExecuteThreadedLoopNoProgress(
          [&](int first, int last) {
            if (first <= failing && failing <= last) throw EElementFailed("element " + std::to_string(failing));
          },
          64);
      ADD_FAILURE() << "no exception";
    } catch (const EElementFailed& e) {
      EXPECT_EQ(std::string(e.what()), "element " + std::to_string(failing));
    }
  }
}

TEST(ThreadedLoopTest, ClaimedBlocksRaiseTheBodysExceptionAfterEveryBlockAndNestedLoopsWaitPlainly) {
  ScopedToggles toggles({"PRETEND_8_CPUS"});
  WaitCounter counter;
  TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent::Bind<&WaitCounter::Wait>(&counter));
  // Blocks raising on whichever thread claims them: the caller gets one of
  // their exceptions, class and message unchanged, only once no job of the
  // loop runs any more (every other block was run, none after the return).
  for (int failing : {0, 17, 63}) {
    std::atomic<int> ran{0};
    try {
      ExecuteClaimedBlocks("check", 64, [&](int block) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        if (block == failing) throw EElementFailed("block " + std::to_string(block));
        ++ran;
      });
      ADD_FAILURE() << "no exception";
    } catch (const EElementFailed& e) {
      EXPECT_EQ(std::string(e.what()), "block " + std::to_string(failing));
    }
    const int afterReturn = ran.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ran.load(), afterReturn) << "a block ran after the loop returned";
    EXPECT_EQ(afterReturn, 63) << "failing block " << failing;
  }
  // A waiting loop started inside a block waits plainly, on the main thread
  // too: the handler (the progress window) is for outermost calls only.
  std::atomic<int> inner{0};
  ExecuteClaimedBlocks("outer", 8, [&](int) {
    TVrkTaskController::ExecuteThreadedLoop(
        "inner", [&](int a, int b) { inner += b - a + 1; }, 10);
  });
  EXPECT_EQ(inner.load(), 80);
  EXPECT_EQ(counter.FCalls.load(), 0);
  TVrkTaskController::ExecuteThreadedLoop(
      "alone", [&](int a, int b) { inner += b - a + 1; }, 10);
  EXPECT_EQ(counter.FCalls.load(), 1) << "the flag of the claimed loop was left set";
  TVrkTaskController::SetOnWaitForTasks(TWaitForTasksEvent());
}

TEST(ThreadedLoopTest, LoopsNestedInLoopsFinishWhenEveryWorkerIsBusy) {
  // Twice as many ranges per loop as the pool has workers: every worker runs
  // an outer range that starts a loop of its own, twice nested, while the
  // queue is full of outer ranges. Each caller helps with its own loop, so
  // all finish.
  const int ranges = std::min(64, 2 * TWorkerPool::Shared().WorkerCount());
  ScopedToggles toggles({"PRETEND_" + std::to_string(ranges) + "_CPUS"});
  std::atomic<int> items{0};
  TVrkTaskController::ExecuteThreadedLoopNoProgress(
      [&](int first, int last) {
        for (int i = first; i <= last; ++i)
          TVrkTaskController::ExecuteThreadedLoopNoProgress(
              [&](int a, int b) {
                TVrkTaskController::ExecuteThreadedLoopNoProgress([&](int c, int d) { items += d - c + 1; }, b - a + 1,
                                                                  0);
              },
              8, 0);
      },
      ranges, 0);
  // One item per outer range x 8 middle items, each the one item of an
  // inner loop.
  EXPECT_EQ(items.load(), ranges * 8);

  std::atomic<int> innerItems{0};
  TVrkTaskController::ExecuteThreadedLoopNoProgress(
      [&](int first, int last) {
        for (int i = first; i <= last; ++i)
          TVrkTaskController::ExecuteThreadedLoopNoProgress([&](int a, int b) { innerItems += b - a + 1; }, 100);
      },
      ranges);
  EXPECT_EQ(innerItems.load(), ranges * 100);
}

TEST(WorkerPoolTest, SleepingWorkersWakeOneAnotherUntilEveryJobRuns) {
  // Each job waits until every job of its batch runs at once, and the
  // submitting thread does not help: the batch ends only when one worker per
  // job is awake. The workers fall asleep before each batch (their polling
  // lasts well under the pause), so Submit wakes one and the others must be
  // woken in turn by the workers that took a job. A broken chain shows as a
  // job that times out, not as a test that hangs.
  constexpr int kWorkers = 4;
  TWorkerPool pool(kWorkers);
  ASSERT_EQ(pool.WorkerCount(), kWorkers);
  struct TState {
    std::mutex Mutex;
    std::condition_variable Changed;
    int Running = 0, TimedOut = 0, Ended = 0;
    std::set<std::thread::id> Threads;
  };
  for (int jobs : {2, 3, kWorkers, kWorkers}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Shared with the jobs: after a failure they may still run while the pool
    // ends.
    auto state = std::make_shared<TState>();
    auto batch = std::make_shared<TWorkerPoolBatch>(static_cast<std::size_t>(jobs), [state, jobs](std::size_t) {
      std::unique_lock<std::mutex> lock(state->Mutex);
      ++state->Running;
      state->Threads.insert(std::this_thread::get_id());
      state->Changed.notify_all();
      if (!state->Changed.wait_for(lock, std::chrono::seconds(10), [&] { return state->Running == jobs; }))
        ++state->TimedOut;
      ++state->Ended;
      state->Changed.notify_all();
    });
    pool.Submit(batch);
    std::unique_lock<std::mutex> lock(state->Mutex);
    if (!state->Changed.wait_for(lock, std::chrono::seconds(30), [&] { return state->Ended == jobs; })) {
      ADD_FAILURE() << jobs << " jobs: " << state->Ended << " ended";
      return;
    }
    EXPECT_EQ(state->TimedOut, 0) << jobs << " jobs: not every worker was woken";
    EXPECT_EQ(state->Threads.size(), static_cast<std::size_t>(jobs)) << jobs << " jobs";
    EXPECT_EQ(state->Threads.count(std::this_thread::get_id()), 0u);
  }
}

TEST(ThreadedLoopTest, LoopsOfOtherPrioritiesRunOnThreadsOfTheirOwn) {
  // A pool worker's priority could not be raised again once lowered.
  std::atomic<int> onWorkers{0};
  std::atomic<int> ranges{0};
  std::atomic<int> wrongNice{0};
  TVrkTaskController::ExecuteThreadedLoop(
      "low",
      [&](int, int) {
        ++ranges;
        if (TWorkerPool::IsWorkerThread()) ++onWorkers;
        errno = 0;
        if (::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())) != 10) ++wrongNice;
      },
      8, 0, tppLowest);
  EXPECT_GT(ranges.load(), 0);
  EXPECT_EQ(onWorkers.load(), 0);
  EXPECT_EQ(wrongNice.load(), 0) << "each range runs at the lowest priority (nice 10)";
}

TEST(ProcessorInfoTest, CountsComeFromTheSystemAndThePretendToggles) {
  MeasureProcessorCounts();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  EXPECT_EQ(LogicalProcessorCount(), CPU_COUNT(&allowed));
  EXPECT_LE(LogicalProcessorCount(), static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_GE(PhysicalProcessorCount(), 1);
  EXPECT_LE(PhysicalProcessorCount(), LogicalProcessorCount());
  struct Case {
    std::set<std::string> Toggles;
    int Physical, Logical;
  };
  const Case cases[] = {
      {{"PRETEND_2_CPUS", "PRETEND_HYPERTHREADING"}, 2, 4},
      {{"PRETEND_3_CPUS", "PRETEND_5_CPUS"}, 3, 3},
      {{"PRETEND_64_CPUS"}, 64, 64},
      {{"PRETEND_65_CPUS"}, -1, -1},  // beyond the range: the machine's counts
  };
  const int machineLogical = LogicalProcessorCount();
  const int machinePhysical = PhysicalProcessorCount();
  for (const Case& c : cases) {
    ScopedToggles toggles(c.Toggles);
    EXPECT_EQ(PhysicalProcessorCount(), c.Physical < 0 ? machinePhysical : c.Physical) << *c.Toggles.begin();
    EXPECT_EQ(LogicalProcessorCount(), c.Logical < 0 ? machineLogical : c.Logical) << *c.Toggles.begin();
  }
  EXPECT_EQ(LogicalProcessorCount(), machineLogical) << "removing the toggles measures again";
}

TEST(ProcessorInfoTest, ARunLimitedToOneProcessorCountsOne) {
  // As under "taskset -c N": the thread pools must not plan for processors
  // the process may not use.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed)) ++first;
  ASSERT_LT(first, CPU_SETSIZE);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof(one), &one), 0);
  MeasureProcessorCounts();
  const int limitedLogical = LogicalProcessorCount();
  const int limitedUsable = UsableProcessorCount();
  ASSERT_EQ(::sched_setaffinity(0, sizeof(allowed), &allowed), 0);
  MeasureProcessorCounts();
  EXPECT_EQ(limitedLogical, 1);
  EXPECT_EQ(limitedUsable, 1);
  EXPECT_EQ(LogicalProcessorCount(), CPU_COUNT(&allowed));
}

}  // namespace
}  // namespace vrk::runtime
