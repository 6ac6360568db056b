// Centre-line geometry and objects: the cylinder fit against its closed
// forms and numpy's SVD, the local axes, point lists to centre lines,
// symmetry snapping and 2D extension, the centre-line objects and their
// events, the elements filters and the criteria objects over a box of
// tetrahedra.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/elements/observable_point.h"
#include "objectmodel/object_manager.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_criteria.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/cylinder_fit.h"
#include "results/centerlines/elements_filters.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/tests/center_line_support.h"
#include "results/tests/tetra_box_model.h"

namespace vrk::results {
namespace {

using center_line_testing::CenterLineReference;
using center_line_testing::TNotificationCounter;
using geometry::TVrkPointRec;

// A tolerance of 0 passes only when the coordinates are equal, which the tests below use for
// values that must be copied or set rather than computed. A NaN coordinate fails at any tolerance.
void ExpectPointNear(const TVrkPointRec& actual, const TVrkPointRec& expected, double tolerance) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// ---- cylinder fit ----

TEST(CylinderFit, StraightRunWithBentEndKeepsTheAxis) {
  // Ten points on the X axis, then three leaving it at 45 degrees with the
  // same spacing: the axis is X, cut at the projection of the last point.
  std::vector<TVrkPointRec> points;
  for (int i = 0; i < 10; ++i) points.push_back({static_cast<double>(i), 0, 0});
  // Each step is (0.7071, 0.7071), so its length is 1 like the spacing on the straight part. The
  // last point is (11.1213, 2.1213, 0).
  for (int k = 1; k <= 3; ++k) points.push_back({9 + k * std::sqrt(0.5), k * std::sqrt(0.5), 0});
  const TLineSegment segment = FitCenterLineSegment(points);
  // The fit may return the segment in either direction, so the ends are ordered by X before they
  // are compared.
  const TVrkPointRec start = segment.StartPoint.X < segment.EndPoint.X ? segment.StartPoint : segment.EndPoint;
  const TVrkPointRec end = segment.StartPoint.X < segment.EndPoint.X ? segment.EndPoint : segment.StartPoint;
  ExpectPointNear(start, {0, 0, 0}, 1e-9);
  // Projecting the last point onto the X axis keeps its X, 9 + 2.1213, and drops its Y. An axis
  // tilted towards the bend would miss both this end and the start at the origin.
  ExpectPointNear(end, {9 + 3 * std::sqrt(0.5), 0, 0}, 1e-9);
  EXPECT_NEAR(end.X, 11.1213, 1e-4);
  const TCylinderFit best = SelectBestCylinderFit(FitAllCylinders(points));
  EXPECT_EQ(best.PointBeginIndex, 0);
  // The straight run ends at index 9. A difference of 8 therefore leaves one index of slack, and
  // the exact end of the range is not fixed here.
  EXPECT_GE(best.PointEndIndex - best.PointBeginIndex, 8);
  EXPECT_NEAR(best.Radius, 0, 1e-9);
}

TEST(CylinderFit, EdgeCases) {
  // A straight line: first to last point; two points: one fit joining them.
  const std::vector<TVrkPointRec> line = {{1, 1, 1}, {2, 3, 4}, {3, 5, 7}, {4, 7, 10}};
  const TLineSegment straight = FitCenterLineSegment(line);
  // X grows along the line, so comparing the X of the two ends is enough to tell which of them
  // belongs to the first point.
  const bool forward = straight.StartPoint.X < straight.EndPoint.X;
  ExpectPointNear(forward ? straight.StartPoint : straight.EndPoint, line.front(), 1e-9);
  ExpectPointNear(forward ? straight.EndPoint : straight.StartPoint, line.back(), 1e-9);
  const std::vector<TVrkPointRec> two = {{0, 0, 0}, {0, 0, -3}};
  EXPECT_EQ(FitAllCylinders(two).size(), 1u);
  const TLineSegment joined = FitCenterLineSegment(two);
  // The distance does not depend on the order of the ends, so no sorting is needed: from z = 0 to
  // z = -3 is 3.
  EXPECT_NEAR(TVrkPointRec::Distance(joined.StartPoint, joined.EndPoint), 3, 1e-12);
  // The corners of a square have no distinct main direction.
  TVrkPointRec centroid, direction;
  // About the centre (0.5, 0.5, 0) the squared offsets sum to 4 * 0.25 = 1 in both X and Y, so no
  // direction in the plane stands out. The fit reports false but still has to fill in the
  // centroid.
  EXPECT_FALSE(FitLineToPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, centroid, direction));
  ExpectPointNear(centroid, {0.5, 0.5, 0}, 1e-12);
  // A single point has a centroid but no direction, so this too must report false.
  EXPECT_FALSE(FitLineToPoints({{1, 2, 3}}, centroid, direction));
}

TEST(CylinderFit, FarFromTheOriginMatchesNumpySvd) {
  // A noisy line near (1e6, 2e6, 3e6): the normalised fit gives the
  // direction numpy's SVD gives, and the same as the points moved home.
  std::vector<TVrkPointRec> far, home;
  const TVrkPointRec base{1e6, 2e6, 3e6};
  const TVrkPointRec dir = TVrkPointRec{1, 0.3, -0.2}.Normalized();
  for (int i = 0; i < 12; ++i) {
    // The offsets stay within 0.01 while the points are 0.5 apart, so the line keeps a clear main
    // direction. Fixed sine and cosine terms make the noise the same on each run.
    const TVrkPointRec wobble{0.01 * std::sin(i * 1.7), 0.01 * std::cos(i * 2.3), 0.005 * std::sin(i * 0.9)};
    home.push_back(0.5 * i * dir + wobble);
    // Near 3e6 neighbouring doubles are about 5e-10 apart, so adding the base already rounds the
    // small offsets. The far and home clouds therefore agree within a tolerance, not bit for bit.
    far.push_back(base + home.back());
  }
  TVrkPointRec origin, direction, homeOrigin, homeDirection;
  EXPECT_TRUE(FitLineToPointCloud(far, origin, direction));
  EXPECT_TRUE(FitLineToPointCloud(home, homeOrigin, homeDirection));
  // The script's input is a flat array of doubles: the point count first, then X, Y and Z of each
  // point, here 1 + 3 * 12 = 37 values.
  std::vector<double> input{static_cast<double>(far.size())};
  for (const TVrkPointRec& p : far) input.insert(input.end(), {p.X, p.Y, p.Z});
  const std::vector<double> reference = CenterLineReference("svd", input);
  // The helper returns an empty vector when the script cannot run, so the test has to stop here
  // before the three elements are indexed.
  ASSERT_EQ(reference.size(), 3u);
  // A line's direction is fixed only up to its sign. The points run towards positive X, so both
  // fits are turned that way; the comparison needs the reference to have a positive X as well.
  const double sign = direction.X > 0 ? 1 : -1;
  ExpectPointNear(sign * direction, {reference[0], reference[1], reference[2]}, 1e-9);
  ExpectPointNear(sign * direction, (homeDirection.X > 0 ? 1 : -1) * homeDirection, 1e-9);
  // The origin carries the rounding of the large coordinates, hence a wider tolerance than for the
  // directions.
  EXPECT_NEAR(TVrkPointRec::Distance(origin - base, homeOrigin), 0, 1e-6);
}

// ---- local axes and point lists ----

TEST(CenterLineHelper, LocalAxesAreUnitRightHandedSystems) {
  const double s = std::sqrt(0.5);
  const struct {
    // The direction need not have unit length: {2, 0, 0} must give the first axis (1, 0, 0).
    TVrkPointRec Direction;
    bool Is3D;
    // In 3D the second axis is the guess without its part along the first axis, normalised. For
    // (1, 1, 0) the guess (0, -1, 0) has the component -s along (s, s, 0); removing it leaves
    // (0.5, -0.5, 0), which normalises to (s, -s, 0). In the 2D rows the second axis is the first
    // turned a quarter counter-clockwise and the third is +Z.
    TVrkPointRec Axis2, Axis3;
  } cases[] = {
      {{0, 0, -1}, true, {1, 0, 0}, {0, -1, 0}},                                  // vertical down
      {{2, 0, 0}, true, {0, -1, 0}, {0, 0, -1}},                                  // X largest: guess -(0, 1, 0)
      {{0, 3, 0}, true, {0, 0, -1}, {-1, 0, 0}},                                  // Y largest: guess -(0, 0, 1)
      {{1, 0, 1}, true, {-s, 0, s}, {0, -1, 0}},                                  // |X| = |Z|: the Z guess
      {{1, 1, 0}, true, {s, -s, 0}, {0, 0, -1}},                                  // |X| = |Y|, Z = 0: the X guess
      {{0.5, 0, -std::sqrt(0.75)}, true, {std::sqrt(0.75), 0, 0.5}, {0, -1, 0}},  // inclined pile
      {{3, 0, 0}, false, {0, 1, 0}, {0, 0, 1}},
      {{0, -2, 0}, false, {1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Direction.X) + " " + std::to_string(c.Direction.Y) + " " +
                 std::to_string(c.Direction.Z) + (c.Is3D ? " 3D" : " 2D"));
    // The segment starts away from the origin, so the result must depend on the difference of the
    // two points and not on their positions.
    const TLocalAxes axes =
        TCenterLineHelper::EstimateLocalAxes({1, 2, 3}, TVrkPointRec{1, 2, 3} + c.Direction, c.Is3D);
    ExpectPointNear(axes.Axis1, c.Direction.Normalized(), 1e-12);
    ExpectPointNear(axes.Axis2, c.Axis2, 1e-12);
    ExpectPointNear(axes.Axis3, c.Axis3, 1e-12);
    // For unit axes at right angles this triple product is 1 when they are right-handed and -1
    // when they are left-handed, so a flipped axis shows up here.
    EXPECT_NEAR(TVrkPointRec::Dot(TVrkPointRec::Cross(axes.Axis1, axes.Axis2), axes.Axis3), 1, 1e-12);
  }
  // A 2D segment of no length has zero axes.
  const TLocalAxes none = TCenterLineHelper::EstimateLocalAxes({1, 1, 0}, {1, 1, 0}, false);
  // The exact zero also rules out the NaN that dividing by a length of zero would give.
  ExpectPointNear(none.Axis2, {0, 0, 0}, 0);
  ExpectPointNear(none.Axis3, {0, 0, 0}, 0);
}

// The manager is given the register's address, so the register is declared first: it is
// constructed before the manager and destroyed after it.
class CenterLineObjects : public ::testing::Test {
 protected:
  // Runs before each test of this fixture and of those derived from it, so within one process the
  // names are registered repeatedly.
  void SetUp() override { RegisterCenterLineTypeNames(); }
  objectmodel::TUniqueIDRegister Register;
  objectmodel::TVrkObjectManager Manager{&Register};
};

TEST_F(CenterLineObjects, PointsToCenterLineDropsRepeatedNeighbours) {
  const struct {
    std::vector<TVrkPointRec> Points;
    int Kept;  // 0: no centre line
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 2},    {{{0, 0, 0}, {0, 0, 0}}, 0}, {{{0, 0, 0}}, 0},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 3},  // back over itself: only neighbours are compared
      {{{0, 0, 0}, {1e-4, 0, 0}, {1, 0, 0}}, 3},
  };
  for (const auto& c : cases) {
    objectmodel::TVrkOwned<TCenterLine> line =
        TCenterLineHelper::PointsToCenterLine(c.Points, &Manager, TCenterLineType::cltAutomatic, true, 0);
    // Fewer than two points left after dropping repeats means no line at all, reported as null;
    // the continue keeps the checks below from dereferencing it.
    if (c.Kept == 0) {
      EXPECT_EQ(line, nullptr);
      continue;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Count(), c.Kept);
    // There is one set of axes per segment, so always one fewer than the points kept: three points
    // give two.
    EXPECT_EQ(line->LocalAxes().size(), static_cast<std::size_t>(c.Kept - 1));
    EXPECT_EQ(line->CenterLineType(), TCenterLineType::cltAutomatic);
  }
  // With a tolerance the near point goes too.
  objectmodel::TVrkOwned<TCenterLine> coarse = TCenterLineHelper::PointsToCenterLine(
      {{0, 0, 0}, {1e-4, 0, 0}, {1, 0, 0}}, &Manager, TCenterLineType::cltManual, false, 1e-3);
  // The point at 1e-4 lies within 1e-3 of its predecessor and goes; (1, 0, 0) stays. The same
  // points with a tolerance of 0 kept all three above.
  EXPECT_EQ(coarse->Count(), 2);
  // The first list has a single point and yields no line. It must be left out of the result rather
  // than stored as null, so one line remains of two lists.
  const auto lines = TCenterLineHelper::PointsListToCenterLines({{{0, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}}, &Manager,
                                                                TCenterLineType::cltManual, false, 0);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(CenterLineObjects, CenterLineStateEventsAndClone) {
  objectmodel::TVrkOwned<TCenterLine> fresh = objectmodel::VrkNew<TCenterLine>(&Manager);
  EXPECT_EQ(fresh->CenterLineType(), TCenterLineType::cltManual);
  EXPECT_TRUE(fresh->IsVisible());
  EXPECT_EQ(fresh->Count(), 0);
  for (const char* name : {"CenterLineType", "Visible", "Points"})
    EXPECT_NE(fresh->GetIntrinsicPropertyByName(name), nullptr) << name;
  // Casting to a reference throws std::bad_cast if the property is of another type, so a wrong
  // type fails the test instead of giving a null pointer.
  auto& typeProperty = dynamic_cast<objectmodel::TIPEnumeration&>(*fresh->GetIntrinsicPropertyByName("CenterLineType"));
  EXPECT_EQ(typeProperty.StrValueOriginal(), "Manual");

  const std::vector<TVrkPointRec> points = {{0, 0, 0}, {0, 0, -2}, {1, 0, -4}};
  objectmodel::TVrkOwned<TCenterLine> line = objectmodel::VrkNew<TCenterLine>(
      &Manager, TCenterLineType::cltAutomatic, points, TCenterLineHelper::CreateLocalAxes(points, true));
  // Creating a second line of the automatic type must not change the text of the first one's
  // property: the value belongs to the object.
  EXPECT_EQ(typeProperty.StrValueOriginal(), "Manual");
  auto& lineType = dynamic_cast<objectmodel::TIPEnumeration&>(*line->GetIntrinsicPropertyByName("CenterLineType"));
  EXPECT_EQ(lineType.StrValueOriginal(), "Automatic");
  TNotificationCounter counter;
  // The counter is declared after the line and so is destroyed before it; its destructor
  // unregisters it while the line still holds the handler.
  line->OnInvalidated().AddHandler(TCenterLineEvent::Bind<&TNotificationCounter::With<TCenterLine>>(&counter));
  // Setting the value the line already has must not notify; the change to false below raises
  // exactly one event.
  line->SetIsVisible(true);
  EXPECT_EQ(counter.Count, 0);
  line->SetIsVisible(false);
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(counter.Last, line.get());

  objectmodel::TVrkOwned<TCenterLine> copy = line->Clone();
  // The source was hidden just above, yet the copy is visible: visibility is not carried over,
  // unlike the type, points and axes.
  EXPECT_TRUE(copy->IsVisible());
  EXPECT_EQ(copy->CenterLineType(), TCenterLineType::cltAutomatic);
  ASSERT_EQ(copy->Count(), 3);
  for (int i = 0; i < 3; ++i) ExpectPointNear(copy->GetPoint(i), points[static_cast<std::size_t>(i)], 0);
  ASSERT_EQ(copy->LocalAxes().size(), 2u);
  ExpectPointNear(copy->LocalAxes()[1].Axis2, line->LocalAxes()[1].Axis2, 0);
  // The copy has a point list of its own, so it does not share the source's list object.
  EXPECT_NE(&copy->ObservablePoints(), &line->ObservablePoints());
}

TEST_F(CenterLineObjects, ListRaisesAddedAndDeleted) {
  objectmodel::TVrkOwned<TObservableCenterLines> list =
      objectmodel::VrkNew<TObservableCenterLines>(&Manager, true, true);
  TNotificationCounter added, deleted;
  list->CenterLineAdded().AddHandler(TCenterLinesEvent::Bind<&TNotificationCounter::With<TCenterLine>>(&added));
  list->CenterLineDeleted().AddHandler(TCenterLinesEvent::Bind<&TNotificationCounter::With<TCenterLine>>(&deleted));
  // The list is handed a raw pointer, so the owning handle gives the line up first; otherwise its
  // destructor would delete the line as well.
  TCenterLine* line = objectmodel::VrkNew<TCenterLine>(&Manager).release();
  list->Add(line);
  EXPECT_EQ(added.Count, 1);
  EXPECT_EQ(added.Last, line);
  EXPECT_EQ(list->GetCenterLine(line->UniqueID()), line);
  EXPECT_EQ(list->FindCenterLine(objectmodel::TUniqueID::Make()), nullptr);
  list->Remove(line);
  EXPECT_EQ(deleted.Count, 1);
  // Only the address is compared, and nothing after the removal reads through the pointer.
  EXPECT_EQ(deleted.Last, line);
  EXPECT_EQ(list->Count(), 0);
  TCenterLinesInfos& infos = list->CenterLinesInfos();
  const objectmodel::TUniqueID id = objectmodel::TUniqueID::Make();
  infos.SetCenterLineInfo(id, {3, objectmodel::TUniqueID::Make()});
  // A second entry under the same ID replaces the first instead of adding one: the count stays 1
  // and the phase goes from 3 to 4.
  infos.SetCenterLineInfo(id, {4, {}});
  EXPECT_EQ(infos.Count(), 1);
  EXPECT_EQ(infos.GetInfo(id).PhaseID, 4);
}

// ---- symmetry and extension ----

TEST(CenterLineHelper, Extend2DCenterLinesTowardsTheNearerEdge) {
  geometry::TBox bounds;
  bounds.ExpandToContain(TVrkPointRec{0, 0, 0});
  bounds.ExpandToContain(TVrkPointRec{20, 10, 0});
  // Start 5 from the left edge, end 8 from the right: the start grows in
  // steps of (last - first) / count = 7 / 8, the last new point moved onto
  // the edge.
  std::vector<TPointList> lines(1);
  for (int x = 5; x <= 12; ++x) lines[0].push_back({static_cast<double>(x), 5, 0});
  // A closed ring stays as it is.
  lines.push_back({{5, 2, 0}, {6, 3, 0}, {5, 4, 0}, {5, 2, 0}});
  TCenterLineHelper::Extend2DCenterLines(lines, bounds);
  // Going left from 5 in steps of 0.875 gives 4.125, 3.25, 2.375, 1.5 and 0.625; the next would be
  // -0.25, outside the box. The 0.625 is moved to 0, so the first gap is 1.5. Five new points and
  // the eight old ones make 13.
  const double added[] = {0, 1.5, 2.375, 3.25, 4.125, 5};
  ASSERT_EQ(lines[0].size(), 13u);
  for (std::size_t i = 0; i < std::size(added); ++i) ExpectPointNear(lines[0][i], {added[i], 5, 0}, 1e-12);
  // The far end stays at 12 although it does not reach the edge at 20: only the nearer end is
  // extended.
  ExpectPointNear(lines[0].back(), {12, 5, 0}, 0);
  EXPECT_EQ(lines[1].size(), 4u);
}

// A box of tetrahedra in three clusters: cluster 2 in the slabs x in [0, 1]
// and x in [2, 3], cluster 1 elsewhere; no materials.
class CenterLineBox : public CenterLineObjects {
 protected:
  // The base registers the type names and the texts are initialised before the model is made. The
  // model uses the base's manager; as a member of the derived class it is destroyed before that
  // manager.
  void SetUp() override {
    CenterLineObjects::SetUp();
    model::InitializeDataModelTexts();
    Model = std::make_unique<TDataModel>(nullptr, &Manager);
    Model->SetCallType(model::TCallType::CalculationResults);
    testing::BuildTetraBox(*Model, 4, 2, 2, {1, 1, 1});
    Slab = &Model->SoilSetUp().AddCluster(2);
    for (model::TSoilElem* element : Model->SoilElementList()) {
      const double x = ElementCentre(*element).X;
      // The strict comparisons lose no element: each tetrahedron lies within one unit cell, so its
      // centre is never on a plane between slabs.
      if (x < 1 || (x > 2 && x < 3)) element->SetCluster(Slab);
    }
  }
  // The mean of the first four nodes, which tells the tests in which unit slab an element lies.
  static TVrkPointRec ElementCentre(const model::TSoilElem& element) {
    TVrkPointRec sum{};
    for (int i = 0; i < 4; ++i) sum = sum + element.Nodes()[static_cast<std::size_t>(i)]->Coord();
    return 0.25 * sum;
  }

  std::unique_ptr<TDataModel> Model;
  // Points into the model's soil set-up and is not owned here.
  model::TCluster* Slab = nullptr;
};

TEST_F(CenterLineBox, ElementsFilters) {
  const std::vector<model::TSoilElem*> all = SoilElementsOf(Model->SoilElementList());
  model::TSoilElem* inSlab = nullptr;
  model::TSoilElem* outside = nullptr;
  // The conditional picks which pointer is assigned, so each ends on the last element of its
  // group. Both groups have elements, so neither pointer stays null.
  for (model::TSoilElem* e : all) (e->ClusterID() == 2 ? inSlab : outside) = e;
  const std::vector<int> slabCluster = {2};
  // The remove flag decides what happens to a refused element already there.
  for (const bool remove : {false, true}) {
    // The map starts with an element the filter refuses, so that the two settings of the flag can
    // be told apart: kept when false, erased when true.
    TSoilElementMap map{{outside->GlobalID(), outside}};
    TClustersIDsElementsFilter(map, remove, slabCluster).FilterElements(all);
    EXPECT_EQ(map.count(outside->GlobalID()), remove ? 0u : 1u);
    EXPECT_EQ(map.count(inSlab->GlobalID()), 1u);
  }
  // No element has a material: only a list holding null takes them.
  const std::vector<materials::TVrkMaterial*> none = {nullptr}, empty = {};
  TSoilElementMap byMaterial;
  TMaterialsElementsFilter(byMaterial, true, none).FilterElements(all);
  EXPECT_EQ(byMaterial.size(), all.size());
  // This reuses the full map from the step above: with removal on, refusing every element empties
  // it.
  TMaterialsElementsFilter(byMaterial, true, empty).FilterElements(all);
  EXPECT_TRUE(byMaterial.empty());
  // Composite over one dictionary: the clusters stage runs last and has the
  // last word, also over the materials stage that refused everything.
  TSoilElementMap composite;
  TCompositeElementsFilter filter(composite, true);
  filter.Add(std::make_unique<TMaterialsElementsFilter>(composite, true, empty));
  filter.Add(std::make_unique<TClustersIDsElementsFilter>(composite, true, slabCluster));
  filter.FilterElements(all);
  EXPECT_EQ(composite.count(inSlab->GlobalID()), 1u);
  EXPECT_EQ(composite.count(outside->GlobalID()), 0u);
  // Filtering no elements changes nothing: a filter judges the elements it is given, not those
  // already in the map.
  filter.FilterElements({});
  EXPECT_EQ(composite.count(inSlab->GlobalID()), 1u);
  // The criteria filter: empty skips everything; a clone shares the map.
  TSoilElementMap shared;
  TCriteriaSoilElemFilter criteria(shared);
  std::unique_ptr<TSoilElemFilter> clone = criteria.Clone();
  EXPECT_TRUE(clone->ShouldSkip(*inSlab));
  // The entry is added after cloning and the clone sees it, which shows that it refers to the same
  // map rather than to a copy taken earlier.
  shared[inSlab->GlobalID()] = inSlab;
  EXPECT_FALSE(clone->ShouldSkip(*inSlab));
  EXPECT_TRUE(criteria.ShouldSkip(*outside));
}

TEST_F(CenterLineBox, CriteriaFlagsAndPlots) {
  objectmodel::TVrkOwned<TCenterLineCriteriaObject> criteria =
      objectmodel::VrkNew<TCenterLineCriteriaObject>(&Manager, Model.get());
  for (const char* name : {"xmin_symmetry", "xmax_symmetry", "ymin_symmetry", "ymax_symmetry"})
    EXPECT_NE(criteria->GetIntrinsicPropertyByName(name), nullptr) << name;
  // Even without a section the call turns plane mode on. Plane and symmetry exclude each other:
  // setting a symmetry flag turns the plane off, and forcing the plane clears the flags.
  criteria->ForceUseOfCrossSectionPlane(nullptr);
  EXPECT_TRUE(criteria->IsCrossSectionPlaneUsed());
  criteria->SetXMinSymmetry(true);
  EXPECT_FALSE(criteria->IsCrossSectionPlaneUsed());
  criteria->SetYMaxSymmetry(true);
  EXPECT_TRUE(criteria->IsSymmetryConditionSet());
  criteria->ForceUseOfCrossSectionPlane(nullptr);
  EXPECT_FALSE(criteria->XMinSymmetry() || criteria->YMaxSymmetry() || criteria->IsSymmetryConditionSet());
  // Setting a flag to false leaves plane mode on; only switching a symmetry on ends it.
  criteria->SetYMinSymmetry(false);
  EXPECT_TRUE(criteria->IsCrossSectionPlaneUsed());
  // Through the property, as a command sets it.
  criteria->Set(TCenterLineCriteriaObject::XMaxSymmetryProperty, true);
  EXPECT_TRUE(criteria->XMaxSymmetry());
  EXPECT_FALSE(criteria->IsCrossSectionPlaneUsed());

  objectmodel::TVrkOwned<TCenterLineCriteriaObjects> all =
      objectmodel::VrkNew<TCenterLineCriteriaObjects>(&Manager, Model.get());
  const objectmodel::TUniqueID plotA = objectmodel::TUniqueID::Make(), plotB = objectmodel::TUniqueID::Make();
  // Asking by plot ID creates the criteria object when the plot has none yet, and the next call
  // with that ID returns the same one.
  TCenterLineCriteriaObject* a = all->GetCriteriaObjectByPlotID(plotA);
  EXPECT_EQ(all->GetCriteriaObjectByPlotID(plotA), a);
  EXPECT_EQ(a->DataModel(), Model.get());
  all->AddCriteriaObject(a, plotB);
  EXPECT_EQ(all->GetCriteriaObjectByPlotID(plotB), a);
  // One object may serve several plots; it is counted once however many plot IDs lead to it.
  EXPECT_EQ(all->Count(), 1);
  EXPECT_EQ(all->GetCriteriaObject(a->UniqueID()), a);
  // Unlike the lookup by plot, this one returns null for an unknown ID and creates nothing, so the
  // final count of 2 comes from the new plot below.
  EXPECT_EQ(all->FindCriteriaObject(objectmodel::TUniqueID::Make()), nullptr);
  EXPECT_NE(all->GetCriteriaObjectByPlotID(objectmodel::TUniqueID::Make()), a);
  EXPECT_EQ(all->Count(), 2);
}

TEST_F(CenterLineBox, CriteriaRegionsAndCenterLineFilter) {
  objectmodel::TVrkOwned<TCenterLineCriteriaObject> criteria =
      objectmodel::VrkNew<TCenterLineCriteriaObject>(&Manager, Model.get());
  // A GUID without material selects the elements without material.
  criteria->MaterialsIDs().Add(objectmodel::TUniqueID::Make());
  criteria->ClustersIDs() = {2};
  TSoilElementMap& results = criteria->ResultElements();
  // Two slabs of 2 * 2 cells with 6 tetrahedra each: 48 of the 96 elements.
  EXPECT_EQ(results.size(), 2u * 2 * 2 * 6);
  // The slab between x = 1 and x = 2 is in another cluster and separates the two regions. The
  // assertion stops the test before the regions are indexed below.
  ASSERT_EQ(criteria->ConnectedRegions().size(), 2u);
  // A line through the second slab selects that slab only.
  objectmodel::TVrkOwned<TCenterLine> line = TCenterLineHelper::PointsToCenterLine(
      {{2.5, 1.1, 0.3}, {2.5, 1.1, 1.7}}, &Manager, TCenterLineType::cltAutomatic, true, 0);
  std::unique_ptr<TSoilElemFilter> filter = criteria->CreateCenterLineFilter(*line);
  int kept = 0;
  for (model::TSoilElem* element : Model->SoilElementList()) {
    const bool skip = filter->ShouldSkip(*element);
    if (!skip) {
      ++kept;
      const double x = ElementCentre(*element).X;
      EXPECT_TRUE(x > 2 && x < 3);
    }
  }
  // The count completes the check in the loop: 24 kept elements, all in the slab, mean the whole
  // slab and not just the elements near the line.
  EXPECT_EQ(kept, 2 * 2 * 6);
  // Snapping onto the x-min plane: touched by the first slab only.
  geometry::TBox bounds;
  bounds.ExpandToContain(TVrkPointRec{0, 0, 0});
  bounds.ExpandToContain(TVrkPointRec{4, 2, 2});
  criteria->SetXMinSymmetry(true);
  TPointList points = {{0.4, 1, 0.5}, {0.3, 1, 1.5}};
  TCenterLineHelper::SnapToSymmetryPlane(points, criteria->ConnectedRegions()[0], *criteria, bounds);
  EXPECT_EQ(points[0].X, 0);
  EXPECT_EQ(points[1].X, 0);
  // The second region starts at x = 2 and does not touch the plane at x = 0, so its point stays
  // although the symmetry is set.
  TPointList far = {{2.4, 1, 0.5}};
  TCenterLineHelper::SnapToSymmetryPlane(far, criteria->ConnectedRegions()[1], *criteria, bounds);
  EXPECT_EQ(far[0].X, 2.4);
  // Two perpendicular planes: onto the line where they meet.
  criteria->SetYMinSymmetry(true);
  TCenterLineHelper::SnapToSymmetryPlane(points, criteria->ConnectedRegions()[0], *criteria, bounds);
  // X is already 0 from the earlier snap; now Y goes from 1 to 0 as well, and Z keeps its 1.5.
  ExpectPointNear(points[1], {0, 0, 1.5}, 0);
  // Two parallel planes: nothing moves.
  criteria->SetYMinSymmetry(false);
  criteria->SetXMaxSymmetry(true);
  TPointList both = {{1.4, 1, 0.5}};
  TSoilElementMap everything;
  // Neither slab reaches x = 4, so the map of all elements is needed to have a region that touches
  // both the x-min and the x-max plane.
  for (model::TSoilElem* element : Model->SoilElementList()) everything[element->GlobalID()] = element;
  TCenterLineHelper::SnapToSymmetryPlane(both, everything, *criteria, bounds);
  EXPECT_EQ(both[0].X, 1.4);
}

TEST_F(CenterLineBox, CrossSectionPlaneJoinsOneRingOfNeighbours) {
  objectmodel::TVrkOwned<TCenterLineCriteriaObject> criteria =
      objectmodel::VrkNew<TCenterLineCriteriaObject>(&Manager, Model.get());
  criteria->MaterialsIDs().Add(objectmodel::TUniqueID::Make());
  std::unique_ptr<TBaseCrossSection> section = TBaseCrossSection::CreateFromCSPoints(
      *Model, 0, TCrossSectionPoints::CreateVerticalCSPoints({1.5, 0, 0}, {1.5, 2, 0}, true), csdmSoil, nullptr);
  section->BuildCrossSectionList(1e-12);
  const std::vector<model::TSoilElem*> cut = section->CrossSectionSoilElemList().CreateSoilElemList();
  // With an empty cut the comparisons below would prove nothing, so the test stops here.
  ASSERT_FALSE(cut.empty());
  criteria->ForceUseOfCrossSectionPlane(section.get());
  const TSoilElementMap& results = criteria->ResultElements();
  // Expected: the cut elements and their face neighbours, nothing further.
  std::set<model::TSoilElem*> expected(cut.begin(), cut.end());
  // Tries the side types 4 to 12 and takes those the element supports. A side on the boundary has
  // no neighbour and gives null. The set counts an element once even if it is cut itself or
  // borders several cut elements.
  for (model::TSoilElem* element : cut)
    for (int side = 4; side <= 12; ++side)
      if (element->SupportsSideType(side))
        if (model::TSoilElem* n = element->GetAdjacentElement(static_cast<model::TModelComponentType>(side)))
          expected.insert(n);
  // Makes sure the ring adds elements; otherwise results holding the cut alone would pass too.
  EXPECT_GT(expected.size(), cut.size());
  // Equal sizes together with each expected element being present mean that the results hold no
  // others.
  EXPECT_EQ(results.size(), expected.size());
  for (model::TSoilElem* element : expected) EXPECT_EQ(results.count(element->GlobalID()), 1u);
  // The centre-line filter of the plane covers the whole model that meets
  // the criteria.
  objectmodel::TVrkOwned<TCenterLine> line = objectmodel::VrkNew<TCenterLine>(&Manager);
  // The line has no points, so what the filter lets through cannot come from the line's position.
  std::unique_ptr<TSoilElemFilter> filter = criteria->CreateCenterLineFilter(*line);
  for (model::TSoilElem* element : Model->SoilElementList()) EXPECT_FALSE(filter->ShouldSkip(*element));
}

}  // namespace
}  // namespace vrk::results
