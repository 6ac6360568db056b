// The human-readable text form: the grammar a reader accepts, the problems
// it reports to the user, and the notation of doubles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/block_text_form.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "files/text_block.h"

namespace vrk::files {
namespace {

using testing::TTempFolder;
using testing::WriteFileBytes;

// Answers every question with "answer" and keeps what it was shown.
class TScriptedUser final : public TTextReadUser {
 public:
  // One answer serves all questions of a read. The tests use yes to skip an invalid value and no
  // to stop the block at it.
  explicit TScriptedUser(bool answer) : FAnswer(answer) {}
  // The mark after the caption tells the two kinds of call apart in one list: a message is kept as
  // "Error: ...", a question as "Error? ...". Comparing the whole list therefore also checks the
  // order in which they came.
  void ShowError(const std::string& text, const std::string& caption) override {
    Shown.push_back(caption + ": " + text);
  }
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    Shown.push_back(caption + "? " + text);
    return FAnswer;
  }
  std::vector<std::string> Shown;

 private:
  bool FAnswer;
};

// The byte order mark stands before the banner here, while the loose grammar test writes its
// banner without one; the reader has to take both.
std::string TextFile(const std::string& body) {
  return "\xEF\xBB\xBF*** GORVAN BINARY FILE - HUMANE REPRESENTATION ***\r\nHeader text\r\n" + body;
}

TEST(TextForm, GrammarToleratesCommentsCaseBlanksAndLineEnds) {
  TTempFolder folder;
  const std::string name = folder.File("loose.txt");
  // LF and CR line ends, comments before names, lower-case names and
  // letters, a banner in other case with blanks, a malformed name skipped.
  WriteFileBytes(name,
                 "  *** gorvan binary file - humane representation ***  \n"
                 "Loose\n"
                 "# a comment before the name\n"
                 "\n"
                 "TOOLONGNAME\n"
                 "  values_\r"
                 "r\r"
                 "2  values\r"
                 "# a comment between values\r"
                 "1.5\r"
                 "-2\r"
                 "# End of VALUES_R\n"
                 "\n"
                 "WORDS__\n"
                 "t\n"
                 "3 values\n"
                 "000001: 12:30\n"
                 "2:  five\n"
                 " leading blank kept\n");
  TScriptedUser user(true);
  TBinaryFile file(name, cmInMemory, imFullIndex, faRead, &user);
  // No message may come although TOOLONGNAME is not a block name: it has 11 characters where the
  // names here have 7, and the reader passes over it silently.
  EXPECT_TRUE(user.Shown.empty());
  ASSERT_EQ(file.Count(), 2);
  auto& values = dynamic_cast<TDoubleBlock&>(file.Get(0));
  // The name line "values_" and the letter line "r" are joined and put in upper case.
  EXPECT_EQ(values.FullName(), "VALUES_R");
  EXPECT_EQ(values.GetValue(0), 1.5);
  EXPECT_EQ(values.GetValue(1), -2.0);
  auto& words = dynamic_cast<TTextBlock&>(file.Get(1));
  // Just the first number and colon are removed: "000001: 12:30" gives "12:30". Without its line
  // number the same text would lose its "12:", as the test of the prefixes below shows.
  EXPECT_EQ(words.GetStringValue(0), "12:30");
  EXPECT_EQ(words.GetStringValue(1), "five");
  // A line without a number keeps its leading blank, whereas in "2:  five" the blanks after the
  // colon belong to the prefix and go with it.
  EXPECT_EQ(words.GetStringValue(2), " leading blank kept");
  EXPECT_EQ(file.Header(), testing::HeaderBytes("Loose"));
}

TEST(TextForm, ProblemsAreReportedAndReadingGoesOn) {
  // Shown lists the calls in full and in order, in the form TScriptedUser keeps them, so an extra
  // or a missing message fails the case too.
  struct TCase {
    const char* What;
    std::string Body;
    bool Answer;
    std::vector<std::string> Shown;
    int Values;  // values of the first block afterwards
  };
  // The first two cases read the same text and differ in the answer. After yes, "abc" is dropped
  // and 1 and 2 make up the declared 2 values. After no, reading stops with 1 value, and the count
  // check then adds an error of its own.
  const std::vector<TCase> cases = {
      {"invalid value skipped",
       "NUMBERS\r\nI\r\n2  values\r\n1\r\nabc\r\n2\r\n",
       true,
       {"Error? Found invalid value \"abc\". Do you wish to skip it and continue reading?"},
       2},
      {"invalid value stops the block",
       "NUMBERS\r\nI\r\n2  values\r\n1\r\nabc\r\n2\r\n",
       false,
       {"Error? Found invalid value \"abc\". Do you wish to skip it and continue reading?",
        "Error: The following error occurred while executing LoadFromText for block NUMBERSI:\r\n\r\n"
        "The expected number of values (2) is different from the actual number of values (1)."},
       1},
      {"count line without values",
       "NUMBERS\r\nI\r\nthree\r\n",
       true,
       {"Error: The following error occurred while executing ReadBlockSizeFromText for block NUMBERSI:\r\n\r\n"
        "Found \"three\" instead of block size specification."},
       0},
      {"count that is no number",
       "NUMBERS\r\nI\r\nx3  values\r\n",
       true,
       {"Error: The following error occurred while executing LoadFromText for block NUMBERSI:\r\n\r\n"
        "Found invalid block size \"x3\"."},
       0},
      {"text ends before the values",
       "NUMBERS\r\nI\r\n3  values\r\n7\r\n",
       true,
       {"Error: The following error occurred while executing LoadFromText for block NUMBERSI:\r\n\r\n"
        "The expected number of values (3) is different from the actual number of values (1)."},
       1},
  };
  TTempFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = folder.File("problem.txt");
    WriteFileBytes(name, TextFile(c.Body));
    // A new user for each case, since Shown keeps growing as long as the object lives.
    TScriptedUser user(c.Answer);
    TBinaryFile file(name, cmInMemory, imFullIndex, faRead, &user);
    EXPECT_EQ(user.Shown, c.Shown);
    // The block stays in the file even when its size line cannot be read; it then holds 0 values.
    // The check is fatal because the next line needs a first block.
    ASSERT_GE(file.Count(), 1);
    EXPECT_EQ(file.Get(0).Count(), c.Values);
  }
  // Without a user the messages are kept on the file.
  const std::string name = folder.File("recorded.txt");
  // The invalid value leaves a message first, and the block then ends with 0 of 1 values, which
  // leaves the second. The size is asserted before index 1 is used.
  WriteFileBytes(name, TextFile("NUMBERS\r\nI\r\n1  values\r\nabc\r\n"));
  TBinaryFile file(name, true);
  ASSERT_EQ(file.TextReadMessages().size(), 2u);
  EXPECT_NE(file.TextReadMessages()[1].find("(1) is different from the actual number of values (0)"),
            std::string::npos);
}

