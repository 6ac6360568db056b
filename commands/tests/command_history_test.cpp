// Command histories, completion over an environment's words, and the
// helpers' commands.

#include "commands/command_history.h"

#include "command_test_objects.h"
#include "commands/project_helpers.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/processor_info.h"

namespace vrk::commands::testing {
namespace {

TEST(CommandHistory, KeepsTheNewestTenThousandInOrder) {
  TCommandHistory history;
  for (int i = 0; i < 10005; ++i) history.Add("set Plot_1.Intervals " + std::to_string(i));
  ASSERT_EQ(history.Count(), TCommandHistory::kMaxCount);
  EXPECT_EQ(history.Texts().front(), "set Plot_1.Intervals 5");
  EXPECT_EQ(history.Texts().back(), "set Plot_1.Intervals 10004");
  history.Clear();
  history.Add("a");
  history.Add("b");
  EXPECT_EQ(history.AsText(), "a\nb\n");
}

TEST(AutoCompleter, OrdersWordsByTheirLowerCaseFormThenByTheirOwnBytes) {
  TCompletionWords words;
  words.Commands = {
      "zoom", "Zoom", "ZOOM", "zoo", "Plot_10", "plot_1", "Plot_1", "plot_1", "\xc3\xa9tape", "\xc3\x89tape", "a[b",
      "A_b",  "aB",   "ab",   "Ab",  "",        "_x",     "Z",      "z0"};
  TAutoCompleter completer;
  completer.SetWords(words);
  // Lower case first (ASCII letters only, bytes unsigned), then the word's
  // own bytes; equal words once.
  EXPECT_EQ(completer.Completions(""),
            (std::vector<std::string>{"", "_x", "a[b", "A_b", "Ab", "aB", "ab", "Plot_1", "plot_1", "Plot_10", "Z",
                                      "z0", "zoo", "ZOOM", "Zoom", "zoom", "\xc3\x89tape", "\xc3\xa9tape"}));
}

struct TCompletionCase {
  const char* Text;
  std::size_t Cursor;
  std::vector<std::string> Completions;
};

TEST_F(CommandLanguageTest, CompletionsOfTheWordBeforeTheCursor) {
  TAutoCompleter completer;
  TOutputAutoCompleteThesaurusProvider(Interpreter().Environment()).ClearAndPopulateThesaurus(completer);
  const TCompletionCase cases[] = {
      {"set plot_1.dr", 13, {"Plot_1.DrawLegend"}},
      {"set Plot_2.P", 12, {"Plot_2.Partner", "Plot_2.PlotType"}},
      {"zo", 2, {"zoom"}},
      {"__GET", 5, {"__gettoggle"}},
      // After a command's object, any object.
      {"zoom Plot_1 Crit", 16, {"Criteria_1", "CriteriaObjects"}},
      // After "set": only what "set" takes (properties) and the objects
      // that lead to them; the criteria have no properties.
      {"set Crit", 8, {}},
      // A command's first word: commands only, never objects.
      {"Pl", 2, {}},
      {"he", 2, {"help"}},
      {"describe Plot_1\n  zo", 20, {"zoom"}},
      // After "zoom": the objects that answer it.
      {"zoom Pl", 7, {"Plot_1", "Plot_2"}},
      // Within a text or a comment: nothing.
      {"set Plot_1.Title \"zo", 20, {}},
      {"# zo", 4, {}},
      {"set Plot_1.Hid", 14, {}},                 // not published
      {"set Plot_1.Fi x", 13, {"Plot_1.Fixed"}},  // the word ends at the cursor
      {"nothing_like_it", 15, {}},
  };
  for (const TCompletionCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(completer.CompletionsAt(c.Text, c.Cursor), c.Completions);
  }
  EXPECT_EQ(TAutoCompleter::WordBefore("set Plot_1.Dr", 13), "Plot_1.Dr");
  EXPECT_EQ(TAutoCompleter::WordBefore("set ", 4), "");
  // The thesaurus is sorted without regard to case and holds each word once.
  const std::vector<std::string>& words = completer.Thesaurus();
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return objectmodel::AsciiLowerCase(a) < objectmodel::AsciiLowerCase(b);
  }));
  EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end());
  EXPECT_EQ(completer.Completions("").size(), words.size());

  // What is offered can be typed there: no word offered as a command's
  // first word is unknown to the interpreter when typed alone, and each
  // object offered after "zoom" zooms.
  const std::vector<std::string> commands = completer.CompletionsAt("", 0);
  ASSERT_FALSE(commands.empty());
  for (const std::string& command : commands) {
    Interpreter().Interpret(command);
    EXPECT_EQ(Interpreter().LastExtraInfo().find("Unknown command"), std::string::npos) << command;
  }
  const std::vector<std::string> targets = completer.CompletionsAt("zoom ", 5);
  ASSERT_FALSE(targets.empty());
  for (const std::string& target : targets)
    EXPECT_TRUE(Interpreter().Interpret("zoom " + target + " 2 3")) << target << ": " << Interpreter().LastExtraInfo();
}

TEST_F(CommandLanguageTest, ThreadingHelperReportsTheProcessorCounts) {
  objectmodel::TVrkOwned<objectmodel::TVrkObject> helper = NewHelperObject(TThreadingHelper::StaticClass());
  Interpreter().Environment().AddNamedObject(helper.get());
  objectmodel::SetHiddenSetting("PRETEND_4_CPUS", true);
  runtime::MeasureProcessorCounts();
  const bool ran = Interpreter().Interpret("processors ThreadingHelper");
  objectmodel::ClearHiddenSetting("PRETEND_4_CPUS");
  runtime::MeasureProcessorCounts();
  ASSERT_TRUE(ran) << Interpreter().LastExtraInfo();
  EXPECT_EQ(Interpreter().LastExtraInfo(), "Physical processors: 4\r\nLogical processors: 4");
  Interpreter().Environment().RemoveNamedObject(helper.get());
}

}  // namespace
}  // namespace vrk::commands::testing
