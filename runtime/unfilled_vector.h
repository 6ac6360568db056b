#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vrk::runtime {

// An allocator whose vectors grow without writing the new elements: for
// tables that a pass on all cores fills whole, so that each core touches the
// new pages it fills itself first instead of one thread zeroing all of them.
// Only for element types whose default construction leaves them unset.
template <class T>
struct TUnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUnfilledAllocator<U>;
  };
  TUnfilledAllocator() = default;
  template <class U>
  TUnfilledAllocator(const TUnfilledAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... TArgs>
  void construct(U* place, TArgs&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<TArgs>(args)...);
  }
};

template <class T>
using TUnfilledVector = std::vector<T, TUnfilledAllocator<T>>;

}  // namespace vrk::runtime
