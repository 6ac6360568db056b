// The soil element kinds: stress points and their IDs, interpolation and
// extrapolation, sides and neighbours, collapse and curvature tests.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "model/tests/soil_element_fixture.h"
#include "runtime/errors.h"
#include "test_support/numpy_check.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using test_support::RunNumpy;
using testing::TAffine;
using testing::TElementMesh;

TEST(SoilElementKindsTest, StressPointConstantsMatchPython) {
  const auto expected = RunNumpy(
      "import math\n"
      "print(repr((5 - math.sqrt(5)) / 20), repr((5 + 3 * math.sqrt(5)) / 20), repr(1 / 6), "
      "repr(2 / 3))");
  if (!expected) VRK_SKIP_UNLESS_CI() << "python is not available";
  ASSERT_EQ(expected->size(), 4u);
  const double a = (*expected)[0], b = (*expected)[1], sixth = (*expected)[2], twoThirds = (*expected)[3];
  // The tetrahedron's values are exact to the last digit; the triangle's are
  // stored with 15 decimals.
  const auto tetra = StressPointPositions(set3DTetra10Nodes);
  const TVrkPointRec tetraExpected[4] = {{a, a, a}, {a, a, b}, {b, a, a}, {a, b, a}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(tetra[k].X, tetraExpected[k].X) << k;
    EXPECT_DOUBLE_EQ(tetra[k].Y, tetraExpected[k].Y) << k;
    EXPECT_DOUBLE_EQ(tetra[k].Z, tetraExpected[k].Z) << k;
  }
  const auto triangle = StressPointPositions(set2DTriangle6Nodes);
  const TVrkPointRec triangleExpected[3] = {
      {sixth, twoThirds, sixth}, {sixth, sixth, twoThirds}, {twoThirds, sixth, sixth}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(triangle[k].X, triangleExpected[k].X, 1e-15) << k;
    EXPECT_NEAR(triangle[k].Y, triangleExpected[k].Y, 1e-15) << k;
    EXPECT_NEAR(triangle[k].Z, triangleExpected[k].Z, 1e-15) << k;
  }
}

// A polynomial node field interpolated to the stress points of a straight
// element equals the field there: quadratic for the 6-node triangle and the
// tetrahedron, quartic for the 15-node triangle.
TEST(SoilElementKindsTest, InterpolationReproducesCompletePolynomials) {
  using TField = std::function<double(const TVrkPointRec&)>;
  const TField quadratic2D = [](const TVrkPointRec& p) {
    return 1 + 2 * p.X - 3 * p.Y + 0.5 * p.X * p.X + 0.7 * p.X * p.Y - 1.1 * p.Y * p.Y;
  };
  const TField quartic2D = [&](const TVrkPointRec& p) {
    return quadratic2D(p) + 0.3 * p.X * p.X * p.X - 0.2 * p.X * p.X * p.Y * p.Y + 0.15 * p.Y * p.Y * p.Y * p.Y -
           0.4 * p.X * p.Y * p.Y * p.Y;
  };
  const TField quadratic3D = [](const TVrkPointRec& p) {
    return 2 - p.X + 4 * p.Y + 0.5 * p.Z + 0.3 * p.X * p.X - 0.8 * p.Y * p.Z + 0.6 * p.Z * p.Z + 1.2 * p.X * p.Z -
           0.25 * p.Y * p.Y + 0.9 * p.X * p.Y;
  };
  struct TCase {
    int NodeCount;
    TField Field;
  };
  const TCase cases[] = {{6, quadratic2D}, {15, quartic2D}, {10, quadratic3D}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.NodeCount);
    TElementMesh mesh;
    const TAffine map = c.NodeCount == 10 ? TAffine::Skewed3D() : TAffine::Skewed2D();
    TSoilElem& element = mesh.AddMapped(c.NodeCount, 3, map);
    std::vector<double> values;
    for (const TNode* node : element.Nodes()) values.push_back(c.Field(node->Coord()));
    const auto local = StressPointPositions(element.SoilElemType());
    for (int k = 0; k < element.NrStressPoints(); ++k) {
      const TStressPoint* point = element.GetStressPoint(k);
      ASSERT_NE(point, nullptr);
      const TVrkPointRec at = map(local[k]);
      EXPECT_NEAR(element.InterpolateNodeValuetoStressPoint(values, point->ID()), c.Field(at), 1e-12)
          << "stress point " << k + 1;
    }
  }
}

