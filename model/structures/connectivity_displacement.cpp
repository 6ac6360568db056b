/*
 * Sums direction vectors per node in two maps, one for soil-side interface nodes and one for the
 * custom nodes of connections. The order of the passes in Fill matters: the edge pass serves nodes
 * whose sum from the normal pass is missing or about zero, while the connection pass writes only
 * to the second map. Fill adds to what is already there, so Clear has to come first when a new
 * state replaces an old one. Normalize then makes unit vectors of the sums; it would undo an
 * earlier ConvertValues.
 */
#include "model/structures/connectivity_displacement.h"

#include <cstdint>
#include <unordered_map>

#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_interface.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

// The limit applies to the squared length, so vectors up to 1e-6 long count as zero, including
// normals that cancel except for rounding.
bool IsZero(const TVrkPointRec& v) { return v.GetSqrVectorLength() <= 1e-12; }

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The index test comes first, so the node getters are not called from kMaxWallNodes on. A soil
// node with a null wall node also counts as separated, so users of the wall node must test it
// themselves.
bool Separated(const TStructureInterface& s, int i) {
  return i < TStructureInterface::kMaxWallNodes && s.GetNode(i) != nullptr && s.GetNode(i) != s.GetNodesW(i);
}

}  // namespace

void TConnectivityDisplacementData::Clear() {
  FNodeDisplacements.clear();
  FNodeDisplacementsStructure.clear();
}

// A new node starts at the zero vector. Its entry stays even when the sum cancels to zero, and
// HasConnectivityDisplacement still answers true for it.
void TConnectivityDisplacementData::AddNodeDisplacement(const TNode* node, const TVrkPointRec& direction) {
  TVrkPointRec& v = FNodeDisplacements[node];
  v = v + direction;
}

void TConnectivityDisplacementData::AddStructureNodeDisplacement(const TNode* node, const TVrkPointRec& direction) {
  TVrkPointRec& v = FNodeDisplacementsStructure[node];
  v = v + direction;
}

TVrkPointRec TConnectivityDisplacementData::GetConnectivityDisplacement(const TNode* node) const {
  const auto found = FNodeDisplacements.find(node);
  return found == FNodeDisplacements.end() ? TVrkPointRec{} : found->second;
}

TVrkPointRec TConnectivityDisplacementData::GetConnectivityDisplacementStructure(const TNode* node) const {
  const auto found = FNodeDisplacementsStructure.find(node);
  return found == FNodeDisplacementsStructure.end() ? TVrkPointRec{} : found->second;
}

void TConnectivityDisplacementData::Normalize() {
  for (auto& [node, v] : FNodeDisplacements) v.Normalize();
  for (auto& [node, v] : FNodeDisplacementsStructure) v.Normalize();
}

void TConnectivityDisplacementData::ConvertValues(double factor) {
  if (IsUnitFactor(factor)) return;
  for (auto& [node, v] : FNodeDisplacements) v = factor * v;
  for (auto& [node, v] : FNodeDisplacementsStructure) v = factor * v;
}

