/*
 * Checks the table manager, which joins columns into a table with a row map, the list of row
 * numbers in display order. The tests share one order of calls: fill the columns, call
 * FinishTable, change sort keys, visibility or filters, then bring the map up to date and read it.
 * Sorting, exponent factors and the text exports are also compared with Python, by scripts that
 * work on the same data. Column pointers kept by the tests are borrowed, as the manager's list
 * owns the columns.
 */
#include "tables/engine/table_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "tables/engine/table_filters.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace {

using testing::AddDoubleColumn;
using testing::AddStringColumn;
using testing::FinishTable;
using testing::RowMapOf;
using testing::RunPython;

using testing::kNaN;

TEST(TableManagerTest, SortKeysFollowTheClicks) {
  TTableManager manager;
  auto* a = AddDoubleColumn(manager, "A", {3, 1, 2});
  auto* b = AddDoubleColumn(manager, "B", {1, 2, 3});
  FinishTable(manager);

  // One column clicked three times: ascending, descending, ascending.
  manager.AddSortColumn(a);
  manager.Resort();
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{1, 2, 0}));
  manager.AddSortColumn(a);
  manager.Resort();
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{0, 2, 1}));
  manager.AddSortColumn(a);
  // The column is already the most significant key, so a click flips its direction instead of
  // adding a second entry.
  EXPECT_TRUE(manager.ColumnSortRecList()->Items(0).Ascending());

  // Keys A (first) and B (last, most significant); A again swaps them.
  manager.AddSortColumn(b);
  ASSERT_EQ(manager.ColumnSortRecList()->Count(), 2);
  EXPECT_EQ(manager.ColumnSortRecList()->Items(1).Column(), b);
  manager.AddSortColumn(b);  // B descending
  // A is in the list but not last, so this click moves it to the end and keeps it ascending; the
  // flip is for a key that is last already. B keeps its descending order and drops to the less
  // significant place.
  manager.AddSortColumn(a);
  EXPECT_EQ(manager.ColumnSortRecList()->Items(1).Column(), a);
  EXPECT_TRUE(manager.ColumnSortRecList()->Items(1).Ascending());
  EXPECT_EQ(manager.ColumnSortRecList()->Items(0).Column(), b);
  EXPECT_FALSE(manager.ColumnSortRecList()->Items(0).Ascending());
}

class TAlwaysSortedInterface : public TDefaultColumnUserInterface {
 public:
  bool GetIsAlwaysSorted() const override { return true; }
};

TEST(TableManagerTest, AlwaysSortedColumnsComeFirstAndResultRowsStay) {
  TTableManager manager;
  auto* group = manager.ColumnList().Add(std::make_unique<TDoubleContainerColumn>(
      std::make_unique<TDefaultColumnFormatter>(), std::make_unique<TAlwaysSortedInterface>()));
  for (double v : {2, 1, 2, 1, 9}) group->Add(v);
  auto* value = AddDoubleColumn(manager, "v", {10, 20, 30, 40, 0});
  manager.SetResultRows(1);  // the last row is a total
  FinishTable(manager);

  manager.AddSortColumn(group);
  // The key list does not exist until a key is accepted, so callers have to allow for null.
  EXPECT_EQ(manager.ColumnSortRecList(), nullptr) << "an always-sorted column takes no key";
  manager.Resort();
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{0, 1, 2, 3, 4})) << "without a key nothing is sorted";

  manager.AddSortColumn(value);
  manager.AddSortColumn(value);  // descending within each group
  manager.Resort();
  // Group 1 holds rows 3 and 1 (40, 20), group 2 rows 2 and 0 (30, 10). The result row 4 stays at
  // the end.
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{3, 1, 2, 0, 4}));
}

// A double adaptor that hides its order, so that rows are compared through
// the virtual Compare on every comparison.
class TOpaqueDoubleAdaptor : public TColumnDataAdaptorDouble {
 public:
  // Just the announced key kind changes. Compare is inherited, so both adaptors define one order
  // and a difference can come from the way of sorting alone.
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skNone; }
};

