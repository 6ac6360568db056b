// The cuts of plane and 2D line cross sections against an independent
// clip in numpy (cross_section_reference.py): every 10-node tetrahedron of
// the footing3d reference project and of a generated box cut by random
// planes and by planes through node layers (where a face in the plane must
// count once, for the element above it), and the 6-node and 15-node
// triangles of the 2D reference projects cut by random finite and infinite
// lines and by lines along element edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/tests/cross_section_support.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results {
namespace {

using cross_section_testing::BuildTetraBox;
using cross_section_testing::CrossSectionReference;
using data_loader_testing::kFooting2D;
using data_loader_testing::kFooting2DText;
using data_loader_testing::kFooting3D;
using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;
using geometry::TVrkPointRec;

// One record per element holds the cut area, the number of corners and room for four corners of
// three coordinates: 2 + 4 * 3 = 14. Four is the most corners a plane can cut from a
// straight-edged tetrahedron.
constexpr int kNumpyRecord = 14;

// Creating the section and building its list are separate steps, and the tests read the list only
// after the second. The polygons give back pointers to the model's elements, so the model must
// stay alive as long as the result is used.
std::unique_ptr<TBaseCrossSection> BuiltSection(TDataModel& model, const TCrossSectionPoints& points) {
  std::unique_ptr<TBaseCrossSection> section =
      TBaseCrossSection::CreateFromCSPoints(model, 0, points, csdmSoil, nullptr);
  section->BuildCrossSectionList(1e-12);
  return section;
}

// Checks every plane of "planes" against numpy on the model's tetrahedra.
void ExpectPlaneCutsMatchNumpy(TDataModel& model, const std::vector<TCrossSectionPoints>& planes) {
  const model::TSoilElemList& elements = model.SoilElementList();
  // A polygon names its element by pointer, while the reference records follow the order of the
  // element list; this map joins the two.
  std::map<const model::TSoilElem*, int> index;
  std::vector<std::unique_ptr<TBaseCrossSection>> sections;
  const geometry::TBox& box = model.GeometryBounds();
  // The input has 8 leading numbers, then 4 per plane and 12 per element, in an order the script
  // must read alike. For 16 planes and 750 elements that makes 8 + 64 + 9000 = 9072 numbers.
  std::vector<double> input{static_cast<double>(planes.size()),
                            static_cast<double>(elements.Count()),
                            box.MinX(),
                            box.MinY(),
                            box.MinZ(),
                            box.MaxX(),
                            box.MaxY(),
                            box.MaxZ()};
  for (const TCrossSectionPoints& points : planes) {
    sections.push_back(BuiltSection(model, points));
    const TBaseCrossSection& s = *sections.back();
    // A horizontal section gives the plane's offset along its normal through HeightValue, the
    // other kinds through Gamma.
    const double gamma = s.CrossSectionType() == model::cstHorizontal ? s.HeightValue() : s.Gamma();
    input.insert(input.end(), {s.Normal().X, s.Normal().Y, s.Normal().Z, gamma});
  }
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    index[element] = e;
    // Only the first four nodes, the corners, are sent, so the reference clips tetrahedra with
    // straight edges.
    for (int c = 0; c < 4; ++c) {
      const TVrkPointRec& p = element->Nodes()[static_cast<std::size_t>(c)]->Coord();
      input.insert(input.end(), {p.X, p.Y, p.Z});
    }
  }
  const std::vector<double> numpy = CrossSectionReference("planeclip", input);
  const std::size_t perPlane = 1 + kNumpyRecord * static_cast<std::size_t>(elements.Count());
  // Must hold before the pointer arithmetic below. With 750 elements each plane takes 1 + 14 * 750
  // = 10501 numbers.
  ASSERT_EQ(numpy.size(), perPlane * planes.size());
  for (std::size_t p = 0; p < planes.size(); ++p) {
    const TBaseCrossSection& section = *sections[p];
    SCOPED_TRACE("plane " + planes[p].ToString());
    const double* reference = numpy.data() + p * perPlane;
    const double boxArea = reference[0];
    EXPECT_GT(boxArea, 0);
    EXPECT_GT(section.CrossSectionSoilElemList().Count(), 0);
    double total = 0;
    // Marks the elements that have a polygon, so that the loop after the comparison can check that
    // the reference leaves out the others too.
    std::vector<bool> cut(static_cast<std::size_t>(elements.Count()), false);
    for (const auto& polygon : section.CrossSectionSoilElemList()) {
      const int e = index.at(polygon->SoilElem());
      cut[static_cast<std::size_t>(e)] = true;
      const double* record = reference + 1 + kNumpyRecord * e;
      const int corners = polygon->NrCornerPoints();
      // This has to stop the function rather than merely report, since the loops below use the
      // number of corners to index both the polygon and the record.
      ASSERT_EQ(corners, static_cast<int>(record[1])) << "element " << e + 1;
      // The layout: corners, mid-sides, a centre for 4 and 5 corners, the
      // section's orientation, and local positions that give back the
      // coordinates.
      EXPECT_EQ(polygon->NrPoints(), corners == 3 ? 6 : 2 * corners + 1);
      // For unit normals, a polygon wound the other way round would give a distance near 2, far
      // above this tolerance.
      EXPECT_LT(TVrkPointRec::Distance(polygon->GetNormal(), section.Normal()), 1e-3);
      std::vector<TVrkPointRec> ours;
      for (int c = 0; c < corners; ++c) {
        ours.push_back(polygon->GetPoint(c).Coord());
        // Mid-side c lies between corner c and the next one, and the modulo closes the ring: with
        // 4 corners, point 7 is the middle of corners 3 and 0.
        const TVrkPointRec mid = 0.5 * (polygon->GetPoint(c).Coord() + polygon->GetPoint((c + 1) % corners).Coord());
        EXPECT_LT(TVrkPointRec::Distance(polygon->GetPoint(corners + c).Coord(), mid), 1e-12);
      }
      for (const TCrossSectionSoilElemPoint& point : polygon->Points()) {
        model::TSoilElem& element = *polygon->SoilElem();
        // Weighting the element's nodes by the shape values at the stored local position must lead
        // back to the stored coordinates. This ties the two positions of a point together, as
        // results are interpolated with the local one.
        const model::TShapeArray shape =
            element.GetShapeArray(point.LocalPos().X, point.LocalPos().Y, point.LocalPos().Z);
        TVrkPointRec mapped{};
        for (std::size_t n = 0; n < element.Nodes().size(); ++n)
          mapped = mapped + shape[n] * element.Nodes()[n]->Coord();
        EXPECT_LT(TVrkPointRec::Distance(mapped, point.Coord()), 1e-12);
      }
      // The polygon may start at another corner or run the other way than the reference, so the
      // corners are put in order of X, then Y, then Z. The reference corners have to come in that
      // same order.
      std::sort(ours.begin(), ours.end(), [](const TVrkPointRec& a, const TVrkPointRec& b) {
        return std::tie(a.X, a.Y, a.Z) < std::tie(b.X, b.Y, b.Z);
      });
      for (int c = 0; c < corners; ++c) {
        // Corner c starts at 2 + 3 * c, after the area and the number of corners; corner 2 is read
        // from places 8, 9 and 10.
        const TVrkPointRec expected{record[2 + 3 * c], record[3 + 3 * c], record[4 + 3 * c]};
        EXPECT_LT(TVrkPointRec::Distance(ours[static_cast<std::size_t>(c)], expected), 1e-12)
            << "element " << e + 1 << " corner " << c;
      }
      // Summing the drawing triangles instead of using the corners also tests the triangulation: a
      // missing or overlapping triangle changes the area.
      double area = 0;
      for (int t = 0; t < polygon->NrTriangles(); ++t)
        area +=
            TVrkPointRec::TriArea(polygon->GetTrianglePoint(t, 0)->Coord(), polygon->GetTrianglePoint(t, 1)->Coord(),
                                  polygon->GetTrianglePoint(t, 2)->Coord());
      EXPECT_NEAR(area, record[0], 1e-12) << "element " << e + 1;
      total += area;
    }
    for (int e = 0; e < elements.Count(); ++e) {
      if (!cut[static_cast<std::size_t>(e)]) {
        // The second number of an element's record is its number of corners, and 0 means not cut.
        // For e = 3 it is at 1 + 14 * 3 + 1 = 44.
        EXPECT_EQ(reference[1 + kNumpyRecord * e + 1], 0) << "element " << e + 1;
      }
    }
    // The polygons together must fill the plane's cut through the box. A face lying in the plane
    // and counted for both its elements would make the sum too large, even if each polygon were
    // right by itself.
    EXPECT_NEAR(total, boxArea, 1e-9);
    // Integrating the constant 1 gives the area, which checks the integration weights without
    // needing any results.
    EXPECT_NEAR(section.IntegratePlaneValuesForce([](const TCrossSectionSoilElemPoint&) { return 1.0; }), boxArea,
                1e-9);
  }
}

