#include "runtime/large_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vrk::runtime {

void* AllocateLargeBlock(std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  if (bytes < kHugePageBytes) return std::malloc(bytes);
  if (bytes > std::numeric_limits<std::size_t>::max() - kHugePageBytes) return nullptr;
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* memory = std::aligned_alloc(kHugePageBytes, rounded);
  if (memory != nullptr) ::madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}

}  // namespace vrk::runtime
