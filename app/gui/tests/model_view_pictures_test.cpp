// What a user sees of the first model view of the 2D and the 3D reference
// project, opened in the main window under a private X server: the plot
// on screen shows the model in the middle in several colours, the window
// shows the legend beside it and the title below it as the view's picture
// (as copied or exported) does, each following its view flag.
#include <gtest/gtest.h>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/task_progress.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "plot/color_table.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/plot_types.h"
#include "plot/system_colors.h"
#include "reports/flag_manager.h"
#include "reports/report_registration.h"
#include "results/loaders/data_loader.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "visualization/gui/view_output.h"
#include "visualization/view_image.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// What start-up prepares before the main window, once per process; a
// process serves one product.
void PrepareProduct(files::TProductType product) { gui_testing::PrepareTestProgram(product); }

// The share of the image's pixels (every second one) that are not the
// colour of its top left corner, in the rectangle.
double DrawnShare(const QImage& image, const QRect& area) {
  const QRgb background = image.pixel(0, 0) & 0xFFFFFF;
  int drawn = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) {
      ++all;
      if ((image.pixel(x, y) & 0xFFFFFF) != background) ++drawn;
    }
  return all == 0 ? 0 : static_cast<double>(drawn) / all;
}

std::size_t ColourCount(const QImage& image, const QRect& area) {
  std::set<QRgb> colours;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

// The middle third of a rectangle either way.
QRect MiddleOf(const QRect& area) {
  return QRect(area.left() + area.width() / 3, area.top() + area.height() / 3, area.width() / 3, area.height() / 3);
}

// Where a test may leave its pictures to be looked at (VRK_TEST_PICTURES),
// else its own temporary folder.
// The steady pore pressures in the window's model view, as a script asks
// the view for a quantity.
void ShowSteadyPorePressures(TQovOutMainForm& window) {
  auto* form = window.MdiArea()->findChild<views::gui::TFrmVisualization*>();
  ASSERT_NE(form, nullptr);
  form->UpdateContourType(plot::TPlotContourChangeInfo(model::ctPSteady, -1));
  form->RefreshPanels();
  gui_testing::Settle(500);
}

// Opens the reference project in the folder as the command line would
// name it and checks the pictures of its first view.
void CheckFirstModelView(files::TProductType product, const std::string& folder, const std::string& projectFile) {
  opened_project_testing::TFootingCopy footing(folder, projectFile);
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  PrepareProduct(product);
  materials::CreateOutputMaterialClient(true, false);
  // As when the input program started us: no start decision of its own.
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(800, 600);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  gui_testing::Settle(800);

  // On screen: the model fills the middle of the plot, in several colours.
  auto* canvas = window->MdiArea()->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const QImage shot = window->grab().toImage();
  const QImage plot = shot.copy(QRect(canvas->mapTo(window.get(), QPoint(0, 0)), canvas->size()));
  ASSERT_GT(plot.width(), 200);
  ASSERT_GT(plot.height(), 200);
  shot.save(QString::fromStdString(gui_testing::TestPictureFile(folder + "_window.png").string()));
  EXPECT_GT(ColourCount(plot, plot.rect()), 8u);
  EXPECT_GT(DrawnShare(plot, MiddleOf(plot.rect())), 0.9);

  // The view's picture: the plot with the legend band on its right.
  TProjectViews* views = ProjectViewsOf(*window->Project(0));
  ASSERT_NE(views, nullptr);
  auto* data = dynamic_cast<visualization::TVisualizationData*>(views->Views().Views(0)->VisualizationData());
  ASSERT_NE(data, nullptr);
  // The view opens on the deformed mesh in its materials' colours: no
  // legend. A stress report has one.
  EXPECT_FALSE(data->DisplayManager().CanDisplayLegend());
  ShowSteadyPorePressures(*window);
  ASSERT_TRUE(data->DisplayManager().CanDisplayLegend());
  visualization::TPrintRecord record;
  record.PrintTitle = true;
  record.PrintLegend = true;
  const QImage picture = visualization::gui::PlotToGraphic(*data, record, 900, 625);
  picture.save(QString::fromStdString(gui_testing::TestPictureFile(folder + "_picture.png").string()));
  const double scale = record.FontScaling / visualization::gui::ScreenPixelsPerInch();
  const int legendWidth = static_cast<int>(visualization::kLegendBandWidth * scale);
  const QRect legend(picture.width() - legendWidth, 0, legendWidth, picture.height() / 2);
  const QRect model(0, 0, picture.width() - legendWidth, picture.height());
  // The legend's colour bar and text; the model in the middle of the rest.
  EXPECT_GT(ColourCount(picture, legend), 5u);
  EXPECT_GT(DrawnShare(picture, legend), 0.05);
  EXPECT_GT(DrawnShare(picture, MiddleOf(model)), 0.9);
  window.reset();
}

// The colours of the legend's intervals as the screen shows them.
std::set<QRgb> IntervalColours(const visualization::TVisualizationData& data) {
  std::set<QRgb> colours;
  for (const plot::TContourInterval& interval : data.DisplayManager().LegendData().ContourIntervalArray()) {
    const plot::TColorValue rgb = plot::ColorToRGB(interval.Color);
    colours.insert(qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  }
  return colours;
}

// How many of "wanted" occur in the rectangle of the image.
std::size_t ColoursFound(const QImage& image, const QRect& area, const std::set<QRgb>& wanted) {
  std::set<QRgb> found;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (const QRgb pixel = image.pixel(x, y) | 0xFF000000; wanted.contains(pixel)) found.insert(pixel);
  return found.size();
}

QRect RectIn(const QWidget& widget, const QWidget& window) {
  return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// The footing copy opened in a main window of 900 x 700, settled.
void OpenInMainWindow(const opened_project_testing::TFootingCopy& footing, std::unique_ptr<TQovOutMainForm>& window) {
  PrepareProduct(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  window = std::make_unique<TQovOutMainForm>();
  window->resize(900, 700);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  gui_testing::Settle(800);
}

// The model view in the window: the legend band right of the plot with the
// colours of the picture's legend, the title block below the plot; each
// goes with its view flag.
void CheckModelViewPanels() {
  opened_project_testing::TFootingCopy footing("footing2d", "footing2d.v2dx");
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  std::unique_ptr<TQovOutMainForm> window;
  ASSERT_NO_FATAL_FAILURE(OpenInMainWindow(footing, window));

  auto* form = window->MdiArea()->findChild<views::gui::TFrmVisualization*>();
  auto* canvas = window->MdiArea()->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(form, nullptr);
  ASSERT_NE(canvas, nullptr);
  auto* data = dynamic_cast<visualization::TVisualizationData*>(form->VisualizationData());
  ASSERT_NE(data, nullptr);
  QWidget* legend = form->LegendPanel();
  QWidget* title = form->TitlePanel();
  ASSERT_NE(legend, nullptr);
  ASSERT_NE(title, nullptr);
  // The deformed mesh has no legend: no band beside it.
  EXPECT_FALSE(data->DisplayManager().CanDisplayLegend());
  EXPECT_FALSE(legend->isVisible());
  ShowSteadyPorePressures(*window);
  ASSERT_TRUE(data->DisplayManager().CanDisplayLegend());
  ASSERT_TRUE(legend->isVisible());
  ASSERT_TRUE(title->isVisible());

  QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_panels.png").string()));
  const QRect plotRect = RectIn(*canvas, *window);
  const QRect legendRect = RectIn(*legend, *window);
  const QRect titleRect = RectIn(*title, *window);
  // The legend beside the plot on its right, the title under it.
  EXPECT_EQ(legendRect.left(), plotRect.right() + 1);
  EXPECT_EQ(legendRect.width(), visualization::kLegendBandWidth);
  EXPECT_GE(legendRect.height(), plotRect.height());
  EXPECT_EQ(titleRect.top(), plotRect.bottom() + 1);
  EXPECT_EQ(titleRect.left(), plotRect.left());
  EXPECT_EQ(titleRect.width(), plotRect.width());

  // Every interval colour is on the screen's legend band, as on the
  // legend band of the picture.
  const std::set<QRgb> intervals = IntervalColours(*data);
  ASSERT_GE(intervals.size(), 5u);
  visualization::TPrintRecord record;
  record.PrintTitle = true;
  record.PrintLegend = true;
  const QImage picture = visualization::gui::PlotToGraphic(*data, record, 900, 625);
  const int pictureLegend = static_cast<int>(visualization::kLegendBandWidth * record.FontScaling /
                                             visualization::gui::ScreenPixelsPerInch());
  EXPECT_EQ(
      ColoursFound(picture, QRect(picture.width() - pictureLegend, 0, pictureLegend, picture.height()), intervals),
      intervals.size());
  EXPECT_EQ(ColoursFound(shot, legendRect, intervals), intervals.size());
  // The title block has its text.
  EXPECT_GT(DrawnShare(shot.copy(titleRect), titleRect.translated(-titleRect.topLeft())), 0.01);
  EXPECT_LT(DrawnShare(shot.copy(titleRect), titleRect.translated(-titleRect.topLeft())), 0.5);

  // The legend's flag off: the band goes, the plot takes its place.
  reports::TFlagManager* flags = data->DisplayManager().FlagManager();
  ASSERT_NE(flags, nullptr);
  flags->RemoveViewFlag(reports::vfLegend);
  gui_testing::Settle(500);
  EXPECT_FALSE(legend->isVisible());
  shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  shot.save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_no_legend.png").string()));
  const QRect widerPlot = RectIn(*canvas, *window);
  EXPECT_EQ(widerPlot.width(), plotRect.width() + legendRect.width());
  EXPECT_TRUE(title->isVisible());

  // The title's flag off as well: the plot fills the view.
  flags->RemoveViewFlag(reports::vfTitle);
  gui_testing::Settle(500);
  EXPECT_FALSE(title->isVisible());
  EXPECT_EQ(RectIn(*canvas, *window).height(), plotRect.height() + titleRect.height());

  // Both back.
  flags->AddViewFlag(reports::vfLegend);
  flags->AddViewFlag(reports::vfTitle);
  gui_testing::Settle(500);
  EXPECT_TRUE(legend->isVisible());
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(RectIn(*canvas, *window), plotRect);
  window.reset();
}

// What the screen shows of a window's part: the server's own pixels, as
// the last repaints left them (a widget's grab would draw it afresh).
QImage OnScreen(QWidget& window, const QRect& area) {
  QScreen* screen = window.screen();
  const QPoint origin = window.mapToGlobal(area.topLeft());
  return screen->grabWindow(0, origin.x(), origin.y(), area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// After a step change the screen's legend, title and steps box are what a
// full repaint of the window shows: the step change repaints only what
// changed, and what it leaves is no older picture.
void CheckPanelsAfterStepChange() {
  opened_project_testing::TFootingCopy footing("footing2d", "footing2d.v2dx");
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  std::unique_ptr<TQovOutMainForm> window;
  ASSERT_NO_FATAL_FAILURE(OpenInMainWindow(footing, window));
  auto* form = window->MdiArea()->findChild<views::gui::TFrmVisualization*>();
  ASSERT_NE(form, nullptr);
  // Total displacements: the legend's range and the title's maximum follow
  // the step.
  form->UpdateContourType(plot::TPlotContourChangeInfo(model::ctUtot, -1));
  form->RefreshPanels();
  gui_testing::Settle(500);
  auto* data = dynamic_cast<visualization::TVisualizationData*>(form->VisualizationData());
  ASSERT_NE(data, nullptr);
  const visualization::TTitleTextArray titleBefore = data->TitleDrawer().TitleText();
  ASSERT_TRUE(form->LegendPanel()->isVisible());
  ASSERT_TRUE(form->TitlePanel()->isVisible());
  const std::vector<std::pair<const char*, QWidget*>> parts = {
      {"legend", form->LegendPanel()},
      {"title", form->TitlePanel()},
      {"steps box", window->StepsToolBar()->StepsCombo()},
  };
  const auto shots = [&] {
    std::vector<QImage> images;
    for (const auto& [name, widget] : parts) images.push_back(OnScreen(*window, RectIn(*widget, *window)));
    return images;
  };
  const std::vector<QImage> before = shots();
  TStepsBox& steps = window->StepsToolBar()->Box();
  for (const bool back : {true, false, true}) {
    SCOPED_TRACE(back ? "previous step" : "next step");
    const std::string caption = window->windowTitle().toStdString();
    back ? steps.PreviousStep() : steps.NextStep();
    gui_testing::Settle(500);
    const std::vector<QImage> changed = shots();
    for (QWidget* widget : window->findChildren<QWidget*>()) widget->update();
    window->update();
    gui_testing::Settle(500);
    const std::vector<QImage> full = shots();
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(changed[i], full[i]) << parts[i].first;
    EXPECT_EQ(window->windowTitle().toStdString(), caption);
  }
  // A caption that changes shows at the next step change, with the
  // maximised view's title still after it, and goes again.
  const QString extended = window->windowTitle();
  const QString caption = window->windowTitle().left(window->windowTitle().indexOf(" - "));
  ASSERT_FALSE(caption.isEmpty());
  runtime::SetHiddenToggleQuery([](std::string_view name) { return name == "DISPLAY_BUILD_IN_CAPTION"; });
  steps.NextStep();
  gui_testing::Settle(500);
  EXPECT_NE(window->windowTitle().toStdString(), extended.toStdString());
  EXPECT_TRUE(window->windowTitle().endsWith(extended.mid(caption.size()))) << window->windowTitle().toStdString();
  runtime::SetHiddenToggleQuery(nullptr);
  steps.PreviousStep();
  gui_testing::Settle(500);
  EXPECT_EQ(window->windowTitle().toStdString(), extended.toStdString());

  // The step shown changed: the legend, the title and the box show
  // another step than at first (the comparisons above compared new
  // pictures).
  ASSERT_NE(data->TitleDrawer().TitleText(), titleBefore);
  const std::vector<QImage> after = shots();
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_NE(after[i], before[i]) << parts[i].first;
  window.reset();
}

TEST(ModelViewPictures, DISABLED_PanelsInChild) { CheckModelViewPanels(); }

TEST(ModelViewPictures, DISABLED_StepChangeInChild) { CheckPanelsAfterStepChange(); }

TEST(ModelViewPictures, DISABLED_TwoDInChild) { CheckFirstModelView(files::pt2DX, "footing2d", "footing2d.v2dx"); }

TEST(ModelViewPictures, DISABLED_ThreeDInChild) { CheckFirstModelView(files::pt3D, "footing3d", "footing3d.v3d"); }

// Each product in a process of its own, on a private X server.
TEST(ModelViewPictures, TwoD) {
  test_support::RunInPrivateXServer("ModelViewPictures.DISABLED_TwoDInChild", "1024x768x24");
}

TEST(ModelViewPictures, Panels) {
  test_support::RunInPrivateXServer("ModelViewPictures.DISABLED_PanelsInChild", "1024x768x24");
}

TEST(ModelViewPictures, StepChange) {
  test_support::RunInPrivateXServer("ModelViewPictures.DISABLED_StepChangeInChild", "1024x768x24");
}

TEST(ModelViewPictures, ThreeD) {
  test_support::RunInPrivateXServer("ModelViewPictures.DISABLED_ThreeDInChild", "1024x768x24");
}

}  // namespace
}  // namespace vrk::app
