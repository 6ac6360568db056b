// The main window opening the sample project: projects and views in
// the offscreen platform, and under a private X server the window showing
// the plot of the opened step.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/task_progress.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/binary_file.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "model/definitions/data_model_enums.h"
#include "plot/color_table.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/plot_types.h"
#include "reports/report_registration.h"
#include "results/loaders/data_loader.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// What start-up prepares before the main window, once per process.
void PrepareProgram() { gui_testing::PrepareTestProgram(); }

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    PrepareProgram();
    materials::CreateOutputMaterialClient(true, false);
    // As when the input program started us: no start decision of its own.
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(640, 480);
  }
  ~MainWindowTest() override { Window.reset(); }

  // Opens the copy as the command line would name it.
  bool OpenSample() {
    std::string path = Footing.ProjectFile();
    int step = -1;
    int callType = 6;
    if (!files::TProjectDir::CanGetProjectFile(path, step, callType)) return false;
    if (!Window->CheckProjectBeforeOpen(path, step, callType)) return false;
    return Window->OpenSelectedProject(path, step, callType);
  }

  files::testing::TTempFolder FFolder;
  opened_project_testing::TFootingCopy Footing;
  std::unique_ptr<TQovOutMainForm> Window;
};

TEST_F(MainWindowTest, OpensTheSampleWithItsModelView) {
  Window->show();
  ASSERT_TRUE(OpenSample());
  EXPECT_FALSE(StartValues().CalledFromInput);
  ASSERT_EQ(Window->ProjectCount(), 1);
  TOutputProjectManager& project = *Window->Project(0);
  EXPECT_EQ(project.OpenMode(), smAutomation);
  EXPECT_EQ(project.GetPhase(), 2);
  EXPECT_EQ(project.GetStep(), 4);
  // The steps box lists the opened project's steps (after the change
  // reached the main window through its message loop).
  QTest::qWait(100);
  EXPECT_GT(Window->StepsToolBar()->StepsCombo()->count(), 0);
  TProjectViews* views = ProjectViewsOf(project);
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->Views().Count(), 1);
  EXPECT_TRUE(views->Views().Views(0)->IsModelView());
  // A calculation's results open on the deformed mesh.
  const auto* data =
      dynamic_cast<const visualization::TVisualizationData*>(views->Views().Views(0)->VisualizationData());
  ASSERT_NE(data, nullptr);
  const visualization::TDisplayManager* display = &data->DisplayManager();
  ASSERT_NE(display->DisplayType(), nullptr);
  EXPECT_EQ(display->DisplayType()->ID(), views::kReportDeformedMesh);
  // Model views find the cross sections open beside them in this list.
  EXPECT_EQ(views->VisualizationProject().ViewList(), &views->Views());
  ASSERT_EQ(Window->MdiArea()->subWindowList().size(), 1);
  Window->MdiArea()->setActiveSubWindow(Window->MdiArea()->subWindowList().front());
  EXPECT_EQ(Window->GetActiveProject(), &project);
  // The recent-files entry of the opened step.
  ASSERT_FALSE(Window->RecentFiles().Entries().empty());
  EXPECT_EQ(Window->RecentFiles().Entries().front(), project.FileListText());
}

// A 2D calculation in flow mode (the step files' CALTYPE says so) has only
// groundwater results: its first view shows the groundwater head.
TEST_F(MainWindowTest, AFlowCalculationOpensOnTheGroundwaterHead) {
  for (const char* step : {"data.001", "data.002", "data.003", "data.004"}) {
    const std::string file = Footing.Data(step).string();
    files::TBinaryFile blocks(file, true);
    blocks.SetIntValue("CALTYPE", 8, model::cmFlow);
    blocks.SaveAsBinary(file);
  }
  Window->show();
  ASSERT_TRUE(OpenSample());
  ASSERT_EQ(Window->ProjectCount(), 1);
  TProjectViews* views = ProjectViewsOf(*Window->Project(0));
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->Views().Count(), 1);
  const auto* data =
      dynamic_cast<const visualization::TVisualizationData*>(views->Views().Views(0)->VisualizationData());
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->DisplayManager().DisplayType(), nullptr);
  EXPECT_EQ(data->DisplayManager().DisplayType()->ID(), views::kReportGroundwaterHead);
}

