// The joining of cross-section curve segments into paths, the records'
// XML (read back by Python's xml.etree), and the connection data.

#include <gtest/gtest.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "curves/crosssection/cs_curve_connection.h"
#include "reports/menu_tree.h"
#include "reports/report_manager.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves {
namespace {

using geometry::TVrkPointRec;

TCrossSectionCurveSegment Segment(std::initializer_list<std::array<double, 2>> points, double value = 0) {
  TCrossSectionCurveSegment segment;
  for (const auto& p : points) {
    TCrossSectionCurvePoint point;
    point.Position = TVrkPointRec{p[0], p[1], 0};
    point.Value = value;
    segment.push_back(point);
  }
  return segment;
}

TCrossSectionCurveSegmentGroup XYGroup(std::vector<TCrossSectionCurveSegment> segments) {
  TCrossSectionCurveSegmentGroup group(geometry::TVector4d{0, 0, 1, 0});
  group.Segments = std::move(segments);
  return group;
}

// The points of all segments of the groups, with their distances.
std::vector<std::array<double, 3>> Walk(const TCrossSectionCurveGroups& groups) {
  std::vector<std::array<double, 3>> points;
  for (const auto& group : groups)
    for (const auto& segment : group.Segments)
      for (const auto& point : segment) points.push_back({point.Position.X, point.Position.Y, point.Distance});
  return points;
}

void ExpectWalk(const TCrossSectionCurveGroups& groups, const std::vector<std::array<double, 3>>& expected) {
  const auto actual = Walk(groups);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[i][k], expected[i][k], 1e-12) << "point " << i << " entry " << k;
}

TEST(CsCurveJoining, CollinearPairIsOnePath) {
  TCrossSectionCurveGroups groups = {XYGroup({Segment({{1, 0}, {2, 0}}), Segment({{0, 0}, {1, 0}})})};
  OrderCrossSectionCurveGroups(groups);
  ASSERT_EQ(groups[0].Segments.size(), 2U);
  ExpectWalk(groups, {{0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 2}});
}

TEST(CsCurveJoining, ClosedSegmentsAndEmptyPiecesAreDropped) {
  TCrossSectionCurveSegmentGroup closed = XYGroup({Segment({{0, 0}, {1, 0}, {0, 0}})});
  ConnectSegments(closed);
  EXPECT_TRUE(closed.Segments.empty());
  // Segments without points and groups without segments are dropped
  // before the joining instead of being walked or measured.
  TCrossSectionCurveGroups groups = {XYGroup({}), XYGroup({TCrossSectionCurveSegment{}, Segment({{0, 0}, {3, 0}})}),
                                     XYGroup({TCrossSectionCurveSegment{}})};
  OrderCrossSectionCurveGroups(groups);
  ASSERT_EQ(groups.size(), 1U);
  ExpectWalk(groups, {{0, 0, 0}, {3, 0, 3}});
  TCrossSectionCurveStepGroups nothing = {{}, {XYGroup({})}};
  OrderCrossSectionCurveSegments(nothing);
  EXPECT_TRUE(nothing[0].empty());
  EXPECT_TRUE(nothing[1].empty());
}

// Coming from the west, the branch to the south (a right turn) is taken
// before the one straight on to the east.
TEST(CsCurveJoining, JunctionTakesTheSharpestRightTurn) {
  TCrossSectionCurveGroups groups = {XYGroup({Segment({{0, 0}, {1, 0}}), Segment({{0, 0}, {0, -1}}),
                                              Segment({{-1, 0}, {0, 0}}), Segment({{-2, 0}, {-1, 0}})})};
  OrderCrossSectionCurveGroups(groups);
  const auto& segments = groups[0].Segments;
  ASSERT_EQ(segments.size(), 4U);
  EXPECT_DOUBLE_EQ(segments[0].front().Position.X, -2);
  EXPECT_DOUBLE_EQ(segments[1].back().Position.X, 0);
  // South before east (the orientation of a branch is the walk's own).
  EXPECT_DOUBLE_EQ(std::min(segments[2].front().Position.Y, segments[2].back().Position.Y), -1);
  EXPECT_DOUBLE_EQ(std::max(segments[3].front().Position.X, segments[3].back().Position.X), 1);
}

