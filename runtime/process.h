#pragma once
// Starting other programs and opening documents.
//
// Programs are started from an argument vector: element 0 is the program
// (looked up in PATH when it holds no "/"), the others are passed as they
// are. No command line is ever joined and no shell is involved, so an
// argument holding blanks or quotes stays one argument. Children get the
// current environment and folder, standard input and output of this process,
// and none of its other open files.
//
// "showCommand" is the window show mode a desktop may apply to the child's
// first window; on Linux it is accepted and not used.

#include <cstdint>
#include <string>
#include <vector>

namespace vrk::runtime {

// The result of a start; ProcessId is 0 when nothing started.
struct TProcessInfo {
  int ProcessId = 0;
  bool Started() const { return ProcessId != 0; }
};

// Show modes (values of the desktop convention).
constexpr int kShowHidden = 0;
constexpr int kShowNormal = 1;

// The timeout value that waits without limit.
constexpr std::uint32_t kInfiniteTimeout = 4294967295u;

// Starts "arguments" without waiting, with the idle scheduling priority
// (nice 19) when "idlePriority". Logs "    WinExecGetProcessProp result = <pid>
// for command: <joined arguments>" at the info level. The caller must wait
// for the process with WaitForProcessExit (or it stays a zombie until this
// process ends).
TProcessInfo WinExecGetProcessProp(const std::vector<std::string>& arguments, int showCommand, bool idlePriority);

// Waits for a process started by WinExecGetProcessProp: its exit code (128
// plus the signal number when a signal ended it), -2 when it did not end
// within "timeoutMs" (it keeps running), -1 when "process" did not start or
// cannot be waited for. kInfiniteTimeout waits without limit.
int WaitForProcessExit(const TProcessInfo& process, std::uint32_t timeoutMs);

// Starts "arguments" and waits. "timeOut" below 4294967 is in seconds,
// larger values are milliseconds, and kInfiniteTimeout waits without limit.
// A process still running at the timeout is killed and -2 returned; -1 when
// nothing started; otherwise the exit code as in WaitForProcessExit.
int WinExecAndWait(const std::vector<std::string>& arguments, int showCommand, bool idlePriority,
                   std::uint32_t timeOut);

// Starts "arguments" without waiting (the process is reaped in the
// background); true when it started.
bool WinExecCommand(const std::vector<std::string>& arguments, int showCommand, bool idlePriority);

// The non-empty arguments in order, each in double quotes when it holds a
// blank, separated by single blanks, trimmed. For logs and display only:
// nothing is ever started from a joined text.
std::string JoinCommandLineArgs(const std::vector<std::string>& arguments);

// Shell result codes: above 32 is success.
constexpr int kShellLaunchOk = 33;
constexpr int kShellFileNotFound = 2;
constexpr int kShellNoAssociation = 31;

// Opens "file": a regular executable file is started with "parameters" as
// its arguments; anything else (a document, a folder or a URL such as
// "https://...") is handed to "xdg-open" as its one argument, and the
// parameters are not used. Does not wait. Returns kShellLaunchOk when the
// program started, kShellFileNotFound when "file" is neither an existing
// path nor a URL, kShellNoAssociation when the opener could not be started.
// Logs "    ShellLaunch result = <r> for command: <file>" and "        with
// parameters: <joined parameters>" at the info level.
int ShellLaunch(const std::string& file, const std::vector<std::string>& parameters, int showCommand);
int ShellLaunchNormal(const std::string& file, const std::vector<std::string>& parameters);
int ShellOpenFile(const std::string& file);
int ShellOpenFileShow(const std::string& file, int showCommand);

// The private memory of this process in bytes (private clean and dirty
// pages and swapped private pages); 0 when it cannot be read.
std::int64_t GetProcessMemoryUsage();

// The temporary folder: the environment variable TMPDIR, else "/tmp" when it
// exists, else empty; a non-empty result ends with "/".
std::string GetTempDirectory();

// flags & 15.
inline int LowNibble(int flags) { return flags & 15; }

}  // namespace vrk::runtime
