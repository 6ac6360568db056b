// The "Run commands" window over an interpreter: typing and running
// commands, the feedback of a failure and its position, the answers pane,
// the history and completion.
#include "commands/gui/run_commands_form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include "commands/command_history.h"
#include "commands/fuzz/command_objects.h"
#include "commands/gui/command_editors.h"

namespace vrk::commands::gui {
namespace {

// Puts the window over a small world of test objects, with the history and the completer owned by
// the fixture and reached by the window through the functions handed to it.
class RunCommandsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStandardEditorClasses();
    // The commands are registered before the world is made and the completer is filled, which
    // happens once here and is not repeated during a test.
    testing::RegisterTestCommands();
    FWorld = std::make_unique<testing::TCommandWorld>();
    // The success flag is ignored, so failed commands enter the history as well. The interpreter
    // calls this once for each command, not once for each run.
    FWorld->Interpreter->SetOnCommandRun([this](const std::string& text, bool) { FHistory.Add(text); });
    TOutputAutoCompleteThesaurusProvider(FWorld->Interpreter->Environment()).ClearAndPopulateThesaurus(FCompleter);
    FForm = std::make_unique<TfrmRunCommands>(
        nullptr, [this] { return FWorld->Interpreter.get(); }, [this] { return &FHistory; },
        [this](const std::string& text, std::size_t cursor) { return FCompleter.CompletionsAt(text, cursor); });
    FForm->show();
    // Shortcuts reach active windows only.
    QApplication::setActiveWindow(FForm.get());
    // The tests look into the highlighting editor for its selection and its completion list, so
    // any other editor ends the set-up here.
    FEditor = dynamic_cast<TScintillaCommandEditor*>(FForm->Editor());
    ASSERT_NE(FEditor, nullptr);
    FEditor->setFocus();
  }
  // The order matters: the functions held by the window reach into the world, so the window goes
  // first, and the commands are unregistered once nothing is left that could run them.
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
  // One command from the first run and two from the second, the failed one included.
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
  // Accepting the entry replaces the whole word, "plot_1.draw", so the letter case typed for the
  // object is corrected too.
  EXPECT_EQ(FEditor->Text().toStdString(), "set Plot_1.DrawLegend");
  QTest::keyClicks(FEditor->Edit(), " nothing_like_it");
  // No completion begins like this word, and the answer says that no list was opened.
  EXPECT_FALSE(FEditor->ShowCompletions());
}

TEST_F(RunCommandsFormTest, TheAnswersPaneKeepsEveryRunAndWhatItAnswered) {
  EXPECT_TRUE(FEditor->PlaceholderText().contains("\"help\"")) << "the empty editor names help";
  FEditor->SetText("describe Plot_2");
  ASSERT_TRUE(FForm->RunText());
  FEditor->SetText("help");
  ASSERT_TRUE(FForm->RunText());
  // The feedback line holds the first line of a longer answer.
  EXPECT_TRUE(FForm->Feedback()->text().startsWith("OK: Commands")) << FForm->Feedback()->text().toStdString();
  // The ellipsis marks that the answer has more lines than the feedback shows.
  EXPECT_TRUE(FForm->Feedback()->text().endsWith(QStringLiteral(" \u2026")));
  FEditor->SetText("set Plot_1.DrawLegend True\nsett Plot_1.Intervals 3");
  EXPECT_FALSE(FForm->RunText());
  const std::string answers = FForm->Answers()->toPlainText().toStdString();
  // An empty line separates one run from the next.
  const std::string expectedStart = "> describe Plot_2\nA test plot\n\n> help\nCommands";
  // Searching backwards from position 0 can match at the very start alone, so this checks how the
  // pane begins.
  EXPECT_EQ(answers.rfind(expectedStart, 0), 0u) << answers;
  // These names come from a later part of the help text, which the feedback line leaves out.
  EXPECT_NE(answers.find("Plot_1, Plot_2"), std::string::npos) << "the whole answer: " << answers;
  EXPECT_NE(answers.find("> set Plot_1.DrawLegend True\n> sett Plot_1.Intervals 3\n"
                         "Line 2, column 1: Unknown command \"sett\""),
            std::string::npos)
      << answers;
}

TEST(RunCommandsForm, WithoutAProjectNothingRuns) {
  RegisterStandardEditorClasses();
  // The history and completion sources are left at their empty defaults, so the window must also
  // work without them.
  TfrmRunCommands form(nullptr, [] { return nullptr; });
  form.Editor()->SetText("set Plot_1.DrawLegend True");
  EXPECT_FALSE(form.RunText());
  EXPECT_EQ(form.Feedback()->text().toStdString(), "No project is open: there is nothing to run the commands on.");
  // Positions count code points: the accented letter counts once, which makes position 5 the first
  // character of the second line.
  EXPECT_EQ(DescribeErrorPosition("\xc3\xa9 x\nrename Plot_1 1st", 5, "bad"), "Line 2, column 1: bad");
  // Position 4 lies just past the three characters, where an error at the end of a text is
  // reported.
  EXPECT_EQ(DescribeErrorPosition("abc", 4, "end"), "Line 1, column 4: end");
}

}  // namespace
}  // namespace vrk::commands::gui