// A square is walked clockwise from the top-left end of its chain (the
// left edge), then cut open at (1, 1), its point of smallest angle (45°).
TEST(CsCurveJoining, SquareIsCutOpenAtItsSmallestAngle) {
  TCrossSectionCurveGroups groups = {XYGroup(
      {Segment({{0, 1}, {1, 1}}), Segment({{1, 1}, {1, 0}}), Segment({{1, 0}, {0, 0}}), Segment({{0, 0}, {0, 1}})})};
  OrderCrossSectionCurveGroups(groups);
  const auto& segments = groups[0].Segments;
  ASSERT_EQ(segments.size(), 5U);
  EXPECT_EQ(segments.front().size(), 1U);
  EXPECT_EQ(segments.back().size(), 1U);
  ExpectWalk(groups, {{1, 1, 0}, {1, 1, 0}, {1, 0, 1}, {1, 0, 1}, {0, 0, 2}, {0, 0, 2}, {0, 1, 3}, {0, 1, 3}});
  EXPECT_NEAR(segments.front().front().Angle, 45, 1e-12);
  EXPECT_NEAR(segments.back().front().Angle, 315, 1e-12);
}

// A walk that would start in the middle of an unbranched chain starts at
// its higher, then more left, end.
TEST(CsCurveJoining, ChainStartsAtItsTopLeftEnd) {
  TCrossSectionCurveGroups groups = {
      XYGroup({Segment({{1, 2}, {2, 2}}), Segment({{2, 2}, {3, 0}}), Segment({{0, 0}, {1, 2}})})};
  OrderCrossSectionCurveGroups(groups);
  const auto points = Walk(groups);
  ASSERT_EQ(points.size(), 6U);
  EXPECT_EQ(points.front()[0], 0);
  EXPECT_EQ(points.front()[1], 0);
  EXPECT_EQ(points.back()[0], 3);
  EXPECT_NEAR(points.back()[2], 2 * std::sqrt(5.0) + 1, 1e-12);
}

// The second group carries on at the distance the first reached: the gap
// between the groups does not count; positions return to the model's
// coordinates after the joining in the plane.
TEST(CsCurveJoining, TwoGroupsAndPlanesOutOfTheXYPlane) {
  // The plane x = 2 (normal (1, 0, 0), w = -2) and the plane x = 5.
  auto group = [](double x) {
    TCrossSectionCurveSegmentGroup g(geometry::TVector4d{1, 0, 0, -x});
    TCrossSectionCurveSegment a, b;
    for (double t : {0.0, 0.5}) a.push_back({TVrkPointRec{x, t, t}, 0, 0, t});
    for (double t : {0.5, 1.0}) b.push_back({TVrkPointRec{x, t, t}, 0, 0, t});
    g.Segments = {b, a};
    return g;
  };
  TCrossSectionCurveGroups groups = {group(5), group(2)};
  OrderCrossSectionCurveGroups(groups);
  ASSERT_EQ(groups.size(), 2U);
  std::vector<TVrkPointRec> positions;
  std::vector<double> distances;
  for (const auto& g : groups)
    for (const auto& s : g.Segments)
      for (const auto& p : s) {
        positions.push_back(p.Position);
        distances.push_back(p.Distance);
      }
  ASSERT_EQ(positions.size(), 8U);
  // Sorted by mean position: both have the same mean z and y, x = 2 first.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(positions[i].X, 2, 1e-12);
  for (int i = 4; i < 8; ++i) EXPECT_NEAR(positions[i].X, 5, 1e-12);
  const double l = std::sqrt(0.5);
  const std::vector<double> expected = {0, l, l, 2 * l};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(distances[i], expected[i], 1e-12);
    EXPECT_NEAR(distances[4 + i], 2 * l + expected[i], 1e-12);
  }
  // Each path runs head to tail from one end of its chain to the other,
  // back in model coordinates.
  for (int g = 0; g < 2; ++g) {
    const TVrkPointRec& head = positions[4 * g];
    const TVrkPointRec& tail = positions[4 * g + 3];
    EXPECT_NEAR(std::fabs(head.Y - tail.Y), 1.0, 1e-12);
    EXPECT_NEAR(head.Y, head.Z, 1e-12);
    EXPECT_NEAR(positions[4 * g + 1].Y, positions[4 * g + 2].Y, 1e-12);
    EXPECT_NEAR(positions[4 * g + 1].Y, 0.5, 1e-12);
  }
}

