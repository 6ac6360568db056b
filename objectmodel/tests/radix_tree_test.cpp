/*
 * Checks the radix tree as a map from strings to values, through lookups and, where the shape
 * matters, through its text dump. A tree either folds ASCII case or compares bytes exactly, as its
 * constructor argument says. Most lookups use TryGetValue, which reports a miss by its result,
 * while GetValue throws.
 */
#include "objectmodel/radix_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrk::objectmodel {
namespace {

TEST(RadixTreeTest, CaseFoldingOnlyForAsciiLetters) {
  TRadixTree<int> folding(true);
  TRadixTree<int> exact(false);
  for (TRadixTree<int>* tree : {&folding, &exact}) {
    tree->AddOrSet("Name", 1);
    // The key is the UTF-8 bytes C3 A4 followed by x, which puts non-ASCII bytes next to a letter
    // that can be folded.
    tree->AddOrSet("\xC3\xA4x", 2);  // äx
  }
  int value = 0;
  EXPECT_TRUE(folding.TryGetValue("NAME", value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(folding.TryGetValue("name", value));
  EXPECT_FALSE(exact.TryGetValue("NAME", value));
  EXPECT_EQ(value, 0);  // reset to the default on a miss
  EXPECT_TRUE(exact.TryGetValue("Name", value));
  // Ä is C3 84 and ä is C3 A4, so the second byte differs and the lookup misses. In the next
  // lookup only x and X differ, and it succeeds.
  EXPECT_FALSE(folding.TryGetValue("\xC3\x84X", value));  // ÄX: not folded
  EXPECT_TRUE(folding.TryGetValue("\xC3\xA4X", value));
}

TEST(RadixTreeTest, SplitsAndMiddleNodes) {
  TRadixTree<int> tree(false);
  tree.AddOrSet("ABCD", 1);
  tree.AddOrSet("AB", 2);
  int value = 0;
  EXPECT_TRUE(tree.TryGetValue("AB", value));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(tree.TryGetValue("ABCD", value));
  EXPECT_FALSE(tree.TryGetValue("ABC", value));
  // A dump line shows the node's own piece, then the whole key up to it, then [*] if it holds a
  // value or [o] if not. ABC ends inside the piece CD, so it has no node and is not found.
  EXPECT_EQ(tree.ToStringList(), (std::vector<std::string>{"+ A A [o] (1 children)", "    + B AB [*] (1 children)",
                                                           "        - CD ABCD [*]"}));

  TRadixTree<int> other(false);
  other.AddOrSet("ABCD", 1);
  // The keys part after AB, which makes a node for AB that holds no value; looking up AB must
  // therefore still fail.
  other.AddOrSet("ABXY", 2);
  EXPECT_FALSE(other.TryGetValue("AB", value));
  EXPECT_EQ(other.ToStringList(), (std::vector<std::string>{"+ A A [o] (1 children)", "    + B AB [o] (2 children)",
                                                            "        - CD ABCD [*]", "        - XY ABXY [*]"}));
  const int nodes = other.NodesCount();
  other.AddOrSet("ABXY", 3);  // replacing creates no node
  EXPECT_EQ(other.NodesCount(), nodes);
  EXPECT_EQ(other.GetValue("ABXY"), 3);
}

TEST(RadixTreeTest, EmptyKeyMissingKeyAndClear) {
  TRadixTree<std::string> tree(true);
  tree.AddOrSet("", "empty");
  tree.AddOrSet("key", "value");
  EXPECT_EQ(tree.GetValue(""), "empty");
  try {
    tree.GetValue("missing");
    FAIL();
  } catch (const ERadixTreeRangeError& error) {
    EXPECT_STREQ(error.what(), "Tree does not contain value for \"missing\"");
  }
  tree.Clear();
  EXPECT_EQ(tree.NodesCount(), 0);
  std::string value;
  EXPECT_FALSE(tree.TryGetValue("key", value));
  EXPECT_FALSE(tree.TryGetValue("", value));
}

TEST(RadixTreeTest, ManyKeysAgainstAMap) {
  // Every key of a set with shared prefixes is found, and only those.
  std::vector<std::string> keys;
  for (const char* stem : {"Name", "NameX", "Nam", "TypeName", "Type", "Comments", "Comment", "C", "UserFeatures"}) {
    keys.push_back(stem);
  }
  TRadixTree<int> tree(true);
  for (std::size_t i = 0; i < keys.size(); ++i) tree.AddOrSet(keys[i], static_cast<int>(i));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    int value = -1;
    ASSERT_TRUE(tree.TryGetValue(keys[i], value)) << keys[i];
    EXPECT_EQ(value, static_cast<int>(i)) << keys[i];
  }
  // Na, Typ and U stop short of stored keys, while NameXY, Commentss and CC run past them.
  for (const char* missing : {"Na", "NameXY", "Typ", "Commentss", "U", "", "CC"}) {
    int value = -1;
    EXPECT_FALSE(tree.TryGetValue(missing, value)) << missing;
  }
}

}  // namespace
}  // namespace vrk::objectmodel
