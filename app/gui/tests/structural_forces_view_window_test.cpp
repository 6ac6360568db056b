// A structural-forces view of volume piles tried as a new user would, in
// the main window under a private X server: samples/footing3d opened at
// its initial phase (geostatic, smoothing off), the tool button
// "Structural forces in volume piles" of the model view opens the view,
// "add" of a manual centre line through (5.3, 4.6) from z = -0.3 to -4.7
// draws its normal-force diagram, with the forces of the closed form:
// N = 100 m2 (sigma'zz + p), sigma'zz = -17 d above the water table at
// d = 2 and -(34 + 9 (d - 2)) below it, p = -10 (d - 2), and a legend of
// that range. The Forces menu offers N, Q13, Q23, M2 and M3; M2 shows
// -0.3 N (the arm of the pile's axis from the centre of the model).
// Geometry > "Cross section curves" is disabled with its reason while the
// view has no centre line (at first, and after "Clear all"), enabled with
// the line.
//
// The view's button "Import centerlines" reads the project's cylinder
// definitions, written by Python's json: without a file it says none can be
// found, a file without a number names it, and a file with cylinders of the
// soils group, of the sand layer and of a volume the model lacks offers the
// two volumes; the one picked becomes a manual centre line of two points
// whose normal forces are the closed form above.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/beta_build.h"
#include "app/center_lines_manager.h"
#include "app/gui/main_window.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/visibility_manager.h"
#include "results/centerlines/center_line_helper.h"
#include "results/crosssections/cross_section_points.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_import_center_lines.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_item_1d_entity.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// Total vertical stress plus water at depth d.
double PileVertical(double d) { return d <= 2 ? -17 * d : -(34 + 9 * (d - 2)) - 10 * (d - 2); }

// Every value 0 of the primary cuts against the closed form times
// "factor"; answers how many were checked.
int CheckPileValues(results::TStructuralForcesCenterLine& line, double factor) {
  int checked = 0;
  for (const auto& segment : line.Segments())
    for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
      for (const results::TCrossSectionSoilElemPoint& point : polygon->Points()) {
        EXPECT_NEAR(point.GetValue(0), factor * 100 * PileVertical(-point.Coord().Z), 1e-8 * 7200)
            << "at z = " << point.Coord().Z;
        ++checked;
      }
  return checked;
}

// The view "Structural forces in volume piles", opened by the model view's
// tool button.
void OpenPilesView(TQovOutMainForm& window, views::gui::TFrmVisualizationStructuralForces3D*& form) {
  auto* open = window.findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(open, nullptr);
  open->trigger();
  gui_testing::Settle(1200);
  form = window.MdiArea()->findChild<views::gui::TFrmVisualizationStructuralForces3D*>();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->StructuralForcesData(), nullptr);
}

// The manual centre line of the pile through (5.3, 4.6) from z = -0.3 to
// -4.7 made in the project and added to the view's plot by the command a
// script writes ("add <plot> <line>").
void AddPileLine(TQovOutMainForm& window, visualization::TVisualizationDataStructuralForces& data,
                 results::TCenterLine*& pile) {
  TOutputProjectManager* opened = window.GetActiveProject();
  ASSERT_NE(opened, nullptr);
  TCenterLinesManager* manager = opened->CenterLines();
  ASSERT_NE(manager, nullptr);
  objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
      {{5.3, 4.6, -0.3}, {5.3, 4.6, -4.7}}, manager->CenterLines().GetObjectManager(),
      results::TCenterLineType::cltManual, true, 0);
  pile = made.release();
  manager->CenterLines().Add(pile);
  views::TObservablePlot* plot = opened->GetPlotFromVisualizationData(&data);
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(opened->Interpreter().Interpret("add " + plot->Name() + " " + pile->Name()))
      << opened->Interpreter().LastExtraInfo();
  gui_testing::Settle(1200);
}