// A line section's curve runs from its first point A, whichever way the
// section was drawn; without a start the chain starts at its top-left end.
// The plane is the one the soil sections give: through A with the line's
// normal (-dy, dx, 0) normalised.
TEST(CsCurveJoining, ALineSectionRunsFromItsStart) {
  struct TRun {
    const char* What;
    TVrkPointRec A, B;
    std::optional<TVrkPointRec> Start;
    TVrkPointRec First, Last;
  } runs[] = {
      {"upwards from A", {10, 0, 0}, {10, 10, 0}, TVrkPointRec{10, 0, 0}, {10, 0, 0}, {10, 10, 0}},
      {"downwards from A", {10, 10, 0}, {10, 0, 0}, TVrkPointRec{10, 10, 0}, {10, 10, 0}, {10, 0, 0}},
      {"right to left from A", {20, 5, 0}, {0, 5, 0}, TVrkPointRec{20, 5, 0}, {20, 5, 0}, {0, 5, 0}},
      {"upwards, no start", {10, 0, 0}, {10, 10, 0}, std::nullopt, {10, 10, 0}, {10, 0, 0}},
  };
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.What);
    const TVrkPointRec d{run.B.X - run.A.X, run.B.Y - run.A.Y, 0};
    const double length = std::hypot(d.X, d.Y);
    const TVrkPointRec n{-d.Y / length, d.X / length, 0};
    TCrossSectionCurveSegmentGroup group(geometry::TVector4d{n.X, n.Y, n.Z, -(n.X * run.A.X + n.Y * run.A.Y)});
    group.Start = run.Start;
    // Four pieces of a quarter each, listed out of order and some reversed,
    // as the cut leaves them.
    const auto at = [&](double t) { return TVrkPointRec{run.A.X + t * d.X, run.A.Y + t * d.Y, 0}; };
    const auto piece = [&](double t0, double t1) {
      TCrossSectionCurveSegment segment;
      for (double t : {t0, (t0 + t1) / 2, t1}) segment.push_back({at(t), 0, 0, t});
      return segment;
    };
    group.Segments = {piece(0.5, 0.75), piece(0.25, 0), piece(1, 0.75), piece(0.25, 0.5)};
    TCrossSectionCurveGroups groups = {group};
    OrderCrossSectionCurveGroups(groups);
    ASSERT_EQ(groups.size(), 1U);
    const auto& segments = groups[0].Segments;
    ASSERT_EQ(segments.size(), 4U);
    const TCrossSectionCurvePoint& first = segments.front().front();
    const TCrossSectionCurvePoint& last = segments.back().back();
    EXPECT_NEAR(first.Position.X, run.First.X, 1e-9);
    EXPECT_NEAR(first.Position.Y, run.First.Y, 1e-9);
    EXPECT_EQ(first.Distance, 0);
    EXPECT_NEAR(last.Position.X, run.Last.X, 1e-9);
    EXPECT_NEAR(last.Position.Y, run.Last.Y, 1e-9);
    EXPECT_NEAR(last.Distance, length, 1e-9);
    // Every sample's distance is its distance from the curve's first point.
    for (const auto& segment : segments)
      for (const auto& point : segment)
        EXPECT_NEAR(point.Distance,
                    std::hypot(point.Position.X - first.Position.X, point.Position.Y - first.Position.Y), 1e-9);
  }
}

TEST(CsCurveJoining, PlaneOrientation) {
  EXPECT_EQ(OrientCrossSectionPlane({0, 1, 0, 3}), (geometry::TVector4d{-0.0, -1, -0.0, 3}));
  EXPECT_EQ(OrientCrossSectionPlane({0, 0, 1, 3}), (geometry::TVector4d{0, 0, 1, 3}));
  EXPECT_EQ(OrientCrossSectionPlane({-1, 0, 0, 3}), (geometry::TVector4d{1, -0.0, -0.0, 3}));
}

