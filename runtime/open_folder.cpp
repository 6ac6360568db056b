/*
 * Holds a folder by descriptor instead of by path, so that later lookups stay with the same folder
 * even if it is renamed. Folders are compared by device and inode, which Open records from the
 * descriptor it has just obtained. The upward walk and the entry lookup both start from that
 * descriptor.
 */
#include "runtime/open_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vrk::runtime {

// Both numbers are needed, because an inode number is unique only within its device.
TFileIdentity IdentityOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

std::optional<TFileIdentity> FileIdentity(const std::filesystem::path& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

TOpenFolder::~TOpenFolder() { Close(); }

// The source is left with -1, so its destructor does not close the descriptor that moved here.
TOpenFolder::TOpenFolder(TOpenFolder&& other) noexcept
    : FDescriptor(std::exchange(other.FDescriptor, -1)), FIdentity(other.FIdentity) {}

TOpenFolder& TOpenFolder::operator=(TOpenFolder&& other) noexcept {
  if (this != &other) {
    Close();
    FDescriptor = std::exchange(other.FDescriptor, -1);
    FIdentity = other.FIdentity;
  }
  return *this;
}

void TOpenFolder::Close() {
  if (FDescriptor >= 0) ::close(FDescriptor);
  FDescriptor = -1;
}

// The previous folder is closed first, so a failed call leaves the object closed; "error" is
// written only on failure.
bool TOpenFolder::Open(const std::filesystem::path& folder, int& error) {
  Close();
  const std::string name = folder.empty() ? std::string(".") : folder.string();
  const int descriptor = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    error = errno;
    return false;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = errno != 0 ? errno : ENOTDIR;
    ::close(descriptor);
    return false;
  }
  FDescriptor = descriptor;
  FIdentity = IdentityOf(info);
  return true;
}

// True means the walk finished: index is the match, or -1 if the root was reached without one.
// False means it could not be completed. The walk closes each descriptor it leaves, so it works on
// a duplicate of FDescriptor.
bool TOpenFolder::FindEnclosing(const std::vector<TFileIdentity>& folders, int& index) const {
  index = -1;
  if (!IsOpen()) return false;
  // Each step holds the folder it stands in, so that a rename on the way
  // cannot send the walk elsewhere.
  int current = ::fcntl(FDescriptor, F_DUPFD_CLOEXEC, 0);
  if (current < 0) return false;
  // The open folder itself is compared first, so it counts as enclosing itself.
  TFileIdentity identity = FIdentity;
  for (int depth = 0; depth < 4096; ++depth) {
    for (std::size_t i = 0; i < folders.size(); ++i) {
      if (folders[i] == identity) {
        index = static_cast<int>(i);
        ::close(current);
        return true;
      }
    }
    const int parent = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    ::close(current);
    if (parent < 0) return false;
    struct stat info {};
    if (::fstat(parent, &info) != 0) {
      ::close(parent);
      return false;
    }
    const TFileIdentity above = IdentityOf(info);
    if (above == identity) {
      // The root: its ".." is itself.
      ::close(parent);
      return true;
    }
    current = parent;
    identity = above;
  }
  ::close(current);
  return false;
}

std::optional<struct stat> TOpenFolder::EntryStatus(const std::string& name, bool followLink) const {
  struct stat info {};
  if (!IsOpen() || ::fstatat(FDescriptor, name.c_str(), &info, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
    return std::nullopt;
  return info;
}

}  // namespace vrk::runtime
