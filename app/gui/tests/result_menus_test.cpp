// The program's main job, on the real main window with the reference
// projects opened as the command line names them, on a private X server (the
// frames are the plot widget's own): every report entry the menus offer for
// the 2D sample shows its report (title, legend, a frame of its own), one
// whole menu of the 3D reference project likewise; the view's menus are in
// the menu bar right after the project opens and after each added view; two
// projects each show their plot when activated; the steps box lists every
// saved step; and the values on screen are those the loaders read.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "plot/gui/opengl_window_output.h"
#include "reports/report_manager.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/user_registry.h"
#include "tables/gui/result_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

using gui_testing::TOpenedMainWindow;

// The menus of the main menu bar in their order, and whether one of them
// is the active view's own.
QMenu* BarMenu(QMenuBar& bar, const QString& objectName) {
  for (QAction* action : bar.actions())
    if (action->menu() != nullptr && action->menu()->objectName() == objectName) return action->menu();
  return nullptr;
}

bool BarHolds(QMenuBar& bar, QMenu* menu) { return bar.actions().contains(menu->menuAction()); }

struct TReportEntry {
  QAction* Action;
  std::string Path;
};

// The catalogue entry a report action of the active view stands for: the
// report item of the view's menu tree with the action's name.
const reports::TReportInformation* ReportOfEntry(views::gui::TFrmVisualization& form, const QAction& action) {
  std::function<const reports::TReportInformation*(const reports::TVrkMenuItem&)> find =
      [&](const reports::TVrkMenuItem& item) -> const reports::TReportInformation* {
    for (int i = 0; i < item.Count(); ++i) {
      const reports::TVrkMenuItem& child = *item.Items(i);
      if (const auto* entry = dynamic_cast<const reports::TReportMenuItem*>(&child);
          entry != nullptr && entry->ReportInformation() != nullptr &&
          action.objectName().toStdString() == child.Name())
        return entry->ReportInformation();
      if (const reports::TReportInformation* found = find(child)) return found;
    }
    return nullptr;
  };
  return find(form.MainMenu());
}

// The report entries a menu offers (shown and enabled), at any depth, with
// their menu paths.
void CollectReportEntries(QMenu& menu, const std::string& path, std::vector<TReportEntry>& entries) {
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    const std::string caption = path + " > " + action->text().toStdString();
    if (action->menu() != nullptr)
      CollectReportEntries(*action->menu(), caption, entries);
    else if (action->objectName().startsWith("DynamicMenu"))
      entries.push_back({action, caption});
  }
}

std::vector<TReportEntry> ReportEntries(QMenuBar& bar, const QString& onlyMenu = {}) {
  std::vector<TReportEntry> entries;
  for (QAction* top : bar.actions())
    if (top->isVisible() && top->menu() != nullptr && (onlyMenu.isEmpty() || top->menu()->objectName() == onlyMenu))
      CollectReportEntries(*top->menu(), top->text().toStdString(), entries);
  return entries;
}

std::size_t Colours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

// The share of the image's pixels that are black.
double BlackShare(const QImage& image) {
  int black = 0, all = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      ++all;
      black += (image.pixel(x, y) & 0xFFFFFF) == 0;
    }
  return all == 0 ? 1 : static_cast<double>(black) / all;
}

