#pragma once
// TNotedNodeRows: the node IDs of every position of an element list as one
// pass over the elements read them, handed to the next pass over the same
// list so that it does not follow each element's node pointers again (the
// interpolation of a step notes them, the smoothing table of the step takes
// them over).
//
// The rows are those TSoilElemList::KeepNodeIDs takes: Width entries per
// position, -1 for no node and for the whole row of an empty position; per
// block of kBlock positions, the smallest (not below 0) and the largest
// node ID of its rows (INT32_MAX and -1 for a block without one). They hold
// only as long as no element of the list is given other nodes and no node
// another ID: the store hands them from its interpolation to the
// extrapolation that follows it and forgets them then.

#include <cstdint>
#include <vector>

#include "results/buffers/buffer_tasks.h"

namespace vrk::model {
class TSoilElemList;
}  // namespace vrk::model

namespace vrk::results {

struct TNotedNodeRows {
  static constexpr int kBlock = 256;
  // Lies in huge pages from 2 MB on, as the smoothing table's own rows.
  using TRows = std::vector<std::int32_t, buffer_detail::TMeshTableAllocator<std::int32_t>>;

  // The list, its count and TSoilElem::NodeChangeCount when noted; null
  // when nothing is noted.
  const model::TSoilElemList* List = nullptr;
  int Count = 0;
  std::uint64_t NodeChanges = 0;
  int Width = 0;
  TRows Rows;
  std::vector<std::int32_t> BlockMin, BlockMax;

  bool Noted() const { return List != nullptr; }
  void Clear() { *this = TNotedNodeRows(); }
  std::size_t MemoryBytes() const {
    return Rows.capacity() * sizeof(std::int32_t) + (BlockMin.capacity() + BlockMax.capacity()) * sizeof(std::int32_t);
  }
};

}  // namespace vrk::results
