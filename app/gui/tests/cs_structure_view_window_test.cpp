// Structures along a cross section tried as a new user would, in the main
// window under a private X server. The test gives the copy of
// samples/footing3d a wall of two plates in the plane y = 5 (on the soil's
// own nodes, x 3..7, z -3..0) once it is opened: the wall samples/wall3d
// holds in its files (with forces), here without forces. A horizontal section at z = -1.3 with "Show structure
// on cross section" draws the wall's cut; the structure-selection mode's
// double click on the cut (and the pop-up's "Cross section structures" for
// a selection) opens the view of the wall along the section: a plot with
// the wall's cut, title and legend; Ctrl+Plus moves the section 1 % of the
// mesh diagonal, Ctrl+Shift+Minus 0.1 % back, Plus alone passes on, and a
// move above the wall is taken back; "Cross section height" shows the
// height read-only and "Cross section points" is not offered; "Table" (the
// Tools menu's and the main window's button) opens the wall's values
// along the section; "Select points for curves" docks the choice of curve
// points beside it.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/step_choice.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/main_window_commands.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/run_commands_form.h"
#include "curves/crosssection/cs_curves_chart.h"
#include "curves/gui/curve_points_frame.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "curves/gui/visualization_cs_curves.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "model/elem_side.h"
#include "model/structures/structure_surfaces.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/plot_rec_symbols.h"
#include "reports/report_information.h"
#include "reports/report_manager.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/user_registry.h"
#include "tables/gui/result_table_form.h"
#include "tables/results/cs_structure_tables.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_cs_structures.h"
#include "views/gui/frm_visualization_structures.h"
#include "views/observable_plot.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_cs_structures.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// The soil node of footing3d at (x, y, z) (on its half-step grid).
model::TNode* GridNode(results::TDataModel& data, double x, double y, double z) {
  const int i = static_cast<int>(std::lround(x)), j = static_cast<int>(std::lround(y)),
            k = static_cast<int>(std::lround((z + 5) * 2));
  model::TNode* node = data.Nodes().GetNodeByID(1 + i + 11 * (j + 11 * k));
  EXPECT_NE(node, nullptr);
  if (node != nullptr) {
    EXPECT_LT(geometry::TVrkPointRec::Distance(node->Coord(), {x, y, z}), 1e-9);
  }
  return node;
}

// A wall of two six-node plates in y = 5 from x = 3 to 7 and z = -3 to 0.
void AddWall(results::TDataModel& data) {
  const geometry::TVrkPointRec triangles[2][3] = {{{3, 5, -3}, {7, 5, -3}, {7, 5, 0}},
                                                  {{3, 5, -3}, {7, 5, 0}, {3, 5, 0}}};
  for (int t = 0; t < 2; ++t) {
    auto plate = std::make_unique<model::TStructurePlate>(t + 1);
    for (int c = 0; c < 3; ++c) {
      const geometry::TVrkPointRec p = triangles[t][c], q = triangles[t][(c + 1) % 3];
      plate->SetNode(2 * c, GridNode(data, p.X, p.Y, p.Z));
      const geometry::TVrkPointRec m = 0.5 * (p + q);
      plate->SetNode(2 * c + 1, GridNode(data, m.X, m.Y, m.Z));
    }
    model::TStructureCoordSystem& axes = plate->LocalCoords();
    axes.Location = triangles[t][0];
    axes.Axis1 = {1, 0, 0};
    axes.Axis2 = {0, 0, 1};
    axes.Axis3 = {0, -1, 0};
    plate->SetGlobalID(data.StructureList().Count());
    data.StructureList().Add(std::move(plate));
  }
}

views::gui::TFormVisualizationCSStructures* WallView(TQovOutMainForm& window) {
  return dynamic_cast<views::gui::TFormVisualizationCSStructures*>(window.MdiArea()->currentSubWindow());
}

