#pragma once
// Thin services over the operating system: files and paths, special
// folders and environment variables, finding and raising windows, taskbar
// flashing, the clipboard with retries, and the machine's memory status.
//
// Window and clipboard access goes through the interfaces IWindowServices
// and IClipboard, installed by the user-interface layer. Without one
// installed the headless defaults apply: window calls do nothing (no window
// is ever found) and the clipboard is a text and image store inside the
// process. Window and clipboard routines belong on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"

namespace vrk::runtime {

// ---- Files and paths ------------------------------------------------------

// Every run of path delimiters ("//", "///") becomes one "/"; a path that
// began with two or more delimiters (a network-style path) begins with
// exactly two.
std::string RemoveDoubleBackslashes(std::string_view path);
// After RemoveDoubleBackslashes, creates an empty file when none exists.
// Raises ERuntimeError naming the file when it cannot be created.
void EnsureFileExists(std::string_view path);
// Linux paths need no long-path prefix: returns "path" unchanged.
std::string AddLongPathPrefix(std::string_view path);
// Whether a file (or folder) "path" exists.
bool LongPathFileExists(std::string_view path);
// The absolute form of "path" against the current folder, with "." and ".."
// resolved lexically (symbolic links are not followed).
std::string GetFullPathNameText(std::string_view path);
// Linux has no short (8.3) names: "path" itself when it exists, empty when
// it does not (the failure case).
std::string GetShortPathNameText(std::string_view path);
std::string GetShortPathNameFixed(std::string_view path);
// Deletes the file; true when it was deleted. A file whose extension is
// ".PUF" in any case is never deleted: ERuntimeError "Deleting puffer".
bool DeleteFileChecked(std::string_view fileName);
// Copies a file; with "failIfExists" an existing target is left alone and
// the result is false. True on success.
bool CopyFileText(std::string_view source, std::string_view target, bool failIfExists);
// Makes the file writable for its owner (the read-only attribute of Linux);
// true when it is writable afterwards, and true when it does not exist.
bool ClearReadOnlyAttributes(std::string_view fileName);
// Appends one entry to a file-dialog filter "description|masks": the trimmed
// filter gets a "|" unless empty or already ending in one; each extension
// becomes a mask ("txt" and ".txt" give "*.txt", an empty one "*", one
// holding "*." is kept), joined with ";"; with "showMasks" the description
// becomes "description (masks)".
std::string AppendFileFilter(std::string_view filter, std::string_view description,
                             const std::vector<std::string>& extensions, bool showMasks);

// ---- Folders and environment ------------------------------------------------

enum TSpecialFolder {
  sfUserAppData,    // $XDG_CONFIG_HOME, else $HOME/.config
  sfCommonAppData,  // the first folder of $XDG_CONFIG_DIRS, else /etc/xdg
};
// The folder with a trailing "/"; empty when it cannot be determined.
std::string GetSpecialFolder(TSpecialFolder folder);
std::string GetCommonAppDataFolder();
std::string GetUserAppDataFolder();
// The variable's value; empty when it is not set.
std::string GetEnvironmentVariableText(std::string_view name);

// ---- Windows ------------------------------------------------------------------

// A top-level window of the user-interface layer; 0 is none.
using TWindowHandle = std::uintptr_t;

enum TFlashMode {
  fmFlashCount,              // the taskbar button, a number of times
  fmFlashForever,            // continuously until stopped
  fmFlashUntilOnForeground,  // continuously until the window comes to front
  fmFlashStop,               // stop flashing and restore the button
};

class IWindowServices {
 public:
  virtual ~IWindowServices() = default;
  // Shows the window and brings it to the foreground without moving it.
  virtual void BringWindowToFront(TWindowHandle window) = 0;
  // A top-level window of that class and title (an empty one matches any);
  // 0 when none.
  virtual TWindowHandle FindTopLevelWindow(std::string_view className, std::string_view title) = 0;
  // "count" and "intervalMs" (0: the system's cursor-blink rate) apply to
  // fmFlashCount only.
  virtual void FlashTaskbarButton(TWindowHandle window, TFlashMode mode, int count, int intervalMs) = 0;
};

// Installs "services" (not owned; must outlive its use); null restores the
// headless default.
void SetWindowServices(IWindowServices* services);
IWindowServices& WindowServices();

void BringWindowToFront(TWindowHandle window);
// Both texts trimmed; when nothing is found and the class name is not
// empty, searches again with ".UnicodeClass" appended to the class name.
TWindowHandle FindWindowByClassAndTitle(std::string_view className, std::string_view title);

// Taskbar flashing, switched off for the whole run by the hidden toggle
// "NO_TASKBAR_FLASHING" (read when the runtime unit initialises and when a
// toggle query is installed).
class TWindowFlasher {
 public:
  TWindowFlasher() = delete;
  static void FlashTaskbarButton(TWindowHandle window, int count, int intervalMs);
  static void FlashTaskbarButtonForever(TWindowHandle window);
  static void FlashTaskbarButtonUntilOnForeground(TWindowHandle window);
  static void StopFlashing(TWindowHandle window);
  static bool FlashingEnabled();
  static void ReadFlashingToggle();
};

// ---- Clipboard -----------------------------------------------------------------

// The clipboard is held by another program; the attempt may be repeated.
class EClipboardBusy : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// A picture for the clipboard: Width x Height pixels, rows top to bottom,
// 4 bytes per pixel in the order red, green, blue, alpha.
struct TClipboardImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
};

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Each raises EClipboardBusy when the clipboard cannot be opened now.
  virtual std::string GetText() = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual void SetImage(const TClipboardImage& image) = 0;
};

// Installs "clipboard" (not owned); null restores the headless in-process
// store.
void SetClipboard(IClipboard* clipboard);
IClipboard& Clipboard();

// Runs "action" up to 10 times: after an EClipboardBusy it sleeps 80 ms and
// tries again, and the tenth one reaches the caller; any other exception
// reaches the caller at once.
void RunClipboardAction(const std::function<void()>& action);
std::string GetClipboardText();
void SetClipboardText(std::string_view text);
// The clipboard takes over the picture.
void SetClipboardWithAssign(const TClipboardImage& image);

// ---- Memory --------------------------------------------------------------------

// The machine's memory status, read anew on every call (/proc/meminfo and
// the process limits). "Page file" is physical memory plus swap, the
// commit space of the machine; "virtual" is the address space of this
// process.
class TVrkMemoryStatus {
 public:
  TVrkMemoryStatus() = delete;
  // The percentage of physical memory in use.
  static std::uint32_t MemoryLoad();
  static std::int64_t TotalPhysical();
  static std::int64_t AvailablePhysical();
  static std::int64_t TotalPageFile();
  static std::int64_t AvailablePageFile();
  static std::int64_t TotalVirtual();
  static std::int64_t AvailableVirtual();
};

}  // namespace vrk::runtime
