/*
 * Exercises two lists: one that holds integers with an attached object pointer each, and one that
 * holds ID objects. The integer tests fill a list by single adds, arrays, text or a file, then
 * compare its values, the index or error it returns, or the number of change events. Order matters
 * in several of them, since the sorted state and the duplicate mode decide what a later add does.
 * The stream test has a second reader, Python, check the written bytes. The ID test repeats one
 * lookup while the list passes from unsorted to sorted and back.
 */
#include "objectmodel/id_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "objectmodel/errors.h"
#include "test_support/requirements.h"

namespace vrk::objectmodel {
namespace {

// Turning sorting on sorts whatever was added unsorted, also when only the
// last pair or an equal pair breaks the rising order; values that rise
// throughout stay as they are, with their objects.
TEST(IntegerListTest, SortingOnSortsAddedValuesWithTheirObjects) {
  const std::vector<std::vector<std::int32_t>> cases = {{1, 2, 3, 4}, {1, 2, 4, 3}, {2, 1, 3, 4}, {4, 3, 2, 1},
                                                        {1, 1, 2, 3}, {1, 2, 3, 3}, {3, 1, 2, 3}};
  for (const std::vector<std::int32_t>& values : cases) {
    TVrkIntegerList list;
    list.SetDuplicates(TDuplicates::dupAccept);
    std::vector<int> objects(values.size());
    // The vector of objects already has its final size, so the addresses handed out here stay
    // valid and can mark where each value came from.
    for (std::size_t i = 0; i < values.size(); ++i) list.AddObject(values[i], &objects[i]);
    list.SetSorted(true);
    std::vector<std::int32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list.Values(), expected) << ::testing::PrintToString(values);
    for (int i = 0; i < list.Count(); ++i) {
      // Subtracting the start of the objects turns the stored pointer back into the position the
      // value was added at. For {2, 1, 3, 4}, index 0 after sorting holds 1 with &objects[1], so
      // at is 1 and values[1] is 1 again. Equal values may carry either one's object.
      const auto at = static_cast<const int*>(list.GetObject(i)) - objects.data();
      EXPECT_EQ(values[static_cast<std::size_t>(at)], list.Get(i)) << ::testing::PrintToString(values);
    }
  }
}

TEST(IntegerListTest, SortedListsAndDuplicateModes) {
  struct TCase {
    TDuplicates mode;
    std::vector<std::int32_t> expected;
    int secondFiveIndex;
  };
  // After adding 5 and 3 the list is {3, 5}. A second 5 is reported at index 1 in both modes: as
  // the existing entry when ignored, and as the first of the two fives when accepted.
  const TCase cases[] = {{TDuplicates::dupIgnore, {3, 5}, 1}, {TDuplicates::dupAccept, {3, 5, 5}, 1}};
  for (const TCase& c : cases) {
    TVrkIntegerList list;
    list.SetSorted(true);
    list.SetDuplicates(c.mode);
    list.Add(5);
    list.Add(3);
    EXPECT_EQ(list.Add(5), c.secondFiveIndex);
    EXPECT_EQ(list.Values(), c.expected);
  }
  TVrkIntegerList strict;
  strict.SetSorted(true);
  strict.SetDuplicates(TDuplicates::dupError);
  strict.Add(5);
  try {
    strict.Add(5);
    FAIL();
  } catch (const EListError& error) {
    EXPECT_STREQ(error.what(), "String list does not allow duplicates");
  }
  try {
    // A sorted list refuses a position chosen by the caller, even where the value would fit in the
    // order, as 1 does before 5.
    strict.Insert(0, 1);
    FAIL();
  } catch (const EListError& error) {
    EXPECT_STREQ(error.what(), "Operation not allowed on sorted list");
  }
  // Starting from -1 shows that Find writes the index even when it returns false; in an empty list
  // that position is 0.
  int index = -1;
  TVrkIntegerList empty;
  empty.SetSorted(true);
  EXPECT_FALSE(empty.Find(7, index));
  EXPECT_EQ(index, 0);
}

TEST(IntegerListTest, TextFormAndComparisons) {
  TVrkIntegerList list;
  EXPECT_EQ(list.GetText(), "");
  // A token that is not a number is skipped, and a double blank adds no entry.
  list.SetText("1 2 x 3  4");
  EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{1, 2, 3, 4}));
  // The length of 6 keeps the zero byte and the 9 in the string. Reading stops at the zero byte,
  // so 9 does not arrive in the list.
  list.SetText(std::string("7 8\0 9", 6));
  EXPECT_EQ(list.GetText(), "7 8");
  TVrkIntegerList a;
  TVrkIntegerList b;
  a.SetText("1 2");
  b.SetText("1 3");
  // The sign runs opposite to the usual comparison: the first difference counts as the other value
  // minus this one, 3 - 2 = 1, and -1 the other way round.
  EXPECT_EQ(a.CompareTo(b), 1);
  EXPECT_EQ(b.CompareTo(a), -1);
  b.SetText("1 2 9");
  EXPECT_EQ(a.CompareTo(b), 1);  // other count minus this count
  EXPECT_TRUE(a.IntersectsWith(b));
  EXPECT_FALSE(a.Equals(b));
  try {
    a.Get(5);
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Invalid list index: 5");
  }
  EXPECT_THROW(a.Delete(-1), EListError);
}

