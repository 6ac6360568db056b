// Structural forces in a free cross section tried as a new user would, in
// the main window under a private X server: samples/footing3d opened at its
// initial phase (geostatic), a free section through the x axis sloping down
// towards +y (4 in y for 5 in z) opened as a script does, and its main-window
// button "Structural forces in volume plates" (shown with the hidden toggle
// STRUCTURAL_FORCES_CROSS_SECTION) opens the view of its plane. A manual
// centre line down the slope at x = 5.3, added by "add", draws the diagram of
// N_1: the stress along the line, (16 s_yy + 25 s_zz) / 41, integrated over
// the model's width of 10 m, with s_zz = -17 d in the sand above the water
// table at d = 2, -(34 + 9 (d - 2)) - 10 (d - 2) in the clay below, and s_yy
// with K0 0.5 and 0.6. The Forces menu offers the eight plate components.
// The source section closes and the view keeps working; "Cross section
// curves" charts N_1 along the line for every step. The view's automatic
// tool detects the sand's centre line in the plane.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/center_lines_manager.h"
#include "app/gui/custom_tabs.h"
#include "app/gui/frm_center_line_wizard.h"
#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/step_choice.h"
#include "app/gui/tests/window_pictures.h"
#include "app/main_window_commands.h"
#include "app/output_project_manager.h"
#include "curves/charts/graph.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "files/tests/test_support.h"
#include "model/definitions/contour_type_tables.h"
#include "objectmodel/hidden_toggles.h"
#include "plot/gui/opengl_window_output.h"
#include "results/centerlines/center_line_helper.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"
#include "visualization/visualization_item_1d_entity.h"

namespace vrk::app {
namespace {

// The geostatic footing's total stresses at depth d.
double SlopeVertical(double d) { return d <= 2 ? -17 * d : -(34 + 9 * (d - 2)) - 10 * (d - 2); }
double SlopeHorizontal(double d) { return d <= 2 ? -8.5 * d : -0.6 * (34 + 9 * (d - 2)) - 10 * (d - 2); }
double SlopeN1(double d) { return 10 * (16 * SlopeHorizontal(d) + 25 * SlopeVertical(d)) / 41; }

// The entry of this object name in the shown menus of the menu bar.
QAction* SlopeMenuEntry(TQovOutMainForm& window, const char* name) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible())
      for (QAction* entry : top->menu()->actions())
        if (entry->objectName() == name) return entry;
  return nullptr;
}

// Every value 0 of the line's primary cuts against the closed form; the
// points at the layer boundary may take either layer's value.
int CheckSlopeValues(results::TStructuralForcesCenterLine& line) {
  int checked = 0;
  for (const auto& segment : line.Segments())
    for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
      for (const results::TCrossSectionSoilElemPoint& point : polygon->Points()) {
        const double d = -point.Coord().Z, value = point.GetValue(0);
        if (std::fabs(d - 2) < 1e-9 && std::fabs(value - SlopeN1(2 + 1e-12)) < 1e-6) continue;
        EXPECT_NEAR(value, SlopeN1(d), 1e-8 * 800) << "at z = " << point.Coord().Z;
        ++checked;
      }
  return checked;
}

