/*
 * Checks the plain text functions behind object names: judging a name, turning free text into one,
 * quoting, and building keys for lookup and sorting. Most tests are tables of input and expected
 * output, so a new rule is covered by adding a row. The functions take a text and need no manager
 * or registry.
 */
#include "objectmodel/names.h"

#include <gtest/gtest.h>

#include <string>

namespace vrk::objectmodel {
namespace {

TEST(ObjectNamesTest, CheckObjectNameClassifiesTexts) {
  struct TCase {
    std::string text;
    TNameError expected;
  };
  const TCase cases[] = {
      {"", TNameError::neNoName},
      {"1abc", TNameError::neInvalidStartChar},
      {"_abc", TNameError::neInvalidStartChar},
      {"ab c", TNameError::neInvalidChar},
      {"ab-c", TNameError::neInvalidChar},
      {"while", TNameError::neReservedWord},
      {"While", TNameError::neReservedWord},
      {"TRUE", TNameError::neReservedWord},
      {"\xC3\x9Cnter_1", TNameError::neNone},  // Ünter_1: code points of 128 and above are letters
      {"Plate_12", TNameError::neNone},
      {"whiles", TNameError::neNone},
  };
  for (const TCase& c : cases) {
    TNameError error = TNameError::neNone;
    // The return value and the error must agree: true goes with neNone and false with a reason.
    EXPECT_EQ(CheckObjectName(c.text, error), c.expected == TNameError::neNone) << c.text;
    EXPECT_EQ(error, c.expected) << c.text;
    // The cached answer is the same.
    EXPECT_EQ(IsValidObjectName(c.text), c.expected == TNameError::neNone) << c.text;
  }
}

TEST(ObjectNamesTest, AllFiftyTwoKeywordsAreReservedInAnyCase) {
  const auto& words = CommandLanguageReservedWords();
  // The fixed count makes an added or dropped keyword show up here, as it changes which names
  // users may give.
  ASSERT_EQ(words.size(), 52u);
  for (const std::string& word : words) {
    EXPECT_TRUE(IsReservedWord(word)) << word;
    EXPECT_TRUE(IsReservedWord(AsciiUpperCase(word))) << word;
    // Blanks around the word are ignored and the case does not matter, so padding cannot hide a
    // keyword.
    EXPECT_TRUE(IsReservedWord("  " + AsciiLowerCase(word) + " ")) << word;
    EXPECT_FALSE(IsValidObjectName(AsciiUpperCase(word))) << word;
  }
}

TEST(ObjectNamesTest, MakeValidObjectNameTurnsTextsIntoNames) {
  struct TCase {
    std::string text;
    int mode;
    std::string expected;
  };
  // Characters that cannot start a name are dropped from the front, which leaves nothing of "123".
  // Mode 1 gives each word a capital, but only a blank starts a new word: "a.b(c)" becomes "Abc".
  // Capitals already inside a word survive in mode 1, while mode 0 lowers them.
  const TCase cases[] = {
      {"   3d my plate-A", 1, "DMyPlateA"},
      {"123", 1, ""},
      {"my plate", 0, "myplate"},
      {"My Plate", 0, "myplate"},
      {"my plate", 2, "myplate"},
      {"VrkObject", 1, "VrkObject"},
      {"a.b(c)", 1, "Abc"},
  };
  for (const TCase& c : cases) EXPECT_EQ(MakeValidObjectName(c.text, c.mode), c.expected) << c.text;
}

TEST(ObjectNamesTest, QuotingAndUnderscoreHelpers) {
  // The quote is chosen by the content: double quotes by default, single ones if the text has
  // double quotes, and triple ones if it has both.
  EXPECT_EQ(QuoteText("abc"), "\"abc\"");
  EXPECT_EQ(QuoteText("say \"hi\""), "'say \"hi\"'");
  EXPECT_EQ(QuoteText("it's \"x\""), "\"\"\"it's \"x\"\"\"\"");
  // All four quotes occur: three single quotes become one.
  EXPECT_EQ(QuoteText("\"'\"\"\"'''"), "'''\"'\"\"\"''''");
  EXPECT_EQ(StripLeadingUnderscore("_x"), "x");
  // One underscore is removed only if it stands alone at the front and something follows it.
  EXPECT_EQ(StripLeadingUnderscore("__x"), "__x");
  EXPECT_EQ(StripLeadingUnderscore("_"), "_");
  EXPECT_EQ(StripLeadingUnderscore("x_"), "x_");
}

TEST(ObjectNamesTest, NormalisedKeysAndCommandNames) {
  EXPECT_EQ(NormalizeNameText(" PLATE_1 ", true), "plate_1");
  EXPECT_EQ(NormalizeNameText("\xC3\x9C"
                              "BER",
                              true),
            "\xC3\x9C"
            "ber");  // only ASCII letters fold
  EXPECT_EQ(NameToCompactKey(" Soil (Layer-1) {x} ", true), "soillayer1x");
  TCommandName name{"setproperties", "Set properties", "sp"};
  EXPECT_TRUE(name.Matches("SetProperties"));
  EXPECT_TRUE(name.Matches("SP"));
  EXPECT_FALSE(name.Matches("set"));
  // An empty text matches nothing, not even a command whose own names are empty.
  EXPECT_FALSE((TCommandName{"", "", ""}.Matches("")));
  // Numbers are padded with zeros to one width, so that comparing the keys as plain text puts 9
  // before 12.
  EXPECT_EQ(NaturalSortKey("a12b3"), "a000000000000012b000000000000003");
}

}  // namespace
}  // namespace vrk::objectmodel
