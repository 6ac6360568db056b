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
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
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

// Whether "fd" still is the file at "path": a holder that released the
// lock last may have removed the file after this one opened it, and a hold
// on a removed file guards nothing.
bool IsStillTheFile(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Gives up a hold on the lock file "path"; the file goes with it when no
// one else holds it. Only a holder of the exclusive lock removes the file,
// and a taker checks after its lock that the file is still there (see
// TakeLockFile), so no two holders ever lock different files of one name.
int ReleaseLockFile(int fd, const std::string& path) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsStillTheFile(fd, path)) ::unlink(path.c_str());
  return ::close(fd);
}

// How often a lock file that vanished between opening and locking is
// opened again within one attempt; each time another holder removed it.
constexpr int kReopenLimit = 100;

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
      if (!home || home[0] != '/')
        throw ELockError("No folder for lock files: neither XDG_RUNTIME_DIR nor HOME is set");
      base = std::string(home) + "/.cache";
    }
    EnsureParentFolder(base + "/");
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder = base + "/" + kLockFolderName;
  EnsurePrivateFolder(folder);
  return folder;
}

TGlobalMultiReadExclusiveWriteLock::TGlobalMultiReadExclusiveWriteLock(std::string mutexName,
                                                                       TLockRetryPolicy retryPolicy)
    : FMutexName(std::move(mutexName)), FRetryPolicy(std::move(retryPolicy)) {
  if (FRetryPolicy.NumberOfTries < 0) FRetryPolicy.NumberOfTries = 0;
  if (FRetryPolicy.SleepTimeBeforeNewTry.count() < 0) FRetryPolicy.SleepTimeBeforeNewTry = {};
  const std::string folder = LockFolder();
  const std::string stem = SanitisedFileStem(FMutexName);
  FWriteMutexName = folder + "/" + stem + "_write";
  FReadMutexName = folder + "/" + stem + "_read";
}

TGlobalMultiReadExclusiveWriteLock::TGlobalMultiReadExclusiveWriteLock(std::string mutexName, int numberOfTries,
                                                                       int sleepTimeBeforeNewTry)
    : TGlobalMultiReadExclusiveWriteLock(
          std::move(mutexName), TLockRetryPolicy{numberOfTries, std::chrono::milliseconds(sleepTimeBeforeNewTry), {}}) {
}

TGlobalMultiReadExclusiveWriteLock::~TGlobalMultiReadExclusiveWriteLock() {
  if (FWriteFd < 0 && FReadFd < 0) return;
  ReportFault(FWriteFd >= 0 ? "TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock: " + FMutexName
                            : "TGlobalMultiReadExclusiveWriteLock.Destroy with open ReadLock: " + FMutexName);
  if (FReadFd >= 0) ReleaseLockFile(FReadFd, FReadMutexName);
  if (FWriteFd >= 0) ReleaseLockFile(FWriteFd, FWriteMutexName);
}

std::string TGlobalMultiReadExclusiveWriteLock::WriteLockFilePath() const { return FWriteMutexName; }
std::string TGlobalMultiReadExclusiveWriteLock::ReadLockFilePath() const { return FReadMutexName; }

int TGlobalMultiReadExclusiveWriteLock::TakeLockFile(const std::string& path, bool exclusive) const {
  const std::chrono::milliseconds wait = FRetryPolicy.SleepTimeBeforeNewTry;
  for (int attempt = 0; attempt <= FRetryPolicy.NumberOfTries; ++attempt) {
    for (int reopen = 0; reopen < kReopenLimit; ++reopen) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) break;
      if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // Refused by a last holder that is removing the file: the next
        // file of that name is tried at once.
        const bool removed = !IsStillTheFile(fd, path);
        ::close(fd);
        if (removed) continue;
        break;
      }
      if (IsStillTheFile(fd, path)) return fd;
      // Locked a file its last holder removed meanwhile: the new one is
      // tried at once.
      ::close(fd);
    }
    if (wait.count() <= 0) continue;
    if (FRetryPolicy.Sleep)
      FRetryPolicy.Sleep(wait);
    else
      std::this_thread::sleep_for(wait);
  }
  return -1;
}

bool TGlobalMultiReadExclusiveWriteLock::AcquireRead() {
  if (FWriteFd >= 0 || FReadFd >= 0) return false;
  const int gate = TakeLockFile(FWriteMutexName, true);
  if (gate < 0) return false;
  FReadFd = TakeLockFile(FReadMutexName, false);
  ReleaseLockFile(gate, FWriteMutexName);
  return FReadFd >= 0;
}

bool TGlobalMultiReadExclusiveWriteLock::AcquireWrite() {
  if (FWriteFd >= 0 || FReadFd >= 0) return false;
  // Both are tried in full whatever the first gave, as a refused writer
  // should learn the same thing however the lock is held.
  const int gate = TakeLockFile(FWriteMutexName, true);
  const int room = TakeLockFile(FReadMutexName, true);
  if (gate >= 0 && room >= 0) {
    FWriteFd = gate;
    FReadFd = room;
    return true;
  }
  if (gate >= 0) ReleaseLockFile(gate, FWriteMutexName);
  if (room >= 0) ReleaseLockFile(room, FReadMutexName);
  return false;
}

void TGlobalMultiReadExclusiveWriteLock::ReleaseRead() {
  if (FWriteFd >= 0 || FReadFd < 0) return;
  ReleaseLockFile(FReadFd, FReadMutexName);
  FReadFd = -1;
}

void TGlobalMultiReadExclusiveWriteLock::ReleaseWrite() {
  if (FWriteFd < 0) return;
  std::string failure;
  // The room goes first: a reader passing the gate next finds a room of
  // its own to lock.
  if (FReadFd >= 0) {
    if (ReleaseLockFile(FReadFd, FReadMutexName) != 0) failure = FReadMutexName + ": " + SystemMessage(errno);
    FReadFd = -1;
  }
  if (ReleaseLockFile(FWriteFd, FWriteMutexName) != 0 && failure.empty())
    failure = FWriteMutexName + ": " + SystemMessage(errno);
  FWriteFd = -1;
  if (!failure.empty()) throw ELockError("Releasing the write lock failed: " + failure);
}

void TGlobalMultiReadExclusiveWriteLock::CheckReleased() const {
  if (FWriteFd >= 0) throw ELockError("TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock");
  if (FReadFd >= 0) throw ELockError("TGlobalMultiReadExclusiveWriteLock.Destroy with open ReadLock");
}

}  // namespace vrk::runtime
