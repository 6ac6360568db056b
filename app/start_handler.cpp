#include "app/start_handler.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "app/working_copy_folder.h"
#include "commands/object_accessors.h"
#include "objectmodel/command_line.h"
#include "objectmodel/observable_object.h"
#include "runtime/encodings.h"
#include "runtime/errors.h"
#include "runtime/open_folder.h"
#include "runtime/private_folder.h"
#include "runtime/process.h"
#include "runtime/replace_file.h"
#include "runtime/text_utils.h"
#include "runtime/user_registry.h"
#include "server/machine_code.h"
#include "server/random_password.h"
#include "server/replay_guard.h"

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

// An absolute folder named by the environment variable, or nothing.
std::filesystem::path EnvironmentFolder(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

// $XDG_RUNTIME_DIR when it names a private folder of this user's own;
// told once when it is set but cannot be used.
std::filesystem::path UsableRuntimeFolder() {
  const std::filesystem::path folder = EnvironmentFolder("XDG_RUNTIME_DIR");
  if (folder.empty()) return {};
  const std::string refusal = runtime::PrivateFolderRefusal(folder);
  if (refusal.empty()) return folder;
  static std::once_flag told;
  std::call_once(told, [&] {
    std::fprintf(stderr, "The folder \"%s\" of XDG_RUNTIME_DIR is not used (%s).\n", folder.c_str(), refusal.c_str());
  });
  return {};
}

std::filesystem::path TemporaryFolder() {
  std::string folder = runtime::GetTempDirectory();
  if (folder.empty()) folder = std::filesystem::temp_directory_path().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The name Qt gives the per-user runtime folder without XDG_RUNTIME_DIR.
std::filesystem::path QtRuntimeFolderName() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string temp = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
  std::string user = std::to_string(::geteuid());
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && *found->pw_name != '\0')
    user = found->pw_name;
  return std::filesystem::path(temp) / ("runtime-" + user);
}

}  // namespace

std::filesystem::path PrivateUserFolder() {
  const std::filesystem::path runtimeDir = UsableRuntimeFolder();
  if (!runtimeDir.empty()) return runtime::PrivateFolderOrSubstitute(runtimeDir / "gorvan");
  return runtime::PrivateFolderOrSubstitute(TemporaryFolder() / ("gorvan-" + std::to_string(::geteuid())));
}

std::filesystem::path PrivateSocketFolder() {
  const std::filesystem::path runtimeDir = UsableRuntimeFolder();
  if (!runtimeDir.empty()) return runtimeDir;
  // Where the input program looks without XDG_RUNTIME_DIR: Qt's per-user
  // runtime folder, unless another account holds that name.
  const std::filesystem::path qtFolder = QtRuntimeFolderName();
  const std::string refusal = runtime::MakePrivateFolder(qtFolder);
  if (refusal.empty()) return qtFolder;
  const std::filesystem::path folder = PrivateUserFolder();
  static std::once_flag told;
  std::call_once(told, [&] {
    std::fprintf(stderr,
                 "The folder \"%s\" is left alone (%s); the program's sockets are made in \"%s\" instead, where "
                 "the input program does not look for them.\n",
                 qtFolder.c_str(), refusal.c_str(), folder.c_str());
  });
  return folder;
}

std::filesystem::path WorkingCopyFolderName() { return WorkingCopyParentName(); }

std::vector<std::filesystem::path> ProgramOwnFolders() {
  namespace fs = std::filesystem;
  std::vector<fs::path> folders{runtime::TUserRegistry::DefaultFile().parent_path()};
  const fs::path home = EnvironmentFolder("HOME");
  fs::path cache = EnvironmentFolder("XDG_CACHE_HOME");
  if (cache.empty() && !home.empty()) cache = home / ".cache";
  if (!cache.empty()) {
    folders.push_back(cache / "Gorvan");
    folders.push_back(cache / "gorvan-locks");
  }
  const fs::path runtimeDir = EnvironmentFolder("XDG_RUNTIME_DIR");
  if (!runtimeDir.empty()) {
    folders.push_back(runtimeDir / "gorvan");
    folders.push_back(runtimeDir / "gorvan-locks");
  }
  const fs::path temp = TemporaryFolder();
  folders.push_back(temp / ("gorvan-" + std::to_string(::geteuid())));
  folders.push_back(WorkingCopyFolderName());
  // The folders made in place of those another account holds the names of.
  for (const fs::path& substitute : runtime::SubstitutePrivateFolders()) folders.push_back(substitute);
  return folders;
}

