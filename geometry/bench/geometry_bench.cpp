// Speed of the triangle intersection tool and of the static point hash on
// one million random inputs each (fixed seed, so runs compare).

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "geometry/point.h"
#include "geometry/static_hash.h"
#include "geometry/triangle_intersection.h"

namespace vrk::geometry {
namespace {

constexpr int kInputs = 1000000;

const TTriangle3d kSource = TTriangle3d::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0});

// Targets spread around the source so that most of them reach the clipping
// and cutting stages instead of failing the box test.
const std::vector<TTriangle3d>& RandomTriangles() {
  // Built on the first call and shared by the benchmarks that follow, so they run on the same
  // triangles.
  static const std::vector<TTriangle3d> triangles = [] {
    std::mt19937_64 rng(17);
    // The source lies in the plane z = 0, and z is drawn evenly on both sides of it. All three
    // corners fall on one side with a chance of 2/8, so about three quarters of the targets cross
    // the plane.
    std::uniform_real_distribution<double> xy(-0.5, 1.5), z(-1, 1);
    std::vector<TTriangle3d> t(kInputs);
    for (TTriangle3d& tri : t)
      for (TVector3d& p : tri.FPoints) p = {xy(rng), xy(rng), z(rng)};
    return t;
  }();
  return triangles;
}

void BM_TriangleIntersectionTriangles(benchmark::State& state) {
  const std::vector<TTriangle3d>& targets = RandomTriangles();
  // Made once outside the timed loop, so its construction is not measured. The argument carries
  // the level of detail as an integer.
  TTriangleIntersectionTool tool(kSource, 1e-6, static_cast<TIntersectionCalculationDetail>(state.range(0)));
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const TTriangle3d& t : targets) {
      tool.IntersectWith(t, false);
      // Adds 1 for a hit and 0 otherwise.
      hits += tool.IntersectionType() != TTriangleIntersectionType::tiNone;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kInputs);
  // Hits add up over all iterations, so dividing by iterations times inputs gives a share that
  // does not depend on how often the loop ran.
  state.counters["hit_fraction"] = double(hits) / double(state.iterations() * kInputs);
}
BENCHMARK(BM_TriangleIntersectionTriangles)
    ->Arg(static_cast<int>(TIntersectionCalculationDetail::icdYesNo))
    ->Arg(static_cast<int>(TIntersectionCalculationDetail::icdFullCalculation))
    ->Unit(benchmark::kMillisecond);

void BM_TriangleIntersectionSegments(benchmark::State& state) {
  const std::vector<TTriangle3d>& targets = RandomTriangles();
  TTriangleIntersectionTool tool(kSource, 1e-6, TIntersectionCalculationDetail::icdFullCalculation);
  std::size_t results = 0;
  for (auto _ : state) {
    for (const TTriangle3d& t : targets) {
      // Uses the first two corners of each target as the segment; the third plays no part.
      tool.IntersectWithSegment(t.FPoints[0], t.FPoints[1]);
      results += tool.NrIntersectionSegments() + tool.NrIntersectionPoints();
    }
  }
  benchmark::DoNotOptimize(results);
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_TriangleIntersectionSegments)->Unit(benchmark::kMillisecond);

const std::vector<TVrkPointRec>& RandomPoints() {
  static const std::vector<TVrkPointRec> points = [] {
    std::mt19937_64 rng(29);
    // These ranges match the bounds given to TVrkPointHash below; change them together.
    std::uniform_real_distribution<double> x(0, 100), y(0, 10), z(0, 1);
    std::vector<TVrkPointRec> p(kInputs);
    for (TVrkPointRec& q : p) q = {x(rng), y(rng), z(rng)};
    return p;
  }();
  return points;
}

void BM_PointHashBuild(benchmark::State& state) {
  for (auto _ : state) {
    // The hash is destroyed at the end of each iteration, so its destruction is timed along with
    // its construction.
    TVrkPointHash hash(0, 100, 0, 10, 0, 1);
    benchmark::DoNotOptimize(&hash);
  }
}
BENCHMARK(BM_PointHashBuild)->Unit(benchmark::kMillisecond);

// The merge loop of a surface builder: look the leaf up, compare with the
// points it holds, add the point when none is identical.
void BM_PointHashMerge(benchmark::State& state) {
  const std::vector<TVrkPointRec>& points = RandomPoints();
  for (auto _ : state) {
    // Building the empty hash and reserving the vector are kept out of the time, which leaves the
    // lookups, comparisons and additions.
    state.PauseTiming();
    TVrkPointHash hash(0, 100, 0, 10, 0, 1);
    std::vector<TVrkPointRec> merged;
    merged.reserve(kInputs);
    state.ResumeTiming();
    for (const TVrkPointRec& p : points) {
      TIntegerList* leaf = hash.Leaf(p.X, p.Y, p.Z);
      bool found = false;
      // A leaf holds indices into merged, not points.
      for (std::int32_t id : leaf->Items())
        if (merged[id] == p) {
          found = true;
          break;
        }
      if (!found) {
        // The size before push_back is the index the new point will get: 0 for the first one.
        // Swapping the two lines would store an index one too high.
        leaf->Add(static_cast<std::int32_t>(merged.size()));
        merged.push_back(p);
      }
    }
    benchmark::DoNotOptimize(merged.data());
  }
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_PointHashMerge)->Unit(benchmark::kMillisecond);

void BM_PointRecHash(benchmark::State& state) {
  const std::vector<TVrkPointRec>& points = RandomPoints();
  std::uint32_t h = 0;
  for (auto _ : state)
    for (const TVrkPointRec& p : points) h ^= GetPointRecHash(p, 1e-10);
  // Uses the combined hash, so that the calls cannot be dropped as having no effect.
  benchmark::DoNotOptimize(h);
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_PointRecHash)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::geometry
