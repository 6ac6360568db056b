// A report chosen in a view's menu against a step change of the same view,
// in the program's main window (off screen): the 2D sample, the 3D
// reference project and a generated 3D project of 983,178 tetrahedra
// (bench/generate_3d_project.py, 51 boxes per edge; see
// generated_project_3d.h for where it goes).
//
// The time of an iteration is the work the change costs: the menu entry's
// click (or the step box's choice) with what the window does at once, the
// values the view reads and its plot built, as the view's drawing would
// ask for them. The frame's pixels (the view's picture, 1024 x 700, through
// the view's own renderer) are drawn after each change but timed apart
// (counter frame_ms), so that the change's own cost shows even where the
// pixels of a small model cost more.
//
// Each iteration alternates between two entries (or two steps), so that
// every build is a change; the first iterations also load the result
// groups the quantities need, as the first clicks do in the program. The
// project is opened (untimed) for every measurement.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bench/bench_main_window.h"
#include "app/bench/generated_project_3d.h"
#include "app/gui/steps_tool_bar.h"
#include "visualization/gui/view_output.h"
#include "visualization/print_record.h"
#include "visualization/visualization_base.h"

namespace vrk::app::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A private copy of a reference project of results/tests/data.
class TReferenceCopy {
 public:
  TReferenceCopy(const std::string& folder, const std::string& projectFile)
      : FFolder(RunFolder() / ("reference_" + folder)) {
    fs::remove_all(FFolder);
    fs::copy(fs::path(VRK_SOURCE_DIR) / "results/tests/data" / folder, FFolder, fs::copy_options::recursive);
    ProjectFile = (FFolder / projectFile).string();
  }
  ~TReferenceCopy() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  std::string ProjectFile;

 private:
  fs::path FFolder;
};

// Times one change: "change" and what the active view reads and builds for
// it; the frame follows untimed.
class TChangeTimer {
 public:
  TChangeTimer(benchmark::State& state, TBenchMainWindow& window) : FState(state), FWindow(window) {}
  void Time(const std::function<void()>& change) {
    const Clock::time_point start = Clock::now();
    change();
    QApplication::processEvents();
    auto& data = FWindow.ActiveData();
    data.Visualization()->PrepareResultData();
    data.Visualization()->PreparePlot();
    FState.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    const Clock::time_point frameStart = Clock::now();
    const visualization::TPrintRecord record;
    benchmark::DoNotOptimize(visualization::gui::PlotToGraphic(data, record, 1024, 700));
    FFrameSeconds += std::chrono::duration<double>(Clock::now() - frameStart).count();
    ++FFrames;
  }
  ~TChangeTimer() {
    if (FFrames > 0) FState.counters["frame_ms"] = 1000 * FFrameSeconds / FFrames;
  }

 private:
  benchmark::State& FState;
  TBenchMainWindow& FWindow;
  double FFrameSeconds = 0;
  int FFrames = 0;
};

void ReportClicks(benchmark::State& state, files::TProductType product, const std::string& projectFile,
                  const std::vector<QString>& first, const std::vector<QString>& second) {
  TBenchMainWindow window(product, projectFile);
  window.Open();
  QAction* entries[] = {window.Entry(first), window.Entry(second)};
  if (!window.Opened || entries[0] == nullptr || entries[1] == nullptr) {
    state.SkipWithError("the project or its report entries are missing");
    return;
  }
  TChangeTimer timer(state, window);
  int i = 0;
  for (auto _ : state) timer.Time([&] { entries[i++ % 2]->trigger(); });
}

void StepChanges(benchmark::State& state, files::TProductType product, const std::string& projectFile) {
  TBenchMainWindow window(product, projectFile);
  if (!window.Open()) {
    state.SkipWithError("the project did not open");
    return;
  }
  gui::TStepsToolBar& steps = *window.Window->StepsToolBar();
  if (!steps.Box().StepMode()) steps.Box().SwitchMode(true);
  const int count = static_cast<int>(steps.Box().Items().size());
  if (count < 2) {
    state.SkipWithError("fewer than two steps");
    return;
  }
  TChangeTimer timer(state, window);
  int i = 0;
  for (auto _ : state) timer.Time([&] { steps.Box().Choose(i++ % 2 == 0 ? count - 2 : count - 1); });
}

const std::vector<QString> kDisplacements = {"Deformations", "Total displacements", "|u|"};

void BM_ReportClick2D(benchmark::State& state) {
  const TReferenceCopy copy("footing2d", "footing2d.v2dx");
  ReportClicks(state, files::pt2DX, copy.ProjectFile, kDisplacements, {"Deformations", "Total displacements", "uy"});
}
void BM_StepChange2D(benchmark::State& state) {
  const TReferenceCopy copy("footing2d", "footing2d.v2dx");
  StepChanges(state, files::pt2DX, copy.ProjectFile);
}
void BM_ReportClick3D(benchmark::State& state) {
  const TReferenceCopy copy("footing3d", "footing3d.v3d");
  ReportClicks(state, files::pt3D, copy.ProjectFile, kDisplacements, {"Deformations", "Total displacements", "uz"});
}
void BM_StepChange3D(benchmark::State& state) {
  const TReferenceCopy copy("footing3d", "footing3d.v3d");
  StepChanges(state, files::pt3D, copy.ProjectFile);
}
void BM_ReportClick3DMillion(benchmark::State& state) {
  const TGeneratedProject3D project(51);
  if (!project.Problem().empty()) {
    state.SkipWithError(project.Problem().c_str());
    return;
  }
  ReportClicks(state, files::pt3D, project.ProjectFile(), kDisplacements,
               {"Deformations", "Total displacements", "uz"});
}
void BM_StepChange3DMillion(benchmark::State& state) {
  const TGeneratedProject3D project(51);
  if (!project.Problem().empty()) {
    state.SkipWithError(project.Problem().c_str());
    return;
  }
  StepChanges(state, files::pt3D, project.ProjectFile());
}

BENCHMARK(BM_ReportClick2D)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_StepChange2D)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_ReportClick3D)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_StepChange3D)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_ReportClick3DMillion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_StepChange3DMillion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

}  // namespace
}  // namespace vrk::app::bench
