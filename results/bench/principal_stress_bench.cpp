// Principal stresses of a step's stress points: the closed form over 10^6
// contiguous stress records, on one task, on two and on all cores (the
// threaded loop of the runtime). The figure to read is ns per tensor
// (1e9 / items_per_second).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "principal_values.h"
#include "results/tensors/stress_rec.h"
#include "runtime/task_controller.h"

namespace vrk::results {
namespace {

constexpr int kStressPoints = 1000000;

const std::vector<TStressRec>& Stresses() {
  static const std::vector<TStressRec> stresses = [] {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> normal(-1000, 50), shear(-200, 200);
    std::vector<TStressRec> s(kStressPoints);
    for (TStressRec& r : s)
      r = {normal(random), normal(random), normal(random), shear(random), shear(random), shear(random)};
    return s;
  }();
  return stresses;
}

void PrincipalStresses(const std::vector<TStressRec>& stresses, std::vector<TPrincipal>& out, int first, int last) {
  for (int i = first; i <= last; ++i) stresses[i].DeterminePrincipalStresses(out[i].S1, out[i].S2, out[i].S3);
}

void BM_PrincipalStressesOneTask(benchmark::State& state) {
  const auto& stresses = Stresses();
  std::vector<TPrincipal> out(stresses.size());
  for (auto _ : state) {
    PrincipalStresses(stresses, out, 0, kStressPoints - 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kStressPoints);
}
BENCHMARK(BM_PrincipalStressesOneTask)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): the number of tasks, 0 for one per logical processor.
void BM_PrincipalStressesTasks(benchmark::State& state) {
  const auto& stresses = Stresses();
  std::vector<TPrincipal> out(stresses.size());
  const int maxTasks = static_cast<int>(state.range(0));
  for (auto _ : state) {
    runtime::TVrkTaskArray tasks = runtime::TVrkTaskController::MakeThreadedLoopTasks(
        "principal stresses", [&](int first, int last) { PrincipalStresses(stresses, out, first, last); },
        kStressPoints, 1, runtime::tppNormal, maxTasks);
    runtime::TVrkTaskController::ExecuteTasksAndFreeNoProgress(tasks);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kStressPoints);
}
BENCHMARK(BM_PrincipalStressesTasks)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The directions (Jacobi) for comparison: the views ask for them per drawn
// cross, not per step.
void BM_PrincipalDirectionsOneTask(benchmark::State& state) {
  const auto& stresses = Stresses();
  std::vector<model::TTensor> out(stresses.size() / 10);
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = stresses[i].Tensor();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_PrincipalDirectionsOneTask)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vrk::results
