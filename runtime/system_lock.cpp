#include "runtime/system_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "runtime/crash_report.h"

namespace vrk::runtime {

namespace {

constexpr const char* kLockFolderName = "gorvan-locks";
constexpr std::size_t kMaxFileNameStem = 160;

std::string SystemMessage(int error) { return std::strerror(error); }

// Makes "path" a folder of the current user with mode 0700, or checks that
// it is one; never follows a symbolic link at the last component.
void EnsurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    throw ELockError("Cannot create the lock folder \"" + path + "\": " + SystemMessage(errno));
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0)
    throw ELockError("Cannot inspect the lock folder \"" + path + "\": " + SystemMessage(errno));
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
    throw ELockError("The lock folder \"" + path + "\" is not a folder owned by the current user");
}

void EnsureParentFolder(const std::string& path) {
  // Creates the missing folders above the lock folder (for example a fresh
  // ~/.cache) with the default permissions.
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      throw ELockError("Cannot create the folder \"" + part + "\": " + SystemMessage(errno));
  }
}

std::string SanitisedFileStem(const std::string& name) {
  std::string stem;
  stem.reserve(name.size());
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    stem += plain ? c : '_';
  }
  if (stem.empty() || stem == "." || stem == "..") stem = "_" + stem;
  if (stem.size() > kMaxFileNameStem) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of the whole name
    for (unsigned char c : name) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
    stem = stem.substr(0, kMaxFileNameStem - 17) + suffix;
  }
  return stem;
}

}  // namespace

std::string LockFolder() {
  std::string base;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  struct stat runtimeInfo {};
  if (runtimeDir && runtimeDir[0] == '/' && ::stat(runtimeDir, &runtimeInfo) == 0 && S_ISDIR(runtimeInfo.st_mode)) {
    base = runtimeDir;
  } else {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome && cacheHome[0] == '/') {
      base = cacheHome;
    } else {
      const char* home = std::getenv("HOME");
      if (!home || home[0] != '/') throw ELockError("No folder for lock files: neither XDG_RUNTIME_DIR nor HOME is set");
      base = std::string(home) + "/.cache";
    }
    EnsureParentFolder(base + "/");
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder = base + "/" + kLockFolderName;
  EnsurePrivateFolder(folder);
  return folder;
}

TGlobalMultiReadExclusiveWriteLock::TGlobalMultiReadExclusiveWriteLock(std::string mutexName, int numberOfTries,
                                                                       int sleepTimeBeforeNewTry)
    : mutexName_(std::move(mutexName)),
      numberOfTries_(numberOfTries < 0 ? 0 : numberOfTries),
      sleepTimeBeforeNewTry_(sleepTimeBeforeNewTry < 0 ? 0 : sleepTimeBeforeNewTry) {
  const std::string folder = LockFolder();
  const std::string stem = SanitisedFileStem(mutexName_);
  writeMutexName_ = folder + "/" + stem + "_write";
  readMutexName_ = folder + "/" + stem + "_read";
}

TGlobalMultiReadExclusiveWriteLock::~TGlobalMultiReadExclusiveWriteLock() {
  if (writeFd_ < 0 && readFd_ < 0) return;
  ReportFault(writeFd_ >= 0 ? "TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock: " + mutexName_
                            : "TGlobalMultiReadExclusiveWriteLock.Destroy with open ReadLock: " + mutexName_);
  if (writeFd_ >= 0) ::close(writeFd_);
  if (readFd_ >= 0) ::close(readFd_);
}

std::string TGlobalMultiReadExclusiveWriteLock::WriteLockFilePath() const { return writeMutexName_; }
std::string TGlobalMultiReadExclusiveWriteLock::ReadLockFilePath() const { return readMutexName_; }

int TGlobalMultiReadExclusiveWriteLock::TakeLockFile(const std::string& path, bool exclusive) const {
  for (int attempt = 0; attempt <= numberOfTries_; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return fd;
      ::close(fd);
    }
    if (sleepTimeBeforeNewTry_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepTimeBeforeNewTry_));
  }
  return -1;
}

bool TGlobalMultiReadExclusiveWriteLock::AcquireRead() {
  if (writeFd_ >= 0 || readFd_ >= 0) return false;
  const int gate = TakeLockFile(writeMutexName_, true);
  if (gate < 0) return false;
  readFd_ = TakeLockFile(readMutexName_, false);
  ::close(gate);
  return readFd_ >= 0;
}

bool TGlobalMultiReadExclusiveWriteLock::AcquireWrite() {
  if (writeFd_ >= 0 || readFd_ >= 0) return false;
  // Both are tried in full whatever the first gave, as a refused writer
  // should learn the same thing however the lock is held.
  const int gate = TakeLockFile(writeMutexName_, true);
  const int room = TakeLockFile(readMutexName_, true);
  if (gate >= 0 && room >= 0) {
    writeFd_ = gate;
    readFd_ = room;
    return true;
  }
  if (gate >= 0) ::close(gate);
  if (room >= 0) ::close(room);
  return false;
}

void TGlobalMultiReadExclusiveWriteLock::ReleaseRead() {
  if (writeFd_ >= 0 || readFd_ < 0) return;
  ::close(readFd_);
  readFd_ = -1;
}

void TGlobalMultiReadExclusiveWriteLock::ReleaseWrite() {
  if (writeFd_ < 0) return;
  std::string failure;
  if (::close(writeFd_) != 0) failure = writeMutexName_ + ": " + SystemMessage(errno);
  writeFd_ = -1;
  if (readFd_ >= 0) {
    if (::close(readFd_) != 0 && failure.empty()) failure = readMutexName_ + ": " + SystemMessage(errno);
    readFd_ = -1;
  }
  if (!failure.empty()) throw ELockError("Releasing the write lock failed: " + failure);
}

void TGlobalMultiReadExclusiveWriteLock::CheckReleased() const {
  if (writeFd_ >= 0) throw ELockError("TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock");
  if (readFd_ >= 0) throw ELockError("TGlobalMultiReadExclusiveWriteLock.Destroy with open ReadLock");
}

}  // namespace vrk::runtime
