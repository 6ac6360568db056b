// Damaged projects opened through the main window by every road a user
// takes: the program object stays, one box names the project and the
// reason, and the project's files stay as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/program_preparation.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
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

class DamagedProjectTest : public ::testing::Test {
 protected:
  DamagedProjectTest() {
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    gui_testing::PrepareTestProgram();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(640, 480);
    Window->ScriptingServerActive = [] { return true; };
  }
  ~DamagedProjectTest() override { Window.reset(); }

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

TEST_F(DamagedProjectTest, Explore_PhaseChangeWithCutEntityFile) {
  Window->show();
  ASSERT_TRUE(OpenSample());
  QTest::qWait(100);
  const std::string entity = ReadText(Footing.Data("data.e01"));
  WriteText(Footing.Data("data.e01"), entity.substr(0, 200));
  TStepsBox& box = Window->StepsToolBar()->Box();
  box.Refill();
  int phase1 = -1;
  for (int i = 0; i < static_cast<int>(box.Items().size()); ++i)
    if (box.Items()[i].Phase && *box.Items()[i].Phase == 1) phase1 = i;
  ASSERT_GE(phase1, 0);
  try {
    box.Choose(phase1);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "raised " << e.what();
  }
  for (const auto& entry : Footing.Boxes.Entries()) std::cerr << "BOX: " << entry.Caption << ": " << entry.Text << "\n";
  QTest::qWait(200);
  ASSERT_EQ(Window->ProjectCount(), 1);
  std::cerr << "phase " << Window->Project(0)->GetPhase() << "\n";
}

TEST_F(DamagedProjectTest, Explore_RecentWithInvalidStartPhase) {
  Replace(Footing.Data("data.opi"), "PreviousPhase=1", "PreviousPhase=7");
  try {
    Window->OpenRecentFile(Footing.ProjectFile() + " (step 004)");
  } catch (const std::exception& e) {
    ADD_FAILURE() << "raised " << e.what();
  }
  for (const auto& entry : Footing.Boxes.Entries()) std::cerr << "BOX: " << entry.Caption << ": " << entry.Text << "\n";
}

TEST_F(DamagedProjectTest, Explore_DroppedWithUnknownUnit) {
  Replace(Footing.Data("data.opi"), "UnitPower=kW", "UnitPower=kw");
  try {
    Window->OpenDroppedFiles({Footing.ProjectFile()});
  } catch (const std::exception& e) {
    ADD_FAILURE() << "raised " << e.what();
  }
  for (const auto& entry : Footing.Boxes.Entries()) std::cerr << "BOX: " << entry.Caption << ": " << entry.Text << "\n";
}

}  // namespace
}  // namespace vrk::app
