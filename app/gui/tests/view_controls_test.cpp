// Every control of a result view on the real main window, the 2D sample
// and the 3D reference project opened as the command line names them, on a
// private X server: every enabled entry of every menu (the report entries
// have tests of their own), every enabled tool button and mouse-mode
// button has an effect one can see (a window, a change of the view, its
// picture or the clipboard); node numbers show; the zoom window and
// the distance measurement take the mouse and leave their effect (the
// ruler is a mode of structure and cross-section views); no tool or mode
// button is without a picture.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/project_views.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "plot/manipulator_base.h"
#include "plot/plot_world.h"
#include "reports/flag_manager.h"
#include "reports/report_information.h"
#include "reports/rich_text_conversions.h"
#include "runtime/message_box.h"
#include "tables/gui/filter_form.h"
#include "test_support/private_xserver.h"
#include "views/mousemodes/distance_mode.h"
#include "views/mousemodes/scanline_modes.h"
#include "views/mousemodes/zoom_modes.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {

// Records the documents and pages the program asks the desktop to open.
class TOpenedUrls : public QObject {
  Q_OBJECT
 public:
  std::vector<QString> Urls;
 public slots:
  void Open(const QUrl& url) { Urls.push_back(url.toString()); }
};

namespace {

using gui_testing::TOpenedMainWindow;

// What an entry may change.
struct TViewState {
  int Projects = 0;
  int Windows = 0;
  std::vector<QRect> WindowGeometry;
  QString ActiveWindow;
  int ActiveMode = -1;
  reports::TGeometryFlagSet Geometry;
  reports::TViewFlagSet ViewFlags;
  double Explode = 1;
  double ZoomFactor = 1, OffsetX = 0, OffsetY = 0;
  int ZoomHistory = 0;
  int Report = -1;
  int PlotType = -1;
  int Step = -1;
  bool StepMode = false;
  int StepsSelected = -1;
  bool operator==(const TViewState&) const = default;
};

TViewState StateOf(TOpenedMainWindow& opened) {
  TViewState state;
  TQovOutMainForm& window = *opened.Window;
  state.Projects = window.ProjectCount();
  for (QMdiSubWindow* sub : window.MdiArea()->subWindowList()) state.WindowGeometry.push_back(sub->geometry());
  state.Windows = static_cast<int>(state.WindowGeometry.size());
  if (QMdiSubWindow* active = window.MdiArea()->currentSubWindow()) state.ActiveWindow = active->windowTitle();
  state.ActiveWindow += QString::number(reinterpret_cast<quintptr>(window.MdiArea()->currentSubWindow()));
  if (views::gui::TFrmVisualization* form = opened.ActiveForm()) {
    views::TManipulatorList& modes = form->ManipulatorList();
    state.ActiveMode = modes.IndexOf(&modes.ActiveManipulator());
    const visualization::TDisplayManager& display = opened.ActiveData().DisplayManager();
    if (const reports::TFlagManager* flags = display.FlagManager()) {
      state.Geometry = flags->GeometryFlags();
      state.ViewFlags = flags->ViewFlags();
    }
    state.Explode = display.ExplodeFactor();
    const plot::TPlotWorld& camera = opened.ActiveData().PlotWorld();
    state.ZoomFactor = camera.ZoomInfo().Factor();
    state.OffsetX = camera.ZoomInfo().OffsetX();
    state.OffsetY = camera.ZoomInfo().OffsetY();
    state.ZoomHistory = camera.ZoomInfoList().Count();
    state.Report = display.DisplayType() != nullptr ? display.DisplayType()->ID() : -1;
    state.PlotType = static_cast<int>(display.PlotType());
  }
  if (window.ProjectCount() > 0) state.Step = window.Project(0)->Data().Step();
  state.StepMode = window.StepsToolBar()->Box().StepMode();
  state.StepsSelected = window.StepsToolBar()->Box().SelectedIndex();
  return state;
}

// The visible top-level windows other than the main window.
std::set<QWidget*> OtherWindows(const QWidget& main) {
  std::set<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != &main && widget->isVisible() && widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr)
      windows.insert(widget);
  return windows;
}

// What a control did.
struct TEffect {
  std::string Dialog;  // the window it opened (closed again)
  bool StateChanged = false;
  bool FrameChanged = false;
  bool OpenedUrl = false;
  // It put something on the clipboard (a copy of the view).
  bool Clipboard = false;
};

// Runs "act" and reports its effect: a window that opened (a modal one is
// closed from inside its loop), the view state and the view's picture.
TEffect EffectOf(TOpenedMainWindow& opened, TOpenedUrls& urls, const runtime::TMessageBoxRecorder& boxes,
                 const std::function<void()>& act) {
  TEffect effect;
  const std::size_t boxesBefore = boxes.Entries().size();
  const TViewState before = StateOf(opened);
  const QImage pictureBefore = opened.ActiveForm() != nullptr ? opened.ViewPicture() : QImage();
  const std::set<QWidget*> windowsBefore = OtherWindows(*opened.Window);
  const std::size_t urlsBefore = urls.Urls.size();
  const QList<QMdiSubWindow*> viewsBefore = opened.Window->MdiArea()->subWindowList();
  const QPointer<QMdiSubWindow> activeBefore = opened.Window->MdiArea()->currentSubWindow();
  QGuiApplication::clipboard()->clear();
  QTimer closer;
  closer.setInterval(30);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      effect.Dialog = modal->objectName().toStdString() + " (" + modal->windowTitle().toStdString() + ")";
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
  });
  closer.start();
  act();
  QTest::qWait(60);
  // On a loaded machine an action can take longer to show: it is given up
  // to 3 s to show anything at all before it is judged.
  const auto anythingYet = [&] {
    if (!effect.Dialog.empty() || boxes.Entries().size() > boxesBefore || urls.Urls.size() > urlsBefore) return true;
    for (QWidget* window : OtherWindows(*opened.Window))
      if (!windowsBefore.contains(window)) return true;
    if (opened.Window->MdiArea()->subWindowList() != viewsBefore) return true;
    if (!QGuiApplication::clipboard()->image().isNull() || !QGuiApplication::clipboard()->text().isEmpty()) return true;
    if (!(StateOf(opened) == before)) return true;
    return opened.ActiveForm() != nullptr && !pictureBefore.isNull() && opened.ViewPicture() != pictureBefore;
  };
  QElapsedTimer waited;
  waited.start();
  while (!anythingYet() && waited.elapsed() < 3000) QTest::qWait(100);
  closer.stop();
  for (QWidget* window : OtherWindows(*opened.Window))
    if (!windowsBefore.contains(window)) {
      effect.Dialog = window->objectName().toStdString() + " (" + window->windowTitle().toStdString() + ")";
      window->close();
    }
  // A view it opened (a table, a copy of the view) is closed again and the
  // view before is the active one again: the entries walked next are its.
  bool closedViews = false;
  for (QMdiSubWindow* view : opened.Window->MdiArea()->subWindowList())
    if (!viewsBefore.contains(view)) {
      effect.Dialog = "view " + view->windowTitle().toStdString();
      view->close();
      closedViews = true;
    }
  if (closedViews) {
    gui_testing::SettleUntil([&] {
      for (QMdiSubWindow* view : opened.Window->MdiArea()->subWindowList())
        if (!viewsBefore.contains(view)) return false;
      return true;
    });
    if (activeBefore) opened.Window->MdiArea()->setActiveSubWindow(activeBefore.data());
    QTest::qWait(50);
  }
  if (boxes.Entries().size() > boxesBefore) effect.Dialog = "message box (" + boxes.Entries().back().Caption + ")";
  effect.OpenedUrl = urls.Urls.size() > urlsBefore;
  effect.Clipboard = !QGuiApplication::clipboard()->image().isNull() || !QGuiApplication::clipboard()->text().isEmpty();
  effect.StateChanged = !(StateOf(opened) == before);
  if (opened.ActiveForm() != nullptr && !pictureBefore.isNull())
    effect.FrameChanged = opened.ViewPicture() != pictureBefore;
  return effect;
}

