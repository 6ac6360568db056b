#pragma once
// The program's start-up values and the services around start-up that need
// no window: the product and application name from the executable's name,
// the "@" start of the input program, the save keys that dump the
// scripting tables and end the program, the private per-user bug-report
// folder and the scripting server's password.
//
// The start-up values are written once on the main thread before the
// message loop and read everywhere afterwards (no lock).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/project/compatibility_checker.h"

namespace vrk::objectmodel {
class TParametersParser;
}

namespace vrk::app {

struct TStartValues {
  files::TProductType ProductType = files::ptUnsupported;
  // "GORVAN 2D", "GORVAN 3D" or "GORVAN MPM".
  std::string EnglishApplicationName;
  // The first argument was "@": started by the input program. The main
  // window clears it once it opened a project.
  bool CalledFromInput = false;
  // "en" when started by the input program without a language, else empty.
  std::string ForcedLanguage;
  // Translated application and module names.
  std::string ApplicationName;
  std::string ModuleName;
};
TStartValues& StartValues();

inline constexpr const char* kEnglishModuleName = "Output";

// "GORVAN 2D" unless the product is pt3D; for pt3D "GORVAN MPM" when
// "materialPointMode" (the hidden toggle "3DMPM_MODE") is on, else
// "GORVAN 3D".
std::string EnglishApplicationName(files::TProductType productType, bool materialPointMode);
// True exactly when there is an argument and the first is "@".
bool StartedByInputProgram(const std::vector<std::string>& arguments);

// The save keys: "savecommands" writes the scripting commands, then
// "saveobjects" the registered classes with their properties, each when
// given with a value (a key without a value is ignored). True when at least
// one was given, so that the program ends without a window. A file that
// cannot be written raises runtime::ERuntimeError naming it.
bool HandleSaveCommandLineKeys(const objectmodel::TParametersParser& parser);

// Deletes the folder with its files and subfolders; symbolic links are
// removed themselves, never followed (a link to a folder leaves the folder
// it points to alone). True when nothing is left; a missing folder counts
// as deleted.
bool DeleteDirectoryTree(const std::filesystem::path& folder);

// The per-user folder for this user's temporary files of the program:
// "$XDG_RUNTIME_DIR/gorvan" when that folder is set, else
// "<temp>/gorvan-<uid>". It is made with mode 0700 when missing; raises
// runtime::ERuntimeError when it exists but is a link, is not a folder,
// belongs to another user or is open to others.
std::filesystem::path PrivateUserFolder();
// PrivateUserFolder()/"GorvanSendBugReport<pid>".
std::filesystem::path BugReportFolder();
// Deletes the bug-report folder (DeleteDirectoryTree).
void ClearBugReportFolder();

// The scripting server's default password, derived at every call from the
// application name, the computer name (at most 15 characters) and this
// machine's code (server/machine_code.h); never stored, logged or shown.
// Raises std::system_error when the computer name cannot be read.
std::string DefaultServerPassword(const std::string& applicationName);
std::string DerivedServerPassword(const std::string& applicationName, const std::string& computerName,
                                  const std::string& machineCode);
// The password the user chose (the per-user setting), when there is one.
std::optional<std::string> StoredServerPassword();
// The scripting server's password: the per-user setting "Password" under
// "\Software\Gorvan\Output\Server" when present, else the default one.
std::string ServerPassword(const std::string& applicationName);
// Keeps a password the user chose as the per-user setting; the default
// password is never written: choosing it removes the setting.
void StoreServerPassword(const std::string& password, bool isDefault);

}  // namespace vrk::app
