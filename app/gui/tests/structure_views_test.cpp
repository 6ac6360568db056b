// Structure views of the opened reference project wall2d (an anchored
// sheet-pile wall with a geogrid and interfaces, its forces known in closed
// form), reached as a user reaches them: a double click on the wall in the
// structure-selection mode of the model view opens the structures view of
// what was picked, the text command "ADDSTRUCTURESVIEW" opens one of the
// selected structures, and the plot factory of a script selects and shows
// structures, a selection of anchors opens their table instead; its
// "Project" menu opens the project's tables, and a cross section's those of
// cross sections. Drawn on a
// private X server, the view shows the plate's
// bending moments along its line with the extreme of the expected values
// in its title, no soil and a legend.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/beta_build.h"
#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/step_choice.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "commands/interpreter.h"
#include "curves/charts/graph.h"
#include "curves/data/curves_data.h"
#include "curves/data/curves_data_miner.h"
#include "curves/data/data_for_curves_sources.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/curve_points_frame.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "model/definitions/data_model_texts.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/plot_rec_symbols.h"
#include "plot/renderer.h"
#include "reports/report_registration.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "tables/gui/model_table_form.h"
#include "tables/gui/project_tables.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/tree_data_form.h"
#include "tables/results/structure_tables.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_structures.h"
#include "views/gui/materials/material_sets_forms.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/ruler_mode.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::app {
namespace {

using opened_project_testing::TFootingCopy;

class StructureViewsTest : public ::testing::Test {
 protected:
  StructureViewsTest() {
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    gui_testing::PrepareTestProgram();
    static TProjectViewFactory viewFactory;
    SetProjectViewFactory(&viewFactory);
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(1200, 800);
    Window->ScriptingServerActive = [] { return true; };
    Window->show();
    std::string path = Wall.ProjectFile();
    int step = -1;
    int callType = 6;
    EXPECT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
    EXPECT_TRUE(Window->CheckProjectBeforeOpen(path, step, callType));
    EXPECT_TRUE(Window->OpenSelectedProject(path, step, callType));
    if (Window->ProjectCount() != 1) return;
    Project = Window->Project(0);
    Views = ProjectViewsOf(*Project);
    if (Views == nullptr || Views->Views().Count() != 1) return;
    Model = dynamic_cast<views::gui::TFrmVisualizationModel*>(Views->Views().Views(0));
  }
  ~StructureViewsTest() override { Window.reset(); }

  // The structures view the list holds after the model view; null when
  // there is none.
  views::gui::TFrmVisualizationStructures* StructuresView() {
    if (Views->Views().Count() < 2) return nullptr;
    return dynamic_cast<views::gui::TFrmVisualizationStructures*>(Views->Views().Views(Views->Views().Count() - 1));
  }
  // The plates of the wall, in the model's order.
  std::vector<model::TStructure*> Plates() {
    std::vector<model::TStructure*> plates;
    for (model::TStructure* structure : Project->Data().GetStructureTypeList(model::fsPlate2D))
      plates.push_back(structure);
    return plates;
  }
  // The first visible entry whose caption starts with "caption" in "menu"
  // or its submenus (each opened as a user opens it); null for none.
  static QAction* MenuEntry(QMenu& menu, const QString& caption) {
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
      if (!action->isVisible() || action->isSeparator()) continue;
      if (action->menu() != nullptr) {
        if (QAction* found = MenuEntry(*action->menu(), caption)) return found;
      } else if (QString(action->text()).remove('&').startsWith(caption)) {
        return action;
      }
    }
    return nullptr;
  }
  // The active view's menu of the menu bar with this object name; null:
  // none shown.
  QMenu* BarMenu(const char* name) {
    for (QAction* entry : Window->menuBar()->actions())
      if (entry->isVisible() && entry->menu() != nullptr && entry->objectName() == name) return entry->menu();
    return nullptr;
  }
  // The plates' bending moments chosen from the "Forces" menu of the menu
  // bar while the view is active.
  void ShowBendingMoments(views::gui::TFrmVisualizationStructures& view) {
    Window->MdiArea()->setActiveSubWindow(&view);
    QTest::qWait(30);
    QMenu* forces = BarMenu("mnuMainForces");
    ASSERT_NE(forces, nullptr) << "the structures view's Forces menu is in the menu bar";
    QAction* moments = MenuEntry(*forces, "Bending moment");
    ASSERT_NE(moments, nullptr) << "Forces offers the bending moments";
    moments->trigger();
    const reports::TReportInformation* shown = view.StructureData().DisplayManager().DisplayType();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetMainContourType(), model::ct2DM);
  }

  TFootingCopy Wall{"wall2d", "wall2d.v2dx"};
  std::unique_ptr<TQovOutMainForm> Window;
  TOutputProjectManager* Project = nullptr;
  TProjectViews* Views = nullptr;
  views::gui::TFrmVisualizationModel* Model = nullptr;

 private:
  files::testing::TTempFolder FFolder;
};

