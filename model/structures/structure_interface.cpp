/*
 * Computes the geometry, node pairing and water discharge of interfaces, whose wall-side nodes sit
 * in an array of their own under the same index as their soil-side partners. The base class works
 * from whatever nodes and shape a kind has; the six-node triangle replaces its area and middle
 * point and adds stress points and local axes. Geometry raises on an unset node, whereas the
 * link-node and lookup methods accept gaps. Discharge also needs the force records filled, and the
 * local axes need the chain's middle point set beforehand.
 */
#include "model/structures/structure_interface.h"

#include <cmath>
#include <string>

#include "geometry/math3d.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

const TNode& NodeOf(const TStructure& s, int index) {
  const TNode* node = s.GetNode(index);
  if (node == nullptr)
    throw EModelError("Node " + std::to_string(index) + " of interface " + std::to_string(s.ID()) + " is not set");
  return *node;
}

// One shape object, built at first use, serves every triangular interface, so the pointer from
// ShapeData stays valid and must not be deleted.
const TShapeData2DDeformed6Nodes& Triangle6() {
  static const TShapeData2DDeformed6Nodes shape;
  return shape;
}

std::int32_t IDOrZero(const TNode* node) { return node == nullptr ? 0 : node->ID(); }

}  // namespace

TStructureInterface::TStructureInterface(std::int32_t no) : TStructure(no, fsInterface) { SetNrNodes(8); }

// The index is a position in the force list, not a node ID. Taking the length drops the flow's
// direction.
double TStructureInterface::GetWaterFlow(int nodeIndex) const {
  return Forces()[nodeIndex].GetResultVector(TStructureForces::rtvWaterFlow).GetVectorLength();
}

// Compares objects, not coordinates: two distinct nodes at the same place are not linked. The null
// test keeps a pair of unset nodes from counting as a match.
void TStructureInterface::UpdateHasLinkedNodes() {
  FHasLinkedNodes = false;
  for (int i = 0; i < NodeCount() && i < kMaxWallNodes; ++i)
    if (FNodesW[i] != nullptr && FNodesW[i] == GetNode(i)) FHasLinkedNodes = true;
}

void TStructureInterface::CalulateArea() {
  double area = 0;
  if (const TShapeData* shape = ShapeData())
    for (int face = 0; face < shape->NrFaces(); ++face)
      area += TVrkPointRec::TriArea(NodeOf(*this, shape->GetFaceNode(face, 0)).Coord(),
                                    NodeOf(*this, shape->GetFaceNode(face, 1)).Coord(),
                                    NodeOf(*this, shape->GetFaceNode(face, 2)).Coord());
  FVArea = area;
}

void TStructureInterface::CalulateMP() {
  // Collapsed ends (node 0 the same object as node 3, node 1 as node 2) are
  // counted once.
  TVrkPointRec sum{};
  for (int i = 0; i < NodeCount(); ++i) sum = sum + NodeOf(*this, i).Coord();
  double divisor = NodeCount();
  if (NodeCount() >= 4) {
    if (GetNode(0) == GetNode(3)) {
      sum = sum - 2.0 * GetNode(0)->Coord();
      divisor -= 2;
    }
    if (GetNode(1) == GetNode(2)) {
      sum = sum - 2.0 * GetNode(1)->Coord();
      divisor -= 2;
    }
  }
  // With no nodes the divisor is 0 and the middle point keeps its former value.
  if (divisor > 0) SetMP((1.0 / divisor) * sum);
}

std::int32_t TStructureInterface::GetConnecS(int index) const { return NodeOf(*this, index).ID(); }

std::int32_t TStructureInterface::GetConnecW(int index) const {
  const TNode* node = GetNodesW(index);
  if (node == nullptr)
    throw EModelError("Wall node " + std::to_string(index) + " of interface " + std::to_string(ID()) + " is not set");
  return node->ID();
}

