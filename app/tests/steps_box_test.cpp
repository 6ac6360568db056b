// The steps box on the calculated reference project: the phase and step
// lists, stepping with Ctrl+Up and Ctrl+Down, the answers to failed step
// changes and the watch on intermediate results.

#include "app/steps_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/fake_main_window_host.h"
#include "app/tests/opened_project_support.h"
#include "files/binary_file.h"
#include "files/tests/test_support.h"
#include "model/mesh/node.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/message_box.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;
using testing::TFakeMainWindowHost;

std::vector<std::string> ItemTexts(const TStepsBox& box) {
  std::vector<std::string> texts;
  for (const TStepsBoxItem& item : box.Items()) texts.push_back(item.Text);
  return texts;
}

TEST(StepsBox, PhasesOfCalculationResultsWithTheirLastSteps) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  host.Add(copy.Open(CallType(5), 4));
  TStepsBox box(host);
  box.Refill();
  EXPECT_EQ(ItemTexts(box),
            (std::vector<std::string>{"Initial phase [InitialPhase] (Step 0)", "Settlement [Phase_1] (Step 2)",
                                      "Footing load [Phase_2] (Step 4)"}));
  EXPECT_TRUE(box.Enabled());
  EXPECT_EQ(box.SelectedIndex(), 2);
  EXPECT_EQ(box.ArrowsHint(), "Change current phase\nCtrl+Up for previous phase\nCtrl+Down for next phase");
  EXPECT_EQ(box.ModeButtonHint(), "Switch between phases");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(box.IsItemGrey(i)) << i;

  // A phase without results is drawn grey.
  host.Active->PhaseDataList()[1].SetHasResults(false);
  EXPECT_TRUE(box.IsItemGrey(1));
  EXPECT_FALSE(box.IsItemGrey(0));
}

TEST(StepsBox, CtrlUpLoadsThePreviousPhaseAtItsLastStep) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
  TStepsBox box(host);
  int changes = 0;
  box.OnChanged = [&] { ++changes; };
  box.Refill();

  box.NextStep();  // already on the last phase
  EXPECT_EQ(project->GetStep(), 4);
  box.PreviousStep();
  EXPECT_EQ(box.SelectedIndex(), 1);
  EXPECT_EQ(project->GetPhase(), 1);
  EXPECT_EQ(project->GetStep(), 2);
  EXPECT_GT(changes, 0);
  EXPECT_GT(host.Focused, 0);
  box.PreviousStep();
  box.PreviousStep();  // on the first item: nothing
  EXPECT_EQ(project->GetStep(), 0);
  EXPECT_EQ(box.SelectedIndex(), 0);
  box.NextStep();
  EXPECT_EQ(project->GetStep(), 2);
  EXPECT_TRUE(copy.Boxes.Entries().empty());
}

TEST(StepsBox, StepModeListsEveryStepWithResults) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
  TStepsBox box(host);
  box.Refill();
  box.SwitchMode(true);
  ASSERT_EQ(box.Items().size(), 5u);
  for (int step = 0; step < 5; ++step) {
    const TStepsBoxItem& item = box.Items()[step];
    ASSERT_TRUE(item.Step.has_value());
    EXPECT_EQ(item.Step->Step(), step);
    const std::string phase = copy.Expected["phases"][item.Step->Phase()]["description"].get<std::string>();
    EXPECT_EQ(item.Text.rfind("Step " + std::to_string(step) + " (" + phase + ")", 0), 0u) << item.Text;
  }
  EXPECT_EQ(box.SelectedIndex(), 4);
  EXPECT_EQ(box.ModeButtonHint(), "Switch between steps");
  EXPECT_EQ(box.ArrowsHint(), "Change current step\nCtrl+Up for previous step\nCtrl+Down for next step");
  EXPECT_FALSE(box.IsItemGrey(0));  // only phases are drawn grey

  box.PreviousStep();
  EXPECT_EQ(project->GetStep(), 3);
  EXPECT_EQ(project->GetPhase(), 2);
  box.Choose(1);
  EXPECT_EQ(project->GetStep(), 1);

  // Back in phase mode the selected phase is applied; it is the phase of
  // the step shown, so the step stays.
  box.SwitchMode(false);
  EXPECT_EQ(box.Items().size(), 3u);
  EXPECT_EQ(box.SelectedIndex(), 1);
  EXPECT_EQ(project->GetStep(), 1);
  box.NextStep();
  EXPECT_EQ(project->GetStep(), 4);
}

