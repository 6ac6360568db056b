#include "runtime/heap_reuse.h"

// Any C library header defines __GLIBC__ for the GNU C library.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vrk::runtime {

bool KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // The largest threshold the library accepts on 64-bit systems; arrays
  // above it are still mapped on their own and returned when freed.
  constexpr int kLargestHeapRequest = 32 * 1024 * 1024;
  constexpr int kFreeHeapKept = 512 * 1024 * 1024;
  // Two heaps for all threads instead of one for each thread that
  // allocates: what a worker frees stays usable by the others, instead of
  // lying free in a heap of its own while the others grow theirs. The
  // threads' caches of small blocks keep them from waiting on each other.
  constexpr int kHeaps = 2;
  const bool threshold = mallopt(M_MMAP_THRESHOLD, kLargestHeapRequest) == 1;
  const bool trim = mallopt(M_TRIM_THRESHOLD, kFreeHeapKept) == 1;
  const bool heaps = mallopt(M_ARENA_MAX, kHeaps) == 1;
  return threshold && trim && heaps;
#else
  return false;
#endif
}

}  // namespace vrk::runtime
