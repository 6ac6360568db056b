// The parts of cross sections case by case: the definition record and its
// text form, cut polygons and cut structures, the face walk of one
// tetrahedron, the vertex hash, the plane kinds' outlines and structure
// cuts, lazy evaluation and the integration rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "results/crosssections/cross_section_errors.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/crosssections/plane_cross_sections.h"
#include "results/crosssections/soil_cs_helper.h"
#include "results/crosssections/vertex_hash.h"
#include "results/tests/cross_section_support.h"
#include "results/tests/step2d_grid_model.h"

namespace vrk::results {
namespace {

using cross_section_testing::BuildTetraBox;
using geometry::TVrkPointRec;

// ---- the definition record ----

TEST(CrossSectionPointsText, ToStringAndFromString) {
  model::InitializeDataModelTexts();
  // The kind decides how many numbers follow its name: one height for a horizontal section, six
  // coordinates for a vertical one, nine for a free one and none for cstNone.
  EXPECT_EQ(TCrossSectionPoints::CreateHorizontalCSPoints(5).ToString(), "cstHorizontal 5");
  EXPECT_EQ(TCrossSectionPoints::CreateVerticalCSPoints({0, 1.5, 0}, {10, -2, 0.25}, true).ToString(),
            "cstVertical 0 1.5 0 10 -2 0.25");
  EXPECT_EQ(TCrossSectionPoints::CreateFreeCSPoints({1, 2, 3}, {4, 5, 6}, {7, 8, 9}).ToString(),
            "cstFree 1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(TCrossSectionPoints{}.ToString(), "cstNone");

  struct TCase {
    const char* Text;
    model::TCrossSectionType Type;
    TVrkPointRec P1, P2, P3;
  };
  // Kind names are matched without regard to case, and blanks, tabs and runs of them only separate
  // items. When too few numbers follow, as in "cstFree 1 2 3", the points stay at zero instead of
  // being partly filled, so P1 is (0, 0, 0) there and not (1, 2, 3).
  const TCase cases[] = {
      {"cstvertical 0 0 0 10 0 0", model::cstVertical, {0, 0, 0}, {10, 0, 0}, {}},
      {"  CST2D\t1 2 0   3 4 0 ", model::cst2D, {1, 2, 0}, {3, 4, 0}, {}},
      {"cst3DLine 1 2 3 4 5 6", model::cst3DLine, {1, 2, 3}, {4, 5, 6}, {}},
      {"cstFree 1 2 3", model::cstFree, {}, {}, {}},  // too few numbers
      {"cstFree 1 2 3 4 5 6 7 8 9", model::cstFree, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
      {"cstHorizontal -2.5", model::cstHorizontal, {0, -2.5, 0}, {}, {}},  // the height in P1.Y
      {"cstHorizontal x", model::cstHorizontal, {}, {}, {}},               // not a number: 0
      {"cstHorizontal nan", model::cstHorizontal, {}, {}, {}},             // not finite: 0
      {"cst2D \"1\" 2 0 3 4 0", model::cst2D, {1, 2, 0}, {3, 4, 0}, {}},   // quoted items
      {"plane 1 2 3", model::cstNone, {}, {}, {}},
      {"", model::cstHorizontal, {}, {}, {}},
  };
  for (const TCase& c : cases) {
    // Malformed text is answered with a default record; an exception from FromString would end the
    // test here.
    const TCrossSectionPoints points = TCrossSectionPoints::FromString(c.Text);
    EXPECT_EQ(points.CSType, c.Type) << '"' << c.Text << '"';
    // The distance must be exactly 0, without a tolerance: a number read from the text has to be
    // the same double as the literal in the table.
    EXPECT_EQ(TVrkPointRec::Distance(points.P1, c.P1), 0) << c.Text;
    EXPECT_EQ(TVrkPointRec::Distance(points.P2, c.P2), 0) << c.Text;
    EXPECT_EQ(TVrkPointRec::Distance(points.P3, c.P3), 0) << c.Text;
    EXPECT_FALSE(points.IsInfinite) << c.Text;
  }
  // Round trip of every kind (the infinite flag is not part of the text).
  for (const TCrossSectionPoints& points :
       {TCrossSectionPoints::CreateHorizontalCSPoints(-1.0 / 3),
        TCrossSectionPoints::CreateVerticalCSPoints({0.1, 0.2, 0}, {9.7, 3.3, 0}, false),
        TCrossSectionPoints::CreateFreeCSPoints({1e-7, 2, 3}, {4, 5e6, 6}, {7, 8, -9}),
        TCrossSectionPoints::Create2DCSPoints({1, 2, 0}, {3, 4, 0}, false),
        TCrossSectionPoints::Create3DLineCSPoints({1, 2, 3}, {4, 5, 6}, false)}) {
    TCrossSectionPoints back = TCrossSectionPoints::FromString(points.ToString());
    back.IsInfinite = points.IsInfinite;
    // The bound grows with the point's distance from the origin. For the height -1/3, whose
    // decimals do not end, it is 1e-12 * (1 + 1/3); a text that rounded the height to a few digits
    // would exceed it.
    EXPECT_LT(TVrkPointRec::Distance(back.P1, points.P1), 1e-12 * (1 + points.P1.GetVectorLength()));
    EXPECT_EQ(back.CSType, points.CSType);
  }
}

// ---- cut polygons ----

TEST(CrossSectionSoilElem, PointValuesGrowOneAtATime) {
  TCrossSectionSoilElemPoint point(nullptr, {1, 2, 3});
  // Turns the outcome of a call into text, so one comparison checks both the exception's type and
  // its wording. An exception of another type passes through and fails the test.
  const auto message = [&](auto action) {
    try {
      action();
    } catch (const ECrossSectionArgument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { point.GetValue(0); }), "Argument out of range");
  // Index 1 on a point without values would leave a gap at index 0. An index equal to the count
  // appends, a lower one overwrites and a higher one is refused.
  EXPECT_EQ(message([&] { point.SetValue(1, 5); }), "Soil element point only allowed to grow by one value at a time.");
  EXPECT_EQ(message([&] { point.SetValue(-1, 5); }), "Argument out of range");
  // Appends 10 to 18 at the indices 0 to 8, each index being equal to the count at that moment.
  for (int i = 0; i < 9; ++i) point.SetValue(i, 10 + i);
  // Index 7 exists already, so this replaces 17 by -1 and the count stays at 9.
  point.SetValue(7, -1);
  EXPECT_EQ(point.ValueCount(), 9);
  // Scalar() is the value at index 3: 10 + 3 = 13.
  EXPECT_EQ(point.Scalar(), 13);
  EXPECT_EQ(point.GetValue(7), -1);
  EXPECT_EQ(point.GetValue(8), 18);
  EXPECT_EQ(message([&] { point.GetValue(9); }), "Argument out of range");
  point.SetNormal({0, 0, 1});
  // Clone() takes over the values but not the normal, which is back to length 0 in the copy. Code
  // that needs the normal has to use the copy constructor or assignment instead.
  const TCrossSectionSoilElemPoint copy = point.Clone();
  EXPECT_EQ(copy.GetValue(8), 18);
  EXPECT_EQ(copy.Normal().GetVectorLength(), 0);
  // A plain copy keeps the normal; copies own their values.
  TCrossSectionSoilElemPoint other = point;
  EXPECT_EQ(other.Normal().Z, 1);
  // Index 8 is written in the copy and read back from the original: a store shared by the two
  // would show 99 instead of 18.
  other.SetValue(8, 99);
  EXPECT_EQ(point.GetValue(8), 18);
  // Assignment replaces the normal as well as the values, so the Z of 1 that came with the earlier
  // copy gives way to the clone's 0.
  other = copy;
  EXPECT_EQ(other.GetValue(8), 18);
  EXPECT_EQ(other.Normal().Z, 0);
  // Cleared values grow again from the first.
  point.ClearValues();
  EXPECT_EQ(point.ValueCount(), 0);
  // Index 6 held 16 before the clearing. It has to be out of range now, because a check against
  // the old storage instead of the count would hand out a stale value.
  EXPECT_EQ(message([&] { point.GetValue(6); }), "Argument out of range");
  for (int i = 0; i < 8; ++i) point.SetValue(i, -i);
  EXPECT_EQ(point.GetValue(7), -7);
  EXPECT_EQ(point.Normal().Z, 1) << "the normal stays";
}

// Builds a polygon whose point i lies at x = i. The X coordinate thus serves as the point's
// original index, which Order() reads back after the points have been rearranged.
TCrossSectionSoilElem Polygon(int count) {
  TCrossSectionSoilElem polygon(nullptr);
  for (int i = 0; i < count; ++i) polygon.AddPoint(TCrossSectionSoilElemPoint(nullptr, {double(i), 0, 0}));
  return polygon;
}

// Lists the X coordinates as integers in the polygon's current point order. The cast truncates, so
// this fits only points at whole-number X.
std::vector<int> Order(const TCrossSectionSoilElem& polygon) {
  std::vector<int> order;
  for (const TCrossSectionSoilElemPoint& p : polygon.Points()) order.push_back(static_cast<int>(p.Coord().X));
  return order;
}

TEST(CrossSectionSoilElem, LayoutTablesAndReverse) {
  // The number of points alone selects the layout: 6 is a triangle (3 corners, 3 mid-sides), 9 a
  // quadrilateral and 11 a pentagon, the last two with a centre point that is not counted as
  // visible. Any other count tried here has no corners and no triangles, and Reverse() leaves its
  // order alone. For the triangle, corners 0, 1, 2 become 0, 2, 1, so the mid-sides 3 (0-1), 4
  // (1-2), 5 (2-0) must follow as 5, 4, 3.
  const struct {
    int Points, Corners, Visible, Triangles;
    std::vector<int> Reversed;
  } cases[] = {{6, 3, 6, 4, {0, 2, 1, 5, 4, 3}},
               {9, 4, 8, 8, {0, 3, 2, 1, 7, 6, 5, 4, 8}},
               {11, 5, 10, 10, {4, 3, 2, 1, 0, 8, 7, 6, 5, 9, 10}},
               {7, 0, 7, 0, {0, 1, 2, 3, 4, 5, 6}},
               {4, 0, 4, 0, {0, 1, 2, 3}},
               {12, 0, 12, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  for (const auto& c : cases) {
    TCrossSectionSoilElem polygon = Polygon(c.Points);
    EXPECT_EQ(polygon.NrCornerPoints(), c.Corners) << c.Points;
    EXPECT_EQ(polygon.NrVisiblePoints(), c.Visible) << c.Points;
    EXPECT_EQ(polygon.NrTriangles(), c.Triangles) << c.Points;
    const std::vector<int> before = Order(polygon);
    polygon.Reverse();
    EXPECT_EQ(Order(polygon), c.Reversed) << c.Points;
    // Each reversal is its own inverse, so a second one has to restore the starting order.
    polygon.Reverse();
    EXPECT_EQ(Order(polygon), before) << c.Points;
  }
  const TCrossSectionSoilElem triangle = Polygon(6);
  // Sub-triangles and their points are counted from 0: the last point of the last of the four
  // sub-triangles is point 5, a mid-side.
  EXPECT_EQ(triangle.GetTrianglePoint(3, 2)->Coord().X, 5);
  EXPECT_THROW(triangle.GetTrianglePoint(4, 0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(triangle.GetTrianglePoint(0, 3), runtime::EIndexOutOfBounds);
  // With a point count that has no layout the result is a null pointer, not the exception thrown
  // above for a wrong index in a known layout. Callers have to check for it.
  EXPECT_EQ(Polygon(12).GetTrianglePoint(0, 0), nullptr);
  // The pentagon's reversed layout still pairs each mid-side with its
  // corners: mid-side 5 + i lies between corners i and i + 1.
  TCrossSectionSoilElem pentagon(nullptr);
  // Five corners 72 degrees apart on the unit circle. Unlike the points of Polygon(), which lie on
  // one line, they span an area and so give a usable normal.
  const double angle = 2 * 3.14159265358979 / 5;
  std::vector<TVrkPointRec> corners;
  for (int i = 0; i < 5; ++i) corners.push_back({std::cos(i * angle), std::sin(i * angle), 0});
  for (const TVrkPointRec& c : corners) pentagon.AddPoint(TCrossSectionSoilElemPoint(nullptr, c));
  for (int i = 0; i < 5; ++i)
    pentagon.AddPoint(TCrossSectionSoilElemPoint(
        nullptr, 0.5 * (corners[static_cast<std::size_t>(i)] + corners[static_cast<std::size_t>((i + 1) % 5)])));
  pentagon.AddPoint(TCrossSectionSoilElemPoint(nullptr, {0, 0, 0}));
  // The normal's direction follows from the order of the corners, so it is kept before the
  // reversal and has to come out with the opposite sign afterwards.
  const TVrkPointRec normal = pentagon.GetNormal();
  pentagon.Reverse();
  EXPECT_LT(TVrkPointRec::Distance(pentagon.GetNormal(), -1 * normal), 1e-12);
  for (int i = 0; i < 5; ++i) {
    const TVrkPointRec mid = 0.5 * (pentagon.GetPoint(i).Coord() + pentagon.GetPoint((i + 1) % 5).Coord());
    EXPECT_LT(TVrkPointRec::Distance(pentagon.GetPoint(5 + i).Coord(), mid), 1e-12) << i;
  }
}

TEST(CrossSectionSoilElem, SubDivideSegmentAndSort) {
  TCrossSectionSoilElem chain(nullptr);
  chain.AddPoint(TCrossSectionSoilElemPoint(nullptr, {0, 0, 0}));
  chain.AddPoint(TCrossSectionSoilElemPoint(nullptr, {4, 0, 0}));
  // The second argument is the number of points per segment with both ends counted: 5 points from
  // x = 0 to x = 4 means three new ones, at 1, 2 and 3.
  chain.SubDivideSegment(100, 5);
  EXPECT_EQ(Order(chain), (std::vector<int>{0, 1, 2, 3, 4}));
  // From the length: 1 / 25 * 50 + 1 = 3 points a segment; 1 / 100 * 50 + 1
  // = 1.5 rounds to 2 (halves to even): none.
  TCrossSectionSoilElem halves = Polygon(3);
  halves.SubDivideSegment(100, 0);
  EXPECT_EQ(halves.NrPoints(), 3);
  TCrossSectionSoilElem measured = Polygon(3);
  measured.SubDivideSegment(25, 0);
  // Both segments of the three-point chain get 3 points and share the middle one, hence 2 * 3 - 1
  // = 5. The first inserted point halves the segment from 0 to 1.
  EXPECT_EQ(measured.NrPoints(), 5);
  EXPECT_DOUBLE_EQ(measured.GetPoint(1).Coord().X, 0.5);
  // A mesh diagonal of 0 inserts nothing.
  TCrossSectionSoilElem none = Polygon(2);
  none.SubDivideSegment(0, 0);
  EXPECT_EQ(none.NrPoints(), 2);

  TCrossSectionSoilElemList list;
  for (double x : {3.0, -1.0, 2.0}) {
    auto polygon = std::make_unique<TCrossSectionSoilElem>(nullptr);
    polygon->AddPoint(TCrossSectionSoilElemPoint(nullptr, {x, 0, 0}));
    list.Add(std::move(polygon));
  }
  // A polygon without points has no position to sort by. Sort() removes it, so four entries go in
  // and three remain.
  list.Add(std::make_unique<TCrossSectionSoilElem>(nullptr));
  // Polygons are ordered by how far they lie along the direction from the given origin. Along (-1,
  // 0, 0) the points x = 3, 2, -1 lie at -3, -2 and 1, so x = 3 comes first.
  list.Sort({0, 0, 0}, {-1, 0, 0});
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0].GetPoint(0).Coord().X, 3);
  EXPECT_EQ(list[2].GetPoint(0).Coord().X, -1);
}

// ---- cut structures ----

TEST(CrossSectionStructure, TryMergeAndMergeStructure) {
  model::TStructureBeam beam(1), other(2);
  // Makes a cut of the given structure with exactly these points. The structure is passed as a raw
  // pointer and has to outlive the cut.
  const auto cut = [](model::TStructure* s, std::vector<TVrkPointRec> points) {
    auto result = std::make_unique<TCrossSectionStructure>(s, static_cast<int>(points.size()));
    for (int i = 0; i < result->NrPoints(); ++i) result->GetPoint(i).Coord = points[static_cast<std::size_t>(i)];
    return result;
  };
  const auto xs = [](const TCrossSectionStructure& s) {
    std::vector<double> x;
    for (int i = 0; i < s.NrPoints(); ++i) x.push_back(s.GetPoint(i).Coord.X);
    return x;
  };
  auto a = cut(&beam, {{0, 0, 0}, {1, 0, 0}});
  // Results of a new cut point start as NaN, so a value that was never computed cannot be mistaken
  // for a zero.
  EXPECT_TRUE(std::isnan(a->GetPoint(0).StructureResults[model::ctUx]));
  // The two cuts meet at x = 1 but belong to different structures. A common end is not enough to
  // join them.
  EXPECT_FALSE(a->TryMerge(*cut(&other, {{1, 0, 0}, {2, 0, 0}})));
  EXPECT_TRUE(a->TryMerge(*cut(&beam, {{1 + 1e-6, 0, 0}, {2, 0, 0}})));  // last meets first
  // The ends at 1 and 1 + 1e-6 count as one point, kept once. The comparison is exact, so it is
  // the coordinate of the cut being extended that survives.
  EXPECT_EQ(xs(*a), (std::vector<double>{0, 1, 2}));
  EXPECT_TRUE(a->TryMerge(*cut(&beam, {{3, 0, 0}, {2, 0, 0}})));   // last meets last
  EXPECT_TRUE(a->TryMerge(*cut(&beam, {{0, 0, 0}, {-1, 0, 0}})));  // first meets first
  // Joining last to last adds the other cut backwards and gives 0, 1, 2, 3. Joining first to first
  // turns the chain round before -1 is added. The direction of a chain may therefore change with a
  // merge, and callers cannot count on it.
  EXPECT_EQ(xs(*a), (std::vector<double>{3, 2, 1, 0, -1}));
  EXPECT_FALSE(a->TryMerge(*cut(&beam, {{7, 0, 0}, {8, 0, 0}})));

  TCrossSectionStructureList list;
  list.Add(cut(&beam, {{1, 0, 0}, {2, 0, 0}}));
  list.Add(cut(&other, {{5, 0, 0}, {6, 0, 0}}));
  // This piece has no common end with 1-2 until the next one, 2-3, has been attached. A merge that
  // tried each pair only once in list order would leave it separate.
  list.Add(cut(&beam, {{3, 0, 0}, {4, 0, 0}}));
  list.Add(cut(&beam, {{2, 0, 0}, {3, 0, 0}}));
  list.Add(cut(&beam, {{9, 0, 0}, {10, 0, 0}}));
  list.MergeStructure(&beam);
  // Left over are the joined chain at the first piece's place, the cut of the other beam and the
  // distant piece 9-10, which touches nothing.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(xs(list.GetCrossSectionStructure(0)), (std::vector<double>{1, 2, 3, 4}));
  model::TStructureBeam absent(3);
  list.MergeStructure(&absent);
  EXPECT_EQ(list.Count(), 3);
}

// ---- the face walk of one tetrahedron ----

class OneTetrahedron : public ::testing::Test {
 protected:
  OneTetrahedron() : Model(nullptr, nullptr) {
    model::InitializeDataModelTexts();  // the quantity tables the result store reads
    Model.SetCallType(model::TCallType::CalculationResults);
    Model.SetIs3D(true);
    Model.GenInfo().NrNodesPerElement = 10;
    const TVrkPointRec corners[4] = {{1, -1, 1}, {2, -6, 1}, {5, -3, -1}, {3, -4, 5}};
    for (const TVrkPointRec& c : corners) Model.Nodes().Add(c.X, c.Y, c.Z);
    // The mid-side nodes follow the corners in this order of edges and become nodes 4 to 9. Node
    // 4, for example, is the middle of corners 0 and 1: (1.5, -3.5, 1).
    for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}) {
      const TVrkPointRec m = 0.5 * (corners[a] + corners[b]);
      Model.Nodes().Add(m.X, m.Y, m.Z);
    }
    std::vector<model::TNode*> nodes;
    for (int i = 0; i < 10; ++i) nodes.push_back(&Model.Nodes()[i]);
    model::TCluster& cluster = Model.SoilSetUp().AddCluster(1);
    model::TSoilElem* element = Model.SoilSetUp().CreateNewSoilElement(
        model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1), &cluster, false, 0, false);
    element->SetNodes(nodes);
    element->SetIsActive(true);
    Model.InitializeXZDiagonal();
  }
  // The returned list belongs to Section, and each call replaces Section. A reference kept from an
  // earlier call dangles after the next one, so results have to be checked before cutting again.
  const TCrossSectionSoilElemList& Cut(const TCrossSectionPoints& points) {
    Section = TBaseCrossSection::CreateFromCSPoints(Model, 0, points, csdmSoil, nullptr);
    Section->BuildCrossSectionList(1e-12);
    return Section->CrossSectionSoilElemList();
  }

  // Declared before Section, so it is destroyed after it: the section is created on this model and
  // must not outlive it.
  TDataModel Model;
  std::unique_ptr<TBaseCrossSection> Section;
};

TEST_F(OneTetrahedron, PlanesThroughCornersEdgesAndFaces) {
  // The polygon follows from the side of the plane each corner is on. The vertical plane through
  // (1, -2) and (5, -4) is x + 2y + 3 = 0; the corners give 2, -7, 2 and -2, two on either side,
  // hence a quadrilateral of 9 points. One corner alone on its side gives a triangle of 6. With an
  // edge or a corner in the plane and the remaining corners on one side there is no area and no
  // polygon.
  const struct {
    const char* What;
    TCrossSectionPoints Points;
    int PolygonPoints;  // 0: no polygon
  } cases[] = {
      {"z = 2", TCrossSectionPoints::CreateHorizontalCSPoints(2), 6},
      {"z = -0.5", TCrossSectionPoints::CreateHorizontalCSPoints(-0.5), 6},
      {"z = 1 through two corners", TCrossSectionPoints::CreateHorizontalCSPoints(1), 6},
      {"vertical (1, -2)-(5, -4)", TCrossSectionPoints::CreateVerticalCSPoints({1, -2, 0}, {5, -4, 0}, true), 9},
      {"reversed", TCrossSectionPoints::CreateVerticalCSPoints({5, -4, 0}, {1, -2, 0}, true), 9},
      {"vertical (1, -4)-(5, -6)", TCrossSectionPoints::CreateVerticalCSPoints({1, -4, 0}, {5, -6, 0}, true), 6},
      {"reversed", TCrossSectionPoints::CreateVerticalCSPoints({5, -6, 0}, {1, -4, 0}, true), 6},
      {"containing an edge", TCrossSectionPoints::CreateVerticalCSPoints({9, -5, 0}, {-3, 1, 0}, true), 0},
      {"reversed", TCrossSectionPoints::CreateVerticalCSPoints({-3, 1, 0}, {9, -5, 0}, true), 0},
      {"touching a corner", TCrossSectionPoints::CreateVerticalCSPoints({-1, -1, 0}, {5, -1, 0}, true), 0},
      {"reversed", TCrossSectionPoints::CreateVerticalCSPoints({5, -1, 0}, {-1, -1, 0}, true), 0},
      {"finite, ending inside", TCrossSectionPoints::CreateVerticalCSPoints({1, -2, 0}, {3, -3, 0}, false), 0},
      {"finite, beyond", TCrossSectionPoints::CreateVerticalCSPoints({-3, 0, 0}, {9, -6, 0}, false), 9},
  };
  for (const auto& c : cases) {
    const TCrossSectionSoilElemList& list = Cut(c.Points);
    // A finite section is not clipped within an element: where its stretch ends inside the
    // tetrahedron, the whole polygon is left out, while a longer stretch in the same plane gives
    // all 9 points.
    ASSERT_EQ(list.Count(), c.PolygonPoints == 0 ? 0 : 1) << c.What;
    if (c.PolygonPoints > 0) {
      EXPECT_EQ(list[0].NrPoints(), c.PolygonPoints) << c.What;
    }
  }
  const TCrossSectionSoilElemList& quad =
      Cut(TCrossSectionPoints::CreateVerticalCSPoints({1, -2, 0}, {5, -4, 0}, true));
  bool found = false;
  // The first four of the nine points are the corners. The edge from corner 0 to corner 1 runs at
  // z = 1 and goes from 2 to -7 in x + 2y + 3, so the plane meets it at 2/9 of its length: (1 +
  // 2/9, -1 - 10/9, 1) = (11/9, -19/9, 1).
  for (int i = 0; i < 4; ++i)
    found = found || TVrkPointRec::Distance(quad[0].GetPoint(i).Coord(), {11.0 / 9, -19.0 / 9, 1}) < 1e-5;
  EXPECT_TRUE(found);
}

TEST_F(OneTetrahedron, TheFaceWalkAndTheBoxOutline) {
  // A plane through all four corners of the cube's bottom face at z = 0.5.
  const TShapeDataCube cube;
  // A cube has faces 0 to 5 and edges 0 to 11; these are the first indices beyond them.
  EXPECT_THROW(cube.GetFaceEdges(6, 0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(cube.GetEdges(12), runtime::EIndexOutOfBounds);
  // The free section through three points of a horizontal plane reports
  // horizontal, of a vertical plane vertical; its plane is its outline
  // within the model's box, enlarged by 10 %.
  auto horizontal = TBaseCrossSection::CreateFromCSPoints(
      Model, 0, TCrossSectionPoints::CreateFreeCSPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2}), csdmSoil, nullptr);
  EXPECT_EQ(horizontal->CrossSectionType(), model::cstHorizontal);
  // Only the reported kind follows the plane's orientation. The definition handed back stays
  // cstFree, so its three points keep their meaning.
  EXPECT_EQ(horizontal->GetCSPoints().CSType, model::cstFree);
  auto vertical = TBaseCrossSection::CreateFromCSPoints(
      Model, 0, TCrossSectionPoints::CreateFreeCSPoints({0, 0, 0}, {1, 1, 0}, {0, 0, 1}), csdmSoil, nullptr);
  EXPECT_EQ(vertical->CrossSectionType(), model::cstVertical);
  auto free = TBaseCrossSection::CreateFromCSPoints(
      Model, 0, TCrossSectionPoints::CreateFreeCSPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 1}), csdmSoil, nullptr);
  EXPECT_EQ(free->CrossSectionType(), model::cstFree);
  const geometry::TBox& box = Model.GeometryBounds();  // x 1..5, y -6..-1, z -1..5
  const std::unique_ptr<geometry::TPoly> contour = horizontal->GetCrossSectionContour();
  // The first corner is repeated at the end, which makes five points out of four.
  ASSERT_EQ(contour->Count(), 5);  // a closed square
  for (int i = 0; i < contour->Count(); ++i) EXPECT_DOUBLE_EQ(contour->Item(i).Z(), 2);
  const std::unique_ptr<geometry::TPoly> plane = horizontal->GetCrossSectionPlane();
  ASSERT_EQ(plane->Count(), 5);
  double minX = 1e9, maxX = -1e9;
  for (int i = 0; i < plane->Count(); ++i) {
    minX = std::min(minX, plane->Item(i).X());
    maxX = std::max(maxX, plane->Item(i).X());
  }
  // The box is 4 wide in x, so the outline has to be 4.4 wide. The contour, by contrast, is the
  // plane's part within the box itself.
  EXPECT_NEAR(maxX - minX, 1.1 * (box.MaxX() - box.MinX()), 1e-12);
  auto outside = TBaseCrossSection::CreateFromCSPoints(
      Model, 0, TCrossSectionPoints::CreateFreeCSPoints({0, 0, 20}, {1, 0, 20}, {0, 1, 20}), csdmSoil, nullptr);
  // A plane that misses the box, here z = 20 above a top at 5, gives an outline without points
  // rather than a null pointer.
  EXPECT_EQ(outside->GetCrossSectionContour()->Count(), 0);
}

// ---- the factory and the base ----

TEST_F(OneTetrahedron, FactoryLabelsBordersAndMoves) {
  // A definition of kind cstNone yields a null pointer instead of an exception, so whoever passes
  // on a record that may be unset has to check the result.
  EXPECT_EQ(TBaseCrossSection::CreateFromCSPoints(Model, 0, TCrossSectionPoints{}, csdmSoil, nullptr), nullptr);
  TCrossSectionPoints horizontal = TCrossSectionPoints::CreateHorizontalCSPoints(2);
  // A horizontal section needs only its height. The other points are filled to show that they
  // disturb neither the height nor Source(), which must still equal the record as it was given.
  horizontal.P2 = {7, 7, 7};
  horizontal.P3 = {8, 8, 8};
  auto section = TBaseCrossSection::CreateFromCSPoints(Model, 2, horizontal, csdmBoth, nullptr);
  EXPECT_EQ(section->HeightValue(), 2);
  // The label comes from the index passed to the factory, counted from A: index 2 gives C and
  // index 0 gives A.
  EXPECT_EQ(section->IDText(), "C");
  EXPECT_EQ(section->DataMode(), csdmBoth);
  EXPECT_EQ(section->Source(), horizontal);
  EXPECT_EQ(TBaseCrossSection::CreateFromCSPoints(Model, 0, horizontal, csdmSoil, nullptr)->IDText(), "A");
  // Borders: z from -1 to 5; a plane above the box widens the range.
  double lo = 0, hi = 0, current = 0;
  section->GetBorders(lo, hi, current);
  EXPECT_EQ(current, 0);  // the horizontal kind keeps no offset
  auto vertical = TBaseCrossSection::CreateFromCSPoints(
      Model, 0, TCrossSectionPoints::CreateVerticalCSPoints({20, 0, 0}, {20, 1, 0}, true), csdmSoil, nullptr);
  vertical->GetBorders(lo, hi, current);
  // Normal (-1, 0, 0): offsets -x, the box's from -5 to -1.
  EXPECT_DOUBLE_EQ(current, -20);
  // The box alone covers the offsets -5 to -1. The plane at x = 20 lies at -20, so the lower
  // border moves out to it while the upper one stays at the box.
  EXPECT_DOUBLE_EQ(lo, -20);
  EXPECT_DOUBLE_EQ(hi, -1);
  // Moving a horizontal section changes its height and empties the cut.
  section->BuildCrossSectionList();
  EXPECT_EQ(section->CrossSectionSoilElemList().Count(), 1);
  // The argument is a shift and not a new height: 2 - 2.5 = -0.5.
  section->Move(-2.5);
  EXPECT_DOUBLE_EQ(section->HeightValue(), -0.5);
  // The old polygons lie at the old height, so they are dropped at once. Nothing is cut at the new
  // height until BuildCrossSectionList() is called again.
  EXPECT_EQ(section->CrossSectionSoilElemList().Count(), 0);
  EXPECT_EQ(section->GetCSPoints().Height(), -0.5);
  EXPECT_EQ(section->PhreaticLine(), nullptr);
}

TEST_F(OneTetrahedron, EvaluationIsLazyPerRequest) {
  auto section = TBaseCrossSection::CreateFromCSPoints(Model, 0, TCrossSectionPoints::CreateHorizontalCSPoints(2),
                                                       csdmSoil, nullptr);
  section->BuildCrossSectionList();
  // The reference is taken before any evaluation and used throughout: evaluating writes values
  // into the existing points and does not rebuild the polygons.
  const TCrossSectionSoilElemPoint& point = section->CrossSectionSoilElemList()[0].GetPoint(0);
  const std::array<model::TContourType, 2> coordinates = {model::ctX, model::ctZ};
  const std::array<model::TContourType, 1> y = {model::ctY};
  section->CalculateValuesForCrossSectionSoilElemList(coordinates, false, 0);
  // Values are stored in the order of the requested quantities: index 0 is ctX and index 1 is ctZ,
  // which equals the height 2 of the section everywhere.
  EXPECT_NEAR(point.GetValue(0), point.Coord().X, 1e-12);
  EXPECT_NEAR(point.GetValue(1), 2, 1e-12);
  // Another list evaluates anew: one value, the Y coordinate.
  section->CalculateValuesForCrossSectionSoilElemList(y, false, 0);
  // The count falls from 2 to 1, so a new request clears the earlier values instead of adding to
  // them. An index is meaningful only together with the latest request.
  EXPECT_EQ(point.ValueCount(), 1);
  EXPECT_NEAR(point.GetValue(0), point.Coord().Y, 1e-12);
  EXPECT_EQ(section->EvaluatedResultTypes(), std::vector<model::TContourType>(y.begin(), y.end()));
  section->InvalidateEvaluation();
  EXPECT_TRUE(section->EvaluatedResultTypes().empty());
}

// ---- structure cuts ----

class StructureCuts : public ::testing::Test {
 protected:
  // The box reaches from 0 to 2 in each direction; the structures of the tests lie inside it or on
  // its faces.
  StructureCuts() : Model(nullptr, nullptr) {
    Model.SetCallType(model::TCallType::CalculationResults);
    BuildTetraBox(Model, 2, 2, 2, {1, 1, 1});
  }
  // Adds a new node even where the mesh has one already, so structures made with it do not share
  // nodes with the soil. The structures keep the pointer while more nodes are added, which relies
  // on Nodes() not moving its items.
  model::TNode* NodeAt(double x, double y, double z) { return &Model.Nodes().Add(x, y, z); }
  // The soil cut is built first, then the structure cuts. The returned list belongs to Section and
  // is valid only until the next call, so each result is checked before another cut is made.
  TCrossSectionStructureList& Cut(const TCrossSectionPoints& points, std::vector<model::TStructure*> structures) {
    Section = TBaseCrossSection::CreateFromCSPoints(Model, 0, points, csdmSoil, nullptr);
    Section->BuildCrossSectionList();
    Section->BuildStructureList(structures);
    return Section->CrossSectionStructureList();
  }
  static std::vector<TVrkPointRec> Coords(const TCrossSectionStructure& cut) {
    std::vector<TVrkPointRec> result;
    for (int i = 0; i < cut.NrPoints(); ++i) result.push_back(cut.GetPoint(i).Coord);
    return result;
  }

