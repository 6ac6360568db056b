#pragma once
// TStablePool<T>: objects made in place, in blocks of growing size, that
// keep their addresses until the pool is cleared or destroyed. A collection
// of many small plot records costs a few allocations this way instead of
// one per record, and freeing it walks a few blocks.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vrk::plot {

template <class T>
class TStablePool {
 public:
  TStablePool() = default;
  TStablePool(const TStablePool&) = delete;
  TStablePool& operator=(const TStablePool&) = delete;
  ~TStablePool() { Clear(); }

  // A new object built from "args"; it stays where it is until Clear.
  template <class... TArgs>
  T& Emplace(TArgs&&... args) {
    if (FBlocks.empty() || FUsedInLast == FBlocks.back().Size) AddBlock();
    TBlock& block = FBlocks.back();
    T* item = ::new (static_cast<void*>(block.Items + FUsedInLast)) T(std::forward<TArgs>(args)...);
    ++FUsedInLast;
    return *item;
  }

  // Destroys every object, the newest first, and frees the blocks.
  void Clear() {
    std::allocator<T> allocator;
    for (std::size_t b = FBlocks.size(); b-- > 0;) {
      TBlock& block = FBlocks[b];
      const std::size_t used = b + 1 == FBlocks.size() ? FUsedInLast : block.Size;
      for (std::size_t i = used; i-- > 0;) block.Items[i].~T();
      allocator.deallocate(block.Items, block.Size);
    }
    FBlocks.clear();
    FUsedInLast = 0;
  }

 private:
  static constexpr std::size_t kFirstBlock = 64;
  static constexpr std::size_t kLargestBlock = 4096;

  struct TBlock {
    T* Items;
    std::size_t Size;
  };

  void AddBlock() {
    const std::size_t size = FBlocks.empty() ? kFirstBlock : std::min(2 * FBlocks.back().Size, kLargestBlock);
    FBlocks.reserve(FBlocks.size() + 1);
    FBlocks.push_back({std::allocator<T>().allocate(size), size});
    FUsedInLast = 0;
  }

  std::vector<TBlock> FBlocks;
  std::size_t FUsedInLast = 0;
};

}  // namespace vrk::plot
