#pragma once
// TConnectivityDisplacementData: the directions in which the connectivity
// plot moves the separated soil-side nodes of interfaces and the custom
// nodes of connections, so that the user sees which nodes are connected.
// The result store owns one; the data model clears, fills and normalises it
// when a step is loaded, and the store scales it when units change. Nodes
// are keys by identity and are not owned.

#include <unordered_map>

#include "geometry/point.h"

namespace vrk::model {

class TNode;
class TStructureList;

class TConnectivityDisplacementData {
 public:
  void Clear();
  // Adds the directions of the interfaces and (3D) connections of the list:
  // interface normals at separated soil-side nodes, then outward edge
  // directions for separated nodes that are still without one, then the
  // directions of the connections' custom nodes.
  void Fill(bool is3D, const TStructureList& structureList);
  // Scales every vector to length 1 (vectors of length up to 1e-10 stay).
  void Normalize();
  // Multiplies every vector by "factor"; nothing when it is 1 (relative
  // tolerance 1e-12).
  void ConvertValues(double factor);

  // (0, 0, 0) for a node without a direction.
  geometry::TVrkPointRec GetConnectivityDisplacement(const TNode* node) const;
  geometry::TVrkPointRec GetConnectivityDisplacementStructure(const TNode* node) const;
  bool HasConnectivityDisplacement(const TNode* node) const { return FNodeDisplacements.contains(node); }
  bool HasAnyConnectivityDisplacement() const {
    return !FNodeDisplacements.empty() || !FNodeDisplacementsStructure.empty();
  }
  // Replaces the node's interface direction.
  void SetConnectivityDisplacement(const TNode* node, const geometry::TVrkPointRec& vector) {
    FNodeDisplacements[node] = vector;
  }
  void AddNodeDisplacement(const TNode* node, const geometry::TVrkPointRec& direction);
  void AddStructureNodeDisplacement(const TNode* node, const geometry::TVrkPointRec& direction);

 private:
  std::unordered_map<const TNode*, geometry::TVrkPointRec> FNodeDisplacements;
  std::unordered_map<const TNode*, geometry::TVrkPointRec> FNodeDisplacementsStructure;
};

}  // namespace vrk::model
