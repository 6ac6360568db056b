// Smoothed results after step changes of one mesh: every saved step of the
// 2D and 3D reference projects reached by reloads one after the other
// (steps of one phase, where the smoothing of the step before is taken
// back, and other phases with other active clusters) gives at every element
// node the bits a fresh load of that step gives.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/data_loader.h"
#include "results/tests/buffer_reader_test_support.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results {
namespace {

using buffer_reader_testing::OpenStep;
using buffer_reader_testing::SameDouble;
using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;

// Smoothed from the stress points: a stress, a derived stress and the
// steady pore pressure.
constexpr model::TContourType kSmoothed[] = {model::ctSigzzE, model::ctSigxy, model::ctMeanEffStress, model::ctPSteady};

// What the view shows: their groups are loaded.
constexpr model::TContourType kShown[] = {model::ctSigzzE, model::ctPSteady};

std::vector<double> SmoothedValues(TDataModel& model) {
  std::vector<double> values;
  for (const model::TContourType contourType : kSmoothed)
    for (model::TSoilElem* soilElem : model.SoilElementList())
      for (model::TNode* node : soilElem->Nodes())
        values.push_back(model.GetSoilNodeContourTypeData(contourType, soilElem, node, 0, -7.0, true));
  return values;
}

class StepChangeSmoothing : public ::testing::TestWithParam<TProjectFiles> {};

TEST_P(StepChangeSmoothing, EveryStepReachedByReloadsIsSmoothedAsAFreshLoadOfIt) {
  // Later steps of one phase, back to the phases before, then forward.
  const std::vector<std::pair<int, int>> walk = {{3, 2}, {4, 2}, {2, 1}, {1, 1}, {4, 2}, {0, 0}, {3, 2}};
  std::vector<std::vector<double>> fresh;
  for (const auto& [step, phase] : walk) {
    TOpenedProjectCopy project(GetParam(), model::TCallType::CalculationResults);
    std::unique_ptr<TDataLoader> loader;
    ASSERT_TRUE(OpenStep(project, loader, step, phase, {kShown[0], kShown[1]}));
    fresh.push_back(SmoothedValues(*project.Model));
  }

  TOpenedProjectCopy project(GetParam(), model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  ASSERT_TRUE(OpenStep(project, loader, walk[0].first, walk[0].second, {kShown[0], kShown[1]}));
  TDataModel& model = *project.Model;
  for (std::size_t at = 0; at < walk.size(); ++at) {
    const auto& [step, phase] = walk[at];
    SCOPED_TRACE("phase " + std::to_string(phase) + ", step " + std::to_string(step));
    if (at > 0) {
      model.SetPhase(phase);
      ASSERT_TRUE(loader->Reload(step, phase)) << loader->LoadProblems();
      // The view asks for its groups again, as after every step change.
      const TResultGroupSet groups = CreateContourList(std::vector(std::begin(kShown), std::end(kShown)));
      model.SetLoadedResultGroups(model.LoadedResultGroups() + groups);
      ASSERT_TRUE(loader->LoadResultGroups(groups)) << loader->LoadProblems();
    }
    const std::vector<double> values = SmoothedValues(model);
    ASSERT_EQ(values.size(), fresh[at].size());
    int mismatches = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!SameDouble(values[i], fresh[at][i]) && ++mismatches <= 3)
        ADD_FAILURE() << "value " << i << ": " << values[i] << " after the reloads, " << fresh[at][i] << " fresh";
    EXPECT_EQ(mismatches, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Projects, StepChangeSmoothing,
                         ::testing::Values(data_loader_testing::kFooting2D, data_loader_testing::kFooting3D),
                         [](const ::testing::TestParamInfo<TProjectFiles>& info) {
                           std::string name = info.param.Name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace vrk::results
