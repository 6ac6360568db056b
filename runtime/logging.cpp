/*
 * Writes a levelled, time-stamped log to a text file and keeps one process-wide logger that any
 * thread can write through. A TLogger claims its file in SetName, and its Log method filters,
 * prefixes and flushes a line at a time without locking. The free functions read the global slot
 * and pass through LogToLogger, which holds the slot's mutex while the global logger writes. Named
 * counters live beside the slot under a mutex of their own, so counting does not wait for file
 * writes.
 */
#include "runtime/logging.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "runtime/message_box.h"
#include "runtime/rounding.h"
#include "runtime/text_utils.h"
#include "runtime/version_info.h"

namespace vrk::runtime {

namespace {

struct TGlobalState {
  std::mutex Mutex;  // guards the slot and serialises writes through it
  std::unique_ptr<TLogger> Logger;
  std::atomic<bool> TimeStamps{true};
  std::mutex CounterMutex;
  std::map<std::string, int> Counters;  // keys in lower case
};

TGlobalState& Global() {
  static TGlobalState state;
  return state;
}

// The kernel ends each argument with a zero byte, so "app\0-x\0" gives "app" and "-x". Empty
// arguments are kept, and a last one without its zero byte is still taken.
std::vector<std::string> CommandLine() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return arguments;
}

}  // namespace

TLogger::TLogger(const std::string& name, TLogClock secondsSinceStart)
    : FStart(std::chrono::steady_clock::now()), FClock(std::move(secondsSinceStart)) {
  // Comes before the first Log, which has nowhere to write until a file is open; with an empty
  // name the lines below are dropped.
  SetName(name);
  if (!FName.empty()) {
    const std::string stars(49, '*');
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    Log(llForce, stars);
    Log(llForce, FormatDot("*** Logging started on %s at %s ***", {date, time}));
    Log(llForce, stars);
  }
  LogSystemInfo();
  LogApplicationInfo();
  SetLevel(llError);
}

TLogger::~TLogger() {
  // The file is closed while the lock is still held, so another logger cannot claim it before the
  // last text is out.
  FFile.reset();
  ReleaseLock();
}

void TLogger::ReleaseLock() {
  // Closing the descriptor drops the flock lock; -1 then marks that none is held, which makes a
  // second call harmless.
  if (FLockFd >= 0) close(FLockFd);
  FLockFd = -1;
}

void TLogger::SetName(const std::string& value) {
  const std::string requested = Trimmed(value);
  // FName is the name obtained, not the one asked for: a logger that had to settle for "run-2.log"
  // starts a new search when asked for "run.log" again.
  if (requested.empty() || requested == FName) return;
  FFile.reset();
  ReleaseLock();
  FName.clear();

  const std::filesystem::path path(requested);
  // Keeps the folder: "logs/run.log" splits into "logs/run" and ".log", so the second candidate is
  // "logs/run-2.log".
  const std::string stem = (path.parent_path() / path.stem()).string();
  const std::string extension = path.extension().string();
  bool backup_failed = false;
  std::string backup_name;
  for (int i = 1; i <= 1000 && FName.empty(); ++i) {
    const std::string candidate = i == 1 ? requested : stem + "-" + std::to_string(i) + extension;
    std::error_code error;
    // Asked before the open below, which creates a missing file and would make every candidate
    // look like an old log.
    const bool existed = std::filesystem::exists(candidate, error);
    // The logger holds an exclusive advisory lock on its file while it
    // writes it, so a second logger of the same name (in this or another
    // process) moves on to the next name instead of truncating a file in use.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    // Fails at once instead of waiting for the other holder to finish.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      continue;
    }
    bool made_backup = false;
    backup_failed = false;
    // The open above does not truncate, so the old log is still whole here; the copy has to come
    // before OpenWrite.
    if (existed) {
      backup_name = candidate + ".bk";
      made_backup =
          std::filesystem::copy_file(candidate, backup_name, std::filesystem::copy_options::overwrite_existing, error);
      backup_failed = !made_backup;
    }
    try {
      auto file = std::make_unique<TVrkTextFile>(candidate);
      file->OpenWrite(TTntTextFileEncoding::encUTF8);
      file->SetFlushAfterWrite(FFlushAfterWrite);
      FFile = std::move(file);
      // Set only once the file is open, since a non-empty name ends the search. The descriptor is
      // kept for its lock alone; the text goes through FFile.
      FName = candidate;
      FLockFd = fd;
    } catch (const EInOutError&) {
      // Gives up this candidate's lock and the backup just made, then the loop tries the next
      // name.
      close(fd);
      if (made_backup) std::filesystem::remove(backup_name, error);
    }
  }
  if (FName.empty())
    ShowWarningMessageFmt("Could not open log file at\n  %s\nfor writing.", {requested}, "Log warning");
  else if (backup_failed)
    ShowWarningMessageFmt("Could not make backup of existing log file from\n  %s\nto\n  %s", {FName, backup_name},
                          "Log warning");
}

