#pragma once
// ExecuteClaimedBlocks: a parallel loop over numbered blocks of work whose
// tasks claim the blocks one at a time from a shared counter, instead of
// each taking a fixed share as ExecuteThreadedLoop does. Waking a sleeping
// worker can take a millisecond on a busy machine; with fixed shares a late
// worker holds up the whole loop with its share, with claimed blocks it
// just takes fewer. The calling thread takes blocks too.
//
// body(block) is called once for every block in [0, blocks), on any thread
// and in any order; it must write only what belongs to its block. A single
// block runs in the calling thread without the pool. An exception of the
// body reaches the caller as for ExecuteThreaded.
//
// ExecuteClaimedBlockTasks is the same loop for work that keeps state of
// its own per task (scratch lists, a set-up drawing context): taskBody
// (next) runs once per task and calls next () for its blocks until next
// answers -1.
//
// While a TInlineClaimedBlocks lives, the loops its thread starts run all
// their blocks on that thread, in order, as one task: for the bodies of an
// outer loop that keeps every core busy by itself, whose inner loops would
// only add tasks, hand-overs and waits.

#include <algorithm>
#include <atomic>
#include <string_view>

#include "runtime/processor_info.h"
#include "runtime/task_controller.h"

namespace vrk::runtime {

class TInlineClaimedBlocks {
 public:
  TInlineClaimedBlocks() { ++Depth(); }
  ~TInlineClaimedBlocks() { --Depth(); }
  TInlineClaimedBlocks(const TInlineClaimedBlocks&) = delete;
  TInlineClaimedBlocks& operator=(const TInlineClaimedBlocks&) = delete;

  // Whether one lives on the calling thread.
  static bool Active() { return Depth() > 0; }

 private:
  static int& Depth() {
    thread_local int depth = 0;
    return depth;
  }
};

template <class TTaskBody>
void ExecuteClaimedBlockTasks(std::string_view name, int blocks, const TTaskBody& taskBody) {
  if (blocks <= 0) return;
  std::atomic<int> claimed{0};
  auto next = [&claimed, blocks] {
    const int block = claimed.fetch_add(1, std::memory_order_relaxed);
    return block < blocks ? block : -1;
  };
  if (blocks == 1 || TInlineClaimedBlocks::Active()) {
    taskBody(next);
    return;
  }
  // One job per core (all on this thread in single-thread mode), each
  // until the blocks are gone.
  const int jobs = std::min(blocks, std::max(1, LogicalProcessorCount()));
  TVrkTaskController::ExecutePooledJobs(name, jobs, [&](int) { taskBody(next); });
}

template <class TBody>
void ExecuteClaimedBlocks(std::string_view name, int blocks, const TBody& body) {
  ExecuteClaimedBlockTasks(name, blocks, [&body](const auto& next) {
    for (int block = next(); block >= 0; block = next()) body(block);
  });
}

}  // namespace vrk::runtime