TEST(TableManagerTest, ReadKeysSortLikeTheComparisonsTheyStandFor) {
  // Many equal values: the order of equal rows is the quicksort's, and the
  // keys read once must give exactly the order of asking per comparison.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> small(0, 4);
  std::vector<double> first(2000), second(2000);
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Six possible first keys and five second ones make at most 30 pairs for 2000 rows, so ties
    // are certain. About a fifth of the first keys are NaN.
    first[i] = small(random) == 0 ? kNaN : small(random);
    second[i] = small(random);
  }
  // Builds the same table with either adaptor. The columns live no longer than the local manager,
  // so only the row map leaves the lambda.
  auto sortWith = [&](bool opaque) {
    TTableManager manager;
    TColumn* keys[2];
    for (int k = 0; k < 2; ++k) {
      std::unique_ptr<TColumnDataAdaptor> adaptor;
      if (opaque)
        adaptor = std::make_unique<TOpaqueDoubleAdaptor>();
      else
        adaptor = std::make_unique<TColumnDataAdaptorDouble>();
      auto* column = manager.ColumnList().Add(std::make_unique<TDoubleContainerColumn>(
          std::make_unique<TDefaultColumnFormatter>(), std::make_unique<TDefaultColumnUserInterface>(),
          std::move(adaptor)));
      for (double v : k == 0 ? first : second) column->Add(v);
      keys[k] = column;
    }
    FinishTable(manager);
    manager.AddSortColumn(keys[1]);
    manager.AddSortColumn(keys[0]);
    manager.AddSortColumn(keys[0]);
    manager.Resort();
    return RowMapOf(manager);
  };
  EXPECT_EQ(sortWith(false), sortWith(true));
}

// The exact double as a Python expression.
std::string PythonFloat(double value) {
  if (std::isnan(value)) return "nan";
  std::ostringstream out;
  // Hexadecimal digits state the binary value exactly, without decimal rounding: 0.5 is 0x1p-1.
  out << "float.fromhex('" << std::hexfloat << value << "')";
  return out.str();
}

// Random tables with distinct keys, 1 to 3 keys in both directions and a
// NaN per column: the row map is numpy.lexsort's order (NaN first, as
// -inf).
TEST(TableManagerTest, RandomTablesSortAsNumpyLexsort) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> uniform(-1000, 1000);
  const int rows = 500;
  std::string script = "import numpy as np\nnan = float('nan')\n";
  std::vector<std::vector<int>> ours;
  // One key has 2 combinations of directions, two have 4 and three have 8: 14 tables. Bit k of
  // directions turns column k descending, so 5 means columns 0 and 2.
  for (int keyCount = 1; keyCount <= 3; ++keyCount)
    for (int directions = 0; directions < (1 << keyCount); ++directions) {
      TTableManager manager;
      std::vector<TDoubleContainerColumn*> columns;
      script += "cols = []\n";
      for (int k = 0; k < keyCount; ++k) {
        // Few distinct values in the more significant keys, so that the
        // later keys decide; the last key is distinct in every row.
        std::vector<double> values(rows);
        // Dividing by 250 and rounding down leaves the 8 values -4 to 3, so the higher keys tie
        // often. The last key must not tie, because lexsort keeps equal rows in input order and
        // the quicksort need not.
        for (double& v : values) v = k + 1 < keyCount ? std::floor(uniform(random) / 250) : uniform(random);
        values[static_cast<std::size_t>(random() % rows)] = kNaN;
        columns.push_back(AddDoubleColumn(manager, "k" + std::to_string(k), values));
        script += "cols.append(np.array([";
        for (double v : values) script += PythonFloat(v) + ",";
        script += "]))\n";
      }
      FinishTable(manager);
      // Keys are clicked from the least significant to the most
      // significant (column 0); a second click turns a key descending.
      script += "keys = []\n";
      for (int k = keyCount - 1; k >= 0; --k) {
        const bool descending = (directions >> k) & 1;
        manager.AddSortColumn(columns[static_cast<std::size_t>(k)]);
        // Has to follow the first click at once: after another column is clicked, this one would
        // be moved to the end instead of turned.
        if (descending) manager.AddSortColumn(columns[static_cast<std::size_t>(k)]);
        // lexsort: the last key is the primary one.
        script += "c = np.where(np.isnan(cols[" + std::to_string(k) + "]), -np.inf, cols[" + std::to_string(k) +
                  "])\nkeys.append(" + (descending ? "-c" : "c") + ")\n";
      }
      manager.Resort();
      ours.push_back(RowMapOf(manager));
      // One line per table, in the order of ours, so a single Python run answers them all.
      // Negating a key for descending order also turns -inf into +inf, which puts NaN last there.
      script += "print(' '.join(str(i) for i in np.lexsort(keys)))\n";
    }
  bool ok = false;
  const std::string output = RunPython(script, &ok);
  ASSERT_TRUE(ok) << output;
  std::istringstream results(output);
  for (std::size_t c = 0; c < ours.size(); ++c) {
    std::string line;
    ASSERT_TRUE(std::getline(results, line));
    std::istringstream numbers(line);
    std::vector<int> expected;
    for (int i; numbers >> i;) expected.push_back(i);
    EXPECT_EQ(ours[c], expected) << "case " << c;
  }
}

