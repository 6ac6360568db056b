// What a user does every day on the samples, on the real main window: the
// views that stay maximised with their name in the caption when another
// closes, the step keys that keep the plot view active while a table is
// open, the view buttons that are enabled only when they can act.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/project_views.h"
#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "plot/legend_data.h"
#include "plot/plot_frame.h"
#include "plot/plot_rec_geometry.h"
#include "plot/tests/fake_canvas.h"
#include "plot/title_drawer.h"
#include "reports/menu_tree.h"
#include "reports/report_information.h"
#include "reports/report_manager.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "runtime/tests/python_helper.h"
#include "test_support/requirements.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/plot_panel.h"

namespace vrk::app {
namespace {

using gui_testing::TOpenedMainWindow;

QMdiSubWindow* Current(TOpenedMainWindow& opened) { return opened.Window->MdiArea()->currentSubWindow(); }

TEST(EverydayPaths, ClosingASecondViewLeavesTheOtherMaximisedAndNamed) {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(300);
  QMdiSubWindow* first = Current(opened);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isMaximized());
  const QString firstTitle = first->windowTitle();
  // A maximised view names itself in the main window's caption.
  EXPECT_TRUE(opened.Window->windowTitle().contains(firstTitle)) << opened.Window->windowTitle().toStdString();

  gui::TMainWindowMenus& menus = opened.Window->Menus();
  // A second view opened and closed as a user does: by its frame's close
  // button (the window's close) or by Window > "Close window".
  const struct {
    const char* Name;
    QAction* Opens;
    bool ByMenu;
  } cases[] = {{"a table", menus.btnTable, false},
               {"a duplicated model view", menus.DuplicateModelView, false},
               {"a table closed from the menu", menus.btnTable, true}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    ASSERT_TRUE(item.Opens->isEnabled());
    item.Opens->trigger();
    gui_testing::Settle(300);
    QMdiSubWindow* second = Current(opened);
    ASSERT_NE(second, first);
    ASSERT_EQ(opened.Window->MdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(second->isMaximized());
    if (item.ByMenu)
      menus.CloseWindow->trigger();
    else
      second->close();
    // The view that follows is maximised once the closed one is gone.
    gui_testing::SettleUntil(
        [&] { return opened.Window->MdiArea()->subWindowList().size() == 1 && first->isMaximized(); });
    ASSERT_EQ(opened.Window->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(Current(opened), first);
    EXPECT_TRUE(first->isMaximized());
    EXPECT_TRUE(opened.Window->windowTitle().contains(firstTitle)) << opened.Window->windowTitle().toStdString();
  }
}

TEST(EverydayPaths, TheStepKeysKeepThePlotViewActiveWithATableOpen) {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(300);
  QMdiSubWindow* plot = Current(opened);
  opened.Window->Menus().btnTable->trigger();
  gui_testing::Settle(300);
  QMdiSubWindow* table = Current(opened);
  ASSERT_NE(table, plot);
  opened.Window->MdiArea()->setActiveSubWindow(plot);
  QTest::qWait(100);
  ASSERT_EQ(Current(opened), plot);
  // The sample opens at its last step: up to an earlier one, and down back.
  TOutputProjectManager& project = *opened.Window->Project(0);
  const std::int32_t last = project.GetStep();
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : opened.Window.get(), key,
                    Qt::ControlModifier);
    gui_testing::Settle(400);
    const char* name = key == Qt::Key_Up ? "Up" : "Down";
    if (key == Qt::Key_Up)
      EXPECT_LT(project.GetStep(), last) << "the step after Ctrl+" << name;
    else
      EXPECT_EQ(project.GetStep(), last) << "the step after Ctrl+" << name;
    EXPECT_EQ(Current(opened), plot) << "the active view after Ctrl+" << name;
  }
}

// The button and the view's "Reset view" entry, disabled while there is
// nothing to reset: at the start, and again after a reset.
void ExpectResetView(TOpenedMainWindow& opened, bool enabled, const char* when) {
  EXPECT_EQ(opened.Window->Menus().btnZoomReset->isEnabled(), enabled) << when;
  QAction* entry = opened.ActiveForm()->findChild<QAction*>("mnuResetView");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->isEnabled(), enabled) << when;
}

