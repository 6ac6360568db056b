/*
 * Supplies geometry and result post-processing for line and point structures. Local axes and
 * middle points come from node positions, point lookups compare a position with a single node, and
 * the prescribed-displacement pass turns marker values into flags per axis. The geometric set-up
 * raises on an unset node, while the point lookups just report nothing found.
 */
#include "model/structures/structure_lines.h"

#include <string>

#include "model/mesh/node.h"
#include "model/model_errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

const TNode& LineNode(const TStructure& s, int index) {
  const TNode* node = s.GetNode(index);
  if (node == nullptr)
    throw EModelError("Node " + std::to_string(index) + " of structure " + std::to_string(s.ID()) + " is not set");
  return *node;
}

}  // namespace

void TStructureBeam::SetMiddleNode() {
  const TVrkPointRec& middle = LineNode(*this, 1).Coord();
  SetMPChain(middle);
  SetMP(middle);
}

void TChainSegment::CalculateLocalAxes() {
  const TNode* origin = FirstChainNode() != nullptr ? FirstChainNode() : &LineNode(*this, 0);
  SetLocalAxesFromPoints(origin->Coord(), LineNode(*this, 2).Coord());
}

bool PointRuleFactors(const TStructure& s, const TVrkPointRec& p, double& xi, double& eta, double& zeta) {
  // Zeroed before the test, so the factors are defined even when the result is false.
  xi = eta = zeta = 0;
  const TNode* node = s.NodeCount() > 0 ? s.GetNode(0) : nullptr;
  return node != nullptr && TVrkPointRec::Distance(p, node->Coord()) < 1e-10;
}

bool PointRuleDeformedFactors(std::span<const TVrkPointRec> deformPositions, const TVrkPointRec& p, double& xi,
                              double& eta, double& zeta) {
  xi = eta = zeta = 0;
  return !deformPositions.empty() && TVrkPointRec::Distance(p, deformPositions[0]) < 1e-10;
}

void TStructurePrescribedDispl::PostProcess() {
  // Needs freshly loaded records: a second pass finds the marks already 0 and leaves the flags
  // false. One marked node frees the axis for the whole structure.
  FXFree = FYFree = FZFree = false;
  for (int i = 0; i < NodeCount() && i < Forces().Count(); ++i) {
    TStructureForces& record = Forces()[i];
    TVrkPointRec v = record.GetResultVector(TStructureForces::rtvPrescribedDisplacement);
    auto clear = [](double& component, bool& isFree) {
      // The test is strict and signed: 12000 becomes 0 and frees its axis, while 10000 and -12000
      // stay.
      if (component <= kFreeMark) return;
      component = 0;
      isFree = true;
    };
    clear(v.X, FXFree);
    clear(v.Y, FYFree);
    clear(v.Z, FZFree);
    record.SetResultVector(TStructureForces::rtvPrescribedDisplacement, v);
  }
}

const TShapeData* TPointStructure::ShapeData() const {
  static const TShapeDataPoint point;
  return &point;
}

void TStructureFixedAnchor3D::CalculateLocalAxes() { LocalCoords().Location = LineNode(*this, 0).Coord(); }

}  // namespace vrk::model
