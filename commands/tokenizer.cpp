/*
 * Turns command text into tokens in two passes. Tokenize first decodes the UTF-8 text into code
 * points and notes the byte offset of each; TTokenizerPass::Run then walks the code points and
 * adds tokens until the end or the first error. Indexes inside the pass count from 0, while
 * positions in tokens and errors count from 1. The offsets link the two views, so token text is
 * always cut from the original bytes, even where those are not valid UTF-8. Tokens found before an
 * error are kept.
 */
#include "commands/tokenizer.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "objectmodel/names.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::commands {

namespace {

constexpr char32_t kInvalidCodePoint = 0xFFFD;

// Decodes one UTF-8 sequence at "offset"; an invalid or cut sequence is one
// byte that decodes to U+FFFD.
char32_t DecodeTokenizerCodePoint(std::string_view text, std::size_t offset, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(offset);
  // Set before any check so that each early return consumes one byte, which keeps the loop in
  // Tokenize moving. It grows only once the whole sequence has proved valid.
  length = 1;
  if (first < 0x80) return first;
  int more = 0;
  char32_t value = 0;
  // The high bits of the first byte tell how many bytes follow, and its low bits start the value.
  // For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9, the letter é.
  if ((first & 0xE0) == 0xC0) {
    more = 1;
    value = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    more = 2;
    value = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    more = 3;
    value = first & 0x07;
  } else {
    return kInvalidCodePoint;
  }
  // The index of the last byte needed must lie inside the text before any of them is read.
  if (offset + more >= text.size()) return kInvalidCodePoint;
  for (int i = 1; i <= more; ++i) {
    const unsigned char next = byte(offset + i);
    if ((next & 0xC0) != 0x80) return kInvalidCodePoint;
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are invalid.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // The table holds the smallest value that needs each number of further bytes. C0 AF would decode
  // to 0x2F, which is below 0x80 and so refused.
  if (value < kSmallest[more] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kInvalidCodePoint;
  length = static_cast<std::size_t>(more) + 1;
  return value;
}

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char32_t c) { return c == '_' || !objectmodel::IsNonLetterChar(c); }
// Includes control characters and line breaks, and also the 0 that At gives past the end, so loops
// that skip separators must test AtEnd too.
bool IsSeparator(char32_t c) { return c <= 32; }
bool IsLineBreak(char32_t c) { return c == '\n' || c == '\r'; }
bool IsOperatorChar(char32_t c) {
  switch (c) {
    case ',':
    case ';':
    case ':':
    case '=':
    case '+':
    case '-':
    case '*':
    case '/':
    case '<':
    case '>':
    case '!':
    case '&':
    case '|':
    case '^':
    case '%':
    case '~':
    case '?':
    case '.': return true;
    default: return false;
  }
}
bool IsBracketChar(char32_t c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}'; }

// Only "a" is folded to lower case, so "b" must be given in lower case.
bool SameAscii(std::u32string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char32_t c = a[i];
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != static_cast<char32_t>(b[i])) return false;
  }
  return true;
}

// The tokenizer's pass over the decoded text.
class TTokenizerPass {
 public:
  // Keeps references only: the text, offsets and code points must outlive the pass and stay
  // unchanged while it runs.
  TTokenizerPass(const std::string& text, const std::vector<std::size_t>& offsets, const std::u32string& chars,
                 std::vector<TVrkToken>& tokens)
      : FText(text), FOffsets(offsets), FChars(chars), FTokens(tokens) {}

  // Runs to the end or the first error; answers the error's index (from 0)
  // and message (a format with at most one "%s", filled with Argument()),
  // or -1.
  int Run(std::string& message);
  // Filled only for an unexpected character; for other errors it stays empty.
  const std::string& Argument() const { return FArgument; }

 private:
  // Gives 0 past the end, which lets the scanning code look one or two characters ahead without a
  // bounds check. A zero character in the text looks the same, so AtEnd decides where the end
  // really is.
  char32_t At(std::size_t i) const { return i < FChars.size() ? FChars[i] : 0; }
  bool AtEnd(std::size_t i) const { return i >= FChars.size(); }
  // "to" may equal the number of code points, because the offsets have one extra entry for the end
  // of the text.
  std::string Slice(std::size_t from, std::size_t to) const {
    return FText.substr(FOffsets[from], FOffsets[to] - FOffsets[from]);
  }
  // Stores the place twice: as a position from 1 with a length in code points, and as a byte
  // offset with a length in bytes.
  void Add(std::size_t from, std::size_t to, std::shared_ptr<const TTokenData> data) {
    FTokens.emplace_back(static_cast<int>(from) + 1, static_cast<int>(to - from), FOffsets[from],
                         FOffsets[to] - FOffsets[from], std::move(data));
  }
  // Where a number starting at "i" (after any sign) ends; the special
  // words are checked by the caller. Sets "bad" when a malformed number.
  std::size_t ScanDigits(std::size_t i, bool& integer, bool& bad) const;
  // Answers "i" itself when no special word starts there.
  std::size_t SpecialNumberEnd(std::size_t i) const;
  bool StartsNumber(std::size_t i) const;

