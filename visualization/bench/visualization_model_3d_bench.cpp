// BM_Shading3D: the 3D soil model's build alone, on a test scene: a
// 20-interval shading of |u| of a generated calculated 3D project
// (bench/generate_3d_project.py) opened by its loaders into a data model
// (steps 3 and 4 of phase 2 in turn, the total displacements loaded as a
// view asks for them), answered by TModel3DResults, with the scene's own
// display manager, report and camera instead of a view of the opened
// project. It measures only the builder (BuildPlotData: the legend's range,
// the exposed faces and their contour bands; no pixels), for work on the
// builder itself: what a user waits for (the opened project, the view the
// view factory makes, the step box's step change, the frame's pixels) is
// timed by app/bench/program_path_bench.cpp.
// Three figures: first_after_open_s, the build right after opening (values
// read for the range, exposed sides searched for the first time);
// first_s, the best first build after a step change; ours_s, the best
// rebuild of the same step. Each is compared with VTK's surface filter plus
// banded contour filter on the same mesh, the same node values (read back
// from the data model) and the legend's levels (python3-vtk9, in the same
// run; VTK's filters run on one thread, ours on the tasks printed).
// Checked after timing: the band triangles of both cover the box's surface
// (400 m2), and VTK's input values span the range the display manager
// found. VRK_BENCH_BOXES sets the boxes per edge of the project (default
// 24: 24 x 24 x 30 boxes, 103,680 tetrahedra).
//
// BM_Pieces3D times parts of a build on a unit cube of tetrahedra with an
// analytic node field and range queries over kept values.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/material_services.h"
#include "model/phases/phase_data.h"
#include "objectmodel/object_manager.h"
#include "results/bench/bench_environment.h"
#include "results/bench/numpy_bench_runner.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/data_loader.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/processor_info.h"
#include "visualization/bench/vtk_surface_bands.h"
#include "visualization/model_3d_data_results.h"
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

// The soil materials of the project's list by number, as the project's
// material layer hands them to the clusters.
class TBenchClusterMaterials final : public model::IClusterMaterials, public results::IStateParameterMaterials {
 public:
  explicit TBenchClusterMaterials(const materials::TVrkMaterialList& list) : FList(list) {}
  model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override {
    return number < 1 || number > FList.Count() ? nullptr : FList.GetMaterial(number - 1);
  }
  std::int32_t GetColor(const model::TVrkMaterial&) const override { return 0; }
  std::shared_ptr<const model::TMaterialProperties> ReadSettings(const model::TVrkMaterial*) const override {
    return nullptr;
  }
  int SoilMaterialCount() const override { return FList.Count(); }
  std::string MaterialName(const model::TVrkMaterial& material) const override { return material.GetName(); }
  std::string GetUserDefinedModelKey(const model::TVrkMaterial&) const override { return {}; }
  std::string GetUserDefinedModelName(const model::TVrkMaterial&) const override { return {}; }
  int GetUserDefinedStateVariableCount(const model::TVrkMaterial&) const override { return 0; }
  void GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial&, int, std::string&,
                                              std::string&) const override {}
  model::TUnitType GetUnitTypeFromString(const std::string&) const override { return model::TUnitType{}; }

 private:
  const materials::TVrkMaterialList& FList;
};

