#pragma once
// VTK 9's answer to a shading of a 10-node tetrahedron mesh, for the
// benchmarks that time our surface and contour bands against it: the
// surface filter (quadratic faces subdivided once) and the banded contour
// filter at the given levels, on one thread (python3-vtk9 through
// /usr/bin/python3), its best time of "repeats" runs. Untimed after the
// runs: the band cells, their area and the range of the values it was given,
// so that a benchmark can check that VTK drew what we drew.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "results/bench/numpy_bench_runner.h"

namespace vrk::visualization::bench {

struct TVtkBandsRun {
  double Seconds = 0;
  double Cells = 0;
  double Area = 0;
  double MinValue = 0;
  double MaxValue = 0;
};

// Reads: node count, element count, coordinates, 10 point ids per element,
// node values, the level count and the levels.
inline constexpr const char* kVtkBandsScript = R"PY(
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
levels = data[3 + 4 * nn + 10 * ne:]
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
    for k, level in enumerate(levels): band.SetValue(k, level)
    band.Update()
    best = min(best, time.perf_counter() - t0)
tri = vtk.vtkTriangleFilter(); tri.SetInputConnection(band.GetOutputPort())
mass = vtk.vtkMassProperties(); mass.SetInputConnection(tri.GetOutputPort()); mass.Update()
np.array([best, band.GetOutput().GetNumberOfCells(), mass.GetSurfaceArea(), vals.min(), vals.max()],
         dtype=np.float64).tofile(sys.argv[2])
)PY";

// "coordinates" and "values" per point (point i of the mesh), "elements"
// ten zero-based point ids per tetrahedron, "levels" the band limits in
// ascending order. Nothing when the run fails.
inline std::optional<TVtkBandsRun> RunVtkBands(std::span<const std::array<double, 3>> coordinates,
                                               std::span<const std::array<double, 10>> elements,
                                               std::span<const double> values, std::span<const double> levels,
                                               int repeats) {
  std::vector<double> input{static_cast<double>(coordinates.size()), static_cast<double>(elements.size())};
  input.reserve(2 + 4 * coordinates.size() + 10 * elements.size() + 1 + levels.size());
  for (const auto& point : coordinates) input.insert(input.end(), point.begin(), point.end());
  for (const auto& element : elements) input.insert(input.end(), element.begin(), element.end());
  input.insert(input.end(), values.begin(), values.end());
  input.push_back(static_cast<double>(levels.size()));
  input.insert(input.end(), levels.begin(), levels.end());
  const auto result = results::bench::RunNumpyBenchScript(kVtkBandsScript, input, repeats);
  if (!result || result->size() != 5) return std::nullopt;
  const std::vector<double>& r = *result;
  return TVtkBandsRun{r[0], r[1], r[2], r[3], r[4]};
}

}  // namespace vrk::visualization::bench
