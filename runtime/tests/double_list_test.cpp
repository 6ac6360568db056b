/*
 * Tests a list of doubles that can keep itself sorted, carry an object with each value, announce
 * its changes and turn itself into text and back. Most tests fill a list, act on it and compare
 * its whole content through Values, while ErrorOf turns a refused call into its message. The file
 * test changes the user's format settings between saving and loading, and puts them back each time
 * so that later steps see the original ones.
 */
#include "runtime/double_list.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "runtime/number_format.h"
#include "runtime/tests/python_helper.h"
#include "runtime/text_file.h"
#include "test_support/requirements.h"

namespace vrk::runtime {
namespace {

// Copies the content through the list's own enumerator, so the tests that compare whole lists
// check the enumerator as well.
std::vector<double> Values(const TDoubleListCom& list) {
  std::vector<double> values;
  for (auto e = list.GetEnumerator(); e.MoveNext();) values.push_back(e.Current());
  return values;
}

// Only EStringListError is turned into text; another type of exception leaves this function and
// fails the test. An action that is wrongly accepted yields "no error", which then differs from
// the expected message.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EStringListError& e) {
    return e.what();
  }
  return "no error";
}

TEST(DoubleListTest, SortedListsApplyTheDuplicatesPolicy) {
  struct Case {
    TDuplicates Policy;
    std::vector<double> After;
    int SecondIndex;
    const char* Error;
  };
  // With dupAccept the second 1.0 also answers index 0, because an equal value goes in before the
  // run it matches. The -1 of dupError is not compared, as that case has an error message instead.
  const Case cases[] = {
      {TDuplicates::dupIgnore, {1.0}, 0, nullptr},
      {TDuplicates::dupAccept, {1.0, 1.0}, 0, nullptr},
      {TDuplicates::dupError, {1.0}, -1, "String list does not allow duplicates"},
  };
  for (const Case& c : cases) {
    TDoubleListCom list;
    list.SetSorted(true);
    list.SetDuplicates(c.Policy);
    EXPECT_EQ(list.Add(1.0), 0);
    if (c.Error) {
      EXPECT_EQ(ErrorOf([&] { list.Add(1.0); }), c.Error);
    } else {
      EXPECT_EQ(list.Add(1.0), c.SecondIndex);
    }
    EXPECT_EQ(Values(list), c.After);
    // Starts at a value that is no valid index, so the 0 below must come from Find.
    int index = -1;
    EXPECT_TRUE(list.Find(1.0, index));
    EXPECT_EQ(index, 0);
  }
  // An ignored duplicate with an object replaces the object of the item.
  TDoubleListCom list;
  list.SetSorted(true);
  int a = 0, b = 0;
  list.AddObject(2.0, &a);
  EXPECT_EQ(list.AddObject(2.0, &b), 0);
  EXPECT_EQ(list.GetObject(0), &b);
}

