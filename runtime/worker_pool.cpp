#include "runtime/worker_pool.h"

#include "runtime/processor_info.h"

#include <algorithm>
#include <chrono>
#include <system_error>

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
  } catch (const std::system_error&) {
    // Fewer workers than asked for still run every batch: the submitting
    // thread helps with its own. Only a pool without any worker is useless.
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
  const std::size_t jobs = batch->Count;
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
  // Every sleeper is woken at once for a batch of several jobs: woken one
  // by one, each by the last, the workers of a short batch come in too
  // late to take part.
  if (FSleepers.load() > 0) {
    if (jobs > 1)
      FWake.notify_all();
    else
      FWake.notify_one();
  }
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
  // thread that is about to submit the next batch.
  constexpr auto kPollTime = std::chrono::microseconds(50);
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
    const std::size_t index = batch->Next.fetch_add(1, std::memory_order_relaxed);
    if (index < batch->Count) {
      if (index + 1 < batch->Count && FSleepers.load() > 0) FWake.notify_one();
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
