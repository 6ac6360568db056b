/*
 * Checks the rich-text and number conversions in two ways: against literal expected strings, and
 * against a Python 3 interpreter that works out the same answers independently. For the second way
 * a test builds a small program with its inputs embedded, RunPython executes it, and the printed
 * lines are compared as one string, so both sides must keep the same order. Tests that format
 * numbers first pin the decimal separator, because the user format settings outlive a single test
 * and change the output.
 */
#include "reports/rich_text_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/format_settings.h"

namespace vrk::reports {
namespace {

// Runs a Python 3 program (the independent reference) and returns its output.
std::string RunPython(const std::string& program, bool* ok) {
  // mkstemp overwrites the X's in place, so this has to be a writable array rather than a pointer
  // to a literal.
  char path[] = "/tmp/vrk_reports_python_XXXXXX";
  const int fd = mkstemp(path);
  *ok = false;
  if (fd < 0) return {};
  close(fd);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before Python opens it.
  std::ofstream(path, std::ios::binary) << program;
  std::string output;
  // Error output is merged in, so a Python traceback shows up in the failed comparison.
  const std::string command = std::string("/usr/bin/python3 ") + path + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    *ok = pclose(pipe) == 0;
  }
  std::remove(path);
  return output;
}

// Fixes the decimal separator for one scope. The destructor puts the saved settings back even when
// a fatal assertion or an exception leaves the test early.
class TPinnedLocale {
 public:
  explicit TPinnedLocale(const std::string& separator) : FSaved(runtime::UserFormatSettings()) {
    runtime::TFormatSettings settings = FSaved;
    settings.DecimalSeparator = separator;
    runtime::SetUserFormatSettings(settings);
  }
  ~TPinnedLocale() { runtime::SetUserFormatSettings(FSaved); }