std::string Described(const TEffect& effect) {
  std::string text;
  if (!effect.Dialog.empty()) text += "opens " + effect.Dialog + "; ";
  if (effect.StateChanged) text += "state; ";
  if (effect.FrameChanged) text += "frame; ";
  if (effect.OpenedUrl) text += "document; ";
  if (effect.Clipboard) text += "clipboard; ";
  return text.empty() ? "nothing" : text;
}

struct TMenuEntry {
  // Entries may go while the walk runs (the recent files are listed anew
  // with every change of step).
  QPointer<QAction> Action;
  std::string Path;
};

void CollectEntries(QMenu& menu, const std::string& path, std::vector<TMenuEntry>& entries) {
  emit menu.aboutToShow();  // the Window menu lists its windows then
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    const std::string caption = path + " > " + action->text().toStdString();
    if (action->menu() != nullptr)
      CollectEntries(*action->menu(), caption, entries);
    else if (!action->objectName().startsWith("DynamicMenu"))
      entries.push_back({action, caption});
  }
}

// The entries of the menu bar that end the project, the window or the
// program: walked last, each judged by what it closed.
bool Closes(const std::string& path) {
  for (const char* closing : {"Close window", "Close active project", "Close all projects", "Exit"})
    if (path.size() >= std::string(closing).size() && path.find(closing) != std::string::npos) return true;
  return false;
}

