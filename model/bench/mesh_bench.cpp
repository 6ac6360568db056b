// The mesh's hot paths: loaders fill millions of nodes and stress points,
// result queries look them up by ID, and strain derivation evaluates global
// shape derivatives at every stress point of every element.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"

namespace vrk::model {
namespace {

void BM_FillNodeList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TNodeList nodes;
    // The list numbers the nodes itself from 1, so the last one is asked for as count, not count -
    // 1. Building and freeing the list both fall inside the timed loop.
    for (int i = 0; i < count; ++i) nodes.Add(i, 2.0 * i, 0);
    benchmark::DoNotOptimize(nodes.Get(count));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FillNodeList)->Arg(1 << 20);

void BM_FillStressPointsElementByElement(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // IDs run from 1 without gaps: point i of element z gets z * 12 + i + 1, so i = 3 of element 2
    // is 28, and the last ID is elements * 12, as looked up below.
    TStressPointList points;
    // Twelve points per 15-node triangle, filled element by element.
    for (int z = 0; z < elements; ++z)
      for (int i = 0; i < 12; ++i) points.Add(z * 12 + i + 1, i, z, 0);
    benchmark::DoNotOptimize(points.Get(elements * 12));
  }
  state.SetItemsProcessed(state.iterations() * elements * 12);
}
BENCHMARK(BM_FillStressPointsElementByElement)->Arg(1 << 16);

void BM_StressPointLookup(benchmark::State& state) {
  TStressPointList points;
  const int count = 1 << 20;
  for (int id = 1; id <= count; ++id) points.Add(id, 0, 0, 0);
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(points.Get(id + 1));
    // The odd step shares no factor with the count of 2^20, so the walk jumps about yet visits
    // each ID once before it repeats.
    id = (id + 7919) % count;
  }
}
BENCHMARK(BM_StressPointLookup);

void BM_GlobalDerivativesTetra(benchmark::State& state) {
  const TShapeDataTetra shape;
  double x[10], y[10], z[10];
  for (int i = 0; i < 10; ++i) {
    const auto p = shape.GetShapeLocations(i);
    // Stretched and slightly sheared; the map's determinant is 2 * 1 * 3 = 6, so the element is
    // not degenerate.
    x[i] = 2 * p.X + 0.1 * p.Y;
    y[i] = p.Y;
    z[i] = 3 * p.Z;
  }
  const TVrkShapeFunctions& tables = TVrkShapeFunctions::Of(set3DTetra10Nodes);
  TGlobalShapeDerivatives result;
  int k = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CalculateGlobalShapeDerivatives(result, 10, tables.GetStressPointDerivativeShapeFunction(k), x, y, z));
    benchmark::DoNotOptimize(result);
    k = k % 4 + 1;
  }
}
BENCHMARK(BM_GlobalDerivativesTetra);

void BM_ShapeFunctions15(benchmark::State& state) {
  double a = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CalculateShapeFunctions(set2DTriangle15Nodes, a, 0.3, 0.6 - a));
    // The changing argument keeps the call from being worked out once; it climbs from 0.1 to about
    // 0.5 and restarts.
    a = a < 0.5 ? a + 1e-3 : 0.1;
  }
}
BENCHMARK(BM_ShapeFunctions15);

}  // namespace
}  // namespace vrk::model
