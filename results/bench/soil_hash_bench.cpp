// Point location through the data model's soil hashes on a structured mesh
// of 10-node tetrahedra (cubes of six) and of 6-node triangles: the one-off
// build of the hash, and a query at random points of the model's box (most
// inside the mesh), against the linear scan over all elements it replaces.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "results/datamodel/soil_hashes.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/datamodel_soil_fake.h"

namespace {

using vrk::geometry::TVrkPointRec;
namespace testing = vrk::results::testing;

struct TBenchMesh {
  testing::TTestMesh Mesh;
  std::unique_ptr<testing::TFakeDataModelSoil> Model;
  std::vector<TVrkPointRec> Points;

  TBenchMesh(bool is3D, int cells) {
    if (is3D)
      Mesh.BuildTetrahedra(cells, cells, cells, 1.0);
    else
      Mesh.BuildTriangles(6, cells, cells, 1.0);
    Model = std::make_unique<testing::TFakeDataModelSoil>(Mesh.Elements, Mesh.StressPoints, is3D);
    Model->ComputeBounds();
    const auto& box = Model->GeometryBounds();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(box.MinX(), box.MaxX()), y(box.MinY(), box.MaxY()),
        z(box.MinZ(), box.MaxZ());
    for (int i = 0; i < 4096; ++i) Points.push_back({x(random), y(random), is3D ? z(random) : 0.0});
  }
};

void BM_SoilHashBuild(benchmark::State& state) {
  TBenchMesh mesh(state.range(0) == 3, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    vrk::results::TSoilHashes hashes(*mesh.Model);
    hashes.BuildSoilHashes();
    benchmark::DoNotOptimize(hashes.SoilHash());
  }
  state.counters["elements"] = mesh.Mesh.Elements.Count();
}
BENCHMARK(BM_SoilHashBuild)->Args({2, 100})->Args({3, 20})->Unit(benchmark::kMillisecond);

void BM_SoilHashQuery(benchmark::State& state) {
  TBenchMesh mesh(state.range(0) == 3, static_cast<int>(state.range(1)));
  vrk::results::TSoilHashes hashes(*mesh.Model);
  hashes.BuildSoilHashes();
  std::size_t i = 0;
  for (auto _ : state) {
    vrk::model::TSoilElem* element = nullptr;
    hashes.FindSoilElementAt(mesh.Points[i++ % mesh.Points.size()], element, nullptr, false);
    benchmark::DoNotOptimize(element);
  }
  state.counters["elements"] = mesh.Mesh.Elements.Count();
}
BENCHMARK(BM_SoilHashQuery)->Args({2, 100})->Args({3, 20});

void BM_LinearScanQuery(benchmark::State& state) {
  TBenchMesh mesh(state.range(0) == 3, static_cast<int>(state.range(1)));
  std::size_t i = 0;
  for (auto _ : state) {
    const TVrkPointRec& p = mesh.Points[i++ % mesh.Points.size()];
    vrk::model::TSoilElem* found = nullptr;
    for (vrk::model::TSoilElem* element : mesh.Mesh.Elements)
      if (element->ContainsPoint(p, false)) {
        found = element;
        break;
      }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_LinearScanQuery)->Args({2, 100})->Args({3, 20});

}  // namespace