TEST_F(StructureViewsTest, TheTextCommandAndThePlotFactoryOpenAViewOfTheSelectedStructures) {
  ASSERT_NE(Model, nullptr);
  // Nothing selected: no view.
  EXPECT_EQ(Window->HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  EXPECT_EQ(Views->Views().Count(), 1);
  // The wall's plates selected: a view of exactly them.
  const std::vector<model::TStructure*> plates = Plates();
  ASSERT_EQ(plates.size(), 10u);
  Views->SelectOnly(plates);
  EXPECT_TRUE(Project->PlotFactoryProject().SelectionHasElementTypes());
  EXPECT_EQ(Window->HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  std::vector<std::int32_t> expected;
  for (const model::TStructure* plate : plates) expected.push_back(plate->GlobalID());
  EXPECT_EQ(view->StructureData().StructureIndices(), expected);
  EXPECT_TRUE(view->StructureTypes().Contains(model::esPlate));
  EXPECT_TRUE(Project->PlotFactoryProject().IsStructuresViewData(view->StructureData()));
  // The selection that made the view is cleared.
  EXPECT_EQ(Views->SelectionManager()->GetElementCount(), 0);
  // After a calculation the view shows total displacements, not the
  // connectivity plot; its stress points are hidden.
  EXPECT_EQ(view->StructureData().DisplayManager().DisplayType()->ID(), 41);
  // The view's "Ignore discontinuities" in the main window's menu bar while
  // the view is active.
  Window->MdiArea()->setActiveSubWindow(view);
  QTest::qWait(30);
  QAction* ignore = nullptr;
  for (QAction* entry : Window->menuBar()->actions())
    if (entry->isVisible() && entry->menu() != nullptr)
      for (QAction* item : entry->menu()->actions())
        if (item->objectName() == "mnuIgnoreDiscontinuities") ignore = item;
  ASSERT_NE(ignore, nullptr) << "the structures view's View menu is in the menu bar";
  // Its developer menu beside it, shown in a beta build, with the entries
  // of every plot view.
  QMenu* develop = nullptr;
  for (QAction* entry : Window->menuBar()->actions())
    if (entry->menu() != nullptr && entry->menu()->objectName() == "mnuTest") develop = entry->menu();
  ASSERT_NE(develop, nullptr) << "the structures view's developer menu is in the menu bar";
  EXPECT_EQ(develop->menuAction()->isVisible(), IsBetaBuild());
  EXPECT_EQ(develop->actions().size(), 26);
  for (QAction* item : develop->actions())
    if (item->objectName() == "mnuContourOptions") item->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().count("\r\n"), 654) << "one row per quantity";
  EXPECT_FALSE(ignore->isChecked());
  ignore->trigger();
  EXPECT_TRUE(view->StructureData().DisplayManager().IgnoreDiscontinuities());
  // The plot factory's road: select one plate, add its view.
  Project->PlotFactoryProject().SelectOnly(std::span<model::TStructure* const>(plates.data(), 1));
  EXPECT_TRUE(Project->PlotFactoryProject().AddStructuresView());
  ASSERT_EQ(Views->Views().Count(), 3);
  EXPECT_EQ(StructuresView()->StructureData().StructureIndices(), std::vector<std::int32_t>{plates[0]->GlobalID()});
}

TEST_F(StructureViewsTest, TheWindowMenuTellsTwoStructuresViewsApart) {
  ASSERT_NE(Model, nullptr);
  // A view of the wall's plates and one of the geogrid.
  std::vector<model::TStructure*> geogrids;
  for (model::TStructure* structure : Project->Data().GetStructureTypeList(model::fsGeoGrid2D))
    geogrids.push_back(structure);
  ASSERT_FALSE(geogrids.empty());
  for (const std::vector<model::TStructure*>& shown : {Plates(), geogrids}) {
    Views->SelectOnly(shown);
    EXPECT_EQ(Window->HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  }
  ASSERT_EQ(Views->Views().Count(), 3);
  // The Window menu lists each view by its caption, each once, and names
  // the kinds the structures views show.
  QMenu& menu = *Window->Menus().WindowMenu;
  emit menu.aboutToShow();
  std::vector<QString> listed;
  for (QAction* entry : menu.actions())
    if (entry->isCheckable()) listed.push_back(entry->text().section(' ', 1));
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(std::set<QString>(listed.begin(), listed.end()).size(), 3u)
      << listed[0].toStdString() << " | " << listed[1].toStdString() << " | " << listed[2].toStdString();
  const QString plates = QString::fromStdString(model::ModelComponentCaptions()[model::esPlate]);
  const QString geogrid = QString::fromStdString(model::ModelComponentCaptions()[model::esGeoGrid]);
  EXPECT_TRUE(listed[1].endsWith("Structures: " + plates)) << listed[1].toStdString();
  EXPECT_TRUE(listed[2].endsWith("Structures: " + geogrid)) << listed[2].toStdString();
}

TEST_F(StructureViewsTest, LocalAxesAreOfferedWithTheResultsTheyAreDrawnWith) {
  ASSERT_NE(Model, nullptr);
  Views->SelectOnly(Plates());
  EXPECT_EQ(Window->HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  Window->MdiArea()->setActiveSubWindow(view);
  QTest::qWait(30);
  const auto localAxes = [this]() -> QAction* {
    QMenu* geometry = BarMenu("mnuMainGeometry");
    if (geometry == nullptr) return nullptr;
    emit geometry->aboutToShow();
    for (QAction* entry : geometry->actions())
      if (entry->objectName() == "mnuStructureAxes") return entry;
    return nullptr;
  };
  // The view opens on the total displacements: the plot draws no axes
  // with them, so the entry cannot act.
  ASSERT_EQ(view->StructureData().DisplayManager().MainContourType(), model::ctUtot);
  QAction* entry = localAxes();
  ASSERT_NE(entry, nullptr) << "Geometry > Local axes";
  EXPECT_TRUE(entry->isVisible());
  EXPECT_FALSE(entry->isEnabled()) << "with the displacements";
  // With the bending moments it acts.
  ShowBendingMoments(*view);
  entry = localAxes();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled()) << "with the bending moments";
}

// The menu bar's shown menu with this object name; null: none.
QMenu* ShownBarMenu(TQovOutMainForm& window, const char* name) {
  for (QAction* entry : window.menuBar()->actions())
    if (entry->isVisible() && entry->menu() != nullptr && entry->objectName() == name) return entry->menu();
  return nullptr;
}

TEST_F(StructureViewsTest, TheProjectMenuOfAStructureViewOpensTheProjectsTables) {
  ASSERT_NE(Model, nullptr);
  Views->SelectOnly(Plates());
  EXPECT_EQ(Window->HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  Window->MdiArea()->setActiveSubWindow(view);
  QTest::qWait(30);
  QMenu* project = ShownBarMenu(*Window, "mnuMainModel");
  ASSERT_NE(project, nullptr) << "the structure view's Project menu is in the menu bar";
  EXPECT_EQ(project, view->ProjectMenu());
  EXPECT_EQ(project->title().remove('&'), "Project");
  emit project->aboutToShow();
  QStringList captions;
  std::map<QString, QAction*> items;
  for (QAction* item : project->actions())
    if (item->isVisible() && !item->isSeparator()) {
      captions << item->text();
      items[item->text()] = item;
    }
  EXPECT_EQ(captions,
            (QStringList{"Input nodes", "Material information (all load cases)",
                         "Material information (current load case)", "General information", "Calculation information",
                         "Calculation info per step", "Step info", "Structures per phase"}));
  // The general information opens in a tree window, the structures per
  // phase in a model table: the wall's structures in the reference's
  // three phases.
  items.at("General information")->trigger();
  const QList<tables::gui::TTreeDataForm*> trees = view->findChildren<tables::gui::TTreeDataForm*>();
  ASSERT_EQ(trees.size(), 1);
  EXPECT_TRUE(trees[0]->isVisible());
  items.at("Structures per phase")->trigger();
  const QList<tables::gui::TFrmModelTable*> tables = view->findChildren<tables::gui::TFrmModelTable*>();
  ASSERT_EQ(tables.size(), 1);
  EXPECT_TRUE(tables[0]->isVisible());
  EXPECT_TRUE(tables[0]->Table().HasData());
  // The material information opens the material sets window of the view.
  items.at("Material information (all load cases)")->trigger();
  const QList<views::gui::materials::TfrmOutputMaterials*> materials =
      view->findChildren<views::gui::materials::TfrmOutputMaterials*>();
  ASSERT_EQ(materials.size(), 1);
  EXPECT_TRUE(materials[0]->isVisible());
  // Back in the model view, its own Project menu is the bar's.
  Window->MdiArea()->setActiveSubWindow(Model);
  QTest::qWait(30);
  EXPECT_NE(ShownBarMenu(*Window, "mnuMainModel"), view->ProjectMenu());
}

// A cross section through the wall, opened with the plot factory's command
// as scripts and "Run commands..." send it: its "Project" menu offers the
// tables of cross sections, the interfaces' virtual thickness first, and
// none of the whole model's.
TEST_F(StructureViewsTest, TheProjectMenuOfACrossSectionOffersTheInterfacesItCanCut) {
  ASSERT_NE(Model, nullptr);
  commands::TVrkInterpreter& interpreter = Project->Interpreter();
  ASSERT_TRUE(interpreter.Interpret("createlinecrosssectionplot PlotFactory_1 Plot_1 (0, 8) (20, 8)"))
      << interpreter.LastExtraInfo();
  QTest::qWait(30);
  ASSERT_EQ(Views->Views().Count(), 2);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(Views->Views().Views(1));
  ASSERT_NE(section, nullptr);
  Window->MdiArea()->setActiveSubWindow(section);
  QTest::qWait(30);
  QMenu* project = ShownBarMenu(*Window, "mnuMainModel");
  ASSERT_NE(project, nullptr) << "the section's Project menu is in the menu bar";
  EXPECT_EQ(project->title().remove('&'), "Project");
  emit project->aboutToShow();
  QStringList captions;
  std::map<QString, QAction*> items;
  for (QAction* item : project->actions())
    if (item->isVisible() && !item->isSeparator()) {
      captions << item->text();
      items[item->text()] = item;
      EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
  EXPECT_EQ(captions,
            (QStringList{"Virtual interface thickness", "Material information (all load cases)",
                         "Material information (current load case)", "General information", "Calculation information",
                         "Calculation info per step", "Step info", "Structures per phase"}));
  // The virtual thickness of all 20 interfaces in a table view.
  items.at("Virtual interface thickness")->trigger();
  QTest::qWait(100);
  ASSERT_EQ(Views->Views().Count(), 3);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(Views->Views().Views(2));
  ASSERT_NE(table, nullptr);
  auto* data = dynamic_cast<tables::TTableDataStructures*>(&table->TableData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->TableType().ID(), tables::gui::kReportVirtualInterfaceThickness);
  std::vector<std::int32_t> interfaces;
  for (const model::TStructure* structure : Project->Data().GetStructureTypeList(model::fsInterface))
    interfaces.push_back(structure->GlobalID());
  EXPECT_EQ(interfaces.size(), 20u);
  EXPECT_EQ(data->StructureIndices(), interfaces);
  // The general information in a tree window of the section.
  items.at("General information")->trigger();
  EXPECT_EQ(section->findChildren<tables::gui::TTreeDataForm*>().size(), 1);
  // The model view keeps the whole model's tables.
  Window->MdiArea()->setActiveSubWindow(Model);
  QTest::qWait(30);
  QMenu* modelMenu = ShownBarMenu(*Window, "mnuMainModel");
  ASSERT_NE(modelMenu, nullptr);
  EXPECT_NE(modelMenu, project);
  emit modelMenu->aboutToShow();
  bool volume = false;
  for (QAction* item : modelMenu->actions())
    volume = volume || (item->isVisible() && item->text() == "Volume information");
  EXPECT_TRUE(volume);
}

// The result table view the list holds last; null when the last view is
// none.
tables::gui::TFrmResultTable* LastTable(TProjectViews& views) {
  return dynamic_cast<tables::gui::TFrmResultTable*>(views.Views().Views(views.Views().Count() - 1));
}

TEST_F(StructureViewsTest, TheTableCommandsOfAStructureViewOpenTablesOfItsStructures) {
  ASSERT_NE(Model, nullptr);
  Views->SelectOnly(Plates());
  EXPECT_EQ(Window->HandleCommand("ACTIVEPROJECT.ADDSTRUCTURESVIEW"), "");
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  const std::vector<std::int32_t> shown = view->StructureData().StructureIndices();
  ASSERT_EQ(shown.size(), 10u);
  // Curve points picked while the view is active are structure points.
  Window->MdiArea()->setActiveSubWindow(Model);
  QTest::qWait(30);
  Views->SelectionManager()->SetNodeSelectionMode(visualization::TNodeSelectionMode::nsmPostCalc);
  Window->MdiArea()->setActiveSubWindow(view);
  QTest::qWait(30);
  EXPECT_EQ(Views->SelectionManager()->NodeSelectionMode(), visualization::TNodeSelectionMode::nsmPostCalcStructures);
  // "Ignore discontinuities" ticked in the View menu: the table follows.
  QMenu* viewMenu = BarMenu("mnuMainView");
  ASSERT_NE(viewMenu, nullptr);
  QAction* ignore = MenuEntry(*viewMenu, "Ignore discontinuities");
  ASSERT_NE(ignore, nullptr);
  ignore->trigger();
  ASSERT_TRUE(view->StructureData().DisplayManager().IgnoreDiscontinuities());
  // "Tools" > "Table": the table of the shown report for the shown plates.
  QMenu* tools = BarMenu("mnuMainTools");
  ASSERT_NE(tools, nullptr) << "the structures view's Tools menu is in the menu bar";
  QAction* table = MenuEntry(*tools, "Table");
  ASSERT_TRUE(table != nullptr && table->isEnabled());
  const int before = Views->Views().Count();
  table->trigger();
  QTest::qWait(100);
  ASSERT_EQ(Views->Views().Count(), before + 1);
  tables::gui::TFrmResultTable* opened = LastTable(*Views);
  ASSERT_NE(opened, nullptr) << "a Table of results";
  auto* data = dynamic_cast<tables::TTableDataStructures*>(&opened->TableData());
  ASSERT_NE(data, nullptr) << "a structure table";
  EXPECT_EQ(data->StructureIndices(), shown);
  EXPECT_TRUE(data->IgnoreDiscontinuities());
  EXPECT_EQ(data->TableType().OutputType(), reports::otTable);
  // The view shows total displacements: their table.
  EXPECT_NE(opened->windowTitle().indexOf("Table of total displacements"), -1) << opened->windowTitle().toStdString();
  ASSERT_NE(opened->TableManager(), nullptr);
  EXPECT_GT(opened->TableManager()->GetRowCount(), 0);
  // The main window's "Table" button does the same for the structures view.
  Window->MdiArea()->setActiveSubWindow(view);
  QTest::qWait(30);
  ASSERT_TRUE(Window->Menus().btnTable->isEnabled());
  Window->Menus().btnTable->trigger();
  QTest::qWait(100);
  ASSERT_EQ(Views->Views().Count(), before + 2);
  ASSERT_NE(LastTable(*Views), nullptr);
  // A table of the Forces menu: that report's table, without the view's
  // options.
  Window->MdiArea()->setActiveSubWindow(view);
  QTest::qWait(30);
  QMenu* forces = BarMenu("mnuMainForces");
  ASSERT_NE(forces, nullptr);
  QAction* envelopes = MenuEntry(*forces, "Table of plate force envelopes");
  ASSERT_NE(envelopes, nullptr);
  envelopes->trigger();
  QTest::qWait(100);
  ASSERT_EQ(Views->Views().Count(), before + 3);
  opened = LastTable(*Views);
  ASSERT_NE(opened, nullptr);
  data = dynamic_cast<tables::TTableDataStructures*>(&opened->TableData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(QString::fromStdString(data->TableType().MenuText()).remove('&').toStdString(),
            "Table of plate force envelopes");
  EXPECT_FALSE(data->IgnoreDiscontinuities());
  EXPECT_EQ(data->StructureIndices(), shown);
  // The structures view still shows what it showed.
  EXPECT_EQ(view->StructureData().DisplayManager().DisplayType()->ID(), 41);
}

TEST_F(StructureViewsTest, SelectedAnchorsOpenTheirTableOtherSelectionsAStructuresView) {
  ASSERT_NE(Model, nullptr);
  const model::TStructureList& anchors = Project->Data().GetStructureTypeList(model::fsFixedAnchor);
  ASSERT_EQ(anchors.Count(), 1);
  model::TStructure* anchor = anchors.Items(0);
  // The selection's "View" (or a double click in the selection mode) with
  // the anchor alone: the table of fixed-end anchors, of that anchor.
  Views->SelectOnly(std::span<model::TStructure* const>(&anchor, 1));
  ASSERT_TRUE(Model->OnSelection);
  Model->OnSelection();
  QTest::qWait(100);
  ASSERT_EQ(Views->Views().Count(), 2);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(Views->Views().Views(1));
  ASSERT_NE(table, nullptr) << "a table view, not a structures view";
  auto* data = dynamic_cast<tables::TTableDataStructures*>(&table->TableData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->TableType().ID(), 550);
  EXPECT_EQ(data->StructureIndices(), std::vector<std::int32_t>{anchor->GlobalID()});
  // The anchor with a plate: a structures view of both.
  std::vector<model::TStructure*> mixed = {anchor, Plates()[0]};
  Views->SelectOnly(mixed);
  Model->OnSelection();
  QTest::qWait(100);
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->StructureData().StructureIndices().size(), 2u);
}

// Answers every pick with the scripted records, and client points as
// (x / 20, 15 - y / 20) in the model.
class TScriptedStructurePicks : public plot::TRenderer {
 public:
  TScriptedStructurePicks() : plot::TRenderer(nullptr, nullptr, nullptr) { SetPlotData(&Drawn); }
  double GetSymbolDrawFactor() const override { return 1; }
  geometry::TVrkPointRec ClientToWorld(int x, int y) override { return {x / 20.0, 15 - y / 20.0, 0}; }
  std::vector<plot::TPlotRec*> Hits;
  plot::TPlotData Drawn;

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result = Hits; }
};

TEST_F(StructureViewsTest, AViewFromTheConnectivityPlotShowsDisplacementsAndItsPopUpNamesShownStructures) {
  ASSERT_NE(Model, nullptr);
  // The model view shows the connectivity plot.
  const reports::TReportInformationList& catalogue = Views->VisualizationProject().ReportCatalogue();
  auto& modelData = dynamic_cast<visualization::TVisualizationData&>(*Model->VisualizationData());
  modelData.DisplayManager().SetDisplayType(catalogue.Items(catalogue.IndexOfID(278)));
  Views->SelectOnly(Plates());
  ASSERT_TRUE(Views->AddStructuresView(nullptr));
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->StructureData().DisplayManager().DisplayType()->ID(), 41);

  // The top node of the wall (691) is used by plate 1 and interface 1; the
  // view shows plates only.
  TScriptedStructurePicks picks;
  view->SetRenderData(&picks, &view->StructureData().PlotData(), &view->StructureData().PlotWorld());
  plot::TPlotRecSymbolNode symbol;
  model::TNode* top = Project->Data().Nodes().GetNodeByID(691);
  ASSERT_NE(top, nullptr);
  symbol.SetNode(top, 691);
  picks.Hits = {&symbol};
  view->OnPopupMenuPopup({10, 10});
  QAction* select = view->StructureMenuItem("mnuUseinCurves");
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(select->isVisible());
  ASSERT_NE(select->menu(), nullptr);
  ASSERT_EQ(select->menu()->actions().size(), 1);
  EXPECT_EQ(select->menu()->actions()[0]->text().toStdString(),
            "Node 691 of " + model::StructureTypeCaptions()[model::fsPlate2D] + " 1");
  // Choosing it records the node with the plate as a curve point.
  select->menu()->actions()[0]->trigger();
  const model::TNodeStressPointList& points = Views->SelectionManager()->GetActiveCurvePoints();
  ASSERT_EQ(points.Count(), 1);
  EXPECT_EQ(points.GetNodeStresspoint(0).Node(), top);
  // Empty space: neither item.
  picks.Hits = {};
  view->OnPopupMenuPopup({10, 10});
  EXPECT_FALSE(select->isVisible());
  EXPECT_FALSE(view->StructureMenuItem("mnuCreateChart")->isVisible());
  // The status bar's coordinates under the mouse.
  EXPECT_EQ(view->StatusBarCoordinatesAt({10, 15}), "(0.500 14.250 0.000)");
  // The mouse moved over the plot: the status bar shows the coordinates,
  // and the node under it.
  ASSERT_NE(view->StatusBar(), nullptr);
  const auto moveTo = [view](QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, view->Plot().mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view->Plot(), &move);
  };
  picks.Hits = {&symbol};
  moveTo({10, 15});
  EXPECT_EQ(view->StatusCoordinates(), "(0.500 14.250 0.000)");
  EXPECT_EQ(view->StatusDescription(), "Node 691");
  picks.Hits = {};
  moveTo({40, 20});
  EXPECT_EQ(view->StatusCoordinates(), "(2.000 14.000 0.000)");
  EXPECT_EQ(view->StatusDescription(), "");
}

// "Use in curves" over a stress point of an interface in its structures
// view: the point joins the curve points as the interface's (its ID counts
// within the interface, from 0, and names another point of the soil), and
// its curve over the saved steps holds each step's normal and shear
// stress of the expected values, no value where the interface is off.
TEST_F(StructureViewsTest, AnInterfaceStressPointUsedInCurvesHoldsItsStressesOverTheSteps) {
  ASSERT_NE(Model, nullptr);
  const nlohmann::json& named = Wall.Expected["structures"]["interfaces"]["named_points"]["right_at_anchor"];
  model::TStructure* interface =
      Project->Data().StructureList().FindElement(model::fsInterface, named["structure"].get<int>());
  ASSERT_NE(interface, nullptr);
  Views->SelectOnly(std::span<model::TStructure* const>(&interface, 1));
  ASSERT_TRUE(Views->AddStructuresView(nullptr));
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  TScriptedStructurePicks picks;
  view->SetRenderData(&picks, &view->StructureData().PlotData(), &view->StructureData().PlotWorld());
  const model::TStressPoint* point = interface->GetStressPoints(named["local_node"].get<int>());
  ASSERT_EQ(point->ID(), named["local_node"].get<int>());
  plot::TPlotRecSymbolStressPoint symbol;
  symbol.SetStressPoint(point, point->ID());
  picks.Hits = {&symbol};
  view->OnPopupMenuPopup({10, 10});
  QAction* use = view->StructureMenuItem("mnuUseinCurves");
  ASSERT_NE(use, nullptr);
  ASSERT_TRUE(use->isVisible());
  ASSERT_NE(use->menu(), nullptr);
  ASSERT_EQ(use->menu()->actions().size(), 1);
  use->menu()->actions()[0]->trigger();
  const model::TNodeStressPointList& points = Views->SelectionManager()->GetActiveCurvePoints();
  ASSERT_EQ(points.Count(), 1);
  const model::TNodeStressPoint& entry = points.GetNodeStresspoint(0);
  EXPECT_EQ(entry.StressPoint(), point);
  EXPECT_EQ(entry.StructureType(), model::fsInterface);
  EXPECT_EQ(entry.StructureID(), interface->ID());
  ASSERT_EQ(entry.NSPMPType(), model::nspmpStructureStressPoint);

  results::TDataModel scratch(nullptr, nullptr);
  curves::TDataForCurvesPostCalc data(Project->ProjectDir(), scratch, nullptr, false);
  curves::TCurvesDataMiner miner(Project->ProjectDir());
  miner.GetData(data, miner.StepList(), {&entry},
                {model::ctInterfaceEffectiveNormalStress, model::ctInterfaceShearStress});
  for (const auto& [step, values] : named["by_step"].items()) {
    SCOPED_TRACE("step " + step);
    const double normal =
        data.CurvesData().GetResultData(entry, std::stoi(step), model::ctInterfaceEffectiveNormalStress, 0);
    const double shear = data.CurvesData().GetResultData(entry, std::stoi(step), model::ctInterfaceShearStress, 0);
    if (!values["enabled"].get<bool>()) {
      EXPECT_TRUE(std::isnan(normal)) << normal;
    } else {
      EXPECT_NEAR(normal, values["normal"].get<double>(), 1e-9);
      EXPECT_NEAR(shear, values["shear"].get<double>(), 1e-9);
    }
  }
}

// "Create chart" over the wall's top node, for the plate: a chart view of
// the node's total displacement over the saved steps (the reference
// project's values), the node with the plate among the curve points.

TEST_F(StructureViewsTest, CrossSectionCurvesOfTheWallFollowItsTopNodeOverTheSteps) {
  ASSERT_NE(Model, nullptr);
  Views->SelectOnly(Plates());
  ASSERT_TRUE(Views->AddStructuresView(nullptr));
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->StructureData().DisplayManager().DisplayType()->GetMainContourType(), model::ctUtot);
  Window->MdiArea()->setActiveSubWindow(view);
  QTest::qWait(50);
  QAction* entry = view->StructureMenuItem("mnuCSCurve");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isVisible()) << "the plates' curves";
  const int stepBefore = Project->GetStep();
  gui_testing::ChooseEveryStepWhenAsked();
  entry->trigger();
  gui_testing::Settle(800);
  auto* curvesView = dynamic_cast<curves::gui::TFormCSCurves*>(Window->MdiArea()->currentSubWindow());
  ASSERT_NE(curvesView, nullptr) << "a cross-section curves view";
  EXPECT_EQ(Project->GetStep(), stepBefore) << "the project is back at its step";
  std::vector<std::string> offered;
  for (QMenu* menu : curvesView->ResultMenus())
    if (menu->menuAction()->isVisible()) offered.push_back(menu->title().remove('&').toStdString());
  EXPECT_EQ(offered, (std::vector<std::string>{"Deformations", "Forces"})) << "no interfaces shown";
  const curves::TCrossSectionCurvesData& data = curvesView->Graph().CsCurveGraphState()->CrossSectionCurvesData();
  const std::vector<std::int32_t>& steps = curvesView->CurvesData().VisualizationCSCurves()->Steps();
  ASSERT_EQ(steps.size(), 4U) << "the saved steps 0 to 3";
  ASSERT_EQ(data.CrossSectionGeometries.size(), steps.size());
  // The wall's top node at each step: its total displacement as the
  // reference project computed it.
  const nlohmann::json& top = Wall.Expected["nodes"]["wall_top"];
  model::TNode* node = Project->Data().Nodes().GetNodeByID(top["id"]);
  ASSERT_NE(node, nullptr);
  int compared = 0;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const std::string step = std::to_string(steps[s]);
    // Before the wall is built (step 0) the view shows none of it, and the
    // step's curve has no value.
    if (!Wall.Expected["structures"]["plates"]["by_step"][step]["enabled"][0].get<bool>()) {
      for (const auto& group : data.CrossSectionGeometries[s]) EXPECT_TRUE(group.Segments.empty()) << "step " << step;
      continue;
    }
    const nlohmann::json& total = top["by_step"][step]["total"];
    bool found = false;
    for (const auto& group : data.CrossSectionGeometries[s])
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment)
          if (std::fabs(sample.Position.X - node->Coord().X) < 1e-9 &&
              std::fabs(sample.Position.Y - node->Coord().Y) < 1e-9) {
            EXPECT_NEAR(sample.Value, std::hypot(double(total[0]), double(total[1])), 1e-9) << "step " << step;
            found = true;
          }
    EXPECT_TRUE(found) << "step " << step;
    ++compared;
  }
  EXPECT_GE(compared, 2);
  // The distance runs along the wall from its end.
  double longest = 0;
  for (const auto& group : data.CrossSectionGeometries.back())
    for (const auto& segment : group.Segments)
      for (const auto& sample : segment) longest = std::max(longest, sample.Distance);
  EXPECT_GT(longest, 0);
}

