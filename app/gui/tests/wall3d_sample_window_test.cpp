// The sample samples/wall3d tried as a new user would, in the main window
// under a private X server: the calculated footing of footing3d with a wall
// of two plates in y = 5 (x 3..7, z -3..0). Tools > "Cross section" >
// "Horizontal cross section..." at z = -1.25 with "Show structure on cross
// section" draws the wall's cut; the structure-selection mode's double
// click on it opens the wall along the section; Forces > M11 shows the
// wall's bending moment there, and Geometry > "Cross section curves" gives
// it along the section for every saved step, then M22 from the curves'
// own Forces menu. The sample's forces, stated once more here: the wall is
// installed in phase 1, so at step 0 it is inactive and the section shows
// no wall: step 0's curve has no point and its column of the curves'
// table no value (not 0, nor the forces of the step shown before it);
// from step 1 on, with f = (step + 1) / 5, M11 = f (5 + x + 4 z) and
// M22 = f (x - 3), linear, so every point of the cut carries exactly the
// closed form.
//
// And what ships with the sample, as a newcomer meets it: Project >
// "Structures per phase" marks the wall's plates active in Phase_1 and
// Phase_2 and not in the initial phase (its headers read out as they show,
// "Settlement [Phase_1]"); the piles view ("Structural forces
// in volume piles") imports the sample's cylinder definitions with its
// button "Import centerlines", after which Geometry > "Cross section curves"
// is enabled and opens the curves along the centre lines.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/center_lines_manager.h"
#include "app/gui/main_window.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/step_choice.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "curves/crosssection/cs_curves_chart.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/visualization_cs_curves.h"
#include "model/definitions/contour_type.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/renderer.h"
#include "reports/report_information.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/gui/value_edit.h"
#include "tables/gui/model_table_form.h"
#include "tables/gui/table_grid.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_import_center_lines.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_cs_structures.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_cs_structures.h"
#include "visualization/visualization_data_structural_forces.h"

namespace vrk::app {
namespace {

constexpr double kHeight = -1.25;
// The step before the wall is installed.
constexpr int kWithoutTheWall = 0;

double StepFactor(int step) { return (step + 1) / 5.0; }

// Tools > "Cross section" > the entry, as the menu bar shows it.
QAction* CrossSectionEntry(TQovOutMainForm& window, const char* name) {
  for (QAction* top : window.menuBar()->actions()) {
    if (top->menu() == nullptr || !top->isVisible() || top->text().remove('&') != "Tools") continue;
    for (QAction* entry : top->menu()->actions())
      if (entry->objectName() == "mnuCrossSectionGroup" && entry->isVisible() && entry->menu() != nullptr)
        for (QAction* item : entry->menu()->actions())
          if (item->objectName() == name) return item;
  }
  return nullptr;
}

// The visible entry of the menu bar's menu "menu" (or of its sub-menus)
// whose caption ends with "caption"; null when there is none.
QAction* EntryEndingWith(const QList<QMenu*>& menus, const QString& caption) {
  std::vector<QMenu*> open(menus.begin(), menus.end());
  for (std::size_t i = 0; i < open.size(); ++i)
    for (QAction* entry : open[i]->actions()) {
      if (!entry->isVisible() || entry->isSeparator()) continue;
      if (entry->menu() != nullptr)
        open.push_back(entry->menu());
      else if (entry->text().remove('&').endsWith(caption))
        return entry;
    }
  return nullptr;
}

// The captions of the visible entries of "menus", for a failure's message.
std::string Captions(const QList<QMenu*>& menus) {
  std::string text;
  std::vector<QMenu*> open(menus.begin(), menus.end());
  for (std::size_t i = 0; i < open.size(); ++i)
    for (QAction* entry : open[i]->actions()) {
      if (!entry->isVisible() || entry->isSeparator()) continue;
      if (entry->menu() != nullptr) open.push_back(entry->menu());
      text += "[" + entry->text().toStdString() + "] ";
    }
  return text;
}

QList<QMenu*> MenuBarMenus(TQovOutMainForm& window, const QString& caption) {
  QList<QMenu*> menus;
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == caption) menus.push_back(top->menu());
  return menus;
}

void SaveWindowPicture(TQovOutMainForm& window, const std::string& name) {
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile(name).string()));
}

