#pragma once
// TBufExtremeData: per node, the extreme values of one group (total or phase
// displacement, velocity or acceleration): minimum and maximum of each
// component and the maximum of the total, seven numbers per node.
//
// The array takes memory only when the first value is set: most steps
// bring no extreme values, and until then every prepared entry reads 0.
//
// Filled, converted and cleared in the thread that loads the step; read
// without a lock from any thread afterwards.

#include <cstdint>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"

namespace vrk::results {

enum TContourExtremeGroup : std::uint8_t {
  cegNone = 0,
  cegTotalDisplacement = 1,
  cegTotalVelocity = 2,
  cegTotalAcceleration = 3,
  cegPhaseDisplacement = 4,
  cegPhaseVelocity = 5,
  cegPhaseAcceleration = 6,
};

// The group whose buffer holds a min/max contour type; cegNone for others.
TContourExtremeGroup ContourTypeToExtremeGroup(model::TContourType contourType);

class TBufExtremeData {
 public:
  // Slots of a node: minimum X, Y, Z, maximum X, Y, Z, maximum of the total.
  static constexpr int kSlots = 7;
  // The slot that asks for the minimum of a total, which is always 0.
  static constexpr int kTotalMinimumSlot = -1;

  // Sizes the array to 7 x (nrNodes + 1) entries (kept when unchanged; new
  // entries 0). A negative or overflowing size raises runtime::EMathError.
  // Memory is taken at the first Set.
  void PrepareNodeFilling(int nrNodes);
  // A node outside the array raises runtime::EIndexOutOfBounds.
  void SetMinX(std::int32_t nodeID, double value) { Set(nodeID, 0, value); }
  void SetMinY(std::int32_t nodeID, double value) { Set(nodeID, 1, value); }
  void SetMinZ(std::int32_t nodeID, double value) { Set(nodeID, 2, value); }
  void SetMaxX(std::int32_t nodeID, double value) { Set(nodeID, 3, value); }
  void SetMaxY(std::int32_t nodeID, double value) { Set(nodeID, 4, value); }
  void SetMaxZ(std::int32_t nodeID, double value) { Set(nodeID, 5, value); }
  void SetMaxTot(std::int32_t nodeID, double value) { Set(nodeID, 6, value); }
  // NaN for a node beyond the array (or an empty buffer); 0 for slot -1;
  // otherwise the slot's entry. A slot outside -1 .. 6 raises
  // runtime::EIndexOutOfBounds.
  double Get(std::int32_t nodeID, std::int8_t slot) const;
  geometry::TVrkPointRec GetMin(std::int32_t nodeID) const { return {Get(nodeID, 0), Get(nodeID, 1), Get(nodeID, 2)}; }
  geometry::TVrkPointRec GetMax(std::int32_t nodeID) const { return {Get(nodeID, 3), Get(nodeID, 4), Get(nodeID, 5)}; }
  void ZeroValues();
  // Nothing when "factor" is 1 within the default tolerance.
  void ConvertValues(double factor);
  void Clear() {
    FNodeBuffer = decltype(FNodeBuffer)();
    FSize = 0;
  }
  bool Available() const { return FSize != 0; }
  // Number of node IDs the array has room for (ID 0 included).
  std::size_t NodeCapacity() const { return FSize / kSlots; }
  std::size_t MemoryBytes() const { return FNodeBuffer.capacity() * sizeof(double); }

 private:
  void Set(std::int32_t nodeID, int slot, double value);
  // The prepared number of entries; FNodeBuffer has as many once a value is
  // set, none before.
  std::size_t FSize = 0;
  std::vector<double> FNodeBuffer;
};

}  // namespace vrk::results
