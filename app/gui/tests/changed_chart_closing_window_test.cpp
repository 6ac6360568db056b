// Closing a changed chart, tried on the real main window under a private X
// server as a user would: samples/footing2d opened, a line section at
// x = 9.3, Geometry > "Cross section curves" with the last step of each
// phase: a new chart, changed and not stored. Every way of closing it (the
// view's close button, Window > "Close window", File > "Close active
// project", File > "Exit", the main window's own close, the project
// manager's "Close all windows" and "Close project", and the scripting
// server's "close" of the active project) asks "Chart has
// changed. Do you want to save it?" once, in a box with Yes, No and Cancel:
// Cancel keeps the view, its project and the program as they were; No
// closes without storing the chart; Yes stores it with the project (its
// chart file lists it, its preview file holds a picture of it) and closes.
// The closes the program forces after a step error ask it too, without
// Cancel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/project_manager_dialog.h"
#include "app/gui/startup_form.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/choose_step.h"
#include "app/gui/tests/section_chart_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "curves/charts/curves_manager.h"
#include "curves/gui/form_cs_curves.h"
#include "files/binary_file.h"
#include "files/tests/test_support.h"
#include "runtime/gui/qt_message_box.h"
#include "runtime/message_box.h"
#include "server/adapter_interfaces.h"
#include "server/app_server.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace changed_chart_closing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion = "Chart has changed. Do you want to save it?";

// The entry captioned "caption" (accelerators aside) of the menu bar's
// menu "menu"; null when there is none.
QAction* MenuEntryCaptioned(TQovOutMainForm& window, const QString& menu, const QString& caption) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->text().remove('&') == menu)
      for (QAction* entry : top->menu()->actions())
        if (entry->text().remove('&') == caption) return entry;
  return nullptr;
}

// What the message boxes that came up while a user's action ran said (in
// their order), their captions, and the buttons they offered.
struct TBoxesSeen {
  std::vector<std::string> Texts;
  std::vector<std::string> Captions;
  std::vector<std::vector<std::string>> Buttons;
  int StartPages = 0;
};

// Runs "act" and answers every message box that comes up meanwhile by
// clicking the button "answer" gives for it (no such button: the box is
// rejected); when the first box about the chart is up, the screen is left
// as a picture "picture".
TBoxesSeen AnswerBoxes(const std::function<void()>& act,
                       const std::function<QMessageBox::StandardButton(const QMessageBox&)>& answer,
                       const std::string& picture) {
  TBoxesSeen seen;
  QPointer<QMessageBox> answered;
  bool pictured = false;
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The start page comes up once the last project closed: the user
    // leaves it with Escape.
    if (auto* start = qobject_cast<TfrmStartup*>(QApplication::activeModalWidget())) {
      ++seen.StartPages;
      QTest::keyClick(start, Qt::Key_Escape);
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box == answered || !box->isVisible()) return;
    answered = box;
    seen.Texts.push_back(box->text().toStdString());
    seen.Captions.push_back(box->windowTitle().toStdString());
    std::vector<std::string> buttons;
    for (QAbstractButton* button : box->buttons()) buttons.push_back(button->text().remove('&').toStdString());
    std::sort(buttons.begin(), buttons.end());
    seen.Buttons.push_back(buttons);
    if (!pictured && !picture.empty() && seen.Texts.back().starts_with("Chart has changed.")) {
      pictured = true;
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString::fromStdString(gui_testing::TestPictureFile(picture).string()));
    }
    if (QAbstractButton* button = box->button(answer(*box)))
      button->click();
    else
      box->reject();
  });
  timer.start();
  act();
  gui_testing::Settle(800);
  timer.stop();
  return seen;
}

// The same, answering every box with "answer".
TBoxesSeen AnswerEveryBox(const std::function<void()>& act, QMessageBox::StandardButton answer,
                          const std::string& picture) {
  return AnswerBoxes(
      act, [answer](const QMessageBox&) { return answer; }, picture);
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The project's charts as stored: the chart file's text and the pictures
// of the preview file (each a 4-byte count and the bytes).
struct TStoredCharts {
  std::string Charts;
  std::vector<QImage> Previews;
};

TStoredCharts StoredCharts(const std::string& chartFile, const std::string& previewFile) {
  TStoredCharts stored;
  stored.Charts = FileText(chartFile);
  const std::string bytes = FileText(previewFile);
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    std::uint32_t count = 0;
    for (int k = 0; k < 4; ++k)
      count |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    at += 4;
    if (count > bytes.size() - at) break;
    stored.Previews.push_back(
        QImage::fromData(reinterpret_cast<const uchar*>(bytes.data() + at), static_cast<int>(count)));
    at += count;
  }
  return stored;
}