// A project of nx x ny x nz boxes written by bench/generate_3d_project.py
// into a folder of the run (removed with the object), opened as the
// program opens one: the project loader's phases, the data model and the
// call type's data loader.
class TGeneratedProject {
 public:
  // Empty Problem() when the project was written.
  TGeneratedProject(int nx, int ny, int nz)
      : FFolder(std::filesystem::temp_directory_path() / ("vrk_shading_bench_" + std::to_string(::getpid()))) {
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder / "temp");
    const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR + "/bench/generate_3d_project.py " +
                                (FFolder / "project").string() + " " + std::to_string(nx) + " " + std::to_string(ny) +
                                " " + std::to_string(nz) + " > " + (FFolder / "counts.json").string();
    if (std::system(command.c_str()) != 0) {
      FProblem = "the project generator failed";
    }
  }

  // Reads the project file and its phases and makes the data model, as the
  // program opens a project before it loads a step; false with Problem()
  // set when that fails.
  bool Open() {
    if (!FProblem.empty()) return false;
    Dir = std::make_unique<files::TProjectDir>((FFolder / "project" / "generated3d.v3d").string(),
                                               (FFolder / "temp").string(), files::omNormal);
    auto projectLoader = files::TProjectLoaderDispencer::GetProjectLoader(*Dir);
    if (!projectLoader || !projectLoader->Load()) {
      FProblem = "the project file was not read";
      return false;
    }
    projectLoader->LoadPhases(Phases);
    Model = std::make_unique<results::TDataModel>(&Phases, nullptr);
    Model->SetIs3D(true);
    Model->SetCallType(model::TCallType::CalculationResults);
    Model->SetMaterials(&ClusterMaterials, &ClusterMaterials);
    return true;
  }
  ~TGeneratedProject() {
    Loader.reset();
    Model.reset();
    materials::FreeMaterialClient();
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  TGeneratedProject(const TGeneratedProject&) = delete;
  TGeneratedProject& operator=(const TGeneratedProject&) = delete;

  const std::string& Problem() const { return FProblem; }

  // Opens "step" of "phase" (the first call) or changes to it (later
  // calls) as the program does, then loads the groups of "quantities" as a
  // view showing them asks for them (none for an empty list); false with
  // Problem() set when the loader refuses.
  bool LoadStep(int step, int phase, std::initializer_list<model::TContourType> quantities) {
    bool loaded = false;
    if (!Loader) {
      Loader = results::TDataLoader::GetDataLoader(*Model, *Dir);
      Loader->SetMaterialList(MaterialList.get());
      loaded = Loader->Load(step, phase);
    } else {
      Model->SetPhase(phase);
      loaded = Loader->Reload(step, phase);
    }
    if (!loaded) {
      FProblem = "step " + std::to_string(step) + ": " + Loader->LoadProblems();
      return false;
    }
    // No quantities: the groups are left to a later LoadGroups.
    return quantities.size() == 0 || LoadGroups(quantities);
  }

  // Loads the groups of "quantities" not loaded yet, as a view does when it
  // is asked to show them (the program's project manager: the groups the
  // data model holds already are not read again).
  bool LoadGroups(std::initializer_list<model::TContourType> quantities) {
    const results::TResultGroupSet needed = results::CreateContourList(std::vector(quantities));
    const results::TResultGroupSet missing = needed - Model->LoadedResultGroups();
    Model->SetLoadedResultGroups(needed);
    if (missing.Empty()) return true;
    if (!Loader->LoadResultGroups(missing)) {
      FProblem = "step " + std::to_string(Model->Step()) + " groups: " + Loader->LoadProblems();
      return false;
    }
    return true;
  }

  // The project's data folder.
  std::filesystem::path Data() const { return FFolder / "project" / "generated3d.v3ddat"; }

  model::TPhaseDataList Phases;
  objectmodel::TUniqueIDRegister Register;
  objectmodel::TVrkObjectManager Manager{&Register};
  objectmodel::TVrkOwned<materials::TVrkMaterialList> MaterialList{
      objectmodel::VrkNew<materials::TVrkMaterialList>(&Manager, true)};
  TBenchClusterMaterials ClusterMaterials{*MaterialList};
  std::unique_ptr<files::TProjectDir> Dir;
  std::unique_ptr<results::TDataModel> Model;
  std::unique_ptr<results::TDataLoader> Loader;

 private:
  std::filesystem::path FFolder;
  std::string FProblem;
};

std::optional<bench::TVtkBandsRun> RunVtk(results::TDataModel& model, IModel3DResults& results,
                                          const plot::TLegendData& legend) {
  const model::TNodeList& nodes = model.Nodes();
  const model::TSoilElemList& elements = model.SoilElementList();
  std::vector<std::array<double, 3>> coordinates;
  std::vector<double> values;
  for (const model::TNode& node : nodes) {
    coordinates.push_back({node.Coord().X, node.Coord().Y, node.Coord().Z});
    values.push_back(results.GetNodeContourTypeData(model::ctUtot, node));
  }
  std::vector<std::array<double, 10>> points;
  for (const model::TSoilElem* elem : elements) {
    std::array<double, 10>& ids = points.emplace_back();
    for (std::size_t k = 0; k < ids.size() && k < elem->Nodes().size(); ++k) ids[k] = elem->Nodes()[k]->ID() - 1;
  }
  std::vector<double> levels;
  for (int k = 0; k <= legend.NumberIntervals(); ++k)
    levels.push_back(legend.MinValue() + (legend.MaxValue() - legend.MinValue()) * k / legend.NumberIntervals());
  return bench::RunVtkBands(coordinates, points, values, levels, 5);
}

double BandArea(const plot::TPlotRecTris& tris) {
  double area = 0;
  for (const auto& triangle : Triangles(tris)) area += TriangleArea(triangle);
  return area;
}

