#include "files/value_storage.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <utility>

namespace vrk::files {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPoolLimit = std::size_t{1} << 30;

struct TPool {
  std::mutex mutex;
  std::deque<std::pair<std::byte*, std::size_t>> entries;  // oldest first
  std::size_t total = 0;
};

std::atomic<TPool*> gPool{nullptr};

std::size_t RoundToHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// A pooled storage of "reserved" bytes, or nullptr. Sizes up to a quarter
// above the request are taken, so that similar blocks share storage without
// holding much more than they need.
std::byte* TakeFromPool(std::size_t reserved, std::size_t& taken) {
  TPool* pool = gPool.load();
  if (pool == nullptr) return nullptr;
  std::lock_guard lock(pool->mutex);
  auto best = pool->entries.end();
  for (auto it = pool->entries.begin(); it != pool->entries.end(); ++it)
    if (it->second >= reserved && it->second <= reserved + reserved / 4 &&
        (best == pool->entries.end() || it->second < best->second))
      best = it;
  if (best == pool->entries.end()) return nullptr;
  std::byte* data = best->first;
  taken = best->second;
  pool->total -= taken;
  pool->entries.erase(best);
  return data;
}

bool GiveToPool(std::byte* data, std::size_t reserved) {
  TPool* pool = gPool.load();
  if (pool == nullptr || reserved > kPoolLimit) return false;
  ::madvise(data, reserved, MADV_FREE);
  std::lock_guard lock(pool->mutex);
  pool->entries.emplace_back(data, reserved);
  pool->total += reserved;
  while (pool->total > kPoolLimit) {
    std::free(pool->entries.front().first);
    pool->total -= pool->entries.front().second;
    pool->entries.pop_front();
  }
  return true;
}

}  // namespace

TValueStorage::TValueStorage(std::int64_t bytes) {
  if (bytes <= 0) return;
  const auto size = static_cast<std::size_t>(bytes);
  if (size < kHugePage) {
    data_ = static_cast<std::byte*>(std::malloc(size));
    if (data_ == nullptr) throw std::bad_alloc();
    reserved_ = size;
    return;
  }
  const std::size_t rounded = RoundToHugePages(size);
  std::size_t taken = 0;
  data_ = TakeFromPool(rounded, taken);
  if (data_ != nullptr) {
    reserved_ = taken;
    return;
  }
  data_ = static_cast<std::byte*>(std::aligned_alloc(kHugePage, rounded));
  if (data_ == nullptr) throw std::bad_alloc();
  ::madvise(data_, rounded, MADV_HUGEPAGE);
  reserved_ = rounded;
}

TValueStorage::~TValueStorage() { Release(); }

TValueStorage::TValueStorage(TValueStorage&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), reserved_(std::exchange(other.reserved_, 0)) {}

TValueStorage& TValueStorage::operator=(TValueStorage&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    reserved_ = std::exchange(other.reserved_, 0);
  }
  return *this;
}

void TValueStorage::Release() noexcept {
  if (data_ == nullptr) return;
  bool pooled = false;
  if (reserved_ >= kHugePage) {
    try {
      pooled = GiveToPool(data_, reserved_);
    } catch (...) {
      pooled = false;  // a failed lock or allocation of the list: just free
    }
  }
  if (!pooled) std::free(data_);
  data_ = nullptr;
  reserved_ = 0;
}

void StartValueStoragePool() {
  if (gPool.load() == nullptr) gPool.store(new TPool);
}

void EndValueStoragePool() {
  TPool* pool = gPool.exchange(nullptr);
  if (pool == nullptr) return;
  for (auto& entry : pool->entries) std::free(entry.first);
  delete pool;
}

}  // namespace vrk::files
