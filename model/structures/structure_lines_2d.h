#pragma once
// The line structures of 2D projects: plates (also tunnel linings),
// geotextiles, embedded beam rows and interfaces. Their normals lie in the
// XY plane, or point radially on a curved element. Geometric set-up needs
// the nodes it reads set; an unset node raises EModelError naming the
// structure.

#include <array>
#include <cstdint>
#include <span>

#include "model/structures/structure.h"
#include "model/structures/structure_interface.h"

namespace vrk::model {

class TSoilElem;

// A 2D line element whose middle point is its middle node.
class TLine2DStructure : public T2DLinearStructure {
 public:
  using T2DLinearStructure::T2DLinearStructure;
  // MP at node Count div 2.
  void CalculateMP();
  // Both ends of a 2-node element, else only the middle node.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
};

class TStructurePlate2D : public TLine2DStructure {
 public:
  TStructurePlate2D(std::int32_t no, int nrNodes) : TLine2DStructure(no, nrNodes, fsPlate2D) {}
  std::int32_t TunnelID() const { return FTunnelID; }
  void SetTunnelID(std::int32_t value) { FTunnelID = value; }
  double RealizedContraction() const { return FRealizedContraction; }
  void SetRealizedContraction(double value) { FRealizedContraction = value; }
  double TotalContraction() const { return FTotalContraction; }
  void SetTotalContraction(double value) { FTotalContraction = value; }

  // Curved when first, middle and last node do not lie on one line.
  void UpdateIsCurved() override;
  // The 2D rule; a curved plate becomes a circle about its centre.
  void CalculateLocalAxes() override;

 private:
  std::int32_t FTunnelID = 0;
  double FRealizedContraction = 0;
  double FTotalContraction = 0;
};

class TStructureGeoTextile2D : public TLine2DStructure {
 public:
  TStructureGeoTextile2D(std::int32_t no, int nrNodes) : TLine2DStructure(no, nrNodes, fsGeoGrid2D) {}
};

// An embedded beam row: the beam's nodes and, per node, the soil-side node
// it is tied to (soil-side index 0 to 4; others raise
// runtime::EIndexOutOfBounds).
class TStructureEmbeddedBeam : public TLine2DStructure {
 public:
  static constexpr int kMaxSoilNodes = 5;

  TStructureEmbeddedBeam(std::int32_t no, int nrNodes) : TLine2DStructure(no, nrNodes, fsEmbeddedPileRow) {}
  TSoilElem* Soil1() const { return FSoil1; }
  void SetSoil1(TSoilElem* value) { FSoil1 = value; }
  TSoilElem* Soil2() const { return FSoil2; }
  void SetSoil2(TSoilElem* value) { FSoil2 = value; }

  TNode* GetNodesW(int index) const override;
  void SetNodesW(int index, TNode* node) override;
  // The partner across the row, once one of its soil elements is active.
  TNode* GetNodeOtherSide(TNode* node) const override;
  // The line rule over the soil-side nodes.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;

 private:
  std::array<TNode*, kMaxSoilNodes> FNodesW{};
  TSoilElem* FSoil1 = nullptr;
  TSoilElem* FSoil2 = nullptr;
};

class TStructureInterface2D : public TStructureInterface {
 public:
  // More node pairs than the second side holds (9) raise EModelError.
  TStructureInterface2D(std::int32_t no, int nrNodes);

  std::int32_t LinkedSoil() const { return FLinkedSoil; }
  void SetLinkedSoil(std::int32_t value) { FLinkedSoil = value; }
  std::int32_t LinkedSoilSide() const { return FLinkedSoilSide; }
  void SetLinkedSoilSide(std::int32_t value) { FLinkedSoilSide = value; }
  std::int32_t ClusterID() const { return FClusterID; }
  void SetClusterID(std::int32_t value) { FClusterID = value; }
  double Length() const { return FLength; }
  // The sum of the distances of consecutive nodes.
  void CalculateLength();

  const TShapeData* ShapeData() const override { return &LineShapeDataFor(NodeCount()); }
  void UpdateIsCurved() override;
  // The mirror of the plate's rule: Axis2 points to the other side.
  void CalculateLocalAxes() override;
  // Local axes and linked nodes, whether enabled or not.
  void PostProcess() override;
  double GetAreaLength() const override { return FLength; }
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  void GetWallLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactorsInCoords(deformPositions, p, xi, eta, zeta);
  }
  TShapeArray GetShapeArray(double xi, double, double) const override { return GetLineShapeArray(xi); }
  // Towards the circle's centre on a curved interface, else Axis2.
  geometry::TVrkPointRec GetNormalAt(double xi, double eta, double zeta) const override;
  // MP at node Count div 2.
  void CalulateMP() override;
  // One stress point per node, IDs 0 to Count - 1, at the origin: the mesh
  // file gives their positions.
  void CreateStressPoints() override;
  // The trapezoidal sum of the water flows along the chain's interfaces,
  // weighted with the radius X when axisymmetric.
  double CalculateDischarge(std::span<TStructureInterface* const> interfaceChain, bool isAxisymmetric) const override;

 private:
  std::int32_t FLinkedSoil = 0;
  std::int32_t FLinkedSoilSide = 0;
  std::int32_t FClusterID = 0;
  double FLength = 0;
};

}  // namespace vrk::model
