#pragma once
// The line and point structures of 3D projects (beams, embedded piles,
// volume piles, anchor grout bodies, node-to-node anchors) and the kinds
// shared by 2D and 3D projects (drains, wells, prescribed displacements,
// fixed-end anchors, point supports). Geometric set-up needs the nodes it
// reads set; an unset node raises EModelError naming the structure.

#include <cstdint>
#include <span>

#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"

namespace vrk::model {

class TStructureBeam : public TLinearStructure {
 public:
  explicit TStructureBeam(std::int32_t no) : TLinearStructure(no, 3, fsBeam) {}
  // MP and MPChain at node 1, the beam's middle node.
  void SetMiddleNode();
};

// The segments of piles and anchors take their origin at the chain's first
// node (node 0 when no chain node is set), so the whole member shares it.
class TChainSegment : public TLinearStructure {
 public:
  TChainSegment(std::int32_t no, TStructureType type) : TLinearStructure(no, 3, type) {}
  void CalculateLocalAxes() override;
};

class TStructureEmbeddedPile : public TChainSegment {
 public:
  explicit TStructureEmbeddedPile(std::int32_t no) : TChainSegment(no, fsEmbeddedPile) {}
  // The soil element that holds the segment.
  TSoilElem::TGlobalID SoilElem() const { return FSoilElem; }
  void SetSoilElem(TSoilElem::TGlobalID value) { FSoilElem = value; }

 private:
  TSoilElem::TGlobalID FSoilElem;
};

class TStructureVolumePile : public TChainSegment {
 public:
  explicit TStructureVolumePile(std::int32_t no) : TChainSegment(no, fsVolumePile) {}
};

class TStructureAnchorGroutBody : public TChainSegment {
 public:
  explicit TStructureAnchorGroutBody(std::int32_t no) : TChainSegment(no, fsAnchorGroutBody) {}
};

class TStructureAnchor : public TLinearStructure {
 public:
  explicit TStructureAnchor(std::int32_t no) : TLinearStructure(no, 2, fsNodeToNodeAnchor) {}
};

class TStructureDrain : public TLinearStructure {
 public:
  TStructureDrain(std::int32_t no, int nrNodes) : TLinearStructure(no, nrNodes, fsDrain) {}
  double TotalDischarge() const { return FTotalDischarge; }
  void SetTotalDischarge(double value) { FTotalDischarge = value; }
  double Head() const { return FHead; }
  void SetHead(double value) { FHead = value; }

 private:
  double FTotalDischarge = 0;
  double FHead = 0;
};

class TStructureWell : public TLinearStructure {
 public:
  TStructureWell(std::int32_t no, int nrNodes) : TLinearStructure(no, nrNodes, fsWell) {}
  double TotalDischarge() const { return FTotalDischarge; }
  void SetTotalDischarge(double value) { FTotalDischarge = value; }
  double Head() const { return FHead; }
  void SetHead(double value) { FHead = value; }
  double QWell() const { return FQWell; }
  void SetQWell(double value) { FQWell = value; }

 private:
  double FTotalDischarge = 0;
  double FHead = 0;
  double FQWell = 0;
};

// Xi = Eta = Zeta = 0, found when "p" lies within 1e-10 of node 0 (or of the
// first deformed position). No node (or position) finds nothing.
bool PointRuleFactors(const TStructure& s, const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta);
bool PointRuleDeformedFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                              double& xi, double& eta, double& zeta);

class TStructurePrescribedDispl : public TLinearStructure {
 public:
  // A component above this in a prescribed displacement marks an axis
  // without one.
  static constexpr double kFreeMark = 10000;

  TStructurePrescribedDispl(std::int32_t no, int nrNodes) : TLinearStructure(no, nrNodes, fsPrediscDispl) {}
  bool XFree() const { return FXFree; }
  void SetXFree(bool value) { FXFree = value; }
  bool YFree() const { return FYFree; }
  void SetYFree(bool value) { FYFree = value; }
  bool ZFree() const { return FZFree; }
  void SetZFree(bool value) { FZFree = value; }

  // Replaces the free marks of every node record by 0 and sets the free
  // flags of those axes.
  void PostProcess() override;
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return PointRuleFactors(*this, p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return PointRuleDeformedFactors(deformPositions, p, xi, eta, zeta);
  }

 private:
  bool FXFree = false;
  bool FYFree = false;
  bool FZFree = false;
};

// A structure on one node.
class TPointStructure : public TStructure {
 public:
  TPointStructure(std::int32_t no, TStructureType type) : TStructure(no, type) { SetNrNodes(1); }
  const TShapeData* ShapeData() const override;
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return PointRuleFactors(*this, p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return PointRuleDeformedFactors(deformPositions, p, xi, eta, zeta);
  }
  TShapeArray GetShapeArray(double, double, double) const override { return GetPointShapeArray(); }
};

// The fixed-end anchor of 2D projects: a node, a length and an angle.
class TStructureFixedAnchor : public TPointStructure {
 public:
  explicit TStructureFixedAnchor(std::int32_t no) : TPointStructure(no, fsFixedAnchor) {}
  double Length() const { return FLength; }
  void SetLength(double value) { FLength = value; }
  double Angle() const { return FAngle; }
  void SetAngle(double value) { FAngle = value; }

 private:
  double FLength = 0;
  double FAngle = 0;
};

// The point support of 3D projects.
class TStructureFixedAnchor3D : public TPointStructure {
 public:
  explicit TStructureFixedAnchor3D(std::int32_t no) : TPointStructure(no, fsPointSupport) {}
  double PSForce() const override { return FPSForce; }
  void SetPSForce(double value) override { FPSForce = value; }
  // Location at the node; the axes keep their values.
  void CalculateLocalAxes() override;

 private:
  double FPSForce = 0;
};

}  // namespace vrk::model
