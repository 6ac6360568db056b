#include "model/stages/calculation_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "model/phases/phase_data.h"
#include "objectmodel/errors.h"
#include "objectmodel/object_manager.h"

namespace vrk::model {
namespace {

using objectmodel::TVrkOwned;
using objectmodel::VrkNew;

// Two phases: 0 with steps 1..2, 1 with steps 3..4; step objects for 1..4.
class TFakeProjectManager : public IProjectManager {
 public:
  TFakeProjectManager() {
    for (int id : {0, 1}) {
      auto phase = std::make_unique<TPhaseData>();
      phase->SetID(id);
      phase->SetFirstStep(2 * id + 1);
      phase->SetLastStep(2 * id + 2);
      TPhaseParameterStrings strings;
      strings.Desc = id == 0 ? "Initial phase [InitialPhase]" : "Excavation [Phase_1]";
      phase->SetParameterStrings(strings);
      FPhases.Add(std::move(phase));
    }
    for (int p = 0; p < 2; ++p) {
      FPhaseObjects.push_back(VrkNew<TCalculationPhase>(&FManager, this, &FPhases[p]));
      for (int s = 2 * p + 1; s <= 2 * p + 2; ++s) {
        FStepObjects.push_back(VrkNew<TCalculationStep>(&FManager, this, FPhaseObjects.back().get(), s));
        FPhaseObjects.back()->Steps().Add(FStepObjects.back().get());
      }
    }
  }

  std::int32_t GetStep() const override { return Step; }
  std::int32_t GetPhase() const override { return Phase; }
  const TPhaseDataList* PhaseList() const override { return &FPhases; }
  TChangeStepErrorType SetStep(std::int32_t step) override {
    History.push_back(step);
    if (RefuseChanges) return ceProjectModified;
    if (step < 1 || step > 5) return ceStepNotFound;
    Step = step;
    return ceNone;
  }
  TChangeStepErrorType SetPhase(std::int32_t phaseID) override {
    Phase = phaseID;
    return ceNone;
  }
  void CreateCalculationInfoAndReached(std::int32_t step, std::int32_t, TVrkOwned<TCalcInfo>& calcInfo,
                                       TVrkOwned<TReached>& reached) override {
    ++Loads;
    reached = VrkNew<TReached>(&FManager);
    calcInfo = VrkNew<TCalcInfo>(&FManager, reached.get());
    LoadedStep = step;
  }
  std::vector<TCalculationPhase*> Phases() const override {
    std::vector<TCalculationPhase*> result;
    for (const auto& phase : FPhaseObjects) result.push_back(phase.get());
    return result;
  }
  std::vector<TCalculationStep*> Steps() const override {
    std::vector<TCalculationStep*> result;
    for (const auto& step : FStepObjects) result.push_back(step.get());
    return result;
  }

  TCalculationStep& StepObject(int step) { return *FStepObjects[static_cast<std::size_t>(step - 1)]; }
  TCalculationPhase& PhaseObject(int id) { return *FPhaseObjects[static_cast<std::size_t>(id)]; }
  objectmodel::TVrkObjectManager& Manager() { return FManager; }

  std::int32_t Step = 1, Phase = 0;
  int Loads = 0;
  bool RefuseChanges = false;
  std::int32_t LoadedStep = -1;
  std::vector<std::int32_t> History;

 private:
  objectmodel::TVrkObjectManager FManager;
  TPhaseDataList FPhases;
  std::vector<TVrkOwned<TCalculationPhase>> FPhaseObjects;
  std::vector<TVrkOwned<TCalculationStep>> FStepObjects;
};

TEST(CalculationStageTest, StepsLoadTheirSettingsOnce) {
  TFakeProjectManager project;
  TCalculationStep& step = project.StepObject(3);
  EXPECT_EQ(step.GetObjectTypeName(), "Step");
  TReached* reached = step.Reached();
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->ParentStep(), &step);
  EXPECT_NE(step.Info(), nullptr);
  EXPECT_EQ(project.Loads, 1);
  EXPECT_EQ(project.LoadedStep, 3);
  EXPECT_EQ(step.GetStepIndices(), std::vector<int>{3});

