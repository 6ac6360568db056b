// Damaged projects opened through the main window by the roads a user
// takes: the window stays, one box names the project and the reason, the
// recent files and the project's files stay as they were; a phase whose
// entities cannot be read is refused and the window stays on its phase.
// Also what a user meets around it: the Help entries say when there is
// nothing to open, and the caption names the product once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/program_preparation.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/binary_file.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;
using opened_project_testing::TFootingCopy;

std::string ReadText(const fs::path& file) { return files::testing::ReadFileBytes(file); }
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadText(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  WriteText(file, text);
}

class DamagedProjectWindow : public ::testing::Test {
 protected:
  DamagedProjectWindow() {
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    gui_testing::PrepareTestProgram();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = false;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(800, 600);
    // No start page between the cases.
    Window->ScriptingServerActive = [] { return true; };
  }
  ~DamagedProjectWindow() override { Window.reset(); }

  // Opens the copy as the command line names it.
  bool Open(const TFootingCopy& copy) {
    std::string path = copy.ProjectFile();
    int step = -1;
    int callType = 6;
    if (!files::TProjectDir::CanGetProjectFile(path, step, callType)) return false;
    if (!Window->CheckProjectBeforeOpen(path, step, callType)) return false;
    return Window->OpenSelectedProject(path, step, callType);
  }
  std::string BoxTexts(const TFootingCopy& copy) const {
    std::string texts;
    for (const auto& entry : copy.Boxes.Entries()) texts += entry.Caption + ": " + entry.Text + "\n---\n";
    return texts;
  }

  files::testing::TTempFolder FFolder;
  std::unique_ptr<TQovOutMainForm> Window;
};

TEST_F(DamagedProjectWindow, EveryRoadTellsAFailureInOneBoxAndTheProgramGoesOn) {
  struct TDamage {
    const char* Name;
    std::function<void(const TFootingCopy&)> Apply;
    std::string Reason;
  };
  const std::vector<TDamage> damages = {
      {"invalid start phase",
       [](const TFootingCopy& copy) { Replace(copy.Data("data.opi"), "PreviousPhase=1", "PreviousPhase=7"); },
       "Invalid start phase 7."},
      {"unknown unit", [](const TFootingCopy& copy) { Replace(copy.Data("data.opi"), "UnitPower=kW", "UnitPower=kw"); },
       "Unknown project unit: kw"},
      {"inflated stress-point count",
       [](const TFootingCopy& copy) {
         files::TBinaryFile input(copy.Data("data.inp").string(), true);
         input.SetIntValue("GENERAL", 3, 3000000);
         input.SaveAsBinary(copy.Data("data.inp").string());
       },
       "Invalid value 3000000 at position 3 of INP.GENERALI"},
  };
  struct TRoad {
    const char* Name;
    std::function<void(TQovOutMainForm&, const std::string& project)> Take;
  };
  const std::vector<TRoad> roads = {
      {"recent files",
       [](TQovOutMainForm& window, const std::string& project) { window.OpenRecentFile(project + " (step 004)"); }},
      {"dropped files",
       [](TQovOutMainForm& window, const std::string& project) { window.OpenDroppedFiles({project}); }},
  };
  for (const TDamage& damage : damages) {
    for (const TRoad& road : roads) {
      SCOPED_TRACE(std::string(damage.Name) + " by " + road.Name);
      TFootingCopy copy;
      damage.Apply(copy);
      const auto files = copy.Snapshot();
      const std::vector<std::string> recent = Window->RecentFiles().Entries();
      EXPECT_NO_THROW(road.Take(*Window, copy.ProjectFile()));
      ASSERT_EQ(copy.Boxes.Entries().size(), 1u) << BoxTexts(copy);
      const auto& box = copy.Boxes.Entries()[0];
      EXPECT_EQ(box.Caption, "Error");
      EXPECT_EQ(box.Text.rfind("Cannot open the project \"" + copy.ProjectFile() + "\":\n", 0), 0u) << box.Text;
      EXPECT_NE(box.Text.find(damage.Reason), std::string::npos) << box.Text;
      EXPECT_EQ(Window->ProjectCount(), 0);
      EXPECT_EQ(Window->RecentFiles().Entries(), recent);
      EXPECT_EQ(copy.Snapshot(), files);
    }
  }
  // The program goes on: a sound project opens.
  TFootingCopy sound;
  ASSERT_TRUE(Open(sound));
  EXPECT_EQ(Window->ProjectCount(), 1);
}

