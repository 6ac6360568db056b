// A report chosen in a view's menu against a step change of the same view:
// the time from the menu entry's click to the finished frame, for the 2D
// sample and the 3D reference project, opened in the program's main window
// (off screen; the frame is the view's picture, drawn by the view's own
// builder and renderer at 1024 x 700 pixels).
//
// Each iteration alternates between two entries (or two steps), so that
// every frame is a change; the first iterations also load the result
// groups the quantities need, as the first clicks do in the program. The
// project is opened (untimed) for every measurement.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/program_preparation.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "runtime/user_registry.h"
#include "views/gui/frm_visualization.h"
#include "visualization/gui/view_output.h"
#include "visualization/visualization_data.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// The application lives until the process ends (the projects close
// before it).
QApplication& Application() {
  static int argc = 1;
  static char name[] = "app_bench";
  static char* argv[] = {name, nullptr};
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The files the projects write for the user (and the OpenGL driver's
  // cache) go to a folder of the run.
  static const fs::path cache = [] {
    const fs::path folder = fs::temp_directory_path() / ("report_click_bench_cache_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("report_click_bench_cache_" + std::to_string(::getpid())), ignored);
    });
    return folder;
  }();
  (void)cache;
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// A private copy of a reference project opened in a main window.
class TBenchProject {
 public:
  TBenchProject(const std::string& folder, const std::string& projectFile) {
    Application();
    FFolder = fs::temp_directory_path() / ("report_click_bench_" + folder + "_" + std::to_string(::getpid()));
    fs::remove_all(FFolder);
    fs::copy(fs::path(VRK_SOURCE_DIR) / "results/tests/data" / folder, FFolder, fs::copy_options::recursive);
    runtime::TUserRegistry::SetDefaultFile(FFolder / "registry.json");
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    gui_testing::PrepareTestProgram(files::ptUnsupported);
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->ScriptingServerActive = [] { return true; };
    std::string path = (FFolder / projectFile).string();
    int step = -1;
    int callType = 6;
    Opened = files::TProjectDir::CanGetProjectFile(path, step, callType) &&
             Window->CheckProjectBeforeOpen(path, step, callType) && Window->OpenSelectedProject(path, step, callType);
    QApplication::processEvents();
  }
  ~TBenchProject() {
    Window.reset();
    materials::FreeMaterialClient();
    fs::remove_all(FFolder);
  }

  // The report entry at the end of a menu path ("Total displacements",
  // "|u|") in the main window's menu bar; null when there is none.
  QAction* Entry(const std::vector<QString>& path) const {
    QList<QAction*> actions = Window->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
      found = nullptr;
      for (QAction* action : actions)
        if (action->isVisible() && QString(action->text()).remove('&') == caption) found = action;
      if (found == nullptr) return nullptr;
      if (found->menu() != nullptr) actions = found->menu()->actions();
    }
    return found;
  }

  // The finished frame of the active view.
  void Frame() const {
    auto& data = dynamic_cast<visualization::TVisualizationData&>(*Window->ActivePlotForm()->VisualizationData());
    visualization::TPrintRecord record;
    benchmark::DoNotOptimize(visualization::gui::PlotToGraphic(data, record, 1024, 700));
  }

  std::unique_ptr<TQovOutMainForm> Window;
  bool Opened = false;

 private:
  fs::path FFolder;
};

void ReportClicks(benchmark::State& state, const char* folder, const char* projectFile,
                  const std::vector<QString>& first, const std::vector<QString>& second) {
  TBenchProject project(folder, projectFile);
  QAction* entries[] = {project.Entry(first), project.Entry(second)};
  if (!project.Opened || entries[0] == nullptr || entries[1] == nullptr) {
    state.SkipWithError("the project or its report entries are missing");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    entries[i++ % 2]->trigger();
    project.Frame();
  }
}

void StepChanges(benchmark::State& state, const char* folder, const char* projectFile) {
  TBenchProject project(folder, projectFile);
  if (!project.Opened) {
    state.SkipWithError("the project did not open");
    return;
  }
  gui::TStepsToolBar& steps = *project.Window->StepsToolBar();
  if (!steps.Box().StepMode()) steps.Box().SwitchMode(true);
  const int count = static_cast<int>(steps.Box().Items().size());
  if (count < 2) {
    state.SkipWithError("fewer than two steps");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    steps.Box().Choose(i++ % 2 == 0 ? count - 2 : count - 1);
    project.Frame();
  }
}

void BM_ReportClick2D(benchmark::State& state) {
  ReportClicks(state, "footing2d", "footing2d.v2dx", {"Deformations", "Total displacements", "|u|"},
               {"Deformations", "Total displacements", "uy"});
}
void BM_StepChange2D(benchmark::State& state) { StepChanges(state, "footing2d", "footing2d.v2dx"); }
void BM_ReportClick3D(benchmark::State& state) {
  ReportClicks(state, "footing3d", "footing3d.v3d", {"Deformations", "Total displacements", "|u|"},
               {"Deformations", "Total displacements", "uz"});
}
void BM_StepChange3D(benchmark::State& state) { StepChanges(state, "footing3d", "footing3d.v3d"); }

BENCHMARK(BM_ReportClick2D)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StepChange2D)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReportClick3D)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StepChange3D)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace vrk::app
