// The Python items of the Expert menu, with real processes: a stand-in
// script writes the argument vector and environment it was given as JSON.
#include "app/gui/python_menu.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <QAction>
#include <QMenu>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "objectmodel/settings_stack.h"
#include "test_support/requirements.h"

namespace vrk::app::gui {
namespace {

namespace fs = std::filesystem;

// Runs the Python menu against a scratch folder that SetUp empties and rebuilds before each test.
// A test adjusts FPaths or writes files first and then calls MakeMenu, which fills the three menus
// the fixture owns. Tests that start a process put a recorder script where the real one would be
// and poll for its JSON file, since the process runs on its own. The others read the menu items
// directly.
class PythonMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FRoot = fs::path(::testing::TempDir()) / "python_menu";
    fs::remove_all(FRoot);
    fs::create_directories(FRoot / "python/vrkscripting");
    setenv("XDG_CONFIG_HOME", (FRoot / "config").c_str(), 1);
    // Appending an empty name leaves a trailing separator, so RootPath ends in "python_menu/".
    FPaths.RootPath = (FRoot / "").string();
    FPaths.DataFolder = FPaths.RootPath;
  }
  // A script that records what it got into "<its own path>.json".
  static void WriteRecorder(const fs::path& path) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before a test starts it. An unset password variable is recorded as JSON null.
    std::ofstream(path) << "import json, os, sys\n"
                           "json.dump({'argv': sys.argv, 'password': os.environ.get('APPSERVERPASSWORD')},\n"
                           "          open(sys.argv[0] + '.json', 'w'))\n";
  }
  static std::optional<nlohmann::json> WaitForRecord(const fs::path& script) {
    const fs::path record = script.string() + ".json";
    // At most 300 looks 50 ms apart, so a script that never runs costs about 15 seconds before the
    // empty answer.
    for (int i = 0; i < 300; ++i) {
      if (fs::exists(record)) {
        std::ifstream file(record);
        try {
          // The script's open() creates the file before the dump fills it, so an early look can
          // find it empty or cut short. The parse then throws and the loop tries again.
          return nlohmann::json::parse(file);
        } catch (const nlohmann::json::exception&) {
          // Still being written.
        }
      }
      QThread::msleep(50);
    }
    return std::nullopt;
  }
  std::unique_ptr<TPythonMenu> MakeMenu(std::uint16_t port, const std::vector<std::string>& toolFolders = {}) {
    return std::make_unique<TPythonMenu>(
        &FPython, &FTools, &FScripts, [port] { return port; }, TAppServerType::astOutput, "pa ss\"word", toolFolders,
        FPaths, "Output");
  }
  fs::path FRoot;
  TPythonToolPaths FPaths;
  QMenu FPython, FTools, FScripts;
};

TEST_F(PythonMenuTest, AScriptRunsWithExactlyItsArgumentsAndThePasswordOnlyInItsEnvironment) {
  if (!fs::exists("/usr/bin/python3")) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  // Blanks, quotes and a command substitution in the path: one argument,
  // nothing run.
  const fs::path folder = FRoot / "my \"tools\" $(touch pwned)";
  fs::create_directories(folder);
  const fs::path script = folder / "it's $(touch pwned2).py";
  WriteRecorder(script);
  auto menu = MakeMenu(4711);
  menu->RunChosenScript(script.string());
  const auto record = WaitForRecord(script);
  ASSERT_TRUE(record.has_value()) << "the script did not run";
  // The braces make a JSON array of four strings. Equality covers count and order, so a path split
  // at a blank would fail here.
  EXPECT_EQ((*record)["argv"],
            (nlohmann::json{script.string(), "--appserveraddress=localhost", "--appserverport=4711", "--isoutput"}));
  EXPECT_EQ((*record)["password"], "pa ss\"word");
  EXPECT_FALSE(fs::exists(FRoot / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned2"));
}

TEST_F(PythonMenuTest, ANotebookStartsTheJupyterStarterWithItsPath) {
  if (!fs::exists("/usr/bin/python3")) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  // The recorder takes the starter's place, so the notebook itself need not exist: only its path
  // is passed on.
  WriteRecorder(FPaths.JupyterStarter());
  auto menu = MakeMenu(99);
  const std::string notebook = (FRoot / "analysis.ipynb").string();
  menu->Starter().StartPythonTool(notebook, false);
  const auto record = WaitForRecord(FPaths.JupyterStarter());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)["argv"], (nlohmann::json{FPaths.JupyterStarter(), "--appserveraddress=localhost",
                                               "--appserverport=99", "--isoutput", "--notebook=" + notebook}));
}