TEST(StepsBox, EmptyAndDisabledWithoutAListableProject) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TStepsBox box(host);
  box.Refill();
  EXPECT_FALSE(box.Enabled());
  EXPECT_TRUE(box.Items().empty());
  EXPECT_EQ(box.ArrowsHint(), "");
  EXPECT_FALSE(box.IsItemDrawn());
  box.NextStep();
  box.SwitchMode(true);  // only while enabled
  EXPECT_FALSE(box.StepMode());

  // The generated mesh (call type 1) has no step navigation.
  host.Add(copy.Open(CallType(1), 0));
  box.Refill();
  EXPECT_FALSE(box.Enabled());
  EXPECT_TRUE(box.Items().empty());
  EXPECT_TRUE(box.IsItemDrawn());
}

TEST(StepsBox, PreviewListsPhasesWithoutStepsGreyWithoutPreviewData) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  host.Add(copy.Open(CallType(4), 2));
  TStepsBox box(host);
  box.Refill();
  EXPECT_EQ(ItemTexts(box), (std::vector<std::string>{"Initial phase [InitialPhase]", "Settlement [Phase_1]",
                                                      "Footing load [Phase_2]"}));
  EXPECT_EQ(box.SelectedIndex(), 2);
  host.Active->PhaseDataList()[0].SetHasPreviewData(false);
  host.Active->PhaseDataList()[1].SetHasResults(false);
  EXPECT_TRUE(box.IsItemGrey(0));
  EXPECT_FALSE(box.IsItemGrey(1));
}

TEST(StepsBox, AFailedStepChangeStaysOnTheFormerStepWithoutAQuestion) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
  TStepsBox box(host);
  box.Refill();
  std::ofstream(copy.Data("data.002"), std::ios::trunc) << "damaged";
  box.PreviousStep();
  // The project said why and went back: there is nothing to ask.
  ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
  EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_EQ(project->GetStep(), 4);
  EXPECT_EQ(project->GetPhase(), 2);
  EXPECT_EQ(box.SelectedIndex(), 2);
  EXPECT_TRUE(host.Removed.empty());
}

TEST(StepsBox, WhenNotEvenTheFormerStepLoadsTheQuestionDecides) {
  for (const int answer : {runtime::IDYES, runtime::IDNO}) {
    SCOPED_TRACE(answer == runtime::IDYES ? "yes" : "no");
    TFootingCopy copy;
    TFakeMainWindowHost host;
    host.Add(copy.Open(CallType(5), 4));
    TStepsBox box(host);
    box.Refill();
    // Damaged while open: the step asked for and the one it came from.
    std::ofstream(copy.Data("data.002"), std::ios::trunc) << "damaged";
    std::ofstream(copy.Data("data.004"), std::ios::trunc) << "damaged";
    copy.Boxes.DefaultAnswer = runtime::IDOK;
    copy.Boxes.QueueAnswer(runtime::IDOK);  // the loader's own report
    copy.Boxes.QueueAnswer(answer);
    box.PreviousStep();
    const auto question = std::find_if(copy.Boxes.Entries().begin(), copy.Boxes.Entries().end(),
                                       [](const auto& entry) { return entry.Caption == "Reload step"; });
    ASSERT_NE(question, copy.Boxes.Entries().end());
    EXPECT_EQ(question->Text,
              "The selected step could not be opened. Do you want to return to the previous step? (If not, the "
              "project will be closed.)");
    // Either way the project goes: "yes" finds the former step damaged too.
    // Its views may save their work first, as the close cannot be
    // cancelled.
    EXPECT_EQ(host.Closing,
              (std::vector<std::string>{"offer to save " + copy.ProjectFile(), "remove " + copy.ProjectFile()}));
    EXPECT_TRUE(host.Owned.empty());
    EXPECT_EQ(host.MayCloseQuestions, 0) << "nothing offers to keep the project open";
  }
}