TEST(TableManagerTest, ExponentFactorsAgreeWithPython) {
  // By the script's formula, log10(0.5) is -0.301; less 0.999 it is -1.3, cut to -1, and 2 less
  // for a negative logarithm makes -3. For 15000, 4.176 becomes 3.177, cut to 3. For 5, -0.3 is
  // cut to 0.
  EXPECT_EQ(TTableManager::ExpFactorOf(0.5), -3);
  EXPECT_EQ(TTableManager::ExpFactorOf(5), 0);
  EXPECT_EQ(TTableManager::ExpFactorOf(15000), 3);
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  std::vector<double> g;
  for (double e : {-6.001, -3.001, -0.001, 3.999, 6.999, 9.999})
    for (double d : {-1e-12, 0.0, 1e-12}) g.push_back(std::pow(10.0, e + d));
  for (double v : {2e-7, 0.002, 0.5, 1.0, 12000.0, 9977.0, 1e7}) g.push_back(v);
  std::ostringstream script;
  script.precision(17);
  script << "import math\nfor g in [";
  for (double v : g) script << v << ",";
  // int() cuts toward zero where // would round down: t = -2 gives 0, not -3.
  script << "]:\n  L = math.log10(g)\n  t = int(L - 0.999)\n  t = t - 2 if L < 0 else t\n  print(int(t / 3) * 3)\n";
  bool ok = false;
  std::istringstream output(RunPython(script.str(), &ok));
  ASSERT_TRUE(ok);
  for (double v : g) {
    int expected = 0;
    output >> expected;
    EXPECT_EQ(TTableManager::ExpFactorOf(v), expected) << v;
  }

  TTableManager manager;
  auto* milli = AddDoubleColumn(manager, "a", {0.002, 0.1, 0.5});
  auto* kilo = AddDoubleColumn(manager, "b", {12000, 15000, 13000});
  auto* fromZero = AddDoubleColumn(manager, "c", {0, 15000, 100});
  auto* plain = AddDoubleColumn(manager, "d", {1000, 9000, 5000});
  auto* withNaN = AddDoubleColumn(manager, "e", {kNaN, 15000, 100});
  FinishTable(manager);
  EXPECT_EQ(milli->ColumnFormatter()->GetDoubleExpFactor(), -3);
  EXPECT_EQ(kilo->ColumnFormatter()->GetDoubleExpFactor(), 3);
  // 15000 alone would give 3, but the smallest value is 0, which has no logarithm, so the column
  // gets no factor. A NaN has the same effect below.
  EXPECT_EQ(fromZero->ColumnFormatter()->GetDoubleExpFactor(), 0);
  EXPECT_EQ(plain->ColumnFormatter()->GetDoubleExpFactor(), 0);
  EXPECT_EQ(withNaN->ColumnFormatter()->GetDoubleExpFactor(), 0);
  EXPECT_EQ(kilo->GetAsString(0), "12.000");
}

