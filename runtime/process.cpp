/*
 * Starts child processes, waits for them and hands documents to the desktop's opener. Each start
 * goes through Spawn by way of WinExecGetProcessProp, which logs it. The child must then be reaped
 * exactly once: by WaitForProcessExit, by WinExecAndWait after a kill, or by the detached thread
 * of WinExecCommand. Two helpers at the end read this process's memory use and find the temporary
 * folder.
 */
#include "runtime/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "runtime/logging.h"
#include "runtime/text_utils.h"

extern char** environ;

namespace vrk::runtime {

namespace {

// Exit codes lie in 0 to 255 and a signal is added to 128 (SIGKILL, 9, gives 137), so the negative
// results stay free for "no result" and "timed out".
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

pid_t Spawn(const std::vector<std::string>& arguments, bool idlePriority) {
  if (arguments.empty() || arguments[0].empty()) return 0;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The pointers lead into the strings of "arguments", which must stay unchanged until the spawn
  // call returns.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  // Closes descriptors from 3 up in the child; 0, 1 and 2 stay shared with this process.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno.
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return 0;
  // Best effort: the child may already run at normal priority for a moment.
  if (idlePriority) ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);
  return pid;
}

// The thread takes the exit status and drops it, so nothing else may wait for this pid.
void ReapInBackground(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// "mailto:" is tested by itself because such addresses hold no "://".
bool IsUrl(const std::string& text) { return text.find("://") != std::string::npos || text.rfind("mailto:", 0) == 0; }

}  // namespace

TProcessInfo WinExecGetProcessProp(const std::vector<std::string>& arguments, int, bool idlePriority) {
  TProcessInfo info;
  info.ProcessId = Spawn(arguments, idlePriority);
  LogInfoFmt("    WinExecGetProcessProp result = %d for command: %s", {info.ProcessId, JoinCommandLineArgs(arguments)});
  return info;
}

int WaitForProcessExit(const TProcessInfo& process, std::uint32_t timeoutMs) {
  if (!process.Started()) return -1;
  const pid_t pid = process.ProcessId;
  int status = 0;
  if (timeoutMs == kInfiniteTimeout) {
    pid_t result;
    while ((result = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    return result == pid ? ExitCodeOf(status) : -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The pause between polls doubles from 0.2 ms until it is no longer below 20 ms: 0.2, 0.4, 0.8
  // and so on to 12.8 and then 25.6 ms, where it stays. Short commands are noticed quickly and
  // long ones cost few wake-ups.
  auto pause = std::chrono::microseconds(200);
  while (true) {
    const pid_t result = ::waitpid(pid, &status, WNOHANG);
    if (result == pid) return ExitCodeOf(status);
    if (result < 0 && errno != EINTR) return -1;
    const auto now = std::chrono::steady_clock::now();
    // Tested after the poll, so a timeout of 0 still looks once, and a child that ended during the
    // last sleep is still reported with its exit code.
    if (now >= deadline) return -2;
    // The sleep is cut to the time left, so a long pause does not run past the deadline.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    if (pause < std::chrono::milliseconds(20)) pause *= 2;
  }
}

int WinExecAndWait(const std::vector<std::string>& arguments, int showCommand, bool idlePriority,
                   std::uint32_t timeOut) {
  const TProcessInfo process = WinExecGetProcessProp(arguments, showCommand, idlePriority);
  if (!process.Started()) return -1;
  std::uint32_t timeoutMs = timeOut;
  // 30 becomes 30000 ms, while 5000000 is taken as milliseconds already. The bound keeps the
  // product within 32 bits: at most 4294966 * 1000 = 4294966000, which also stays clear of
  // kInfiniteTimeout.
  if (timeOut < 4294967u) timeoutMs = timeOut * 1000u;
  const int result = WaitForProcessExit(process, timeoutMs);
  // The child has not been reaped at this point, so its pid cannot have passed to another process.
  // After the kill it is waited for, or it would stay a zombie; the result remains -2.
  if (result == -2) {
    ::kill(process.ProcessId, SIGKILL);
    int status = 0;
    while (::waitpid(process.ProcessId, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return result;
}

bool WinExecCommand(const std::vector<std::string>& arguments, int showCommand, bool idlePriority) {
  const TProcessInfo process = WinExecGetProcessProp(arguments, showCommand, idlePriority);
  if (!process.Started()) return false;
  ReapInBackground(process.ProcessId);
  return true;
}

std::string JoinCommandLineArgs(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (!joined.empty()) joined += ' ';
    if (argument.find(' ') != std::string::npos)
      joined += "\"" + argument + "\"";
    else
      joined += argument;
  }
  return Trimmed(joined);
}

int ShellLaunch(const std::string& file, const std::vector<std::string>& parameters, int showCommand) {
  int result = kShellFileNotFound;
  struct stat info {};
  const bool exists = !file.empty() && ::stat(file.c_str(), &info) == 0;
  if (exists && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0) {
    // A bare name was found in the current folder by stat, but the spawn call would look it up in
    // PATH; "./" makes it start the file that was checked.
    std::vector<std::string> arguments{file.find('/') == std::string::npos ? "./" + file : file};
    arguments.insert(arguments.end(), parameters.begin(), parameters.end());
    result = WinExecCommand(arguments, showCommand, false) ? kShellLaunchOk : kShellNoAssociation;
  } else if (exists || IsUrl(file)) {
    // Success means that xdg-open started; whether it could open the file is not learned here.
    result = WinExecCommand({"xdg-open", file}, showCommand, false) ? kShellLaunchOk : kShellNoAssociation;
  }
  LogInfoFmt("    ShellLaunch result = %d for command: %s", {result, file});
  LogInfo("        with parameters: " + JoinCommandLineArgs(parameters));
  return result;
}

int ShellLaunchNormal(const std::string& file, const std::vector<std::string>& parameters) {
  return ShellLaunch(file, parameters, kShowNormal);
}

int ShellOpenFile(const std::string& file) { return ShellLaunch(file, {}, kShowNormal); }

int ShellOpenFileShow(const std::string& file, int showCommand) { return ShellLaunch(file, {}, showCommand); }

std::int64_t GetProcessMemoryUsage() {
  std::ifstream in("/proc/self/smaps_rollup");
  if (!in) return 0;
  std::string line;
  std::int64_t kilobytes = 0;
  bool found = false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    std::int64_t value = 0;
    // Skips lines without a number in second place, such as the address range that heads the
    // listing.
    if (!(fields >> key >> value)) continue;
    if (key == "Private_Clean:" || key == "Private_Dirty:" || key == "SwapPss:") {
      kilobytes += value;
      found = true;
    }
  }
  // The kernel gives these values in units of 1024 bytes: 1500 becomes 1536000.
  return found ? kilobytes * 1024 : 0;
}

std::string GetTempDirectory() {
  std::string folder;
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) {
    folder = tmpdir;
  } else {
    struct stat info {};
    if (::stat("/tmp", &info) == 0 && S_ISDIR(info.st_mode)) folder = "/tmp";
  }
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace vrk::runtime
