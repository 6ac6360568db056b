#pragma once
// The 6-node surface structures of 3D projects: plates, geogrids and
// surface drains. Nodes are numbered along the outline: corners 0, 2, 4 and
// mid-side nodes 1, 3, 5. The builder sets the nodes and then calls
// CalculateArea, CalculateMP and (plates and geogrids) CreateStressPoints;
// those and the local axes need every node set and raise EModelError naming
// the structure otherwise.

#include <cstdint>
#include <span>

#include "model/structures/structure.h"

namespace vrk::model {

class TSurfaceStructure6 : public TStructure {
 public:
  TSurfaceStructure6(std::int32_t no, TStructureType type);

  // The sum of the four linear sub-triangle areas.
  void CalculateArea();
  // The mean of the six node positions.
  void CalculateMP();
  double HArea() const { return FHArea; }

  // The shared clockwise 6-node triangle shape.
  const TShapeData* ShapeData() const override;
  // Curved when one side bends at its mid-side node.
  void UpdateIsCurved() override;
  // Location at the chain's middle point; (1, 0, 0), (0, 0, -1) and the
  // face normal with positive Y and Z, or the general rule when these are
  // not orthogonal within 1e-12.
  void CalculateLocalAxes() override;
  double GetAreaLength() const override { return FHArea; }
  // The mid-side nodes 1, 3, 5, and 0.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcPointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcPointFactorsInCoords(deformPositions, p, xi, eta, zeta);
  }
  TShapeArray GetShapeArray(double xi, double eta, double) const override { return GetTriangle6ShapeArray(xi, eta); }

 protected:
  // Three stress points (IDs 1 to 3) at the area coordinates of the corners.
  void CreateSurfaceStressPoints();
  // The same weights over the corners' updated positions.
  void UpdateSurfaceStressPoints();

 private:
  double FHArea = 0;
};

class TStructurePlate : public TSurfaceStructure6 {
 public:
  explicit TStructurePlate(std::int32_t no) : TSurfaceStructure6(no, fsPlate) {}
  void CreateStressPoints() { CreateSurfaceStressPoints(); }
  void InitializeUpdatedStressPoints() override { UpdateSurfaceStressPoints(); }
};

class TStructureGeoGrid : public TSurfaceStructure6 {
 public:
  explicit TStructureGeoGrid(std::int32_t no) : TSurfaceStructure6(no, fsGeoGrid) {}
  void CreateStressPoints() { CreateSurfaceStressPoints(); }
};

class TStructureSurfaceDrain : public TSurfaceStructure6 {
 public:
  explicit TStructureSurfaceDrain(std::int32_t no) : TSurfaceStructure6(no, fsSurfaceDrain) {}
  double TotalDischarge() const { return FTotalDischarge; }
  void SetTotalDischarge(double value) { FTotalDischarge = value; }
  double Head() const { return FHead; }
  void SetHead(double value) { FHead = value; }

 private:
  double FTotalDischarge = 0;
  double FHead = 0;
};

}  // namespace vrk::model