TEST(EverydayPaths, ResetViewIsEnabledOnlyWhenTheViewIsZoomedOrPanned) {
  const struct {
    files::TProductType Product;
    const char* Folder;
    const char* File;
  } samples[] = {{files::pt2DX, "footing2d", "footing2d.v2dx"}, {files::pt3D, "footing3d", "footing3d.v3d"}};
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.Folder);
    TOpenedMainWindow opened(sample.Product, sample.Folder, sample.File);
    ASSERT_TRUE(opened.Open());
    gui_testing::Settle(300);
    ExpectResetView(opened, false, "at the start");
    // The wheel over the plot zooms in.
    views::TPlot& plot = opened.ActiveForm()->Plot();
    const QPointF centre(plot.width() / 2.0, plot.height() / 2.0);
    QWheelEvent wheel(centre, plot.mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&plot, &wheel);
    QTest::qWait(100);
    ExpectResetView(opened, true, "after the wheel");
    opened.Window->Menus().btnZoomReset->trigger();
    QTest::qWait(100);
    ExpectResetView(opened, false, "after the reset");
  }
}

// The entry of the menu bar with this shortcut (a view's result entry),
// chosen as a user chooses it; false: none shown.
QAction* EntryWithShortcut(QMenu& menu, const QKeySequence& keys) {
  emit menu.aboutToShow();
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    if (action->menu() != nullptr) {
      if (QAction* found = EntryWithShortcut(*action->menu(), keys)) return found;
    } else if (action->shortcut() == keys) {
      return action;
    }
  }
  return nullptr;
}

bool ChooseResultEntry(TOpenedMainWindow& opened, char digit) {
  const QKeySequence keys(Qt::CTRL | static_cast<Qt::Key>(digit));
  for (QAction* top : opened.Window->menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr)
      if (QAction* entry = EntryWithShortcut(*top->menu(), keys); entry != nullptr && entry->isEnabled()) {
        entry->trigger();
        gui_testing::Settle(300);
        return true;
      }
  return false;
}

// Drawn on a private X server: the range lines come from the drawn plot.
TEST(EverydayPaths, DISABLED_ThePlasticPointKeyLeavesTheTitleWithThePlasticPointsInChild) {
  for (const auto& [product, folder, file] :
       {std::tuple{files::pt2DX, "footing2d", "footing2d.v2dx"}, {files::pt3D, "footing3d", "footing3d.v3d"}}) {
    SCOPED_TRACE(folder);
    TOpenedMainWindow opened(product, folder, file);
    ASSERT_TRUE(opened.Open());
    gui_testing::Settle(300);
    // Stresses > Plastic points (Ctrl+6): the title holds the key.
    ASSERT_TRUE(ChooseResultEntry(opened, '6'));
    const reports::TReportInformation* shown = opened.ActiveData().DisplayManager().DisplayType();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->HasPlasticPoints()) << shown->Description();
    EXPECT_TRUE(opened.ActiveData().TitleDrawer().IsPlasticPointsTitle);
    // Deformations > Total displacements > |u| (Ctrl+2): the range lines.
    ASSERT_TRUE(ChooseResultEntry(opened, '2'));
    shown = opened.ActiveData().DisplayManager().DisplayType();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetMainContourType(), model::ctUtot);
    EXPECT_FALSE(opened.ActiveData().TitleDrawer().IsPlasticPointsTitle);
    const visualization::TTitleTextArray& title = opened.ActiveData().TitleDrawer().TitleText();
    EXPECT_EQ(title[1].rfind("Maximum value = ", 0), 0u) << title[1];
    EXPECT_NE(title[1], "XXX");
    EXPECT_NE(title[3], "XXX");
  }
}