// Chooses every entry in turn and checks what the view shows: the
// report's title in line 0 of the title, the report's quantity and unit in
// the legend where the report has one, and a drawn frame that is not
// uniform and differs from the frame of the entry before.
// A table entry opens a "Table of results" of its report instead; that
// view is closed again and the walk goes on in the plot view. Answers the
// number of tables opened.
int WalkReportEntries(TOpenedMainWindow& opened, const std::vector<TReportEntry>& entries, const std::string& pictures,
                      const QString& onlyMenu = {}) {
  EXPECT_FALSE(entries.empty());
  if (entries.empty()) return 0;
  views::gui::TFrmVisualization* plotView = opened.ActiveForm();
  int tables = 0;
  QImage previous = opened.ViewPicture();
  model::TContourType previousQuantity = model::ctNone;
  std::string previousTitle;
  bool previousUniform = false;
  int shown = 0;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const TReportEntry& entry = entries[index];
    SCOPED_TRACE(entry.Path);
    const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    // The menus are made anew as views come and go: the entry is looked up
    // again by its place.
    const std::vector<TReportEntry> now = ReportEntries(*opened.Window->menuBar(), onlyMenu);
    EXPECT_LT(index, now.size());
    if (index >= now.size()) return tables;
    EXPECT_EQ(now[index].Path, entry.Path);
    // What the entry stands for, from the catalogue (not from the view).
    const reports::TReportInformation* clicked = ReportOfEntry(*opened.ActiveForm(), *now[index].Action);
    EXPECT_NE(clicked, nullptr) << "an entry of no catalogue report";
    if (clicked == nullptr) return tables;
    now[index].Action->trigger();
    if (auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(opened.Window->MdiArea()->currentSubWindow())) {
      // A table entry opens the "Table of results" of its report.
      EXPECT_EQ(clicked->OutputType(), reports::otTable);
      EXPECT_EQ(table->TableData().TableType().OutputType(), reports::otTable);
      EXPECT_NE(table->TableManager(), nullptr);
      ++tables;
      table->close();
      QTest::qWait(20);
      opened.Window->MdiArea()->setActiveSubWindow(plotView);
      // The plot view is shown and drawn again.
      gui_testing::Settle(300);
      EXPECT_EQ(opened.ActiveForm(), plotView);
      previous = opened.ViewPicture();
      continue;
    }
    visualization::TVisualizationData& data = opened.ActiveData();
    const reports::TReportInformation* report = data.DisplayManager().DisplayType();
    EXPECT_NE(report, nullptr);
    if (report == nullptr) return tables;
    // The view shows the report clicked (the view's catalogue is the
    // project's copy: the same entry by its number).
    EXPECT_EQ(report->ID(), clicked->ID()) << "shows report " << report->ID() << " for report " << clicked->ID();
    const QImage frame = opened.Frame();
    EXPECT_FALSE(frame.isNull());
    if (frame.isNull()) return tables;
    // Title line 0 starts with the clicked report's title (its scale and
    // step follow).
    const std::string line0 = data.TitleDrawer().TitleText()[0];
    EXPECT_FALSE(clicked->Description().empty());
    EXPECT_EQ(line0.rfind(clicked->Description(), 0), 0u) << line0 << " is not titled " << clicked->Description();
    if (data.DisplayManager().CanDisplayLegend()) {
      // The legend's quantity is the report's, in the unit the project
      // gives the quantity's unit type (state and calculated parameters
      // have units of their own).
      EXPECT_EQ(data.DisplayManager().MainContourType(), clicked->GetMainContourType());
      const model::TUnitType unitType = model::ContourTypeUnitTypes()[clicked->GetMainContourType()];
      const std::string unit =
          unitType == model::utUndefined ? data.GetUnitText() : data.Project().UnitTypeText(unitType);
      EXPECT_NE(data.LegendDrawer().GetUnitCaption().find(unit), std::string::npos)
          << data.LegendDrawer().GetUnitCaption() << " lacks " << unit;
      EXPECT_TRUE(data.DisplayManager().HasMinMax()) << "a legend without a range";
    }
    EXPECT_GT(Colours(frame), 2u) << "a uniform frame";
    const QImage picture = opened.ViewPicture();
    // Two entries may show one picture only when it cannot tell them apart:
    // two catalogue entries of one quantity, or quantities of one title
    // that the step holds as one uniform value (the flow of a project
    // without flow).
    const std::string title = data.TitleDrawer().TitleText()[0] + "|" + data.TitleDrawer().TitleText()[1];
    const bool uniform = data.DisplayManager().HasMinMax() &&
                         data.DisplayManager().MinDisplayedValue() == data.DisplayManager().MaxDisplayedValue();
    const bool indistinct = (report->GetMainContourType() == previousQuantity && title == previousTitle) ||
                            (uniform && previousUniform && title == previousTitle);
    if (!indistinct) {
      EXPECT_NE(picture, previous) << "the view did not change";
    }
    previousQuantity = report->GetMainContourType();
    previousTitle = title;
    previousUniform = uniform;
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failuresBefore &&
        std::getenv("VRK_TEST_PICTURES") != nullptr) {
      previous.save(QString::fromStdString(
          gui_testing::TestPictureFile(pictures + "before" + std::to_string(shown) + ".png").string()));
      picture.save(QString::fromStdString(
          gui_testing::TestPictureFile(pictures + "fail" + std::to_string(shown) + ".png").string()));
      std::fprintf(stderr, "entry %d: report %d %s\n", shown, report->ID(), entry.Path.c_str());
    }
    if (shown++ % 10 == 0)
      picture.save(
          QString::fromStdString(gui_testing::TestPictureFile(pictures + std::to_string(shown) + ".png").string()));
    previous = picture;
  }
  return tables;
}

// ---- the 2D sample: every report entry ----