TEST_F(PythonMenuTest, PortZeroStartsNothing) {
  const fs::path script = FRoot / "quiet.py";
  WriteRecorder(script);
  auto menu = MakeMenu(0);
  menu->RunChosenScript(script.string());
  // Nothing signals that a script did not start, so a fixed wait gives a wrongly started one time
  // to write its record.
  QThread::msleep(300);
  EXPECT_FALSE(fs::exists(script.string() + ".json"));
}

TEST_F(PythonMenuTest, ToolsMenuListsScriptsWithShortcutsOrSaysThereAreNone) {
  // SetUp removed any earlier "tools" folder, so the first fill finds none.
  auto empty = MakeMenu(1, {"tools"});
  empty->FillToolsMenu();
  ASSERT_EQ(FTools.actions().size(), 1);
  EXPECT_EQ(FTools.actions()[0]->text(), "No scripts found");
  EXPECT_FALSE(FTools.actions()[0]->isEnabled());

  fs::create_directories(FRoot / "tools");
  // Plain text order would put b10 before b9; the expected list has the numbers compared by value.
  for (const char* name : {"b10.py", "b9.py", "A1.pyw"}) std::ofstream(FRoot / "tools" / name) << "\n";
  // The second fill must replace the placeholder, not add to it: three items, not four.
  empty->FillToolsMenu();
  const QList<QAction*> items = FTools.actions();
  ASSERT_EQ(items.size(), 3);
  const char* expected[] = {"A1", "b9", "b10"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->text(), expected[i]);
    // Qt's digit keys have consecutive codes, so i = 2 gives Ctrl+Alt+3.
    EXPECT_EQ(items[i]->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_1 + i)));
  }
  EXPECT_EQ(empty->ScriptPathOf(items[2]), (FRoot / "tools" / "b10.py").string());
}

TEST_F(PythonMenuTest, RecentScriptsStopAtTheFirstGapAndHideMissingFiles) {
  for (const char* name : {"one.py", "three.py", "four.py"}) std::ofstream(FRoot / name) << "\n";
  {
    auto stack = objectmodel::VrkNew<objectmodel::TVrkSettingsStack>(nullptr);
    stack->SetMaxStackSize(10);
    stack->SetString("item0", (FRoot / "one.py").string());
    stack->SetString("item1", (FRoot / "gone.py").string());
    stack->SetString("item2", (FRoot / "three.py").string());
    stack->SetString("item4", (FRoot / "four.py").string());  // after a gap
    stack->SaveToDefault("Output", "RecentScripts", true);
  }
  auto menu = MakeMenu(0);
  QStringList recent;
  // item1 names a file that was never created and is passed over, while the unset item3 ends the
  // list. So "four" stays out although its file exists.
  for (QAction* action : FScripts.actions())
    if (!menu->ScriptPathOf(action).empty()) recent << action->text();
  EXPECT_EQ(recent, QStringList({"one", "three"}));

  // Choosing a script adds it once.
  const std::string chosen = (FRoot / "four.py").string();
  // With port 0 no process starts, yet the choice still has to enter the recent list.
  menu->RunChosenScript(chosen);
  menu->RunChosenScript(chosen);
  int count = 0;
  for (QAction* action : FScripts.actions()) count += menu->ScriptPathOf(action) == chosen;
  EXPECT_EQ(count, 1);
}

TEST_F(PythonMenuTest, ItemsWhoseProgramModuleOrStarterIsMissingAreDisabled) {
  FPaths.Interpreter = "/bin/false";  // cannot import anything
  FPaths.Terminal = (FRoot / "no-terminal").string();
  auto menu = MakeMenu(1);
  menu->UpdateAvailability();
  EXPECT_FALSE(menu->InterpreterItem()->isEnabled()) << "interactive.py is missing";
  EXPECT_FALSE(menu->EditorItem()->isEnabled()) << "idlelib cannot be imported";
  EXPECT_FALSE(menu->CommandPromptItem()->isEnabled());
  EXPECT_FALSE(menu->JupyterItem()->isEnabled());
  FPaths.Interpreter = "/usr/bin/python3";
  std::ofstream(FPaths.InteractiveScript()) << "\n";
  // A second menu is built after the paths changed and the script was created. Both menus share
  // the fixture's QMenus, so the check asks this one for its own item.
  auto available = MakeMenu(1);
  available->UpdateAvailability();
  if (VRK_AVAILABLE(fs::exists("/usr/bin/python3"), "python3")) {
    EXPECT_TRUE(available->InterpreterItem()->isEnabled());
  }
}

}  // namespace
}  // namespace vrk::app::gui
