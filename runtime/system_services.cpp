#include "runtime/system_services.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "runtime/hidden_toggle_query.h"
#include "runtime/text_utils.h"

namespace vrk::runtime {

namespace fs = std::filesystem;

namespace {

std::string WithTrailingDelimiter(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Values of /proc/meminfo in bytes, by key ("MemTotal", ...).
std::map<std::string, std::int64_t> ReadMemInfo() {
  std::map<std::string, std::int64_t> values;
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    std::int64_t kilobytes = 0;
    if (!(fields >> key >> kilobytes)) continue;
    if (!key.empty() && key.back() == ':') key.pop_back();
    values[key] = kilobytes * 1024;
  }
  return values;
}

// The headless window services: nothing to show, nothing found.
class THeadlessWindowServices : public IWindowServices {
 public:
  void BringWindowToFront(TWindowHandle) override {}
  TWindowHandle FindTopLevelWindow(std::string_view, std::string_view) override { return 0; }
  void FlashTaskbarButton(TWindowHandle, TFlashMode, int, int) override {}
};

// The headless clipboard: a store inside the process.
class THeadlessClipboard : public IClipboard {
 public:
  std::string GetText() override {
    std::lock_guard<std::mutex> lock(FMutex);
    return FText;
  }
  void SetText(std::string_view text) override {
    std::lock_guard<std::mutex> lock(FMutex);
    FText = std::string(text);
    FImage = TClipboardImage();
  }
  void SetImage(const TClipboardImage& image) override {
    std::lock_guard<std::mutex> lock(FMutex);
    FImage = image;
    FText.clear();
  }

 private:
  std::mutex FMutex;
  std::string FText;
  TClipboardImage FImage;
};

THeadlessWindowServices& HeadlessWindowServices() {
  static THeadlessWindowServices services;
  return services;
}

THeadlessClipboard& HeadlessClipboard() {
  static THeadlessClipboard clipboard;
  return clipboard;
}

std::atomic<IWindowServices*> InstalledWindowServices{nullptr};
std::atomic<IClipboard*> InstalledClipboard{nullptr};
std::atomic<bool> FlashingSwitchedOff{false};

}  // namespace

std::string RemoveDoubleBackslashes(std::string_view path) {
  const bool network = path.size() >= 2 && path[0] == '/' && path[1] == '/';
  std::string result;
  result.reserve(path.size());
  for (char c : path) {
    if (c == '/' && !result.empty() && result.back() == '/') continue;
    result += c;
  }
  if (network) result = "/" + result;
  return result;
}

void EnsureFileExists(std::string_view path) {
  const std::string name = RemoveDoubleBackslashes(path);
  std::error_code error;
  if (fs::exists(name, error)) return;
  std::ofstream file(name, std::ios::app);
  if (!file) throw ERuntimeError("Cannot create the file \"" + name + "\"");
}

std::string AddLongPathPrefix(std::string_view path) { return std::string(path); }

bool LongPathFileExists(std::string_view path) {
  std::error_code error;
  return !path.empty() && fs::exists(fs::path(path), error);
}

std::string GetFullPathNameText(std::string_view path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) return std::string(path);
  return absolute.lexically_normal().string();
}

std::string GetShortPathNameText(std::string_view path) {
  return LongPathFileExists(path) ? std::string(path) : std::string();
}

std::string GetShortPathNameFixed(std::string_view path) { return GetShortPathNameText(path); }

bool DeleteFileChecked(std::string_view fileName) {
  std::string extension = fs::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension == ".PUF") throw ERuntimeError("Deleting puffer");
  return ::unlink(std::string(fileName).c_str()) == 0;
}

bool CopyFileText(std::string_view source, std::string_view target, bool failIfExists) {
  std::error_code error;
  const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
  return fs::copy_file(fs::path(source), fs::path(target), options, error) && !error;
}

