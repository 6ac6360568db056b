// BM_ProgramPath3D/N: what a user of a large 3D project waits for, on the
// program's own path: the main window (off screen) opens a generated
// calculated project (bench/generate_3d_project.py, N x N x (N + N / 4)
// boxes of six 10-node tetrahedra: 32 -> 245,760 tetrahedra, 41 -> 514,386,
// 51 -> 983,178, 65 -> 2,053,350; 88 -> 5,111,040 only with
// VRK_BENCH_LARGEST=1, its step files hold 2.9 GB each), and then, as a
// user does it:
//   open      the project handed over as by the input program, reported in
//             parts: the opened project (open_p) and its first model view
//             made by the view factory (open_v: a deformed mesh; of it, the
//             values it asks for, its PrepareResultData timed on its own at
//             the factory's lookup, open_vd: none left to read when the
//             opened project has read the displacements with its step);
//   plot_u    Deformations > Total displacements > |u| and the Shadings
//             button, reported in parts: the click (_c), the values the view
//             reads (_d, its PrepareResultData: none left to read after the
//             first view), the build (_b, PreparePlot) and the pixels of the
//             first frame (frame, 1920 x 1080, through the view's picture
//             renderer);
//   rebuild   the same plot built again with everything invalidated, best
//             of three;
//   step      the step box's previous-step button (SetStep, every view
//             re-initialised), then the view's values (_d), build (_b) and
//             frame (frame_s); with VRK_BENCH_STEP_CHANGES=<n> the next
//             step and back again, n changes in all (step2, step3, ...);
//   view2     Window > Duplicate model view, then Stresses > Principal
//             effective stresses > sigma'1 (report 245) in the new view:
//             values (plot_s_d), build (plot_s_b).
// Each stage prints its time, the resident memory after it and the peak
// during it (VmHWM, reset at the stage's start). Beside them, in the same
// run and process: read() into fresh memory of exactly the files a stage
// reads (the lists below were found with strace -e openat,read on this
// benchmark) and of the blocks the views' values come from, and VTK 9's
// surface filter plus banded contour filter of the same |u| values at the
// view's legend levels on one thread. The ratios follow.
//
// The page cache is warmed first (every file of the project read once).
// Run each size in a process of its own, so that its peak is its own:
//   app_bench --benchmark_filter=BM_ProgramPath3D/41
// on the cores wanted (taskset -c 2,3 for two). VRK_BENCH_PROJECT=<file>
// runs the stages on an existing project instead (the argument is then
// only a label); VRK_BENCH_PROJECTS=<folder> keeps the generated projects
// there for later runs (otherwise they go with the run). To profile one
// stage (or a comma list of stages): perf record --control=fifo:CTL,ACK -D -1 with VRK_BENCH_PROFILE=<stage>
// and VRK_BENCH_PROFILE_CTL=CTL, VRK_BENCH_PROFILE_ACK=ACK.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QToolButton>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bench/bench_main_window.h"
#include "app/bench/generated_project_3d.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/steps_tool_bar.h"
#include "app/output_project_manager.h"
#include "plot/plot_types.h"
#include "plot/renderer.h"
#include "reports/report_information.h"
#include "results/datamodel/data_model.h"
#include "runtime/processor_info.h"
#include "views/view_factory.h"
#include "visualization/bench/vtk_surface_bands.h"
#include "visualization/display_manager.h"
#include "visualization/gui/view_output.h"
#include "visualization/model_3d_data_results.h"
#include "visualization/print_record.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::app::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The processor time of the whole process so far, user and system, on all
// its threads (waiting threads that spin count too).
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long StatusKB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, length, key) == 0) return std::atol(line.c_str() + length);
  return -1;
}

// ---- the reference reads ----

// read() of a whole file, or of [offset, offset + size), into memory the
// process has not touched before, as a reader that keeps the values must.
// The memory is mapped from the system for each read and given back after
// it: from the heap, a block under the C library's mapping threshold (which
// the program raises to 32 MB to keep its freed arrays) would come out of
// memory the stages before had freed, already in place, and the reference
// would then depend on what they left behind.
std::int64_t ReadFresh(const fs::path& file, std::int64_t offset = 0, std::int64_t size = -1) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (size < 0) {
    struct stat info {};
    ::fstat(fd, &info);
    size = info.st_size - offset;
  }
  const std::size_t mapped = static_cast<std::size_t>(std::max<std::int64_t>(size, 1));
  void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    ::close(fd);
    return -1;
  }
  char* const target = static_cast<char*>(memory);
  std::int64_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, target + done,
                                static_cast<std::size_t>(std::min<std::int64_t>(size - done, 1 << 30)), offset + done);
    if (got <= 0) break;
    done += got;
  }
  ::close(fd);
  benchmark::DoNotOptimize(target);
  ::munmap(memory, mapped);
  return done == size ? done : -1;
}

