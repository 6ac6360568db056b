// BM_ProgramPath3D/N: what a user of a large 3D project waits for, on the
// program's own path: the main window (off screen) opens a generated
// calculated project (bench/generate_3d_project.py, N x N x (N + N / 4)
// boxes of six 10-node tetrahedra: 32 -> 245,760 tetrahedra, 41 -> 514,386,
// 51 -> 983,178, 65 -> 2,053,350; 88 -> 5,111,040 only with
// VRK_BENCH_LARGEST=1, its step files hold 2.9 GB each), and then, as a
// user does it:
//   open      the project handed over as by the input program, reported in
//             parts: the status check (open_c: the project file found and
//             its state checked); the opened project (open_p: the window's
//             TOutputProjectManager and its InitializeProject, the calls
//             ../shared/perf times as its open, with the graphics driver's
//             probe the window begins beside them); its first model view
//             (open_v: a deformed mesh; of it, the values it asks for, its
//             PrepareResultData timed on its own at the view factory's
//             lookup, open_vd: none left to read when the opened project has
//             read the displacements with its step); and the rest (open_w:
//             the stored views, the recent files, the window shown and its
//             events); each with the processor time of all threads, user and
//             system, and the page faults meanwhile;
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
//   view2     the first sigma'1 view after a step change: Window >
//             Duplicate model view, then Stresses > Principal effective
//             stresses > sigma'1 (report 245) in the new view: the click
//             (plot_s_c), values (plot_s_d), build (plot_s_b);
//   step_s    a step change with the |u| view and the sigma'1 view open:
//             the step box's button to the other step, then both views'
//             values (step_s_d) and builds (step_s_b).
// Each stage prints its time, the resident memory after it, the peak
// during it (VmHWM, reset at the stage's start) and the bytes it read of
// the project's files, as the system calls of the process saw them
// (file_reads.h), beside the process's read bytes as the kernel counts
// them. The references follow, in the same run and process: for each
// stage, for each part of the open and for what a user waits for in all
// (the open, and of it the opened project and what the main window adds;
// the |u| values, the step change, the first sigma'1 view, the step change
// with it open) read() into fresh memory, on one thread, of exactly the
// bytes it read, each byte once; and VTK 9's surface filter plus banded
// contour filter of the same |u| values at the view's legend levels on one
// thread.
// The ratios follow.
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
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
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
#include <thread>
#include <vector>

#include "app/bench/bench_main_window.h"
#include "app/bench/file_reads.h"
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

long StatusKB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, length, key) == 0) return std::atol(line.c_str() + length);
  return -1;
}

// ---- the reference reads ----

// read() of every range of "ranges" (whole files where the size is -1)
// into memory the process has not touched before, as a reader that keeps
// the values must: on one thread one range after the other, on more in
// pieces of a megabyte that the threads claim in turn. The bytes read, -1
// when one cannot be read. The memory is mapped from the system for the
// read and given back after it: from the heap, a block under the C
// library's mapping threshold (which the program raises to 32 MB to keep
// its freed arrays) would come out of memory the stages before had freed,
// already in place, and the reference would then depend on what they left
// behind.
std::int64_t ReadFresh(const std::vector<TFileRead>& ranges, int threads = 1) {
  struct TPiece {
    int Fd;
    std::int64_t Offset, Size, Target;
  };
  constexpr std::int64_t kPiece = 1 << 20;
  std::map<std::string, int> open;
  const auto closeAll = [&] {
    for (const auto& [file, fd] : open)
      if (fd >= 0) ::close(fd);
  };
  std::vector<TPiece> pieces;
  std::int64_t total = 0;
  for (const TFileRead& range : ranges) {
    auto [at, made] = open.try_emplace(range.File, -1);
    if (made) at->second = ::open(range.File.c_str(), O_RDONLY | O_CLOEXEC);
    const int fd = at->second;
    if (fd < 0) {
      closeAll();
      return -1;
    }
    std::int64_t size = range.Size;
    if (size < 0) {
      struct stat info {};
      ::fstat(fd, &info);
      size = info.st_size - range.Offset;
    }
    const std::int64_t step = threads > 1 ? kPiece : std::max<std::int64_t>(size, 1);
    for (std::int64_t done = 0; done < size; done += step)
      pieces.push_back({fd, range.Offset + done, std::min(step, size - done), total + done});
    total += size;
  }
  const std::size_t mapped = static_cast<std::size_t>(std::max<std::int64_t>(total, 1));
  void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    closeAll();
    return -1;
  }
  char* const target = static_cast<char*>(memory);
  std::atomic<std::size_t> next{0};
  std::atomic<std::int64_t> read{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < pieces.size(); i = next++) {
      const TPiece& piece = pieces[i];
      std::int64_t got = 0;
      while (got < piece.Size) {
        const ssize_t part =
            ::pread(piece.Fd, target + piece.Target + got,
                    static_cast<std::size_t>(std::min<std::int64_t>(piece.Size - got, 1 << 30)), piece.Offset + got);
        if (part <= 0) break;
        got += part;
      }
      read += got;
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  closeAll();
  benchmark::DoNotOptimize(target);
  ::munmap(memory, mapped);
  return read == total ? total : -1;
}

