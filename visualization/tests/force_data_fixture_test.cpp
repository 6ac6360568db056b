// The free-body force model of the reference projects, against closed-form
// statics: footing2d and footing3d at their geostatic initial step (the
// body in equilibrium, whole or cut out of the model), and wall2d after the
// excavation (the anchor force and the wall's forces at a cut, as
// expected.json gives them).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "results/store/result_groups.h"
#include "visualization/force_data_builder.h"
#include "visualization/force_model_source.h"
#include "visualization/tests/force_model_fakes.h"

// The opened-project helper of the results tests reads its projects from
// the results test data.
#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::visualization::force_fixture_test {
namespace {

using force_test::ResultantMoment;
using force_test::TSoilVisibility;
using results::data_loader_testing::kFooting2D;
using results::data_loader_testing::kFooting3D;
using results::data_loader_testing::TOpenedProjectCopy;
using results::data_loader_testing::TProjectFiles;

const TProjectFiles kWall2D{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false};

// A reference project opened at one step with the results the forces view
// prepares (stresses and pore pressures).
class TForceFixture {
 public:
  TForceFixture(const TProjectFiles& files, int step, int phase)
      : Project(files, model::TCallType::CalculationResults) {
    Project.Model->SetInitialResultGroups(
        Project.Model->InitialResultGroups() +
        results::CreateContourList({model::ctSigxxE, model::ctPActive, model::ctPSteadyWithSuction}));
    Loader = Project.NewLoader();
    Loaded = Loader->Load(step, phase);
    Source = std::make_unique<TDataModelForceModel>(*Project.Model, Project.MaterialList.get());
  }

  void Build(TForceData& data, const IEntityVisibility& visibility) {
    if (Project.Model->Is3D()) {
      TForceDataBuilder3D(*Source).Build(data, visibility);
    } else {
      TForceDataBuilder(*Source).Build(data, visibility);
    }
  }

