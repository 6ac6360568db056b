// One full BuildPlotData of a 20-interval shading of a cube of about
// 100,000 10-node tetrahedra with a quadratic node field (the exposed faces
// and their contour bands), timed against VTK's surface filter plus banded
// contour filter on the same mesh, values and levels (python3-vtk9, run in
// the same process run). Counters: vtk_s (VTK's best time) and
// vtk_ratio (VTK's time over ours; above 1 means faster than VTK).
// VRK_BENCH_CUBE sets the cubes per edge (26: 105,456 tetrahedra).

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "results/bench/bench_environment.h"
#include "results/bench/numpy_bench_runner.h"
#include "visualization/tests/model_3d_fixture.h"

namespace vrk::visualization::model3d_test {
namespace {

constexpr int kIntervals = 20;

double QuadraticField(const TVrkPointRec& p) { return p.Z * p.Z + p.X; }

// Reads: node count, element count, coordinates, 10 node indices per
// element, node values; writes its best time of "repeats" runs.
const char* kVtkScript = R"PY(
import sys, time
import numpy as np
import vtk
from vtk.util.numpy_support import numpy_to_vtk, numpy_to_vtkIdTypeArray
data = np.fromfile(sys.argv[1], dtype=np.float64)
repeats = int(sys.argv[3])
nn, ne = int(data[0]), int(data[1])
xyz = data[2:2 + 3 * nn].reshape(nn, 3)
conn = data[2 + 3 * nn:2 + 3 * nn + 10 * ne].astype(np.int64).reshape(ne, 10)
vals = data[2 + 3 * nn + 10 * ne:2 + 4 * nn + 10 * ne]
pts = vtk.vtkPoints(); pts.SetData(numpy_to_vtk(xyz, deep=True))
cells = np.hstack([np.full((ne, 1), 10, dtype=np.int64), conn]).ravel()
ca = vtk.vtkCellArray(); ca.SetCells(ne, numpy_to_vtkIdTypeArray(cells, deep=True))
grid = vtk.vtkUnstructuredGrid(); grid.SetPoints(pts)
grid.SetCells(vtk.VTK_QUADRATIC_TETRA, ca)
s = numpy_to_vtk(vals, deep=True); s.SetName('f'); grid.GetPointData().SetScalars(s)
best = 1e9
for r in range(repeats):
    t0 = time.perf_counter()
    surf = vtk.vtkDataSetSurfaceFilter(); surf.SetInputData(grid); surf.SetNonlinearSubdivisionLevel(1)
    band = vtk.vtkBandedPolyDataContourFilter(); band.SetInputConnection(surf.GetOutputPort())
    for k in range(21): band.SetValue(k, 2.0 * k / 20)
    band.Update()
    best = min(best, time.perf_counter() - t0)
np.array([best, band.GetOutput().GetNumberOfCells()], dtype=np.float64).tofile(sys.argv[2])
)PY";

std::optional<double> VtkSeconds(TModel3DScene& scene) {
  const model::TNodeList& nodes = scene.Project.Model3D.NodeList;
  std::vector<double> input{static_cast<double>(nodes.Count()), static_cast<double>(scene.Mesh.Owned.size())};
  for (const model::TNode& node : nodes) input.insert(input.end(), {node.Coord().X, node.Coord().Y, node.Coord().Z});
  for (const auto& elem : scene.Mesh.Owned)
    for (const model::TNode* node : elem->Nodes()) input.push_back(node->ID() - 1);
  for (const model::TNode& node : nodes) input.push_back(QuadraticField(node.Coord()));
  const auto result = results::bench::RunNumpyBenchScript(kVtkScript, input, 5);
  if (!result) return std::nullopt;
  return (*result)[0];
}

void BM_Shading3D(benchmark::State& state) {
  const int n = results::EnvInt("VRK_BENCH_CUBE", 26);
  TModel3DScene scene(n, 1, model::ctUtot);
  scene.Results.Field = QuadraticField;
  scene.SetLegend(0, 2, kIntervals);
  scene.Display.SetPlotType(plot::ptShadings);
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.Build(plot::ptShadings);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(scene.Builder->ContourShadingPlotRecTris()->Count());
  }
  state.counters["tetrahedra"] = static_cast<double>(scene.Mesh.Owned.size());
  state.counters["band_triangles"] = scene.Builder->ContourShadingPlotRecTris()->Count();
  state.counters["ours_s"] = best;
  if (const auto vtkSeconds = VtkSeconds(scene)) {
    state.counters["vtk_s"] = *vtkSeconds;
    state.counters["vtk_ratio"] = *vtkSeconds / best;
  }
}
BENCHMARK(BM_Shading3D)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vrk::visualization::model3d_test

namespace vrk::visualization::model3d_test {
namespace {

// The parts of a build on the same cube: 0 the legend range (a million
// node values), 1 the exposed nodes with their normals (the exposed-face
// rule evaluated element by element), 2 a build of the plain faces.
void BM_Pieces3D(benchmark::State& state) {
  TModel3DScene scene(results::EnvInt("VRK_BENCH_CUBE", 26), 1, model::ctUtot);
  scene.Results.Field = QuadraticField;
  scene.SetLegend(0, 2, kIntervals);
  scene.Build(plot::ptShadings);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: scene.Builder->CalcMinMax(); break;
      case 1: scene.Builder->BuildNodeList(); break;
      default: scene.Build(plot::ptNone); break;
    }
  }
}
BENCHMARK(BM_Pieces3D)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vrk::visualization::model3d_test
