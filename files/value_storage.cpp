#include "files/value_storage.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <utility>

#include "runtime/large_blocks.h"

namespace vrk::files {

namespace {

constexpr std::size_t kHugePage = runtime::kHugePageBytes;
constexpr std::size_t kPoolLimit = std::size_t{1} << 30;

struct TPoolEntry {
  std::byte* Data = nullptr;
  std::size_t Reserved = 0;
  // In the pool at the last ReleaseUnusedValueStorage.
  bool Passed = false;
};

struct TPool {
  std::mutex Mutex;
  std::deque<TPoolEntry> Entries;  // oldest first
  std::size_t Total = 0;
};

std::atomic<TPool*> gPool{nullptr};

std::size_t RoundToHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// A pooled storage of "reserved" bytes, or nullptr. Sizes up to a quarter
// above the request are taken, so that similar blocks share storage without
// holding much more than they need.
std::byte* TakeFromPool(std::size_t reserved, std::size_t& taken) {
  TPool* pool = gPool.load();
  if (pool == nullptr) return nullptr;
  std::lock_guard lock(pool->Mutex);
  auto best = pool->Entries.end();
  for (auto it = pool->Entries.begin(); it != pool->Entries.end(); ++it)
    if (it->Reserved >= reserved && it->Reserved <= reserved + reserved / 4 &&
        (best == pool->Entries.end() || it->Reserved < best->Reserved))
      best = it;
  if (best == pool->Entries.end()) return nullptr;
  std::byte* data = best->Data;
  taken = best->Reserved;
  pool->Total -= taken;
  pool->Entries.erase(best);
  return data;
}

bool GiveToPool(std::byte* data, std::size_t reserved) {
  TPool* pool = gPool.load();
  if (pool == nullptr || reserved > kPoolLimit) return false;
  // The pages go back to the system now: pages marked to be taken back
  // only under memory pressure still count as the program's, for as long
  // as the storage lies in the pool. The storage keeps its huge-page
  // mapping, so its next user refaults it in a few faults of 2 MiB.
  ::madvise(data, reserved, MADV_DONTNEED);
  std::lock_guard lock(pool->Mutex);
  pool->Entries.push_back({data, reserved, false});
  pool->Total += reserved;
  while (pool->Total > kPoolLimit) {
    std::free(pool->Entries.front().Data);
    pool->Total -= pool->Entries.front().Reserved;
    pool->Entries.pop_front();
  }
  return true;
}

}  // namespace

TValueStorage::TValueStorage(std::int64_t bytes) {
  if (bytes <= 0) return;
  const auto size = static_cast<std::size_t>(bytes);
  if (size < kHugePage) {
    FData = static_cast<std::byte*>(std::malloc(size));
    if (FData == nullptr) throw std::bad_alloc();
    FReserved = size;
    return;
  }
  const std::size_t rounded = RoundToHugePages(size);
  std::size_t taken = 0;
  FData = TakeFromPool(rounded, taken);
  if (FData != nullptr) {
    FReserved = taken;
    return;
  }
  FData = static_cast<std::byte*>(runtime::AllocateLargeBlock(rounded));
  if (FData == nullptr) throw std::bad_alloc();
  FReserved = rounded;
}

TValueStorage::~TValueStorage() { Release(); }

TValueStorage::TValueStorage(TValueStorage&& other) noexcept
    : FData(std::exchange(other.FData, nullptr)), FReserved(std::exchange(other.FReserved, 0)) {}

TValueStorage& TValueStorage::operator=(TValueStorage&& other) noexcept {
  if (this != &other) {
    Release();
    FData = std::exchange(other.FData, nullptr);
    FReserved = std::exchange(other.FReserved, 0);
  }
  return *this;
}

void TValueStorage::Release() noexcept {
  if (FData == nullptr) return;
  bool pooled = false;
  if (FReserved >= kHugePage) {
    try {
      pooled = GiveToPool(FData, FReserved);
    } catch (...) {
      pooled = false;  // a failed lock or allocation of the list: just free
    }
  }
  if (!pooled) std::free(FData);
  FData = nullptr;
  FReserved = 0;
}

void StartValueStoragePool() {
  if (gPool.load() == nullptr) gPool.store(new TPool);
}

void EndValueStoragePool() {
  TPool* pool = gPool.exchange(nullptr);
  if (pool == nullptr) return;
  for (const TPoolEntry& entry : pool->Entries) std::free(entry.Data);
  delete pool;
}

std::size_t ReleaseUnusedValueStorage() {
  TPool* pool = gPool.load();
  if (pool == nullptr) return 0;
  std::size_t released = 0;
  std::lock_guard lock(pool->Mutex);
  for (auto it = pool->Entries.begin(); it != pool->Entries.end();) {
    if (it->Passed) {
      std::free(it->Data);
      released += it->Reserved;
      it = pool->Entries.erase(it);
    } else {
      it->Passed = true;
      ++it;
    }
  }
  pool->Total -= released;
  return released;
}

}  // namespace vrk::files
