// Starting Python tools: what is started, and when nothing is.
#include "app/python_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "runtime/message_box.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// Nothing is really started here: the launch function handed to the starter records each request
// in FStarted and reports success, so the tests can look at the exact program, arguments and
// environment.
class PythonToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FRoot = fs::path(::testing::TempDir()) / "python_tools";
    fs::remove_all(FRoot);
    fs::create_directories(FRoot / "python/vrkscripting");
    // Joining an empty name adds a trailing separator, so RootPath ends in a slash.
    FPaths.RootPath = (FRoot / "").string();
    FPaths.DataFolder = FPaths.RootPath;
  }
  // The launch function captures this fixture, so a starter must not outlive the test that made
  // it. The port comes from a function, and 0 stands for no server.
  TPythonToolStarter Starter(std::uint16_t port, TAppServerType type = TAppServerType::astOutput) {
    return TPythonToolStarter(
        FPaths, [port] { return port; }, type, "s3cret",
        [this](const TToolLaunch& launch) {
          FStarted.push_back(launch);
          return true;
        });
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // starter looks for it.
  static void Touch(const fs::path& path) { std::ofstream(path) << "print(1)\n"; }

  fs::path FRoot;
  TPythonToolPaths FPaths;
  std::vector<TToolLaunch> FStarted;
};

TEST_F(PythonToolsTest, AScriptGetsTheConnectionOnItsCommandLineAndThePasswordInItsEnvironment) {
  const std::string script = (FRoot / "run me.py").string();
  Touch(script);
  auto starter = Starter(4711);
  ASSERT_TRUE(starter.StartPythonTool(script, true));
  ASSERT_EQ(FStarted.size(), 1u);
  const TToolLaunch& launch = FStarted[0];
  EXPECT_EQ(launch.Program, "/usr/bin/python3");
  // The blank in "run me.py" needs no quoting, because the path stays one element of the argument
  // list. The password must not appear among these arguments.
  EXPECT_EQ(launch.Arguments,
            (std::vector<std::string>{script, "--appserveraddress=localhost", "--appserverport=4711", "--isoutput"}));
  EXPECT_EQ(launch.Environment, (std::vector<std::pair<std::string, std::string>>{{"APPSERVERPASSWORD", "s3cret"}}));
  // The input program's tools get no --isoutput; every suffix runs python3.
  auto input = Starter(4711, TAppServerType::astInput);
  const std::string upper = (FRoot / "Tool.PYW").string();
  Touch(upper);
  ASSERT_TRUE(input.StartPythonTool(upper, true));
  // Both starters record into the same vector, so the second launch is at index 1. Its three
  // arguments are the script, the address and the port.
  EXPECT_EQ(FStarted[1].Program, "/usr/bin/python3");
  EXPECT_EQ(FStarted[1].Arguments.size(), 3u);
}

TEST_F(PythonToolsTest, NotebooksGoThroughTheJupyterStarter) {
  Touch(FPaths.JupyterStarter());
  auto starter = Starter(80);
  const std::string notebook = (FRoot / "new notebook.IPYNB").string();
  ASSERT_TRUE(starter.StartPythonTool(notebook, false));
  ASSERT_EQ(FStarted.size(), 1u);
  EXPECT_EQ(FStarted[0].Arguments.front(), FPaths.JupyterStarter());
  EXPECT_EQ(FStarted[0].Arguments.back(), "--notebook=" + notebook);
  // The suffix is added when there is none, replaced when it is another one and kept when it
  // already fits.
  EXPECT_EQ(ForceNotebookSuffix("/x/analysis"), "/x/analysis.ipynb");
  EXPECT_EQ(ForceNotebookSuffix("/x/analysis.txt"), "/x/analysis.ipynb");
  EXPECT_EQ(ForceNotebookSuffix("/x/analysis.ipynb"), "/x/analysis.ipynb");
}

TEST_F(PythonToolsTest, NoServerStartsNothingAndAMissingScriptIsReported) {
  // The script exists at first, so only the port 0 can be the reason for the refusals. It is
  // removed later to bring about the missing-file message.
  const std::string script = (FRoot / "a.py").string();
  Touch(script);
  auto noServer = Starter(0);
  EXPECT_FALSE(noServer.StartPythonTool(script, true));
  EXPECT_FALSE(noServer.StartEditor());
  EXPECT_FALSE(noServer.StartCommandPrompt());
  EXPECT_TRUE(FStarted.empty());

  runtime::TMessageBoxRecorder boxes;
  auto starter = Starter(1);
  fs::remove(script);
  EXPECT_FALSE(starter.StartPythonTool(script, true));
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "Could not find path: " + script);
  EXPECT_EQ(boxes.Entries()[0].Caption, "Error");
  // The interpreter's client file is missing too.
  EXPECT_FALSE(starter.StartInterpreter());
  EXPECT_EQ(boxes.Entries().size(), 2u);
  EXPECT_TRUE(FStarted.empty());

  ASSERT_TRUE(starter.StartCommandPrompt());
  EXPECT_EQ(FStarted[0],
            (TToolLaunch{"/usr/bin/x-terminal-emulator", {"-e", "/usr/bin/python3"}, {}, FPaths.RootPath}));
}

// b10.py, b9.py and A1.pyw in the order `sort -f -V` gives them.
TEST_F(PythonToolsTest, ToolFoldersAreSearchedAndListedInNaturalOrder) {
  // The text file is filtered out and sub/deep.py is not found, since subfolders are not searched.
  // The missing folder adds nothing and raises no error.
  fs::create_directories(FRoot / "tools/sub");
  for (const char* name : {"b10.py", "b9.py", "A1.pyw", "notes.txt", "sub/deep.py"}) Touch(FRoot / "tools" / name);
  const std::string folder = ToolSearchPath(FPaths.RootPath, "tools");
  EXPECT_EQ(folder, (FRoot / "tools").string());
  // An absolute folder is kept as it is; only a relative one is joined to the root.
  EXPECT_EQ(ToolSearchPath(FPaths.RootPath, "/opt/scripts"), "/opt/scripts");
  const auto scripts = CollectToolScripts({folder, (FRoot / "missing").string()});
  std::vector<std::string> captions;
  for (const auto& s : scripts) captions.push_back(ScriptCaption(s));
  EXPECT_EQ(captions, (std::vector<std::string>{"A1", "b9", "b10"}));

  FILE* pipe = ::popen(("cd '" + folder + "' && ls *.py *.pyw | sort -f -V").c_str(), "r");
  std::string sorted;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) sorted += buffer;
  // The shell returns the status of the last command in the pipeline, so this tells whether sort
  // accepted its options. Without a pipe, -1 counts as a failure as well.
  const int status = pipe ? ::pclose(pipe) : -1;
  if (VRK_AVAILABLE(status == 0, "sort -V")) {
    EXPECT_EQ(sorted, "A1.pyw\nb9.py\nb10.py\n");
  }
}

TEST(PythonModules, AMissingModuleOrInterpreterIsNotAvailable) {
  EXPECT_FALSE(PythonModuleAvailable("/nonexistent/python3", "idlelib"));
  // This program does start but exits with a failure, unlike the path above, which cannot be
  // started at all.
  EXPECT_FALSE(PythonModuleAvailable("/bin/false", "idlelib"));
  if (!VRK_AVAILABLE(fs::exists("/usr/bin/python3"), "python3")) return;
  EXPECT_TRUE(PythonModuleAvailable("/usr/bin/python3", "json"));
  EXPECT_FALSE(PythonModuleAvailable("/usr/bin/python3", "no_such_module_here"));
}

}  // namespace
}  // namespace vrk::app