// The change is refused, and the step it came from cannot be read at that
// moment either (it is being written); by the time the user answers the
// question it can. "Yes" shows that step again, not the last step of its
// phase.
TEST(StepsBox, YesToTheQuestionGivesBackTheStepShownBefore) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 3));
  ASSERT_EQ(project->GetStep(), 3);
  // The largest settlement of the shown step.
  const auto settlement = [project] {
    const results::TBufNodeVectorData& u = project->Data().ResultData().GetVectorContourBuffer(model::ctUtot);
    const model::TNodeList& nodes = project->Data().Nodes();
    double largest = 0;
    for (int i = 0; i < nodes.Count(); ++i) largest = std::max(largest, -u.GetVector(nodes[i].ID()).Y);
    return largest;
  };
  const double shown = settlement();
  ASSERT_GT(shown, 0);
  TStepsBox box(host);
  box.Refill();
  std::ofstream(copy.Data("data.002"), std::ios::trunc) << "damaged";
  const std::string formerStep = files::testing::ReadFileBytes(copy.Data("data.003"));
  class TAnswers final : public runtime::IMessageBoxPresenter {
   public:
    explicit TAnswers(std::function<int(const std::string&)> answer)
        : FAnswer(std::move(answer)), FPrevious(runtime::SetMessageBoxPresenter(this)) {}
    ~TAnswers() override { runtime::SetMessageBoxPresenter(FPrevious); }
    int ShowMessageBox(const std::string&, const std::string& caption, int) override { return FAnswer(caption); }

   private:
    std::function<int(const std::string&)> FAnswer;
    runtime::IMessageBoxPresenter* FPrevious;
  };
  std::vector<std::string> captions;
  const TAnswers answers([&](const std::string& caption) {
    captions.push_back(caption);
    if (caption == "Reload step") {
      files::testing::WriteFileBytes(copy.Data("data.003"), formerStep);
      return runtime::IDYES;
    }
    std::ofstream(copy.Data("data.003"), std::ios::trunc) << "being written";
    return runtime::IDOK;
  });
  box.PreviousStep();
  EXPECT_EQ(captions, (std::vector<std::string>{"Data model status", "Reload step"}));
  EXPECT_TRUE(host.Removed.empty());
  EXPECT_EQ(project->GetStep(), 3);
  EXPECT_EQ(project->GetPhase(), 2);
  EXPECT_FALSE(project->HoldsNoStep());
  EXPECT_EQ(settlement(), shown);
  EXPECT_EQ(box.SelectedIndex(), 2);
}

TEST(StepsBox, ModifiedProjectReloadContinueOrClose) {
  for (TModifiedProjectAnswer answer :
       {TModifiedProjectAnswer::Reload, TModifiedProjectAnswer::Continue, TModifiedProjectAnswer::Close}) {
    TFootingCopy copy;
    TFakeMainWindowHost host;
    TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
    TStepsBox box(host);
    box.Refill();
    project->PhaseDataList()[1].ParameterStrings().Desc = "Renamed [Phase_1]";
    host.ModifiedAnswer = answer;
    box.PreviousStep();
    EXPECT_EQ(host.ModifiedQuestions, 1);
    switch (answer) {
      case TModifiedProjectAnswer::Reload:
        ASSERT_EQ(host.Opened.size(), 1u);
        EXPECT_EQ(host.Opened[0].File, copy.ProjectFile());
        EXPECT_EQ(host.Opened[0].Step, 0);
        EXPECT_EQ(host.Opened[0].CallType, model::TCallType::CalculationResults);
        EXPECT_EQ(host.Removed.size(), 1u);
        break;
      case TModifiedProjectAnswer::Continue:
        // Open on its data, without step navigation.
        EXPECT_TRUE(host.Removed.empty());
        EXPECT_EQ(project->GetStep(), 4);
        EXPECT_FALSE(box.Enabled());
        EXPECT_TRUE(box.Items().empty());
        break;
      case TModifiedProjectAnswer::Close:
        EXPECT_TRUE(host.Opened.empty());
        EXPECT_EQ(host.Removed.size(), 1u);
        break;
    }
    EXPECT_EQ(host.MayCloseQuestions, answer == TModifiedProjectAnswer::Continue ? 0 : 1)
        << "reloading and closing ask the views first";
  }
}

// A view that stays open when asked (a changed chart, Cancel) keeps the
// project on its data, as "Continue" does: neither reloaded nor closed.
TEST(StepsBox, ModifiedProjectWhoseViewStaysOpenIsKept) {
  for (TModifiedProjectAnswer answer : {TModifiedProjectAnswer::Reload, TModifiedProjectAnswer::Close}) {
    TFootingCopy copy;
    TFakeMainWindowHost host;
    TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
    TStepsBox box(host);
    box.Refill();
    project->PhaseDataList()[1].ParameterStrings().Desc = "Renamed [Phase_1]";
    host.ModifiedAnswer = answer;
    host.MayClose = false;
    box.PreviousStep();
    EXPECT_EQ(host.MayCloseQuestions, 1);
    EXPECT_TRUE(host.Opened.empty());
    EXPECT_TRUE(host.Removed.empty());
    EXPECT_EQ(project->GetStep(), 4);
    EXPECT_FALSE(box.Enabled());
  }
}