// The Geometry menu of the menu bar opened as a click on it opens it (its
// entries are brought up to date then), pictured with the screen into
// "picture", and closed again; its "Cross section curves" entry.
QAction* OpenGeometryMenu(TQovOutMainForm& window, const std::string& picture) {
  QMenu* geometry = nullptr;
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == "Geometry") geometry = top->menu();
  if (geometry == nullptr) return nullptr;
  QAction* top = geometry->menuAction();
  geometry->popup(window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(top).bottomLeft()));
  gui_testing::Settle(300);
  QAction* curves = gui_testing::MenuBarEntry(window, "Geometry", "mnuCSCurve");
  if (curves != nullptr) {
    // The pointer rests on the entry: its tool-tip shows.
    const QPoint over = geometry->actionGeometry(curves).center();
    QTest::mouseMove(geometry, over);
    QHelpEvent hover(QEvent::ToolTip, over, geometry->mapToGlobal(over));
    QApplication::sendEvent(geometry, &hover);
  }
  gui_testing::Settle(600);
  QGuiApplication::primaryScreen()->grabWindow(0).save(
      QString::fromStdString(gui_testing::TestPictureFile(picture).string()));
  geometry->hide();
  gui_testing::Settle(100);
  return curves;
}

void CheckPilesViewAsANewUser() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  auto* model = window->MdiArea()->findChild<views::gui::TFrmVisualizationModel*>();
  ASSERT_NE(model, nullptr);

  // The tool button of the model view.
  auto* button = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  EXPECT_EQ(button->text(), "Structural forces in volume piles");
  button->trigger();
  gui_testing::Settle(1200);
  auto* form = window->MdiArea()->findChild<views::gui::TFrmVisualizationStructuralForces3D*>();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), form);
  // No table yet: neither the main window's button nor the view's entry.
  QAction* table = window->findChild<QAction*>("btnTable");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_TRUE(table->isEnabled());
  EXPECT_TRUE(form->MenuItem("mnuTable")->isVisible());
  visualization::TVisualizationDataStructuralForces* data = form->StructuralForcesData();
  ASSERT_NE(data, nullptr);
  auto* builder = dynamic_cast<visualization::TVisualizationStructuralForces*>(data->Visualization());
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(data->GetCenterLines().Count(), 0);
  EXPECT_TRUE(builder->CenterLineItems().empty());
  // The view offers no button of its own kind again.
  EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(data->GetStructureKindText(), "Structural forces in volume piles");

  // No centre lines: Geometry > "Cross section curves" has nothing to
  // draw, so it is disabled and tells why (its tool-tip and status tip).
  const std::string noLines = "No center lines in this view: the mode buttons on the left make them";
  QAction* curves = OpenGeometryMenu(*window, "footing3d_structural_forces_no_lines_menu.png");
  ASSERT_NE(curves, nullptr);
  EXPECT_TRUE(curves->isVisible());
  EXPECT_FALSE(curves->isEnabled()) << "the view has no centre lines";
  EXPECT_EQ(curves->toolTip().toStdString(), noLines);
  EXPECT_EQ(curves->statusTip().toStdString(), noLines);
  const auto openViews = [window] { return window->MdiArea()->subWindowList().size(); };
  const auto viewsWithoutLines = openViews();
  curves->trigger();
  gui_testing::Settle(300);
  EXPECT_EQ(openViews(), viewsWithoutLines);

  // A manual centre line of the project, added to the view's plot by the
  // command a script writes.
  results::TCenterLine* pile = nullptr;
  ASSERT_NO_FATAL_FAILURE(AddPileLine(*window, *data, pile));
  ASSERT_EQ(data->GetCenterLines().Count(), 1);
  // With a line the entry serves, and tells nothing more.
  ASSERT_EQ(OpenGeometryMenu(*window, "footing3d_structural_forces_line_menu.png"), curves);
  EXPECT_TRUE(curves->isVisible() && curves->isEnabled());
  EXPECT_TRUE(curves->toolTip().isEmpty() || curves->toolTip().remove('&') == "Cross section curves")
      << curves->toolTip().toStdString();
  results::TStructuralForcesCenterLine& line = *data->GetCenterLines().Item(0);
  ASSERT_EQ(builder->CenterLineItems().size(), 2u);
  EXPECT_TRUE(line.IsCalculated());
  EXPECT_GT(CheckPileValues(line, 1), 4);
  // The legend: the forces at the ends of the line.
  const visualization::TDisplayManager& display = data->DisplayManager();
  EXPECT_NEAR(display.MinDisplayedValue(), 100 * PileVertical(4.7), 1e-6 * 8530);
  EXPECT_NEAR(display.MaxDisplayedValue(), 100 * PileVertical(0.3), 1e-6 * 8530);
  EXPECT_TRUE(form->LegendPanel()->isVisible());
  EXPECT_EQ(display.GetScaleGroup(), model::sgStructuralForcesNormalForce);
  const visualization::TTitleTextArray title = data->DetermineTitleText();
  EXPECT_NE(title[0].find(" N"), std::string::npos) << title[0];
  EXPECT_NE(title[1], "XXX") << "no plastic-point rows";
  // The diagram: every tip is a cut point plus the scaled force along the
  // segment's drawing normal.
  auto* diagram = dynamic_cast<visualization::TVisualizationItemCenterLineForces*>(builder->CenterLineItems()[0]);
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(diagram->Tris(), nullptr);
  EXPECT_GT(diagram->Tris()->Count(), 2);
  EXPECT_GT(diagram->LinePieces()->Count(), 4);
  results::TStructuralForcesSegment& segment = *line.Segments()[0];
  const geometry::TVrkPointRec normal = segment.GetVisualizationNormal(model::ctLinearStructureN);
  const geometry::TVrkPointRec start = segment.SegmentStartPoint();
  const geometry::TVrkPointRec tip = start + display.ScaleVector(100 * PileVertical(-start.Z) * normal);
  bool found = false;
  for (int t = 0; t < diagram->Tris()->Count(); ++t)
    for (int v = 0; v < 3; ++v) {
      const int base = 9 * t + 3 * v;
      found = found || (std::fabs(diagram->Tris()->GetVectorValueAt(base) - tip.X) < 1e-5 &&
                        std::fabs(diagram->Tris()->GetVectorValueAt(base + 1) - tip.Y) < 1e-5 &&
                        std::fabs(diagram->Tris()->GetVectorValueAt(base + 2) - tip.Z) < 1e-5);
    }
  EXPECT_TRUE(found) << "the tip at the top: " << tip.AsString();
  EXPECT_LT(tip.X, start.X) << "N < 0 is drawn against the normal";

  auto* canvas = form->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing3d_structural_forces.png").string()));
  const QImage plotShot = shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()));
  EXPECT_GT(gui_testing::DistinctColourCount(plotShot), 4u);

  // Table: the pile's forces at its cut points, N the closed form (and
  // the other four columns of the piles).
  table->trigger();
  gui_testing::Settle(600);
  auto* forcesTable = window->MdiArea()->findChild<tables::gui::TFrmResultTable*>("FrmTableStructuralForces");
  ASSERT_NE(forcesTable, nullptr);
  ASSERT_NE(forcesTable->TableManager(), nullptr);
  tables::TTableManager& rows = *forcesTable->TableManager();
  ASSERT_GT(rows.GetRowCount(), 4);
  ASSERT_EQ(rows.ColumnList().Count(), 12);
  EXPECT_EQ(rows.ColumnList().Items(7)->Header(), model::ContourTypeCaptions()[model::ctLinearStructureN]);
  EXPECT_EQ(rows.ColumnList().Items(11)->Header(), model::ContourTypeCaptions()[model::ctLinearStructureM3]);
  for (int r = 0; r < rows.GetRowCount(); ++r) {
    const int row = rows.GetMappedRowIndex(r);
    const double z = rows.ColumnList().Items(6)->GetAsDouble(row);
    EXPECT_NEAR(rows.ColumnList().Items(7)->GetAsDouble(row), 100 * PileVertical(-z), 1e-8 * 7200) << "row " << r;
  }
  window->MdiArea()->setActiveSubWindow(form);
  gui_testing::Settle(200);
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), form);

  // The Forces menu: the five components, M2 shows the moments.
  QAction* forcesMenu = nullptr;
  for (QAction* top : window->menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == "Forces") forcesMenu = top;
  ASSERT_NE(forcesMenu, nullptr);
  int offered = 0;
  for (QAction* entry : forcesMenu->menu()->actions())
    if (entry->isVisible() && !entry->isSeparator()) ++offered;
  EXPECT_EQ(offered, 5);
  QAction* m2 = gui_testing::MenuBarEntry(*window, "Forces", "mnuStructuralForce4");
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2, form->ForceMenuItem(model::ctLinearStructureM2));
  EXPECT_TRUE(m2->text().endsWith("M\u2082")) << m2->text().toStdString();
  m2->trigger();
  gui_testing::Settle(800);
  EXPECT_EQ(data->GetContourType(), model::ctLinearStructureM2);
  EXPECT_EQ(display.GetScaleGroup(), model::sgStructuralForcesBendingMoment);
  EXPECT_GT(CheckPileValues(line, -0.3), 4);
  EXPECT_NEAR(display.MinDisplayedValue(), -0.3 * 100 * PileVertical(0.3), 1e-6 * 8530);
  EXPECT_NEAR(display.MaxDisplayedValue(), -0.3 * 100 * PileVertical(4.7), 1e-6 * 8530);
  ASSERT_EQ(builder->CenterLineItems().size(), 2u);

  // Hidden, the line's items go; "Lines" > "Clear all" empties the view.
  pile->SetIsVisible(false);
  EXPECT_TRUE(builder->CenterLineItems().empty());
  pile->SetIsVisible(true);
  EXPECT_EQ(builder->CenterLineItems().size(), 2u);
  form->ClearAllCenterLines();
  EXPECT_EQ(data->GetCenterLines().Count(), 0);
  EXPECT_TRUE(builder->CenterLineItems().empty());
  // The lines gone, the entry is disabled with its reason again.
  ASSERT_EQ(OpenGeometryMenu(*window, "footing3d_structural_forces_cleared_menu.png"), curves);
  EXPECT_FALSE(curves->isEnabled());
  EXPECT_EQ(curves->toolTip().toStdString(), noLines);
}