TEST(IntegerListTest, UpdateBlocksReportOneChange) {
  TVrkIntegerList list;
  int changing = 0;
  int changed = 0;
  list.SetOnChanging([&](TVrkIntegerList*) { ++changing; });
  list.SetOnChange([&](TVrkIntegerList*) { ++changed; });
  list.Add(1);
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  // Three values added in one call raise one change event, and an empty array raises none.
  list.AddArray({4, 5, 6});
  EXPECT_EQ(changed, 2);
  list.AddArray({});
  EXPECT_EQ(changed, 2);
  // The value is taken out first and then put at index 3 of the result, so {1, 4, 5, 6} becomes
  // {4, 5, 6, 1}.
  list.Move(0, 3);
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{4, 5, 6, 1}));
  list.SetSorted(true);
  EXPECT_EQ(list.Values(), (std::vector<std::int32_t>{1, 4, 5, 6}));
}

TEST(IntegerListTest, StreamIsUtf16WithoutMark) {
  TVrkIntegerList list;
  list.SetText("12 -3");
  std::string bytes;
  list.SaveToStream(bytes);
  // Each character takes two bytes, low byte first. The literal is split after each zero because
  // "\02" in one piece would be read as a single octal escape, and the length of 10 is given
  // because a plain C string would end at the first zero.
  EXPECT_EQ(bytes, std::string("1\0"
                               "2\0"
                               " \0"
                               "-\0"
                               "3\0",
                               10));
  const std::string path = ::testing::TempDir() + "integer_list.txt";
  list.SaveToFile(path);
  // Independent check: Python decodes the file as UTF-16 LE.
  const std::string command =
      "python3 -c \"import sys; t=open(sys.argv[1],'rb').read().decode('utf-16-le'); "
      "sys.exit(0 if t=='12 -3' else 1)\" " +
      path;
  if (VRK_AVAILABLE(std::system("python3 -c 1 2>/dev/null") == 0, "python3")) {
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  TVrkIntegerList loaded;
  loaded.LoadFromFile(path);
  EXPECT_TRUE(loaded.HasIdenticalContentsAs(list));
  std::remove(path.c_str());
}

TEST(IDListTest, FindByIDSortedAndUnsorted) {
  TIDList list;
  // The IDs are added out of order, so the first lookup has to work without a sorted list.
  for (int id : {40, 10, 30, 20, 50}) list.AddID(id);
  TID* thirty = list.FindByID(30);
  ASSERT_NE(thirty, nullptr);
  list.ReIndex();
  EXPECT_TRUE(list.IsSorted());
  EXPECT_EQ(list.GetID(0)->ID(), 10);
  for (int id : {10, 20, 30, 40, 50}) EXPECT_EQ(list.FindByID(id)->ID(), id);
  // The same pointer as before ReIndex comes back: sorting moves the entries and does not recreate
  // the objects.
  EXPECT_EQ(list.FindByID(30), thirty);
  // The three misses lie in a gap, below the first ID and above the last, which are the ways a
  // search in a sorted list can end without a hit.
  EXPECT_EQ(list.FindByID(35), nullptr);
  EXPECT_EQ(list.FindByID(5), nullptr);
  EXPECT_EQ(list.FindByID(55), nullptr);
  // Appending 25 behind 50 breaks the order, so the list gives up its sorted state and lookups
  // must still find old and new IDs.
  list.AddID(25);
  EXPECT_FALSE(list.IsSorted());
  EXPECT_EQ(list.FindByID(30), thirty);
  EXPECT_EQ(list.FindByID(25)->ID(), 25);
  EXPECT_THROW(list.GetID(6), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::objectmodel
