#pragma once
// The extremes of a walk over result values, with the ids of the points
// and elements where they lie: the running search, its join over blocks
// walked on all cores, and a memo for node quantities read at element
// nodes. Used by the step's range queries and by stand-ins of them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "runtime/claimed_block_loop.h"

namespace vrk::results {

struct TStepRange {
  // False when none of the given points has a value.
  bool Found = false;
  double Min = 0;
  double Max = 0;
  // Node ID or stress-point ID at the extremes.
  std::uint64_t MinPointId = 0;
  std::uint64_t MaxPointId = 0;
  // One-based element id at the extremes; 0 for the node query.
  std::uint64_t MinElementId = 0;
  std::uint64_t MaxElementId = 0;
};

// The running extremes: only a strictly smaller or larger value replaces
// one, so the first of equal values keeps it.
class TRangeSearch {
 public:
  void Take(double value, std::uint64_t point, std::uint64_t element) {
    if (!std::isfinite(value)) return;
    if (!FRange.Found) {
      FRange = {true, value, value, point, point, element, element};
      return;
    }
    if (value < FRange.Min) {
      FRange.Min = value;
      FRange.MinPointId = point;
      FRange.MinElementId = element;
    }
    if (value > FRange.Max) {
      FRange.Max = value;
      FRange.MaxPointId = point;
      FRange.MaxElementId = element;
    }
  }
  // The extremes of a later part of the walk: as if its values came now.
  void Join(const TStepRange& later) {
    if (!later.Found) return;
    if (!FRange.Found) {
      FRange = later;
      return;
    }
    if (later.Min < FRange.Min) {
      FRange.Min = later.Min;
      FRange.MinPointId = later.MinPointId;
      FRange.MinElementId = later.MinElementId;
    }
    if (later.Max > FRange.Max) {
      FRange.Max = later.Max;
      FRange.MaxPointId = later.MaxPointId;
      FRange.MaxElementId = later.MaxElementId;
    }
  }
  const TStepRange& Range() const { return FRange; }

 private:
  TStepRange FRange;
};

// The range over "count" items walked in blocks of "blockSize" on all cores:
// take(search, i) puts item i into a block's search, and the blocks'
// extremes are joined in item order, so ties go where one walk puts them.
template <class TTake>
TStepRange BlockwiseRange(int blockSize, std::string_view name, std::size_t count, const TTake& take) {
  const auto block = static_cast<std::size_t>(blockSize);
  const int blocks = static_cast<int>((count + block - 1) / block);
  std::vector<TStepRange> found(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks(name, blocks, [&](int b) {
    TRangeSearch search;
    const std::size_t first = static_cast<std::size_t>(b) * block;
    const std::size_t last = std::min(count, first + block);
    for (std::size_t i = first; i < last; ++i) take(search, i);
    found[static_cast<std::size_t>(b)] = search.Range();
  });
  TRangeSearch joined;
  for (const TStepRange& range : found) joined.Join(range);
  return joined.Range();
}

// The values of a node quantity read within one block of elements: one
// value per node, whichever element asks, so a node met again in the block
// is not asked again. Direct-mapped by node ID; a node pushed out is simply
// asked again.
class TNodeValueMemo {
 public:
  TNodeValueMemo() { FIDs.fill(std::numeric_limits<std::int64_t>::min()); }
  template <class TRead>
  double Value(std::int32_t nodeID, const TRead& read) {
    const std::size_t slot = static_cast<std::uint32_t>(nodeID) & (kSlots - 1);
    if (FIDs[slot] != nodeID) {
      FValues[slot] = read();
      FIDs[slot] = nodeID;
    }
    return FValues[slot];
  }

 private:
  static constexpr std::size_t kSlots = 4096;
  std::array<std::int64_t, kSlots> FIDs;
  std::array<double, kSlots> FValues;
};

}  // namespace vrk::results
