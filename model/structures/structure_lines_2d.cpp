/*
 * Derives the geometry of 2D line elements from their nodes and sums the water flow along
 * interfaces. Curvature comes first: UpdateIsCurved sets the flag that CalculateLocalAxes reads to
 * decide whether the element becomes a circle. GetNormalAt in turn relies on the circle flag and
 * centre left in the local coordinates, so the order is curvature, axes, normals. Geometry goes
 * through Node2D, which raises on an unset node, while the link-node methods report such a node as
 * 0.
 */
#include "model/structures/structure_lines_2d.h"

#include <algorithm>
#include <string>

#include "geometry/math3d.h"
#include "geometry/poly.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TMath2D;
using geometry::TMath3D;
using geometry::TVrkPointRec;

namespace {

const TNode& Node2D(const TStructure& s, int index) {
  const TNode* node = s.GetNode(index);
  if (node == nullptr)
    throw EModelError("Node " + std::to_string(index) + " of structure " + std::to_string(s.ID()) + " is not set");
  return *node;
}

// The middle node is index (n - 1) / 2, so 2 for five nodes and 1 for three. The count is tested
// first, so a 2-node line is straight without its nodes being read.
bool LineIsCurved(const TStructure& s) {
  const int n = s.NodeCount();
  return n >= 3 && TMath3D::IsCurved(Node2D(s, 0).Coord(), Node2D(s, (n - 1) / 2).Coord(), Node2D(s, n - 1).Coord());
}

// Uses the same three nodes as LineIsCurved, so call it only for an element found curved: three
// points on one line have no finite circle.
TVrkPointRec CircleCentre(const TStructure& s) {
  const int n = s.NodeCount();
  return TMath2D::ComputeCircleMidpoint(Node2D(s, 0).Coord(), Node2D(s, (n - 1) / 2).Coord(), Node2D(s, n - 1).Coord());
}

// Must run before the index is cast to std::size_t, where a negative value would turn into a huge
// one.
void CheckSideIndex(const char* what, int index, int count) {
  if (index < 0 || index >= count)
    throw runtime::EIndexOutOfBounds(std::string(what) + " index " + std::to_string(index) + " is outside 0 to " +
                                     std::to_string(count - 1));
}

// The link nodes of a line of "count" nodes: both ends of a 2-node line,
// otherwise only the middle node (count div 2).
template <typename TNodeAt>
void LineLinkNodes(int count, TNodeAt nodeAt, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) {
  // An unset node yields 0, the same value the unused outputs hold, instead of raising as Node2D
  // does.
  auto id = [&](int i) {
    const TNode* node = nodeAt(i);
    return node == nullptr ? 0 : node->ID();
  };
  n1 = n2 = n3 = n4 = 0;
  if (count == 2) {
    n1 = id(0);
    n2 = id(1);
  } else if (count > 0) {
    n1 = id(count / 2);
  }
}

}  // namespace

// ---- TLine2DStructure ----

void TLine2DStructure::CalculateMP() {
  // An element without nodes keeps the MP it had.
  if (NodeCount() > 0) SetMP(Node2D(*this, NodeCount() / 2).Coord());
}

void TLine2DStructure::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const {
  LineLinkNodes(
      NodeCount(), [this](int i) { return GetNode(i); }, n1, n2, n3, n4);
}

// ---- TStructurePlate2D ----

void TStructurePlate2D::UpdateIsCurved() { SetIsCurved(LineIsCurved(*this)); }

void TStructurePlate2D::CalculateLocalAxes() {
  // The base rule runs first because the circle's centre has to replace the location afterwards.
  T2DLinearStructure::CalculateLocalAxes();
  if (!IsCurved()) return;
  LocalCoords().IsCircle = true;
  LocalCoords().Location = CircleCentre(*this);
}

// ---- TStructureEmbeddedBeam ----

TNode* TStructureEmbeddedBeam::GetNodesW(int index) const {
  CheckSideIndex("Soil-side node", index, kMaxSoilNodes);
  return FNodesW[static_cast<std::size_t>(index)];
}

void TStructureEmbeddedBeam::SetNodesW(int index, TNode* node) {
  CheckSideIndex("Soil-side node", index, kMaxSoilNodes);
  FNodesW[static_cast<std::size_t>(index)] = node;
}

// Searches the pairs in both directions: if pair 1 holds beam node A and soil node B, A returns B
// and B returns A. A node found in no pair is returned itself, as is every node while neither soil
// element is active. A beam node whose soil-side entry is unset gives null.
TNode* TStructureEmbeddedBeam::GetNodeOtherSide(TNode* node) const {
  const bool soilActive = (FSoil1 != nullptr && FSoil1->IsActive()) || (FSoil2 != nullptr && FSoil2->IsActive());
  if (!soilActive) return node;
  // The second bound keeps the index inside the fixed soil-side array, whatever the beam's node
  // count.
  for (int i = 0; i < NodeCount() && i < kMaxSoilNodes; ++i) {
    if (node == FNodesW[i]) return GetNode(i);
    if (node == GetNode(i)) return FNodesW[i];
  }
  return node;
}

void TStructureEmbeddedBeam::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                                          std::int32_t& n4) const {
  // The count is the beam's own, so the chosen index is the same as on the beam side and the two
  // results form a pair.
  LineLinkNodes(
      NodeCount(), [this](int i) { return GetNodesW(i); }, n1, n2, n3, n4);
}

