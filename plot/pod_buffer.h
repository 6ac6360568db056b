#pragma once
// A growable array of trivially copyable values for the large plot arrays.
//
// Growing keeps the contents and leaves the new elements uninitialised (the
// owner tracks which ones are meaningful), so no page is touched before it
// is written. Arrays of a megabyte and more live in mappings of their own
// that reserve four times the room asked for: they grow within the
// reservation, or are moved by the kernel without copying. Released
// mappings are kept in a process-wide cache (at most kPodBlockCacheBytes of
// written pages) for the next batch: a rebuilt layer refills the pages its
// predecessor wrote instead of faulting in fresh ones, which costs more
// than writing the data itself.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace vrk::plot {

inline constexpr std::size_t kPodBlockCacheBytes = std::size_t(256) << 20;

namespace detail {
inline constexpr std::size_t kLargeBlockMinimum = std::size_t(1) << 20;

// A large block: a mapping of "Reserved" bytes of which the first "Used"
// have been written at some time.
struct TLargeBlock {
  void* Data = nullptr;
  std::size_t Reserved = 0;
  std::size_t Used = 0;
};
// A block with room for "bytes", from the cache when one fits, keeping the
// first "keep" bytes of "block" (which it replaces; may be empty).
TLargeBlock GrowLargeBlock(TLargeBlock block, std::size_t keep, std::size_t bytes);
// Hands a block to the cache (or unmaps it).
void ReleaseLargeBlock(TLargeBlock block);
// Unmaps every cached block (tests and shutdown).
void ClearBlockCache();
}  // namespace detail

template <class T>
class TPodBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  TPodBuffer() = default;
  ~TPodBuffer() {
    if (FLarge.Data)
      detail::ReleaseLargeBlock(FLarge);
    else
      std::free(FSmall);
  }
  TPodBuffer(const TPodBuffer&) = delete;
  TPodBuffer& operator=(const TPodBuffer&) = delete;

  void Resize(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (FLarge.Data) {
      if (bytes > FLarge.Reserved) FLarge = detail::GrowLargeBlock(FLarge, FSize * sizeof(T), bytes);
      if (bytes > FLarge.Used) FLarge.Used = bytes;
      FData = static_cast<T*>(FLarge.Data);
    } else if (bytes >= detail::kLargeBlockMinimum) {
      FLarge = detail::GrowLargeBlock({}, 0, bytes);
      if (FSmall) std::memcpy(FLarge.Data, FSmall, FSize * sizeof(T));
      std::free(FSmall);
      FSmall = nullptr;
      if (bytes > FLarge.Used) FLarge.Used = bytes;
      FData = static_cast<T*>(FLarge.Data);
    } else if (bytes > FSmallBytes) {
      void* grown = std::realloc(FSmall, bytes);
      if (!grown) throw std::bad_alloc();
      FSmall = grown;
      FSmallBytes = bytes;
      FData = static_cast<T*>(FSmall);
    }
    FSize = count;
  }

  std::size_t size() const { return FSize; }
  T* data() { return FData; }
  const T* data() const { return FData; }
  T& operator[](std::size_t index) { return FData[index]; }
  const T& operator[](std::size_t index) const { return FData[index]; }

 private:
  T* FData = nullptr;
  std::size_t FSize = 0;
  void* FSmall = nullptr;
  std::size_t FSmallBytes = 0;
  detail::TLargeBlock FLarge;
};

}  // namespace vrk::plot