void CheckEveryReportOfTheSample() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  const std::vector<TReportEntry> entries = ReportEntries(*opened.Window->menuBar());
  // The deformations, stresses and mesh menus offer the sample's results.
  EXPECT_GT(entries.size(), 40u);
  // The table entries open their tables.
  EXPECT_GT(WalkReportEntries(opened, entries, "report2d_"), 0);
}

// ---- the 3D reference project: the whole "Deformations" menu ----

void CheckOneMenuOfThe3DProject() {
  TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  const std::vector<TReportEntry> entries = ReportEntries(*opened.Window->menuBar(), "mnuDeformations");
  EXPECT_GT(entries.size(), 10u);
  WalkReportEntries(opened, entries, "report3d_", "mnuDeformations");
}

// ---- merging, two projects, steps, values ----

// Every entry of a view's menus, nested ones too, as a user meets it.
std::vector<std::string> MenuStates(const views::gui::TFrmVisualization& form) {
  std::vector<std::string> states;
  std::function<void(const QMenu&, const std::string&)> walk = [&](const QMenu& menu, const std::string& path) {
    for (const QAction* action : menu.actions()) {
      const std::string at = path + " > " + action->objectName().toStdString() + " " + action->text().toStdString();
      states.push_back(at + (action->isVisible() ? " shown" : " hidden") +
                       (action->isEnabled() ? " enabled" : " disabled") +
                       (action->isCheckable() ? (action->isChecked() ? " checked" : " unchecked") : "") + " " +
                       action->shortcut().toString().toStdString());
      if (action->menu() != nullptr) walk(*action->menu(), at);
    }
  };
  for (const QMenu* menu : form.Menus()) {
    const QAction* top = menu->menuAction();
    states.push_back(menu->objectName().toStdString() + (top->isVisible() ? " shown" : " hidden") +
                     (top->isEnabled() ? " enabled" : " disabled"));
    walk(*menu, menu->objectName().toStdString());
  }
  return states;
}

void CheckMergedMenusAndViews() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  QMenuBar& bar = *opened.Window->menuBar();
  gui::TMainWindowMenus& menus = opened.Window->Menus();
  EXPECT_TRUE(menus.ViewMenu->menuAction()->isVisible()) << "no project: the main window's View menu";
  ASSERT_TRUE(opened.Open());
  // Right after the opening, before any event: the view's menus are in the
  // bar, the main window's View menu is hidden, the duplicate entry and the
  // steps button are there.
  views::gui::TFrmVisualization* first = opened.ActiveForm();
  ASSERT_NE(first, nullptr);
  for (QMenu* menu : first->Menus()) EXPECT_TRUE(BarHolds(bar, menu)) << menu->objectName().toStdString();
  EXPECT_NE(BarMenu(bar, "mnuDeformations"), nullptr);
  EXPECT_FALSE(menus.ViewMenu->menuAction()->isVisible());
  EXPECT_TRUE(menus.DuplicateModelView->isVisible());
  EXPECT_TRUE(menus.DuplicateModelView->isEnabled());
  EXPECT_TRUE(opened.Window->StepsToolBar()->StepPhasesButton()->isEnabled());
  EXPECT_FALSE(opened.Window->StepsToolBar()->StepPhasesButton()->icon().isNull());
  // The new view's menus were adjusted once, after its hooks and tables
  // were attached: adjusting them again changes no entry.
  const std::vector<std::string> asOpened = MenuStates(*first);
  EXPECT_GT(asOpened.size(), 20u);
  first->AdjustMenuToCurrentView();
  EXPECT_EQ(MenuStates(*first), asOpened);

  // "Duplicate model view": the new view's menus take the old ones' place.
  menus.DuplicateModelView->trigger();
  views::gui::TFrmVisualization* second = opened.ActiveForm();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  for (QMenu* menu : second->Menus()) EXPECT_TRUE(BarHolds(bar, menu));
  for (QMenu* menu : first->Menus()) EXPECT_FALSE(BarHolds(bar, menu));
  EXPECT_FALSE(menus.ViewMenu->menuAction()->isVisible());

  // "Open model view" of the project manager window.
  opened.Window->AddModelView(*opened.Window->Project(0));
  views::gui::TFrmVisualization* third = opened.ActiveForm();
  ASSERT_NE(third, nullptr);
  ASSERT_NE(third, second);
  for (QMenu* menu : third->Menus()) EXPECT_TRUE(BarHolds(bar, menu));
  EXPECT_FALSE(menus.ViewMenu->menuAction()->isVisible());

  // Each view's report entries act on that view only.
  const std::vector<TReportEntry> entries = ReportEntries(bar, "mnuDeformations");
  ASSERT_FALSE(entries.empty());
  const reports::TReportInformation* before =
      dynamic_cast<visualization::TVisualizationData&>(*first->VisualizationData()).DisplayManager().DisplayType();
  entries.back().Action->trigger();
  EXPECT_EQ(
      dynamic_cast<visualization::TVisualizationData&>(*first->VisualizationData()).DisplayManager().DisplayType(),
      before);
}