std::vector<TProgramNames> ProgramOwnNames() {
  // The sockets and their lock files, of this program and of its other
  // instances, wherever they may be made (without XDG_RUNTIME_DIR in force,
  // in Qt's runtime folder, or in the private folder, which is the
  // program's own all through).
  std::vector<TProgramNames> names;
  const std::filesystem::path runtimeDir = EnvironmentFolder("XDG_RUNTIME_DIR");
  if (!runtimeDir.empty()) names.push_back({runtimeDir, kProgramSocketPrefix});
  names.push_back({QtRuntimeFolderName(), kProgramSocketPrefix});
  return names;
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
// A password is a line of a few dozen characters at most; a file larger
// than this holds none.
constexpr std::size_t kMaxPasswordFileBytes = 1024;
constexpr std::size_t kMinPasswordCharacters = 16;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

enum class TPasswordFileState { Missing, Empty, Read, Invalid, Refused };

// Whether an opened file is one this user may keep a secret in: a regular
// file of the user's own that nobody else may read or change. The reason
// when not, as ssh words it for its keys.
std::string PrivateFileRefusal(const struct stat& info, const std::filesystem::path& file) {
  if (!S_ISREG(info.st_mode)) return "it is no file";
  if (info.st_uid != ::geteuid()) return "it belongs to another user (user id " + std::to_string(info.st_uid) + ")";
  if ((info.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return std::string("its permissions ") + mode + " are too open: others may read or change it (chmod 600 " +
           Quoted(file) + " makes it private)";
  }
  return {};
}

// The password in the file: its first line without the line end. The file
// is opened without following a link and without waiting (a FIFO there
// must not hold the start), and read only when it is a private file of
// this user of at most kMaxPasswordFileBytes.
TPasswordFileState ReadServerPasswordFile(int folder, const std::filesystem::path& file, std::string& password,
                                          std::string& reason) {
  password.clear();
  reason.clear();
  const std::string name = file.filename().string();
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int openError = errno;
    struct stat there {};
    if (openError == ENOENT) return TPasswordFileState::Missing;
    if (::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(there.st_mode)) {
      // A dangling link is no password: it is replaced, never followed.
      struct stat target {};
      if (::fstatat(folder, name.c_str(), &target, 0) != 0 && errno == ENOENT) return TPasswordFileState::Missing;
      reason = "it is a symbolic link";
      return TPasswordFileState::Refused;
    }
    reason = std::strerror(openError);
    return TPasswordFileState::Refused;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return TPasswordFileState::Refused;
  }
  reason = PrivateFileRefusal(info, file);
  if (!reason.empty()) {
    ::close(fd);
    return TPasswordFileState::Refused;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxPasswordFileBytes) {
    ::close(fd);
    reason = "it is larger than " + std::to_string(kMaxPasswordFileBytes) + " bytes";
    return TPasswordFileState::Invalid;
  }
  std::string text;
  char buffer[kMaxPasswordFileBytes + 1];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      ::close(fd);
      return TPasswordFileState::Refused;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxPasswordFileBytes) {
      ::close(fd);
      reason = "it is larger than " + std::to_string(kMaxPasswordFileBytes) + " bytes";
      return TPasswordFileState::Invalid;
    }
  }
  ::close(fd);
  password = text.substr(0, text.find_first_of("\r\n"));
  return password.empty() ? TPasswordFileState::Empty : TPasswordFileState::Read;
}

