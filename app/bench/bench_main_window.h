#pragma once
// The program's main window for the benchmarks, off screen, with a project
// opened as the input program hands one over (no start page): the same
// window, menus, step box and views a user drives, with the files the
// program writes for the user (working files, the OpenGL driver's cache,
// settings) kept in a folder of the run.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bench/file_reads.h"
#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/output_project_manager.h"
#include "app/project_manager_list.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "reports/report_information.h"
#include "runtime/user_registry.h"
#include "views/gui/frm_visualization.h"
#include "views/output_view_list.h"
#include "views/view_factory.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_sources.h"

namespace vrk::app::bench {

namespace fs = std::filesystem;

// The folder of this run for what the program writes for its user; removed
// when the process ends.
inline const fs::path& RunFolder() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("vrk_app_bench_" + std::to_string(::getpid()));
    fs::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("vrk_app_bench_" + std::to_string(::getpid())), ignored);
    });
    return made;
  }();
  return folder;
}

// The application lives until the process ends (the projects close before
// it).
inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "app_bench";
  static char* argv[] = {name, nullptr};
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_CACHE_HOME", (RunFolder() / "cache").c_str(), 1);
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// While armed (at zero or more), the seconds of the result values the next
// view asks for of its project (its PrepareResultData, as its build would
// ask for them) are taken at its lookup, on their own, and the view then
// finds them read; -1 while unarmed or when the view's values could not be
// told apart (a view of calculation parameters).
inline double& ViewValuesSeconds() {
  static double seconds = -1;
  return seconds;
}

inline bool& ViewValuesArmed() {
  static bool armed = false;
  return armed;
}

// The marks of the file reads before and after those values were read.
inline std::pair<std::size_t, std::size_t>& ViewValuesReadMarks() {
  static std::pair<std::size_t, std::size_t> marks{0, 0};
  return marks;
}

inline void WatchViewLookups() {
  static const bool registered = [] {
    views::TViewFactory::RegisterViewCreator(
        [](const visualization::TVisualizationDataBase& data) {
          const auto* view = dynamic_cast<const visualization::TVisualizationData*>(&data);
          if (!ViewValuesArmed() || view == nullptr || data.ProjectManager() == nullptr) return false;
          ViewValuesArmed() = false;
          const reports::TReportInformation* report = view->DisplayManager().DisplayType();
          if (report == nullptr || report->GetMainContourType() == model::ctCalcParameter) return false;
          const model::TContourTypeArray contourTypes = report->GetContourTypes();
          ViewValuesReadMarks().first = FileReadMark();
          const auto start = std::chrono::steady_clock::now();
          data.ProjectManager()->PrepareResultData(contourTypes);
          ViewValuesSeconds() = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          ViewValuesReadMarks().second = FileReadMark();
          return false;
        },
        nullptr, false);
    return true;
  }();
  (void)registered;
}

// A moment of an opening: when it came, the mark of the file reads
// (file_reads.h), and the processor time of the process's threads and its
// page faults so far.
struct TOpenMoment {
  std::chrono::steady_clock::time_point At;
  std::size_t ReadMark = 0;
  double UserSeconds = 0;
  double SystemSeconds = 0;
  long PageFaults = 0;
  bool Seen = false;

  static TOpenMoment Now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return {std::chrono::steady_clock::now(),  FileReadMark(),
            seconds(usage.ru_utime),           seconds(usage.ru_stime),
            usage.ru_minflt + usage.ru_majflt, true};
  }
};

// The moments that divide an opening: its start; the status check done
// (the project file found and its state checked, as the open roads do);
// the opened project in the window's project list (made and read: the
// calls TOutputProjectManager's constructor and InitializeProject, as the
// window makes them); its first model view in the project's view list; the
// end, the window's events handled.
struct TOpenMoments {
  TOpenMoment Start, Checked, ProjectJoined, ViewAdded, End;
};

// A main window with "projectFile" opened in it (the product follows from
// "product"); Opened tells whether it opened.
class TBenchMainWindow {
 public:
  TBenchMainWindow(files::TProductType product, const std::string& projectFile) {
    Application();
    runtime::TUserRegistry::SetDefaultFile(RunFolder() / "registry.json");
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    WatchViewLookups();
    gui_testing::PrepareTestProgram(product);
    materials::CreateOutputMaterialClient(true, false)->SetThermal(true);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(1920, 1080);
    Window->ScriptingServerActive = [] { return true; };
    FProjectFile = projectFile;
  }
  ~TBenchMainWindow() {
    Window.reset();
    materials::FreeMaterialClient();
  }
  TBenchMainWindow(const TBenchMainWindow&) = delete;
  TBenchMainWindow& operator=(const TBenchMainWindow&) = delete;

  // Opens the project through the open roads' status check, as a file
  // handed over by the input program, and lets the window settle; Moments
  // then divides the opening. The moments in between are taken where the
  // window's own lists tell of the project and of its first view: the
  // project list's handler, which the program leaves unset, and the view
  // list's, which the window sets before it reads the project and which is
  // passed on unchanged and given back after the opening.
  bool Open() {
    Moments = {};
    Moments.Start = TOpenMoment::Now();
    std::string path = FProjectFile;
    int step = -1;
    int callType = 6;
    const bool standing = files::TProjectDir::CanGetProjectFile(path, step, callType) &&
                          Window->CheckProjectBeforeOpen(path, step, callType);
    Moments.Checked = TOpenMoment::Now();
    // Whatever way the opening ends, the lists get their handlers back.
    struct TRestore {
      TQovOutMainForm& Window;
      views::TOutputViewList* ViewList = nullptr;
      views::TViewNotifyEvent ViewListUpdate;
      ~TRestore() {
        Window.ProjectList().SetOnUpdate(nullptr);
        if (ViewList != nullptr) ViewList->OnUpdate = std::move(ViewListUpdate);
      }
    } restore{*Window, nullptr, {}};
    Window->ProjectList().SetOnUpdate([this, &restore](TProjectManagerList& list) {
      if (Moments.ProjectJoined.Seen || list.Count() == 0) return;
      Moments.ProjectJoined = TOpenMoment::Now();
      auto* project = dynamic_cast<TOutputProjectManager*>(list.Items(list.Count() - 1));
      views::TOutputViewList* views = project != nullptr ? project->ViewList().ViewList() : nullptr;
      if (views == nullptr || restore.ViewList != nullptr) return;
      restore.ViewList = views;
      restore.ViewListUpdate = views->OnUpdate;
      views->OnUpdate = [this, &restore](const void* sender) {
        if (!Moments.ViewAdded.Seen) Moments.ViewAdded = TOpenMoment::Now();
        if (restore.ViewListUpdate) restore.ViewListUpdate(sender);
      };
    });
    Opened = standing && Window->OpenSelectedProject(path, step, callType);
    QApplication::processEvents();
    Moments.End = TOpenMoment::Now();
    return Opened;
  }

  // The visible entry at the end of a menu path ("Deformations", "Total
  // displacements", "|u|") of the main window's menu bar; null when there
  // is none.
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

  views::gui::TFrmVisualization* ActiveForm() const { return Window->ActivePlotForm(); }
  visualization::TVisualizationData& ActiveData() const {
    return dynamic_cast<visualization::TVisualizationData&>(*ActiveForm()->VisualizationData());
  }

  std::unique_ptr<TQovOutMainForm> Window;
  bool Opened = false;
  TOpenMoments Moments;

 private:
  std::string FProjectFile;
};

}  // namespace vrk::app::bench
