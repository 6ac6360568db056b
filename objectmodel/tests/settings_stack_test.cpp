/*
 * Checks a settings object used as a bounded list of recent items, kept in properties named by a
 * prefix and an index, such as item0. Index 0 is the newest item, and the maximum size limits what
 * pushing, resizing and loading leave behind. Most cases build a stack with MakeStack and compare
 * its whole content through Items, so a lost, doubled or misplaced item shows up.
 */
#include "objectmodel/settings_stack.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objectmodel/object_manager.h"

namespace vrk::objectmodel {
namespace {

// An item that is absent or not a text reads as "?", so a gap shows in the comparison instead of
// being skipped.
std::vector<std::string> Items(const TVrkSettingsStack& stack) {
  std::vector<std::string> items;
  for (int i = 0; i < stack.Count(); ++i) items.push_back(stack.GetString(i, "?"));
  return items;
}

// The last text pushed ends up at index 0, so pushing d, c, b, a gives a, b, c, d. The size is set
// before the pushes so that they are held to it.
template <class T = TVrkSettingsStack>
TVrkOwned<T> MakeStack(TVrkObjectManager* manager, int size, const std::vector<std::string>& pushes) {
  auto stack = VrkNew<T>(manager);
  stack->SetMaxStackSize(size);
  for (const auto& text : pushes) stack->PushString(text);
  return stack;
}

TEST(SettingsStackTest, PushKeepsTheNewestFirstAndDropsTheOldest) {
  auto stack = MakeStack(nullptr, 3, {"a", "b", "c", "d"});
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"d", "c", "b"}));
  EXPECT_EQ(stack->Count(), 3);
  EXPECT_EQ(stack->GetIntrinsicPropertyByName("item3"), nullptr);

  // The stack is full with d, c, b, so this push shifts d to index 1 and drops b.
  stack->PushInteger(42);  // items of any kind
  EXPECT_EQ(stack->GetInteger(0, 0), 42);
  EXPECT_EQ(stack->GetString(1, ""), "d");
  EXPECT_EQ(stack->Count(), 3);
}

TEST(SettingsStackTest, MoveToClosesTheGap) {
  struct Case {
    int from, to;
    std::vector<std::string> expected;
  };
  // Moving 3 to 1 takes d out, shifts b and c up by one index and puts d at 1. Moving 1 to 3 takes
  // b out, shifts c and d down by one and puts b at 3.
  const std::vector<Case> cases = {
      {3, 1, {"a", "d", "b", "c"}}, {1, 3, {"a", "c", "d", "b"}}, {0, 3, {"b", "c", "d", "a"}},
      {2, 2, {"a", "b", "c", "d"}}, {1, 4, {"a", "b", "c", "d"}},  // not below Count: nothing
      {5, 0, {"a", "b", "c", "d"}},                                // no item there: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    auto stack = MakeStack(nullptr, 10, {"d", "c", "b", "a"});
    ASSERT_EQ(Items(*stack), (std::vector<std::string>{"a", "b", "c", "d"}));
    stack->MoveTo(c.from, c.to);
    EXPECT_EQ(Items(*stack), c.expected);
    // The count shows that the move left no spare item property behind and lost none.
    EXPECT_EQ(stack->IntrinsicPropertiesCount(), 4 + 4);  // four standard properties, four items
  }
}

TEST(SettingsStackTest, SizeAndPrefixSetters) {
  auto stack = MakeStack(nullptr, 10, {"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"});
  stack->SetMaxStackSize(2);
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(stack->GetIntrinsicPropertyByName("item2"), nullptr);
  try {
    stack->SetMaxStackSize(-1);
    FAIL();
  } catch (const EVrkException& e) {
    EXPECT_STREQ(e.what(), "Cannot use a stack size of -1");
  }
  // The refused size must not replace the 2 set before.
  EXPECT_EQ(stack->MaxStackSize(), 2);

  // The prefix is trimmed and lower-cased, and the existing items are renamed with it, so their
  // values stay readable under the new names.
  stack->SetStackPropPrefix(" Entry ");
  EXPECT_EQ(stack->StackPropPrefix(), "entry");
  EXPECT_NE(stack->GetIntrinsicPropertyByName("entry0"), nullptr);
  EXPECT_EQ(stack->GetIntrinsicPropertyByName("item0"), nullptr);
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"a", "b"}));
  for (const std::string bad : {"1st", "no blank", "", "begin"}) {
    try {
      stack->SetStackPropPrefix(bad);
      ADD_FAILURE() << bad;
    } catch (const EVrkException& e) {
      EXPECT_EQ(e.what(), "\"" + bad + "\" is not a valid stack property prefix");
    }
  }
  EXPECT_EQ(stack->StackPropPrefix(), "entry");
}

TEST(SettingsStackTest, NoDuplicatesBringsAnExistingTextToTheFront) {
  TVrkObjectManager manager;
  // The first three pushes give c, b, a. " B " is trimmed and matches b ignoring case, so that
  // item leaves index 1 and the new spelling goes to the front: B, c, a.
  auto stack = MakeStack<TVrkSettingsStackNoDuplicateStrings>(&manager, 10, {"a", "b", "c", " B "});
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"B", "c", "a"}));

  manager.ClearRevertStacks();
  stack->PushString("b");  // item 0 already (ignoring case): nothing recorded
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"B", "c", "a"}));

  stack->PushString("a");
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"a", "B", "c"}));
  EXPECT_EQ(manager.UndoCount(), 1);  // one push, one undo step

  // With case taken into account, A no longer matches the a at index 0 and becomes a fourth item.
  stack->SetCaseSensitive(true);
  stack->PushString("A");
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"A", "a", "B", "c"}));
}

TEST(SettingsStackTest, LoadingKeepsOnlyItemsBelowTheSize) {
  const auto folder = std::filesystem::temp_directory_path() / ("vrk_stack_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string fileName = (folder / "stack.settings.xml").string();
  {
    // A plain settings object writes the file because it accepts names the stack has to refuse:
    // item7 lies beyond size 5, colour lacks the prefix, and xitem1 has it in the wrong place.
    auto writer = VrkNew<TVrkSettingsWithDefault>(nullptr);
    for (const char* name : {"item0", "item1", "item7", "colour", "xitem1"}) writer->SetString(name, name);
    writer->SetReportPersistenceErrors(true);
    writer->SaveToFile(fileName);
  }
  auto stack = VrkNew<TVrkSettingsStack>(nullptr);
  stack->SetMaxStackSize(5);
  stack->SetReportPersistenceErrors(true);
  stack->LoadFromFile(fileName);
  EXPECT_EQ(Items(*stack), (std::vector<std::string>{"item0", "item1"}));
  for (const char* gone : {"item7", "colour", "xitem1"}) EXPECT_EQ(stack->GetIntrinsicPropertyByName(gone), nullptr);
  EXPECT_NE(stack->GetIntrinsicPropertyByName("Comments"), nullptr);  // declared properties stay

  // A stack without a size drops every item it reads.
  auto unsized = VrkNew<TVrkSettingsStack>(nullptr);
  unsized->LoadFromFile(fileName);
  EXPECT_EQ(unsized->GetIntrinsicPropertyByName("item0"), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vrk::objectmodel
