#pragma once
// The Python tools of the Expert menu: interpreter, editor, command prompt,
// Jupyter notebooks, scripts chosen by the user and scripts found in tool
// folders. Every tool talks to the program through the remote-scripting
// server, so scripts get the server's address and port on their command
// line, and only when a server is available (port 0: nothing starts).
//
// Starting goes from an argument vector, never through a shell, so a path
// holding blanks, quotes or "$(...)" stays one argument. The server's
// password is handed over in the child's environment (APPSERVERPASSWORD),
// never on the command line, where every local user could read it.
//
// The interpreter is Debian's python3 at its fixed path for every script
// suffix; the scripting client's interactive.py and run_jupyter.py are
// looked for under "python/vrkscripting/" in the program's data folder.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vrk::app {

enum class TAppServerType { astInput, astOutput };

// The port of the scripting server, 0 when none can be used; asked again
// for every start.
using TPollServerFunction = std::function<std::uint16_t()>;

// A process to start, without waiting: program, arguments (not counting the
// program itself), variables added to the program's own environment and the
// working folder (empty: the program's own).
struct TToolLaunch {
  std::string Program;
  std::vector<std::string> Arguments;
  std::vector<std::pair<std::string, std::string>> Environment;
  std::string WorkingFolder;
  bool operator==(const TToolLaunch&) const = default;
};

// Where the tools are. Folders end with "/".
struct TPythonToolPaths {
  std::string RootPath;    // the executable's folder
  std::string DataFolder;  // holds python/vrkscripting/
  std::string Interpreter = "/usr/bin/python3";
  std::string Terminal = "/usr/bin/x-terminal-emulator";

  std::string InteractiveScript() const { return DataFolder + "python/vrkscripting/interactive.py"; }
  std::string JupyterStarter() const { return DataFolder + "python/vrkscripting/run_jupyter.py"; }
};

// ".py", ".pyw", ".ipynb", in the order tool folders are searched.
const std::vector<std::string>& PythonScriptSuffixes();

// A tool folder: an absolute one as given, any other below "rootPath".
std::string ToolSearchPath(const std::string& rootPath, const std::string& folder);
// The scripts of the existing folders (not their subfolders), collected per
// folder and per suffix, then sorted in natural order ignoring case.
std::vector<std::string> CollectToolScripts(const std::vector<std::string>& folders);
// A file's name without folder and suffix: the caption of its menu item.
std::string ScriptCaption(const std::string& path);
// The name with its suffix replaced by ".ipynb" unless it is exactly that.
std::string ForceNotebookSuffix(const std::string& fileName);
bool HasSuffixIgnoringCase(const std::string& path, const std::string& suffix);

// Starts the tools. "start" runs a launch (a Qt process start in the
// program, a recorder in tests) and answers whether it started; a failed
// start is not reported to the user.
class TPythonToolStarter {
 public:
  using TStartFunction = std::function<bool(const TToolLaunch&)>;

  TPythonToolStarter(TPythonToolPaths paths, TPollServerFunction pollServer, TAppServerType serverType,
                     std::string password, TStartFunction start);

  const TPythonToolPaths& Paths() const { return FPaths; }
  const std::string& Password() const { return FPassword; }
  void SetPassword(const std::string& value) { FPassword = value; }

  // A script with the server's connection data. When it must exist and
  // does not: the error box "Could not find path: %s". A notebook (".ipynb")
  // goes through the client's Jupyter starter with "--notebook=<path>".
  // Answers whether a process was started.
  bool StartPythonTool(const std::string& scriptPath, bool mustExist,
                       const std::vector<std::string>& extraArguments = {});
  bool StartInterpreter();
  // IDLE (python3 -m idlelib), without connection data.
  bool StartEditor();
  // A terminal running python3 in the program's folder.
  bool StartCommandPrompt();

  // The launch StartPythonTool would make for a script (no checks).
  TToolLaunch ScriptLaunch(const std::string& scriptPath, std::uint16_t port,
                           const std::vector<std::string>& extraArguments) const;

 private:
  TPythonToolPaths FPaths;
  TPollServerFunction FPollServer;
  TAppServerType FServerType;
  std::string FPassword;
  TStartFunction FStart;
};

// Whether the interpreter can import a module (asked once per interpreter
// and module, then remembered for the run).
bool PythonModuleAvailable(const std::string& interpreter, const std::string& module);

}  // namespace vrk::app