TEST_F(DamagedProjectWindow, ARefusedProjectLeavesNoRecentEntry) {
  TFootingCopy sound;
  ASSERT_TRUE(Open(sound));
  Window->CloseAllProjects();
  const std::vector<std::string> recent = Window->RecentFiles().Entries();
  ASSERT_EQ(recent.size(), 1u);
  // A project whose input file is damaged is refused while loading: it
  // leaves no entry (which would name a step it never had).
  TFootingCopy copy;
  WriteText(copy.Data("data.inp"), "damaged");
  Window->OpenDroppedFiles({copy.ProjectFile()});
  ASSERT_EQ(copy.Boxes.Entries().size(), 1u) << BoxTexts(copy);
  EXPECT_NE(copy.Boxes.Entries()[0].Text.find("data.inp"), std::string::npos);
  EXPECT_EQ(Window->ProjectCount(), 0);
  EXPECT_EQ(Window->RecentFiles().Entries(), recent);
  EXPECT_EQ(runtime::TUserRegistry::Default().ValueNames(kRecentFilesKey).size(), recent.size());
}

TEST_F(DamagedProjectWindow, APhaseWhoseEntitiesCannotBeReadIsRefusedAndTheWindowStaysOnItsPhase) {
  TFootingCopy copy;
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  ASSERT_TRUE(Open(copy));
  QTest::qWait(100);
  TOutputProjectManager& project = *Window->Project(0);
  ASSERT_EQ(project.GetPhase(), 2);
  WriteText(copy.Data("data.e01"), ReadText(copy.Data("data.e01")).substr(0, 200));
  copy.Boxes.Clear();

  // The user picks phase 1 in the steps box (its last step when the box
  // lists steps).
  QComboBox* steps = Window->StepsToolBar()->StepsCombo();
  const std::vector<TStepsBoxItem>& items = Window->StepsToolBar()->Box().Items();
  int phase1 = -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if ((items[i].Phase && *items[i].Phase == 1) || (items[i].Step && items[i].Step->Phase() == 1)) phase1 = i;
  ASSERT_GE(phase1, 0);
  const QString shownBefore = steps->currentText();
  steps->setCurrentIndex(phase1);
  emit steps->activated(phase1);
  QTest::qWait(100);

  ASSERT_EQ(copy.Boxes.Entries().size(), 1u) << BoxTexts(copy);
  EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_NE(copy.Boxes.Entries()[0].Text.find("data.e01"), std::string::npos);
  ASSERT_EQ(Window->ProjectCount(), 1);
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(project.GetPhase(), 2);
  EXPECT_EQ(project.GetStep(), 4);
  EXPECT_EQ(steps->currentText(), shownBefore);
  ASSERT_EQ(Window->MdiArea()->subWindowList().size(), 1);
  // The view draws its phase again.
  const QImage picture = Window->grab().toImage();
  EXPECT_FALSE(picture.isNull());
}

TEST_F(DamagedProjectWindow, HelpEntriesSayWhenThereIsNothingToOpen) {
  runtime::TMessageBoxRecorder boxes;
  std::vector<std::string> opened;
  bool canOpen = false;
  Window->OpenExternal = [&](const QUrl& address) {
    opened.push_back(address.toString().toStdString());
    return canOpen;
  };
  // No manuals are installed beside the test program.
  Window->Menus().Manuals->trigger();
  Window->Menus().CommandReference->trigger();
  ASSERT_EQ(boxes.Entries().size(), 2u);
  EXPECT_NE(boxes.Entries()[0].Text.find("contents.pdf\" is not installed with this program."), std::string::npos)
      << boxes.Entries()[0].Text;
  EXPECT_EQ(boxes.Entries()[0].Caption, "Manuals");
  EXPECT_NE(boxes.Entries()[1].Text.find("contents.html\" is not installed"), std::string::npos);
  EXPECT_TRUE(opened.empty());

  // The web entries with no browser to start, then with one.
  boxes.Clear();
  Window->Menus().WebSite->trigger();
  Window->Menus().InstructionMovies->trigger();
  ASSERT_EQ(boxes.Entries().size(), 2u);
  EXPECT_EQ(boxes.Entries()[0].Text.rfind("No web browser was found to open https://", 0), 0u);
  ASSERT_EQ(opened.size(), 2u);
  canOpen = true;
  boxes.Clear();
  Window->Menus().WebSite->trigger();
  EXPECT_TRUE(boxes.Entries().empty());
  EXPECT_EQ(opened.back(), opened.front());
}

TEST_F(DamagedProjectWindow, TheCaptionNamesTheProductOnce) {
  TFootingCopy copy;
  Window->show();
  ASSERT_TRUE(Open(copy));
  QTest::qWait(100);
  const QString product = QString::fromStdString(StartValues().ApplicationName);
  const QString caption = Window->windowTitle();
  EXPECT_EQ(caption.count(product), 1) << caption.toStdString();
  // The window system adds a display name set for the application to every
  // title that does not end with it, so the product name must not be one.
  EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(product))
      << QGuiApplication::applicationDisplayName().toStdString();
}

}  // namespace
}  // namespace vrk::app