// The best of three reads of "ranges" on "threads" threads; negative when
// one cannot be read.
double BestReadSeconds(const std::vector<TFileRead>& ranges, int threads = 1) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    const Clock::time_point start = Clock::now();
    if (ReadFresh(ranges, threads) < 0) return -1;
    best = std::min(best, Since(start));
  }
  return best;
}

void WarmPageCache(const fs::path& projectFile, const fs::path& data) {
  ReadFresh({{projectFile.string(), 0, -1}});
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file()) ReadFresh({{entry.path().string(), 0, -1}});
}

// ---- the stages ----

struct TStage {
  std::string Name;
  double Seconds = 0;
  double RssMB = 0;
  double PeakMB = 0;
  // What it read of the project's files, and what the process read in all
  // meanwhile as the kernel counts it.
  std::vector<TFileRead> Reads;
  std::int64_t ProcessBytes = 0;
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

double MB(std::int64_t bytes) { return static_cast<double>(bytes) / 1e6; }

class TStages {
 public:
  // Runs "body" as the stage "name": its time, the resident memory after it
  // and the peak during it, the bytes it read, and "note" (when given)
  // after it.
  double Run(const std::string& name, const std::function<void()>& body,
             const std::function<std::string()>& note = {}) {
    std::ofstream("/proc/self/clear_refs") << "5";
    ProfileStage(name, true);
    const std::int64_t processBefore = ProcessReadBytes();
    const std::size_t mark = FileReadMark();
    const Clock::time_point start = Clock::now();
    body();
    const double seconds = Since(start);
    TStage stage{name, seconds, 0, 0, FileReadsBetween(mark), ProcessReadBytes() - processBefore};
    ProfileStage(name, false);
    stage.RssMB = StatusKB("VmRSS:") / 1024.0;
    stage.PeakMB = StatusKB("VmHWM:") / 1024.0;
    std::printf("STAGE %-9s %8.3f s  rss %8.1f MB  peak %8.1f MB  read %9.2f MB in %5zu calls (process %9.2f MB)  %s\n",
                name.c_str(), stage.Seconds, stage.RssMB, stage.PeakMB, MB(BytesOf(stage.Reads)), stage.Reads.size(),
                MB(stage.ProcessBytes), note ? note().c_str() : "");
    std::fflush(stdout);
    FStages.push_back(std::move(stage));
    return seconds;
  }
  // A part of a stage timed by the stage's body itself (the open's parts):
  // printed, and kept for the sums below, with the reads between two marks.
  void Part(const std::string& name, double seconds, std::size_t fromMark, std::size_t toMark, const char* what,
            const std::string& cpu = {}) {
    TStage stage{name, seconds, 0, 0, FileReadsBetween(fromMark, toMark), 0};
    std::printf("STAGE %-9s %8.3f s  read %9.2f MB in %5zu calls  %s%s\n", name.c_str(), seconds,
                MB(BytesOf(stage.Reads)), stage.Reads.size(), cpu.c_str(), what);
    FParts.push_back(std::move(stage));
  }
  // The part between two moments of an opening, with the processor time of
  // all threads and the page faults meanwhile.
  void Part(const std::string& name, const TOpenMoment& from, const TOpenMoment& to, const char* what) {
    char cpu[96];
    std::snprintf(cpu, sizeof cpu, "cpu user %6.3f s system %6.3f s, %6ld faults  ", to.UserSeconds - from.UserSeconds,
                  to.SystemSeconds - from.SystemSeconds, to.PageFaults - from.PageFaults);
    Part(name, std::chrono::duration<double>(to.At - from.At).count(), from.ReadMark, to.ReadMark, what, cpu);
  }
  const TStage* Find(const std::string& name) const {
    for (const std::vector<TStage>* list : {&FStages, &FParts})
      for (const TStage& stage : *list)
        if (stage.Name == name) return &stage;
    return nullptr;
  }
  double Seconds(const std::string& name) const {
    const TStage* stage = Find(name);
    return stage != nullptr ? stage->Seconds : 0;
  }
  // The reads of the stages "names" together.
  std::vector<TFileRead> Reads(const std::vector<std::string>& names) const {
    std::vector<TFileRead> reads;
    for (const std::string& name : names)
      if (const TStage* stage = Find(name)) reads.insert(reads.end(), stage->Reads.begin(), stage->Reads.end());
    return reads;
  }
  double SumSeconds(const std::vector<std::string>& names) const {
    double seconds = 0;
    for (const std::string& name : names) seconds += Seconds(name);
    return seconds;
  }
  double HighestPeakMB() const {
    double peak = 0;
    for (const TStage& stage : FStages) peak = std::max(peak, stage.PeakMB);
    return peak;
  }
  const std::vector<TStage>& All() const { return FStages; }
  const std::vector<TStage>& Parts() const { return FParts; }

