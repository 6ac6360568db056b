#include "runtime/worker_pool.h"

#include "runtime/processor_info.h"

#include <algorithm>
#include <chrono>

namespace vrk::runtime {

namespace {

thread_local bool tIsWorkerThread = false;

}  // namespace

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool pool(UsableProcessorCount());
  return pool;
}

TWorkerPool::TWorkerPool(int workerCount) {
  FWorkers.reserve(static_cast<std::size_t>(std::max(1, workerCount)));
  try {
    for (int i = 0; i < std::max(1, workerCount); ++i) FWorkers.emplace_back(&TWorkerPool::WorkerLoop, this);
  } catch (...) {
    // No thread to start (std::system_error) or no memory for its state
    // (std::bad_alloc): fewer workers than asked for still run every batch,
    // the submitting thread helps with its own. Only a pool without any
    // worker is useless.
    if (FWorkers.empty()) throw;
  }
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStopping = true;
  }
  FWake.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
}

void TWorkerPool::Submit(std::shared_ptr<TWorkerPoolBatch> batch) {
  if (batch->Count == 0) return;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (IsWorkerThread())
      FQueue.push_front(std::move(batch));
    else
      FQueue.push_back(std::move(batch));
    FQueueLength.store(FQueue.size());
  }
  // A worker that goes to sleep counts itself under the lock before it
  // checks the queue, so either it sees this batch or it is counted here.
  // One sleeper is woken; each worker that finds jobs left wakes the next.
  // Waking every sleeper at once costs the submitting thread a wake-up per
  // worker (tens of microseconds each on a virtual machine) before it can
  // start on its own batch; a short batch is done by the submitter and the
  // workers already awake long before the last sleeper would come in.
  if (FSleepers.load() > 0) FWake.notify_one();
}

bool TWorkerPool::RunNext(TWorkerPoolBatch& batch) {
  const std::size_t index = batch.Next.fetch_add(1, std::memory_order_relaxed);
  if (index >= batch.Count) return false;
  batch.Run(index);
  return true;
}

bool TWorkerPool::IsWorkerThread() { return tIsWorkerThread; }

bool TWorkerPool::SpinForWork() const {
  // Yielding rather than spinning on the processor: on a machine with more
  // runnable threads than cores a busy spin takes the core from the very
  // thread that is about to submit the next batch. Long enough that loops
  // called one after another, with some serial work between them, find
  // their workers awake: a worker that fell asleep costs a wake-up that
  // takes longer than a small loop's whole work.
  constexpr auto kPollTime = std::chrono::microseconds(500);
  const auto until = std::chrono::steady_clock::now() + kPollTime;
  do {
    for (int i = 0; i < 16; ++i) {
      if (FQueueLength.load(std::memory_order_relaxed) > 0) return true;
      std::this_thread::yield();
    }
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

void TWorkerPool::WorkerLoop() {
  tIsWorkerThread = true;
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    if (FQueue.empty()) {
      if (FStopping) return;
      lock.unlock();
      SpinForWork();
      lock.lock();
      if (FQueue.empty()) {
        if (FStopping) return;
        FSleepers.fetch_add(1);
        FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
        FSleepers.fetch_sub(1);
        continue;
      }
    }
    std::shared_ptr<TWorkerPoolBatch> batch = FQueue.front();
    lock.unlock();
    // The next sleeper is woken before this worker claims a job, not after:
    // the wake-up is a system call, and a claimed job keeps its caller
    // waiting until it ends, while an unclaimed one the caller takes itself.
    if (batch->Next.load(std::memory_order_relaxed) + 1 < batch->Count && FSleepers.load() > 0) FWake.notify_one();
    const std::size_t index = batch->Next.fetch_add(1, std::memory_order_relaxed);
    if (index < batch->Count) {
      batch->Run(index);
      lock.lock();
      continue;
    }
    // Every job of the batch is claimed: it leaves the queue. Its last jobs
    // may still run; their callers wait for them, not for the queue.
    lock.lock();
    const auto at = std::find(FQueue.begin(), FQueue.end(), batch);
    if (at != FQueue.end()) FQueue.erase(at);
    FQueueLength.store(FQueue.size());
  }
}

}  // namespace vrk::runtime
