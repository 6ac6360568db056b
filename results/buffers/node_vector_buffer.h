#pragma once
// TBufNodeVectorData: one vector per mesh node (displacements, velocities,
// accelerations) and the same vector interpolated to every stress point by
// the elements' shape functions; for an updated mesh also the deformed
// position of every stress point.
//
// Node vector of node n at entries 3n .. 3n + 2, stress-point vector of
// stress point s at 3s .. 3s + 2 (IDs one-based). The stress-point array is
// only as current as the last interpolation. Filling, conversion and
// clearing run in the thread that loads the step; the interpolations are
// parallel over elements, each task writing only its own elements' stress
// points.

#include <cstdint>
#include <vector>

#include "geometry/point.h"

namespace vrk::model {
class TSoilElemList;
}

namespace vrk::results {

class TBufNodeVectorData {
 public:
  // Sizes the node array to 3 x (nrNodes + 1) (kept when unchanged, new
  // entries 0); a negative or overflowing size raises runtime::EMathError.
  void PrepareNodeFilling(int nrNodes);
  // Zeroes the node array; the stress-point array is not touched.
  void ZeroValues();
  // IDs outside the arrays raise runtime::EIndexOutOfBounds.
  void SetVector(std::int32_t nodeID, double x, double y, double z);
  geometry::TVrkPointRec GetVector(std::int32_t nodeID) const;
  double GetX(std::int32_t nodeID) const { return GetVector(nodeID).X; }
  double GetY(std::int32_t nodeID) const { return GetVector(nodeID).Y; }
  double GetZ(std::int32_t nodeID) const { return GetVector(nodeID).Z; }
  geometry::TVrkPointRec GetStressPointVector(std::int32_t stressPointID) const;
  // Either array is not empty.
  bool Available() const { return !FNodeBuffer.empty() || !FStressPointBuffer.empty(); }

  // Stress-point vectors of every unfiltered element (inactive ones
  // included) from the node vectors; nothing for an empty list. An element
  // with more than 15 nodes or a node outside the node array raises
  // runtime::EIndexOutOfBounds.
  void InterpolateStressPoints(const model::TSoilElemList& soilElems);
  // Gives every stress point of the unfiltered elements the position that
  // the shape functions give from the nodes' updated coordinates.
  void InterpolateUpdatedCoord(const model::TSoilElemList& soilElems);

  // Nothing when "factor" is 1 within the default tolerance.
  void ConvertValues(double factor);
  void Clear();
  std::size_t MemoryBytes() const { return (FNodeBuffer.capacity() + FStressPointBuffer.capacity()) * sizeof(double); }
  // The node array (3 values per node, the first three of no node).
  const std::vector<double>& NodeBuffer() const { return FNodeBuffer; }

 private:
  std::vector<double> FNodeBuffer;
  std::vector<double> FStressPointBuffer;
};

}  // namespace vrk::results