 private:
  std::vector<TStage> FStages;
  std::vector<TStage> FParts;
};

// What a user waits for, made of stages; its time against read() of the
// bytes its stages read.
struct TWait {
  std::string Name;
  std::string Counter;  // the benchmark counter's stem
  std::vector<std::string> Stages;
};

struct TWaitResult {
  double Seconds = 0;
  std::int64_t Bytes = 0;      // read by the stages, every read counted
  std::int64_t Distinct = 0;   // of those, each byte once
  double ReadSeconds = -1;     // read() of the distinct bytes on one thread
  double ReadAllSeconds = -1;  // and on as many threads as the program has
};

// The wait over read() of its bytes (on one thread and on all), or that
// it read nothing.
std::string Over(const TWaitResult& result) {
  if (result.Distinct == 0 || result.ReadSeconds <= 0 || result.ReadAllSeconds <= 0) return "(read nothing)";
  char text[48];
  std::snprintf(text, sizeof text, "%6.2fx %6.2fx", result.Seconds / result.ReadSeconds,
                result.Seconds / result.ReadAllSeconds);
  return text;
}

TWaitResult MeasureWait(const TStages& stages, const TWait& wait) {
  TWaitResult result;
  result.Seconds = stages.SumSeconds(wait.Stages);
  const std::vector<TFileRead> reads = stages.Reads(wait.Stages);
  result.Bytes = BytesOf(reads);
  const std::vector<TFileRead> distinct = DistinctRanges(reads);
  result.Distinct = BytesOf(distinct);
  result.ReadSeconds = distinct.empty() ? 0 : BestReadSeconds(distinct);
  result.ReadAllSeconds = distinct.empty() ? 0 : BestReadSeconds(distinct, runtime::LogicalProcessorCount());
  return result;
}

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

