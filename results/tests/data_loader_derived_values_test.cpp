// Derived result values of the 2D reference projects (written by an
// independent implementation), loaded through the data loader as an opened
// project loads them: water pressure, active pore pressure and total
// stresses at the named stress points against expected.json's "derived"
// entries, and the smoothed geostatic fields of the first three steps at
// every node against the closed forms of the project's README.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/tests/data_loader_support.h"
#include "results/tests/expect_relative.h"

namespace vrk::results {
namespace {

using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;

// What the derived quantities read: effective stresses, both pore
// pressures and the saturations.
const TResultGroupSet kDerivedValueGroups = {rgStresses, rgSteadyPorePressure, rgExcessPorePressure, rgSaturation,
                                             rgEffectiveSaturation};

// Loads the opened step, then reloads a step and loads the groups into
// buffers prepared first, as the opened project's result preparation does.
class TDerivedValuesProject {
 public:
  explicit TDerivedValuesProject(const TProjectFiles& files)
      : Project(files, model::TCallType::CalculationResults), Loader(Project.NewLoader()) {
    const nlohmann::json& opened = Project.Expected["opened_without_step"];
    EXPECT_TRUE(Loader->Load(opened["step"], opened["phase"])) << Loader->LoadProblems();
  }
  bool GoTo(const nlohmann::json& step) {
    if (!Loader->Reload(step["step"], step["phase"])) return false;
    Model().SetLoadedResultGroups(Model().LoadedResultGroups() + kDerivedValueGroups);
    return Loader->LoadResultGroups(kDerivedValueGroups);
  }
  TDataModel& Model() { return *Project.Model; }

  TOpenedProjectCopy Project;
  std::unique_ptr<TDataLoader> Loader;
};

class DataLoaderDerivedValues : public ::testing::TestWithParam<TProjectFiles> {};

TEST_P(DataLoaderDerivedValues, NamedStressPointsGiveTheListedWaterPressuresAndTotalStresses) {
  TDerivedValuesProject project(GetParam());
  for (const nlohmann::json& step : project.Project.Expected["steps"]) {
    const std::string stepText = std::to_string(step["step"].get<int>());
    SCOPED_TRACE("step " + stepText);
    ASSERT_TRUE(project.GoTo(step)) << project.Loader->LoadProblems();
    for (const auto& [name, point] : project.Project.Expected["stress_points"].items()) {
      model::TSoilElem* element =
          project.Model().SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(point["element"]));
      ASSERT_NE(element, nullptr) << name;
      model::TStressPoint* stressPoint = element->GetStressPoint(point["local_index"]);
      ASSERT_NE(stressPoint, nullptr) << name;
      ASSERT_EQ(stressPoint->ID(), point["id"].get<int>()) << name;
      const nlohmann::json& derived = point["by_step"][stepText]["derived"];
      const struct {
        model::TContourType ContourType;
        const char* Key;
      } quantities[] = {{model::ctPWater, "water_pressure"},
                        {model::ctPActive, "active_pore_pressure"},
                        {model::ctSigxxT, "total_Sxx"},
                        {model::ctSigyyT, "total_Syy"},
                        {model::ctSigzzT, "total_Szz"}};
      for (const auto& quantity : quantities) {
        const double value =
            project.Model().GetSoilStressPointContourTypeData(quantity.ContourType, element, stressPoint, 0, 0.0);
        ExpectRelative(value, derived[quantity.Key].get<double>(), name + " " + quantity.Key);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Projects, DataLoaderDerivedValues,
                         ::testing::Values(data_loader_testing::kFooting2D, data_loader_testing::kFooting2DText),
                         [](const auto& info) {
                           return info.param.Name == "footing2d" ? std::string("Footing2D")
                                                                 : std::string("Footing2DText");
                         });

// The README's geostatic state (depth d = 10 - y, water table at d = 2, the
// sand above it, the clay below): Syy = -18 d above the water table and
// -(36 + 8 (d - 2)) below it, Sxx = 0.5 Syy, steady pore pressure
// -10 (d - 2) below the water table and 0 above. Each is linear within its
// cluster and continuous at the layer boundary, so averaging the elements'
// extrapolations at a node gives the field itself.
struct TGeostaticFooting {
  static double Syy(double y) {
    const double depth = 10 - y;
    return depth <= 2 ? -18 * depth : -(36 + 8 * (depth - 2));
  }
  static double PSteady(double y) {
    const double depth = 10 - y;
    return depth <= 2 ? 0.0 : -10 * (depth - 2);
  }
};

TEST(DataLoaderDerivedValuesFooting2D, SmoothedGeostaticFieldsOfTheFirstStepsAtEveryNode) {
  TDerivedValuesProject project(data_loader_testing::kFooting2D);
  for (const nlohmann::json& step : project.Project.Expected["steps"]) {
    if (step["step"].get<int>() > 2) continue;
    SCOPED_TRACE("step " + std::to_string(step["step"].get<int>()));
    ASSERT_TRUE(project.GoTo(step)) << project.Loader->LoadProblems();
    std::set<int> clayNodes;
    int checked = 0;
    for (model::TSoilElem* element : project.Model().SoilElementList()) {
      const bool clay = element->ClusterID() == 2;
      for (model::TNode* node : element->Nodes()) {
        const double y = node->Coord().Y;
        const std::string where = "node " + std::to_string(node->ID()) + " of element " +
                                  std::to_string(element->GlobalID().AsOneBasedIndex());
        auto smoothed = [&](model::TContourType contourType) {
          return project.Model().GetSoilNodeContourTypeData(contourType, element, node, 0, 0.0, true);
        };
        ExpectRelative(smoothed(model::ctSigyyE), TGeostaticFooting::Syy(y), where + " Syy");
        ExpectRelative(smoothed(model::ctSigxxE), 0.5 * TGeostaticFooting::Syy(y), where + " Sxx");
        ExpectRelative(smoothed(model::ctPSteady), TGeostaticFooting::PSteady(y), where + " steady pore pressure");
        if (clay) {
          // Head = elevation + pressure head, the pressure negative below the
          // water table: y + 10 (d - 2) / 10 = 8 m everywhere in the clay.
          ExpectRelative(smoothed(model::ctGWHead), 8.0, where + " groundwater head");
          clayNodes.insert(node->ID());
        }
        ++checked;
      }
    }
    // 200 elements of 6 nodes; the clay (elements 41-200) covers the rows
    // y = 0 .. 8 of the 21 x 21 node grid.
    EXPECT_EQ(checked, 1200);
    EXPECT_EQ(clayNodes.size(), 17u * 21u);
  }
}

}  // namespace
}  // namespace vrk::results
