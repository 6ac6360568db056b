// The accessor table: forms per class, found nearest class first; the saved
// table for script writers; removal.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_test_objects.h"

namespace vrk::commands::testing {
namespace {

// Writes one line per form, in the order the commands were returned, so comparing the text checks
// the lookup order as well as the forms. A null class prints as "<global>", and an empty result
// means that no command was found.
std::string Patterns(const std::vector<TAccessorCommand>& commands) {
  std::string text;
  for (const TAccessorCommand& command : commands)
    for (const TCommandForm& form : command.Forms)
      text += (command.Class != nullptr ? command.Class->ClassName() : "<global>") + " " + command.Name.Name +
              form.Pattern.Text() + "\n";
  return text;
}

TEST(ObjectAccessors, FormsAreFoundNearestClassFirstIgnoringCase) {
  RegisterTestCommands();
  // Only the table is under test, so the handler never has to do anything.
  const auto noop = [](TCommandContext&) {};
  // A form of "rename" for the plot class comes before the inherited one;
  // a short name finds the command too.
  TObjectAccessors::Register(&TTestPlot::StaticClass(), objectmodel::TCommandName{"rename", "Rename", "rn"},
                             TCommandPattern({TParamType::Number()}), noop);
  EXPECT_EQ(Patterns(TObjectAccessors::FindCommand(&TTestPlot::StaticClass(), "RENAME")),
            "TTestPlot rename(Number)\nTVrkObject rename(Text)\n");
  // The short name was given only with the plot class's own registration, so the inherited form
  // that "RENAME" also found is absent here.
  EXPECT_EQ(Patterns(TObjectAccessors::FindCommand(&TTestPlot::StaticClass(), "Rn")), "TTestPlot rename(Number)\n");
  // A command registered for the plot class is not offered to the line class. The lookup then
  // gives an empty list, not an error.
  EXPECT_EQ(Patterns(TObjectAccessors::FindCommand(&TTestLine::StaticClass(), "zoom")), "");
  EXPECT_EQ(Patterns(TObjectAccessors::FindCommand(nullptr, "SUM")), "<global> sum(Number...)\n");
  // Another form of the same command is added; the same pattern replaces.
  TObjectAccessors::Register(TTestPlot::StaticClass(), "zoom", {TParamType::List(), TParamType::Text()}, noop);
  // The second, identical call must leave a single List, Text form, listed after the Number,
  // Number form that was there before.
  TObjectAccessors::Register(TTestPlot::StaticClass(), "zoom", {TParamType::List(), TParamType::Text()}, noop);
  EXPECT_EQ(Patterns(TObjectAccessors::FindCommand(&TTestPlot::StaticClass(), "zoom")),
            "TTestPlot zoom(Number, Number)\nTTestPlot zoom(List, Text)\n");
  EXPECT_TRUE(TObjectAccessors::IsKnownCommand("Zoom"));
  // Takes away the form this test added, and its short name with it. "rename" itself stays known
  // below through the form registered for TVrkObject.
  TObjectAccessors::Unregister(&TTestPlot::StaticClass(), "rename");
  UnregisterTestCommands();
  EXPECT_FALSE(TObjectAccessors::IsKnownCommand("zoom"));
  EXPECT_FALSE(TObjectAccessors::IsKnownCommand("rn"));
  EXPECT_TRUE(TObjectAccessors::IsKnownCommand("rename"));
}

TEST(ObjectAccessors, SaveCommandsWritesEachFormWhereItsClassRegisteredIt) {
  RegisterTestCommands();
  const std::string fileName = ::testing::TempDir() + "accessor-commands.txt";
  std::string error;
  ASSERT_TRUE(TObjectAccessors::SaveCommands(fileName, error)) << error;
  std::stringstream text;
  text << std::ifstream(fileName).rdbuf();
  const std::string saved = text.str();
  // Searching backwards from position 0 can only match at the very start, so this demands that the
  // global section opens the file.
  EXPECT_EQ(saved.rfind("<global>:\n  __delruntimetoggle(Text)\n  __gettoggle(Text)\n  __settoggle(Text, Boolean)\n"
                        "  help()\n  help(Text)\n  help(Object)\n  sum(Number...)\n",
                        0),
            0u)
      << saved;
  // The class sections are searched for anywhere in the text, which leaves their place among other
  // registered classes open.
  EXPECT_NE(saved.find("TTestCriteriaList:\n  add(TestPlot, TestCriteria)\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("TTestPlot:\n  count(List of TestPlot)\n  describe()\n  nest()\n  spoil()\n"
                       "  zoom(Number, Number)\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("TVrkIntrinsicProperty:\n  set(Value)\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("TVrkObject:\n  rename(Text)\n"), std::string::npos) << saved;
  UnregisterTestCommands();
  // The folder does not exist, so the file cannot be created: the call answers false and fills in
  // the error text.
  EXPECT_FALSE(TObjectAccessors::SaveCommands("/nonexistent-folder/commands.txt", error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(fileName);
}

}  // namespace
}  // namespace vrk::commands::testing