std::string Plain(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

void Drag(QWidget& panel, QPoint from, QPoint to) {
  QTest::mousePress(&panel, Qt::LeftButton, {}, from);
  for (int i = 1; i <= 8; ++i) QTest::mouseMove(&panel, from + (to - from) * i / 8);
  QTest::mouseRelease(&panel, Qt::LeftButton, {}, to);
}

// The view zoomed in by a drag of its zoom window (something for the zoom
// out and reset tools to undo).
void ZoomInByDrag(TOpenedMainWindow& opened) {
  views::gui::TFrmVisualization* form = opened.ActiveForm();
  if (form == nullptr || !form->ManipulatorList().HasManipulatorType<views::TManipulatorZoomWindow>()) return;
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorZoomWindow>();
  views::TPlot& panel = form->Plot();
  Drag(panel, {panel.width() / 3, panel.height() / 3}, {panel.width() / 2, panel.height() / 2});
  QTest::qWait(30);
}

// A right click on the plot as the window system delivers it (through the
// main window: the press goes to the widget under the pointer, then the
// context-menu request); answers the pop-up menu it opened, null for none.
QMenu* RightClickPlot(TOpenedMainWindow& opened, QPoint at) {
  views::gui::TFrmVisualization* form = opened.ActiveForm();
  if (form == nullptr) return nullptr;
  const QPoint inWindow = form->Plot().mapTo(opened.Window.get(), at);
  QTest::mousePress(opened.Window->windowHandle(), Qt::RightButton, {}, inWindow);
  QTest::qWait(80);
  QTest::mouseRelease(opened.Window->windowHandle(), Qt::RightButton, {}, inWindow);
  QTest::qWait(50);
  QMenu* menu = form->ShownPopupMenu();
  return menu != nullptr && menu->isVisible() ? menu : nullptr;
}

// The walk over the menus, tool bars and mouse-mode buttons of the main
// window with the project open: every enabled control has an effect; the
// ones a test cannot judge are listed.
void WalkEveryControl(files::TProductType product, const std::string& folder, const std::string& file) {
  TOpenedMainWindow opened(product, folder, file);
  TOpenedUrls urls;
  // The program's message boxes (the disclaimer, the about box) are
  // recorded and answered.
  runtime::TMessageBoxRecorder boxes;
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, &urls, "Open");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  TQovOutMainForm& window = *opened.Window;
  // A second view, so that the Window menu switches between two.
  window.Menus().DuplicateModelView->trigger();
  QTest::qWait(100);
  std::vector<std::string> notJudged;
  int judged = 0;
  const auto judge = [&](const std::string& what, const std::function<void()>& act, bool frameExpected) {
    SCOPED_TRACE(what);
    const TEffect effect = EffectOf(opened, urls, boxes, act);
    std::fprintf(stderr, "%s: %s\n", what.c_str(), Described(effect).c_str());
    if (effect.OpenedUrl && effect.Dialog.empty() && !effect.StateChanged) {
      notJudged.push_back(what + " (opens a document outside the program)");
      return;
    }
    EXPECT_TRUE(!effect.Dialog.empty() || effect.StateChanged || effect.FrameChanged || effect.Clipboard)
        << "no effect";
    if (frameExpected && !effect.FrameChanged)
      notJudged.push_back(what + " (the flag changed, but this project has nothing of the kind to show)");
    ++judged;
  };

  // ---- the menus ----
  std::vector<TMenuEntry> entries;
  for (QAction* top : window.menuBar()->actions()) {
    // The developer menu of a beta build copies, writes files and loads
    // results: its own test judges it.
    if (top->menu() != nullptr && top->menu()->objectName() == "mnuTest") {
      notJudged.push_back("Develop (the developer entries, judged by their own test)");
      continue;
    }
    if (top->isVisible() && top->menu() != nullptr)
      CollectEntries(*top->menu(), Plain(top->text().toStdString()), entries);
  }
  std::vector<TMenuEntry> closing;
  for (const TMenuEntry& entry : entries) {
    const std::string path = Plain(entry.Path);
    // The entries that end the project, or open another in its place (a
    // recent file: the views whose entries were collected give way), are
    // walked last.
    if (Closes(path) || path.rfind("File > Reopen > ", 0) == 0) {
      closing.push_back(entry);
      continue;
    }
    if (entry.Action.isNull()) {
      notJudged.push_back(path + " (gone: its menu was filled anew)");
      continue;
    }
    // The entry of the window that is active already.
    if (path.rfind("Window > ", 0) == 0 && entry.Action->isCheckable() && entry.Action->isChecked()) {
      notJudged.push_back(path + " (its window is the active one)");
      continue;
    }
    views::gui::TFrmVisualization* form = opened.ActiveForm();
    const int flag = form != nullptr ? form->GeometryFlagOf(entry.Action) : 0;
    const bool wasChecked = entry.Action->isChecked();
    judge(
        path, [&] { entry.Action->trigger(); }, flag != 0);
    if (flag != 0) {
      // The tick follows the flag; a second click puts both back.
      const reports::TFlagManager* flags = opened.ActiveData().DisplayManager().FlagManager();
      EXPECT_EQ(flags->IsGeometryFlagSet(flag), !wasChecked) << path;
      EXPECT_EQ(entry.Action->isChecked(), flags->IsGeometryFlagSet(flag)) << path;
      entry.Action->trigger();
      EXPECT_EQ(entry.Action->isChecked(), wasChecked) << path;
    }
  }

  // ---- the pop-up menu of the plot: a right click opens it; each of its
  // entries, chosen from a pop-up opened anew ----
  {
    const QPoint centre(opened.ActiveForm()->Plot().width() / 2, opened.ActiveForm()->Plot().height() / 2);
    QMenu* popup = RightClickPlot(opened, centre);
    ASSERT_NE(popup, nullptr) << "a right click in the plot opens no pop-up menu";
    std::vector<QString> names;
    for (QAction* action : popup->actions())
      if (action->isVisible() && action->isEnabled() && !action->isSeparator() && action->menu() == nullptr)
        names.push_back(action->objectName());
    popup->close();
    EXPECT_FALSE(names.empty()) << "an empty pop-up menu";
    for (const QString& name : names) {
      QMenu* again = RightClickPlot(opened, centre);
      ASSERT_NE(again, nullptr);
      QAction* action = again->findChild<QAction*>(name) != nullptr ? again->findChild<QAction*>(name) : nullptr;
      for (QAction* candidate : again->actions())
        if (candidate->objectName() == name) action = candidate;
      again->close();
      ASSERT_NE(action, nullptr) << name.toStdString();
      const bool checkable = action->isCheckable();
      judge(
          "pop-up > " + Plain(action->text().toStdString()), [&] { action->trigger(); }, false);
      // A switch (the legend) is put back.
      if (checkable) action->trigger();
      opened.ActiveForm()->SetDefaultManipulator();
    }
  }

  // ---- tool bar 1 and the mouse-mode buttons ----
  for (QAction* action : window.MainToolBar()->actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    if (action->isCheckable() && action->isChecked()) {
      notJudged.push_back("tool bar > " + action->toolTip().toStdString() + " (its mode is the active one)");
      continue;
    }
    ZoomInByDrag(opened);
    judge(
        "tool bar > " + action->toolTip().toStdString(), [&] { action->trigger(); }, false);
    // Back to the default mode for the next button.
    opened.ActiveForm()->SetDefaultManipulator();
  }
  gui::TManipulatorPanel& panel = *window.ManipulatorPanel();
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount; ++i) {
    QToolButton* button = panel.Button(i);
    if (button->isHidden() || !button->isEnabled()) continue;
    const std::string what = "mode button > " + button->toolTip().toStdString();
    if (button->isChecked()) {
      notJudged.push_back(what + " (its mode is the active one)");
      continue;
    }
    judge(
        what, [&] { button->click(); }, false);
    EXPECT_TRUE(button->isChecked() || &opened.ActiveForm()->ManipulatorList().ActiveManipulator() ==
                                           &opened.ActiveForm()->ManipulatorList().GetManipulator(0))
        << what << ": the pressed button follows the active mode";
    QTest::keyClick(opened.ActiveForm(), Qt::Key_Escape);
    EXPECT_EQ(&opened.ActiveForm()->ManipulatorList().ActiveManipulator(),
              &opened.ActiveForm()->ManipulatorList().GetManipulator(0))
        << what << ": Escape returns to the default mode";
  }

  // ---- tool bar 2: the steps; tool bar 3: the plot types ----
  gui::TStepsToolBar& steps = *window.StepsToolBar();
  for (QToolButton* button : {steps.UpButton(), steps.DownButton(), steps.StepPhasesButton(), steps.StepPhasesButton()})
    if (button->isVisible() && button->isEnabled())
      judge(
          "steps > " + button->toolTip().toStdString(), [&] { button->click(); }, false);
  gui::TPlotTypeToolBar& plotTypes = *window.PlotTypeToolBar();
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    if (!plotTypes.ButtonShown(i) || !plotTypes.Button(i)->isEnabled()) continue;
    if (plotTypes.Button(i)->isChecked()) {
      notJudged.push_back("plot types > " + plotTypes.Button(i)->toolTip().toStdString() + " (the shown plot type)");
      continue;
    }
    judge(
        "plot types > " + plotTypes.Button(i)->toolTip().toStdString(), [&] { plotTypes.Button(i)->click(); }, false);
  }

  // ---- the entries that close: the window, the project, the program ----
  for (const TMenuEntry& entry : closing) {
    const std::string path = Plain(entry.Path);
    if (path.rfind("File > Reopen > ", 0) == 0) {
      // The menu is filled anew with every change of step: its entry now,
      // chosen with no project open, opens the project again.
      window.Menus().CloseAllProjects->trigger();
      gui_testing::SettleUntil([&] { return window.ProjectCount() == 0; });
      gui_testing::Settle(300);
      ASSERT_EQ(window.ProjectCount(), 0);
      QAction* recent = nullptr;
      for (QAction* action : window.Menus().ReopenMenu->actions())
        if (recent == nullptr && action->isVisible() && action->isEnabled() && !action->isSeparator()) recent = action;
      ASSERT_NE(recent, nullptr) << "no recent project";
      recent->trigger();
      gui_testing::SettleUntil([&] { return window.ProjectCount() == 1 && opened.ActiveForm() != nullptr; });
      EXPECT_EQ(window.ProjectCount(), 1) << path;
      EXPECT_NE(opened.ActiveForm(), nullptr) << path;
      ++judged;
      continue;
    }
    if (entry.Action.isNull() || !entry.Action->isEnabled() || !entry.Action->isVisible()) continue;
    const int windowsBefore = static_cast<int>(window.MdiArea()->subWindowList().size());
    const int projectsBefore = window.ProjectCount();
    const bool visibleBefore = window.isVisible();
    entry.Action->trigger();
    const auto closedSomething = [&] {
      return static_cast<int>(window.MdiArea()->subWindowList().size()) < windowsBefore ||
             window.ProjectCount() < projectsBefore || window.isVisible() != visibleBefore;
    };
    // What follows the close (queued calls, the start page) runs out too
    // before the project is opened again.
    gui_testing::SettleUntil(closedSomething);
    gui_testing::Settle(300);
    const bool closed = closedSomething();
    EXPECT_TRUE(closed) << path;
    ++judged;
    if (window.ProjectCount() == 0 && path.find("Exit") == std::string::npos) {
      ASSERT_TRUE(opened.Open());
      QTest::qWait(100);
    }
  }
  std::fprintf(stderr, "%d controls judged; not judged:\n", judged);
  for (const std::string& entry : notJudged) std::fprintf(stderr, "  %s\n", entry.c_str());
  EXPECT_GT(judged, 30);
}

