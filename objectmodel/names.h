#pragma once
// Object names: character classes, reserved words, the validity rules of
// object names, name normalisation and the quoting helpers that the command
// language shares.
//
// Texts are UTF-8. The character classes work on code points: every code
// point of 128 and above counts as a letter, as do A-Z and a-z; a valid
// object name begins with a letter, goes on with letters, digits and "_",
// and is no reserved word (compared ignoring ASCII case). Case folding
// everywhere in this file touches only the ASCII letters.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::objectmodel {

enum class TNameError { neNone, neInvalidStartChar, neReservedWord, neNoName, neInvalidChar };

inline constexpr char kNameSeparator = '_';

bool IsIdentifierChar(char32_t c);
bool IsDigitChar(char32_t c);
bool IsNonLetterChar(char32_t c);
bool IsWhiteSpaceChar(char32_t c);

// ASCII lower / upper case.
std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// Removes leading and trailing characters of code 32 or below.
std::string TrimText(std::string_view text);
std::string TrimLowerCase(std::string_view text);

// Reserved words: a process-wide set, filled at start-up (the command
// language registers its keywords through AddReservedWords, see
// RegisterCommandLanguageReservedWords). Thread-safe.
void AddReservedWord(std::string_view word);
void AddReservedWords(std::initializer_list<std::string_view> words);
bool IsReservedWord(std::string_view word);
// The 52 keywords of the command language, which become invalid object
// names in any ASCII case.
const std::vector<std::string>& CommandLanguageReservedWords();
void RegisterCommandLanguageReservedWords();
// Unit steps: the finalise step empties the set and the validity cache.
void ClearReservedWordsAndNameCache();

// The name rules; results are cached per exact text (thread-safe).
bool CheckObjectName(std::string_view text, TNameError& error);
bool IsValidObjectName(std::string_view text);

// The key form of registry lookups: trimmed when the first or last character
// is a control character or blank, lower-cased when asked.
std::string NormalizeNameText(std::string_view text, bool lowerCase);
// NormalizeNameText, then blanks and "-", "{", "}", "(", ")" removed.
std::string NameToCompactKey(std::string_view text, bool lowerCase);
// Turns any text into a name (may be empty). Case mode 0 lower-cases, 1
// capitalises the first character and each one after a blank, other modes
// keep the case; blanks are removed last.
std::string MakeValidObjectName(std::string_view text, int caseMode);
// Type name + "_1".
std::string DefaultObjectName(std::string_view typeName);

// The text between the first of ", ', """, ''' that does not occur in it.
std::string QuoteText(std::string_view text);
// "_x" -> "x"; "__x", "_" and texts without a leading "_" unchanged.
std::string StripLeadingUnderscore(std::string_view text);

struct TCommandName {
  std::string Name;
  std::string Caption;
  std::string ShortName;
  // Equal to Name or ShortName (when those are not empty), ignoring ASCII case.
  bool Matches(std::string_view commandName) const;
};

// " --- " + translated "SERVER ACTIVE on port %d %s" with the translated
// "(SECURED)" or "(UNSECURED)".
std::string ServerActiveCaptionSuffix(int port, const std::string& keyBytes);

// Decodes the UTF-8 text into code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Pads every run of digits with zeros to 15 digits (for natural sorting).
std::string NaturalSortKey(std::string_view text);

}  // namespace vrk::objectmodel
