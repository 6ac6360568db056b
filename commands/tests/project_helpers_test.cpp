// The helper objects an opened project offers to scripts, the values list
// of an object manager and the saved table of accessor commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/object_accessors.h"
#include "commands/project_helpers.h"
#include "commands/values_list.h"
#include "objectmodel/object_manager.h"

namespace vrk::commands {
namespace {

TEST(ProjectHelpers, MadeWithoutManagerAndNamedByType) {
  std::vector<std::string> names;
  for (const objectmodel::TClassDescriptor* helperClass : ProjectHelperClasses()) {
    objectmodel::TVrkOwned<objectmodel::TVrkObject> helper = NewHelperObject(*helperClass);
    EXPECT_EQ(helper->GetObjectManager(), nullptr);
    names.push_back(helper->GetName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"EnvironmentHelper", "MemoryHelper", "ThreadingHelper", "ExceptionHelper",
                                             "Listifier", "GroupInfoGetter", "TabulateHelper"}));
}

TEST(ProjectHelpers, ValuesListPerObjectManager) {
  objectmodel::TUniqueIDRegister uids;
  objectmodel::TVrkObjectManager first(&uids);
  objectmodel::TVrkObjectManager second(&uids);
  EXPECT_EQ(TVrkValuesList::Instance(&first), nullptr);
  TVrkValuesList& list = TVrkValuesList::InitializeInstance(&first);
  EXPECT_EQ(list.GetName(), "Results");
  EXPECT_EQ(&TVrkValuesList::InitializeInstance(&first), &list);
  EXPECT_EQ(TVrkValuesList::Instance(&second), nullptr);
  TVrkValuesList::UninitializeInstance(&first);
  EXPECT_EQ(TVrkValuesList::Instance(&first), nullptr);
}

TEST(ProjectHelpers, SaveCommandsWritesTheRegisteredAccessors) {
  TObjectAccessors::Register({"Listifier", "listify", "(Object)"});
  TObjectAccessors::Register({"DataDumpHelper", "dump", "(Text, Integer)"});
  TObjectAccessors::Register({"DataDumpHelper", "clear", ""});
  const std::string fileName = ::testing::TempDir() + "accessor-commands.txt";
  std::string error;
  ASSERT_TRUE(TObjectAccessors::SaveCommands(fileName, error)) << error;
  std::stringstream text;
  text << std::ifstream(fileName).rdbuf();
  EXPECT_EQ(text.str(), "DataDumpHelper:\n  clear\n  dump(Text, Integer)\nListifier:\n  listify(Object)\n");
  TObjectAccessors::Unregister("Listifier", "listify");
  TObjectAccessors::Unregister("DataDumpHelper", "dump");
  TObjectAccessors::Unregister("DataDumpHelper", "clear");
  EXPECT_TRUE(TObjectAccessors::Commands().empty());
  EXPECT_FALSE(TObjectAccessors::SaveCommands("/nonexistent-folder/commands.txt", error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(fileName);
}

}  // namespace
}  // namespace vrk::commands
