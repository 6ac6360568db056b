// Loading a large 2D mesh: an input and a mesh file of 200 000 6-node
// triangles (500 x 200 rectangles of 1 m split along their rising diagonal,
// 401 401 nodes, 600 000 stress points, one cluster), written once by the
// benchmark, loaded through TINPLoader and TMshLoader, against reading the
// same two files wholly into memory in the same run, and against opening
// them as block files alone. The data model is freed outside the timing.
//
// Environment: MESH2D_BENCH_COLUMNS, MESH2D_BENCH_ROWS (default 500, 200).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include "bench_support/bench_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/inp_loader.h"
#include "results/loaders/msh_loader.h"

namespace vrk::results {
namespace {

// Takes only positive numbers: unset, "abc" (which atoi reads as 0), "0" and "-5" all give the
// fallback.
int Mesh2DBenchSetting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// Owns the folder with the two files: the constructor writes them and the destructor removes them,
// so the paths from Input() and Mesh() are usable only while the object lives.
class TMesh2DBenchProject {
 public:
  TMesh2DBenchProject() {
    FFolder = std::filesystem::temp_directory_path() / ("vrk-mesh2d-bench-" + std::to_string(::getpid()));
    // The folder must exist before Write saves into it, and FFolder must be set before that, as
    // Input() and Mesh() build their paths from it.
    std::filesystem::create_directories(FFolder);
    Write(Mesh2DBenchSetting("MESH2D_BENCH_COLUMNS", 500), Mesh2DBenchSetting("MESH2D_BENCH_ROWS", 200));
  }
  ~TMesh2DBenchProject() {
    // A failed removal is dropped here rather than thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  std::string Input() const { return (FFolder / "data.inp").string(); }
  std::string Mesh() const { return (FFolder / "data.msh").string(); }
  int Elements() const { return FElements; }

 private:
  // TBlock has to fit type, or the reference cast throws std::bad_cast. The type is part of the
  // request, which lets GENERAL and SOILELM each hold an integer and a double block under one
  // name.
  template <class TBlock, class T>
  static void Put(files::TBinaryFile& file, const char* name, files::TBlockType type, const std::vector<T>& values) {
    auto& block = dynamic_cast<TBlock&>(file.GetOrCreateDataBlock(name, type, true));
    block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  }
  static void Ints(files::TBinaryFile& f, const char* name, const std::vector<std::int32_t>& v) {
    Put<files::TIntegerBlock>(f, name, files::btInteger, v);
  }
  static void Doubles(files::TBinaryFile& f, const char* name, const std::vector<double>& v) {
    Put<files::TDoubleBlock>(f, name, files::btDouble, v);
  }

  void Write(int columns, int rows) {
    // Nodes lie at every half metre: 500 columns and 200 rows give 1001 x 401 = 401,401 nodes.
    const int nodeColumns = 2 * columns + 1;
    const int nodeRows = 2 * rows + 1;
    const int nodes = nodeColumns * nodeRows;
    FElements = 2 * columns * rows;
    // One-based and row by row: with 1001 node columns, node(0, 0) is 1, node(1000, 0) is 1001 and
    // node(0, 1) is 1002.
    auto node = [&](int i, int j) { return j * nodeColumns + i + 1; };

    files::TBinaryFile input;
    Ints(input, "COUNTER", {FElements, nodes, 0, nodes, 0, 0, 0});
    Ints(input, "GENERAL", {6, 3, 0, 3});
    Doubles(input, "GENERAL", {-90, 10});
    input.SaveAsBinary(Input());

    std::vector<double> coordinates;
    coordinates.reserve(2 * static_cast<std::size_t>(nodes));
    // Same order as node(), x fastest, because a node's number is its position in this list.
    for (int j = 0; j < nodeRows; ++j)
      for (int i = 0; i < nodeColumns; ++i) coordinates.insert(coordinates.end(), {0.5 * i, 0.5 * j});
    // A single 0 stands before the first element, so the six nodes of element e (from 0) start at
    // index 1 + 6e.
    std::vector<std::int32_t> connectivity{0};
    std::vector<double> determinants, x, y;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // Lower left node of the rectangle, in half steps: column 1 of row 0 starts at node(2, 0),
        // which is number 3.
        const int i = 2 * c, j = 2 * r;
        // Corners first, then the side nodes opposite to them in turn.
        connectivity.insert(connectivity.end(), {node(i, j), node(i + 2, j), node(i + 2, j + 2), node(i + 1, j),
                                                 node(i + 2, j + 1), node(i + 1, j + 1)});
        // The upper left triangle, counterclockwise like the lower right one. Both name node(i +
        // 1, j + 1), the middle of the shared diagonal, which ties them together.
        connectivity.insert(connectivity.end(), {node(i, j), node(i + 2, j + 2), node(i, j + 2), node(i + 1, j + 1),
                                                 node(i + 1, j + 2), node(i, j + 1)});
        for (int t = 0; t < 2; ++t) {
          // The edge vectors from the first corner, (1,0) and (1,1) in the lower triangle, have
          // the determinant 1 * 1 - 0 * 1 = 1; the upper triangle gives 1 as well.
          determinants.push_back(1.0);
          // Three stress points per triangle, in element order: x is 0.25, 0.5 and 0.75 from the
          // rectangle's left side, y is 0.25 above its bottom for the first triangle and 0.5 for
          // the second.
          for (int k = 0; k < 3; ++k) {
            x.push_back(c + 0.25 + 0.25 * k);
            y.push_back(r + 0.25 + 0.25 * t);
          }
        }
      }
    // GPOINTS holds all x values and then all y values: with 600,000 points, the y of point p is
    // at index 600,000 + p.
    x.insert(x.end(), y.begin(), y.end());

    files::TBinaryFile mesh;
    Doubles(mesh, "NODECOO", coordinates);
    Ints(mesh, "CLUSTER", {4, FElements, -1, 1, 2, 3, 4});
    Ints(mesh, "CONTOUR", {1, 2, 3});
    Ints(mesh, "SOILELM", connectivity);
    Doubles(mesh, "SOILELM", determinants);
    Doubles(mesh, "GPOINTS", x);
    // These blocks are still created, with no values in them, since Put makes the block before it
    // copies.
    for (const char* name : {"INTCHAI", "INTFACE", "MINBEAM", "TEXTILE", "NODANCH", "FIXANCH"}) Ints(mesh, name, {});
    Ints(mesh, "NFORCES", {0, 0});
    Doubles(mesh, "NFORCES", {});
    Ints(mesh, "TRALOAD", {-1, -1, -1});
    Doubles(mesh, "TRALOAD", {});
    mesh.SaveAsBinary(Mesh());
  }