// The cylinders of the soils group of the initial phase (both layers), of
// the sand layer and of a volume the model does not have, along the pile
// of the first test.
const char* const kFooting3DCylinders =
    R"([{"source": "{3F96FA9D-5922-5013-80DB-20D14488270B}", "name": "Pile in all soil", "origin": [5.3, 4.6, -0.3],)"
    R"( "end": [5.3, 4.6, -4.7], "axes": [[0, 0, -1], [1, 0, 0], [0, 1, 0]]},)"
    R"( {"source": "{CC2C856D-EE59-5DCA-865F-0F6547A21D04}", "name": "Pile in sand", "origin": [2.5, 2.5, -0.2],)"
    R"( "end": [2.5, 2.5, -1.8], "axes": [[0, 0, -1], [1, 0, 0], [0, 1, 0]]},)"
    R"( {"source": "{11111111-2222-3333-4444-555555555555}", "name": "Elsewhere", "origin": [0, 0, 0],)"
    R"( "end": [0, 0, -1], "axes": [[0, 0, -1], [1, 0, 0], [0, 1, 0]]}])";

void WriteCylinders(const fs::path& dataFolder, const std::string& options) {
  const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR +
                              "/results/tests/write_cylinder_definitions.py '" +
                              (dataFolder / "data.centerlines").string() + "' '" + kFooting3DCylinders + "' " + options;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The import dialog once it shows: "answer" runs on it, then OK or Cancel.
void AnswerImportDialog(std::function<void(views::gui::TFrmImportCenterLines&)> answer, bool ok, bool& seen) {
  QTimer::singleShot(300, [answer, ok, &seen] {
    auto* dialog = qobject_cast<views::gui::TFrmImportCenterLines*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seen = true;
    answer(*dialog);
    (ok ? dialog->btnOK : dialog->btCancel)->click();
  });
}

void CheckCylinderImportAsANewUser() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  views::gui::TFrmVisualizationStructuralForces3D* form = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPilesView(*window, form));
  visualization::TVisualizationDataStructuralForces* data = form->StructuralForcesData();
  auto* builder = dynamic_cast<visualization::TVisualizationStructuralForces*>(data->Visualization());
  ASSERT_NE(builder, nullptr);
  TCenterLinesManager* manager = window->GetActiveProject()->CenterLines();
  ASSERT_NE(manager, nullptr);

  // The view's button, as the main window's mode panel shows it.
  int index = -1;
  for (int i = 0; i < form->ManipulatorList().Count(); ++i)
    if (form->ManipulatorList().GetManipulator(i).HintDescription() == "Import centerlines") index = i;
  ASSERT_GE(index, 0) << "the view offers the import";
  QToolButton* button = window->ManipulatorPanel()->Button(index);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  const fs::path dataFolder = sample.Project.Path() / "footing3d.v3ddat";

  runtime::TMessageBoxRecorder boxes;
  // No file: nothing to import.
  button->click();
  gui_testing::Settle(300);
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "No centerlines could be found for the current project.");
  EXPECT_EQ(boxes.Entries()[0].Caption, "Import centerlines");
  // A file without a number: what is wrong, not "none found".
  WriteCylinders(dataFolder, "--drop CylAxis2Z");
  boxes.Clear();
  button->click();
  gui_testing::Settle(300);
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_NE(boxes.Entries()[0].Text.find("CylAxis2Z"), std::string::npos) << boxes.Entries()[0].Text;
  EXPECT_NE(boxes.Entries()[0].Text.find("data.centerlines"), std::string::npos) << boxes.Entries()[0].Text;
  EXPECT_EQ(data->GetCenterLines().Count(), 0);
  EXPECT_EQ(manager->CenterLines().Count(), 0);

  // The whole file: the two volumes of the model are offered, checked.
  WriteCylinders(dataFolder, "");
  boxes.Clear();
  bool seen = false;
  std::vector<std::string> offered;
  AnswerImportDialog(
      [&offered](views::gui::TFrmImportCenterLines& dialog) {
        for (int i = 0; i < dialog.clbStrings->count(); ++i) {
          offered.push_back(dialog.clbStrings->item(i)->text().toStdString());
          EXPECT_EQ(dialog.clbStrings->item(i)->checkState(), Qt::Checked);
        }
        EXPECT_EQ(dialog.windowTitle(), "Select centerlines to import");
        dialog.grab().save(
            QString::fromStdString(gui_testing::TestPictureFile("footing3d_import_dialog.png").string()));
      },
      false, seen);
  button->click();
  gui_testing::Settle(300);
  EXPECT_TRUE(seen);
  EXPECT_EQ(offered, (std::vector<std::string>{"Soils", "Sand layer"}));
  EXPECT_TRUE(boxes.Entries().empty());
  EXPECT_EQ(data->GetCenterLines().Count(), 0) << "Cancel imports nothing";

  // "Deselect all", the soils group checked, OK.
  seen = false;
  AnswerImportDialog(
      [](views::gui::TFrmImportCenterLines& dialog) {
        dialog.btDeselAll->click();
        dialog.clbStrings->item(0)->setCheckState(Qt::Checked);
      },
      true, seen);
  button->click();
  // The diagrams and their value range come after the import's own events.
  if (!QTest::qWaitFor(
          [&] { return builder->CenterLineItems().size() == 2 && data->DisplayManager().MinDisplayedValue() < 1e99; },
          30000))
    ADD_FAILURE() << "the imported line has no diagrams and no value range 30 s after OK";
  EXPECT_TRUE(seen);
  EXPECT_TRUE(boxes.Entries().empty());
  ASSERT_EQ(manager->CenterLines().Count(), 1);
  const results::TCenterLine& made = *manager->CenterLines().CenterLine(0);
  EXPECT_EQ(made.CenterLineType(), results::TCenterLineType::cltManual);
  ASSERT_EQ(made.Count(), 2);
  EXPECT_NEAR(made.GetPoint(0).Z, -0.3, 1e-12);
  EXPECT_NEAR(made.GetPoint(1).Z, -4.7, 1e-12);
  ASSERT_EQ(data->GetCenterLines().Count(), 1);
  results::TStructuralForcesCenterLine& line = *data->GetCenterLines().Item(0);
  EXPECT_EQ(line.CenterLineUniqueID(), made.UniqueID());
  EXPECT_TRUE(line.IsCalculated());
  EXPECT_GT(CheckPileValues(line, 1), 4);
  ASSERT_EQ(builder->CenterLineItems().size(), 2u);
  EXPECT_NEAR(data->DisplayManager().MinDisplayedValue(), 100 * PileVertical(4.7), 1e-6 * 8530);

  auto* canvas = form->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("footing3d_imported_cylinder.png").string()));
  const QImage plotShot = shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()));
  EXPECT_GT(gui_testing::DistinctColourCount(plotShot), 4u);
}

