// What the views of an opened project read of it: the stress points among
// its curve points, by kind of call and node-selection mode.

#include "app/visualization_project.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/tests/opened_project_support.h"
#include "results/datamodel/data_model.h"

namespace vrk::app {
namespace {

using opened_project_testing::TFootingCopy;

struct TSelectedCase {
  model::TCallType CallType;
  TNodeSelectionMode Mode;
  // Expected: the pre-calculation point, the post-calculation point.
  bool Pre;
  bool Post;
};

TEST(OutputVisualizationProject, SelectedStressPointsAreTheCurvePointsInUse) {
  const TSelectedCase cases[] = {
      // A results project picks curve points after the calculation unless
      // told otherwise.
      {model::TCallType::CalculationResults, nsmNone, false, true},
      {model::TCallType::CalculationResults, nsmPreCalc, false, false},
      {model::TCallType::MeshPointSelection, nsmPreCalc, true, false},
  };
  TFootingCopy footing;
  for (const TSelectedCase& c : cases) {
    TOutputProjectManager project(nullptr, "tester", footing.ProjectFile(), c.CallType, smStandalone, c.Mode);
    ASSERT_TRUE(project.InitializeProject(c.CallType == model::TCallType::MeshPointSelection ? 0 : 2));
    ASSERT_NE(project.CurvePoints(), nullptr);
    results::TDataModel& model = project.Data();
    ASSERT_GT(model.StressPoints().Count(), 10);
    model::TStressPoint* pre = model.StressPoints().Get(3);
    model::TStressPoint* post = model.StressPoints().Get(7);
    project.CurvePoints()->PreCalc().Clear();
    project.CurvePoints()->PostCalc().Clear();
    project.CurvePoints()->PreCalc().AddIfNotExists(model::TPointVariant(pre));
    // A node among the points is not a stress point.
    project.CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(&model.Nodes()[0]));
    project.CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(post));

    TOutputVisualizationProject views(project);
    std::vector<const model::TStressPoint*> expected;
    if (c.Pre) expected.push_back(pre);
    if (c.Post) expected.push_back(post);
    EXPECT_EQ(views.SelectedStressPoints(), expected) << "call type " << static_cast<int>(c.CallType);
  }
}

}  // namespace
}  // namespace vrk::app
