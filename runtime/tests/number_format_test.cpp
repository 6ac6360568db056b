/*
 * Checks how numbers become text and text becomes numbers: engineering notation for people, dot
 * notation for machines, and the Format family with its placeholders. The calls with Dot in their
 * name must ignore the user's settings, while the others follow separators that are either passed
 * in or set for the process. Most tests compare tables of values with exact strings. The lossless
 * form is checked against an independent reader, Python's float, by comparing bytes.
 */
#include "runtime/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/format.h"
#include "runtime/tests/python_helper.h"
#include "test_support/requirements.h"

namespace vrk::runtime {
namespace {

TFormatSettings CommaSettings() {
  TFormatSettings s;
  s.DecimalSeparator = ",";
  s.ThousandSeparator = ".";
  return s;
}

TEST(EngineeringNumberTest, FourSignificantDigitsWithExponentsInStepsOfThree) {
  struct Case {
    double Value;
    const char* Text;
  };
  // Rounding comes before the choice of exponent. 12345.6 rounds to 12350 and prints as 12.35E3;
  // 9999.5 rounds up to 10000 and so leaves the plain range as 10.00E3, while 9999.4 stays 9999.
  // At the lower end 0.01 is still plain and 0.0099 switches to E-3. The mantissa may fall below
  // 1, as in 0.1235E-3, and a tiny value such as 1e-300 prints as zero without a sign.
  const Case cases[] = {
      {1234.5, "1235"},         {12345.6, "12.35E3"},       {0.5, "0.5000"},
      {0.05, "0.05000"},        {0.0012345, "1.235E-3"},    {0.00012345, "0.1235E-3"},
      {-2.5, "-2.500"},         {1e-300, "0.000"},          {-1e-300, "0.000"},
      {0.0, "0.000"},           {999.96, "1000"},           {0.01, "0.01000"},
      {9999.4, "9999"},         {0.0099, "9.900E-3"},       {9999.5, "10.00E3"},
      {1.2345e-4, "0.1235E-3"}, {-123456789.0, "-123.5E6"}, {1.0, "1.000"},
      {1e30, "1.000E30"},       {2.5e-15, "2.500E-15"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatEngineeringNumberWithSettings(c.Value, 4, DotFormatSettings()), c.Text) << c.Value;
}

TEST(EngineeringNumberTest, SpecialValuesOtherDigitCountsAndTheUsersSeparator) {
  const auto& dot = DotFormatSettings();
  EXPECT_EQ(FormatEngineeringNumberWithSettings(std::nan(""), 4, dot), "N/A");
  EXPECT_EQ(FormatEngineeringNumberWithSettings(HUGE_VAL, 4, dot), "INF");
  EXPECT_EQ(FormatEngineeringNumberWithSettings(-HUGE_VAL, 4, dot), "-INF");
  // With one digit the value rounds to 10000, which is written as 0.01E6; with two it is 12000,
  // written as 12E3.
  EXPECT_EQ(FormatEngineeringNumberWithSettings(12345, 1, dot), "0.01E6");
  EXPECT_EQ(FormatEngineeringNumberWithSettings(12345, 2, dot), "12E3");
  EXPECT_EQ(FormatEngineeringNumberWithSettings(123456, 6, dot), "123456");
  EXPECT_EQ(FormatEngineeringNumberWithSettings(0.0, 1, dot), "0");
  EXPECT_EQ(FormatEngineeringNumberWithSettings(12345.6, 4, CommaSettings()), "12,35E3");
  EXPECT_EQ(FormatEngineeringNumberWithSettings(0.5, 4, CommaSettings()), "0,5000");
  // An unworkable digit count raises an error instead of giving shortened text.
  EXPECT_THROW(FormatEngineeringNumberWithSettings(1e-30, 40, dot), ERangeError);
}

TEST(EngineeringNumberTest, Helpers) {
  // Counts the zeros between the decimal point and the first other digit, so 0.5 and numbers from
  // 1 up give 0.
  EXPECT_EQ(LeadingDecimalZeros(0.5), 0);
  EXPECT_EQ(LeadingDecimalZeros(0.05), 1);
  EXPECT_EQ(LeadingDecimalZeros(12.0), 0);
  EXPECT_EQ(ExponentSuffix(0), "");
  EXPECT_EQ(ExponentSuffix(3), "E3");
  EXPECT_EQ(ExponentSuffix(-6), "E-6");
  EXPECT_DOUBLE_EQ(RoundToSignificant(0.0012345, 4), 0.001235);
  EXPECT_EQ(RoundToSignificant(9999.5, 4), 10000.0);
  EXPECT_EQ(RoundToSignificant(0.0, 4), 0.0);
  EXPECT_EQ(RoundToSignificant(-2.0, 4), -2.0);  // negative input is returned unchanged
  // Two digits stand before the point, leaving 4 - 2 = 2 decimals. For 0.05 the leading zero is
  // added instead: 4 + 1 = 5.
  EXPECT_EQ(DecimalsForSignificant(12.35, 4), 2);
  EXPECT_EQ(DecimalsForSignificant(0.05, 4), 5);
}

TEST(DotFormatTest, ShortestGeneralFormWithFifteenDigits) {
  struct Case {
    double Value;
    const char* Text;
  };
  // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3. The exponent form starts at 1E15
  // and below 0.0001, and negative zero loses its sign, so this text is not meant for exact
  // storage.
  const Case cases[] = {
      {0.1, "0.1"},
      {100.0, "100"},
      {-1.5, "-1.5"},
      {1e20, "1E20"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {1e-5, "1E-5"},
      {0.0001, "0.0001"},
      {1.5e-7, "1.5E-7"},
      {0.1 + 0.2, "0.3"},
      {123456789012345678.0, "1.23456789012346E17"},
      {-0.0, "0"},
      {2.5, "2.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStrDot(c.Value), c.Text) << c.Value;
  EXPECT_EQ(FloatToStrDot(std::nan("")), "NAN");
  EXPECT_EQ(FloatToStrDot(-HUGE_VAL), "-INF");
  EXPECT_EQ(FloatToStrFDot(1234.5678, TFloatFormat::ffFixed, 15, 2), "1234.57");
  EXPECT_EQ(FloatToStrFDot(1234567.5, TFloatFormat::ffNumber, 15, 1), "1,234,567.5");
  // In the exponent format the first count is the significant digits and the second the least
  // digits of the exponent: 4 and 2 give 1.235E+03, while 3 and 3 give 0.00E+000.
  EXPECT_EQ(FloatToStrFDot(1234.56, TFloatFormat::ffExponent, 4, 2), "1.235E+03");
  EXPECT_EQ(FloatToStrFDot(0.0, TFloatFormat::ffExponent, 3, 3), "0.00E+000");
}

TEST(DotFormatTest, ParsingAcceptsTheDotFormOnly) {
  struct Case {
    const char* Text;
    double Value;
  };
  // Blanks around the number, a plus sign and a missing digit on one side of the point are
  // accepted. A value too small for a double becomes 0, whereas one too large, 1e400 below, is an
  // error.
  const Case good[] = {{"1.5", 1.5},    {" -2.25 ", -2.25}, {"+3", 3.0},     {".5", 0.5},    {"5.", 5.0},
                       {"1e3", 1000.0}, {"1.5E-2", 0.015},  {"2E+2", 200.0}, {"1e-400", 0.0}};
  for (const Case& c : good) EXPECT_EQ(StrToFloatDot(c.Text), c.Value) << c.Text;
  EXPECT_TRUE(std::isnan(StrToFloatDot("nan")));
  EXPECT_EQ(StrToFloatDot("-INF"), -HUGE_VAL);
  const char* bad[] = {"", " ", "1,5", "1.000,5", "1,000.5", "abc", "1.5x", "e5", "1e", "--1", ".", "1e400"};
  for (const char* text : bad) {
    EXPECT_THROW(StrToFloatDot(text), EConvertError) << text;
    // The variant with a default refuses the same texts, but returns the default instead of
    // raising.
    EXPECT_EQ(StrToFloatDefDot(text, -7.0), -7.0) << text;
  }
  try {
    StrToFloatDot("1,5");
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
}

// Fixed texts must not change when the process runs under a locale with a
// decimal comma, as the program does once the GUI toolkit sets the locale.
TEST(DotFormatTest, MachineTextIgnoresACommaLocale) {
  // Copied into a string, because a later setlocale call may overwrite the buffer it returned.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) VRK_SKIP_UNLESS_CI() << "locale de_DE.UTF-8 is not installed";
  // These settings are shared by the process and are put back at the end together with the locale,
  // or later tests would see a decimal comma.
  const TFormatSettings saved_user = UserFormatSettings();
  SetUserFormatSettings(FormatSettingsForLocale("de_DE.UTF-8"));
  EXPECT_EQ(UserFormatSettings().DecimalSeparator, ",");

  EXPECT_EQ(FloatToStrDot(1.5), "1.5");
  EXPECT_EQ(FloatToStrFullDot(0.1), "0.1");
  // Without a precision, %e gives fifteen significant digits and a three-digit exponent.
  EXPECT_EQ(FormatDot("%.3f|%e|%g", {2.5, 1.0, 0.25}), "2.500|1.00000000000000E+000|0.25");
  EXPECT_EQ(StrToFloatDot("1.5"), 1.5);
  EXPECT_THROW(StrToFloatDot("1,5"), EConvertError);
  EXPECT_EQ(FormatEngineeringNumber(12345.6), "12,35E3");
  // 2.25 is exact in binary, so this is a true tie, and it goes down to 2,2.
  EXPECT_EQ(Format("%.1f", {2.25}), "2,2");
  // Reading a number written under either separator.
  EXPECT_EQ(StrToFloatDotOrUser("1.5"), 1.5);
  EXPECT_EQ(StrToFloatDotOrUser("1,5"), 1.5);
  EXPECT_THROW(StrToFloatDotOrUser("1;5"), EConvertError);

  SetUserFormatSettings(saved_user);
  std::setlocale(LC_ALL, previous.c_str());
}

// The lossless form reads back bit for bit, checked by Python's float().
TEST(DotFormatTest, FullFormRoundTripsThroughPythonFloat) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 missing";
  // Edge cases first: the smallest subnormal, the smallest normal and the largest double, and zero
  // with both signs.
  std::vector<double> values = {0.1,
                                0.1 + 0.2,
                                1.0 / 3.0,
                                -2.5,
                                1e300,
                                5e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                123456789012345678.0,
                                1e20,
                                1e21,
                                1e-5,
                                -0.0,
                                0.0,
                                299792458.0};
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(42);
  while (values.size() < 400) {
    // Random bits, unlike random numbers from a range, spread over the whole span of exponents.
    // Infinities and NaN also turn up and are discarded below.
    std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  std::ostringstream program;
  // Python parses each text and prints the eight bytes of the result in little-endian order, one
  // line per value. The comparison with this process's own bytes therefore needs a little-endian
  // machine.
  program << "import struct\nfor t in [";
  for (double v : values) program << "'" << FloatToStrFullDot(v) << "',";
  program << "]:\n    print(struct.pack('<d', float(t)).hex())\n";
  bool ok = false;
  const std::string output = testing::RunPython(program.str(), &ok);
  ASSERT_TRUE(ok) << output;
  std::istringstream lines(output);
  for (double v : values) {
    std::string hex;
    ASSERT_TRUE(std::getline(lines, hex));
    unsigned char bytes[8];
    std::memcpy(bytes, &v, 8);
    char expected[17];
    // Each step writes two hex digits and a terminator that the next step overwrites; the last
    // terminator lands in the seventeenth byte.
    for (int i = 0; i < 8; ++i) std::snprintf(expected + 2 * i, 3, "%02x", bytes[i]);
    EXPECT_EQ(hex, expected) << FloatToStrFullDot(v);
    // Compared separately, because -0.0 == 0.0 is true and the check below would miss a lost sign.
    EXPECT_EQ(std::signbit(StrToFloatDot(FloatToStrFullDot(v))), std::signbit(v));
    EXPECT_EQ(StrToFloatDot(FloatToStrFullDot(v)), v);
  }
}

TEST(FormatTest, ConversionsWidthsAndErrors) {
  struct Case {
    const char* Format;
    std::string Expected;
    std::string Actual;
  };
  // The first field is just a label for failure output; the text under test is computed while the
  // table is built. A precision pads integers with zeros (-42 to -0042) but cuts strings (abc to
  // ab). %x shows -1 as 32 bits, * takes the width from the argument before the value, and 1:
  // picks an argument by its index from 0.
  const Case cases[] = {
      {"%d", "42", FormatDot("%d", {42})},
      {"%5d|%-5d|", "   42|42   |", FormatDot("%5d|%-5d|", {42, 42})},
      {"%.4d", "-0042", FormatDot("%.4d", {-42})},
      {"%x", "FF", FormatDot("%x", {255})},
      {"%x of -1", "FFFFFFFF", FormatDot("%x", {-1})},
      {"%s", "a b", FormatDot("%s %s", {"a", std::string("b")})},
      {"%.2s", "ab", FormatDot("%.2s", {"abc"})},
      {"%f", "1.50", FormatDot("%f", {1.5})},
      {"%7.3f", "  3.142", FormatDot("%7.3f", {3.14159})},
      {"%n", "1,234,567.89", FormatDot("%n", {1234567.891})},
      {"%.3e", "1.23E+003", FormatDot("%.3e", {1234.5})},
      {"%g", "0.5", FormatDot("%g", {0.5})},
      {"%*d", "  7", FormatDot("%*d", {3, 7})},
      {"%1:s%0:s", "ba", FormatDot("%1:s%0:s", {"a", "b"})},
      {"%%", "100%", FormatDot("%d%%", {100})},
      {"time", "    123 | 5 | x", FormatDot("%7d | %d | %s", {123, 5, "x"})},
      {"comma", "2,50", Format(CommaSettings(), "%.2f", {2.5})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Format;
  // Too few arguments, an argument of the wrong kind and a lone % at the end raise. The one
  // conversion accepted here is an integer for %f.
  EXPECT_THROW(FormatDot("%d", {}), EConvertError);
  EXPECT_THROW(FormatDot("%d", {"text"}), EConvertError);
  EXPECT_THROW(FormatDot("%s", {1}), EConvertError);
  EXPECT_EQ(FormatDot("%.1f", {1}), "1.0");
  EXPECT_THROW(FormatDot("50%", {}), EConvertError);
}

}  // namespace
}  // namespace vrk::runtime
