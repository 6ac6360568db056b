// The node table of result tables on a fake 3D model: 101,400 10-node
// tetrahedra (26 x 26 x 25 cubes), so 1,014,000 element-node rows, with
// total displacements at every node.
// - SortNodeTableByResult: a filled "Table of total displacements" of the
//   nodes, sorted by its u_x column (the grid's header click: one sort key).
//   Timed against asking the data model for u_x once per row in the same
//   run (the per-row query the column's cells make); the goal is at most
//   three times that.
// - FillNodeTable: the fill itself (rows, columns and the common factors),
//   for information.
// Counters: ours_s (best time), ask_s (the reference's best time), ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <random>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/gen_info.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "results/tests/buffer_test_mesh.h"
#include "tables/results/soil_tables.h"
#include "tables/table_project.h"

namespace vrk::tables::result_table_bench {
namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point start) { return std::chrono::duration<double>(TClock::now() - start).count(); }

// The fake 3D project: a data model over a tetrahedron mesh, its step's
// total displacements loaded.
class TFake3DProject : public ITableProject {
 public:
  TFake3DProject()
      : FModel(nullptr, nullptr), FMesh(&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()) {
    model::InitializeDataModelTexts();
    FModel.SetIs3D(true);
    FModel.SetCallType(model::TCallType::CalculationResults);
    FModel.GenInfo().NrNodesPerElement = 10;
    FModel.GenInfo().NrStressPointsPerElement = 4;
    FMesh.BuildTetrahedra(26, 26, 25, 1.0);
    FModel.GenInfo().NrNodes = FModel.Nodes().Count();
    FModel.GenInfo().NrSoilElements = FModel.SoilElementList().Count();
    FModel.ResultData().SetLoadedResultGroups({results::rgTotalDisplacements});
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> value(-0.05, 0.05);
    results::TBufNodeVectorData& displacements = FModel.ResultData().GetVectorContourBuffer(model::ctUtot);
    for (const model::TNode& node : FMesh.Nodes)
      displacements.SetVector(node.ID(), value(random), value(random), value(random));
  }

  results::TDataModel* DataModel() override { return &FModel; }
  files::TPhaseResults* PhaseResults() override { return nullptr; }
  model::TModel* EntityModel() override { return nullptr; }
  const model::TPhaseDataList* PhaseList() const override { return nullptr; }
  visualization::IVisualizationProject* VisualizationProject() override { return nullptr; }
  bool Is3D() const override { return true; }
  model::TCallType CallType() const override { return model::TCallType::CalculationResults; }
  model::TProjectType ProjectType() const override { return model::pt3DKindA; }
  std::string HomeProjectName() const override { return "fake3d"; }
  std::string HomeProjectDirectoryName() const override { return "/fake/"; }
  std::string ProjectFileExtension() const override { return ".v3d"; }
  std::string ProjectDirectoryExtension() const override { return ".v3ddat"; }
  std::string ProjectDirectoryName() const override { return "/fake/fake3d.v3ddat/"; }
  std::string Title() const override { return "Fake"; }
  std::string Comment() const override { return {}; }
  std::string Version() const override { return "Version 1.0.0.0"; }
  std::string ProjectTypeName() const override { return "Deformation"; }
  std::string PhaseStepDescription() const override { return {}; }
  std::string CurrentProjectDescription() const override { return "fake3d"; }
  plot::TPlotFrameData PlotFrameData() const override { return {}; }

  results::TDataModel& Model() { return FModel; }

 private:
  results::TDataModel FModel;
  results::testing::TTestMesh FMesh;
};

TFake3DProject& Project() {
  static TFake3DProject* project = [] {
    reports::InitializeOutputReports();
    return new TFake3DProject();
  }();
  return *project;
}

// The best time of asking the data model for u_x once per element node.
double AskOncePerRowSeconds() {
  static const double best = [] {
    results::TDataModel& model = Project().Model();
    double t = 1e9;
    for (int r = 0; r < 5; ++r) {
      const auto start = TClock::now();
      double sum = 0;
      for (model::TSoilElem* element : model.SoilElementList())
        for (model::TNode* node : element->Nodes())
          sum += model.GetSoilNodeContourTypeData(model::ctUx, element, node, 0,
                                                  std::numeric_limits<double>::infinity(), false);
      benchmark::DoNotOptimize(sum);
      t = std::min(t, Seconds(start));
    }
    return t;
  }();
  return best;
}

void Report(benchmark::State& state, double ours, double reference) {
  state.counters["ours_s"] = ours;
  state.counters["ask_s"] = reference;
  state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}

TColumn* UxColumn(TTableManager& manager) {
  const std::string header = model::ContourTypeColumnHeaders()[model::ctUx];
  for (int c = 0; c < manager.ColumnList().Count(); ++c)
    if (manager.ColumnList().Items(c)->Header() == header) return manager.ColumnList().Items(c);
  return nullptr;
}

void BM_SortNodeTableByResult(benchmark::State& state) {
  TTableDataModel table(Project(), reports::ReportTotalDisplacementTable);
  TTableManager manager;
  table.Fill(manager, nullptr);
  if (manager.GetRowCount() < 1000000) state.SkipWithError("fewer rows than planned");
  TColumn* ux = UxColumn(manager);
  if (ux == nullptr) state.SkipWithError("no u_x column");
  double best = 1e9;
  for (auto _ : state) {
    // Unsorted again, outside the timing.
    if (manager.ColumnSortRecList() != nullptr) manager.ColumnSortRecList()->Clear();
    manager.CreateRowMap();
    manager.AddSortColumn(ux);
    const auto start = TClock::now();
    manager.Resort();
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  state.counters["rows"] = manager.GetRowCount();
  Report(state, best, AskOncePerRowSeconds());
}
BENCHMARK(BM_SortNodeTableByResult)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FillNodeTable(benchmark::State& state) {
  TTableDataModel table(Project(), reports::ReportTotalDisplacementTable);
  double best = 1e9;
  for (auto _ : state) {
    TTableManager manager;
    const auto start = TClock::now();
    table.Fill(manager, nullptr);
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  Report(state, best, AskOncePerRowSeconds());
}
BENCHMARK(BM_FillNodeTable)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::tables::result_table_bench
