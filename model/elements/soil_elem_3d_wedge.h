#pragma once
// The 15-node wedge of layered 3D meshes: a quadratic triangle extruded
// quadratically between a bottom and a top face (node order and local
// coordinates as CalculatePrism15ShapeFunctions), its six stress points
// (three on each Gauss level, bottom first), its five sides (4 the bottom
// triangle, 5 the top triangle, 6 to 8 the rectangles over the bottom edges
// 3-1, 1-2 and 2-3) with their neighbours, and the 18-number node scheme that
// cuts the element into eight linear sub-wedges.
//
// Wedges of a layered mesh may collapse: nodes that coincide share an ID
// and the element is degenerated. SetNodes must come before
// CreateStressPoints (the stress points' positions follow the nodes). The
// topology objects are immutable and shared by all wedges.

#include <array>
#include <cstdint>

#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"

namespace vrk::model {

class TSoilElem3DWedge : public TSoilElem {
 public:
  static constexpr int kNodeCount = 15;
  static constexpr int kStressPointCount = 6;
  // Node numbers of the cut scheme: 1 to 15 are the element's nodes, 16 to
  // 18 the middle layer's mid-side points (between 12 and 10, 10 and 11, 11
  // and 12), which a 15-node element does not have.
  static constexpr int kCutNodeCount = 18;
  // Entries of nodes 16, 17 and 18 in WedgeConnectivity: the rectangle that
  // carries the point has collapsed (-1: side 3-1, -2: side 1-2, -3: side
  // 2-3), or the point is simply absent.
  static constexpr std::int32_t kCollapsedSide31 = -1;
  static constexpr std::int32_t kCollapsedSide12 = -2;
  static constexpr std::int32_t kCollapsedSide23 = -3;
  static constexpr std::int32_t kAbsentNode = -4;

  explicit TSoilElem3DWedge(TGlobalID globalID, TSoilElemOptions options = {})
      : TSoilElem(globalID, FNodeStorage, kNodeCount, options) {}

  // Neighbour across side 4 to 8; another side raises
  // runtime::EIndexOutOfBounds.
  TSoilElem* GetAdjacentElement(TModelComponentType sideType) const override;
  void SetAdjacentElement(TModelComponentType sideType, TSoilElem* element) override;
  int NrStressPoints() const override { return kStressPointCount; }
  int NrSides() const override { return 5; }
  const TShapeData& ShapeData() const override;
  // Sides 4 and 5 as 6-node triangles over the wedge's node numbers, corners
  // first and numbered so that the normal points out of the element (side
  // 5: nodes 4, 6, 5, 15, 14, 13 one-based). Another side raises
  // runtime::EIndexOutOfBounds.
  const TShapeData& GetSideShapeData(TModelComponentType sideType) const override;
  std::vector<TNode*> CreateCornerNodeList() const override;
  TSoilElemType SoilElemType() const override { return set3DPrism15Nodes; }
  void SetNodes(std::span<TNode* const> nodes) override;
  // Adds the six stress points; an ID beyond the 32-bit range raises
  // runtime::EMathError.
  void CreateStressPoints(TStressPointList& stressPointList) override;
  TModelComponentSet SupportedSideTypes() const override;
  // Sides link through their mid-side nodes, as the structures on them do:
  // three on a triangle, four on a rectangle.
  int GetNrSideNodesForLinking() const override { return 4; }
  // IDs of the listed nodes (three or four; fewer raise
  // runtime::EIndexOutOfBounds), n4 = 0 for three.
  void GetNodeIds(std::span<const int> nodeIndices, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                  std::int32_t& n4) const override;
  // The side's mid-side nodes; a side outside 4 to 8 raises
  // runtime::EIndexOutOfBounds.
  void GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const override;
  // Filtered when the element has no volume left: all three vertical edges
  // have collapsed.
  void TestFilter() override;
  // Degenerated when some rectangle side has a collapsed vertical edge.
  void TestDegenerated() override;
  // A Jacobian determinant at a stress point is negative.
  bool IsInsideOut() const override;
  // The six stress-point values extrapolated to the node with ID "node" (to
  // node 0 when the ID is not the element's); fewer than six values raise
  // runtime::EIndexOutOfBounds.
  double ExtrapolateStressPointValuetoNode(std::span<const double> stressPointData, int node) const override;
  double InterpolateNodeValuetoStressPoint(std::span<const double> nodeData, int stressPoint) const override;
  TShapeArray GetShapeArray(double xi, double eta, double zeta) const override;
  const TVrkShapeFunctions& GetShapeFunctions() const override;
  // Corner node -> its nearest stress point (same level); others null.
  TStressPoint* GetStressPointForNode(int node) const override;

  // ---- point location (Newton on the shape functions, 1e-9 tolerance) ----
  bool ContainsPoint(const geometry::TVrkPointRec& p, bool useUpdatedMesh) override;
  bool CalculatePointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta,
                             bool skipTestingPointInElem, bool useUpdatedMesh) override;
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) override;

  // The volume (Gauss sum over the stress points, undeformed positions).
  void CalculateDet() override;
  double GetDet(bool isUpdatedMesh) const override;

  // ---- cut scheme ----
  // Connectivity entry of cut node number 1 to 18 (one-based): the node ID
  // for 1 to 15; for 16 to 18 one of the negative codes above. Another number
  // raises runtime::EIndexOutOfBounds.
  std::int32_t WedgeConnectivity(int nodeNumber) const;
  // The element node standing for cut node number 1 to 18: itself for 1 to
  // 15; 15, 13 and 14 for 16, 17 and 18 (whose entries are negative).
  static int StandInNodeNumber(int nodeNumber);

  const std::array<geometry::TVrkPointRec, kStressPointCount>& StressPointCoordinates() const {
    return FStressPointCoordinates;
  }

 private:
  bool Locate(std::span<const geometry::TVrkPointRec> positions, const geometry::TVrkPointRec& p, double& a, double& b,
              double& c) const;

  std::array<TSoilElem*, 5> FAdjacentElements{};
  std::array<geometry::TVrkPointRec, kStressPointCount> FStressPointCoordinates{};
  TNode* FNodeStorage[kNodeCount]{};
};

}  // namespace vrk::model
