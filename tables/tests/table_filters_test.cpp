/*
 * Checks the filters that decide which rows of a table are shown. A filter combines a compare
 * type, a test value, an action and a whole-or-one setting, and the disable action inverts the
 * plain comparison. These settings are compared in full with the same rules written in Python;
 * enumeration, integer and coordinate filters are then tried on single cases. Initialize fills the
 * range texts from the rows in the map.
 */
#include "tables/engine/table_filters.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace {

using testing::kNaN;

// FilterValue and FilterValues over every compare type, action and
// whole-or-one setting, against the same table written out in Python.
TEST(TableFiltersTest, TruthTablesAgreeWithPython) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  const std::vector<double> values = {4, 5, 6, kNaN};
  std::string ours;
  TValueFilter filter;
  filter.TestValue = 5;
  // The 36 settings give a line each of 20 digits: for each of 4 values one FilterValue and four
  // FilterValues. The integer loops need the enumerators to run without gaps in the order the
  // script indexes, such as action 1 for fedDisable and whole 1 for fwoWhole.
  for (int compare = fctLess; compare <= fctUnEqual; ++compare)
    for (int action = fedEnable; action <= fedBoth; ++action)
      for (int whole = fwoNoQuestion; whole <= fwoOne; ++whole) {
        filter.CompareType = static_cast<TFilterCompareType>(compare);
        filter.EnableDisable = static_cast<TFilterEnableDisable>(action);
        filter.WholeorOne = static_cast<TFilterWholeOne>(whole);
        for (double a : values) {
          ours += filter.FilterValue(a) ? '1' : '0';
          for (double b : values) ours += filter.FilterValues(a, b) ? '1' : '0';
        }
        ours += '\n';
      }
  bool ok = false;
  // For pairs, whole needs both values to meet the condition and the other settings need one. So
  // unequal rejects (5, 6) as a whole but accepts it otherwise, where only (5, 5) fails. NaN
  // counts as unequal to 5 and meets no other condition.
  const std::string python = testing::RunPython(R"(
nan = float('nan')
values = [4, 5, 6, nan]
T = 5
def meets(c, v):
    return [v < T, v == T, v > T, not (v == T)][c]
for c in range(4):
    for action in range(3):
        for whole in range(3):
            line = ''
            for a in values:
                met = meets(c, a)
                line += '1' if (not met if action == 1 else met) else '0'
                for b in values:
                    if whole == 1:
                        m = meets(c, a) and meets(c, b)
                    elif c == 3:
                        m = not (a == T and b == T)
                    else:
                        m = meets(c, a) or meets(c, b)
                    line += '1' if (not m if action == 1 else m) else '0'
            print(line)
)",
                                                &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ours, python);
}

TEST(TableFiltersTest, EdgeCasesOfThePart) {
  TValueFilter filter;
  filter.CompareType = fctLess;
  filter.TestValue = 5;
  filter.EnableDisable = fedEnable;
  EXPECT_FALSE(filter.FilterValue(5));
  filter.EnableDisable = fedDisable;
  // 5 < 5 is not met, so the disable action leaves the row in place.
  EXPECT_TRUE(filter.FilterValue(5));
  filter.EnableDisable = fedEnable;
  filter.CompareType = fctLarger;
  filter.WholeorOne = fwoOne;
  EXPECT_TRUE(filter.FilterValues(1, 9));
  filter.WholeorOne = fwoWhole;
  EXPECT_FALSE(filter.FilterValues(1, 9));
  filter.CompareType = fctUnEqual;
  EXPECT_FALSE(filter.FilterValues(5, 5));
  filter.WholeorOne = fwoOne;
  // Neither 5 differs from the test value, so even fwoOne finds nothing.
  EXPECT_FALSE(filter.FilterValues(5, 5));
}

TEST(TableFiltersTest, EnumerationOptionsRoundToTheNearestValue) {
  TTableManager manager;
  auto* column = testing::AddDoubleColumn(manager, "kind", {1, 2, 3});
  TEnumColumnFilter filter(column);
  filter.AddValue(1, "Plate");
  filter.AddValue(2, "Anchor");
  filter.Options()[0].CheckValue = false;
  // 2.4 rounds to option 2, still ticked, and 1.2 to option 1, unticked above.
  EXPECT_TRUE(filter.FilterValue(2.4));
  EXPECT_FALSE(filter.FilterValue(1.2));
  EXPECT_FALSE(filter.FilterValue(7)) << "a value without an option";
  filter.EnableDisable = fedBoth;
  EXPECT_FALSE(filter.FilterValue(7));
  EXPECT_FALSE(filter.FilterValue(kNaN));
  const auto clone = filter.Clone();
  auto* copy = dynamic_cast<TEnumColumnFilter*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Options().size(), 2u);
  EXPECT_TRUE(copy->Options()[0].CheckValue) << "options ticked again";
  EXPECT_EQ(copy->Options()[1].Description, "Anchor");
  copy->Initialize(nullptr);
  // Still fedBoth, unlike the integer filter below, which Initialize leaves at fedDisable.
  EXPECT_EQ(copy->EnableDisable, fedBoth);
}

TEST(TableFiltersTest, InitializeShowsTheRangeOfTheVisibleRows) {
  TTableManager manager;
  auto* empty = testing::AddDoubleColumn(manager, "Nr", {}, "m");
  TIntegerColumnFilter integer(empty);
  integer.Initialize(nullptr);
  EXPECT_EQ(integer.MinValueText, "0 m");
  EXPECT_EQ(integer.MaxValueText, "0 m");
  EXPECT_EQ(integer.FilterTypeText, "Nr");

  auto* values = testing::AddDoubleColumn(manager, "Ux", {2.6, -1.4, 12345.678}, "m");
  TIntegerColumnFilter rounded(values);
  const TRowMap map = {0, 1};
  // Row 2 is not in the map, so 12345.678 does not count; -1.4 rounds to -1 and 2.6 to 3.
  rounded.Initialize(&map);
  EXPECT_EQ(rounded.MinValueText, "-1 m");
  EXPECT_EQ(rounded.MaxValueText, "3 m");
  EXPECT_EQ(rounded.StartPos, fspKeepOldResults);
  EXPECT_EQ(rounded.EnableDisable, fedDisable);
  EXPECT_EQ(rounded.WholeorOne, fwoNoQuestion);
}

TEST(TableFiltersTest, CoordinateFiltersTestTheChosenCoordinate) {
  geometry::TBox bounds;
  bounds.ExpandToContain(geometry::TVrkPointRec{0, 0, 0});
  bounds.ExpandToContain(geometry::TVrkPointRec{20, 10, 5});
  TCoordinatesFilter filter(bounds, false);
  EXPECT_EQ(filter.UsedContourType(), 1);
  filter.EnableDisable = fedEnable;
  filter.CompareType = fctLarger;
  filter.TestValue = 8;
  EXPECT_TRUE(filter.FilterCoordinate({9, 1, 0}));
  // Type 1 compared x, 9 > 8; type 2 compares y, and 1 fails.
  filter.SetUsedContourType(2);
  EXPECT_FALSE(filter.FilterCoordinate({9, 1, 0}));
  filter.WholeorOne = fwoOne;
  // The box spans 0 to 10 in y: its upper end exceeds 8, which is enough for fwoOne.
  EXPECT_TRUE(filter.FilterCoordinates(bounds));
  EXPECT_EQ(filter.ModelBounds().MaxX(), 20);
}

}  // namespace
}  // namespace vrk::tables
