#pragma once
// TNotedNodeRows: what one pass over the elements of a list read of them,
// their node IDs first, handed to the next pass over the same list so that
// it does not visit each element and follow its node pointers again (the
// interpolation of a step notes them, the smoothing table of the step takes
// them over).
//
// The rows are those TSoilElemList::KeepNodeIDs takes: Width entries per
// position, -1 for no node and for the whole row of an empty position; per
// block of kBlock positions, the smallest (not below 0) and the largest
// node ID of its rows (INT32_MAX and -1 for a block without one). They hold
// only as long as no element of the list is given other nodes, another
// cluster, Det, ID or activity, and no node another ID (a changed filter
// flag is told by its count): the store hands them from its interpolation
// to the extrapolation that follows it and forgets them then.

#include <cstdint>
#include <memory>
#include <vector>

#include "results/buffers/buffer_tasks.h"

namespace vrk::model {
class TCluster;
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
  // What the smoothing table reads of each position besides, as the pass
  // read it when the elements' filter flags had changed FilterChanges times
  // (TSoilElem::FilterChangeCount): the cluster, Det, one-based global ID,
  // whether it is not filtered out and whether it is active (null, 0, 0, 0,
  // false for an empty position).
  template <class T>
  using TColumn = std::vector<T, buffer_detail::TMeshTableAllocator<T>>;
  std::uint64_t FilterChanges = 0;
  TColumn<model::TCluster*> Clusters;
  TColumn<double> Dets;
  TColumn<std::int32_t> GlobalIDs;
  TColumn<std::uint8_t> Unfiltered;
  // Clusters.size() entries.
  std::unique_ptr<bool[]> Active;

  bool Noted() const { return List != nullptr; }
  void Clear() { *this = TNotedNodeRows(); }
  std::size_t MemoryBytes() const {
    return (Rows.capacity() + BlockMin.capacity() + BlockMax.capacity() + GlobalIDs.capacity()) * sizeof(std::int32_t) +
           Clusters.capacity() * sizeof(model::TCluster*) + Dets.capacity() * sizeof(double) + Unfiltered.capacity() +
           (Active != nullptr ? Clusters.size() * sizeof(bool) : 0);
  }
};

}  // namespace vrk::results
