// The 2D structure builder on the loaded reference project wall2d (an
// anchored sheet-pile wall with a geogrid and interfaces, whose forces are
// known in closed form): the values it draws at the structure nodes against
// the independent writer's expected.json (named points and block
// checksums) and against README.txt's closed forms, and the extremes with
// the places of their markers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "results/store/result_groups.h"
#include "visualization/model_2d_results.h"
#include "visualization/structure_results_data.h"
#include "visualization/tests/structure_scene.h"

#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::visualization::structure_test {
namespace {

using results::data_loader_testing::TOpenedProjectCopy;
using results::data_loader_testing::TProjectFiles;

const TProjectFiles kWall2D{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false};

// The README's closed forms at step 3 (load factor 1): a propped
// cantilever of length L = 10 propped at a = 1, net pressure Kg z.
constexpr double kL = 10, kA = 1, kKg = 0.3 * 18, kWeight = 1.2;
const double kR = kKg / (2 * std::pow(kL - kA, 3)) *
                  ((std::pow(kL, 5) - std::pow(kA, 5)) / 5 - kA * (std::pow(kL, 4) - std::pow(kA, 4)) / 4);
const double kV = kR * std::tan(15.0 * M_PI / 180);

// "anchored": the element lies below the anchor (its forces hold the
// anchor's share from z = a on).
double WallQ(double z, bool anchored) { return (anchored ? kR : 0) - kKg * z * z / 2; }
double WallM(double z) { return (z >= kA ? kR * (z - kA) : 0) - kKg * z * z * z / 6; }
double WallN(double z, bool anchored) { return -kWeight * z - (anchored ? kV : 0); }

void ExpectRelative(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// The data model's structures and nodes as the builder reads them.
class TWallModel : public base_test::TFakeModel {
 public:
  explicit TWallModel(results::TDataModel& model) : FModel(model) {
    Diag = std::hypot(20.0, 15.0);
    SetBounds({0, 0, 0}, {20, 15, 0});
  }
  model::TNodeList& Nodes() override { return FModel.Nodes(); }
  model::TStructureList& StructureList() override { return FModel.StructureList(); }
  const model::TStructureList& GetStructureTypeList(model::TStructureType type) override {
    return FModel.GetStructureTypeList(type);
  }
  bool UpdatedMesh() const override { return FModel.UpdatedMesh(); }

 private:
  results::TDataModel& FModel;
};

class TWallProject : public base_test::TFakeProject {
 public:
  TWallProject(runtime::TUserRegistry& registry, results::TDataModel& model) : TFakeProject(registry), Wall(model) {}
  IVisualizationModel& Model() override { return Wall; }
  TWallModel Wall;
};

class StructuresWall2D : public ::testing::Test {
 protected:
  StructuresWall2D() : Project(kWall2D, model::TCallType::CalculationResults) {}

  void SetUp() override {
    Project.Model->SetInitialResultGroups(
        Project.Model->InitialResultGroups() +
        results::CreateContourList({model::ct2DNx, model::ct2DNz, model::ct2DQ, model::ct2DM, model::ct2DAnchorForce,
                                    model::ctInterfaceEffectiveNormalStress, model::ctInterfaceShearStress}));
    Loader = Project.NewLoader();
    ASSERT_TRUE(Loader->Load(3, 2)) << Loader->LoadProblems();
    Results = std::make_unique<TStructureResults>(*Project.Model);
    Results2D = std::make_unique<TModel2DResults>(*Project.Model);
    Scene = std::make_unique<TStructureScene>(false, model::ct2DM, model::TModelComponentSet{model::esPlate});
    Wall = std::make_unique<TWallProject>(*Scene->Folder.Registry, *Project.Model);
  }

  // The structures of a type in the model's order, by their global
  // numbers.
  std::vector<std::int32_t> NumbersOf(model::TStructureType type) {
    std::vector<std::int32_t> numbers;
    for (const model::TStructure* structure : Project.Model->GetStructureTypeList(type))
      numbers.push_back(structure->GlobalID());
    return numbers;
  }

  // A builder showing "numbers" with the quantity, built as a distribution.
  TVisualizationStructures2D& Show(model::TContourType contourType, model::TModelComponentSet components,
                                   const std::vector<std::int32_t>& numbers) {
    Scene->SetReport({contourType}, model::sgMoment);
    Scene->SetScale(0.01);
    Builder =
        std::make_unique<TVisualizationStructures2D>(Scene->Display, *Wall, nullptr, *Results2D, *Results, components);
    Builder->SetPlotWorld(&Scene->Camera2D);
    Builder->CreateElementsFromStructureIndices(numbers);
    Builder->Initialize();
    Scene->Data = std::make_unique<plot::TPlotData>();
    Builder->SetPlotData(Scene->Data.get());
    Scene->Display.SetPlotType(plot::ptDistribution);
    Builder->BuildPlotData();
    return *Builder;
  }

  const model::TStructure* Find(model::TStructureType type, std::int32_t id) {
    return Project.Model->StructureList().FindElement(type, id);
  }

  // The value the builder draws at a node: its diagram's end point, read
  // back along the direction it was drawn in.
  double DrawnValue(const model::TStructure& structure, const model::TNode& node) const {
    const TVrkPointRec d =
        Builder->GetDistributionEndPoint(structure, node) - Builder->GetDisplayedNodePosition(structure, node);
    const TVrkPointRec axis = structure.LocalCoords().Axis2;
    return (d.X * axis.X + d.Y * axis.Y + d.Z * axis.Z) / 0.01;
  }

  TOpenedProjectCopy Project;
  std::unique_ptr<results::TDataLoader> Loader;
  std::unique_ptr<TStructureResults> Results;
  std::unique_ptr<TModel2DResults> Results2D;
  std::unique_ptr<TStructureScene> Scene;
  std::unique_ptr<TWallProject> Wall;
  std::unique_ptr<TVisualizationStructures2D> Builder;
};

TEST_F(StructuresWall2D, PlateForcesEqualTheExpectedValuesAndTheClosedForms) {
  const nlohmann::json& plates = Project.Expected["structures"]["plates"];
  const std::vector<std::int32_t> numbers = NumbersOf(model::fsPlate2D);
  ASSERT_EQ(numbers.size(), 10u);
  const struct {
    model::TContourType Type;
    const char* Key;
  } quantities[] = {{model::ct2DM, "M"}, {model::ct2DNx, "N"}, {model::ct2DQ, "Q"}};
  for (const auto& quantity : quantities) {
    SCOPED_TRACE(quantity.Key);
    TVisualizationStructures2D& builder = Show(quantity.Type, {model::esPlate}, numbers);
    // Every named point.
    for (const auto& [name, point] : plates["named_points"].items()) {
      const model::TStructure* plate = Find(model::fsPlate2D, point["structure"].get<int>());
      ASSERT_NE(plate, nullptr) << name;
      const model::TNode& node = *plate->GetNode(point["local_node"].get<int>());
      ASSERT_EQ(node.ID(), point["node"].get<int>());
      const double expected = point["by_step"]["3"][quantity.Key].get<double>();
      ExpectRelative(builder.GetNodeValue(quantity.Type, *plate, node), expected, name);
      EXPECT_NEAR(DrawnValue(*plate, node), expected, 1e-7 * std::max(1.0, std::fabs(expected))) << name;
    }
    // Every node against the closed forms; plate k spans depths k - 1 to k.
    for (const std::int32_t number : numbers) {
      const model::TStructure& plate = *Project.Model->StructureList().Items(number);
      const bool anchored = plate.ID() > 1;
      for (const model::TNode* node : plate.Nodes()) {
        const double z = 15 - node->Coord().Y;
        const double expected = quantity.Type == model::ct2DM   ? WallM(z)
                                : quantity.Type == model::ct2DQ ? WallQ(z, anchored)
                                                                : WallN(z, anchored);
        ExpectRelative(builder.GetNodeValue(quantity.Type, plate, *node), expected,
                       "plate " + std::to_string(plate.ID()) + " node " + std::to_string(node->ID()));
      }
    }
    // The block checksum: every value the builder draws, plain and weighted
    // by its place.
    std::vector<double> values;
    builder.GetValues(values);
    ASSERT_EQ(values.size(), 30u);
    double sum = 0, weighted = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      sum += values[i];
      weighted += static_cast<double>(i + 1) * values[i];
    }
    const nlohmann::json& checksum = plates["by_step"]["3"]["checksums"][quantity.Key];
    ExpectRelative(sum, checksum["sum"].get<double>(), "sum");
    ExpectRelative(weighted, checksum["id_weighted_sum"].get<double>(), "weighted sum");
    // The largest magnitude is at the toe (node 221 of plate 10), and
    // negative: the legend minimum, whose "-" sits beside the toe.
    const nlohmann::json& extreme = plates["by_step"]["3"]["extremes"][std::string("max_abs_") + quantity.Key];
    ExpectRelative(Scene->Display.MinDisplayedValue(), extreme["value"].get<double>(), "extreme");
    EXPECT_EQ(Scene->Display.ElementNumberMinValue(), extreme["structure"].get<int>());
    EXPECT_EQ(Scene->Display.MeshPointNumberMinValue(), extreme["node"].get<int>());
    const std::vector<std::string> minus = Scene->DumpLines("\"-\"");
    ASSERT_FALSE(minus.empty());
    const std::string y = " " + plot::DumpNumber(5) + " 0)";
    EXPECT_NE(minus[0].find(y), std::string::npos) << minus[0];
  }
  // The README's figures at the toe.
  ExpectRelative(WallM(kL), -316.66499999999985, "M(L)");
  ExpectRelative(WallQ(kL, true), -205.18499999999995, "Q(L)");
  ExpectRelative(WallN(kL, true), -29.367126907423216, "N(L)");
}

TEST_F(StructuresWall2D, AnchorGeogridAndInterfaceValues) {
  const nlohmann::json& expected = Project.Expected["structures"];
  // The anchor force F = R / cos(15 degrees) per metre of wall (the force
  // per anchor, times the spacing, needs the project's materials, which
  // this harness does not hand to the data model).
  TVisualizationStructures2D& anchor =
      Show(model::ctLinearStructureN, {model::esFixedNodeAnchor}, NumbersOf(model::fsFixedAnchor));
  const model::TStructure* fixed = Find(model::fsFixedAnchor, 1);
  ASSERT_NE(fixed, nullptr);
  const double force = expected["fixed_anchors"]["named_points"]["anchor"]["by_step"]["3"]["N"].get<double>();
  ExpectRelative(anchor.GetNodeValue(model::ctLinearStructureN, *fixed, *fixed->GetNode(0)), force, "anchor");
  ExpectRelative(force, kR / std::cos(15.0 * M_PI / 180), "anchor closed form");
  ExpectRelative(Scene->Display.MaxDisplayedValue(), force, "anchor extreme");
  EXPECT_EQ(Scene->Display.MeshPointNumberMaxValue(), 689);

  // The geogrid: N = 30 (1 - (x - 10) / 8) at every node.
  TVisualizationStructures2D& grid = Show(model::ct2DNx, {model::esGeoGrid}, NumbersOf(model::fsGeoGrid2D));
  for (const auto& [name, point] : expected["geogrids"]["named_points"].items()) {
    const model::TStructure* geogrid = Find(model::fsGeoGrid2D, point["structure"].get<int>());
    ASSERT_NE(geogrid, nullptr);
    const model::TNode& node = *geogrid->GetNode(point["local_node"].get<int>());
    ExpectRelative(grid.GetNodeValue(model::ct2DNx, *geogrid, node), point["by_step"]["3"]["N"].get<double>(), name);
  }
  for (const model::TStructure* geogrid : grid.Structures())
    for (const model::TNode* node : geogrid->Nodes())
      ExpectRelative(grid.GetNodeValue(model::ct2DNx, *geogrid, *node), 30 * (1 - (node->Coord().X - 10) / 8),
                     "geogrid node " + std::to_string(node->ID()));
  ExpectRelative(Scene->Display.MaxDisplayedValue(), 30, "geogrid maximum");

  // The interface stresses at their named points.
  for (const auto& [type, key] : {std::pair{model::ctInterfaceEffectiveNormalStress, "normal"},
                                  std::pair{model::ctInterfaceShearStress, "shear"}}) {
    TVisualizationStructures2D& interfaces = Show(type, {model::esInterface}, NumbersOf(model::fsInterface));
    for (const auto& [name, point] : expected["interfaces"]["named_points"].items()) {
      const model::TStructure* interface = Find(model::fsInterface, point["structure"].get<int>());
      ASSERT_NE(interface, nullptr);
      // The soil-side node of the pair.
      const model::TNode* node = interface->GetNodesW(point["local_node"].get<int>());
      const model::TNode* wall = interface->GetNode(point["local_node"].get<int>());
      const model::TNode& named = node != nullptr && node->ID() == point["node"].get<int>() ? *node : *wall;
      ExpectRelative(interfaces.GetNodeValue(type, *interface, named), point["by_step"]["3"][key].get<double>(),
                     std::string(key) + " " + name);
    }
  }
}

}  // namespace
}  // namespace vrk::visualization::structure_test