TEST(SoilElementKindsTest, TetrahedronExtrapolatesLinearFieldsExactly) {
  TElementMesh mesh;
  const TAffine map = TAffine::Skewed3D();
  auto& element = static_cast<TSoilElem3DTetra&>(mesh.AddMapped(10, 2, map));
  auto field = [](const TVrkPointRec& p) { return 3.5 - 2 * p.X + 0.75 * p.Y + 5 * p.Z; };
  std::vector<double> values;
  for (int k = 0; k < 4; ++k) values.push_back(field(element.GetStressPoint(k)->Coord()));
  for (const TNode* node : element.Nodes())
    EXPECT_NEAR(element.ExtrapolateStressPointValuetoNode(values, node->ID()), field(node->Coord()), 1e-12)
        << "node " << node->ID();
  // A node of another element gets the first node's value.
  EXPECT_DOUBLE_EQ(element.ExtrapolateStressPointValuetoNode(values, 999),
                   element.ExtrapolateStressPointValuetoNode(values, element.Nodes()[0]->ID()));
  EXPECT_THROW(element.ExtrapolateStressPointValuetoNode(std::span(values).first(3), 1), runtime::EIndexOutOfBounds);
  // Triangles leave extrapolation to the result buffers.
  TSoilElem& triangle = mesh.AddMapped(6, 3, TAffine::Skewed2D());
  EXPECT_EQ(triangle.ExtrapolateStressPointValuetoNode(values, triangle.Nodes()[0]->ID()), 0);
}

TEST(SoilElementKindsTest, InterpolationToAForeignStressPointUsesTheFirst) {
  TElementMesh mesh;
  TSoilElem& first = mesh.AddMapped(6, 1, TAffine::Skewed2D());
  TSoilElem& second = mesh.AddMapped(6, 2, TAffine::Skewed2D());
  const std::vector<double> values = {1, 2, 3, 4, 5, 6};
  const double atFirst = second.InterpolateNodeValuetoStressPoint(values, second.GetStressPoint(0)->ID());
  EXPECT_NE(atFirst, second.InterpolateNodeValuetoStressPoint(values, second.GetStressPoint(1)->ID()));
  EXPECT_DOUBLE_EQ(second.InterpolateNodeValuetoStressPoint(values, first.GetStressPoint(2)->ID()), atFirst);
  EXPECT_THROW(second.InterpolateNodeValuetoStressPoint(std::span(values).first(5), 4), runtime::EIndexOutOfBounds);
}

TEST(SoilElementKindsTest, StressPointsAndTheirIDs) {
  struct TCase {
    int NodeCount;
    int StressPoints;
    TSoilElemType Type;
  };
  const TCase cases[] = {{6, 3, set2DTriangle6Nodes}, {15, 12, set2DTriangle15Nodes}, {10, 4, set3DTetra10Nodes}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.NodeCount);
    TElementMesh mesh;
    const TAffine map = c.NodeCount == 10 ? TAffine::Skewed3D() : TAffine::Skewed2D();
    TSoilElem& element = mesh.AddMapped(c.NodeCount, 5, map);
    EXPECT_EQ(element.Nodes().size(), static_cast<std::size_t>(c.NodeCount));
    EXPECT_EQ(element.NrStressPoints(), c.StressPoints);
    EXPECT_EQ(element.SoilElemType(), c.Type);
    EXPECT_EQ(&element.GetShapeFunctions(), &TVrkShapeFunctions::Of(c.Type));
    for (int k = 0; k < c.StressPoints; ++k) {
      const TStressPoint* point = element.GetStressPoint(k);
      ASSERT_NE(point, nullptr);
      EXPECT_EQ(point->ID(), 4 * c.StressPoints + k + 1);
      // Tetrahedra place their points from the nodes; triangles wait for the
      // result loaders.
      const TVrkPointRec expected = c.NodeCount == 10 ? map(StressPointPositions(c.Type)[k]) : TVrkPointRec{};
      EXPECT_NEAR(TVrkPointRec::Distance(point->Coord(), expected), 0, 1e-12) << k;
    }
  }
}

