#pragma once
// Logging: TLogger writes a UTF-8 log file with numeric levels, and the
// global log calls write through one process-wide logger slot.
//
// Each line reads "<tenths of seconds since the logger was created, right
// aligned in 7> | <level ordinal> | <text>". The system installs no logger
// in the global slot, so the global calls write nothing until one is
// installed; an llAlert call also shows its text in a message box
// (runtime/message_box.h), logger or not.
//
// A logger has no lock: one logger is written from one thread at a time.
// The global slot itself and the named counters are safe to use from any
// thread.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/format.h"
#include "runtime/text_file.h"

namespace vrk::runtime {

enum TLogLevel { llDebug, llInfo, llUser, llModel, llWarning, llError, llForce, llAlert };

class TLogger {
 public:
  // Opens the log file "name" (see SetName), writes the header block at
  // llForce (a banner with the start date and time, the system and the
  // application information) and then sets the level to llError. A file
  // that cannot be opened leaves the logger without a file: it writes
  // nothing, no exception escapes, and the user sees one "Log warning" box.
  //
  // "secondsSinceStart" is the clock of the time stamps, from the first
  // header line on; empty means the real time since creation. Tests pass a
  // clock of their own so that stamps do not depend on the machine's speed.
  using TLogClock = std::function<double()>;
  explicit TLogger(const std::string& name, TLogClock secondsSinceStart = {});
  virtual ~TLogger();
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  // The file actually opened; empty when none.
  const std::string& Name() const { return FName; }
  // Switches to the file "name" (trimmed; nothing happens when it is empty
  // or the current name). The logger tries "name", then "name-2.ext" ...
  // up to "name-1000.ext", taking the first that is not in use by another
  // logger (of any process) and can be created; an existing file is first
  // copied to "<its name>.bk".
  virtual void SetName(const std::string& name);

  TLogLevel Level() const { return FLevel; }
  // llDebug is stored as llInfo and llAlert as llForce; a change is logged
  // as "Logging level set to: <n>" at llForce.
  virtual void SetLevel(TLogLevel level);

  bool FlushAfterWrite() const;
  void SetFlushAfterWrite(bool value);

  // Writes one line when "level" is not llDebug and not below Level().
  // Returns true when the line was written or logging is suspended; false
  // for a dropped line or a write error (which is otherwise swallowed).
  virtual bool Log(TLogLevel level, std::string_view text);
  virtual void Suspend() { FEnabled = false; }
  virtual void Resume() { FEnabled = true; }

  // "%7d | text" with the rounded tenths of seconds since creation, or 0
  // when time stamps are switched off (SetLogTimeStamps).
  virtual std::string PrefixTimeStamp(std::string_view text) const;
  // "%d | text" with the level's ordinal.
  virtual std::string PrefixLoglevel(TLogLevel level, std::string_view text) const;

  // Header lines at llForce: the operating system, the free disk space of
  // the current directory and the command line; the executable and its
  // version.
  virtual void LogSystemInfo();
  virtual void LogApplicationInfo();

 protected:
  // Seconds since the logger was created, by the logger's clock.
  double SecondsSinceStart() const;

 private:
  std::string FName;
  TLogLevel FLevel = llDebug;
  std::unique_ptr<TVrkTextFile> FFile;
  bool FFlushAfterWrite = false;
  std::chrono::steady_clock::time_point FStart;
  TLogClock FClock;
  bool FEnabled = true;
  int FLockFd = -1;  // descriptor holding the advisory lock on the file

  void ReleaseLock();
};

// Installs "logger" in the global slot (owned from then on; null removes
// it) and returns the previous one to the caller. Finalising the runtime
// unit frees an installed logger.
std::unique_ptr<TLogger> SetGlobalLogger(std::unique_ptr<TLogger> logger);
TLogger* GlobalLogger();

// Time stamps on (the default) or off (every line then shows 0).
void SetLogTimeStamps(bool on);
bool LogTimeStamps();

// At llAlert first shows the text in an information box captioned
// "Log alert"; then the logger's Log result, or false without a logger.
bool LogToLogger(TLogger* logger, TLogLevel level, std::string_view text);
bool LogToLoggerFmt(TLogger* logger, TLogLevel level, std::string_view format, TFormatArgs args);
// LogToLogger with the global logger at llInfo (numbers in the dot form).
bool LogInfo(std::string_view text);
bool LogInfoFmt(std::string_view format, TFormatArgs args);
// Logs "what: reason" with the global logger at llWarning where it can;
// with too little memory left for the text, it goes to the standard error
// as it is. Never raises: for clean-ups that cannot be refused (a
// destructor, a step that the memory ran out in).
void LogFailureNoThrow(std::string_view what, std::string_view reason) noexcept;
// Debug output is off: these write nothing.
inline void LogDebug(std::string_view) {}
inline void LogDebugFmt(std::string_view, TFormatArgs) {}

// Named counters (names compared without case): the current value, then the
// counter is incremented; a new name starts at 0.
int NextNamedCounter(std::string_view name);
void SetNamedCounter(std::string_view name, int value);
// NextNamedCounter("VrkLogging.UniqueTag").
int NextUniqueTag();

// Called by the runtime unit: Initialise switches time stamps on; Finalise
// frees the global logger and the counters.
void InitialiseLogging();
void FinaliseLogging();

}  // namespace vrk::runtime
