#pragma once
// Small text, number and comparison routines shared by the whole program:
// joining values into text, trimming endings, splitting words, natural
// sorting, comparisons of doubles, angle and modulo arithmetic, integer
// ranges, time stamps as text, and conversions through UTF-7 and UTF-8.
//
// Texts are UTF-8. "Without case" means ASCII letters compare without case.
// Every routine is free of state and may run on any thread.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/date_time.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"

namespace vrk::runtime {

// One value of ArrayToWStr: an integer, a Boolean, a character, a double or
// a text. A TArrayValue built from a text must not outlive that text.
class TArrayValue {
 public:
  TArrayValue(int value) : FValue(static_cast<std::int64_t>(value)) {}
  TArrayValue(long value) : FValue(static_cast<std::int64_t>(value)) {}
  TArrayValue(long long value) : FValue(static_cast<std::int64_t>(value)) {}
  TArrayValue(unsigned value) : FValue(static_cast<std::int64_t>(value)) {}
  TArrayValue(unsigned long value) : FValue(static_cast<std::int64_t>(value)) {}
  TArrayValue(bool value) : FValue(value) {}
  TArrayValue(char value) : FValue(value) {}
  TArrayValue(double value) : FValue(value) {}
  TArrayValue(const char* value) : FValue(std::string_view(value)) {}
  TArrayValue(std::string_view value) : FValue(value) {}
  TArrayValue(const std::string& value) : FValue(std::string_view(value)) {}

  const std::variant<std::int64_t, bool, char, double, std::string_view>& Value() const { return FValue; }

 private:
  std::variant<std::int64_t, bool, char, double, std::string_view> FValue;
};

// Each value as text (integers in decimal, Booleans "TRUE"/"FALSE", doubles
// with FloatToStrDot, texts as they are), joined with "separator". The
// separator goes before a value only when the result so far is not empty,
// so an empty first value gets no separator after it.
std::string ArrayToWStr(std::span<const TArrayValue> values, std::string_view separator);
std::string ArrayToWStr(std::initializer_list<TArrayValue> values, std::string_view separator);

// Each value as FloatToStrDot text, joined with "separator"; "" for none.
std::string FloatArrayToStr(std::span<const double> values, std::string_view separator);

// "text" without "ending" when it ends with it (compared without case).
std::string StripTrailingText(std::string_view text, std::string_view ending);
// Drops as many bytes from the end of "text" as "ending" has, without
// comparing them, when "text" is not empty and at least that long.
void RemoveTrailingText(std::string& text, std::string_view ending);

// The words of "text" separated by runs of blanks and tabs; never empty words.
std::vector<std::string> SplitIntoWords(std::string_view text);

// "-" counts as a blank; words are joined with their first letter (a to z)
// in upper case: "ab-cd ef" -> "AbCdEf".
std::string ToUpperCamelCase(std::string_view text);

// "text" without the blanks and control characters (bytes up to ' ') at
// either end.
std::string Trimmed(std::string_view text);

// Equal apart from the case of the ASCII letters A to Z.
bool SameText(std::string_view a, std::string_view b);
// The text with the ASCII letters A to Z in lower case; every other byte is
// kept, so UTF-8 texts pass unchanged apart from their ASCII letters.
std::string LowerCase(std::string_view text);

// Whether "text" begins with "prefix" without case; false when either is empty.
bool StartsWithText(std::string_view text, std::string_view prefix);

// Every run of digits left-padded with "0" to 15 characters (longer runs
// unchanged), so that texts sort in natural order ("a2" before "a10").
std::string NaturalSortKey(std::string_view text);
// Sorts "list" by NaturalSortKey, comparing keys with or without case.
void NaturalSortStrings(std::vector<std::string>& list, bool case_sensitive);
// The order NaturalSortStrings would give, as indices into "list", for
// callers that keep objects beside their texts.
std::vector<std::size_t> NaturalSortOrder(const std::vector<std::string>& list, bool case_sensitive);

// Below 1 (a time of day only): "hh:nn:ss.zzz"; otherwise
// "yyyy-mm-ddThh:nn:ss.zzz"; ":" stands for the settings' time separator.
std::string DateTimeToISOText(TDateTime value, const TFormatSettings& settings = UserFormatSettings());

// A zero-filled buffer of 5001 UTF-16 code units holding the first 5000 of "text".
std::array<char16_t, 5001> StringToWideCharBuffer(std::string_view text);

// --- UTF-7 and UTF-8 of texts ---

// The UTF-7 form of a UTF-8 text (runtime/utf7.h).
std::string EncodeUTF7(std::string_view text);
// The UTF-8 text of UTF-7 bytes; raises EUtf7Error on invalid input.
std::string DecodeUTF7(std::string_view bytes);
// The bytes as UTF-8, unless they are not well-formed UTF-8 (or empty), in
// which case they are read as Windows-1252.
std::string DecodeUTF8OrAnsi(std::string_view bytes);
// DecodeUTF7, and on failure DecodeUTF8OrAnsi; never raises.
std::string DecodeUTF7WithFallback(std::string_view bytes);
// The UTF-7 form of the longest prefix of "text" of at most "max_length"
// characters whose UTF-7 form has at most "max_length" bytes.
std::string EncodeUTF7Limited(std::string_view text, std::size_t max_length);

// --- Numbers and comparisons ---

int CompareUInt64(std::uint64_t a, std::uint64_t b);
// 0 when equal, -1 when a < b, otherwise 1 (also when either is not a number).
int CompareDouble(double a, double b);
// As CompareDouble, except that -0 sorts before +0.
int CompareDoubleSigned(double a, double b);
// |a - b| < eps, or |a - b| / (|a| + |b|) < eps.
bool SameValueRelative(double a, double b, double eps);
// a - Floor(a / b) * b. A result that is not finite (b = 0, infinite input)
// raises EMathError "fmod returned an error; arguments: %.12f : %.12f ".
double SafeFMod(double a, double b);
// The angle (radians) in [0, 2 pi); a value within "tolerance" below 2 pi gives 0.
double NormalizeAngle(double angle, double tolerance);
// Trunc(a / b) * b, toward zero.
double RoundDownToMultiple(double a, double b);
// a, a + 1, ..., b; empty when b < a.
std::vector<int> IntegerRange(int a, int b);

}  // namespace vrk::runtime
