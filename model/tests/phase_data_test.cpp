// Phases and steps: the phase tree, step ranges and names, and which steps
// exist on disk.

#include "model/phases/phase_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "model/model_errors.h"

namespace vrk::model {
namespace {

std::unique_ptr<TPhaseData> Phase(std::int32_t id, std::int32_t start, std::int32_t first = 0, std::int32_t last = 0) {
  auto phase = std::make_unique<TPhaseData>();
  phase->SetID(id);
  phase->Parameters().StartPhase = start;
  phase->SetFirstStep(first);
  phase->SetLastStep(last);
  return phase;
}

class FakeProjectDir : public IStepDataProbe {
 public:
  explicit FakeProjectDir(std::set<int> steps) : FSteps(std::move(steps)) {}
  bool StepDataExists(int step) override { return FSteps.count(step) > 0; }

 private:
  std::set<int> FSteps;
};

TEST(PhaseData, StepRangesAndNames) {
  struct Case {
    std::int32_t First, Last, NrSteps;
    const char* FirstName;
  };
  const Case cases[] = {{5, 4, 0, "N/A"},         {3, 65535, 0, "N/A"}, {-1, 4, 0, "N/A"},
                        {65535, 70000, 0, "N/A"}, {3, 3, 1, "3"},       {10, 20, 11, "10"}};
  for (const Case& c : cases) {
    TPhaseData phase;
    phase.SetFirstStep(c.First);
    phase.SetLastStep(c.Last);
    EXPECT_EQ(phase.NrSteps(), c.NrSteps) << c.First << ".." << c.Last;
    EXPECT_EQ(phase.FirstStepName(), c.FirstName) << c.First << ".." << c.Last;
  }
  TPhaseData phase;
  phase.SetFirstStep(-1);
  EXPECT_TRUE(phase.HasStep(-1));
  EXPECT_EQ(phase.Parameters().PorePressureType, -1);
}

TEST(PhaseData, DescriptionsNamesAndStatus) {
  TPhaseData phase;
  EXPECT_EQ(phase.Description(), "Initial");
  phase.SetID(7);
  EXPECT_EQ(phase.Description(), "Phase 7");
  EXPECT_EQ(phase.Name(), "");
  phase.ParameterStrings().Desc = "Excavation [Phase_2]";
  EXPECT_EQ(phase.Name(), "Phase_2");
  const std::pair<const char*, const char*> texts[] = {
      {"Excavation [Phase_2]", "Phase_2"}, {"no brackets", ""}, {"only] close", "only"}, {"][", ""}, {"[]", ""}};
  for (const auto& [text, name] : texts) EXPECT_EQ(TPhaseData::ExtractBracketedText(text), name) << text;

  EXPECT_EQ(TPhaseData::GetPorePressureTypeName(3), "Use pressures from previous phase");
  EXPECT_EQ(TPhaseData::GetPorePressureTypeName(0x100), "Phreatic");
  EXPECT_EQ(TPhaseData::GetPorePressureTypeName(4), "N/A");

  phase.Parameters().Error = 5;
  EXPECT_EQ(phase.CalcStatus(), 2);
  phase.Parameters().MarkedForCalc = true;
  EXPECT_EQ(phase.CalcStatus(), 1);
  phase.SetID(0);
  EXPECT_EQ(phase.CalcStatus(), 3);
  phase.SetResetDisp(false);
  EXPECT_EQ(phase.Parameters().IControl[4], 1);
  EXPECT_FALSE(phase.ResetDisp());
}

TEST(PhaseData, PreviewPicturesAreCopied) {
  TPhaseData phase;
  phase.SetPreviewGraphic(nullptr);
  EXPECT_EQ(phase.PreviewGraphic(), nullptr);
  objectmodel::TPngGraphic png;
  phase.SetPreviewGraphic(&png);
  ASSERT_NE(phase.PreviewGraphic(), nullptr);
  EXPECT_NE(phase.PreviewGraphic(), &png);
  phase.SetPreviewGraphic(nullptr);
  EXPECT_EQ(phase.PreviewGraphic(), nullptr);
}

TEST(PhaseDataList, TreeOrderingAndParents) {
  TPhaseDataList list;
  list.Add(Phase(0, -1));
  list.Add(Phase(1, 0));
  list.Add(Phase(3, 0));
  list.Add(Phase(2, 1));
  list.BuildParentReferences();
  EXPECT_EQ(list[3].Parent(), &list[1]);
  EXPECT_EQ(list[0].Parent(), nullptr);
  list.CreateOrdering();
  EXPECT_EQ(list[0].Ordering(), 0);
  EXPECT_EQ(list[1].Ordering(), 1);
  EXPECT_EQ(list[2].Ordering(), 3);
  EXPECT_EQ(list[3].Ordering(), 2);
  EXPECT_EQ(list.GetPhase(-5), &list[0]);
  EXPECT_EQ(list.GetIndexofPhase(2), 3);
  EXPECT_EQ(list.GetIndexofPhase(9), -1);
}

TEST(PhaseDataList, InvalidStartPhasesAreRefused) {
  const std::vector<std::vector<std::pair<int, int>>> lists = {
      {{0, -1}, {1, 5}},          // unknown start phase
      {{0, -1}, {1, 1}},          // starts from itself
      {{0, -1}, {1, 2}, {2, 1}},  // a cycle
  };
  for (const auto& phases : lists) {
    TPhaseDataList list;
    for (const auto& [id, start] : phases) list.Add(Phase(id, start));
    try {
      list.BuildParentReferences();
      FAIL() << "accepted";
    } catch (const EModelError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Invalid start phase ", 0), 0u) << error.what();
    }
    // The walk visits each phase once even with the cycle in place.
    list.CreateOrdering();
  }
}

TEST(PhaseDataList, StepLookUps) {
  TPhaseDataList list;
  EXPECT_THROW(list.GetPhaseOfStep(0), std::out_of_range);
  EXPECT_EQ(list.GetHighestStep(), -1);
  list.Add(Phase(0, -1, 0, 0));
  list.Add(Phase(1, 0, 1, 2)).SetHasResults(true);
  list.Add(Phase(2, 1, 3, 4)).SetHasPreviewData(true);
  EXPECT_EQ(list.GetPhaseOfStep(0), &list[0]);
  EXPECT_EQ(list.DeterminePhaseIDOfStep(4), 2);
  EXPECT_EQ(list.DeterminePhaseIDOfStep(9), -1);
  EXPECT_EQ(list.DetermineLastStepOfPhase(1), 2);
  EXPECT_EQ(list.DetermineLastStepOfPhase(7), -1);
  EXPECT_EQ(list.GetHighestStep(), 4);
  EXPECT_EQ(list.GetLastPhaseIdWithResults(), 1);
  EXPECT_EQ(list.GetLastPhaseIDforPreview(), 2);
}

TEST(PhaseDataList, ExistingSteps) {
  TPhaseDataList list;
  list.Add(Phase(0, -1, 10, 20)).SetHasResults(true);
  list.Add(Phase(1, 0, 21, 30));  // no results: its files do not count
  FakeProjectDir dir({14, 18, 25});
  const TStepList first = list.CreateExistingStepsList(&dir, ssFirstExistingInPhase);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Step(), 14);
  EXPECT_EQ(first[0].Phase(), 0);
  const TStepList all = list.CreateExistingStepsList(&dir, ssAllExistingInPhase);
  const auto numbers = CreateStepNumberList(all);
  ASSERT_EQ(numbers->Count(), 2);
  EXPECT_EQ(numbers->Get(1), 18);
  EXPECT_TRUE(list.CreateExistingStepsList(nullptr, ssAllExistingInPhase).empty());
}

TEST(PhaseDataList, IdenticalLists) {
  TPhaseDataList a;
  TPhaseDataList b;
  a.Add(Phase(1, 0)).ParameterStrings().Desc = "x";
  b.Add(Phase(1, 0)).ParameterStrings().Desc = "x";
  b[0].Parameters().B1 = 9;  // kernel flag bytes are not compared
  EXPECT_TRUE(a.IsIdenticalTo(b));
  b[0].ParameterStrings().Desc = "X";
  EXPECT_FALSE(a.IsIdenticalTo(b));
}

}  // namespace
}  // namespace vrk::model

