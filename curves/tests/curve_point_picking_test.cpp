// Picking curve points at a position (TCurvePoints::FindPoint) on the
// calculated reference project wall2d: a sheet-pile wall on x = 10 with
// interfaces on both sides, so that every position on the wall above its
// toe has three nodes (the soil on the left, the soil on the right, the
// wall), and clusters 1 (excavation: x < 10, y > 11, elements 1-40), 2
// (sand, the rest above y = 5) and 3 (clay). Expected points come from the
// project's description (node and stress point numbering) and from brute
// force over all points of the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "curves/curves_errors.h"
#include "curves/data/curve_point_picking.h"
#include "curves/data/curve_points.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"

// The opened-project helper of the results tests reads its projects from
// the results test data.
#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::curves {
namespace {

using geometry::TVrkPointRec;

const results::data_loader_testing::TProjectFiles kWallProject{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false};

// At (10, 10): node 431 of the grid (soil on the left), its copy 661 for
// the soil on the right, and 681 of the wall.
constexpr std::int32_t kLeftSoilNode = 431;
constexpr std::int32_t kRightSoilNode = 661;
constexpr std::int32_t kWallNode = 681;
const TVrkPointRec kOnTheWall{10, 10, 0};

// wall2d at step 1 (phase 1: every structure and cluster active). Its
// interface chains both run from the top down, so both sides' normals
// point to -x; as a mesh generator writes them, each interface's normal
// points into its own soil: the right-hand chain is turned round.
class CurvePointPickingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Copy = new results::data_loader_testing::TOpenedProjectCopy(kWallProject, model::TCallType::CalculationResults);
    std::unique_ptr<results::TDataLoader> loader = Copy->NewLoader();
    ASSERT_TRUE(loader->Load(1, 1)) << loader->LoadProblems();
    for (model::TStructure* structure : Copy->Model->StructureList()) {
      if (structure->StructureType() != model::fsInterface || structure->ID() <= 10) continue;
      std::vector<model::TNode*> soil = structure->Nodes();
      std::vector<model::TNode*> wall;
      for (int i = 0; i < structure->NodeCount(); ++i) wall.push_back(structure->GetNodesW(i));
      for (int i = 0; i < structure->NodeCount(); ++i) {
        structure->SetNode(i, soil[soil.size() - 1 - static_cast<std::size_t>(i)]);
        structure->SetNodesW(i, wall[wall.size() - 1 - static_cast<std::size_t>(i)]);
      }
      structure->CalculateLocalAxes();
    }
  }
  static void TearDownTestSuite() {
    delete Copy;
    Copy = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(Copy, nullptr);
    Points = objectmodel::VrkNew<TCurvePoints>(&Copy->Manager, Copy->Model.get());
  }
  results::TDataModel& Model() { return *Copy->Model; }

  std::unique_ptr<model::TNodeStressPointList> Find(model::TCurvePointCalcOrigin origin, model::TCurvePointType type,
                                                    const TVrkPointRec& coord, const TVrkPointRec& direction,
                                                    std::int32_t cluster) {
    std::unique_ptr<model::TNodeStressPointList> found = Points->FindPoint(origin, type, coord, direction, cluster);
    EXPECT_NE(found, nullptr);
    return found;
  }
  // "<id>" for soil points, "<id>@<structure type>" for structure points.
  static std::set<std::string> Names(const model::TNodeStressPointList& list) {
    std::set<std::string> names;
    for (const auto& point : list) {
      std::string name = std::to_string(point->ID());
      if (point->StructureType() != model::fsNone) name += "@" + std::to_string(point->StructureType());
      names.insert(name);
    }
    return names;
  }
  // The stress point nearest to "coord" of those "accepted" lets pass.
  std::int32_t NearestStressPoint(const TVrkPointRec& coord,
                                  const std::function<bool(const model::TStressPoint&)>& accepted) {
    std::int32_t best = 0;
    double distance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < Model().StressPoints().Count(); ++i) {
      const model::TStressPoint* entry = Model().StressPoints().Items(i);
      if (entry == nullptr || !accepted(*entry)) continue;
      const model::TStressPoint& point = *entry;
      const double d = TVrkPointRec::Distance(point.Coord(), coord);
      if (d < distance) {
        distance = d;
        best = point.ID();
      }
    }
    return best;
  }

  static results::data_loader_testing::TOpenedProjectCopy* Copy;
  objectmodel::TVrkOwned<TCurvePoints> Points;
};

