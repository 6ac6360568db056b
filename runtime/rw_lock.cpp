#include "runtime/rw_lock.h"

#include <chrono>
#include <string>
#include <thread>

#include "runtime/crash_report.h"
#include "runtime/system_lock.h"

namespace vrk::runtime {

TSimpleMultiReadExclusiveWriteLock::~TSimpleMultiReadExclusiveWriteLock() {
  const int readers = FNrActiveReaders.load();
  if (readers > 0)
    ReportFault("Cannot release lock while readers are still active! (" + std::to_string(readers) + " readers)");
  else if (FWriteDepth.load() > 0)
    ReportFault("Cannot release lock while it is held for writing!");
}

void TSimpleMultiReadExclusiveWriteLock::WaitForReaders() const {
  while (FNrActiveReaders.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TSimpleMultiReadExclusiveWriteLock::AcquireRead() {
  std::lock_guard<std::recursive_mutex> gate(FWriteLock);
  FNrActiveReaders.fetch_add(1);
}

void TSimpleMultiReadExclusiveWriteLock::ReleaseRead() { FNrActiveReaders.fetch_sub(1); }

void TSimpleMultiReadExclusiveWriteLock::AcquireWrite() {
  FWriteLock.lock();
  FWriteDepth.fetch_add(1);
  WaitForReaders();
}

bool TSimpleMultiReadExclusiveWriteLock::TryAcquireWrite() {
  if (!FWriteLock.try_lock()) return false;
  FWriteDepth.fetch_add(1);
  WaitForReaders();
  return true;
}

void TSimpleMultiReadExclusiveWriteLock::ReleaseWrite() {
  FWriteDepth.fetch_sub(1);
  FWriteLock.unlock();
}

void TSimpleMultiReadExclusiveWriteLock::CheckReleased() const {
  if (FNrActiveReaders.load() > 0) throw ELockError("Cannot release lock while readers are still active!");
  if (FWriteDepth.load() > 0) throw ELockError("Cannot release lock while it is held for writing!");
}

}  // namespace vrk::runtime