struct TByteRange {
  fs::path File;
  std::int64_t Offset = 0;
  std::int64_t Size = -1;  // -1: to the end of the file
};

// The best of three reads of every range, each into fresh memory; negative
// when one cannot be read.
double BestReadSeconds(const std::vector<TByteRange>& ranges, std::int64_t* bytes = nullptr) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    const Clock::time_point start = Clock::now();
    std::int64_t total = 0;
    for (const TByteRange& range : ranges) {
      const std::int64_t got = ReadFresh(range.File, range.Offset, range.Size);
      if (got < 0) return -1;
      total += got;
    }
    best = std::min(best, Since(start));
    if (bytes != nullptr) *bytes = total;
  }
  return best;
}

// The blocks of a block file by name: where each block's values lie (a
// block is "$$", its name of 7 characters, a type character, two bytes,
// the byte count, then the values; the file starts with a header of 80
// bytes).
std::map<std::string, TByteRange> BlocksOf(const fs::path& file) {
  std::map<std::string, TByteRange> blocks;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return blocks;
  struct stat info {};
  ::fstat(fd, &info);
  std::int64_t at = 80;
  char header[16];
  while (at + 16 <= info.st_size && ::pread(fd, header, 16, at) == 16 && header[0] == '$' && header[1] == '$') {
    std::int32_t size = 0;
    std::memcpy(&size, header + 12, sizeof size);
    std::string name(header + 2, 7);
    name.erase(name.find_last_not_of(' ') + 1);
    blocks[name] = {file, at + 16, size};
    at += 16 + size;
  }
  ::close(fd);
  return blocks;
}

// The value blocks of "names" in the step file; a missing name is skipped
// (and so not counted).
std::vector<TByteRange> StepBlocks(const fs::path& stepFile, const std::vector<std::string>& names) {
  const std::map<std::string, TByteRange> blocks = BlocksOf(stepFile);
  std::vector<TByteRange> ranges;
  for (const std::string& name : names)
    if (auto found = blocks.find(name); found != blocks.end()) ranges.push_back(found->second);
  return ranges;
}

fs::path StepFile(const fs::path& data, int step) {
  char name[16];
  std::snprintf(name, sizeof name, "data.%03d", step);
  return data / name;
}
fs::path PhaseFile(const fs::path& data, const char* pattern, int phase) {
  char name[24];
  std::snprintf(name, sizeof name, pattern, phase);
  return data / name;
}

// What opening reads besides the project file: the project's input, mesh
// and plot-settings files, the phase's material, load, water, entity and
// step-list files and the shown step's file. (Of the other saved steps'
// files only their first blocks' headers are read, a few hundred bytes,
// left out here.)
std::vector<TByteRange> OpenFiles(const fs::path& projectFile, const fs::path& data, int step, int phase) {
  return {{projectFile},
          {data / "data.opi"},
          {data / "data.zin"},
          {data / "data.zms"},
          {PhaseFile(data, "data.calc.s%02d", phase)},
          {PhaseFile(data, "data.m%02d", phase)},
          {PhaseFile(data, "data.w%02d", phase)},
          {PhaseFile(data, "data.l%02d", phase)},
          {PhaseFile(data, "data.e%02d", phase)},
          {StepFile(data, step)}};
}

// What a step change within a phase reads: the step's file and again the
// phase's step-list, water, load and entity files (and the headers of the
// other steps' files, left out as above).
std::vector<TByteRange> StepChangeFiles(const fs::path& data, int step, int phase) {
  return {{StepFile(data, step)},
          {PhaseFile(data, "data.calc.s%02d", phase)},
          {PhaseFile(data, "data.w%02d", phase)},
          {PhaseFile(data, "data.l%02d", phase)},
          {PhaseFile(data, "data.e%02d", phase)}};
}

// The step-file blocks the total displacements and the effective stresses
// are read from.
const std::vector<std::string> kDisplacementBlocks = {"UTOT___"};
const std::vector<std::string> kStressBlocks = {"SIG_XX0", "SIG_YY0", "SIG_ZZ0", "SIG_XY0", "SIG_YZ0", "SIG_ZX0"};