// Every sample of the curves of the saved steps against "expected" at its
// place, and none at the step without the wall; answers how many were
// checked, and the smallest and largest x.
struct TCurveCheck {
  int Checked = 0;
  double MinX = 1e9, MaxX = -1e9;
};
template <typename TExpected>
TCurveCheck CheckCurves(const curves::gui::TFormCSCurves& view, const std::vector<std::int32_t>& steps,
                        TExpected expected) {
  TCurveCheck check;
  const curves::TCrossSectionCurvesData& data = view.Graph().CsCurveGraphState()->CrossSectionCurvesData();
  EXPECT_EQ(data.CrossSectionGeometries.size(), steps.size());
  for (std::size_t index = 0; index < data.CrossSectionGeometries.size() && index < steps.size(); ++index) {
    int samples = 0;
    for (const auto& group : data.CrossSectionGeometries[index])
      for (const auto& segment : group.Segments) samples += static_cast<int>(segment.size());
    if (steps[index] == kWithoutTheWall) {
      EXPECT_EQ(samples, 0) << "step " << steps[index] << ": no wall, no value";
      continue;
    }
    EXPECT_GT(samples, 0) << "step " << steps[index];
    for (const auto& group : data.CrossSectionGeometries[index])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) {
          const geometry::TVrkPointRec& p = sample.Position;
          EXPECT_NEAR(p.Y, 5, 1e-9);
          EXPECT_NEAR(p.Z, kHeight, 1e-9);
          EXPECT_NEAR(sample.Value, expected(p.X, p.Z, steps[index]), 1e-9)
              << "step " << steps[index] << " at x = " << p.X;
          ++check.Checked;
          check.MinX = std::min(check.MinX, p.X);
          check.MaxX = std::max(check.MaxX, p.X);
        }
  }
  return check;
}

// The texts of a table grid as a screen reader reads them: the names of
// its column headers, then its rows.
std::vector<std::vector<std::string>> GridTexts(tables::gui::TTableGrid& grid) {
  const QAbstractItemModel& model = *grid.model();
  std::vector<std::vector<std::string>> rows(1);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
  if (table != nullptr)
    for (int i = 0; i < table->childCount(); ++i)
      if (QAccessibleInterface* cell = table->child(i); cell != nullptr && cell->role() == QAccessible::ColumnHeader)
        rows[0].push_back(cell->text(QAccessible::Name).toStdString());
  for (int r = 0; r < model.rowCount(); ++r) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < model.columnCount(); ++c) row.push_back(model.index(r, c).data().toString().toStdString());
  }
  return rows;
}