TEST_F(StructureViewsTest, CreateChartOverTheWallsTopNodeChartsItsDisplacements) {
  ASSERT_NE(Model, nullptr);
  Views->SelectOnly(Plates());
  ASSERT_TRUE(Views->AddStructuresView(nullptr));
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->StructureData().DisplayManager().DisplayType()->ID(), 41);
  TScriptedStructurePicks picks;
  view->SetRenderData(&picks, &view->StructureData().PlotData(), &view->StructureData().PlotWorld());
  const nlohmann::json& top = Wall.Expected["nodes"]["wall_top"];
  const int id = top["id"];
  model::TNode* node = Project->Data().Nodes().GetNodeByID(id);
  ASSERT_NE(node, nullptr);
  plot::TPlotRecSymbolNode symbol;
  symbol.SetNode(node, id);
  picks.Hits = {&symbol};
  view->OnPopupMenuPopup({10, 10});
  QAction* create = view->StructureMenuItem("mnuCreateChart");
  ASSERT_NE(create, nullptr);
  ASSERT_TRUE(create->isVisible()) << "total displacements chart for nodes";
  ASSERT_NE(create->menu(), nullptr);
  ASSERT_EQ(create->menu()->actions().size(), 1) << "the plate only";
  const int views = Views->Views().Count();
  create->menu()->actions()[0]->trigger();
  QTest::qWait(50);
  const model::TNodeStressPointList& points = Views->SelectionManager()->GetActiveCurvePoints();
  ASSERT_EQ(points.Count(), 1);
  EXPECT_EQ(points.GetNodeStresspoint(0).Node(), node);
  EXPECT_EQ(points.GetNodeStresspoint(0).StructureType(), model::fsPlate2D);
  ASSERT_EQ(Views->Views().Count(), views + 1);
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(Views->Views().Views(views));
  ASSERT_NE(chart, nullptr) << "a chart view";
  ASSERT_EQ(chart->Graph().NrCurves(), 1);
  const curves::TCurve& curve = chart->Graph().Curve(0);
  ASSERT_EQ(curve.Points.size(), 4u) << "the saved steps 0 to 3";
  // Before the wall is built (step 0) the plate has no value.
  for (const curves::TPointRec& point : curve.Points) {
    const std::string step = std::to_string(point.FStepNo);
    if (!Wall.Expected["structures"]["plates"]["by_step"][step]["enabled"][0].get<bool>()) {
      EXPECT_TRUE(std::isnan(point.FCoordinates[1])) << "step " << step;
      continue;
    }
    const nlohmann::json& total = top["by_step"][step]["total"];
    EXPECT_NEAR(point.FCoordinates[1], std::hypot(double(total[0]), double(total[1])), 1e-9) << "step " << step;
  }
}

