#pragma once
// TBufNodeVectorData: one vector per mesh node (displacements, velocities,
// accelerations) and the same vector interpolated to every stress point by
// the elements' shape functions; for an updated mesh also the deformed
// position of every stress point.
//
// Node vector of node n at entries 3n .. 3n + 2 (IDs one-based). The
// stress-point vectors are not stored: the interpolation checks the elements
// and remembers which it covered, and a query computes the vector of its
// stress point with the same terms in the same order, so it has the bits an
// array filled by the interpolation would hold. They stay as current as the
// last interpolation: should the node values change afterwards (filling,
// zeroing, conversion), the buffer first keeps a copy of the values they
// were interpolated from, and a conversion scales them as it would have
// scaled the array. Stress points of elements the interpolation left out
// give the zero vector. The element list passed to InterpolateStressPoints
// must stay alive and unchanged while stress-point vectors are read.
//
// Filling, conversion and clearing run in the thread that loads the step;
// the interpolations are parallel over elements; reading is lock-free from
// any thread once the buffer is interpolated.

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "results/buffers/noted_node_rows.h"

namespace vrk::model {
class TSoilElem;
class TSoilElemList;
class TVrkShapeFunctions;
}  // namespace vrk::model

namespace vrk::results {

class TBufNodeVectorData {
 public:
  // Sizes the node array to 3 x (nrNodes + 1) (kept when unchanged, new
  // entries 0); a negative or overflowing size raises runtime::EMathError.
  // An empty buffer whose memory ClearKeepingStorage kept at this size takes
  // that memory back and zeroes it on all cores.
  void PrepareNodeFilling(int nrNodes);
  // Zeroes the node array; the stress-point vectors are not touched.
  void ZeroValues();
  // IDs outside the arrays raise runtime::EIndexOutOfBounds.
  void SetVector(std::int32_t nodeID, double x, double y, double z);
  geometry::TVrkPointRec GetVector(std::int32_t nodeID) const;
  // The node array for a reader that writes many nodes' values in place
  // (3 values per node ID, as SetVector stores them); the stress-point
  // vectors go on coming from the values before, as after SetVector.
  std::span<double> NodeValuesToWrite() {
    KeepInterpolationSource();
    return FNodeBuffer;
  }
  double GetX(std::int32_t nodeID) const { return GetVector(nodeID).X; }
  double GetY(std::int32_t nodeID) const { return GetVector(nodeID).Y; }
  double GetZ(std::int32_t nodeID) const { return GetVector(nodeID).Z; }
  // The interpolated vector of a stress point; an ID beyond the stress
  // points of the last interpolation (or before any) raises
  // runtime::EIndexOutOfBounds. ID 0 belongs to no stress point: zero.
  geometry::TVrkPointRec GetStressPointVector(std::int32_t stressPointID) const;
  // Node values or interpolated stress points are there.
  bool Available() const { return !FNodeBuffer.empty() || FStressPointCount > 0; }

  // Stress-point vectors of every unfiltered element (inactive ones
  // included) from the node vectors; nothing for an empty list. An element
  // with more than 15 nodes, a node outside the node array or a stress point
  // ID beyond the stress points per element times the element count raises
  // runtime::EIndexOutOfBounds.
  //
  // "pointsByPlace": the stress points per element when every position of
  // the list holds an element with that many points, each in its place
  // (point k of position e has ID e x pointsByPlace + k + 1), as the data
  // model's stress-point table tells; 0 when that is not known. With it,
  // and the node-ID rows and filter flags the list keeps for the mesh, the
  // checks read those arrays instead of every element, node and point.
  //
  // "noteRows": emptied, and where the checks visit every element (without
  // the list's kept rows) given the node IDs they read and the rest of what
  // the smoothing table reads of the elements, for the next pass over the
  // same list (see TNotedNodeRows).
  void InterpolateStressPoints(const model::TSoilElemList& soilElems, int pointsByPlace = 0,
                               TNotedNodeRows* noteRows = nullptr);
  // As InterpolateStressPoints(soilElems), with what the interpolation of
  // "checked" over the same list found: a buffer prepared to the same node
  // count meets the same checks. For a call right after that interpolation,
  // with no change to the list or its elements' filters in between; a buffer
  // of another node count, or one "checked" did not interpolate over this
  // list, is checked itself.
  void InterpolateStressPointsAs(const TBufNodeVectorData& checked, const model::TSoilElemList& soilElems);
  // Gives every stress point of the unfiltered elements the position that
  // the shape functions give from the nodes' updated coordinates.
  void InterpolateUpdatedCoord(const model::TSoilElemList& soilElems);

  // Nothing when "factor" is 1 within the default tolerance.
  void ConvertValues(double factor);
  void Clear();
  // As Clear for every reader (no values, no stress points, not available),
  // but the node array's memory stays for the next PrepareNodeFilling of the
  // same size, so that a step of the same mesh neither frees nor faults in
  // its pages again. Memory kept so and not taken back by the time of the
  // next clear is freed then; Clear and a preparation of another size free
  // it at once.
  void ClearKeepingStorage();
  // Frees the memory ClearKeepingStorage kept; the values are not touched.
  void FreeKeptStorage() { FKeptStorage = decltype(FKeptStorage)(); }
  std::size_t MemoryBytes() const {
    return (FNodeBuffer.capacity() + FKeptStorage.capacity() + FInterpolationSource.capacity() +
            FStressPointFactors.capacity()) *
               sizeof(double) +
           FInterpolated.capacity() + FStressPointOwners.capacity() * sizeof(std::int32_t);
  }
  // The node array (3 values per node, the first three of no node).
  const std::vector<double>& NodeBuffer() const { return FNodeBuffer; }

 private:
  // The vector of stress point k of "element" from the node array "nodes".
  static geometry::TVrkPointRec InterpolateAt(const std::vector<double>& nodes, const model::TSoilElem& element,
                                              const model::TVrkShapeFunctions& shapeFunctions, int k);
  // Called before the node array changes: the stress-point vectors go on
  // coming from the values of the last interpolation.
  void KeepInterpolationSource();
  void ForgetInterpolation();
  // The checks of InterpolateStressPoints from the list's kept arrays;
  // false (nothing set) where those do not answer them.
  bool CheckStressPointsByPlace(const model::TSoilElemList& soilElems, int pointsByPlace);

  std::vector<double> FNodeBuffer;
  // The memory of a node array kept by ClearKeepingStorage; its values are
  // never read.
  std::vector<double> FKeptStorage;
  // What the last interpolation covered: its element list, the stress points
  // per element, their count (per element times elements), and per element
  // position 1 when the element was interpolated.
  const model::TSoilElemList* FInterpolatedElements = nullptr;
  const model::TVrkShapeFunctions* FShapeFunctions = nullptr;
  int FStressPointsPerElement = 0;
  int FStressPointCount = 0;
  std::vector<std::uint8_t> FInterpolated;
  // Stress point ID s is the k-th (from 0) of the element at position p when
  // s = p x (stress points per element) + k + 1, as the loaders number them.
  // Only when the last interpolation met other IDs: per ID, p x 12 + k (an
  // element has at most 12 stress points), or -1 for an ID of no
  // interpolated element.
  std::vector<std::int32_t> FStressPointOwners;
  // The node values of the last interpolation when the node array has
  // changed since; empty while the node array still holds them.
  std::vector<double> FInterpolationSource;
  // The conversion factors applied since the last interpolation, in order.
  std::vector<double> FStressPointFactors;
};

}  // namespace vrk::results
