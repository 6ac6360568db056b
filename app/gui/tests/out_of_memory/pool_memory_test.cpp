// Memory running out around the parallel loops the loaders and views run:
// a pool that cannot start all its workers still runs its batches, one
// that cannot start any raises, and a loop body whose request fails on a
// worker hands std::bad_alloc back to the caller of the loop.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "app/gui/tests/out_of_memory/allocation_hook.h"
#include "runtime/task_controller.h"
#include "runtime/worker_pool.h"

namespace vrk::app {
namespace {

TEST(PoolOutOfMemory, APoolThatCannotStartEveryWorkerRunsItsBatchesWithTheOthers) {
  // The first requests are the pool and its list of workers, each next
  // ones a worker's thread: a failure among them ends the pool (before its
  // first worker) or leaves it with fewer workers.
  int partial = 0;
  for (long failing = 1; failing <= 10; ++failing) {
    SCOPED_TRACE(failing);
    const int failures = memory_testing::Failures();
    std::unique_ptr<runtime::TWorkerPool> pool;
    memory_testing::ArmAfter(failing);
    try {
      pool = std::make_unique<runtime::TWorkerPool>(4);
    } catch (const std::bad_alloc&) {
    }
    memory_testing::Disarm();
    if (memory_testing::Failures() == failures) break;  // past the pool's requests
    if (pool == nullptr) {
      EXPECT_EQ(partial, 0) << "a pool refused after one with fewer workers";
      continue;
    }
    ASSERT_GE(pool->WorkerCount(), 1);
    ASSERT_LT(pool->WorkerCount(), 4);
    ++partial;
    std::vector<std::atomic<int>> runs(64);
    auto batch = std::make_shared<runtime::TWorkerPoolBatch>(runs.size(), [&](std::size_t i) { ++runs[i]; });
    pool->Submit(batch);
    while (runtime::TWorkerPool::RunNext(*batch)) {
    }
    // The jobs the workers claimed may still run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      int done = 0;
      for (const std::atomic<int>& run : runs) done += run.load();
      if (done == static_cast<int>(runs.size()) || std::chrono::steady_clock::now() > until) break;
      std::this_thread::yield();
    }
    for (const std::atomic<int>& run : runs) EXPECT_EQ(run.load(), 1);
  }
  EXPECT_EQ(partial, 3) << "pools of one, two and three workers";
}

TEST(PoolOutOfMemory, ARequestThatFailsInALoopBodyReachesTheCaller) {
  constexpr std::size_t kBuffer = 1 << 20;
  const auto loop = [] {
    runtime::TVrkTaskController::ExecuteThreadedLoop("buffers",
                                                     runtime::TSimpleLoopProcReference([](int first, int last) {
                                                       for (int i = first; i <= last; ++i) {
                                                         std::vector<char> buffer(kBuffer, static_cast<char>(i));
                                                         if (buffer[kBuffer / 2] != static_cast<char>(i)) std::abort();
                                                       }
                                                     }),
                                                     256, 1);
  };
  for (const long failing : {1L, 100L, 256L}) {
    SCOPED_TRACE(failing);
    const int failures = memory_testing::Failures();
    memory_testing::ArmAfter(failing, kBuffer);
    EXPECT_THROW(loop(), std::bad_alloc);
    memory_testing::Disarm();
    EXPECT_EQ(memory_testing::Failures(), failures + 1);
  }
  // And the pool goes on.
  EXPECT_NO_THROW(loop());
}

}  // namespace
}  // namespace vrk::app