void WarmPageCache(const fs::path& projectFile, const fs::path& data) {
  std::vector<TByteRange> all{{projectFile}};
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file()) all.push_back({entry.path()});
  for (const TByteRange& range : all) ReadFresh(range.File);
}

// ---- the stages ----

struct TStage {
  std::string Name;
  double Seconds = 0;
  double RssMB = 0;
  double PeakMB = 0;
};

// Under "perf record --control=fifo:CTL,ACK -D -1", VRK_BENCH_PROFILE=<stage>
// profiles that stage alone, VRK_BENCH_PROFILE=<stage>,<stage>,... those
// stages (VRK_BENCH_PROFILE_CTL and _ACK name the fifos).
void ProfileStage(const std::string& stage, bool on) {
  const char* wanted = std::getenv("VRK_BENCH_PROFILE");
  if (wanted == nullptr || ("," + std::string(wanted) + ",").find("," + stage + ",") == std::string::npos) return;
  std::ofstream(std::getenv("VRK_BENCH_PROFILE_CTL")) << (on ? "enable" : "disable") << std::endl;
  std::ifstream acknowledged(std::getenv("VRK_BENCH_PROFILE_ACK"));
  std::string line;
  std::getline(acknowledged, line);
}

class TStages {
 public:
  // Runs "body" as the stage "name": its time, the resident memory after it
  // and the peak during it, and "note" (when given) after it.
  double Run(const std::string& name, const std::function<void()>& body,
             const std::function<std::string()>& note = {}) {
    std::ofstream("/proc/self/clear_refs") << "5";
    ProfileStage(name, true);
    const Clock::time_point start = Clock::now();
    body();
    const double seconds = Since(start);
    ProfileStage(name, false);
    TStage stage{name, seconds, StatusKB("VmRSS:") / 1024.0, StatusKB("VmHWM:") / 1024.0};
    std::printf("STAGE %-9s %8.3f s  rss %8.1f MB  peak %8.1f MB  %s\n", name.c_str(), stage.Seconds, stage.RssMB,
                stage.PeakMB, note ? note().c_str() : "");
    std::fflush(stdout);
    FStages.push_back(stage);
    return stage.Seconds;
  }
  double Seconds(const std::string& name) const {
    for (const TStage& stage : FStages)
      if (stage.Name == name) return stage.Seconds;
    return 0;
  }
  double HighestPeakMB() const {
    double peak = 0;
    for (const TStage& stage : FStages) peak = std::max(peak, stage.PeakMB);
    return peak;
  }

 private:
  std::vector<TStage> FStages;
};

// The report entry of the menu bar whose path ends with "tail" (captions
// joined by " > ", without accelerators); null when there is none.
QAction* EntryEndingWith(QMenuBar& bar, const QString& tail) {
  std::function<QAction*(QMenu&, const QString&)> walk = [&](QMenu& menu, const QString& path) -> QAction* {
    for (QAction* action : menu.actions()) {
      if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
      const QString caption = path + " > " + QString(action->text()).remove('&');
      if (action->menu() != nullptr) {
        if (QAction* found = walk(*action->menu(), caption)) return found;
      } else if (caption.endsWith(tail)) {
        return action;
      }
    }
    return nullptr;
  };
  for (QAction* top : bar.actions())
    if (top->isVisible() && top->menu() != nullptr)
      if (QAction* found = walk(*top->menu(), QString(top->text()).remove('&'))) return found;
  return nullptr;
}

int ShownReport(const visualization::TVisualizationData& view) {
  const reports::TReportInformation* report = view.DisplayManager().DisplayType();
  return report != nullptr ? report->ID() : -1;
}

std::string Describe(const visualization::TVisualizationData& view) {
  const visualization::TDisplayManager& display = view.DisplayManager();
  const auto* builder = dynamic_cast<const visualization::TVisualizationModel3D*>(view.Visualization());
  const plot::TPlotRecTris* shading = builder != nullptr ? builder->ContourShadingPlotRecTris() : nullptr;
  char text[200];
  std::snprintf(text, sizeof text, "report %d, plot type %d, %d shading triangles, legend %.6g .. %.6g",
                ShownReport(view), static_cast<int>(display.PlotType()), shading != nullptr ? shading->Count() : -1,
                display.LegendData().MinValue(), display.LegendData().MaxValue());
  return text;
}

