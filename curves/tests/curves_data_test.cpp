// The curve value store, and the miner on copies of the calculated
// reference projects: every mined value against expected.json.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "curves/charts/graph.h"
#include "curves/curves_errors.h"
#include "curves/data/curve.h"
#include "curves/data/curves_data.h"
#include "curves/data/curves_data_miner.h"
#include "curves/data/data_for_curves.h"
#include "curves/tests/curves_test_support.h"
#include "files/binary_file.h"
#include "files/calculated_results.h"
#include "materials/soil/soil_strategy.h"
#include "materials/soil/strategies/soil_strategies.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"
#include "test_support/numpy_check.h"

// The opened-project helpers of the results tests read their projects
// from the results test data.
#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::curves {
namespace {

using model::TContourType;

TContourType Quantity(const char* identifier) {
  model::InitializeDataModelTexts();
  return model::GetContourTypeFromIdentifier(identifier);
}

// A data-for-curves object of its own, for the miner to fill.
class TMinedData : public TDataForCurves {
 public:
  using TDataForCurves::TDataForCurves;
  model::TCurvePointCalcOrigin Origin() const override { return model::cpcoPostCalc; }
};

TEST(CurvesData, StoresByKeyAndMarksPresence) {
  model::TNode node(12, 0, 0, 0);
  model::TStressPoint stressPoint(12, 1, 1, 0);
  const model::TNodeStressPoint nodePoint{model::TPointVariant(&node)};
  const model::TNodeStressPoint stressPointPoint{model::TPointVariant(&stressPoint)};
  const model::TNodeStressPoint structureNode{model::TPointVariant(&node), model::fsPlate, 3};
  TCurvesData data;
  // Nothing stored: NaN, not present.
  EXPECT_TRUE(std::isnan(data.GetResultData(nodePoint, 4, model::ctUx, 0)));
  EXPECT_FALSE(data.GetResultDataPresent(nodePoint, model::ctUx, 0));
  // 0 for a displacement says something; for a velocity it does not.
  data.SetResultData(nodePoint, 4, model::ctUx, 0, 0.0);
  data.SetResultData(nodePoint, 4, Quantity("ctVx"), 0, 0.0);
  EXPECT_TRUE(data.GetResultDataPresent(nodePoint, model::ctUx, 0));
  EXPECT_FALSE(data.GetResultDataPresent(nodePoint, Quantity("ctVx"), 0));
  EXPECT_EQ(data.GetResultData(nodePoint, 4, Quantity("ctVx"), 0), 0.0);
  // NaN is stored but marks nothing.
  data.SetResultData(nodePoint, 5, model::ctUy, 0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(data.GetResultDataPresent(nodePoint, model::ctUy, 0));
  // Points of one ID but another kind or structure are other keys.
  data.SetResultData(stressPointPoint, 4, model::ctUx, 0, 7.0);
  data.SetResultData(structureNode, 4, model::ctUx, 0, 9.0);
  data.SetResultData(nodePoint, 9, model::ctUx, 0, -1.5);
  EXPECT_EQ(data.GetResultData(nodePoint, 4, model::ctUx, 0), 0.0);
  EXPECT_EQ(data.GetResultData(nodePoint, 9, model::ctUx, 0), -1.5);
  EXPECT_EQ(data.GetResultData(stressPointPoint, 4, model::ctUx, 0), 7.0);
  EXPECT_EQ(data.GetResultData(structureNode, 4, model::ctUx, 0), 9.0);
  EXPECT_TRUE(std::isnan(data.GetResultData(stressPointPoint, 9, model::ctUx, 0)));
  // Replacing a value.
  data.SetResultData(nodePoint, 4, model::ctUx, 0, 2.5);
  EXPECT_EQ(data.GetResultData(nodePoint, 4, model::ctUx, 0), 2.5);
  // State parameters by index.
  data.SetResultData(stressPointPoint, 4, model::ctStateParameter, 2, 11.0);
  EXPECT_EQ(data.GetResultData(stressPointPoint, 4, model::ctStateParameter, 2), 11.0);
  EXPECT_TRUE(std::isnan(data.GetResultData(stressPointPoint, 4, model::ctStateParameter, 1)));
  // An index for another quantity is a wrong query.
  try {
    data.GetResultData(nodePoint, 4, model::ctUx, 1);
    ADD_FAILURE() << "no error";
  } catch (const ECurvesError& error) {
    EXPECT_STREQ(error.what(), "Invalid query [with ContourType=4; StateParameterIndex=1]");
  }
  data.Clear();
  EXPECT_FALSE(data.GetResultDataPresent(nodePoint, model::ctUx, 0));
  EXPECT_TRUE(std::isnan(data.GetResultData(nodePoint, 9, model::ctUx, 0)));
}

struct TMinerCase {
  const char* Folder;
  const char* ProjectFile;
  bool Is3D;
};

class CurvesDataMiner : public ::testing::TestWithParam<TMinerCase> {};

// GetSingleCurve of every expected node and stress point gives its value at
// every saved step; the step records carry the reached values.
TEST_P(CurvesDataMiner, SingleCurvesEqualTheStepValues) {
  const TMinerCase& c = GetParam();
  testing::TReferenceProjectCopy project(c.Folder, c.ProjectFile);
  results::TDataModel projectModel(nullptr, nullptr);
  TMinedData data(*project.Dir, projectModel);
  std::vector<std::unique_ptr<model::TNode>> nodes;
  std::vector<std::unique_ptr<model::TStressPoint>> stressPoints;
  const char* displacements[] = {"ctUx", "ctUy", "ctUz"};
  for (const auto& [name, expected] : project.Expected["nodes"].items()) {
    nodes.push_back(std::make_unique<model::TNode>(expected["id"].get<int>(), 0, 0, 0));
    const model::TNodeStressPoint point{model::TPointVariant(nodes.back().get())};
    for (int axis = 0; axis < (c.Is3D ? 3 : 2); ++axis) {
      TCurvesDataMiner miner(*project.Dir);
      ASSERT_EQ(miner.StepList().size(), 5U);
      miner.GetSingleCurve(data, point, Quantity(displacements[axis]));
      EXPECT_EQ(miner.VisitedSteps(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
      for (const auto& [step, values] : expected["by_step"].items()) {
        const double want = values["total"][axis].get<double>();
        EXPECT_NEAR(data.CurvesData().GetResultData(point, std::stoi(step), Quantity(displacements[axis]), 0), want,
                    1e-9 * std::max(1.0, std::fabs(want)))
            << name << " step " << step << " " << displacements[axis];
      }
    }
  }
  const char* stresses[] = {"ctSigxxE", "ctSigyyE", "ctSigzzE", "ctSigxy"};
  const char* stressKeys[] = {"Sxx", "Syy", "Szz", "Sxy"};
  for (const auto& [name, expected] : project.Expected["stress_points"].items()) {
    stressPoints.push_back(std::make_unique<model::TStressPoint>(expected["id"].get<int>(), 0, 0, 0));
    const model::TNodeStressPoint point{model::TPointVariant(stressPoints.back().get())};
    for (int k = 0; k < 4; ++k) {
      TCurvesDataMiner miner(*project.Dir);
      miner.GetSingleCurve(data, point, Quantity(stresses[k]));
      for (const auto& [step, values] : expected["by_step"].items()) {
        const double want = values["stress"][stressKeys[k]].get<double>();
        EXPECT_NEAR(data.CurvesData().GetResultData(point, std::stoi(step), Quantity(stresses[k]), 0), want,
                    1e-9 * std::max(1.0, std::fabs(want)))
            << name << " step " << step << " " << stresses[k];
      }
    }
  }
  // The step records: reached values, phases and links.
  ASSERT_EQ(data.NumSteps(), 5);
  for (const auto& expected : project.Expected["steps"]) {
    const int step = expected["step"].get<int>();
    const TStepData& record = data.Steps().at(static_cast<std::size_t>(step));
    EXPECT_TRUE(record.ValidData);
    EXPECT_EQ(record.GlobalStepNr, step);
    EXPECT_EQ(record.PhaseNumber, expected["phase"].get<int>());
    const auto& reached = expected["reached"];
    const struct {
      int Type;
      double Want;
    } values[] = {
        {pdtStep, static_cast<double>(step)},
        {pdtTime, reached["SumMTime"].get<double>()},
        {pdtDynamicTime, reached["SumMDynTime"].get<double>()},
        {pdtSumMWeight, reached["SumMWeight"].get<double>()},
        {pdtSumMArea, reached["SumMArea"].get<double>()},
        {pdtSumMStage, reached["SumMStage"].get<double>()},
        {pdtSumMSf, reached["SumMSf"].get<double>()},
        {pdtPMax, reached["PPMax"].get<double>()},
        {pdtCSP, expected["relative_stiffness"].get<double>()},
        {pdtGlobalError, expected["global_error"].get<double>()},
    };
    for (const auto& v : values)
      EXPECT_NEAR(record.ProjectData[static_cast<std::size_t>(v.Type)], v.Want, 1e-9)
          << "step " << step << " " << v.Type;
    // Never mined: NaN.
    EXPECT_TRUE(std::isnan(record.ProjectData[pdtStepEnergyGain]));
  }
  // Phase 1 starts from phase 0, phase 2 from phase 1: their first steps
  // link to the last step of the phase before.
  EXPECT_EQ(data.Steps()[1].PrevStep, 0);
  EXPECT_EQ(data.Steps()[3].PrevStep, 2);
  EXPECT_TRUE(data.GetStepDataContainer().ProjectDataPresent[pdtStep]);
  EXPECT_FALSE(data.GetStepDataContainer().ProjectDataPresent[pdtStepEnergyGain]);
}

// Discovery loads only the first saved step of each phase, for every
// quantity, and leaves the other step records without data.
TEST_P(CurvesDataMiner, DiscoveryVisitsOnlyTheFirstStepOfEachPhase) {
  const TMinerCase& c = GetParam();
  testing::TReferenceProjectCopy project(c.Folder, c.ProjectFile);
  results::TDataModel projectModel(nullptr, nullptr);
  TMinedData data(*project.Dir, projectModel);
  model::TNode node(project.Expected["nodes"]["surface_centre"]["id"].get<int>(), 0, 0, 0);
  model::TStressPoint stressPoint(project.Expected["stress_points"]["clay_mid_depth"]["id"].get<int>(), 0, 0, 0);
  data.NodeStressPoints().AddIfNotExists(model::TPointVariant(&node));
  model::TNodeStressPointList& list = data.NodeStressPoints();
  list.AddIfNotExists(model::TPointVariant(&stressPoint));
  TCurvesDataMiner miner(*project.Dir);
  miner.DiscoverAvailableResults(data, list);
  EXPECT_EQ(miner.VisitedSteps(), (std::vector<std::int32_t>{0, 1, 3}));
  ASSERT_EQ(data.NumSteps(), 5);
  EXPECT_TRUE(data.Steps()[0].ValidData);
  EXPECT_TRUE(data.Steps()[1].ValidData);
  EXPECT_FALSE(data.Steps()[2].ValidData);
  EXPECT_TRUE(data.Steps()[3].ValidData);
  EXPECT_FALSE(data.Steps()[4].ValidData);
  const model::TNodeStressPoint& nodePoint = list.GetNodeStresspoint(0);
  const model::TNodeStressPoint& stressPointPoint = list.GetNodeStresspoint(1);
  EXPECT_TRUE(data.CurvesData().GetResultDataPresent(nodePoint, model::ctUy, 0));
  EXPECT_TRUE(data.CurvesData().GetResultDataPresent(stressPointPoint, Quantity("ctSigyyE"), 0));
  // A static project has no velocity at any point.
  EXPECT_FALSE(data.CurvesData().GetResultDataPresent(nodePoint, Quantity("ctVx"), 0));
  const double want = project.Expected["nodes"]["surface_centre"]["by_step"]["3"]["total"][1].get<double>();
  EXPECT_NEAR(data.CurvesData().GetResultData(nodePoint, 3, model::ctUy, 0), want, 1e-9);
  EXPECT_TRUE(std::isnan(data.CurvesData().GetResultData(nodePoint, 4, model::ctUy, 0)));
}

// The curve of wall2d's fixed-end anchor force over the steps holds what
// each step holds: the force of the expected values where the anchor is
// active, and no point at a step whose anchor forces block is there without
// a value (that step cannot be read), never a 0 there.
TEST(CurvesDataMinerStructures, TheAnchorForceCurveLeavesOutAStepWithoutAnchorForces) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    testing::TReferenceProjectCopy project("wall2d", "wall2d.v2dx");
    if (damaged) {
      files::TBinaryFile step(project.Data("data.002").string(), true);
      step.GetOrCreateDataBlock("ANCHRFO", files::btDouble, true);
      ASSERT_EQ(step.GetByName("ANCHRFO", files::btDouble)->Count(), 0);
      step.SaveAsBinary(project.Data("data.002").string());
    }
    const auto& expected = project.Expected["structures"]["fixed_anchors"]["named_points"]["anchor"];
    results::TDataModel projectModel(nullptr, nullptr);
    TMinedData data(*project.Dir, projectModel);
    model::TNode node(expected["node"].get<int>(), 0, 0, 0);
    const model::TNodeStressPoint point{model::TPointVariant(&node), model::fsFixedAnchor,
                                        expected["structure"].get<int>()};
    TCurvesDataMiner miner(*project.Dir);
    miner.GetSingleCurve(data, point, model::ctLinearStructureN);
    for (const auto& [step, values] : expected["by_step"].items()) {
      SCOPED_TRACE(step);
      const double mined = data.CurvesData().GetResultData(point, std::stoi(step), model::ctLinearStructureN, 0);
      if (!values["enabled"].get<bool>() || (damaged && step == "2"))
        EXPECT_TRUE(std::isnan(mined)) << mined;
      else
        EXPECT_NEAR(mined, values["N"].get<double>(), 1e-9);
    }
  }
}

// The curves of wall2d's interface stress points over the steps: at each
// named point of the expected values (a stress point numbered within its
// interface, from 0) the normal and shear stress of that step where the
// interface is active, no value where it is not.
TEST(CurvesDataMinerStructures, InterfaceStressPointCurvesHoldEachStepsStresses) {
  testing::TReferenceProjectCopy project("wall2d", "wall2d.v2dx");
  const auto& named = project.Expected["structures"]["interfaces"]["named_points"];
  std::vector<std::unique_ptr<model::TStressPoint>> stressPoints;
  std::vector<model::TNodeStressPoint> points;
  std::vector<std::string> names;
  for (const auto& [name, expected] : named.items()) {
    stressPoints.push_back(std::make_unique<model::TStressPoint>(
        expected["local_node"].get<int>(), expected["x"].get<double>(), expected["y"].get<double>(), 0));
    points.emplace_back(model::TPointVariant(stressPoints.back().get()), model::fsInterface,
                        expected["structure"].get<int>());
    names.push_back(name);
  }
  ASSERT_EQ(points.front().NSPMPType(), model::nspmpStructureStressPoint);
  results::TDataModel projectModel(nullptr, nullptr);
  TMinedData data(*project.Dir, projectModel);
  TCurvesDataMiner miner(*project.Dir);
  std::vector<const model::TNodeStressPoint*> mined;
  for (const model::TNodeStressPoint& point : points) mined.push_back(&point);
  miner.GetData(data, miner.StepList(), mined,
                {model::ctInterfaceEffectiveNormalStress, model::ctInterfaceShearStress});
  for (std::size_t i = 0; i < points.size(); ++i)
    for (const auto& [step, values] : named[names[i]]["by_step"].items()) {
      SCOPED_TRACE(names[i] + ", step " + step);
      const double normal =
          data.CurvesData().GetResultData(points[i], std::stoi(step), model::ctInterfaceEffectiveNormalStress, 0);
      const double shear =
          data.CurvesData().GetResultData(points[i], std::stoi(step), model::ctInterfaceShearStress, 0);
      if (!values["enabled"].get<bool>()) {
        EXPECT_TRUE(std::isnan(normal)) << normal;
        EXPECT_TRUE(std::isnan(shear)) << shear;
      } else {
        EXPECT_NEAR(normal, values["normal"].get<double>(), 1e-9);
        EXPECT_NEAR(shear, values["shear"].get<double>(), 1e-9);
      }
    }
}

// The wall of samples/wall3d, installed in phase 1, mined over the saved
// steps at every node and every stress point of its two plates: from
// step 1 on the sample's closed forms at the point, with f = (step + 1) /
// 5; at step 0, where the wall is not active (its forces blocks hold 0 for
// it), no value.
TEST(CurvesDataMinerStructures, TheWallHasNoForcesAtTheStepBeforeItIsInstalled) {
  testing::TReferenceProjectCopy project("wall3d", "wall3d.v3d", testing::SampleProjects());
  // The plates' nodes and stress points with their places, as step 1
  // holds them.
  model::TPhaseDataList phases;
  if (auto loader = files::TProjectLoaderDispencer::GetProjectLoader(*project.Dir); loader && loader->Load())
    loader->LoadPhases(phases);
  objectmodel::TUniqueIDRegister ids;
  objectmodel::TVrkObjectManager manager{&ids};
  objectmodel::TVrkOwned<materials::TVrkMaterialList> materialList{
      objectmodel::VrkNew<materials::TVrkMaterialList>(&manager, true)};
  results::data_loader_testing::TListClusterMaterials clusterMaterials{*materialList};
  results::TDataModel wall(&phases, nullptr);
  wall.SetIs3D(true);
  wall.SetCallType(model::TCallType::CalculationResults);
  wall.SetMaterials(&clusterMaterials, &clusterMaterials);
  wall.SetShouldReadStructures(true);
  std::unique_ptr<results::TDataLoader> loader = results::TDataLoader::GetDataLoader(wall, *project.Dir);
  loader->SetMaterialList(materialList.get());
  ASSERT_TRUE(loader->Load(1, 1)) << loader->LoadProblems();
  struct TWallPoint {
    model::TNodeStressPoint Point;
    geometry::TVrkPointRec Place;
    std::string Name;
  };
  std::vector<std::unique_ptr<model::TNode>> nodes;
  std::vector<std::unique_ptr<model::TStressPoint>> stressPoints;
  std::vector<TWallPoint> points;
  for (model::TStructure* plate : wall.GetStructureTypeList(model::fsPlate)) {
    const std::string name = "plate " + std::to_string(plate->ID());
    for (const model::TNode* node : plate->Nodes()) {
      const geometry::TVrkPointRec& p = node->Coord();
      nodes.push_back(std::make_unique<model::TNode>(node->ID(), p.X, p.Y, p.Z));
      points.push_back({{model::TPointVariant(nodes.back().get()), model::fsPlate, plate->ID()},
                        p,
                        name + " node " + std::to_string(node->ID())});
    }
    for (int k = 0; k < plate->NrStressPoints(); ++k) {
      const model::TStressPoint& stressPoint = *plate->GetStressPoints(k);
      const geometry::TVrkPointRec& p = stressPoint.Coord();
      stressPoints.push_back(std::make_unique<model::TStressPoint>(stressPoint.ID(), p.X, p.Y, p.Z));
      points.push_back({{model::TPointVariant(stressPoints.back().get()), model::fsPlate, plate->ID()},
                        p,
                        name + " stress point " + std::to_string(stressPoint.ID())});
    }
  }
  ASSERT_EQ(points.size(), 2u * (6 + 3)) << "two six-node plates with three stress points each";
  ASSERT_EQ(points.front().Point.NSPMPType(), model::nspmpStructureNode);
  ASSERT_EQ(points.back().Point.NSPMPType(), model::nspmpStructureStressPoint);

  const struct {
    TContourType Quantity;
    double (*At)(const geometry::TVrkPointRec&);
  } forces[] = {
      {model::ctPlaneStructureM11, [](const geometry::TVrkPointRec& p) { return 5 + p.X + 4 * p.Z; }},
      {model::ctPlaneStructureM22, [](const geometry::TVrkPointRec& p) { return p.X - 3; }},
      {model::ctPlaneStructureN11, [](const geometry::TVrkPointRec& p) { return 5 * p.Z; }},
  };
  results::TDataModel projectModel(nullptr, nullptr);
  TMinedData data(*project.Dir, projectModel);
  TCurvesDataMiner miner(*project.Dir);
  std::vector<const model::TNodeStressPoint*> mined;
  for (const TWallPoint& point : points) mined.push_back(&point.Point);
  std::vector<TContourType> quantities;
  for (const auto& force : forces) quantities.push_back(force.Quantity);
  miner.GetData(data, miner.StepList(), mined, quantities);
  ASSERT_EQ(miner.VisitedSteps(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  for (const TWallPoint& point : points)
    for (const auto& force : forces) {
      SCOPED_TRACE(point.Name + ", " + model::ContourTypeCaptions()[force.Quantity]);
      const double atStep0 = data.CurvesData().GetResultData(point.Point, 0, force.Quantity, 0);
      EXPECT_TRUE(std::isnan(atStep0)) << "step 0: " << atStep0;
      for (int step = 1; step <= 4; ++step)
        EXPECT_NEAR(data.CurvesData().GetResultData(point.Point, step, force.Quantity, 0),
                    (step + 1) / 5.0 * force.At(point.Place), 1e-9)
            << "step " << step;
    }
}

// A project without saved steps mines nothing and leaves the step count.
TEST(CurvesDataMinerEmpty, NoSavedStepsMinesNothing) {
  testing::TReferenceProjectCopy project("footing2d", "footing2d.v2dx");
  for (const char* name : {"data.000", "data.001", "data.002", "data.003", "data.004"})
    std::filesystem::remove(project.Data(name));
  results::TDataModel projectModel(nullptr, nullptr);
  TMinedData data(*project.Dir, projectModel);
  data.SetNumSteps(7);
  model::TNode node(431, 0, 0, 0);
  data.NodeStressPoints().AddIfNotExists(model::TPointVariant(&node));
  TCurvesDataMiner miner(*project.Dir);
  EXPECT_TRUE(miner.StepList().empty());
  miner.DiscoverAvailableResults(data, data.NodeStressPoints());
  EXPECT_TRUE(miner.VisitedSteps().empty());
  EXPECT_EQ(data.NumSteps(), 7);
}

// A first step that cannot be read ends the mining with an error naming
// it; the private model goes with the run, so that the next mining in the
// same program reads the project as if nothing had failed.
TEST(CurvesDataMinerFailure, AnUnreadableFirstStepFailsAndTheNextMiningWorks) {
  testing::TReferenceProjectCopy project("footing2d", "footing2d.v2dx");
  const std::filesystem::path first = project.Data("data.000");
  const std::filesystem::path kept = first.string() + ".kept";
  std::filesystem::rename(first, kept);
  {
    std::ofstream garbage(first, std::ios::binary);
    garbage << "not a step file";
  }
  results::TDataModel projectModel(nullptr, nullptr);
  TMinedData data(*project.Dir, projectModel);
  model::TNode node(project.Expected["nodes"]["surface_centre"]["id"].get<int>(), 0, 0, 0);
  const model::TNodeStressPoint point{model::TPointVariant(&node)};
  {
    TCurvesDataMiner miner(*project.Dir);
    ASSERT_FALSE(miner.StepList().empty());
    try {
      miner.GetSingleCurve(data, point, model::ctUy);
      ADD_FAILURE() << "no error";
    } catch (const ECurvesError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Could not load the project for curves: ", 0), 0U) << error.what();
    }
  }
  std::filesystem::remove(first);
  std::filesystem::rename(kept, first);
  TCurvesDataMiner miner(*project.Dir);
  miner.GetSingleCurve(data, point, model::ctUy);
  for (const auto& [step, values] : project.Expected["nodes"]["surface_centre"]["by_step"].items()) {
    const double want = values["total"][1].get<double>();
    EXPECT_NEAR(data.CurvesData().GetResultData(point, std::stoi(step), model::ctUy, 0), want,
                1e-9 * std::max(1.0, std::fabs(want)))
        << "step " << step;
  }
}

// The footing whose clay has two user-defined state parameters at every
// stress point: mining the quantity stores each parameter under its index
// with the values the step files hold (read back by Python from the
// blocks), and names the parameters met for the point.
TEST(CurvesDataMinerStateParameters, EachParameterUnderItsIndex) {
  testing::TReferenceProjectCopy project("footing2d", "footing2d.v2dx");
  const std::string script = std::string(VRK_SOURCE_DIR) + "/results/tests/data/footing2d_state_parameters.py";
  const std::string folder = project.Data().string();
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " write " + folder).c_str()), 0);
  const int id = project.Expected["stress_points"]["clay_mid_depth"]["id"].get<int>();
  const auto stored = test_support::RunNumpy(
      "import subprocess, sys\nsys.stdout.write(subprocess.check_output("
      "['/usr/bin/python3', '" +
      script + "', 'read', '" + folder + "', '" + std::to_string(id) + "']).decode())");
  if (!stored) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  ASSERT_EQ(stored->size(), 15U);
  // The clay's soil model tells that it has state parameters.
  materials::SetStrategyClassForSoilModel(materials::SoilStrategyClassForValue);
  struct TLookupReset {
    ~TLookupReset() { materials::SetStrategyClassForSoilModel(nullptr); }
  } reset;
  results::TDataModel projectModel(nullptr, nullptr);
  TMinedData data(*project.Dir, projectModel);
  model::TStressPoint stressPoint(id, 0, 0, 0);
  data.NodeStressPoints().AddIfNotExists(model::TPointVariant(&stressPoint));
  const model::TNodeStressPoint& point = data.NodeStressPoints().GetNodeStresspoint(0);
  TCurvesDataMiner(*project.Dir).GetSingleCurve(data, point, model::ctStateParameter);
  for (std::size_t row = 0; row < 5; ++row) {
    const int step = static_cast<int>((*stored)[3 * row]);
    for (int index = 0; index < 2; ++index)
      EXPECT_NEAR(data.CurvesData().GetResultData(point, step, model::ctStateParameter, index),
                  (*stored)[3 * row + 1 + static_cast<std::size_t>(index)], 1e-9)
          << "step " << step << ", parameter " << index;
  }
  EXPECT_TRUE(std::isnan(data.CurvesData().GetResultData(point, 4, model::ctStateParameter, 2))) << "no third one";
  const auto& met = data.StateParametersForAllPhases()[TCurvePointIdentity::Of(point)];
  ASSERT_EQ(met.size(), 2U);
  std::vector<std::pair<int, std::string>> names;
  for (const auto& [name, entry] : met) names.emplace_back(entry.Parameter.Index, name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::pair<int, std::string>>{{0, "[ClayModel] State parameter 1"},
                                                             {1, "[ClayModel] State parameter 2"}}));
}

