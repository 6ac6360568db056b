/*
 * Checks the columns of the table engine: cell texts, comparisons, extremes, search, header text
 * and container growth. Formatting is compared with lines that one Python run prints for the same
 * doubles, so the sample list, the script's loops and the C++ loops have to keep one order.
 * TUserLocale switches the user's number settings for a pass of that test and puts them back,
 * because later tests expect a decimal point. Row numbers, positions in a row map and cached
 * extremes are different things in the table tests and easily confused.
 */
#include "tables/engine/table_columns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "runtime/errors.h"
#include "runtime/format_settings.h"
#include "runtime/number_format.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace {

using testing::AddDoubleColumn;
using testing::AddStringColumn;
using testing::RunPython;

using testing::kNaN;

// Switches the user's number settings to a locale for one test.
class TUserLocale {
 public:
  // FPrevious is a copy taken before the switch, so the destructor has the old settings whether or
  // not the switch works. An ERuntimeError leaves FTook false, and the caller then skips instead
  // of comparing against the wrong separator.
  explicit TUserLocale(const std::string& name) : FPrevious(runtime::UserFormatSettings()) {
    try {
      runtime::SetUserFormatSettings(runtime::FormatSettingsForLocale(name));
      FTook = true;
    } catch (const runtime::ERuntimeError&) {
    }
  }
  ~TUserLocale() { runtime::SetUserFormatSettings(FPrevious); }
  bool Took() const { return FTook; }

 private:
  runtime::TFormatSettings FPrevious;
  bool FTook = false;
};

// Ten chosen values and 200 random ones, up to 1e13 in size. Divided by 10^-3 the largest becomes
// 1e16, past the 1e15 limit of the script's fixed notation, so the exponent fallback is compared
// too. Python gets the very numbers drawn here, so the comparison does not depend on how a
// standard library draws them.
std::vector<double> SampleNumbers() {
  std::vector<double> values = {0.0, -0.25, 1234.56, 0.0004, 0.002, 987654.321, -3.14159, 1e13, 2.5e-7, 42.0};
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-8, 12);
  for (int i = 0; i < 200; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  return values;
}

std::string PythonList(const std::vector<double>& values) {
  std::ostringstream out;
  // Seventeen significant digits carry a double through text and back unchanged; with fewer,
  // Python would format a slightly different number. The values must be finite, as the script
  // defines no name nan.
  out.precision(17);
  out << "[";
  for (double v : values) out << v << ",";
  out << "]";
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Cell texts of decimal and scientific columns, with and without a factor,
// against Python's own formatting of the same doubles, under C.UTF-8 and a
// locale with a decimal comma.
TEST(TableColumnsTest, DoubleAsStringMatchesPythonInBothLocales) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  const std::vector<double> values = SampleNumbers();
  bool ok = false;
  // Prints 4 blocks of 210 lines: fixed notation for the factors 0, 3 and -3, then scientific. sci
  // widens Python's two-digit exponent to three, so 1.235E+03 becomes 1.235E+003.
  const std::string python = RunPython("values = " + PythonList(values) + R"(
def sci(v, digits=3):
    m, e = (('%%.%dE' % digits) % v).split('E')
    return m + 'E' + e[0] + e[1:].zfill(3)
# Fixed notation up to 15 integer digits, else 15 significant digits.
def fixed(v):
    return '%.3f' % v if abs(v) < 1e15 else sci(v, 14)
for f in (0, 3, -3):
    for v in values:
        print(fixed(v / 10.0 ** f))
for v in values:
    print(sci(v))
)",
                                       &ok);
  ASSERT_TRUE(ok);
  const std::vector<std::string> expected = Lines(python);
  ASSERT_EQ(expected.size(), values.size() * 4);

  for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
    TUserLocale user(locale);
    if (!user.Took()) VRK_SKIP_UNLESS_CI() << "locale " << locale << " is not installed";
    const char separator = runtime::UserFormatSettings().DecimalSeparator[0];
    // A new formatter for each locale, since the pass before ended in scientific format.
    TDefaultColumnFormatter formatter;
    std::size_t line = 0;
    for (int factor : {0, 3, -3}) {
      formatter.SetDoubleExpFactor(factor);
      for (double v : values) {
        std::string want = expected[line++];
        for (char& c : want)
          if (c == '.') c = separator;
        // -0.25 at factor 3 is -0.00025 and prints as -0.000. The sign of such a rounded zero is
        // dropped on both sides, so either form passes.
        if (want == "-0" + std::string(1, separator) + "000") want = want.substr(1);
        std::string got = formatter.DoubleAsString(v);
        if (got == "-0" + std::string(1, separator) + "000") got = got.substr(1);
        EXPECT_EQ(got, want) << locale << " value " << v << " factor " << factor;
      }
    }
    formatter.SetDoubleExpFactor(3);
    formatter.SetDoubleFormat(dfScientific);
    EXPECT_EQ(formatter.GetDoubleExpFactor(), 0) << "a factor has no effect in scientific format";
    for (double v : values) {
      std::string want = expected[line++];
      for (char& c : want)
        if (c == '.') c = separator;
      EXPECT_EQ(formatter.DoubleAsString(v), want) << locale << " value " << v;
    }
  }
}

