#include "app/python_tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>

#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"

extern char** environ;

namespace vrk::app {

namespace fs = std::filesystem;

const std::vector<std::string>& PythonScriptSuffixes() {
  static const std::vector<std::string> suffixes = {".py", ".pyw", ".ipynb"};
  return suffixes;
}

std::string ToolSearchPath(const std::string& rootPath, const std::string& folder) {
  if (fs::path(folder).is_absolute()) return folder;
  return rootPath + folder;
}

bool HasSuffixIgnoringCase(const std::string& path, const std::string& suffix) {
  const std::string extension = fs::path(path).extension().string();
  return extension.size() == suffix.size() &&
         std::equal(extension.begin(), extension.end(), suffix.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

std::vector<std::string> CollectToolScripts(const std::vector<std::string>& folders) {
  std::vector<std::string> scripts;
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) continue;
    for (const std::string& suffix : PythonScriptSuffixes()) {
      for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        if (HasSuffixIgnoringCase(entry.path().string(), suffix)) scripts.push_back(entry.path().string());
      }
    }
  }
  runtime::NaturalSortStrings(scripts, false);
  return scripts;
}

std::string ScriptCaption(const std::string& path) { return fs::path(path).stem().string(); }

std::string ForceNotebookSuffix(const std::string& fileName) {
  if (fs::path(fileName).extension() == ".ipynb") return fileName;
  return fs::path(fileName).replace_extension(".ipynb").string();
}

TPythonToolStarter::TPythonToolStarter(TPythonToolPaths paths, TPollServerFunction pollServer,
                                       TAppServerType serverType, std::string password, TStartFunction start)
    : FPaths(std::move(paths)),
      FPollServer(std::move(pollServer)),
      FServerType(serverType),
      FPassword(std::move(password)),
      FStart(std::move(start)) {}

TToolLaunch TPythonToolStarter::ScriptLaunch(const std::string& scriptPath, std::uint16_t port,
                                             const std::vector<std::string>& extraArguments) const {
  TToolLaunch launch;
  launch.Program = FPaths.Interpreter;
  launch.Arguments = {scriptPath, "--appserveraddress=localhost", "--appserverport=" + std::to_string(port)};
  if (FServerType == TAppServerType::astOutput) launch.Arguments.push_back("--isoutput");
  launch.Arguments.insert(launch.Arguments.end(), extraArguments.begin(), extraArguments.end());
  launch.Environment.emplace_back("APPSERVERPASSWORD", FPassword);
  return launch;
}

namespace {
void ShowMissingPath(const std::string& path) {
  runtime::ShowErrorMessage(runtime::Format(runtime::TranslateUiText("Could not find path: %s"), {path}),
                            runtime::TranslateUiText("Error"));
}
}  // namespace

bool TPythonToolStarter::StartPythonTool(const std::string& scriptPath, bool mustExist,
                                         const std::vector<std::string>& extraArguments) {
  if (mustExist && !fs::is_regular_file(scriptPath)) {
    ShowMissingPath(scriptPath);
    return false;
  }
  if (HasSuffixIgnoringCase(scriptPath, ".ipynb"))
    return StartPythonTool(FPaths.JupyterStarter(), true, {"--notebook=" + scriptPath});
  const std::uint16_t port = FPollServer ? FPollServer() : 0;
  if (port == 0) return false;
  return FStart(ScriptLaunch(scriptPath, port, extraArguments));
}

bool TPythonToolStarter::StartInterpreter() { return StartPythonTool(FPaths.InteractiveScript(), true); }

bool TPythonToolStarter::StartEditor() {
  if (!FPollServer || FPollServer() == 0) return false;
  if (!PythonModuleAvailable(FPaths.Interpreter, "idlelib")) {
    ShowMissingPath(FPaths.Interpreter + " -m idlelib");
    return false;
  }
  return FStart({FPaths.Interpreter, {"-m", "idlelib"}, {}, {}});
}

bool TPythonToolStarter::StartCommandPrompt() {
  if (!FPollServer || FPollServer() == 0) return false;
  return FStart({FPaths.Terminal, {"-e", FPaths.Interpreter}, {}, FPaths.RootPath});
}

bool PythonModuleAvailable(const std::string& interpreter, const std::string& module) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, bool> known;
  const std::lock_guard lock(mutex);
  const auto key = std::make_pair(interpreter, module);
  if (const auto it = known.find(key); it != known.end()) return it->second;
  bool available = false;
  if (::access(interpreter.c_str(), X_OK) == 0) {
    const std::string statement = "import " + module;
    const char* argv[] = {interpreter.c_str(), "-c", statement.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (::posix_spawn(&child, interpreter.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
      int status = 0;
      ::waitpid(child, &status, 0);
      available = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  known[key] = available;
  return available;
}

}  // namespace vrk::app