// VTK's surface and bands of the |u| values of the shown step at the
// legend's levels of "view".
std::optional<visualization::bench::TVtkBandsRun> VtkBands(results::TDataModel& data,
                                                           const visualization::TVisualizationData& view,
                                                           std::string& problem) {
  const model::TNodeList& nodes = data.Nodes();
  for (int i = 0; i < nodes.Count(); ++i)
    if (nodes[i].ID() != i + 1) {
      problem = "the model's nodes are not numbered in order";
      return std::nullopt;
    }
  visualization::TModel3DResults results(data);
  std::vector<std::array<double, 3>> coordinates;
  std::vector<double> values;
  coordinates.reserve(static_cast<std::size_t>(nodes.Count()));
  values.reserve(static_cast<std::size_t>(nodes.Count()));
  for (const model::TNode& node : nodes) {
    coordinates.push_back({node.Coord().X, node.Coord().Y, node.Coord().Z});
    values.push_back(results.GetNodeContourTypeData(model::ctUtot, node));
  }
  std::vector<std::array<double, 10>> elements;
  elements.reserve(static_cast<std::size_t>(data.SoilElementList().Count()));
  for (const model::TSoilElem* element : data.SoilElementList()) {
    if (element->Nodes().size() != 10) {
      problem = "an element is not a 10-node tetrahedron";
      return std::nullopt;
    }
    std::array<double, 10>& ids = elements.emplace_back();
    for (std::size_t k = 0; k < 10; ++k) ids[k] = element->Nodes()[k]->ID() - 1;
  }
  const visualization::TDisplayManager& display = view.DisplayManager();
  const int intervals = display.LegendData().NumberIntervals();
  std::vector<double> levels;
  for (int k = 0; k <= intervals; ++k)
    levels.push_back(display.MinDisplayedValue() +
                     (display.MaxDisplayedValue() - display.MinDisplayedValue()) * k / intervals);
  auto run = visualization::bench::RunVtkBands(coordinates, elements, values, levels, 3);
  if (!run) problem = "the VTK run failed";
  return run;
}