bool ClearReadOnlyAttributes(std::string_view fileName) {
  const std::string name(fileName);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
  if ((info.st_mode & S_IWUSR) == 0 && ::chmod(name.c_str(), (info.st_mode & 07777) | S_IWUSR) != 0) return false;
  return ::stat(name.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

std::string AppendFileFilter(std::string_view filter, std::string_view description,
                             const std::vector<std::string>& extensions, bool showMasks) {
  std::string result = Trimmed(filter);
  if (!result.empty() && result.back() != '|') result += '|';
  std::string masks;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    std::string mask = extensions[i];
    if (mask.find("*.") == std::string::npos) {
      if (!mask.empty() && mask[0] != '.') mask = "." + mask;
      mask = "*" + mask;
    }
    if (i > 0) masks += ';';
    masks += mask;
  }
  std::string shown(description);
  if (showMasks) shown += " (" + masks + ")";
  return result + shown + "|" + masks;
}

std::string GetSpecialFolder(TSpecialFolder folder) {
  switch (folder) {
    case sfUserAppData: {
      const std::string config = GetEnvironmentVariableText("XDG_CONFIG_HOME");
      if (!config.empty() && config[0] == '/') return WithTrailingDelimiter(config);
      const std::string home = GetEnvironmentVariableText("HOME");
      if (home.empty() || home[0] != '/') return {};
      return WithTrailingDelimiter(WithTrailingDelimiter(home) + ".config");
    }
    case sfCommonAppData: {
      const std::string dirs = GetEnvironmentVariableText("XDG_CONFIG_DIRS");
      const std::string first = dirs.substr(0, dirs.find(':'));
      if (!first.empty() && first[0] == '/') return WithTrailingDelimiter(first);
      return "/etc/xdg/";
    }
  }
  return {};
}

std::string GetCommonAppDataFolder() { return GetSpecialFolder(sfCommonAppData); }
std::string GetUserAppDataFolder() { return GetSpecialFolder(sfUserAppData); }

std::string GetEnvironmentVariableText(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value ? std::string(value) : std::string();
}

void SetWindowServices(IWindowServices* services) { InstalledWindowServices.store(services); }

IWindowServices& WindowServices() {
  IWindowServices* services = InstalledWindowServices.load();
  return services ? *services : HeadlessWindowServices();
}

void BringWindowToFront(TWindowHandle window) { WindowServices().BringWindowToFront(window); }

TWindowHandle FindWindowByClassAndTitle(std::string_view className, std::string_view title) {
  const std::string trimmedClass = Trimmed(className);
  const std::string trimmedTitle = Trimmed(title);
  TWindowHandle window = WindowServices().FindTopLevelWindow(trimmedClass, trimmedTitle);
  if (window == 0 && !trimmedClass.empty())
    window = WindowServices().FindTopLevelWindow(trimmedClass + ".UnicodeClass", trimmedTitle);
  return window;
}

void TWindowFlasher::FlashTaskbarButton(TWindowHandle window, int count, int intervalMs) {
  if (FlashingEnabled()) WindowServices().FlashTaskbarButton(window, fmFlashCount, count, intervalMs);
}

void TWindowFlasher::FlashTaskbarButtonForever(TWindowHandle window) {
  if (FlashingEnabled()) WindowServices().FlashTaskbarButton(window, fmFlashForever, 0, 0);
}

void TWindowFlasher::FlashTaskbarButtonUntilOnForeground(TWindowHandle window) {
  if (FlashingEnabled()) WindowServices().FlashTaskbarButton(window, fmFlashUntilOnForeground, 0, 0);
}

void TWindowFlasher::StopFlashing(TWindowHandle window) {
  if (FlashingEnabled()) WindowServices().FlashTaskbarButton(window, fmFlashStop, 0, 0);
}

bool TWindowFlasher::FlashingEnabled() { return !FlashingSwitchedOff.load(); }

void TWindowFlasher::ReadFlashingToggle() { FlashingSwitchedOff.store(IsHiddenToggleOn("NO_TASKBAR_FLASHING")); }

void SetClipboard(IClipboard* clipboard) { InstalledClipboard.store(clipboard); }

IClipboard& Clipboard() {
  IClipboard* clipboard = InstalledClipboard.load();
  return clipboard ? *clipboard : HeadlessClipboard();
}

void RunClipboardAction(const std::function<void()>& action) {
  constexpr int kAttempts = 10;
  for (int attempt = 1;; ++attempt) {
    try {
      action();
      return;
    } catch (const EClipboardBusy&) {
      if (attempt >= kAttempts) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
}

std::string GetClipboardText() {
  std::string text;
  RunClipboardAction([&] { text = Clipboard().GetText(); });
  return text;
}

void SetClipboardText(std::string_view text) {
  RunClipboardAction([&] { Clipboard().SetText(text); });
}

void SetClipboardWithAssign(const TClipboardImage& image) {
  RunClipboardAction([&] { Clipboard().SetImage(image); });
}

std::uint32_t TVrkMemoryStatus::MemoryLoad() {
  auto values = ReadMemInfo();
  const std::int64_t total = values["MemTotal"];
  if (total <= 0) return 0;
  const std::int64_t used = total - values["MemAvailable"];
  return static_cast<std::uint32_t>(used * 100 / total);
}

std::int64_t TVrkMemoryStatus::TotalPhysical() { return ReadMemInfo()["MemTotal"]; }
std::int64_t TVrkMemoryStatus::AvailablePhysical() { return ReadMemInfo()["MemAvailable"]; }

std::int64_t TVrkMemoryStatus::TotalPageFile() {
  auto values = ReadMemInfo();
  return values["MemTotal"] + values["SwapTotal"];
}

std::int64_t TVrkMemoryStatus::AvailablePageFile() {
  auto values = ReadMemInfo();
  return values["MemAvailable"] + values["SwapFree"];
}

std::int64_t TVrkMemoryStatus::TotalVirtual() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return static_cast<std::int64_t>(limit.rlim_cur);
  return std::int64_t{1} << 47;  // the user address space of x86-64 and AArch64 Linux
}

std::int64_t TVrkMemoryStatus::AvailableVirtual() {
  std::ifstream in("/proc/self/status");
  std::string line;
  std::int64_t used = 0;
  while (std::getline(in, line)) {
    if (line.rfind("VmSize:", 0) == 0) {
      used = std::atoll(line.c_str() + 7) * 1024;
      break;
    }
  }
  const std::int64_t available = TotalVirtual() - used;
  return available > 0 ? available : 0;
}

}  // namespace vrk::runtime