// Runs under the private X server (see the next test): the model view draws
// the wall with OpenGL, the double click picks from the drawing.
// The structures view of the wall's plates, opened by a double click on
// the wall in the structure-selection mode; null when none opened.
views::gui::TFrmVisualizationStructures* OpenWallView(
    TQovOutMainForm& window, views::gui::TFrmVisualizationModel& model,
    const std::function<views::gui::TFrmVisualizationStructures*()>& last) {
  plot::TRenderer* renderer = model.Plot().Renderer();
  if (renderer == nullptr) return nullptr;
  gui::TManipulatorPanel& panel = *window.ManipulatorPanel();
  QToolButton* selectStructures = nullptr;
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount && selectStructures == nullptr; ++i)
    if (panel.Button(i)->isVisible() && panel.Button(i)->toolTip().startsWith("Select structures"))
      selectStructures = panel.Button(i);
  if (selectStructures == nullptr) return nullptr;
  QTest::mouseClick(selectStructures, Qt::LeftButton);
  for (double y = 14.25; y > 5; y -= 0.5) {
    int x = 0, row = 0;
    renderer->WorldToClient({10, y, 0}, x, row);
    QTest::mouseDClick(&model.Plot(), Qt::LeftButton, {}, {x, row});
    QTest::qWait(100);
    views::gui::TFrmVisualizationStructures* opened = last();
    if (opened != nullptr && opened->StructureTypes().Contains(model::esPlate)) return opened;
  }
  return nullptr;
}