// Both exports of a table with a fixed column, a hidden column and NaN
// cells, read by Python's csv module.
TEST(TableManagerTest, ExportsReadByPythonCsv) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  TTableManager manager;
  auto* values = AddDoubleColumn(manager, "Ux", {1234.5, kNaN, -0.000123456789012345, 98765.4321}, "m");
  AddStringColumn(manager, "Name", {"a", "bb", "ccc", "dddd"});
  auto* hidden = AddDoubleColumn(manager, "Hidden", {1, 2, 3, 4});
  // Width 0 is what hides a column from the exports.
  hidden->SetWidth(0);
  AddStringColumn(manager, "Nr", {"1", "2", "3", "4"}, /*fixed=*/true);
  FinishTable(manager);
  manager.MoveFixedColumnsFirst();
  ASSERT_EQ(manager.GetMappedColumn(0)->Header(), "Nr");

  const std::vector<std::string> full = manager.GetAllContentAsText();
  // The full export writes 15 digits in scientific format and has to restore the decimal one, or
  // these lines would come out scientific too.
  const std::vector<std::string> shown = manager.GetAllContentAsFormattedText();
  // The last column is hidden: every line ends with the tab of the written
  // field before it.
  for (const std::string& line : full) EXPECT_EQ(line.back(), '\t');
  EXPECT_EQ(values->ColumnFormatter()->GetDoubleFormat(), dfDecimal) << "the format is given back";

  const std::string path = ::testing::TempDir() + "exports.txt";
  {
    // Binary mode keeps the CR LF line ends as they are, and the block closes the file before
    // Python opens it.
    std::ofstream file(path, std::ios::binary);
    // The byte order mark is asked for just once, for the first part, since the script expects it
    // at the start of the file and cuts off three bytes.
    file << JoinTableLines(full, true) << "--\r\n" << JoinTableLines(shown, false);
  }
  bool ok = false;
  // Checks that a column keeps one width over all lines, then prints for each part a count line,
  // the header, four rows and one value: 7 lines, 14 in total. The value of the full part has to
  // come back as the exact double.
  const std::string output = RunPython(R"(
import csv, io
data = open(')" + path + R"(', 'rb').read()
assert data.startswith(b'\xef\xbb\xbf')
text = data[3:].decode('utf-8')
full, shown = text.split('--\r\n')
for part in (full, shown):
    lines = part.split('\r\n')[:-1]
    rows = list(csv.reader(io.StringIO('\n'.join(lines)), delimiter='\t'))
    widths = [len(f) for f in rows[0]]
    for row in rows:
        assert [len(f) for f in row] == widths, (row, widths)
        for f in row[:-1]:
            assert f == f.rjust(len(f)) and (f.strip() == f or f.startswith(' '))
    print(len(rows), len(rows[0]))
    print('|'.join(f.strip() for f in rows[0]))
    for row in rows[1:]:
        print('|'.join(f.strip() for f in row))
    print(repr(float(rows[1][1])) if part is full else rows[1][1].strip())
)",
                                       &ok);
  ASSERT_TRUE(ok) << output;
  std::istringstream in(output);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 14u) << output;
  EXPECT_EQ(lines[0], "5 4");  // header + 4 rows; Nr, Ux, Name and the empty field after the last tab
  EXPECT_EQ(lines[1], "Nr|Ux [m]|Name|");
  EXPECT_EQ(lines[2], "1|1.23450000000000E+003|a|");
  EXPECT_EQ(lines[3], "2|N/A|bb|");
  EXPECT_EQ(lines[4], "3|-1.23456789012345E-004|ccc|");
  EXPECT_EQ(std::stod(lines[6]), 1234.5);
  // The sampled minimum is NaN: no factor.
  EXPECT_EQ(lines[8], "Nr|Ux [m]|Name|");
  EXPECT_EQ(lines[9], "1|1234.500|a|");
  EXPECT_EQ(lines[10], "2|N/A|bb|");
}