TEST(TableColumnsTest, DoubleAsStringLimits) {
  TDefaultColumnFormatter formatter;
  EXPECT_EQ(formatter.DoubleAsString(kNaN), "N/A");
  EXPECT_EQ(formatter.DoubleAsString(std::numeric_limits<double>::infinity()), "N/A");
  EXPECT_EQ(formatter.DoubleAsString(1e201), "N/A");
  EXPECT_EQ(formatter.DoubleAsString(-1e201), "N/A");
  EXPECT_NE(formatter.DoubleAsString(1e200), "N/A");
  // More than 15 integer digits fall back to exponent notation.
  EXPECT_NE(formatter.DoubleAsString(1e17).find('E'), std::string::npos);
  formatter.SetDoubleFormat(dfScientific);
  EXPECT_EQ(formatter.DoubleAsString(1234.56), "1.235E+003");
}

// An adaptor whose integers span the whole 32-bit range: the base Compare
// must order by sign (a difference would overflow and flip the order).
class TWideIntegerAdaptor : public TColumnDataAdaptor {
 public:
  std::string AsString(TColumnItem item) const override { return std::to_string(AsInteger(item)); }
  std::int32_t AsInteger(TColumnItem item) const override { return *static_cast<const std::int32_t*>(item); }
  double AsDouble(TColumnItem item) const override { return 0; }
};

class TTextAdaptor : public TColumnDataAdaptor {
 public:
  // The item is the text itself, a pointer to zero-terminated characters. Both numbers are 0 for
  // any item, so just the text can tell two items apart.
  std::string AsString(TColumnItem item) const override { return static_cast<const char*>(item); }
  std::int32_t AsInteger(TColumnItem) const override { return 0; }
  double AsDouble(TColumnItem) const override { return 0; }
};

