#pragma once
// The share of the buffers' parallel loops, and the allocator of the arrays
// they fill.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "runtime/claimed_block_loop.h"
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

}  // namespace vrk::results::buffer_detail
