// The main window following its active view on the reference project:
// the plot-type buttons, the scripting plots of the views with the plot
// factory, the mouse-mode panel, the merged menus, the project manager
// window, the units pop-up, the settings dialog and the language reset.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/project_manager_dialog.h"
#include "app/gui/task_progress.h"
#include "app/gui/tests/program_preparation.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/errors.h"
#include "objectmodel/gui/choose_language.h"
#include "plot/color_table.h"
#include "plot/opengl_support.h"
#include "plot/plot_types.h"
#include "reports/report_registration.h"
#include "results/loaders/data_loader.h"
#include "runtime/gui/units_selector.h"
#include "runtime/tests/python_helper.h"
#include "runtime/user_registry.h"
#include "test_support/requirements.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/settings_dialog.h"
#include "views/observable_plot.h"
#include "views/plot_factory.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app {
namespace {

void PrepareShellProgram() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  gui_testing::PrepareTestProgram();
  static TProjectViewFactory viewFactory;
  SetProjectViewFactory(&viewFactory);
}

class MainWindowViewsTest : public ::testing::Test {
 protected:
  MainWindowViewsTest() {
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    visualization::TGlobalSettings::ResetInstance();
    PrepareShellProgram();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(1000, 600);
    // No start page when the last view goes.
    Window->ScriptingServerActive = [] { return true; };
  }
  ~MainWindowViewsTest() override { Window.reset(); }

  // Opens the sample as the command line names it, with two model views.
  void OpenWithTwoViews() {
    Window->show();
    std::string path = Footing.ProjectFile();
    int step = -1;
    int callType = 6;
    ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
    ASSERT_TRUE(Window->CheckProjectBeforeOpen(path, step, callType));
    ASSERT_TRUE(Window->OpenSelectedProject(path, step, callType));
    Project = Window->Project(0);
    Window->AddModelView(*Project);
    ASSERT_EQ(List().Count(), 2);
    QTest::qWait(50);
  }
  views::TOutputViewList& List() { return ProjectViewsOf(*Project)->Views(); }
  views::gui::TFrmVisualization* Form(int index) {
    return dynamic_cast<views::gui::TFrmVisualization*>(List().Views(index));
  }
  visualization::TDisplayManager& Display(int index) {
    return dynamic_cast<visualization::TVisualizationData&>(*List().Views(index)->VisualizationData()).DisplayManager();
  }
  // The view shows the total displacements with the plot types they
  // offer, as the view's result menu would switch it.
  void ShowTotalDisplacements(int index) {
    const reports::TReportInformationList& catalogue =
        ProjectViewsOf(*Project)->VisualizationProject().ReportCatalogue();
    const int report = catalogue.IndexOfID(views::kReportTotalDisplacements);
    ASSERT_GE(report, 0);
    visualization::TDisplayManager& display = Display(index);
    display.SetDisplayType(catalogue.Items(report));
    display.ApplyPlotTypeSet(
        {plot::ptNodeArrows, plot::ptContourLines, plot::ptShadings, plot::ptIsoAreas, plot::ptNodeLabels},
        plot::ptShadings);
    List().Views(index)->ReInitializeDisplay();
    Window->OnUpdatePlotTypeComboBox();
  }
  void Activate(int index) {
    Window->MdiArea()->setActiveSubWindow(Form(index));
    QTest::qWait(30);
  }
  int PressedPlotType() {
    for (int i = 0; i < plot::kPlotTypeCount; ++i)
      if (Window->PlotTypeToolBar()->ButtonShown(i) && Window->PlotTypeToolBar()->Button(i)->isChecked()) return i;
    return -1;
  }
  // A plot type of the view other than its current one that has a button.
  plot::TPlotType OtherPlotType(int index) {
    for (plot::TPlotType type : Display(index).PlotTypeSet())
      if (type != Display(index).PlotType() && Window->PlotTypeToolBar()->ButtonShown(type)) return type;
    return plot::ptNone;
  }

