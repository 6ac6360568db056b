#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/large_blocks.h"

namespace vrk::runtime {

// An allocator whose memory reads as zero when it is handed out (large
// blocks mapped fresh, see AllocateZeroedBlock), and whose vectors leave an
// element they make without a value as that memory has it: a vector made
// with its size holds zeros that nobody wrote, and each core that fills a
// part first makes its pages. For element types whose zero bits are their
// value-initialised value (numbers, records of numbers). A vector of it must
// grow without a value only into capacity nothing was written to: make it
// with its size, or resize it with a value.
template <class T>
struct TZeroedAllocator {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  using value_type = T;
  TZeroedAllocator() = default;
  template <class U>
  TZeroedAllocator(const TZeroedAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = AllocateZeroedBlock(count * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) noexcept { FreeZeroedBlock(block, count * sizeof(T)); }
  template <class U>
  void construct(U* /*place*/) noexcept {}
  template <class U, class... TArgs>
  void construct(U* place, TArgs&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<TArgs>(args)...);
  }
  template <class U>
  bool operator==(const TZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using TZeroedVector = std::vector<T, TZeroedAllocator<T>>;

}  // namespace vrk::runtime