TEST(TableColumnsTest, ComparisonsOfEveryAdaptor) {
  const TWideIntegerAdaptor wide;
  // high - low is 4294967294, which wraps to -2 in 32 bits; a Compare built on the difference
  // would put high before low.
  const std::int32_t low = INT32_MIN + 1;
  const std::int32_t high = INT32_MAX;
  EXPECT_LT(wide.Compare(&low, &high), 0);
  EXPECT_GT(wide.Compare(&high, &low), 0);

  const TTextAdaptor text;  // the base's last resort: a to z folded
  EXPECT_EQ(text.Compare("abc", "ABC"), 0);
  EXPECT_LT(text.Compare("ab", "abc"), 0);
  EXPECT_NE(text.Compare("a", "\xC3\xA1"), 0);

  const TColumnDataAdaptorDouble number;
  const double nan = kNaN, inf = std::numeric_limits<double>::infinity(), one = 1, two = 2;
  // NaN and infinity rank as equal and come before ordinary numbers, which gives sorting a
  // consistent order that a plain < on NaN would not.
  EXPECT_EQ(number.Compare(&nan, &inf), 0);
  EXPECT_LT(number.Compare(&nan, &one), 0);
  EXPECT_GT(number.Compare(&one, &nan), 0);
  EXPECT_LT(number.Compare(&one, &two), 0);
  EXPECT_TRUE(number.SameGroup(&two, &two));
  const double half = 2.5, big = 3e9;
  EXPECT_EQ(number.AsInteger(&half), 2);  // ties to even
  EXPECT_THROW(number.AsInteger(&nan), runtime::ERangeError);
  EXPECT_THROW(number.AsInteger(&big), runtime::ERangeError);
  EXPECT_FALSE(TColumnDataAdaptorDouble::IsValidDouble(0));
  EXPECT_FALSE(TColumnDataAdaptorDouble::IsValidDouble(1e-31));
  EXPECT_TRUE(TColumnDataAdaptorDouble::IsValidDouble(1e-30));

  const TStringObject abc("abc"), ABC("ABC"), ab("ab"), accented("\xC3\xA1");
  const TColumnDataAdaptorString strings;
  EXPECT_EQ(strings.Compare(&abc, &ABC), 0);
  EXPECT_LT(strings.Compare(&ab, &abc), 0);
  EXPECT_NE(strings.Compare(&abc, &accented), 0);
  EXPECT_EQ(accented.StrLength(), 1);
}

TEST(TableColumnsTest, MinimumMaximumAndSampling) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "v", {9, 5, 1, 7, 7, 3});
  const TRowMap map = {1, 3, 4};                  // values 5, 7, 7
  // The result is a row number, not a position in the map: row 3 sits at position 1.
  EXPECT_EQ(column->GetIndexOfMaximum(&map), 3);  // the first 7
  EXPECT_EQ(column->GetIndexOfMinimum(&map), 1);
  EXPECT_EQ(column->GetIndexOfMaximum(nullptr), 3) << "cached until Initialize";
  // Without this call the result found for the map would be returned for the whole column as well,
  // so it has to follow a change of map.
  column->Initialize();
  EXPECT_EQ(column->GetIndexOfMaximum(nullptr), 0);
  EXPECT_EQ(column->GetIndexOfMinimum(nullptr), 2);

  // 10000 rows sample every 10th row: the largest value sits between.
  std::vector<double> values(10000, 1.0);
  // Row 15 is skipped by the step of 10, so the 50 in row 20 wins: a sampled maximum may be lower
  // than the true one.
  values[15] = 100;
  values[20] = 50;
  auto* large = AddDoubleColumn(manager, "large", values);
  EXPECT_EQ(large->SampleIndexOfMaximum(), 20);
  std::vector<double> five(5000, 1.0);
  // No step from 2 to 10 starting at row 0 lands on 4999, so finding it shows that 5000 rows are
  // read one by one.
  five[4999] = 2;
  auto* every = AddDoubleColumn(manager, "every", five);
  EXPECT_EQ(every->SampleIndexOfMaximum(), 4999);

  TTableManager empty;
  auto* none = AddDoubleColumn(empty, "none", {});
  EXPECT_EQ(none->GetIndexOfMaximum(nullptr), -1);
  EXPECT_EQ(none->SampleIndexOfMinimum(), -1);
  EXPECT_EQ(none->SearchFor(-1, "1", nullptr), -1);
}