void CheckTwoProjectsShowTheirPlots() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  opened_project_testing::TFootingCopy other("footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  ASSERT_TRUE(opened.Open(other.ProjectFile()));
  gui_testing::Settle(300);
  const QList<QMdiSubWindow*> windows = opened.Window->MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), 2);
  for (int round = 0; round < 2; ++round)
    for (QMdiSubWindow* window : windows) {
      opened.Window->MdiArea()->setActiveSubWindow(window);
      gui_testing::Settle(300);
      plot::gui::TOpenGLWindowOutput* canvas = opened.Canvas(*window);
      ASSERT_NE(canvas, nullptr);
      const QImage shot = opened.Window->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QImage plot = shot.copy(QRect(canvas->mapTo(opened.Window.get(), QPoint(0, 0)), canvas->size()));
      shot.save(QString::fromStdString(gui_testing::TestPictureFile("two_projects.png").string()));
      EXPECT_LT(BlackShare(plot), 0.2) << "the plot area is black";
      EXPECT_GT(Colours(plot), 4u);
    }
}

void CheckStepMode() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  QTest::qWait(100);
  gui::TStepsToolBar& steps = *opened.Window->StepsToolBar();
  QToolButton* mode = steps.StepPhasesButton();
  ASSERT_TRUE(mode->isEnabled());
  EXPECT_FALSE(mode->isChecked()) << "phases listed first";
  mode->click();
  ASSERT_TRUE(steps.Box().StepMode());
  // Every saved step, each with its phase.
  std::vector<int> listed;
  for (const TStepsBoxItem& item : steps.Box().Items()) {
    ASSERT_TRUE(item.Step.has_value()) << item.Text;
    listed.push_back(item.Step->Step());
  }
  EXPECT_EQ(listed, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(steps.StepsCombo()->count(), 5);
  for (int i = 3; i <= 4; ++i)
    EXPECT_NE(steps.StepsCombo()->itemText(i).toStdString().find("Phase_2"), std::string::npos)
        << steps.StepsCombo()->itemText(i).toStdString();
  EXPECT_EQ(steps.StepsCombo()->currentIndex(), 4) << "the last step is shown";
  // Choosing step 3 loads it: the project, the view's maximum and its
  // frame follow.
  const QImage before = opened.Frame();
  const std::string maximumBefore = opened.ActiveData().TitleDrawer().TitleText()[1];
  steps.Box().Choose(3);
  TOutputProjectManager& project = *opened.Window->Project(0);
  EXPECT_EQ(project.Data().Step(), 3);
  const QImage after = opened.Frame();
  EXPECT_NE(opened.ActiveData().TitleDrawer().TitleText()[1], maximumBefore);
  EXPECT_NE(after, before);
  EXPECT_EQ(steps.StepsCombo()->currentIndex(), 3);
}

// The number a title line gives after "=", and the size of its last
// printed digit.
bool ParseTitleValue(const std::string& line, double& value, double& lastDigit) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  std::size_t begin = line.find_first_not_of(' ', equals + 1);
  std::size_t end = begin;
  while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.' ||
                               line[end] == '-' || line[end] == 'E' || line[end] == 'e' || line[end] == '+'))
    ++end;
  const std::string number = line.substr(begin, end - begin);
  if (number.empty()) return false;
  value = std::stod(number);
  const std::size_t exponent = number.find_first_of("Ee");
  const std::string mantissa = number.substr(0, exponent);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int power = exponent == std::string::npos ? 0 : std::stoi(number.substr(exponent + 1));
  lastDigit = std::pow(10.0, power - decimals);
  return true;
}