  files::testing::TTempFolder FFolder;
  opened_project_testing::TFootingCopy Footing;
  std::unique_ptr<TQovOutMainForm> Window;
  TOutputProjectManager* Project = nullptr;
};

TEST_F(MainWindowViewsTest, PlotTypeButtonsFollowTheActiveView) {
  OpenWithTwoViews();
  ShowTotalDisplacements(1);
  Activate(0);
  ShowTotalDisplacements(0);
  const plot::TPlotType first = Display(0).PlotType();
  EXPECT_EQ(PressedPlotType(), first);
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    const bool offered = Display(0).PlotTypeSet().contains(static_cast<plot::TPlotType>(i));
    EXPECT_EQ(Window->PlotTypeToolBar()->ButtonShown(i), offered && i != 26 && i != 27) << i;
  }
  const plot::TPlotType other = OtherPlotType(0);
  ASSERT_NE(other, plot::ptNone) << "the view offers one plot type only";

  // A button changes the active view's plot type, and its scripting plot
  // follows.
  Window->PlotTypeToolBar()->Button(other)->click();
  EXPECT_EQ(Display(0).PlotType(), other);
  EXPECT_EQ(Display(1).PlotType(), first);
  EXPECT_EQ(Project->GetPlotFromVisualizationData(List().Views(0)->VisualizationData())->PlotType(), other);
  EXPECT_EQ(PressedPlotType(), other);

  // The other view shows its own plot type, and back again.
  Activate(1);
  EXPECT_EQ(PressedPlotType(), first);
  Activate(0);
  EXPECT_EQ(PressedPlotType(), other);
}

TEST_F(MainWindowViewsTest, ScriptedPlotsOpenAndCloseViews) {
  OpenWithTwoViews();
  objectmodel::TVrkObservableObjectList& plots = *Project->PlotsList();
  ASSERT_EQ(plots.Count(), 2);
  auto* second = static_cast<views::TObservablePlot*>(plots.GetItem(1));
  EXPECT_EQ(second->ViewData(), List().Views(1)->VisualizationData());

  // A text command of a script opens a view with its plot.
  EXPECT_EQ(Window->HandleCommand("ACTIVEPROJECT.ADDMODELVIEW"), "");
  EXPECT_EQ(List().Count(), 3);
  EXPECT_EQ(plots.Count(), 3);
  EXPECT_EQ(Window->MdiArea()->subWindowList().size(), 3);

  // A plot type set by a script reaches the view and the buttons.
  Activate(1);
  ShowTotalDisplacements(1);
  EXPECT_EQ(second->AvailablePlotTypes().Types.size(), Display(1).PlotTypeSet().size());
  const plot::TPlotType other = OtherPlotType(1);
  ASSERT_NE(other, plot::ptNone);
  dynamic_cast<objectmodel::TIPEnumeration&>(*second->GetIntrinsicPropertyByName("PlotType"))
      .SetIntValue(static_cast<std::int32_t>(other));
  EXPECT_EQ(Display(1).PlotType(), other);
  EXPECT_EQ(PressedPlotType(), other);

  // The plot factory closes the plot's view after the command, and the
  // plot goes with it; views it cannot make give its error.
  views::TPlotFactory* factory = nullptr;
  for (objectmodel::TVrkObject* object : Project->InterpreterObjects())
    if (auto* found = dynamic_cast<views::TPlotFactory*>(object)) factory = found;
  ASSERT_NE(factory, nullptr);
  const visualization::TVisualizationDataBase* closing = second->ViewData();
  factory->DestroyStructurePlot(*second);
  EXPECT_EQ(List().Count(), 3);
  for (int i = 0; i < 50 && List().Count() == 3; ++i) QTest::qWait(20);
  EXPECT_EQ(List().Count(), 2);
  EXPECT_EQ(plots.Count(), 2);
  EXPECT_EQ(Window->FindOpenView(closing), nullptr);
  EXPECT_EQ(Window->MdiArea()->subWindowList().size(), 2);
  try {
    factory->CreateStructurePlot({});
    ADD_FAILURE() << "a structure plot without structure views";
  } catch (const objectmodel::EVrkException& error) {
    EXPECT_STREQ(error.what(), "No plot created.");
  }
  EXPECT_EQ(plots.Count(), 2);

  // A line cross section of the first plot opens a cross-section view with
  // its plot; a line beside the model opens nothing.
  auto* first = static_cast<views::TObservablePlot*>(plots.GetItem(0));
  views::TObservablePlot* section = factory->CreateLineCrossSectionPlot(*first, {9.3, 10, 0}, {9.3, 0, 0});
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(plots.Count(), 3);
  EXPECT_NE(dynamic_cast<const visualization::TVisualizationDataCrossSection*>(section->ViewData()), nullptr);
  EXPECT_EQ(List().Count(), 3);
  EXPECT_EQ(factory->CreateLineCrossSectionPlot(*first, {900, 10, 0}, {900, 0, 0}), nullptr);
  EXPECT_EQ(List().Count(), 3);
  // The same as a command of the project's command language, answering
  // the new plot.
  commands::TVrkInterpreter& interpreter = Project->Interpreter();
  ASSERT_TRUE(
      interpreter.Interpret("createlinecrosssectionplot " + factory->Name() + " " + first->Name() + " (4, 10) (4, 0)"))
      << interpreter.LastExtraInfo();
  EXPECT_EQ(List().Count(), 4);
  ASSERT_EQ(interpreter.ReturnedObjects().size(), 1U);
  EXPECT_EQ(interpreter.ReturnedObjects()[0].Object, plots.GetItem(plots.Count() - 1));
  EXPECT_FALSE(interpreter.Interpret("createlinecrosssectionplot " + factory->Name() + " " + first->Name() + " (4)"));
}

