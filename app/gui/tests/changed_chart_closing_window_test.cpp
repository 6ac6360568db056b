// Closing a changed chart, tried on the real main window under a private X
// server as a user would: samples/footing2d opened, a line section at
// x = 9.3, Geometry > "Cross section curves" with the last step of each
// phase: a new chart, changed and not stored. Every way of closing it (the
// view's close button, Window > "Close window", File > "Close active
// project", File > "Exit", the main window's own close, and the project
// manager's "Close all windows" and "Close project") asks "Chart has
// changed. Do you want to save it?" once, in a box with Yes, No and Cancel:
// Cancel keeps the view, its project and the program as they were; No
// closes without storing the chart; Yes stores it with the project (its
// chart file lists it, its preview file holds a picture of it) and closes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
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
#include "app/gui/tests/section_chart_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "curves/charts/curves_manager.h"
#include "curves/gui/form_cs_curves.h"
#include "runtime/gui/qt_message_box.h"
#include "runtime/message_box.h"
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

// What the message boxes that came up while a user's action ran said, and
// the buttons they offered.
struct TBoxesSeen {
  std::vector<std::string> Texts;
  std::vector<std::vector<std::string>> Buttons;
  int StartPages = 0;
};

// Runs "act" and answers every message box that comes up meanwhile by
// clicking its "answer" button; the first one is left as a picture
// "picture" of the screen.
TBoxesSeen AnswerEveryBox(const std::function<void()>& act, QMessageBox::StandardButton answer,
                          const std::string& picture) {
  TBoxesSeen seen;
  QPointer<QMessageBox> answered;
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
    std::vector<std::string> buttons;
    for (QAbstractButton* button : box->buttons()) buttons.push_back(button->text().remove('&').toStdString());
    seen.Buttons.push_back(buttons);
    if (seen.Texts.size() == 1 && !picture.empty())
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString::fromStdString(gui_testing::TestPictureFile(picture).string()));
    if (QAbstractButton* button = box->button(answer))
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
    const TStoredCharts stored = StoredCharts(w.ChartFile, w.PreviewFile);
    if (answer == QMessageBox::No) {
      EXPECT_EQ(stored.Charts.find("Cross section A-A*"), std::string::npos) << "not stored";
      EXPECT_TRUE(stored.Previews.empty());
      continue;
    }
    EXPECT_NE(stored.Charts.find("Cross section A-A*"), std::string::npos) << "stored with the project";
    ASSERT_EQ(stored.Previews.size(), 1u);
    const QImage& preview = stored.Previews.front();
    EXPECT_EQ(preview.size(), QSize(800, 800));
    EXPECT_GT(gui_testing::DistinctColourCount(preview), 4u) << "a picture of the chart, not a blank panel";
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

}  // namespace
}  // namespace changed_chart_closing
}  // namespace vrk::app