// ---- node numbers ----

// The bounding rectangle of the pixels that differ between two frames.
QRect Difference(const QImage& a, const QImage& b) {
  QRect changed;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  return changed;
}

void CheckNodeNumbers() {
  // The nodes shown, as the settings dialog's switch shows them: a node's
  // number is written beside its symbol.
  visualization::TGlobalSettings::ResetInstance();
  visualization::TGlobalSettings::Instance().SetDisplayNodes(true);
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  reports::TFlagManager& flags = *opened.ActiveData().DisplayManager().FlagManager();
  ASSERT_FALSE(flags.IsGeometryFlagSet(17));
  const QImage without = opened.Frame();
  flags.AddGeometryFlag(17);
  const QImage with = opened.Frame();
  with.save(QString::fromStdString(gui_testing::TestPictureFile("node_numbers.png").string()));
  // The model's bounding box on screen: where the frame differs from the
  // plain background.
  const QRgb background = without.pixel(2, 2);
  QRect model;
  for (int y = 0; y < without.height(); ++y)
    for (int x = 0; x < without.width(); ++x)
      if (without.pixel(x, y) != background) model |= QRect(x, y, 1, 1);
  const QRect numbers = Difference(without, with);
  ASSERT_FALSE(numbers.isEmpty()) << "no node number drawn";
  EXPECT_TRUE(model.adjusted(-12, -12, 12, 12).contains(numbers)) << "numbers outside the model";
  EXPECT_GT(numbers.width() * numbers.height(), model.width() * model.height() / 4) << "numbers all over the model";
  flags.RemoveGeometryFlag(17);
  EXPECT_EQ(opened.Frame(), without);
}

// ---- the entries that change what others show ----

// "Group numbering" and "Structure material set numbers" refine the
// numbers another entry writes; "Stress point numbers" writes beside the
// stress points once they are shown. Each changes the frame in that
// company (alone they have nothing to show).
void CheckCombinedFlags() {
  visualization::TGlobalSettings::ResetInstance();
  visualization::TGlobalSettings::Instance().SetDisplayStressPoints(true);
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  views::gui::TFrmVisualization& form = *opened.ActiveForm();
  const auto toggled = [&](const char* name) {
    QAction* entry = form.MenuItem(name);
    EXPECT_TRUE(entry != nullptr && entry->isVisible() && entry->isEnabled()) << name;
    if (entry == nullptr) return false;
    const QImage before = opened.Frame();
    entry->trigger();
    const QImage after = opened.Frame();
    after.save(QString::fromStdString(gui_testing::TestPictureFile(std::string(name) + ".png").string()));
    return after != before;
  };
  // Material set numbers, one per element; grouped, one per cluster.
  EXPECT_TRUE(toggled("mnuDisplayMaterialSetNumbers")) << "no material set numbers";
  EXPECT_TRUE(toggled("mnuDisplayGroupClusters")) << "grouping changes nothing";
  EXPECT_TRUE(toggled("mnuDisplayGroupClusters"));
  EXPECT_TRUE(toggled("mnuDisplayMaterialSetNumbers"));
  // The stress points are shown: their numbers come and go.
  EXPECT_TRUE(toggled("mnuDisplayStressPointNumbers")) << "no stress point numbers";
  EXPECT_TRUE(toggled("mnuDisplayStressPointNumbers"));
}

// ---- stress-point numbers in 3D ----

// The entry of the menu bar's menu "menu" with the caption "caption".
QAction* MenuBarEntry(TQovOutMainForm& window, const QString& menu, const QString& caption) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == menu)
      for (QAction* entry : top->menu()->actions())
        if (entry->text().remove('&') == caption) return entry;
  return nullptr;
}

// The pixels that differ between two frames of one size.
int DifferentPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++count;
  return count;
}

