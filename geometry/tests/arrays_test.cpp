/*
 * Pins down the behaviour of the integer and double arrays: growth of the capacity, error texts,
 * editing in place, copying, text output and search. The expected numbers are exact, so a change
 * in growth steps or message wording fails here.
 */
#include <string>

#include <gtest/gtest.h>

#include "geometry/arrays.h"

namespace vrk::geometry {
namespace {

// Turns the EArrayError raised by a call into its text; an exception of another type passes
// through and fails the test.
template <typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const EArrayError& e) {
    return e.what();
  }
  return "no error";
}

TEST(Arrays, CapacityGrowsInSteps) {
  TIntegerArray a;
  EXPECT_EQ(a.Add(10), 0);
  EXPECT_EQ(a.Capacity(), 4);
  // Entry i is the capacity once i + 1 values are stored, so the 13th value is the one that moves
  // it from 12 to 28.
  const int expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 28};
  for (int i = 1; i < 13; ++i) {
    a.Add(i);
    EXPECT_EQ(a.Capacity(), expected[i]) << i;
  }
  TIntegerArray b;
  std::vector<int> capacities;
  for (int i = 0; i < 118; ++i) {
    b.Add(i);
    if (capacities.empty() || capacities.back() != b.Capacity()) capacities.push_back(b.Capacity());
  }
  // Steps of 4 up to 12, then of 16 up to 76, then a quarter of the capacity rounded down: 76 + 19
  // = 95 and 95 + 23 = 118.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
}

TEST(Arrays, IndexCountAndCapacityErrorsNameTheValue) {
  TIntegerArray a;
  a.Add(1);
  a.Add(2);
  a.Add(3);
  EXPECT_EQ(ErrorOf([&] { a.Get(-1); }), "Array index out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { a.Insert(4, 9); }), "Array index out of bounds (4)");
  // Three values are stored, so a capacity of 2 would cut one off and is refused.
  EXPECT_EQ(ErrorOf([&] { a.SetCapacity(2); }), "Array capacity out of bounds (2)");
  EXPECT_EQ(ErrorOf([&] { a.SetCount(-1); }), "Array count out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { a.Exchange(0, 7); }), "Array index out of bounds (7)");
  EXPECT_EQ(ErrorOf([] { TIntegerArray(static_cast<const TIntegerArray*>(nullptr)); }),
            "Array index out of bounds (-1)");
  TDoubleArray empty;
  EXPECT_EQ(ErrorOf([&] { empty.First(); }), "Array index out of bounds (0)");
  EXPECT_EQ(ErrorOf([&] { empty.Last(); }), "Array index out of bounds (-1)");
  a.Insert(3, 4);  // Insert at the count appends
  EXPECT_EQ(a.Last(), 4);
}

TEST(Arrays, EditingKeepsStaleValuesBeyondTheCount) {
  TIntegerArray a;
  for (int v : {1, 2, 3, 4}) a.Add(v);
  a.Insert(1, 9);  // 1 9 2 3 4
  a.Delete(0);     // 9 2 3 4, old 4 left in slot 4
  a.Exchange(0, 3);
  EXPECT_EQ(a.Get(0), 4);
  EXPECT_EQ(a.Get(3), 9);
  // Raising the count uncovers slots without clearing them, so the next two reads see what was
  // there before.
  a.SetCount(6);
  EXPECT_EQ(a.Get(4), 4);  // left behind by Delete
  EXPECT_EQ(a.Get(5), 0);  // never used
  EXPECT_EQ(a.IsInList(3), 2);
  EXPECT_EQ(a.IsInList(42), -1);
  a.Clear();
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.IsInList(0), -1);
}

TEST(Arrays, CopiesTextAndExactSearch) {
  TIntegerArray a;
  for (int v : {1, 2, 3}) a.Add(v);
  EXPECT_EQ(a.AsText(), "1 2 3 ");
  TIntegerArray twelve;
  for (int i = 0; i < 12; ++i) twelve.Add(i);
  // The line break follows the eleventh value, and the trailing space stays in front of it.
  EXPECT_EQ(twelve.AsText(), "0 1 2 3 4 5 6 7 8 9 10 \r\n11 ");
  EXPECT_EQ(TIntegerArray().AsText(), "");

  TDoubleArray d;
  for (double v : {0.5, 1.0, 0.3, 2.0, 1e-7}) d.Add(v);
  TDoubleArray copy(&d);
  EXPECT_EQ(copy.Count(), 5);
  EXPECT_EQ(copy.Capacity(), d.Capacity());
  // Writing to the copy must leave the source alone, which shows that the two do not share
  // storage.
  copy.Put(0, 7);
  EXPECT_EQ(d.Get(0), 0.5);
  // In doubles 0.1 + 0.2 is slightly more than 0.3, so an exact search does not find it.
  EXPECT_EQ(d.IsInList(0.1 + 0.2), -1);
  EXPECT_EQ(d.IsInList(0.3), 2);
  EXPECT_EQ(d.AsText(), "0.5 1 0.3 2 1E-7 ");
  TDoubleArray assigned;
  assigned.Assign(d);
  EXPECT_EQ(assigned.Count(), 5);
  EXPECT_EQ(assigned.Get(4), 1e-7);
}

}  // namespace
}  // namespace vrk::geometry