TEST(SoilElementKindsTest, NodesSetAnewReplaceTheListWhateverItsLength) {
  // Every kind keeps its nodes inside the element (no allocation of their
  // own); a list set anew may be shorter or longer than the kind's, and may
  // be a view of the element's own nodes.
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TSoilElem>()> Make;
    int NodeCount;
    std::size_t Size;
  };
  const auto id = TSoilElem::TGlobalID::CreateFromOneBasedIndex(1);
  const TCase cases[] = {
      {"6-node triangle", [&] { return std::make_unique<TSoilElem2D6Node>(id); }, 6, sizeof(TSoilElem2D6Node)},
      {"15-node triangle", [&] { return std::make_unique<TSoilElem2D15Node>(id); }, 15, sizeof(TSoilElem2D15Node)},
      {"tetrahedron", [&] { return std::make_unique<TSoilElem3DTetra>(id); }, 10, sizeof(TSoilElem3DTetra)},
      {"wedge", [&] { return std::make_unique<TSoilElem3DWedge>(id); }, 15, sizeof(TSoilElem3DWedge)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNodeList list;
    for (int i = 1; i <= 40; ++i) list.AddNode(i, i, 0, 0);
    auto ids = [](const TSoilElem& element) {
      std::vector<std::int32_t> found;
      for (const TNode* node : element.Nodes()) found.push_back(node != nullptr ? node->ID() : 0);
      return found;
    };
    auto range = [&](int first, int count) {
      std::vector<TNode*> nodes;
      for (int i = 0; i < count; ++i) nodes.push_back(list.Get(first + i));
      return nodes;
    };
    auto expected = [](int first, int count) {
      std::vector<std::int32_t> wanted;
      for (int i = 0; i < count; ++i) wanted.push_back(first + i);
      return wanted;
    };
    std::unique_ptr<TSoilElem> element = c.Make();
    const auto* begin = reinterpret_cast<const std::byte*>(element.get());
    const auto* inside = reinterpret_cast<const std::byte*>(element->Nodes().data());
    EXPECT_TRUE(inside >= begin && inside + c.NodeCount * sizeof(TNode*) <= begin + c.Size);
    EXPECT_EQ(ids(*element), std::vector<std::int32_t>(static_cast<std::size_t>(c.NodeCount), 0));

    element->SetNodes(range(1, c.NodeCount));
    EXPECT_EQ(ids(*element), expected(1, c.NodeCount));
    EXPECT_EQ(element->GetConnectivity(c.NodeCount - 1), c.NodeCount);
    EXPECT_EQ(element->Nodes().front()->ID(), 1);
    EXPECT_EQ(element->Nodes().back()->ID(), c.NodeCount);
    EXPECT_THROW(element->Nodes().at(static_cast<std::size_t>(c.NodeCount)), std::out_of_range);
    EXPECT_THROW(element->GetConnectivity(c.NodeCount), runtime::EIndexOutOfBounds);

    element->SetNodes(range(20, 3));
    EXPECT_EQ(ids(*element), expected(20, 3));
    EXPECT_EQ(element->GetNodeIndex(22), 2);
    EXPECT_EQ(element->GetNodeIndex(1), -1);

    element->SetNodes(range(2, c.NodeCount + 5));
    EXPECT_EQ(ids(*element), expected(2, c.NodeCount + 5));
    EXPECT_EQ(element->GetConnectivity(c.NodeCount + 4), c.NodeCount + 6);

    // The element's own nodes, whole and from the second on.
    element->SetNodes(element->Nodes());
    EXPECT_EQ(ids(*element), expected(2, c.NodeCount + 5));
    const std::span<TNode* const> own = element->Nodes();
    element->SetNodes(own.subspan(1));
    EXPECT_EQ(ids(*element), expected(3, c.NodeCount + 4));

    element->SetNodes({});
    EXPECT_TRUE(element->Nodes().empty());
    EXPECT_EQ(element->GetNodeIndex(3), -1);
    element->SetNodes(range(5, c.NodeCount));
    EXPECT_EQ(ids(*element), expected(5, c.NodeCount));
  }
}