TEST(TableManagerTest, SortedAndFilteredTablesExportVisibleRowsInDisplayOrder) {
  TTableManager manager;
  auto* values = AddDoubleColumn(manager, "v", {5, 1, 4, 2, 3});
  FinishTable(manager);
  manager.SetRowVisible(2, false);
  manager.CreateRowMap();
  EXPECT_EQ(manager.GetRowCount(), 4);
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{0, 1, 3, 4}));
  manager.AddSortColumn(values);
  manager.Resort();
  const std::vector<std::string> lines = manager.GetAllContentAsFormattedText();
  EXPECT_EQ(lines, (std::vector<std::string>{"    v", "1.000", "2.000", "3.000", "5.000"}));
  // Row 2 is hidden and has no display position; row 4, with value 3, stands third, at position 2.
  EXPECT_EQ(manager.GetRowIndex(2), -1);
  EXPECT_EQ(manager.GetRowIndex(4), 2);
}

TEST(TableManagerTest, ResetForgetsTheRowsAndTheSearchColumn) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "v", {1, 2, 3});
  manager.SetDefaultSearchColumn(column);
  FinishTable(manager);
  // If this hidden row or the old size of 3 survived Reset, the refilled table would show 5 rows
  // or refuse to hide row 5.
  manager.SetRowVisible(1, false);
  manager.CreateRowMap();
  manager.Reset();
  EXPECT_EQ(manager.DefaultSearchColumn(), nullptr);
  // A larger refill shows every row and may hide any of them.
  AddDoubleColumn(manager, "v", {1, 2, 3, 4, 5, 6});
  FinishTable(manager);
  EXPECT_EQ(manager.GetRowCount(), 6);
  EXPECT_NO_THROW(manager.SetRowVisible(5, false));
  EXPECT_THROW(manager.SetRowVisible(6, false), runtime::ERangeError);
}

TEST(TableManagerTest, FormatterGroupsOfEqualNeighbours) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "element", {1, 1, 1, 2, 2, 3});
  FinishTable(manager);
  // Row 1 lies in the run 1, 1, 1: three rows, index 1 counted from 0. Row 4 is the second of the
  // two rows with value 2.
  manager.SetColumnFormatterValue(0, 1);
  EXPECT_EQ(column->ColumnFormatter()->LocalRows(), 3);
  EXPECT_EQ(column->ColumnFormatter()->LocalRowIndex(), 1);
  EXPECT_EQ(column->ColumnFormatter()->Row(), 1);
  EXPECT_EQ(*static_cast<const double*>(column->ColumnFormatter()->Value()), 1);
  manager.SetColumnFormatterValue(0, 4);
  EXPECT_EQ(column->ColumnFormatter()->LocalRows(), 2);
  EXPECT_EQ(column->ColumnFormatter()->LocalRowIndex(), 1);
  manager.SetColumnFormatterValue(0, 9);  // beyond the table: no item
  EXPECT_EQ(column->ColumnFormatter()->Value(), nullptr);
}

TEST(TableManagerTest, ColumnMovesKeepFixedColumnsInFront) {
  TTableManager manager;
  AddStringColumn(manager, "Nr", {"1"}, true);
  AddDoubleColumn(manager, "a", {1});
  AddDoubleColumn(manager, "b", {2});
  FinishTable(manager);
  int notified = 0;
  TTableEvents events;
  events.OnTableDataChanged = [&](TTableManager*) { ++notified; };
  manager.AddEvents(&events);
  // Position 0 belongs to the fixed column, so b ends up at 1; keeping Nr in front causes no
  // second notification.
  manager.MoveColumn(2, 0);  // b in front of the fixed column
  EXPECT_EQ(manager.GetMappedColumn(0)->Header(), "Nr");
  EXPECT_EQ(manager.GetMappedColumn(1)->Header(), "b");
  EXPECT_EQ(manager.GetMappedColumn(2)->Header(), "a");
  EXPECT_EQ(notified, 1);
  // events is declared after manager and destroyed first, so its address is taken out while it
  // still exists.
  manager.RemoveEvents(&events);
  EXPECT_EQ(manager.GetMappedColumn(3), nullptr);
  EXPECT_EQ(manager.GetMappedColumn(-1), nullptr);
}

