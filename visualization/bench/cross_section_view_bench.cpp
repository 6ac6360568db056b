// A vertical cross-section view with shadings of a box of 101,250 10-node
// tetrahedra (25 x 25 x 27 cells, six tetrahedra each), one nodal scalar
// (the elevation, read through the result store): the view's builder cuts
// the box, evaluates the point values and the equivalent force
// (InitializeData, the view data's PrepareData) and builds the plot
// records of 10 shading bands (BuildPlotData), against VTK's vtkCutter with
// a vtkPlane followed by vtkBandedPolyDataContourFilter with 10 bands on
// the same mesh as quadratic tetrahedra with one point array
// (python3-vtk9, timed in the same process run). Counters: polygons and
// band triangles (ours), ours_s and vtk_s (best times), vtk_ratio (VTK's
// time over ours: above 1 means faster than VTK). Both sides take the best
// of as many runs (VRK_BENCH_ITERATIONS, 5); VRK_BENCH_CELLS sets the cells
// along x and y (25), VRK_BENCH_NO_VTK=1 skips VTK.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "plot/plot_rec_batches.h"
#include "reports/report_information.h"
#include "results/bench/numpy_bench_runner.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/tests/tetra_box_model.h"
#include "visualization/tests/visualization_base_fakes.h"
#include "visualization/visualization_cross_section.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;

int BenchEnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

// Reads: node count, element count, the plane (origin xyz, normal xyz),
// coordinates, 10 node indices per element, node values; writes the best
// time of "repeats" runs of cutter and banded contours, and the band
// polygon count.
const char* kVtkBandsScript = R"PY(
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
ca = vtk.vtkCellArray()
ca.SetCells(ne, numpy_to_vtkIdTypeArray(np.hstack([np.full((ne, 1), 10, dtype=np.int64), conn]).ravel(), deep=True))
g = vtk.vtkUnstructuredGrid(); g.SetPoints(pts); g.SetCells(vtk.VTK_QUADRATIC_TETRA, ca)
s = numpy_to_vtk(vals, deep=True); s.SetName('f'); g.GetPointData().SetScalars(s)
plane = vtk.vtkPlane(); plane.SetOrigin(*origin); plane.SetNormal(*normal)
best = 1e9
cells = 0
for r in range(repeats):
    t0 = time.perf_counter()
    cutter = vtk.vtkCutter(); cutter.SetInputData(g); cutter.SetCutFunction(plane)
    bands = vtk.vtkBandedPolyDataContourFilter(); bands.SetInputConnection(cutter.GetOutputPort())
    bands.GenerateValues(11, float(vals.min()), float(vals.max()))
    bands.Update()
    best = min(best, time.perf_counter() - t0)
    cells = bands.GetOutput().GetNumberOfCells()
np.array([best, cells], dtype=np.float64).tofile(sys.argv[2])
)PY";

std::optional<std::vector<double>> VtkBandsSeconds(results::TDataModel& model, const TVrkPointRec& origin,
                                                   const TVrkPointRec& normal, int repeats) {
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
  return results::bench::RunNumpyBenchScript(kVtkBandsScript, input, repeats);
}

void BM_VerticalSectionViewWithShadings(benchmark::State& state) {
  const int cells = BenchEnvInt("VRK_BENCH_CELLS", 25);
  model::InitializeDataModelTexts();
  results::TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  results::testing::BuildTetraBox(model, cells, cells, 27, {1, 1, 1});
  model.SetOnPrepareResultData([](std::span<const model::TContourType>) {});
  // A vertical plane through the box's middle, along y, oblique to the
  // cells.
  const TVrkPointRec a{cells / 2.0 + 0.13, 0, 0};
  const TVrkPointRec b{cells / 2.0 + 1.37, static_cast<double>(cells), 0};
  std::unique_ptr<results::TBaseCrossSection> section = results::TBaseCrossSection::CreateFromCSPoints(
      model, 0, results::TCrossSectionPoints::CreateVerticalCSPoints(a, b, true), results::csdmSoil, nullptr);

  base_test::TRegistryFolder folder("cross_section_view_bench");
  base_test::TFakeProject project(*folder.Registry);
  project.Model_.SetBounds({0, 0, 0}, {static_cast<double>(cells), static_cast<double>(cells), 27});
  base_test::TFakeVisibility visibility;
  reports::TReportInformation elevation;
  elevation.SetOutputType(reports::otImage);
  elevation.SetScalarContour(0, model::ctZ);
  TDisplayManager display(&elevation, TDisplayManProjectData{},
                          reports::TFlagManager::Create<reports::TFlagManagerCrossSection>(5, true));
  display.SetPlotType(plot::ptShadings);
  display.LegendData().SetNumberIntervals(10);
  TVisualizationCrossSection builder(display, project, &visibility, *section);
  plot::TPlotWorld2D camera;
  builder.SetPlotWorld(&camera);

  double best = 1e9;
  int polygons = 0, triangles = 0;
  for (auto _ : state) {
    plot::TPlotData data;
    builder.SetPlotData(&data);
    const auto start = std::chrono::steady_clock::now();
    builder.InitializeData();
    builder.BuildPlotData();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    polygons = section->CrossSectionSoilElemList().Count();
    triangles = builder.ContourShadingTris() != nullptr ? builder.ContourShadingTris()->Count() : 0;
    builder.SetPlotData(nullptr);
  }
  state.counters["tetrahedra"] = model.SoilElementList().Count();
  state.counters["polygons"] = polygons;
  state.counters["band_triangles"] = triangles;
  state.counters["ours_s"] = best;
  if (BenchEnvInt("VRK_BENCH_NO_VTK", 0) != 0) return;
  const int repeats = static_cast<int>(state.iterations());
  if (const auto vtk = VtkBandsSeconds(model, a, section->Normal(), repeats); vtk && vtk->size() >= 2) {
    state.counters["vtk_s"] = (*vtk)[0];
    state.counters["vtk_band_cells"] = (*vtk)[1];
    state.counters["vtk_ratio"] = (*vtk)[0] / best;
  }
}
BENCHMARK(BM_VerticalSectionViewWithShadings)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchEnvInt("VRK_BENCH_ITERATIONS", 5));

}  // namespace
}  // namespace vrk::visualization
