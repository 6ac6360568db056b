/*
 * Hands calls from other threads to the marked thread through one deque guarded by a mutex.
 * Synchronize queues a shared record and sleeps on Taken; RunQueuedMainThreadCalls pops records
 * one at a time, runs them unlocked and sets Done, after which the sleeper wakes and rethrows what
 * the call threw.
 */
#include "runtime/main_thread_calls.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace vrk::runtime {

namespace {

// Call points at the caller's own function object, which stays alive because Synchronize returns
// only after Done. Raised is stored before Done is set under the mutex, so the waiter may then
// read it without locking.
struct TQueuedCall {
  const std::function<void()>* Call = nullptr;
  std::exception_ptr Raised;
  bool Done = false;
};

struct TMainThreadQueue {
  std::mutex Mutex;
  std::condition_variable Queued;
  std::condition_variable Taken;
  std::deque<std::shared_ptr<TQueuedCall>> Calls;
  std::function<void()> WakeHook;
  std::atomic<bool> Marked{false};
  std::thread::id MainThread;
};

TMainThreadQueue& Queue() {
  // Never destroyed: workers may still queue while the program ends.
  static auto* queue = new TMainThreadQueue;
  return *queue;
}

}  // namespace

void MarkMainThread() {
  TMainThreadQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.Mutex);
  queue.MainThread = std::this_thread::get_id();
  queue.Marked.store(true, std::memory_order_release);
}

bool IsMainThread() {
  TMainThreadQueue& queue = Queue();
  if (!queue.Marked.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> lock(queue.Mutex);
  return queue.MainThread == std::this_thread::get_id();
}

void Synchronize(const std::function<void()>& call) {
  if (IsMainThread()) {
    call();
    return;
  }
  TMainThreadQueue& queue = Queue();
  auto queued = std::make_shared<TQueuedCall>();
  queued->Call = &call;
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(queue.Mutex);
    queue.Calls.push_back(queued);
    // Copied so that the hook runs without the mutex, which is not recursive: a hook that asks
    // IsMainThread would otherwise lock it twice.
    wake = queue.WakeHook;
  }
  queue.Queued.notify_all();
  if (wake) wake();
  {
    std::unique_lock<std::mutex> lock(queue.Mutex);
    queue.Taken.wait(lock, [&] { return queued->Done; });
  }
  if (queued->Raised) std::rethrow_exception(queued->Raised);
}

int RunQueuedMainThreadCalls() {
  if (!IsMainThread()) return 0;
  TMainThreadQueue& queue = Queue();
  int ran = 0;
  for (;;) {
    std::shared_ptr<TQueuedCall> next;
    {
      // The lock covers the pop alone, because a call may itself use Synchronize, which locks the
      // same mutex. Calls queued meanwhile are picked up by this loop too.
      std::lock_guard<std::mutex> lock(queue.Mutex);
      if (queue.Calls.empty()) return ran;
      next = queue.Calls.front();
      queue.Calls.pop_front();
    }
    try {
      (*next->Call)();
    } catch (...) {
      next->Raised = std::current_exception();
    }
    ++ran;
    {
      std::lock_guard<std::mutex> lock(queue.Mutex);
      next->Done = true;
    }
    // Waiters share this condition variable, so waking just one could pick a thread whose own call
    // is not done.
    queue.Taken.notify_all();
  }
}

int WaitForQueuedMainThreadCalls(int timeoutMs) {
  if (!IsMainThread()) return 0;
  TMainThreadQueue& queue = Queue();
  {
    std::unique_lock<std::mutex> lock(queue.Mutex);
    queue.Queued.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !queue.Calls.empty(); });
  }
  return RunQueuedMainThreadCalls();
}

std::function<void()> SetMainThreadWakeHook(std::function<void()> hook) {
  TMainThreadQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.Mutex);
  std::swap(queue.WakeHook, hook);
  return hook;
}

}  // namespace vrk::runtime
