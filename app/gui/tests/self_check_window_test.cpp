// The self-checks as a developer reaches them in the program: on the 2D
// reference project under a private X server, Ctrl+Alt+U (the hidden "Run
// tests" entry) opens the runner window, modal, on the program's registry;
// "Run" runs the checked suite and the window draws the counts.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/tests/opened_project_support.h"
#include "diagnostics/gui/self_check_runner.h"
#include "diagnostics/self_check_registration.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace {
// Named apart from the helpers of the other tests of the unity batch.
namespace self_check_window_testing {

namespace fs = std::filesystem;

struct TSeen {
  bool Opened = false;
  bool Modal = false;
  int Suites = 0;
  int Run = 0;
  int Passed = 0;
  int Total = 0;
  std::string Counts;
  std::size_t Colours = 0;
};

void CheckRunnerFromTheKeyChord() {
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  diagnostics::RegisterInProgramTests();
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  QTest::qWait(300);

  // The window is modal: it is looked at from inside its own loop, looked
  // for until it shows (a busy machine can take longer than any one delay
  // to activate the main window and open the runner).
  TSeen seen;
  bool pressed = false;
  int looks = 0;
  std::function<void()> look;
  look = [&] {
    auto* runner = qobject_cast<diagnostics::gui::TfrmSelfCheckRunner*>(QApplication::activeModalWidget());
    if (runner == nullptr) {
      if (!pressed && ++looks < 600) QTimer::singleShot(100, look);
      return;
    }
    seen.Opened = true;
    seen.Modal = runner->isModal();
    seen.Suites = runner->Tree()->topLevelItemCount();
    seen.Total = diagnostics::TSelfCheckRegistry::Root().MethodCount();
    runner->SelectAll(true);
    QTest::mouseClick(runner->RunButton(), Qt::LeftButton);
    seen.Run = runner->RunCount();
    seen.Passed = runner->PassedCount();
    seen.Counts = runner->CountsLabel()->text().toStdString();
    QTest::qWait(100);
    const QImage shot = runner->grab().toImage();
    const char* folder = std::getenv("VRK_TEST_PICTURES");
    shot.save(QString::fromStdString(
        (fs::path(folder != nullptr ? folder : ::testing::TempDir()) / "self_check_runner.png").string()));
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y) & 0xFFFFFF);
    seen.Colours = colours.size();
    runner->reject();
  };
  QTimer::singleShot(300, look);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
  pressed = true;
  ASSERT_TRUE(seen.Opened) << "Ctrl+Alt+U opens the runner";
  EXPECT_TRUE(seen.Modal);
  EXPECT_GE(seen.Suites, 4) << "the root checks and the \"Test\" suite";
  EXPECT_EQ(seen.Run, seen.Total);
  EXPECT_EQ(seen.Passed, seen.Total);
  EXPECT_EQ(seen.Counts, "Runs: " + std::to_string(seen.Total) + "/" + std::to_string(seen.Total) +
                             "    Passed: " + std::to_string(seen.Total) + "    Failures: 0");
  EXPECT_GT(seen.Colours, 4u) << "a drawn window";
  window.reset();
}

}  // namespace self_check_window_testing

TEST(SelfCheckWindow, DISABLED_RunTestsKeyChordInChild) { self_check_window_testing::CheckRunnerFromTheKeyChord(); }

TEST(SelfCheckWindow, RunTestsKeyChord) {
  test_support::RunInPrivateXServer("SelfCheckWindow.DISABLED_RunTestsKeyChordInChild", "1024x768x24");
}

}  // namespace
}  // namespace vrk::app