// Each value line numbered otherwise than its place in the block refuses
// the file, naming the block and the line; numbered lines in their places,
// comments between them and unnumbered lines read as before.
TEST(TextForm, ValueLinesOutOfTheirPlacesAreRefused) {
  // The body starts on line 3, after the banner and the header.
  const struct {
    const char* What;
    std::string Body;
    std::string Error;  // empty: read
    std::vector<double> Values;
  } cases[] = {
      {"in order",
       "DISPE0T\r\nR\r\n3  values\r\n000001: 1.5\r\n# note\r\n000002: 2.5\r\n000003: 3.5\r\n",
       "",
       {1.5, 2.5, 3.5}},
      {"unnumbered", "DISPE0T\r\nR\r\n2  values\r\n1.5\r\n2.5\r\n", "", {1.5, 2.5}},
      {"a line written twice",
       "DISPE0T\r\nR\r\n3  values\r\n000001: 1.5\r\n000002: 2.5\r\n000002: 2.5\r\n000003: 3.5\r\n",
       "Block \"DISPE0TR\", line 8: the value line is numbered 000002, but it holds value 3 of the block",
       {}},
      {"a line left out",
       "DISPE0T\r\nR\r\n3  values\r\n000001: 1.5\r\n000003: 3.5\r\n000004: 4.5\r\n",
       "Block \"DISPE0TR\", line 7: the value line is numbered 000003, but it holds value 2 of the block",
       {}},
      {"numbered from 0",
       "DISPE0T\r\nR\r\n2  values\r\n0: 1.5\r\n1: 2.5\r\n",
       "Block \"DISPE0TR\", line 6: the value line is numbered 0, but it holds value 1 of the block",
       {}},
      {"a number beyond 64 bits",
       "DISPE0T\r\nR\r\n1  values\r\n99999999999999999999999: 1.5\r\n",
       "Block \"DISPE0TR\", line 6: the value line is numbered 99999999999999999999999, but it holds value 1",
       {}},
      {"in a container block",
       "OUTER__\r\nH\r\n1  values\r\nINNER__\r\nI\r\n2  values\r\n000002: 7\r\n000001: 8\r\n",
       "Block \"INNER__I\", line 9: the value line is numbered 000002",
       {}},
  };
  TTempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = folder.File("numbered.txt");
    WriteFileBytes(name, TextFile(c.Body));
    TScriptedUser user(true);
    // The file is read in the constructor, so a refusal leaves the block at once and the checks
    // after it run for accepted files.
    try {
      TBinaryFile file(name, cmInMemory, imFullIndex, faRead, &user);
      EXPECT_TRUE(c.Error.empty()) << "accepted";
      EXPECT_TRUE(user.Shown.empty());
      ASSERT_GE(file.Count(), 1);
      // The cast to a reference throws std::bad_cast for a block of another type. The handler
      // below does not catch that, so the test fails instead of going on with a wrong block.
      auto& values = dynamic_cast<TDoubleBlock&>(file.Get(0));
      // Fatal, because the loop below indexes c.Values by the block's count.
      ASSERT_EQ(values.Count(), static_cast<int>(c.Values.size()));
      for (int i = 0; i < values.Count(); ++i) EXPECT_EQ(values.GetValue(i), c.Values[static_cast<std::size_t>(i)]);
    } catch (const EInOutError& e) {
      // Needed besides the search below: find with an empty text succeeds at 0, so a file refused
      // against expectation would pass that check.
      EXPECT_FALSE(c.Error.empty()) << e.what();
      // A search for a part, as some cases give just the start of the message.
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  // A value skipped as invalid keeps its place: the next line is numbered
  // after it.
  const std::string name = folder.File("skipped.txt");
  // The numbers follow the lines of the text, not the values kept. After "abc" is skipped, the
  // line numbered 000003 is accepted although its 3 becomes the second value, at position 1, and
  // the declared count of 2 is met.
  WriteFileBytes(name, TextFile("NUMBERS\r\nI\r\n2  values\r\n000001: 1\r\n000002: abc\r\n000003: 3\r\n"));
  TScriptedUser user(true);
  TBinaryFile file(name, cmInMemory, imFullIndex, faRead, &user);
  ASSERT_EQ(file.Get(0).Count(), 2);
  EXPECT_EQ(dynamic_cast<TNumericalBlock&>(file.Get(0)).GetStringValue(1), "3");
}

TEST(TextForm, RefusedFiles) {
  TTempFolder folder;
  struct TCase {
    const char* What;
    std::string Bytes;
    std::string Error;  // expected part of the message
  };
  // The first line is quoted in upper case, so "hello" is expected as "HELLO", and one of 300
  // letters is cut to 200 followed by "...". The 14 bytes of the short file are two words of 5
  // letters with two CR LF pairs. The UTF-16 case passes explicit lengths because its text
  // contains zero bytes, at which a plain literal would end.
  const std::vector<TCase> cases = {
      {"unknown type letter", TextFile("NUMBERS\r\nQ\r\n0  values\r\n"), "Unknown block type: Q"},
      {"banner only", "*** GORVAN BINARY FILE - HUMANE REPRESENTATION ***\r\n", "No more data in file"},
      // Files of text with a wrong first line: that line is named, not what
      // a binary reader made of the bytes.
      {"a short file of other text", "hello\r\nworld\r\n",
       "but found\r\n   \"HELLO\"\r\ninstead. This file is not a correct Gorvan data file. Nor is it a binary one: "
       "it holds 14 bytes, fewer than the 80-byte file header."},
      {"a misspelt banner", "\xEF\xBB\xBF*** Gorvan binari file - humane representation ***\r\nHeader\r\n",
       "Expected to find header in the file, but found\r\n   \"*** GORVAN BINARI FILE - HUMANE REPRESENTATION ***\"\r\n"
       "instead. This file is not a correct Gorvan data file."},
      {"UTF-16 text", std::string("\xFF\xFE", 2) + std::string("c\0s\0v\0;\0\r\0\n\0", 12) + std::string(100, 'x'),
       "but found\r\n   \"CSV;\"\r\n"},
      {"a long first line is cut", std::string(300, 'a') + "\r\n", "\"" + std::string(200, 'A') + "...\"\r\n"},
      // Bytes that no text holds: a binary file, damaged.
      {"binary bytes", std::string(80, '\x1A') + "$$\x01", "is not a valid Gorvan file: File"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = folder.File("bad.txt");
    // The same file is used for all cases; writing truncates it, so nothing of a longer earlier
    // case remains.
    WriteFileBytes(name, c.Bytes);
    try {
      TBinaryFile file(name, true);
      // A failure that does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST(TextForm, ValuesWithLineBreaksAreRefusedBeforeTheFileIsTouched) {
  TTempFolder folder;
  const std::string name = folder.File("kept.txt");
  WriteFileBytes(name, "old");
  TBinaryFile file;
  // The block itself takes a text with a line break; it is saving as text that refuses it, since
  // there each value has a line of its own.
  file.AddTextBlock("LINES__").Add(std::string_view("two\nlines"));
  EXPECT_THROW(file.SaveAsText(name, false), EBlockError);
  // The old bytes show that the values are checked before the target is opened for writing, which
  // would already have emptied it.
  EXPECT_EQ(testing::ReadFileBytes(name), "old");
}

// At the upper limit, 1e16 has 17 integer digits and stays fixed, while 1e17 has 18 and becomes
// "1E17". At the lower one, 0.0001 stays fixed and 0.00009 takes an exponent. All 17 digits are
// shown even where they look odd, as in 0.10000000000000001, because fewer may not lead back to
// the same double.
TEST(TextForm, DoubleNotationHas17DigitsAndSwitchesToExponentsAtTheLimits) {
  // Expected texts follow from the rule: 17 significant digits, trailing
  // zeros dropped, fixed notation from 1E-4 up to 17 integer digits.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.1, "0.10000000000000001"},
      {1e20, "1E20"},
      {1.5e-7, "1.4999999999999999E-7"},
      {0.0001, "0.0001"},
      {0.00009, "9.0000000000000006E-5"},
      {1e16, "10000000000000000"},
      {1e17, "1E17"},
      {-2.5, "-2.5"},
      {100, "100"},
      {-0.0, "-0"},
      {0.0, "0"},
      {123456789012.5, "123456789012.5"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::denorm_min(), "4.9406564584124654E-324"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FormatTextFormDouble(value), text) << text;
    // And the text reads back as the same double (NaN aside).
    if (!std::isnan(value)) {
      TDoubleBlock block("BACK___");
      block.Add(std::string_view(text));
      // Bits are compared because == holds for -0.0 and 0.0, so a lost sign would go unnoticed.
      // NaN is left out, as its bits are not fixed by the text.
      EXPECT_EQ(testing::DoubleBits(block.GetValue(0)), testing::DoubleBits(value)) << text;
    }
  }
}

TEST(TextForm, LineNumberPrefixes) {
  // A prefix is a whole number, possibly signed, with blanks allowed before the colon. It is
  // removed together with the blanks after it, so "000004: " leaves an empty value, while "x: y"
  // has no number and stays whole.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"000001: 3.5", "3.5"}, {"12:30", "30"},          {"x: y", "x: y"},        {"-3:minus", "minus"},
      {"000004: ", ""},       {"no colon", "no colon"}, {"7 :  seven", "seven"},
  };
  for (const auto& [line, value] : cases) EXPECT_EQ(StripLineNumber(line), value) << line;
  // Positions count from 0 and line numbers from 1. Six digits are the least width, not a limit:
  // position 1234566 gives the seven digits 1234567.
  EXPECT_EQ(NumberedValueLine(0, "3.5"), "000001: 3.5");
  EXPECT_EQ(NumberedValueLine(1234566, "x"), "1234567: x");
}

}  // namespace
}  // namespace vrk::files