  const std::string& FText;
  const std::vector<std::size_t>& FOffsets;
  const std::u32string& FChars;
  std::vector<TVrkToken>& FTokens;
  std::string FArgument;
};

std::size_t TTokenizerPass::SpecialNumberEnd(std::size_t i) const {
  // Takes the run of letters and accepts it only as a complete word. In "inf2" the run stops at
  // the 2, which can continue a name, so the whole is left to become an identifier.
  std::size_t end = i;
  while (!AtEnd(end) && IsNameStart(At(end)) && At(end) != '_') ++end;
  if (!AtEnd(end) && objectmodel::IsIdentifierChar(At(end))) return i;
  const std::u32string_view word(FChars.data() + i, end - i);
  if (SameAscii(word, "nan") || SameAscii(word, "inf") || SameAscii(word, "infinity")) return end;
  return i;
}

// Also used for the character after a sign, to decide whether the sign belongs to a number.
bool TTokenizerPass::StartsNumber(std::size_t i) const {
  if (IsAsciiDigit(At(i))) return true;
  if (At(i) == '.' && IsAsciiDigit(At(i + 1))) return true;
  return SpecialNumberEnd(i) != i;
}

std::size_t TTokenizerPass::ScanDigits(std::size_t i, bool& integer, bool& bad) const {
  integer = true;
  bad = false;
  while (IsAsciiDigit(At(i))) ++i;
  // Digits after the point are optional, so "1." is a number, but no longer an integer literal.
  if (At(i) == '.') {
    integer = false;
    ++i;
    while (IsAsciiDigit(At(i))) ++i;
  }
  if (At(i) == 'e' || At(i) == 'E') {
    integer = false;
    std::size_t j = i + 1;
    if (At(j) == '+' || At(j) == '-') ++j;
    // An exponent needs at least one digit, so "1e+" followed by a blank is malformed.
    if (!IsAsciiDigit(At(j))) {
      bad = true;
      return j;
    }
    while (IsAsciiDigit(At(j))) ++j;
    i = j;
  }
  // Nothing that could continue a name or a number may follow directly: "12abc" fails at the "a"
  // and "1.2.3" at the second point.
  if (!AtEnd(i) && (objectmodel::IsIdentifierChar(At(i)) || At(i) == '.')) bad = true;
  return i;
}

