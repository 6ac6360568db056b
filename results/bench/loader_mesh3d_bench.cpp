// The 3D mesh loaders on a mesh of 300 000 10-node tetrahedra (a box of
// 50 x 40 x 25 cells, six tetrahedra each, 417 231 nodes) that the benchmark
// writes once as an input and a mesh file in the temporary folder:
// - BM_ReadMesh3DFiles: the two files read wholly into memory (the floor);
// - BM_LoadMesh3D: the input and mesh loaders into a fresh data model;
//   "over_read" is its time over the floor's, measured in the same run;
// - BM_CompleteSoilElements/1 and /0: the parallel completion pass with one
//   task (the single-thread toggle) and on all cores; the /0 run reports
//   "speedup" (one task's time over its own) and "goal" (0.6 x cores).
//
// Environment: MESH3D_BENCH_CELLS ("nx,ny,nz", default "50,40,25").

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench_support/bench_fixtures.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/soil_element_completion.h"
#include "results/loaders/zin_loader.h"
#include "results/loaders/zms_loader.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/processor_info.h"

namespace vrk::results {
namespace {

// The generated files live in a folder of their own, removed with the mesh.
struct TBenchMesh3D {
  TBenchMesh3D() = default;
  // No copies: the destructor removes the folder, so a destroyed copy would take the files away
  // from the object still using them.
  TBenchMesh3D(const TBenchMesh3D&) = delete;
  TBenchMesh3D& operator=(const TBenchMesh3D&) = delete;
  ~TBenchMesh3D() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
  }
  std::filesystem::path Folder;
  int Elements = 0;
  int Nodes = 0;
  // Ten one-based node numbers per element, one element after the other: four corners, then six
  // mid-edge nodes in the order of kEdges.
  std::vector<std::int32_t> Connectivity;
};

// TBlock and type must name the same kind of block: the cast is to a reference, so a mismatch
// throws std::bad_cast.
template <class TBlock, class T>
void PutBenchBlock(files::TBinaryFile& file, const char* name, files::TBlockType type, const std::vector<T>& values) {
  auto& block = dynamic_cast<TBlock&>(file.GetOrCreateDataBlock(name, type, true));
  block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
}

// Half-step grid nodes (x fastest), six tetrahedra per cell around its
// diagonal, corners in positive orientation, mid-edge nodes on the grid.
// Released before the library shuts down (bench_fixtures.h).
const TBenchMesh3D& BenchMesh3D() {
  // The static pointer makes the mesh once, on the first call; later calls return the same object
  // and the same files.
  static const TBenchMesh3D* mesh = vrk::bench::KeepFixture([] {
    std::array<int, 3> cells = {50, 40, 25};
    // Numbers that are not given keep their defaults: "10,20" yields 10 x 20 x 25 cells.
    if (const char* text = std::getenv("MESH3D_BENCH_CELLS"))
      std::sscanf(text, "%d,%d,%d", &cells[0], &cells[1], &cells[2]);
    // Two half steps per cell plus the closing node: 50, 40 and 25 cells give 101 x 81 x 51 =
    // 417,231 nodes.
    const int nx = 2 * cells[0] + 1, ny = 2 * cells[1] + 1, nz = 2 * cells[2] + 1;
    auto made = std::make_unique<TBenchMesh3D>();
    TBenchMesh3D& result = *made;
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    result.Folder = std::filesystem::temp_directory_path() / ("vrk-mesh3d-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(result.Folder);
    result.Nodes = nx * ny * nz;
    std::vector<double> xyz;
    xyz.reserve(3 * static_cast<std::size_t>(result.Nodes));
    // This loop order must match the numbering in id below, as a node's coordinates are found by
    // its position alone. A step in z is half as long as one in x or y, so a cell measures 1 x 1 x
    // 0.5.
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) xyz.insert(xyz.end(), {0.5 * i, 0.5 * j, 0.25 * k});
    // One-based number of a grid point: with nx = 101, (0,0,0) is 1, (1,0,0) is 2 and (0,1,0) is
    // 102.
    auto id = [&](const std::array<int, 3>& p) { return 1 + p[0] + nx * (p[1] + ny * p[2]); };
    // Each row is an order of the three axes in which to walk from a cell's lowest corner to its
    // highest one. The six orders fill the cell without overlap, and since all cells are split
    // alike, neighbours share the same face diagonals and mid-edge nodes.
    static constexpr int kPaths[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    static constexpr int kEdges[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int c = 0; c < cells[2]; ++c)
      for (int b = 0; b < cells[1]; ++b)
        for (int a = 0; a < cells[0]; ++a)
          for (const auto& path : kPaths) {
            std::array<std::array<int, 3>, 4> corner;
            corner[0] = {2 * a, 2 * b, 2 * c};
            // One cell is two half steps: path {0,1,2} in the first cell visits (0,0,0), (2,0,0),
            // (2,2,0) and (2,2,2).
            for (int s = 0; s < 3; ++s) {
              corner[s + 1] = corner[s];
              corner[s + 1][path[s]] += 2;
            }
            auto d = [&](int p, int q) { return corner[p][q] - corner[0][q]; };
            // Determinant of the three edge vectors from corner 0, in whole half steps. It is 8
            // for path {0,1,2} and -8 for {0,2,1}, never zero.
            const int volume = d(1, 0) * (d(2, 1) * d(3, 2) - d(2, 2) * d(3, 1)) -
                               d(1, 1) * (d(2, 0) * d(3, 2) - d(2, 2) * d(3, 0)) +
                               d(1, 2) * (d(2, 0) * d(3, 1) - d(2, 1) * d(3, 0));
            // Swapping two corners flips the sign. It has to happen before the connectivity is
            // written, so that the mid-edge nodes follow the final corner order.
            if (volume < 0) std::swap(corner[1], corner[2]);
            for (const auto& p : corner) result.Connectivity.push_back(id(p));
            // Corner indices are even, so the halved sums are exact and land on a grid node:
            // (0,0,0) and (2,2,0) give (1,1,0).
            for (const auto& e : kEdges)
              result.Connectivity.push_back(
                  id({(corner[e[0]][0] + corner[e[1]][0]) / 2, (corner[e[0]][1] + corner[e[1]][1]) / 2,
                      (corner[e[0]][2] + corner[e[1]][2]) / 2}));
            ++result.Elements;
          }
    files::TBinaryFile input;
    PutBenchBlock<files::TIntegerBlock>(input, "COUNTER", files::btInteger,
                                        std::vector<std::int32_t>{result.Elements, result.Nodes, 0, 0, 0, 0, 0});
    PutBenchBlock<files::TIntegerBlock>(input, "GENERAL", files::btInteger, std::vector<std::int32_t>{10, 3, 0, 4});
    PutBenchBlock<files::TDoubleBlock>(input, "GENERAL", files::btDouble, std::vector<double>{0, 10});
    input.SaveAsBinary((result.Folder / "data.zin").string());
    files::TBinaryFile meshFile;
    // The elements are divided over two clusters; the second count is the remainder, so both
    // always add up to the total.
    const int half = result.Elements / 2;
    PutBenchBlock<files::TIntegerBlock>(meshFile, "CLUSTEL", files::btInteger,
                                        std::vector<std::int32_t>{half, result.Elements - half});
    PutBenchBlock<files::TDoubleBlock>(meshFile, "NODECOO", files::btDouble, xyz);
    PutBenchBlock<files::TIntegerBlock>(meshFile, "FSSOILC", files::btInteger, result.Connectivity);
    meshFile.SaveAsBinary((result.Folder / "data.zms").string());
    return made;
  }());
  return *mesh;
}

// Builds a new model on every call. The first call in the process may also write the mesh files,
// so callers that must not time that fetch BenchMesh3D() first.
std::unique_ptr<TDataModel> LoadBenchMesh3D() {
  const TBenchMesh3D& mesh = BenchMesh3D();
  auto model = std::make_unique<TDataModel>(nullptr, nullptr);
  model->SetIs3D(true);
  model->SetCallType(model::TCallType::CalculationResults);
  TZinLoader input((mesh.Folder / "data.zin").string(), *model);
  TZmsLoader loader((mesh.Folder / "data.zms").string(), *model);
  // The input file is loaded before the mesh file, and a failure there skips the mesh. Aborting
  // prevents times from being reported for a half-loaded model.
  if (!input.Load() || !loader.Load()) {
    std::fprintf(stderr, "%s%s", input.ErrorText().c_str(), loader.ErrorText().c_str());
    std::abort();
  }
  return model;
}

// Best times handed from one benchmark to a later one. Zero means that the earlier benchmark has
// not run, for example because a filter left it out, and the ratios are then not reported.
double gMeshFilesReadSeconds = 0;
double gSingleTaskSeconds = 0;

void BM_ReadMesh3DFiles(benchmark::State& state) {
  const TBenchMesh3D& mesh = BenchMesh3D();  // written before the timing
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (const char* name : {"data.zin", "data.zms"}) {
      const std::filesystem::path path = mesh.Folder / name;
      // Allocating and zero-filling the buffer is part of the measured time.
      std::string content(std::filesystem::file_size(path), '\0');
      std::ifstream in(path, std::ios::binary);
      in.read(content.data(), static_cast<std::streamsize>(content.size()));
      bytes += static_cast<std::size_t>(in.gcount());
    }
    benchmark::DoNotOptimize(bytes);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  gMeshFilesReadSeconds = best;
  state.counters["elements"] = mesh.Elements;
  state.counters["read_s"] = best;
}
BENCHMARK(BM_ReadMesh3DFiles)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_LoadMesh3D(benchmark::State& state) {
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TDataModel> model = LoadBenchMesh3D();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Freeing the model is kept out of both figures: best was taken above, and the pause keeps it
    // out of the library's own timing.
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["load_s"] = best;
  if (gMeshFilesReadSeconds > 0) state.counters["over_read"] = best / gMeshFilesReadSeconds;
}
BENCHMARK(BM_LoadMesh3D)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CompleteSoilElements(benchmark::State& state) {
  const bool singleTask = state.range(0) == 1;
  // Loaded before the toggle is set, so the toggle affects the completion runs only.
  std::unique_ptr<TDataModel> model = LoadBenchMesh3D();
  const TBenchMesh3D& mesh = BenchMesh3D();
  runtime::SetHiddenToggleQuery(
      [singleTask](std::string_view name) { return singleTask && name == "TASKS_FORCE_SINGLE_THREAD"; });
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Every iteration completes the same model again from the same connectivity; 10 is the number
    // of nodes per element in it.
    CompleteSoilElements(model->SoilElementList(), model->Nodes(), mesh.Connectivity, 10);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // The toggle query is global, so it is cleared before the next benchmark runs.
  runtime::SetHiddenToggleQuery(nullptr);
  state.counters["completion_s"] = best;
  if (singleTask) {
    gSingleTaskSeconds = best;
  } else if (gSingleTaskSeconds > 0) {
    // With 8 logical processors the goal is 4.8; a speedup of 5 would mean one task took five
    // times as long.
    const int cores = runtime::LogicalProcessorCount();
    state.counters["speedup"] = gSingleTaskSeconds / best;
    state.counters["goal"] = 0.6 * cores;
    state.counters["cores"] = cores;
  }
}
// Arg(1) must come before Arg(0): the run on all cores divides the single-task time by its own.
BENCHMARK(BM_CompleteSoilElements)->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::results
