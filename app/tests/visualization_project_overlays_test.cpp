// The overlays a 3D model view reads of the opened 3D reference project (the
// outline of the soil box and the phreatic surface at the water table), and
// the texts of a view's title and legend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "model/mesh/node.h"
#include "visualization/display_manager.h"

namespace vrk::app {
namespace {

using geometry::TVrkPointRec;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// The box: x and y 0..10, z -5..0.
bool AtBound(double value, double low, double high) {
  return std::abs(value - low) < 1e-9 || std::abs(value - high) < 1e-9;
}

// A segment on one of the box's twelve edges: two of its coordinates at a
// bound, at both ends.
bool OnBoxEdge(const TVrkPointRec& a, const TVrkPointRec& b) {
  const int bounds = (AtBound(a.X, 0, 10) && AtBound(b.X, 0, 10) && std::abs(a.X - b.X) < 1e-9) +
                     (AtBound(a.Y, 0, 10) && AtBound(b.Y, 0, 10) && std::abs(a.Y - b.Y) < 1e-9) +
                     (AtBound(a.Z, -5, 0) && AtBound(b.Z, -5, 0) && std::abs(a.Z - b.Z) < 1e-9);
  return bounds >= 2;
}

TEST(VisualizationProjectOverlays, ThreeDStepGivesClusterBorderAndPhreaticSurface) {
  TFootingCopy copy("footing3d", "footing3d.v3d");
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  ASSERT_EQ(project->GetStep(), 4);
  TOutputVisualizationProject adapter(*project);
  visualization::IVisualizationModel& model = adapter.Model();

  // The sharp edges of the active soil: the twelve edges of the box, whole.
  const visualization::TClusterBorder3D& border = model.ClusterBorder3D();
  ASSERT_FALSE(border.HardLines.empty());
  double edgeLength = 0;
  for (const visualization::THardLinePiece& piece : border.HardLines) {
    const model::TNode* a = model.Nodes().Get(piece.P1);
    const model::TNode* b = model.Nodes().Get(piece.P2);
    ASSERT_TRUE(a != nullptr && b != nullptr) << piece.P1 << " " << piece.P2;
    if (OnBoxEdge(a->Coord(), b->Coord())) edgeLength += TVrkPointRec::Distance(a->Coord(), b->Coord());
  }
  EXPECT_NEAR(edgeLength, 4 * 10 + 4 * 10 + 4 * 5, 1e-9);

  // The steady pore pressure is zero at z = -2: the surface is that plane
  // across the whole box.
  const visualization::TPhreaticSurface& surface = model.PhreaticSurface();
  ASSERT_FALSE(surface.Connectivities.empty());
  double area = 0;
  for (const auto& triangle : surface.Connectivities) {
    const TVrkPointRec& p0 = surface.Coordinates.at(triangle[0]);
    const TVrkPointRec& p1 = surface.Coordinates.at(triangle[1]);
    const TVrkPointRec& p2 = surface.Coordinates.at(triangle[2]);
    for (const TVrkPointRec* p : {&p0, &p1, &p2}) EXPECT_NEAR(p->Z, -2, 1e-6);
    area += 0.5 * std::abs((p1.X - p0.X) * (p2.Y - p0.Y) - (p2.X - p0.X) * (p1.Y - p0.Y));
  }
  EXPECT_NEAR(area, 100, 1e-6);
}

TEST(VisualizationProjectOverlays, TwoDStepHasNeither) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  TOutputVisualizationProject adapter(*project);
  EXPECT_TRUE(adapter.Model().ClusterBorder3D().HardLines.empty());
  EXPECT_TRUE(adapter.Model().ClusterBorder3D().SoftLines.empty());
  EXPECT_TRUE(adapter.Model().PhreaticSurface().Connectivities.empty());
}

// The texts the title and the legend of a model view take from the project:
// units from the project's unit set, the step time as the steps box shows it.
TEST(VisualizationProjectTexts, UnitsAndStepTimeComeFromTheProject) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  ASSERT_EQ(project->GetStep(), 4);
  TOutputVisualizationProject adapter(*project);
  EXPECT_EQ(adapter.UnitText(model::ctUtot, 0), "m");
  EXPECT_EQ(adapter.UnitText(model::ctSigxxE, 0), project->Data().GetUnit(model::ctSigxxE));
  EXPECT_NE(adapter.UnitText(model::ctSigxxE, 0), "");
  EXPECT_EQ(adapter.CurrentStepNumber(), 4);
  EXPECT_EQ(adapter.FormattedStepTime(), project->GetFormattedStepTime(4, ""));
  // No state parameters are declared: the fallback declaration has no units.
  EXPECT_EQ(adapter.UnitText(model::ctStateParameter, 0), "");
}

// What a new view's display manager takes of the project: the soil-model
// facts and the look-ups of state-parameter and calculated-result names,
// which title a view of such a parameter. The copy's clay is made a
// user-defined soil model with two state parameters; the project has no
// calculated results, so those are named by their number.
TEST(VisualizationProjectTexts, DisplayDataNamesTheProjectsParameters) {
  for (const bool userDefined : {false, true}) {
    SCOPED_TRACE(userDefined ? "user-defined clay" : "reference project");
    TFootingCopy copy;
    if (userDefined) {
      const std::string command = "/usr/bin/python3 " + std::string(VRK_SOURCE_DIR) +
                                  "/results/tests/data/footing2d_state_parameters.py write " + copy.Data().string();
      ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    TOutputVisualizationProject adapter(*project);
    visualization::TDisplayManProjectData data = adapter.DisplayProjectData();
    EXPECT_EQ(data.UsesUserDefinedModel, userDefined);
    EXPECT_FALSE(data.UsesCamClayModel);
    // Mohr-Coulomb sand and linear-elastic clay do not soften (a
    // user-defined model may).
    if (!userDefined) {
      EXPECT_FALSE(data.UsesSofteningModel);
    }
    ASSERT_TRUE(data.GetStateParameterData);
    ASSERT_TRUE(data.GetCalcParameterData);
    model::TStateParameterRec parameter;
    model::TUnitType unitType = model::utUndefined;
    data.GetStateParameterData(1, parameter, unitType);
    EXPECT_EQ(parameter.Name, userDefined ? "[ClayModel] State parameter 2" : "State parameter 2");
    std::string name, units;
    data.GetCalcParameterData(0, name, units, unitType);
    EXPECT_EQ(name, "Calculated result 1");

    reports::TReportInformation state, calculated;
    for (auto [report, type] :
         {std::pair{&state, model::ctStateParameter}, std::pair{&calculated, model::ctCalcParameter}}) {
      report->SetOutputType(reports::otImage);
      report->SetScalarContour(0, type);
    }
    visualization::TDisplayManager display(&state, data, nullptr);
    display.SetStateParameterIndex(1);
    EXPECT_EQ(display.GetTitle(), parameter.Name);
    display.SetDisplayType(&calculated);
    display.SetStateParameterIndex(0);
    EXPECT_EQ(display.GetTitle(), "Calculated result 1");
  }
}

}  // namespace
}  // namespace vrk::app