void BM_ProgramPath3D(benchmark::State& state) {
  runtime::MeasureProcessorCounts();
  const int boxes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TGeneratedProject3D project(boxes);
    if (!project.Problem().empty()) {
      state.SkipWithError(project.Problem().c_str());
      return;
    }
    const fs::path data = project.DataFolder();
    WarmPageCache(project.ProjectFile(), data);
    TBenchMainWindow window(files::pt3D, project.ProjectFile());
    TStages stages;
    std::string problem;

    Clock::time_point openStart;
    double openCpu = 0;
    stages.Run("open", [&] {
      openStart = Clock::now();
      ViewValuesSeconds() = -1;
      ViewValuesArmed() = true;
      openCpu = ProcessCpuSeconds();
      window.Open();
      openCpu = ProcessCpuSeconds() - openCpu;
      ViewValuesArmed() = false;
    });
    // The opened project up to the moment it hands its first model view to
    // the view factory, and that view.
    const double openProject = std::chrono::duration<double>(LastViewLookup() - openStart).count();
    const double openView = stages.Seconds("open") - openProject;
    const double openViewValues = ViewValuesSeconds();
    std::printf(
        "STAGE %-9s %8.3f s  the opened project\nSTAGE %-9s %8.3f s  its first model view\nSTAGE %-9s %8.3f s  "
        "the values it asks for\n",
        "open_p", openProject, "open_v", openView, "open_vd", openViewValues);
    std::printf("STAGE %-9s %8.3f s  processor time of the open, all threads\n", "open_cpu", openCpu);
    TOutputProjectManager* opened = window.Opened ? window.Window->GetActiveProject() : nullptr;
    if (opened == nullptr || window.ActiveForm() == nullptr) {
      state.SkipWithError("the project did not open in a view");
      return;
    }
    const int firstStep = opened->GetStep();
    const int phase = opened->GetPhase();
    results::TDataModel& model = opened->Data();
    const int elements = model.SoilElementList().Count();
    std::printf("project: %d tetrahedra, %d nodes, phase %d step %d; %d tasks\n", elements, model.Nodes().Count(),
                phase, firstStep, runtime::LogicalProcessorCount());

    // |u| as shadings: the menu entry and the plot type button.
    QAction* displacements = EntryEndingWith(*window.Window->menuBar(), "Total displacements > |u|");
    QToolButton* shadings = window.Window->PlotTypeToolBar()->Button(plot::ptShadings);
    if (displacements == nullptr || shadings == nullptr) {
      state.SkipWithError("no |u| entry or Shadings button");
      return;
    }
    visualization::TVisualizationData* view = nullptr;
    stages.Run("plot_u_c", [&] {
      displacements->trigger();
      QApplication::processEvents();
      if (!shadings->isChecked()) shadings->click();
      QApplication::processEvents();
      view = &window.ActiveData();
    });
    stages.Run("plot_u_d", [&] { view->Visualization()->PrepareResultData(); });
    stages.Run(
        "plot_u_b", [&] { view->Visualization()->PreparePlot(); }, [&] { return Describe(*view); });
    if (ShownReport(*view) != views::kReportTotalDisplacements ||
        view->DisplayManager().PlotType() != plot::ptShadings) {
      state.SkipWithError(("the view does not show |u| as shadings: " + Describe(*view)).c_str());
      return;
    }
    const visualization::TPrintRecord record;
    QImage picture;
    stages.Run("frame", [&] { picture = visualization::gui::PlotToGraphic(*view, record, 1920, 1080); });
    double rebuild = 1e300;
    for (int run = 0; run < 3; ++run)
      rebuild = std::min(rebuild, stages.Run("rebuild", [&] {
        view->Visualization()->Invalidate(plot::VisChange(plot::vcmAllChanged));
        view->Visualization()->PreparePlot();
      }));
    const auto vtk = VtkBands(model, *view, problem);

    // The step box's previous-step button (the box switched to steps
    // first): every view re-initialised.
    gui::TStepsToolBar& steps = *window.Window->StepsToolBar();
    if (!steps.Box().StepMode()) steps.Box().SwitchMode(true);
    QAction* previous = steps.PreviousAction();
    stages.Run("step", [&] {
      previous->trigger();
      QApplication::processEvents();
    });
    if (opened->GetStep() != firstStep - 1) {
      state.SkipWithError("the step box did not go to the step before");
      return;
    }
    view = &window.ActiveData();
    stages.Run("step_d", [&] { view->Visualization()->PrepareResultData(); });
    stages.Run(
        "step_b", [&] { view->Visualization()->PreparePlot(); }, [&] { return Describe(*view); });
    stages.Run("frame_s", [&] { picture = visualization::gui::PlotToGraphic(*view, record, 1920, 1080); });
    // VRK_BENCH_STEP_CHANGES=<n> goes on to the next step and back again,
    // n changes in all, each with its values and build: what a step change
    // leaves behind shows in the resident memory after each.
    const char* changes = std::getenv("VRK_BENCH_STEP_CHANGES");
    const int stepChanges = changes != nullptr ? std::max(1, std::atoi(changes)) : 1;
    for (int change = 2; change <= stepChanges; ++change) {
      const std::string name = "step" + std::to_string(change);
      QAction* action = change % 2 == 0 ? steps.NextAction() : previous;
      stages.Run(name, [&] {
        action->trigger();
        QApplication::processEvents();
      });
      if (opened->GetStep() != (change % 2 == 0 ? firstStep : firstStep - 1)) {
        state.SkipWithError("the step box did not go to the step wanted");
        return;
      }
      view = &window.ActiveData();
      stages.Run(name + "_d", [&] { view->Visualization()->PrepareResultData(); });
      stages.Run(name + "_b", [&] { view->Visualization()->PreparePlot(); });
    }

    // A second view, of sigma'1.
    stages.Run("view2", [&] {
      window.Window->Menus().DuplicateModelView->trigger();
      QApplication::processEvents();
    });
    QAction* sigma1 = EntryEndingWith(*window.Window->menuBar(), "Principal effective stresses > σ'1");
    if (sigma1 == nullptr || &window.ActiveData() == view) {
      state.SkipWithError("no second view or no sigma'1 entry");
      return;
    }
    stages.Run("plot_s_c", [&] {
      sigma1->trigger();
      QApplication::processEvents();
      view = &window.ActiveData();
    });
    stages.Run("plot_s_d", [&] { view->Visualization()->PrepareResultData(); });
    stages.Run(
        "plot_s_b", [&] { view->Visualization()->PreparePlot(); }, [&] { return Describe(*view); });
    if (ShownReport(*view) != 245) {
      state.SkipWithError(("the second view does not show sigma'1: " + Describe(*view)).c_str());
      return;
    }

    // The references, after the program's stages (their memory is not
    // counted in the stages' peaks).
    std::int64_t openBytes = 0, stepBytes = 0, uBytes = 0, sBytes = 0;
    const double readOpen = BestReadSeconds(OpenFiles(project.ProjectFile(), data, firstStep, phase), &openBytes);
    const double readStep = BestReadSeconds(StepChangeFiles(data, firstStep - 1, phase), &stepBytes);
    const double readU = BestReadSeconds(StepBlocks(StepFile(data, firstStep), kDisplacementBlocks), &uBytes);
    const double readS = BestReadSeconds(StepBlocks(StepFile(data, firstStep - 1), kStressBlocks), &sBytes);
    if (readOpen < 0 || readStep < 0 || readU < 0 || readS < 0 || uBytes == 0 || sBytes == 0) {
      state.SkipWithError("a reference read failed");
      return;
    }
    if (!vtk) {
      state.SkipWithError(problem.c_str());
      return;
    }

    const double open = stages.Seconds("open");
    // The |u| values: those the first view (a deformed mesh) asked for, or
    // the whole view where they could not be told apart, and those of the
    // |u| entry.
    const double uValues =
        (openViewValues >= 0 ? openViewValues : openView) + stages.Seconds("plot_u_c") + stages.Seconds("plot_u_d");
    const double uBuild = stages.Seconds("plot_u_b");
    const double step = stages.Seconds("step") + stages.Seconds("step_d") + stages.Seconds("step_b");
    const double sValues = stages.Seconds("plot_s_c") + stages.Seconds("plot_s_d");
    const double peakMB = stages.HighestPeakMB();
    const double millions = elements / 1e6;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf(
        "references: read() of the open's files %.3f s (%.1f MB), of the step change's %.3f s (%.1f MB), "
        "of the |u| blocks %.3f s (%.1f MB), of the sigma' blocks %.3f s (%.1f MB); VTK (one thread) %.3f s, "
        "%.0f band cells over %.4f m2\n",
        readOpen, openBytes / 1e6, readStep, stepBytes / 1e6, readU, uBytes / 1e6, readS, sBytes / 1e6, vtk->Seconds,
        vtk->Cells, vtk->Area);
    std::printf(
        "ratios: open / read %.2f; |u| values / read of their blocks %.2f; VTK / |u| build %.2f; (|u| values "
        "+ build) / VTK %.2f; step change / read %.2f; sigma'1 values / read of their blocks %.2f; peak %.0f MB "
        "= %.2f GiB per million tetrahedra; load average %.2f %.2f %.2f\n",
        open / readOpen, uValues / readU, vtk->Seconds / uBuild, (uValues + uBuild) / vtk->Seconds, step / readStep,
        sValues / readS, peakMB, peakMB / 1024.0 / millions, load[0], load[1], load[2]);
    std::fflush(stdout);

    state.counters["tetrahedra"] = elements;
    state.counters["tasks"] = runtime::LogicalProcessorCount();
    state.counters["open_s"] = open;
    state.counters["open_project_s"] = openProject;
    state.counters["first_view_s"] = openView;
    state.counters["open_cpu_s"] = openCpu;
    state.counters["u_values_s"] = uValues;
    state.counters["u_build_s"] = uBuild;
    state.counters["frame_s"] = stages.Seconds("frame");
    state.counters["rebuild_s"] = rebuild;
    state.counters["step_s"] = step;
    state.counters["s1_values_s"] = sValues;
    state.counters["s1_build_s"] = stages.Seconds("plot_s_b");
    state.counters["vtk_s"] = vtk->Seconds;
    state.counters["open_per_read"] = open / readOpen;
    state.counters["u_values_per_read"] = uValues / readU;
    state.counters["vtk_per_u_build"] = vtk->Seconds / uBuild;
    state.counters["u_total_per_vtk"] = (uValues + uBuild) / vtk->Seconds;
    state.counters["step_per_read"] = step / readStep;
    state.counters["s1_values_per_read"] = sValues / readS;
    state.counters["peak_GiB_per_M"] = peakMB / 1024.0 / millions;
  }
}

void ProjectSizes(benchmark::internal::Benchmark* benchmark) {
  for (const int boxes : {32, 41, 51, 65}) benchmark->Arg(boxes);
  if (const char* largest = std::getenv("VRK_BENCH_LARGEST"); largest != nullptr && *largest == '1') benchmark->Arg(88);
}
BENCHMARK(BM_ProgramPath3D)->Apply(ProjectSizes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vrk::app::bench
