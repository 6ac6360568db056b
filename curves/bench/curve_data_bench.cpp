// Response spectra and the curve-file loader.
//
// BM_ResponseSpectrumAgainstNumpy: the PSA spectrum of 1000 periods
// (0.01 .. 10 s) of a 4000-sample record (dt 0.005 s, h 0.001 s: 5 steps an
// interval) on all cores and serially, against numpy vectorised over the
// periods in the same run. Counters: cpp_s, cpp_serial_s, numpy_s and the
// speed-ups numpy_over_cpp and numpy_over_serial (goal: at least 4).
//
// BM_LoadPhaseWithDerivation: a 2D dynamic phase curve file of 2000 steps
// for 25 nodes and 25 stress points, read with the derivation of every
// derivable quantity and with the blocks alone. Counters: derive_s,
// blocks_s and their ratio (goal: at most 30).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>

#include "curves/data/curve_file_loader.h"
#include "curves/data/data_for_curves.h"
#include "curves/data/response_spectra.h"
#include "files/binary_file.h"
#include "files/container_block.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "objectmodel/object_manager.h"
#include "results/bench/bench_environment.h"
#include "results/bench/numpy_bench_runner.h"
#include "results/datamodel/data_model.h"

namespace vrk::curves {
namespace {

// Input: dt, then the record. Output: numpy's time, then the spectrum.
constexpr const char* kNumpySpectrumScript = R"(
import sys, time
import numpy as np
data = np.fromfile(sys.argv[1], dtype=np.float64)
dt, a = data[0], data[1:]
T = 0.01 * np.arange(1, 1001)
w = 2 * np.pi / T; c = 2 * 0.05 * w; kk = w * w
t0 = time.perf_counter()
m = max(1, int(np.rint(dt / 0.001))); h = dt / m
x = np.zeros_like(T); v = np.zeros_like(T); xm = np.full_like(T, -1e-10)
for i in range(len(a) - 1):
    s = (a[i + 1] - a[i]) / m
    for j in range(1, m + 1):
        ag = a[i] + s * j
        k1x = v; k1v = ag - kk * x - c * v
        x2 = x + h / 2 * k1x; v2 = v + h / 2 * k1v
        k2x = v2; k2v = ag - kk * x2 - c * v2
        x3 = x + h / 2 * k2x; v3 = v + h / 2 * k2v
        k3x = v3; k3v = ag - kk * x3 - c * v3
        x4 = x + h * k3x; v4 = v + h * k3v
        k4x = v4; k4v = ag - kk * x4 - c * v4
        x = x + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x)
        v = v + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v)
        np.maximum(xm, np.abs(x), out=xm)
elapsed = time.perf_counter() - t0
np.concatenate(([elapsed], w * w * xm)).tofile(sys.argv[2])
)";