// "Structure material set numbers" labels the wall's plates, interfaces
// and geogrid with their material sets once "Material set numbers" is on
// (the sample without structures has nothing of the kind).
TEST_F(StructureViewsTest, DISABLED_TheWallsMaterialSetsAreLabelledInChild) {
  ASSERT_NE(Model, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  gui_testing::Settle(300);
  auto* canvas = Model->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const auto frame = [canvas] { return canvas->grabFramebuffer().convertToFormat(QImage::Format_RGB32); };
  QAction* materials = Model->MenuItem("mnuDisplayMaterialSetNumbers");
  QAction* structures = Model->MenuItem("mnuDisplayStructureMaterialSetNumbers");
  ASSERT_TRUE(materials != nullptr && structures != nullptr);
  ASSERT_TRUE(structures->isVisible() && structures->isEnabled());
  materials->trigger();
  const QImage soilOnly = frame();
  structures->trigger();
  const QImage labelled = frame();
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  labelled.save(QString::fromStdString((folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) +
                                       "wall2d_structure_material_sets.png"));
  EXPECT_NE(labelled, soilOnly) << "no material set at the structures";
  structures->trigger();
  EXPECT_EQ(frame(), soilOnly);
}

// The cases drawn on a private X server start a child of this program
// that runs the fixture's case there; the starting case itself needs
// neither a window nor an opened project of its own.
TEST(StructureViewsOnScreen, TheWallsMaterialSetsAreLabelled) {
  test_support::RunInPrivateXServer("StructureViewsTest.DISABLED_TheWallsMaterialSetsAreLabelledInChild",
                                    "1280x900x24");
}

TEST_F(StructureViewsTest, DISABLED_TheRulerOverTheWallDrawsItsScaleInChild) {
  ASSERT_NE(Model, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  gui_testing::Settle(500);
  views::gui::TFrmVisualizationStructures* view = OpenWallView(*Window, *Model, [this] { return StructuresView(); });
  ASSERT_NE(view, nullptr);
  ShowBendingMoments(*view);
  gui_testing::Settle(300);
  // The ruler chosen on the mode panel by the button whose hint names it.
  gui::TManipulatorPanel& panel = *Window->ManipulatorPanel();
  QToolButton* rulerButton = nullptr;
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount && rulerButton == nullptr; ++i)
    if (!panel.Button(i)->isHidden() && panel.Button(i)->toolTip().startsWith("Interactive ruler"))
      rulerButton = panel.Button(i);
  ASSERT_NE(rulerButton, nullptr) << "the mode panel offers the ruler";
  ASSERT_TRUE(rulerButton->isEnabled());
  QTest::mouseClick(rulerButton, Qt::LeftButton);
  auto* ruler = dynamic_cast<const views::TManipulatorIRuler*>(&view->ManipulatorList().ActiveManipulator());
  ASSERT_NE(ruler, nullptr);
  EXPECT_TRUE(rulerButton->isChecked());
  // The pointer moved down the wall (x = 10) until it is over the plate:
  // the ruler picks it and draws its scale there.
  plot::TRenderer* renderer = view->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  // The view's frame as its plot widget draws it now.
  auto* canvas = view->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const auto frame = [canvas] { return canvas->grabFramebuffer().convertToFormat(QImage::Format_RGB32); };
  const QImage before = frame();
  bool picked = false;
  for (double y = 14; y > 4 && !picked; y -= 0.25) {
    int x = 0, row = 0;
    renderer->WorldToClient({10, y, 0}, x, row);
    QTest::mouseMove(&view->Plot(), {x, row});
    QTest::qWait(20);
    picked = ruler->HitData().ComponentType != model::esNone;
  }
  ASSERT_TRUE(picked) << "the ruler picks nothing along the wall";
  EXPECT_NE(ruler->HitData().Structure, nullptr);
  QTest::qWait(100);
  const QImage drawn = frame();
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  drawn.save(QString::fromStdString((folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) +
                                    "wall2d_ruler.png"));
  EXPECT_NE(drawn, before) << "no ruler drawn";
  // Off the wall the ruler picks nothing and goes.
  QTest::mouseMove(&view->Plot(), {3, 3});
  QTest::qWait(100);
  EXPECT_EQ(ruler->HitData().ComponentType, model::esNone);
  EXPECT_NE(frame(), drawn) << "the ruler stays after the pointer left the wall";
  EXPECT_EQ(&view->ManipulatorList().ActiveManipulator(), ruler);
}

TEST(StructureViewsOnScreen, TheRulerOverTheWallDrawsItsScale) {
  test_support::RunInPrivateXServer("StructureViewsTest.DISABLED_TheRulerOverTheWallDrawsItsScaleInChild",
                                    "1280x900x24");
}

TEST_F(StructureViewsTest, DISABLED_ADoubleClickOnTheWallOpensItsBendingMomentsInChild) {
  ASSERT_NE(Model, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  gui_testing::Settle(500);
  plot::TRenderer* renderer = Model->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  // The structure-selection mode chosen on the main window's mode panel,
  // by the button whose hint names it.
  gui::TManipulatorPanel& panel = *Window->ManipulatorPanel();
  QToolButton* selectStructures = nullptr;
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount && selectStructures == nullptr; ++i)
    if (panel.Button(i)->isVisible() && panel.Button(i)->toolTip().startsWith("Select structures"))
      selectStructures = panel.Button(i);
  ASSERT_NE(selectStructures, nullptr) << "the mode panel offers the structure selection";
  QTest::mouseClick(selectStructures, Qt::LeftButton);
  ASSERT_NE(dynamic_cast<const views::TManipulatorStructureSelection*>(&Model->ManipulatorList().ActiveManipulator()),
            nullptr);
  // Down the wall (x = 10) until a double click picks a plate: the wall's
  // interfaces lie on it too.
  views::gui::TFrmVisualizationStructures* view = nullptr;
  for (double y = 14.25; y > 5 && view == nullptr; y -= 0.5) {
    int x = 0, row = 0;
    renderer->WorldToClient({10, y, 0}, x, row);
    QTest::mouseDClick(&Model->Plot(), Qt::LeftButton, {}, {x, row});
    QTest::qWait(100);
    views::gui::TFrmVisualizationStructures* opened = StructuresView();
    if (opened != nullptr && opened->StructureTypes().Contains(model::esPlate)) view = opened;
  }
  ASSERT_NE(view, nullptr) << "a double click on the wall opens a structures view of its plates";
  // The whole wall: the plate's curved group.
  EXPECT_EQ(view->StructureData().ShownStructures().size(), 10u);
  ShowBendingMoments(*view);
  gui_testing::Settle(500);
  // The mouse over the drawn wall: the status bar names what lies there,
  // at its coordinates.
  {
    plot::TRenderer* drawn = view->Plot().Renderer();
    ASSERT_NE(drawn, nullptr);
    int x = 0, y = 0;
    drawn->WorldToClient({10, 10, 0}, x, y);
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view->Plot().mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view->Plot(), &move);
    EXPECT_TRUE(view->StatusDescription().startsWith(
        QString::fromStdString(model::ModelComponentCaptions()[model::esPlate]) + " "))
        << view->StatusDescription().toStdString();
    EXPECT_FALSE(view->StatusDescription().endsWith("[]")) << "no empty parent brackets";
    double cx = 0, cy = 0, cz = 1;
    ASSERT_EQ(std::sscanf(view->StatusCoordinates().toStdString().c_str(), "(%lf %lf %lf)", &cx, &cy, &cz), 3)
        << view->StatusCoordinates().toStdString();
    EXPECT_NEAR(cx, 10, 0.05);
    EXPECT_NEAR(cy, 10, 0.05);
    EXPECT_EQ(cz, 0);
  }
  // The screen with the view's Forces menu open, for a look at it.
  if (const char* pictures = std::getenv("VRK_TEST_PICTURES")) {
    QMenu* forces = BarMenu("mnuMainForces");
    ASSERT_NE(forces, nullptr);
    QAction* entry = forces->menuAction();
    Window->menuBar()->setActiveAction(entry);
    gui_testing::Settle(300);
    QApplication::primaryScreen()->grabWindow(0).save(QString(pictures) + "/wall2d_structures_forces_menu.png");
    forces->close();
    QTest::qWait(100);
  }
  const QImage picture = view->grab().toImage();
  // A picture of the view for a look at it (VRK_TEST_PICTURES names a
  // folder to keep it in).
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  const std::string path =
      (folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) + "wall2d_structures_view.png";
  EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
  // Not blank: the diagram's fill colours are there.
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 20u);
  // The extreme of the expected values in the title (the toe's moment).
  const nlohmann::json& extreme = Wall.Expected["structures"]["plates"]["by_step"]["3"]["extremes"]["max_abs_M"];
  const visualization::TTitleTextArray lines = view->StructureData().DetermineTitleText();
  EXPECT_NE(lines[2].find(reports::FloatToRichText(extreme["value"].get<double>(), 4)), std::string::npos) << lines[2];
  EXPECT_NEAR(view->StructureData().DisplayManager().MinDisplayedValue(), extreme["value"].get<double>(), 1e-9);
  // No soil: the builder draws no soil face; the legend is shown.
  const auto* builder = dynamic_cast<visualization::TVisualizationModel2D*>(view->StructureData().Visualization());
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->SoilPlotRecTris()->Count(), 0);
  EXPECT_TRUE(view->LegendPanel()->isVisible());
}