    WatchFileReads(fs::path(project.ProjectFile()).parent_path());
    stages.Run("open", [&] {
      ViewValuesSeconds() = -1;
      ViewValuesArmed() = true;
      window.Open();
      ViewValuesArmed() = false;
    });
    // The open in its parts: the status check, the opened project (what
    // ../shared/perf's open times, made by the window), its first model
    // view, and the rest of the window's open.
    const TOpenMoments& moments = window.Moments;
    if (!moments.ProjectJoined.Seen || !moments.ViewAdded.Seen) {
      state.SkipWithError("the open could not be divided: no project or no view joined the window's lists");
      return;
    }
    stages.Part("open_c", moments.Start, moments.Checked, "the status check (the project file found and checked)");
    stages.Part("open_p", moments.Checked, moments.ProjectJoined,
                "the opened project (TOutputProjectManager + InitializeProject, as the window makes them)");
    stages.Part("open_v", moments.ProjectJoined, moments.ViewAdded, "its first model view");
    const double openViewValues = ViewValuesSeconds();
    if (openViewValues >= 0)
      stages.Part("open_vd", openViewValues, ViewValuesReadMarks().first, ViewValuesReadMarks().second,
                  "of it, the values it asks for");
    else
      std::printf("STAGE %-9s   (none)  the first view's values could not be told apart\n", "open_vd");
    stages.Part("open_w", moments.ViewAdded, moments.End,
                "the rest of the window's open (stored views, recent files, the window shown, its events)");
    const double openUser = moments.End.UserSeconds - moments.Start.UserSeconds;
    const double openSystem = moments.End.SystemSeconds - moments.Start.SystemSeconds;
    std::printf(
        "STAGE %-9s %8.3f s  processor time of the open, all threads: user %.3f s, system %.3f s; %ld page "
        "faults\n",
        "open_cpu", openUser + openSystem, openUser, openSystem, moments.End.PageFaults - moments.Start.PageFaults);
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

    // The first sigma'1 view after a step change: a second view, of
    // sigma'1.
    views::gui::TFrmVisualization* uForm = window.ActiveForm();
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
    views::gui::TFrmVisualization* sForm = window.ActiveForm();

    // A step change with both views open: the step box's button to the
    // other step, then the values and builds of both views (the |u| view's
    // first).
    const int shownStep = opened->GetStep();
    QAction* other = shownStep == firstStep ? previous : steps.NextAction();
    stages.Run("step_s", [&] {
      other->trigger();
      QApplication::processEvents();
    });
    if (opened->GetStep() == shownStep) {
      state.SkipWithError("the step box did not change the step with both views open");
      return;
    }
    const auto both = [&](const std::function<void(visualization::TVisualizationData&)>& act) {
      for (views::gui::TFrmVisualization* form : {uForm, sForm})
        act(dynamic_cast<visualization::TVisualizationData&>(*form->VisualizationData()));
    };
    stages.Run("step_s_d",
               [&] { both([](visualization::TVisualizationData& v) { v.Visualization()->PrepareResultData(); }); });
    stages.Run(
        "step_s_b", [&] { both([](visualization::TVisualizationData& v) { v.Visualization()->PreparePlot(); }); },
        [&] {
          std::string text;
          both([&](visualization::TVisualizationData& v) { text += (text.empty() ? "" : "; ") + Describe(v); });
          return text;
        });
    WatchFileReads({});
    if (!vtk) {
      state.SkipWithError(problem.c_str());
      return;
    }

    // The references, after the program's stages (their memory is not
    // counted in the stages' peaks): read() of exactly the bytes each stage
    // read, and of what a user waits for in all.
    std::printf(
        "reads (MB read / MB distinct / read() of the distinct bytes on one thread, on %d / stage over those):\n",
        runtime::LogicalProcessorCount());
    for (const std::vector<TStage>* list : {&stages.Parts(), &stages.All()})
      for (const TStage& stage : *list) {
        // Every part of the open, also one that read nothing.
        if ((stage.Reads.empty() && list != &stages.Parts()) || stage.Name.rfind("rebuild", 0) == 0) continue;
        const TWaitResult one = MeasureWait(stages, {stage.Name, "", {stage.Name}});
        std::printf("  %-9s %9.2f %9.2f %8.4f s %8.4f s  %s\n", stage.Name.c_str(), MB(one.Bytes), MB(one.Distinct),
                    one.ReadSeconds, one.ReadAllSeconds, Over(one).c_str());
      }
    const std::string uDone = openViewValues >= 0 ? "open_vd" : "open_v";
    const std::vector<TWait> waits = {
        {"the open", "open", {"open"}},
        {"of it, the opened project", "open_project", {"open_p"}},
        {"of it, what the main window adds", "open_window", {"open_c", "open_v", "open_w"}},
        {"the |u| values", "u_values", {uDone, "plot_u_c", "plot_u_d"}},
        {"the step change", "step", {"step", "step_d", "step_b"}},
        {"the first sigma'1 view after a step change", "s1_view", {"view2", "plot_s_c", "plot_s_d", "plot_s_b"}},
        {"its sigma'1 values", "s1_values", {"plot_s_c", "plot_s_d"}},
        {"the step change with the sigma'1 view open", "step_s1", {"step_s", "step_s_d", "step_s_b"}},
    };
    std::printf("waits (s / MB read / MB distinct / read() of those on one thread, on %d / wait over those):\n",
                runtime::LogicalProcessorCount());
    std::map<std::string, TWaitResult> results;
    for (const TWait& wait : waits) {
      const TWaitResult result = MeasureWait(stages, wait);
      if (result.ReadSeconds < 0 || result.ReadAllSeconds < 0) {
        state.SkipWithError(("a reference read of " + wait.Name + " failed").c_str());
        return;
      }
      results[wait.Counter] = result;
      std::printf("  %-44s %8.3f s %9.2f %9.2f %8.4f s %8.4f s  %s\n", wait.Name.c_str(), result.Seconds,
                  MB(result.Bytes), MB(result.Distinct), result.ReadSeconds, result.ReadAllSeconds,
                  Over(result).c_str());
    }

