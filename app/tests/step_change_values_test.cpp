// What a step change leaves behind must be what a fresh opening of that step
// reads: on a generated 3D project (bench/generate_3d_project.py, a few
// thousand tetrahedra, so that the passes over elements run in several
// blocks; all five saved steps of its three phases), the opened
// project goes through steps forward and back, within a phase and across
// phases, and at each step every element-node value of |u| and of sigma'1
// (with and without smoothing) equals, bit for bit, that of the project
// opened anew at that step.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "app/tests/element_node_values.h"
#include "app/tests/generated_project_support.h"
#include "results/datamodel/data_model.h"

namespace vrk::app {
namespace {

using generated_project_testing::TGeneratedProject;
using value_testing::ElementNodeValues;

TEST(StepChangeValues, EveryStepReachedByStepChangesGivesTheValuesOfAFreshOpening) {
  TGeneratedProject generated(6, 6, 7);
  ASSERT_TRUE(generated.Written) << "the project generator failed";
  std::unique_ptr<TOutputProjectManager> project = generated.Open(4);
  ASSERT_EQ(project->GetStep(), 4);
  ASSERT_EQ(project->Data().SoilElementList().Count(), 6 * 6 * 6 * 7);

  // Back within the last phase, into the phases before, forward again, and
  // a jump across two phases.
  for (const int step : {3, 2, 1, 0, 2, 4, 0, 3, 4}) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(project->SetStep(step), model::ceNone);
    ASSERT_EQ(project->GetStep(), step);
    const std::vector<std::uint64_t> changed = ElementNodeValues(*project);
    const std::unique_ptr<TOutputProjectManager> fresh = generated.Open(step);
    ASSERT_EQ(fresh->GetStep(), step);
    const std::vector<std::uint64_t> opened = ElementNodeValues(*fresh);
    ASSERT_EQ(changed.size(), opened.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < changed.size(); ++i) differing += changed[i] != opened[i];
    EXPECT_EQ(differing, 0U) << "of " << changed.size() << " element-node values";
  }
}

// The plastic-point histories are read when a quantity of theirs is first
// asked for in a step: one asked for after step changes gives that step's
// histories (the generated project has plastic points from step 3 on), as
// a fresh opening of the step does.
TEST(StepChangeValues, HistoriesAskedForAfterAStepChangeAreThoseOfTheStep) {
  TGeneratedProject generated(6, 6, 7);
  ASSERT_TRUE(generated.Written) << "the project generator failed";
  const auto histories = [](TOutputProjectManager& project) {
    const std::vector<model::TContourType> quantities{model::ctPlasticPointHistoryMohrCoulomb};
    project.PrepareResultData(quantities);
    results::TDataModel& data = project.Data();
    std::vector<double> values;
    for (model::TSoilElem* element : data.SoilElementList())
      for (int k = 0; k < element->NrStressPoints(); ++k)
        values.push_back(
            data.GetSoilStressPointContourTypeData(quantities[0], element, element->GetStressPoint(k), 0, -1.0));
    return values;
  };
  std::unique_ptr<TOutputProjectManager> project = generated.Open(4);
  const std::vector<double> atFour = histories(*project);
  ASSERT_GT(std::count(atFour.begin(), atFour.end(), 1.0), 0);
  for (const int step : {2, 3, 1, 4}) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(project->SetStep(step), model::ceNone);
    const std::vector<double> changed = histories(*project);
    const std::unique_ptr<TOutputProjectManager> fresh = generated.Open(step);
    EXPECT_EQ(changed, histories(*fresh));
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 1.0),
              step >= 3 ? std::count(atFour.begin(), atFour.end(), 1.0) : 0);
  }
}

}  // namespace
}  // namespace vrk::app
