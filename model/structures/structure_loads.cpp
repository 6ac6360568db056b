/*
 * Sets up the nodes, shapes, link nodes, normals and local axes of loads, and converts the
 * pressures of 2D water loads into vectors. That conversion reads the local axes, which depend on
 * the curvature flag, so for a 2D water load the curvature must be settled before the axes and the
 * axes before the vectors. Positions are read through CoordOf, which raises on an unset node; IDs
 * are read through IDOf, which gives 0 instead.
 */
#include "model/structures/structure_loads.h"

#include <string>

#include "geometry/math3d.h"
#include "geometry/poly.h"
#include "model/mesh/node.h"
#include "model/model_errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

// One shape, built on first use and shared by all 6-node loads. ShapeData hands out its address,
// so it has to live until the program ends and callers must not delete it.
const TShapeData2DDeformed6NodesClockWise& ClockWise6() {
  static const TShapeData2DDeformed6NodesClockWise shape;
  return shape;
}

const TShapeData2DDeformed8NodesClockWise& ClockWise8() {
  static const TShapeData2DDeformed8NodesClockWise shape;
  return shape;
}

const TVrkPointRec& CoordOf(const TStructure& s, int index) {
  const TNode* node = s.GetNode(index);
  if (node == nullptr)
    throw EModelError("Node " + std::to_string(index) + " of load " + std::to_string(s.ID()) + " is not set");
  return node->Coord();
}

std::int32_t IDOf(const TStructure& s, int index) {
  const TNode* node = s.GetNode(index);
  return node == nullptr ? 0 : node->ID();
}

}  // namespace

// Compares end node IDs: 12 to 30 is positive, 30 to 12 negative. A single node is compared with
// itself and so counts as negative, like a load without nodes.
TLoadOrientation TStructureLoad::LoadOrientation() const {
  if (NodeCount() == 0) return loNegativeSide;
  return IDOf(*this, 0) >= IDOf(*this, NodeCount() - 1) ? loNegativeSide : loPositiveSide;
}

void TStructureLoad::CalculateLocalAxes() {
  // Also keeps the division by the node count below from dividing by zero.
  if (NodeCount() == 0) return;
  TVrkPointRec sum{};
  for (int i = 0; i < NodeCount(); ++i) sum = sum + CoordOf(*this, i);
  LocalCoords().Location = (1.0 / NodeCount()) * sum;
}

TStructurePointLoad::TStructurePointLoad(std::int32_t elementID) : TStructureLoad(elementID, fsPointLoad) {
  SetNrNodes(1);
}

bool TStructurePointLoad::GetPointFactors(const TVrkPointRec& p, double& xi, double& eta, double& zeta) const {
  // The factors are written before the test, so they are zero even when the point is not found.
  xi = eta = zeta = 0;
  return TVrkPointRec::Distance(p, CoordOf(*this, 0)) < 1e-10;
}

bool TStructurePointLoad::GetDeformedPointFactors(std::span<const TVrkPointRec> deformPositions, const TVrkPointRec& p,
                                                  double& xi, double& eta, double& zeta) const {
  xi = eta = zeta = 0;
  // Indexing a span is not range-checked, so an empty one has to be refused before element 0 is
  // read.
  if (deformPositions.empty()) throw EModelError("No position given for point load " + std::to_string(ID()));
  return TVrkPointRec::Distance(p, deformPositions[0]) < 1e-10;
}

TStructureLineLoad::TStructureLineLoad(std::int32_t elementID, int nrNodes) : TStructureLoad(elementID, fsLineLoad) {
  SetNrNodes(nrNodes);
}

TStructureDistLoad6::TStructureDistLoad6(std::int32_t elementID) : TStructureDistLoad(elementID) { SetNrNodes(6); }
const TShapeData* TStructureDistLoad6::ShapeData() const { return &ClockWise6(); }

TStructureDistLoad8::TStructureDistLoad8(std::int32_t elementID) : TStructureDistLoad(elementID) { SetNrNodes(8); }
const TShapeData* TStructureDistLoad8::ShapeData() const { return &ClockWise8(); }

TVrkPointRec TStructureWDistLoad::GetNormal() const {
  throw EModelError("GetNormal should not be called for TStructureWDistLoad");
}

TStructureWDistLoad6::TStructureWDistLoad6(std::int32_t elementID, std::int32_t uniqueCounter)
    : TStructureWDistLoad(elementID, uniqueCounter) {
  SetNrNodes(6);
}
const TShapeData* TStructureWDistLoad6::ShapeData() const { return &ClockWise6(); }

void TStructureWDistLoad6::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const {
  n1 = IDOf(*this, 1);
  n2 = IDOf(*this, 3);
  n3 = IDOf(*this, 5);
  n4 = 0;
}

// The positions are picked through the shape's index table, so the normal follows the shape's
// numbering. Only three nodes count: a curved face gets the normal of the plane through them.
// Reversing their order would reverse the result.
TVrkPointRec TStructureWDistLoad6::GetNormal() const {
  const TShapeData& shape = ClockWise6();
  const TVrkPointRec n =
      TVrkPointRec::TriNormal(CoordOf(*this, shape.GetNodeIndices(0)), CoordOf(*this, shape.GetNodeIndices(1)),
                              CoordOf(*this, shape.GetNodeIndices(2)));
  return -1.0 * n;
}

