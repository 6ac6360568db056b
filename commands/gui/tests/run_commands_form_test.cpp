// The "Run commands" window over an interpreter: typing and running
// commands, the feedback of a failure and its position, the history and
// completion.
#include "commands/gui/run_commands_form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include "commands/command_history.h"
#include "commands/fuzz/command_objects.h"
#include "commands/gui/command_editors.h"

namespace vrk::commands::gui {
namespace {

class RunCommandsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStandardEditorClasses();
    testing::RegisterTestCommands();
    FWorld = std::make_unique<testing::TCommandWorld>();
    FWorld->Interpreter->SetOnCommandRun([this](const std::string& text, bool) { FHistory.Add(text); });
    TOutputAutoCompleteThesaurusProvider(FWorld->Interpreter->Environment()).ClearAndPopulateThesaurus(FCompleter);
    FForm = std::make_unique<TfrmRunCommands>(
        nullptr, [this] { return FWorld->Interpreter.get(); }, [this] { return &FHistory; },
        [this](const std::string& text, std::size_t cursor) { return FCompleter.CompletionsAt(text, cursor); });
    FForm->show();
    // Shortcuts reach active windows only.
    QApplication::setActiveWindow(FForm.get());
    FEditor = dynamic_cast<TScintillaCommandEditor*>(FForm->Editor());
    ASSERT_NE(FEditor, nullptr);
    FEditor->setFocus();
  }
  void TearDown() override {
    FForm.reset();
    FWorld.reset();
    testing::UnregisterTestCommands();
  }

  TCommandHistory FHistory;
  TAutoCompleter FCompleter;
  std::unique_ptr<testing::TCommandWorld> FWorld;
  std::unique_ptr<TfrmRunCommands> FForm;
  TScintillaCommandEditor* FEditor = nullptr;
};

TEST_F(RunCommandsFormTest, TypedCommandsRunAndAMisspeltOneChangesNothing) {
  QTest::keyClicks(FEditor->Edit(), "set Plot_1.DrawLegend True");
  QTest::keyClick(FEditor->Edit(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(FWorld->Plot1->Get(testing::TTestPlot::DrawLegend));
  EXPECT_EQ(FForm->Feedback()->text().toStdString(), "OK");
  ASSERT_EQ(FForm->History()->count(), 1);
  EXPECT_EQ(FForm->History()->item(0)->text().toStdString(), "set Plot_1.DrawLegend True");

  FEditor->SetText("set Plot_1.DrawLegend False\nsett Plot_1.Intervals 3");
  QTest::mouseClick(FForm->RunButton(), Qt::LeftButton);
  EXPECT_EQ(FForm->Feedback()->text().toStdString(), "Line 2, column 1: Unknown command \"sett\"");
  EXPECT_EQ(FEditor->Edit()->selectedText().toStdString(), "sett Plot_1.Intervals 3");
  // The first line ran; the misspelt one changed nothing.
  EXPECT_FALSE(FWorld->Plot1->Get(testing::TTestPlot::DrawLegend));
  EXPECT_EQ(FWorld->Plot1->Get(testing::TTestPlot::Intervals), 0);
  EXPECT_EQ(FForm->History()->count(), 3);

  FEditor->SetText("describe Plot_2");
  EXPECT_TRUE(FForm->RunText());
  EXPECT_EQ(FForm->Feedback()->text().toStdString(), "OK: A test plot");
}

TEST_F(RunCommandsFormTest, CtrlSpaceCompletesTheWordBeforeTheCursor) {
  QTest::keyClicks(FEditor->Edit(), "set plot_1.draw");
  QTest::keyClick(FEditor->Edit(), Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(FEditor->Edit()->isListActive());
  QTest::keyClick(FEditor->Edit(), Qt::Key_Return);
  EXPECT_EQ(FEditor->Text().toStdString(), "set Plot_1.DrawLegend");
  QTest::keyClicks(FEditor->Edit(), " nothing_like_it");
  EXPECT_FALSE(FEditor->ShowCompletions());
}

TEST(RunCommandsForm, WithoutAProjectNothingRuns) {
  RegisterStandardEditorClasses();
  TfrmRunCommands form(nullptr, [] { return nullptr; });
  form.Editor()->SetText("set Plot_1.DrawLegend True");
  EXPECT_FALSE(form.RunText());
  EXPECT_EQ(form.Feedback()->text().toStdString(), "No project is open: there is nothing to run the commands on.");
  EXPECT_EQ(DescribeErrorPosition("\xc3\xa9 x\nrename Plot_1 1st", 5, "bad"), "Line 2, column 1: bad");
  EXPECT_EQ(DescribeErrorPosition("abc", 4, "end"), "Line 1, column 4: end");
}

}  // namespace
}  // namespace vrk::commands::gui