TEST_F(MainWindowViewsTest, ManipulatorPanelAndMenusOfTheActiveView) {
  OpenWithTwoViews();
  Activate(0);
  gui::TManipulatorPanel& panel = *Window->ManipulatorPanel();
  views::TManipulatorList& list = Form(0)->ManipulatorList();
  ASSERT_GT(list.Count(), 0);
  EXPECT_TRUE(panel.isVisibleTo(Window.get()));
  // A panel button makes its mouse mode the active one.
  int clicked = -1;
  for (int i = 0; i < list.Count() && i < gui::TManipulatorPanel::kButtonCount; ++i) {
    if (panel.Button(i)->isVisibleTo(&panel) && panel.Button(i)->isEnabled() &&
        &list.GetManipulator(i) != &list.ActiveManipulator()) {
      clicked = i;
      break;
    }
  }
  ASSERT_GE(clicked, 0);
  panel.Button(clicked)->click();
  EXPECT_EQ(list.IndexOf(&list.ActiveManipulator()), clicked);
  EXPECT_TRUE(panel.Button(clicked)->isChecked());
  // A mode the view itself chooses is shown pressed.
  list.ActivateDefault();
  EXPECT_FALSE(panel.Button(clicked)->isChecked());

  // The model view's menus stand before "&View" while it is active.
  gui::TMainWindowMenus& menus = Window->Menus();
  const QList<QAction*> bar = Window->menuBar()->actions();
  ASSERT_FALSE(dynamic_cast<views::gui::TFrmVisualizationModel*>(Form(0))->Menus().isEmpty());
  QMenu* viewMenu = dynamic_cast<views::gui::TFrmVisualizationModel*>(Form(0))->Menus().front();
  ASSERT_TRUE(bar.contains(viewMenu->menuAction()));
  EXPECT_LT(bar.indexOf(viewMenu->menuAction()), bar.indexOf(menus.ViewMenu->menuAction()));
  EXPECT_GT(bar.indexOf(viewMenu->menuAction()), bar.indexOf(menus.FileMenu->menuAction()));
  Activate(1);
  QMenu* secondMenu = dynamic_cast<views::gui::TFrmVisualizationModel*>(Form(1))->Menus().front();
  EXPECT_TRUE(Window->menuBar()->actions().contains(secondMenu->menuAction()));
  EXPECT_FALSE(Window->menuBar()->actions().contains(viewMenu->menuAction()));
  // The Window menu lists the child windows; an entry activates its window.
  emit menus.WindowMenu->aboutToShow();
  QList<QAction*> listed;
  for (QAction* entry : menus.WindowMenu->actions())
    if (entry->text().startsWith("&1 ") || entry->text().startsWith("&2 ")) listed << entry;
  ASSERT_EQ(listed.size(), 2);
  EXPECT_TRUE(listed[1]->isChecked());
  listed[0]->trigger();
  EXPECT_EQ(Window->MdiArea()->currentSubWindow(), Form(0));
  emit menus.WindowMenu->aboutToShow();
  int entries = 0;
  for (QAction* entry : menus.WindowMenu->actions()) entries += entry->text().startsWith("&1 ") ? 1 : 0;
  EXPECT_EQ(entries, 1);
  Activate(1);
  // With a project: the Window menu and the duplicate entry, no View menu.
  EXPECT_TRUE(menus.WindowMenu->menuAction()->isVisible());
  EXPECT_TRUE(menus.DuplicateModelView->isEnabled());
  EXPECT_FALSE(menus.ViewMenu->menuAction()->isVisible());

  // Closing the active view takes its menus; the other view's come back.
  Window->CloseView(Form(1));
  QTest::qWait(50);
  ASSERT_EQ(List().Count(), 1);
  Activate(0);
  EXPECT_TRUE(Window->menuBar()->actions().contains(viewMenu->menuAction()));

  // Nothing open: the panel and the view's menus go.
  Window->CloseAllProjects();
  QTest::qWait(50);
  EXPECT_FALSE(panel.isVisibleTo(Window.get()));
  EXPECT_EQ(Window->MdiArea()->subWindowList().size(), 0);
  EXPECT_EQ(Window->menuBar()->actions().size(), 5);  // File, View, Expert, Window, Help
  EXPECT_TRUE(menus.ViewMenu->menuAction()->isVisible());
}

