#pragma once
// TVrkTokenizer: splits command text into tokens, all at once, in order.
//
// The language: one command per line, a command name followed by arguments
// separated by blanks. Token kinds (TTokenData::TypeName):
//  * "identifier": a letter (ASCII letters and every code point of 128 and
//    above) or "_", then letters, digits and "_"; a "." followed by a letter
//    or "_" continues it, so "Plot_1.LegendSettings.MaxValue" is one token.
//  * "keyword": an identifier without dots that is a reserved word of the
//    command language (objectmodel/names.h), in any case; "True" and "False"
//    are the Boolean keywords.
//  * "number": an optional sign, digits with an optional "." and fraction
//    (or "." and a fraction), an optional exponent ("e" or "E", an optional
//    sign, digits); or an optional sign and NAN, INF or INFINITY in any
//    case. A number directly followed by a letter, digit or "." is an error.
//  * "text": between ", ', """ or ''' (the quotes QuoteText writes), with no
//    escapes and across line breaks. A text in three quotes ends at the last
//    three quotes of the first run of at least three, so its content may end
//    in one or two of its own quote characters.
//  * "comment": "#" to the end of the line; Content is what follows "#".
//  * "operandbracket": one of ( ) [ ] { }.
//  * "operator": one of , ; : = + - * / < > ! & | ^ % ~ ? . or the pairs
//    := <= >= <> == !=.
//  * "externalinterpreter": "@name[:command] content" to the end of the
//    line; the content starts after the blanks that follow the name or
//    command.
// Characters up to code 32 separate tokens; any other character is an error.
//
// Positions and lengths count code points (the text is UTF-8; invalid bytes
// count as one code point each), positions from 1. Tokens are ordered,
// disjoint and lie inside the text. The first error stops the tokenizer:
// the tokens before it stay, HasError is set and ErrorPos (1 to length + 1)
// points at the offending character or at the opening quote of an
// unterminated text.
//
// A tokenizer is a value; it may be used on any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::commands {

enum class TTokenKind : std::uint8_t {
  tkIdentifier,
  tkKeyword,
  tkNumber,
  tkText,
  tkComment,
  tkOperandBracket,
  tkOperator,
  tkExternalInterpreter,
};

class TTokenData {
 public:
  virtual ~TTokenData() = default;
  virtual TTokenKind Kind() const = 0;
  // The kind as clients see it: "identifier", "keyword", "number", "text",
  // "comment", "operandbracket", "operator", "externalinterpreter".
  std::string TypeName() const { return KindTypeName(Kind()); }
  static std::string KindTypeName(TTokenKind kind);
};

class TTokenDataIdentifier : public TTokenData {
 public:
  explicit TTokenDataIdentifier(std::string name) : Name(std::move(name)) {}
  TTokenKind Kind() const override { return TTokenKind::tkIdentifier; }
  std::string Name;  // as written, dots included
};

class TTokenDataKeyword : public TTokenData {
 public:
  explicit TTokenDataKeyword(std::string word);
  TTokenKind Kind() const override { return TTokenKind::tkKeyword; }
  std::string Word;  // as written
  bool IsBoolean = false;
  bool BooleanValue = false;
};

class TTokenDataNumber : public TTokenData {
 public:
  TTokenDataNumber(double value, bool integerLiteral) : Value(value), IsIntegerLiteral(integerLiteral) {}
  TTokenKind Kind() const override { return TTokenKind::tkNumber; }
  double Value;
  // Written without fraction and exponent (also NAN and INF are not).
  bool IsIntegerLiteral;
};

class TTokenDataText : public TTokenData {
 public:
  TTokenDataText(std::string content, std::string quote) : Content(std::move(content)), Quote(std::move(quote)) {}
  TTokenKind Kind() const override { return TTokenKind::tkText; }
  std::string Content;
  std::string Quote;  // ", ', """ or '''
};

