#pragma once
// Per-user configuration store addressed like the registry the program's
// settings were designed for: keys are backslash paths such as
// "\Software\Gorvan\Output\" and hold named values.
//
// The store is one JSON file, by default "$XDG_CONFIG_HOME/Gorvan/registry.json"
// (else "~/.config/Gorvan/registry.json"). Key paths are compared without
// regard to ASCII case and to leading and trailing backslashes; value names
// are compared exactly (they may be folder paths). Every write replaces the
// file through a temporary file and a rename, so a failed write never leaves
// a damaged store. Thread-safe.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/errors.h"

namespace vrk::runtime {

// A store that cannot be read or written; the text names the file and why.
class ERegistryError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

class TUserRegistry {
 public:
  // Opens the store in "file", reading it when it exists. A file that is
  // not a valid store is reported with ERegistryError and left untouched.
  explicit TUserRegistry(std::filesystem::path file);
  ~TUserRegistry();
  TUserRegistry(const TUserRegistry&) = delete;
  TUserRegistry& operator=(const TUserRegistry&) = delete;

  // The per-user store of this process, created on first use; its file can
  // be moved with SetDefaultFile (tests point it into a temporary folder).
  static TUserRegistry& Default();
  static void SetDefaultFile(const std::filesystem::path& file);
  static std::filesystem::path DefaultFile();

  const std::filesystem::path& File() const { return FFile; }

  bool KeyExists(std::string_view key) const;
  bool ValueExists(std::string_view key, std::string_view name) const;
  std::vector<std::string> ValueNames(std::string_view key) const;

  // Read a value; nothing when the key or value is missing or holds
  // another type.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
  std::optional<std::int64_t> ReadInteger(std::string_view key, std::string_view name) const;
  std::optional<double> ReadFloat(std::string_view key, std::string_view name) const;
  std::optional<bool> ReadBool(std::string_view key, std::string_view name) const;

  // Write a value, creating the key; raise ERegistryError when the file
  // cannot be written.
  void WriteString(std::string_view key, std::string_view name, std::string_view value);
  void WriteInteger(std::string_view key, std::string_view name, std::int64_t value);
  void WriteFloat(std::string_view key, std::string_view name, double value);
  void WriteBool(std::string_view key, std::string_view name, bool value);

  // Remove a value or a key with everything below it; false when missing.
  bool DeleteValue(std::string_view key, std::string_view name);
  bool DeleteKey(std::string_view key);

  // Replace a key and everything below it by the key holding just these
  // string values (none: the key is gone), in one write of the store (a
  // list saved whole: nothing stale stays behind, and no moment on disk has
  // the key half written).
  void ReplaceKeyStrings(std::string_view key, const std::vector<std::pair<std::string, std::string>>& values);

 private:
  struct TData;
  bool EraseKey(std::string_view key);  // under FMutex; false when missing
  void Save();                          // under FMutex

  std::filesystem::path FFile;
  mutable std::mutex FMutex;
  std::unique_ptr<TData> FData;
};

}  // namespace vrk::runtime
