// Pictures exported by command in the main window, as a user runs
// "exportimage" from Expert > "Run commands..." on the 2D sample: the
// opened project and its data folder are never written, an existing file
// is replaced only when the command says so, a link is replaced and never
// written through, and every size from 1 x 1 to 400 x 400 gives its picture
// (a title that cannot fit its frame once kept the window busy for ever).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/run_commands_form.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "views/gui/plot_pictures.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScriptedExportTest : public ::testing::Test {
 protected:
  ScriptedExportTest() {
    runtime::TUserRegistry::SetDefaultFile(FSettings.Path() / "registry.json");
    ::setenv("XDG_CONFIG_HOME", (FSettings.Path() / "config").c_str(), 1);
    gui_testing::PrepareTestProgram();
    views::gui::RegisterPlotPictures();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(1000, 700);
  }
  ~ScriptedExportTest() override { Window.reset(); }

  bool OpenSample() {
    Window->show();
    if (!QTest::qWaitForWindowExposed(Window.get())) return false;
    std::string path = Footing.ProjectFile();
    int step = -1;
    int callType = 6;
    if (!files::TProjectDir::CanGetProjectFile(path, step, callType)) return false;
    if (!Window->CheckProjectBeforeOpen(path, step, callType)) return false;
    if (!Window->OpenSelectedProject(path, step, callType)) return false;
    Window->MdiArea()->setActiveSubWindow(Window->MdiArea()->subWindowList().front());
    QTest::qWait(500);
    return Window->GetActiveProject() != nullptr;
  }

  // Expert > "Run commands...", as the user finds it in the menu bar.
  commands::gui::TfrmRunCommands* OpenRunCommands() {
    for (QAction* menu : Window->menuBar()->actions()) {
      if (menu->text().remove('&') != "Expert" || menu->menu() == nullptr) continue;
      for (QAction* entry : menu->menu()->actions())
        if (entry->text() == "Run commands...") entry->trigger();
    }
    return Window->RunCommandsForm();
  }

  // Types the command, presses Run and answers the feedback shown.
  std::string TypeAndRun(commands::gui::TfrmRunCommands& form, const std::string& command) {
    auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(form.Editor());
    if (editor == nullptr) return "no editor";
    editor->Edit()->selectAll();
    QTest::keyClick(editor->Edit(), Qt::Key_Delete);
    QTest::keyClicks(editor->Edit(), QString::fromStdString(command));
    QTest::mouseClick(form.RunButton(), Qt::LeftButton);
    QTest::qWait(300);
    return form.Feedback()->text().toStdString();
  }

  files::testing::TTempFolder FSettings;
  files::testing::TTempFolder FOut;
  opened_project_testing::TFootingCopy Footing;
  std::unique_ptr<TQovOutMainForm> Window;
};

std::string Export(const fs::path& file, int width, int height, const char* overwrite = "") {
  return "exportimage Plot_1 \"" + file.string() + "\" " + std::to_string(width) + " " + std::to_string(height) +
         overwrite;
}

TEST_F(ScriptedExportTest, DISABLED_RefusalsLeaveEveryFileAsItWasInChild) {
  ASSERT_TRUE(OpenSample());
  commands::gui::TfrmRunCommands* form = OpenRunCommands();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());

  const fs::path project = Footing.ProjectFile();
  const fs::path data = Footing.Data();
  const fs::path existing = FOut.Path() / "existing.png";
  const fs::path victim = FOut.Path() / "victim.txt";
  std::ofstream(existing, std::ios::binary) << "an earlier picture";
  std::ofstream(victim, std::ios::binary) << "someone else's file";
  // A link where the export once put its temporary file, and one at a
  // name the script asks for.
  fs::create_symlink(victim, FOut.Path() / (".new.png.part-" + std::to_string(::getpid())));
  fs::create_symlink(victim, FOut.Path() / "linked.png");
  const auto projectBefore = Footing.Snapshot();

  struct TCase {
    std::string Command;
    std::string Reason;
  };
  const std::string projectFile = "it is the opened project's file";
  const std::string inData =
      "it lies in the opened project's data folder \"" + fs::weakly_canonical(data).string() + "\"";
  const std::string exists = "it exists already; give True after the size to replace it";
  const TCase cases[] = {
      {Export(project, 200, 150), projectFile},
      {Export(project, 200, 150, " True"), projectFile},
      {Export(data / "picture.png", 200, 150), inData},
      {Export(data / "data.000", 200, 150, " True"), inData},
      {Export(existing, 200, 150), exists},
      {Export(FOut.Path() / "linked.png", 200, 150), exists},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    const std::string feedback = TypeAndRun(*form, c.Command);
    const std::string path = c.Command.substr(c.Command.find('"') + 1, c.Command.rfind('"') - c.Command.find('"') - 1);
    EXPECT_NE(feedback.find("The picture of Plot_1 was not written to \"" + path + "\": " + c.Reason),
              std::string::npos)
        << feedback;
  }
  form->grab().save(QString::fromStdString(gui_testing::TestPictureFile("exportimage_refused.png").string()));
  EXPECT_EQ(Footing.Snapshot(), projectBefore) << "the project changed";
  EXPECT_EQ(Bytes(existing), "an earlier picture");
  EXPECT_EQ(Bytes(victim), "someone else's file");

  // Where the command may write: a new name beside the planted link, the
  // link's name and the existing file when told to replace them.
  for (const fs::path& file : {FOut.Path() / "new.png", FOut.Path() / "linked.png", existing}) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(TypeAndRun(*form, Export(file, 200, 150, file.filename() == "new.png" ? "" : " True")), "OK");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(200, 150));
  }
  EXPECT_EQ(Bytes(victim), "someone else's file") << "written through a link";
  EXPECT_TRUE(fs::is_symlink(FOut.Path() / (".new.png.part-" + std::to_string(::getpid()))));
  EXPECT_EQ(Footing.Snapshot(), projectBefore) << "the project changed";
}