  TDataModel Model;
  std::unique_ptr<TBaseCrossSection> Section;
};

TEST_F(StructureCuts, LinesPointsAndFaces) {
  model::TStructureBeam beam(1);
  beam.SetNode(0, NodeAt(0, 0.5, 0.5));
  beam.SetNode(1, NodeAt(1, 0.5, 0.5));
  beam.SetNode(2, NodeAt(2, 0.5, 0.5));
  // Infinite vertical x = 1.5: one crossing on the second segment.
  const auto infinite = TCrossSectionPoints::CreateVerticalCSPoints({1.5, 0, 0}, {1.5, 1, 0}, true);
  TCrossSectionStructureList& crossing = Cut(infinite, {&beam});
  // The first segment ends at x = 1 and stays clear of the plane. The second runs from 1 to 2 and
  // is crossed in its middle, which gives a cut of a single point.
  ASSERT_EQ(crossing.Count(), 1);
  ASSERT_EQ(crossing.GetCrossSectionStructure(0).NrPoints(), 1);
  EXPECT_LT(TVrkPointRec::Distance(crossing.GetCrossSectionStructure(0).GetPoint(0).Coord, {1.5, 0.5, 0.5}), 1e-12);
  EXPECT_TRUE(std::isnan(crossing.GetCrossSectionStructure(0).GetPoint(0).StructureResults[model::ctUx]));
  // Finite: only when the crossing lies between P1 and P2.
  EXPECT_EQ(Cut(TCrossSectionPoints::CreateVerticalCSPoints({1.5, 0, 0}, {1.5, 0.4, 0}, false), {&beam}).Count(), 0);
  // The crossing is at y = 0.5: beyond the end of the stretch up to 0.4 above, but within this one
  // up to 0.6.
  EXPECT_EQ(Cut(TCrossSectionPoints::CreateVerticalCSPoints({1.5, 0, 0}, {1.5, 0.6, 0}, false), {&beam}).Count(), 1);
  // A segment in the plane: both nodes.
  TCrossSectionStructureList& inPlane = Cut(TCrossSectionPoints::CreateHorizontalCSPoints(0.5), {&beam});
  // Both segments of the beam lie at z = 0.5. Each gives a cut of its own with its two nodes; they
  // are not joined into one chain of three points.
  ASSERT_EQ(inPlane.Count(), 2);
  EXPECT_EQ(inPlane.GetCrossSectionStructure(0).NrPoints(), 2);

  // One node: the point cut only, within 1e-5 of the plane.
  model::TStructureFixedAnchor anchor(2);
  // The node lies 5e-6 above z = 1, less than the 1e-5 allowed, and is cut there. From z = 1.1 it
  // is about 0.1 away.
  anchor.SetNode(0, NodeAt(1, 1, 1 + 5e-6));
  EXPECT_EQ(Cut(TCrossSectionPoints::CreateHorizontalCSPoints(1), {&anchor}).Count(), 1);
  EXPECT_EQ(Cut(TCrossSectionPoints::CreateHorizontalCSPoints(1.1), {&anchor}).Count(), 0);
  // Not a cut type, or without nodes set: skipped.
  model::TStructureFixedAnchor3D support(3);
  support.SetNode(0, NodeAt(1, 1, 1));
  EXPECT_EQ(Cut(TCrossSectionPoints::CreateHorizontalCSPoints(1), {&support}).Count(), 0);

  // A plate triangle (corners 0, 2, 4 along its outline) touched at a
  // corner and crossed on the opposite edge: its sub-triangles' pieces
  // joined into one chain from the corner to the crossing.
  model::TStructurePlate plate(4);
  const TVrkPointRec corner[3] = {{0.5, 0.5, 1}, {1.5, 0.5, 0.4}, {1.5, 0.5, 1.8}};
  for (int i = 0; i < 3; ++i) {
    const TVrkPointRec c = corner[i], next = corner[(i + 1) % 3];
    // Corners take the even node numbers and the mid-side after each corner the odd ones, so the
    // six nodes run round the outline.
    plate.SetNode(2 * i, NodeAt(c.X, c.Y, c.Z));
    const TVrkPointRec m = 0.5 * (c + next);
    plate.SetNode(2 * i + 1, NodeAt(m.X, m.Y, m.Z));
  }
  TCrossSectionStructureList& faces = Cut(TCrossSectionPoints::CreateHorizontalCSPoints(1), {&plate});
  ASSERT_EQ(faces.Count(), 1);
  const std::vector<TVrkPointRec> chain = Coords(faces.GetCrossSectionStructure(0));
  // The plate is cut as smaller triangles between its corners and mid-sides. At z = 1 the chain
  // leaves the corner at x = 0.5, crosses the lines between mid-sides at x = 1 and x = 1.375, and
  // ends on the far edge at x = 1.5. Without joining there would be three pieces.
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_LT(TVrkPointRec::Distance(chain.front(), {0.5, 0.5, 1}), 1e-12);
  EXPECT_LT(TVrkPointRec::Distance(chain.back(), {1.5, 0.5, 1}), 1e-12);
  for (const TVrkPointRec& p : chain) EXPECT_NEAR(p.Z, 1, 1e-12);
}

// A wall of two six-node plates in the plane y = 1 on the box's own nodes
// (corners (0, 0), (2, 0), (2, 2) and (0, 0), (2, 2), (0, 2) in x, z), cut
// by planes through its nodes, along its edges, through one node only and
// across it: every cut point once, in order along the cut, no piece of no
// length, and the coordinate quantities at the cut points what the plane
// gives there (at a node the node's own values).
TEST_F(StructureCuts, PlanesThroughNodesAndAlongEdgesCutEachPointOnce) {
  model::InitializeDataModelTexts();
  // Finds the box's own node at a position instead of adding one. The nodes are 0.5 apart, five in
  // each direction, with x running fastest: (2, 1, 0) gives i = 4, j = 2, k = 0 and index 4 + 5 *
  // 2 = 14. The check below reports it if the box is ever numbered differently.
  const auto grid = [this](double x, double y, double z) {
    const auto i = static_cast<int>(std::lround(2 * x)), j = static_cast<int>(std::lround(2 * y)),
               k = static_cast<int>(std::lround(2 * z));
    model::TNode* node = &Model.Nodes()[i + 5 * (j + 5 * k)];
    EXPECT_LT(TVrkPointRec::Distance(node->Coord(), {x, y, z}), 1e-12);
    return node;
  };
  model::TStructurePlate lower(1), upper(2);
  const TVrkPointRec corners[2][3] = {{{0, 1, 0}, {2, 1, 0}, {2, 1, 2}}, {{0, 1, 0}, {2, 1, 2}, {0, 1, 2}}};
  model::TStructurePlate* plates[2] = {&lower, &upper};
  // Because grid() returns existing nodes, the plates share the three nodes on their common
  // diagonal, as neighbouring plates of a mesh do.
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 3; ++i) {
      const TVrkPointRec c = corners[p][i], next = corners[p][(i + 1) % 3], m = 0.5 * (c + next);
      plates[p]->SetNode(2 * i, grid(c.X, c.Y, c.Z));
      plates[p]->SetNode(2 * i + 1, grid(m.X, m.Y, m.Z));
    }
  using TChain = std::vector<TVrkPointRec>;
  // Expectations are kept for each plate on its own. A plane along the common diagonal cuts both
  // plates, so the same chain stands in both columns. A plate that only touches the plane with a
  // corner, or lies in it entirely, is not cut at all.
  const struct {
    const char* What;
    TCrossSectionPoints Points;
    TChain Lower, Upper;  // empty: not cut
  } cases[] = {
      {"across, z = 0.7",
       TCrossSectionPoints::CreateHorizontalCSPoints(0.7),
       {{0.7, 1, 0.7}, {1, 1, 0.7}, {1.7, 1, 0.7}, {2, 1, 0.7}},
       {{0.7, 1, 0.7}, {0, 1, 0.7}}},
      {"through the middle nodes, z = 1",
       TCrossSectionPoints::CreateHorizontalCSPoints(1),
       {{1, 1, 1}, {2, 1, 1}},
       {{1, 1, 1}, {0, 1, 1}}},
      {"through them as a free plane",
       TCrossSectionPoints::CreateFreeCSPoints({0, 0, 1}, {3, 0, 1}, {0, 3, 1}),
       {{1, 1, 1}, {2, 1, 1}},
       {{1, 1, 1}, {0, 1, 1}}},
      {"along the foot, touching the upper plate's corner, z = 0",
       TCrossSectionPoints::CreateHorizontalCSPoints(0),
       {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
       {}},
      {"along the top, z = 2", TCrossSectionPoints::CreateHorizontalCSPoints(2), {}, {{0, 1, 2}, {1, 1, 2}, {2, 1, 2}}},
      {"along inner edges, x = 1",
       TCrossSectionPoints::CreateVerticalCSPoints({1, 0, 0}, {1, 2, 0}, true),
       {{1, 1, 0}, {1, 1, 1}},
       {{1, 1, 1}, {1, 1, 2}}},
      {"along the plates' common edge, x = z",
       TCrossSectionPoints::CreateFreeCSPoints({0, 0, 0}, {2, 0, 2}, {0, 2, 0}),
       {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}},
       {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}}},
      {"through one node only, z = 1 + (x - 1) / 2",
       TCrossSectionPoints::CreateFreeCSPoints({0, 0, 0.5}, {2, 0, 1.5}, {0, 2, 0.5}),
       {{1, 1, 1}, {2, 1, 1.5}},
       {{1, 1, 1}, {0, 1, 0.5}}},
      {"a rounding error below the middle nodes",
       TCrossSectionPoints::CreateHorizontalCSPoints(1 - 1e-13),
       {{1, 1, 1}, {2, 1, 1}},
       {{1, 1, 1}, {0, 1, 1}}},
      {"the wall's own plane, y = 1", TCrossSectionPoints::CreateVerticalCSPoints({0, 1, 0}, {2, 1, 0}, true), {}, {}},
  };
  // Compares two chains in either direction, as the direction of a cut is free. The loop's step
  // reverses the expected points after the first pass; they are passed by value, so the table of
  // cases is not changed.
  const auto matches = [](const TChain& actual, TChain expected) {
    if (actual.size() != expected.size()) return false;
    for (int pass = 0; pass < 2; ++pass, std::reverse(expected.begin(), expected.end())) {
      bool same = true;
      for (std::size_t i = 0; i < actual.size(); ++i)
        same = same && TVrkPointRec::Distance(actual[i], expected[i]) < 1e-12;
      if (same) return true;
    }
    return false;
  };
  const auto length = [](const TChain& chain) {
    double sum = 0;
    // Written as i + 1 < size() because the chain may be empty: size() - 1 would wrap round to a
    // huge unsigned number. Chains of no point or one have length 0.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) sum += TVrkPointRec::Distance(chain[i], chain[i + 1]);
    return sum;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Section = TBaseCrossSection::CreateFromCSPoints(Model, 0, c.Points, csdmStructure, nullptr);
    Section->BuildCrossSectionList();
    Section->BuildStructureList(std::vector<model::TStructure*>{&lower, &upper});
    const TCrossSectionStructureList& cuts = Section->CrossSectionStructureList();
    // Each comparison counts as 0 or 1, so the sum is the number of plates expected to be cut,
    // from 0 to 2.
    ASSERT_EQ(cuts.Count(), !c.Lower.empty() + !c.Upper.empty());
    // Advances only for plates that are expected to be cut. This relies on the cuts standing in
    // the order in which the structures were handed over, lower before upper.
    int index = 0;
    for (const TChain* expected : {&c.Lower, &c.Upper}) {
      if (expected->empty()) continue;
      const TCrossSectionStructure& cut = cuts.GetCrossSectionStructure(index++);
      EXPECT_EQ(cut.Structure(), expected == &c.Lower ? &lower : &upper);
      const TChain chain = Coords(cut);
      EXPECT_TRUE(matches(chain, *expected)) << ::testing::PrintToString(chain);
      for (int i = 0; i < cut.NrPoints(); ++i) {
        const TCSStructurePoint& point = cut.GetPoint(i);
        // The quantities ctX and ctZ are evaluated on the plate, while Coord comes from the cut.
        // They agree only if a point's results are taken at the same place on the plate as the
        // point itself.
        EXPECT_NEAR(point.StructureResults[model::ctX], point.Coord.X, 1e-12);
        EXPECT_NEAR(point.StructureResults[model::ctZ], point.Coord.Z, 1e-12);
      }
    }
    // The integral of one along the cuts is their length: no piece twice,
    // none back and forth.
    double total = 0;
    for (const TChain* expected : {&c.Lower, &c.Upper}) total += length(*expected);
    // For z = 0.7 the lower chain is 1.3 long and the upper 0.7, together 2. A doubled or
    // backtracking piece could have every point right and still make this sum too large.
    EXPECT_NEAR(Section->IntegrateLineValuesForce(cuts, [](const TCSStructurePoint&) { return 1.0; }), total, 1e-12);
  }
}