// A 3D model view shows no stress points of its own: "Stress point
// numbers" is disabled on the first view. The plastic points are stress
// points: there the entry writes each one's number beside it, and a second
// click takes them away again.
void CheckStressPointNumbers3D() {
  visualization::TGlobalSettings::ResetInstance();
  TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  TQovOutMainForm& window = *opened.Window;
  QAction* numbers = MenuBarEntry(window, "Mesh", "Stress point numbers");
  ASSERT_NE(numbers, nullptr);
  EXPECT_TRUE(numbers->isVisible());
  EXPECT_FALSE(numbers->isEnabled()) << "enabled where no stress point is drawn";

  QAction* plastic = MenuBarEntry(window, "Stresses", "Plastic points");
  ASSERT_NE(plastic, nullptr);
  ASSERT_TRUE(plastic->isEnabled());
  plastic->trigger();
  ASSERT_TRUE(gui_testing::SettleUntil([&] {
    const reports::TReportInformation* report = opened.ActiveData().DisplayManager().DisplayType();
    return report != nullptr && report->HasPlasticPoints();
  }));
  gui_testing::Settle(200);
  ASSERT_TRUE(numbers->isEnabled()) << "the plastic points have numbers to show";
  const QImage without = opened.Frame();
  numbers->trigger();
  const QImage with = opened.Frame();
  with.save(QString::fromStdString(gui_testing::TestPictureFile("footing3d_stress_point_numbers.png").string()));
  ASSERT_EQ(with.size(), without.size());
  EXPECT_TRUE(numbers->isChecked());
  // Some hundred plastic points, each with a label of a few digits.
  EXPECT_GT(DifferentPixels(without, with), 2000) << "no stress point numbers drawn";
  numbers->trigger();
  EXPECT_FALSE(numbers->isChecked());
  EXPECT_EQ(opened.Frame(), without) << "the numbers stay";
}

// ---- Geometry > Filter... ----

// The soil's "Total displacements" (|u|) of the catalogue.
const reports::TReportInformation* TotalDisplacements(visualization::TVisualizationData& data) {
  const reports::TReportInformationList& catalogue = data.Project().ReportCatalogue();
  const int index = catalogue.IndexOfID(41);
  const reports::TReportInformation* report = index >= 0 ? catalogue.Items(index) : nullptr;
  EXPECT_TRUE(report != nullptr && report->GetMainContourType() == model::ctUtot &&
              report->Description() == "Total displacements");
  return report;
}

// Runs "Filter..." of the active view and, inside the dialog's loop, sets
// the coordinates tab to "X < value", disabling what meets it, and applies
// it. Answers the dialog's tab captions and range texts.
struct TFilterDialogSeen {
  std::vector<std::string> Tabs;
  std::string MinText, MaxText;
};

TFilterDialogSeen ApplyCoordinatesFilter(QAction& entry, double value) {
  TFilterDialogSeen seen;
  QTimer::singleShot(150, [&] {
    auto* dialog = qobject_cast<tables::gui::TFilterForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no filter dialog";
    for (int i = 0; i < dialog->tcMain->count(); ++i) seen.Tabs.push_back(dialog->tcMain->tabText(i).toStdString());
    // The coordinates filter is the first tab.
    dialog->tcMain->setCurrentIndex(0);
    auto* frame = dynamic_cast<tables::gui::TFilterCoordinatesFrame*>(dialog->FilterAt(0).FilterFrame());
    if (frame == nullptr) {
      dialog->reject();
      FAIL() << "the first tab is no coordinates filter";
    }
    seen.MinText = frame->lblMinValue->Text();
    seen.MaxText = frame->lbMaxValue->Text();
    frame->cbCoordinates->setCurrentIndex(0);  // X
    frame->cbCompare->setCurrentIndex(0);      // "<"
    frame->edtCompareValue->SetValue(value);
    frame->rbDisable->setChecked(true);
    QTest::mouseClick(dialog->btnApply, Qt::LeftButton);
  });
  entry.trigger();
  QTest::qWait(100);
  return seen;
}

