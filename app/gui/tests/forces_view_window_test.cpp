// A forces view tried as a new user would, in the main window under a
// private X server: samples/footing2d opened at its initial phase, the
// model view's "Forces view" opens the free-body diagram of the whole model
// with its title, legend and settings dialog, menus without the result
// entries of model views, and "Tools" > "Table" opens its forces table; a
// Shift-click on a cluster in the partial-geometry mode hides it, and the
// diagram, its title and the open table follow; in a second forces view
// the soil rectangle hides the soil inside it, and with Ctrl the soil
// outside.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "plot/gui/opengl_window_output.h"
#include "runtime/user_registry.h"
#include "tables/gui/model_table_form.h"
#include "tables/model/force_tables.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/partial_geometry_mode.h"
#include "visualization/visualization_data_forces.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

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

// The captions of the menu bar's shown menus.
QStringList ForcesViewShownMenus(TQovOutMainForm& window) {
  QStringList captions;
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible()) captions << top->text().remove('&');
  return captions;
}

// The forces table's force rows: first the gravity, last the total.
const tables::TForceContainer& ForceRow(const tables::gui::TFrmModelTable& table, int row) {
  const tables::TModelSubTable& forces = table.Table().SubTable(0);
  return *forces.Row<tables::TForceContainer>(row < 0 ? forces.RowCount() + row : row);
}

// The cell texts of a grid's row, as shown.
QStringList ForcesGridRow(const tables::gui::TTableGrid& grid, int row) {
  QStringList texts;
  const QAbstractItemModel& model = *grid.model();
  for (int c = 0; c < model.columnCount(); ++c) texts << model.data(model.index(row, c), Qt::DisplayRole).toString();
  return texts;
}

QImage ForcesPlotShot(QWidget& window, QWidget& canvas) {
  const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  return shot.copy(QRect(canvas.mapTo(&window, QPoint(0, 0)), canvas.size()));
}