  std::filesystem::path FFolder;
  int FElements = 0;
};

// Released before the library shuts down (bench_fixtures.h).
const TMesh2DBenchProject& Mesh2DProject() {
  // The files are written on the first call only; every benchmark here then works on the same
  // pair.
  static const TMesh2DBenchProject* project = vrk::bench::KeepFixture(std::make_unique<TMesh2DBenchProject>());
  return *project;
}

void BM_Mesh2DLoad(benchmark::State& state) {
  // Fetched before the loop, so writing the files is not timed.
  const TMesh2DBenchProject& project = Mesh2DProject();
  for (auto _ : state) {
    auto model = std::make_unique<TDataModel>(nullptr, nullptr);
    model->SetCallType(model::TCallType::CalculationResults);
    TINPLoader input(project.Input(), *model);
    TMshLoader mesh(project.Mesh(), *model);
    // The input file goes first, and the mesh is not tried if it fails. The two error texts are
    // joined because either loader may be the one that failed.
    if (!input.Load() || !mesh.Load()) state.SkipWithError((input.ErrorText() + mesh.ErrorText()).c_str());
    benchmark::DoNotOptimize(model->SoilElementList().Count());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = project.Elements();
}
// Wall-clock time also counts waiting for the disk and work on other threads, which the main
// thread's CPU time would miss.
BENCHMARK(BM_Mesh2DLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// What the block-file reader alone takes of the load: both files opened in
// memory with their full index.
void BM_Mesh2DOpenBlockFiles(benchmark::State& state) {
  const TMesh2DBenchProject& project = Mesh2DProject();
  for (auto _ : state)
    for (const std::string& file : {project.Input(), project.Mesh()}) {
      // Made anew in each pass, so releasing the opened file is timed too.
      files::TBinaryFile opened(file, files::cmInMemory, files::imFullIndex);
      benchmark::DoNotOptimize(opened.Count());
    }
}
BENCHMARK(BM_Mesh2DOpenBlockFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Mesh2DReadFilesWhole(benchmark::State& state) {
  const TMesh2DBenchProject& project = Mesh2DProject();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Reset in each pass, so the counter shows the size of the two files and not a sum over the
    // iterations.
    bytes = 0;
    for (const std::string& file : {project.Input(), project.Mesh()}) {
      // Opening at the end makes tellg give the file size; without the seek back to 0 the read
      // would get nothing.
      std::ifstream in(file, std::ios::binary | std::ios::ate);
      std::string content(static_cast<std::size_t>(in.tellg()), '\0');
      in.seekg(0);
      in.read(content.data(), static_cast<std::streamsize>(content.size()));
      bytes += content.size();
      benchmark::DoNotOptimize(content.data());
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Mesh2DReadFilesWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace vrk::results