// Times the parallel spectrum in the benchmark loop, then the serial one and numpy once each
// outside it, all on the same record. The values of the last parallel call are then compared with
// numpy's, so a speed-up is reported together with its accuracy.
void BM_ResponseSpectrumAgainstNumpy(benchmark::State& state) {
  const double dt = 0.005;
  std::vector<double> times, a;
  std::mt19937_64 generator(5);
  std::uniform_real_distribution<double> phase(0, 2 * std::numbers::pi);
  for (int i = 0; i < 4000; ++i) times.push_back(i * dt);
  a.assign(times.size(), 0.0);
  // Sums 32 unit sines, 0.25 to 8 Hz, each with its own phase. The step 0.25 is exact in binary,
  // so the loop does reach f = 8. The fixed seed gives the same record on each run of a build.
  for (double f = 0.25; f <= 8; f += 0.25) {
    const double p = phase(generator);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] += std::sin(2 * std::numbers::pi * f * times[i] + p);
  }
  std::vector<double> periods, values;
  double best = 1e30;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The damping ratio 0.05 must match the one in the script's c = 2 * 0.05 * w, or the
    // comparison below would measure two different spectra.
    CalcPSASpectrum(times, a, periods, values, 0.05, 10.0);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::vector<double> serial(1000);
  const auto start = std::chrono::steady_clock::now();
  // A single pass over the 1000 periods, so this time is one sample and not a best of several. The
  // results are not compared with numpy; only the time is used.
  for (int k = 0; k < 1000; ++k) serial[static_cast<std::size_t>(k)] = PSAAtPeriod(k, a, times, 0.05);
  const double serialSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["cpp_s"] = best;
  state.counters["cpp_serial_s"] = serialSeconds;
  // The script reads element 0 as dt and the rest as the record, so the order matters: 1 + 4000 =
  // 4001 doubles.
  std::vector<double> input = {dt};
  input.insert(input.end(), a.begin(), a.end());
  const auto numpy = results::bench::RunNumpyBenchScript(kNumpySpectrumScript, input, 1);
  // The expected reply is the elapsed time followed by 1000 spectrum values. The size is checked
  // before any indexing, and the return is needed because SkipWithError does not leave the
  // function.
  if (!numpy || numpy->size() != 1001) {
    state.SkipWithError("numpy run failed");
    return;
  }
  // Largest relative difference over the periods. The index 1 + k steps over the time in element
  // 0, so values[0] is compared with element 1.
  double worst = 0;
  for (std::size_t k = 0; k < 1000; ++k)
    worst = std::max(worst, std::fabs(values[k] - (*numpy)[1 + k]) / std::fabs((*numpy)[1 + k]));
  state.counters["numpy_s"] = (*numpy)[0];
  // Above 1 means faster than numpy: 2 s for numpy against a best of 0.25 s gives 8.
  state.counters["numpy_over_cpp"] = (*numpy)[0] / best;
  state.counters["numpy_over_serial"] = (*numpy)[0] / serialSeconds;
  std::printf(
      "PSA, 1000 periods x 4000 samples: ours %.3f s (serial %.3f s), numpy %.3f s; numpy / ours %.1f, "
      "numpy / serial %.1f; largest difference %.1e relative\n",
      best, serialSeconds, (*numpy)[0], (*numpy)[0] / best, (*numpy)[0] / serialSeconds, worst);
}

BENCHMARK(BM_ResponseSpectrumAgainstNumpy)->Iterations(3)->Unit(benchmark::kMillisecond);

class TBenchData : public TDataForCurves {
 public:
  using TDataForCurves::TDataForCurves;
  model::TCurvePointCalcOrigin Origin() const override { return model::cpcoPreCalc; }
};

// Writes the two number lists first, then one container per step, counted from 0 to steps
// inclusive; 2000 steps therefore give 2001 containers. Each static_cast is unchecked and relies
// on the block type passed to Add, so the two must be changed together.
void WriteDynamicPhaseFile(const std::string& fileName, int steps, int nodes, int stressPoints) {
  files::TBinaryFile file;
  auto& nodeList = static_cast<files::TIntegerBlock&>(file.Add("SOILNOD", files::btInteger));
  for (int i = 1; i <= nodes; ++i) nodeList.Add(i);
  auto& stressPointList = static_cast<files::TIntegerBlock&>(file.Add("SOILSTP", files::btInteger));
  for (int i = 1; i <= stressPoints; ++i) stressPointList.Add(i);
  for (int counter = 0; counter <= steps; ++counter) {
    char name[16];
    // Pads to six digits, so counter 12 gives "S000012"; with the terminator that is 8 of the 16
    // bytes.
    std::snprintf(name, sizeof name, "S%.6d", counter);
    auto& step = static_cast<files::TContainerBlock&>(file.Add(name, files::btContainer));
    auto& general = static_cast<files::TIntegerBlock&>(step.Add("GENERAL", files::btInteger));
    for (int v : {1, 0, 1, 2, 1}) general.Add(v);
    auto& multipliers = static_cast<files::TDoubleBlock&>(step.Add("MULTIPL", files::btDouble));
    // Entry 9 is the one that varies, growing by 0.005 a step to 10.0 at counter 2000; the other
    // 19 stay at 1.
    for (int k = 0; k < 20; ++k) multipliers.Add(k == 9 ? 0.005 * counter : 1.0);
    auto& displacements = static_cast<files::TDoubleBlock&>(step.Add("DISPLAC", files::btDouble));
    for (int i = 0; i < nodes; ++i)
      for (int k = 0; k < 6; ++k) displacements.Add(std::sin(0.01 * counter + i + k));
    // Eight values per stress point, point after point, so 25 points give 200 doubles. The shift
    // of 0.001 * counter applies to all eight: at counter 10 the fourth value is 1.0 + 0.01 =
    // 1.01.
    auto& stress = static_cast<files::TDoubleBlock&>(step.Add("STRESS_", files::btDouble));
    for (int i = 0; i < stressPoints; ++i)
      for (double v : {-10.0 - i, -20.0, -5.0, 0.1 * counter, 0.001, 0.002, 0.003, 0.0})
        stress.Add(v + 0.001 * counter);
  }
  file.SaveAsBinary(fileName);
}

