#include "app/main_window_caption.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "objectmodel/names.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/translation.h"

namespace vrk::app {

bool TracerNamedInStatus(std::string_view status) {
  constexpr std::string_view kLine = "\nTracerPid:";
  const std::size_t at = status.find(kLine);
  if (at == std::string_view::npos) return false;
  std::size_t digit = at + kLine.size();
  while (digit < status.size() && (status[digit] == ' ' || status[digit] == '\t')) ++digit;
  // A number other than 0 (an unreadable one counts as none).
  const std::size_t end = status.find('\n', digit);
  const std::string_view number = status.substr(digit, end == std::string_view::npos ? end : end - digit);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos &&
         number.find_first_not_of('0') != std::string_view::npos;
}

namespace {

// Linux names the tracing process in /proc/self/status. The caption asks
// at each update of the main window, so the file is read with one call
// into a buffer rather than through a stream line by line.
bool DebuggerAttachedForCaption() {
  const int file = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  // The line comes within the first kilobyte; the rest of the file (memory
  // figures, signal masks) is not needed.
  std::array<char, 4096> buffer{};
  std::size_t filled = 0;
  while (filled + 1 < buffer.size()) {
    const ssize_t got = ::read(file, buffer.data() + filled, buffer.size() - 1 - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(file);
  return TracerNamedInStatus(std::string_view(buffer.data(), filled));
}

// The kernel writes the whole status file for each read (some 0.1 ms of a
// large process), and the main window updates its caption at every step
// change: the answer is kept for a second of this process. A debugger
// attached meanwhile shows at the first update after that.
bool DebuggerAttachedRecently() {
  using TClock = std::chrono::steady_clock;
  constexpr auto kKept = std::chrono::seconds(1);
  struct TKept {
    pid_t Process = 0;
    TClock::time_point Read{};
    bool Attached = false;
  };
  static std::mutex guard;
  static TKept kept;
  const pid_t process = ::getpid();
  const TClock::time_point now = TClock::now();
  {
    const std::lock_guard lock(guard);
    if (kept.Process == process && now - kept.Read < kKept) return kept.Attached;
  }
  const bool attached = DebuggerAttachedForCaption();
  const std::lock_guard lock(guard);
  kept = {process, now, attached};
  return attached;
}

}  // namespace

bool ShowVersionInCaption() {
  return DebuggerAttachedRecently() || runtime::IsHiddenToggleOn("DISPLAY_BUILD_IN_CAPTION");
}

std::string MainWindowCaption(const TCaptionSource& source) {
  std::string caption = source.Package + " " + runtime::TranslateUiText("Output");
  if (source.ShowVersion) caption = source.Version.AsFormCaptionText(caption);
  if (source.ServerActive)
    caption += objectmodel::ServerActiveCaptionSuffix(source.ServerPort, source.ServerHasPassword ? "*" : "");
  if (!source.ActiveViewTitle.empty()) caption += " - [" + source.ActiveViewTitle + "]";
  return caption;
}

}  // namespace vrk::app
