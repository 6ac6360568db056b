// The curveresults command of the project's curve points on the opened 2D
// footing: the values over steps of a point chosen in this program, mined
// from the saved steps, against the loader's expected values; reductions;
// NaN for a step without results; and its refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/opened_project_support.h"
#include "commands/interpreter.h"
#include "commands/values_list.h"
#include "curves/data/curve_points.h"
#include "model/mesh/node.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

class CurvePointCommandsTest : public ::testing::Test {
 protected:
  CurvePointCommandsTest() : Project(Copy.Open(CallType(10), -1)) {}

  // Chooses the node as a curve point, as a click in a view does, and
  // answers its command-line object.
  curves::TCurvePoint& ChooseNode(int id) {
    Project->CurvesManager()->PostCalc().AddIfNotExists(model::TPointVariant(Project->Data().Nodes().Get(id)));
    Project->SyncCurvePointObjects();
    const std::vector<curves::TCurvePoint*> points =
        Project->CurvePointObjects()->Points(model::cptNode, model::cpcoPostCalc);
    EXPECT_FALSE(points.empty());
    return *points.back();
  }
  // The expected total displacement y of a named node at each step.
  std::vector<double> ExpectedUy(const std::string& node) const {
    std::vector<double> values;
    for (int step = 0; step <= 4; ++step)
      values.push_back(Copy.Expected["nodes"][node]["by_step"][std::to_string(step)]["total"][1].get<double>());
    return values;
  }
  commands::TVrkInterpreter& Interpreter() { return Project->Interpreter(); }

  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
};

TEST_F(CurvePointCommandsTest, ValuesOverStepsAndTheirReductions) {
  curves::TCurvePoint& centre = ChooseNode(Copy.Expected["nodes"]["surface_centre"]["id"].get<int>());
  curves::TCurvePoint& left = ChooseNode(Copy.Expected["nodes"]["mid_depth_left"]["id"].get<int>());
  const std::string points =
      "(" + Interpreter().GetCommandText(centre) + ", " + Interpreter().GetCommandText(left) + ")";
  const std::string steps = "(Step_0, Step_1, Step_2, Step_3, Step_4)";
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + points + " " + steps + " ResultTypes.Soil.Uy"))
      << Interpreter().LastExtraInfo();
  const std::vector<commands::TReturnedObject> returned = Interpreter().ReturnedObjects();
  ASSERT_EQ(returned.size(), 2u);
  EXPECT_EQ(Interpreter().LastExtraInfo(), "Uy_" + centre.Name() + ", Uy_" + left.Name());
  const struct {
    const curves::TCurvePoint* Point;
    const char* Node;
  } expected[] = {{&centre, "surface_centre"}, {&left, "mid_depth_left"}};
  commands::TVrkValuesList& results = commands::TVrkValuesList::GetInstance(&Project->ObjectManager());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].Node);
    auto* values = dynamic_cast<commands::TVrkValues*>(returned[i].Object);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Name(), "Uy_" + expected[i].Point->Name());
    EXPECT_GE(results.IndexOf(values), 0) << "in \"Results\"";
    const std::vector<double> uy = ExpectedUy(expected[i].Node);
    ASSERT_EQ(values->Values().size(), uy.size());
    for (std::size_t k = 0; k < uy.size(); ++k) EXPECT_NEAR(values->Values()[k], uy[k], 1e-9) << "step " << k;
    EXPECT_FALSE(values->HasNaN());
  }
  // A second run names its values anew.
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + points + " " + steps + " ResultTypes.Soil.Uy"));
  EXPECT_NE(Interpreter().ReturnedObjects()[0].Object->Name(), "Uy_" + centre.Name());

  // Reduced: one number per point; steps also by number.
  const std::vector<double> uy = ExpectedUy("surface_centre");
  const struct {
    const char* Operation;
    double Expected;
  } reductions[] = {
      {"min", *std::min_element(uy.begin(), uy.end())},
      {"max", *std::max_element(uy.begin(), uy.end())},
      {"absmax", std::fabs(*std::min_element(uy.begin(), uy.end()))},
      {"sum", uy[0] + uy[1] + uy[2] + uy[3] + uy[4]},
      {"MEAN", (uy[0] + uy[1] + uy[2] + uy[3] + uy[4]) / 5},
  };
  for (const auto& r : reductions) {
    SCOPED_TRACE(r.Operation);
    ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints (" + Interpreter().GetCommandText(centre) +
                                        ") (0, 1, 2, Step_3, 4) ResultTypes.Soil.Uy \"" + r.Operation + "\""))
        << Interpreter().LastExtraInfo();
    ASSERT_EQ(Interpreter().ReturnedValues().size(), 1u);
    EXPECT_NEAR(Interpreter().ReturnedValues()[0], r.Expected, 1e-12);
    EXPECT_EQ(Interpreter().LastExtraInfo(), runtime::Format("%g", {Interpreter().ReturnedValues()[0]}));
    EXPECT_TRUE(Interpreter().ReturnedObjects().empty());
  }
}

TEST_F(CurvePointCommandsTest, AStepWithoutResultsGivesNaN) {
  curves::TCurvePoint& centre = ChooseNode(431);
  const std::string point = "(" + Interpreter().GetCommandText(centre) + ")";
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + point + " (4, 7) ResultTypes.Soil.Uy"))
      << Interpreter().LastExtraInfo();
  ASSERT_EQ(Interpreter().ReturnedObjects().size(), 1u);
  const auto& values = dynamic_cast<const commands::TVrkValues&>(*Interpreter().ReturnedObjects()[0].Object);
  ASSERT_EQ(values.Values().size(), 2u);
  EXPECT_TRUE(std::isnan(values.Values()[1]));
  EXPECT_TRUE(values.HasNaN());
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + point + " (4, 7) ResultTypes.Soil.Uy \"max\""));
  EXPECT_TRUE(std::isnan(Interpreter().ReturnedValues().at(0)));
  // No steps: the operation answers nothing, which gives NaN.
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + point + " () ResultTypes.Soil.Uy \"sum\""));
  EXPECT_TRUE(std::isnan(Interpreter().ReturnedValues().at(0)));
}

TEST_F(CurvePointCommandsTest, RefusalsNameWhatIsWrong) {
  curves::TCurvePoint& centre = ChooseNode(431);
  const std::string point = "(" + Interpreter().GetCommandText(centre) + ")";
  commands::TVrkValuesList& results = commands::TVrkValuesList::GetInstance(&Project->ObjectManager());
  const int before = results.Count();
  const struct {
    std::string Command;
    const char* Message;
  } cases[] = {
      {"curveresults CurvePoints " + point + " (4) ResultTypes.Soil.Uy \"median\"",
       "Unknown operation \"median\" (known: "},
      {"curveresults CurvePoints " + point + " (Phase_1) ResultTypes.Soil.Uy", "Phase_1 is no step"},
      {"curveresults CurvePoints " + point + " (2.5) ResultTypes.Soil.Uy", "2.5 is no step"},
      {"curveresults CurvePoints (Step_1) (4) ResultTypes.Soil.Uy", "No form of \"curveresults\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    EXPECT_FALSE(Interpreter().Interpret(c.Command));
    EXPECT_NE(Interpreter().LastExtraInfo().find(c.Message), std::string::npos) << Interpreter().LastExtraInfo();
    EXPECT_EQ(results.Count(), before);
  }
}

}  // namespace
}  // namespace vrk::app
