// The phase and step results table over the footing reference project: one
// entry per saved step, the phase step of each phase, phases without
// results and gaps in the saved steps.

#include "files/project/phase_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "files/tests/test_support.h"

namespace vrk::files {
namespace {

// Builds TPhaseResults tables from a phase list and a project folder and checks which steps they
// hold and how steps and phases point at each other. The first test takes its phases from the
// project through the loader; the second makes them by hand, so that their step ranges can
// disagree with the files on disk. The phase list is handed over by address and is declared before
// the table, so it outlives it. Step lists are turned into vectors to compare numbers and order at
// once.
std::vector<std::int32_t> StepNumbers(const objectmodel::TVrkIntegerList& steps) {
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < steps.Count(); ++i) numbers.push_back(steps.Get(i));
  return numbers;
}

// Sets only the four values the table tests vary. The range is passed on as given, so a caller can
// ask for an empty one by putting the first step after the last.
std::unique_ptr<model::TPhaseData> Phase(std::int32_t id, bool hasResults, std::int32_t first, std::int32_t last) {
  auto phase = std::make_unique<model::TPhaseData>();
  phase->SetID(id);
  phase->SetHasResults(hasResults);
  phase->SetFirstStep(first);
  phase->SetLastStep(last);
  return phase;
}

// Members are initialised in the order they are declared, so the copy has to stand before the two
// paths taken from it.
class PhaseResultsTest : public ::testing::Test {
 protected:
  testing::TReferenceProjectCopy FCopy{"footing2d"};
  std::string FProject = FCopy.Folder().File("footing2d.v2dx");
  std::string FData = FCopy.Folder().File("footing2d.v2dxdat") + "/";

  // Returns void because the ASSERT macros leave the function with a plain return. Load comes
  // before LoadPhases, and each step is checked before the next relies on it.
  void LoadPhases(TProjectDir& dir, model::TPhaseDataList& phases) {
    auto loader = TProjectLoaderDispencer::GetProjectLoader(dir);
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->Load());
    ASSERT_TRUE(loader->LoadPhases(phases));
  }
};

TEST_F(PhaseResultsTest, ReferenceProjectListsEverySavedStepWithItsPhase) {
  TProjectDir dir(FProject, "", omNormal);
  model::TPhaseDataList phases;
  LoadPhases(dir, phases);
  TPhaseResults table(&phases, dir, false);
  EXPECT_EQ(StepNumbers(table.Phases()), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(StepNumbers(table.Steps()), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  struct Case {
    std::int32_t Step, Phase;
    bool IsPhaseStep;
  };
  // The phase step is the last step of its phase: phase 1 covers steps 1 and 2, so 2 is marked and
  // 1 is not. Phase 0 has the single step 0, which is therefore marked.
  const Case cases[] = {{0, 0, true}, {1, 1, false}, {2, 1, true}, {3, 2, false}, {4, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Step);
    TStepResult* step = table.GetStepResults(c.Step);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->StepNr(), c.Step);
    EXPECT_EQ(step->PhaseNr(), c.Phase);
    EXPECT_EQ(step->IsPhaseStep(), c.IsPhaseStep);
    // Compares addresses: a step refers to the very object the table hands out for its phase, not
    // to an equal one.
    EXPECT_EQ(step->PhaseResult(), table.GetPhaseResult(c.Phase));
    EXPECT_EQ(step->CalcInfo()->Reached(), step->Reached());
  }
  // No step was selected, and the table answers with the last of its list, 4. Numbers it does not
  // hold give null instead of an error.
  EXPECT_EQ(table.Step()->StepNr(), 4);
  EXPECT_EQ(table.GetStepResults(5), nullptr);
  EXPECT_EQ(table.GetPhaseResult(7), nullptr);
  EXPECT_EQ(table.GetPhaseResult(1)->LastStep(), table.GetStepResults(2));
  EXPECT_EQ(table.GetPhaseResult(1)->Description(), phases[1].Description());
  EXPECT_EQ(table.GetPhaseResult(2)->GetEnabledStructures(model::fsRigidBody).Count(), 0);
  // Each step takes the calculation type of its phase.
  table.FixCalcInfo();
  // The values come from the phases: step 0 belongs to phase 0 with type 7, step 3 to phase 2 with
  // type 1.
  EXPECT_EQ(table.GetStepResults(0)->CalcInfo()->CalculationTypeFromPhase(), 7);
  EXPECT_EQ(table.GetStepResults(3)->CalcInfo()->CalculationTypeFromPhase(), 1);
}

TEST_F(PhaseResultsTest, MissingStepFilesAreLeftOutUnlessTheLibraryHoldsTheSteps) {
  std::filesystem::remove(FData + "data.001");
  // The two files hold just a word, no step data, so being there is enough for a step to count as
  // saved.
  for (const char* name : {"data.006", "data.007"}) std::ofstream(FData + name) << "step";
  TProjectDir dir(FProject, "", omNormal);
  EXPECT_EQ(SavedSteps(dir), (std::set<std::int32_t>{0, 2, 3, 4, 6, 7}));

  model::TPhaseDataList phases;
  phases.Add(Phase(0, false, 0, 2));  // no results: no steps although 0 and 2 are saved
  phases.Add(Phase(1, true, 3, 7));   // 5 was never saved
  phases.Add(Phase(2, true, 9, 8));   // an empty range
  struct Case {
    bool IsRodkin;
    std::vector<std::int32_t> Steps;
  };
  // Phase 1 asks for 3 to 7. Without the library the missing file of step 5 takes it out; with it
  // the whole range stands, 5 included. Phases 0 and 2 add nothing either way.
  const Case cases[] = {{false, {3, 4, 6, 7}}, {true, {3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.IsRodkin);
    TPhaseResults table(&phases, dir, c.IsRodkin);
    // Phases without steps stay in the phase list; only the step list is shortened.
    EXPECT_EQ(StepNumbers(table.Phases()), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(StepNumbers(table.Steps()), c.Steps);
    EXPECT_EQ(table.GetPhaseResult(0)->Steps().Count(), 0);
    EXPECT_EQ(table.GetPhaseResult(2)->Steps().Count(), 0);
    EXPECT_EQ(StepNumbers(table.GetPhaseResult(1)->Steps()), c.Steps);
    // data.000 is on disk, but its phase is marked as having no results, so the step cannot be
    // reached through the table.
    EXPECT_EQ(table.GetStepResults(0), nullptr);
    EXPECT_TRUE(table.GetStepResults(7)->IsPhaseStep());
    EXPECT_FALSE(table.GetStepResults(6)->IsPhaseStep());
  }

  model::TPhaseDataList noPhases;
  TPhaseResults empty(&noPhases, dir, false);
  // With no phases there is no current step, and callers get null.
  EXPECT_EQ(empty.Step(), nullptr);
  EXPECT_EQ(empty.GetStepResults(0), nullptr);
}

}  // namespace
}  // namespace vrk::files
