#pragma once
// Hidden toggles: named Boolean switches that turn debugging aids,
// experimental features and alternative code paths on. A toggle is an
// ordinary text (mostly upper case); a new one needs no registration.
//
// HiddenSettingEnabled decides, in this order:
//   1. a value set at run time (SetHiddenSetting) wins;
//   2. otherwise a command-line key of that name decides by its Boolean word
//      with the default true: the key alone, with an empty value or with a
//      value that is no Boolean word is on; "0", "false", "no", "off", "n",
//      "f" are off;
//   3. otherwise the toggle is on when a file of that name (no extension
//      added, contents never read) exists in the folder "Toggles" beside the
//      executable.
// Names compare without regard to ASCII case at steps 1 and 2; step 3 uses the
// name as given (the file system decides).
//
// The test caches nothing: a toggle decided by step 3 costs a file-existence
// test per call. Code that asks on a hot path reads the toggle once when its
// unit initialises.
//
// All routines may be called from any thread: the run-time dictionary is
// guarded by a reader/writer lock.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vrk::objectmodel {

bool HiddenSettingEnabled(std::string_view toggleName);

// Stores "value" under the lower-cased name (adds or replaces).
void SetHiddenSetting(std::string_view toggleName, bool value);
// Removes the lower-cased name, so that command line and folder decide again.
void ClearHiddenSetting(std::string_view toggleName);

// The run-time dictionary: lower-cased toggle names to values. The snapshot
// is a copy taken under the lock.
class TRuntimeSettings {
 public:
  std::optional<bool> Find(std::string_view toggleName) const;
  std::map<std::string, bool> Snapshot() const;
};
TRuntimeSettings& RuntimeSettings();

// The toggle folder: the executable's folder followed by "Toggles" and a
// path delimiter. Fixed on first use (or by InitialiseHiddenToggles).
const std::string& ToggleFolder();

// Unit steps: fix the toggle folder; clear the run-time dictionary.
void InitialiseHiddenToggles();
void FinaliseHiddenToggles();

}  // namespace vrk::objectmodel