// The section chart window, and where the project keeps its charts.
struct TChangedChartWindow : gui_testing::TSectionChartWindow {
  TChangedChartWindow() {
    if (Project == nullptr) return;
    ChartFile = Project->ProjectDir().GXL();
    PreviewFile = Project->ProjectDir().GPV();
  }
  int ChartViews() const { return Sample.Window->MdiArea()->findChildren<curves::gui::TFormCSCurves*>().size(); }
  std::string ChartFile, PreviewFile;
};

// Selects the project's node in the project manager window and triggers
// its pop-up entry "entry".
void ProjectManagerEntry(TQovOutMainForm& window, const QString& entry) {
  QAction* manager = MenuEntryCaptioned(window, "Window", "Project manager...");
  ASSERT_NE(manager, nullptr);
  manager->trigger();
  gui_testing::Settle(300);
  auto* dialog = window.findChild<gui::TFrmOutputProjectManagerDialog*>();
  ASSERT_NE(dialog, nullptr);
  auto* tree = dialog->findChild<QTreeWidget*>();
  ASSERT_NE(tree, nullptr);
  ASSERT_GT(tree->topLevelItemCount(), 0);
  tree->setCurrentItem(tree->topLevelItem(0));
  QAction* found = nullptr;
  for (QAction* action : dialog->findChildren<QAction*>())
    if (action->text().remove('&') == entry) found = action;
  ASSERT_NE(found, nullptr) << entry.toStdString();
  found->trigger();
}

// Whether the chart is stored with the project ("Yes": its chart file lists
// it, its preview file holds a picture of it) or nowhere ("No").
void ExpectChartStored(const TChangedChartWindow& w, bool saved) {
  const TStoredCharts stored = StoredCharts(w.ChartFile, w.PreviewFile);
  if (!saved) {
    EXPECT_EQ(stored.Charts.find("Cross section A-A*"), std::string::npos) << "not stored";
    EXPECT_TRUE(stored.Previews.empty());
    return;
  }
  EXPECT_NE(stored.Charts.find("Cross section A-A*"), std::string::npos) << "stored with the project";
  ASSERT_EQ(stored.Previews.size(), 1u);
  const QImage& preview = stored.Previews.front();
  EXPECT_EQ(preview.size(), QSize(800, 800));
  EXPECT_GT(gui_testing::DistinctColourCount(preview), 4u) << "a picture of the chart, not a blank panel";
}

enum class TCloses { cView, cProject, cProgram };

struct TRoad {
  const char* Name;
  TCloses Closes;
  std::function<void(TChangedChartWindow&)> Close;
};

const TRoad kRoads[] = {
    {"the view's close button", TCloses::cView, [](TChangedChartWindow& w) { w.View->close(); }},
    {"Window > Close window", TCloses::cView,
     [](TChangedChartWindow& w) {
       QAction* entry = MenuEntryCaptioned(*w.Sample.Window, "Window", "Close window");
       ASSERT_NE(entry, nullptr);
       EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
       entry->trigger();
     }},
    {"the project manager's Close all windows (the project goes with its last view)", TCloses::cProject,
     [](TChangedChartWindow& w) { ProjectManagerEntry(*w.Sample.Window, "Close all windows"); }},
    {"File > Close active project", TCloses::cProject,
     [](TChangedChartWindow& w) {
       QAction* entry = w.Sample.Window->findChild<QAction*>("actCloseActiveProject");
       ASSERT_NE(entry, nullptr);
       entry->trigger();
     }},
    {"the project manager's Close project", TCloses::cProject,
     [](TChangedChartWindow& w) { ProjectManagerEntry(*w.Sample.Window, "Close project"); }},
    {"the scripting server's environment \"close\" (it answers whether the project closed)", TCloses::cProject,
     [](TChangedChartWindow& w) {
       server::TVrkAppServer* scripting = w.Sample.Window->ScriptingServer();
       ASSERT_NE(scripting, nullptr);
       const auto projects = scripting->GetServerInterface<server::IVASBaseProjectManager>();
       ASSERT_NE(projects, nullptr);
       const bool closed = projects->CloseActiveProject();
       EXPECT_EQ(closed, w.Sample.Window->ProjectCount() == 0);
     }},
    {"File > Exit", TCloses::cProgram,
     [](TChangedChartWindow& w) {
       QAction* entry = w.Sample.Window->findChild<QAction*>("actExit");
       ASSERT_NE(entry, nullptr);
       entry->trigger();
     }},
    {"the main window's close", TCloses::cProgram, [](TChangedChartWindow& w) { w.Sample.Window->close(); }},
};

