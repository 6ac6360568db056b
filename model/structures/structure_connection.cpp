#include "model/structures/structure_connection.h"

#include <string>

#include "model/mesh/node.h"
#include "model/model_errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

TStructureConnection::TStructureConnection(std::uint8_t connectionType)
    : TStructure(-1, fsHingePoint), FConnectionType(connectionType) {}

std::string TStructureConnection::Name() const {
  return std::string(FConnectionType == kBeamPlate ? "Beam-plate" : "Plate-plate") + " connection " +
         std::to_string(GlobalID());
}

TConnectionNodePair& TStructureConnection::NodePair(int index) const {
  if (index < 0 || index >= NodePairCount())
    throw EModelError(Name() + " has " + std::to_string(NodePairCount()) + " node pairs; pair " +
                      std::to_string(index + 1) + " was asked for");
  return *FConnectionNodePairs[static_cast<std::size_t>(index)];
}

TConnectionNodePair& TStructureConnection::AddNodePair(TNode* referenceNode, TNode* customNode) {
  return *FConnectionNodePairs.emplace_back(std::make_unique<TConnectionNodePair>(referenceNode, customNode));
}

namespace {

const TVrkPointRec& CoordOf(const TNode* node, const std::string& what) {
  if (node == nullptr) throw EModelError(what + " is not set");
  return node->Coord();
}

}  // namespace

bool TStructureConnection::GetPointFactors(const TVrkPointRec& p, double& xi, double& eta, double& zeta) const {
  xi = eta = zeta = 0;
  const TVrkPointRec& reference = CoordOf(NodePair(0).ReferenceNode(), "The reference node of " + Name());
  return TVrkPointRec::Distance(p, reference) < 1e-10;
}

bool TStructureConnection::GetDeformedPointFactors(std::span<const TVrkPointRec> deformPositions, const TVrkPointRec& p,
                                                   double& xi, double& eta, double& zeta) const {
  xi = eta = zeta = 0;
  if (deformPositions.empty()) throw EModelError("No position given for " + Name());
  return TVrkPointRec::Distance(p, deformPositions[0]) < 1e-10;
}

void TStructureConnection::AxesFromReferencePart() {
  const TConnectionNodePair& pair = NodePair(0);
  if (pair.ReferencePart() == nullptr) throw EModelError(Name() + " has no reference part");
  TStructureCoordSystem& axes = LocalCoords();
  axes.Location = CoordOf(pair.ReferenceNode(), "The reference node of " + Name());
  const TStructureCoordSystem& from = pair.ReferencePart()->LocalCoords();
  axes.Axis1 = from.Axis1;
  axes.Axis2 = from.Axis2;
  axes.Axis3 = from.Axis3;
}

bool TStructureConnection3D::Enabled() const {
  const TConnectionNodePair& pair = NodePair(0);
  return pair.ReferencePart() != nullptr && pair.CustomPart() != nullptr && pair.ReferencePart()->Enabled() &&
         pair.CustomPart()->Enabled();
}

void TStructureConnectionPlatePlate::CalculateLocalAxes() {
  const TConnectionNodePair& first = NodePair(0);
  const TConnectionNodePair& second = NodePair(1);
  if (first.ReferencePart() == nullptr) throw EModelError(Name() + " has no reference part");
  const TVrkPointRec& p0 = CoordOf(first.ReferenceNode(), "The reference node of " + Name());
  const TVrkPointRec& p1 = CoordOf(second.ReferenceNode(), "The reference node of " + Name());
  TStructureCoordSystem& axes = LocalCoords();
  axes.Location = p0;
  axes.Axis1 = (p1 - p0).Normalized();
  axes.Axis3 = first.ReferencePart()->LocalCoords().Axis3.Normalized();
  axes.Axis2 = TVrkPointRec::Cross(axes.Axis3, axes.Axis1);
}

}  // namespace vrk::model