TEST(EverydayPaths, ThePlasticPointKeyLeavesTheTitleWithThePlasticPoints) {
  test_support::RunInPrivateXServer(
      "EverydayPaths.DISABLED_ThePlasticPointKeyLeavesTheTitleWithThePlasticPointsInChild", "1280x900x24");
}

TEST(EverydayPaths, DISABLED_MagnitudeLegendsStartAtZeroInChild) {
  for (const auto& [product, folder, file] :
       {std::tuple{files::pt2DX, "footing2d", "footing2d.v2dx"}, {files::pt3D, "footing3d", "footing3d.v3d"}}) {
    SCOPED_TRACE(folder);
    TOpenedMainWindow opened(product, folder, file);
    ASSERT_TRUE(opened.Open());
    gui_testing::Settle(300);
    for (model::TContourType magnitude : {model::ctUtot, model::ctPUtot}) {
      SCOPED_TRACE(model::ContourTypeIdentifiers()[magnitude]);
      QAction* entry = gui_testing::PlotEntry(*opened.Window, *opened.ActiveForm(), magnitude);
      ASSERT_NE(entry, nullptr) << "a result menu plots it";
      entry->trigger();
      gui_testing::Settle(500);
      const visualization::TDisplayManager& display = opened.ActiveData().DisplayManager();
      ASSERT_EQ(display.MainContourType(), magnitude);
      const plot::TLegendData& legend = display.LegendData();
      ASSERT_TRUE(legend.HasValidRange(false));
      ASSERT_GE(display.MinDisplayedValue(), 0);
      EXPECT_EQ(legend.MinValue(), 0) << "the legend runs " << legend.MinValue() << " .. " << legend.MaxValue();
      EXPECT_GE(legend.MaxValue(), display.MaxDisplayedValue());
      EXPECT_GE(legend.ContourIntervalArray().front().Low, 0);
    }
  }
}

TEST(EverydayPaths, MagnitudeLegendsStartAtZero) {
  test_support::RunInPrivateXServer("EverydayPaths.DISABLED_MagnitudeLegendsStartAtZeroInChild", "1280x900x24");
}

TEST(EverydayPaths, AnExportedPictureNamesTheVersionOfAboutAndTheProjectFile) {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(300);
  // Help > About names the version.
  std::string version;
  {
    runtime::TMessageBoxRecorder boxes;
    opened.Window->Menus().About->trigger();
    ASSERT_EQ(boxes.Entries().size(), 1u);
    const std::string& about = boxes.Entries()[0].Text;
    const auto at = about.find("Version ");
    ASSERT_NE(at, std::string::npos) << about;
    version = about.substr(at + 8);
  }
  ASSERT_FALSE(version.empty());
  EXPECT_NE(version, "0.0.0.0");
  // The frame an exported (or printed) picture of the view draws: the one
  // "exportimage" draws with, from the view's project.
  plot::testing::TFakeCanvas canvas(100);
  plot::TVrkPlotFrame frame(opened.ActiveData().Project().PlotFrameData());
  frame.SetPlotFrameParameters("", false, "29-12-2026", 100, 800, 1200, -1, &canvas);
  frame.DrawFrame(plot::ftPlotFrame);
  bool namesVersion = false, namesFile = false;
  for (const plot::testing::TDrawnText& text : canvas.Texts) {
    namesVersion = namesVersion || text.Text.ends_with(" Version " + version);
    namesFile = namesFile || text.Text == "footing2d";
  }
  EXPECT_TRUE(namesVersion) << "no \"Version " << version << "\" in the frame";
  EXPECT_TRUE(namesFile) << "no project file name in the frame";
}

// The entry of the active view's menu in the menu bar, as the user finds
// it when opening the menu; null when the menu is not shown.
QAction* ShownEntry(TOpenedMainWindow& opened, const char* menuName, const char* entryName) {
  for (QAction* top : opened.Window->menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr && top->menu()->objectName() == menuName) {
      emit top->menu()->aboutToShow();
      for (QAction* entry : top->menu()->actions())
        if (entry->objectName() == entryName) return entry;
    }
  return nullptr;
}

