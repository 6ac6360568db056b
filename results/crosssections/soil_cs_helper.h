#pragma once
// Plane cutting of one volume element. A plane kind (plane_cross_sections.h)
// marks which edges of the element's shape data the plane crosses and where
// (ApplyEdgeCrossing on each EdgeFac entry); TSoilCSHelper then walks from
// face to face around the element along the crossed edges into a closed
// polygon (CreatePolygon) and lays it out as a cut polygon of 6, 9 or 11
// points (CreateCrossSectionSoilElem; see cross_section_soil_elem.h). The
// same walk over TShapeDataCube outlines a plane within a box.
//
// A node exactly on the plane counts with the positive side: an element
// touching the plane from the positive side contributes its crossing there,
// one touching it from the negative side does not. So a face lying in the
// plane belongs to the element above it only, and every piece of the plane
// inside the mesh is covered once.
//
// TSoilElemUtils holds the element-set operations of the centre-line tools:
// elements on a plane and connected regions of elements.

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "geometry/poly.h"
#include "geometry/triangle_frame.h"
#include "geometry/vector_types.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "results/crosssections/cross_section_soil_elem.h"

namespace vrk::results {

struct TEdgeRec {
  geometry::TVrkPointRec LocalPos{};
  geometry::TVrkPointRec Coord{};
  bool Used = false;
};

struct TFaceEdgesRec {
  int Edge1 = -1;
  int Edge2 = -1;
};

// The edge crossing rule, with d1 and d2 the signed distances of the edge's
// two nodes (global c1, c2; local l1, l2) from the plane: crossed when the
// ends lie on opposite sides, or when one end lies exactly on the plane and
// the other on the positive side; not crossed when the edge lies in the
// plane. A crossed edge gets t = d1 / (d1 - d2) and both positions.
void ApplyEdgeCrossing(TEdgeRec& edge, double d1, double d2, const geometry::TVrkPointRec& c1,
                       const geometry::TVrkPointRec& c2, const geometry::TVrkPointRec& l1,
                       const geometry::TVrkPointRec& l2);

class TSoilCSHelper {
 public:
  explicit TSoilCSHelper(const model::TShapeData& shapeData);
  // Serves another element (of any shape): the arrays are resized and the
  // crossings and polygon cleared. Cheap for the same shape data.
  void Reset(const model::TShapeData& shapeData);

  const model::TShapeData& ShapeData() const { return *FShapeData; }
  // The shape data's tables, copied once per shape: its corner node
  // indices, its edges and the local positions of its nodes.
  const std::vector<int>& Corners() const { return FTopology.Corners; }
  const std::vector<model::TEdge>& Edges() const { return FTopology.Edges; }
  const geometry::TVrkPointRec& Location(int node) const { return FTopology.Locations[static_cast<std::size_t>(node)]; }
  // One entry per edge of the shape data; the caller fills them.
  std::vector<TEdgeRec> EdgeFac;
  // The crossed edges in walk order, the first repeated at the end when
  // closed; NrNodes entries are used.
  std::vector<int> PolyNodes;
  int NrNodes = 0;

  // Builds PolyNodes from EdgeFac; false for open or ambiguous crossings
  // (no start face, a dead end, more than 10 steps).
  bool CreatePolygon();
  // The polygon found by CreatePolygon as a cut polygon of the element.
  // Its points take their storage from "store" (may be null: the heap).
  std::unique_ptr<TCrossSectionSoilElem> CreateCrossSectionSoilElem(
      model::TSoilElem* soilElem, std::shared_ptr<TCutPointStore> store = nullptr) const;
  // The Coord of every used entry of PolyNodes (closing repeat included).
  std::unique_ptr<geometry::TPoly> GetPolygon() const;

 private:
  struct TTopology {
    std::vector<int> Corners;
    std::vector<model::TEdge> Edges;
    std::vector<geometry::TVrkPointRec> Locations;
    int NrFaces = 0;
    // Per face its edge numbers (at most kMaxFaceEdges).
    std::vector<std::array<int, 8>> FaceEdges;
    std::vector<int> NrFaceEdges;
  };
  static constexpr int kMaxFaceEdges = 8;

  const model::TShapeData* FShapeData = nullptr;
  TTopology FTopology;
  std::vector<TFaceEdgesRec> FFaceEdges;
};

// The topology of the unit cube [0, 1]^3: 8 nodes, 12 edges, 6 faces of 4
// edges each. It serves the edge walk only (GetFaceNode answers 4).
class TShapeDataCube : public model::TShapeData {
 public:
  int NrNodeIndices() const override { return 8; }
  int GetNodeIndices(int index) const override;
  geometry::TVrkPointRec GetShapeLocations(int index) const override;
  int NrEdges() const override { return 12; }
  model::TEdge GetEdges(int index) const override;
  int NrFaces() const override { return 6; }
  int GetNrFaceEdges(int index) const override;
  int GetFaceEdges(int faceIndex, int edgeIndex) const override;
  int GetFaceNode(int faceIndex, int nodeIndex) const override { return 4; }
  int GetNrFaceNodes(int index) const override;
};

class TSoilElemUtils {
 public:
  TSoilElemUtils() = delete;
  using TElementMap = std::map<model::TSoilElem::TGlobalID, model::TSoilElem*>;

  // True at once when a node (updated position) lies on the plane of the
  // frame (third local coordinate within 1e-12 of 0); otherwise true as
  // soon as nodes met so far lie on both sides. The side flags are kept
  // across elements.
  static bool AnyElementIntersectsPlane(const std::vector<model::TSoilElem*>& elements,
                                        const geometry::TTriangleLocalCoordSystem& plane);
  // Some node (stored position) lies within 1e-12 of the plane.
  static bool IsElementLiesOnPlane(const model::TSoilElem& soilElem, const geometry::TVector4d& plane);
  // The elements lying on the plane by global ID; null when building failed.
  static std::unique_ptr<TElementMap> CreateElementsLiesOnAPlane(const std::vector<model::TSoilElem*>& elements,
                                                                 const geometry::TVector4d& plane);
  // The IDs of the neighbours across the element's sides 4 to 12, in side
  // order.
  static std::vector<model::TSoilElem::TGlobalID> CreateAdjacentSoilElementsIDs(const model::TSoilElem& soilElem);
  // The elements split into connected regions (breadth first over the
  // neighbours above, restricted to the given elements); each element lands
  // in exactly one region.
  static std::vector<TElementMap> CreateSoilElementsToConnectedRegions(const TElementMap& elements);
};

}  // namespace vrk::results