  TOpenedProjectCopy Project;
  std::unique_ptr<results::TDataLoader> Loader;
  bool Loaded = false;
  std::unique_ptr<TDataModelForceModel> Source;
};

// Every corner of the element lies in the box.
bool CornersWithin(const model::TSoilElem& e, int corners, double x0, double x1, double y0, double y1, double z0 = -1e9,
                   double z1 = 1e9) {
  for (int k = 0; k < corners; ++k) {
    const TVrkPointRec& c = e.Nodes()[static_cast<std::size_t>(k)]->Coord();
    if (c.X < x0 - 1e-9 || c.X > x1 + 1e-9 || c.Y < y0 - 1e-9 || c.Y > y1 + 1e-9 || c.Z < z0 - 1e-9 || c.Z > z1 + 1e-9)
      return false;
  }
  return true;
}

void ExpectNearRelative(const TVrkPointRec& actual, const TVrkPointRec& expected, double scale, double relative,
                        const std::string& what) {
  EXPECT_NEAR(actual.X, expected.X, relative * scale) << what;
  EXPECT_NEAR(actual.Y, expected.Y, relative * scale) << what;
  EXPECT_NEAR(actual.Z, expected.Z, relative * scale) << what;
}

// footing2d, phase 0: 20 m x 10 m of unit weight 18 (above and below the
// water table 2 m down), hydrostatic pore pressures below it.
class Footing2DForcesTest : public ::testing::Test {
 protected:
  Footing2DForcesTest() : Fixture(kFooting2D, 0, 0) {}
  void SetUp() override { ASSERT_TRUE(Fixture.Loaded) << Fixture.Loader->LoadProblems(); }
  TForceFixture Fixture;
  TForceData Data;
};

TEST_F(Footing2DForcesTest, WholeModelIsInEquilibriumWithItsWaterAndWeight) {
  TSoilVisibility visibility;
  Fixture.Build(Data, visibility);

  EXPECT_NEAR(Data.Weight(), 20 * 10 * 18, 3600 * 1e-9);
  ExpectNearRelative(Data.GravityPoint(), {10, 5, 0}, 10, 1e-9, "gravity point");
  ExpectNearRelative(Data.GravityForce(), {0, -3600, 0}, 3600, 1e-9, "gravity force");
  ExpectNearRelative(Data.TotalResult(), {0, 0, 0}, 3600, 1e-9, "total result");
  // Moments about the origin: up to 3600 N x 20 m.
  ExpectNearRelative(ResultantMoment(Data), {0, 0, 0}, 3600 * 20, 1e-9, "moment");

  // The left side: one straight part along x = 0, the water pressure of
  // its lower 8 m pushing to the right, 10 x 8^2 / 2 at 8/3 m above the
  // base (the nodal lumping of the moment is off by at most 0.5 %).
  int leftParts = 0;
  for (const auto& list : Data.SideStructure().StraightSides()) {
    if (std::abs(list->Normal().X + 1) > 1e-9) continue;
    ++leftParts;
    EXPECT_NEAR(list->WaterPressureForce.X, 320, 320 * 1e-12);
    EXPECT_NEAR(list->WaterPressureForce.Y, 0, 1e-12);
    EXPECT_NEAR(list->WaterPressureLocation.X, 0, 1e-12);
    EXPECT_NEAR(list->WaterPressureLocation.Y, 8.0 / 3, 0.005 * 8.0 / 3);
  }
  EXPECT_EQ(leftParts, 1);
  // Four sides of the block, four straight parts.
  EXPECT_EQ(Data.SideStructure().StraightSides().Count(), 4);
  EXPECT_EQ(Data.MaxForceType(), "Gravity");
}

TEST_F(Footing2DForcesTest, BlockCutOutOfSaturatedSoilCarriesItsBuoyancy) {
  // 8 <= x <= 12, 4 <= y <= 10: 4 m of its 6 m below the water table; the
  // rest of the model is active and hidden.
  TSoilVisibility visibility;
  visibility.SoilVisible = [](const model::TSoilElem& e) { return CornersWithin(e, 3, 8, 12, 4, 10); };
  Fixture.Build(Data, visibility);

  EXPECT_NEAR(Data.Weight(), 4 * 6 * 18, 1e-9 * 432);
  ExpectNearRelative(Data.GravityPoint(), {10, 7, 0}, 10, 1e-9, "gravity point");
  // The water below the water table lifts the block by 10 x 16 = 160.
  EXPECT_NEAR(Data.TotalWaterPressure().Y, 160, 1e-9 * 160);
  ExpectNearRelative(Data.TotalResult(), {0, 0, 0}, 432, 1e-9, "total result");
  ExpectNearRelative(ResultantMoment(Data), {0, 0, 0}, 432 * 12, 1e-9, "moment");
  for (const TSFSide* side : Data.SideStructure().SideList()) {
    if (side->OutSideType() != model::fsNone) {
      EXPECT_EQ(side->OutSideType(), model::fsSoil);
    }
  }
}

// footing3d, phase 0: 10 x 10 x 5 m, sand (17 dry) over clay (19 wet),
// water table at the layer boundary 2 m down.
class Footing3DForcesTest : public ::testing::Test {
 protected:
  Footing3DForcesTest() : Fixture(kFooting3D, 0, 0) {}
  void SetUp() override { ASSERT_TRUE(Fixture.Loaded) << Fixture.Loader->LoadProblems(); }
  TForceFixture Fixture;
  TForceData Data;
};

TEST_F(Footing3DForcesTest, WholeModelAndBlockAreInEquilibriumWithGravityDown) {
  struct TCase {
    const char* Name;
    std::function<bool(const model::TSoilElem&)> Visible;
    double Weight;
    TVrkPointRec Centre;
  };
  // The whole model: 100 x (2 x 17 + 3 x 19); the block 4 <= x, y <= 8,
  // -4 <= z <= 0: 16 x (2 x 17 + 2 x 19), centred at (6, 6).
  const double blockCentreZ = (16 * 2 * 17 * -1 + 16 * 2 * 19 * -3.0) / (16 * 2 * 17 + 16 * 2 * 19);
  const double wholeCentreZ = (200 * 17 * -1 + 300 * 19 * -3.5) / 9100;
  const TCase cases[] = {
      {"whole", {}, 100 * (2 * 17 + 3 * 19), {5, 5, wholeCentreZ}},
      {"block",
       [](const model::TSoilElem& e) { return CornersWithin(e, 4, 4, 8, 4, 8, -4, 0); },
       16 * (2 * 17 + 2 * 19),
       {6, 6, blockCentreZ}},
  };
  for (const TCase& c : cases) {
    TSoilVisibility visibility;
    visibility.SoilVisible = c.Visible;
    Fixture.Build(Data, visibility);
    EXPECT_NEAR(Data.Weight(), c.Weight, 1e-9 * c.Weight) << c.Name;
    ExpectNearRelative(Data.GravityPoint(), c.Centre, 10, 1e-9, std::string(c.Name) + " gravity point");
    ExpectNearRelative(Data.GravityForce(), {0, 0, -c.Weight}, c.Weight, 1e-9, std::string(c.Name) + " gravity");
    ExpectNearRelative(Data.TotalResult(), {0, 0, 0}, c.Weight, 1e-9, std::string(c.Name) + " total");
    ExpectNearRelative(ResultantMoment(Data), {0, 0, 0}, c.Weight * 10, 1e-9, std::string(c.Name) + " moment");
  }
}

// wall2d after the excavation (phase 2, step 3): the soil in front of the
// wall between the excavation level and y = 10 with the upper half of the
// wall (plates 1 to 5); the lower plates are hidden, so the wall is cut at
// node 681 (y = 10).
TEST(Wall2DForcesTest, ExcavatedSideCarriesTheAnchorForceAndTheWallForcesAtTheCut) {
  TForceFixture fixture(kWall2D, 3, 2);
  ASSERT_TRUE(fixture.Loaded) << fixture.Loader->LoadProblems();
  const nlohmann::json& structures = fixture.Project.Expected["structures"];
  TSoilVisibility visibility;
  visibility.SoilVisible = [](const model::TSoilElem& e) { return CornersWithin(e, 3, 0, 10, 10, 11); };
  results::TDataModel& dataModel = *fixture.Project.Model;
  const model::TStructureList& plates = dataModel.GetStructureTypeList(model::fsPlate2D);
  ASSERT_EQ(plates.Count(), 10);
  for (int i = 5; i < 10; ++i) visibility.HiddenStructures.insert(plates.Items(i));
  TForceData data;
  fixture.Build(data, visibility);

  const TStructuresForce* anchor = nullptr;
  const TStructuresForce* cut = nullptr;
  for (const TStructuresForce& force : data.StructureInformation().StructuresForces) {
    if (force.Structure->StructureType() == model::fsFixedAnchor) anchor = &force;
    if (force.Structure == plates.Items(5)) cut = &force;
  }
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(cut, nullptr);

  // The anchor at node 689 pulls with F at -15 degrees.
  const nlohmann::json& anchorPoint = structures["fixed_anchors"]["named_points"]["anchor"];
  const double n = anchorPoint["by_step"]["3"]["N"].get<double>();
  const double angle = structures["fixed_anchors"]["anchors"][0]["angle"].get<double>();
  EXPECT_NEAR(n, 67.10142563327953, 1e-9 * 67.1);
  ExpectNearRelative(anchor->Force, {n * std::cos(angle), n * std::sin(angle), 0}, n, 1e-9, "anchor force");
  ExpectNearRelative(anchor->Location, {10, 14, 0}, 10, 1e-12, "anchor node");

  // At the cut, plate 6 (hidden) holds the upper wall with its forces at
  // its first node: the force -N a - Q b along the axes of plate 5 and the
  // moment -M.
  const nlohmann::json& middle = structures["plates"]["named_points"]["middle"]["by_step"]["3"];
  const double nxx = middle["N"].get<double>(), qxy = middle["Q"].get<double>(), mxx = middle["M"].get<double>();
  const model::TStructureCoordSystem& axes = plates.Items(4)->LocalCoords();
  const TVrkPointRec expected = -1 * (nxx * axes.Axis1 + qxy * axes.Axis2);
  const double scale = std::abs(nxx) + std::abs(qxy);
  ExpectNearRelative(cut->Force, expected, scale, 1e-9, "cut force");
  EXPECT_NEAR(cut->Moment, -mxx, 1e-9 * std::abs(mxx));
  ExpectNearRelative(cut->Location, {10, 10, 0}, 10, 1e-12, "cut node");
  // The wall is vertical: its axes are the vertical and the horizontal.
  EXPECT_NEAR(std::abs(axes.Axis1.Y), 1, 1e-9);
  EXPECT_NEAR(std::abs(axes.Axis2.X), 1, 1e-9);
}

}  // namespace
}  // namespace vrk::visualization::force_fixture_test
