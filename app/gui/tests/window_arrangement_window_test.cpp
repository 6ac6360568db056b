// Arranging the views of two projects from the Window menu, on the real
// main window under a private X server, as a user does with footing2d (its
// model view and its table) and wall2d open: "Cascade" gives every view
// most of the area, each a title bar below and beside the one before with
// its title in sight and the active view in front; after "Duplicate model
// view" and "Tile vertically", after activating another project's view
// and after File > "Close active project" with the other project's views
// open, the main window's caption names the active view and so its
// project, as it does while the view is maximised.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <set>
#include <string>
#include <utility>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace {

using gui_testing::TOpenedMainWindow;

void SavePicture(TQovOutMainForm& window, const std::string& name) {
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile(name).string()));
}

// The caption names the active view (whose title starts with its
// project's name) after the program's own name.
void ExpectCaptionNamesTheActiveView(TQovOutMainForm& window, const std::string& when) {
  SCOPED_TRACE(when);
  const QMdiSubWindow* active = window.MdiArea()->currentSubWindow();
  ASSERT_NE(active, nullptr);
  const TOutputProjectManager* project = window.GetActiveProject();
  ASSERT_NE(project, nullptr);
  const std::string title = active->windowTitle().toStdString();
  EXPECT_EQ(title.rfind(project->ProjectName() + " - ", 0), 0u) << title;
  const std::string caption = window.windowTitle().toStdString();
  EXPECT_TRUE(caption.starts_with("GORVAN 2D Output")) << caption;
  EXPECT_TRUE(caption.ends_with(" - [" + title + "]")) << caption << " does not name " << title;
}

void CheckCascadeAndCaptions() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  opened_project_testing::TFootingCopy wall("wall2d", "wall2d.v2dx");
  TQovOutMainForm& window = *opened.Window;
  window.resize(1280, 900);
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(500);
  gui::TMainWindowMenus& menus = window.Menus();
  ASSERT_TRUE(menus.btnTable->isEnabled());
  menus.btnTable->trigger();
  gui_testing::Settle(500);
  ASSERT_TRUE(opened.Open(wall.ProjectFile()));
  gui_testing::Settle(800);
  QMdiArea& area = *window.MdiArea();
  ASSERT_EQ(area.subWindowList().size(), 3) << "footing2d's model view and table, wall2d's model view";
  QMdiSubWindow* wallView = area.currentSubWindow();
  ASSERT_NE(wallView, nullptr);
  ExpectCaptionNamesTheActiveView(window, "a project opened");

  // Window > Cascade.
  menus.Cascade->trigger();
  gui_testing::Settle(500);
  SavePicture(window, "window_cascade.png");
  const QRect viewport = area.viewport()->rect();
  QStyleOptionTitleBar option;
  option.initFrom(wallView);
  const int titleBar = wallView->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, wallView);
  const QList<QMdiSubWindow*> stacked = area.subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(stacked.size(), 3);
  EXPECT_EQ(stacked.last(), wallView) << "the active view in front";
  EXPECT_EQ(area.currentSubWindow(), wallView);
  std::set<std::pair<int, int>> corners;
  for (int i = 0; i < stacked.size(); ++i) {
    const QMdiSubWindow* view = stacked[i];
    SCOPED_TRACE(view->windowTitle().toStdString());
    EXPECT_FALSE(view->isMaximized());
    const QRect frame = view->geometry();
    EXPECT_TRUE(viewport.contains(frame)) << "inside the area";
    EXPECT_GE(frame.width(), viewport.width() * 2 / 3) << "most of the area's width";
    EXPECT_GE(frame.height(), viewport.height() * 2 / 3) << "most of the area's height";
    corners.insert({frame.left(), frame.top()});
    // The title bar of each shows below those in front of it.
    if (i + 1 < stacked.size()) {
      EXPECT_GE(stacked[i + 1]->geometry().top() - frame.top(), titleBar) << "its title bar in sight";
      EXPECT_GT(stacked[i + 1]->geometry().left(), frame.left());
    }
  }
  EXPECT_EQ(corners.size(), 3u);
  ExpectCaptionNamesTheActiveView(window, "cascaded");

  // Another project's view activated, as the Window menu's list does.
  QMdiSubWindow* footingView = nullptr;
  for (QMdiSubWindow* view : area.subWindowList())
    if (view->windowTitle().startsWith("footing2d - Model")) footingView = view;
  ASSERT_NE(footingView, nullptr);
  area.setActiveSubWindow(footingView);
  gui_testing::Settle(300);
  ExpectCaptionNamesTheActiveView(window, "footing2d's view activated");

  // Window > "Duplicate model view", then "Tile vertically".
  ASSERT_TRUE(menus.DuplicateModelView->isEnabled());
  menus.DuplicateModelView->trigger();
  gui_testing::Settle(800);
  ASSERT_EQ(area.subWindowList().size(), 4);
  ExpectCaptionNamesTheActiveView(window, "a model view duplicated");
  menus.TileVertically->trigger();
  gui_testing::Settle(500);
  SavePicture(window, "window_tiled.png");
  for (const QMdiSubWindow* view : area.subWindowList()) EXPECT_FALSE(view->isMaximized());
  ExpectCaptionNamesTheActiveView(window, "tiled");

  // File > "Close active project": footing2d's three views go, wall2d's
  // view is the active one.
  ASSERT_TRUE(menus.CloseActiveProject->isEnabled());
  menus.CloseActiveProject->trigger();
  gui_testing::SettleUntil([&] { return area.subWindowList().size() == 1; });
  gui_testing::Settle(300);
  ASSERT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(area.currentSubWindow(), wallView);
  ASSERT_NE(window.GetActiveProject(), nullptr);
  EXPECT_EQ(window.GetActiveProject()->ProjectName(), "wall2d");
  SavePicture(window, "window_closed_project.png");
  ExpectCaptionNamesTheActiveView(window, "the other project closed");

  // The last view closed: the caption names no view.
  menus.CloseWindow->trigger();
  gui_testing::SettleUntil([&] { return area.subWindowList().isEmpty(); });
  EXPECT_EQ(window.windowTitle().toStdString().find(" - ["), std::string::npos) << window.windowTitle().toStdString();
}

TEST(WindowArrangement, DISABLED_CascadeAndCaptionsInChild) { CheckCascadeAndCaptions(); }

TEST(WindowArrangement, CascadeGivesTheViewsTheAreaAndTheCaptionNamesTheActiveView) {
  test_support::RunInPrivateXServer("WindowArrangement.DISABLED_CascadeAndCaptionsInChild", "1600x1000x24");
}

}  // namespace
}  // namespace vrk::app