// Planes through three random points of the box, as free, vertical
// (finite from outside to outside, and infinite) and horizontal sections.
std::vector<TCrossSectionPoints> RandomPlanes(const geometry::TBox& box, unsigned seed) {
  // The fixed seed makes a run repeatable. The standard doesn't fix how uniform_real_distribution
  // turns the generator's output into numbers, so the planes may differ between standard
  // libraries; nothing should depend on their exact positions.
  std::mt19937 random(seed);
  // The generator is captured by reference, so each draw moves it on. A copy would return the same
  // number again and again.
  const auto inside = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const auto point = [&] {
    return TVrkPointRec{inside(box.MinX(), box.MaxX()), inside(box.MinY(), box.MaxY()), inside(box.MinZ(), box.MaxZ())};
  };
  std::vector<TCrossSectionPoints> planes;
  for (int i = 0; i < 4; ++i) planes.push_back(TCrossSectionPoints::CreateFreeCSPoints(point(), point(), point()));
  for (int i = 0; i < 2; ++i) {
    // Along one axis, a = 2 and b = 3 give the ends 2 - 100 = -98 and 3 + 100 = 103.
    const TVrkPointRec a = point(), b = point();
    // Far beyond the box on both sides: the stretch covers the whole cut.
    planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints(a + 100 * (a - b), b + 100 * (b - a), false));
    planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints(a, b, true));
  }
  planes.push_back(TCrossSectionPoints::CreateHorizontalCSPoints(inside(box.MinZ(), box.MaxZ())));
  return planes;
}

