// Plane cuts of a box of 101,250 10-node tetrahedra (25 x 25 x 27 cells,
// six tetrahedra each) with one nodal scalar (the elevation, read through
// the result store) at every cut point, against VTK's vtkCutter with a
// vtkPlane on the same mesh as quadratic tetrahedra with one point array
// (python3-vtk9, timed in the same process run). Arg 0: an oblique plane;
// arg 1: a horizontal plane. Counters: polygons (ours), ours_s, vtk_s (best
// times), vtk_ratio (VTK's time over ours: above 1 means faster than VTK),
// and vtk_linear_s, vtk_linear_ratio against vtkCutter on the linear corner
// tetrahedra; build_s is the cut alone. Both sides take the best of as many
// runs (VRK_BENCH_ITERATIONS, 5). VRK_BENCH_CELLS sets the cells along x and y (25).

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "results/bench/bench_environment.h"
#include "results/bench/numpy_bench_runner.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/tests/tetra_box_model.h"

namespace vrk::results {
namespace {

using geometry::TVrkPointRec;

// Reads: node count, element count, the plane (origin xyz, normal xyz),
// coordinates, 10 node indices per element, node values; writes the best
// times of "repeats" runs on the quadratic and on the linear mesh and the
// cut cell counts.
const char* kVtkCutterScript = R"PY(
import sys, time
import numpy as np
import vtk
from vtk.util.numpy_support import numpy_to_vtk, numpy_to_vtkIdTypeArray
data = np.fromfile(sys.argv[1], dtype=np.float64)
repeats = int(sys.argv[3])
nn, ne = int(data[0]), int(data[1])
origin, normal = data[2:5], data[5:8]
at = 8
xyz = data[at:at + 3 * nn].reshape(nn, 3); at += 3 * nn
conn = data[at:at + 10 * ne].astype(np.int64).reshape(ne, 10); at += 10 * ne
vals = data[at:at + nn]
pts = vtk.vtkPoints(); pts.SetData(numpy_to_vtk(xyz, deep=True))
def grid_of(cells, count, kind):
    ca = vtk.vtkCellArray()
    ca.SetCells(ne, numpy_to_vtkIdTypeArray(np.hstack([np.full((ne, 1), count, dtype=np.int64), cells]).ravel(), deep=True))
    g = vtk.vtkUnstructuredGrid(); g.SetPoints(pts); g.SetCells(kind, ca)
    s = numpy_to_vtk(vals, deep=True); s.SetName('f'); g.GetPointData().SetScalars(s)
    return g
plane = vtk.vtkPlane(); plane.SetOrigin(*origin); plane.SetNormal(*normal)
result = []
for g in (grid_of(conn, 10, vtk.VTK_QUADRATIC_TETRA), grid_of(conn[:, :4].copy(), 4, vtk.VTK_TETRA)):
    best = 1e9
    for r in range(repeats):
        t0 = time.perf_counter()
        cutter = vtk.vtkCutter(); cutter.SetInputData(g); cutter.SetCutFunction(plane)
        cutter.Update()
        best = min(best, time.perf_counter() - t0)
    result += [best, cutter.GetOutput().GetNumberOfCells()]
np.array(result, dtype=np.float64).tofile(sys.argv[2])
)PY";

struct TVtkTimes {
  double Quadratic = 0;
  double Linear = 0;
};

std::optional<TVtkTimes> VtkCutterSeconds(TDataModel& model, const TVrkPointRec& origin, const TVrkPointRec& normal,
                                          int repeats) {
  const model::TNodeList& nodes = model.Nodes();
  const model::TSoilElemList& elements = model.SoilElementList();
  std::vector<double> input{static_cast<double>(nodes.Count()),
                            static_cast<double>(elements.Count()),
                            origin.X,
                            origin.Y,
                            origin.Z,
                            normal.X,
                            normal.Y,
                            normal.Z};
  for (const model::TNode& node : nodes) input.insert(input.end(), {node.Coord().X, node.Coord().Y, node.Coord().Z});
  for (const model::TSoilElem* element : elements)
    for (const model::TNode* node : element->Nodes()) input.push_back(node->ID() - 1);
  for (const model::TNode& node : nodes) input.push_back(node.Coord().Z);
  const auto result = bench::RunNumpyBenchScript(kVtkCutterScript, input, repeats);
  if (!result || result->size() < 4) return std::nullopt;
  return TVtkTimes{(*result)[0], (*result)[2]};
}

void BM_PlaneCrossSection(benchmark::State& state) {
  const int cells = EnvInt("VRK_BENCH_CELLS", 25);
  model::InitializeDataModelTexts();
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  testing::BuildTetraBox(model, cells, cells, 27, {1, 1, 1});
  // An oblique plane through the box's middle, or a horizontal one.
  const TVrkPointRec middle{cells / 2.0 + 0.13, cells / 2.0 + 0.29, 13.37};
  const bool oblique = state.range(0) == 0;
  const TCrossSectionPoints points =
      oblique ? TCrossSectionPoints::CreateFreeCSPoints(middle, middle + TVrkPointRec{1, 0.2, 0.35},
                                                        middle + TVrkPointRec{-0.1, 1, 0.6})
              : TCrossSectionPoints::CreateHorizontalCSPoints(middle.Z);
  const std::array<model::TContourType, 1> scalar = {model::ctZ};
  double best = 1e9, bestBuild = 1e9;
  int polygons = 0;
  TVrkPointRec normal{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TBaseCrossSection> section =
        TBaseCrossSection::CreateFromCSPoints(model, 0, points, csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    bestBuild = std::min(bestBuild, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    section->CalculateValuesForCrossSectionSoilElemList(scalar, false, 0);
    benchmark::DoNotOptimize(section->CrossSectionSoilElemList().Count());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    polygons = section->CrossSectionSoilElemList().Count();
    normal = section->Normal();
  }
  state.counters["tetrahedra"] = model.SoilElementList().Count();
  state.counters["polygons"] = polygons;
  state.counters["ours_s"] = best;
  state.counters["build_s"] = bestBuild;
  if (EnvInt("VRK_BENCH_NO_VTK", 0) != 0) return;
  // Best of as many runs on both sides: on a busy machine the best time is
  // the one least disturbed.
  const int repeats = static_cast<int>(state.iterations());
  if (const auto vtk = VtkCutterSeconds(model, oblique ? middle : TVrkPointRec{0, 0, middle.Z}, normal, repeats)) {
    state.counters["vtk_s"] = vtk->Quadratic;
    state.counters["vtk_ratio"] = vtk->Quadratic / best;
    state.counters["vtk_linear_s"] = vtk->Linear;
    state.counters["vtk_linear_ratio"] = vtk->Linear / best;
  }
}
BENCHMARK(BM_PlaneCrossSection)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(EnvInt("VRK_BENCH_ITERATIONS", 5));

}  // namespace
}  // namespace vrk::results
