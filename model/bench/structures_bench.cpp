// Point look-ups on structures run once per query point (curves, cross
// sections, picking): the surface and line point factors, and the node
// look-up that every structural result query starts with.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "model/structures/structure_loads.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

void BM_SurfacePointFactors(benchmark::State& state) {
  TNodeList nodes;
  TStructureDistLoad8 load(1);
  const TVrkPointRec points[8] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0.5, 0},
                                  {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.5, 0}};
  for (int i = 0; i < 8; ++i) load.SetNode(i, &nodes.Add(points[i].X, points[i].Y, points[i].Z));
  double xi, eta, zeta;
  int k = 0;
  for (auto _ : state) {
    // A point in the last face, so that every face is tried.
    const TVrkPointRec p{0.3 + 0.01 * (k++ % 10), 0.6, 0};
    benchmark::DoNotOptimize(load.GetPointFactors(p, xi, eta, zeta));
  }
}
BENCHMARK(BM_SurfacePointFactors);

void BM_LinePointFactors(benchmark::State& state) {
  TNodeList nodes;
  TStructureLineLoad line(1, 5);
  for (int i = 0; i < 5; ++i) line.SetNode(i, &nodes.Add(i, 0.5 * i, 0));
  double xi, eta, zeta;
  for (auto _ : state) benchmark::DoNotOptimize(line.GetPointFactors({3.5, 1.75, 0}, xi, eta, zeta));
}
BENCHMARK(BM_LinePointFactors);

void BM_FindElement(benchmark::State& state) {
  TStructureList list;
  const int count = static_cast<int>(state.range(0));
  for (int i = 1; i <= count; ++i) list.Add(std::make_unique<TStructureLineLoad>(i, 2));
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.FindElement(fsLineLoad, id + 1));
    id = (id + 7919) % count;
  }
}
BENCHMARK(BM_FindElement)->Arg(1 << 12);

}  // namespace
}  // namespace vrk::model
