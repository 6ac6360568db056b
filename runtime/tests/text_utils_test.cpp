/*
 * Exercises the text, date, encoding and arithmetic helpers with literal inputs and exact expected
 * results, so the tables also record how each helper treats empty, short and out-of-range input.
 * The tests share no state and can run in any order. Within a test, a few steps build on the value
 * left by the previous one, such as the string trimmed twice and the settings object whose
 * separator is changed midway.
 */
#include "runtime/text_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/utf7.h"

namespace vrk::runtime {
namespace {

using Words = std::vector<std::string>;

TEST(TextUtilsTest, JoiningTrimmingAndSplitting) {
  EXPECT_EQ(ArrayToWStr({"", "a"}, ";"), "a");
  EXPECT_EQ(ArrayToWStr({1, 2.5, "x", true, false, 'c', -7LL}, "\t"), "1\t2.5\tx\tTRUE\tFALSE\tc\t-7");
  EXPECT_EQ(ArrayToWStr({"a", "", "b"}, ","), "a,,b");
  EXPECT_EQ(ArrayToWStr({1, 2}, ""), "12");
  const double values[] = {1.5, -2.0, 1e-7};
  EXPECT_EQ(FloatArrayToStr(values, "; "), "1.5; -2; 1E-7");
  EXPECT_EQ(FloatArrayToStr({}, "; "), "");

  EXPECT_EQ(StripTrailingText("Project.XML", ".xml"), "Project");
  EXPECT_EQ(StripTrailingText("Project.xml", ""), "Project.xml");
  // The text is shorter than the suffix, so nothing is removed even though its letters match the
  // suffix's tail.
  EXPECT_EQ(StripTrailingText("xml", ".xml"), "xml");
  std::string text = "abc";
  RemoveTrailingText(text, "toolong");
  EXPECT_EQ(text, "abc");
  RemoveTrailingText(text, "zz");  // characters are not compared
  EXPECT_EQ(text, "a");

  struct Case {
    const char* Text;
    Words Expected;
  };
  const Case cases[] = {{"  one two\t\tthree  ", {"one", "two", "three"}},
                        {"", {}},
                        {" \t ", {}},
                        {"single", {"single"}},
                        {"a \t b", {"a", "b"}}};
  for (const Case& c : cases) EXPECT_EQ(SplitIntoWords(c.Text), c.Expected) << c.Text;

  EXPECT_EQ(ToUpperCamelCase("two-words joined"), "TwoWordsJoined");
  // Spaces and hyphens both separate words, and a run of them counts as one break, so leading and
  // doubled separators leave no trace.
  EXPECT_EQ(ToUpperCamelCase(" --x  y1 "), "XY1");
  EXPECT_EQ(ToUpperCamelCase("\u00E9t\u00E9 a"), "\u00E9t\u00E9A");  // only a to z change
  EXPECT_TRUE(StartsWithText("ProjectName", "proj"));
  EXPECT_FALSE(StartsWithText("Pro", "proj"));
  // An empty prefix matches nothing, not even an empty text, unlike the usual starts-with rule.
  EXPECT_FALSE(StartsWithText("", ""));
  EXPECT_FALSE(StartsWithText("abc", ""));
}

TEST(TextUtilsTest, NaturalSorting) {
  // Each digit run is padded with zeros to 15 digits, so comparing keys as plain text orders
  // numbers by value: 2 becomes fourteen zeros and a 2, which sorts before a padded 10.
  EXPECT_EQ(NaturalSortKey("a2"), "a" + std::string(14, '0') + "2");
  EXPECT_EQ(NaturalSortKey("x1234567890123456y"), "x1234567890123456y");  // longer runs unchanged
  std::vector<std::string> list = {"a10", "a2", "B1", "a1", "b0"};
  NaturalSortStrings(list, false);
  EXPECT_EQ(list, (Words{"a1", "a2", "a10", "b0", "B1"}));
  list = {"b", "B", "a"};
  NaturalSortStrings(list, true);
  // With the flag set, case counts: "B" (0x42) precedes "a" (0x61). With false, as above, b0 comes
  // before B1.
  EXPECT_EQ(list, (Words{"B", "a", "b"}));
  // The result holds source positions in sorted order, not ranks: "Phase 1" sits at index 2, so 2
  // comes first.
  EXPECT_EQ(NaturalSortOrder({"Phase 10", "Phase 9", "Phase 1"}, false), (std::vector<std::size_t>{2, 1, 0}));
}

TEST(TextUtilsTest, DateTimesAsIsoText) {
  TFormatSettings settings;
  // A value below one day has no date part, so just the time is written; from 1.0 on, the date and
  // a "T" precede it.
  EXPECT_EQ(DateTimeToISOText(0.5, settings), "12:00:00.000");
  // 2024-02-29 13:45:30.250 is day 45351 after 1899-12-30.
  EXPECT_EQ(DateTimeToISOText(45351 + (13 * 3600 + 45 * 60 + 30.25) / 86400.0, settings), "2024-02-29T13:45:30.250");
  EXPECT_EQ(DateTimeToISOText(1.0, settings), "1899-12-31T00:00:00.000");
  settings.TimeSeparator = ".";
  EXPECT_EQ(DateTimeToISOText(0.25, settings), "06.00.00.000");
}

TEST(TextUtilsTest, Utf7AndUtf8Helpers) {
  EXPECT_EQ(DecodeUTF7(EncodeUTF7("Hi Mom -\u263A-!")), "Hi Mom -\u263A-!");
  EXPECT_THROW(DecodeUTF7("+"), EUtf7Error);
  EXPECT_EQ(DecodeUTF7WithFallback("+"), "+");
  EXPECT_EQ(DecodeUTF7WithFallback("caf\xE9"), "caf\u00E9");  // not UTF-7, not UTF-8: Windows-1252
  EXPECT_EQ(DecodeUTF8OrAnsi("caf\xC3\xA9"), "caf\u00E9");
  EXPECT_EQ(DecodeUTF8OrAnsi("\x80"), "\u20AC");

  // Limits count both characters and encoded bytes.
  struct Case {
    const char* Text;
    std::size_t Limit;
    const char* Expected;
  };
  // With limit 9 the last case stops at 8 bytes: "b" is itself a base64 letter, so it would need a
  // closing "-" first, making 10 bytes.
  const Case cases[] = {{"abcdef", 4, "abcd"},
                        {"a\u00E9\u00E9b", 3, "a"},  // "a+AOk" would be 5 bytes
                        {"a\u00E9\u00E9b", 6, "a+AOk"},
                        {"a\u00E9\u00E9b", 9, "a+AOkA6Q"},  // two characters share a run
                        {"", 5, ""},
                        {"abc", 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(EncodeUTF7Limited(c.Text, c.Limit), c.Expected) << c.Limit;
  const auto buffer = StringToWideCharBuffer("h\u00E9");
  EXPECT_EQ(buffer[0], u'h');
  EXPECT_EQ(buffer[1], 0xE9);
  EXPECT_EQ(buffer[2], 0);
  EXPECT_EQ(buffer[5000], 0);
}

TEST(TextUtilsTest, ComparisonsAndArithmetic) {
  const double nan = std::nan("");
  struct Case {
    double A, B;
    int Plain, Signed;
  };
  // Plain comparison treats the two zeros as equal, while the signed one puts -0.0 first. A NaN on
  // either side gives 1, so swapping the operands does not flip the sign.
  const Case cases[] = {{-0.0, 0.0, 0, -1}, {0.0, -0.0, 0, 1}, {1, 2, -1, -1},
                        {2, 1, 1, 1},       {nan, 1, 1, 1},    {1, nan, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CompareDouble(c.A, c.B), c.Plain) << c.A << " " << c.B;
    EXPECT_EQ(CompareDoubleSigned(c.A, c.B), c.Signed) << c.A << " " << c.B;
  }
  EXPECT_EQ(CompareUInt64(~0ull, 1), 1);
  EXPECT_EQ(CompareUInt64(3, 3), 0);
  EXPECT_TRUE(SameValueRelative(1e6, 1e6 + 1, 1e-5));
  EXPECT_FALSE(SameValueRelative(1.0, 1.1, 1e-3));
  EXPECT_TRUE(SameValueRelative(1e-20, 2e-20, 1e-3));  // absolute difference below eps

  constexpr double pi = std::numbers::pi;
  EXPECT_NEAR(NormalizeAngle(-pi / 2, 1e-9), 3 * pi / 2, 1e-12);
  // An angle within the tolerance of a full turn snaps to 0 instead of staying just below 2 pi.
  EXPECT_EQ(NormalizeAngle(2 * pi - 1e-12, 1e-9), 0.0);
  EXPECT_NEAR(NormalizeAngle(7 * pi, 1e-9), pi, 1e-12);
  // The remainder is moved into the divisor's range: fmod(-1, 3) is -1, and adding 3 gives 2.
  EXPECT_DOUBLE_EQ(SafeFMod(-1, 3), 2);
  try {
    SafeFMod(1, 0);
    ADD_FAILURE();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "fmod returned an error; arguments: 1.000000000000 : 0.000000000000 ");
  }
  EXPECT_THROW(NormalizeAngle(HUGE_VAL, 1e-9), EMathError);
  EXPECT_EQ(RoundDownToMultiple(7.5, 2), 6);
  // Rounding goes toward zero: -7.5 / 2 is -3.75, cut to -3, giving -6 and not -8.
  EXPECT_EQ(RoundDownToMultiple(-7.5, 2), -6);
  EXPECT_EQ(IntegerRange(3, 5), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(IntegerRange(3, 2).empty());
}

}  // namespace
}  // namespace vrk::runtime
