/*
 * Reports take one of two routes. ReportException and ReportFault assemble a TCrashReport and pass
 * it through Deliver to the sink and the logger, and exception reports are first rewritten by the
 * registered handlers. TerminateHandler and SignalHandler instead write straight to standard error
 * and the crash file, because the process is about to end. Handlers, sink and remembered stacks
 * share one mutex, which is released before a handler or sink is called.
 */
#include "runtime/crash_report.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

#include "runtime/logging.h"
#include "runtime/text_utils.h"

namespace vrk::runtime {

namespace {

struct TReporterState {
  std::mutex Mutex;
  // Keys only grow, so walking the map in key order runs the handlers in the order of their
  // registration.
  std::map<int, TCrashReportHandler> Handlers;
  int NextKey = 1;
  TCrashReportSink Sink;
  // Newest at the back. Each exception_ptr keeps its exception object alive until the entry is
  // dropped, so a later exception cannot take the same address and be mistaken for it.
  std::deque<std::pair<std::exception_ptr, std::string>> OriginalStacks;
};

// Created on first use, so handlers can be registered even while other static objects are still
// being initialised.
TReporterState& ReporterState() {
  static TReporterState state;
  return state;
}

// Zero until SetMainThread runs; no thread has that id, so until then each section is titled as an
// ordinary thread.
std::atomic<long> MainThreadId{0};
// Set by whichever fatal path starts first, so that the other one does not write a second report.
std::atomic<bool> FatalReportWritten{false};
// A plain array rather than a string, so that the signal handler can read it without allocating.
// Empty means no report file.
char CrashFilePath[4096] = {0};

long ThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

// Class name and message of an exception object.
void DescribeException(std::exception_ptr exception, std::string& className, std::string& message) {
  // Leaves both texts untouched, so the "unknown" defaults of BuildExceptionReport stand for a
  // null exception.
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    className = Demangle(typeid(e).name());
    message = e.what();
  } catch (...) {
    // Something thrown that does not derive from std::exception still has a type name: throwing an
    // int gives the class name "int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    className = type ? Demangle(type->name()) : "unknown";
    message = "unknown exception";
  }
}

std::string ThreadSectionTitle() {
  char buffer[64];
  const long id = ThreadId();
  if (id == MainThreadId.load())
    std::snprintf(buffer, sizeof buffer, "main thread ($%lx):", id);
  else
    std::snprintf(buffer, sizeof buffer, "thread $%lx:", id);
  return buffer;
}

void DefaultSink(const TCrashReport& report) {
  const std::string text = report.AsText();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void Deliver(const TCrashReport& report) noexcept {
  try {
    // The sink is copied and called after the lock is released. The mutex is not recursive, so a
    // sink that calls SetCrashReportSink or reports something itself would otherwise block
    // forever.
    TCrashReportSink sink;
    {
      std::lock_guard<std::mutex> lock(ReporterState().Mutex);
      sink = ReporterState().Sink;
    }
    if (sink)
      sink(report);
    else
      DefaultSink(report);
    // The log keeps the report too when a logger is installed.
    if (TLogger* logger = GlobalLogger()) logger->Log(llError, report.AsText());
  } catch (...) {
    std::fputs("crash report could not be delivered\n", stderr);
  }
}

void WriteAll(int fd, const char* text, std::size_t size) {
  // write may accept only part of the text, so the rest is offered again; an error or a zero
  // result gives up quietly.
  while (size > 0) {
    const ssize_t written = ::write(fd, text, size);
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

void WriteReportFile(const std::string& text) {
  if (CrashFilePath[0] == 0) return;
  // Appends, so earlier text in the file is kept. O_NOFOLLOW makes the open fail if the path is a
  // symbolic link, and a new file is readable and writable by its owner only.
  const int fd = ::open(CrashFilePath, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  WriteAll(fd, text.data(), text.size());
  ::close(fd);
}

void TerminateHandler() {
  // Must come before std::abort: that raises SIGABRT, and SignalHandler would otherwise add a
  // report of its own for the same failure.
  FatalReportWritten.store(true);
  std::exception_ptr exception = std::current_exception();
  std::string text;
  try {
    // Runs the registered handlers too; if one of them throws, the catch below replaces the whole
    // report by a fixed line and the process still aborts.
    TCrashReport report = exception ? BuildExceptionReport(exception, "terminate") : TCrashReport{};
    if (!exception) {
      report.Header.push_back({"fault", "std::terminate called without an active exception"});
      report.Sections.push_back({ThreadSectionTitle(), CurrentStackTrace()});
    }
    text = report.AsText();
  } catch (...) {
    text = "terminate: the report could not be built\n";
  }
  WriteAll(STDERR_FILENO, text.data(), text.size());
  WriteReportFile(text);
  std::abort();
}

// Only async-signal-safe calls from here on.
void AppendText(char* buffer, std::size_t size, std::size_t& used, const char* text) {
  while (*text && used + 1 < size) buffer[used++] = *text++;
  buffer[used] = 0;
}

// Digits come out lowest first and are copied in reverse: 4660 in base 16 is collected as 4, 3, 2,
// 1 and written as "1234". The do loop makes zero print as "0". Text that does not fit is cut,
// leaving room for the closing null.
void AppendNumber(char* buffer, std::size_t size, std::size_t& used, unsigned long value, int base) {
  char digits[32];
  int count = 0;
  do {
    const unsigned long digit = value % static_cast<unsigned long>(base);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= static_cast<unsigned long>(base);
  } while (value > 0 && count < 31);
  while (count > 0 && used + 1 < size) buffer[used++] = digits[--count];
  buffer[used] = 0;
}

// Allocates nothing itself, since the signal may have interrupted malloc or a thread holding a
// lock; hence the fixed buffers and the direct writes. Afterwards the default action is restored
// and the signal raised again, so the process ends with that signal as its cause.
void SignalHandler(int signalNumber) {
  // Only the first caller gets in. An abort from TerminateHandler, or another fatal signal raised
  // while this report is being written, skips to the default action.
  if (!FatalReportWritten.exchange(true)) {
    char header[512];
    std::size_t used = 0;
    header[0] = 0;
    AppendText(header, sizeof header, used, "exception class: signal\nexception message: fatal signal ");
    AppendNumber(header, sizeof header, used, static_cast<unsigned long>(signalNumber), 10);
    AppendText(header, sizeof header, used, "\nthread id: ");
    AppendNumber(header, sizeof header, used, static_cast<unsigned long>(ThreadId()), 16);
    AppendText(header, sizeof header, used, "\n\nthread $");
    AppendNumber(header, sizeof header, used, static_cast<unsigned long>(ThreadId()), 16);
    AppendText(header, sizeof header, used, ":\n");
    // Printed with backtrace_symbols_fd, which writes to the descriptor directly, whereas
    // backtrace_symbols returns memory from malloc.
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    WriteAll(STDERR_FILENO, header, used);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    if (CrashFilePath[0] != 0) {
      const int fd = ::open(CrashFilePath, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        WriteAll(fd, header, used);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
      }
    }
  }
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

}  // namespace

const TCrashReportField* TCrashReport::FindField(std::string_view name) const {
  for (const TCrashReportField& field : Header)
    if (field.Name == name) return &field;
  return nullptr;
}

void TCrashReport::DeleteField(std::string_view name) {
  Header.erase(
      std::remove_if(Header.begin(), Header.end(), [&](const TCrashReportField& field) { return field.Name == name; }),
      Header.end());
}

std::string TCrashReport::AsText() const {
  std::string text;
  for (const TCrashReportField& field : Header) text += field.Name + ": " + field.Value + "\n";
  for (const TCrashReportSection& section : Sections) {
    text += "\n" + section.Title + "\n" + section.Text;
    // Closes an unfinished last line, so that the blank line before the next section stays blank.
    if (!section.Text.empty() && section.Text.back() != '\n') text += "\n";
  }
  return text;
}

int RegisterCrashReportHandler(TCrashReportHandler handler) {
  std::lock_guard<std::mutex> lock(ReporterState().Mutex);
  const int key = ReporterState().NextKey++;
  ReporterState().Handlers.emplace(key, std::move(handler));
  return key;
}

void UnregisterCrashReportHandler(int key) {
  std::lock_guard<std::mutex> lock(ReporterState().Mutex);
  ReporterState().Handlers.erase(key);
}

void SetCrashReportSink(TCrashReportSink sink) {
  std::lock_guard<std::mutex> lock(ReporterState().Mutex);
  ReporterState().Sink = std::move(sink);
}

// Frame 0 is this function. ReportFault passes 1, so its listing starts at frame 2, its own
// caller. A negative count is taken as 0, and if the symbols cannot be obtained each frame becomes
// "?".
std::string CurrentStackTrace(int skipFrames) {
  void* frames[128];
  const int count = ::backtrace(frames, 128);
  char** symbols = ::backtrace_symbols(frames, count);
  std::string text;
  for (int i = 1 + std::max(skipFrames, 0); i < count; ++i) {
    text += symbols ? symbols[i] : "?";
    text += '\n';
  }
  std::free(symbols);
  return text;
}

std::string CurrentThreadIdHex() {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lx", ThreadId());
  return buffer;
}

void SetMainThread() { MainThreadId.store(ThreadId()); }

TCrashReport BuildExceptionReport(std::exception_ptr exception, std::string_view context) {
  TCrashReport report;
  // Kept so that handlers can look the exception up, as SplitOriginalCallStack does to find a
  // remembered stack.
  report.Exception = exception;
  std::string className = "unknown";
  std::string message = "unknown exception";
  DescribeException(exception, className, message);
  report.Header.push_back({"exception class", className});
  report.Header.push_back({"exception message", message});
  if (!context.empty()) report.Header.push_back({"context", std::string(context)});
  report.Header.push_back({"thread id", CurrentThreadIdHex()});
  // This is the stack where the report is built; for an exception that was already caught, the
  // frames that threw it are gone.
  report.Sections.push_back({ThreadSectionTitle(), CurrentStackTrace(1)});

  // The handlers run on a copy, outside the lock: SplitOriginalCallStack calls OriginalCallStack,
  // which takes the same mutex and would deadlock. The copy also lets a handler register or
  // unregister others; such a change counts from the next report on.
  std::vector<TCrashReportHandler> handlers;
  {
    std::lock_guard<std::mutex> lock(ReporterState().Mutex);
    for (const auto& entry : ReporterState().Handlers) handlers.push_back(entry.second);
  }
  for (const TCrashReportHandler& handler : handlers) handler(report);
  return report;
}

void ReportException(std::exception_ptr exception, std::string_view context) noexcept {
  try {
    // An exception from a registered handler ends here, and then the report is not delivered at
    // all, only the line below.
    Deliver(BuildExceptionReport(exception, context));
  } catch (...) {
    std::fputs("an exception report could not be built\n", stderr);
  }
}

void ReportFault(std::string_view message) noexcept {
  try {
    TCrashReport report;
    report.Header.push_back({"fault", std::string(message)});
    report.Header.push_back({"thread id", CurrentThreadIdHex()});
    report.Sections.push_back({ThreadSectionTitle(), CurrentStackTrace(1)});
    Deliver(report);
  } catch (...) {
    std::fputs("a fault report could not be built\n", stderr);
  }
}

// The message "a b", an empty line and "c" give three fields: "exception message" with a and b
// joined by the narrow space, "" with a single narrow space, and " " with c. The growing names
// keep the fields distinct for FindField and DeleteField.
void MultilineExceptionHandler(TCrashReport& report) {
  std::string message;
  // Copied before DeleteField, because the pointer refers into the header that is about to change.
  if (const TCrashReportField* field = report.FindField("exception message")) message = field->Value;
  report.DeleteField("exception message");

  static const std::string kNarrowNoBreakSpace = "\u202F";
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Adds at least one line, so an empty or absent message still yields an "exception message"
  // field.
  while (true) {
    std::size_t end = message.find('\n', start);
    std::string line = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Drops the carriage return of a CR LF line ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string value;
    if (Trimmed(lines[i]).empty()) {
      value = kNarrowNoBreakSpace;
    } else {
      for (char c : lines[i]) {
        if (c == ' ')
          value += kNarrowNoBreakSpace;
        else if (c == '\t')
          value += kNarrowNoBreakSpace + kNarrowNoBreakSpace;
        else
          value += c;
      }
    }
    report.Header.push_back({i == 0 ? std::string("exception message") : std::string(i - 1, ' '), value});
  }
}

// A message value "Disk full", the marker and then two frames is cut into the message "Disk full"
// and a stack of those two lines. Only the first field named "exception message" is examined.
void SplitOriginalCallStack(TCrashReport& report) {
  static const std::string kMarker = "Original call stack:";
  std::string stack;
  for (TCrashReportField& field : report.Header) {
    if (field.Name != "exception message") continue;
    const std::size_t at = field.Value.find(kMarker);
    if (at != std::string::npos) {
      // The stack has to be taken first, as the next statement cuts it out of the field.
      stack = Trimmed(std::string_view(field.Value).substr(at + kMarker.size()));
      field.Value = Trimmed(std::string_view(field.Value).substr(0, at));
    }
    break;
  }
  // Also reached when the marker is there but nothing follows it.
  if (stack.empty()) stack = OriginalCallStack(report.Exception);
  if (stack.empty()) return;
  for (std::size_t i = 0; i < report.Sections.size(); ++i) {
    if (Lower(report.Sections[i].Title).find("main thread") == std::string::npos) continue;
    // One place before the main thread's section; at the start when that
    // section is the first (there is no place before it).
    const std::size_t at = i == 0 ? 0 : i - 1;
    // With the main thread's section third, i is 2 and the new one goes in at 1, leaving one
    // section between them.
    report.Sections.insert(report.Sections.begin() + static_cast<std::ptrdiff_t>(at),
                           {"Subthread where the exception originated", stack});
    // Stops after one insertion; going on would meet the shifted main thread section again.
    return;
  }
}

void RememberOriginalCallStack(std::exception_ptr exception, std::string callStack) {
  if (!exception) return;
  std::lock_guard<std::mutex> lock(ReporterState().Mutex);
  auto& stacks = ReporterState().OriginalStacks;
  // The same exception may be added more than once; the older entry stays until sixteen newer ones
  // push it out.
  stacks.emplace_back(exception, std::move(callStack));
  while (stacks.size() > 16) stacks.pop_front();
}

std::string OriginalCallStack(std::exception_ptr exception) {
  if (!exception) return {};
  std::lock_guard<std::mutex> lock(ReporterState().Mutex);
  const auto& stacks = ReporterState().OriginalStacks;
  // Searches from the newest entry, so the stack remembered last wins. Two exception pointers are
  // equal when they refer to the same exception object, not when type and message match.
  for (auto it = stacks.rbegin(); it != stacks.rend(); ++it)
    if (it->first == exception) return it->second;
  return {};
}

// The path is stored before the handlers are installed, so a crash right after finds it complete.
void InstallCrashHandlers(const std::string& reportFolder) {
  if (!reportFolder.empty()) {
    std::string path = reportFolder;
    if (path.back() != '/') path += '/';
    path += "crash-" + std::to_string(::getpid()) + ".txt";
    // The closing null must fit as well, so at most 4095 characters are taken. A longer path
    // leaves the array as it was, and without an earlier path reports go to standard error only.
    if (path.size() < sizeof CrashFilePath) std::memcpy(CrashFilePath, path.c_str(), path.size() + 1);
  }
  // backtrace loads its unwinder lazily; do it now, outside any signal.
  void* frames[4];
  ::backtrace(frames, 4);
  std::set_terminate(TerminateHandler);
  for (int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    struct sigaction action {};
    action.sa_handler = SignalHandler;
    sigemptyset(&action.sa_mask);
    // The kernel resets the signal to its default action on entry, so the handler runs at most
    // once for each signal.
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace vrk::runtime
