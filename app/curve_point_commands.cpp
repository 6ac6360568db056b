/*
 * Connects two script commands on the curve points object to the project's curve data. A
 * registered handler receives a command context, finds the project manager through the target's
 * object manager, checks the arguments, does its work and leaves values and a text in the context.
 * Bad input is reported by throwing ECommandsError, which ends the command.
 * RegisterCurvePointCommands has to run before the commands can be found by name, and
 * UnregisterCurvePointCommands withdraws the same names.
 */
#include "app/curve_point_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "commands/commands_errors.h"
#include "commands/object_accessors.h"
#include "commands/values_list.h"
#include "curves/data/curve_point_results.h"
#include "curves/data/curve_points.h"
#include "model/stages/calculation_stage.h"
#include "runtime/format.h"
#include "visualization/result_type_tree.h"

namespace vrk::app {

using commands::TCommandContext;
using commands::TCommandValue;
using commands::TObjectAccessors;
using commands::TParamType;

namespace {

// Turns a mixed list of step objects and integers into plain step numbers, so (Step_3, 4) with an
// object whose ID is 3 gives 3, 4. Order and duplicates are kept, and an empty list gives an empty
// result. The first element of another kind throws, so no partial list gets out.
std::vector<std::int32_t> StepNumbers(const TCommandValue& steps) {
  std::vector<std::int32_t> numbers;
  for (const TCommandValue& step : steps.AsList()) {
    if (step.Kind == TCommandValue::cvObject) {
      const auto* object = dynamic_cast<const model::TCalculationStep*>(step.Object);
      if (object == nullptr)
        throw commands::ECommandsError(step.Describe() + " is no step: a step is a Step object or a step number");
      numbers.push_back(object->ID());
    } else if (step.IsInteger()) {
      numbers.push_back(step.AsInteger());
    } else {
      throw commands::ECommandsError(step.Describe() + " is no step: a step is a Step object or a step number");
    }
  }
  return numbers;
}

// Handles both registered forms of curveresults. The arguments are converted and checked in full
// before the result set is created, so a bad argument fails the command before it has produced a
// value.
void CurveResults(TCommandContext& context) {
  auto& curvePoints = dynamic_cast<curves::TCurvePoints&>(*context.Target());
  TOutputProjectManager& project = TOutputProjectManager::GetInstance(curvePoints.GetObjectManager());
  curves::TCurvesManager* manager = project.CurvesManager();
  if (manager == nullptr) throw commands::ECommandsError("The project has no curve data yet");
  std::vector<curves::TCurvePoint*> points;
  for (const TCommandValue& value : context.Argument(0).AsList()) {
    auto* point = dynamic_cast<curves::TCurvePoint*>(value.AsObject());
    if (point == nullptr) throw commands::ECommandsError(value.Describe() + " is no curve point");
    // A point chosen before the calculation depends on the calculation's own curve data. Testing
    // here lets the message name the point concerned.
    if (point->Origin() == model::cpcoPreCalc && !manager->CurveDataContainer().HasCXXData())
      throw commands::ECommandsError(point->Name() +
                                     " was chosen before the calculation, but the project has no calculation curves");
    points.push_back(point);
  }
  const std::vector<std::int32_t> steps = StepNumbers(context.Argument(1));
  const auto* resultType = dynamic_cast<const visualization::TIPResultTypeValue*>(context.Argument(2).AsObject());
  if (resultType == nullptr) throw commands::ECommandsError(context.Argument(2).Describe() + " is no result type");
  const commands::TOperation* operation = nullptr;
  // The argument count tells the two forms apart: a fourth argument is present just in the form
  // with an operation.
  if (context.ArgumentCount() > 3) {
    const std::string& name = context.Argument(3).AsText();
    operation = commands::TOperation::FindByName(name);
    if (operation == nullptr) {
      std::string known;
      for (const std::string& each : commands::TOperation::Names()) known += (known.empty() ? "" : ", ") + each;
      throw commands::ECommandsError("Unknown operation \"" + name + "\" (known: " + known + ")");
    }
  }
  const std::unique_ptr<curves::TCurvePointSetResults> set =
      curves::CreateCurveResults(manager->CurveDataContainer(), points, steps, resultType->ContourType());
  // The text says what came back, for the user at the command window.
  std::string shown;
  const auto show = [&shown](const std::string& text) { shown += (shown.empty() ? "" : ", ") + text; };
  if (operation != nullptr) {
    // The returned value keeps full double precision; just the shown text is shortened by %g, so
    // 0.123456789 is displayed as 0.123457.
    for (double value : set->CreateReducedResultsList(*operation)) {
      context.AddReturnedValue(value);
      show(runtime::Format("%g", {value}));
    }
  } else {
    for (commands::TVrkValues* values : set->CreateVrkValuesList()) {
      context.AddReturnedObject(values);
      show(values->Name());
    }
  }
  context.SetText(shown);
}

void SaveCurvePointsPreCalc(TCommandContext& context) {
  auto& curvePoints = dynamic_cast<curves::TCurvePoints&>(*context.Target());
  TOutputProjectManager& project = TOutputProjectManager::GetInstance(curvePoints.GetObjectManager());
  // An empty answer is the failure signal, so a successful save has to return a non-empty word,
  // which becomes the command's text.
  const std::string done = project.SaveCurvePointsPreCalc();
  // The box has told the user already; the script learns it too.
  if (done.empty()) throw commands::ECommandsError("Unable to save the CPS file");
  context.SetText(done);
}

}  // namespace

void RegisterCurvePointCommands() {
  const TParamType points = TParamType::List(TParamType::Object(curves::TCurvePoint::StaticClass()));
  const TParamType resultType = TParamType::Object(visualization::TIPResultTypeValue::StaticClass());
  // The step list is declared without an element type because StepNumbers accepts objects and
  // numbers side by side and does the checking itself.
  TObjectAccessors::Register(curves::TCurvePoints::StaticClass(), "curveresults",
                             {points, TParamType::List(), resultType}, CurveResults);
  TObjectAccessors::Register(curves::TCurvePoints::StaticClass(), "curveresults",
                             {points, TParamType::List(), resultType, TParamType::Text()}, CurveResults);
  TObjectAccessors::Register(curves::TCurvePoints::StaticClass(), "savecurvepointsprecalc", {}, SaveCurvePointsPreCalc);
}

// Works by class and command name, so a command added to the registration above needs its name
// here as well.
void UnregisterCurvePointCommands() {
  TObjectAccessors::Unregister(&curves::TCurvePoints::StaticClass(), "curveresults");
  TObjectAccessors::Unregister(&curves::TCurvePoints::StaticClass(), "savecurvepointsprecalc");
}

}  // namespace vrk::app