void CheckForcesInAFreeSectionAsANewUser() {
  objectmodel::SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION", true);
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  ASSERT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstFree 0 3 0 10 3 0 0 7 -5\""), "");
  gui_testing::Settle(1200);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(section, nullptr);
  ASSERT_NE(section->CrossSectionData(), nullptr);
  ASSERT_EQ(section->CrossSectionData()->CrossSectionType(), model::cstFree);

  // The section's button opens the view of its plane.
  auto* button = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  EXPECT_EQ(button->text(), "Structural forces in volume plates");
  button->trigger();
  gui_testing::Settle(1200);
  auto* form =
      dynamic_cast<views::gui::TFrmVisualizationStructuralForcesCrossSection*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(form, nullptr);
  visualization::TVisualizationDataStructuralForcesCrossSection* data = form->StructuralForcesData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->OriginalView(), section->CrossSectionData());
  EXPECT_EQ(data->GetContourType(), model::ctPlaneStructureN11);
  EXPECT_EQ(data->GetCenterLines().Count(), 0);
  EXPECT_EQ(form->CrossSectionNumber(), 1);
  // The view opens no second one of its kind.
  EXPECT_FALSE(button->isEnabled());

  // The Forces menu: the eight plate components.
  int offered = 0;
  for (QAction* top : window->menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == "Forces")
      for (QAction* entry : top->menu()->actions())
        if (entry->isVisible() && !entry->isSeparator()) ++offered;
  EXPECT_EQ(offered, 8);
  QAction* axes = SlopeMenuEntry(*window, "mnuStructureAxes");
  ASSERT_NE(axes, nullptr);
  EXPECT_TRUE(axes->isVisible());

  // A manual centre line down the slope, added as a script writes it.
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  TCenterLinesManager* manager = opened->CenterLines();
  ASSERT_NE(manager, nullptr);
  objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
      {{5.3, 3.24, -0.3}, {5.3, 6.76, -4.7}}, manager->CenterLines().GetObjectManager(),
      results::TCenterLineType::cltManual, true, 0);
  results::TCenterLine* centerLine = made.release();
  manager->CenterLines().Add(centerLine);
  views::TObservablePlot* plot = opened->GetPlotFromVisualizationData(data);
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(opened->Interpreter().Interpret("add " + plot->Name() + " " + centerLine->Name()))
      << opened->Interpreter().LastExtraInfo();
  gui_testing::Settle(1200);
  ASSERT_EQ(data->GetCenterLines().Count(), 1);
  results::TStructuralForcesCenterLine& line = *data->GetCenterLines().Item(0);
  auto* builder = dynamic_cast<visualization::TVisualizationStructuralForcesCrossSection*>(data->Visualization());
  ASSERT_NE(builder, nullptr);
  ASSERT_EQ(builder->CenterLineItems().size(), 2u);
  EXPECT_TRUE(line.IsCalculated());
  EXPECT_GT(CheckSlopeValues(line), 4);
  const visualization::TDisplayManager& display = data->DisplayManager();
  EXPECT_NEAR(display.MinDisplayedValue(), SlopeN1(4.7), 1e-5);
  EXPECT_NEAR(display.MaxDisplayedValue(), SlopeN1(0.3), 1e-5);
  EXPECT_TRUE(form->LegendPanel()->isVisible());
  EXPECT_EQ(display.GetScaleGroup(), model::sgStructuralForcesNormalForce);
  auto* diagram = dynamic_cast<visualization::TVisualizationItemCenterLineForces*>(builder->CenterLineItems()[0]);
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(diagram->Tris(), nullptr);
  EXPECT_GT(diagram->Tris()->Count(), 2);
  const visualization::TTitleTextArray title = data->DetermineTitleText();
  EXPECT_NE(title[0].find("N_1#"), std::string::npos) << title[0];
  axes->trigger();
  gui_testing::Settle(800);
  auto* canvas = form->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing3d_cross_section_structural_forces.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()))),
            4u);

  // Table: the plates' forces at the line's cut points, N_1 the closed form.
  QAction* table = window->findChild<QAction*>("btnTable");
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isVisible() && table->isEnabled());
  table->trigger();
  gui_testing::Settle(800);
  auto* forcesTable = window->MdiArea()->findChild<tables::gui::TFrmResultTable*>("FrmTableStructuralForces");
  ASSERT_NE(forcesTable, nullptr);
  ASSERT_NE(forcesTable->TableManager(), nullptr);
  tables::TTableManager& rows = *forcesTable->TableManager();
  ASSERT_GT(rows.GetRowCount(), 4);
  ASSERT_EQ(rows.ColumnList().Count(), 7 + 8);
  EXPECT_EQ(rows.ColumnList().Items(7)->Header(), model::ContourTypeCaptions()[model::ctPlaneStructureN11]);
  EXPECT_EQ(rows.ColumnList().Items(14)->Header(), model::ContourTypeCaptions()[model::ctPlaneStructureM12]);
  for (int r = 0; r < rows.GetRowCount(); ++r) {
    const int row = rows.GetMappedRowIndex(r);
    const double d = -rows.ColumnList().Items(6)->GetAsDouble(row);
    if (std::fabs(d - 2) < 1e-9) continue;
    EXPECT_NEAR(rows.ColumnList().Items(7)->GetAsDouble(row), SlopeN1(d), 1e-8 * 800) << "row " << r;
  }
  window->MdiArea()->setActiveSubWindow(form);
  gui_testing::Settle(300);

  // M_12 from the Forces menu.
  QAction* m12 = form->ForceMenuItem(model::ctPlaneStructureM12);
  ASSERT_NE(m12, nullptr);
  EXPECT_TRUE(m12->text().endsWith("M\u2081\u2082")) << m12->text().toStdString();
  m12->trigger();
  gui_testing::Settle(800);
  EXPECT_EQ(data->GetContourType(), model::ctPlaneStructureM12);
  EXPECT_EQ(display.GetScaleGroup(), model::sgStructuralForcesBendingMoment);
  EXPECT_TRUE(line.IsCalculated());

  // The source section closes: the view keeps its cut and its line.
  QMdiSubWindow* sourceWindow = section;
  sourceWindow->close();
  gui_testing::Settle(800);
  EXPECT_EQ(window->MdiArea()->findChildren<views::gui::TFrmVisualizationStructuralForcesCrossSection*>().size(), 1);
  EXPECT_EQ(data->OriginalCrossSectionData(), nullptr);
  window->MdiArea()->setActiveSubWindow(form);
  gui_testing::Settle(300);
  QAction* n1 = form->ForceMenuItem(model::ctPlaneStructureN11);
  ASSERT_NE(n1, nullptr);
  n1->trigger();
  gui_testing::Settle(800);
  EXPECT_GT(CheckSlopeValues(line), 4);
  EXPECT_EQ(builder, data->Visualization());
  EXPECT_EQ(builder->CenterLineItems().size(), 2u);
  EXPECT_TRUE(builder->HasCorrectData());

  // "Cross section curves": N_1 along the line, one curve per step.
  QAction* curvesEntry = SlopeMenuEntry(*window, "mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  ASSERT_TRUE(curvesEntry->isVisible() && curvesEntry->isEnabled());
  const int stepBefore = opened->GetStep();
  gui_testing::ChooseEveryStepWhenAsked();
  curvesEntry->trigger();
  gui_testing::Settle(1500);
  auto* chart = window->MdiArea()->findChild<curves::gui::TFormCSCurves*>();
  ASSERT_NE(chart, nullptr);
  window->MdiArea()->setActiveSubWindow(chart);
  gui_testing::Settle(300);
  EXPECT_EQ(chart->CurvesData().ContourType(), model::ctPlaneStructureN11);
  EXPECT_EQ(chart->ResultMenus().size(), 1u) << "Forces";
  curves::TGraph& graph = chart->Graph();
  EXPECT_EQ(graph.GraphType(), curves::gtCrossSectionCurves);
  ASSERT_EQ(graph.NrCurves(), 5) << "steps 0 to 4";
  EXPECT_EQ(graph.GetChartTitle(), "Cross section B-B*");
  EXPECT_EQ(opened->GetStep(), stepBefore) << "the project is back at its step";
  // Step 0's curve is the closed form along the line.
  const curves::TCrossSectionCurvesData& stored = graph.CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_EQ(stored.CrossSectionGeometries.size(), 5u);
  int compared = 0;
  for (const auto& group : stored.CrossSectionGeometries[0])
    for (const auto& segment : group.Segments)
      for (const auto& point : segment) {
        const double d = -point.Position.Z;
        if (std::fabs(d - 2) < 1e-9) continue;
        EXPECT_NEAR(point.Value, SlopeN1(d), 1e-8 * 800) << "at z = " << point.Position.Z;
        ++compared;
      }
  EXPECT_GT(compared, 4);
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing3d_center_line_curves.png").string()));
  // The view's line is as it was: N_1 and its values.
  EXPECT_EQ(line.Segments()[0]->SampleEvaluator().ContourType(), model::ctPlaneStructureN11);
  EXPECT_GT(CheckSlopeValues(line), 4);
  objectmodel::SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION", false);
}