TEST(DoubleListTest, FindUsesTheSameValueToleranceAndGivesTheInsertPosition) {
  TDoubleListCom list;
  list.SetSorted(true);
  for (double v : {2.0, 1.0, 3.0}) list.Add(v);
  int index = -1;
  // The list holds 1, 2, 3. A value off by 1e-13 counts as found. 1.5 is not found and gives 1,
  // the place between 1 and 2; 4.0 gives 3, which is the count and so the place at the end.
  EXPECT_TRUE(list.Find(1.0 + 1e-13, index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list.Find(1.5, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.Find(4.0, index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.IndexOf(3.0 * (1 + 1e-13)), 2);
  EXPECT_EQ(list.IndexOf(2.5), -1);
  // With accepted duplicates the search finds the first of a run.
  TDoubleListCom runs;
  runs.SetSorted(true);
  runs.SetDuplicates(TDuplicates::dupAccept);
  for (double v : {5.0, 5.0, 5.0, 1.0, 9.0, 5.0}) runs.Add(v);
  EXPECT_TRUE(runs.Find(5.0, index));
  // The sorted content is 1, 5, 5, 5, 5, 9, so the run of fives starts at index 1.
  EXPECT_EQ(index, 1);
  TDoubleListCom other;
  other.Add(1.0 + 1e-13);
  TDoubleListCom one;
  one.Add(1.0);
  // Equals uses the tolerance too, but lists of different length are never equal.
  EXPECT_TRUE(one.Equals(other));
  other.Add(2.0);
  EXPECT_FALSE(one.Equals(other));
}

TEST(DoubleListTest, ErrorsNameTheIndexAndChangeNothing) {
  TDoubleListCom list;
  for (double v : {3.0, 1.0, 2.0}) list.Add(v);
  // With three items the valid indexes are 0 to 2, while Insert also takes 3. Exchange and Move
  // name the index that is out of range, not the good one beside it. A capacity below the count is
  // refused, since it would cut off items.
  EXPECT_EQ(ErrorOf([&] { list.Get(3); }), "List index out of bounds (3)");
  EXPECT_EQ(ErrorOf([&] { list.Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { list.Insert(4, 0.0); }), "List index out of bounds (4)");
  EXPECT_EQ(ErrorOf([&] { list.Exchange(0, 3); }), "List index out of bounds (3)");
  EXPECT_EQ(ErrorOf([&] { list.Move(0, 5); }), "List index out of bounds (5)");
  EXPECT_EQ(ErrorOf([&] { list.SetCapacity(2); }), "List capacity out of bounds (2)");
  EXPECT_EQ(Values(list), (std::vector<double>{3.0, 1.0, 2.0}));
  list.Insert(3, 4.0);  // at the end is allowed
  list.Move(3, 0);
  EXPECT_EQ(Values(list), (std::vector<double>{4.0, 3.0, 1.0, 2.0}));

  list.SetSorted(true);
  EXPECT_EQ(Values(list), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
  // These three calls let the caller choose a position or overwrite a value in place, which could
  // break the order the list keeps.
  for (auto action : std::vector<std::function<void()>>{[&] { list.Insert(0, 0.5); }, [&] { list.Put(0, 0.5); },
                                                        [&] { list.Move(0, 1); }})
    EXPECT_EQ(ErrorOf(action), "Operation not allowed on sorted list");
  EXPECT_EQ(Values(list), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
  // The swap puts 4 in front of smaller values: Exchange does not restore the order, so a caller
  // that uses it on a sorted list gives the order up.
  list.Exchange(0, 3);  // allowed on a sorted list
  EXPECT_EQ(list.Get(0), 4.0);
}

TEST(DoubleListTest, SortingKeepsObjectsWithTheirValues) {
  // The fixed seed makes each run use the same values.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> distribution(-100, 100);
  TDoubleListCom list;
  std::vector<std::pair<double, std::intptr_t>> expected;
  for (std::intptr_t i = 1; i <= 500; ++i) {
    const double v = std::round(distribution(random));  // plenty of equal values
    // The objects are only numbers in pointer form and must never be dereferenced. They start at
    // 1, so none of them is null.
    list.AddObject(v, reinterpret_cast<void*>(i));
    expected.emplace_back(v, i);
  }
  list.SetSorted(true);
  // This sort may reorder equal values, and the list may order them differently. So values are
  // compared by position, but objects are looked up by their id.
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<double> values = Values(list);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(values[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)].first);
    // Each object still belongs to its value.
    const auto id = reinterpret_cast<std::intptr_t>(list.GetObject(i));
    auto it = std::find_if(expected.begin(), expected.end(), [&](auto& p) { return p.second == id; });
    ASSERT_NE(it, expected.end());
    EXPECT_EQ(it->first, list.Get(i));
  }
  // The smallest value stands at the front, and Remove takes out one item even when others are
  // equal to it.
  EXPECT_EQ(list.Remove(values[0]), 0);
  EXPECT_EQ(list.Count(), 499);
}

TEST(DoubleListTest, ChangeNotificationsAndUpdateNesting) {
  TDoubleListCom list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TDoubleListCom&) { ++changing; };
  list.OnChange = [&](TDoubleListCom&) { ++changed; };
  list.Add(1.0);
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  // The two calls nest. The inner EndUpdate must stay silent, and only the outer one reports the
  // three edits as a single change.
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(2.0);
  list.Add(3.0);
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changed, 1);
  list.EndUpdate();
  EXPECT_EQ(changing, 2);  // once when the batch opened
  EXPECT_EQ(changed, 2);   // once when it closed
  TDoubleListCom empty;
  int calls = 0;
  empty.OnChange = [&](TDoubleListCom&) { ++calls; };
  // Clearing a list that is already empty changes nothing and so reports nothing.
  empty.Clear();
  EXPECT_EQ(calls, 0);
  TDoubleListCom copy;
  copy.Assign(list);
  EXPECT_EQ(Values(copy), (std::vector<double>{2.0, 3.0}));
  EXPECT_TRUE(Values(TDoubleListCom()).empty());
}

TEST(DoubleListTest, TextFormReadsLinesAndStopsAtABadOne) {
  TDoubleListCom list;
  list.SetTextStr("1.5\r\n2\r\n");
  EXPECT_EQ(Values(list), (std::vector<double>{1.5, 2.0}));
  // \n, \r and \r\n each end one line. The length is passed because a view made from the bare
  // literal would stop at the NUL by itself, and SetTextStr would never see it.
  list.SetTextStr(std::string_view("3\n4\r5\r\n6\0 7", 12));  // a NUL ends the text
  EXPECT_EQ(Values(list), (std::vector<double>{3, 4, 5, 6}));
  // An empty line is not a number. The 1 read before it stays in the list, so a failed read leaves
  // the old content replaced by the lines before the bad one.
  EXPECT_THROW(list.SetTextStr("1\n\n2"), EConvertError);
  EXPECT_EQ(Values(list), (std::vector<double>{1.0}));
  EXPECT_THROW(list.SetTextStr("1\nabc"), EConvertError);
  // A sorted list sorts what it reads.
  TDoubleListCom sorted;
  sorted.SetSorted(true);
  // No policy is set here, so the default one drops the second 1. The text written back ends every
  // line with \r\n, the last one included.
  sorted.SetTextStr("3\n1\n2\n1");
  EXPECT_EQ(Values(sorted), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(sorted.GetTextStr(), "1\r\n2\r\n3\r\n");

  // Three bytes cannot be a whole number of two-byte UTF-16 units.
  std::stringstream odd(std::string("1\0\r", 3));
  EXPECT_THROW(list.LoadFromStream(odd), EStringListError);
  EXPECT_EQ(Values(list), (std::vector<double>{1.0}));
}

// A file written under a decimal comma reads back exactly under a decimal
// point and the other way round; Python reads the file as UTF-16 numbers.
TEST(DoubleListTest, FilesRoundTripExactlyAcrossLocalesAndThroughPython) {
  // The process id keeps test programs that run at the same time out of each other's file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vrk_double_list_" + std::to_string(getpid()) + ".txt");
  TDoubleListCom list;
  // 0.1 + 0.2 needs 17 digits to read back exactly, and the others cover large and small
  // exponents, a sign on zero and a whole number.
  const std::vector<double> values = {0.1, 0.1 + 0.2, -1.0 / 3.0, 1e-300, 6.02214076e23, -0.0, 42};
  for (double v : values) list.Add(v);

  const TFormatSettings saved = UserFormatSettings();
  TFormatSettings comma;
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  SetUserFormatSettings(comma);
  list.SaveToFile(path);
  SetUserFormatSettings(saved);
  TDoubleListCom back;
  back.LoadFromFile(path);
  // This comparison treats -0.0 and 0.0 as equal; the sign of zero is only checked by the byte
  // comparison further down.
  EXPECT_EQ(Values(back), values);

  // An older file with the user's comma still reads.
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A zero byte after each ASCII character makes UTF-16 little-endian text without a byte order
    // mark.
    for (char c : std::string("2,5\r\n")) file << c << '\0';
  }
  SetUserFormatSettings(comma);
  back.LoadFromFile(path);
  SetUserFormatSettings(saved);
  EXPECT_EQ(Values(back), (std::vector<double>{2.5}));

  // The file now holds only 2.5, so the full list is written again for Python.
  list.SaveToFile(path);
  if (VRK_AVAILABLE(testing::PythonAvailable(), "python3")) {
    bool ok = false;
    const std::string output = testing::RunPython(
        "import struct\n"
        "text = open('" +
            path.string() +
            "', 'rb').read().decode('utf-16-le')\n"
            "assert text.endswith('\\r\\n')\n"
            "for line in text.split('\\r\\n')[:-1]:\n"
            "    print(struct.pack('<d', float(line)).hex())\n",
        &ok);
    ASSERT_TRUE(ok) << output;
    std::istringstream lines(output);
    for (double v : values) {
      std::string hex;
      ASSERT_TRUE(std::getline(lines, hex));
      unsigned char bytes[8];
      std::memcpy(bytes, &v, 8);
      // Eight bytes give 16 hex digits, and the last snprintf adds the closing NUL. For 0.1 the
      // text is 9a9999999999b93f, lowest byte first as Python packs it.
      char expected[17];
      for (int i = 0; i < 8; ++i) std::snprintf(expected + 2 * i, 3, "%02x", bytes[i]);
      EXPECT_EQ(hex, expected);
    }
  }
  std::filesystem::remove(path);
  EXPECT_THROW(back.LoadFromFile(path), EInOutError);
}

}  // namespace
}  // namespace vrk::runtime