void CheckFilter(files::TProductType product, const std::string& folder, const std::string& file) {
  // The nodes and stress points shown (the labels of their filters are
  // drawn at shown points).
  visualization::TGlobalSettings::ResetInstance();
  visualization::TGlobalSettings::Instance().SetDisplayNodes(true);
  visualization::TGlobalSettings::Instance().SetDisplayStressPoints(true);
  TOpenedMainWindow opened(product, folder, file);
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  views::gui::TFrmVisualization& form = *opened.ActiveForm();
  auto& data = dynamic_cast<visualization::TVisualizationDataModel&>(opened.ActiveData());
  // The entry is in the merged Geometry menu, shown and enabled.
  QAction* entry = form.MenuItem("mnuFilter");
  ASSERT_NE(entry, nullptr);
  bool inBar = false;
  for (QAction* top : opened.Window->menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr && top->menu()->actions().contains(entry)) inBar = true;
  EXPECT_TRUE(inBar) << "Filter... is not in the menu bar";
  EXPECT_TRUE(entry->isVisible());
  ASSERT_TRUE(entry->isEnabled());

  // The deformed mesh filters elements by their coordinates: "X <" the
  // middle of the model, whole elements, hides exactly the elements all
  // of whose nodes lie left of it.
  const model::TSoilElemList& elements = *data.ModelProject().Model().SoilElementList();
  const geometry::TBox& bounds = data.ModelProject().Model().GeometryBounds();
  const double middle = (bounds.MinX() + bounds.MaxX()) / 2;
  int left = 0;
  for (const model::TSoilElem* e : elements) {
    bool all = true;
    for (const model::TNode* node : e->Nodes()) all = all && node->Coord().X < middle;
    left += all;
  }
  ASSERT_GT(left, 0);
  ASSERT_LT(left, elements.Count());
  const QImage before = opened.Frame();
  const TFilterDialogSeen seen = ApplyCoordinatesFilter(*entry, middle);
  ASSERT_EQ(seen.Tabs.size(), 1u);
  // The tab shows the model's X range in metres.
  EXPECT_EQ(seen.MinText, reports::FloatToRichText(bounds.MinX(), 4) + " m");
  EXPECT_EQ(seen.MaxText, reports::FloatToRichText(bounds.MaxX(), 4) + " m");
  int hidden = 0;
  for (const model::TSoilElem* e : elements) hidden += !data.EntityVisibility().IsVisible(*e);
  EXPECT_EQ(hidden, left);
  const QImage filtered = opened.Frame();
  filtered.save(QString::fromStdString(gui_testing::TestPictureFile(folder + "_filter_elements.png").string()));
  EXPECT_NE(filtered, before) << "the filtered view looks the same";
  // The 3D model's nodes and stress points are filtered as the 2D ones.
  if (product == files::pt3D) return;

  // Node labels of the total displacements filter nodes: the nodes left of
  // the middle no longer pass and lose their labels (all soil shown again
  // first).
  data.CompleteSoilSelection(true);
  const reports::TReportInformationList& catalogue = data.Project().ReportCatalogue();
  const reports::TReportInformation* displacements = TotalDisplacements(data);
  ASSERT_NE(displacements, nullptr);
  form.ReportMenuClick(displacements, 0);
  visualization::TDisplayManager& display = data.DisplayManager();
  ASSERT_TRUE(display.PlotTypeSet().contains(plot::ptNodeLabels));
  display.SetPlotType(plot::ptNodeLabels);
  form.ReInitializeDisplay();
  ASSERT_TRUE(entry->isEnabled());
  const QImage labels = opened.Frame();
  const TFilterDialogSeen nodes = ApplyCoordinatesFilter(*entry, middle);
  EXPECT_EQ(nodes.Tabs.size(), 2u) << "node coordinates and node values";
  model::TNodeList& all = data.ModelProject().Model().Nodes();
  int expected = 0, filteredNodes = 0;
  for (int i = 0; i < all.Count(); ++i) {
    expected += all[i].Coord().X < middle;
    filteredNodes += !data.EntityVisibility().PassesFilter(all[i]);
  }
  EXPECT_EQ(filteredNodes, expected);
  opened.Frame().save(QString::fromStdString(gui_testing::TestPictureFile("filter_node_labels.png").string()));
  EXPECT_NE(opened.Frame(), labels) << "the labels of the filtered nodes are still drawn";

  // Stress points labelled with a stress: the stress points left of the
  // middle no longer pass and lose their labels.
  const reports::TReportInformation* stresses = nullptr;
  for (int i = 0; i < catalogue.Count() && stresses == nullptr; ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    if (report->OutputType() != reports::otImage || report->HasPlasticPoints() ||
        QString::fromStdString(report->Description()).contains("stress", Qt::CaseInsensitive) == false)
      continue;
    form.ReportMenuClick(report, 0);
    if (display.PlotTypeSet().contains(plot::ptStressPointLabels)) stresses = report;
  }
  ASSERT_NE(stresses, nullptr) << "no stress report labels stress points";
  display.SetPlotType(plot::ptStressPointLabels);
  form.ReInitializeDisplay();
  ASSERT_TRUE(entry->isEnabled());
  const QImage coloured = opened.Frame();
  const TFilterDialogSeen points = ApplyCoordinatesFilter(*entry, middle);
  EXPECT_EQ(points.Tabs.size(), 2u) << "stress-point coordinates and values";
  int expectedPoints = 0, filteredPoints = 0;
  for (const model::TSoilElem* e : elements)
    for (int i = 0; i < e->NrStressPoints(); ++i) {
      const model::TStressPoint* point = e->GetStressPoint(i);
      expectedPoints += point->Coord().X < middle;
      filteredPoints += !data.EntityVisibility().PassesFilter(*point);
    }
  EXPECT_GT(expectedPoints, 0);
  EXPECT_EQ(filteredPoints, expectedPoints);
  opened.Frame().save(QString::fromStdString(gui_testing::TestPictureFile("filter_stress_points.png").string()));
  EXPECT_NE(opened.Frame(), coloured) << "the filtered stress points are still drawn";

  // The connectivity plot offers no filter: the entry is disabled.
  form.ReportMenuClick(catalogue.Items(catalogue.IndexOfID(visualization::kConnectivityPlotReport)), 0);
  EXPECT_EQ(data.DisplayManager().DisplayType()->ID(), visualization::kConnectivityPlotReport);
  EXPECT_TRUE(data.GetFilters().empty());
  EXPECT_FALSE(entry->isEnabled());
}

// ---- Geometry > Scan line ----

void CheckScanLine() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  views::gui::TFrmVisualization& form = *opened.ActiveForm();
  visualization::TVisualizationData& data = opened.ActiveData();
  QAction* entry = form.MenuItem("mnuScanLine");
  ASSERT_NE(entry, nullptr);
  // The deformed mesh has no contour lines to scan.
  EXPECT_FALSE(entry->isEnabled());
  // Total displacements as contour lines, chosen from the plot-type bar.
  const reports::TReportInformation* displacements = TotalDisplacements(data);
  ASSERT_NE(displacements, nullptr);
  form.ReportMenuClick(displacements, 0);
  gui::TPlotTypeToolBar& plotTypes = *opened.Window->PlotTypeToolBar();
  ASSERT_TRUE(plotTypes.ButtonShown(plot::ptContourLines));
  plotTypes.Button(plot::ptContourLines)->click();
  QTest::qWait(50);
  ASSERT_EQ(data.DisplayManager().PlotType(), plot::ptContourLines);
  ASSERT_TRUE(entry->isVisible());
  ASSERT_TRUE(entry->isEnabled()) << "Scan line is not offered over contour lines";
  // The pop-up offers it too.
  views::TPlot& panel = form.Plot();
  QMenu* popup = RightClickPlot(opened, {panel.width() / 2, panel.height() / 2});
  ASSERT_NE(popup, nullptr);
  QAction* popupEntry = nullptr;
  for (QAction* action : popup->actions())
    if (action->objectName() == "mnuPopupScanLine") popupEntry = action;
  ASSERT_NE(popupEntry, nullptr);
  EXPECT_TRUE(popupEntry->isVisible() && popupEntry->isEnabled());
  popup->close();

  // The menu entry starts the mode; a drag across the model draws the
  // scan line with its values, and the view returns to its default mode.
  entry->trigger();
  views::TManipulatorList& modes = form.ManipulatorList();
  ASSERT_NE(dynamic_cast<views::TManipulatorScanline*>(&modes.ActiveManipulator()), nullptr);
  ASSERT_TRUE(opened.Window->ManipulatorPanel() != nullptr);
  const QImage before = opened.Frame();
  Drag(panel, {panel.width() / 4, panel.height() / 2}, {panel.width() * 3 / 4, panel.height() / 2});
  QTest::qWait(100);
  EXPECT_EQ(data.DisplayManager().ScanLineType(), visualization::TScanLineType::sltUser);
  EXPECT_EQ(data.DisplayManager().UserScanline().Count(), 2);
  const QImage scanned = opened.Frame();
  scanned.save(QString::fromStdString(gui_testing::TestPictureFile("scan_line.png").string()));
  EXPECT_NE(scanned, before) << "no scan line drawn";
}

// ---- mouse drags of the modes ----