// Calculated results of the project's data model are evaluated by the
// miner's own model at a node and a stress point and stored under their
// numbers: 1000 u_y and u_y - u_x of the reference node, and the first
// result's effective vertical stress halved at a stress point.
TEST(CurvesDataMinerCalculatedResults, EachResultUnderItsNumber) {
  testing::TReferenceProjectCopy project("footing2d", "footing2d.v2dx");
  results::TDataModel projectModel(nullptr, nullptr);
  const auto add = [&](const std::string& formula, std::vector<model::TContourType> variables) {
    auto result = std::make_unique<files::TCalculatedResult>();
    result->Description = formula;
    result->Formula = formula;
    result->Enabled = true;
    for (const model::TContourType type : variables)
      result->Variables.Add(std::make_unique<files::TExtendedContourType>(type, 0));
    projectModel.CalculatedResults().Add(std::move(result));
  };
  add("1000*A", {model::ctUy});
  add("A-B", {model::ctUy, model::ctUx});
  add("A/2", {Quantity("ctSigyyE")});
  TMinedData data(*project.Dir, projectModel);
  const nlohmann::json& centre = project.Expected["nodes"]["surface_centre"];
  const nlohmann::json& clay = project.Expected["stress_points"]["clay_mid_depth"];
  model::TNode node(centre["id"].get<int>(), 0, 0, 0);
  model::TStressPoint stressPoint(clay["id"].get<int>(), 0, 0, 0);
  data.NodeStressPoints().AddIfNotExists(model::TPointVariant(&node));
  data.NodeStressPoints().AddIfNotExists(model::TPointVariant(&stressPoint));
  const model::TNodeStressPoint& nodePoint = data.NodeStressPoints().GetNodeStresspoint(0);
  const model::TNodeStressPoint& spPoint = data.NodeStressPoints().GetNodeStresspoint(1);
  TCurvesDataMiner(*project.Dir)
      .GetData(data, TCurvesDataMiner(*project.Dir).StepList(), {&nodePoint, &spPoint}, {model::ctCalcParameter});
  for (const auto& [step, values] : centre["by_step"].items()) {
    const double ux = values["total"][0].get<double>(), uy = values["total"][1].get<double>();
    const int number = std::stoi(step);
    EXPECT_NEAR(data.CurvesData().GetResultData(nodePoint, number, model::ctCalcParameter, 0), 1000 * uy, 1e-9);
    EXPECT_NEAR(data.CurvesData().GetResultData(nodePoint, number, model::ctCalcParameter, 1), uy - ux, 1e-12);
  }
  for (const auto& [step, values] : clay["by_step"].items()) {
    const double syy = values["stress"]["Syy"].get<double>();
    EXPECT_NEAR(data.CurvesData().GetResultData(spPoint, std::stoi(step), model::ctCalcParameter, 2), syy / 2,
                1e-9 * std::max(1.0, std::fabs(syy)))
        << "step " << step;
  }
}