TStructureWDistLoad8::TStructureWDistLoad8(std::int32_t elementID, std::int32_t uniqueCounter)
    : TStructureWDistLoad(elementID, uniqueCounter) {
  SetNrNodes(8);
}
const TShapeData* TStructureWDistLoad8::ShapeData() const { return &ClockWise8(); }

void TStructureWDistLoad8::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const {
  n1 = IDOf(*this, 4);
  n2 = IDOf(*this, 5);
  n3 = IDOf(*this, 6);
  n4 = IDOf(*this, 7);
}

TVrkPointRec TStructureWDistLoad8::GetNormal() const {
  // The plane through these three nodes sets the direction; the other five have no influence.
  return -1.0 * TVrkPointRec::TriNormal(CoordOf(*this, 0), CoordOf(*this, 2), CoordOf(*this, 6));
}

TStructureWDistLoad2d::TStructureWDistLoad2d(std::int32_t elementID, int nrNodes) : TStructureWDistLoad(elementID, 0) {
  SetNrNodes(nrNodes);
}

void TStructureWDistLoad2d::GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const {
  // Clearing all four first covers the load without nodes and the outputs left unused; five nodes
  // give only node 2 in n1.
  n1 = n2 = n3 = n4 = 0;
  if (NodeCount() == 2) {
    n1 = IDOf(*this, 0);
    n2 = IDOf(*this, 1);
  } else if (NodeCount() > 0) {
    n1 = IDOf(*this, NodeCount() / 2);
  }
}

TVrkPointRec TStructureWDistLoad2d::GetNormal() const {
  throw EModelError("GetNormal should not be called for TStructureWDistLoad2d");
}

void TStructureWDistLoad2d::UpdateIsCurved() {
  const int n = NodeCount();
  // The count test comes first so that no node is read on a load with fewer than three.
  SetIsCurved(n >= 3 &&
              geometry::TMath3D::IsCurved(CoordOf(*this, 0), CoordOf(*this, (n - 1) / 2), CoordOf(*this, n - 1)));
}

void TStructureWDistLoad2d::CalculateLocalAxes() {
  const int n = NodeCount();
  if (n == 0) return;
  const TVrkPointRec& first = CoordOf(*this, 0);
  const TVrkPointRec& last = CoordOf(*this, n - 1);
  TStructureCoordSystem& axes = LocalCoords();
  // Returning here leaves the three axes as they were. UpdateWaterLoadVectors needs only the
  // centre on a circle, since each node then has its own direction.
  if (IsCurved()) {
    axes.IsCircle = true;
    axes.Location = geometry::TMath2D::ComputeCircleMidpoint(first, CoordOf(*this, (n - 1) / 2), last);
    return;
  }
  axes.Location = TVrkPointRec::Average(first, last);
  axes.Axis1 = last - first;
  // For a load running down from (0, 0) to (0, -4), Axis1 is (0, -4, 0) and Axis2 (-4, 0, 0),
  // which normalizes to (-1, 0, 0).
  axes.Axis2 = {axes.Axis1.Y, -axes.Axis1.X, 0};
  axes.Axis3 = TVrkPointRec::UnitZ();
  axes.Axis1.Normalize();
  axes.Axis2.Normalize();
}

void TStructureWDistLoad2d::PostProcess() {
  TStructureWDistLoad::PostProcess();
  UpdateWaterLoadVectors();
}

// Run this once per loaded set of pressures. The raw record is both input and output: its Z holds
// the pressure before and belongs to an in-plane vector afterwards, so a second run would read 0
// and erase the loads.
void TStructureWDistLoad2d::UpdateWaterLoadVectors() {
  const int n = NodeCount();
  // Checked before the loop so that no record is converted when some are missing.
  if (Forces().Count() < n)
    throw EModelError("Water load " + std::to_string(ID()) + " has " + std::to_string(Forces().Count()) +
                      " node records for " + std::to_string(n) + " nodes");
  const TStructureCoordSystem& axes = LocalCoords();
  double sign = 1;
  if (axes.IsCircle && n >= 3) {
    const TVrkPointRec& first = CoordOf(*this, 0);
    const TVrkPointRec& middle = CoordOf(*this, (n - 1) / 2);
    const TVrkPointRec& last = CoordOf(*this, n - 1);
    // A positive Z means the nodes turn counterclockwise: (1, 0), (0, 1), (-1, 0) gives 2, so the
    // direction points towards the centre. Clockwise nodes keep it pointing outwards. Either way
    // it is the left side when going from first to last node.
    if (TVrkPointRec::Cross(middle - first, last - middle).Z > 0) sign = -1;
  }
  for (int i = 0; i < n; ++i) {
    const TVrkPointRec direction =
        axes.IsCircle ? sign * (CoordOf(*this, i) - axes.Location).Normalized() : axes.Axis1.Perp2D();
    TStructureForces& record = Forces()[i];
    // The pressure must be read before the next line overwrites it. A pressure of -10 with
    // direction (0, 1, 0) becomes (0, -10, 0).
    const TVrkPointRec load = record.GetResultVector(TStructureForces::rtvWaterLoadRaw).Z * direction;
    record.SetResultVector(TStructureForces::rtvWaterLoadRaw, load);
    record.SetResultVector(TStructureForces::rtvWaterLoad, load);
  }
}

}  // namespace vrk::model
