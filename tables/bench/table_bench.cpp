// The table engine on 1,000,000 rows, timed against numpy on the same data
// in the same run (python3-numpy):
// - SortOneKey: Resort by one double column against
//   numpy.argsort(kind='quicksort'); SortOneKeyAsked: the same sort asking
//   the adaptor on every comparison (a column whose order cannot be read
//   out), for comparison.
// - SortTwoKeys: two double keys (few values in the first) against
//   numpy.lexsort.
// - Fill, RowMap, Factors, FillRowMapFactors: filling a double column,
//   building the row map, working out the factors, and the three together,
//   against appending the same doubles to a std::vector<double>.
// - GridInitializeAndPaint/<rows>: a new grid's first Initialize and first
//   paint (a grab of 640 x 400 pixels) with 1,000 and 1,000,000 rows, the
//   first of the six columns fixed (as in every result table); the grid's
//   row header (Qt's QHeaderView keeps an item per row of its model, made
//   at the model's reset and walked at the first paint) makes this grow
//   with the rows; the view of the fixed columns holds the rows on screen
//   only.
//   GridReinitializeAndPaint/<rows>: Initialize and paint again (a refilled
//   table), where only the row map grows with the rows.
// Counters: ours_s (best time), numpy_s or vector_s (the reference's best
// time) and ratio (ours over the reference).

#include <benchmark/benchmark.h>

#include "bench_support/bench_fixtures.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "results/bench/numpy_bench_runner.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/table_grid.h"

namespace vrk::tables {
namespace {

constexpr int kRows = 1000000;

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point start) { return std::chrono::duration<double>(TClock::now() - start).count(); }

struct TData {
  std::vector<double> Keys;    // random, distinct
  std::vector<double> Groups;  // 100 values
};

const TData& Data() {
  static const TData data = [] {
    TData d;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(-1e4, 1e4);
    d.Keys.resize(kRows);
    d.Groups.resize(kRows);
    for (int i = 0; i < kRows; ++i) {
      d.Keys[static_cast<std::size_t>(i)] = uniform(random);
      d.Groups[static_cast<std::size_t>(i)] = std::floor(uniform(random) / 200);
    }
    return d;
  }();
  return data;
}

constexpr const char* kNumpyScript = R"(
import sys, time
import numpy as np
data = np.fromfile(sys.argv[1], dtype=np.float64)
repeats = int(sys.argv[3])
n = len(data) // 2
keys, groups = data[:n].copy(), data[n:].copy()
def best(f):
    t = 1e9
    for _ in range(repeats):
        s = time.perf_counter(); f(); t = min(t, time.perf_counter() - s)
    return t
one = best(lambda: np.argsort(keys, kind='quicksort'))
two = best(lambda: np.lexsort((keys, groups)))
np.array([one, two], dtype=np.float64).tofile(sys.argv[2])
)";

// numpy's best times: argsort, lexsort (measured once per run).
const std::optional<std::vector<double>>& NumpyTimes() {
  static const std::optional<std::vector<double>> times = [] {
    std::vector<double> input = Data().Keys;
    input.insert(input.end(), Data().Groups.begin(), Data().Groups.end());
    return results::bench::RunNumpyBenchScript(kNumpyScript, input, 5);
  }();
  return times;
}

// Best time of appending the doubles to a std::vector<double>.
double VectorAppendSeconds() {
  static const double best = [] {
    double t = 1e9;
    for (int r = 0; r < 5; ++r) {
      const auto start = TClock::now();
      std::vector<double> values;
      for (double v : Data().Keys) values.push_back(v);
      benchmark::DoNotOptimize(values.data());
      t = std::min(t, Seconds(start));
    }
    return t;
  }();
  return best;
}

class TOpaqueDoubleAdaptor : public TColumnDataAdaptorDouble {
 public:
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skNone; }
};

TDoubleContainerColumn* AddColumn(TTableManager& manager, const std::vector<double>& values, bool opaque = false,
                                  bool fixed = false) {
  std::unique_ptr<TColumnDataAdaptor> adaptor;
  if (opaque)
    adaptor = std::make_unique<TOpaqueDoubleAdaptor>();
  else
    adaptor = std::make_unique<TColumnDataAdaptorDouble>();
  std::unique_ptr<TColumnFormatter> formatter;
  std::unique_ptr<TColumnUserInterface> ui;
  if (fixed) {
    formatter = std::make_unique<TFixedColumnFormatter>();
    ui = std::make_unique<TFixedColumnUserInterface>();
  } else {
    formatter = std::make_unique<TDefaultColumnFormatter>();
    ui = std::make_unique<TDefaultColumnUserInterface>();
  }
  auto* column = manager.ColumnList().Add(
      std::make_unique<TDoubleContainerColumn>(std::move(formatter), std::move(ui), std::move(adaptor)));
  for (double v : values) column->Add(v);
  return column;
}

void Report(benchmark::State& state, double ours, double reference, const char* name) {
  state.counters["ours_s"] = ours;
  state.counters[name] = reference;
  state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}

