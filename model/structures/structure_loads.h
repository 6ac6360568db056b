#pragma once
// Loads as structures: point, line and distributed (surface) loads and water
// loads, so that their nodes, result records and positions are handled like
// those of any other structure. Every load interpolates with the point shape
// array (the value of its first node). The 2D water load turns the loaded
// pressure at each node into a load vector normal to the load.

#include <cstdint>
#include <span>

#include "model/structures/structure.h"

namespace vrk::model {

enum TLoadOrientation : std::uint8_t { loPositiveSide, loNegativeSide };

class TStructureLoad : public TStructure {
 public:
  TStructureLoad(std::int32_t elementID, TStructureType strID) : TStructure(elementID, strID) {}

  TLoadType LoadType() const { return FLoadType; }
  void SetLoadType(TLoadType value) { FLoadType = value; }
  bool IsMovingLoad() const { return FIsMovingLoad; }
  void SetIsMovingLoad(bool value) { FIsMovingLoad = value; }
  // Negative when the first node's ID is not below the last node's.
  TLoadOrientation LoadOrientation() const;

  // The location becomes the mean node position; the axes stay.
  void CalculateLocalAxes() override;
  TShapeArray GetShapeArray(double, double, double) const override { return GetPointShapeArray(); }
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcPointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcPointFactorsInCoords(deformPositions, p, xi, eta, zeta);
  }

 private:
  TLoadType FLoadType = LoadTypeNone;
  bool FIsMovingLoad = false;
};

class TStructurePointLoad : public TStructureLoad {
 public:
  explicit TStructurePointLoad(std::int32_t elementID);
  // (0, 0, 0), found when "p" lies within 1e-10 of the node.
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override;
  // The same test against the first given position.
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override;
};

class TStructureLineLoad : public TStructureLoad {
 public:
  TStructureLineLoad(std::int32_t elementID, int nrNodes);
  const TShapeData* ShapeData() const override { return &LineShapeDataFor(NodeCount()); }
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactorsInCoords(deformPositions, p, xi, eta, zeta);
  }
};

// A surface load; without shape data of its own it finds no point, the 6-
// and 8-node kinds below do.
class TStructureDistLoad : public TStructureLoad {
 public:
  explicit TStructureDistLoad(std::int32_t elementID) : TStructureLoad(elementID, fsDistLoad) {}
};

class TStructureDistLoad6 : public TStructureDistLoad {
 public:
  explicit TStructureDistLoad6(std::int32_t elementID);
  const TShapeData* ShapeData() const override;
};

class TStructureDistLoad8 : public TStructureDistLoad {
 public:
  explicit TStructureDistLoad8(std::int32_t elementID);
  const TShapeData* ShapeData() const override;
};

class TStructureWDistLoad : public TStructureLoad {
 public:
  TStructureWDistLoad(std::int32_t elementID, std::int32_t uniqueCounter)
      : TStructureLoad(elementID, fsWDistLoad), FUniqueCounter(uniqueCounter) {}
  // Identifies the water load with its soil element and side across phases.
  std::int32_t UniqueCounter() const { return FUniqueCounter; }
  // The outward normal of a surface water load. Raises EModelError "GetNormal
  // should not be called for <class>" for kinds without one.
  virtual geometry::TVrkPointRec GetNormal() const;

 private:
  std::int32_t FUniqueCounter;
};

class TStructureWDistLoad6 : public TStructureWDistLoad {
 public:
  TStructureWDistLoad6(std::int32_t elementID, std::int32_t uniqueCounter);
  const TShapeData* ShapeData() const override;
  // Nodes 1, 3 and 5, and 0.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  geometry::TVrkPointRec GetNormal() const override;
};

class TStructureWDistLoad8 : public TStructureWDistLoad {
 public:
  TStructureWDistLoad8(std::int32_t elementID, std::int32_t uniqueCounter);
  const TShapeData* ShapeData() const override;
  // Nodes 4, 5, 6 and 7.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  geometry::TVrkPointRec GetNormal() const override;
};

// The water load along a side of a 2D soil element. PostProcess needs the
// node records (CreateForces) holding the loaded pressure in the Z
// component of rtvWaterLoadRaw.
class TStructureWDistLoad2d : public TStructureWDistLoad {
 public:
  TStructureWDistLoad2d(std::int32_t elementID, int nrNodes);
  const TShapeData* ShapeData() const override { return &LineShapeDataFor(NodeCount()); }
  // Two nodes: both; otherwise the middle node.
  void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const override;
  geometry::TVrkPointRec GetNormal() const override;
  void UpdateIsCurved() override;
  // Curved: the circle's centre, axes unchanged. Straight: the middle, with
  // Axis2 the right-hand perpendicular of the load's direction.
  void CalculateLocalAxes() override;
  // Makes the water-load vectors; raises EModelError when the node records
  // are missing.
  void PostProcess() override;
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactorsInCoords(deformPositions, p, xi, eta, zeta);
  }

 private:
  void UpdateWaterLoadVectors();
};

}  // namespace vrk::model
