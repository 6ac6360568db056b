/*
 * Keeps extreme values per node in one flat array, kSlots doubles to a node, and assigns contour
 * types to their extreme groups. PrepareNodeFilling fixes the size that Set and Get check against,
 * so it has to come before Set. The array itself is made by the first Set; until then Get answers
 * 0 for nodes in range without any memory being taken.
 */
#include "results/buffers/extreme_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/errors.h"

namespace vrk::results {

// Types that are not a minimum or maximum listed here give cegNone.
TContourExtremeGroup ContourTypeToExtremeGroup(model::TContourType contourType) {
  using namespace model;
  switch (contourType) {
    case ctUxMin:
    case ctUyMin:
    case ctUzMin:
    case ctUxMax:
    case ctUyMax:
    case ctUzMax:
    case ctUtotMax:
    case ctUtotMin: return cegTotalDisplacement;
    case ctVxMin:
    case ctVyMin:
    case ctVzMin:
    case ctVxMax:
    case ctVyMax:
    case ctVzMax:
    case ctVtotMax:
    case ctVtotMin: return cegTotalVelocity;
    case ctAxMin:
    case ctAyMin:
    case ctAzMin:
    case ctAxMax:
    case ctAyMax:
    case ctAzMax:
    case ctAtotMax:
    case ctAtotMin: return cegTotalAcceleration;
    case ctPUxMin:
    case ctPUyMin:
    case ctPUzMin:
    case ctPUxMax:
    case ctPUyMax:
    case ctPUzMax:
    case ctPUtotMax:
    case ctPUtotMin: return cegPhaseDisplacement;
    case ctPVxMin:
    case ctPVyMin:
    case ctPVzMin:
    case ctPVxMax:
    case ctPVyMax:
    case ctPVzMax:
    case ctPVtotMax:
    case ctPVtotMin: return cegPhaseVelocity;
    case ctPAxMin:
    case ctPAyMin:
    case ctPAzMin:
    case ctPAxMax:
    case ctPAyMax:
    case ctPAzMax:
    case ctPAtotMax:
    case ctPAtotMin: return cegPhaseAcceleration;
    default: return cegNone;
  }
}

void TBufExtremeData::PrepareNodeFilling(int nrNodes) {
  // One node more than nrNodes, so IDs 0 to nrNodes fit. The product is formed in long long so
  // that it can't wrap before the limit is checked.
  const long long size = (static_cast<long long>(nrNodes) + 1) * kSlots;
  if (nrNodes < 0 || size > 0x7fffffffLL)
    throw runtime::EMathError("extreme-value buffer of " + std::to_string(nrNodes) + " nodes overflows");
  FSize = static_cast<std::size_t>(size);
  // An array already in use is resized and keeps its leading values; new entries are 0. An empty
  // one stays empty.
  if (!FNodeBuffer.empty() && FNodeBuffer.size() != FSize) FNodeBuffer.resize(FSize, 0.0);
}

void TBufExtremeData::Set(std::int32_t nodeID, int slot, double value) {
  const long long at = static_cast<long long>(nodeID) * kSlots + slot;
  if (nodeID < 0 || static_cast<std::size_t>(at) >= FSize)
    throw runtime::EIndexOutOfBounds("extreme value of node " + std::to_string(nodeID) + " out of range");
  if (FNodeBuffer.empty()) FNodeBuffer.assign(FSize, 0.0);
  FNodeBuffer[static_cast<std::size_t>(at)] = value;
}

// A bad slot throws, but a node out of range gives NaN. kTotalMinimumSlot reads as 0 whatever the
// array holds.
double TBufExtremeData::Get(std::int32_t nodeID, std::int8_t slot) const {
  if (slot < kTotalMinimumSlot || slot >= kSlots)
    throw runtime::EIndexOutOfBounds("extreme slot " + std::to_string(slot) + " out of range");
  const long long last = static_cast<long long>(nodeID) * kSlots + (kSlots - 1);
  if (nodeID < 0 || static_cast<std::size_t>(last) >= FSize) return std::numeric_limits<double>::quiet_NaN();
  if (slot == kTotalMinimumSlot || FNodeBuffer.empty()) return 0.0;
  return FNodeBuffer[static_cast<std::size_t>(nodeID) * kSlots + static_cast<std::size_t>(slot)];
}

void TBufExtremeData::ZeroValues() { std::fill(FNodeBuffer.begin(), FNodeBuffer.end(), 0.0); }

void TBufExtremeData::ConvertValues(double factor) {
  // The tolerance works out at 1e-12 for every factor, so only a factor that is practically 1
  // skips the pass.
  if (std::fabs(factor - 1.0) <= std::max(1e-12 * std::min(std::fabs(factor), 1.0), 1e-12)) return;
  for (double& v : FNodeBuffer) v *= factor;
}

}  // namespace vrk::results
