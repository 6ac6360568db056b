#pragma once
// The walks of the 3D step loader over the soil elements' stress points,
// block by block on all cores. A reader checks every stress point before it
// stores anything; a walk in order stops at the first point that fails, and
// so does this one: each block stops at its first failure, and the failure
// of the first block that has one is the walk's. The reader reports it on
// the calling thread, as a walk in order would have.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/mesh/soil_element.h"
#include "results/buffers/buffer_tasks.h"
#include "runtime/claimed_block_loop.h"

namespace vrk::results::loader3d {

// Elements a block of a walk takes.
inline constexpr int kWalkElementBlock = 4096;

// Where a walk stopped, and why; "StressPointID" is the ID that failed a
// capacity check.
struct TStressPointStop {
  enum class Reason : std::uint8_t { rsNone, rsMissingPoint, rsWrongSize, rsOutOfCapacity };
  int Element = 0;
  int Point = 0;
  Reason Why = Reason::rsNone;
  std::int64_t StressPointID = 0;
};

// Calls visit(e) for the element positions [0, count), block by block on
// all cores; visit answers a stop (Why not rsNone) to end its block there.
// Answers the stop met first in list order. visit must write only what
// belongs to its element.
template <class Visit>
TStressPointStop WalkSoilStressPoints(int count, const Visit& visit) {
  const int blocks = (std::max(count, 0) + kWalkElementBlock - 1) / kWalkElementBlock;
  std::vector<TStressPointStop> stops(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Stress points of a step", blocks, [&](int b) {
    for (int e = b * kWalkElementBlock; e < std::min(count, (b + 1) * kWalkElementBlock); ++e) {
      const TStressPointStop stop = visit(e);
      if (stop.Why == TStressPointStop::Reason::rsNone) continue;
      stops[static_cast<std::size_t>(b)] = stop;
      return;
    }
  });
  for (const TStressPointStop& stop : stops)
    if (stop.Why != TStressPointStop::Reason::rsNone) return stop;
  return {};
}

// The same walk for a visit that reads the values it checks or stores
// piece by piece: each task keeps a TScratch of its own, prepare(scratch,
// first, end) runs before the elements [first, end) of a block are
// visited, then visit(scratch, e) for each of them.
template <class TScratch, class Prepare, class Visit>
TStressPointStop WalkSoilStressPointPieces(int count, const Prepare& prepare, const Visit& visit) {
  const int blocks = (std::max(count, 0) + kWalkElementBlock - 1) / kWalkElementBlock;
  std::vector<TStressPointStop> stops(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlockTasks("Stress points of a step", blocks, [&](const auto& next) {
    TScratch scratch;
    for (int b = next(); b >= 0; b = next()) {
      const int first = b * kWalkElementBlock;
      const int end = std::min(count, first + kWalkElementBlock);
      prepare(scratch, first, end);
      for (int e = first; e < end; ++e) {
        const TStressPointStop stop = visit(scratch, e);
        if (stop.Why == TStressPointStop::Reason::rsNone) continue;
        stops[static_cast<std::size_t>(b)] = stop;
        break;
      }
    }
  });
  for (const TStressPointStop& stop : stops)
    if (stop.Why != TStressPointStop::Reason::rsNone) return stop;
  return {};
}

// Calls apply(item) for every item, in ranges on all cores; apply must
// write only what belongs to its item.
template <class Items, class Apply>
void ForEachInBlocks(const Items& items, const Apply& apply) {
  buffer_detail::ForClaimedRanges("Stress point values", static_cast<int>(items.size()), [&](int first, int last) {
    for (int i = first; i <= last; ++i) apply(items[static_cast<std::size_t>(i)]);
  });
}

// Reports the element's stress point that the model lacks as the block's
// invalid stress point (a capacity of 0 fails every ID).
template <class Block>
void ReportMissingStressPoint(const Block& block, const model::TSoilElem& element, int point) {
  block.CheckStressPointID(
      static_cast<std::int64_t>(element.GlobalID().AsZeroBasedIndex()) * element.NrStressPoints() + point + 1, 0);
}

}  // namespace vrk::results::loader3d
