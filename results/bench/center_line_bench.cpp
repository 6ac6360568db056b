// Structural forces of one vertical segment of a centre line through the
// box of 101,250 10-node tetrahedra (25 x 25 x 27 cells, six tetrahedra
// each) of the cross-section benchmark: the primary line cut, one
// horizontal plane cut across the whole box per cut point and the normal
// force integrated over each. Runs with every processor against runs
// in one thread (every loop of the program forced onto the calling thread
// through the hidden toggle "TASKS_FORCE_SINGLE_THREAD"; the benchmark
// installs its own toggle query, so other toggles read as off). Counters:
// points (secondary cuts), cores, all_s, one_s (the best of VRK_BENCH_RUNS
// runs each, 3, taken in turns) and speedup (one_s / all_s). The model's
// soil hash and cut index are made before the runs. VRK_BENCH_CELLS sets
// the cells along x and y (25).

#include <algorithm>
#include <chrono>
#include <optional>

#include <benchmark/benchmark.h>

#include "model/definitions/data_model_texts.h"
#include "results/bench/bench_environment.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/structural_forces.h"
#include "results/crosssections/soil_cut_index.h"
#include "results/tests/tetra_box_model.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/processor_info.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;

class TBenchForcesProject : public IStructuralForcesProject {
 public:
  explicit TBenchForcesProject(TDataModel& model) : FModel(model) {}
  TDataModel& DataModel() override { return FModel; }
  void PrepareResultData(std::span<const model::TContourType>) override {}
  runtime::TMulticastEvent<TStructuralForcesStepChanged>* OnStepChanged() override { return nullptr; }

 private:
  TDataModel& FModel;
};

// Seconds of one full computation of a new segment; the number of points.
double ForcesSeconds(TBenchForcesProject& project, const TVrkPointRec& p0, const TVrkPointRec& p1, int& points) {
  const TLocalAxes axes = TCenterLineHelper::EstimateLocalAxes(p0, p1, true);
  TCenterLineSegment3D segment(&project, false, std::nullopt, nullptr, nullptr, p0, p1, false, axes, 0, 0);
  const auto start = std::chrono::steady_clock::now();
  const TBaseCrossSection& primary = segment.GetCrossSection();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  points = static_cast<int>(segment.SecondaryCrossSections().size());
  benchmark::DoNotOptimize(primary.CrossSectionSoilElemList().Count());
  return seconds;
}

void BM_CenterLineSegmentForces(benchmark::State& state) {
  const int cells = EnvInt("VRK_BENCH_CELLS", 25);
  model::InitializeDataModelTexts();
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  testing::BuildTetraBox(model, cells, cells, 27, {1, 1, 1});
  TBenchForcesProject project(model);
  const TVrkPointRec p0{cells / 2.0 + 0.13, cells / 2.0 + 0.29, 0.37};
  const TVrkPointRec p1{cells / 2.0 + 0.13, cells / 2.0 + 0.29, 26.61};
  // The model's search structures are made once per project, by whichever
  // query comes first: made here, so that neither timed run pays for them.
  model::TSoilElem* found = nullptr;
  model.FindSoilElementAt(p0, found, false);
  model.SoilCutIndex();
  double all = 0, one = 0;
  int points = 0;
  bool singleThread = false;
  runtime::SetHiddenToggleQuery(
      [&singleThread](std::string_view name) { return singleThread && name == "TASKS_FORCE_SINGLE_THREAD"; });
  // The best of as many runs on each side, taken in turns: on a busy
  // machine the best time is the one least disturbed.
  const int runs = std::max(1, EnvInt("VRK_BENCH_RUNS", 3));
  for (auto _ : state) {
    all = one = 1e9;
    for (int run = 0; run < runs; ++run) {
      singleThread = false;
      all = std::min(all, ForcesSeconds(project, p0, p1, points));
      singleThread = true;
      one = std::min(one, ForcesSeconds(project, p0, p1, points));
      singleThread = false;
    }
  }
  runtime::SetHiddenToggleQuery(nullptr);
  state.counters["tetrahedra"] = model.SoilElementList().Count();
  state.counters["points"] = points;
  state.counters["cores"] = runtime::LogicalProcessorCount();
  state.counters["all_s"] = all;
  state.counters["one_s"] = one;
  state.counters["speedup"] = all > 0 ? one / all : 0;
}
BENCHMARK(BM_CenterLineSegmentForces)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace vrk::results