// A horizontal section view at "height" with the plates selected, and the
// view of them along it from its pop-up's "Cross section structures"; null
// (and a failure) when either does not open.
views::gui::TFormVisualizationCSStructures* OpenWallAlongSection(TQovOutMainForm& window, TProjectViews& views,
                                                                 std::span<model::TStructure* const> plates,
                                                                 const std::string& height) {
  EXPECT_EQ(HandleMainWindowCommand(window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstHorizontal " + height + "\""), "");
  gui_testing::Settle(1000);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow());
  auto* canvas = section != nullptr ? section->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas") : nullptr;
  if (canvas == nullptr) {
    ADD_FAILURE() << "no section view at " << height;
    return nullptr;
  }
  views.SelectOnly(plates);
  section->OnPopupMenuPopup(canvas->rect().center());
  if (!section->CrossSectionStructuresItem()->isVisible()) {
    ADD_FAILURE() << "the pop-up does not offer the selected plates";
    return nullptr;
  }
  section->CrossSectionStructuresItem()->trigger();
  gui_testing::Settle(1000);
  views::gui::TFormVisualizationCSStructures* wall = WallView(window);
  EXPECT_NE(wall, nullptr) << "the plates along the section at " << height;
  return wall;
}

TEST(CSStructureViewWindow, DISABLED_AWallAlongAHorizontalSectionInChild) {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  auto* modelView = window->MdiArea()->findChild<views::gui::TFrmVisualizationModel*>();
  ASSERT_NE(modelView, nullptr);
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  AddWall(opened->Data());

  // A horizontal section through the wall, its cut shown.
  ASSERT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstHorizontal -1.3\""), "");
  gui_testing::Settle(1000);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(section, nullptr);
  QAction* showCut = gui_testing::MenuBarEntry(*window, "Geometry", "mnuShowStructureonCrossSection");
  ASSERT_NE(showCut, nullptr);
  showCut->trigger();
  gui_testing::Settle(600);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_horizontal_section.png").string()));
  // Nothing selected: the pop-up does not offer the structures.
  auto* canvas = section->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  section->OnPopupMenuPopup(canvas->rect().center());
  ASSERT_NE(section->CrossSectionStructuresItem(), nullptr);
  EXPECT_FALSE(section->CrossSectionStructuresItem()->isVisible());

  // The structure-selection mode and a double click on the cut.
  gui::TManipulatorPanel& panel = *window->ManipulatorPanel();
  QToolButton* selectStructures = nullptr;
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount && selectStructures == nullptr; ++i)
    if (panel.Button(i)->isVisible() && panel.Button(i)->toolTip().startsWith("Select structures"))
      selectStructures = panel.Button(i);
  views::gui::TFormVisualizationCSStructures* wall = nullptr;
  if (selectStructures != nullptr && section->Plot().Renderer() != nullptr) {
    QTest::mouseClick(selectStructures, Qt::LeftButton);
    for (double x = 5; x < 6.5 && wall == nullptr; x += 0.25) {
      int cx = 0, cy = 0;
      section->Plot().Renderer()->WorldToClient({x, 5, -1.3}, cx, cy);
      QTest::mouseDClick(&section->Plot(), Qt::LeftButton, {}, {cx, cy});
      gui_testing::Settle(300);
      wall = WallView(*window);
    }
  }
  ASSERT_NE(wall, nullptr) << "a double click on the cut in the structure-selection mode";
  EXPECT_EQ(wall->CrossSectionNumber(), 1) << "the section's own letter B";

  // The pop-up's entry opens the selected wall along the section too.
  window->MdiArea()->setActiveSubWindow(section);
  gui_testing::Settle(300);
  TProjectViews* views = ProjectViewsOf(*opened);
  ASSERT_NE(views, nullptr);
  model::TStructure* plate = opened->Data().StructureList().Items(0);
  views->SelectOnly(std::span<model::TStructure* const>(&plate, 1));
  section->OnPopupMenuPopup(canvas->rect().center());
  ASSERT_TRUE(section->CrossSectionStructuresItem()->isVisible());
  ASSERT_TRUE(section->CrossSectionStructuresItem()->isEnabled());
  section->CrossSectionStructuresItem()->trigger();
  gui_testing::Settle(1000);
  views::gui::TFormVisualizationCSStructures* popupWall = WallView(*window);
  ASSERT_NE(popupWall, nullptr);
  EXPECT_NE(popupWall, wall);
  EXPECT_EQ(popupWall->CrossSectionNumber(), 2);
  EXPECT_EQ(popupWall->CSStructureData().StructureIndices(), (std::vector<std::int32_t>{0}));
  // The model view draws where both sections lie.
  window->MdiArea()->setActiveSubWindow(modelView);
  gui_testing::Settle(800);
  auto* modelData = dynamic_cast<visualization::TVisualizationData*>(modelView->VisualizationData());
  ASSERT_NE(modelData, nullptr);
  int traces = 0;
  for (const auto& rec : modelData->PlotData().GetPlotElementList(plot::layerCrossSection))
    if (dynamic_cast<const plot::TPlotRecCrossSec*>(rec.get()) != nullptr) ++traces;
  EXPECT_EQ(traces, 3) << "the section and the two views of the wall along it";
  window->CloseView(popupWall);
  gui_testing::Settle(300);
  window->MdiArea()->setActiveSubWindow(wall);
  gui_testing::Settle(300);
  ASSERT_NE(wall, nullptr);
  visualization::TVisualizationDataCSStructures& data = wall->CSStructureData();
  EXPECT_EQ(data.CrossSectionType(), model::cstHorizontal);
  EXPECT_NEAR(data.CrossSectionData().HeightValue(), -1.3, 1e-12);
  EXPECT_NE(wall->windowTitle().toStdString().find("Cross section structures B-B*"), std::string::npos)
      << wall->windowTitle().toStdString();
  EXPECT_TRUE(data.StructureTypes().Contains(model::esPlate));
  ASSERT_NE(data.CSVisualization(), nullptr);
  EXPECT_TRUE(data.CSVisualization()->HasCorrectData());
  EXPECT_FALSE(data.DetermineTitleText()[0].empty());
  EXPECT_TRUE(wall->LegendPanel()->isVisible());
  gui_testing::Settle(800);
  auto* wallCanvas = wall->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(wallCanvas, nullptr);
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_along_section.png").string()));
  const QImage plot = shot.copy(QRect(wallCanvas->mapTo(window, QPoint(0, 0)), wallCanvas->size()));
  EXPECT_GT(gui_testing::DistinctColourCount(plot), 2u) << "the plot is not blank";

  // The section's items: the height, not the points.
  QAction* height = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCrossSectionHeight");
  ASSERT_NE(height, nullptr);
  EXPECT_TRUE(height->isVisible() && height->isEnabled());
  const QAction* points = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCrossSectionPoints");
  EXPECT_TRUE(points == nullptr || !points->isVisible());
  height->trigger();
  auto* heightForm = dynamic_cast<views::gui::TFrmCrossSectionHeight*>(wall->DefinitionForm());
  ASSERT_NE(heightForm, nullptr);
  EXPECT_NEAR(heightForm->Height(), -1.3, 1e-9);
  EXPECT_FALSE(heightForm->OkButton()->isVisible());
  heightForm->close();
  EXPECT_NE(gui_testing::MenuBarEntry(*window, "View", "mnuMoveCrossSectionUp"), nullptr);
  // The project's tables of a view along a section.
  bool general = false;
  for (QAction* top : window->menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == "Project")
      for (QAction* entry : top->menu()->actions()) general = general || entry->text() == "General information";
  EXPECT_TRUE(general);

  // The result menus offer what horizontal sections show.
  int offered = 0;
  std::function<void(const reports::TVrkMenuItem&)> walk = [&](const reports::TVrkMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
      const reports::TVrkMenuItem& child = *item.Items(i);
      if (!child.Visible()) continue;
      if (const auto* entry = dynamic_cast<const reports::TReportMenuItem*>(&child);
          entry != nullptr && entry->ReportInformation() != nullptr && child.Count() == 0) {
        ++offered;
        EXPECT_TRUE(entry->ReportInformation()->CrossSectionModeSet().Contains(model::cstHorizontal)) << child.Name();
      }
      walk(child);
    }
  };
  walk(wall->MainMenu());
  EXPECT_GT(offered, 0);

  // "Tools" > "Table": the wall's cut points along the section, for the
  // report the view shows; the main window's "Table" button opens it too.
  QAction* tableEntry = gui_testing::MenuBarEntry(*window, "Tools", "mnuTable");
  ASSERT_NE(tableEntry, nullptr);
  EXPECT_TRUE(tableEntry->isVisible() && tableEntry->isEnabled());
  const int viewsBefore = views->Views().Count();
  tableEntry->trigger();
  gui_testing::Settle(800);
  ASSERT_EQ(views->Views().Count(), viewsBefore + 1);
  auto* cutTable = dynamic_cast<tables::gui::TFrmResultTable*>(views->Views().Views(views->Views().Count() - 1));
  ASSERT_NE(cutTable, nullptr) << "a Table of results";
  auto* cutData = dynamic_cast<tables::TTableDataCSStructures*>(&cutTable->TableData());
  ASSERT_NE(cutData, nullptr) << "a table of structures along a section";
  EXPECT_EQ(cutData->CrossSectionPoints(), data.CrossSectionData().GetCSPoints());
  EXPECT_EQ(cutData->StructureIndices(), data.StructureIndices());
  ASSERT_NE(data.DisplayManager().DisplayType(), nullptr);
  EXPECT_EQ(cutData->TableType().ID(), data.DisplayManager().DisplayType()->ID()) << "the view's report, kept";
  ASSERT_NE(cutTable->TableManager(), nullptr);
  EXPECT_GT(cutTable->TableManager()->GetRowCount(), 0);
  EXPECT_EQ(cutTable->TableManager()->ColumnList().Items(0)->Header(), "Structural element");
  const QAction* smoothing = cutTable->MenuItem("mnuUseResultSmoothing");
  EXPECT_TRUE(smoothing == nullptr || !smoothing->isVisible()) << "nothing to smooth along the cut";
  gui_testing::Settle(300);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_section_table.png").string()));
  window->CloseView(cutTable);
  gui_testing::Settle(300);
  window->MdiArea()->setActiveSubWindow(wall);
  gui_testing::Settle(300);
  ASSERT_TRUE(window->Menus().btnTable->isEnabled());
  window->Menus().btnTable->trigger();
  gui_testing::Settle(800);
  ASSERT_EQ(views->Views().Count(), viewsBefore + 1);
  auto* buttonTable = dynamic_cast<tables::gui::TFrmResultTable*>(views->Views().Views(views->Views().Count() - 1));
  ASSERT_NE(buttonTable, nullptr);
  EXPECT_NE(dynamic_cast<tables::TTableDataCSStructures*>(&buttonTable->TableData()), nullptr);
  window->CloseView(buttonTable);
  gui_testing::Settle(300);
  window->MdiArea()->setActiveSubWindow(wall);
  gui_testing::Settle(300);

  // "Tools" > "Select points for curves": the choice of curve points docks
  // beside the wall's cut; the search finds the points nearest to a point
  // of the wall, and a tick chooses one.
  QAction* selectPoints = gui_testing::MenuBarEntry(*window, "Tools", "mnuSelectPointsForCurves");
  ASSERT_NE(selectPoints, nullptr);
  EXPECT_TRUE(selectPoints->isVisible() && selectPoints->isEnabled());
  selectPoints->trigger();
  gui_testing::Settle(500);
  ASSERT_TRUE(wall->PointPanel()->isVisibleTo(wall));
  auto* choice = qobject_cast<curves::gui::TFormSelectPoints*>(wall->PointPanelContent());
  ASSERT_NE(choice, nullptr);
  curves::gui::TFrameCurveSelectPoints& search = *choice->SelectPointsFrame();
  EXPECT_TRUE(search.CoordinateZ()->isVisibleTo(&search)) << "z in 3D";
  search.SetSelectedPoint({5, 5, -1.5});
  QTest::mouseClick(search.SearchPointsButton(), Qt::LeftButton);
  QTreeWidget& found = *search.Found();
  ASSERT_GT(found.topLevelItemCount(), 0);
  EXPECT_LE(found.topLevelItemCount(), 50);
  EXPECT_EQ(found.topLevelItem(0)->text(3).toStdString(), "-1.50") << "the nearest first";
  found.topLevelItem(0)->setCheckState(0, Qt::Checked);
  QTreeWidget& chosen = *choice->CurvePointsFrame()->Points();
  ASSERT_EQ(chosen.topLevelItemCount(), 1);
  EXPECT_EQ(chosen.topLevelItem(0)->text(4).toStdString(), "Post-calc");
  gui_testing::Settle(300);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_section_select_points.png").string()));
  found.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(chosen.topLevelItemCount(), 0);
  wall->SetDefaultManipulator();
  EXPECT_FALSE(wall->PointPanel()->isVisibleTo(wall));

  // The keys move the section; a move above the wall is taken back.
  const double diagonal = data.CrossSectionData().DataModel().MeshDiag();
  wall->Plot().setFocus();
  QTest::keyClick(&wall->Plot(), Qt::Key_Plus, Qt::ControlModifier);
  gui_testing::Settle(300);
  EXPECT_NEAR(data.CrossSectionData().HeightValue(), -1.3 + 0.01 * diagonal, 1e-9);
  QTest::keyClick(&wall->Plot(), Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
  gui_testing::Settle(300);
  EXPECT_NEAR(data.CrossSectionData().HeightValue(), -1.3 + 0.009 * diagonal, 1e-9);
  QTest::keyClick(&wall->Plot(), Qt::Key_Plus);
  gui_testing::Settle(200);
  EXPECT_NEAR(data.CrossSectionData().HeightValue(), -1.3 + 0.009 * diagonal, 1e-9);
  for (int i = 0; i < 12; ++i) QTest::keyClick(&wall->Plot(), Qt::Key_Plus, Qt::ControlModifier);
  gui_testing::Settle(300);
  EXPECT_LE(data.CrossSectionData().HeightValue(), 1e-9) << "never above the wall's top at z = 0";
  EXPECT_GT(data.CrossSectionData().HeightValue(), -0.01 * diagonal - 1e-9);
  EXPECT_TRUE(data.CSVisualization()->HasCorrectData());
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_section_moved.png").string()));

  // The distribution of the displacements along the cut, from the plot
  // type's button.
  gui::TPlotTypeToolBar& plotTypes = *window->PlotTypeToolBar();
  ASSERT_TRUE(plotTypes.ButtonShown(plot::ptDistribution));
  QTest::mouseClick(plotTypes.Button(plot::ptDistribution), Qt::LeftButton);
  gui_testing::Settle(800);
  EXPECT_EQ(data.DisplayManager().PlotType(), plot::ptDistribution);
  ASSERT_NE(data.CSVisualization()->DistributionTris(), nullptr);
  EXPECT_GT(data.CSVisualization()->DistributionTris()->Count(), 0);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_distribution.png").string()));

  // The plot factory's plane section of a structures view of the wall,
  // typed into "Run commands...", opens the wall along that plane.
  model::TStructure* first = opened->Data().StructureList().Items(0);
  model::TStructure* second = opened->Data().StructureList().Items(1);
  model::TStructure* both[] = {first, second};
  ProjectViewsOf(*opened)->SelectOnly(both);
  ASSERT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  gui_testing::Settle(800);
  auto* structures = dynamic_cast<views::gui::TFrmVisualizationStructures*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(structures, nullptr);
  std::string plotName;
  const objectmodel::TVrkObservableObjectList* plots = opened->PlotsList();
  ASSERT_NE(plots, nullptr);
  for (int i = 0; i < plots->Count(); ++i) {
    const auto* plot = static_cast<const views::TObservablePlot*>(plots->GetItem(i));
    if (plot->ViewData() == structures->VisualizationData()) plotName = plot->GetName();
  }
  ASSERT_FALSE(plotName.empty());
  QAction* runCommands = nullptr;
  for (QAction* menu : window->menuBar()->actions())
    if (menu->text().remove('&') == "Expert" && menu->isVisible() && menu->menu() != nullptr)
      for (QAction* entry : menu->menu()->actions())
        if (entry->text() == "Run commands...") runCommands = entry;
  ASSERT_NE(runCommands, nullptr);
  runCommands->trigger();
  commands::gui::TfrmRunCommands* commandsForm = window->RunCommandsForm();
  ASSERT_NE(commandsForm, nullptr);
  auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(commandsForm->Editor());
  ASSERT_NE(editor, nullptr);
  const auto wallsOpen = [&window] {
    return window->MdiArea()->findChildren<views::gui::TFormVisualizationCSStructures*>().size();
  };
  const auto wallsBefore = wallsOpen();
  editor->Edit()->selectAll();
  QTest::keyClick(editor->Edit(), Qt::Key_Delete);
  QTest::keyClicks(editor->Edit(), QString::fromStdString("createplanecrosssectionplot PlotFactory_1 " + plotName +
                                                          " (0, 0, -2) (10, 0, -2) (0, 10, -2)"));
  QTest::mouseClick(commandsForm->RunButton(), Qt::LeftButton);
  gui_testing::Settle(1200);
  EXPECT_EQ(commandsForm->Feedback()->text().toStdString(), "OK");
  ASSERT_EQ(wallsOpen(), wallsBefore + 1);
  commandsForm->close();
  views::gui::TFormVisualizationCSStructures* planeWall = nullptr;
  for (auto* open : window->MdiArea()->findChildren<views::gui::TFormVisualizationCSStructures*>())
    if (open != wall) planeWall = open;
  ASSERT_NE(planeWall, nullptr);
  window->MdiArea()->setActiveSubWindow(planeWall);
  gui_testing::Settle(500);
  EXPECT_EQ(WallView(*window), planeWall);
  EXPECT_EQ(planeWall->CSStructureData().CrossSectionData().GetCSPoints().ToString(), "cstFree 0 0 -2 10 0 -2 0 10 -2");
  EXPECT_TRUE(planeWall->CSStructureData().CSVisualization()->HasCorrectData());
  // A free plane offers its points, not a height, even where it lies
  // horizontal.
  QAction* planePoints = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCrossSectionPoints");
  ASSERT_NE(planePoints, nullptr);
  EXPECT_TRUE(planePoints->isVisible());
  planePoints->trigger();
  auto* three = dynamic_cast<views::gui::TFrmCrossSectionThreePoints*>(planeWall->DefinitionForm());
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->Point(2).Y, 10);
  three->close();
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_along_free_plane.png").string()));
}

