// One full BuildPlotData of a 20-interval shading of a cube of about
// 100,000 10-node tetrahedra with a quadratic node field (the exposed faces
// and their contour bands), timed against VTK's surface filter plus banded
// contour filter on the same mesh, values and levels (python3-vtk9, run in
// the same process run). Counters: vtk_s (VTK's best time) and
// vtk_ratio (VTK's time over ours; above 1 means faster than VTK).
// VRK_BENCH_CUBE sets the cubes per edge (26: 105,456 tetrahedra).
//
// The results answer the legend range through range queries over values
// read once per quantity and kept until the step changes, as a loaded
// project's step does, and answer a mesh version as the project's data
// model counts them. Two figures: first_s, the first build of a step (the
// values are read for the range and the exposed sides searched), and
// ours_s, a rebuild of the same step (values and mesh table kept);
// vtk_ratio_first and vtk_ratio compare each with VTK.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/definitions/contour_type_classes.h"
#include "results/bench/bench_environment.h"
#include "results/bench/numpy_bench_runner.h"
#include "runtime/claimed_block_loop.h"
#include "visualization/tests/model_3d_fixture.h"

namespace vrk::visualization::model3d_test {
namespace {

constexpr int kIntervals = 20;

double QuadraticField(const TVrkPointRec& p) { return p.Z * p.Z + p.X; }

// The range queries of a loaded step over the scene's results, laid out as
// the step's own range queries keep them: the values of a quantity are
// read once on all cores (node values by node ID, element node values
// element by element by one-based element id, a node quantity once per
// node in each block of elements) and kept until Forget; each query then
// walks the given ids over the kept values on all cores, block by block,
// the blocks joined in order. Only the node-value queries the shading asks
// are answered.
class TBenchRangeLibrary : public IResultRangeLibrary {
 public:
  explicit TBenchRangeLibrary(TModel3DScene& scene) : FScene(scene) {}

