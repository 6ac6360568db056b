#pragma once
// TWorkerPool: a process-wide set of worker threads, started on first use and
// kept until the process ends, that runs batches of independent jobs. Parallel
// loops run their tasks here, because starting and joining a thread per task
// costs milliseconds per loop, far more than many loop bodies.
//
// A batch is a numbered set of jobs; any thread may claim the next unclaimed
// job of a batch and run it (RunNext). Workers take jobs from the batches in
// the queue; the thread that submitted a batch is expected to claim jobs of
// its own batch too while it waits ("helping"). This is what keeps nested
// batches from deadlocking: a job that submits a batch from inside a worker
// can always finish its own batch alone, even when every other worker is
// busy, so every claimed job is being run by a thread that makes progress.
//
// Jobs of one batch must not wait for one another: any of them may run after
// the others on the same thread.
//
// Waking a sleeping thread costs tens of microseconds on a busy machine, more
// than a small loop's work. So Submit wakes one worker, and each worker that
// claims a job wakes the next while jobs are left (the batch fans out while
// the submitting thread already works on it), and an idle worker polls the
// queue for a short while before it sleeps, so that loops run back to back
// find their workers awake.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vrk::runtime {

// A numbered set of jobs. "Run" is called once for each index in [0, Count),
// on whichever thread claims it, and must not throw.
struct TWorkerPoolBatch {
  TWorkerPoolBatch(std::size_t count, std::function<void(std::size_t)> run) : Count(count), Run(std::move(run)) {}

  const std::size_t Count;
  const std::function<void(std::size_t)> Run;
  std::atomic<std::size_t> Next{0};  // the next unclaimed index
};

class TWorkerPool {
 public:
  // The pool of the process: one worker per hardware thread (the machine's,
  // not the pretended processor count of the hidden toggles), started when
  // first asked for.
  static TWorkerPool& Shared();

  explicit TWorkerPool(int workerCount);
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;
  // Lets the workers finish the queued batches, then joins them.
  ~TWorkerPool();

  int WorkerCount() const { return static_cast<int>(FWorkers.size()); }

  // Queues "batch" and wakes one sleeping worker; each worker that takes a
  // job wakes the next while jobs are left. A batch
  // submitted from a worker goes to the front of the queue: it belongs to a
  // job that is already running, and finishing it first ends that job soonest.
  void Submit(std::shared_ptr<TWorkerPoolBatch> batch);

  // Claims the next job of "batch" and runs it on the calling thread; false
  // when every job of the batch was already claimed.
  static bool RunNext(TWorkerPoolBatch& batch);

  // Whether the calling thread is a worker of any pool.
  static bool IsWorkerThread();

 private:
  void WorkerLoop();
  // Polls for a queued batch for a short while; true when one came.
  bool SpinForWork() const;

  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::shared_ptr<TWorkerPoolBatch>> FQueue;  // guarded by FMutex
  bool FStopping = false;                                // guarded by FMutex
  // Mirrors of the queue's length and of the number of workers asleep in
  // FWake, read without the lock by polling workers and by wakers.
  std::atomic<std::size_t> FQueueLength{0};
  std::atomic<int> FSleepers{0};
  std::vector<std::thread> FWorkers;
};

}  // namespace vrk::runtime
