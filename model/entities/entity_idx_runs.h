#pragma once
// Runs of entity indices: how the children of a collection are walked by
// index without an object per child. A run is either the indices Base ..
// Base + Count - 1 or, with a list, Base + List[0 .. Count - 1].

#include <cstdint>

namespace vrk::model {

struct TIdxRun {
  std::int32_t Base = 0;
  std::int32_t Count = 0;
  // Not owned; null for a contiguous run. Lives as long as the tree.
  const std::int32_t* List = nullptr;

  std::int32_t At(std::int32_t i) const { return List != nullptr ? Base + List[i] : Base + i; }
};

}  // namespace vrk::model