TNode* TStructureInterface::GetNodesW(int index) const {
  if (index < 0 || index >= kMaxWallNodes)
    throw runtime::EIndexOutOfBounds("Wall node index " + std::to_string(index) + " is outside 0 to 8");
  return FNodesW[static_cast<std::size_t>(index)];
}

void TStructureInterface::SetNodesW(int index, TNode* value) {
  if (index < 0 || index >= kMaxWallNodes)
    throw runtime::EIndexOutOfBounds("Wall node index " + std::to_string(index) + " is outside 0 to 8");
  FNodesW[static_cast<std::size_t>(index)] = value;
}

void TStructureInterface::PostProcess() {
  TStructure::PostProcess();
  if (Enabled()) UpdateHasLinkedNodes();
}

bool TStructureInterface::UseNode(std::int32_t nodeID, bool includingIndirectNodes) const {
  for (int i = 0; i < NodeCount(); ++i) {
    const TNode* soil = GetNode(i);
    if (soil != nullptr && soil->ID() == nodeID) return true;
    if (includingIndirectNodes && i < kMaxWallNodes) {
      const TNode* wall = FNodesW[i];
      if (wall != nullptr && wall->ID() == nodeID) return true;
    }
  }
  return false;
}

TNode* TStructureInterface::GetNodeOtherSide(TNode* node) const {
  // Without this test null would match an unset wall slot and return an unrelated soil node.
  // Further down, a soil node whose wall slot is unset yields null, and a linked node yields
  // itself.
  if (node == nullptr) return nullptr;
  for (int i = 0; i < NodeCount() && i < kMaxWallNodes; ++i) {
    if (FNodesW[i] == node) return GetNode(i);
    if (GetNode(i) == node) return FNodesW[i];
  }
  return node;
}

// ---- TStructureWallInterface6 ----

TStructureWallInterface6::TStructureWallInterface6(std::int32_t no) : TStructureInterface(no) { SetNrNodes(6); }

const TShapeData* TStructureWallInterface6::ShapeData() const { return &Triangle6(); }

void TStructureWallInterface6::CalulateArea() {
  // Plane coordinates: along node 0 -> node 2, and across towards node 1.
  // Both are signed, so that a triangle obtuse at node 0 keeps its shape.
  const TVrkPointRec origin = NodeOf(*this, 0).Coord();
  const TVrkPointRec u = (NodeOf(*this, 2).Coord() - origin).Normalized();
  auto across = [&](int i) {
    const TVrkPointRec d = NodeOf(*this, i).Coord() - origin;
    return d - TVrkPointRec::Dot(d, u) * u;
  };
  const TVrkPointRec v = across(1).Normalized();
  // When node 1 lies on the line through nodes 0 and 2 there is no usable across direction, so
  // distances from that line serve instead.
  const bool hasAcross = across(1).GetVectorLength() > 1e-10;
  double x[6], y[6];
  for (int i = 0; i < 6; ++i) {
    const TVrkPointRec d = NodeOf(*this, i).Coord() - origin;
    const TVrkPointRec p = across(i);
    x[i] = TVrkPointRec::Dot(d, u);
    y[i] = hasAcross ? TVrkPointRec::Dot(p, v) : p.GetVectorLength();
  }
  double sum = 0;
  // Closed-polygon sum in node order. With nodes 0, 1, 2 at (0, 0), (0, 1), (1, 0) and the others
  // at the side middles, the terms are 0, -1, 0.5, -0.25, -0.25 and 0; their sum of -1 gives area
  // 0.5. The sign follows the winding, hence the fabs.
  for (int i = 0; i < 6; ++i) sum += x[i] * y[(i + 1) % 6] - x[(i + 1) % 6] * y[i];
  SetVArea(std::fabs(0.5 * sum));
}

void TStructureWallInterface6::CalulateMP() {
  TVrkPointRec sum{};
  for (int i = 0; i < 6; ++i) sum = sum + NodeOf(*this, i).Coord();
  SetMP((1.0 / 6) * sum);
}

