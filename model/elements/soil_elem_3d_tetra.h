#pragma once
// The 10-node tetrahedron of 3D projects (corners 0 to 3, mid-edge nodes 4
// to 9), its four faces 9 to 12 with their neighbours, and the linear
// tetrahedra (TTetra) that point location cuts a curved element into.
//
// Node-valued arguments are IDs, as for the triangles. Stress point k + 1
// lies nearest to corner k; its global position is worked out from the
// nodes when the points are made, so SetNodes must come before
// CreateStressPoints. The topology (TTetraShapeDataStorage) is one immutable
// object shared by all tetrahedra.

#include <array>
#include <memory>

#include "geometry/shapes.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"

namespace vrk::model {

using TTetraVertices = std::array<geometry::TVrkPointRec, 4>;

// One linear tetrahedron by its corners V0..V3. Its faces (V0, V1, V3),
// (V0, V2, V1), (V0, V3, V2), (V1, V2, V3) have outward right-handed normals
// when the corners are in the orientation of the element's local corners.
struct TTetra {
  TTetraVertices Vertices;

  static TTetra Create(const TTetraVertices& vertices) { return {vertices}; }
  std::array<geometry::TTriangle3d, 4> Faces() const;
  // P inside or on the boundary (within "tolerance").
  bool Contains(const geometry::TVrkPointRec& p, double tolerance) const;
};

// The topology of the 10-node tetrahedron and of its four faces.
class TTetraShapeDataStorage {
 public:
  TTetraShapeDataStorage();
  // The one instance all tetrahedra share.
  static const TTetraShapeDataStorage& Instance();

  const TShapeData& GetTetraShapeData() const { return *FShapeDataTetra; }
  // The 6-node description of face 9 to 12; another side raises
  // runtime::EIndexOutOfBounds.
  const TShapeData& GetSideShapeData(TModelComponentType sideType) const;
  // The face's three mid-edge nodes (its face nodes 3, 4, 5), in order.
  std::array<int, 3> GetLinkSideNodes(TModelComponentType sideType) const;

 private:
  std::unique_ptr<TShapeData> FShapeDataTetra;
  std::array<std::unique_ptr<TShapeData>, 4> FShapeData2DDeformed6NodesSides;
};

class TSoilElem3DTetra : public TSoilElem {
 public:
  explicit TSoilElem3DTetra(TGlobalID globalID, TSoilElemOptions options = {})
      : TSoilElem(globalID, FNodeStorage, 10, options) {}

  // Neighbour across face 9 to 12; another side raises
  // runtime::EIndexOutOfBounds.
  TSoilElem* GetAdjacentElement(TModelComponentType sideType) const override;
  void SetAdjacentElement(TModelComponentType sideType, TSoilElem* element) override;
  int NrStressPoints() const override { return 4; }
  int NrSides() const override { return 4; }
  const TShapeData& ShapeData() const override;
  // Face 9 to 12; another side raises runtime::EIndexOutOfBounds.
  const TShapeData& GetSideShapeData(TModelComponentType sideType) const override;
  std::vector<TNode*> CreateCornerNodeList() const override;
  TSoilElemType SoilElemType() const override { return set3DTetra10Nodes; }
  // Replaces the nodes.
  void SetNodes(std::span<TNode* const> nodes) override;
  // Adds the four stress points at their global positions; an ID beyond the
  // 32-bit range raises runtime::EMathError.
  void CreateStressPoints(TStressPointList& stressPointList) override;
  TModelComponentSet SupportedSideTypes() const override;
  int GetNrSideNodesForLinking() const override { return 3; }
  // IDs of nodes nodeIndices[0..2], n4 = 0; fewer than three indices raise
  // runtime::EIndexOutOfBounds.
  void GetNodeIds(std::span<const int> nodeIndices, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                  std::int32_t& n4) const override;
  // The face's three mid-edge nodes; a side outside 9 to 12 raises
  // runtime::EIndexOutOfBounds.
  void GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const override;
  // Filtered when an edge has collapsed completely: its corners share an ID
  // and so do the two pairs of mid-edge nodes that then coincide.
  void TestFilter() override;
  // A Jacobian determinant at one of the stress points is negative
  // (undeformed positions).
  bool IsInsideOut() const override;
  // Extrapolates the four stress-point values to the node with ID "node"
  // (to node 0 when the ID is not one of the element's); fewer than four
  // values raise runtime::EIndexOutOfBounds.
  double ExtrapolateStressPointValuetoNode(std::span<const double> stressPointData, int node) const override;
  double InterpolateNodeValuetoStressPoint(std::span<const double> nodeData, int stressPoint) const override;
  TShapeArray GetShapeArray(double xi, double eta, double zeta) const override;
  const TVrkShapeFunctions& GetShapeFunctions() const override;
  // Corner k (by node ID) -> stress point k + 1; other nodes null.
  TStressPoint* GetStressPointForNode(int node) const override;

  // ---- point location ----
  // Inside one of the linear tetrahedra (1e-10): the corner tetrahedron when
  // straight, the eight sub-tetrahedra when curved.
  bool ContainsPoint(const geometry::TVrkPointRec& p, bool useUpdatedMesh) override;
  // Only points inside the undeformed element are located, whatever
  // "useUpdatedMesh" says; it chooses the positions the local coordinates
  // are interpolated over. The skip flag is not used.
  bool CalculatePointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta,
                             bool skipTestingPointInElem, bool useUpdatedMesh) override;
  // Local coordinates of P over the given node positions (ten; fewer raise
  // runtime::EIndexOutOfBounds), by the sub-tetrahedron that contains it.
  // P must also lie inside the undeformed element.
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) override;

  // ---- geometry and quality ----
  // The corner volume from the undeformed positions, then TestCurved.
  void CalculateDet() override;
  double GetDet(bool isUpdatedMesh) const override;
  // Curved when a mid-edge node leaves its edge (triangle area above 1e-10).
  void TestCurved() override;
  // A curved element that is inside out scores 0 on the following five
  // measures and -1 on SICN.
  double GetLengthQuality(bool isUpdatedMesh) const override;
  double GetAreaQuality(bool isUpdatedMesh) const override;
  double GetAngleQuality(bool isUpdatedMesh) const override;
  double GetQQuality(bool isUpdatedMesh) const override;
  double GetVolumeQQuality(bool isUpdatedMesh) const override;
  double GetQualitySICN(bool isUpdatedMesh) const override;
  // The largest direction change along an edge (see EdgeBend).
  double MaxCurve() const override;

  // The global positions of the four stress points, from the undeformed
  // node positions (all zero while a node is missing). Worked out when
  // asked rather than kept: a mesh holds millions of elements.
  std::array<geometry::TVrkPointRec, 4> StressPointCoordinates() const;

 private:
  std::array<geometry::TVrkPointRec, 4> Corners(bool useUpdatedMesh) const;
  std::array<geometry::TVrkPointRec, 10> Positions(bool useUpdatedMesh) const;
  bool ScoresZero() const { return IsCurved() && IsInsideOut(); }

  std::array<TSoilElem*, 4> FAdjacentElements{};
  // The ten nodes, beside the element (see TSoilElem).
  TNode* FNodeStorage[10]{};
};

}  // namespace vrk::model