 private:
  runtime::TFormatSettings FSaved;
};

TEST(RichTextConversions, TextConversionsTable) {
  struct TCase {
    std::string (*Convert)(const std::string&);
    std::string Input, Expected;
  };
  // Several rows pin unfinished markup: a final & is dropped, while a final @ or backslash stays.
  // ConvertSymbolEscapes puts # in front when sub- or superscript markup is present, as in
  // kN/m^2#, but not for a lone @s.
  const std::vector<TCase> cases = {
      {RemoveAcceleratorMarks, "a&&b", "a&b"},
      {RemoveAcceleratorMarks, "&File", "File"},
      {RemoveAcceleratorMarks, "end&", "end"},
      {ReplaceSymbolMarkup, "@ab#c", "\u03B1bc"},
      {ReplaceSymbolMarkup, "@D@e#_yy#", "\u0394\u03B5_yy"},
      {ReplaceSymbolMarkup, "x^2#@", "x^2@"},
      {ReplaceSymbolMarkup, "a\\", "a\\"},
      {ConvertSymbolEscapes, "@s#'_xx#", "#\u03C3'_xx#"},
      {ConvertSymbolEscapes, "@s", "\u03C3"},
      {ConvertSymbolEscapes, "kN/m^2#", "#kN/m^2#"},
      {ConvertSymbolEscapes, "plain", "plain"},
      {StripSpecialChars, "|@s#(x,y)*<a>/b|", "sxyab"},
      {StripSpecialChars, "\u03C3#", "\u03C3"},
      {EscapeSubSuperscriptMarkup, "a_b^c", "a\\_b\\^c"},
      {EscapeAllRichTextMarkup, "a_b@c", "a\\_b\\@c"},
      {EscapeAllRichTextMarkup, "x^2#", "x\\^2\\#"},
      {ExponentToRichText, "1.2E-5", "1.2*10^-5#"},
      {ExponentToRichText, "1.5e3", "1.5e3"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Convert(c.Input), c.Expected) << c.Input;
}

TEST(RichTextConversions, ReplaceModes) {
  EXPECT_EQ(ReplaceRichTextMarkup("@s#_xx#^2#", 0), "sxx2");
  // Without the C++ escaping, one backslash before @ becomes two and the @ stays as it is.
  EXPECT_EQ(ReplaceRichTextMarkup("\\@", 1), "\\\\@");
  try {
    ReplaceRichTextMarkup("a", 2);
    // Reached only when nothing was thrown; FAIL records the failure and returns from the test.
    FAIL() << "mode 2 accepted";
  } catch (const runtime::ERuntimeError& e) {
    EXPECT_STREQ(e.what(), "Invalid ReplaceMode: 2");
  }
}

TEST(RichTextConversions, GreekTableMatchesUnicodeNames) {
  // The order must match the names below, since output line n is compared with name n.
  const std::string letters = "DSabdefgjklmnsty";
  std::string program = "import unicodedata\n";
  std::string expected;
  for (const char c : letters) {
    const char32_t g = SymbolLetterToGreek(static_cast<unsigned char>(c));
    // The code point is passed in decimal: a maps to U+03B1, so the line reads chr(945).
    program += "print(unicodedata.name(chr(" + std::to_string(static_cast<unsigned>(g)) + ")))\n";
  }
  // The Symbol-font convention: Latin letter to Greek name.
  const std::vector<std::string> names = {
      "GREEK CAPITAL LETTER DELTA", "GREEK CAPITAL LETTER SIGMA", "GREEK SMALL LETTER ALPHA",
      "GREEK SMALL LETTER BETA",    "GREEK SMALL LETTER DELTA",   "GREEK SMALL LETTER EPSILON",
      "GREEK THETA SYMBOL",         "GREEK SMALL LETTER GAMMA",   "GREEK SMALL LETTER PHI",
      "GREEK SMALL LETTER KAPPA",   "GREEK SMALL LETTER LAMDA",   "GREEK SMALL LETTER MU",
      "GREEK SMALL LETTER NU",      "GREEK SMALL LETTER SIGMA",   "GREEK SMALL LETTER TAU",
      "GREEK SMALL LETTER PSI"};
  for (const std::string& n : names) expected += n + "\n";
  bool ok = false;
  EXPECT_EQ(RunPython(program, &ok), expected);
  EXPECT_TRUE(ok);
  EXPECT_EQ(SymbolLetterToGreek(U'x'), U'x');
}

TEST(RichTextConversions, LegendNumberExamples) {
  const TPinnedLocale locale(".");
  struct TCase {
    double Value;
    const char* Expected;
  };
  // 123.456 has decimal exponent 2, so it keeps min(3, 4 - 2) = 2 decimals and gives 123.46. The
  // upper limit is compared with the signed value: 1000 turns into 1e3, but -1000 stays plain.
  for (const TCase& c : std::vector<TCase>{{0, "0"},
                                           {0.01, "0.01"},
                                           {0.00999, "9.99e-3"},
                                           {0.00123, "1.23e-3"},
                                           {1000, "1e3"},
                                           {-1000, "-1000"},
                                           {2.5e12, "2.5e+12"},
                                           {12.5, "12.5"},
                                           {123.456, "123.46"},
                                           {-5000, "-5000"},
                                           {1e-25, "0"}})
    EXPECT_EQ(FormatLegendNumber(c.Value, 0.01, 1000, 4, 3), c.Expected) << c.Value;
}

TEST(RichTextConversions, LegendNumberUsesUserSeparator) {
  const TPinnedLocale locale(",");
  EXPECT_EQ(FormatLegendNumber(12.5, 0.01, 1000, 4, 3), "12,5");
  EXPECT_EQ(FormatLegendNumber(0.00123, 0.01, 1000, 4, 3), "1,23e-3");
  EXPECT_EQ(FormatLegendNumber(3, 0.01, 1000, 4, 3), "3");
}

// Python's %-formats with the same trimming rules, over a spread of values
// and the usual limits.
TEST(RichTextConversions, LegendNumberAgreesWithPython) {
  const TPinnedLocale locale(".");
  std::vector<double> values;
  // The exponents reach past both limits and below 1e-20, where values print as 0. With three
  // decimals 9.99949 stays 9.999 while 9.99951 carries over to 10.
  for (int e = -24; e <= 14; ++e)
    for (const double m : {1.0, 1.5, 2.345678, 9.99949, 9.99951, -3.14159265, -7.0})
      values.push_back(m * std::pow(10.0, e));
  values.insert(values.end(), {0.0, 0.01, -0.01, 999.99, 99999.4, 0.125, 2.5e-3});
  std::ostringstream list;
  // Seventeen significant digits let Python read back exactly the same double.
  list.precision(17);
  std::string mine;
  for (const double v : values) {
    list << v << ",";
    mine += FormatLegendNumber(v, 0.01, 1000, 4, 3) + "\n";
  }
  // Large negative values miss the v >= 1000 test and switch to exponent form only when e exceeds
  // 4: -70000 stays plain, -700000 becomes -7e5. Zeros are stripped only after a decimal point, or
  // -70000 would shrink to -7.
  const std::string program = R"PY(
import math
def trim_exp(s):
    while '0E' in s: s = s.replace('0E', 'E', 1)
    s = s.replace('.E', 'E', 1)
    s = s.replace('E-0', 'E-', 1)
    s = s.replace('E+0', 'E', 1)
    return s.replace('E', 'e', 1)
def fmt(v):
    if (0.01 > abs(v) > 1e-20) or v >= 1000:
        return trim_exp('%.*E' % (3, v))
    keep = 3
    if v != 0:
        e = int(('%.4e' % v).split('e')[1])
        if e > 4:
            return trim_exp('%.*E' % (3, v))
        keep = min(3, 4 - e)
    s = '%.*f' % (keep, v)
    if float(s) == 0: s = s.lstrip('-')
    if '.' in s: s = s.rstrip('0').rstrip('.')
    return s
for v in [)PY" + list.str() + R"PY(]:
    print(fmt(v))
)PY";
  bool ok = false;
  EXPECT_EQ(RunPython(program, &ok), mine);
  EXPECT_TRUE(ok);
}

TEST(RichTextConversions, FloatToRichText) {
  const TPinnedLocale locale(".");
  // Rounds to four significant digits; unlike the legend format, 1.5 keeps its trailing zeros.
  EXPECT_EQ(FloatToRichText(12345, 4), "12.35*10^3#");
  EXPECT_EQ(FloatToRichText(1.5, 4), "1.500");
}

}  // namespace
}  // namespace vrk::reports