void BM_LoadPhaseWithDerivation(benchmark::State& state) {
  model::InitializeDataModelTexts();
  const int steps = results::EnvInt("VRK_BENCH_STEPS", 2000);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vrk_curve_file_bench";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "bench.c01").string();
  WriteDynamicPhaseFile(file, steps, 25, 25);
  // The manager holds a pointer to the register, and the data model gets pointers to the phases
  // and the manager. Declared in this order, they are destroyed in reverse, users before what they
  // use.
  objectmodel::TUniqueIDRegister uidRegister;
  objectmodel::TVrkObjectManager manager(&uidRegister);
  model::TPhaseDataList phases;
  results::TDataModel dataModel(&phases, &manager);
  dataModel.SetIs3D(false);
  // The ids 1 to 25 match the numbers written to the SOILNOD and SOILSTP lists of the file.
  for (int id = 1; id <= 25; ++id) {
    dataModel.Nodes().AddNode(id, id, 0, 0);
    dataModel.StressPoints().Add(id, id, 1, 0);
  }
  files::TProjectDir dir((folder / "none.v2dx").string(), folder.string(), files::omNormal);
  double derive = 1e30, blocks = 1e30;
  for (auto _ : state) {
    for (bool withDerivation : {true, false}) {
      // New data and a new loader for each variant, so the second load does not start with results
      // of the first.
      TBenchData data(dir, dataModel);
      for (int id = 1; id <= 25; ++id) {
        data.NodeStressPoints().AddIfNotExists(model::TPointVariant(dataModel.Nodes().Get(id)));
        data.NodeStressPoints().AddIfNotExists(model::TPointVariant(dataModel.StressPoints().Get(id)));
      }
      TCXXLoader loader(dir);
      loader.SetDeriveQuantities(withDerivation);
      // The clock starts after the 50 points are registered and the loader is set up, so only the
      // load itself is timed.
      const auto start = std::chrono::steady_clock::now();
      loader.LoadPhaseFromFile(file, 1, 0, 1, data, false);
      // The conditional in the next statement names the variable itself, so the time lowers either
      // derive or blocks and leaves the other alone.
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      (withDerivation ? derive : blocks) = std::min(withDerivation ? derive : blocks, seconds);
    }
  }
  // The file is needed by all loads, so the folder goes only after the loop, when the loaders are
  // out of scope.
  std::filesystem::remove_all(folder);
  state.counters["derive_s"] = derive;
  state.counters["blocks_s"] = blocks;
  // Both times come from the same run on the same file: 3.0 s with derivation and 0.2 s without
  // would give 15.
  state.counters["ratio"] = derive / blocks;
  std::printf("LoadPhase of %d dynamic 2D steps, 50 points: with derivation %.3f s, blocks alone %.3f s, ratio %.1f\n",
              steps, derive, blocks, derive / blocks);
}

// With one iteration each variant is loaded once, so the minimum is simply that one time; a higher
// count would make it a best of several.
BENCHMARK(BM_LoadPhaseWithDerivation)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::curves