TEST(StepsBox, ReloadThatCannotOpenKeepsTheProject) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
  TStepsBox box(host);
  box.Refill();
  project->PhaseDataList()[1].ParameterStrings().Desc = "Renamed [Phase_1]";
  host.ModifiedAnswer = TModifiedProjectAnswer::Reload;
  host.FailOpen = true;
  box.PreviousStep();
  EXPECT_TRUE(host.Removed.empty());
  ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
  EXPECT_EQ(copy.Boxes.Entries()[0].Text, "cannot open");
  EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Error");
}

TEST(StepsBox, IntermediateResultsAlwaysListSteps) {
  TFootingCopy copy;
  {
    // The kernel's curve-result file of its first step names the phase it
    // is calculating.
    files::TBinaryFile curves;
    curves.SetIntValue("GENERAL", 0, 2);
    curves.SetIntValue("GENERAL", 1, 0);
    curves.SaveAsBinary(copy.Data("data.001.cxx").string());
  }
  TFakeMainWindowHost host;
  TOutputProjectManager* project = host.Add(copy.Open(model::TCallType::PreviewIntermediateResults, -1));
  TStepsBox box(host);
  box.Refill();
  EXPECT_FALSE(box.StepMode());  // the button's state is not needed
  ASSERT_FALSE(box.Items().empty());
  for (const TStepsBoxItem& item : box.Items()) EXPECT_TRUE(item.Step.has_value()) << item.Text;
  ASSERT_GE(box.SelectedIndex(), 0);
  EXPECT_EQ(box.Items()[box.SelectedIndex()].Step->Step(), project->GetStep());
  EXPECT_FALSE(box.IsItemGrey(0));

  // On the last step the list is read again before stepping on; without
  // new steps nothing changes.
  const std::size_t count = box.Items().size();
  while (box.SelectedIndex() + 1 < static_cast<int>(count)) box.NextStep();
  const int last = project->GetStep();
  box.NextStep();
  EXPECT_EQ(box.Items().size(), count);
  EXPECT_EQ(project->GetStep(), last);
  EXPECT_TRUE(copy.Boxes.Entries().empty());
}

TEST(StepsBox, VanishedIntermediateResultsAskedOncePerProject) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  host.Add(copy.NewProject(CallType(11)));
  host.Add(copy.NewProject(CallType(11)));
  host.Add(copy.NewProject(CallType(5)));
  TStepsBox box(host);
  box.CheckIntermediateResults();  // the folder is still there
  EXPECT_TRUE(copy.Boxes.Entries().empty());

  std::filesystem::remove_all(copy.Folder());
  host.ModalOpen = true;
  box.CheckIntermediateResults();  // waits while a modal form is open
  EXPECT_TRUE(copy.Boxes.Entries().empty());
  host.ModalOpen = false;

  // From the last project to the first: the second says no, the first yes.
  copy.Boxes.QueueAnswer(runtime::IDNO);
  copy.Boxes.QueueAnswer(runtime::IDYES);
  box.CheckIntermediateResults();
  ASSERT_EQ(copy.Boxes.Entries().size(), 2u);
  EXPECT_EQ(copy.Boxes.Entries()[0].Text,
            "The intermediate results are no longer available (Perhaps the phase calculation has been finished).\n"
            "Do you want to close the project?");
  EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Active view");
  ASSERT_EQ(host.Owned.size(), 2u);
  EXPECT_EQ(host.Owned[0]->GetCallType(), CallType(11));
  EXPECT_EQ(host.Owned[1]->GetCallType(), CallType(5));

  // Never asked again, whatever the answer was.
  box.CheckIntermediateResults();
  EXPECT_EQ(copy.Boxes.Entries().size(), 2u);
}

TEST(StepsBox, DropDownWidthMeasuresTheFirstHundredItems) {
  const auto width = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
  // Fewer items than lines: the thumb only; the box's own width when wider.
  EXPECT_EQ(StepsDropDownWidth(100, 5, 17, 12, {"abc", "abcdefghijklmno"}, width), 155);
  EXPECT_EQ(StepsDropDownWidth(300, 5, 17, 12, {"abc"}, width), 300);
  // More items than lines add the scroll bar; item 101 is not measured.
  std::vector<std::string> texts(101, "x");
  texts[100] = std::string(50, 'w');
  EXPECT_EQ(StepsDropDownWidth(10, 5, 17, 12, texts, width), 5 + 17 + 10);
  texts[99] = std::string(20, 'w');
  EXPECT_EQ(StepsDropDownWidth(10, 5, 17, 12, texts, width), 5 + 17 + 200);
}

}  // namespace
}  // namespace vrk::app