void CheckForcesViewAsANewUser() {
  // samples/footing2d, as a user would find it.
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing2d.v2dx"));
  TQovOutMainForm* window = sample.Window.get();

  // The model view's "Forces view", in its View menu.
  auto* model = window->MdiArea()->findChild<views::gui::TFrmVisualizationModel*>();
  ASSERT_NE(model, nullptr);
  QAction* forcesViewEntry = gui_testing::MenuBarEntry(*window, "View", "mnuForcesView");
  ASSERT_NE(forcesViewEntry, nullptr);
  ASSERT_TRUE(forcesViewEntry->isVisible());
  ASSERT_TRUE(forcesViewEntry->isEnabled());
  EXPECT_EQ(forcesViewEntry->text(), "Forces view");
  forcesViewEntry->trigger();
  gui_testing::Settle(1200);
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
  const QAction* noForcesView = gui_testing::MenuBarEntry(*window, "View", "mnuForcesView");
  EXPECT_TRUE(noForcesView == nullptr || !noForcesView->isVisible());
  QAction* forcesEntry = gui_testing::MenuBarEntry(*window, "View", "mnuForces");
  ASSERT_NE(forcesEntry, nullptr);
  ASSERT_TRUE(forcesEntry->isVisible() && forcesEntry->isEnabled());
  forces->ForceSettingsDialog()->hide();
  forcesEntry->trigger();
  EXPECT_TRUE(forces->ForceSettingsDialog()->isVisible());
  const visualization::TTitleTextArray before = data->DetermineTitleText();
  EXPECT_EQ(before[0], "Force results");
  // No result quantities of the model view: no "Stresses", no "Local axes".
  const QStringList shownMenus = ForcesViewShownMenus(*window);
  EXPECT_FALSE(shownMenus.contains("Stresses")) << shownMenus.join(", ").toStdString();
  EXPECT_TRUE(shownMenus.contains("Mesh")) << shownMenus.join(", ").toStdString();
  const QAction* axes = gui_testing::MenuBarEntry(*window, "Geometry", "mnuStructureAxes");
  EXPECT_TRUE(axes == nullptr || !axes->isVisible());

  // "Tools" > "Table": the forces table, its forces and its stresses.
  QAction* tableEntry = gui_testing::MenuBarEntry(*window, "Tools", "mnuTable");
  ASSERT_NE(tableEntry, nullptr);
  ASSERT_TRUE(tableEntry->isVisible() && tableEntry->isEnabled());
  tableEntry->trigger();
  gui_testing::Settle(500);
  auto* table = qobject_cast<tables::gui::TFrmModelTable*>(forces->ForcesTable());
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
  EXPECT_EQ(table->windowTitle(), "Forces");
  ASSERT_EQ(table->MainPageControl->count(), 2);
  EXPECT_EQ(table->MainPageControl->tabText(0), "Force data");
  EXPECT_EQ(table->MainPageControl->tabText(1), "Stress data");
  EXPECT_EQ(ForceRow(*table, 0).ForceType, tables::ftGravity);
  EXPECT_NEAR(ForceRow(*table, 0).Force.Y, -3600, 1e-6);
  EXPECT_EQ(ForceRow(*table, -1).ForceType, tables::ftTotal);
  ASSERT_EQ(table->Grids().size(), 2u);
  const QStringList gravity = ForcesGridRow(*table->Grids()[0], 0);
  EXPECT_TRUE(gravity.contains("Gravity")) << gravity.join(" | ").toStdString();
  const QStringList total = ForcesGridRow(*table->Grids()[0], table->Table().SubTable(0).RowCount() - 1);
  EXPECT_TRUE(total.contains("Total")) << total.join(" | ").toStdString();
  int sideNodes = 0;
  for (const visualization::TSFSide* side : data->ForceData().SideStructure().SideList())
    sideNodes += side->NodeCount();
  EXPECT_EQ(table->Table().SubTable(1).RowCount(), sideNodes);
  table->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_forces_table.png").string()));
  // Asked again: the same window.
  tableEntry->trigger();
  EXPECT_EQ(forces->ForcesTable(), table);
  const QPointer<QWidget> firstTable(table);
  const QRect tablePlace = table->geometry();
  window->activateWindow();
  window->MdiArea()->setActiveSubWindow(forces);
  gui_testing::Settle(300);

  auto* canvas = forces->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const QImage first = ForcesPlotShot(*window, *canvas);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_forces_view.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(first), 8u);

  // The partial-geometry mode from its button on the main window's mode
  // panel, then a Shift-click on the sand (the top 2 m).
  ASSERT_TRUE(forces->ManipulatorList().HasManipulatorType<views::TManipulatorPartialGeometry>());
  forces->ManipulatorList().ActivateManipulatorType<views::TManipulatorPartialGeometry>();
  plot::TRenderer* renderer = forces->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  int x = 0, y = 0;
  renderer->WorldToClient({10, 9.5, 0}, x, y);
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y));
  gui_testing::Settle(800);
  EXPECT_NEAR(data->ForceData().Weight(), 20 * 8 * 18, 1e-6) << "the sand is hidden";
  const QImage second = ForcesPlotShot(*window, *canvas);
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing2d_forces_without_sand.png").string()));
  EXPECT_GT(ForcesChangedShare(first, second), 0.01);
  const visualization::TTitleTextArray afterSand = data->DetermineTitleText();
  EXPECT_NE(afterSand[1], before[1]) << "the weight, the largest force, changed";
  // The open table shows the clay alone now, where the first one was.
  EXPECT_TRUE(firstTable.isNull());
  auto* clayTable = qobject_cast<tables::gui::TFrmModelTable*>(forces->ForcesTable());
  ASSERT_NE(clayTable, nullptr);
  EXPECT_NEAR(ForceRow(*clayTable, 0).Force.Y, -20 * 8 * 18, 1e-6);
  EXPECT_EQ(clayTable->geometry(), tablePlace);
  // The largest stress stays the effective stress at the base of the clay.
  EXPECT_EQ(afterSand[2], before[2]);

  // The clay next: nothing is left, and the largest stress goes.
  renderer->WorldToClient({10, 4, 0}, x, y);
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y));
  gui_testing::Settle(800);
  EXPECT_EQ(data->ForceData().Weight(), 0);
  const visualization::TTitleTextArray afterClay = data->DetermineTitleText();
  EXPECT_NE(afterClay[2], before[2]);
  EXPECT_GT(ForcesChangedShare(second, ForcesPlotShot(*window, *canvas)), 0.01);

  // Ctrl+Alt+F in the model view opens another forces view.
  window->MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  model->Plot().setFocus();
  QTest::keyClick(&model->Plot(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
  gui_testing::Settle(1200);
  const auto forcesViews = window->MdiArea()->findChildren<views::gui::TFrmVisualizationForces*>();
  ASSERT_EQ(forcesViews.size(), 2);
  auto* another = forcesViews[0] == forces ? forcesViews[1] : forcesViews[0];
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), another);
  visualization::TVisualizationDataForces* secondData = another->ForcesData();
  ASSERT_NE(secondData, nullptr);
  EXPECT_NEAR(secondData->ForceData().Weight(), 3600, 1e-6) << "a new view shows all the soil";

  // The soil rectangle of the mode panel in the new view (soil of 18 kN/m3
  // throughout): a Ctrl-drag around 6 <= x <= 14, 2 <= y <= 10 hides the
  // soil outside (64 m2 left), a plain drag around the block 8 <= x <= 12,
  // 4 <= y <= 10 the soil inside (24 m2 of them).
  ASSERT_TRUE(another->ManipulatorList().HasManipulatorType<views::TManipulatorSoilSelectRect>());
  auto* secondCanvas = another->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(secondCanvas, nullptr);
  plot::TRenderer* secondRenderer = another->Plot().Renderer();
  ASSERT_NE(secondRenderer, nullptr);
  // A left-to-right drag from the top left to the bottom right corner.
  const auto dragRectangle = [&](const geometry::TVrkPointRec& topLeft, const geometry::TVrkPointRec& bottomRight,
                                 Qt::KeyboardModifiers modifiers) {
    another->ManipulatorList().ActivateManipulatorType<views::TManipulatorSoilSelectRect>();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    secondRenderer->WorldToClient(topLeft, x0, y0);
    secondRenderer->WorldToClient(bottomRight, x1, y1);
    const QPoint from(x0, y0), to(x1, y1);
    QTest::mousePress(secondCanvas, Qt::LeftButton, modifiers, from);
    for (int i = 1; i <= 4; ++i) {
      const QPointF at = QPointF(from + (to - from) * i / 4);
      QMouseEvent move(QEvent::MouseMove, at, secondCanvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
      QApplication::sendEvent(secondCanvas, &move);
    }
    QTest::mouseRelease(secondCanvas, Qt::LeftButton, modifiers, to);
    gui_testing::Settle(800);
  };
  const QImage whole = ForcesPlotShot(*window, *secondCanvas);
  dragRectangle({5.8, 10.2, 0}, {14.2, 1.8, 0}, Qt::ControlModifier);
  EXPECT_NEAR(secondData->ForceData().Weight(), 64 * 18, 1e-6) << "the soil outside is hidden";
  const QImage cut = ForcesPlotShot(*window, *secondCanvas);
  EXPECT_GT(ForcesChangedShare(whole, cut), 0.01);
  dragRectangle({7.8, 10.2, 0}, {12.2, 3.8, 0}, Qt::NoModifier);
  EXPECT_NEAR(secondData->ForceData().Weight(), 40 * 18, 1e-6) << "the block is hidden";
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_forces_rectangle.png").string()));
  EXPECT_GT(ForcesChangedShare(cut, ForcesPlotShot(*window, *secondCanvas)), 0.01);
}

TEST(ForcesViewWindow, DISABLED_AsANewUserInChild) { CheckForcesViewAsANewUser(); }

TEST(ForcesViewWindow, AsANewUser) {
  test_support::RunInPrivateXServer("ForcesViewWindow.DISABLED_AsANewUserInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
