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
#include "views/plot_image_export.h"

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
// "$XDG_RUNTIME_DIR/gorvan" when that variable names a private folder of
// the user's own, else "<temp>/gorvan-<uid>". It is made with mode 0700
// when missing. Where another account holds the name (a folder of its own,
// a link, anything but a private folder of this user), the name is left
// alone and a fresh private folder made beside it for this process
// (runtime/private_folder.h). Raises runtime::ERuntimeError only when no
// such folder can be made at all.
std::filesystem::path PrivateUserFolder();
// The folder of the program's local sockets (the input program's requests,
// the single-instance call): $XDG_RUNTIME_DIR when it names a private
// folder of the user's own; else the per-user runtime folder Qt would make
// ("<TMPDIR or /tmp>/runtime-<user name>", made with mode 0700 when
// missing), where the input program looks for them; and where another
// account holds that name, PrivateUserFolder() (told once). Always a
// private folder of the user's own.
std::filesystem::path PrivateSocketFolder();
// "<temp>/vrk-output-<uid>", where the working copies of running
// calculations go (app/working_copy_folder.h). Only named.
std::filesystem::path WorkingCopyFolderName();
// The folders the program keeps for itself, which no script may write
// into: the settings folder (with the server's password), the cache folder
// "<cache>/Gorvan" with the projects' working folders, the private user
// folder, the working-copy folder, the folder of the lock files and the
// folders made in place of those another account holds the names of. Only
// named; nothing is made.
std::vector<std::filesystem::path> ProgramOwnFolders();
// The names the program's sockets and their lock files take, of every
// instance, in the folders they may be made in: each name in "Folder" that
// begins with "Prefix". Only named.
inline constexpr const char* kProgramSocketPrefix = "gorvan-output-";
using TProgramNames = views::TProtectedNames;
std::vector<TProgramNames> ProgramOwnNames();
// PrivateUserFolder()/"GorvanSendBugReport<pid>".
std::filesystem::path BugReportFolder();
// Deletes the bug-report folder (DeleteDirectoryTree).
void ClearBugReportFolder();

// The password this computer's machine code gives (server/machine_code.h),
// derived at every call from the application name, the computer name (at
// most 15 characters) and the machine code. Every program on the computer
// can compute it, so the server never takes it as its password. Raises
// std::system_error when the computer name cannot be read.
std::string DefaultServerPassword(const std::string& applicationName);
std::string DerivedServerPassword(const std::string& applicationName, const std::string& computerName,
                                  const std::string& machineCode);

// The file that keeps the scripting server's password for this user, where
// a client program reads it: "server-password" beside the per-user settings
// (runtime::TUserRegistry::DefaultFile(), normally
// "$XDG_CONFIG_HOME/Gorvan/server-password"), the password alone on its
// line, mode 0600 (readable by its user only).
std::filesystem::path ServerPasswordFile();
// The file beside it where the server keeps the reply codes of the
// requests it accepted under the password (server/replay_guard.h).
std::filesystem::path ServerReplyCodeFile();

// Why "password" cannot be the server's password, or "" when it can: it is
// empty, no valid UTF-8, holds a control character or a line separator
// (U+2028, U+2029), is shorter than 16 characters, or is the derived one
// of this computer for "applicationName".
std::string ServerPasswordRefusal(const std::string& applicationName, const std::string& password);

// The server's password when the program starts:
// - the one in the password file;
// - else one the user chose in an earlier version (the per-user setting
//   "Password" under "\Software\Gorvan\Output\Server"), moved into the
//   file; the setting goes once the file holds it;
// - else (no file, an empty one, or one without a valid password) a new
//   random one (server/random_password.h), kept in the file.
// The file is taken only when it is a regular file (no link, opened without
// waiting, so a FIFO there cannot hold the start) of this user's own that
// nobody else may read or change; else the answer is empty (the server
// cannot start until the user sets a password), the file is left as it is
// and "error" names the file and what is wrong with it. A file of more than
// 1024 bytes, or whose first line is no valid password, is set aside as
// "server-password.invalid" and replaced by a new random password, which
// "error" tells. The file is made by a link of a complete file to its name,
// with the settings folder locked, so that of two programs starting at
// once one makes it and the other reads what it made. "error" also names
// the file and the reason when a new password could not be kept (it then
// works for this session only). "madeNow" (when given) tells whether the
// password was put in the file by this start (none was there to read).
std::string ServerPasswordAtStart(const std::string& applicationName, std::string& error, bool* madeNow = nullptr);

// The valid password in the password file now, or "" (no file, none that
// can be read, or no valid password in it); nothing is made or set aside.
std::string ServerPasswordInFile(const std::string& applicationName);

// Keeps "password" in the password file (written through a temporary file
// and a rename in the settings folder, mode 0600); false with the file and
// the reason in "error". A password ServerPasswordRefusal refuses is not
// kept (its refusal in "error"): the start would set it aside.
bool StoreServerPassword(const std::string& applicationName, const std::string& password, std::string& error);

}  // namespace vrk::app