TEST(TableColumnsTest, SearchRules) {
  TTableManager manager;
  auto* numbers = AddDoubleColumn(manager, "v", {0.0010, 0.0025000001, 0.0030, 0.0025, 5});
  numbers->ColumnFormatter()->SetDoubleExpFactor(-3);
  // 2.5 shown at factor -3 is the value 0.0025; the first hit within 1e-8
  // after the start position ends the scan.
  EXPECT_EQ(numbers->SearchFor(-1, "2.5", nullptr), 1);
  // The scan begins after position 1, so 0.0025000001, only 1e-10 away from the target, is passed
  // over and row 3 is hit.
  EXPECT_EQ(numbers->SearchFor(1, "2.5", nullptr), 3);
  // Without an exact hit the nearest value wins; the scan wraps round.
  numbers->ColumnFormatter()->SetDoubleExpFactor(0);
  EXPECT_EQ(numbers->SearchFor(3, "4", nullptr), 4);
  EXPECT_EQ(numbers->SearchFor(-1, "nonsense", nullptr), 0) << "unreadable text searches for 0";
  // Positions run over the row map.
  const TRowMap map = {4, 0};
  // A position in the map, not row 4 where the 5 is stored.
  EXPECT_EQ(numbers->SearchFor(-1, "5", &map), 0);

  // Integer search: NaN and values beyond 32 bits match nothing (no raise).
  auto* mixed = AddDoubleColumn(manager, "i", {kNaN, 3e12, 7, 12});
  mixed->SearchData().SearchDataType = sdtInteger;
  // 7 is 3 away from 10 and 12 is 2 away, so row 3 wins. AsInteger raises for NaN and for 3e12, so
  // a search that let this through would end in an exception.
  EXPECT_EQ(mixed->SearchFor(-1, "10", nullptr), 3);
  EXPECT_EQ(mixed->SearchFor(-1, "7", nullptr), 2);

  auto* words = AddStringColumn(manager, "w", {"Plate", "anchor", "Geogrid"});
  EXPECT_EQ(words->SearchFor(-1, "GEO", nullptr), 2);
  EXPECT_EQ(words->SearchFor(0, "beam", nullptr), 0) << "nothing found: the start position";
  EXPECT_EQ(words->SearchFor(2, "plate", nullptr), 0) << "wraps round to the front";
}

TEST(TableColumnsTest, HeaderAsText) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "F", {1});
  column->SetDataUnit(" kN ");
  column->ColumnFormatter()->SetDoubleExpFactor(3);
  // The unit is trimmed. With a callback the exponent is closed by #, without one the # is left
  // out.
  EXPECT_EQ(column->GetHeaderAsText([](const std::string& s) { return s; }), "F [10^3# kN]");
  EXPECT_EQ(column->GetHeaderAsText(nullptr), "F [10^3 kN]");
  column->SetHeader("Ux");
  column->SetDataUnit("");
  column->ColumnFormatter()->SetDoubleExpFactor(-3);
  // The blank before the unit stays when the unit is empty; the brackets go only when the factor
  // is 0 as well.
  EXPECT_EQ(column->GetHeaderAsText([](const std::string& s) { return s; }), "Ux [10^-3# ]");
  column->ColumnFormatter()->SetDoubleExpFactor(0);
  column->SetDataUnit("m");
  EXPECT_EQ(column->GetHeaderAsText(nullptr), "Ux [m]");
  column->SetDataUnit("");
  EXPECT_EQ(column->GetHeaderAsText(nullptr), "Ux");
}

TEST(TableColumnsTest, ContainerLimits) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "v", {});
  column->Add(1);
  EXPECT_EQ(column->Capacity(), 32);
  for (int i = 0; i < 40; ++i) column->Add(i);
  EXPECT_EQ(column->Capacity(), 64);
  EXPECT_EQ(column->GetAsDouble(40), 39);
  EXPECT_THROW(column->SetCapacity(10), runtime::ERangeError);
  // Shrinking to exactly the count is allowed; going below it raises, as the call before shows.
  column->SetCapacity(41);
  EXPECT_EQ(column->GetAsDouble(0), 1) << "elements survive a resize";
  try {
    column->GetItems(41);
    ADD_FAILURE() << "no raise";
  } catch (const runtime::ERangeError& e) {
    EXPECT_STREQ(e.what(), "Index out of bounds (41)");
  }
  EXPECT_EQ(column->GetAsString(500), "") << "beyond the count: the text of no item";
}

}  // namespace
}  // namespace vrk::tables
