/*
 * Gets large blocks on huge-page boundaries, from the heap or by mapping, and splits the first
 * writing of such a block between tasks. The size passed in decides between heap and mapping, both
 * when a zeroed block is made and when it is freed. THugePageBlocks only computes item ranges; it
 * neither touches nor owns the memory.
 */
#include "runtime/large_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vrk::runtime {

void* AllocateLargeBlock(std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  if (bytes < kHugePageBytes) return std::malloc(bytes);
  // Rounding up below adds almost one huge page, which must not wrap around to a tiny size.
  if (bytes > std::numeric_limits<std::size_t>::max() - kHugePageBytes) return nullptr;
  // A 3 MB request becomes 4 MB: aligned_alloc wants a multiple of the alignment, and the advice
  // then covers whole pages.
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* memory = std::aligned_alloc(kHugePageBytes, rounded);
  if (memory != nullptr) ::madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}

namespace {

// The sanitizers see the blocks only when they come from the heap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMapZeroedBlocks = false;
#else
constexpr bool kMapZeroedBlocks = true;
#endif

bool MappedBlock(std::size_t bytes) { return kMapZeroedBlocks && bytes >= kHugePageBytes; }

std::size_t MappedBytes(std::size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }

}  // namespace

void* AllocateZeroedBlock(std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  if (!MappedBlock(bytes)) return std::calloc(bytes, 1);
  // Leaves room for two additions: rounding up to whole pages, and the extra page for alignment.
  if (bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePageBytes) return nullptr;
  const std::size_t size = MappedBytes(bytes);
  // Mapped one huge page larger, then trimmed to a start on a huge page.
  const std::size_t mapped = size + kHugePageBytes;
  void* start = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (first + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  // With 2 MB pages, a mapping that starts at 5 MB is cut to start at 6 MB; the 1 MB before it and
  // what lies past the block are unmapped, so FreeZeroedBlock can work out the whole extent from
  // `bytes`.
  if (aligned > first) ::munmap(start, aligned - first);
  const std::uintptr_t tail = aligned + size;
  if (first + mapped > tail) ::munmap(reinterpret_cast<void*>(tail), first + mapped - tail);
  void* block = reinterpret_cast<void*>(aligned);
  ::madvise(block, size, MADV_HUGEPAGE);
  return block;
}

THugePageBlocks::THugePageBlocks(const void* first, std::size_t itemBytes, std::size_t count, std::size_t minItems)
    : FFirst(reinterpret_cast<std::uintptr_t>(first)), FItemBytes(std::max<std::size_t>(itemBytes, 1)), FItems(count) {
  const std::size_t wanted = std::max<std::size_t>(minItems, 1);
  // The division tests whether the product would overflow; if so, a block is one page.
  const std::size_t pages = FItemBytes > std::numeric_limits<std::size_t>::max() / wanted
                                ? 1
                                : std::max<std::size_t>(1, (wanted * FItemBytes + kHugePageBytes - 1) / kHugePageBytes);
  FBlockBytes = pages * kHugePageBytes;
  // Block 1 begins after the run of pages the first item starts in; when
  // that run holds fewer items than a block takes, after the next one.
  FSecondBlock = FFirst / kHugePageBytes * kHugePageBytes + FBlockBytes;
  if ((FSecondBlock - FFirst + FItemBytes - 1) / FItemBytes < wanted) FSecondBlock += FBlockBytes;
  if (count == 0) return;
  const std::uintptr_t lastStart = FFirst + (count - 1) * FItemBytes;
  // Items of 1 MB from address 4 MB, five of them, minItems 1: block 1 begins at 6 MB and the last
  // item at 8 MB, so (8 - 6) / 2 + 2 = 3 blocks, beginning at items 0, 2 and 4.
  const std::size_t blocks = lastStart < FSecondBlock ? 1 : (lastStart - FSecondBlock) / FBlockBytes + 2;
  FCount = static_cast<int>(std::min<std::size_t>(blocks, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

std::size_t THugePageBlocks::Begin(int block) const {
  if (block <= 0) return 0;
  if (block >= FCount) return FItems;
  // The first item that starts on or after the block's first page.
  const std::uintptr_t boundary = FSecondBlock + static_cast<std::uintptr_t>(block - 1) * FBlockBytes;
  // Rounded up, so an item that straddles the boundary stays with the block before.
  return std::min((boundary - FFirst + FItemBytes - 1) / FItemBytes, FItems);
}

void FreeZeroedBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  bytes = std::max<std::size_t>(bytes, 1);
  if (!MappedBlock(bytes)) {
    std::free(block);
    return;
  }
  ::munmap(block, MappedBytes(bytes));
}

}  // namespace vrk::runtime
