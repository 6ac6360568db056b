#pragma once
// Shape data: the drawing topology of one kind of element or element side,
// independent of any particular element: its nodes with their local
// positions, a subdivision into linear triangles (faces) with their edges,
// the outline as a closed sequence of nodes, and the faces inside.
//
// Index results are zero-based local node numbers of the element (positions
// in the element's node list). Every table lookup checks its index: an index
// outside a table raises runtime::EIndexOutOfBounds naming the table and the
// index. The objects hold no state beyond a side number, so one instance per
// kind serves every element of that kind, from any thread.

#include <memory>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model {

struct TEdge {
  int NodeIndex1 = 0;
  int NodeIndex2 = 0;
  bool operator==(const TEdge&) const = default;
};

class TShapeData {
 public:
  virtual ~TShapeData() = default;

  virtual int NrNodeIndices() const = 0;
  virtual int GetNodeIndices(int index) const = 0;
  // Local coordinates (Xi, Eta, Zeta) of node "index".
  virtual geometry::TVrkPointRec GetShapeLocations(int index) const = 0;
  virtual int NrEdges() const = 0;
  virtual TEdge GetEdges(int index) const = 0;
  virtual int NrFaces() const = 0;
  virtual int GetNrFaceEdges(int index) const = 0;
  // The edge number of edge "edgeIndex" of face "faceIndex".
  virtual int GetFaceEdges(int faceIndex, int edgeIndex) const = 0;
  virtual int GetFaceNode(int faceIndex, int nodeIndex) const = 0;
  virtual int GetNrFaceNodes(int index) const = 0;
  // The outline; none in the base.
  virtual int NrOutSideContour() const { return 0; }
  virtual int GetOutsideCountour(int index) const { return 0; }
  // Face numbers of the faces inside the element; none in the base.
  virtual int NrInsideFaces() const { return 0; }
  virtual int GetInsideFaces(int index) const { return 0; }
};

// Raises runtime::EIndexOutOfBounds "<what> index <index> is outside 0 to
// <count - 1>".
[[noreturn]] void RaiseShapeIndex(const char* what, int index, int count);
// Raises as RaiseShapeIndex unless 0 <= index < count. Inline: the element
// passes ask it for every node they visit.
inline void CheckShapeIndex(const char* what, int index, int count) {
  if (index < 0 || index >= count) [[unlikely]]
    RaiseShapeIndex(what, index, count);
}

// The element shapes are table driven; the tables live in the .cpp file.
struct TShapeTables;

class TTableShapeData : public TShapeData {
 public:
  int NrNodeIndices() const override;
  int GetNodeIndices(int index) const override;
  geometry::TVrkPointRec GetShapeLocations(int index) const override;
  int NrEdges() const override;
  TEdge GetEdges(int index) const override;
  int NrFaces() const override;
  int GetNrFaceEdges(int index) const override;
  int GetFaceEdges(int faceIndex, int edgeIndex) const override;
  int GetFaceNode(int faceIndex, int nodeIndex) const override;
  int GetNrFaceNodes(int index) const override;
  int NrOutSideContour() const override;
  int GetOutsideCountour(int index) const override;
  int NrInsideFaces() const override;
  int GetInsideFaces(int index) const override;

 protected:
  explicit TTableShapeData(const TShapeTables& tables) : FTables(tables) {}
  // Maps a node number of the tables to the element's node number; the
  // identity unless a subclass renumbers.
  virtual int MapNode(int node) const { return node; }

 private:
  const TShapeTables& FTables;
};

// 6-node triangle: corners 0, 1, 2; mid-side nodes 3 (0-1), 4 (1-2), 5 (2-0).
class TShapeData2DDeformed6Nodes : public TTableShapeData {
 public:
  TShapeData2DDeformed6Nodes();
  // The one inner face (face 3) for every index.
  int GetInsideFaces(int index) const override { return 3; }
};

// The 6-node triangle for elements numbered along the outline (corner, mid,
// corner, mid, corner, mid). Face-edge numbers are not renumbered.
class TShapeData2DDeformed6NodesClockWise : public TShapeData2DDeformed6Nodes {
 public:
  geometry::TVrkPointRec GetShapeLocations(int index) const override;

 protected:
  int MapNode(int node) const override;
};

// A face of a 10-node tetrahedron drawn as a 6-node triangle: node numbers
// are those of the tetrahedron. "sideType" is esSoil_TSide_1 to
// esSoil_TSide_4; another value raises runtime::EIndexOutOfBounds.
class TShapeData2DDeformed6NodesSide : public TShapeData2DDeformed6Nodes {
 public:
  explicit TShapeData2DDeformed6NodesSide(int sideType);
  int LSide() const { return FLSide; }

 protected:
  int MapNode(int node) const override;

 private:
  int FLSide;
};