// samples/footing2d opened at its initial phase: the volume-plates view
// with two manual lines across the plate (y = 5.5 and 3.5) offers "Cross
// section curves": the normal force along each line, one curve per step,
// steps 0 and 2 alike (phase 1 leaves the stresses), -265 kN/m at most on
// the first line (the geostatic clay over the 5 m between y = 3 and 8);
// before the lines the entry is disabled with its reason.
void CheckCenterLineCurvesOfPlatesAsANewUser() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing2d.v2dx"));
  TQovOutMainForm* window = sample.Window.get();
  auto* button = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  button->trigger();
  gui_testing::Settle(1200);
  auto* form = dynamic_cast<views::gui::TFrmVisualizationSoilStructureForces*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(form, nullptr);
  visualization::TVisualizationDataStructuralForces* data = form->StructuralForcesData();
  ASSERT_NE(data, nullptr);
  // Without lines the entry is there, disabled with the reason, and makes
  // no chart.
  QAction* curvesEntry = SlopeMenuEntry(*window, "mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  ASSERT_TRUE(curvesEntry->isVisible());
  EXPECT_FALSE(curvesEntry->isEnabled());
  EXPECT_EQ(curvesEntry->toolTip().toStdString(),
            "No center lines in this view: the mode buttons on the left make them");
  const auto charts = [&window] { return window->MdiArea()->findChildren<curves::gui::TFormCSCurves*>().size(); };
  curvesEntry->trigger();
  gui_testing::Settle(300);
  EXPECT_EQ(charts(), 0u);

  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  views::TObservablePlot* plot = opened->GetPlotFromVisualizationData(data);
  ASSERT_NE(plot, nullptr);
  for (const double y : {5.5, 3.5}) {
    objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
        {{4, y, 0}, {16, y, 0}}, opened->CenterLines()->CenterLines().GetObjectManager(),
        results::TCenterLineType::cltManual, false, 0);
    results::TCenterLine* centerLine = made.release();
    opened->CenterLines()->CenterLines().Add(centerLine);
    ASSERT_TRUE(opened->Interpreter().Interpret("add " + plot->Name() + " " + centerLine->Name()))
        << opened->Interpreter().LastExtraInfo();
  }
  gui_testing::Settle(800);
  ASSERT_EQ(data->GetCenterLines().Count(), 2);
  // The normal force, as the Forces menu shows it.
  QAction* normal = form->ForceMenuItem(model::ct2DNx);
  ASSERT_NE(normal, nullptr);
  normal->trigger();
  gui_testing::Settle(600);
  ASSERT_TRUE(curvesEntry->isEnabled()) << "the view has lines";
  gui_testing::ChooseEveryStepWhenAsked();
  curvesEntry->trigger();
  gui_testing::Settle(1500);
  ASSERT_EQ(charts(), 1u);
  auto* chart = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->CurvesData().ContourType(), model::ct2DNx);
  curves::TGraph& graph = chart->Graph();
  EXPECT_EQ(graph.GraphType(), curves::gtCrossSectionCurves);
  ASSERT_EQ(graph.NrCurves(), 5) << "steps 0 to 4";
  EXPECT_EQ(graph.GetChartTitle(), "Structural forces in volume plates");
  const curves::TCrossSectionCurvesData& stored = graph.CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_EQ(stored.CrossSectionGeometries.size(), 5u);
  const auto values = [&stored](std::size_t step) {
    std::vector<double> result;
    for (const auto& group : stored.CrossSectionGeometries[step])
      for (const auto& segment : group.Segments)
        for (const auto& point : segment) result.push_back(point.Value);
    return result;
  };
  for (std::size_t step = 0; step < 5; ++step) EXPECT_EQ(stored.CrossSectionGeometries[step].size(), 2u) << step;
  const std::vector<double> step0 = values(0), step2 = values(2);
  ASSERT_EQ(step0.size(), step2.size());
  for (std::size_t i = 0; i < step0.size(); ++i) EXPECT_NEAR(step0[i], step2[i], 1e-9) << i;
  // The groups of a step are ordered by position: the first line's is found
  // by its y.
  double most = 0;
  for (const auto& group : stored.CrossSectionGeometries[0])
    for (const auto& segment : group.Segments)
      for (const auto& point : segment)
        if (std::fabs(point.Position.Y - 5.5) < 1e-9) most = std::max(most, std::fabs(point.Value));
  EXPECT_NEAR(most, 265, 1);
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing2d_center_line_curves.png").string()));
}