// Counts its loads of the step data.
class TCountingData : public TDataForCurves {
 public:
  using TDataForCurves::TDataForCurves;
  model::TCurvePointCalcOrigin Origin() const override { return model::cpcoPostCalc; }
  int Loads = 0;

 protected:
  bool LoadStepData() override {
    ++Loads;
    return true;
  }
};

// The step data load once, on first use, and again after a flush; a curve
// of the stage multiplier against a displacement gets a start point where
// a phase that resets displacements begins.
TEST(DataForCurves, LazyStepDataAndPhaseStartPoints) {
  testing::TReferenceProjectCopy project("footing2d", "footing2d.v2dx");
  results::TDataModel projectModel(nullptr, nullptr);
  TCountingData data(*project.Dir, projectModel);
  EXPECT_EQ(data.Loads, 0);
  data.SetNrSteps(4);
  data.NumSteps();
  EXPECT_EQ(data.Loads, 1);
  data.FlushStepData();
  data.SetNumSteps(4);
  EXPECT_EQ(data.Loads, 2);
  data.SetNrSteps(4);
  model::TNode node(431, 0, 0, 0);
  const model::TNodeStressPoint point{model::TPointVariant(&node)};
  const double stage[4] = {0.5, 1.0, 0.3, 0.6}, uy[4] = {-1, -2, -0.5, -1};
  for (int i = 0; i < 4; ++i) {
    TStepData& step = data.Steps()[static_cast<std::size_t>(i)];
    step = NewStepData();
    step.GlobalStepNr = i + 1;
    step.PhaseNumber = i < 2 ? 1 : 2;
    step.PrevStep = i - 1;
    step.IsResetDisplacementsToZero = i >= 2;
    step.ValidData = true;
    step.ProjectData[pdtSumMStage] = stage[i];
    data.CurvesData().SetResultData(point, i + 1, model::ctUy, 0, uy[i]);
  }
  TGraph graph(nullptr);
  TCurve& curve = graph.AddCurve();
  curve.PointX().FContourType = model::ctNone;
  curve.PointX().FProjectDataType = pdtSumMStage;
  curve.PointY().SetNSP(&point);
  curve.PointY().FContourType = model::ctUy;
  data.Generate(graph, curve);
  ASSERT_EQ(curve.NumSteps, 5);
  const double expected[5][2] = {{0.5, -1}, {1, -2}, {0, 0}, {0.3, -0.5}, {0.6, -1}};
  const int previous[5] = {0, 0, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(curve.Points[static_cast<std::size_t>(i)].FCoordinates[XAxis], expected[i][0]) << i;
    EXPECT_EQ(curve.Points[static_cast<std::size_t>(i)].FCoordinates[YAxis], expected[i][1]) << i;
    EXPECT_EQ(curve.Points[static_cast<std::size_t>(i)].FPrevPoint, previous[i]) << i;
  }
  // Without a dynamic-time axis the curve has no time step.
  EXPECT_EQ(curve.TimeStep, -1);
}

INSTANTIATE_TEST_SUITE_P(ReferenceProjects, CurvesDataMiner,
                         ::testing::Values(TMinerCase{"footing2d", "footing2d.v2dx", false},
                                           TMinerCase{"footing3d", "footing3d.v3d", true}),
                         [](const auto& info) { return std::string(info.param.Folder); });

}  // namespace
}  // namespace vrk::curves
