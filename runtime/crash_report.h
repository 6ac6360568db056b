#pragma once
// The program's own crash reporter: reports of exceptions nobody handled,
// of faults that must not end the program (a task destroyed while running,
// a lock destroyed while held), and of fatal signals.
//
// A report has header fields (name and value, in order) and sections (title
// and text, in order). BuildExceptionReport fills the standard fields, adds
// the calling thread's stack as a section and then runs every registered
// exception handler, which may rewrite the report; the built-in handlers
// turn a multi-line message into one header field per line and move a
// worker thread's stack into a section of its own. Finished reports go to
// the installed sink (default: standard error).

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::runtime {

struct TCrashReportField {
  std::string Name;
  std::string Value;
};

struct TCrashReportSection {
  std::string Title;
  std::string Text;
};

struct TCrashReport {
  std::vector<TCrashReportField> Header;
  std::vector<TCrashReportSection> Sections;
  // The exception the report is about; null for faults and signals.
  std::exception_ptr Exception;

  // The first field named "name" (compared exactly), or null.
  const TCrashReportField* FindField(std::string_view name) const;
  // Removes every field named "name".
  void DeleteField(std::string_view name);
  // Header lines "name: value", a blank line, then each section as its
  // title on one line followed by its text.
  std::string AsText() const;
};

// A handler run on every report built by BuildExceptionReport, in
// registration order.
using TCrashReportHandler = std::function<void(TCrashReport& report)>;
// Receives finished reports; must not throw.
using TCrashReportSink = std::function<void(const TCrashReport& report)>;

// Registers "handler" and returns a key for UnregisterCrashReportHandler.
// The runtime unit registers MultilineExceptionHandler and
// SplitOriginalCallStack when it initialises.
int RegisterCrashReportHandler(TCrashReportHandler handler);
void UnregisterCrashReportHandler(int key);

// Installs the sink for finished reports; an empty function restores the
// default, which writes the report text to standard error.
void SetCrashReportSink(TCrashReportSink sink);

// The calling thread's stack as text, one frame per line, leaving out the
// innermost "skipFrames" frames besides this function's own.
std::string CurrentStackTrace(int skipFrames = 0);

// The calling thread's id as used in section titles ("thread $<hex>:"),
// lower-case hexadecimal.
std::string CurrentThreadIdHex();

// Marks the calling thread as the main thread: its stack section is titled
// "main thread ($<hex>):". The runtime unit calls it when it initialises.
void SetMainThread();

// Builds a report of "exception" without showing or sending it: header
// fields "exception class" and "exception message" (the what() text, or
// "unknown exception"), "context" when given, "thread id"; one section for
// the calling thread's stack; then the registered handlers run.
TCrashReport BuildExceptionReport(std::exception_ptr exception, std::string_view context = {});

// Builds a report of "exception" and passes it to the sink. Never throws;
// for failures that have no caller left to receive them.
void ReportException(std::exception_ptr exception, std::string_view context) noexcept;

// Reports a fault that is not an exception, such as a destructor finding
// its object still in use: a report with the header field "fault" holding
// "message" and a section with the calling thread's stack, passed to the
// sink. Never throws.
void ReportFault(std::string_view message) noexcept;

// Handler: replaces the header field "exception message" by one field per
// line of the message. Blanks become narrow no-break spaces (U+202F), tabs
// two of them, and a line empty after trimming a single one. The first
// line's field is named "exception message", the following ones "", " ",
// "  " and so on, appended at the end of the header.
void MultilineExceptionHandler(TCrashReport& report);

// Handler: when the message holds "Original call stack:" the text after it
// is taken as a worker thread's stack and the message keeps the trimmed text
// before it; otherwise the stack remembered by RememberOriginalCallStack for
// this exception is used. A section "Subthread where the exception
// originated" holding that stack is inserted one place before the first
// section whose title contains "main thread" (at the start when that section
// is the first); without such a section nothing is inserted.
void SplitOriginalCallStack(TCrashReport& report);

// Remembers "callStack" as the stack of the worker thread on which
// "exception" was raised, so that reports built while the exception travels
// on in another thread show where it came from. Keeps the 16 most recent.
void RememberOriginalCallStack(std::exception_ptr exception, std::string callStack);
// The stack remembered for "exception", or empty.
std::string OriginalCallStack(std::exception_ptr exception);

// Installs a terminate handler and handlers for the fatal signals (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) that write a report (exception or signal,
// thread, stack trace) to standard error and, when "reportFolder" is not
// empty, to the file "crash-<pid>.txt" in it, then end the process as the
// default action would. Call once, from the program's start.
void InstallCrashHandlers(const std::string& reportFolder);

}  // namespace vrk::runtime