void SortBenchmark(benchmark::State& state, int keyCount, bool opaque) {
  TTableManager manager;
  TColumn* groups = keyCount > 1 ? AddColumn(manager, Data().Groups, opaque) : nullptr;
  TColumn* keys = AddColumn(manager, Data().Keys, opaque);
  manager.CreateColumnMap();
  double best = 1e9;
  for (auto _ : state) {
    manager.Reset();
    // Reset frees the columns: build the table again outside the timing.
    groups = keyCount > 1 ? AddColumn(manager, Data().Groups, opaque) : nullptr;
    keys = AddColumn(manager, Data().Keys, opaque);
    manager.CreateColumnMap();
    manager.AddSortColumn(keys);
    if (groups != nullptr) manager.AddSortColumn(groups);
    const auto start = TClock::now();
    manager.Resort();
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  const auto& numpy = NumpyTimes();
  Report(state, best, numpy ? (*numpy)[keyCount > 1 ? 1 : 0] : 0, "numpy_s");
}

void BM_SortOneKey(benchmark::State& state) { SortBenchmark(state, 1, false); }
void BM_SortOneKeyAsked(benchmark::State& state) { SortBenchmark(state, 1, true); }
void BM_SortTwoKeys(benchmark::State& state) { SortBenchmark(state, 2, false); }
BENCHMARK(BM_SortOneKey)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOneKeyAsked)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTwoKeys)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// 0: fill, 1: row map, 2: factors, 3: all three.
void FillBenchmark(benchmark::State& state) {
  const int part = static_cast<int>(state.range(0));
  double best = 1e9;
  for (auto _ : state) {
    TTableManager manager;
    TDoubleContainerColumn* column = nullptr;
    auto start = TClock::now();
    column = AddColumn(manager, {});
    for (double v : Data().Keys) column->Add(v);
    double seconds = Seconds(start);
    if (part == 0) {
      state.SetIterationTime(seconds);
      best = std::min(best, seconds);
      continue;
    }
    if (part == 1 || part == 2) seconds = 0;
    start = TClock::now();
    manager.CreateColumnMap();
    if (part == 1 || part == 3) seconds += Seconds(start);
    start = TClock::now();
    manager.CalculateExpFactors();
    if (part == 2 || part == 3) seconds += Seconds(start);
    state.SetIterationTime(std::max(seconds, 1e-9));
    best = std::min(best, seconds);
  }
  Report(state, best, VectorAppendSeconds(), "vector_s");
}
BENCHMARK(FillBenchmark)
    ->Name("BM_Fill_RowMap_Factors_All")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

QApplication& Application() {
  static int argc = 1;
  static char name[] = "tables_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Released before the library shuts down (bench_fixtures.h): destroyed
  // after it, at exit, it has crashed the program.
  static QApplication* application = vrk::bench::KeepFixture(std::make_unique<QApplication>(argc, argv));
  return *application;
}

// The first Initialize (through SetTableManager) and the first paint of a
// new, shown grid; the counter ratio_1k is this time over the 1,000-row
// time.
void BM_GridInitializeAndPaint(benchmark::State& state) {
  Application();
  const int rows = static_cast<int>(state.range(0));
  TTableManager manager;
  const std::vector<double> values(Data().Keys.begin(), Data().Keys.begin() + rows);
  for (int c = 0; c < 6; ++c) AddColumn(manager, values, false, c == 0);
  manager.CreateColumnMap();
  manager.CalculateExpFactors();
  double best = 1e9;
  for (auto _ : state) {
    // A new grid each time: its first Initialize and its first paint.
    gui::TTableGrid grid;
    grid.resize(640, 400);
    grid.show();
    QApplication::processEvents();
    const auto start = TClock::now();
    grid.SetTableManager(&manager);
    const QPixmap picture = grid.grab();
    benchmark::DoNotOptimize(picture.cacheKey());
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  static double bestOf1000 = 0;
  if (rows == 1000) bestOf1000 = best;
  state.counters["ours_s"] = best;
  if (bestOf1000 > 0) state.counters["ratio_1k"] = best / bestOf1000;
}
BENCHMARK(BM_GridInitializeAndPaint)
    ->Arg(1000)
    ->Arg(kRows)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Initialize again and repaint a grid that shows the table already (a
// refilled table view): no new rows for the views' headers.
void BM_GridReinitializeAndPaint(benchmark::State& state) {
  Application();
  const int rows = static_cast<int>(state.range(0));
  TTableManager manager;
  const std::vector<double> values(Data().Keys.begin(), Data().Keys.begin() + rows);
  for (int c = 0; c < 6; ++c) AddColumn(manager, values, false, c == 0);
  manager.CreateColumnMap();
  gui::TTableGrid grid;
  grid.resize(640, 400);
  grid.show();
  QApplication::processEvents();
  grid.SetTableManager(&manager);
  double best = 1e9;
  for (auto _ : state) {
    const auto start = TClock::now();
    grid.Initialize(false);
    const QPixmap picture = grid.grab();
    benchmark::DoNotOptimize(picture.cacheKey());
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  static double bestOf1000 = 0;
  if (rows == 1000) bestOf1000 = best;
  state.counters["ours_s"] = best;
  if (bestOf1000 > 0) state.counters["ratio_1k"] = best / bestOf1000;
}
BENCHMARK(BM_GridReinitializeAndPaint)
    ->Arg(1000)
    ->Arg(kRows)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::tables
