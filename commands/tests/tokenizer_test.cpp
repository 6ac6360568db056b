// The tokenizer: kinds, positions in code points, the data of each kind,
// the quoting rules QuoteText relies on, and where errors stop it.

#include "commands/tokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objectmodel/names.h"
#include "runtime/errors.h"

namespace vrk::commands {
namespace {

// "kind@position+length" for every token.
std::string Layout(const TVrkTokenizer& tokenizer) {
  // Positions count from 1 and lengths are in code points, so "a:=b" begins "identifier@1+1
  // operator@2+2".
  std::string text;
  for (const TVrkToken& token : tokenizer.Tokens()) {
    if (!text.empty()) text += " ";
    text += token.Data().TypeName() + "@" + std::to_string(token.OriginalPosition()) + "+" +
            std::to_string(token.OriginalLength());
  }
  return text;
}

struct TLayoutCase {
  const char* Text;
  const char* Layout;
};

TEST(Tokenizer, KindsAndPositions) {
  // Some neighbours differ only by a rule: "x.while" is one identifier because a dotted name is
  // never a keyword, "a.1" splits because a digit cannot start a name after a dot, and "inf2" is a
  // name although "inf" is a number. In "Ünter 'é' 東京" the text starts at 7 since Ü counts as one
  // position, not two bytes.
  const TLayoutCase cases[] = {
      {"set Plot_1.DrawLegend False", "identifier@1+3 identifier@5+17 keyword@23+5"},
      {"  zoom Plot_1 -1.5e+3 .25 7", "identifier@3+4 identifier@8+6 number@15+7 number@23+3 number@27+1"},
      {"f (a, b) [x] {y}",
       "identifier@1+1 operandbracket@3+1 identifier@4+1 operator@5+1 identifier@7+1 operandbracket@8+1 "
       "operandbracket@10+1 identifier@11+1 operandbracket@12+1 operandbracket@14+1 identifier@15+1 "
       "operandbracket@16+1"},
      {"a:=b<=c<>d==e!=f;g",
       "identifier@1+1 operator@2+2 identifier@4+1 operator@5+2 identifier@7+1 operator@8+2 "
       "identifier@10+1 operator@11+2 identifier@13+1 operator@14+2 identifier@16+1 "
       "operator@17+1 identifier@18+1"},
      {"x # note\ny", "identifier@1+1 comment@3+6 identifier@10+1"},
      {"Ünter 'é' 東京", "identifier@1+5 text@7+3 identifier@11+2"},
      {"nan -INF +Infinity inf2", "number@1+3 number@5+4 number@10+9 identifier@20+4"},
      {"@python:exec print(1)\nnext", "externalinterpreter@1+21 identifier@23+4"},
      {"__settoggle WHILE x.while", "identifier@1+11 keyword@13+5 identifier@19+7"},
      {"a.1", "identifier@1+1 number@2+2"},
      {"", ""},
  };
  for (const TLayoutCase& c : cases) {
    // Adds the input to any failure inside the loop, which would otherwise not show which case
    // failed.
    SCOPED_TRACE(c.Text);
    const TVrkTokenizer tokenizer(c.Text);
    EXPECT_FALSE(tokenizer.HasError()) << tokenizer.ErrorMessage();
    EXPECT_EQ(Layout(tokenizer), c.Layout);
  }
}

TEST(Tokenizer, TokenData) {
  const TVrkTokenizer tokenizer(
      "True false -12 3.5e-2 \"a 'b'\" '''x\"y'''  # c\n@py rest of it\n@cmd:go\n( ] :=\n'ab\"\"\"'");
  // The checks below use fixed indexes and dereference the data directly, so a failed or shorter
  // result has to end the test here.
  ASSERT_FALSE(tokenizer.HasError()) << tokenizer.ErrorMessage();
  ASSERT_EQ(tokenizer.TokenCount(), 13);
  const auto* t = tokenizer.GetToken(0).DataAs<TTokenDataKeyword>();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsBoolean && t->BooleanValue);
  const auto* f = tokenizer.GetToken(1).DataAs<TTokenDataKeyword>();
  EXPECT_TRUE(f->IsBoolean && !f->BooleanValue);
  const auto* integer = tokenizer.GetToken(2).DataAs<TTokenDataNumber>();
  // The sign belongs to the number token; there is no separate operator before it.
  EXPECT_EQ(integer->Value, -12.0);
  EXPECT_TRUE(integer->IsIntegerLiteral);
  const auto* fraction = tokenizer.GetToken(3).DataAs<TTokenDataNumber>();
  EXPECT_EQ(fraction->Value, 3.5e-2);
  EXPECT_FALSE(fraction->IsIntegerLiteral);
  // The content leaves out the enclosing quotes, and quotes of the other kind inside it are
  // ordinary characters.
  EXPECT_EQ(tokenizer.GetToken(4).DataAs<TTokenDataText>()->Content, "a 'b'");
  EXPECT_EQ(tokenizer.GetToken(5).DataAs<TTokenDataText>()->Content, "x\"y");
  EXPECT_EQ(tokenizer.GetToken(5).DataAs<TTokenDataText>()->Quote, "'''");
  EXPECT_EQ(tokenizer.GetToken(6).DataAs<TTokenDataComment>()->Content, " c");
  const auto* external = tokenizer.GetToken(7).DataAs<TTokenDataExternalInterpreter>();
  // A blank ends the name and there is no colon, so the command is empty and the rest of the line
  // is content.
  EXPECT_EQ(external->InterpreterName, "py");
  EXPECT_EQ(external->ExternalCommand, "");
  EXPECT_EQ(external->Content, "rest of it");
  const auto* command = tokenizer.GetToken(8).DataAs<TTokenDataExternalInterpreter>();
  EXPECT_EQ(command->InterpreterName, "cmd");
  // After a colon the command runs to the next separator, here the line break, which leaves no
  // content.
  EXPECT_EQ(command->ExternalCommand, "go");
  EXPECT_EQ(command->Content, "");
  const auto* open = tokenizer.GetToken(9).DataAs<TTokenDataOperandBracket>();
  EXPECT_EQ(open->BracketTypeInText(), "round");
  EXPECT_EQ(open->BracketStateInText(), "open");
  const auto* close = tokenizer.GetToken(10).DataAs<TTokenDataOperandBracket>();
  EXPECT_EQ(close->BracketTypeInText(), "square");
  EXPECT_EQ(close->BracketStateInText(), "close");
  EXPECT_EQ(tokenizer.GetToken(11).DataAs<TTokenDataOperator>()->Operator, ":=");
  EXPECT_EQ(tokenizer.GetToken(12).DataAs<TTokenDataText>()->Content, "ab\"\"\"");
  // The valid indexes are 0 to 12, so 13 is the first one refused.
  EXPECT_THROW(tokenizer.GetToken(13), runtime::EIndexOutOfBounds);
  // Unlike Content, the token text includes the quotes.
  EXPECT_EQ(tokenizer.TokenText(tokenizer.GetToken(5)), "'''x\"y'''");
}

TEST(Tokenizer, TripleQuotedTextsEndAtTheLastThreeQuotesOfARun) {
  // What QuoteText writes reads back, also when the content begins or ends
  // with quotes of the kind that encloses it.
  for (const std::string content : {"'a\"", "\"'", "'\"\"", "x\"\"\"y'", "a'''b\"", "''\"", "\"'\"'"}) {
    SCOPED_TRACE(content);
    const std::string quoted = objectmodel::QuoteText(content);
    // The word after the quoted text shows where the text ended: closing too late would swallow
    // it, closing too early would leave extra tokens or an error. If x"""y' is enclosed in three
    // single quotes, it ends in a run of four, of which the first is content.
    const TVrkTokenizer tokenizer(quoted + " next");
    ASSERT_FALSE(tokenizer.HasError()) << quoted;
    ASSERT_EQ(tokenizer.TokenCount(), 2) << quoted;
    EXPECT_EQ(tokenizer.GetToken(0).DataAs<TTokenDataText>()->Content, content) << quoted;
  }
}

// ErrorPos counts code points from 1, and TokensBefore is how many tokens remain available after
// the error.
struct TErrorCase {
  const char* Text;
  int ErrorPos;
  const char* Message;
  int TokensBefore;
};

TEST(Tokenizer, TheFirstErrorStopsIt) {
  // Most errors point at the start of the faulty token, so "a 12abc" gives 3. A missing
  // interpreter name points just after the "@", giving 4 for "é @ x". In "a $ "x" the open text is
  // never reached, as the dollar sign has already stopped the pass.
  const TErrorCase cases[] = {
      {"a \"open", 3, "Unterminated text", 1},      {"a '''x''", 3, "Unterminated text", 1},
      {"a 12abc", 3, "Invalid number", 1},          {"a 1e+ b", 3, "Invalid number", 1},
      {"a 1.2.3", 3, "Invalid number", 1},          {"a $ \"x", 3, "Unexpected character \"$\"", 1},
      {"a\\", 2, "Unexpected character \"\\\"", 1}, {"é @ x", 4, "Interpreter name expected after \"@\"", 1},
      {"x\n\n\"", 4, "Unterminated text", 1},
  };
  for (const TErrorCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // The second argument asks for English messages, so the comparison does not depend on
    // translation.
    const TVrkTokenizer tokenizer(c.Text, true);
    EXPECT_TRUE(tokenizer.HasError());
    EXPECT_EQ(tokenizer.ErrorPos(), c.ErrorPos);
    EXPECT_EQ(tokenizer.ErrorMessage(), c.Message);
    EXPECT_EQ(tokenizer.TokenCount(), c.TokensBefore);
  }
}

TEST(Tokenizer, InvalidBytesCountAsOneCodePointEach) {
  // The byte C3 is followed by a blank instead of a continuation byte. E6 9D lacks its third byte,
  // so both bytes count separately. With "a", "b" and three blanks that makes 8 code points.
  const std::string text = std::string("a \xC3") + " \xE6\x9D" + " b";
  const TVrkTokenizer tokenizer(text);
  ASSERT_FALSE(tokenizer.HasError());
  EXPECT_EQ(tokenizer.Length(), 8);
  EXPECT_EQ(Layout(tokenizer), "identifier@1+1 identifier@3+1 identifier@5+2 identifier@8+1");
  EXPECT_EQ(tokenizer.ByteOffsetOfPosition(5), 4u);
  // Position 9 lies past the last code point and gives the size of the text.
  EXPECT_EQ(tokenizer.ByteOffsetOfPosition(9), text.size());
}

}  // namespace
}  // namespace vrk::commands
