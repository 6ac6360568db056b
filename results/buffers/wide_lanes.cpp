/*
 * Combines a process-wide atomic choice with a processor test made once, on the first call; wide
 * lanes need both. Relaxed ordering is enough because the choice guards no other data.
 */
#include "results/buffers/wide_lanes.h"

#include <atomic>

namespace vrk::results {

namespace {

std::atomic<TLaneChoice> gLaneChoice{TLaneChoice::Processor};

}  // namespace

bool ProcessorHasWideLanes() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

bool WideLanesChosen() {
  return gLaneChoice.load(std::memory_order_relaxed) == TLaneChoice::Processor && ProcessorHasWideLanes();
}

TLaneChoice ChooseLanes(TLaneChoice choice) { return gLaneChoice.exchange(choice, std::memory_order_relaxed); }

}  // namespace vrk::results