void TStructureWallInterface6::CreateStressPoints() {
  static constexpr double kPositions[6][2] = {
      {0.091576213509771, 0.816847572980459}, {0.091576213509771, 0.091576213509771},
      {0.816847572980459, 0.091576213509771}, {0.10810301816807, 0.445948490915965},
      {0.445948490915965, 0.10810301816807},  {0.445948490915965, 0.445948490915965}};
  // Cleared first so that a repeated call replaces the six points instead of adding six more.
  ClearStressPoints();
  for (int k = 0; k < 6; ++k) {
    const double xi = kPositions[k][0], eta = kPositions[k][1];
    // The three coordinates sum to 1: the first point's last one is about 1 - 0.0916 - 0.8168 =
    // 0.0916. Weighting all six nodes, not just the corners, lets the points follow curved sides.
    const TShapeArray n = CalculateShapeFunctions(set2DTriangle6Nodes, xi, eta, 1 - xi - eta);
    TVrkPointRec coord{};
    for (int i = 0; i < 6; ++i) coord = coord + n[i] * NodeOf(*this, i).Coord();
    AddStressPoint(k + 1, coord);
  }
}

void TStructureWallInterface6::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                                            std::int32_t& n4) const {
  n1 = IDOrZero(GetNode(3));
  n2 = IDOrZero(GetNode(4));
  n3 = IDOrZero(GetNode(5));
  n4 = 0;
}

void TStructureWallInterface6::GetWallLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                                                std::int32_t& n4) const {
  n1 = IDOrZero(GetNodesW(3));
  n2 = IDOrZero(GetNodesW(4));
  n3 = IDOrZero(GetNodesW(5));
  n4 = 0;
}

// Covers the given chain only, so this object counts only if it is in it, and the flag has no
// effect. Flow lengths are never negative, so opposite directions do not cancel. A face of area 2
// with corner flows 3, 4 and 5 adds 8.
double TStructureWallInterface6::CalculateDischarge(std::span<TStructureInterface* const> interfaceChain, bool) const {
  double discharge = 0;
  for (const TStructureInterface* item : interfaceChain) {
    const TShapeData* shape = item->ShapeData();
    if (shape == nullptr) continue;
    for (int face = 0; face < shape->NrFaces(); ++face) {
      const int i0 = shape->GetFaceNode(face, 0);
      const int i1 = shape->GetFaceNode(face, 1);
      const int i2 = shape->GetFaceNode(face, 2);
      const double area =
          TVrkPointRec::TriArea(NodeOf(*item, i0).Coord(), NodeOf(*item, i1).Coord(), NodeOf(*item, i2).Coord());
      discharge += area * (item->GetWaterFlow(i0) + item->GetWaterFlow(i1) + item->GetWaterFlow(i2)) / 3;
    }
  }
  return discharge;
}

void TStructureWallInterface6::CalculateLocalAxes() {
  TStructureCoordSystem& axes = LocalCoords();
  const TVrkPointRec& n0 = NodeOf(*this, 0).Coord();
  axes.Location = MPChain();
  axes.Axis1 = (NodeOf(*this, 1).Coord() - n0).Normalized();
  axes.Axis2 = (NodeOf(*this, 2).Coord() - n0).Normalized();
  // Axis2 still holds the direction from node 0 to node 2 here, which the plane's normal needs;
  // only afterwards may it be overwritten with the direction at right angles to Axis3 and Axis1.
  axes.Axis3 = TVrkPointRec::Cross(axes.Axis2, axes.Axis1);
  axes.Axis2 = TVrkPointRec::Cross(axes.Axis3, axes.Axis1);
}

void TStructureWallInterface6::UpdateIsCurved() {
  auto bends = [&](int a, int b, int c) {
    return geometry::TMath3D::IsCurved(NodeOf(*this, a).Coord(), NodeOf(*this, b).Coord(), NodeOf(*this, c).Coord());
  };
  // Each side is tested as corner, middle, corner; one bent side is enough.
  SetIsCurved(bends(0, 3, 1) || bends(1, 4, 2) || bends(2, 5, 0));
}

}  // namespace vrk::model