TEST(Wall3DSampleWindow, DISABLED_TheWallAlongASectionAndItsCurvesInChild) {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "wall3d");
  ASSERT_TRUE(sample.Open("wall3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetStep(), 4) << "the sample opens at its last step";
  EXPECT_EQ(opened->Data().GetStructureTypeList(model::fsPlate).Count(), 2) << "the wall's two plates";
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(*window);
  ASSERT_NE(model, nullptr);
  SaveWindowPicture(*window, "wall3d_model.png");

  // Tools > "Cross section" > "Horizontal cross section...", its height
  // typed, OK.
  QAction* horizontal = CrossSectionEntry(*window, "mnuHorizontalCrossSection");
  ASSERT_NE(horizontal, nullptr);
  ASSERT_TRUE(horizontal->isVisible() && horizontal->isEnabled());
  horizontal->trigger();
  auto* height = dynamic_cast<views::gui::TFrmCrossSectionHeight*>(model->NewSectionForm());
  ASSERT_NE(height, nullptr);
  height->Edits()[0]->SetValue(kHeight);
  height->Edits()[0]->InterpretText();
  QTest::mouseClick(height->OkButton(), Qt::LeftButton);
  gui_testing::Settle(1200);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(section, nullptr) << "the section's view";
  ASSERT_NE(section->CrossSectionData(), nullptr);
  EXPECT_NEAR(section->CrossSectionData()->CrossSectionData().HeightValue(), kHeight, 1e-12);

  // "Show structure on cross section": the wall's cut, drawn.
  auto* canvas = section->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const auto plotPicture = [&] {
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()));
  };
  const QImage soilOnly = plotPicture();
  QAction* showCut = gui_testing::MenuBarEntry(*window, "Geometry", "mnuShowStructureonCrossSection");
  ASSERT_NE(showCut, nullptr);
  ASSERT_TRUE(showCut->isVisible() && showCut->isEnabled());
  showCut->trigger();
  gui_testing::Settle(800);
  const results::TCrossSectionStructureList& cuts =
      section->CrossSectionData()->CrossSectionData().CrossSectionStructureList();
  EXPECT_EQ(cuts.Count(), 2) << "both plates cut";
  EXPECT_NE(plotPicture(), soilOnly) << "the cut is drawn";
  SaveWindowPicture(*window, "wall3d_horizontal_section.png");

  // The structure-selection mode and a double click on the cut.
  gui::TManipulatorPanel& panel = *window->ManipulatorPanel();
  QToolButton* selectStructures = nullptr;
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount && selectStructures == nullptr; ++i)
    if (panel.Button(i)->isVisible() && panel.Button(i)->toolTip().startsWith("Select structures"))
      selectStructures = panel.Button(i);
  ASSERT_NE(selectStructures, nullptr);
  ASSERT_NE(section->Plot().Renderer(), nullptr);
  QTest::mouseClick(selectStructures, Qt::LeftButton);
  views::gui::TFormVisualizationCSStructures* wall = nullptr;
  for (double x = 5.5; x < 6.9 && wall == nullptr; x += 0.25) {
    int cx = 0, cy = 0;
    section->Plot().Renderer()->WorldToClient({x, 5, kHeight}, cx, cy);
    QTest::mouseDClick(&section->Plot(), Qt::LeftButton, {}, {cx, cy});
    gui_testing::Settle(300);
    wall = dynamic_cast<views::gui::TFormVisualizationCSStructures*>(window->MdiArea()->currentSubWindow());
  }
  ASSERT_NE(wall, nullptr) << "the wall along the section";
  EXPECT_TRUE(wall->CSStructureData().CSVisualization()->HasCorrectData());

  // Forces > M11: the wall's bending moment along the section.
  QAction* m11 = EntryEndingWith(MenuBarMenus(*window, "Forces"), "M11");
  ASSERT_NE(m11, nullptr) << "Forces offers the plate's M11: " << Captions(MenuBarMenus(*window, "Forces"));
  m11->trigger();
  gui_testing::Settle(800);
  ASSERT_NE(wall->CSStructureData().DisplayManager().DisplayType(), nullptr);
  EXPECT_EQ(wall->CSStructureData().DisplayManager().DisplayType()->GetMainContourType(), model::ctPlaneStructureM11);
  EXPECT_NEAR(wall->CSStructureData().DisplayManager().MinDisplayedValue(), StepFactor(4) * (5 + 3 + 4 * kHeight),
              1e-9);
  EXPECT_NEAR(wall->CSStructureData().DisplayManager().MaxDisplayedValue(), StepFactor(4) * (5 + 7 + 4 * kHeight),
              1e-9);
  // The diagram takes the colour of the value's sign, so its legend is the
  // length scale its height is read on, not a colour bar.
  EXPECT_EQ(static_cast<int>(wall->CSStructureData().DisplayManager().PlotType()),
            static_cast<int>(plot::ptDistribution));
  EXPECT_EQ(wall->CSStructureData().DisplayManager().GetLegendMode(), plot::lmDistance);
  SaveWindowPicture(*window, "wall3d_wall_m11.png");

  // Geometry > "Cross section curves" for every saved step.
  QAction* curvesEntry = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  ASSERT_TRUE(curvesEntry->isVisible() && curvesEntry->isEnabled());
  gui_testing::ChooseEveryStepWhenAsked();
  curvesEntry->trigger();
  gui_testing::Settle(1200);
  auto* curves = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(curves, nullptr) << "a cross-section curves view";
  EXPECT_EQ(opened->GetStep(), 4) << "the project back at its step";
  const std::vector<std::int32_t> steps = curves->CurvesData().VisualizationCSCurves()->Steps();
  ASSERT_EQ(steps, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  const TCurveCheck moment =
      CheckCurves(*curves, steps, [](double x, double z, int step) { return StepFactor(step) * (5 + x + 4 * z); });
  EXPECT_GE(moment.Checked, 4 * 2) << "a piece of curve per plate and step with the wall";
  EXPECT_NEAR(moment.MinX, 3, 1e-9) << "from one end of the wall";
  EXPECT_NEAR(moment.MaxX, 7, 1e-9) << "to the other";
  // The chart draws nothing of step 0, whose curve stays in the legend.
  ASSERT_EQ(curves->Graph().NrCurves(), 5);
  EXPECT_TRUE(curves->Graph().Curve(0).ComputedCurveData.empty());
  EXPECT_FALSE(curves->Graph().Curve(1).ComputedCurveData.empty());
  gui_testing::Settle(300);
  SaveWindowPicture(*window, "wall3d_curves_m11.png");

  // View > Table: a row per point of the cut, a value column per step;
  // step 0's says there is none.
  QAction* tableEntry = curves->MenuItem("actTable");
  ASSERT_NE(tableEntry, nullptr);
  tableEntry->trigger();
  gui_testing::Settle(500);
  auto* curvesTable = curves->findChild<tables::gui::TFrmModelTable*>();
  ASSERT_NE(curvesTable, nullptr);
  ASSERT_EQ(curvesTable->Grids().size(), 1u);
  const std::vector<std::vector<std::string>> listed = GridTexts(*curvesTable->Grids()[0]);
  // "Point", "Length", "Angle", "X", "Y", "Z", then the steps 0 to 4.
  constexpr std::size_t kFirstStepColumn = 6;
  ASSERT_GE(listed.size(), 1u + 3) << "the cut's points";
  for (std::size_t r = 1; r < listed.size(); ++r) {
    ASSERT_EQ(listed[r].size(), kFirstStepColumn + steps.size()) << "row " << r;
    EXPECT_EQ(listed[r][kFirstStepColumn], "N/A") << "row " << r << " at step 0";
    const double x = std::stod(listed[r][3]);
    EXPECT_NEAR(std::stod(listed[r][kFirstStepColumn + 4]), StepFactor(4) * (5 + x + 4 * kHeight), 1e-3)
        << "row " << r << " at step 4";
  }
  curvesTable->resize(1000, 300);
  gui_testing::Settle(200);
  curvesTable->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall3d_curves_table.png").string()));
  curvesTable->close();
  gui_testing::Settle(200);

  // The curves' own Forces menu: M22, which grows along the wall.
  QAction* m22 = EntryEndingWith(curves->ResultMenus(), "M22");
  ASSERT_NE(m22, nullptr) << "the curves offer M22: " << Captions(curves->ResultMenus());
  m22->trigger();
  gui_testing::Settle(1000);
  const TCurveCheck m22Check =
      CheckCurves(*curves, steps, [](double x, double, int step) { return StepFactor(step) * (x - 3); });
  EXPECT_GE(m22Check.Checked, 4 * 2);
  EXPECT_EQ(opened->GetStep(), 4);
  gui_testing::Settle(300);
  SaveWindowPicture(*window, "wall3d_curves_m22.png");
}

