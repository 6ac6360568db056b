#pragma once
// Connections: structures (type fsHingePoint, ID -1, no nodes of their own)
// that join a reference part and a custom part at pairs of coincident nodes,
// with per node pair and per axis the kind of connection, its stiffness, its
// moment limits and the rotations and bending moment of the loaded step. The
// data model's connection builder creates them and fills the pairs.
//
// Whatever reads "the first pair" (the parts, the nodes, the point factors,
// the 3D Enabled) raises EModelError naming the connection when it has none.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/structures/structure.h"

namespace vrk::model {

// One value per axis: X, Y, Z.
template <typename T>
using TAxesValues = std::array<T, 3>;

// How an axis is connected; 0 at creation. The builder and the drawing of
// connections agree on the other codes.
using TConnectionFreedom = std::uint8_t;

class TConnectionNodePair {
 public:
  TConnectionNodePair(TNode* referenceNode, TNode* customNode)
      : FReferenceNode(referenceNode), FCustomNode(customNode) {}

  TNode* ReferenceNode() const { return FReferenceNode; }
  void SetReferenceNode(TNode* value) { FReferenceNode = value; }
  TNode* CustomNode() const { return FCustomNode; }
  void SetCustomNode(TNode* value) { FCustomNode = value; }
  TStructure* ReferencePart() const { return FReferencePart; }
  void SetReferencePart(TStructure* value) { FReferencePart = value; }
  TStructure* CustomPart() const { return FCustomPart; }
  void SetCustomPart(TStructure* value) { FCustomPart = value; }

  TAxesValues<TConnectionFreedom> TranslationFreedom{};
  TAxesValues<double> TranslationStiffness{};
  TAxesValues<double> TranslationMinimalMoment{};
  TAxesValues<double> TranslationMaximalMoment{};
  TAxesValues<TConnectionFreedom> RotationFreedom{};
  TAxesValues<double> RotationStiffness{};
  TAxesValues<double> RotationMinimalMoment{};
  TAxesValues<double> RotationMaximalMoment{};
  TAxesValues<double> CustomTotalRotation{};
  TAxesValues<double> CustomPhaseRotation{};
  TAxesValues<double> CustomIncrementalRotation{};
  TAxesValues<double> ReferenceTotalRotation{};
  TAxesValues<double> ReferencePhaseRotation{};
  TAxesValues<double> ReferenceIncrementalRotation{};
  TAxesValues<double> ActualBendingMoment{};

 private:
  TNode* FReferenceNode;
  TNode* FCustomNode;
  TStructure* FReferencePart = nullptr;
  TStructure* FCustomPart = nullptr;
};

class TStructureConnection : public TStructure {
 public:
  static constexpr std::uint8_t kBeamPlate = 1;
  static constexpr std::uint8_t kPlatePlate = 2;

  explicit TStructureConnection(std::uint8_t connectionType);

  std::uint8_t ConnectionType() const { return FConnectionType; }
  int NodePairCount() const { return static_cast<int>(FConnectionNodePairs.size()); }
  // Raises EModelError naming the connection outside 0 .. NodePairCount - 1.
  TConnectionNodePair& NodePair(int index) const;
  TConnectionNodePair& AddNodePair(TNode* referenceNode, TNode* customNode);
  const std::vector<std::unique_ptr<TConnectionNodePair>>& ConnectionNodePairs() const { return FConnectionNodePairs; }
  // The parts of the first pair.
  TStructure* GetReferencePart() const { return NodePair(0).ReferencePart(); }
  TStructure* GetCustomPart() const { return NodePair(0).CustomPart(); }

  TShapeArray GetShapeArray(double, double, double) const override { return GetPointShapeArray(); }
  // (0, 0, 0), found within 1e-10 of the first pair's reference node.
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override;
  // The same test against the first given position.
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override;

 protected:
  // "Beam-plate connection 12" or "Plate-plate connection 12" (GlobalID).
  std::string Name() const;
  // Location at the first pair's reference node, axes of the reference part.
  void AxesFromReferencePart();

 private:
  std::uint8_t FConnectionType;
  std::vector<std::unique_ptr<TConnectionNodePair>> FConnectionNodePairs;
};

class TStructureConnection2D : public TStructureConnection {
 public:
  using TStructureConnection::TStructureConnection;
};

class TStructureConnection3D : public TStructureConnection {
 public:
  using TStructureConnection::TStructureConnection;
  // Both parts of the first pair are enabled (a missing part is not).
  bool Enabled() const override;
};

class TStructureConnectionBeamPlate : public TStructureConnection3D {
 public:
  TStructureConnectionBeamPlate() : TStructureConnection3D(kBeamPlate) {}
  TConnectionNodePair& ConnectionNodePair() const { return NodePair(0); }
  TNode* ReferenceNode() const { return NodePair(0).ReferenceNode(); }
  TNode* CustomNode() const { return NodePair(0).CustomNode(); }
  void CalculateLocalAxes() override { AxesFromReferencePart(); }
};

class TStructureConnectionPlatePlate : public TStructureConnection3D {
 public:
  TStructureConnectionPlatePlate() : TStructureConnection3D(kPlatePlate) {}
  // Axis1 along the first two reference nodes, Axis3 the reference part's.
  // Needs two node pairs.
  void CalculateLocalAxes() override;
};

class TStructureConnectionPlatePlate2D : public TStructureConnection2D {
 public:
  TStructureConnectionPlatePlate2D() : TStructureConnection2D(kPlatePlate) {}
  TNode* ReferenceNode() const { return NodePair(0).ReferenceNode(); }
  TNode* CustomNode() const { return NodePair(0).CustomNode(); }
  void CalculateLocalAxes() override { AxesFromReferencePart(); }
};

}  // namespace vrk::model