// Holds the settings folder locked (flock) against the other starts of the
// program, so that of two that find no password one makes it and the other
// reads it. Where the folder cannot be locked the creation by link still
// lets only one of them make the file.
class TPasswordFolder {
 public:
  explicit TPasswordFolder(const std::filesystem::path& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    int error = 0;
    if (!FFolder.Open(folder, error)) {
      FError = std::strerror(error);
      return;
    }
    // The lock is taken on the folder opened, not on what its name means now.
    FLock = ::openat(FFolder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FLock >= 0 && ::flock(FLock, LOCK_EX) != 0) {
      ::close(FLock);
      FLock = -1;
    }
  }
  ~TPasswordFolder() {
    if (FLock >= 0) ::close(FLock);
  }
  TPasswordFolder(const TPasswordFolder&) = delete;
  TPasswordFolder& operator=(const TPasswordFolder&) = delete;

  const runtime::TOpenFolder& Folder() const { return FFolder; }
  const std::string& Error() const { return FError; }

 private:
  runtime::TOpenFolder FFolder;
  int FLock = -1;
  std::string FError;
};

// Writes the password to a new private file in the folder and links it to
// the name: false with EEXIST in "error" when a file appeared there
// meanwhile (then it is read instead).
bool CreatePasswordFile(const runtime::TOpenFolder& folder, const std::string& name, const std::string& password,
                        std::string& error, bool& existed) {
  existed = false;
  // A dangling link at the name goes first: it is no password.
  struct stat there {};
  if (::fstatat(folder.Descriptor(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(there.st_mode))
    ::unlinkat(folder.Descriptor(), name.c_str(), 0);
  if (runtime::WriteFileContentsAt(folder, name, password + "\n", {runtime::TWrittenFileMode::Private, false}, error))
    return true;
  existed = error == std::strerror(EEXIST);
  return false;
}

std::string KeptPasswordError(const std::filesystem::path& file, const std::string& reason) {
  return "The server password cannot be kept in " + Quoted(file) + ": " + reason;
}

}  // namespace

std::filesystem::path ServerPasswordFile() {
  return runtime::TUserRegistry::DefaultFile().parent_path() / "server-password";
}

std::filesystem::path ServerReplyCodeFile() {
  return runtime::TUserRegistry::DefaultFile().parent_path() / "server-reply-codes";
}

std::string ServerPasswordRefusal(const std::string& applicationName, const std::string& password) {
  if (password.empty()) return "The server password is empty.";
  if (!runtime::IsValidUtf8(password)) return "The server password is no valid UTF-8 text.";
  std::size_t characters = 0;
  for (std::size_t at = 0; at < password.size();) {
    const char32_t c = runtime::NextCodePoint(password, at);
    if (c < 32 || (c >= 0x7F && c <= 0x9F)) return "The server password holds a control character.";
    // Text tools take these for line ends: a password holding one would
    // read back cut short.
    if (c == 0x2028 || c == 0x2029) return "The server password holds a line separator.";
    ++characters;
  }
  if (characters < kMinPasswordCharacters)
    return "The server password is shorter than " + std::to_string(kMinPasswordCharacters) + " characters.";
  try {
    if (password == DefaultServerPassword(applicationName))
      return "This computer's derived password is no secret: every program on the computer can compute it.";
  } catch (const std::exception&) {
    // Without a computer name there is no derived password to refuse.
  }
  return {};
}

bool StoreServerPassword(const std::string& applicationName, const std::string& password, std::string& error) {
  const std::filesystem::path file = ServerPasswordFile();
  // The start sets aside what this rule refuses: never kept.
  if (const std::string refusal = ServerPasswordRefusal(applicationName, password); !refusal.empty()) {
    error = refusal;
    return false;
  }
  TPasswordFolder folder(file.parent_path());
  if (!folder.Folder().IsOpen()) {
    error = KeptPasswordError(file, folder.Error());
    return false;
  }
  std::string reason;
  if (runtime::WriteFileContentsAt(folder.Folder(), file.filename().string(), password + "\n",
                                   {runtime::TWrittenFileMode::Private, true}, reason))
    return true;
  error = KeptPasswordError(file, reason);
  return false;
}

std::string ServerPasswordInFile(const std::string& applicationName) {
  const std::filesystem::path file = ServerPasswordFile();
  runtime::TOpenFolder folder;
  int openError = 0;
  if (!folder.Open(file.parent_path(), openError)) return {};
  std::string password;
  std::string reason;
  if (ReadServerPasswordFile(folder.Descriptor(), file, password, reason) != TPasswordFileState::Read) return {};
  return ServerPasswordRefusal(applicationName, password).empty() ? password : std::string();
}

std::string ServerPasswordAtStart(const std::string& applicationName, std::string& error, bool* madeNow) {
  error.clear();
  if (madeNow != nullptr) *madeNow = false;
  const std::filesystem::path file = ServerPasswordFile();
  const std::string name = file.filename().string();
  TPasswordFolder folder(file.parent_path());
  if (!folder.Folder().IsOpen()) {
    error = "The server password cannot be read from " + Quoted(file) + ": " + folder.Error();
    return {};
  }
  // A password of an earlier version's settings; a damaged store (reported
  // where the program opens it) has none to give.
  std::optional<std::string> earlier;
  try {
    earlier = runtime::TUserRegistry::Default().ReadString(kServerSettingsKey, "Password");
  } catch (const runtime::ERegistryError&) {
  }
  std::string password;
  // A start that finds the file made meanwhile reads it in the next round.
  for (int round = 0; round < 3; ++round) {
    std::string reason;
    const TPasswordFileState state = ReadServerPasswordFile(folder.Folder().Descriptor(), file, password, reason);
    if (state == TPasswordFileState::Refused) {
      error = "The server password cannot be read from " + Quoted(file) + ": " + reason;
      return {};
    }
    std::string invalid = reason;
    if (state == TPasswordFileState::Read) {
      invalid = ServerPasswordRefusal(applicationName, password);
      if (invalid.empty()) break;
    }
    if (state == TPasswordFileState::Read || state == TPasswordFileState::Invalid) {
      // Not a password: kept aside for the user to look at, and a new one
      // made in its place.
      const std::string aside = name + ".invalid";
      if (::renameat(folder.Folder().Descriptor(), name.c_str(), folder.Folder().Descriptor(), aside.c_str()) != 0) {
        error = "The server password in " + Quoted(file) + " is not valid (" + invalid +
                ") and cannot be set aside: " + std::strerror(errno);
        return {};
      }
      error = "The server password in " + Quoted(file) + " was not valid (" + invalid +
              "); the file was set aside as " + Quoted(file.parent_path() / aside) + " and a new random password made.";
    }
    // A file without a password line holds nothing to keep.
    if (state == TPasswordFileState::Empty) ::unlinkat(folder.Folder().Descriptor(), name.c_str(), 0);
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
    bool existed = false;
    std::string writeError;
    if (madeNow != nullptr) *madeNow = true;
    if (CreatePasswordFile(folder.Folder(), name, password, writeError, existed)) {
      // The reply codes start over for it while the folder is locked, so
      // that a start that reads the new password finds its codes (a file
      // that cannot be used is told where the server takes it up).
      server::TReplayGuard codes;
      codes.SetPassword(password);
      std::string ignored;
      codes.SetFile(ServerReplyCodeFile(), ignored, true);
      break;
    }
    if (!existed) {
      // The password works for this session only.
      error = KeptPasswordError(file, writeError);
      return password;
    }
    if (madeNow != nullptr) *madeNow = false;
    // Another start made the file meanwhile: its password is the one.
    password.clear();
  }
  if (password.empty()) {
    error = "The server password cannot be read from " + Quoted(file) + ": it keeps changing";
    return {};
  }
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