void BM_Shading3D(benchmark::State& state) {
  runtime::MeasureProcessorCounts();
  const int boxes = results::EnvInt("VRK_BENCH_BOXES", 24);
  const int layers = boxes + boxes / 4;
  TGeneratedProject project(boxes, boxes, layers);
  if (!project.Open() || !project.LoadStep(3, 2, {model::ctUtot})) {
    state.SkipWithError(("generated project: " + project.Problem()).c_str());
    return;
  }
  // Node i of the model must be node i + 1 of the mesh file for VTK's
  // point ids.
  const model::TNodeList& nodes = project.Model->Nodes();
  for (int i = 0; i < nodes.Count(); ++i)
    if (nodes[i].ID() != i + 1) {
      state.SkipWithError("the model's nodes are not numbered in order");
      return;
    }

  // The view: display manager, report and builder as a model view wires
  // them, over the loaded project's results.
  TModel3DScene scene(1, 1, model::ctUtot);
  scene.Project.Model3D.SetBounds({0, 0, -5}, {10, 10, 0});
  TModel3DResults results(*project.Model);
  scene.Builder = std::make_unique<TVisualizationModel3D>(scene.Display, scene.Project, &scene.Visibility, results);
  scene.Builder->SetPlotWorld(&scene.Camera);
  scene.Display.LegendData().SetNumberIntervals(kIntervals);

  auto timedBuild = [&scene] {
    const auto start = std::chrono::steady_clock::now();
    scene.Build(plot::ptShadings);
    benchmark::DoNotOptimize(scene.Builder->ContourShadingPlotRecTris()->Count());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // The first build after opening: the step's values read for the range
  // and the mesh's exposed sides searched for the first time.
  const double afterOpening = timedBuild();
  double bestFirst = 1e9, best = 1e9, bestStep = 1e9;
  int step = 3;
  for (auto _ : state) {
    // A step change (not part of the build's time): the loader reads the
    // other step of phase 2 and its displacements, the model counts a new
    // mesh version, and the range queries read their values again.
    step = step == 3 ? 4 : 3;
    const auto start = std::chrono::steady_clock::now();
    if (!project.LoadStep(step, 2, {model::ctUtot})) {
      state.SkipWithError(project.Problem().c_str());
      return;
    }
    bestStep = std::min(bestStep, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bestFirst = std::min(bestFirst, timedBuild());
    best = std::min(best, timedBuild());
  }

  // The output is real: the bands of the last build cover the box's
  // surface, and so do VTK's, over the same values.
  const plot::TPlotRecTris* bands = scene.Builder->ContourShadingPlotRecTris();
  const double ourArea = bands != nullptr ? BandArea(*bands) : 0;
  const plot::TLegendData& legend = scene.Display.LegendData();
  const auto vtkRun = RunVtk(*project.Model, results, legend);
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf(
      "generated project: %d tetrahedra, %d nodes; step %d; legend %.6g .. %.6g in %d intervals; %d tasks; "
      "load average %.2f %.2f %.2f\n",
      project.Model->SoilElementList().Count(), nodes.Count(), step, legend.MinValue(), legend.MaxValue(),
      legend.NumberIntervals(), runtime::LogicalProcessorCount(), load[0], load[1], load[2]);
  if (std::fabs(ourArea - 400) > 1e-3) {
    state.SkipWithError(("the bands cover " + std::to_string(ourArea) + " m2 of the 400 m2 surface").c_str());
    return;
  }
  if (!vtkRun) {
    state.SkipWithError("the VTK run failed");
    return;
  }
  std::printf(
      "ours: first build after opening %.4f s, first build after a step change %.4f s, rebuild %.4f s (step change "
      "%.4f s), %d band triangles\n",
      afterOpening, bestFirst, best, bestStep, bands->Count());
  std::printf("VTK (1 thread): %.4f s, %.0f band cells covering %.4f m2; values %.6g .. %.6g\n", vtkRun->Seconds,
              vtkRun->Cells, vtkRun->Area, vtkRun->MinValue, vtkRun->MaxValue);
  std::printf("ratio VTK / ours: first build after opening %.2f, after a step change %.2f, rebuild %.2f\n",
              vtkRun->Seconds / afterOpening, vtkRun->Seconds / bestFirst, vtkRun->Seconds / best);
  if (std::fabs(vtkRun->Area - 400) > 1e-3 || vtkRun->Cells <= 0) {
    state.SkipWithError("VTK's bands do not cover the surface");
    return;
  }
  if (vtkRun->MinValue != scene.Display.MinDisplayedValue() || vtkRun->MaxValue != scene.Display.MaxDisplayedValue()) {
    state.SkipWithError("VTK's values do not span the legend's range");
    return;
  }
  state.counters["tetrahedra"] = project.Model->SoilElementList().Count();
  state.counters["band_triangles"] = bands->Count();
  state.counters["tasks"] = runtime::LogicalProcessorCount();
  state.counters["first_after_open_s"] = afterOpening;
  state.counters["first_s"] = bestFirst;
  state.counters["ours_s"] = best;
  state.counters["step_s"] = bestStep;
  state.counters["vtk_s"] = vtkRun->Seconds;
  state.counters["vtk_ratio_after_open"] = vtkRun->Seconds / afterOpening;
  state.counters["vtk_ratio_first"] = vtkRun->Seconds / bestFirst;
  state.counters["vtk_ratio"] = vtkRun->Seconds / best;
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