TEST(Wall3DSampleWindow, DISABLED_StructuresPerPhaseAndThePilesCurvesFromShippedDataInChild) {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "wall3d");
  ASSERT_TRUE(sample.Open("wall3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();

  // Project > "Structures per phase", tab "Plate".
  QAction* perPhase = EntryEndingWith(MenuBarMenus(*window, "Project"), "Structures per phase");
  ASSERT_NE(perPhase, nullptr) << Captions(MenuBarMenus(*window, "Project"));
  perPhase->trigger();
  gui_testing::Settle(800);
  const QList<tables::gui::TFrmModelTable*> tables = window->findChildren<tables::gui::TFrmModelTable*>();
  ASSERT_EQ(tables.size(), 1);
  tables::gui::TFrmModelTable& table = *tables[0];
  int plateTab = -1;
  for (int i = 0; i < table.MainPageControl->count(); ++i)
    if (table.MainPageControl->tabText(i).remove('&') == "Plate") plateTab = i;
  ASSERT_GE(plateTab, 0) << "a tab of the plates";
  table.MainPageControl->setCurrentIndex(plateTab);
  gui_testing::Settle(300);
  ASSERT_LT(static_cast<std::size_t>(plateTab), table.Grids().size());
  const std::vector<std::vector<std::string>> plates = GridTexts(*table.Grids()[static_cast<std::size_t>(plateTab)]);
  const std::vector<std::vector<std::string>> expected = {
      {"Id", "Initial phase [InitialPhase]", "Settlement [Phase_1]", "Footing load [Phase_2]"},
      {"1", "", "X", "X"},
      {"2", "", "X", "X"}};
  EXPECT_EQ(plates, expected) << "the wall installed in phase 1";
  table.grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall3d_structures_per_phase.png").string()));
  table.close();
  gui_testing::Settle(200);

  // The piles view and its button "Import centerlines": both cylinders of
  // the sample's data.centerlines offered, OK.
  auto* openPiles = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(openPiles, nullptr);
  ASSERT_TRUE(openPiles->isVisible() && openPiles->isEnabled());
  openPiles->trigger();
  gui_testing::Settle(1200);
  auto* piles = window->MdiArea()->findChild<views::gui::TFrmVisualizationStructuralForces3D*>();
  ASSERT_NE(piles, nullptr);
  visualization::TVisualizationDataStructuralForces* data = piles->StructuralForcesData();
  ASSERT_NE(data, nullptr);
  QAction* curvesEntry = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  EXPECT_FALSE(curvesEntry->isEnabled()) << "no centre lines yet";
  int import = -1;
  for (int i = 0; i < piles->ManipulatorList().Count(); ++i)
    if (piles->ManipulatorList().GetManipulator(i).HintDescription() == "Import centerlines") import = i;
  ASSERT_GE(import, 0);
  QToolButton* importButton = window->ManipulatorPanel()->Button(import);
  ASSERT_TRUE(importButton->isVisible() && importButton->isEnabled());
  std::vector<std::string> offered;
  QTimer::singleShot(300, [&offered] {
    auto* dialog = qobject_cast<views::gui::TFrmImportCenterLines*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    for (int i = 0; i < dialog->clbStrings->count(); ++i)
      offered.push_back(dialog->clbStrings->item(i)->text().toStdString());
    dialog->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall3d_import_centerlines.png").string()));
    dialog->btnOK->click();
  });
  importButton->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return data->GetCenterLines().Count() == 2; }, 30000)) << "the two centre lines";
  gui_testing::Settle(800);
  EXPECT_EQ(offered, (std::vector<std::string>{"Sand layer", "Clay layer"}));
  EXPECT_EQ(window->GetActiveProject()->CenterLines()->CenterLines().Count(), 2);
  SaveWindowPicture(*window, "wall3d_piles_view.png");

  // Geometry > "Cross section curves", enabled now, opens the curves.
  curvesEntry = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  EXPECT_TRUE(curvesEntry->isVisible());
  ASSERT_TRUE(curvesEntry->isEnabled()) << curvesEntry->toolTip().toStdString();
  gui_testing::ChooseEveryStepWhenAsked();
  curvesEntry->trigger();
  gui_testing::Settle(1500);
  auto* curves = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(curves, nullptr) << "the curves along the centre lines";
  EXPECT_EQ(curves->CurvesData().VisualizationCSCurves()->Steps(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  SaveWindowPicture(*window, "wall3d_piles_curves.png");
}

TEST(Wall3DSampleWindow, StructuresPerPhaseAndThePilesCurvesFromShippedData) {
  test_support::RunInPrivateXServer(
      "Wall3DSampleWindow.DISABLED_StructuresPerPhaseAndThePilesCurvesFromShippedDataInChild", "1280x1024x24");
}

TEST(Wall3DSampleWindow, TheWallAlongASectionAndItsCurves) {
  test_support::RunInPrivateXServer("Wall3DSampleWindow.DISABLED_TheWallAlongASectionAndItsCurvesInChild",
                                    "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
