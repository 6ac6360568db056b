// The entity states of a 3D model view tried as a user would, in the main
// window under a private X server: samples/footing3d opened at its last
// step; in the partial-geometry mode a Shift-click on the sand hides the
// sand cluster, a Ctrl-click on the clay one clay element; after the step
// box's previous-step button the view still hides what the user hid and
// draws the rest; Ctrl+Shift+A shows all soil again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QTest>

#include <set>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "model/elem_side.h"
#include "model/mesh/soil_element.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/plot_rec_batches.h"
#include "results/datamodel/data_model.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "views/mousemodes/partial_geometry_mode.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::app {
namespace {

// footing3d's clusters: sand in the top 2 m of the 5 m box, clay below.
constexpr std::int32_t kFootingSand = 1;
constexpr std::int32_t kFootingClay = 2;

struct TShownByCluster {
  int Sand = 0;
  int Clay = 0;
};

// The elements the view shows (active and visible in its states), by
// cluster.
TShownByCluster ShownByCluster(TOutputProjectManager& project, const visualization::TVisualizationData& data) {
  TShownByCluster shown;
  for (const model::TSoilElem* element : project.Data().SoilElementList())
    if (element != nullptr && element->IsActive() && data.EntityVisibility().IsVisible(*element))
      ++(element->ClusterID() == kFootingSand ? shown.Sand : shown.Clay);
  return shown;
}

// The clusters of the faces the view's last build drew.
std::set<std::int32_t> DrawnClustersOf(const visualization::TVisualizationData& data) {
  std::set<std::int32_t> clusters;
  const auto* builder = dynamic_cast<const visualization::TVisualizationModel3D*>(data.Visualization());
  if (builder == nullptr) return clusters;
  for (const plot::TPlotRecTris* batch : {builder->SoilPlotRecTris(), builder->ContourShadingPlotRecTris()}) {
    if (batch == nullptr) continue;
    for (int i = 0; i < batch->Count(); ++i)
      if (const model::T3DElemSide* side = batch->GetElementSide(i); side != nullptr && side->SoilElem() != nullptr)
        clusters.insert(side->SoilElem()->ClusterID());
  }
  return clusters;
}

// A click of the partial-geometry mode at a point of the model.
void PartialGeometryClick(views::gui::TFrmVisualization& form, plot::gui::TOpenGLWindowOutput& canvas,
                          const geometry::TVrkPointRec& point, Qt::KeyboardModifiers keys) {
  int x = 0, y = 0;
  form.Plot().Renderer()->WorldToClient(point, x, y);
  QTest::mouseClick(&canvas, Qt::LeftButton, keys, QPoint(x, y));
  gui_testing::Settle(800);
}

void CheckEntityStatesAcrossAStep() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  TOutputProjectManager* project = window->GetActiveProject();
  ASSERT_NE(project, nullptr);
  const int lastStep = project->GetStep();
  auto* form = window->MdiArea()->findChild<views::gui::TFrmVisualizationModel*>();
  ASSERT_NE(form, nullptr);
  auto* canvas = form->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(form->Plot().Renderer(), nullptr);
  const auto data = [form] { return dynamic_cast<visualization::TVisualizationData*>(form->VisualizationData()); };
  ASSERT_NE(data(), nullptr);
  const TShownByCluster all = ShownByCluster(*project, *data());
  ASSERT_GT(all.Sand, 0);
  ASSERT_GT(all.Clay, 0);
  EXPECT_EQ(DrawnClustersOf(*data()), (std::set<std::int32_t>{kFootingSand, kFootingClay}));

  // Shift-click on the top of the sand, near a corner; Ctrl-click on the
  // clay's front face, near the bottom.
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorPartialGeometry>();
  PartialGeometryClick(*form, *canvas, {0.5, 0.5, 0}, Qt::ShiftModifier);
  EXPECT_EQ(ShownByCluster(*project, *data()).Sand, 0) << "the sand cluster is hidden";
  EXPECT_EQ(ShownByCluster(*project, *data()).Clay, all.Clay);
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorPartialGeometry>();
  PartialGeometryClick(*form, *canvas, {5, 0, -4.5}, Qt::ControlModifier);
  EXPECT_EQ(ShownByCluster(*project, *data()).Clay, all.Clay - 1) << "one clay element is hidden";
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing3d_hidden_sand.png").string()));

  // The step box's previous-step button.
  gui::TStepsToolBar& steps = *window->StepsToolBar();
  if (!steps.Box().StepMode()) steps.Box().SwitchMode(true);
  steps.PreviousAction()->trigger();
  gui_testing::Settle(1200);
  ASSERT_LT(project->GetStep(), lastStep);
  ASSERT_NE(data(), nullptr);
  const TShownByCluster kept = ShownByCluster(*project, *data());
  EXPECT_EQ(kept.Sand, 0) << "the sand stays hidden";
  EXPECT_EQ(kept.Clay, all.Clay - 1) << "so does the clay element";
  EXPECT_EQ(DrawnClustersOf(*data()), std::set<std::int32_t>{kFootingClay});
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing3d_step_before.png").string()));

  // Ctrl+Shift+A: all soil shown again.
  form->Plot().setFocus();
  QTest::keyClick(&form->Plot(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  gui_testing::Settle(800);
  const TShownByCluster again = ShownByCluster(*project, *data());
  EXPECT_EQ(again.Sand, all.Sand);
  EXPECT_EQ(again.Clay, all.Clay);
  EXPECT_EQ(DrawnClustersOf(*data()), (std::set<std::int32_t>{kFootingSand, kFootingClay}));
}

TEST(ModelViewEntityStates, DISABLED_AcrossAStepInChild) { CheckEntityStatesAcrossAStep(); }

TEST(ModelViewEntityStates, AcrossAStep) {
  test_support::RunInPrivateXServer("ModelViewEntityStates.DISABLED_AcrossAStepInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
