// The deformed mesh of a 2D model view over the opened reference project:
// the drawn nodes sit at their coordinates plus the scaled total
// displacement of the step shown, and a step change moves them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "model/definitions/contour_type.h"
#include "plot/color_table.h"
#include "plot/plot_rec_batches.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "views/view_factory.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::app {
namespace {

using geometry::TVrkPointRec;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// The records keep single precision.
constexpr double kFloatTolerance = 2e-5;

const reports::TReportInformation* CatalogueReport(int id) {
  const reports::TReportInformationList& list = reports::OutputReportInfoManager()->ReportInformationList();
  const int index = list.IndexOfID(id);
  return index >= 0 ? list.Items(index) : nullptr;
}

// Every end point of the soil element edges drawn by the view.
std::vector<TVrkPointRec> DrawnEdgePoints(const visualization::TVisualizationModel2D& builder) {
  std::vector<TVrkPointRec> points;
  for (const plot::TPlotRecLinePieces* record : {builder.SoilContourRecLines(), builder.SoilDefContourRecLines()}) {
    if (record == nullptr) continue;
    for (int i = 0; i < 2 * record->Count(); ++i)
      points.push_back(
          {record->GetVectorValueAt(3 * i), record->GetVectorValueAt(3 * i + 1), record->GetVectorValueAt(3 * i + 2)});
  }
  return points;
}

bool IsDrawnAt(const std::vector<TVrkPointRec>& points, const TVrkPointRec& place) {
  for (const TVrkPointRec& p : points)
    if (std::abs(p.X - place.X) < kFloatTolerance && std::abs(p.Y - place.Y) < kFloatTolerance) return true;
  return false;
}

TVrkPointRec ExpectedTotal(const nlohmann::json& node, int step) {
  const auto& total = node["by_step"][std::to_string(step)]["total"];
  return {total[0].get<double>(), total[1].get<double>(), total[2].get<double>()};
}

class ModelViewDeformation : public ::testing::Test {
 protected:
  ModelViewDeformation() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
    Project = Copy.Open(CallType(10), -1);
  }
  ~ModelViewDeformation() override {
    View.reset();
    Adapter.reset();
    Project.reset();
    reports::FinalizeOutputReports();
  }

  // A model view on the deformed mesh, drawn as a repaint draws it.
  void OpenView() {
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
    View = std::make_unique<visualization::TVisualizationDataModel>(*Adapter, nullptr,
                                                                    CatalogueReport(views::kReportDeformedMesh));
    View->DisplayManager().FlagManager()->AddGeometryFlag(1);
    View->Initialize();
    Draw();
  }
  void Draw() { View->Visualization()->PreparePlot(); }
  visualization::TVisualizationModel2D& Builder() {
    return dynamic_cast<visualization::TVisualizationModel2D&>(*View->Visualization());
  }
  double DeformationScale() const { return View->DisplayManager().ScaleFactors().GetScaleFactor(model::sgDeformation); }

  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
  std::unique_ptr<visualization::TVisualizationDataModel> View;
};

TEST_F(ModelViewDeformation, NodesAreDrawnDisplacedByTheStepShown) {
  ASSERT_EQ(Project->GetStep(), 4);
  OpenView();
  ASSERT_TRUE(View->DisplayManager().IsDeformedMesh());
  // The automatic factor draws the largest displacement as 3 % of the
  // mesh diagonal, rounded to 1, 2 or 5 times a power of ten. At step 4
  // the largest is |(0.002, -0.03)| = 0.03007 at the surface centre:
  // 0.03 x sqrt(20^2 + 10^2) / 0.03007 = 22.3 gives 20.
  const double scale4 = DeformationScale();
  EXPECT_DOUBLE_EQ(scale4, 20);
  const std::vector<TVrkPointRec> drawn4 = DrawnEdgePoints(Builder());
  ASSERT_FALSE(drawn4.empty());

  // Ctrl+Up: phase 1, step 2; the project re-initialises its views.
  ASSERT_EQ(Project->SetPhase(1), ceNone);
  ASSERT_EQ(Project->GetStep(), 2);
  View->ReInitialize();
  Draw();
  // At step 2 the largest is |(0.002, -0.01)| at the surface centre:
  // 0.03 x 22.36 / 0.0102 = 65.8 gives 50.
  const double scale2 = DeformationScale();
  EXPECT_DOUBLE_EQ(scale2, 50);
  const std::vector<TVrkPointRec> drawn2 = DrawnEdgePoints(Builder());

  for (const auto& [name, node] : Copy.Expected["nodes"].items()) {
    const TVrkPointRec coord{node["x"].get<double>(), node["y"].get<double>(), 0};
    const TVrkPointRec at4 = coord + TVrkPointRec::MultiplyBy(ExpectedTotal(node, 4), scale4);
    const TVrkPointRec at2 = coord + TVrkPointRec::MultiplyBy(ExpectedTotal(node, 2), scale2);
    EXPECT_TRUE(IsDrawnAt(drawn4, at4)) << name << " at step 4";
    EXPECT_TRUE(IsDrawnAt(drawn2, at2)) << name << " at step 2";
  }
  // Nothing of step 2 lies where step 4 draws the bottom of the trough.
  const auto& centre = Copy.Expected["nodes"]["surface_centre"];
  EXPECT_FALSE(IsDrawnAt(drawn2, TVrkPointRec{10, 10 + ExpectedTotal(centre, 4).Y * scale4, 0}));
}

}  // namespace
}  // namespace vrk::app