// A client point of the plot panel over a node symbol of the view (the
// nodes are drawn for the measurement).
std::vector<QPoint> NodePoints(TOpenedMainWindow& opened, int wanted) {
  std::vector<QPoint> points;
  views::TPlot& panel = opened.ActiveForm()->Plot();
  plot::TRenderer* renderer = panel.Renderer();
  for (int y = 20; y < panel.height() - 20 && static_cast<int>(points.size()) < wanted; y += 7)
    for (int x = 20; x < panel.width() - 20 && static_cast<int>(points.size()) < wanted; x += 7) {
      std::vector<plot::TPlotRec*> hits = renderer->PlotRecsAt(x, y, 1);
      const plot::TPlotRec* rec = plot::FindDescribedPlotRec(&hits);
      if (rec != nullptr && rec->GetSideKind() == model::esNode &&
          (points.empty() || (points.back() - QPoint(x, y)).manhattanLength() > 60))
        points.emplace_back(x, y);
    }
  return points;
}

void CheckModeDrags() {
  // The program's own display settings: nodes are not shown until the
  // distance measurement shows them.
  visualization::TGlobalSettings::ResetInstance();
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  views::gui::TFrmVisualization& form = *opened.ActiveForm();
  views::TPlot& panel = form.Plot();
  views::TManipulatorList& modes = form.ManipulatorList();
  const plot::TPlotWorld& camera = opened.ActiveData().PlotWorld();

  // Zoom window: the camera zooms to the dragged rectangle; the default
  // mode follows.
  ASSERT_TRUE(modes.HasManipulatorType<views::TManipulatorZoomWindow>());
  modes.ActivateManipulatorType<views::TManipulatorZoomWindow>();
  const double factor = camera.ZoomInfo().Factor();
  Drag(panel, {panel.width() / 3, panel.height() / 3}, {panel.width() / 2, panel.height() / 2});
  QTest::qWait(50);
  EXPECT_GT(camera.ZoomInfo().Factor(), factor * 2);
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0));
  EXPECT_TRUE(opened.Window->Menus().btnZoomReset->isEnabled()) << "reset view offered after a zoom";
  // Ctrl+R as the window system delivers it to the active main window: the
  // view's "Reset view".
  opened.Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(opened.Window.get()));
  QTest::keyClick(opened.Window->windowHandle(), Qt::Key_R, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_DOUBLE_EQ(camera.ZoomInfo().Factor(), 1) << "Ctrl+R resets the view";
  EXPECT_FALSE(opened.Window->Menus().btnZoomReset->isEnabled());

  // Distance: the mode's button shows the nodes; two nodes clicked; the
  // measurement's window shows the distance. (The ruler is a mode of
  // structure and cross-section views.)
  (void)opened.Frame();
  EXPECT_TRUE(NodePoints(opened, 1).empty()) << "nodes are shown before the measurement";
  QToolButton* distanceButton = nullptr;
  gui::TManipulatorPanel& modePanel = *opened.Window->ManipulatorPanel();
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount; ++i)
    if (!modePanel.Button(i)->isHidden() && modePanel.Button(i)->toolTip() == "Distance measurement")
      distanceButton = modePanel.Button(i);
  ASSERT_NE(distanceButton, nullptr) << "no distance measurement button";
  distanceButton->click();
  QTest::qWait(50);
  ASSERT_NE(dynamic_cast<views::TManipulatorDistanceMes*>(&modes.ActiveManipulator()), nullptr);
  (void)opened.Frame();
  const std::vector<QPoint> nodes = NodePoints(opened, 2);
  ASSERT_EQ(nodes.size(), 2u) << "no node symbols to click";
  const std::set<QWidget*> windowsBefore = OtherWindows(*opened.Window);
  // After the first point a rubber line follows the pointer.
  const QImage beforeFirst = opened.Frame();
  QTest::mouseClick(&panel, Qt::LeftButton, {}, nodes[0]);
  QTest::qWait(30);
  QTest::mouseMove(&panel, (nodes[0] + nodes[1]) / 2);
  QTest::qWait(30);
  const QImage rubber = opened.Frame();
  rubber.save(QString::fromStdString(gui_testing::TestPictureFile("distance_rubber_line.png").string()));
  EXPECT_NE(rubber, beforeFirst) << "no rubber line";
  QTest::mouseClick(&panel, Qt::LeftButton, {}, nodes[1]);
  QTest::qWait(30);
  QTest::qWait(100);
  QWidget* shown = nullptr;
  for (QWidget* w : OtherWindows(*opened.Window))
    if (!windowsBefore.contains(w)) shown = w;
  ASSERT_NE(shown, nullptr) << "no measurement window";
  EXPECT_EQ(shown->objectName(), "DistanceMeasurement");
  // The window lists the distance between the two nodes.
  auto* tree = shown->findChild<QTreeView*>("TreeMain");
  ASSERT_NE(tree, nullptr);
  bool distance = false;
  std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
    for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
      const QModelIndex index = tree->model()->index(row, 0, parent);
      if (index.data().toString() == "Distance") {
        const QString value = tree->model()->index(row, 1, parent).data().toString();
        distance = value.toDouble() > 0 || value.split(' ').front().toDouble() > 0;
      }
      visit(index);
    }
  };
  visit({});
  shown->grab().save(QString::fromStdString(gui_testing::TestPictureFile("distance.png").string()));
  EXPECT_TRUE(distance) << "no distance listed";
  shown->close();
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0)) << "the mode ends after the measurement";

  // A right click on a node: the pop-up offers "Select for curves", which
  // starts the curve-point selection.
  QMenu* popup = RightClickPlot(opened, nodes.front());
  ASSERT_NE(popup, nullptr);
  QAction* curves = nullptr;
  for (QAction* action : popup->actions())
    if (action->objectName() == "mnuUseinCurves") curves = action;
  ASSERT_NE(curves, nullptr);
  EXPECT_TRUE(curves->isVisible() && curves->isEnabled()) << "no \"Select for curves\" over a node";
  popup->close();
  if (curves->menu() == nullptr) curves->trigger();
  QTest::qWait(30);
  EXPECT_NE(&modes.ActiveManipulator(), &modes.GetManipulator(0)) << "no curve-point selection";
}

// ---- keys of a 3D model view ----

std::size_t FrameColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