void TLogger::SetLevel(TLogLevel value) {
  // The threshold is never llDebug or llAlert: they become llInfo and llForce before the
  // comparison, so setting llDebug at llInfo changes and logs nothing.
  if (value == llDebug) value = llInfo;
  if (value == llAlert) value = llForce;
  if (value == FLevel) return;
  FLevel = value;
  Log(llForce, FormatDot("Logging level set to: %d", {static_cast<int>(value)}));
}

bool TLogger::FlushAfterWrite() const { return FFlushAfterWrite; }

void TLogger::SetFlushAfterWrite(bool value) {
  // Remembered as well as passed on, because SetName applies it to files opened later.
  FFlushAfterWrite = value;
  if (FFile) FFile->SetFlushAfterWrite(value);
}

bool TLogger::Log(TLogLevel level, std::string_view text) {
  // False means filtered out, no file, or a failed write. A disabled logger answers true for a
  // level that passes the filter, although it writes nothing.
  if (level == llDebug || level < FLevel) return false;
  if (!FEnabled) return true;
  if (!FFile) return false;
  try {
    FFile->WriteLine(PrefixTimeStamp(PrefixLoglevel(level, text)));
    FFile->Flush();  // a log is read while the program runs, and after a crash
    return true;
  } catch (const EVrkError&) {
    return false;
  }
}

double TLogger::SecondsSinceStart() const {
  // A clock handed to the constructor replaces the steady clock.
  if (FClock) return FClock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
}

std::string TLogger::PrefixTimeStamp(std::string_view text) const {
  // Counts tenths of a second: 12.34 s gives 123. With time stamps off the column stays and reads
  // 0, so lines keep their layout.
  const std::int64_t tenths = LogTimeStamps() ? Round(SecondsSinceStart() * 10.0) : 0;
  return FormatDot("%7d | %s", {tenths, text});
}

std::string TLogger::PrefixLoglevel(TLogLevel level, std::string_view text) const {
  return FormatDot("%d | %s", {static_cast<int>(level), text});
}

void TLogger::LogSystemInfo() {
  utsname system{};
  if (uname(&system) == 0)
    Log(llForce, FormatDot("%s version %s (%s)", {system.sysname, system.release, system.version}));
  struct statvfs disk {};
  if (statvfs(".", &disk) == 0) {
    constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
    const auto gib = [&](unsigned long long blocks) {
      // Block counts are in units of f_frsize: 262144 blocks of 4096 bytes make 1. The fraction is
      // cut off, so 1.9 also shows as 1.
      return static_cast<long long>(static_cast<double>(blocks) * static_cast<double>(disk.f_frsize) / kGiB);
    };
    Log(llForce, FormatDot("Free space available for user (GB): %d", {gib(disk.f_bavail)}));
    Log(llForce, FormatDot("Free space total (GB): %d out of %d", {gib(disk.f_bfree), gib(disk.f_blocks)}));
  } else {
    Log(llForce, "Could not get disk space info.");
  }
  Log(llForce, "Command line parameters: ");
  const std::vector<std::string> arguments = CommandLine();
  for (std::size_t i = 0; i < arguments.size(); ++i)
    Log(llForce, FormatDot("   %d: %s", {static_cast<long long>(i), arguments[i]}));
}

