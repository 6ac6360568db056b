// Speed-up of the threaded index loop over the plain loop, on 10 million
// cheap items (a square root and a multiply-add per item, written to a
// dense array, as the result buffers do).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "runtime/processor_info.h"
#include "runtime/task_controller.h"

namespace {

constexpr int kItems = 10'000'000;

void Work(std::vector<double>& out, int first, int last) {
  double* data = out.data();
  for (int i = first; i <= last; ++i) data[i] = std::sqrt(static_cast<double>(i)) * 0.5 + 1.0;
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

// The fixed cost of one loop call: making, starting, joining and freeing
// one task per processor for a handful of items.
void BM_ThreadedLoopOverhead(benchmark::State& state) {
  std::vector<double> out(64);
  for (auto _ : state) {
    vrk::runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
        [&](int first, int last) { Work(out, first, last); }, 64);
  }
}
BENCHMARK(BM_ThreadedLoopOverhead)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