    const double open = stages.Seconds("open");
    const double uValues = results["u_values"].Seconds;
    const double uBuild = stages.Seconds("plot_u_b");
    const double peakMB = stages.HighestPeakMB();
    const double millions = elements / 1e6;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    const auto perRead = [&](const char* counter, bool allCores) {
      const TWaitResult& result = results[counter];
      const double reference = allCores ? result.ReadAllSeconds : result.ReadSeconds;
      return reference > 0 ? result.Seconds / reference : 0.0;
    };
    std::printf("references: VTK (one thread) %.3f s, %.0f band cells over %.4f m2\n", vtk->Seconds, vtk->Cells,
                vtk->Area);
    std::printf(
        "ratios: VTK / |u| build %.2f; (|u| values + build) / VTK %.2f; peak %.0f MB = %.2f GiB per million "
        "tetrahedra; load average %.2f %.2f %.2f\n",
        vtk->Seconds / uBuild, (uValues + uBuild) / vtk->Seconds, peakMB, peakMB / 1024.0 / millions, load[0], load[1],
        load[2]);
    std::fflush(stdout);

    state.counters["tetrahedra"] = elements;
    state.counters["tasks"] = runtime::LogicalProcessorCount();
    state.counters["open_s"] = open;
    state.counters["open_status_s"] = stages.Seconds("open_c");
    state.counters["open_project_s"] = stages.Seconds("open_p");
    state.counters["first_view_s"] = stages.Seconds("open_v");
    state.counters["open_rest_s"] = stages.Seconds("open_w");
    state.counters["open_user_s"] = openUser;
    state.counters["open_system_s"] = openSystem;
    state.counters["u_values_s"] = uValues;
    state.counters["u_build_s"] = uBuild;
    state.counters["frame_s"] = stages.Seconds("frame");
    state.counters["rebuild_s"] = rebuild;
    state.counters["step_s"] = results["step"].Seconds;
    state.counters["s1_view_s"] = results["s1_view"].Seconds;
    state.counters["s1_values_s"] = results["s1_values"].Seconds;
    state.counters["s1_build_s"] = stages.Seconds("plot_s_b");
    state.counters["step_s1_s"] = results["step_s1"].Seconds;
    state.counters["vtk_s"] = vtk->Seconds;
    for (const char* counter :
         {"open", "open_project", "open_window", "u_values", "step", "s1_view", "s1_values", "step_s1"}) {
      state.counters[std::string(counter) + "_MB"] = MB(results[counter].Distinct);
      state.counters[std::string(counter) + "_per_read"] = perRead(counter, false);
      state.counters[std::string(counter) + "_per_read_all"] = perRead(counter, true);
    }
    state.counters["vtk_per_u_build"] = vtk->Seconds / uBuild;
    state.counters["u_total_per_vtk"] = (uValues + uBuild) / vtk->Seconds;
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
