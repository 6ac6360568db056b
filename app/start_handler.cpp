#include "app/start_handler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "commands/object_accessors.h"
#include "objectmodel/command_line.h"
#include "objectmodel/observable_object.h"
#include "runtime/errors.h"
#include "runtime/replace_file.h"
#include "runtime/text_utils.h"
#include "runtime/user_registry.h"
#include "server/machine_code.h"
#include "server/random_password.h"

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

enum class TPasswordFileState { Missing, Empty, Read, Unreadable };

// The password in the file: its first line without the line end.
TPasswordFileState ReadServerPasswordFile(const std::filesystem::path& file, std::string& password,
                                          std::string& error) {
  password.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return TPasswordFileState::Missing;
  const auto unreadable = [&](const std::string& reason) {
    error = "The server password cannot be read from \"" + file.string() + "\": " + reason;
    if (fd >= 0) ::close(fd);
    return TPasswordFileState::Unreadable;
  };
  if (fd < 0) return unreadable(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return unreadable("it is no file");
  // A secret is for its user alone, also where someone made the file by
  // hand with the usual mode.
  if ((info.st_mode & 077) != 0 && info.st_uid == ::geteuid()) ::fchmod(fd, info.st_mode & 0700);
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(std::strerror(errno));
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  password = text.substr(0, text.find_first_of("\r\n"));
  return password.empty() ? TPasswordFileState::Empty : TPasswordFileState::Read;
}

}  // namespace

std::filesystem::path ServerPasswordFile() {
  return runtime::TUserRegistry::DefaultFile().parent_path() / "server-password";
}

std::string ServerPasswordRefusal(const std::string& applicationName, const std::string& password) {
  if (password.empty()) return "The server password is empty.";
  for (unsigned char c : password)
    if (c < 32 || c == 127) return "The server password holds a control character.";
  try {
    if (password == DefaultServerPassword(applicationName))
      return "This computer's derived password is no secret: every program on the computer can compute it.";
  } catch (const std::exception&) {
    // Without a computer name there is no derived password to refuse.
  }
  return {};
}

bool StoreServerPassword(const std::string& password, std::string& error) {
  const std::filesystem::path file = ServerPasswordFile();
  std::error_code made;
  std::filesystem::create_directories(file.parent_path(), made);
  std::string reason;
  if (runtime::WriteFileContents(file.string(), password + "\n", {runtime::TWrittenFileMode::Private, true}, reason))
    return true;
  error = "The server password cannot be kept in \"" + file.string() + "\": " + reason;
  return false;
}

std::string ServerPasswordAtStart(const std::string& applicationName, std::string& error) {
  error.clear();
  std::string password;
  const TPasswordFileState state = ReadServerPasswordFile(ServerPasswordFile(), password, error);
  if (state == TPasswordFileState::Unreadable) return {};
  // A password of an earlier version's settings; a damaged store (reported
  // where the program opens it) has none to give.
  std::optional<std::string> earlier;
  try {
    earlier = runtime::TUserRegistry::Default().ReadString(kServerSettingsKey, "Password");
  } catch (const runtime::ERegistryError&) {
  }
  bool keep = false;
  if (state != TPasswordFileState::Read || !ServerPasswordRefusal(applicationName, password).empty()) {
    if (earlier && ServerPasswordRefusal(applicationName, *earlier).empty()) {
      password = *earlier;
    } else {
      try {
        password = server::MakeRandomServerPassword();
      } catch (const std::exception& failure) {
        error = std::string("No server password could be made: ") + failure.what();
        return {};
      }
    }
    keep = true;
  }
  if (keep && !StoreServerPassword(password, error)) return password;
  // The settings never hold a password once the file does.
  if (earlier) {
    try {
      runtime::TUserRegistry::Default().DeleteValue(kServerSettingsKey, "Password");
    } catch (const runtime::ERegistryError& failure) {
      error = failure.what();
    }
  }
  return password;
}

}  // namespace vrk::app
