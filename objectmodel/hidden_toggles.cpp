/*
 * Decides whether a named switch is on, from three sources in falling rank: a run-time dictionary,
 * the command line and a file in a folder beside the executable. One process-wide state object
 * holds the dictionary, its lock and the folder name. Setting and clearing change the dictionary
 * under an exclusive lock, while lookups share it. The folder is computed once, on first use or at
 * unit start.
 */
#include "objectmodel/hidden_toggles.h"

#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <system_error>

#include "objectmodel/command_line.h"

namespace vrk::objectmodel {

namespace {

struct TToggleState {
  std::shared_mutex Mutex;  // guards Values; task threads read while scripts write
  std::map<std::string, bool, std::less<>> Values;
  std::once_flag FolderOnce;
  std::string Folder;
};

// A function-local static is built at the first call, so toggles can be asked for during the
// start-up of other units, whatever the order.
TToggleState& ToggleState() {
  static TToggleState state;
  return state;
}

// Changes A to Z and no other byte, so the result does not depend on the locale and UTF-8
// sequences stay whole.
std::string LowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// For an executable /opt/app/bin/prog this gives "/opt/app/bin/Toggles/". When the link cannot be
// read the text is empty, which switches the file test off.
std::string ComputeToggleFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (exe.parent_path() / "Toggles").string() + "/";
}

}  // namespace

std::optional<bool> TRuntimeSettings::Find(std::string_view toggleName) const {
  TToggleState& state = ToggleState();
  const std::string key = LowerAscii(toggleName);
  std::shared_lock lock(state.Mutex);
  const auto it = state.Values.find(key);
  if (it == state.Values.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, bool> TRuntimeSettings::Snapshot() const {
  TToggleState& state = ToggleState();
  std::shared_lock lock(state.Mutex);
  // The dictionary uses a transparent comparator and the result type does not, so the entries are
  // copied as a range.
  return {state.Values.begin(), state.Values.end()};
}

TRuntimeSettings& RuntimeSettings() {
  static TRuntimeSettings settings;
  return settings;
}

const std::string& ToggleFolder() {
  TToggleState& state = ToggleState();
  // Concurrent first callers wait until the text is complete; afterwards it is not written again,
  // so the reference can be read without the lock.
  std::call_once(state.FolderOnce, [&] { state.Folder = ComputeToggleFolder(); });
  return state.Folder;
}

bool HiddenSettingEnabled(std::string_view toggleName) {
  if (const auto runtimeValue = RuntimeSettings().Find(toggleName)) return *runtimeValue;
  const TParametersParser& parser = TParametersParser::GetParser();
  if (parser.HasKey(toggleName)) return parser.GetParamBoolValue(toggleName, true);
  const std::string& folder = ToggleFolder();
  // An empty name would address the folder itself, not a toggle file.
  if (folder.empty() || toggleName.empty()) return false;
  std::error_code ec;
  const std::filesystem::path file(folder + std::string(toggleName));
  // A directory of that name does not count, and errors go to ec instead of being thrown; a failed
  // existence test means off.
  return std::filesystem::exists(file, ec) && !std::filesystem::is_directory(file, ec);
}

void SetHiddenSetting(std::string_view toggleName, bool value) {
  TToggleState& state = ToggleState();
  std::string key = LowerAscii(toggleName);
  std::unique_lock lock(state.Mutex);
  state.Values[std::move(key)] = value;
}

void ClearHiddenSetting(std::string_view toggleName) {
  TToggleState& state = ToggleState();
  const std::string key = LowerAscii(toggleName);
  std::unique_lock lock(state.Mutex);
  state.Values.erase(key);
}

void InitialiseHiddenToggles() { (void)ToggleFolder(); }

// Drops the run-time values but leaves the folder, whose once flag has fired and cannot be reset.
void FinaliseHiddenToggles() {
  TToggleState& state = ToggleState();
  std::unique_lock lock(state.Mutex);
  state.Values.clear();
}

}  // namespace vrk::objectmodel