// An empty fixture that only groups the two tests under one name.
class PlaneClipAgainstNumpy : public ::testing::Test {};

TEST_F(PlaneClipAgainstNumpy, Footing3DRandomPlanesAndNodeLayers) {
  TOpenedProjectCopy project(kFooting3D, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(0, 0)) << loader->LoadProblems();
  TDataModel& model = *project.Model;
  // Guards the reference project itself: with another mesh, the planes chosen below might no
  // longer pass through nodes and faces.
  ASSERT_EQ(model.SoilElementList().Count(), 750);
  std::vector<TCrossSectionPoints> planes = RandomPlanes(model.GeometryBounds(), 7);
  // Node layers: z = -2.5 (a layer of faces), x = 4 and y = 7 (node
  // columns), the diagonal plane x = y through the box diagonals, a plane
  // x + y + 2 z = 7 through nodes, and a vertical plane through node
  // columns along a box diagonal.
  planes.push_back(TCrossSectionPoints::CreateHorizontalCSPoints(-2.5));
  planes.push_back(TCrossSectionPoints::CreateHorizontalCSPoints(-2));
  planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints({4, -1, 0}, {4, 11, 0}, true));
  // Runs from high to low x, against the direction of the other axis-parallel cut, so both
  // orientations of the normal are covered.
  planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints({11, 7, 0}, {-1, 7, 0}, true));
  planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints({0, 0, 0}, {10, 10, 0}, true));
  // The three points satisfy the equation: 7 + 0 + 0, 5 + 0 + 2 and 0 + 7 + 0 all give 7.
  planes.push_back(TCrossSectionPoints::CreateFreeCSPoints({7, 0, 0}, {5, 0, 1}, {0, 7, 0}));
  // The first and third points differ only in z, so this free section is in fact vertical; all
  // three points lie on x - y = 2.
  planes.push_back(TCrossSectionPoints::CreateFreeCSPoints({2, 0, -1}, {4, 2, -3}, {2, 0, -2}));
  ExpectPlaneCutsMatchNumpy(model, planes);
}