TEST(StructureViewsOnScreen, ADoubleClickOnTheWallOpensItsBendingMoments) {
  test_support::RunInPrivateXServer("StructureViewsTest.DISABLED_ADoubleClickOnTheWallOpensItsBendingMomentsInChild",
                                    "1280x900x24");
}

TEST_F(StructureViewsTest, DISABLED_AClickOnTheWallAndEnterOpenTheStructuresViewInChild) {
  ASSERT_NE(Model, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  gui_testing::Settle(500);
  plot::TRenderer* renderer = Model->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  visualization::TSelectionManager* selection = Views->SelectionManager();
  ASSERT_NE(selection, nullptr);
  gui::TManipulatorPanel& panel = *Window->ManipulatorPanel();
  QToolButton* selectStructures = nullptr;
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount && selectStructures == nullptr; ++i)
    if (panel.Button(i)->isVisible() && panel.Button(i)->toolTip().startsWith("Select structures"))
      selectStructures = panel.Button(i);
  ASSERT_NE(selectStructures, nullptr);
  // The tooltip promises it.
  EXPECT_TRUE(selectStructures->toolTip().contains("Enter shows the structure view of your selection"));
  QTest::mouseClick(selectStructures, Qt::LeftButton);
  const auto platesSelected = [selection] {
    int plates = 0;
    for (int i = 0; i < selection->GetElementCount(); ++i)
      plates += selection->GetElementWithIndex(i).FSide == model::esPlate;
    return plates;
  };
  const auto& drawn = dynamic_cast<visualization::TVisualizationData&>(*Model->VisualizationData()).PlotData();
  // Each click selects plates of the wall (plain: the whole wall, Ctrl: the
  // element clicked, Shift and Alt: its groups); the view draws them in
  // the selection colour, and Enter opens the structures view of them.
  const struct {
    const char* Name;
    Qt::KeyboardModifiers Keys;
    int Plates;  // 0: some
  } clicks[] = {{"a plain click", Qt::NoModifier, 10},
                {"a Ctrl-click", Qt::ControlModifier, 1},
                {"a Shift-click", Qt::ShiftModifier, 0},
                {"an Alt-click", Qt::AltModifier, 0}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.Name);
    Window->MdiArea()->setActiveSubWindow(Model);
    QTest::qWait(100);
    ASSERT_EQ(Views->Views().Count(), 1);
    selection->RemoveAllElements();
    QTest::qWait(100);
    ASSERT_TRUE(drawn.GetPlotElementList(plot::layerSelection).empty()) << "nothing selected, nothing drawn";
    // Down the wall (x = 10) until a click picks a plate: its interfaces
    // lie on it too.
    for (double y = 14.25; y > 5 && platesSelected() == 0; y -= 0.5) {
      selection->RemoveAllElements();
      int x = 0, row = 0;
      renderer->WorldToClient({10, y, 0}, x, row);
      QTest::mouseClick(&Model->Plot(), Qt::LeftButton, click.Keys, {x, row});
      QTest::qWait(50);
    }
    ASSERT_GT(platesSelected(), 0) << "the click selects plates of the wall";
    if (click.Plates > 0) {
      EXPECT_EQ(platesSelected(), click.Plates);
    }
    gui_testing::Settle(300);
    EXPECT_FALSE(drawn.GetPlotElementList(plot::layerSelection).empty()) << "the selection is drawn";
    // The keys go to the active view's plot.
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    ASSERT_TRUE(Model->Plot().hasFocus());
    QTest::keyClick(&Model->Plot(), Qt::Key_Return);
    gui_testing::Settle(300);
    views::gui::TFrmVisualizationStructures* view = StructuresView();
    ASSERT_NE(view, nullptr) << "Enter opens a structures view";
    EXPECT_TRUE(view->StructureTypes().Contains(model::esPlate));
    view->close();
    gui_testing::Settle(300);
  }
}

