#include "runtime/rw_lock.h"

#include <chrono>
#include <string>
#include <thread>

#include "runtime/crash_report.h"
#include "runtime/system_lock.h"

namespace vrk::runtime {

TSimpleMultiReadExclusiveWriteLock::~TSimpleMultiReadExclusiveWriteLock() {
  const int readers = nrActiveReaders_.load();
  if (readers > 0)
    ReportFault("Cannot release lock while readers are still active! (" + std::to_string(readers) + " readers)");
  else if (writeDepth_.load() > 0)
    ReportFault("Cannot release lock while it is held for writing!");
}

void TSimpleMultiReadExclusiveWriteLock::WaitForReaders() const {
  while (nrActiveReaders_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TSimpleMultiReadExclusiveWriteLock::AcquireRead() {
  std::lock_guard<std::recursive_mutex> gate(writeLock_);
  nrActiveReaders_.fetch_add(1);
}

void TSimpleMultiReadExclusiveWriteLock::ReleaseRead() { nrActiveReaders_.fetch_sub(1); }

void TSimpleMultiReadExclusiveWriteLock::AcquireWrite() {
  writeLock_.lock();
  writeDepth_.fetch_add(1);
  WaitForReaders();
}

bool TSimpleMultiReadExclusiveWriteLock::TryAcquireWrite() {
  if (!writeLock_.try_lock()) return false;
  writeDepth_.fetch_add(1);
  WaitForReaders();
  return true;
}

void TSimpleMultiReadExclusiveWriteLock::ReleaseWrite() {
  writeDepth_.fetch_sub(1);
  writeLock_.unlock();
}

void TSimpleMultiReadExclusiveWriteLock::CheckReleased() const {
  if (nrActiveReaders_.load() > 0) throw ELockError("Cannot release lock while readers are still active!");
  if (writeDepth_.load() > 0) throw ELockError("Cannot release lock while it is held for writing!");
}

}  // namespace vrk::runtime
