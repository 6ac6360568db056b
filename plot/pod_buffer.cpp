#include "plot/pod_buffer.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace vrk::plot::detail {

namespace {

struct TCachedBlock {
  void* Block;
  std::size_t Capacity;
};

struct TBlockCache {
  std::mutex Mutex;
  std::vector<TCachedBlock> Blocks;  // oldest first
  std::size_t Bytes = 0;
  ~TBlockCache() {
    for (const TCachedBlock& b : Blocks) std::free(b.Block);
  }
};

TBlockCache& Cache() {
  static TBlockCache cache;
  return cache;
}

}  // namespace

void* AcquireCachedBlock(std::size_t bytes, std::size_t& capacity) {
  TBlockCache& cache = Cache();
  std::lock_guard lock(cache.Mutex);
  // The largest block up to four times the request: a growing batch then
  // skips several growth steps (and their copies) at a bounded overhead.
  auto best = cache.Blocks.end();
  for (auto it = cache.Blocks.begin(); it != cache.Blocks.end(); ++it)
    if (it->Capacity >= bytes && it->Capacity / 4 <= bytes &&
        (best == cache.Blocks.end() || it->Capacity > best->Capacity))
      best = it;
  if (best == cache.Blocks.end()) return nullptr;
  void* block = best->Block;
  capacity = best->Capacity;
  cache.Bytes -= capacity;
  cache.Blocks.erase(best);
  return block;
}

void ReleaseBlock(void* block, std::size_t capacity) {
  if (!block) return;
  if (capacity < kCachedBlockMinimum || capacity > kPodBlockCacheBytes) {
    std::free(block);
    return;
  }
  TBlockCache& cache = Cache();
  std::lock_guard lock(cache.Mutex);
  // The oldest blocks make room for the newest.
  while (cache.Bytes + capacity > kPodBlockCacheBytes && !cache.Blocks.empty()) {
    cache.Bytes -= cache.Blocks.front().Capacity;
    std::free(cache.Blocks.front().Block);
    cache.Blocks.erase(cache.Blocks.begin());
  }
  cache.Blocks.push_back({block, capacity});
  cache.Bytes += capacity;
}

void ClearBlockCache() {
  TBlockCache& cache = Cache();
  std::lock_guard lock(cache.Mutex);
  for (const TCachedBlock& b : cache.Blocks) std::free(b.Block);
  cache.Blocks.clear();
  cache.Bytes = 0;
}

}  // namespace vrk::plot::detail