class TTokenDataComment : public TTokenData {
 public:
  explicit TTokenDataComment(std::string content) : Content(std::move(content)) {}
  TTokenKind Kind() const override { return TTokenKind::tkComment; }
  std::string Content;
};

class TTokenDataOperandBracket : public TTokenData {
 public:
  explicit TTokenDataOperandBracket(char bracket) : Bracket(bracket) {}
  TTokenKind Kind() const override { return TTokenKind::tkOperandBracket; }
  bool IsOpening() const { return Bracket == '(' || Bracket == '[' || Bracket == '{'; }
  // "round", "square" or "curly".
  std::string BracketTypeInText() const;
  // "open" or "close".
  std::string BracketStateInText() const { return IsOpening() ? "open" : "close"; }
  char Bracket;
};

class TTokenDataOperator : public TTokenData {
 public:
  explicit TTokenDataOperator(std::string op) : Operator(std::move(op)) {}
  TTokenKind Kind() const override { return TTokenKind::tkOperator; }
  std::string Operator;
};

class TTokenDataExternalInterpreter : public TTokenData {
 public:
  TTokenDataExternalInterpreter(std::string name, std::string command, std::string content)
      : InterpreterName(std::move(name)), ExternalCommand(std::move(command)), Content(std::move(content)) {}
  TTokenKind Kind() const override { return TTokenKind::tkExternalInterpreter; }
  std::string InterpreterName;
  std::string ExternalCommand;
  std::string Content;
};

class TVrkToken {
 public:
  TVrkToken(int position, int length, std::size_t byteOffset, std::size_t byteLength,
            std::shared_ptr<const TTokenData> data)
      : FPosition(position),
        FLength(length),
        FByteOffset(byteOffset),
        FByteLength(byteLength),
        FData(std::move(data)) {}
  // In code points, from 1.
  int OriginalPosition() const { return FPosition; }
  int OriginalLength() const { return FLength; }
  // The same span in bytes of the UTF-8 text, from 0.
  std::size_t ByteOffset() const { return FByteOffset; }
  std::size_t ByteLength() const { return FByteLength; }
  const TTokenData& Data() const { return *FData; }
  TTokenKind Kind() const { return FData->Kind(); }
  // The data as class T; nil when the token is of another kind.
  template <class T>
  const T* DataAs() const {
    return dynamic_cast<const T*>(FData.get());
  }

 private:
  int FPosition;
  int FLength;
  std::size_t FByteOffset;
  std::size_t FByteLength;
  std::shared_ptr<const TTokenData> FData;
};

class TVrkTokenizer {
 public:
  // Tokenizes "text". With "englishFeedback" the error messages stay in
  // English; otherwise they pass through the translation call.
  explicit TVrkTokenizer(std::string_view text, bool englishFeedback = false);

  int TokenCount() const { return static_cast<int>(FTokens.size()); }
  // Bounds-checked (runtime::EIndexOutOfBounds naming the index).
  const TVrkToken& GetToken(int index) const;
  const std::vector<TVrkToken>& Tokens() const { return FTokens; }
  bool HasError() const { return FErrorPos > 0; }
  // 0 without error.
  int ErrorPos() const { return FErrorPos; }
  const std::string& ErrorMessage() const { return FErrorMessage; }
  const std::string& Text() const { return FText; }
  // The text's length in code points.
  int Length() const { return FLength; }
  // The byte offset in Text() of code point position "position" (1 to
  // Length() + 1).
  std::size_t ByteOffsetOfPosition(int position) const;
  // The part of the text that the token covers.
  std::string_view TokenText(const TVrkToken& token) const {
    return std::string_view(FText).substr(token.ByteOffset(), token.ByteLength());
  }

 private:
  void Tokenize(bool englishFeedback);

  std::string FText;
  // The byte offset of each code point, and one past the last.
  std::vector<std::size_t> FOffsets;
  int FLength = 0;
  std::vector<TVrkToken> FTokens;
  int FErrorPos = 0;
  std::string FErrorMessage;
};

}  // namespace vrk::commands