results::data_loader_testing::TOpenedProjectCopy* CurvePointPickingTest::Copy = nullptr;

TEST_F(CurvePointPickingTest, CoincidentInterfaceNodesAreToldApartByTheDirection) {
  const std::string left = std::to_string(kLeftSoilNode);
  const std::string right = std::to_string(kRightSoilNode);
  struct TCase {
    const char* What;
    TVrkPointRec Direction;
    std::set<std::string> Expected;
  };
  const TCase cases[] = {
      {"no direction: both", {0, 0, 0}, {left, right}},
      {"looking along +x: the left soil's", {1, 0, 0}, {left}},
      {"looking along -x: the right soil's", {-1, 0, 0}, {right}},
      {"slanted along -x", {-0.6, 0.8, 0}, {right}},
      {"at right angles to the interfaces: both", {0, 0, -1}, {left, right}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(Names(*Find(model::cpcoPreCalc, model::cptNode, kOnTheWall, c.Direction, -1)), c.Expected);
    // Sand holds both sides here.
    EXPECT_EQ(Names(*Find(model::cpcoPostCalc, model::cptNode, kOnTheWall, c.Direction, 2)), c.Expected);
  }
  // The sides as the interfaces tell them.
  const model::TNodeStressPoint leftNode{model::TPointVariant(Model().Nodes().GetNodeByID(kLeftSoilNode))};
  const model::TNodeStressPoint rightNode{model::TPointVariant(Model().Nodes().GetNodeByID(kRightSoilNode))};
  EXPECT_TRUE(IsInterfaceNodeRightSide(Model(), leftNode, {1, 0, 0}));
  EXPECT_TRUE(IsInterfaceNodeWrongSide(Model(), rightNode, {1, 0, 0}));
  EXPECT_FALSE(IsInterfaceNodeRightSide(Model(), rightNode, {0, 0, 1}));
  EXPECT_FALSE(IsInterfaceNodeWrongSide(Model(), rightNode, {0, 0, 1}));
}

TEST_F(CurvePointPickingTest, StructurePointsOnlyAfterTheCalculationWithoutACluster) {
  const std::set<std::string> all = Names(*Find(model::cpcoPostCalc, model::cptNode, kOnTheWall, {0, 0, 0}, -1));
  // The wall's own node, and the soil nodes as the interfaces hold them.
  EXPECT_EQ(all.count(std::to_string(kWallNode) + "@" + std::to_string(model::fsPlate2D)), 1U);
  EXPECT_EQ(all.count(std::to_string(kLeftSoilNode)), 1U);
  EXPECT_EQ(all.count(std::to_string(kRightSoilNode)), 1U);
  EXPECT_EQ(all.count(std::to_string(kLeftSoilNode) + "@" + std::to_string(model::fsInterface)), 1U);
  for (const std::string& name : all) {
    const std::int32_t id = std::stoi(name);
    EXPECT_TRUE(id == kLeftSoilNode || id == kRightSoilNode || id == kWallNode) << name;
  }
  // Before the calculation, or within a cluster: soil points only.
  const std::set<std::string> soil{std::to_string(kLeftSoilNode), std::to_string(kRightSoilNode)};
  EXPECT_EQ(Names(*Find(model::cpcoPreCalc, model::cptNode, kOnTheWall, {0, 0, 0}, -1)), soil);
  EXPECT_EQ(Names(*Find(model::cpcoPostCalc, model::cptNode, kOnTheWall, {0, 0, 0}, 2)), soil);
  // No element of the clay holds them.
  EXPECT_EQ(Find(model::cpcoPostCalc, model::cptNode, kOnTheWall, {0, 0, 0}, 3)->Count(), 0);
}

TEST_F(CurvePointPickingTest, StressPointsAcrossAnInterfaceAreNotPicked) {
  struct TCase {
    const char* What;
    TVrkPointRec At;
    bool LeftSide;
  };
  // Just off the wall, each place is nearer to a stress point on the other
  // side than to any on its own.
  const TCase cases[] = {
      {"left of the wall", {9.995, 9.83, 0}, true},
      {"right of the wall", {10.005, 10.2, 0}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::int32_t across = NearestStressPoint(c.At, [](const model::TStressPoint&) { return true; });
    const std::int32_t ownSide = NearestStressPoint(
        c.At, [&](const model::TStressPoint& p) { return c.LeftSide ? p.Coord().X < 10 : p.Coord().X > 10; });
    ASSERT_NE(across, ownSide);
    const auto found = Find(model::cpcoPreCalc, model::cptStressPoint, c.At, {0, 0, 0}, -1);
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->GetNodeStresspoint(0).ID(), ownSide);
    EXPECT_TRUE(found->GetNodeStresspoint(0).IsStressPoint());
    // The soil cross section between them passes through the interface.
    EXPECT_TRUE(IsSeparatedByInterface(Model(), c.At, Model().StressPoints().Get(across)->Coord()));
    EXPECT_FALSE(IsSeparatedByInterface(Model(), c.At, Model().StressPoints().Get(ownSide)->Coord()));
  }
  // Far from any interface node nothing is separated.
  EXPECT_FALSE(IsSeparatedByInterface(Model(), {2, 10, 0}, {3, 10, 0}));
}

TEST_F(CurvePointPickingTest, AClusterTakesOnlyItsOwnPoints) {
  // In the sand just below the excavation.
  const TVrkPointRec at{5.3, 10.9, 0};
  // The excavation's elements 1 to 40 hold stress points 1 to 120.
  const std::int32_t inExcavation = NearestStressPoint(at, [](const model::TStressPoint& p) { return p.ID() <= 120; });
  const std::int32_t nearest = NearestStressPoint(at, [](const model::TStressPoint&) { return true; });
  ASSERT_GT(nearest, 120);
  for (model::TCurvePointCalcOrigin origin : {model::cpcoPreCalc, model::cpcoPostCalc}) {
    SCOPED_TRACE(static_cast<int>(origin));
    EXPECT_EQ(Names(*Find(origin, model::cptStressPoint, at, {0, 0, 0}, 1)),
              std::set<std::string>{std::to_string(inExcavation)});
    EXPECT_EQ(Names(*Find(origin, model::cptStressPoint, at, {0, 0, 0}, -1)),
              std::set<std::string>{std::to_string(nearest)});
    EXPECT_EQ(Names(*Find(origin, model::cptStressPoint, at, {0, 0, 0}, 2)),
              std::set<std::string>{std::to_string(nearest)});
  }
  // A node is the one nearest to the position, or nothing when it is not
  // the cluster's: the grid node (5, 11) on the border belongs to both
  // clusters, the side node (5, 10.5) below it only to the sand.
  const std::int32_t border = 22 * 21 + 6;
  const std::int32_t below = 21 * 21 + 6;
  EXPECT_EQ(Names(*Find(model::cpcoPreCalc, model::cptNode, {5.05, 10.95, 0}, {0, 0, 0}, 1)),
            std::set<std::string>{std::to_string(border)});
  EXPECT_EQ(Names(*Find(model::cpcoPreCalc, model::cptNode, {5.05, 10.6, 0}, {0, 0, 0}, 2)),
            std::set<std::string>{std::to_string(below)});
  EXPECT_EQ(Find(model::cpcoPreCalc, model::cptNode, {5.05, 10.6, 0}, {0, 0, 0}, 1)->Count(), 0);
  EXPECT_EQ(Find(model::cpcoPreCalc, model::cptNode, {5.05, 10.6, 0}, {0, 0, 0}, 3)->Count(), 0);
}

TEST_F(CurvePointPickingTest, NothingToPick) {
  // No material points in this project; a type outside the kinds raises.
  EXPECT_EQ(Find(model::cpcoPostCalc, model::cptMaterialPoint, kOnTheWall, {0, 0, 0}, -1)->Count(), 0);
  try {
    Points->FindPoint(model::cpcoPostCalc, static_cast<model::TCurvePointType>(3), kOnTheWall, {0, 0, 0}, -1);
    ADD_FAILURE() << "no error";
  } catch (const ECurvesError& error) {
    EXPECT_STREQ(error.what(), "Invalid TCurvePointType enum value.");
  }
  // Without a data model there is nothing to pick from.
  objectmodel::TVrkOwned<TCurvePoints> unbound = objectmodel::VrkNew<TCurvePoints>(&Copy->Manager, nullptr);
  EXPECT_EQ(unbound->FindPoint(model::cpcoPreCalc, model::cptNode, kOnTheWall, {0, 0, 0}, -1)->Count(), 0);
}

}  // namespace
}  // namespace vrk::curves
