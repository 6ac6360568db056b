#pragma once
// Interfaces: double-sided structures between soil and a wall (or between
// two soil bodies). Each node exists twice, once on the soil side (Nodes)
// and once on the wall side (NodesW); the two copies coincide unless the
// mesh separates them, and where they are the very same node object the
// interface has linked nodes. TStructureWallInterface6 is the 6-node
// triangular wall interface of 3D projects; the 2D interface of the data
// model derives from TStructureInterface as well.

#include <array>
#include <cstdint>
#include <span>

#include "model/structures/structure.h"

namespace vrk::model {

class TSoilElem;

class TStructureInterface : public TStructure {
 public:
  static constexpr int kMaxWallNodes = 9;

  // An interface of 8 nodes; kinds change the count.
  explicit TStructureInterface(std::int32_t no);

  bool HasLinkedNodes() const { return FHasLinkedNodes; }
  void SetHasLinkedNodes(bool value) { FHasLinkedNodes = value; }
  double InterfVThickness() const { return FInterfVThickness; }
  void SetInterfVThickness(double value) { FInterfVThickness = value; }
  TSoilElem* SoilElem() const { return FSoilElem; }
  void SetSoilElem(TSoilElem* value) { FSoilElem = value; }
  // The side code (4 to 12) of SoilElem the interface lies on.
  std::uint8_t SoilSide() const { return FSoilSide; }
  void SetSoilSide(std::uint8_t value) { FSoilSide = value; }

  // Computes the middle point (the node list is not needed).
  void CreateMiddleNodes() { CalulateMP(); }
  // The length of the water-flow vector of node record "nodeIndex".
  double GetWaterFlow(int nodeIndex) const;
  // HasLinkedNodes = some soil-side node is the very wall-side node object.
  void UpdateHasLinkedNodes();

  virtual void CalulateArea();
  virtual void CalulateMP();
  virtual void CreateStressPoints() = 0;
  virtual void GetWallLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const = 0;
  // The discharge through the interfaces of a chain.
  virtual double CalculateDischarge(std::span<TStructureInterface* const> interfaceChain,
                                    bool isAxisymmetric) const = 0;

  std::int32_t GetConnecS(int index) const override;
  std::int32_t GetConnecW(int index) const override;
  // Wall-side node "index" (0 to 8; others raise runtime::EIndexOutOfBounds).
  TNode* GetNodesW(int index) const override;
  void SetNodesW(int index, TNode* value) override;
  // When enabled, updates HasLinkedNodes.
  void PostProcess() override;
  double GetAreaLength() const override { return FVArea; }
  // A soil-side node, or with "includingIndirectNodes" also a wall-side one.
  bool UseNode(std::int32_t nodeID, bool includingIndirectNodes) const override;
  // The node's partner on the other side (the wall side is tested first at
  // each index); the node itself when it is neither.
  TNode* GetNodeOtherSide(TNode* node) const override;
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcPointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcPointFactorsInCoords(deformPositions, p, xi, eta, zeta);
  }

 protected:
  void SetVArea(double value) { FVArea = value; }

 private:
  bool FHasLinkedNodes = false;
  std::array<TNode*, kMaxWallNodes> FNodesW{};
  double FInterfVThickness = 0;
  TSoilElem* FSoilElem = nullptr;
  std::uint8_t FSoilSide = 0;
  double FVArea = 0;
};

// Six nodes in the soil triangle's order: corners 0, 1, 2; middles 3 (0-1),
// 4 (1-2), 5 (2-0).
class TStructureWallInterface6 : public TStructureInterface {
 public:
  explicit TStructureWallInterface6(std::int32_t no);

  const TShapeData* ShapeData() const override;
  // The area in the interface's own plane (shoelace over the nodes).
  void CalulateArea() override;
  void CalulateMP() override;
  // Six stress points (IDs 1 to 6) at the triangle's integration points.
  void CreateStressPoints() override;
  // Soil-side (GetLinkNodes) and wall-side middle nodes 3, 4, 5, and 0.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  void GetWallLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  TShapeArray GetShapeArray(double xi, double eta, double) const override {
    return GetTriangle6ElementShapeArray(xi, eta);
  }
  // Face area times mean water flow of its corners, over the chain.
  double CalculateDischarge(std::span<TStructureInterface* const> interfaceChain, bool isAxisymmetric) const override;
  void CalculateLocalAxes() override;
  void UpdateIsCurved() override;
};

// "structure" as an interface, or null when it is none (or null).
inline TStructureInterface* AsStructureInterface(TStructure* structure) {
  if (structure == nullptr || structure->StructureType() != fsInterface) return nullptr;
  return dynamic_cast<TStructureInterface*>(structure);
}

}  // namespace vrk::model
