// The helper objects an opened project offers to scripts and the values
// list of an object manager.

#include <gtest/gtest.h>

#include "commands/project_helpers.h"
#include "commands/values_list.h"
#include "objectmodel/object_manager.h"

namespace vrk::commands {
namespace {

TEST(ProjectHelpers, MadeWithoutManagerAndNamedByType) {
  std::vector<std::string> names;
  for (const objectmodel::TClassDescriptor* helperClass : ProjectHelperClasses()) {
    // The owner lives for one turn of the loop, so the name is copied into the vector before the
    // helper goes.
    objectmodel::TVrkOwned<objectmodel::TVrkObject> helper = NewHelperObject(*helperClass);
    EXPECT_EQ(helper->GetObjectManager(), nullptr);
    names.push_back(helper->GetName());
  }
  // Comparing whole vectors also fixes the order of ProjectHelperClasses.
  EXPECT_EQ(names, (std::vector<std::string>{"EnvironmentHelper", "MemoryHelper", "ThreadingHelper", "ExceptionHelper",
                                             "Listifier", "GroupInfoGetter", "TabulateHelper"}));
}

TEST(ProjectHelpers, ValuesListPerObjectManager) {
  // Declared before the managers that point to it, so it is destroyed after them.
  objectmodel::TUniqueIDRegister uids;
  objectmodel::TVrkObjectManager first(&uids);
  objectmodel::TVrkObjectManager second(&uids);
  // Asking for the list does not make one; that takes InitializeInstance.
  EXPECT_EQ(TVrkValuesList::Instance(&first), nullptr);
  TVrkValuesList& list = TVrkValuesList::InitializeInstance(&first);
  EXPECT_EQ(list.GetName(), "Results");
  // A second call returns the same object, which comparing the addresses proves.
  EXPECT_EQ(&TVrkValuesList::InitializeInstance(&first), &list);
  // Both managers share the register of IDs, but not the list.
  EXPECT_EQ(TVrkValuesList::Instance(&second), nullptr);
  TVrkValuesList::UninitializeInstance(&first);
  EXPECT_EQ(TVrkValuesList::Instance(&first), nullptr);
}

}  // namespace
}  // namespace vrk::commands