namespace vrk::model {
namespace {

// footing2d's three phases as its reference description lists them.
TEST(PhaseDataList, FootingPhasesFormAChain) {
  std::ifstream file(std::string(VRK_TEST_DATA_DIR) + "/footing2d/expected.json");
  const nlohmann::json expected = nlohmann::json::parse(file);
  TPhaseDataList list;
  for (const nlohmann::json& phase : expected.at("phases")) {
    auto data = Phase(phase.at("id").get<int>(), phase.at("previous_phase").get<int>(),
                      phase.at("first_step").get<int>(), phase.at("last_step").get<int>());
    data->ParameterStrings().Desc = phase.at("description").get<std::string>();
    list.Add(std::move(data));
  }
  list.BuildParentReferences();
  list.CreateOrdering();
  ASSERT_EQ(list.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& phase = expected.at("phases")[static_cast<std::size_t>(i)];
    EXPECT_EQ(list[i].Name(), phase.at("name").get<std::string>());
    EXPECT_EQ(list[i].Ordering(), i);
    EXPECT_EQ(list[i].NrSteps(), static_cast<int>(phase.at("saved_steps").size()));
    EXPECT_EQ(list[i].Parent(), i == 0 ? nullptr : &list[i - 1]);
  }
}

}  // namespace
}  // namespace vrk::model