void CheckRoad(const TRoad& road, const std::string& pictureName) {
  runtime::gui::InstallQtMessageBoxes();
  for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
    const std::string answerName =
        answer == QMessageBox::Cancel ? "Cancel" : (answer == QMessageBox::No ? "No" : "Yes");
    SCOPED_TRACE(std::string(road.Name) + ", answered " + answerName);
    TChangedChartWindow w;
    ASSERT_TRUE(w.Ok());
    TQovOutMainForm& window = *w.Sample.Window;
    const TBoxesSeen seen =
        AnswerEveryBox([&] { road.Close(w); }, answer, answer == QMessageBox::Cancel ? pictureName : std::string());
    ASSERT_EQ(seen.Texts, std::vector<std::string>{kQuestion}) << "asked once, and nothing else";
    std::vector<std::string> buttons = seen.Buttons.front();
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "No", "Yes"}));
    if (answer == QMessageBox::Cancel) {
      EXPECT_TRUE(window.isVisible()) << "the program runs on";
      EXPECT_EQ(window.GetActiveProject(), w.Project);
      ASSERT_FALSE(w.View.isNull()) << "the view stays open";
      EXPECT_EQ(w.ChartViews(), 1);
      EXPECT_TRUE(w.View->Graph().Changed()) << "the chart as it was";
      EXPECT_FALSE(w.View->Graph().OnDisk());
      EXPECT_FALSE(fs::exists(w.ChartFile));
      // Closed again it asks again; "No" now lets it go.
      if (road.Closes != TCloses::cProgram) {
        const TBoxesSeen again = AnswerEveryBox([&] { road.Close(w); }, QMessageBox::No, {});
        EXPECT_EQ(again.Texts, std::vector<std::string>{kQuestion});
        EXPECT_TRUE(w.View.isNull());
      }
      continue;
    }
    EXPECT_TRUE(w.View.isNull()) << "the view is closed";
    switch (road.Closes) {
      case TCloses::cView: EXPECT_EQ(window.GetActiveProject(), w.Project) << "the project stays open"; break;
      case TCloses::cProject: EXPECT_EQ(window.ProjectCount(), 0); break;
      case TCloses::cProgram:
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.ProjectCount(), 0);
        break;
    }
    ExpectChartStored(w, answer == QMessageBox::Yes);
  }
}

class ChangedChartClosingWindow : public ::testing::TestWithParam<int> {};

TEST_P(ChangedChartClosingWindow, DISABLED_AsksOnceInChild) {
  const TRoad& road = kRoads[GetParam()];
  CheckRoad(road, "changed_chart_closing_" + std::to_string(GetParam()) + ".png");
}

TEST_P(ChangedChartClosingWindow, AsksOnce) {
  test_support::RunInPrivateXServer(
      "Roads/ChangedChartClosingWindow.DISABLED_AsksOnceInChild/" + std::to_string(GetParam()), "1280x1024x24");
}

INSTANTIATE_TEST_SUITE_P(Roads, ChangedChartClosingWindow, ::testing::Range(0, static_cast<int>(std::size(kRoads))));

// The closes the program forces after a step error. The project shows
// step 4; the user picks step 3, whose file lacks its displacements, and
// while the refusal is told step 4's file is being written, so that the
// project cannot go back to it either and asks "Reload step". "No" closes
// the project; "Yes" finds step 4 still unreadable, and the project, left
// with no step it can load, closes too. The user cannot keep the project
// open there, but the changed chart asks once, with Yes and No only and
// saying that the project will be closed, before it goes: Yes stores it
// with the project, No drops it.
struct TForcedClose {
  const char* Name;
  QMessageBox::StandardButton ReloadAnswer;
};