void CheckKeys3D() {
  TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  opened.Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(opened.Window.get()));
  views::gui::TFrmVisualization& form = *opened.ActiveForm();
  views::TPlot& panel = form.Plot();
  panel.setFocus();
  const visualization::TDisplayManager& display = opened.ActiveData().DisplayManager();
  const QImage plain = opened.Frame();
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&panel, key, modifiers);
    QTest::qWait(50);
  };
  // Ctrl+E explodes a step, Ctrl+Shift+E takes it back.
  press(Qt::Key_E, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(display.ExplodeFactor(), 1.1);
  EXPECT_NE(opened.Frame(), plain) << "the exploded model looks the same";
  press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(display.ExplodeFactor(), 1);
  EXPECT_EQ(opened.Frame(), plain) << "back at factor 1, the model looks as before";
  // Ctrl+Shift+N hides all soil: the shaded soil goes (fewer colours);
  // Ctrl+Shift+A shows it again.
  press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  const QImage noSoil = opened.Frame();
  noSoil.save(QString::fromStdString(gui_testing::TestPictureFile("no_soil.png").string()));
  EXPECT_NE(noSoil, plain);
  EXPECT_LT(FrameColours(noSoil), FrameColours(plain));
  press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(opened.Frame(), noSoil);
  EXPECT_GE(FrameColours(opened.Frame()), FrameColours(plain) * 9 / 10);
}

// ---- pictures ----

void CheckPictures(files::TProductType product, const std::string& folder, const std::string& file) {
  TOpenedMainWindow opened(product, folder, file);
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  TQovOutMainForm& window = *opened.Window;
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile(folder + "_pictures.png").string()));
  int buttons = 0;
  for (QToolBar* bar : window.findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) {
      if (!action->isVisible() || action->isSeparator()) continue;
      QWidget* widget = bar->widgetForAction(action);
      auto* button = qobject_cast<QToolButton*>(widget);
      if (button == nullptr) continue;
      ++buttons;
      // An arrow button draws its arrow.
      EXPECT_TRUE(!button->icon().isNull() || button->arrowType() != Qt::NoArrow)
          << bar->objectName().toStdString() << " > " << button->toolTip().toStdString() << " has no picture";
      if (button->icon().isNull()) continue;
      EXPECT_FALSE(button->icon().pixmap(20, 20).toImage().allGray() &&
                   button->icon().pixmap(20, 20).toImage().pixel(10, 10) == 0)
          << "a blank picture";
    }
  }
  gui::TManipulatorPanel& panel = *window.ManipulatorPanel();
  EXPECT_TRUE(panel.isVisible());
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount; ++i) {
    QToolButton* button = panel.Button(i);
    if (button->isHidden()) continue;
    ++buttons;
    EXPECT_FALSE(button->icon().isNull()) << "mode button " << button->toolTip().toStdString();
    // Every mode but the default one (whose hint is empty) says what it does.
    if (i > 0) {
      EXPECT_FALSE(button->toolTip().isEmpty()) << "mode button " << i << " has no hint";
    }
    EXPECT_GT(button->height(), 20);
  }
  EXPECT_GT(buttons, 10);
  // The menus' separators are plain lines: no text beside them.
  std::function<void(QMenu&)> separators = [&](QMenu& menu) {
    for (QAction* action : menu.actions()) {
      if (action->isSeparator()) {
        EXPECT_TRUE(action->text().isEmpty())
            << menu.title().toStdString() << " has a separator with \"" << action->text().toStdString() << "\"";
      } else if (action->menu() != nullptr) {
        separators(*action->menu());
      }
    }
  };
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr) separators(*top->menu());
}

TEST(ViewControls, DISABLED_MenuWalk2DInChild) { WalkEveryControl(files::pt2DX, "footing2d", "footing2d.v2dx"); }
TEST(ViewControls, DISABLED_MenuWalk3DInChild) { WalkEveryControl(files::pt3D, "footing3d", "footing3d.v3d"); }
TEST(ViewControls, DISABLED_NodeNumbersInChild) { CheckNodeNumbers(); }
TEST(ViewControls, DISABLED_ModeDragsInChild) { CheckModeDrags(); }
TEST(ViewControls, DISABLED_FilterInChild) { CheckFilter(files::pt2DX, "footing2d", "footing2d.v2dx"); }
TEST(ViewControls, DISABLED_Filter3DInChild) { CheckFilter(files::pt3D, "footing3d", "footing3d.v3d"); }
TEST(ViewControls, DISABLED_CombinedFlagsInChild) { CheckCombinedFlags(); }
TEST(ViewControls, DISABLED_StressPointNumbers3DInChild) { CheckStressPointNumbers3D(); }
TEST(ViewControls, DISABLED_ScanLineInChild) { CheckScanLine(); }
TEST(ViewControls, DISABLED_Keys3DInChild) { CheckKeys3D(); }
TEST(ViewControls, DISABLED_Pictures2DInChild) { CheckPictures(files::pt2DX, "footing2d", "footing2d.v2dx"); }
TEST(ViewControls, DISABLED_Pictures3DInChild) { CheckPictures(files::pt3D, "footing3d", "footing3d.v3d"); }

// Each in a process of its own, on a private X server.
TEST(ViewControls, MenuWalk2D) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_MenuWalk2DInChild", "1280x900x24");
}
TEST(ViewControls, MenuWalk3D) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_MenuWalk3DInChild", "1280x900x24");
}
TEST(ViewControls, NodeNumbers) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_NodeNumbersInChild", "1280x900x24");
}
TEST(ViewControls, ModeDrags) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_ModeDragsInChild", "1280x900x24");
}
TEST(ViewControls, Filter) { test_support::RunInPrivateXServer("ViewControls.DISABLED_FilterInChild", "1280x900x24"); }
TEST(ViewControls, Filter3D) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_Filter3DInChild", "1280x900x24");
}
TEST(ViewControls, CombinedFlags) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_CombinedFlagsInChild", "1280x900x24");
}
TEST(ViewControls, StressPointNumbers3D) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_StressPointNumbers3DInChild", "1280x900x24");
}
TEST(ViewControls, ScanLine) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_ScanLineInChild", "1280x900x24");
}
TEST(ViewControls, Keys3D) { test_support::RunInPrivateXServer("ViewControls.DISABLED_Keys3DInChild", "1280x900x24"); }
TEST(ViewControls, Pictures2D) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_Pictures2DInChild", "1280x900x24");
}
TEST(ViewControls, Pictures3D) {
  test_support::RunInPrivateXServer("ViewControls.DISABLED_Pictures3DInChild", "1280x900x24");
}

}  // namespace
}  // namespace vrk::app

#include "view_controls_test.moc"
