#pragma once
// TSimpleMultiReadExclusiveWriteLock: many readers or one writer inside the
// process, with writer preference.
//
// Entry is serialised by a re-entrant mutex (the gate). A reader passes the
// gate, counts itself in and leaves the gate; a writer takes the gate, keeps
// it, and waits (sleeping 10 ms at a time) until no reader is counted. A
// writer waiting for readers thus keeps new readers out. The writing thread
// may enter again (AcquireWrite or AcquireRead) since the gate is
// re-entrant; a thread that holds a read hold and asks for the write hold
// waits for itself forever, so it must release its read hold first.

#include <atomic>
#include <mutex>

namespace vrk::runtime {

class TSimpleMultiReadExclusiveWriteLock {
 public:
  TSimpleMultiReadExclusiveWriteLock() = default;
  TSimpleMultiReadExclusiveWriteLock(const TSimpleMultiReadExclusiveWriteLock&) = delete;
  TSimpleMultiReadExclusiveWriteLock& operator=(const TSimpleMultiReadExclusiveWriteLock&) = delete;
  // Never throws and never waits: a lock still read or written is reported
  // through ReportFault (crash_report.h). Destroying a lock in use is a
  // fault of the caller; CheckReleased is the explicit check for it.
  ~TSimpleMultiReadExclusiveWriteLock();

  void AcquireRead();
  void ReleaseRead();
  void AcquireWrite();
  void ReleaseWrite();
  // Returns false at once when another thread holds or waits for the write
  // hold; otherwise takes the write hold, waits for the readers to leave and
  // returns true.
  bool TryAcquireWrite();
  void Acquire() { AcquireWrite(); }
  void Release() { ReleaseWrite(); }

  // Raises ELockError (system_lock.h) "Cannot release lock while readers are
  // still active!" when readers are counted, or "Cannot release lock while
  // it is held for writing!" when a write hold is taken.
  void CheckReleased() const;

  int ActiveReaders() const { return FNrActiveReaders.load(); }
  // Whether a thread holds the write hold or waits in the gate for the
  // readers to leave; for diagnostics and for tests that order threads.
  bool WriterInGate() const { return FWriteDepth.load() > 0; }

 private:
  void WaitForReaders() const;

  std::atomic<int> FNrActiveReaders{0};
  std::atomic<int> FWriteDepth{0};
  std::recursive_mutex FWriteLock;
};

}  // namespace vrk::runtime