TEST(CSStructureViewWindow, AWallAlongAHorizontalSectionAsANewUser) {
  test_support::RunInPrivateXServer("CSStructureViewWindow.DISABLED_AWallAlongAHorizontalSectionInChild",
                                    "1280x1024x24");
}

// The wall along a horizontal section at z = -1.25: Geometry > "Cross
// section curves" asks for the steps and opens the curves of the wall's
// total displacement along the section, one per saved step, named after
// the view. At the wall's ends (x = 3 and 7) the section crosses the
// plates' edges between their nodes at z = -1.5 and 0, where the cut takes
// the value 5/6 of the way to the lower node; in phase 1 the nodes move
// as the reference project's closed form (half of it at step 1), nothing
// at step 0. The project is back at its step afterwards, and the curves
// change quantity after the view along the section went. A second
// section at z = -1.5 runs through the wall's nodes.
TEST(CSStructureViewWindow, DISABLED_CurvesOfTheWallAlongTheSectionOverTheStepsInChild) {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm* window = sample.Window.get();
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  AddWall(opened->Data());
  TProjectViews* views = ProjectViewsOf(*opened);
  ASSERT_NE(views, nullptr);
  std::vector<model::TStructure*> plates = {opened->Data().StructureList().Items(0),
                                            opened->Data().StructureList().Items(1)};
  views::gui::TFormVisualizationCSStructures* wall = OpenWallAlongSection(*window, *views, plates, "-1.25");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(wall->CSStructureData().DisplayManager().DisplayType(), nullptr);
  ASSERT_EQ(wall->CSStructureData().DisplayManager().DisplayType()->GetMainContourType(), model::ctUtot);

  QAction* entry = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCSCurve");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << "the curves of the cut plates";
  EXPECT_EQ(entry->text().toStdString(), "Cross section curves");
  const int stepBefore = opened->GetStep();
  gui_testing::ChooseEveryStepWhenAsked();
  entry->trigger();
  gui_testing::Settle(1000);
  auto* curvesView = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(curvesView, nullptr) << "a cross-section curves view";
  EXPECT_EQ(opened->GetStep(), stepBefore) << "the project is back at its step";
  EXPECT_NE(curvesView->Graph().SettingsStrings.ChartTitle.find("Cross section structures B-B*"), std::string::npos)
      << curvesView->Graph().SettingsStrings.ChartTitle;
  std::vector<std::string> offered;
  for (QMenu* menu : curvesView->ResultMenus())
    if (menu->menuAction()->isVisible()) offered.push_back(menu->title().remove('&').toStdString());
  EXPECT_EQ(offered, (std::vector<std::string>{"Deformations", "Forces"})) << "no interfaces shown";
  const std::vector<std::int32_t> steps = curvesView->CurvesData().VisualizationCSCurves()->Steps();
  ASSERT_EQ(steps, (std::vector<std::int32_t>{0, 1, 2, 3, 4})) << "the saved steps";

  // The closed form of phase 1 at a node (step 2; step 1 half of it), and
  // at the wall's end on the section.
  const auto nodeDisplacement = [](double x, double y, double z, std::int32_t step) {
    const double g = std::pow((z + 5) / 5, 2), f = step == 1 ? 0.5 : 1;
    return f * geometry::TVrkPointRec{0.002 * std::sin(std::numbers::pi * x / 10) * g * (1 + 0.05 * y),
                                      0.001 * std::sin(std::numbers::pi * y / 10) * g * (1 + 0.1 * x),
                                      -0.01 * g * (1 + 0.02 * x + 0.01 * y)};
  };
  const auto displacement = [&](double x, std::int32_t step) {
    return (5.0 / 6) * nodeDisplacement(x, 5, -1.5, step) + (1.0 / 6) * nodeDisplacement(x, 5, 0, step);
  };
  const auto samplesAt = [&](std::size_t index, double x) {
    const curves::TCrossSectionCurvesData& data = curvesView->Graph().CsCurveGraphState()->CrossSectionCurvesData();
    std::vector<double> values;
    for (const auto& group : data.CrossSectionGeometries.at(index))
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment)
          if (geometry::TVrkPointRec::Distance(sample.Position, {x, 5, -1.25}) < 1e-9) values.push_back(sample.Value);
    return values;
  };
  for (std::size_t index = 0; index < 3; ++index)
    for (const double x : {3.0, 7.0}) {
      SCOPED_TRACE("step " + std::to_string(steps[index]) + " x " + std::to_string(x));
      const std::vector<double> values = samplesAt(index, x);
      ASSERT_FALSE(values.empty()) << "a point of the curve at the wall's end";
      const geometry::TVrkPointRec u = displacement(x, steps[index]);
      const double expected = steps[index] == 0 ? 0.0 : std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z);
      for (double value : values) EXPECT_NEAR(value, expected, 1e-9 * std::max(1.0, expected));
    }
  gui_testing::Settle(300);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_section_curves.png").string()));

  // The view along the section goes; the curves show uz all the same.
  window->CloseView(wall);
  gui_testing::Settle(500);
  curvesView->SwitchContourType(model::ctUz);
  gui_testing::Settle(500);
  for (const double x : {3.0, 7.0}) {
    const std::vector<double> values = samplesAt(2, x);
    ASSERT_FALSE(values.empty());
    for (double value : values) EXPECT_NEAR(value, displacement(x, 2).Z, 1e-12);
  }
  EXPECT_EQ(opened->GetStep(), stepBefore);
  window->CloseView(curvesView);
  gui_testing::Settle(300);

  // A section at z = -1.5 runs through the wall's nodes (3, 5), (5, 5) and
  // (7, 5) and along the plates' inner edges between them: each plate's
  // cut is one piece from node to node, once, with the nodes' own values
  // (phase 1's closed form; the same from both plates at their common node).
  views::gui::TFormVisualizationCSStructures* nodesWall = OpenWallAlongSection(*window, *views, plates, "-1.5");
  ASSERT_NE(nodesWall, nullptr);
  EXPECT_TRUE(nodesWall->CSStructureData().CSVisualization()->HasCorrectData());
  // What its diagrams are drawn on: two pieces of two points.
  const results::TCrossSectionStructureList& nodesCuts =
      nodesWall->CSStructureData().CrossSectionData().CrossSectionStructureList();
  ASSERT_EQ(nodesCuts.Count(), 2);
  for (const auto& cut : nodesCuts) EXPECT_EQ(cut->NrPoints(), 2);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_through_nodes.png").string()));
  QAction* nodesEntry = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCSCurve");
  ASSERT_NE(nodesEntry, nullptr);
  ASSERT_TRUE(nodesEntry->isVisible() && nodesEntry->isEnabled());
  gui_testing::ChooseEveryStepWhenAsked();
  nodesEntry->trigger();
  gui_testing::Settle(1000);
  auto* nodesCurves = dynamic_cast<curves::gui::TFormCSCurves*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(nodesCurves, nullptr);
  const curves::TCrossSectionCurvesData& nodesData = nodesCurves->Graph().CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_EQ(nodesData.CrossSectionGeometries.size(), steps.size());
  for (std::size_t index = 0; index < steps.size(); ++index) {
    SCOPED_TRACE("step " + std::to_string(steps[index]));
    std::vector<std::pair<double, double>> pieces;  // x of the ends, the lower first
    std::vector<double> middle;                     // the values at the node both plates share
    for (const auto& group : nodesData.CrossSectionGeometries[index])
      for (const auto& segment : group.Segments) {
        ASSERT_EQ(segment.size(), 2u);
        for (const auto& sample : segment) {
          const double x = sample.Position.X;
          EXPECT_TRUE(std::fabs(x - 3) < 1e-9 || std::fabs(x - 5) < 1e-9 || std::fabs(x - 7) < 1e-9) << x;
          EXPECT_NEAR(sample.Position.Z, -1.5, 1e-12);
          if (std::fabs(x - 5) < 1e-9) middle.push_back(sample.Value);
          if (index >= 3) continue;  // phase 2 has no closed form
          const geometry::TVrkPointRec u =
              steps[index] == 0 ? geometry::TVrkPointRec{} : nodeDisplacement(x, 5, -1.5, steps[index]);
          const double expected = std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z);
          EXPECT_NEAR(sample.Value, expected, 1e-9 * std::max(1.0, expected)) << x;
        }
        pieces.push_back(std::minmax(segment[0].Position.X, segment[1].Position.X));
      }
    std::sort(pieces.begin(), pieces.end());
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0], middle[1]);
    EXPECT_EQ(pieces.size(), 2u) << "one piece per plate, none twice, none of no length";
    if (pieces.size() == 2) {
      EXPECT_NEAR(pieces[0].first, 3, 1e-9);
      EXPECT_NEAR(pieces[0].second, 5, 1e-9);
      EXPECT_NEAR(pieces[1].first, 5, 1e-9);
      EXPECT_NEAR(pieces[1].second, 7, 1e-9);
    }
  }
  gui_testing::Settle(300);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("wall_through_nodes_curves.png").string()));
}

TEST(CSStructureViewWindow, CurvesOfTheWallAlongTheSectionOverTheSteps) {
  test_support::RunInPrivateXServer("CSStructureViewWindow.DISABLED_CurvesOfTheWallAlongTheSectionOverTheStepsInChild",
                                    "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