TEST(StructureViewsOnScreen, AClickOnTheWallAndEnterOpenTheStructuresView) {
  test_support::RunInPrivateXServer("StructureViewsTest.DISABLED_AClickOnTheWallAndEnterOpenTheStructuresViewInChild",
                                    "1280x900x24");
}

// Tools > "&Select points for curves" of the wall's structures view: the
// curve-point selector becomes the mouse mode and the choice of points
// docks beside the plot; a click on the wall's top node chooses it as a
// node of the plate (post-calculation: the user may delete it), a double
// click hands its position to the search, whose nearest points are listed,
// and another mouse mode takes the choice away.
TEST_F(StructureViewsTest, DISABLED_TheChoiceOfCurvePointsDocksBesideTheWallInChild) {
  ASSERT_NE(Model, nullptr);
  Views->SelectOnly(Plates());
  ASSERT_TRUE(Views->AddStructuresView(nullptr));
  views::gui::TFrmVisualizationStructures* view = StructuresView();
  ASSERT_NE(view, nullptr);
  Window->MdiArea()->setActiveSubWindow(view);
  view->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  gui_testing::Settle(500);
  QMenu* tools = BarMenu("mnuMainTools");
  ASSERT_NE(tools, nullptr);
  QAction* select = MenuEntry(*tools, "Select points for curves");
  ASSERT_NE(select, nullptr) << "offered in the structures view";
  EXPECT_TRUE(select->isEnabled());
  EXPECT_FALSE(view->PointPanel()->isVisibleTo(view)) << "hidden at first";
  select->trigger();
  gui_testing::Settle(500);
  ASSERT_TRUE(view->PointPanel()->isVisibleTo(view));
  auto* choice = qobject_cast<curves::gui::TFormSelectPoints*>(view->PointPanelContent());
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(view->PointPanel()->width(), choice->DesiredParentWidth());
  const QRect panel(view->PointPanel()->mapTo(Window.get(), QPoint(0, 0)), view->PointPanel()->size());
  const QRect plotArea(view->Plot().mapTo(Window.get(), QPoint(0, 0)), view->Plot().size());
  EXPECT_FALSE(panel.intersects(plotArea)) << "beside the plot";

  // The wall's top node, clicked where it is drawn.
  const nlohmann::json& top = Wall.Expected["nodes"]["wall_top"];
  plot::TRenderer* renderer = view->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  int x = 0, y = 0;
  renderer->WorldToClient({double(top["x"]), double(top["y"]), 0}, x, y);
  QTest::mouseClick(&view->Plot(), Qt::LeftButton, Qt::NoModifier, {x, y});
  gui_testing::Settle(300);
  const model::TNodeStressPointList& points = Views->SelectionManager()->GetActiveCurvePoints();
  ASSERT_EQ(points.Count(), 1) << "the click chooses the node";
  const model::TNodeStressPoint& chosen = points.GetNodeStresspoint(0);
  ASSERT_NE(chosen.Node(), nullptr);
  EXPECT_EQ(chosen.Node()->ID(), int(top["id"]));
  EXPECT_EQ(chosen.StructureType(), model::fsPlate2D) << "as a node of the plate";
  QTreeWidget& list = *choice->CurvePointsFrame()->Points();
  ASSERT_EQ(list.topLevelItemCount(), 1) << "the choice follows the selection";
  EXPECT_EQ(list.topLevelItem(0)->text(3).toStdString(), "Post-calc");
  list.setCurrentItem(list.topLevelItem(0));
  EXPECT_TRUE(choice->CurvePointsFrame()->DeleteButton()->isEnabled());
  gui_testing::Settle(300);
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  Window->grab().save(QString::fromStdString((folder != nullptr ? std::string(folder) + "/" : ::testing::TempDir()) +
                                             "wall2d_structures_select_points.png"));

  // A double click beside the wall: its position, for the nearest points.
  curves::gui::TFrameCurveSelectPoints& search = *choice->SelectPointsFrame();
  renderer->WorldToClient({12, 8, 0}, x, y);
  QTest::mouseDClick(&view->Plot(), Qt::LeftButton, Qt::NoModifier, {x, y});
  EXPECT_NEAR(search.CoordinateX()->text().toDouble(), 12, 0.1);
  EXPECT_NEAR(search.CoordinateY()->text().toDouble(), 8, 0.1);
  ASSERT_TRUE(search.SearchPointsButton()->isEnabled());
  QTest::mouseClick(search.SearchPointsButton(), Qt::LeftButton);
  EXPECT_GT(search.Found()->topLevelItemCount(), 0);
  EXPECT_LE(search.Found()->topLevelItemCount(), 50);
  EXPECT_EQ(points.Count(), 1) << "searching chooses nothing";

  view->SetDefaultManipulator();
  EXPECT_FALSE(view->PointPanel()->isVisibleTo(view)) << "another mouse mode";
}

TEST(StructureViewsOnScreen, TheChoiceOfCurvePointsDocksBesideTheWall) {
  test_support::RunInPrivateXServer("StructureViewsTest.DISABLED_TheChoiceOfCurvePointsDocksBesideTheWallInChild",
                                    "1280x900x24");
}

}  // namespace
}  // namespace vrk::app
