// The threaded index loop against the plain loop and against plain
// std::threads doing the same work, in the same run, so that a loaded
// machine shifts all of them alike:
//   - 10 million cheap items (a square root and a multiply-add per item,
//     written to a dense array, as the result buffers do);
//   - the fixed cost of one call, on a handful of items.
// The goals: the loop's fixed cost per call under 50 us, and its speed-up
// over the serial loop at least 0.8 of what plain threads reach.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/processor_info.h"
#include "runtime/task_controller.h"
#include "runtime/worker_pool.h"

namespace {

constexpr int kItems = 10'000'000;
constexpr int kFewItems = 64;

void Work(std::vector<double>& out, int first, int last) {
  double* data = out.data();
  for (int i = first; i <= last; ++i) data[i] = std::sqrt(static_cast<double>(i)) * 0.5 + 1.0;
}

// The same split as the loop's blocks, one std::thread per block, joined.
void PlainThreads(std::vector<double>& out, int count) {
  const int threadCount = vrk::runtime::LogicalProcessorCount();
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(threadCount));
  int start = 0;
  for (int k = 0; k < threadCount; ++k) {
    const int size = count / threadCount + (k < count % threadCount ? 1 : 0);
    threads.emplace_back([&out, start, size] { Work(out, start, start + size - 1); });
    start += size;
  }
  for (std::thread& thread : threads) thread.join();
}

void BM_SerialLoop(benchmark::State& state) {
  std::vector<double> out(kItems);
  for (auto _ : state) {
    Work(out, 0, kItems - 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SerialLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainThreads(benchmark::State& state) {
  std::vector<double> out(kItems);
  for (auto _ : state) {
    PlainThreads(out, kItems);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  state.counters["threads"] = vrk::runtime::LogicalProcessorCount();
}
BENCHMARK(BM_PlainThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThreadedLoop(benchmark::State& state) {
  std::vector<double> out(kItems);
  for (auto _ : state) {
    vrk::runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
        [&](int first, int last) { Work(out, first, last); }, kItems);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  state.counters["tasks"] = vrk::runtime::LogicalProcessorCount();
}
BENCHMARK(BM_ThreadedLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixed cost of one loop call: making, running and freeing one task per
// processor for a handful of items. Its reference, in the same run: plain
// threads started and joined for the same items (the median of 25 calls).
// Counters: loop_us and plain_us (per call), plain_over_loop (above 1:
// the loop costs less), tasks, and the machine's load average.
void BM_ThreadedLoopOverhead(benchmark::State& state) {
  std::vector<double> out(kFewItems);
  std::vector<double> items(kFewItems, 0.0);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    vrk::runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
        [&](int first, int last) { Work(out, first, last); }, kFewItems);
  }
  const double loopSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  // The loop's output is real: every item was written.
  for (int i = 0; i < kFewItems; ++i)
    if (out[static_cast<std::size_t>(i)] != std::sqrt(static_cast<double>(i)) * 0.5 + 1.0) {
      state.SkipWithError("the loop left items unwritten");
      return;
    }
  std::vector<double> plain;
  for (int k = 0; k < 25; ++k) {
    const auto from = std::chrono::steady_clock::now();
    PlainThreads(items, kFewItems);
    plain.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
  }
  std::nth_element(plain.begin(), plain.begin() + 12, plain.end());
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  state.counters["loop_us"] = loopSeconds * 1e6;
  state.counters["plain_us"] = plain[12] * 1e6;
  state.counters["plain_over_loop"] = plain[12] / loopSeconds;
  state.counters["tasks"] = vrk::runtime::LogicalProcessorCount();
  state.counters["load_1min"] = load[0];
}
BENCHMARK(BM_ThreadedLoopOverhead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same through the progress path (no wait handler installed here).
void BM_ThreadedLoopWithProgressOverhead(benchmark::State& state) {
  std::vector<double> out(kFewItems);
  for (auto _ : state) {
    vrk::runtime::TVrkTaskController::ExecuteThreadedLoop([&](int first, int last) { Work(out, first, last); },
                                                          kFewItems);
  }
}
BENCHMARK(BM_ThreadedLoopWithProgressOverhead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The pool alone: one batch of one trivial job per processor, submitted,
// helped with and waited for, without the task bookkeeping around it.
void BM_WorkerPoolBatchOverhead(benchmark::State& state) {
  const int jobs = vrk::runtime::LogicalProcessorCount();
  std::vector<std::atomic<int>> done(static_cast<std::size_t>(jobs));
  for (auto _ : state) {
    for (auto& flag : done) flag.store(0);
    auto batch = std::make_shared<vrk::runtime::TWorkerPoolBatch>(
        static_cast<std::size_t>(jobs), [&](std::size_t i) { done[i].store(1, std::memory_order_release); });
    vrk::runtime::TWorkerPool::Shared().Submit(batch);
    while (vrk::runtime::TWorkerPool::RunNext(*batch)) {
    }
    for (auto& flag : done)
      while (flag.load(std::memory_order_acquire) == 0) {
      }
  }
}
BENCHMARK(BM_WorkerPoolBatchOverhead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Starting and joining plain threads for the same handful of items.
void BM_PlainThreadsOverhead(benchmark::State& state) {
  std::vector<double> out(kFewItems);
  for (auto _ : state) PlainThreads(out, kFewItems);
}
BENCHMARK(BM_PlainThreadsOverhead)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