TEST_F(PlaneClipAgainstNumpy, GeneratedBoxRandomPlanesAndNodeLayers) {
  TDataModel model(nullptr, nullptr);
  // No project is opened here, so the call type is set by hand; the other tests pass it to
  // TOpenedProjectCopy.
  model.SetCallType(model::TCallType::CalculationResults);
  BuildTetraBox(model, 4, 3, 5, {1.5, 2, 1}, {-3, 1, -2});
  // Six tetrahedra to a cell, 360 in all.
  ASSERT_EQ(model.SoilElementList().Count(), 4 * 3 * 5 * 6);
  std::vector<TCrossSectionPoints> planes = RandomPlanes(model.GeometryBounds(), 11);
  // With cells 1 high starting at z = -2, the height 1 is a layer of corner nodes and 0.5 lies
  // halfway between two layers. In the same way x = 0 is two cells of 1.5 from -3, and y = 5 two
  // cells of 2 from 1.
  planes.push_back(TCrossSectionPoints::CreateHorizontalCSPoints(1));
  planes.push_back(TCrossSectionPoints::CreateHorizontalCSPoints(0.5));
  planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints({0, -5, 0}, {0, 10, 0}, true));
  planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints({10, 5, 0}, {-10, 5, 0}, true));
  // Through the cells' plan diagonals from (-3, 1).
  planes.push_back(TCrossSectionPoints::CreateVerticalCSPoints({-3, 1, 0}, {0, 5, 0}, true));
  ExpectPlaneCutsMatchNumpy(model, planes);
}

// ---- 2D lines ----

class LineClip2DAgainstNumpy : public ::testing::TestWithParam<TProjectFiles> {};