TEST_F(ScriptedExportTest, RefusalsLeaveEveryFileAsItWas) {
  test_support::RunInPrivateXServer("ScriptedExportTest.DISABLED_RefusalsLeaveEveryFileAsItWasInChild", "1000x800x24");
}

TEST_F(ScriptedExportTest, DISABLED_EverySizeGivesItsPictureInChild) {
  ASSERT_TRUE(OpenSample());
  commands::gui::TfrmRunCommands* form = OpenRunCommands();
  ASSERT_NE(form, nullptr);
  // The size that kept the window busy, as the user typed it.
  const fs::path file = FOut.Path() / "size.png";
  ASSERT_EQ(TypeAndRun(*form, Export(file, 200, 100)), "OK");
  EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(200, 100));
  // Then the sizes from 1 to 400 in both directions, through the same
  // command: a picture of every size (at the small ones the frame's logo
  // and the arrows' line widths, rounded to no pixel, failed the drawing).
  commands::TVrkInterpreter& interpreter = Window->GetActiveProject()->Interpreter();
  const int sides[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 100, 144, 200, 233, 377, 400};
  for (const int width : sides) {
    for (const int height : sides) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      EXPECT_TRUE(interpreter.Interpret(Export(file, width, height, " True"))) << interpreter.LastExtraInfo();
      EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(width, height));
    }
  }
}

TEST_F(ScriptedExportTest, EverySizeGivesItsPicture) {
  test_support::RunInPrivateXServer("ScriptedExportTest.DISABLED_EverySizeGivesItsPictureInChild", "1000x800x24");
}

// A folder link on the way to the picture that another program re-points
// at the project's data folder, again and again while exports run: the
// data folder and the project stay byte for byte as they were, with no
// temporary file left in them. And the program's own folder, with the
// server's password, takes no picture either.
TEST_F(ScriptedExportTest, DISABLED_NoLinkSendsThePictureIntoTheProjectOrTheSettingsInChild) {
  ASSERT_TRUE(OpenSample());
  commands::gui::TfrmRunCommands* form = OpenRunCommands();
  ASSERT_NE(form, nullptr);
  const fs::path outside = FOut.Path() / "outside";
  fs::create_directories(outside);
  const fs::path pics = FOut.Path() / "pics";
  const auto point = [&](const fs::path& to) {
    const fs::path next = FOut.Path() / "pics.next";
    std::error_code ignored;
    fs::remove(next, ignored);
    fs::create_directory_symlink(to, next);
    fs::rename(next, pics);
  };
  point(outside);
  const auto before = Footing.Snapshot();
  EXPECT_EQ(TypeAndRun(*form, Export(pics / "data.inp", 200, 150, " True")), "OK");
  std::atomic<bool> done{false};
  std::thread flipper([&] {
    for (bool toData = true; !done.load(); toData = !toData) point(toData ? Footing.Data() : outside);
  });
  commands::TVrkInterpreter& interpreter = Window->GetActiveProject()->Interpreter();
  int written = 0;
  for (int round = 0; round < 20; ++round)
    written += interpreter.Interpret(Export(pics / "data.inp", 200, 150, " True"));
  done = true;
  flipper.join();
  EXPECT_EQ(Footing.Snapshot(), before) << "the project or its data folder changed";
  RecordProperty("written", written);

  // The server's password beside the settings: no picture replaces it, by
  // its name or through a link to its folder.
  const fs::path password = ServerPasswordFile();
  ASSERT_TRUE(fs::exists(password));
  const std::string secret = Bytes(password);
  fs::create_directory_symlink(password.parent_path(), FOut.Path() / "settings");
  const std::string inside =
      "it lies in the program's own folder \"" + fs::weakly_canonical(password.parent_path()).string() + "\"";
  for (const fs::path& file : {password, FOut.Path() / "settings" / "server-password"}) {
    const std::string feedback = TypeAndRun(*form, Export(file, 200, 150, " True"));
    EXPECT_NE(feedback.find("The picture of Plot_1 was not written to \"" + file.string() + "\": " + inside),
              std::string::npos)
        << feedback;
  }
  EXPECT_EQ(Bytes(password), secret);
  struct stat info {};
  ASSERT_EQ(::stat(password.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ScriptedExportTest, NoLinkSendsThePictureIntoTheProjectOrTheSettings) {
  test_support::RunInPrivateXServer(
      "ScriptedExportTest.DISABLED_NoLinkSendsThePictureIntoTheProjectOrTheSettingsInChild", "1000x800x24");
}

}  // namespace
}  // namespace vrk::app