  bool GetResultIndex(model::TContourType contourType, int dataSize, TRangeResultKind kind,
                      std::uint32_t& index) override {
    if (dataSize != 1 || (kind != TRangeResultKind::rrkFullyContinuous && kind != TRangeResultKind::rrkDiscontinuous))
      return false;
    const auto key = std::make_pair(contourType, kind);
    auto found = FIndices.find(key);
    if (found == FIndices.end()) {
      found = FIndices.emplace(key, static_cast<std::uint32_t>(FResults.size())).first;
      FResults.push_back({contourType, kind, false, {}});
    }
    index = found->second;
    return true;
  }
  TRangeAnswer GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds) override {
    const TResult& result = Filled(resultIndex);
    return results::BlockwiseRange(kBlock, "Range", nodeIds.size(), [&](results::TRangeSearch& search, std::size_t i) {
      search.Take(result.Values.at(nodeIds[i]), nodeIds[i], 0);
    });
  }
  TRangeAnswer GetElementNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> elementIds,
                                     std::span<const std::uint32_t> nodeCounts) override {
    const TResult& result = Filled(resultIndex);
    const model::TSoilElemList& elements = FScene.Results.SoilElements();
    auto element = [&elements](std::uint64_t id) {
      return elements.Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<std::int32_t>(id)));
    };
    if (result.Kind == TRangeResultKind::rrkFullyContinuous) {
      return results::BlockwiseRange(
          kBlock, "Range", elementIds.size(), [&](results::TRangeSearch& search, std::size_t i) {
            const model::TSoilElem* soilElem = element(elementIds[i]);
            const std::size_t count = std::min<std::size_t>(nodeCounts[i], soilElem->Nodes().size());
            for (std::size_t k = 0; k < count; ++k) {
              const auto nodeID = static_cast<std::uint32_t>(soilElem->Nodes()[k]->ID());
              search.Take(result.Values.at(nodeID), nodeID, elementIds[i]);
            }
          });
    }
    // Element node values: the kept arrays only; the nodes of the extremes
    // are named at the end.
    TRangeAnswer answer =
        results::BlockwiseRange(kBlock, "Range", elementIds.size(), [&](results::TRangeSearch& search, std::size_t i) {
          const std::uint32_t id = elementIds[i];
          const std::size_t offset = FNodeOffsets.at(id);
          const std::size_t count = std::min<std::size_t>(nodeCounts[i], FNodeCounts[id]);
          for (std::size_t k = 0; k < count; ++k) search.Take(result.Values[offset + k], offset + k, id);
        });
    if (answer.Found) {
      answer.MinPointId = static_cast<std::uint64_t>(
          element(answer.MinElementId)->Nodes()[answer.MinPointId - FNodeOffsets[answer.MinElementId]]->ID());
      answer.MaxPointId = static_cast<std::uint64_t>(
          element(answer.MaxElementId)->Nodes()[answer.MaxPointId - FNodeOffsets[answer.MaxElementId]]->ID());
    }
    return answer;
  }
  TRangeAnswer GetStressPointsMinMax(std::uint32_t, std::uint32_t, std::span<const std::uint32_t>) override {
    return {};
  }
  TRangeAnswer GetMaterialPointsMinMax(std::uint32_t, std::span<const std::uint32_t>) override { return {}; }

  // A new step: the values are read again at the next query.
  void Forget() {
    for (TResult& result : FResults) {
      result.Filled = false;
      result.Values = {};
    }
    FNodeOffsets.clear();
    FNodeCounts.clear();
    FPositionIds.clear();
  }

 private:
  struct TResult {
    model::TContourType ContourType{};
    TRangeResultKind Kind{};
    bool Filled = false;
    std::vector<double> Values;
  };

  static constexpr int kBlock = 1024;
  static constexpr int kPrefetch = 16;

  static int BlockCount(std::size_t items) { return static_cast<int>((items + kBlock - 1) / kBlock); }

  void LayOut() {
    const model::TSoilElemList& elements = FScene.Results.SoilElements();
    const int count = elements.Count();
    model::TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
    FPositionIds.assign(static_cast<std::size_t>(count), -1);
    std::vector<std::uint32_t> nodeCounts(static_cast<std::size_t>(count), 0);
    runtime::ExecuteClaimedBlocks("Element layout", BlockCount(static_cast<std::size_t>(count)), [&](int b) {
      for (int i = b * kBlock; i < std::min(count, (b + 1) * kBlock); ++i) {
        if (i + kPrefetch < count) __builtin_prefetch(items[i + kPrefetch]);
        FPositionIds[static_cast<std::size_t>(i)] = items[i]->GlobalID().AsOneBasedIndex();
        nodeCounts[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(items[i]->Nodes().size());
      }
    });
    std::int32_t highestID = 0;
    for (std::int32_t id : FPositionIds) highestID = std::max(highestID, id);
    FNodeOffsets.assign(static_cast<std::size_t>(highestID) + 1, 0);
    FNodeCounts.assign(static_cast<std::size_t>(highestID) + 1, 0);
    std::size_t offset = 0;
    for (std::size_t at = 0; at < FPositionIds.size(); ++at) {
      const auto id = static_cast<std::size_t>(FPositionIds[at]);
      FNodeOffsets[id] = offset;
      FNodeCounts[id] = nodeCounts[at];
      offset += nodeCounts[at];
    }
    FValueCount = offset;
  }

  const TResult& Filled(std::uint32_t resultIndex) {
    TResult& result = FResults.at(resultIndex);
    if (result.Filled) return result;
    constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    const model::TSoilElemList& elements = FScene.Results.SoilElements();
    if (result.Kind == TRangeResultKind::rrkFullyContinuous) {
      model::TNodeList& nodes = FScene.Project.Model3D.NodeList;
      std::int32_t highestID = 0;
      for (const model::TNode& node : nodes) highestID = std::max(highestID, node.ID());
      result.Values.assign(static_cast<std::size_t>(highestID) + 1, kNoValue);
      const int count = nodes.Count();
      runtime::ExecuteClaimedBlocks("Node values", BlockCount(static_cast<std::size_t>(count)), [&](int b) {
        for (int i = b * kBlock; i < std::min(count, (b + 1) * kBlock); ++i) {
          const model::TNode& node = nodes[i];
          if (node.ID() >= 0)
            result.Values[static_cast<std::size_t>(node.ID())] =
                FScene.Results.GetNodeContourTypeData(result.ContourType, node);
        }
      });
    } else {
      const int count = elements.Count();
      if (FNodeOffsets.empty() || FPositionIds.size() != static_cast<std::size_t>(count)) LayOut();
      model::TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
      result.Values.assign(FValueCount, kNoValue);
      const bool oneValuePerNode = model::IsNodeContourType(result.ContourType);
      runtime::ExecuteClaimedBlocks("Element values", BlockCount(static_cast<std::size_t>(count)), [&](int b) {
        results::TNodeValueMemo memo;
        for (int e = b * kBlock; e < std::min(count, (b + 1) * kBlock); ++e) {
          if (e + kPrefetch < count) __builtin_prefetch(items[e + kPrefetch]);
          if (e + kPrefetch / 2 < count) __builtin_prefetch(items[e + kPrefetch / 2]->Nodes().data());
          const model::TSoilElem* soilElem = items[e];
          double* values = result.Values.data() + FNodeOffsets[static_cast<std::size_t>(FPositionIds[e])];
          for (const model::TNode* node : soilElem->Nodes()) {
            auto read = [&] {
              return FScene.Results.GetSoilNodeContourTypeData(result.ContourType, *soilElem, *node, 0, kNoValue,
                                                               false);
            };
            *values++ = oneValuePerNode ? memo.Value(node->ID(), read) : read();
          }
        }
      });
    }
    result.Filled = true;
    return result;
  }

  TModel3DScene& FScene;
  std::map<std::pair<model::TContourType, TRangeResultKind>, std::uint32_t> FIndices;
  std::vector<TResult> FResults;
  std::vector<std::size_t> FNodeOffsets;
  std::vector<std::uint32_t> FNodeCounts;
  std::vector<std::int32_t> FPositionIds;
  std::size_t FValueCount = 0;
};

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
  TBenchRangeLibrary library(scene);
  scene.Results.Library = &library;
  auto timedBuild = [&scene] {
    const auto start = std::chrono::steady_clock::now();
    scene.Build(plot::ptShadings);
    benchmark::DoNotOptimize(scene.Builder->ContourShadingPlotRecTris()->Count());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double bestFirst = 1e9;
  double best = 1e9;
  for (auto _ : state) {
    // A new step: the model reads the step again and so counts a new mesh
    // version, and the values for the range are read again. The rebuild
    // of the same step answers from the kept values and mesh table.
    ++scene.Results.Version;
    library.Forget();
    bestFirst = std::min(bestFirst, timedBuild());
    best = std::min(best, timedBuild());
  }
  state.counters["tetrahedra"] = static_cast<double>(scene.Mesh.Owned.size());
  state.counters["band_triangles"] = scene.Builder->ContourShadingPlotRecTris()->Count();
  state.counters["first_s"] = bestFirst;
  state.counters["ours_s"] = best;
  if (const auto vtkSeconds = VtkSeconds(scene)) {
    state.counters["vtk_s"] = *vtkSeconds;
    state.counters["vtk_ratio_first"] = *vtkSeconds / bestFirst;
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
// rule evaluated element by element), 2 a build of the plain faces, 3 the
// legend range through range queries over kept values.
void BM_Pieces3D(benchmark::State& state) {
  TModel3DScene scene(results::EnvInt("VRK_BENCH_CUBE", 26), 1, model::ctUtot);
  scene.Results.Field = QuadraticField;
  scene.SetLegend(0, 2, kIntervals);
  TBenchRangeLibrary library(scene);
  if (state.range(0) == 3) scene.Results.Library = &library;
  scene.Build(plot::ptShadings);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
      case 3: scene.Builder->CalcMinMax(); break;
      case 1: scene.Builder->BuildNodeList(); break;
      default: scene.Build(plot::ptNone); break;
    }
  }
}
BENCHMARK(BM_Pieces3D)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vrk::visualization::model3d_test