TEST(EverydayPaths, TheModelMenusOfferOnlyWhatActsInThatDimension) {
  // Frost line and group numbering are drawn in 2D models only.
  for (const auto& [product, folder, file, offered] : {std::tuple{files::pt2DX, "footing2d", "footing2d.v2dx", true},
                                                       std::tuple{files::pt3D, "footing3d", "footing3d.v3d", false}}) {
    SCOPED_TRACE(folder);
    TOpenedMainWindow opened(product, folder, file);
    ASSERT_TRUE(opened.Open());
    gui_testing::Settle(300);
    ASSERT_NE(ShownEntry(opened, "mnuMainGeometry", "mnuDisplayPhreaticLevel"), nullptr) << "the Geometry menu";
    for (const auto& [menu, entry] :
         {std::pair{"mnuMainGeometry", "mnuDisplayFrostLine"}, {"mnuMainMesh", "mnuDisplayGroupClusters"}}) {
      QAction* shown = ShownEntry(opened, menu, entry);
      ASSERT_NE(shown, nullptr) << entry;
      EXPECT_EQ(shown->isVisible(), offered) << entry;
      EXPECT_TRUE(offered || !shown->isEnabled()) << entry;
    }
  }
}

// wall2d draws a straight line from the left edge at y = 11 to the wall's
// toe: the outline of its sand cluster as the project stores it. The
// cluster outlines drawn are exactly the consecutive node pairs of the
// mesh file's cluster block, read here by a reader of its own.
TEST(EverydayPaths, DISABLED_TheClusterOutlinesAreThoseTheProjectStoresInChild) {
  if (!runtime::testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(800);
  bool ok = false;
  const std::string pairs = runtime::testing::RunPython(R"(
import struct
data = open(')" + opened.Footing.Data("data.msh").string() + R"(', 'rb').read()
at = data.index(b'CLUSTERI') + 10
size = struct.unpack_from('<i', data, at)[0]
values = struct.unpack_from('<%di' % (size // 4), data, at + 4)
end = values.index(-1)
counts = values[0:end:2]
points = values[end + 1:]
for n in counts:
    outline, points = points[:n], points[n:]
    for a, b in zip(outline, outline[1:]):
        if a != b and a > 0 and b > 0:
            print(min(a, b), max(a, b))
)",
                                                        &ok);
  ASSERT_TRUE(ok) << pairs;
  model::TNodeList& nodes = opened.Window->Project(0)->Data().Nodes();
  const auto key = [](const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b) {
    std::array<long, 4> k{std::lround(a.X * 100), std::lround(a.Y * 100), std::lround(b.X * 100),
                          std::lround(b.Y * 100)};
    if (std::pair{k[0], k[1]} > std::pair{k[2], k[3]}) k = {k[2], k[3], k[0], k[1]};
    return k;
  };
  std::set<std::array<long, 4>> stored;
  std::istringstream lines(pairs);
  for (std::int32_t a = 0, b = 0; lines >> a >> b;) stored.insert(key(nodes.Get(a)->Coord(), nodes.Get(b)->Coord()));
  std::set<std::array<long, 4>> drawn;
  for (const auto& rec : opened.ActiveData().PlotData().GetPlotElementList(plot::layerGeo))
    if (const auto* line = dynamic_cast<const plot::TPlotRecLine*>(rec.get());
        line != nullptr && line->ElemSide() != nullptr && line->ElemSide()->FSide == model::esClusterBorder)
      drawn.insert(key(line->StartPoint(), line->EndPoint()));
  EXPECT_EQ(drawn, stored);
  // Among them the line across the sand: the stored pair from (0, 11) to
  // the toe (10, 5).
  EXPECT_TRUE(stored.contains(key({0, 11, 0}, {10, 5, 0})));
}

TEST(EverydayPaths, TheClusterOutlinesAreThoseTheProjectStores) {
  test_support::RunInPrivateXServer("EverydayPaths.DISABLED_TheClusterOutlinesAreThoseTheProjectStoresInChild",
                                    "1280x900x24");
}

}  // namespace
}  // namespace vrk::app