TEST_F(MainWindowViewsTest, ProjectManagerWindowListsTheViews) {
  OpenWithTwoViews();
  Window->Menus().ProjectManager->trigger();
  gui::TFrmOutputProjectManagerDialog& dialog = *Window->ProjectManagerDialog();
  EXPECT_TRUE(dialog.isVisible());
  QTreeWidget& tree = *dialog.trvProjectTree();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->child(1)->text(0), Form(1)->windowTitle());
  // "Close window" on the second view; the tree follows.
  tree.setCurrentItem(tree.topLevelItem(0)->child(1));
  dialog.OnMenuPopup();
  EXPECT_TRUE(dialog.mnuPopupCloseWindow()->isVisible());
  dialog.OnPopupCloseWindowClick();
  QTest::qWait(50);
  EXPECT_EQ(List().Count(), 1);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
  // "Open model view" adds one.
  tree.setCurrentItem(tree.topLevelItem(0));
  dialog.OnPopupOpenModelViewClick();
  QTest::qWait(50);
  EXPECT_EQ(List().Count(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
  // "Close project" from the window: the main window forgets it.
  tree.setCurrentItem(tree.topLevelItem(0));
  dialog.OnPopupCloseProjectClick();
  QTest::qWait(50);
  EXPECT_EQ(Window->ProjectCount(), 0);
  EXPECT_EQ(Window->GetActiveProject(), nullptr);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(MainWindowViewsTest, UnitsPopUpRescalesTheProject) {
  OpenWithTwoViews();
  Activate(0);
  model::TGenInfo& info = Project->Data().GenInfo();
  const std::string projectUnit = info.StorageUnitConverter().Length().ProjectUnit();
  ASSERT_EQ(projectUnit, "m");
  const model::TNode& node = Project->Data().Nodes()[Project->Data().Nodes().Count() - 1];
  const double x = node.Coord().X;
  ASSERT_NE(x, 0.0);
  Window->ShowUnitsSelector(Window->mapToGlobal(QPoint(20, 20)));
  runtime::gui::TdmUnitsSelector& selector = *Window->UnitsSelector();
  ASSERT_FALSE(selector.Menu()->actions().isEmpty());
  // The length entries, with the current unit checked.
  QMenu* length = selector.Menu()->actions().front()->menu();
  ASSERT_NE(length, nullptr);
  QAction* millimetres = nullptr;
  for (QAction* entry : length->actions()) {
    if (entry->text() == "m") {
      EXPECT_TRUE(entry->isChecked());
    }
    if (entry->text() == "mm") millimetres = entry;
  }
  ASSERT_NE(millimetres, nullptr);
  millimetres->trigger();
  selector.Menu()->close();
  EXPECT_EQ(info.PresentationUnitConverter().Length().ProjectUnit(), "mm");
  EXPECT_EQ(info.BackupUnitConverter().Length().ProjectUnit(), "mm");
  EXPECT_NEAR(node.Coord().X, 1000.0 * x, 1e-9 * std::fabs(1000.0 * x));
  // Force in kN brings the mass unit along; an unknown unit changes nothing.
  selector.ChooseUnit(runtime::units::unForce, "kN");
  EXPECT_EQ(info.PresentationUnitConverter().Mass().ProjectUnit(), "t");
  selector.ChooseUnit(runtime::units::unLength, "furlong");
  EXPECT_EQ(info.PresentationUnitConverter().Length().ProjectUnit(), "mm");
  // Back to the units of the project.
  selector.ChooseProjectUnits();
  EXPECT_EQ(info.PresentationUnitConverter().Length().ProjectUnit(), "m");
  EXPECT_EQ(info.BackupUnitConverter().Length().ProjectUnit(), "m");
  EXPECT_NEAR(node.Coord().X, x, 1e-9 * std::fabs(x));
}

TEST_F(MainWindowViewsTest, SettingsDialogWritesTheStore) {
  const bool nodesBefore = visualization::TGlobalSettings::Instance().DisplayNodes();
  bool seen = false;
  QTimer::singleShot(100, Window.get(), [&seen, nodesBefore] {
    auto* dialog = qobject_cast<views::TFrmSettingsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seen = true;
    // Without a project there is nothing to apply to.
    EXPECT_FALSE(dialog->btnApply->isVisible());
    dialog->cbNodes->setChecked(!nodesBefore);
    dialog->btnOK->click();
  });
  Window->Menus().Settings->trigger();
  ASSERT_TRUE(seen) << "the settings dialog did not open";
  EXPECT_EQ(visualization::TGlobalSettings::Instance().DisplayNodes(), !nodesBefore);
  if (!VRK_AVAILABLE(runtime::testing::PythonAvailable(), "python3")) return;
  {
    bool ok = false;
    const std::string output = runtime::testing::RunPython(
        "import json, sys\n"
        "data = json.load(open('" +
            runtime::TUserRegistry::Default().File().string() +
            "'))\n"
            "key = chr(92).join(['software', 'gorvan', 'output'])\n"
            "sys.stdout.write(str(data[key + chr(92) + 'settingsglobal']['DisplayNodes']) + ' ')\n"
            "sys.stdout.write(str(key + chr(92) + 'viewsettings' in data) + ' ')\n"
            "sys.stdout.write(str(key + chr(92) + 'settingsman' in data))\n",
        &ok);
    ASSERT_TRUE(ok) << output;
    EXPECT_EQ(output, std::string(nodesBefore ? "False" : "True") + " True True");
  }
}

TEST_F(MainWindowViewsTest, SettingsReachEveryPlotView) {
  OpenWithTwoViews();
  visualization::TGlobalSettings& global = visualization::TGlobalSettings::Instance();
  const bool borders = !global.DisplayClusterBorder();
  const bool stresses = !global.StressForNonporus();
  // Switches changed elsewhere (say by a script) are applied with the
  // dialog's OK.
  global.SetDisplayClusterBorder(borders);
  global.SetStressForNonporus(stresses);
  bool seen = false;
  QTimer::singleShot(100, Window.get(), [&seen] {
    auto* dialog = qobject_cast<views::TFrmSettingsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seen = true;
    EXPECT_TRUE(dialog->btnApply->isVisibleTo(dialog));
    // The dialog shows the switch as it stands now.
    dialog->btnOK->click();
  });
  Window->Menus().Settings->trigger();
  ASSERT_TRUE(seen) << "the settings dialog did not open";
  EXPECT_EQ(Project->Data().ShowStessForNonPorous(), stresses);
  for (int i = 0; i < List().Count(); ++i) {
    const reports::TFlagManager* flags = Display(i).FlagManager();
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->IsGeometryFlagSet(15), borders) << "view " << i;
  }
  EXPECT_FALSE(global.DisplayClusterBorderChanged());
  EXPECT_EQ(
      runtime::TUserRegistry::Default().ReadBool(visualization::TGlobalSettings::kRegistryKey, "DisplayClusterBorder"),
      std::optional<bool>(borders));
}

TEST_F(MainWindowViewsTest, NewAntiAliasingMakesThePlotViewsAnew) {
  OpenWithTwoViews();
  Activate(0);
  const views::TMDIViewBase* before0 = List().Views(0);
  const QPointer<views::gui::TFrmVisualization> old0(Form(0));
  const QPointer<views::gui::TFrmVisualization> old1(Form(1));
  const std::string caption = Form(0)->windowTitle().toStdString();
  plot::TColorManager colors(runtime::TUserRegistry::Default());
  plot::TOpenGLRenderSettings renderSettings(plot::GetOpenGLSupport(), runtime::TUserRegistry::Default());
  renderSettings.FSymbolSize = 0.02;
  // Only the settings: the views stay.
  Window->ApplySettings(colors, &renderSettings, false);
  ASSERT_EQ(List().Count(), 2);
  EXPECT_EQ(List().Views(0), before0);
  EXPECT_DOUBLE_EQ(dynamic_cast<visualization::TVisualizationData&>(*List().Views(0)->VisualizationData())
                       .Renderer()
                       .RenderSettings()
                       ->FSymbolSize,
                   0.02);
  // A new anti-aliasing mode: both views are made anew, with their plots,
  // and a new one is active.
  renderSettings.SetAAChanged(true);
  Window->ApplySettings(colors, &renderSettings, false);
  QTest::qWait(50);
  ASSERT_EQ(List().Count(), 2);
  EXPECT_TRUE(old0.isNull());
  EXPECT_TRUE(old1.isNull());
  EXPECT_EQ(Window->MdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(Project->PlotsList()->Count(), 2);
  ASSERT_NE(Window->GetActiveProject(), nullptr);
  EXPECT_GE(List().IndexOfView(dynamic_cast<views::gui::TFrmMDIViewBase*>(Window->MdiArea()->currentSubWindow())), 0);
  EXPECT_EQ(Window->ProjectCount(), 1);
  EXPECT_FALSE(caption.empty());
}

TEST_F(MainWindowViewsTest, KeyChordResetsTheLanguageChoice) {
  objectmodel::gui::TFrmChooseLanguage::SaveLanguage("ja");
  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  ASSERT_EQ(registry.ValueNames("\\Software\\Gorvan\\Language").size(), 1u);
  // Ctrl+Alt+R alone is no chord.
  QTest::keyClick(Window.get(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(registry.ValueNames("\\Software\\Gorvan\\Language").size(), 1u);
  QTest::keyClick(Window.get(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(registry.ValueNames("\\Software\\Gorvan\\Language").empty());
  objectmodel::gui::TFrmChooseLanguage::SaveLanguage("ja");
  QTest::keyClick(Window.get(), Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(registry.ValueNames("\\Software\\Gorvan\\Language").empty());
}

}  // namespace
}  // namespace vrk::app
