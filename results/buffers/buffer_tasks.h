#pragma once
// The share of the buffers' parallel loops, and the allocator of the arrays
// they fill.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "runtime/claimed_block_loop.h"
#include "runtime/large_blocks.h"
#include "runtime/processor_info.h"
#include "runtime/unfilled_vector.h"

namespace vrk::results::buffer_detail {

// The smallest number of items a task of a buffer loop takes. Tests raise it
// to run a loop as one task and compare the bits with the parallel run.
inline int& MinItemsPerTask() {
  static int value = 1024;
  return value;
}

// Whether a smoothing after a Build of the information works out the
// smoothed values only as they are asked for (TStressPointBuffer). Tests
// turn it off to compare with smoothing every node at once.
inline bool& SmoothOnRequest() {
  static bool value = true;
  return value;
}

// Runs body(first, last) over the items [0, count) in ranges that the tasks
// claim one at a time, about eight per task and none smaller than
// MinItemsPerTask (one range, on the calling thread, when that covers
// them all). On a shared machine a task that waits for its core then takes
// fewer ranges instead of holding up the loop with a fixed share. The body
// must write only what belongs to its range.
template <class F>
void ForClaimedRanges(std::string_view name, int count, const F& body) {
  if (count <= 0) return;
  const std::int64_t tasks = std::max(1, runtime::LogicalProcessorCount());
  const std::int64_t size = std::max<std::int64_t>({1, MinItemsPerTask(), count / (8 * tasks)});
  const auto blocks = static_cast<int>((count + size - 1) / size);
  runtime::ExecuteClaimedBlocks(name, blocks, [&](int block) {
    const std::int64_t first = block * size;
    body(static_cast<int>(first), static_cast<int>(std::min<std::int64_t>(count, first + size) - 1));
  });
}

// The vectors of the buffers that a parallel pass writes entry by entry
// right after they grow leave their plain values unset.
template <class T>
using TUnsetValueAllocator = runtime::TUnfilledAllocator<T>;

// The same for the tables made once for a mesh, when its first stresses
// are shown: an array from 2 MB on lies in huge pages where the system
// grants them (see runtime::AllocateLargeBlock), so that the pass that
// fills it takes a page fault per 2 MB instead of one per 4 KB, which in a
// fresh array cost more than the pass itself. (Arrays made and freed again
// and again are better served by the heap's reuse of what was freed.)
template <class T>
struct TMeshTableAllocator : runtime::TUnfilledAllocator<T> {
  template <class U>
  struct rebind {
    using other = TMeshTableAllocator<U>;
  };
  TMeshTableAllocator() = default;
  template <class U>
  TMeshTableAllocator(const TMeshTableAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < runtime::kHugePageBytes) return std::allocator<T>::allocate(count);
    void* block = runtime::AllocateLargeBlock(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) noexcept {
    if (count * sizeof(T) < runtime::kHugePageBytes)
      std::allocator<T>::deallocate(block, count);
    else
      std::free(block);
  }
  template <class U>
  bool operator==(const TMeshTableAllocator<U>&) const noexcept {
    return true;
  }
};

// Widens the node range [lowest, highest] that several ranges of a claimed
// loop share to take in [low, high]; a block without nodes (high < 0)
// leaves it as it is.
inline void MergeNodeRange(std::int32_t& lowest, std::int32_t& highest, std::int32_t low, std::int32_t high) {
  if (high < 0) return;
  std::atomic_ref<std::int32_t> shared(lowest);
  std::int32_t seen = shared.load(std::memory_order_relaxed);
  while (low < seen && !shared.compare_exchange_weak(seen, low, std::memory_order_relaxed)) {
  }
  std::atomic_ref<std::int32_t> sharedHigh(highest);
  seen = sharedHigh.load(std::memory_order_relaxed);
  while (high > seen && !sharedHigh.compare_exchange_weak(seen, high, std::memory_order_relaxed)) {
  }
}

}  // namespace vrk::results::buffer_detail
