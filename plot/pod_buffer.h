#pragma once
// A growable array of trivially copyable values for the large plot arrays.
//
// Growing keeps the contents and leaves the new elements uninitialised (the
// owner tracks which ones are meaningful), so no page is touched before it
// is written. Blocks of a megabyte and more are recycled through a
// process-wide cache: a rebuilt layer refills the memory its predecessor
// left instead of faulting in fresh pages, which costs more than writing
// the data itself. The cache keeps at most kPodBlockCacheBytes.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace vrk::plot {

inline constexpr std::size_t kPodBlockCacheBytes = std::size_t(256) << 20;

namespace detail {
// A malloc'ed block of "bytes" to four times that from the cache (its
// capacity in "capacity"), or null when none fits.
void* AcquireCachedBlock(std::size_t bytes, std::size_t& capacity);
// Hands a malloc'ed block to the cache, or frees it.
void ReleaseBlock(void* block, std::size_t capacity);
// Frees every cached block (tests and shutdown).
void ClearBlockCache();
inline constexpr std::size_t kCachedBlockMinimum = std::size_t(1) << 20;
}  // namespace detail

template <class T>
class TPodBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  TPodBuffer() = default;
  ~TPodBuffer() { detail::ReleaseBlock(FData, FCapacityBytes); }
  TPodBuffer(const TPodBuffer&) = delete;
  TPodBuffer& operator=(const TPodBuffer&) = delete;

  void Resize(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes > FCapacityBytes) Grow(bytes);
    FSize = count;
  }

  std::size_t size() const { return FSize; }
  T* data() { return FData; }
  const T* data() const { return FData; }
  T& operator[](std::size_t index) { return FData[index]; }
  const T& operator[](std::size_t index) const { return FData[index]; }

 private:
  void Grow(std::size_t bytes) {
    std::size_t capacity = 0;
    void* block = bytes >= detail::kCachedBlockMinimum ? detail::AcquireCachedBlock(bytes, capacity) : nullptr;
    if (!block) {
      block = std::malloc(bytes);
      if (!block) throw std::bad_alloc();
      capacity = bytes;
    }
    if (FData) std::memcpy(block, FData, FSize * sizeof(T));
    detail::ReleaseBlock(FData, FCapacityBytes);
    FData = static_cast<T*>(block);
    FCapacityBytes = capacity;
  }

  T* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacityBytes = 0;
};

}  // namespace vrk::plot
