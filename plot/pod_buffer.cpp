#include "plot/pod_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vrk::plot::detail {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kReserveFactor = 4;

std::size_t RoundToPages(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

struct TBlockCache {
  std::mutex Mutex;
  std::vector<TLargeBlock> Blocks;  // oldest first
  std::size_t UsedBytes = 0;
  ~TBlockCache() {
    for (const TLargeBlock& b : Blocks) munmap(b.Data, b.Reserved);
  }
};

TBlockCache& Cache() {
  static TBlockCache cache;
  return cache;
}

// The cached block that best serves "bytes", among those with room for it:
// the one with the fewest written pages that still covers "bytes" (warm
// pages need no fault, and few are left idle), else the one with the most
// written pages.
bool TakeCached(std::size_t bytes, TLargeBlock& taken) {
  TBlockCache& cache = Cache();
  std::lock_guard lock(cache.Mutex);
  auto best = cache.Blocks.end();
  const auto better = [bytes](const TLargeBlock& a, const TLargeBlock& b) {
    const bool aCovers = a.Used >= bytes, bCovers = b.Used >= bytes;
    if (aCovers != bCovers) return aCovers;
    return aCovers ? a.Used < b.Used : a.Used > b.Used;
  };
  for (auto it = cache.Blocks.begin(); it != cache.Blocks.end(); ++it)
    if (it->Reserved >= bytes && (best == cache.Blocks.end() || better(*it, *best))) best = it;
  if (best == cache.Blocks.end()) return false;
  taken = *best;
  cache.UsedBytes -= best->Used;
  cache.Blocks.erase(best);
  return true;
}

}  // namespace

TLargeBlock GrowLargeBlock(TLargeBlock block, std::size_t keep, std::size_t bytes) {
  TLargeBlock grown;
  if (TakeCached(bytes, grown)) {
    if (block.Data) {
      std::memcpy(grown.Data, block.Data, keep);
      ReleaseLargeBlock(block);
    }
    return grown;
  }
  const std::size_t reserve = RoundToPages(kReserveFactor * bytes);
  // Unwritten pages of a private anonymous mapping cost no memory.
  void* data = block.Data
                   ? mremap(block.Data, block.Reserved, reserve, MREMAP_MAYMOVE)
                   : mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (data == MAP_FAILED) throw std::bad_alloc();
  return {data, reserve, block.Data ? block.Used : 0};
}

void ReleaseLargeBlock(TLargeBlock block) {
  if (!block.Data) return;
  if (block.Used > kPodBlockCacheBytes) {
    munmap(block.Data, block.Reserved);
    return;
  }
  TBlockCache& cache = Cache();
  std::vector<TLargeBlock> evicted;
  {
    std::lock_guard lock(cache.Mutex);
    // The oldest blocks make room for the newest.
    while (cache.UsedBytes + block.Used > kPodBlockCacheBytes && !cache.Blocks.empty()) {
      cache.UsedBytes -= cache.Blocks.front().Used;
      evicted.push_back(cache.Blocks.front());
      cache.Blocks.erase(cache.Blocks.begin());
    }
    cache.Blocks.push_back(block);
    cache.UsedBytes += block.Used;
  }
  for (const TLargeBlock& b : evicted) munmap(b.Data, b.Reserved);
}

void ClearBlockCache() {
  TBlockCache& cache = Cache();
  std::lock_guard lock(cache.Mutex);
  for (const TLargeBlock& b : cache.Blocks) munmap(b.Data, b.Reserved);
  cache.Blocks.clear();
  cache.UsedBytes = 0;
}

}  // namespace vrk::plot::detail