// 15-node triangle: corners 0 to 2, middles 3 to 5, quarter points 6 to 11,
// inner nodes 12 to 14.
class TShapeData2DDeformed15Nodes : public TTableShapeData {
 public:
  TShapeData2DDeformed15Nodes();
};

// 8-node quadrilateral: corners 0 to 3, mid-side nodes 4 to 7 and a ninth
// location, the centre, which the faces use as node 8. Its edges are the
// eight outline edges; its faces list no edges.
class TShapeData2DDeformed8Nodes : public TTableShapeData {
 public:
  TShapeData2DDeformed8Nodes();
};

class TShapeData2DDeformed8NodesClockWise : public TShapeData2DDeformed8Nodes {
 public:
  geometry::TVrkPointRec GetShapeLocations(int index) const override;

 protected:
  int MapNode(int node) const override;
};

// The four corners of a tetrahedron (to draw and cut 10-node tetrahedra);
// GetShapeLocations covers all ten nodes of the 10-node tetrahedron.
class TShapeDataTetra : public TTableShapeData {
 public:
  TShapeDataTetra();
};

// One node at the origin; no edges, no faces.
class TShapeDataPoint : public TShapeData {
 public:
  int NrNodeIndices() const override { return 1; }
  int GetNodeIndices(int index) const override;
  geometry::TVrkPointRec GetShapeLocations(int index) const override;
  int NrEdges() const override { return 0; }
  TEdge GetEdges(int) const override { return {0, 0}; }
  int NrFaces() const override { return 0; }
  int GetNrFaceEdges(int) const override { return 0; }
  int GetFaceEdges(int, int) const override { return 0; }
  int GetFaceNode(int, int) const override { return 0; }
  int GetNrFaceNodes(int) const override { return 0; }
};

// A line of n nodes numbered along it; edge i joins nodes i and i + 1.
class TShapeData1DNodes : public TShapeData {
 public:
  int NrNodeIndices() const override { return 2; }
  int GetNodeIndices(int index) const override;
  // (index, 0, 0) unless a subclass places its nodes otherwise.
  geometry::TVrkPointRec GetShapeLocations(int index) const override;
  int NrEdges() const override { return NrNodeIndices() - 1; }
  TEdge GetEdges(int index) const override;
  int NrFaces() const override { return 0; }
  int GetNrFaceEdges(int) const override { return 0; }
  int GetFaceEdges(int, int) const override { return 0; }
  int GetFaceNode(int, int) const override { return 0; }
  int GetNrFaceNodes(int) const override { return 0; }
};

class TShapeData1D2Nodes : public TShapeData1DNodes {};

class TShapeData1D3Nodes : public TShapeData1DNodes {
 public:
  int NrNodeIndices() const override { return 3; }
  geometry::TVrkPointRec GetShapeLocations(int index) const override;
};

class TShapeData1D5Nodes : public TShapeData1DNodes {
 public:
  int NrNodeIndices() const override { return 5; }
  geometry::TVrkPointRec GetShapeLocations(int index) const override;
};

// The sides of a 15-node triangle, as 5-node lines over the triangle's nodes.
class TShapeData2D15NSide1 : public TShapeData1D5Nodes {
 public:
  int GetNodeIndices(int index) const override;
};
class TShapeData2D15NSide2 : public TShapeData1D5Nodes {
 public:
  int GetNodeIndices(int index) const override;
};
class TShapeData2D15NSide3 : public TShapeData1D5Nodes {
 public:
  int GetNodeIndices(int index) const override;
};

// The sides 0 to 2 of a 6-node triangle as 3-node lines: (0, 3, 1),
// (1, 4, 2), (2, 5, 0). Another side raises runtime::EIndexOutOfBounds.
class TShapeData2D6NSideBase : public TShapeData1D3Nodes {
 public:
  explicit TShapeData2D6NSideBase(int side);
  int Side() const { return FSide; }
  int GetNodeIndices(int index) const override;

 private:
  int FSide;
};

class TShapeData2D6NSide : public TShapeData2D6NSideBase {
 public:
  using TShapeData2D6NSideBase::TShapeData2D6NSideBase;
};

// Factories; the caller owns the result.
std::unique_ptr<TShapeData> NewShapeData2DDeformed6Nodes();
std::unique_ptr<TShapeData> NewShapeData2DDeformed6NodesClockWise();
std::unique_ptr<TShapeData> NewShapeData2DDeformed6NodesSide(int sideType);
std::unique_ptr<TShapeData> NewShapeDataTetra();
std::unique_ptr<TShapeData> NewShapeData2D6NSide(int side);

// Corner "node" (0 to 3) of sub-tetrahedron "subElement" (0 to 7) of a
// 10-node tetrahedron cut into eight linear ones; other arguments raise
// runtime::EIndexOutOfBounds.
int GetTetraSubElementNode(int subElement, int node);
constexpr int TetraSubElementLow() { return 0; }
constexpr int TetraSubElementHigh() { return 7; }

}  // namespace vrk::model
