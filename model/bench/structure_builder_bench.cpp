// The structure builder runs on every project load (3D plates) and every
// step load (water loads with their unique counters): both over arrays of
// tens of thousands of elements.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure.h"

namespace vrk::model {
namespace {

class TNoErrors : public IStructureBuildErrors {
 public:
  void AddError(const std::string&) override {}
};

// A grid of (2 n + 1)^2 nodes and one chain of n^2 six-node triangles on it.
struct TTriangleGrid {
  explicit TTriangleGrid(int n) {
    const int width = 2 * n + 1;
    for (int y = 0; y < width; ++y)
      for (int x = 0; x < width; ++x) Nodes.Add(x, y, 0);
    auto id = [width](int x, int y) { return y * width + x + 1; };
    Chained.push_back(-n * n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        Chained.insert(Chained.end(), {id(2 * i, 2 * j), id(2 * i + 1, 2 * j), id(2 * i + 2, 2 * j),
                                       id(2 * i + 1, 2 * j + 1), id(2 * i, 2 * j + 2), id(2 * i, 2 * j + 1)});
  }
  TNodeList Nodes;
  std::vector<std::int32_t> Chained;
};

void BM_BuildPlates(benchmark::State& state) {
  TTriangleGrid grid(static_cast<int>(state.range(0)));
  TNoErrors errors;
  for (auto _ : state) {
    TStructureList list;
    TStructureBuilder builder(grid.Nodes, list, errors);
    builder.SetPlates(grid.Chained);
    benchmark::DoNotOptimize(builder.BuildPlates());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_BuildPlates)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BuildWaterLoads(benchmark::State& state) {
  TTriangleGrid grid(static_cast<int>(state.range(0)));
  // Each load: its triangles, then an empty group of quadrilaterals.
  grid.Chained.push_back(0);
  TNoErrors errors;
  TStructureList list;
  TStructureBuilder builder(grid.Nodes, list, errors);
  builder.SetWDistLoads(grid.Chained);
  for (auto _ : state) benchmark::DoNotOptimize(builder.BuildWDistLoads());
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_BuildWaterLoads)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::model
