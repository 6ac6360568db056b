#pragma once
// A folder held by an open descriptor, for writers that check where a file
// goes before they write it. A check by name and a write by the same name
// can reach two different folders: a link on the way may be re-pointed in
// between. Opened once, the folder stays the folder that was checked, and
// every file made in it afterwards goes through its descriptor
// (WriteFileContentsAt in runtime/replace_file.h), never by its name.
//
// Folders and files are compared by identity (device and inode), so that
// another name of the same folder or file (a link, a hard link, "..", a
// bind mount) is recognised as well.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vrk::runtime {

struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// What "path" names, links followed; nothing when it does not exist or
// cannot be reached.
std::optional<TFileIdentity> FileIdentity(const std::filesystem::path& path);
TFileIdentity IdentityOf(const struct stat& info);

class TOpenFolder {
 public:
  TOpenFolder() = default;
  ~TOpenFolder();
  TOpenFolder(TOpenFolder&& other) noexcept;
  TOpenFolder& operator=(TOpenFolder&& other) noexcept;
  TOpenFolder(const TOpenFolder&) = delete;
  TOpenFolder& operator=(const TOpenFolder&) = delete;

  // Opens the folder ("" is the current folder); the links on its way are
  // followed once, by this open. False with the system's error number in
  // "error" when it is no folder or cannot be reached.
  bool Open(const std::filesystem::path& folder, int& error);
  bool IsOpen() const { return FDescriptor >= 0; }
  // The descriptor, for the *at calls (opened with O_PATH).
  int Descriptor() const { return FDescriptor; }
  TFileIdentity Identity() const { return FIdentity; }

  // The index of the first of "folders" that is this folder or one of the
  // folders it lies in, walked up from the open folder by "..", or -1.
  // False when the walk cannot go on (a folder on the way that cannot be
  // searched): then nothing can be said.
  bool FindEnclosing(const std::vector<TFileIdentity>& folders, int& index) const;

  // The status of "name" in the folder, the link itself or, with
  // "followLink", what it points to; nothing when there is no such entry.
  std::optional<struct stat> EntryStatus(const std::string& name, bool followLink) const;

 private:
  void Close();

  int FDescriptor = -1;
  TFileIdentity FIdentity;
};

}  // namespace vrk::runtime
