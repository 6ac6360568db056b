/*
 * Overwrites the displacements of non-corner nodes with weighted sums of the corner values, using
 * one weight table per element kind. Execute picks the table and Interpolate applies it to the
 * elements that have a displaced node among those tested. It needs the final corner vectors: a
 * Normalize afterwards would stretch an interpolated vector of length 0.5 back to 1.
 */
#include "model/structures/connectivity_smoother.h"

#include <array>
#include <span>
#include <string>

#include "model/mesh/soil_element.h"
#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

// The weights of the corners for one node that is not a corner.
struct TCornerWeights {
  // Node is the local index in the element; Weight belongs to local nodes 0 to 3 and sums to 1 in
  // each row. Triangles leave the fourth at 0.
  int Node;
  std::array<double, 4> Weight;
};

constexpr TCornerWeights kTriangle6[] = {{3, {0.5, 0.5, 0, 0}}, {4, {0, 0.5, 0.5, 0}}, {5, {0.5, 0, 0.5, 0}}};

constexpr TCornerWeights kTriangle15[] = {
    {3, {0.5, 0.5, 0, 0}},    {4, {0, 0.5, 0.5, 0}},      {5, {0.5, 0, 0.5, 0}},      {6, {0.75, 0.25, 0, 0}},
    {7, {0.25, 0.75, 0, 0}},  {8, {0, 0.75, 0.25, 0}},    {9, {0, 0.25, 0.75, 0}},    {10, {0.25, 0, 0.75, 0}},
    {11, {0.75, 0, 0.25, 0}}, {12, {0.5, 0.25, 0.25, 0}}, {13, {0.25, 0.5, 0.25, 0}}, {14, {0.25, 0.25, 0.5, 0}}};

constexpr TCornerWeights kTetra10[] = {{4, {0.5, 0.5, 0, 0}}, {5, {0, 0.5, 0.5, 0}}, {6, {0.5, 0, 0.5, 0}},
                                       {7, {0.5, 0, 0, 0.5}}, {8, {0, 0.5, 0, 0.5}}, {9, {0, 0, 0.5, 0.5}}};

const TNode* ElementNode(const TSoilElem& elem, int index) {
  const auto& nodes = elem.Nodes();
  if (index >= static_cast<int>(nodes.size()))
    throw runtime::EIndexOutOfBounds("Soil element " + std::to_string(elem.GlobalID().AsOneBasedIndex()) + " has " +
                                     std::to_string(nodes.size()) + " nodes; node " + std::to_string(index) +
                                     " was asked for");
  return nodes[static_cast<std::size_t>(index)];
}

// "testedNodes" are the nodes whose displacement marks an element as moved.
void Interpolate(TConnectivityDisplacementData& data, const TSoilElemList& elems, int corners, int testedNodes,
                 std::span<const TCornerWeights> rows) {
  for (const TSoilElem* elem : elems) {
    if (elem == nullptr) continue;
    bool moved = false;
    for (int i = 0; i < testedNodes && !moved; ++i) moved = data.HasConnectivityDisplacement(ElementNode(*elem, i));
    if (!moved) continue;
    // A corner without an entry counts as zero. If only corner 0 of a 15-node triangle has (0, 1,
    // 0), node 6 gets (0, 0.75, 0) and node 7 gets (0, 0.25, 0).
    std::array<TVrkPointRec, 4> d{};
    for (int c = 0; c < corners; ++c) d[c] = data.GetConnectivityDisplacement(ElementNode(*elem, c));
    for (const TCornerWeights& row : rows) {
      TVrkPointRec v{};
      for (int c = 0; c < corners; ++c) v = v + row.Weight[c] * d[c];
      // The value is replaced, not added, so a mid-side node shared by two elements is not counted
      // twice.
      data.SetConnectivityDisplacement(ElementNode(*elem, row.Node), v);
    }
  }
}

}  // namespace

// The test for displacements precedes the choice of kind, so an unknown kind raises only when
// there is something to interpolate.
void TConnectivitySmoother::Execute(TConnectivityDisplacementData& connectivityDisplacementData,
                                    const TSoilElemList& soilElemList, bool is3D, int nrNodesPerElem) {
  if (!connectivityDisplacementData.HasAnyConnectivityDisplacement()) return;
  auto& data = connectivityDisplacementData;
  if (!is3D && nrNodesPerElem == 3) return;
  if (!is3D && nrNodesPerElem == 6) return Interpolate(data, soilElemList, 3, 3, kTriangle6);
  if (!is3D && nrNodesPerElem == 15) return Interpolate(data, soilElemList, 3, 3, kTriangle15);
  if (is3D && nrNodesPerElem == 10) return Interpolate(data, soilElemList, 4, 6, kTetra10);
  if (is3D && nrNodesPerElem == 15) return;
  throw EModelError("TConnectivitySmoother.Execute: Unknown soil type");
}

}  // namespace vrk::model
