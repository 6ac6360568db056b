/*
 * Build goes over the elements in blocks on several threads and writes one number for each: the
 * list position of its first stress point, or a marker that makes the lookups give null or ask the
 * element. The same pass tests whether the points lie in plain element order and in the reserved
 * block. The threads share just two flags, which start optimistic and can only be lowered, so the
 * order of the blocks does not matter. Fits compares what Build stored at its start, and Clear
 * resets it so that no list matches.
 */
#include "model/mesh/soil_stress_point_table.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "runtime/claimed_block_loop.h"

namespace vrk::model {

namespace {

// Elements a block of the build takes.
constexpr int kTableBlock = 8192;

}  // namespace

void TSoilStressPointTable::Build(const TSoilElemList& elements, const TStressPointList& points) {
  FElements = &elements;
  FPoints = &points;
  FElementCount = elements.Count();
  FPointCount = points.Count();
  FItems = points.Positions();
  FFirst.resize(static_cast<std::size_t>(FElementCount));
  // Whether every element's points lie in their places, found on the way:
  // the points per element are those of the first element.
  const TSoilElem* firstElement = FElementCount > 0 ? elements.Items(0) : nullptr;
  const int perElement = firstElement != nullptr ? firstElement->NrStressPoints() : 0;
  std::atomic<bool> byPlace{perElement > 0 && static_cast<std::int64_t>(FElementCount) * perElement <= FPointCount};
  std::atomic<bool> statesByPlace{true};
  // Rounds up: 20000 elements give 28191 / 8192 = 3 blocks, the last one partly filled.
  const int blocks = (FElementCount + kTableBlock - 1) / kTableBlock;
  runtime::ExecuteClaimedBlocks("Stress point table", blocks, [&](int b) {
    bool blockByPlace = byPlace.load(std::memory_order_relaxed);
    bool blockStates = true;
    for (int e = b * kTableBlock; e < std::min(FElementCount, (b + 1) * kTableBlock); ++e) {
      const TSoilElem* element = elements.Items(e);
      std::int64_t& first = FFirst[static_cast<std::size_t>(e)];
      if (element == nullptr || element->StressPointList() == nullptr) {
        // Far enough below zero that adding k neither overflows nor reaches 0, so the range check
        // in Point gives null.
        first = kNone;
      } else if (element->StressPointList() != &points ||
                 element->GlobalID().AsOneBasedIndex() == std::numeric_limits<std::int32_t>::min()) {
        first = kAskElement;
      } else {
        // Zero-based index 2 with 4 stress points gives 8: positions 8 to 11.
        first = static_cast<std::int64_t>(element->GlobalID().AsZeroBasedIndex()) * element->NrStressPoints();
      }
      if (!blockByPlace) continue;
      const std::int64_t place = static_cast<std::int64_t>(e) * perElement;
      // An empty position fails the first comparison, since its marker is negative, so a null
      // element is not read here.
      blockByPlace = first == place && element->NrStressPoints() == perElement;
      for (int k = 0; k < perElement && blockByPlace; ++k) {
        blockByPlace = FItems[static_cast<std::size_t>(place + k)] != nullptr;
        blockStates = blockStates && points.InReservedPlace(static_cast<std::size_t>(place + k));
      }
    }
    if (!blockByPlace) byPlace.store(false, std::memory_order_relaxed);
    if (!blockStates) statesByPlace.store(false, std::memory_order_relaxed);
  });
  FByPlace = byPlace.load() ? perElement : 0;
  FStatesByPlace = FByPlace > 0 && statesByPlace.load();
}

void TSoilStressPointTable::Clear() {
  FElements = nullptr;
  FPoints = nullptr;
  FElementCount = -1;
  FPointCount = -1;
  FItems = {};
  std::vector<std::int64_t>().swap(FFirst);
  FByPlace = 0;
  FStatesByPlace = false;
}

}  // namespace vrk::model
