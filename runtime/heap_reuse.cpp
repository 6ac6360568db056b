#include "runtime/heap_reuse.h"

// Any C library header defines __GLIBC__ for the GNU C library.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <mutex>

namespace vrk::runtime {

namespace {

// The largest threshold the library accepts on 64-bit systems; arrays
// above it are still mapped on their own and returned when freed.
constexpr int kLargestHeapRequest = 32 * 1024 * 1024;

std::atomic<bool> gKeepsFreedMemory{false};
std::mutex gScopeLock;
int gScopeDepth = 0;

}  // namespace

bool KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  constexpr int kFreeHeapKept = 512 * 1024 * 1024;
  // One heap for all threads instead of one for each thread that
  // allocates: what a worker frees stays usable by the others, instead of
  // lying free in a heap of its own while the others grow theirs. With a
  // second heap, which of the two a worker drew its arrays from depended
  // on timing, and the memory one kept free the other could not use (a
  // small project's peak changed by 20 MB from run to run). The threads'
  // caches of small blocks keep them from waiting on each other.
  constexpr int kHeaps = 1;
  const bool threshold = mallopt(M_MMAP_THRESHOLD, kLargestHeapRequest) == 1;
  const bool trim = mallopt(M_TRIM_THRESHOLD, kFreeHeapKept) == 1;
  const bool heaps = mallopt(M_ARENA_MAX, kHeaps) == 1;
  const bool kept = threshold && trim && heaps;
  gKeepsFreedMemory = kept;
  return kept;
#else
  return false;
#endif
}

TReturnLargeArraysScope::TReturnLargeArraysScope(std::size_t fromBytes) {
#if defined(__GLIBC__)
  if (!gKeepsFreedMemory) return;
  const std::lock_guard<std::mutex> lock(gScopeLock);
  if (gScopeDepth++ == 0) mallopt(M_MMAP_THRESHOLD, static_cast<int>(fromBytes));
  FActive = true;
#else
  (void)fromBytes;
#endif
}

TReturnLargeArraysScope::~TReturnLargeArraysScope() {
#if defined(__GLIBC__)
  if (!FActive) return;
  const std::lock_guard<std::mutex> lock(gScopeLock);
  if (--gScopeDepth != 0) return;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapRequest);
  // What the work freed in the heaps (the driver's many smaller blocks)
  // goes back as well.
  malloc_trim(0);
#endif
}

}  // namespace vrk::runtime