TEST(SoilElementKindsTest, StressPointIDsBeyondTheIntegerRangeOverflow) {
  TStressPointList points;
  const auto id = TSoilElem::TGlobalID::CreateFromOneBasedIndex(std::numeric_limits<std::int32_t>::max() / 4 + 1);
  TSoilElem2D6Node triangle(id);
  TSoilElem2D15Node triangle15(id);
  TSoilElem3DTetra tetra(id);
  EXPECT_NO_THROW(triangle.NrStressPoints());
  EXPECT_THROW(triangle15.CreateStressPoints(points), runtime::EMathError);
  EXPECT_THROW(tetra.CreateStressPoints(points), runtime::EMathError);
}

TEST(SoilElementKindsTest, StressPointOfACorner) {
  TElementMesh mesh;
  auto& element = static_cast<TSoilElem3DTetra&>(mesh.AddMapped(10, 1, TAffine::Skewed3D()));
  for (int corner = 0; corner < 4; ++corner)
    EXPECT_EQ(element.GetStressPointForNode(element.Nodes()[corner]->ID()), element.GetStressPoint(corner));
  EXPECT_EQ(element.GetStressPointForNode(element.Nodes()[4]->ID()), nullptr);
  EXPECT_EQ(element.GetStressPointForNode(12345), nullptr);
}

