// One 2D step with every result group the soil readers fill, on a project of
// 200 000 6-node elements (600 000 stress points, ~400 000 nodes) that the
// benchmark writes into a scratch folder: the step load through
// LoadResultGroups against reading the same file wholly into memory (one
// read of all bytes) in the same run. The goal is a load within twice the
// read; the ratio is printed and given as a counter.
//
// Environment: RESULT2D_BENCH_NX, RESULT2D_BENCH_NY (squares of the grid,
// default 500 x 200; two elements a square).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "bench_support/bench_fixtures.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_environment.h"
#include "model/definitions/data_model_texts.h"
#include "results/loaders/result_2d_loader.h"
#include "results/tests/step2d_grid_model.h"

namespace vrk::results {
namespace {

// Names the step file for the loader. GetXXX(1) gives the folder plus "/step1", the same path
// TBenchProject writes to as StepFile, so the two must change together.
class TBenchStepNames final : public IStepFileNames {
 public:
  explicit TBenchStepNames(std::string folder) : FFolder(std::move(folder)) {}
  std::string GetXXX(int step) override { return FFolder + "/step" + std::to_string(step); }
  std::string GetNXX(int) override { return {}; }
  std::string GetWXX(int) override { return {}; }
  std::string GetLXX(int) override { return {}; }
  std::string GetH00() override { return {}; }

 private:
  std::string FFolder;
};

// A sawtooth that starts again at 0 after 9973 entries, so values stay bounded however long the
// array is: with scale 1e-3 entry 9972 holds 9.972 and entry 9973 holds 0.
std::vector<double> BenchRamp(std::size_t count, double scale) {
  std::vector<double> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = scale * static_cast<double>(i % 9973);
  return values;
}

// A scratch folder removed with the object.
struct TBenchFolder {
  std::filesystem::path Path;
  TBenchFolder() {
    // mkdtemp writes the folder's unique name over the six X's in place, so it needs a writable
    // string, not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-result2d-bench-XXXXXX").string();
    Path = ::mkdtemp(pattern.data());
  }
  // The error_code overload reports a failed removal through its argument; the throwing one could
  // end the program from inside a destructor.
  ~TBenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(Path, error);
  }
};

// Folder is the first member and so is destroyed last: the scratch files stay on disk until the
// model is gone.
struct TBenchProject {
  TBenchFolder Folder;
  TDataModel Model{nullptr, nullptr};
  std::string StepFile;
  TResultGroupSet Groups;

  // The order matters: the grid must exist before its nodes and elements are counted, since each
  // array written to the step file takes its length from those counts.
  TBenchProject() {
    model::InitializeDataModelTexts();
    Model.SetCallType(model::TCallType::CalculationResults);
    Model.SetStep(1);
    testing::BuildStep2DGrid(Model, EnvInt("RESULT2D_BENCH_NX", 500), EnvInt("RESULT2D_BENCH_NY", 200));
    const std::size_t l = static_cast<std::size_t>(Model.Nodes().Count());
    // Three stress points to each 6-node element: the default grid of 500 x 200 squares has 200
    // 000 elements, so m is 600 000.
    const std::size_t m = 3 * static_cast<std::size_t>(Model.SoilElementList().Count());
    testing::TStep2DFileContent content;
    content.Integers["LXXFILE"] = {1};
    // The factor before l or m is the number of values per node or stress point; here six for each
    // node.
    content.Doubles["DISPE0T"] = BenchRamp(6 * l, 1e-3);
    for (const char* name : {"DUTOT__", "DUTOTPH", "UTOTPH_"}) content.Doubles[name] = BenchRamp(2 * l, 1e-4);
    content.Doubles["VELACC1"] = BenchRamp(4 * l, 1e-2);
    for (const char* name : {"UEXTRCA", "UEXTRPH", "VEXTRCA", "VEXTRPH", "AEXTRCA", "AEXTRPH"})
      content.Doubles[name] = BenchRamp(5 * l, 1e-3);
    // The negative scale makes these values run from 0 down to -9972.
    content.Doubles["SOILSTP"] = BenchRamp(5 * m, -1.0);
    for (const char* name :
         {"EPPEXTR", "EPPEXTP", "E__C___", "ADPSTVA", "DARCYFL", "HYDRGRD", "FOURIER", "VAPOFLX", "FLOWEPP", "KXKYRES"})
      content.Doubles[name] = BenchRamp(2 * m, 0.5);
    for (const char* name : {"PHWPACT", "WPINIT_", "SIG1_0E", "DSATURA", "SATEFFE", "THFSATI", "DUNCANH", "RELPERM",
                             "CAMDPMD", "PRECONS", "SIG1MAX", "ACTIVET"})
      content.Doubles[name] = BenchRamp(m, 0.25);
    StepFile = (Folder.Path / "step1").string();
    testing::WriteStep2DFile(StepFile, content);
    // Group numbers run from 1 to kMaxResultGroup inclusive. The same set is given to the model
    // here and to LoadResultGroups in the timed loop.
    for (int g = 1; g <= kMaxResultGroup; ++g) Groups.Include(static_cast<TResultGroup>(g));
    Model.SetLoadedResultGroups(Groups);
  }
};

// Released before the library shuts down (bench_fixtures.h).
TBenchProject& Project() {
  // Made on the first call and then shared by both benchmarks, so the step file is written once
  // and both measure the same bytes.
  static TBenchProject* project = vrk::bench::KeepFixture(std::make_unique<TBenchProject>());
  return *project;
}

// The shortest time of each benchmark so far, in seconds; 0 means not measured yet.
double gStepLoadSeconds = 0;
double gStepFileReadSeconds = 0;

// Project() runs before the loop, so building the grid and writing the file are not timed.
// Constructing the loader is timed; destroying it is not, as the clock is read before the
// iteration ends.
void BM_Result2DStepLoad(benchmark::State& state) {
  TBenchProject& project = Project();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TResult2DLoader loader(std::make_unique<TBenchStepNames>(project.Folder.Path.string()), project.Model);
    const bool ok = loader.LoadResultGroups(project.Groups);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) state.SkipWithError(loader.ErrorText().c_str());
    // Without the test for 0 the minimum would stay at its starting value 0.
    gStepLoadSeconds = gStepLoadSeconds == 0 ? seconds : std::min(gStepLoadSeconds, seconds);
    state.SetIterationTime(seconds);
  }
}

void BM_Result2DStepReadWhole(benchmark::State& state) {
  TBenchProject& project = Project();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Opening at the end makes tellg give the file's size; seekg then goes back to the start for
    // the one read.
    std::ifstream in(project.StepFile, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gStepFileReadSeconds = gStepFileReadSeconds == 0 ? seconds : std::min(gStepFileReadSeconds, seconds);
    state.SetIterationTime(seconds);
    state.counters["bytes"] = static_cast<double>(bytes.size());
  }
  // The ratio needs a load time, which is missing when a filter runs this benchmark alone.
  if (gStepLoadSeconds > 0) {
    state.counters["load_over_read"] = gStepLoadSeconds / gStepFileReadSeconds;
    std::printf("step load %.3f s, whole read %.3f s, ratio %.2f (goal: within 2)\n", gStepLoadSeconds,
                gStepFileReadSeconds, gStepLoadSeconds / gStepFileReadSeconds);
  }
}

// The load is registered before the read, because the read benchmark prints the ratio from the
// load's time. UseManualTime takes the durations passed to SetIterationTime.
BENCHMARK(BM_Result2DStepLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Result2DStepReadWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vrk::results
