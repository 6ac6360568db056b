#pragma once
// The triangular soil elements of 2D projects: TSoilElem2D with what both
// kinds share (neighbours across the sides 9, 10, 11 between the corners
// 0-1, 1-2, 2-0, point location, collapse and curvature tests, determinant
// and shape quality), and the 6-node and 15-node triangles.
//
// Node-valued arguments are IDs: "node" is a node's ID and "stressPoint" a
// stress point's ID, as the loaders and buffers know them. The shape data of
// each kind is one immutable object shared by all its elements. Local
// coordinates are (xi, eta) with zeta always 0 on output; the shape
// functions receive 1 - xi - eta as their third value.

#include <array>

#include "model/mesh/soil_element.h"

namespace vrk::model {

class TSoilElem2D : public TSoilElem {
 public:
  // Neighbour across side 9, 10 or 11; another side raises
  // runtime::EIndexOutOfBounds.
  TSoilElem* GetAdjacentElement(TModelComponentType sideType) const override;
  void SetAdjacentElement(TModelComponentType sideType, TSoilElem* element) override;
  int NrSides() const override { return 1; }
  std::vector<TNode*> CreateCornerNodeList() const override;
  TModelComponentSet SupportedSideTypes() const override;
  // Filtered when two corners share a node ID.
  void TestFilter() override;
  // The element's own stress point with that ID, or its first one.
  double InterpolateNodeValuetoStressPoint(std::span<const double> nodeData, int stressPoint) const override;
  TShapeArray GetShapeArray(double xi, double eta, double zeta) const override;
  const TVrkShapeFunctions& GetShapeFunctions() const override;
  // ID of node nodeIndices[0]; the others 0. No index raises
  // runtime::EIndexOutOfBounds.
  void GetNodeIds(std::span<const int> nodeIndices, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                  std::int32_t& n4) const override;
  // Adds the NrStressPoints points at the origin (the result loaders place
  // them); an ID beyond the 32-bit range raises runtime::EMathError.
  void CreateStressPoints(TStressPointList& stressPointList) override;

  // ---- point location ----
  // Straight: P on the corner triangle (1e-12); curved: on one of the
  // linear sub-triangles of the shape data.
  bool ContainsPoint(const geometry::TVrkPointRec& p, bool useUpdatedMesh) override;
  bool CalculatePointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta,
                             bool skipTestingPointInElem, bool useUpdatedMesh) override;
  // Searches the sub-triangles over the given positions (one per node;
  // fewer raise runtime::EIndexOutOfBounds), curved or not.
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) override;

  // ---- geometry and quality (corner nodes) ----
  // Twice the corner triangle's area from the undeformed positions.
  void CalculateDet() override;
  double GetDet(bool isUpdatedMesh) const override;
  // Curved when a side's two halves (corner, middle node 3/4/5, corner)
  // change direction by more than 1e-4 (distance of the unit vectors).
  void TestCurved() override;
  double GetLengthQuality(bool isUpdatedMesh) const override;
  double GetAngleQuality(bool isUpdatedMesh) const override;
  double GetQQuality(bool isUpdatedMesh) const override;

 protected:
  TSoilElem2D(TGlobalID globalID, int nodeCount, TSoilElemOptions options) : TSoilElem(globalID, nodeCount, options) {}
  // Nodes in the kind's own storage (see TSoilElem).
  TSoilElem2D(TGlobalID globalID, TNode** nodeStorage, int nodeCount, TSoilElemOptions options)
      : TSoilElem(globalID, nodeStorage, nodeCount, options) {}
  // Corner positions 0, 1, 2.
  std::array<geometry::TVrkPointRec, 3> Corners(bool useUpdatedMesh) const;

 private:
  bool MapPointInTriangle(int a, int b, int c, std::span<const geometry::TVrkPointRec> positions,
                          const geometry::TVrkPointRec& p, bool skipTest, double& xi, double& eta, double& zeta) const;
  bool SearchSubTriangles(std::span<const geometry::TVrkPointRec> positions, const geometry::TVrkPointRec& p,
                          bool skipTest, double& xi, double& eta, double& zeta) const;

  std::array<TSoilElem*, 3> FAdjacentElements{};
};

class TSoilElem2D6Node : public TSoilElem2D {
 public:
  explicit TSoilElem2D6Node(TGlobalID globalID, TSoilElemOptions options = {})
      : TSoilElem2D(globalID, FNodeStorage, 6, options) {}
  int NrStressPoints() const override { return 3; }
  const TShapeData& ShapeData() const override;
  // The 3-node line of side 9, 10 or 11; another side raises
  // runtime::EIndexOutOfBounds.
  const TShapeData& GetSideShapeData(TModelComponentType sideType) const override;
  TSoilElemType SoilElemType() const override { return set2DTriangle6Nodes; }
  // Sides 9, 10, 11 link through their middle node 3, 4, 5; another side
  // raises EModelError "Unexpected side enumeration: %d".
  void GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const override;

 private:
  TNode* FNodeStorage[6]{};
};

class TSoilElem2D15Node : public TSoilElem2D {
 public:
  explicit TSoilElem2D15Node(TGlobalID globalID, TSoilElemOptions options = {})
      : TSoilElem2D(globalID, FNodeStorage, 15, options) {}
  int NrStressPoints() const override { return 12; }
  const TShapeData& ShapeData() const override;
  // The 5-node line of side 9, 10 or 11; another side raises
  // runtime::EIndexOutOfBounds.
  const TShapeData& GetSideShapeData(TModelComponentType sideType) const override;
  TSoilElemType SoilElemType() const override { return set2DTriangle15Nodes; }
  // Sides 9, 10, 11 link through their middle node 3, 4, 5; another side
  // leaves "nodeIndices" as it is.
  void GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const override;

 private:
  TNode* FNodeStorage[15]{};
};

// The node values of "element" (one per node; fewer raise
// runtime::EIndexOutOfBounds) interpolated to its own stress point with ID
// "stressPoint", or to its first stress point when that ID is not one of its
// own.
double InterpolateToOwnStressPoint(const TSoilElem& element, std::span<const double> nodeData, int stressPoint);

// Raises runtime::EIndexOutOfBounds naming the side and the range.
[[noreturn]] void RaiseSideIndex(int side, int first, int last);
// Raises as RaiseSideIndex unless first <= side <= last; returns side -
// first. Inline: the neighbour and face passes ask it for every side.
inline int CheckedSideIndex(TModelComponentType sideType, int first, int last) {
  const int side = static_cast<int>(sideType);
  if (side < first || side > last) [[unlikely]]
    RaiseSideIndex(side, first, last);
  return side - first;
}

}  // namespace vrk::model