// A beam through a node of it, lying in the plane along a segment, and
// touching the plane at a bend: each node on the plane is cut once.
TEST_F(StructureCuts, ABeamThroughItsNodesIsCutThereOnce) {
  // Builds a beam with as many nodes as points are given; the count is set before the nodes
  // because the beams here have two to four. The caller has to hold the pointer, since the cut
  // takes only the bare structure.
  const auto beam = [this](std::vector<TVrkPointRec> points) {
    auto result = std::make_unique<model::TStructureBeam>(1);
    result->SetNrNodes(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
      result->SetNode(static_cast<int>(i), NodeAt(points[i].X, points[i].Y, points[i].Z));
    return result;
  };
  const auto horizontal = TCrossSectionPoints::CreateHorizontalCSPoints(1);
  // The middle node on the plane is the end of one segment and the start of the next. Both
  // segments meet the plane there, yet one cut of one point is expected.
  const auto pile = beam({{0.5, 0.5, 0}, {0.5, 0.5, 1}, {0.5, 0.5, 2}});
  TCrossSectionStructureList& through = Cut(horizontal, {pile.get()});
  ASSERT_EQ(through.Count(), 1);
  EXPECT_EQ(Coords(through.GetCrossSectionStructure(0)), (std::vector<TVrkPointRec>{{0.5, 0.5, 1}}));
  // Only the middle segment lies in the plane; its neighbours touch the plane at its two ends.
  // Those touching points must be absorbed by the segment's cut and not be listed as cuts of their
  // own.
  const auto bent = beam({{0, 0.5, 0.5}, {1, 0.5, 1}, {2, 0.5, 1}, {2, 0.5, 2}});
  TCrossSectionStructureList& along = Cut(horizontal, {bent.get()});
  ASSERT_EQ(along.Count(), 1);
  EXPECT_EQ(Coords(along.GetCrossSectionStructure(0)), (std::vector<TVrkPointRec>{{1, 0.5, 1}, {2, 0.5, 1}}));
  // The bend at z = 1 reaches the plane without crossing it. It still counts as a cut, and only
  // once although two segments end there.
  const auto touching = beam({{0, 0.5, 0}, {1, 0.5, 1}, {2, 0.5, 0}});
  TCrossSectionStructureList& touch = Cut(horizontal, {touching.get()});
  ASSERT_EQ(touch.Count(), 1);
  EXPECT_EQ(touch.GetCrossSectionStructure(0).NrPoints(), 1);
  // Starting on the plane: its first node.
  const auto starting = beam({{1, 0.5, 1}, {1, 0.5, 2}});
  TCrossSectionStructureList& start = Cut(horizontal, {starting.get()});
  ASSERT_EQ(start.Count(), 1);
  EXPECT_EQ(Coords(start.GetCrossSectionStructure(0)), (std::vector<TVrkPointRec>{{1, 0.5, 1}}));
}

// ---- integration ----

TEST(CrossSectionIntegration, AxisymmetryAndFilteredElements) {
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  testing::BuildStep2DGrid(model, 4, 2);
  // Inactive elements add nothing to the integrals, so every element has to be switched on before
  // anything is measured.
  for (model::TSoilElem* element : model.SoilElementList()) element->SetIsActive(true);
  model.InitializeXZDiagonal();
  const auto one = [](const TCrossSectionSoilElemPoint&) { return 1.0; };
  // Cuts the grid with a finite line and hands over the finished section. Every call builds a new
  // one, so the first section stays usable beside the later lines.
  const auto line = [&](TVrkPointRec a, TVrkPointRec b) {
    auto section = TBaseCrossSection::CreateFromCSPoints(model, 0, TCrossSectionPoints::Create2DCSPoints(a, b, false),
                                                         csdmSoil, nullptr);
    section->BuildCrossSectionList();
    return section;
  };
  auto section = line({1, 0.3, 0}, {3, 0.3, 0});
  EXPECT_NEAR(section->IntegrateLineValuesForce(one), 2, 1e-12);
  // A constant over a stretch symmetric about the anchor has no moment.
  EXPECT_NEAR(section->IntegrateLineValuesMoment({2, 0.3, 0}, one), 0, 1e-12);
  // About the line's start the lever arm grows from 0 to 2 along the stretch, and the integral of
  // s from 0 to 2 is 2.
  EXPECT_NEAR(section->IntegrateLineValuesMoment({1, 0.3, 0}, one), 2, 1e-12);
  // Changed after the section was built: the kind of analysis is read when integrating, not when
  // cutting. The mean radius of the stretch from x = 1 to x = 3 is 2, so the same section gives 4.
  model.GenInfo().AnalysisType = model::atAxisymmetric;
  EXPECT_NEAR(section->IntegrateLineValuesForce(one), 2 * 2, 1e-12);  // length x mean radius
  // Set back so that the integrals that follow are plain lengths again.
  model.GenInfo().AnalysisType = model::atPlaneStrain;
  // Filtered and inactive elements add nothing; cut structures are never
  // filtered.
  const double whole = section->IntegrateLineValuesForce(one);
  // The element is switched off after the cut. Its piece stays in the list and is passed over at
  // each integration, so no new cut is needed when the filter changes.
  section->CrossSectionSoilElemList()[0].SoilElem()->SetIsActive(false);
  const double lessOne = section->IntegrateLineValuesForce(one);
  EXPECT_LT(lessOne, whole);
  // The lines below are cut from the same model, so the element has to be active again for their
  // full lengths to come out.
  section->CrossSectionSoilElemList()[0].SoilElem()->SetIsActive(true);
  // An empty section integrates to 0.
  EXPECT_EQ(line({10, 10, 0}, {11, 11, 0})->IntegrateLineValuesForce(one), 0);
  // A line along a grid line x = 1 takes each edge once.
  EXPECT_NEAR(line({1, -1, 0}, {1, 3, 0})->IntegrateLineValuesForce(one), 2, 1e-12);
  // The edges at x = 1 belong to elements on both sides, and taking them from both would give 4
  // instead of 2. The choice has to work for either direction of the line.
  EXPECT_NEAR(line({1, 3, 0}, {1, -1, 0})->IntegrateLineValuesForce(one), 2, 1e-12);
  // A line touching an element at one vertex only: that element drops out.
  EXPECT_NEAR(line({-1, 3, 0}, {3, -1, 0})->IntegrateLineValuesForce(one), 2 * std::sqrt(2.0), 1e-12);
}

TEST(CrossSectionIntegration, PlaneIntegralsSkipPolygonsWithoutTriangles) {
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  BuildTetraBox(model, 1, 1, 1, {2, 2, 2});
  auto section = TBaseCrossSection::CreateFromCSPoints(model, 0, TCrossSectionPoints::CreateHorizontalCSPoints(1),
                                                       csdmSoil, nullptr);
  section->BuildCrossSectionList();
  const auto one = [](const TCrossSectionSoilElemPoint&) { return 1.0; };
  // The cut through a box of side 2 is a square of area 2 * 2 = 4.
  EXPECT_NEAR(section->IntegratePlaneValuesForce(one), 4, 1e-12);
  // The moment of a constant about the centre along x is 0; about a side,
  // area times half the width.
  EXPECT_NEAR(section->IntegratePlaneValuesMoment({1, 1, 1}, {1, 0, 0}, one), 0, 1e-12);
  // Measured from the side x = 0, the lever arm along the given direction averages 1, so the
  // moment is 4 * 1 = 4.
  EXPECT_NEAR(section->IntegratePlaneValuesMoment({0, 1, 1}, {1, 0, 0}, one), 4, 1e-12);
  // A polygon of 12 points has no sub-triangles.
  TCrossSectionSoilElem& first = section->CrossSectionSoilElemList()[0];
  const double before = section->IntegratePlaneValuesForce(one);
  while (first.NrPoints() < 12) first.AddPoint(first.GetPoint(0).Clone());
  // The added points repeat an existing one, so the shape is unchanged. Only the count differs,
  // and with 12 points no layout applies: the polygon contributes nothing and the total drops by
  // its area.
  EXPECT_LT(section->IntegratePlaneValuesForce(one), before);
}

// Planes through the corner nodes of a box of tetrahedra, along their
// edges and faces, and across them: each cut polygon has distinct
// corners, and the polygons together cover the plane within the box
// once (the integral of one is the closed-form area).
TEST(CrossSectionSoilElem, PlanesThroughNodesCoverTheBoxOnceWithDistinctCorners) {
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  BuildTetraBox(model, 2, 2, 2, {1, 1, 1});
  const double root2 = std::sqrt(2.0), root3 = std::sqrt(3.0);
  // The areas follow from the box of side 2. Planes at constant x or z give 2 * 2; the diagonal
  // planes give 2 * sqrt(2) by 2; x + y + z = 3 passes through the centre and cuts a regular
  // hexagon of side sqrt(2), whose area is 3 * sqrt(3). The plane that only touches the corner (2,
  // 2, 2) has none.
  const struct {
    const char* What;
    TCrossSectionPoints Points;
    double Area;
  } cases[] = {
      {"across, z = 0.7", TCrossSectionPoints::CreateHorizontalCSPoints(0.7), 4},
      {"through corner nodes and faces, z = 1", TCrossSectionPoints::CreateHorizontalCSPoints(1), 4},
      {"the bottom, z = 0", TCrossSectionPoints::CreateHorizontalCSPoints(0), 4},
      {"through middle nodes, z = 1.5", TCrossSectionPoints::CreateHorizontalCSPoints(1.5), 4},
      {"a rounding error below corner nodes, z = 1 - 1e-13", TCrossSectionPoints::CreateHorizontalCSPoints(1 - 1e-13),
       4},
      {"through nodes, x = 1", TCrossSectionPoints::CreateVerticalCSPoints({1, 0, 0}, {1, 2, 0}, true), 4},
      {"reversed", TCrossSectionPoints::CreateVerticalCSPoints({1, 2, 0}, {1, 0, 0}, true), 4},
      {"along the diagonals, x = y", TCrossSectionPoints::CreateVerticalCSPoints({0, 0, 0}, {2, 2, 0}, true),
       4 * root2},
      {"reversed", TCrossSectionPoints::CreateVerticalCSPoints({2, 2, 0}, {0, 0, 0}, true), 4 * root2},
      {"across the diagonals, x + y = 2", TCrossSectionPoints::CreateVerticalCSPoints({2, 0, 0}, {0, 2, 0}, true),
       4 * root2},
      {"through nodes and edges, x + y + z = 3",
       TCrossSectionPoints::CreateFreeCSPoints({3, 0, 0}, {0, 3, 0}, {0, 0, 3}), 3 * root3},
      {"reversed", TCrossSectionPoints::CreateFreeCSPoints({0, 3, 0}, {3, 0, 0}, {0, 0, 3}), 3 * root3},
      {"through the corner (2, 2, 2) only, x + y + z = 6",
       TCrossSectionPoints::CreateFreeCSPoints({6, 0, 0}, {0, 6, 0}, {0, 0, 6}), 0},
  };
  const auto one = [](const TCrossSectionSoilElemPoint&) { return 1.0; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto section = TBaseCrossSection::CreateFromCSPoints(model, 0, c.Points, csdmSoil, nullptr);
    section->BuildCrossSectionList();
    // At z = 1 the plane runs along faces shared by the elements below and above it. Taking a face
    // from both sides would give 8 instead of 4, and from neither 0.
    EXPECT_NEAR(section->IntegratePlaneValuesForce(one), c.Area, 1e-12);
    for (const auto& polygon : section->CrossSectionSoilElemList()) {
      // Anything other than 6 or 9 points is taken for a pentagon here; the assertion that follows
      // stops the test before a different count could lead to a wrong number of corners.
      const int corners = polygon->NrPoints() == 6 ? 3 : polygon->NrPoints() == 9 ? 4 : 5;
      ASSERT_TRUE(polygon->NrPoints() == 6 || polygon->NrPoints() == 9 || polygon->NrPoints() == 11)
          << polygon->NrPoints();
      // Every pair is compared, not just neighbours, so a corner repeated anywhere round the
      // polygon is found. Where the plane passes through a node, several edges meet it at the same
      // point, and that point must become one corner.
      for (int i = 0; i < corners; ++i)
        for (int j = i + 1; j < corners; ++j)
          EXPECT_GT(TVrkPointRec::Distance(polygon->GetPoint(i).Coord(), polygon->GetPoint(j).Coord()), 1e-9);
    }
  }
}

// The polygons of a plane cut share their blocks' point stores: a polygon
// taken out of its section keeps its points when the section and its other
// polygons are gone, and still grows; a clone owns copies.
TEST(CrossSectionSoilElem, CutPolygonsKeepTheirPointsWithoutTheirSection) {
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  BuildTetraBox(model, 12, 12, 4, {1, 1, 1});
  auto section = TBaseCrossSection::CreateFromCSPoints(
      model, 0, TCrossSectionPoints::CreateFreeCSPoints({0.3, 0.2, 1.7}, {5, 0.7, 2.1}, {0.1, 6, 2.6}), csdmSoil,
      nullptr);
  section->BuildCrossSectionList();
  ASSERT_GT(section->CrossSectionSoilElemList().Count(), 300) << "several blocks of candidates";
  // Plain copies of the coordinates, taken while the section is still alive, because after the
  // reset there is nothing else to compare with.
  std::vector<std::vector<TVrkPointRec>> expected;
  for (const auto& polygon : section->CrossSectionSoilElemList()) {
    expected.emplace_back();
    for (const TCrossSectionSoilElemPoint& p : polygon->Points()) expected.back().push_back(p.Coord());
  }
  // Cloned before any polygon is taken out: moving one out leaves a null pointer in the section's
  // list.
  const TCrossSectionSoilElemList clone = section->CrossSectionSoilElemList().Clone();
  std::vector<std::unique_ptr<TCrossSectionSoilElem>>& items = section->CrossSectionSoilElemList().Items();
  std::unique_ptr<TCrossSectionSoilElem> first = std::move(items.front());
  std::unique_ptr<TCrossSectionSoilElem> last = std::move(items.back());
  // Destroys the section and its remaining polygons. From here on the two polygons taken out are
  // what keeps their points in existence.
  section.reset();
  // The point is cloned before it is added, so the argument does not refer into a store that may
  // move while the polygon grows. Forty extra points also take the polygon far beyond the 11
  // points of the largest cut layout.
  for (int i = 0; i < 40; ++i) last->AddPoint(last->GetPoint(0).Clone());
  // Reads only the first count points, so that the grown polygon can be compared by its original
  // part.
  const auto coords = [](const TCrossSectionSoilElem& polygon, std::size_t count) {
    std::vector<TVrkPointRec> result;
    for (std::size_t i = 0; i < count; ++i) result.push_back(polygon.Points()[i].Coord());
    return result;
  };
  // Exact equality is right here: the points have to be the untouched originals, not recomputed
  // ones.
  EXPECT_EQ(coords(*first, first->Points().size()), expected.front());
  EXPECT_EQ(coords(*last, expected.back().size()), expected.back());
  EXPECT_EQ(last->Points().back().Coord(), expected.back().front());
  // The clone still has every polygon, including the two moved out of the section afterwards.
  ASSERT_EQ(clone.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < clone.Count(); ++i)
    EXPECT_EQ(coords(clone[i], clone[i].Points().size()), expected[static_cast<std::size_t>(i)]) << "polygon " << i;
}

// ---- the vertex hash ----

TEST(VertexHash, MergesWithinTheTolerance) {
  TVertexHash hash(8, 0.1, {0, 0, 0}, {10, 10, 0});  // flat: z widened
  EXPECT_EQ(hash.AddPoint({1, 1, 0}), 0);
  // AddPoint() returns the index of the vertex that stands for the point: a new one for a new
  // place, the existing one when a vertex is within the tolerance.
  EXPECT_EQ(hash.AddPoint({1, 1, 0}), 0);
  EXPECT_EQ(hash.AddPoint({1.1, 1, 0}), 1);      // exactly the tolerance apart: separate
  EXPECT_EQ(hash.AddPoint({1.05, 1.02, 0}), 0);  // the first vertex within reach
  EXPECT_EQ(hash.AddPoint({-5, 20, 3}), 2);      // outside the box: clamped cells
  EXPECT_EQ(hash.AddPoint({-5, 20.05, 3}), 2);
  // Six points were added but only three vertices exist; a merged point leaves no vertex behind.
  EXPECT_EQ(hash.VertexList().Count(), 3);
  // One entry per added point, in the order of the calls, giving the vertex that replaces it.
  // Callers use such a list to rewrite indices into the original points.
  EXPECT_EQ(hash.IndexList().Items(), (std::vector<std::int32_t>{0, 0, 1, 0, 2, 2}));

  geometry::TVector3dList list;
  list.Add(0, 0, 0);
  list.Add(1, 0, 0);
  list.Add(1e-13, 0, 0);
  EXPECT_EQ(MergeCloseVertices(list, 1e-12).Items(), (std::vector<std::int32_t>{0, 1, 0}));
  // The list passed in is itself reduced from three points to two, so indices into the old list
  // hold only after going through the returned one.
  EXPECT_EQ(list.Count(), 2);

  geometry::TVector3dList refused;
  for (int i = 0; i < 3; ++i) refused.Add(0, 0, 0);
  // The handler refuses every merge, so even three identical points keep their own vertices:
  // closeness only proposes a merge, and the handler decides.
  EXPECT_EQ(MergeCloseVertices(refused, 1e-3, [](int, int) { return false; }).Items(),
            (std::vector<std::int32_t>{0, 1, 2}));
  // A handler that refuses the point but lets the vertex move onto it.
  TVertexHash moving(4, 0.5, {0, 0, 0}, {1, 1, 1});
  moving.AddPoint({0.1, 0.1, 0.1});
  // The handler agrees only if the vertex to be merged has the lower index. Merging the new point
  // (1) into vertex 0 is refused, as 1 < 0 is false; the opposite, 0 into 1, is accepted. The old
  // vertex then takes the new position but keeps index 0.
  const int index = moving.AddPoint({0.2, 0.1, 0.1}, [](int toMerge, int reference) { return toMerge < reference; });
  EXPECT_EQ(index, 0);
  // The vertex has moved from x = 0.1 to the new point's 0.2, so stored positions can change after
  // a vertex was created.
  EXPECT_DOUBLE_EQ(moving.VertexList()[0][0], 0.2);
}

}  // namespace
}  // namespace vrk::results