void CheckValuesOnScreen() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  QTest::qWait(100);
  TOutputProjectManager& project = *opened.Window->Project(0);
  results::TDataModel& data = project.Data();
  ASSERT_EQ(data.Step(), 4) << "the sample opens on its last step";

  // Total displacements: the largest |u| over the nodes the loaders read.
  const std::vector<TReportEntry> deformations = ReportEntries(*opened.Window->menuBar(), "mnuDeformations");
  const auto entryOf = [](const std::vector<TReportEntry>& entries, const std::string& tail) -> QAction* {
    for (const TReportEntry& entry : entries)
      if (entry.Path.size() >= tail.size() &&
          entry.Path.compare(entry.Path.size() - tail.size(), tail.size(), tail) == 0)
        return entry.Action;
    return nullptr;
  };
  QAction* total = entryOf(deformations, "Total displacements > |u|");
  ASSERT_NE(total, nullptr);
  total->trigger();
  (void)opened.Frame();
  const results::TResultData& store = data.ResultData();
  double largest = 0;
  for (const model::TNode& node : data.Nodes()) {
    const geometry::TVrkPointRec u = store.GetVectorContourBuffer(model::ctUtot).GetVector(node.ID());
    largest = std::max(largest, std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z));
  }
  const std::string line1 = opened.ActiveData().TitleDrawer().TitleText()[1];
  double shownMaximum = 0, digit = 0;
  ASSERT_TRUE(ParseTitleValue(line1, shownMaximum, digit)) << line1;
  EXPECT_NEAR(shownMaximum, largest, digit / 2 + 1e-12) << line1;

  // A stress report: its extreme is the extreme of the values the data
  // model answers for that quantity.
  const std::vector<TReportEntry> stresses = ReportEntries(*opened.Window->menuBar(), "mnuMainStresses");
  QAction* syy = nullptr;
  for (const TReportEntry& entry : stresses)
    if (entry.Path.find("Cartesian effective stresses") != std::string::npos &&
        entry.Path.find("yy") != std::string::npos)
      syy = entry.Action;
  ASSERT_NE(syy, nullptr);
  syy->trigger();
  (void)opened.Frame();
  const visualization::TDisplayManager& display = opened.ActiveData().DisplayManager();
  const model::TContourType quantity = display.MainContourType();
  // A shading is drawn from the values at the elements' nodes.
  ASSERT_EQ(display.PlotType(), plot::ptShadings);
  double low = 1e300, high = -1e300;
  for (model::TSoilElem* element : data.SoilElementList())
    for (model::TNode* node : element->Nodes()) {
      const double value = data.GetSoilNodeContourTypeData(quantity, element, node, 0, 0.0, display.UseSmoothing());
      low = std::min(low, value);
      high = std::max(high, value);
    }
  ASSERT_TRUE(display.HasMinMax());
  EXPECT_NEAR(display.MinDisplayedValue(), low, 1e-9 * std::max(1.0, std::fabs(low)));
  EXPECT_NEAR(display.MaxDisplayedValue(), high, 1e-9 * std::max(1.0, std::fabs(high)));
}

TEST(ResultMenus, DISABLED_EveryReportOfTheSampleInChild) { CheckEveryReportOfTheSample(); }
TEST(ResultMenus, DISABLED_OneMenuOfThe3DProjectInChild) { CheckOneMenuOfThe3DProject(); }
TEST(ResultMenus, DISABLED_MergedMenusInChild) { CheckMergedMenusAndViews(); }
TEST(ResultMenus, DISABLED_TwoProjectsInChild) { CheckTwoProjectsShowTheirPlots(); }
TEST(ResultMenus, DISABLED_StepModeInChild) { CheckStepMode(); }
TEST(ResultMenus, DISABLED_ValuesOnScreenInChild) { CheckValuesOnScreen(); }

// Each in a process of its own (a process serves one product), on a
// private X server.
TEST(ResultMenus, EveryReportOfTheSample) {
  test_support::RunInPrivateXServer("ResultMenus.DISABLED_EveryReportOfTheSampleInChild", "1280x900x24");
}
TEST(ResultMenus, OneMenuOfThe3DProject) {
  test_support::RunInPrivateXServer("ResultMenus.DISABLED_OneMenuOfThe3DProjectInChild", "1280x900x24");
}
TEST(ResultMenus, MergedMenus) {
  test_support::RunInPrivateXServer("ResultMenus.DISABLED_MergedMenusInChild", "1280x900x24");
}
TEST(ResultMenus, TwoProjects) {
  test_support::RunInPrivateXServer("ResultMenus.DISABLED_TwoProjectsInChild", "1280x900x24");
}
TEST(ResultMenus, StepMode) {
  test_support::RunInPrivateXServer("ResultMenus.DISABLED_StepModeInChild", "1280x900x24");
}
TEST(ResultMenus, ValuesOnScreen) {
  test_support::RunInPrivateXServer("ResultMenus.DISABLED_ValuesOnScreenInChild", "1280x900x24");
}

}  // namespace
}  // namespace vrk::app