TEST(SoilElementKindsTest, SidesNeighboursAndShapeData) {
  TElementMesh mesh;
  TSoilElem& t6 = mesh.AddMapped(6, 1, TAffine::Skewed2D());
  TSoilElem& t15 = mesh.AddMapped(15, 2, TAffine::Skewed2D());
  TSoilElem& tet = mesh.AddMapped(10, 3, TAffine::Skewed3D());

  // Neighbours by side; a side outside the kind's range is a range error.
  t6.SetAdjacentElement(esSoil_TSide_2, &t15);
  EXPECT_EQ(t6.GetAdjacentElement(esSoil_TSide_2), &t15);
  EXPECT_EQ(t6.GetAdjacentElement(esSoil_TSide_1), nullptr);
  EXPECT_EQ(t6.IsAdjacentSoil(&t15), esSoil_TSide_2);
  tet.SetAdjacentElement(esSoil_TSide_4, &t6);
  EXPECT_EQ(tet.GetAdjacentElement(esSoil_TSide_4), &t6);
  EXPECT_THROW(t6.GetAdjacentElement(esSoil_TSide_4), runtime::EIndexOutOfBounds);
  EXPECT_THROW(t15.SetAdjacentElement(esSoil_Tr_Front, &t6), runtime::EIndexOutOfBounds);
  EXPECT_THROW(tet.GetAdjacentElement(esNode), runtime::EIndexOutOfBounds);

  EXPECT_TRUE(t6.SupportsSideType(esSoil_TSide_3));
  EXPECT_FALSE(t15.SupportsSideType(esSoil_TSide_4));
  EXPECT_TRUE(tet.SupportsSideType(esSoil_TSide_4));
  EXPECT_EQ(t6.NrSides(), 1);
  EXPECT_EQ(tet.NrSides(), 4);
  EXPECT_EQ(t6.GetNrSideNodesForLinking(), 1);
  EXPECT_EQ(tet.GetNrSideNodesForLinking(), 3);
  EXPECT_EQ(t6.CreateCornerNodeList().size(), 3u);
  EXPECT_EQ(tet.CreateCornerNodeList().size(), 4u);
  EXPECT_EQ(t15.CreateEdgeLengthsList().size(), 3u);

  // Link nodes: the triangles' side middles, the faces' mid-edge nodes.
  std::vector<int> nodes;
  for (int side = esSoil_TSide_1; side <= esSoil_TSide_3; ++side) {
    t6.GetLinkSideNodeIndices(static_cast<TModelComponentType>(side), nodes);
    EXPECT_EQ(nodes, std::vector<int>{side - esSoil_TSide_1 + 3});
    t15.GetLinkSideNodeIndices(static_cast<TModelComponentType>(side), nodes);
    EXPECT_EQ(nodes, std::vector<int>{side - esSoil_TSide_1 + 3});
  }
  nodes = {42};
  t15.GetLinkSideNodeIndices(esSoil_Tr_Front, nodes);
  EXPECT_EQ(nodes, std::vector<int>{42});
  try {
    t6.GetLinkSideNodeIndices(esSoil_Tr_Front, nodes);
    ADD_FAILURE() << "no exception";
  } catch (const EModelError& e) {
    EXPECT_STREQ(e.what(), "Unexpected side enumeration: 4");
  }
  const std::vector<int> faceNodes[4] = {{4, 5, 6}, {7, 8, 4}, {8, 9, 5}, {9, 7, 6}};
  for (int f = 0; f < 4; ++f) {
    tet.GetLinkSideNodeIndices(static_cast<TModelComponentType>(esSoil_TSide_1 + f), nodes);
    EXPECT_EQ(nodes, faceNodes[f]) << "face " << f;
  }

  // Node IDs by local index.
  std::int32_t n1 = -1, n2 = -1, n3 = -1, n4 = -1;
  const int indices[3] = {3, 1, 2};
  t6.GetNodeIds(indices, n1, n2, n3, n4);
  EXPECT_EQ(n1, t6.Nodes()[3]->ID());
  EXPECT_EQ(n2 + n3 + n4, 0);
  tet.GetNodeIds(indices, n1, n2, n3, n4);
  EXPECT_EQ(n2, tet.Nodes()[1]->ID());
  EXPECT_EQ(n3, tet.Nodes()[2]->ID());
  EXPECT_EQ(n4, 0);
  EXPECT_THROW(tet.GetNodeIds(std::span(indices).first(2), n1, n2, n3, n4), runtime::EIndexOutOfBounds);
  EXPECT_THROW(t6.GetNodeIds({}, n1, n2, n3, n4), runtime::EIndexOutOfBounds);
  // A local index out of the element (as a corrupt file may give) is a range
  // error, not a read past the node list.
  const int bad[3] = {1, 2, 10};
  EXPECT_THROW(tet.GetNodeIds(bad, n1, n2, n3, n4), runtime::EIndexOutOfBounds);
  EXPECT_THROW(t6.GetNodeIds(std::span(bad).last(1), n1, n2, n3, n4), runtime::EIndexOutOfBounds);

  // Shape data: one object per kind, faces and side lines of the kind.
  EXPECT_EQ(&t6.ShapeData(), &mesh.AddMapped(6, 4, TAffine::Skewed2D()).ShapeData());
  EXPECT_EQ(t15.ShapeData().NrFaces(), 16);
  EXPECT_EQ(tet.ShapeData().GetShapeLocations(5), (TVrkPointRec{0.5, 0, 0.5}));
  EXPECT_EQ(t6.GetSideShapeData(esSoil_TSide_2).GetNodeIndices(1), 4);
  EXPECT_EQ(t15.GetSideShapeData(esSoil_TSide_3).NrNodeIndices(), 5);
  EXPECT_EQ(tet.GetSideShapeData(esSoil_TSide_3).GetNodeIndices(1), 3);
  EXPECT_THROW(t6.GetSideShapeData(esSoil_TSide_4), runtime::EIndexOutOfBounds);
  EXPECT_THROW(tet.GetSideShapeData(esSoil_Rect_SideA), runtime::EIndexOutOfBounds);
}

