// Point location and interpolation in soil elements: result queries at
// positions test many elements per point, and the result buffers
// interpolate node values to every stress point of every element.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

// One straight element of the kind; "curved" bends a middle node outwards.
struct TOneElement {
  // Members are destroyed in reverse order, so the element goes before the nodes and stress points
  // it was built on; keep it declared last.
  TNodeList Nodes;
  TStressPointList StressPoints;
  std::unique_ptr<TSoilElem> Element;

  TOneElement(int nodeCount, bool curved) {
    // Any count other than 10 gives the six-node triangle, so callers pass only 6 or 10.
    if (nodeCount == 10)
      Element = std::make_unique<TSoilElem3DTetra>(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
    else
      Element = std::make_unique<TSoilElem2D6Node>(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
    std::vector<TNode*> nodes;
    for (int i = 0; i < nodeCount; ++i) {
      TVrkPointRec p = Element->ShapeData().GetShapeLocations(i);
      if (nodeCount != 10) p.Z = 0;
      // The shift is made before the mapping below: 0.05 in both directions moves the node by 2 *
      // 0.05 + 0.3 * 0.05 = 0.115 in x and 0.075 in y.
      if (curved && i == 4) p = p + TVrkPointRec{0.05, 0.05, 0};
      // The address is kept while later nodes are added, which relies on the list not moving the
      // nodes it already holds.
      nodes.push_back(&Nodes.Add(2 * p.X + 0.3 * p.Y, 1.5 * p.Y, 1.2 * p.Z + 0.1 * p.X));
    }
    Element->SetNodes(nodes);
    Element->CalculateDet();
    Element->TestCurved();
    Element->CreateStressPoints(StressPoints);
  }
};

std::vector<TVrkPointRec> RandomPoints(int count, bool is3D) {
  // The fixed seed gives each run the same points. Factors from -0.2 to 1.2 reach past the element
  // on both sides, so x runs from -0.4 to 2.4 and both hits and misses are timed.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(-0.2, 1.2);
  std::vector<TVrkPointRec> points;
  for (int i = 0; i < count; ++i)
    points.push_back({2 * unit(random), 1.5 * unit(random), is3D ? 1.2 * unit(random) : 0});
  return points;
}

// Arguments: node count, curved (0/1).
void BM_ContainsPoint(benchmark::State& state) {
  TOneElement one(static_cast<int>(state.range(0)), state.range(1) != 0);
  const auto points = RandomPoints(1024, state.range(0) == 10);
  for (auto _ : state)
    for (const TVrkPointRec& p : points) benchmark::DoNotOptimize(one.Element->ContainsPoint(p, false));
  // One iteration tests all 1024 points, so the rate reported is per point.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_ContainsPoint)->Args({6, 0})->Args({6, 1})->Args({10, 0})->Args({10, 1});

void BM_GetPointFactors(benchmark::State& state) {
  TOneElement one(static_cast<int>(state.range(0)), state.range(1) != 0);
  const auto points = RandomPoints(1024, state.range(0) == 10);
  double xi = 0, eta = 0, zeta = 0;
  for (auto _ : state)
    for (const TVrkPointRec& p : points)
      benchmark::DoNotOptimize(one.Element->GetPointFactors(p, xi, eta, zeta, false, false));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_GetPointFactors)->Args({6, 0})->Args({6, 1})->Args({10, 0})->Args({10, 1});

void BM_InterpolateToStressPoints(benchmark::State& state) {
  TOneElement one(10, false);
  // One value per node of the ten-node element; the stress points below are numbered from 1 to 4.
  const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (auto _ : state)
    for (int k = 1; k <= 4; ++k) benchmark::DoNotOptimize(one.Element->InterpolateNodeValuetoStressPoint(values, k));
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_InterpolateToStressPoints);

}  // namespace
}  // namespace vrk::model