// The automatic tool of the section's forces view: the wizard offers only
// the clusters the plane cuts and no symmetry page; Sand checked, Detect runs
// the tool's commands with the section's plot in "generate", and the line
// found lies in the plane, in the middle of the sand's strip, with the
// diagram of N_1 along it.
void CheckAutomaticToolInAFreeSectionAsANewUser() {
  objectmodel::SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION", true);
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  ASSERT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstFree 0 3 0 10 3 0 0 7 -5\""), "");
  gui_testing::Settle(1200);
  auto* button = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible() && button->isEnabled());
  button->trigger();
  gui_testing::Settle(1200);
  auto* form =
      dynamic_cast<views::gui::TFrmVisualizationStructuralForcesCrossSection*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(form, nullptr);
  visualization::TVisualizationDataStructuralForcesCrossSection* data = form->StructuralForcesData();
  ASSERT_NE(data, nullptr);
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  views::TObservablePlot* plot = opened->GetPlotFromVisualizationData(data);
  ASSERT_NE(plot, nullptr);

  // The mode panel's automatic tool (picture 33) opens the wizard.
  QToolButton* tool = nullptr;
  if (QWidget* panel = window->findChild<QWidget*>("pnlManipulators"))
    for (QToolButton* candidate : panel->findChildren<QToolButton*>())
      if (candidate->isVisible() && candidate->property("imageIndex").toInt() == 33) tool = candidate;
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->isEnabled());
  QTest::mouseClick(tool, Qt::LeftButton);
  gui_testing::Settle(300);
  ASSERT_NE(dynamic_cast<views::TManipulatorAutomaticCenterLine*>(&form->ManipulatorList().ActiveManipulator()),
            nullptr);
  gui::TFrmCenterLineWizard* wizard = gui::CenterLineWizardOf(*form);
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->SymmetryPage, nullptr);
  EXPECT_EQ(wizard->CrossSection(), &data->CrossSectionData());

  // The plane cuts both layers: both clusters offered; Sand checked checks
  // its layer only.
  gui::TFraMaterialClusterSelection& page = *wizard->CriteriaPage;
  std::vector<std::string> clusters;
  for (int i = 0; i < page.clbClusters->count(); ++i)
    clusters.push_back(page.clbClusters->item(i)->text().toStdString());
  std::sort(clusters.begin(), clusters.end());
  EXPECT_EQ(clusters, (std::vector<std::string>{"Clay layer", "Sand layer"}));
  const QList<QListWidgetItem*> sand = page.clbMaterials->findItems("Sand", Qt::MatchExactly);
  ASSERT_EQ(sand.size(), 1);
  page.clbMaterials->setFocus();
  page.clbMaterials->setCurrentItem(sand[0]);
  QTest::keyClick(page.clbMaterials, Qt::Key_Space);
  ASSERT_EQ(sand[0]->checkState(), Qt::Checked);
  gui_testing::Settle(200);
  wizard->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing3d_cross_section_wizard.png").string()));

  const std::size_t before = opened->SuccessfulCommands().Texts().size();
  QTest::mouseClick(wizard->btnDetect, Qt::LeftButton);
  gui_testing::Settle(1500);
  const std::vector<std::string> texts = opened->SuccessfulCommands().Texts();
  const std::vector<std::string> ran(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
  const std::string criteria = "CenterLineCriteriaObject_1";
  // A 3D project's flags are sent, all off: the section offers no symmetry.
  std::vector<std::string> expected = {"centerlineconfig Sand"};
  for (const char* flag : {"xmin_symmetry", "xmax_symmetry", "ymin_symmetry", "ymax_symmetry"})
    expected.push_back("set " + criteria + "." + flag + " False");
  for (const std::string& text :
       {"add " + plot->Name() + " " + criteria, "generate " + plot->Name() + " InitialPhase " + criteria,
        "add " + plot->Name() + " CenterLine_1"})
    expected.push_back(text);
  EXPECT_EQ(ran, expected) << opened->Interpreter().LastExtraInfo();

  // The sand's strip in the plane 5 y + 4 z = 15 is 10 long in x and
  // w = 2 sqrt(41) / 5 wide down the slope (z from 0 to -2): its centre line
  // runs along x through the middle (y = 3.8, z = -1), from w / 2 to 10 - w / 2.
  EXPECT_EQ(wizard->frCustomTabs->ActiveTabIndex(), wizard->CenterLinesTab());
  ASSERT_EQ(data->GetCenterLines().Count(), 1);
  const results::TCenterLine& detected = *opened->CenterLines()->CenterLines().CenterLine(0);
  ASSERT_GE(detected.Count(), 2);
  const double width = 2 * std::sqrt(41.0) / 5;
  double fromX = 10, toX = 0;
  for (int i = 0; i < detected.Count(); ++i) {
    const geometry::TVrkPointRec p = detected.GetPoint(i);
    EXPECT_NEAR(p.Y, 3.8, 1e-6) << "point " << i;
    EXPECT_NEAR(p.Z, -1, 1e-6) << "point " << i;
    fromX = std::min(fromX, p.X);
    toX = std::max(toX, p.X);
  }
  EXPECT_NEAR(fromX, width / 2, 1e-3);
  EXPECT_NEAR(toX, 10 - width / 2, 1e-3);
  // N_1 along x: s_xx = K0 s_zz = -8.5 d integrated across the strip,
  // -8.5 (w / 2) 2 = -3.4 sqrt(41), at every cut point of the line.
  results::TStructuralForcesCenterLine& line = *data->GetCenterLines().Item(0);
  auto* builder = dynamic_cast<visualization::TVisualizationStructuralForcesCrossSection*>(data->Visualization());
  ASSERT_NE(builder, nullptr);
  ASSERT_EQ(builder->CenterLineItems().size(), 2u);
  EXPECT_TRUE(line.IsCalculated());
  const double n1 = -3.4 * std::sqrt(41.0);
  int checked = 0;
  for (const auto& segment : line.Segments())
    for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
      for (const results::TCrossSectionSoilElemPoint& point : polygon->Points()) {
        EXPECT_NEAR(point.GetValue(0), n1, 1e-5) << "at x = " << point.Coord().X;
        ++checked;
      }
  EXPECT_GT(checked, 4);
  EXPECT_NEAR(data->DisplayManager().MinDisplayedValue(), n1, 1e-5);
  EXPECT_NEAR(data->DisplayManager().MaxDisplayedValue(), n1, 1e-5);
  auto* canvas = form->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  gui_testing::Settle(300);
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  window->grab().save(QString::fromStdString(
      gui_testing::TestPictureFile("footing3d_cross_section_detected_center_line.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()))),
            4u);

  // Close brings back the default tool.
  QTest::mouseClick(wizard->btnClose, Qt::LeftButton);
  QTest::qWait(100);
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(&form->ManipulatorList().ActiveManipulator(), &form->ManipulatorList().GetManipulator(0));
}

TEST(StructuralForcesCrossSectionWindow, DISABLED_AutomaticToolInAFreeSectionInChild) {
  CheckAutomaticToolInAFreeSectionAsANewUser();
}

TEST(StructuralForcesCrossSectionWindow, AutomaticToolInAFreeSectionAsANewUser) {
  test_support::RunInPrivateXServer("StructuralForcesCrossSectionWindow.DISABLED_AutomaticToolInAFreeSectionInChild",
                                    "1280x1024x24");
}

TEST(StructuralForcesCrossSectionWindow, DISABLED_CurvesOfPlatesInChild) { CheckCenterLineCurvesOfPlatesAsANewUser(); }

TEST(StructuralForcesCrossSectionWindow, CurvesOfPlatesAsANewUser) {
  test_support::RunInPrivateXServer("StructuralForcesCrossSectionWindow.DISABLED_CurvesOfPlatesInChild",
                                    "1280x1024x24");
}

TEST(StructuralForcesCrossSectionWindow, DISABLED_PlatesInAFreeSectionInChild) {
  CheckForcesInAFreeSectionAsANewUser();
}

TEST(StructuralForcesCrossSectionWindow, PlatesInAFreeSectionAsANewUser) {
  test_support::RunInPrivateXServer("StructuralForcesCrossSectionWindow.DISABLED_PlatesInAFreeSectionInChild",
                                    "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