void TLogger::LogApplicationInfo() {
  const std::string executable = ExecutableFileName();
  Log(llForce, "Application Name:    " + executable);
  const TVersionInfo version = GetFileVersion(executable);
  Log(llForce, FormatDot("Application Version: %d.%d Build: %d", {version.Major, version.Minor, version.Build}));
}

std::unique_ptr<TLogger> SetGlobalLogger(std::unique_ptr<TLogger> logger) {
  std::lock_guard guard(Global().Mutex);
  // The earlier logger goes back to the caller, so it is destroyed, if at all, outside the lock.
  std::swap(Global().Logger, logger);
  return logger;
}

TLogger* GlobalLogger() {
  std::lock_guard guard(Global().Mutex);
  // The lock covers reading the slot, not the use of the pointer: whoever replaces the logger must
  // keep the old one alive until other threads are done with it.
  return Global().Logger.get();
}

void SetLogTimeStamps(bool on) { Global().TimeStamps = on; }
bool LogTimeStamps() { return Global().TimeStamps; }

bool LogToLogger(TLogger* logger, TLogLevel level, std::string_view text) {
  // Shown even without a logger, and before the lock is taken, so an open box does not hold up
  // other threads' writes.
  if (level == llAlert) ShowInfoMessage(std::string(text), "Log alert");
  if (!logger) return false;
  // Writes through the global slot come from any thread: serialise them.
  std::unique_lock guard(Global().Mutex);
  // A logger outside the slot is written without the lock; its owner must keep threads apart.
  if (logger != Global().Logger.get()) guard.unlock();
  return logger->Log(level, text);
}

bool LogToLoggerFmt(TLogger* logger, TLogLevel level, std::string_view format, TFormatArgs args) {
  return LogToLogger(logger, level, FormatDot(format, args));
}

void LogFailureNoThrow(std::string_view what, std::string_view reason) noexcept {
  try {
    std::string text(what);
    text += ": ";
    text += reason;
    LogToLogger(GlobalLogger(), llWarning, text);
  } catch (...) {
    // Reached when building or logging the text throws, for instance for lack of memory. The
    // lengths are passed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(reason.size()),
                 reason.data());
  }
}

bool LogInfo(std::string_view text) {
  TLogger* logger = GlobalLogger();
  return logger ? LogToLogger(logger, llInfo, text) : false;
}

bool LogInfoFmt(std::string_view format, TFormatArgs args) {
  TLogger* logger = GlobalLogger();
  // The text is formatted only when there is a logger.
  return logger ? LogToLogger(logger, llInfo, FormatDot(format, args)) : false;
}

int NextNamedCounter(std::string_view name) {
  std::lock_guard guard(Global().CounterMutex);
  // A new name starts at 0 and the value before the increment is returned: 0, 1, 2. After
  // SetNamedCounter with 5 the next call gives 5. Names that differ only in case share a counter.
  return Global().Counters[LowerCase(name)]++;
}

void SetNamedCounter(std::string_view name, int value) {
  std::lock_guard guard(Global().CounterMutex);
  Global().Counters[LowerCase(name)] = value;
}

// Uses the shared counters, so tags start from 0 again once logging is initialised or finalised.
int NextUniqueTag() { return NextNamedCounter("VrkLogging.UniqueTag"); }

void InitialiseLogging() {
  SetLogTimeStamps(true);
  std::lock_guard guard(Global().CounterMutex);
  Global().Counters.clear();
}

void FinaliseLogging() {
  // The returned logger is discarded, which destroys it here and closes its file.
  SetGlobalLogger(nullptr);
  std::lock_guard guard(Global().CounterMutex);
  Global().Counters.clear();
}

}  // namespace vrk::runtime