TEST(TableManagerTest, ApplyingColumnFilters) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "v", {1, 5, 8, 3, 9});
  FinishTable(manager);
  TDoubleColumnFilter filter(column);
  // Sets the defaults the first step builds on: values below the test value are disabled, starting
  // from the rows now visible.
  filter.Initialize(manager.GetRowMapLink());
  // Disable values below 4: rows 0 and 3 go.
  filter.TestValue = 4;
  manager.ApplyFilter(filter);
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{1, 2, 4}));
  // "Disable items" never shows a hidden row again.
  filter.TestValue = 0;
  // No value is below 0, so all five pass, yet rows 0 and 3 stay hidden.
  manager.ApplyFilter(filter);
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{1, 2, 4}));
  // "Enable items" of the whole model: exactly the rows that meet it.
  filter.StartPos = fspNewSelection;
  filter.EnableDisable = fedEnable;
  filter.CompareType = fctLarger;
  filter.TestValue = 7;
  // Starts from all rows again, so the earlier hiding does not count; 8 and 9 exceed 7.
  manager.ApplyFilter(filter);
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{2, 4}));
  manager.ShowAllRows();
  EXPECT_EQ(manager.GetRowCount(), 5);
}

TEST(TableManagerTest, FilteringKeepsTheSortOrder) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "v", {1, 5, 8, 3, 9});
  FinishTable(manager);
  manager.AddSortColumn(column);
  manager.AddSortColumn(column);  // descending
  manager.Resort();
  ASSERT_EQ(RowMapOf(manager), (std::vector<int>{4, 2, 1, 3, 0}));
  TDoubleColumnFilter filter(column);
  filter.Initialize(manager.GetRowMapLink());
  filter.TestValue = 4;  // values below 4 disabled
  manager.ApplyFilter(filter);
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{4, 2, 1}));
  // Rows 3 and 0 return to their sorted places without another Resort, so the sort keys outlive
  // the filter.
  manager.ShowAllRows();
  EXPECT_EQ(RowMapOf(manager), (std::vector<int>{4, 2, 1, 3, 0}));
}

}  // namespace
}  // namespace vrk::tables

namespace vrk::tables {
namespace {

// Both ranges include their ends. The header line comes first, and the fixed column Nr leads
// although column 0 lies outside the range asked for. Texts are padded to a common width, so b
// gets four blanks to match 4.000.
TEST(TableManagerTest, PartialExportsEndTheirTabsAtColEnd) {
  TTableManager manager;
  testing::AddStringColumn(manager, "Nr", {"1", "2"}, true);
  testing::AddDoubleColumn(manager, "a", {1, 2});
  testing::AddDoubleColumn(manager, "b", {3, 4});
  testing::AddDoubleColumn(manager, "c", {5, 6});
  testing::FinishTable(manager);
  // Columns 2 .. 2 and the fixed column: the field at ColEnd has no tab.
  EXPECT_EQ(manager.GetContentAsFormattedText(2, 2, 1, 1, nullptr),
            (std::vector<std::string>{"Nr\t    b", " 2\t4.000"}));
  // ColEnd beyond the columns: every field keeps its tab.
  EXPECT_EQ(manager.GetContentAsFormattedText(3, 9, 0, 0, nullptr),
            (std::vector<std::string>{"Nr\t    c\t", " 1\t5.000\t"}));
}

}  // namespace
}  // namespace vrk::tables
