#pragma once
// TGlobalMultiReadExclusiveWriteLock: many readers or one writer across the
// processes of one user on this machine, so that no process reads a block
// file while another writes it.
//
// The lock is made of two lock files in the per-user lock folder
// (LockFolder()): "<name>_write", the gate, and "<name>_read", the room.
// A reader passes the gate (an exclusive flock on the gate file taken
// without waiting), takes a shared flock on the room file and leaves the
// gate again. A writer takes the gate and then the room, both exclusively.
// So readers share the room, a writer has it alone, and a writer waiting for
// readers to leave keeps the gate closed to new readers. flock holds are
// released by the kernel when their process ends, so a process that dies
// never leaves the lock taken.
//
// A lock file lives only while it is held: the last holder to let go (the
// one that can still lock it exclusively) removes it, and a taker that
// finds, after locking, that the file it opened is no longer the one of
// that name opens the new one at once. A process that dies leaves its
// files behind; the next holder of the name removes them.
//
// Nothing here waits on a lock: every take is tried as the lock's
// TLockRetryPolicy says, and failure is a false result.
//
// One object belongs to one thread at a time and holds at most one hold
// (one read hold or one write hold); each reader uses its own object.

#include <chrono>
#include <functional>
#include <string>

#include "runtime/errors.h"

namespace vrk::runtime {

// Misuse of a lock: releasing or destroying one that is in use.
class ELockError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// The per-user folder of the lock files: "$XDG_RUNTIME_DIR/gorvan-locks"
// when XDG_RUNTIME_DIR names an existing absolute folder, else
// "$XDG_CACHE_HOME/gorvan-locks" (XDG_CACHE_HOME defaulting to
// "$HOME/.cache"). Created with mode 0700 when missing. Raises ELockError
// when the folder cannot be made or is not a folder of the current user
// (for example a symbolic link planted by someone else).
std::string LockFolder();

// How a lock file is tried: NumberOfTries + 1 attempts, each failed attempt
// (the last one included) followed by a wait of SleepTimeBeforeNewTry. Sleep
// spends a wait; empty means std::this_thread::sleep_for. Tests put a
// recorder there, so that they check the waits without spending them.
struct TLockRetryPolicy {
  int NumberOfTries = 0;
  std::chrono::milliseconds SleepTimeBeforeNewTry{0};
  std::function<void(std::chrono::milliseconds)> Sleep;
};

class TGlobalMultiReadExclusiveWriteLock {
 public:
  // Stores the name and the retry settings; takes nothing. "mutexName" may
  // be any text (a path, for example); characters other than letters,
  // digits, ".", "-" and "_" become "_" in the lock file names, and a long
  // name is shortened with a hash of the whole name.
  // Negative tries or waits count as zero.
  TGlobalMultiReadExclusiveWriteLock(std::string mutexName, TLockRetryPolicy retryPolicy);
  // The same with a policy of "numberOfTries" and "sleepTimeBeforeNewTry" ms.
  TGlobalMultiReadExclusiveWriteLock(std::string mutexName, int numberOfTries, int sleepTimeBeforeNewTry);
  TGlobalMultiReadExclusiveWriteLock(const TGlobalMultiReadExclusiveWriteLock&) = delete;
  TGlobalMultiReadExclusiveWriteLock& operator=(const TGlobalMultiReadExclusiveWriteLock&) = delete;
  // Never throws. A hold still taken is reported through ReportFault
  // (crash_report.h) and released, so the files are never left locked.
  ~TGlobalMultiReadExclusiveWriteLock();

  // Takes a read hold; false when a writer holds or is taking the lock after
  // all tries, or when a read or write hold is already held by this object.
  bool AcquireRead();
  // Takes the write hold; false when another holder (reader or writer) is in
  // after all tries of the gate and of the room, or when this object already
  // holds the lock.
  bool AcquireWrite();
  // Gives up the read hold; does nothing when none is held.
  void ReleaseRead();
  // Gives up the write hold: releases the gate and the room, both in every
  // case, then raises ELockError naming the file when releasing failed.
  void ReleaseWrite();

  // Raises ELockError "TGlobalMultiReadExclusiveWriteLock.Destroy with open
  // WriteLock" (or "... open ReadLock") when a hold is still taken; the
  // explicit check callers run before destroying the object.
  void CheckReleased() const;

  const std::string& MutexName() const { return FMutexName; }
  bool HoldsRead() const { return FReadFd >= 0 && FWriteFd < 0; }
  bool HoldsWrite() const { return FWriteFd >= 0; }
  // The lock files, for diagnostics and for other programs that take the
  // same lock with flock(1): a shared flock on the room file is a read hold
  // (such a program must check, after locking, that the file still exists,
  // as the holders here do).
  std::string WriteLockFilePath() const;
  std::string ReadLockFilePath() const;

 private:
  // Opens the lock file "path" and takes a flock on it ("exclusive" or
  // shared) without waiting, with the retries; -1 when all attempts fail.
  int TakeLockFile(const std::string& path, bool exclusive) const;

  std::string FMutexName;
  std::string FWriteMutexName;
  std::string FReadMutexName;
  TLockRetryPolicy FRetryPolicy;
  int FWriteFd = -1;
  int FReadFd = -1;
};

}  // namespace vrk::runtime