TEST(CsCurvesConnectionData, CloneSharesTheFactoryAndOutlivesTheOriginal) {
  int calls = 0;
  auto original =
      std::make_unique<TCsCurvesConnectionData>([&calls](const std::vector<std::int32_t>& steps, model::TContourType) {
        ++calls;
        return TCrossSectionCurveStepGroups(steps.size());
      });
  original->ResultMenus = {"Deformations"};
  std::unique_ptr<TCsCurvesConnectionData> clone = original->Clone();
  original.reset();
  EXPECT_EQ(clone->ResultMenus, std::vector<std::string>{"Deformations"});
  const TCrossSectionCurveStepGroups result = clone->CrossSectionCurveDataFactory()({1, 2, 5}, model::ctUy);
  EXPECT_EQ(result.size(), 3U);
  EXPECT_EQ(calls, 1);
  // An exception of the factory reaches the caller after the task.
  TCsCurvesConnectionData failing(
      [](const std::vector<std::int32_t>&, model::TContourType) -> TCrossSectionCurveStepGroups {
        throw std::runtime_error("no cut");
      });
  EXPECT_THROW(failing.CrossSectionCurveDataFactory()({1}, model::ctUy), std::runtime_error);
}

TEST(CsCurveXml, RoundTripAndPythonReadsIt) {
  TCrossSectionCurveSegmentGroup group(geometry::TVector4d{0, -1, 0, 2.5});
  group.Segments = {Segment({{0, 0}, {1, 0.5}}, 3.25), Segment({{1, 0.5}}, -1)};
  group.Segments[0][1].Angle = 135.5;
  group.Segments[0][1].Distance = 1.118;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("CrossSectionSegmentGroup");
  group.SaveToXML(root);
  const TCrossSectionCurveSegmentGroup back = TCrossSectionCurveSegmentGroup::FromXML(root);
  EXPECT_EQ(back.Plane, group.Plane);
  ASSERT_EQ(back.Segments.size(), 2U);
  ASSERT_EQ(back.Segments[0].size(), 2U);
  EXPECT_EQ(back.Segments[0][1].Position.Y, 0.5);
  EXPECT_EQ(back.Segments[0][1].Angle, 135.5);
  EXPECT_EQ(back.Segments[0][1].Distance, 1.118);
  EXPECT_EQ(back.Segments[1][0].Value, -1);
  // A point element without "Position" keeps its position; missing values
  // read as 0.
  pugi::xml_document partial;
  pugi::xml_node pointNode = partial.append_child("CrossSectionPoint");
  pointNode.append_child("Value").text().set(4);
  TCrossSectionCurvePoint point;
  point.Position = TVrkPointRec{7, 8, 9};
  point.Angle = 3;
  point.LoadFromXML(pointNode);
  EXPECT_EQ(point.Value, 4);
  EXPECT_EQ(point.Angle, 0);
  EXPECT_EQ(point.Position.Z, 9);

  const std::string path = ::testing::TempDir() + "cs_group_" + std::to_string(::getpid()) + ".xml";
  ASSERT_TRUE(document.save_file(path.c_str()));
  const auto python = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\nr = ET.parse('" + path +
      "').getroot()\np = r.find('Plane')\nprint(*[float(p.find(k).text) for k in 'XYZW'])\n"
      "segs = r.find('CrossSectionSegments').findall('CrossSectionSegment')\nprint(len(segs))\n"
      "for s in segs:\n  for q in s.findall('CrossSectionPoint'):\n"
      "    print(float(q.find('Angle').text), float(q.find('Distance').text), float(q.find('Value').text),"
      " *[float(q.find('Position').find(k).text) for k in 'XYZ'])");
  std::remove(path.c_str());
  if (!python) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  const std::vector<double> expected = {0,     -1,   0, 2.5, 2, 0, 0, 3.25, 0, 0,   0, 135.5,
                                        1.118, 3.25, 1, 0.5, 0, 0, 0, -1,   1, 0.5, 0};
  ASSERT_EQ(python->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ((*python)[i], expected[i]) << i;
}

// A menu entry of a view's main menu for the copies: caption, name, tag.
reports::TVrkMenuItem& AddCsMenuEntry(reports::TVrkMenuItem& parent, const std::string& caption, std::int32_t tag,
                                      const std::string& name = {}) {
  auto item = std::make_unique<reports::TVrkMenuItem>(caption);
  item->SetTag(tag);
  item->SetName(name);
  return *parent.Add(std::move(item));
}

TEST(CsCurvesResultMenus, CopiesTheNamedMenusWithTheirQuantitiesAndHidesPlasticPoints) {
  reports::TMainMenu main;
  AddCsMenuEntry(main, "&File", 0);
  reports::TVrkMenuItem& deformations = AddCsMenuEntry(main, "&Deformations", 0, "DynamicMenu7");
  AddCsMenuEntry(deformations, "|u|", model::ctUtot);
  AddCsMenuEntry(deformations, "-", 0);
  reports::TVrkMenuItem& increments = AddCsMenuEntry(deformations, "Increments", 0);
  AddCsMenuEntry(increments, "|du|", model::ctdUtot);
  AddCsMenuEntry(deformations, "u_x", model::ctUx).SetVisible(false);
  reports::TVrkMenuItem& stresses = AddCsMenuEntry(main, "&Stresses", 0);
  reports::TVrkMenuItem& plastic = AddCsMenuEntry(stresses, "Plastic points", 0);
  AddCsMenuEntry(plastic, "Plastic points", model::ctPlasticPoint);
  AddCsMenuEntry(plastic, "Mohr-Coulomb history", model::ctPlasticPointHistoryMohrCoulomb);
  AddCsMenuEntry(plastic, "Liquefaction history", model::ctPlasticPointHistoryLiquefaction);
  AddCsMenuEntry(stresses, "sigma'_xx", model::ctSigxxE);
  // A report entry takes its report's quantity; one without a report has
  // none, and is not offered.
  auto report = std::make_unique<reports::TReportMenuItem>();
  report->SetCaption("Report without information");
  report->SetTag(model::ctUy);
  stresses.Add(std::move(report));
  // A display switch of the view names no quantity either.
  AddCsMenuEntry(stresses, "Element deformation contours", 0, "mnuDisplayElementDeformationContours");

  // By caption ("&" ignored) or by name; a name no menu has is left out.
  const std::vector<TCsCurvesResultMenuItem> menus =
      CopyCsCurvesResultMenus(main, {"Stresses", "Forces", "DynamicMenu7"});
  ASSERT_EQ(menus.size(), 2U);
  const TCsCurvesResultMenuItem& copiedStresses = menus[0];
  const TCsCurvesResultMenuItem& copiedDeformations = menus[1];
  EXPECT_EQ(copiedStresses.Caption, "&Stresses");
  EXPECT_EQ(copiedDeformations.Caption, "&Deformations");
  struct TExpected {
    const TCsCurvesResultMenuItem* Item;
    const char* Caption;
    std::int32_t Tag;
    bool Visible, Clickable;
    std::size_t Items;
  };
  const TExpected expected[] = {
      {&copiedDeformations.Items.at(0), "|u|", model::ctUtot, true, true, 0},
      {&copiedDeformations.Items.at(1), "-", 0, true, true, 0},
      {&copiedDeformations.Items.at(2), "Increments", 0, true, false, 1},
      {&copiedDeformations.Items.at(2).Items.at(0), "|du|", model::ctdUtot, true, true, 0},
      {&copiedDeformations.Items.at(3), "u_x", model::ctUx, false, true, 0},
      {&copiedStresses.Items.at(0), "Plastic points", 0, false, false, 3},
      {&copiedStresses.Items.at(0).Items.at(0), "Plastic points", model::ctPlasticPoint, false, true, 0},
      {&copiedStresses.Items.at(0).Items.at(1), "Mohr-Coulomb history", model::ctPlasticPointHistoryMohrCoulomb, false,
       true, 0},
      {&copiedStresses.Items.at(0).Items.at(2), "Liquefaction history", model::ctPlasticPointHistoryLiquefaction, false,
       true, 0},
      {&copiedStresses.Items.at(1), "sigma'_xx", model::ctSigxxE, true, true, 0},
      {&copiedStresses.Items.at(2), "Report without information", 0, false, true, 0},
      {&copiedStresses.Items.at(3), "Element deformation contours", 0, false, true, 0},
  };
  for (const TExpected& e : expected) {
    EXPECT_EQ(e.Item->Caption, e.Caption);
    EXPECT_EQ(e.Item->Tag, e.Tag) << e.Caption;
    EXPECT_EQ(e.Item->Visible, e.Visible) << e.Caption;
    EXPECT_EQ(e.Item->Clickable, e.Clickable) << e.Caption;
    EXPECT_EQ(e.Item->Items.size(), e.Items) << e.Caption;
  }
  EXPECT_TRUE(copiedStresses.Visible) << "one entry is still shown";
}

}  // namespace
}  // namespace vrk::curves
