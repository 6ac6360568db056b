// The interpreter on the test objects: dispatch to a target, to default
// objects and to global commands; "set" and "rename" as the access
// strategy makes them; errors that point at their token and change nothing;
// the undo step of a command and its rollback; prediction; returns.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>

#include "command_test_objects.h"
#include "commands/standard_commands.h"
#include "commands/values_list.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/logging.h"

namespace vrk::commands::testing {
namespace {

using objectmodel::TVarRec;

// Goes through the access strategy instead of typed commands: the strategy writes the command
// text, asks for a prediction and runs it. The list of texts collected on the way shows which
// attempts were run at all.
TEST_F(CommandLanguageTest, SetAndRenameAsTheDefaultStrategyMakesThem) {
  objectmodel::TVrkIntrinsicProperty& legend = Plot1().Property(TTestPlot::DrawLegend);
  // Failed runs are marked, so that an attempt which ran and failed can be told from one that was
  // predicted to fail and left no entry.
  std::vector<std::string> run;
  Interpreter().SetOnCommandRun(
      [&](const std::string& text, bool success) { run.push_back(text + (success ? "" : " (failed)")); });

  EXPECT_TRUE(objectmodel::TASIP_Default::SetValue(legend, objectmodel::BooleanVarRec(true), Interpreter()));
  EXPECT_TRUE(Plot1().Get(TTestPlot::DrawLegend));
  // Zero means that the property already holds the value.
  EXPECT_EQ(objectmodel::TASIP_Default::CompareValue(legend, objectmodel::BooleanVarRec(true)), 0);

  objectmodel::TVrkIntrinsicProperty& name = *Plot1().GetIntrinsicPropertyByName("Name");
  EXPECT_TRUE(objectmodel::TASIP_Default::SetValue(name, objectmodel::StringVarRec("Main"), Interpreter()));
  EXPECT_EQ(Plot1().Name(), "Main");

  // A read-only property is predicted to fail: nothing runs.
  objectmodel::TVrkIntrinsicProperty& fixed = Plot1().Property(TTestPlot::Fixed);
  EXPECT_FALSE(objectmodel::TASIP_Default::SetValue(fixed, objectmodel::BooleanVarRec(true), Interpreter()));
  // A rename to a taken name runs all the same and reports why it failed.
  EXPECT_FALSE(objectmodel::TASIP_Default::SetValue(name, objectmodel::StringVarRec("Plot_2"), Interpreter()));
  // The reason for the failure is kept as the extra information of the last run.
  EXPECT_NE(Interpreter().LastExtraInfo().find("taken"), std::string::npos) << Interpreter().LastExtraInfo();
  EXPECT_EQ(Plot1().Name(), "Main");

  // Command texts use the name of the moment: after the first rename the plot is addressed as
  // Main. The read-only property has no entry here.
  EXPECT_EQ(run, (std::vector<std::string>{"set Plot_1.DrawLegend True", "rename Plot_1 \"Main\"",
                                           "rename Main \"Plot_2\" (failed)"}));
  // One undo step per command that changed something.
  EXPECT_EQ(Manager().GetUndoName(0), "rename Plot_1 \"Main\"");
  // Index 0 is the latest step. That it still names the first rename shows that the failed one
  // left no step behind.
  EXPECT_EQ(Manager().GetUndoName(1), "set Plot_1.DrawLegend True");
}

TEST_F(CommandLanguageTest, GetValueAndTheValuesListSayWhatIsWrong) {
  EXPECT_EQ(objectmodel::VarRecAsInteger(objectmodel::TASIP_Default::GetValue(Plot1().Property(TTestPlot::Intervals))),
            0);
  // A bare property without owner or kind has no value to hand out, so asking for one must raise
  // an error that says so.
  objectmodel::TVrkOwned<objectmodel::TVrkIntrinsicProperty> plain =
      objectmodel::VrkNew<objectmodel::TVrkIntrinsicProperty>(nullptr, nullptr);
  try {
    objectmodel::TASIP_Default::GetValue(*plain);
    ADD_FAILURE() << "no error";
  } catch (const objectmodel::EVrkException& error) {
    EXPECT_STREQ(error.what(), "TASIP_Default.DoGetValue called with wrong var type");
  }
  try {
    // The list has to be initialized for a manager before it can be fetched; GetInstance does not
    // make it on demand.
    TVrkValuesList::GetInstance(&Manager());
    ADD_FAILURE() << "no error";
  } catch (const ECommandsError& error) {
    EXPECT_STREQ(error.what(), "Instance does not exist. Use InitializeInstance before GetInstance.");
  }
}

TEST_F(CommandLanguageTest, ToggleCommandsSetReadAndClearARunTimeToggle) {
  ASSERT_TRUE(Interpreter().Interpret("__settoggle \"CMD_TEST_TOGGLE\" True"));
  ASSERT_TRUE(Interpreter().Interpret("__gettoggle \"CMD_TEST_TOGGLE\""));
  EXPECT_EQ(Interpreter().LastExtraInfo(), "True");
  EXPECT_TRUE(objectmodel::HiddenSettingEnabled("CMD_TEST_TOGGLE"));
  // Single quotes serve as well as double ones and the toggle's name ignores case. Two commands
  // run here, and the extra information is that of the last.
  ASSERT_TRUE(Interpreter().Interpret("__settoggle 'cmd_test_toggle' False\n__gettoggle 'CMD_TEST_TOGGLE'"));
  EXPECT_EQ(Interpreter().LastExtraInfo(), "False");
  // Removes the entry altogether, where setting it to False would leave one. It also keeps the
  // toggle from outliving this test.
  ASSERT_TRUE(Interpreter().Interpret("__delruntimetoggle \"CMD_TEST_TOGGLE\""));
  EXPECT_FALSE(objectmodel::RuntimeSettings().Find("CMD_TEST_TOGGLE").has_value());
}

// The commands name no list. Which default object answers follows from the classes of the
// arguments: a line leads to the line list, a criteria object to the criteria list.
TEST_F(CommandLanguageTest, DefaultObjectsAreToldApartByPatternCriteriaFirst) {
  ASSERT_TRUE(Interpreter().Interpret("add Plot_1 Line_1")) << Interpreter().LastExtraInfo();
  EXPECT_EQ(Interpreter().LastExtraInfo(), "TestLineList");
  ASSERT_TRUE(Interpreter().Interpret("add Plot_1 Criteria_1")) << Interpreter().LastExtraInfo();
  EXPECT_EQ(Interpreter().LastExtraInfo(), "TestCriteriaList");
  // Checks the lists themselves: each took its own object and nothing from the other command.
  EXPECT_EQ(CriteriaList().NamesAsCommaText(","), "Criteria_1");
  EXPECT_EQ(LineList().NamesAsCommaText(","), "Line_1");
  // Neither list takes a plot twice: no form fits, and the message names both.
  EXPECT_FALSE(Interpreter().Interpret("add Plot_1 Plot_2"));
  // Positions count from 1, so 12 is the P of Plot_2. The first argument fits both forms, and the
  // second is the one to blame.
  EXPECT_EQ(Interpreter().LastErrorPos(), 12);
  EXPECT_NE(Interpreter().LastExtraInfo().find("TestCriteriaList add(TestPlot, TestCriteria)"), std::string::npos);
  EXPECT_NE(Interpreter().LastExtraInfo().find("TestLineList add(TestPlot, TestLine)"), std::string::npos);
}

struct TErrorCase {
  const char* Text;
  // Counted from 1 over the whole text, line breaks included. In "set Plot_1.DrawLegend
  // True\n@python..." the first line has 26 characters, the line break is the 27th and the "@" the
  // 28th.
  int ErrorPos;
  const char* Message;  // a part of the message
};

TEST_F(CommandLanguageTest, EachErrorPointsAtItsTokenAndChangesNothing) {
  // An error that belongs to no single argument points at the command word: a missing argument, a
  // refused value, a failure while running. "zoom Plot_1 2" gives 1, but "zoom Plot_1 2 "x"" gives
  // 15, where the wrong argument stands. Unreadable text on a later line stops the run before the
  // first line takes effect, while a missing argument is found when its command is reached.
  const TErrorCase cases[] = {
      {"frobnicate Plot_1", 1, "Unknown command \"frobnicate\""},
      // A command of some objects without one of them: which, and how.
      {"zoom 2 3", 1, "\"zoom\" needs the object it works on after it, as in \"zoom Plot_1\""},
      {"set True", 1, "\"set\" needs the object it works on after it, as in \"set "},
      {"set Plot_9.DrawLegend True", 5, "Unknown object \"Plot_9\""},
      {"set Plot_1.Nothing True", 5, "\"Plot_1\" has no member \"Nothing\""},
      {"set Plot_1.DrawLegend 3", 23, "No form of \"set\""},
      {"zoom Plot_1 2", 1, "zoom(Number, Number)"},
      {"zoom Plot_1 2 \"x\"", 15, "No form of \"zoom\""},
      {"set Plot_1.DrawLegend while", 23, "keyword \"while\""},
      {"if Plot_1", 1, "keyword, not a command"},
      {"set Plot_1.Title \"abc", 18, "Unterminated text"},
      {"set Plot_1.Scale 1.5.2", 18, "Invalid number"},
      {"set Plot_1.Title $", 18, "Unexpected character \"$\""},
      {"zoom Plot_1 (1, 2", 13, "not closed"},
      {"zoom Plot_1 1 , 2", 15, "Unexpected \",\""},
      {"set Plot_1.Fixed True", 1, "cannot be changed"},
      {"set Plot_1.Hidden True", 1, "cannot be changed"},
      {"set Plot_1.PlotType \"Contours\"", 1, "Allowed values are"},
      {"set Plot_1.Partner Criteria_1", 20, "No form of \"set\""},
      {"rename Plot_1 \"Plot_2\"", 1, "taken by another object"},
      {"rename Plot_1 \"1st\"", 1, "begin with a letter"},
      {"spoil Plot_1", 1, "spoilt on purpose"},
      {"nest Plot_1", 1, "while the interpreter runs one"},
      {"set Plot_1.DrawLegend True\n@python:run print(1)", 28, "external interpreter \"python\""},
      {"set Plot_1.DrawLegend True\nset Plot_1.Title \"x", 45, "Unterminated text"},
      {"set Plot_1.DrawLegend True\nrename Plot_2", 28, "No form of \"rename\""},
  };
  for (const TErrorCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Taken anew for each case because all of them work on the same objects.
    const std::string before = StateText();
    EXPECT_FALSE(Interpreter().Interpret(c.Text));
    EXPECT_FALSE(Interpreter().LastSuccess());
    EXPECT_EQ(Interpreter().LastErrorPos(), c.ErrorPos);
    EXPECT_NE(Interpreter().LastExtraInfo().find(c.Message), std::string::npos) << Interpreter().LastExtraInfo();
    // A failure has to close the undo snapshot and leave the running state, or the next case would
    // start inside the failed command.
    EXPECT_FALSE(Manager().IsUndoRedoSnapshotOpened());
    EXPECT_FALSE(Interpreter().GetInterpreting());
    // The last case ran its first command: only that may have changed.
    if (std::string(c.Text).rfind("set Plot_1.DrawLegend True\nrename", 0) != 0) {
      EXPECT_EQ(StateText(), before);
    }
  }
}

TEST_F(CommandLanguageTest, AFailedCommandStopsTheRunAndKeepsWhatRanBefore) {
  EXPECT_FALSE(Interpreter().Interpret("set Plot_1.Intervals 4\nspoil Plot_1\nset Plot_2.Intervals 5"));
  // The first line has 22 characters and its line break is the 23rd, so "spoil" starts at 24.
  EXPECT_EQ(Interpreter().LastErrorPos(), 24);
  // The first command keeps its effect, the failed one leaves the title empty, and the third is
  // never run.
  EXPECT_EQ(Plot1().Get(TTestPlot::Intervals), 4);
  EXPECT_EQ(Plot1().Get(TTestPlot::Title), "");
  EXPECT_EQ(Plot2().Get(TTestPlot::Intervals), 0);
  // The failed command adds no step, so a single undo takes back the first command.
  EXPECT_EQ(Manager().UndoCount(), 1);
  Manager().Undo();
  EXPECT_EQ(Plot1().Get(TTestPlot::Intervals), 0);
}

TEST_F(CommandLanguageTest, CommentsBlankLinesListsAndRepeatedParameters) {
  ASSERT_TRUE(Interpreter().Interpret("# a comment\n\n  zoom Plot_1 2 0.25   # trailing\r\nsum 1 2 3.5\n"))
      << Interpreter().LastExtraInfo();
  // The two numbers of the zoom command, 2 and 0.25, end up as their product.
  EXPECT_DOUBLE_EQ(Plot1().Get(TTestPlot::Scale), 0.5);
  // "sum" takes any number of arguments from one upwards: 1 + 2 + 3.5 = 6.5.
  EXPECT_EQ(Interpreter().ReturnedValues(), (std::vector<double>{6.5}));
  // A list literal, over two lines inside its brackets, and a listable object.
  ASSERT_TRUE(Interpreter().Interpret("count Plot_1 (Plot_1,\n Plot_2, Plot_1)\ncount Plot_2 Plots\ncount Plot_1 ()"))
      << Interpreter().LastExtraInfo();
  // One number from each of the three commands, in the order they ran; the 6.5 of the previous run
  // is gone. Plot_1 stands twice in the first list and is counted twice, and an empty list is
  // valid.
  EXPECT_EQ(Interpreter().ReturnedValues(), (std::vector<double>{3, 2, 0}));
  // One element of the wrong class spoils the whole list.
  EXPECT_FALSE(Interpreter().Interpret("count Plot_1 (Plot_1, Criteria_1)"));
  EXPECT_FALSE(Interpreter().Interpret("sum"));
}

TEST_F(CommandLanguageTest, HelpNamesTheCommandsTheObjectsAndTheirForms) {
  ASSERT_TRUE(Interpreter().Interpret("help")) << Interpreter().LastExtraInfo();
  const std::string overview = Interpreter().LastExtraInfo();
  // Every global command, every command an object here answers, the
  // properties' "set", and every object by name; not the commands kept for
  // the program's developers ("__settoggle", ...).
  std::vector<std::string> expected = TObjectAccessors::CommandNames(nullptr);
  // Objects of the same class add the same names again, which does no harm, as each name is merely
  // searched for.
  for (const objectmodel::TVrkObject* object : Interpreter().Environment().AllNamedObjects())
    for (const std::string& command : TObjectAccessors::CommandNames(&object->ClassType())) expected.push_back(command);
  // Added by hand because "set" belongs to properties and does not come from the commands of the
  // objects.
  expected.push_back("set");
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GT(expected.size(), 8u);
  for (const std::string& command : expected) {
    if (command.starts_with("__"))
      EXPECT_EQ(overview.find(command), std::string::npos) << command;
    else
      EXPECT_NE(overview.find(command), std::string::npos) << command;
  }
  // Wider than the loop above: no name with this prefix may appear, expected or not.
  EXPECT_EQ(overview.find("__"), std::string::npos) << overview;
  EXPECT_EQ(overview.find("processors"), std::string::npos) << "no object here answers it";
  for (const char* object : {"Plot_1", "Plot_2", "Plots", "Criteria_1", "CriteriaObjects"})
    EXPECT_NE(overview.find(object), std::string::npos) << object;
  EXPECT_NE(overview.find("help \"name\""), std::string::npos) << "it says how to go on";

  // A quoted argument is taken as a command's name, found whatever its case; the answer uses the
  // command's own spelling.
  ASSERT_TRUE(Interpreter().Interpret("help \"ZOOM\""));
  EXPECT_EQ(Interpreter().LastExtraInfo(), "TestPlot zoom(Number, Number)");
  ASSERT_TRUE(Interpreter().Interpret("help \"add\""));
  // A command that several classes answer gets one line for each form.
  EXPECT_EQ(Interpreter().LastExtraInfo(),
            "TestCriteriaList add(TestPlot, TestCriteria)\nTestLineList add(TestPlot, TestLine)");

  ASSERT_TRUE(Interpreter().Interpret("help Plot_1")) << Interpreter().LastExtraInfo();
  const std::string plot = Interpreter().LastExtraInfo();
  // The fixed beginning pins the heading and the order; the rest of the text is searched piece by
  // piece.
  EXPECT_EQ(plot.rfind("Plot_1 (TestPlot)\nCommands:\n  TestPlot count(List of TestPlot)\n", 0), 0u) << plot;
  // Inherited commands are listed under the class that defines them.
  EXPECT_NE(plot.find("  VrkObject rename(Text)"), std::string::npos) << plot;
  EXPECT_NE(plot.find("DrawLegend"), std::string::npos) << plot;
  EXPECT_EQ(plot.find("Hidden"), std::string::npos) << "not published: " << plot;
  ASSERT_TRUE(Interpreter().Interpret("help Plot_1.DrawLegend"));
  // With a dotted name the help is about the property, and its heading shows the name as it was
  // typed.
  EXPECT_EQ(Interpreter().LastExtraInfo().rfind("Plot_1.DrawLegend (", 0), 0u) << Interpreter().LastExtraInfo();
  EXPECT_NE(Interpreter().LastExtraInfo().find("set(Value)"), std::string::npos);

  EXPECT_FALSE(Interpreter().Interpret("help \"frobnicate\""));
  EXPECT_EQ(Interpreter().LastExtraInfo(), "Unknown command \"frobnicate\"");
  EXPECT_EQ(Manager().UndoCount(), 0) << "help changes nothing";
}

// "help Plot_1.Partner" with a partner set tells what the partner answers,
// the names its dotted names reach; names it lacks are refused.
TEST_F(CommandLanguageTest, HelpOfAPropertyHoldingAnObjectListsWhatThatObjectAnswers) {
  // Partner starts out empty, so at first there is no object to describe and the help falls back
  // on the property.
  ASSERT_TRUE(Interpreter().Interpret("help Plot_1.Partner")) << Interpreter().LastExtraInfo();
  const std::string empty = Interpreter().LastExtraInfo();
  EXPECT_EQ(empty.rfind("Plot_1.Partner (", 0), 0u) << empty;
  EXPECT_NE(empty.find("set(Value)"), std::string::npos) << "without a partner, the property itself: " << empty;
  EXPECT_EQ(empty.find("DrawLegend"), std::string::npos) << empty;

  ASSERT_TRUE(Interpreter().Interpret("set Plot_1.Partner Plot_2")) << Interpreter().LastExtraInfo();
  ASSERT_TRUE(Interpreter().Interpret("help Plot_1.Partner")) << Interpreter().LastExtraInfo();
  const std::string partner = Interpreter().LastExtraInfo();
  // The heading keeps the dotted name but gives the class of the object found there, followed by
  // that object's commands.
  EXPECT_EQ(partner.rfind("Plot_1.Partner (TestPlot)\nCommands:\n  TestPlot count(List of TestPlot)\n", 0), 0u)
      << partner;
  for (const char* name : {"DrawLegend", "Intervals", "Scale", "Title", "PlotType"})
    EXPECT_NE(partner.find(name), std::string::npos) << name << " in " << partner;
  EXPECT_EQ(partner.find("Hidden"), std::string::npos) << "not published: " << partner;
  // What it lists is what the dotted names reach.
  ASSERT_TRUE(Interpreter().Interpret("set Plot_1.Partner.Intervals 3")) << Interpreter().LastExtraInfo();
  // The command was addressed to Plot_1 and followed the reference, so the change is on Plot_2.
  EXPECT_EQ(Plot2().Get(TTestPlot::Intervals), 3);
  EXPECT_FALSE(Interpreter().Interpret("set Plot_1.Partner.Bogus 1"));
  EXPECT_NE(Interpreter().LastExtraInfo().find("Bogus"), std::string::npos) << Interpreter().LastExtraInfo();
  // The failed command for an unknown member left the value of the one before.
  EXPECT_EQ(Plot2().Get(TTestPlot::Intervals), 3);
}

TEST_F(CommandLanguageTest, ACommandAnswersTextObjectsJsonAndNumbers) {
  // Command words are found whatever their case.
  ASSERT_TRUE(Interpreter().Interpret("DESCRIBE Plot_1"));
  EXPECT_EQ(Interpreter().LastExtraInfo(), "A test plot");
  // Must stop the test on failure, since the next lines index into the list.
  ASSERT_EQ(Interpreter().ReturnedObjects().size(), 2u);
  // One list holds both kinds of result in the order they were returned: an entry refers to a live
  // object or carries JSON text.
  EXPECT_EQ(Interpreter().ReturnedObjects()[0].Object, &Plot1());
  EXPECT_EQ(Interpreter().ReturnedObjects()[1].Json, "{\"kind\": \"plot\"}");
  EXPECT_EQ(Interpreter().ReturnedValues(), (std::vector<double>{1.5, -2.0}));
  // A command that changes nothing leaves no undo step.
  EXPECT_EQ(Manager().UndoCount(), 0);
  std::vector<std::string> names;
  Interpreter().ListObjectCommands(&Plot1(), names);
  // The commands of the plot's own class come first, in alphabetical order, then the inherited
  // "rename".
  EXPECT_EQ(names, (std::vector<std::string>{"count", "describe", "nest", "spoil", "zoom", "rename"}));
  names.clear();
  Interpreter().ListGlobalCommands(names);
  // This list includes the commands with two underscores, which the help text leaves out.
  EXPECT_EQ(names, (std::vector<std::string>{"__delruntimetoggle", "__gettoggle", "__settoggle", "help", "sum"}));
}

TEST_F(CommandLanguageTest, PredictionsChangeNothing) {
  const std::string before = StateText();
  EXPECT_TRUE(Interpreter().PredictExecuteMaySucceed("set Plot_1.DrawLegend True"));
  // A text of several commands is predicted as a whole, one line after the other, and nothing is
  // run.
  EXPECT_TRUE(Interpreter().PredictExecuteMaySucceed("set Plot_1.PlotType \"Arrows\"\nrename Plot_2 \"Other\""));
  EXPECT_FALSE(Interpreter().PredictExecuteMaySucceed("set Plot_1.Fixed True"));
  // The reason is kept apart from the extra information, which belongs to runs.
  EXPECT_NE(Interpreter().LastPredictionFailure().find("cannot be changed"), std::string::npos);
  EXPECT_FALSE(Interpreter().PredictExecuteMaySucceed("set Plot_1.PlotType 7"));
  // A keyword would be a name that no command could use, so the prediction refuses it.
  EXPECT_FALSE(Interpreter().PredictExecuteMaySucceed("rename Plot_1 \"while\""));
  EXPECT_FALSE(Interpreter().PredictExecuteMaySucceed("set Nothing.Here 1"));
  // "spoil" has no predictor: once its arguments fit it may succeed.
  EXPECT_TRUE(Interpreter().PredictExecuteMaySucceed("spoil Plot_1"));
  EXPECT_EQ(StateText(), before);
  // Several predictions have failed by now, yet LastSuccess is about commands that ran and is not
  // touched by them.
  EXPECT_TRUE(Interpreter().LastSuccess());
}

TEST_F(CommandLanguageTest, EveryPropertyKindIsSetThroughItsCommand) {
  ASSERT_TRUE(
      Interpreter().Interpret("set Plot_1.PlotType \"Shadings\"\nset Plot_2.PlotType 2\n"
                              "set Plot_1.Partner Plot_2\nset Plot_1.Partner.Intervals 7\n"
                              "set Plot_2.Scale -INF"))
      << Interpreter().LastExtraInfo();
  // An enumeration is set by its text here and by the ordinal 2, which is Arrows, for the other
  // plot.
  EXPECT_EQ(Plot1().Property(TTestPlot::PlotType).StrValueOriginal(), "Shadings");
  EXPECT_EQ(Plot2().Property(TTestPlot::PlotType).StrValueOriginal(), "Arrows");
  EXPECT_EQ(Plot1().Property(TTestPlot::Partner).Value(), &Plot2());
  // The order of the commands matters: Partner has to refer to Plot_2 before the dotted name can
  // reach its Intervals.
  EXPECT_EQ(Plot2().Get(TTestPlot::Intervals), 7);
  EXPECT_EQ(Plot2().Get(TTestPlot::Scale), -std::numeric_limits<double>::infinity());
  // The keyword nil empties a property that refers to an object.
  ASSERT_TRUE(Interpreter().Interpret("set Plot_1.Partner nil"));
  EXPECT_EQ(Plot1().Property(TTestPlot::Partner).Value(), nullptr);
}

TEST_F(CommandLanguageTest, ValuesAreMadeInOneUndoStep) {
  TVrkValuesList& list = TVrkValuesList::InitializeInstance(&Manager());
  // Clears what setting up the list may have recorded, so that the step counted below comes from
  // CreateValues.
  Manager().ClearRevertStacks();
  TVrkValues* values = list.CreateValues({1.0, std::nan(""), 3.0});
  // Checked before the undo, which takes the entry out of the list again. A single NaN among valid
  // numbers is enough.
  EXPECT_TRUE(values->HasNaN());
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(Manager().UndoCount(), 1);
  Manager().Undo();
  EXPECT_EQ(list.Count(), 0);
  // Ends the instance made at the start of the test, so that none is left registered for this
  // manager.
  TVrkValuesList::UninitializeInstance(&Manager());
}

// The log lines a run writes (without time stamps and levels).
std::vector<std::string> LoggedLines(const std::function<void()>& run) {
  const std::string name = ::testing::TempDir() + "command-log.log";
  auto logger = std::make_unique<runtime::TLogger>(name);
  logger->SetLevel(runtime::llInfo);
  // Asked of the logger, whose name may differ from the one requested, and asked now because the
  // pointer is empty after the move below.
  const std::string opened = logger->Name();
  std::unique_ptr<runtime::TLogger> previous = runtime::SetGlobalLogger(std::move(logger));
  run();
  // Puts the earlier logger back. The call returns the test's logger, which is destroyed at the
  // end of the statement, so the file is finished with before it is read.
  runtime::SetGlobalLogger(std::move(previous));
  std::ifstream in(opened);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // What follows the last " | " is the message, and the 3 added below skips the separator. A
    // command that contained " | " itself would be cut short.
    const std::size_t bar = line.rfind(" | ");
    if (bar != std::string::npos && line.find("# Gorvan") != std::string::npos) lines.push_back(line.substr(bar + 3));
    // A failure line may mention the command too; testing both marks in one condition adds it
    // once.
    if (bar != std::string::npos &&
        (line.find("zoom") != std::string::npos || line.find("# Failed") != std::string::npos))
      lines.push_back(line.substr(bar + 3));
  }
  std::remove(opened.c_str());
  return lines;
}

TEST_F(CommandLanguageTest, CommandsAreLoggedAfterAVersionComment) {
  // Two runs share one logger and one interpreter, and four lines come out: the version comment
  // once, the first command, the second command and its failure.
  const std::vector<std::string> lines = LoggedLines([&] {
    Interpreter().Interpret("zoom Plot_1 1 2");
    Interpreter().Interpret("zoom Plot_1 x");
  });
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("# Gorvan Output ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "zoom Plot_1 1 2");
  // A failing command is logged like any other, with the failure on a line after it.
  EXPECT_EQ(lines[2], "zoom Plot_1 x");
  EXPECT_EQ(lines[3].rfind("# Failed: Unknown object \"x\"", 0), 0u) << lines[3];

  objectmodel::SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
  // A new interpreter is needed: the first one has written its version comment already and would
  // stay silent with or without the setting.
  TVrkInterpreter second(&Manager());
  const std::vector<std::string> quiet = LoggedLines([&] { second.Interpret("zoom Plot_1 1 2"); });
  // The setting is not tied to this interpreter, so it has to be removed again for the tests that
  // follow.
  objectmodel::ClearHiddenSetting("NO_LOG_VERSION_COMMENT");
  EXPECT_EQ(quiet, (std::vector<std::string>{"zoom Plot_1 1 2"}));
}

TEST_F(CommandLanguageTest, RunTimeIsReportedInTheDebugText) {
  ASSERT_TRUE(Interpreter().Interpret("zoom Plot_1 1 2"));
  // Without the setting the debug text stays empty, so the text below is due to the setting.
  EXPECT_EQ(Interpreter().LastDebugInfo(), "");
  objectmodel::SetHiddenSetting("REPORT_COMMAND_RUNTIME", true);
  ASSERT_TRUE(Interpreter().Interpret("zoom Plot_1 1 2"));
  objectmodel::ClearHiddenSetting("REPORT_COMMAND_RUNTIME");
  // The measured time varies, so the test pins the words around it.
  EXPECT_EQ(Interpreter().LastDebugInfo().rfind("Executed in ", 0), 0u) << Interpreter().LastDebugInfo();
  EXPECT_NE(Interpreter().LastDebugInfo().find(" ms"), std::string::npos);
}

TEST(Operations, ReduceAListOfNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Worked by hand: 3 - 7 + 2 = -2 for the sum, a third of that for the mean, and 7 for absmax,
  // which drops the sign of -7.
  const std::vector<double> numbers = {3.0, -7.0, 2.0};
  const std::pair<const char*, double> cases[] = {
      {"min", -7.0}, {"MAX", 3.0}, {"absmax", 7.0}, {"sum", -2.0}, {"mean", -2.0 / 3.0}};
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    const TOperation* operation = TOperation::FindByName(name);
    // An unknown name gives a null pointer, as the last line of the test shows, so the loop stops
    // here before using it.
    ASSERT_NE(operation, nullptr);
    // The comparison is exact; the mean is written above as a division for that reason, not as a
    // rounded decimal.
    EXPECT_EQ(operation->Apply(numbers), (std::vector<double>{expected}));
    // No numbers give no result, which differs from a result of zero.
    EXPECT_TRUE(operation->Apply({}).empty());
    // The NaN comes second on purpose: a plain "less than" against it is false, so a simple
    // minimum or maximum would keep 1.0 and lose it.
    const std::vector<double> withNaN = {1.0, nan};
    ASSERT_EQ(operation->Apply(withNaN).size(), 1u);
    // NaN is not equal to itself, so the result cannot be compared with an expected vector.
    EXPECT_TRUE(std::isnan(operation->Apply(withNaN)[0]));
  }
  EXPECT_EQ(TOperation::FindByName("median"), nullptr);
}

}  // namespace
}  // namespace vrk::commands::testing
