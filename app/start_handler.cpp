#include "app/start_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "commands/object_accessors.h"
#include "objectmodel/command_line.h"
#include "objectmodel/observable_object.h"
#include "runtime/errors.h"
#include "runtime/text_utils.h"
#include "runtime/user_registry.h"
#include "server/machine_code.h"

namespace vrk::app {

TStartValues& StartValues() {
  static TStartValues values;
  return values;
}

std::string EnglishApplicationName(files::TProductType productType, bool materialPointMode) {
  if (productType != files::pt3D) return "GORVAN 2D";
  return materialPointMode ? "GORVAN MPM" : "GORVAN 3D";
}

bool StartedByInputProgram(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == "@";
}

bool HandleSaveCommandLineKeys(const objectmodel::TParametersParser& parser) {
  bool handled = false;
  const std::string commands = parser.GetParamValue("savecommands", "");
  if (!commands.empty()) {
    std::string error;
    if (!commands::TObjectAccessors::SaveCommands(commands, error))
      throw runtime::ERuntimeError("Cannot write the commands to \"" + commands + "\": " + error);
    handled = true;
  }
  const std::string objects = parser.GetParamValue("saveobjects", "");
  if (!objects.empty()) {
    objectmodel::TVrkObservableObject::SaveRegisteredObjectsAndProperties(objects);
    handled = true;
  }
  return handled;
}

bool DeleteDirectoryTree(const std::filesystem::path& folder) {
  std::error_code error;
  // remove_all removes links themselves and does not descend through them.
  std::filesystem::remove_all(folder, error);
  return !error && !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
}

namespace {

// The folder must be this user's own folder, closed to everyone else.
void CheckPrivateFolder(const std::filesystem::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    throw runtime::ERuntimeError("Cannot use the folder \"" + folder.string() + "\": it cannot be read.");
  if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode))
    throw runtime::ERuntimeError("Cannot use the folder \"" + folder.string() + "\": it is not a folder.");
  if (info.st_uid != ::geteuid())
    throw runtime::ERuntimeError("Cannot use the folder \"" + folder.string() + "\": it belongs to another user.");
  if ((info.st_mode & 077) != 0)
    throw runtime::ERuntimeError("Cannot use the folder \"" + folder.string() + "\": others may use it.");
}

std::filesystem::path MakePrivateFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw runtime::ERuntimeError("Cannot make the folder \"" + folder.string() + "\".");
  CheckPrivateFolder(folder);
  return folder;
}

}  // namespace

std::filesystem::path PrivateUserFolder() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && *runtimeDir != '\0') {
    CheckPrivateFolder(runtimeDir);
    return MakePrivateFolder(std::filesystem::path(runtimeDir) / "gorvan");
  }
  return MakePrivateFolder(std::filesystem::temp_directory_path() / ("gorvan-" + std::to_string(::geteuid())));
}

std::filesystem::path BugReportFolder() {
  return PrivateUserFolder() / ("GorvanSendBugReport" + std::to_string(::getpid()));
}

void ClearBugReportFolder() { DeleteDirectoryTree(BugReportFolder()); }

std::string DerivedServerPassword(const std::string& applicationName, const std::string& computerName,
                                  const std::string& machineCode) {
  return server::MakeDefaultServerPassword(applicationName, computerName, machineCode);
}

std::string DefaultServerPassword(const std::string& applicationName) {
  return DerivedServerPassword(applicationName, server::ComputerNameForPassword(), server::GetMachineCode());
}

namespace {
constexpr const char* kServerSettingsKey = "\\Software\\Gorvan\\Output\\Server";
}  // namespace

std::optional<std::string> StoredServerPassword() {
  std::optional<std::string> setting = runtime::TUserRegistry::Default().ReadString(kServerSettingsKey, "Password");
  if (setting && setting->empty()) setting.reset();
  return setting;
}

std::string ServerPassword(const std::string& applicationName) {
  if (std::optional<std::string> stored = StoredServerPassword()) return *stored;
  return DefaultServerPassword(applicationName);
}

void StoreServerPassword(const std::string& password, bool isDefault) {
  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  if (isDefault)
    registry.DeleteValue(kServerSettingsKey, "Password");
  else
    registry.WriteString(kServerSettingsKey, "Password", password);
}

}  // namespace vrk::app