  // A step without number never loads.
  auto none = VrkNew<TCalculationStep>(&project.Manager(), &project, nullptr, -1);
  EXPECT_EQ(none->Info(), nullptr);
  EXPECT_EQ(none->Reached(), nullptr);
  EXPECT_EQ(project.Loads, 1);
}

TEST(CalculationStageTest, PhasesAnswerThroughTheirLastStep) {
  TFakeProjectManager project;
  TCalculationPhase& phase = project.PhaseObject(1);
  EXPECT_EQ(phase.GetObjectTypeName(), "Phase");
  EXPECT_EQ(phase.GetName(), "Phase_1");
  EXPECT_EQ(phase.Get(TCalculationPhase::Identification), "Excavation [Phase_1]");
  EXPECT_EQ(phase.Get(TCalculationPhase::StepsProperty), &phase.Steps());
  EXPECT_EQ(phase.GetStepIndices(), (std::vector<int>{3, 4}));
  EXPECT_EQ(phase.Reached(), project.StepObject(4).Reached());
  EXPECT_EQ(project.LoadedStep, 4);
  objectmodel::TVrkObjectList targets(nullptr);
  phase.GetProperties(targets);
  EXPECT_EQ(targets.Count(), 2);

  TPhaseData data;
  auto empty = VrkNew<TCalculationPhase>(&project.Manager(), &project, &data);
  EXPECT_EQ(empty->Info(), nullptr);
  EXPECT_EQ(empty->Reached(), nullptr);
}

TEST(CalculationStageTest, ChangingAndQueryingTheCurrentStage) {
  TFakeProjectManager project;
  EXPECT_EQ(CallGetCurrentStage(&project.StepObject(3)), &project.StepObject(1));
  EXPECT_TRUE(CallChangeStage(&project.StepObject(3)));
  EXPECT_EQ(project.Step, 3);
  EXPECT_TRUE(CallChangeStage(&project.PhaseObject(1)));
  EXPECT_EQ(CallGetCurrentStage(&project.PhaseObject(0)), &project.PhaseObject(1));

  TReached other(&project.Manager());
  try {
    CallChangeStage(&other);
    FAIL() << "no error";
  } catch (const objectmodel::EVrkException& error) {
    EXPECT_STREQ(error.what(), "Cannot call ChangeStage on object of type \"TReached\".");
  }
  EXPECT_THROW(CallGetCurrentStage(&other), objectmodel::EVrkException);
}

TEST(CalculationStageTest, ExecuteInStage) {
  struct TCase {
    const char* Name;
    std::int32_t Current;  // the project's step before
    int Target;            // the step object that runs the action
    bool Raises;
    bool Refused;
    bool Result;
    std::vector<std::int32_t> Changes;  // SetStep calls
    std::int32_t ActionStep;            // the step the action saw
  };
  const TCase cases[] = {
      {"current step", 2, 2, false, false, true, {}, 2},
      {"other step", 2, 4, false, false, true, {4, 2}, 4},
      {"other step, action raises", 2, 4, true, false, false, {4, 2}, 4},
      {"change refused: the action does not run", 2, 4, false, true, false, {4}, -1},
      // Step 5 has no step object: there is no way back, so the action runs
      // where the project is.
      {"current step without object", 5, 3, false, false, false, {}, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeProjectManager project;
    project.Step = c.Current;
    project.RefuseChanges = c.Refused;
    std::int32_t seen = -1;
    auto action = [&] {
      seen = project.Step;
      if (c.Raises) throw std::runtime_error("action failed");
    };
    if (c.Raises) {
      EXPECT_THROW(project.StepObject(c.Target).ExecuteInStage(action), std::runtime_error);
    } else {
      EXPECT_EQ(project.StepObject(c.Target).ExecuteInStage(action), c.Result);
    }
    EXPECT_EQ(project.History, c.Changes);
    EXPECT_EQ(seen, c.ActionStep);
    EXPECT_EQ(project.Step, c.Current);
  }
}

TEST(CalculationStageTest, PropertiesAndTheirOldName) {
  TFakeProjectManager project;
  TCalculationStep& step = project.StepObject(2);
  const auto& declarations = step.IntrinsicPropertyDeclarations();
  const auto* settings = dynamic_cast<const objectmodel::TIntrinsicFromPropertyDeclaration*>(
      declarations.GetDeclarationFor("InputSettings"));
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->ReadOnly());
  EXPECT_EQ(settings->GetValue<objectmodel::TVrkObject*>(step), step.Info());
  const auto* id =
      dynamic_cast<const objectmodel::TIntrinsicFromPropertyDeclaration*>(declarations.GetDeclarationFor("ID"));
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->GetValue<int>(step), 2);
  // Stored data and commands may still say "Info".
  ASSERT_NE(step.GetIntrinsicPropertyByName("InputSettings"), nullptr);
  EXPECT_EQ(step.GetSubObjectByIdentifier("Info"), step.GetIntrinsicPropertyByName("InputSettings"));
  TCalculationPhase& phase = project.PhaseObject(0);
  EXPECT_EQ(phase.GetSubObjectByIdentifier("Info"), phase.GetIntrinsicPropertyByName("InputSettings"));
}

}  // namespace
}  // namespace vrk::model
