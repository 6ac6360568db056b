#include "runtime/main_thread_calls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/task_controller.h"

namespace vrk::runtime {
namespace {

class MainThreadCalls : public ::testing::Test {
 protected:
  void SetUp() override { MarkMainThread(); }
  void TearDown() override { SetMainThreadWakeHook(nullptr); }
};

TEST_F(MainThreadCalls, OnTheMainThreadTheCallRunsAtOnce) {
  std::thread::id ranOn;
  Synchronize([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(IsMainThread());
  EXPECT_EQ(RunQueuedMainThreadCalls(), 0);
}

// Workers the main thread waits for hand it calls: each runs on the main
// thread, in the worker's order, and the wait ends (no deadlock).
TEST_F(MainThreadCalls, WorkersOfAWaitedTaskAreServedByTheWaitingMainThread) {
  const std::thread::id main = std::this_thread::get_id();
  std::vector<int> order;
  std::atomic<int> offMain{0};
  std::atomic<bool> workerWasMain{true};
  TVrkTaskController::ExecuteThreaded("synchronizing worker", [&] {
    workerWasMain = IsMainThread();
    for (int i = 0; i < 20; ++i)
      Synchronize([&, i] {
        if (std::this_thread::get_id() != main) ++offMain;
        order.push_back(i);
      });
  });
  EXPECT_FALSE(workerWasMain.load());
  EXPECT_EQ(offMain.load(), 0);
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

// The loop's jobs run on pool workers and on the waiting main thread alike:
// every call ends up on the main thread.
TEST_F(MainThreadCalls, ALoopWhoseBodySynchronizesFinishes) {
  const std::thread::id main = std::this_thread::get_id();
  std::atomic<int> calls{0};
  std::atomic<int> offMain{0};
  TVrkTaskController::ExecuteThreadedLoopNoProgress(
      "synchronizing loop",
      [&](int first, int last) {
        for (int i = first; i <= last; ++i)
          Synchronize([&] {
            if (std::this_thread::get_id() != main) ++offMain;
            ++calls;
          });
      },
      64);
  EXPECT_EQ(calls.load(), 64);
  EXPECT_EQ(offMain.load(), 0);
}

TEST_F(MainThreadCalls, TheCallsExceptionReachesTheThreadThatQueuedIt) {
  std::string caught;
  TVrkTaskController::ExecuteThreaded("raising call", [&] {
    try {
      Synchronize([] { throw std::runtime_error("Centre line 3 has no segments"); });
    } catch (const std::runtime_error& error) {
      caught = error.what();
    }
  });
  EXPECT_EQ(caught, "Centre line 3 has no segments");
}

// Outside a task wait the queue is served by whoever runs it on the main
// thread (the program's event loop, woken by the hook).
TEST_F(MainThreadCalls, TheWakeHookLetsTheMainThreadTakeACallOutsideAWait) {
  std::promise<void> woken;
  SetMainThreadWakeHook([&] { woken.set_value(); });
  bool ran = false;
  std::thread worker([&] { Synchronize([&] { ran = true; }); });
  woken.get_future().wait();
  std::promise<int> offMainRun;
  std::thread other([&] { offMainRun.set_value(RunQueuedMainThreadCalls()); });
  other.join();
  EXPECT_EQ(offMainRun.get_future().get(), 0) << "only the main thread takes calls";
  EXPECT_FALSE(ran);
  EXPECT_EQ(WaitForQueuedMainThreadCalls(1000), 1);
  worker.join();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vrk::runtime