void TConnectivityDisplacementData::Fill(bool is3D, const TStructureList& structureList) {
  // 1. Interface normals at separated soil-side nodes.
  for (TStructure* s : structureList) {
    const TStructureInterface* item = AsStructureInterface(s);
    if (item == nullptr) continue;
    const TStructureCoordSystem& axes = item->LocalCoords();
    for (int i = 0; i < item->NodeCount(); ++i) {
      if (!Separated(*item, i)) continue;
      const TNode* soil = item->GetNode(i);
      if (is3D) {
        AddNodeDisplacement(soil, axes.Axis3);
      } else if (axes.IsCircle && item->NodeCount() >= 3) {
        // The first three nodes give the sense of the arc. For (1, 0), (0, 1), (-1, 0) about
        // Location (0, 0) the cross product has Z = 2, so sign is -1 and the node at (1, 0) gets
        // (-1, 0), inwards; the reverse order gives outwards.
        const TVrkPointRec& n0 = item->GetNode(0)->Coord();
        const TVrkPointRec turn = TVrkPointRec::Cross(item->GetNode(1)->Coord() - n0, item->GetNode(2)->Coord() - n0);
        const double sign = turn.Z > 0 ? -1.0 : 1.0;
        AddNodeDisplacement(soil, (sign * (soil->Coord() - axes.Location)).Normalized());
      } else {
        AddNodeDisplacement(soil, -1.0 * axes.Axis2);
      }
    }
  }

  // 2. Edge directions for separated nodes still without a direction.
  auto stillZero = [&](const TNode* node) {
    const auto found = FNodeDisplacements.find(node);
    return found == FNodeDisplacements.end() || IsZero(found->second);
  };
  if (is3D) {
    // The flags are fixed for the whole list before any edge direction is added. Testing during
    // the second loop would let the first edge at a node shut out its other edges.
    std::unordered_map<std::int32_t, bool> zeroByID;
    for (TStructure* s : structureList) {
      const TStructureInterface* item = AsStructureInterface(s);
      const TShapeData* shape = item ? item->ShapeData() : nullptr;
      if (shape == nullptr) continue;
      for (int f = 0; f < shape->NrInsideFaces(); ++f) {
        const int face = shape->GetInsideFaces(f);
        for (int k = 0; k < shape->GetNrFaceNodes(face); ++k) {
          const TNode* node = item->GetNode(shape->GetFaceNode(face, k));
          if (node != nullptr) zeroByID[node->ID()] = stillZero(node);
        }
      }
    }
    for (TStructure* s : structureList) {
      const TStructureInterface* item = AsStructureInterface(s);
      const TShapeData* shape = item ? item->ShapeData() : nullptr;
      if (shape == nullptr) continue;
      const int outline = shape->NrOutSideContour();
      for (int k = 0; k < outline; ++k) {
        const TNode* a = item->GetNode(shape->GetOutsideCountour(k));
        const TNode* b = item->GetNode(shape->GetOutsideCountour((k + 1) % outline));
        if (a == nullptr || b == nullptr) continue;
        // The direction lies in the interface plane, square to the edge and away from MP. With a =
        // (0, 0, 0), b = (1, 0, 0), Axis3 = (0, 0, 1) and MP = (0.5, 0.5, 0) the cross product is
        // (0, 1, 0), which the next test flips to (0, -1, 0).
        TVrkPointRec d = TVrkPointRec::Cross(a->Coord() - b->Coord(), item->LocalCoords().Axis3).Normalized();
        if (TVrkPointRec::Dot(d, item->MP() - a->Coord()) > 0) d = -1.0 * d;
        auto record = zeroByID.find(a->ID());
        if (record == zeroByID.end()) record = zeroByID.find(b->ID());
        if (record != zeroByID.end() && record->second) {
          AddNodeDisplacement(a, d);
          AddNodeDisplacement(b, d);
        }
      }
    }
  } else {
    for (TStructure* s : structureList) {
      const TStructureInterface* item = AsStructureInterface(s);
      if (item == nullptr || item->NodeCount() < 2) continue;
      for (int i = 0; i < item->NodeCount(); ++i) {
        // Unlike in 3D the test sees directions added during this loop, so the first interface
        // that gives a node a direction settles it.
        if (!Separated(*item, i) || !stillZero(item->GetNode(i))) continue;
        const TNode* wall = item->GetNodesW(i);
        // Each node points away from its neighbour: with wall nodes at x = 0 and x = 1, node 0
        // gets (-1, 0) and node 1 gets (1, 0).
        const TNode* previous = item->GetNodesW(i == 0 ? 1 : i - 1);
        if (wall == nullptr || previous == nullptr) continue;
        AddNodeDisplacement(item->GetNode(i), (wall->Coord() - previous->Coord()).Normalized());
      }
    }
  }

  // 3. Custom nodes of connections (3D).
  if (!is3D) return;
  for (TStructure* s : structureList) {
    const auto* connection = dynamic_cast<const TStructureConnection*>(s);
    if (connection == nullptr || connection->NodePairCount() == 0) continue;
    const TStructure* customPart = connection->GetCustomPart();
    if (customPart == nullptr) continue;
    TVrkPointRec d;
    if (connection->ConnectionType() == TStructureConnection::kBeamPlate) {
      d = customPart->LocalCoords().Axis1;
    } else {
      const TNode* first = connection->NodePair(0).CustomNode();
      const TNode* second = connection->NodePair(1).CustomNode();
      if (first == nullptr || second == nullptr) continue;
      const TVrkPointRec e = second->Coord() - first->Coord();
      // This is square to the line through the first two custom nodes; the sign below turns it
      // towards the mean of the part's nodes. For e = (1, 0, 0) and Axis3 = (0, 0, 1) it is (0,
      // -1, 0), and a centre at Y = 2 above the first node turns it to (0, 1, 0).
      d = TVrkPointRec::Cross(e, customPart->LocalCoords().Axis3);
      TVrkPointRec centre{};
      for (const TNode* node : customPart->Nodes())
        if (node != nullptr) centre = centre + node->Coord();
      if (customPart->NodeCount() > 0) centre = (1.0 / customPart->NodeCount()) * centre;
      d = (Sign(TVrkPointRec::Dot(d, centre - first->Coord())) * d).Normalized();
    }
    for (const auto& pair : connection->ConnectionNodePairs())
      if (pair->CustomNode() != nullptr) AddStructureNodeDisplacement(pair->CustomNode(), d);
  }
}

}  // namespace vrk::model
