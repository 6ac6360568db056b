// The k-d tree of a step's material points: the build over 10^5 points and
// the distance queries that every cross-section point and mouse position
// asks (radius 1 in a 50 m cube: about 30 points each).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "results/materialpoints/k_dimensional_tree.h"

namespace vrk::results {
namespace {

std::vector<double> RandomPoints(int count, double size, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> coordinate(0, size);
  std::vector<double> points(static_cast<std::size_t>(count) * 3);
  for (double& x : points) x = coordinate(random);
  return points;
}

TKDimensionalTree<int> IndexTree() {
  return TKDimensionalTree<int>(3, [](std::span<const double>, int index) { return index; });
}

void BM_KDTreeBuild(benchmark::State& state) {
  const auto points = RandomPoints(static_cast<int>(state.range(0)), 50, 1);
  for (auto _ : state) {
    auto tree = IndexTree();
    tree.AddRange(points);
    benchmark::DoNotOptimize(tree.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KDTreeBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KDTreeFindNearest(benchmark::State& state) {
  auto tree = IndexTree();
  tree.AddRange(RandomPoints(100000, 50, 1));
  const auto queries = RandomPoints(1000, 50, 2);
  std::vector<int> found;
  for (auto _ : state) {
    for (std::size_t q = 0; q < queries.size(); q += 3) {
      found.clear();
      tree.FindNearest(std::span<const double>(queries).subspan(q, 3), 1.0, found);
      benchmark::DoNotOptimize(found.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_KDTreeFindNearest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vrk::results
