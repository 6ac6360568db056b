#include "runtime/critical_section.h"

namespace vrk::runtime {

void TCriticalSection::lock() {
  if (FOwner.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++FDepth;
    return;
  }
  // A few quick tries, then give the processor away a few times (the holder
  // may be waiting for it on a busy machine), then sleep.
  for (int attempt = 0; attempt < 64; ++attempt) {
    if (FMutex.try_lock()) return TakeOwnership();
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (FMutex.try_lock()) return TakeOwnership();
    std::this_thread::yield();
  }
  FMutex.lock();
  TakeOwnership();
}

bool TCriticalSection::try_lock() {
  if (FOwner.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++FDepth;
    return true;
  }
  if (!FMutex.try_lock()) return false;
  TakeOwnership();
  return true;
}

void TCriticalSection::unlock() {
  if (--FDepth > 0) return;
  FOwner.store(std::thread::id(), std::memory_order_relaxed);
  FMutex.unlock();
}

void TCriticalSection::TakeOwnership() {
  FOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  FDepth = 1;
}

}  // namespace vrk::runtime