double NumberValue(const std::string& text) {
  std::string_view body = text;
  bool negative = false;
  // std::from_chars does not accept a leading plus, so the sign is taken off here and applied to
  // the result at the end.
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  double value = 0.0;
  const char first = body.empty() ? '\0' : body.front();
  // One letter is enough, since the caller passes only text already recognised as a special word
  // or as digits.
  if (first == 'n' || first == 'N') {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (first == 'i' || first == 'I') {
    value = std::numeric_limits<double>::infinity();
  } else {
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    // std::from_chars leaves the value unchanged on this error, so without this branch "1e400"
    // would read as 0.
    if (error == std::errc::result_out_of_range) {
      // Too large gives infinity, too small zero, as a float parser would.
      const std::size_t e = body.find_first_of("eE");
      const bool tiny = e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
      value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    (void)end;
  }
  return negative ? -value : value;
}

// Every turn either moves "i" forward or returns, so the loop ends. The order of the branches is
// part of the language: numbers are tried before names, or "nan" would become an identifier, and
// before operators, or "-1" and ".5" would be split.
int TTokenizerPass::Run(std::string& message) {
  std::size_t i = 0;
  while (!AtEnd(i)) {
    const char32_t c = At(i);
    const std::size_t start = i;
    if (IsSeparator(c)) {
      ++i;
      continue;
    }
    // The line break is not part of the comment. The token covers the "#", while its content
    // starts after it.
    if (c == '#') {
      while (!AtEnd(i) && !IsLineBreak(At(i))) ++i;
      Add(start, i, std::make_shared<TTokenDataComment>(Slice(start + 1, i)));
      continue;
    }
    if (c == '"' || c == '\'') {
      // Two quotes without a third are an empty text in single quotes: the search starts at the
      // second one and closes there at once.
      const bool triple = At(i + 1) == c && At(i + 2) == c;
      const std::size_t quoteLength = triple ? 3 : 1;
      std::size_t j = i + quoteLength;
      std::size_t contentEnd = 0;
      bool closed = false;
      while (!AtEnd(j)) {
        // Everything but the opening quote character is content, including line breaks and the
        // other kind of quote; a backslash has no special meaning.
        if (At(j) != c) {
          ++j;
          continue;
        }
        if (!triple) {
          contentEnd = j;
          j += 1;
          closed = true;
          break;
        }
        // Measures the whole run of quotes before deciding. In '''a'''' the closing run has four,
        // from index 4 to 8, so the content ends at 8 - 3 = 5 and is a'.
        std::size_t run = j;
        while (At(run) == c && !AtEnd(run)) ++run;
        if (run - j >= 3) {
          contentEnd = run - 3;
          j = run;
          closed = true;
          break;
        }
        // One or two quotes are content, and the search goes on after them.
        j = run;
      }
      if (!closed) {
        message = "Unterminated text";
        // Points at the opening quote, since the place where the closing one is missing is
        // unknown.
        return static_cast<int>(start);
      }
      Add(start, j,
          std::make_shared<TTokenDataText>(Slice(start + quoteLength, contentEnd), Slice(start, start + quoteLength)));
      i = j;
      continue;
    }
    // Recognised wherever a token can start, not only at the start of a line, and it takes the
    // rest of that line.
    if (c == '@') {
      std::size_t j = i + 1;
      while (!AtEnd(j) && objectmodel::IsIdentifierChar(At(j))) ++j;
      if (j == i + 1) {
        message = "Interpreter name expected after \"@\"";
        return static_cast<int>(i + 1);
      }
      const std::string name = Slice(i + 1, j);
      std::string command;
      if (At(j) == ':') {
        const std::size_t commandStart = j + 1;
        j = commandStart;
        while (!AtEnd(j) && !IsSeparator(At(j))) ++j;
        command = Slice(commandStart, j);
      }
      while (!AtEnd(j) && IsSeparator(At(j)) && !IsLineBreak(At(j))) ++j;
      // Blanks before the content are skipped, but those at its end stay in it.
      const std::size_t contentStart = j;
      while (!AtEnd(j) && !IsLineBreak(At(j))) ++j;
      Add(start, j, std::make_shared<TTokenDataExternalInterpreter>(name, command, Slice(contentStart, j)));
      i = j;
      continue;
    }
    // Numbers, signed numbers and the special number words.
    std::size_t body = i;
    // The sign joins the number whatever token came before, so "a -1" is a name and a number.
    // Before anything else it falls through to the operators.
    if ((c == '+' || c == '-') && StartsNumber(i + 1)) body = i + 1;
    if (body != i || IsAsciiDigit(c) || (c == '.' && IsAsciiDigit(At(i + 1))) || SpecialNumberEnd(i) != i) {
      // For "nan", "inf" and "infinity" no digits are scanned, and "integer" stays false.
      std::size_t end = SpecialNumberEnd(body);
      bool integer = false;
      if (end == body) {
        bool bad = false;
        end = ScanDigits(body, integer, bad);
        if (bad) {
          message = "Invalid number";
          return static_cast<int>(start);
        }
      }
      const std::string text = Slice(start, end);
      Add(start, end, std::make_shared<TTokenDataNumber>(NumberValue(text), integer));
      i = end;
      continue;
    }
    if (IsNameStart(c)) {
      std::size_t j = i;
      bool dotted = false;
      while (true) {
        while (!AtEnd(j) && objectmodel::IsIdentifierChar(At(j))) ++j;
        // A dot continues the name only when a name can start after it. "Plot_1.DrawLegend" is one
        // token, while "a.1" stops before the dot and leaves ".1" to be read as a number.
        if (At(j) == '.' && !AtEnd(j + 1) && IsNameStart(At(j + 1))) {
          dotted = true;
          ++j;
          continue;
        }
        break;
      }
      std::string word = Slice(start, j);
      // Reserved words count only when they stand alone; a member called "while" after a dot
      // remains part of its identifier.
      if (!dotted && objectmodel::IsReservedWord(word))
        Add(start, j, std::make_shared<TTokenDataKeyword>(std::move(word)));
      else
        Add(start, j, std::make_shared<TTokenDataIdentifier>(std::move(word)));
      i = j;
      continue;
    }
    if (IsBracketChar(c)) {
      Add(start, i + 1, std::make_shared<TTokenDataOperandBracket>(static_cast<char>(c)));
      ++i;
      continue;
    }
    if (IsOperatorChar(c)) {
      // The two-character operators are taken whole, so "<>" is one token. Other pairs such as
      // "+=" give two.
      std::size_t j = i + 1;
      const char32_t next = At(j);
      if ((c == ':' && next == '=') || (c == '<' && (next == '=' || next == '>')) || (c == '>' && next == '=') ||
          (c == '=' && next == '=') || (c == '!' && next == '='))
        ++j;
      Add(start, j, std::make_shared<TTokenDataOperator>(Slice(start, j)));
      i = j;
      continue;
    }
    // The character is kept apart from the message, so the message can be translated before it is
    // filled in.
    message = "Unexpected character \"%s\"";
    FArgument = Slice(start, start + 1);
    return static_cast<int>(start);
  }
  return -1;
}

}  // namespace

// These names appear in the layouts the tests compare. The return after the switch serves a value
// outside the enumeration.
std::string TTokenData::KindTypeName(TTokenKind kind) {
  switch (kind) {
    case TTokenKind::tkIdentifier: return "identifier";
    case TTokenKind::tkKeyword: return "keyword";
    case TTokenKind::tkNumber: return "number";
    case TTokenKind::tkText: return "text";
    case TTokenKind::tkComment: return "comment";
    case TTokenKind::tkOperandBracket: return "operandbracket";
    case TTokenKind::tkOperator: return "operator";
    case TTokenKind::tkExternalInterpreter: return "externalinterpreter";
  }
  return "unknown";
}

// The comparisons must use the member, as the parameter has been moved from. Case is ignored, so
// "True" is a boolean too, and "false" sets only IsBoolean.
TTokenDataKeyword::TTokenDataKeyword(std::string word) : Word(std::move(word)) {
  if (objectmodel::SameTextAscii(Word, "true")) {
    IsBoolean = true;
    BooleanValue = true;
  } else if (objectmodel::SameTextAscii(Word, "false")) {
    IsBoolean = true;
  }
}

std::string TTokenDataOperandBracket::BracketTypeInText() const {
  switch (Bracket) {
    case '(':
    case ')': return "round";
    case '[':
    case ']': return "square";
    default: return "curly";
  }
}

// Works on its own copy, so the caller's text need not outlive the tokenizer.
TVrkTokenizer::TVrkTokenizer(std::string_view text, bool englishFeedback) : FText(text) { Tokenize(englishFeedback); }

const TVrkToken& TVrkTokenizer::GetToken(int index) const {
  if (index < 0 || index >= TokenCount())
    throw runtime::EIndexOutOfBounds(runtime::FormatDot("Token index out of bounds (%d)", {index}));
  return FTokens[static_cast<std::size_t>(index)];
}

// Positions outside the text are clamped: below 1 gives 0, and past the last code point gives the
// size in bytes.
std::size_t TVrkTokenizer::ByteOffsetOfPosition(int position) const {
  if (position < 1) return 0;
  if (position > FLength) return FText.size();
  return FOffsets[static_cast<std::size_t>(position - 1)];
}

void TVrkTokenizer::Tokenize(bool englishFeedback) {
  std::u32string chars;
  chars.reserve(FText.size());
  // One entry more than the largest possible number of code points, for the end of the text.
  FOffsets.reserve(FText.size() + 1);
  for (std::size_t offset = 0; offset < FText.size();) {
    std::size_t length = 1;
    chars.push_back(DecodeTokenizerCodePoint(FText, offset, length));
    FOffsets.push_back(offset);
    offset += length;
  }
  // The extra entry lets a token that reaches the end compute its byte length like any other.
  FOffsets.push_back(FText.size());
  FLength = static_cast<int>(chars.size());
  std::string message;
  TTokenizerPass pass(FText, FOffsets, chars, FTokens);
  const int errorIndex = pass.Run(message);
  if (errorIndex >= 0) {
    FErrorPos = errorIndex + 1;
    // The message is translated while it still contains its placeholder, because the filled-in
    // text would differ for each character.
    const std::string format = englishFeedback ? message : runtime::TranslateUiText(message);
    FErrorMessage = runtime::FormatDot(format, {pass.Argument()});
  }
}

}  // namespace vrk::commands
