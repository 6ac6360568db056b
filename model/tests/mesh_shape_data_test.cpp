/*
 * Checks the fixed node, edge, face and outline tables of the element shapes, and the locations of
 * their nodes. One table of cases pairs a maker for each listed shape with its expected counts;
 * the first four tests walk it and make a fresh shape for each case. They start with the counts
 * and go on to how faces, edges and outline agree with one another. The later tests build shapes
 * directly and compare chosen entries, the renumbered variants, the line and side shapes, the
 * split of the tetrahedron, and the errors raised just outside the valid ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "model/mesh/shape_data.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

// The maker returns a new shape on each call, so no test sees an object used by another. An
// outline of 0 stands for a shape without one, as for the tetrahedron.
struct TShapeCase {
  const char* name;
  std::function<std::unique_ptr<TShapeData>()> make;
  int nodes, edges, faces, outline, insideFaces;
};

// Built at the first call and then shared by reference. The side numbers 9 and 12 are the ends of
// the accepted range: EdgeCases shows 8 and 13 refused.
const std::vector<TShapeCase>& ElementShapes() {
  static const std::vector<TShapeCase> cases = {
      {"6-node", [] { return std::make_unique<TShapeData2DDeformed6Nodes>(); }, 6, 9, 4, 6, 1},
      {"6-node clockwise", [] { return std::make_unique<TShapeData2DDeformed6NodesClockWise>(); }, 6, 9, 4, 6, 1},
      {"15-node", [] { return std::make_unique<TShapeData2DDeformed15Nodes>(); }, 15, 30, 16, 12, 6},
      {"8-node", [] { return std::make_unique<TShapeData2DDeformed8Nodes>(); }, 8, 8, 8, 8, 4},
      {"8-node clockwise", [] { return std::make_unique<TShapeData2DDeformed8NodesClockWise>(); }, 8, 8, 8, 8, 4},
      {"tetrahedron", [] { return std::make_unique<TShapeDataTetra>(); }, 4, 6, 4, 0, 0},
      {"tetrahedron side 9", [] { return std::make_unique<TShapeData2DDeformed6NodesSide>(9); }, 6, 9, 4, 6, 1},
      {"tetrahedron side 12", [] { return std::make_unique<TShapeData2DDeformed6NodesSide>(12); }, 6, 9, 4, 6, 1},
  };
  return cases;
}

// A set drops the direction, so edge {2, 0} equals {0, 2} when faces, outlines and edges are
// compared.
std::set<int> EdgeEnds(const TEdge& edge) { return {edge.NodeIndex1, edge.NodeIndex2}; }

// For the triangles, nodes - edges + faces gives 1: 6 - 9 + 4 and 15 - 30 + 16. The tetrahedron is
// a closed surface and gives 2: 4 - 6 + 4. The quadrilaterals don't follow this, because they list
// only outline edges while their faces also use a centre point.
TEST(ShapeDataTest, CountsOfEveryElementShape) {
  for (const TShapeCase& c : ElementShapes()) {
    const auto shape = c.make();
    EXPECT_EQ(shape->NrNodeIndices(), c.nodes) << c.name;
    EXPECT_EQ(shape->NrEdges(), c.edges) << c.name;
    EXPECT_EQ(shape->NrFaces(), c.faces) << c.name;
    EXPECT_EQ(shape->NrOutSideContour(), c.outline) << c.name;
    EXPECT_EQ(shape->NrInsideFaces(), c.insideFaces) << c.name;
  }
}

TEST(ShapeDataTest, FaceEdgesJoinFaceNodes) {
  for (const TShapeCase& c : ElementShapes()) {
    const auto shape = c.make();
    for (int f = 0; f < shape->NrFaces(); ++f) {
      // Must hold before the next line reads face nodes 0, 1 and 2.
      ASSERT_EQ(shape->GetNrFaceNodes(f), 3) << c.name;
      const std::set<int> faceNodes = {shape->GetFaceNode(f, 0), shape->GetFaceNode(f, 1), shape->GetFaceNode(f, 2)};
      EXPECT_EQ(faceNodes.size(), 3u) << c.name << " face " << f;
      std::set<std::set<int>> sides;
      for (int e = 0; e < shape->GetNrFaceEdges(f); ++e) {
        const std::set<int> ends = EdgeEnds(shape->GetEdges(shape->GetFaceEdges(f, e)));
        EXPECT_TRUE(std::includes(faceNodes.begin(), faceNodes.end(), ends.begin(), ends.end()))
            << c.name << " face " << f << " edge " << e;
        // Collected apart from the subset check, which an edge listed twice would also pass; a
        // repeat leaves fewer than three sides here.
        sides.insert(ends);
      }
      // The quadrilaterals list no edges for their faces, so there are no sides to count for them.
      if (shape->GetNrFaceEdges(f) > 0) {
        EXPECT_EQ(sides.size(), 3u) << c.name << " face " << f;
      }
    }
  }
}

TEST(ShapeDataTest, OutlineIsAClosedLoopOfEdges) {
  for (const TShapeCase& c : ElementShapes()) {
    const auto shape = c.make();
    const int n = shape->NrOutSideContour();
    if (n == 0) continue;
    std::set<std::set<int>> edges;
    for (int e = 0; e < shape->NrEdges(); ++e) edges.insert(EdgeEnds(shape->GetEdges(e)));
    std::set<int> seen;
    for (int i = 0; i < n; ++i) {
      seen.insert(shape->GetOutsideCountour(i));
      // The modulo closes the loop: with six outline nodes, step 5 joins the last node to node 0
      // of the outline.
      const std::set<int> step = {shape->GetOutsideCountour(i), shape->GetOutsideCountour((i + 1) % n)};
      EXPECT_TRUE(edges.count(step)) << c.name << " outline step " << i;
    }
    // As many different nodes as steps means the outline passes no node twice.
    EXPECT_EQ(static_cast<int>(seen.size()), n) << c.name;
  }
}

TEST(ShapeDataTest, InsideFacesHaveNoOutlineSide) {
  for (const TShapeCase& c : ElementShapes()) {
    const auto shape = c.make();
    const int n = shape->NrOutSideContour();
    std::set<std::set<int>> outline;
    // Sides are kept without direction, so a face running the opposite way round still matches an
    // outline side.
    for (int i = 0; i < n; ++i) outline.insert({shape->GetOutsideCountour(i), shape->GetOutsideCountour((i + 1) % n)});
    for (int i = 0; i < shape->NrInsideFaces(); ++i) {
      // An inside face is an index into the shape's faces, so its range is asserted before it is
      // used to read face nodes.
      const int f = shape->GetInsideFaces(i);
      ASSERT_GE(f, 0) << c.name;
      ASSERT_LT(f, shape->NrFaces()) << c.name;
      for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(outline.count({shape->GetFaceNode(f, k), shape->GetFaceNode(f, (k + 1) % 3)}))
            << c.name << " inside face " << f;
    }
  }
}

TEST(ShapeDataTest, RenumberedShapesArePermutationsThatKeepLocations) {
  // Node p of the parent is node GetNodeIndices(p) of the element, so its
  // location must be found there.
  const TShapeData2DDeformed6Nodes six;
  const TShapeData2DDeformed6NodesClockWise sixCw;
  const TShapeData2DDeformed8Nodes eight;
  const TShapeData2DDeformed8NodesClockWise eightCw;
  const std::pair<const TShapeData*, const TShapeData*> pairs[] = {{&six, &sixCw}, {&eight, &eightCw}};
  for (const auto& [parent, mapped] : pairs) {
    std::set<int> images;
    for (int p = 0; p < parent->NrNodeIndices(); ++p) {
      const int k = mapped->GetNodeIndices(p);
      images.insert(k);
      EXPECT_EQ(mapped->GetShapeLocations(k), parent->GetShapeLocations(p)) << p;
    }
    // Six different numbers with 5 as the largest can only be 0 to 5, given that none is negative;
    // the eight-node pair works the same way with 7.
    EXPECT_EQ(static_cast<int>(images.size()), parent->NrNodeIndices());
    EXPECT_EQ(*images.rbegin(), parent->NrNodeIndices() - 1);
  }
  // Each tetrahedron side maps to six distinct nodes whose corners are a
  // face of the tetrahedron and whose middles lie between them.
  const TShapeDataTetra tetra;
  // Stepping with ++ relies on the four side constants being consecutive integers.
  for (int side = esSoil_TSide_1; side <= esSoil_TSide_4; ++side) {
    const TShapeData2DDeformed6NodesSide face(side);
    std::set<int> nodes;
    for (int p = 0; p < 6; ++p) nodes.insert(face.GetNodeIndices(p));
    EXPECT_EQ(nodes.size(), 6u) << side;
    // Middle node 3 + m lies between the corners of entry m: 3 between 0 and 1, 4 between 1 and 2,
    // 5 between 2 and 0.
    const TEdge sides[] = {{0, 1}, {1, 2}, {2, 0}};
    for (int m = 0; m < 3; ++m) {
      const TVrkPointRec middle =
          TVrkPointRec::Average(tetra.GetShapeLocations(face.GetNodeIndices(sides[m].NodeIndex1)),
                                tetra.GetShapeLocations(face.GetNodeIndices(sides[m].NodeIndex2)));
      EXPECT_EQ(tetra.GetShapeLocations(face.GetNodeIndices(3 + m)), middle) << side << " " << m;
    }
  }
}

TEST(ShapeDataTest, EdgeCases) {
  const TShapeData2DDeformed6NodesClockWise clockwise;
  const int expected[] = {0, 2, 4, 1, 3, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(clockwise.GetNodeIndices(i), expected[i]);
  // Parent node 3, the middle of corners 0 and 1, maps to 1 in the table above, so its location
  // (0.5, 0, 0) is found at 1.
  EXPECT_EQ(clockwise.GetShapeLocations(1), (TVrkPointRec{0.5, 0, 0}));

  const TShapeData2DDeformed6NodesSide side11(11);
  // These are node numbers of the tetrahedron, not 0 to 5 of the triangle: corners 1, 3, 2
  // alternate with middles 8, 9, 5.
  const int outline[] = {1, 8, 3, 9, 2, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(side11.GetOutsideCountour(i), outline[i]);
  EXPECT_THROW(TShapeData2DDeformed6NodesSide(8), runtime::EIndexOutOfBounds);
  EXPECT_THROW(NewShapeData2DDeformed6NodesSide(13), runtime::EIndexOutOfBounds);

  const TShapeData2DDeformed15Nodes fifteen;
  // With 30 edges, 29 is the last valid index. Its edge {2, 10} is the first step of the third
  // side, 2, 10, 5, 11, 0.
  EXPECT_EQ(fifteen.GetEdges(29), (TEdge{2, 10}));
  EXPECT_THROW(fifteen.GetEdges(30), runtime::EIndexOutOfBounds);

  // The tetrahedron has four node indices but ten locations, as the middles have locations too.
  // Index 4 is therefore refused as a node although it is valid as a location.
  const TShapeDataTetra tetra;
  EXPECT_EQ(tetra.GetShapeLocations(9), (TVrkPointRec{0.5, 0.5, 0}));
  EXPECT_THROW(tetra.GetShapeLocations(10), runtime::EIndexOutOfBounds);
  EXPECT_THROW(tetra.GetNodeIndices(4), runtime::EIndexOutOfBounds);

  const TShapeData1D5Nodes line5;
  EXPECT_EQ(line5.NrEdges(), 4);
  EXPECT_EQ(line5.GetEdges(3), (TEdge{3, 4}));
  // Five nodes evenly spaced from 0 to 1 put node 3 at 3/4.
  EXPECT_EQ(line5.GetShapeLocations(3), (TVrkPointRec{0.75, 0, 0}));

  const TShapeData2DDeformed6Nodes six;
  EXPECT_EQ(six.GetInsideFaces(0), 3);
}

TEST(ShapeDataTest, QuadrilateralEdgesAreItsOutline) {
  const TShapeData2DDeformed8Nodes quad;
  ASSERT_EQ(quad.NrEdges(), 8);
  // Edge i starts at outline node i, and edge 7 returns to the first one.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(quad.GetEdges(i), (TEdge{quad.GetOutsideCountour(i), quad.GetOutsideCountour((i + 1) % 8)}));
  for (int f = 0; f < quad.NrFaces(); ++f) EXPECT_EQ(quad.GetNrFaceEdges(f), 0);
  EXPECT_THROW(quad.GetFaceEdges(0, 0), runtime::EIndexOutOfBounds);
  // Location 8 is the centre, which the faces use but which is no node of the element, so the same
  // index is refused by GetNodeIndices.
  EXPECT_EQ(quad.GetShapeLocations(8), (TVrkPointRec{0.5, 0.5, 0}));
  EXPECT_THROW(quad.GetNodeIndices(8), runtime::EIndexOutOfBounds);
  const TShapeData2DDeformed8NodesClockWise clockwise;
  EXPECT_EQ(clockwise.GetEdges(0), (TEdge{0, 1}));
  // The clockwise numbering moves only the eight nodes; the centre stays 8.
  EXPECT_EQ(clockwise.GetFaceNode(4, 1), 8);
}

// Apart from the -1, each index is the first one past its range, for example face 4 of four faces
// or outline position 6 of six.
TEST(ShapeDataTest, BadIndicesRaise) {
  const TShapeData2DDeformed6Nodes six;
  EXPECT_THROW(six.GetNodeIndices(-1), runtime::EIndexOutOfBounds);
  EXPECT_THROW(six.GetNodeIndices(6), runtime::EIndexOutOfBounds);
  EXPECT_THROW(six.GetFaceNode(4, 0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(six.GetFaceNode(0, 3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(six.GetFaceEdges(0, 3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(six.GetOutsideCountour(6), runtime::EIndexOutOfBounds);
  EXPECT_THROW(six.GetNrFaceNodes(4), runtime::EIndexOutOfBounds);
  EXPECT_THROW(TShapeData2D6NSide(3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(TShapeData1D3Nodes().GetShapeLocations(3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(TShapeDataPoint().GetNodeIndices(1), runtime::EIndexOutOfBounds);
}

TEST(ShapeDataTest, LinesAndSides) {
  const TShapeDataPoint point;
  EXPECT_EQ(point.NrNodeIndices(), 1);
  EXPECT_EQ(point.NrEdges(), 0);
  // A point counts no edges, yet asking for edge 0 gives {0, 0} and does not raise.
  EXPECT_EQ(point.GetEdges(0), (TEdge{0, 0}));
  const TShapeData1D2Nodes line2;
  EXPECT_EQ(line2.GetShapeLocations(1), (TVrkPointRec{1, 0, 0}));
  EXPECT_EQ(line2.NrEdges(), 1);
  const TShapeData1D3Nodes line3;
  EXPECT_EQ(line3.GetShapeLocations(2), (TVrkPointRec{1, 0, 0}));
  // Nodes run from corner to corner along each side, and the last node of a side is the first of
  // the next, with side 3 ending at corner 0.
  const std::vector<int> sides15[] = {{0, 6, 3, 7, 1}, {1, 8, 4, 9, 2}, {2, 10, 5, 11, 0}};
  const TShapeData2D15NSide1 s1;
  const TShapeData2D15NSide2 s2;
  const TShapeData2D15NSide3 s3;
  const TShapeData* shapes[] = {&s1, &s2, &s3};
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shapes[s]->GetNodeIndices(i), sides15[s][i]);
  const std::vector<int> sides6[] = {{0, 3, 1}, {1, 4, 2}, {2, 5, 0}};
  for (int s = 0; s < 3; ++s) {
    // Sides are numbered from 0 here, and 3 is refused in BadIndicesRaise. The middle node of side
    // s is 3 + s.
    const auto side = NewShapeData2D6NSide(s);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(side->GetNodeIndices(i), sides6[s][i]);
    EXPECT_EQ(side->NrEdges(), 2);
  }
}

TEST(ShapeDataTest, TetraSubElements) {
  EXPECT_EQ(TetraSubElementLow(), 0);
  EXPECT_EQ(TetraSubElementHigh(), 7);
  // Every corner and every middle node is used, corners once each.
  std::vector<int> uses(10, 0);
  // Eight sub-elements of four nodes make 32 uses. The corners take 4 of them, which leaves 28 for
  // the six middle nodes.
  for (int s = TetraSubElementLow(); s <= TetraSubElementHigh(); ++s)
    for (int n = 0; n < 4; ++n) ++uses[GetTetraSubElementNode(s, n)];
  for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(uses[corner], 1) << corner;
  for (int middle = 4; middle < 10; ++middle) EXPECT_GT(uses[middle], 1) << middle;
  // The last entry of the table; the calls after it step just outside either index.
  EXPECT_EQ(GetTetraSubElementNode(7, 3), 6);
  EXPECT_THROW(GetTetraSubElementNode(8, 0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(GetTetraSubElementNode(0, 4), runtime::EIndexOutOfBounds);
  EXPECT_THROW(GetTetraSubElementNode(-1, 0), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::model