// Unlike the plane test, this one calls numpy once per line. Both projects must have 200 elements,
// as the same lines are laid through both.
TEST_P(LineClip2DAgainstNumpy, RandomAndEdgeLines) {
  TOpenedProjectCopy project(GetParam(), model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(0, 0)) << loader->LoadProblems();
  TDataModel& model = *project.Model;
  const model::TSoilElemList& elements = model.SoilElementList();
  ASSERT_EQ(elements.Count(), 200);
  std::map<const model::TSoilElem*, int> index;
  for (int e = 0; e < elements.Count(); ++e) index[elements.Items(e)] = e;

  struct TLine {
    TVrkPointRec P1, P2;
    bool Infinite;
  };
  std::vector<TLine> lines = {
      {{9.3, 10, 0}, {9.3, 0, 0}, false},   // vertical through elements
      {{4, 12, 0}, {4, -2, 0}, false},      // along a node column, from outside
      {{0, 5, 0}, {20, 5, 0}, false},       // along a node row
      {{20, 5, 0}, {0, 5, 0}, false},       // the same reversed
      {{0, 0, 0}, {20, 10, 0}, false},      // along the element diagonals
      {{2, 1, 0}, {4, 2, 0}, true},         // the same line, infinite
      {{5.5, 3.2, 0}, {6.1, 3.9, 0}, true}  // two points in one element
  };
  std::mt19937 random(3);
  std::uniform_real_distribution<double> x(-2, 22), y(-1, 11);
  // The ranges reach beyond the ends of the listed lines, so some ends can fall outside the mesh.
  // Odd i gives an infinite line, which makes three of each kind.
  for (int i = 0; i < 6; ++i) lines.push_back({{x(random), y(random), 0}, {x(random), y(random), 0}, i % 2 == 1});
  for (const TLine& line : lines) {
    const TCrossSectionPoints points = TCrossSectionPoints::Create2DCSPoints(line.P1, line.P2, line.Infinite);
    SCOPED_TRACE(points.ToString() + (line.Infinite ? " infinite" : ""));
    std::unique_ptr<TBaseCrossSection> section = BuiltSection(model, points);
    // There are 11 leading numbers before the corners, and then 6 per element: 11 + 200 * 6 = 1211
    // in all.
    std::vector<double> input{static_cast<double>(elements.Count()),
                              line.P1.X,
                              line.P1.Y,
                              line.P2.X,
                              line.P2.Y,
                              line.Infinite ? 1.0 : 0.0,
                              model.MeshDiag(),
                              0,
                              0,
                              20,
                              10};
    for (const model::TSoilElem* element : elements)
      for (int c = 0; c < 3; ++c)
        input.insert(input.end(), {element->Nodes()[static_cast<std::size_t>(c)]->Coord().X,
                                   element->Nodes()[static_cast<std::size_t>(c)]->Coord().Y});
    const std::vector<double> numpy = CrossSectionReference("lineclip2d", input);
    // First the total cut length, then five numbers per element: a flag that is 1 when it is cut,
    // and the x and y of both ends of the cut.
    ASSERT_EQ(numpy.size(), 1 + 5 * static_cast<std::size_t>(elements.Count()));
    int expectedCut = 0;
    for (int e = 0; e < elements.Count(); ++e) expectedCut += numpy[1 + 5 * static_cast<std::size_t>(e)] == 1;
    // A line that misses the mesh would let the loop over the chains pass without comparing
    // anything.
    EXPECT_GT(expectedCut, 0);
    EXPECT_EQ(section->CrossSectionSoilElemList().Count(), expectedCut);
    double total = 0;
    // Lower than any key that can occur, so the first chain always passes the order check.
    double previousKey = -1e300;
    const TVrkPointRec direction = line.P2 - line.P1;
    for (const auto& chain : section->CrossSectionSoilElemList()) {
      const int e = index.at(chain->SoilElem());
      const double* record = numpy.data() + 1 + 5 * e;
      ASSERT_EQ(record[0], 1) << "element " << e + 1 << " is not cut in numpy";
      // The two ends are compared in order, not as a set, so a chain running against the line
      // fails.
      const TVrkPointRec first = chain->GetPoint(0).Coord();
      const TVrkPointRec last = chain->GetPoint(chain->NrPoints() - 1).Coord();
      EXPECT_LT(TVrkPointRec::Distance(first, {record[1], record[2], 0}), 1e-9) << "element " << e + 1;
      EXPECT_LT(TVrkPointRec::Distance(last, {record[3], record[4], 0}), 1e-9) << "element " << e + 1;
      // Chains run along the line in even steps; elements follow the line.
      for (int i = 1; i < chain->NrPoints(); ++i)
        EXPECT_GT(TVrkPointRec::Dot(chain->GetPoint(i).Coord() - chain->GetPoint(i - 1).Coord(), direction), 0);
      // The position of the chain's start along the line, scaled by the line's length, which
      // doesn't affect the order. For the line from (0, 5) to (20, 5), a chain starting at x = 4
      // gets 4 * 20 = 80. Equal keys are allowed.
      const double key = TVrkPointRec::Dot(first - line.P1, direction);
      EXPECT_GE(key, previousKey);
      previousKey = key;
      total += TVrkPointRec::Distance(first, last);
    }
    // Along element edges this shows that a shared edge is counted for one element only; counting
    // it twice would exceed the reference length.
    EXPECT_NEAR(total, numpy[0], 1e-9);
    EXPECT_NEAR(section->IntegrateLineValuesForce([](const TCrossSectionSoilElemPoint&) { return 1.0; }), numpy[0],
                1e-9);
  }
}

// The suffixes must be unique within the suite. Any project other than footing2d is named
// FifteenNode, so adding a third one needs a new name here.
INSTANTIATE_TEST_SUITE_P(ReferenceProjects, LineClip2DAgainstNumpy, ::testing::Values(kFooting2D, kFooting2DText),
                         [](const auto& info) { return info.param.Name == "footing2d" ? "SixNode" : "FifteenNode"; });

}  // namespace
}  // namespace vrk::results
