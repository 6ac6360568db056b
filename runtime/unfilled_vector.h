#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace vrk::runtime {

// An allocator whose vectors grow without writing the new elements: for
// tables that a pass on all cores fills whole, so that each core touches the
// new pages it fills itself first instead of one thread zeroing all of them.
// Only plain values (trivially copyable and destructible, grown without a
// value to copy) are left unset; every other element is constructed as
// std::allocator would.
template <class T>
struct TUnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUnfilledAllocator<U>;
  };
  TUnfilledAllocator() = default;
  template <class U>
  TUnfilledAllocator(const TUnfilledAllocator<U>&) noexcept {}
  template <class U, class... TArgs>
  void construct(U* place, TArgs&&... args) {
    if constexpr (sizeof...(TArgs) == 0 && std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>)
      static_cast<void>(place);
    else
      ::new (static_cast<void*>(place)) U(std::forward<TArgs>(args)...);
  }
};

template <class T>
using TUnfilledVector = std::vector<T, TUnfilledAllocator<T>>;

}  // namespace vrk::runtime