const TForcedClose kForcedCloses[] = {
    {"No to returning to the previous step", QMessageBox::No},
    {"Yes, and the previous step cannot be loaded either", QMessageBox::Yes},
};

constexpr const char* kForcedQuestion =
    "Chart has changed. Do you want to save it? (The project will be closed either way.)";

void CheckForcedClose(const TForcedClose& road, const std::string& pictureName) {
  runtime::gui::InstallQtMessageBoxes();
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(std::string(road.Name) + ", the chart answered " + (answer == QMessageBox::No ? "No" : "Yes"));
    TChangedChartWindow w;
    ASSERT_TRUE(w.Ok());
    TQovOutMainForm& window = *w.Sample.Window;
    ASSERT_EQ(w.Project->GetStep(), 4);
    const fs::path data = w.Sample.Project.Path() / "footing2d.v2dxdat";
    {
      files::TBinaryFile blocks((data / "data.003").string(), true);
      ASSERT_NE(blocks.GetByName("DISPE0T", files::btDouble), nullptr);
      blocks.Delete("DISPE0T", files::btDouble);
      blocks.SaveAsBinary((data / "data.003").string());
    }
    // Steps are chosen in a result view: the user goes back to the model
    // view, the chart staying open behind it.
    const QList<QMdiSubWindow*> views = window.MdiArea()->subWindowList();
    ASSERT_EQ(views.size(), 3);
    window.MdiArea()->setActiveSubWindow(views.front());
    gui_testing::Settle(500);
    ASSERT_TRUE(window.StepsToolBar()->StepsCombo()->isEnabled());
    const TBoxesSeen seen = AnswerBoxes([&] { gui_testing::ChooseStep(window, 3); },
                                        [&](const QMessageBox& box) {
                                          const QString caption = box.windowTitle();
                                          if (caption == "Data model status") {
                                            files::testing::WriteFileBytes(data / "data.004", "being written");
                                            return QMessageBox::Ok;
                                          }
                                          if (caption == "Reload step") return road.ReloadAnswer;
                                          return box.text().startsWith("Chart has changed.") ? answer : QMessageBox::Ok;
                                        },
                                        answer == QMessageBox::Yes ? pictureName : std::string());

    const auto reload = std::find(seen.Captions.begin(), seen.Captions.end(), "Reload step");
    ASSERT_NE(reload, seen.Captions.end()) << "the step error's question";
    ASSERT_EQ(std::count(seen.Texts.begin(), seen.Texts.end(), kForcedQuestion), 1) << "the chart asked once";
    const auto chart = std::find(seen.Texts.begin(), seen.Texts.end(), kForcedQuestion);
    const std::size_t asked = static_cast<std::size_t>(chart - seen.Texts.begin());
    EXPECT_GT(asked, static_cast<std::size_t>(reload - seen.Captions.begin())) << "once the close was decided";
    EXPECT_EQ(seen.Buttons[asked], (std::vector<std::string>{"No", "Yes"})) << "the close cannot be cancelled";
    EXPECT_EQ(std::count(seen.Texts.begin(), seen.Texts.end(), kQuestion), 0);
    EXPECT_TRUE(w.View.isNull()) << "the view is closed";
    EXPECT_EQ(window.ProjectCount(), 0) << "the project is closed";
    EXPECT_TRUE(window.isVisible()) << "the program runs on";
    ExpectChartStored(w, answer == QMessageBox::Yes);
  }
}

class ChangedChartForcedClosingWindow : public ::testing::TestWithParam<int> {};

TEST_P(ChangedChartForcedClosingWindow, DISABLED_AsksToSaveInChild) {
  CheckForcedClose(kForcedCloses[GetParam()], "changed_chart_forced_closing_" + std::to_string(GetParam()) + ".png");
}

TEST_P(ChangedChartForcedClosingWindow, AsksToSave) {
  test_support::RunInPrivateXServer(
      "StepErrors/ChangedChartForcedClosingWindow.DISABLED_AsksToSaveInChild/" + std::to_string(GetParam()),
      "1280x1024x24");
}

INSTANTIATE_TEST_SUITE_P(StepErrors, ChangedChartForcedClosingWindow,
                         ::testing::Range(0, static_cast<int>(std::size(kForcedCloses))));

}  // namespace
}  // namespace changed_chart_closing
}  // namespace vrk::app