// The developer menu's "Inspect secondary cross sections" of the piles
// view: disabled while the view has no centre line. With the manual line
// of the first test and the view's soil hidden, as adding the line leaves
// it, each secondary cut is told to cut no soil and opens nothing; with the
// soil shown again each opens a cross-section view, in the order of the
// cuts along the line: a horizontal plane through a point of the pile's
// axis.
void CheckSecondaryCrossSectionsInspected() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  views::gui::TFrmVisualizationStructuralForces3D* form = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPilesView(*window, form));
  visualization::TVisualizationDataStructuralForces* data = form->StructuralForcesData();
  QMenu* develop = form->DevelopMenu();
  ASSERT_NE(develop, nullptr);
  EXPECT_EQ(develop->menuAction()->isVisible(), IsBetaBuild());
  QAction* inspect = nullptr;
  for (QAction* entry : develop->actions())
    if (entry->objectName() == "mnuInspectSecondaryCrossSections") inspect = entry;
  ASSERT_NE(inspect, nullptr);
  EXPECT_EQ(inspect->text(), "Inspect secondary cross sections");
  emit develop->aboutToShow();
  EXPECT_FALSE(inspect->isEnabled()) << "no centre line, nothing to inspect";

  results::TCenterLine* pile = nullptr;
  ASSERT_NO_FATAL_FAILURE(AddPileLine(*window, *data, pile));
  ASSERT_EQ(data->GetCenterLines().Count(), 1);
  emit develop->aboutToShow();
  ASSERT_TRUE(inspect->isEnabled());
  std::vector<results::TCrossSectionPoints> cuts;
  for (const auto& segment : data->GetCenterLines().Item(0)->Segments())
    for (const results::TBaseCrossSection* section : segment->ComputedSecondaryCrossSections())
      if (section != nullptr) cuts.push_back(section->Source());
  ASSERT_GT(cuts.size(), 4u);
  const auto sections = [window] {
    std::vector<views::gui::TFrmVisualizationCrossSection*> found;
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList())
      if (auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(sub)) found.push_back(section);
    return found;
  };

  // The soil hidden: a note per cut, no view.
  runtime::TMessageBoxRecorder boxes;
  inspect->trigger();
  gui_testing::Settle(300);
  ASSERT_EQ(boxes.Entries().size(), cuts.size());
  for (const runtime::TMessageBoxRecorder::TEntry& box : boxes.Entries()) {
    EXPECT_EQ(box.Text, "Cross section does not intersect any soil elements.");
    EXPECT_EQ(box.Caption, "Note");
  }
  EXPECT_TRUE(sections().empty());

  // The soil shown: a view per cut.
  plot::IVisibilityStates& states = data->VisibilityManager().States();
  states.BeginUpdate();
  states.SetVisibilityOfLeaves(true);
  states.EndUpdate(true);
  gui_testing::Settle(600);
  boxes.Clear();
  window->MdiArea()->setActiveSubWindow(form);
  inspect->trigger();
  EXPECT_TRUE(gui_testing::SettleUntil([&] { return sections().size() >= cuts.size(); }, 60000));
  EXPECT_TRUE(boxes.Entries().empty()) << boxes.Entries().front().Text;
  const std::vector<views::gui::TFrmVisualizationCrossSection*> shown = sections();
  ASSERT_EQ(shown.size(), cuts.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE("cut " + std::to_string(i));
    const results::TCrossSectionPoints& cut = shown[i]->CrossSectionData()->CrossSectionData().Source();
    EXPECT_EQ(cut, cuts[i]);
    EXPECT_EQ(cut.CSType, model::cstFree);
    EXPECT_NEAR(cut.P1.X, 5.3, 1e-9);
    EXPECT_NEAR(cut.P1.Y, 4.6, 1e-9);
    EXPECT_TRUE(cut.P1.Z <= -0.3 + 1e-6 && cut.P1.Z >= -4.7 - 1e-6) << cut.P1.Z;
    EXPECT_NEAR(cut.P2.Z, cut.P1.Z, 1e-9);
    EXPECT_NEAR(cut.P3.Z, cut.P1.Z, 1e-9);
    EXPECT_GT(shown[i]->CrossSectionData()->CrossSectionData().CrossSectionSoilElemList().Count(), 0);
  }
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing3d_secondary_cross_sections.png").string()));
}

TEST(StructuralForcesViewWindow, DISABLED_InspectsSecondaryCrossSectionsInChild) {
  CheckSecondaryCrossSectionsInspected();
}

TEST(StructuralForcesViewWindow, InspectsSecondaryCrossSections) {
  test_support::RunInPrivateXServer("StructuralForcesViewWindow.DISABLED_InspectsSecondaryCrossSectionsInChild",
                                    "1280x1024x24");
}

TEST(StructuralForcesViewWindow, DISABLED_ImportsCylinderDefinitionsInChild) { CheckCylinderImportAsANewUser(); }

TEST(StructuralForcesViewWindow, ImportsCylinderDefinitions) {
  test_support::RunInPrivateXServer("StructuralForcesViewWindow.DISABLED_ImportsCylinderDefinitionsInChild",
                                    "1280x1024x24");
}

TEST(StructuralForcesViewWindow, DISABLED_PilesAsANewUserInChild) { CheckPilesViewAsANewUser(); }

TEST(StructuralForcesViewWindow, PilesAsANewUser) {
  test_support::RunInPrivateXServer("StructuralForcesViewWindow.DISABLED_PilesAsANewUserInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
