// A forces view tried as a new user would, in the main window under a
// private X server: samples/footing2d opened at its initial phase, the
// model view's "Forces view" opens the free-body diagram of the whole model
// with its title, legend and settings dialog; a Shift-click on a cluster in
// the partial-geometry mode hides it, and the diagram and its title follow.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "plot/gui/opengl_window_output.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/mousemodes/partial_geometry_mode.h"
#include "visualization/visualization_data_forces.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

fs::path ForcesPictureFile(const std::string& name) {
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  return fs::path(folder != nullptr ? folder : ::testing::TempDir()) / name;
}

// The share of pixels (every second one) that differ between two images
// of one size.
double ForcesChangedShare(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1;
  int changed = 0, all = 0;
  for (int y = 0; y < a.height(); y += 2)
    for (int x = 0; x < a.width(); x += 2) {
      ++all;
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++changed;
    }
  return all == 0 ? 0 : static_cast<double>(changed) / all;
}

std::size_t ForcesColourCount(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

// The entry of the menu bar's shown "View" menu with this object name, or
// null.
QAction* ForcesViewMenuEntry(TQovOutMainForm& window, const char* name) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == "View")
      for (QAction* entry : top->menu()->actions())
        if (entry->objectName() == name) return entry;
  return nullptr;
}

QImage ForcesPlotShot(QWidget& window, QWidget& canvas) {
  const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  return shot.copy(QRect(canvas.mapTo(&window, QPoint(0, 0)), canvas.size()));
}

void CheckForcesViewAsANewUser() {
  // samples/footing2d, as a user would find it.
  files::testing::TTempFolder project;
  fs::copy(fs::path(VRK_SOURCE_DIR) / "samples/footing2d", project.Path(), fs::copy_options::recursive);
  files::testing::TTempFolder settings, cache;
  ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  model::InitializeDataModelTexts();
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::RegisterSoilMaterialClass();
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1200, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The initial phase: step 0.
  std::string path = (project.Path() / "footing2d.v2dx").string() + "|0";
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_EQ(step, 0);
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  QTest::qWait(800);

  // The model view's "Forces view", in its View menu.
  auto* model = window->MdiArea()->findChild<views::gui::TFrmVisualizationModel*>();
  ASSERT_NE(model, nullptr);
  QAction* forcesViewEntry = ForcesViewMenuEntry(*window, "mnuForcesView");
  ASSERT_NE(forcesViewEntry, nullptr);
  ASSERT_TRUE(forcesViewEntry->isVisible());
  ASSERT_TRUE(forcesViewEntry->isEnabled());
  EXPECT_EQ(forcesViewEntry->text(), "Forces view");
  forcesViewEntry->trigger();
  QTest::qWait(1200);
  auto* forces = window->MdiArea()->findChild<views::gui::TFrmVisualizationForces*>();
  ASSERT_NE(forces, nullptr);
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), forces);
  visualization::TVisualizationDataForces* data = forces->ForcesData();
  ASSERT_NE(data, nullptr);
  EXPECT_NEAR(data->ForceData().Weight(), 3600, 1e-6);
  ASSERT_NE(forces->ForceSettingsDialog(), nullptr);
  EXPECT_TRUE(forces->ForceSettingsDialog()->isVisible());
  EXPECT_TRUE(forces->LegendPanel()->isVisible());
  EXPECT_TRUE(forces->TitlePanel()->isVisible());
  // The forces view's View menu holds "Forces", which brings the closed
  // settings dialog back, and no "Forces view".
  const QAction* noForcesView = ForcesViewMenuEntry(*window, "mnuForcesView");
  EXPECT_TRUE(noForcesView == nullptr || !noForcesView->isVisible());
  QAction* forcesEntry = ForcesViewMenuEntry(*window, "mnuForces");
  ASSERT_NE(forcesEntry, nullptr);
  ASSERT_TRUE(forcesEntry->isVisible() && forcesEntry->isEnabled());
  forces->ForceSettingsDialog()->hide();
  forcesEntry->trigger();
  EXPECT_TRUE(forces->ForceSettingsDialog()->isVisible());
  const visualization::TTitleTextArray before = data->DetermineTitleText();
  EXPECT_EQ(before[0], "Force results");

  auto* canvas = forces->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const QImage first = ForcesPlotShot(*window, *canvas);
  window->grab().save(QString::fromStdString(ForcesPictureFile("footing2d_forces_view.png").string()));
  EXPECT_GT(ForcesColourCount(first), 8u);

  // The partial-geometry mode from its button on the main window's mode
  // panel, then a Shift-click on the sand (the top 2 m).
  ASSERT_TRUE(forces->ManipulatorList().HasManipulatorType<views::TManipulatorPartialGeometry>());
  forces->ManipulatorList().ActivateManipulatorType<views::TManipulatorPartialGeometry>();
  plot::TRenderer* renderer = forces->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  int x = 0, y = 0;
  renderer->WorldToClient({10, 9.5, 0}, x, y);
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y));
  QTest::qWait(800);
  EXPECT_NEAR(data->ForceData().Weight(), 20 * 8 * 18, 1e-6) << "the sand is hidden";
  const QImage second = ForcesPlotShot(*window, *canvas);
  window->grab().save(QString::fromStdString(ForcesPictureFile("footing2d_forces_without_sand.png").string()));
  EXPECT_GT(ForcesChangedShare(first, second), 0.01);
  const visualization::TTitleTextArray afterSand = data->DetermineTitleText();
  EXPECT_NE(afterSand[1], before[1]) << "the weight, the largest force, changed";
  // The largest stress stays the effective stress at the base of the clay.
  EXPECT_EQ(afterSand[2], before[2]);

  // The clay next: nothing is left, and the largest stress goes.
  renderer->WorldToClient({10, 4, 0}, x, y);
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y));
  QTest::qWait(800);
  EXPECT_EQ(data->ForceData().Weight(), 0);
  const visualization::TTitleTextArray afterClay = data->DetermineTitleText();
  EXPECT_NE(afterClay[2], before[2]);
  EXPECT_GT(ForcesChangedShare(second, ForcesPlotShot(*window, *canvas)), 0.01);

  // Ctrl+Alt+F in the model view opens another forces view.
  window->MdiArea()->setActiveSubWindow(model);
  QTest::qWait(300);
  model->Plot().setFocus();
  QTest::keyClick(&model->Plot(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
  QTest::qWait(1200);
  EXPECT_EQ(window->MdiArea()->findChildren<views::gui::TFrmVisualizationForces*>().size(), 2);
  window.reset();
  ::unsetenv("XDG_CACHE_HOME");
  materials::FreeMaterialClient();
}

TEST(ForcesViewWindow, DISABLED_AsANewUserInChild) { CheckForcesViewAsANewUser(); }

TEST(ForcesViewWindow, AsANewUser) {
  test_support::RunInPrivateXServer("ForcesViewWindow.DISABLED_AsANewUserInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