// ---- TStructureInterface2D ----

TStructureInterface2D::TStructureInterface2D(std::int32_t no, int nrNodes) : TStructureInterface(no) {
  // Tested before SetNrNodes so that a count too large for the wall side is never applied.
  if (nrNodes > kMaxWallNodes)
    throw EModelError("A 2D interface has at most " + std::to_string(kMaxWallNodes) + " node pairs; interface " +
                      std::to_string(no) + " has " + std::to_string(nrNodes));
  SetNrNodes(nrNodes);
}

void TStructureInterface2D::CalculateLength() {
  // Starting from zero lets the length be recalculated after nodes change. The segments are
  // straight, so a curved interface gets the length of its polyline, slightly less than the arc;
  // zero or one node gives 0.
  FLength = 0;
  for (int i = 0; i + 1 < NodeCount(); ++i)
    FLength += TVrkPointRec::Distance(Node2D(*this, i).Coord(), Node2D(*this, i + 1).Coord());
}

void TStructureInterface2D::UpdateIsCurved() { SetIsCurved(LineIsCurved(*this)); }

void TStructureInterface2D::CalculateLocalAxes() {
  if (NodeCount() == 0) return;
  const TVrkPointRec& first = Node2D(*this, 0).Coord();
  const TVrkPointRec& last = Node2D(*this, NodeCount() - 1).Coord();
  TStructureCoordSystem& axes = LocalCoords();
  axes.Location = TVrkPointRec::Average(first, last);
  axes.Axis1 = last - first;
  // The right-hand perpendicular of the direction from first to last: (0, 0) to (2, 0) gives Axis1
  // (2, 0, 0) and Axis2 (0, -2, 0), normalized below to (1, 0, 0) and (0, -1, 0).
  axes.Axis2 = {axes.Axis1.Y, -axes.Axis1.X, 0};
  axes.Axis3 = TVrkPointRec::UnitZ();
  axes.Axis1.Normalize();
  axes.Axis2.Normalize();
  // A curved interface keeps the axes of its chord; only the location changes, from the chord's
  // middle to the circle's centre.
  if (!IsCurved()) return;
  axes.IsCircle = true;
  axes.Location = CircleCentre(*this);
}

void TStructureInterface2D::PostProcess() {
  InitializeLocalCoords();
  UpdateHasLinkedNodes();
}

void TStructureInterface2D::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const {
  LineLinkNodes(
      NodeCount(), [this](int i) { return GetNode(i); }, n1, n2, n3, n4);
}

void TStructureInterface2D::GetWallLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                                             std::int32_t& n4) const {
  LineLinkNodes(
      NodeCount(), [this](int i) { return GetNodesW(i); }, n1, n2, n3, n4);
}

// Takes xi as running from 0 at the first node to 1 at the last, with equal steps between nodes.
// For five nodes and xi = 0.6, s is 2.4, so the point lies 0.4 of the way from node 2 to node 3.
TVrkPointRec TStructureInterface2D::GetNormalAt(double xi, double, double) const {
  const int n = NodeCount();
  if (!LocalCoords().IsCircle || n < 2) return LocalCoords().Axis2;
  const double s = xi * (n - 1);
  // At xi = 1 with five nodes s is 4; the clamp makes j 3 and t 1, which gives the last node
  // instead of reading a node 5. Values outside 0 to 1 extend the end segment.
  const int j = std::clamp(static_cast<int>(s), 0, n - 2);
  const double t = s - j;
  const TVrkPointRec point = (1 - t) * Node2D(*this, j).Coord() + t * Node2D(*this, j + 1).Coord();
  return (LocalCoords().Location - point).Normalized();
}

void TStructureInterface2D::CalulateMP() {
  if (NodeCount() > 0) SetMP(Node2D(*this, NodeCount() / 2).Coord());
}

void TStructureInterface2D::CreateStressPoints() {
  // Clearing first keeps a repeated call from doubling the points.
  ClearStressPoints();
  for (int i = 0; i < NodeCount(); ++i) AddStressPoint(i, {0, 0, 0});
}

// Works on the given chain only, not on this interface's own nodes. Flows 2 and 4 over a segment
// of length 3 add (2 + 4) * 0.5 * 3 = 9; axisymmetric with X = 1 and 2 they add (2 + 8) * 0.5 * 3
// = 15. No factor 2 pi is applied, so the axisymmetric sum is per radian.
double TStructureInterface2D::CalculateDischarge(std::span<TStructureInterface* const> interfaceChain,
                                                 bool isAxisymmetric) const {
  double discharge = 0;
  for (const TStructureInterface* item : interfaceChain) {
    for (int i = 0; i + 1 < item->NodeCount(); ++i) {
      const TVrkPointRec& p0 = Node2D(*item, i).Coord();
      const TVrkPointRec& p1 = Node2D(*item, i + 1).Coord();
      const double q0 = item->GetWaterFlow(i);
      const double q1 = item->GetWaterFlow(i + 1);
      const double length = TVrkPointRec::Distance(p0, p1);
      discharge += isAxisymmetric ? (q0 * p0.X + q1 * p1.X) * 0.5 * length : (q0 + q1) * 0.5 * length;
    }
  }
  return discharge;
}

}  // namespace vrk::model