TEST_F(MainWindowTest, ClosingTheLastViewClosesTheProject) {
  Window->show();
  ASSERT_TRUE(OpenSample());
  ASSERT_EQ(Window->MdiArea()->subWindowList().size(), 1);
  auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(Window->MdiArea()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Window->MdiArea()->setActiveSubWindow(view);
  // With the scripting server running the start page stays away.
  Window->ScriptingServerActive = [] { return true; };
  Window->CloseView(view);
  // The project goes after the change, from the message loop.
  for (int i = 0; i < 50 && Window->ProjectCount() > 0; ++i) QTest::qWait(20);
  EXPECT_EQ(Window->ProjectCount(), 0);
}

TEST_F(MainWindowTest, UnknownCallTypeIsRefused) {
  EXPECT_THROW(Window->OpenSelectedProject(Footing.ProjectFile(), 0, 7), std::runtime_error);
  EXPECT_THROW(Window->OpenSelectedProject(Footing.ProjectFile(), 0, 0), std::runtime_error);
  EXPECT_EQ(Window->ProjectCount(), 0);
}

// The plot region of the grabbed window: the area of the view's canvas.
QImage PlotRegion(TQovOutMainForm& window, const QImage& image) {
  auto* canvas = window.MdiArea()->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  if (canvas == nullptr) return {};
  const QRect area(canvas->mapTo(&window, QPoint(0, 0)), canvas->size());
  return image.copy(area);
}

fs::path MenuBarImageFile() { return fs::path(::testing::TempDir()) / "main_window_menu_bar.png"; }

// Runs under the private X server (see the next test).
TEST_F(MainWindowTest, DISABLED_ShowsThePlotInChild) {
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  ASSERT_TRUE(OpenSample());
  // Each picture once the window has drawn what it was asked to.
  gui_testing::Settle(3000);
  const QImage first = Window->grab().toImage();
  const QImage plot = PlotRegion(*Window, first);
  ASSERT_FALSE(plot.isNull());
  ASSERT_GT(plot.width(), 100);
  ASSERT_GT(plot.height(), 100);
  first.save(QString::fromStdString((fs::path(::testing::TempDir()) / "main_window.png").string()));
  // The deformed mesh of step 4: drawn lines on the background, not an
  // empty or single-coloured area.
  EXPECT_GT(gui_testing::DistinctColourCount(plot), 3u);
  // The same step shown again gives the same picture.
  Window->update();
  gui_testing::Settle(3000);
  const QImage again = Window->grab().toImage();
  EXPECT_TRUE(PlotRegion(*Window, again) == plot);
  // Ctrl+Up goes back to phase 1, step 2, and the view draws again.
  ASSERT_EQ(Window->StepsToolBar()->PreviousAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
  Window->StepsToolBar()->PreviousAction()->trigger();
  for (int i = 0; i < 100 && Window->Project(0)->GetStep() != 2; ++i) QTest::qWait(50);
  EXPECT_EQ(Window->Project(0)->GetPhase(), 1);
  EXPECT_EQ(Window->Project(0)->GetStep(), 2);
  gui_testing::Settle(3000);
  const QImage previous = PlotRegion(*Window, Window->grab().toImage());
  EXPECT_EQ(previous.size(), plot.size());
  EXPECT_GT(gui_testing::DistinctColourCount(previous), 3u);
  // Phase 1 lacks the settlement trough of phase 2.
  EXPECT_FALSE(previous == plot);
  // The undeformed mesh (the connectivity plot without interfaces) differs
  // from both deformed ones.
  TProjectViews* views = ProjectViewsOf(*Window->Project(0));
  ASSERT_NE(views, nullptr);
  auto* data = dynamic_cast<visualization::TVisualizationData*>(views->Views().Views(0)->VisualizationData());
  ASSERT_NE(data, nullptr);
  const reports::TReportInformationList& catalogue = views->VisualizationProject().ReportCatalogue();
  ASSERT_GE(catalogue.IndexOfID(visualization::kConnectivityPlotReport), 0);
  data->DisplayManager().SetDisplayType(catalogue.Items(catalogue.IndexOfID(visualization::kConnectivityPlotReport)));
  views->Views().Views(0)->ReInitializeDisplay();
  gui_testing::Settle(3000);
  const QImage undeformed = PlotRegion(*Window, Window->grab().toImage());
  EXPECT_GT(gui_testing::DistinctColourCount(undeformed), 3u);
  EXPECT_FALSE(undeformed == previous);
  EXPECT_FALSE(undeformed == plot);
  // The menu bar, to compare with the offscreen one.
  Window->menuBar()->grab().toImage().save(QString::fromStdString(MenuBarImageFile().string()));
}

TEST_F(MainWindowTest, ShowsThePlot) {
  test_support::RunInPrivateXServer("MainWindowTest.DISABLED_ShowsThePlotInChild", "800x600x24");
  if (HasFailure() || IsSkipped() || !fs::exists(MenuBarImageFile())) return;
  // Nothing in the menu bar depends on the platform's drawing.
  Window->show();
  const QImage offscreen = Window->menuBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage onScreen =
      QImage(QString::fromStdString(MenuBarImageFile().string())).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(offscreen.size(), onScreen.size());
}

}  // namespace
}  // namespace vrk::app