TEST(SoilElementKindsTest, ShapeArraysTakeTheKindsThirdCoordinate) {
  TElementMesh mesh;
  TSoilElem& t6 = mesh.AddMapped(6, 1, TAffine::Skewed2D());
  TSoilElem& tet = mesh.AddMapped(10, 2, TAffine::Skewed3D());
  EXPECT_EQ(t6.GetShapeArray(0.2, 0.3, 99), CalculateShapeFunctions(set2DTriangle6Nodes, 0.2, 0.3, 0.5));
  EXPECT_EQ(tet.GetShapeArray(0.2, 0.3, 0.1), CalculateShapeFunctions(set3DTetra10Nodes, 0.2, 0.3, 0.1));
}

// Collapsed elements by node IDs.
TEST(SoilElementKindsTest, CollapsedElementsAreFiltered) {
  struct TTriangleCase {
    std::array<int, 3> Corners;
    bool Filtered;
  };
  const TTriangleCase triangles[] = {{{1, 2, 3}, false}, {{1, 1, 3}, true}, {{1, 2, 1}, true}, {{1, 2, 2}, true}};
  for (const auto& c : triangles) {
    TElementMesh mesh;
    for (int i = 1; i <= 6; ++i) mesh.Nodes.Add(i, 0, 0);
    TSoilElem2D6Node element(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
    std::vector<TNode*> nodes = {mesh.Nodes.Get(c.Corners[0]),
                                 mesh.Nodes.Get(c.Corners[1]),
                                 mesh.Nodes.Get(c.Corners[2]),
                                 mesh.Nodes.Get(4),
                                 mesh.Nodes.Get(5),
                                 mesh.Nodes.Get(6)};
    element.SetNodes(nodes);
    element.TestFilter();
    EXPECT_EQ(element.IsFiltered(), c.Filtered) << c.Corners[0] << c.Corners[1] << c.Corners[2];
  }

  // Tetrahedron: node IDs by local index, 1-based node IDs 1..10 unless
  // replaced.
  struct TTetraCase {
    std::vector<std::pair<int, int>> SameAs;  // local index takes the ID of another
    bool Filtered;
  };
  const TTetraCase tetras[] = {
      {{}, false},
      {{{1, 0}}, false},                  // corners 0 and 1 meet, middles differ
      {{{1, 0}, {5, 6}}, false},          // one pair of middles only
      {{{1, 0}, {5, 6}, {8, 7}}, true},   // edge 0-1 collapsed
      {{{3, 2}, {7, 6}, {8, 5}}, true},   // edge 2-3 collapsed
      {{{2, 0}, {5, 4}, {9, 7}}, true},   // edge 0-2 collapsed
      {{{2, 0}, {5, 4}, {8, 7}}, false},  // wrong second pair
  };
  for (const auto& c : tetras) {
    TElementMesh mesh;
    for (int i = 1; i <= 10; ++i) mesh.Nodes.Add(i, 0, 0);
    std::array<int, 10> ids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const auto& [index, other] : c.SameAs) ids[index] = ids[other];
    std::vector<TNode*> nodes;
    for (int id : ids) nodes.push_back(mesh.Nodes.Get(id));
    TSoilElem3DTetra element(TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
    element.SetNodes(nodes);
    element.TestFilter();
    EXPECT_EQ(element.IsFiltered(), c.Filtered) << ::testing::PrintToString(c.SameAs);
  }
}

TEST(SoilElementKindsTest, CurvedElements) {
  // A triangle whose first side bends at node 3 by a given distance of the
  // unit vectors 0->3 and 3->1.
  for (const auto& [bend, curved] : {std::pair{1e-5, false}, std::pair{1e-3, true}}) {
    TElementMesh mesh;
    auto& element = static_cast<TSoilElem2D&>(mesh.AddMapped(6, 1, TAffine::Identity()));
    // Moving node 3 sideways by h turns each half by about 2h: the unit
    // vectors then differ by about 4h.
    TNode& middle = *element.Nodes()[3];
    middle.SetCoord({0.5, bend / 4, 0});
    element.TestCurved();
    EXPECT_EQ(element.IsCurved(), curved) << bend;
  }
  TElementMesh mesh;
  auto& tetra = static_cast<TSoilElem3DTetra&>(mesh.AddMapped(10, 1, TAffine::Skewed3D()));
  EXPECT_FALSE(tetra.IsCurved());
  EXPECT_NEAR(tetra.MaxCurve(), 0, 1e-12);
  TNode& middle = *tetra.Nodes()[9];
  middle.SetCoord(middle.Coord() + TVrkPointRec{0, 0, 1e-3});
  tetra.CalculateDet();
  EXPECT_TRUE(tetra.IsCurved());
  EXPECT_GT(tetra.MaxCurve(), 0);
  // A fully folded edge: the middle node beyond the far end.
  TNode& folded = *tetra.Nodes()[4];
  folded.SetCoord(tetra.Nodes()[0]->Coord() + 2 * (tetra.Nodes()[1]->Coord() - tetra.Nodes()[0]->Coord()));
  EXPECT_DOUBLE_EQ(tetra.MaxCurve(), 2);
}

TEST(SoilElementKindsTest, ATetrahedronIsCurvedWhereAnEdgeTriangleExceedsTheAreaTolerance) {
  // The middle node of edge (2, 3) moved off the edge's midpoint by h at a
  // right angle: the triangle of the edge's three nodes has the area
  // |edge| h / 2, tested against 1e-10 on either side.
  for (const auto& [area, curved] : {std::pair{0.6e-10, false}, std::pair{1.5e-10, true}}) {
    TElementMesh mesh;
    auto& tetra = static_cast<TSoilElem3DTetra&>(mesh.AddMapped(10, 1, TAffine::Skewed3D()));
    const TVrkPointRec a = tetra.Nodes()[2]->Coord(), b = tetra.Nodes()[3]->Coord();
    const TVrkPointRec edge = b - a;
    const TVrkPointRec across = TVrkPointRec::Cross(edge, TVrkPointRec{1, 0, 0}).Normalized();
    const double h = 2 * area / edge.GetVectorLength();
    tetra.Nodes()[9]->SetCoord(0.5 * (a + b) + h * across);
    tetra.TestCurved();
    EXPECT_EQ(tetra.IsCurved(), curved) << area;
  }
}

TEST(SoilElementKindsTest, DeterminantsFromOriginalAndUpdatedCorners) {
  TElementMesh mesh;
  TSoilElem& triangle = mesh.AddMapped(6, 1, TAffine::Identity());
  TSoilElem& tetra = mesh.AddMapped(10, 2, TAffine::Identity());
  EXPECT_DOUBLE_EQ(triangle.Det(), 1.0);     // twice the area 1/2
  EXPECT_DOUBLE_EQ(tetra.Det(), 1.0 / 6.0);  // the unit tetrahedron's volume
  for (TNode* node : triangle.Nodes()) node->SetUpdatedCoord(2 * node->Coord());
  for (TNode* node : tetra.Nodes()) node->SetUpdatedCoord(2 * node->Coord());
  EXPECT_DOUBLE_EQ(triangle.GetDet(false), 1.0);
  EXPECT_DOUBLE_EQ(triangle.GetDet(true), 4.0);
  EXPECT_DOUBLE_EQ(tetra.GetDet(true), 8.0 / 6.0);
  // The determinant is never negative, also for a clockwise triangle.
  TSoilElem& clockwise = mesh.AddMapped(6, 3, TAffine::Mirrored2D());
  EXPECT_GT(clockwise.Det(), 0);
}

}  // namespace
}  // namespace vrk::model
