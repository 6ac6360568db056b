#include "objectmodel/names.h"

#include <mutex>
#include <set>
#include <unordered_map>

#include "objectmodel/errors.h"
#include "runtime/translation.h"

namespace vrk::objectmodel {

bool IsNonLetterChar(char32_t c) { return c <= 64 || (c >= 91 && c <= 96) || (c >= 123 && c <= 127); }
bool IsDigitChar(char32_t c) { return c >= '0' && c <= '9'; }
bool IsIdentifierChar(char32_t c) { return !IsNonLetterChar(c) || IsDigitChar(c) || c == '_'; }
bool IsWhiteSpaceChar(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

std::string AsciiLowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return result;
}

std::string AsciiUpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return result;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AsciiLowerCase(a) == AsciiLowerCase(b);
}

std::string TrimText(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return std::string(text.substr(first, last - first));
}

std::string TrimLowerCase(std::string_view text) { return AsciiLowerCase(TrimText(text)); }

// --- UTF-8 ---

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = 0;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      result.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (i + extra >= text.size()) {
      result.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (cc & 0x3F);
    }
    if (!valid) {
      result.push_back(0xFFFD);
      ++i;
      continue;
    }
    result.push_back(code);
    i += extra + 1;
  }
  return result;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      result.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (c >> 6)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      result.push_back(static_cast<char>(0xE0 | (c >> 12)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      result.push_back(static_cast<char>(0xF0 | (c >> 18)));
      result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return result;
}

// --- reserved words and the validity cache ---

namespace {

struct TNameState {
  std::mutex ReservedMutex;
  std::set<std::string> ReservedWords;
  std::mutex CacheMutex;
  std::unordered_map<std::string, TNameError> ValidityCache;
};

TNameState& NameState() {
  static TNameState state;
  return state;
}

}  // namespace

void AddReservedWord(std::string_view word) {
  TNameState& state = NameState();
  {
    std::lock_guard lock(state.ReservedMutex);
    state.ReservedWords.insert(TrimLowerCase(word));
  }
  // Results cached before the word was known are no longer true.
  std::lock_guard lock(state.CacheMutex);
  state.ValidityCache.clear();
}

void AddReservedWords(std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) AddReservedWord(word);
}

bool IsReservedWord(std::string_view word) {
  TNameState& state = NameState();
  std::lock_guard lock(state.ReservedMutex);
  return state.ReservedWords.count(TrimLowerCase(word)) != 0;
}

const std::vector<std::string>& CommandLanguageReservedWords() {
  static const std::vector<std::string> words = {
      "for",     "while",  "repeat", "until", "each",   "foreach", "do",   "with",     "begin",     "end",    "type",
      "define",  "var",    "const",  "eval",  "use",    "require", "try",  "catch",    "raise",     "except", "on",
      "finally", "struct", "record", "class", "object", "self",    "this", "function", "procedure", "def",    "return",
      "if",      "then",   "else",   "elif",  "endif",  "unless",  "case", "switch",   "not",       "True",   "False",
      "and",     "or",     "xor",    "shl",   "shr",    "in",      "div",  "mod"};
  return words;
}

void RegisterCommandLanguageReservedWords() {
  for (const std::string& word : CommandLanguageReservedWords()) AddReservedWord(word);
}

void ClearReservedWordsAndNameCache() {
  TNameState& state = NameState();
  {
    std::lock_guard lock(state.ReservedMutex);
    state.ReservedWords.clear();
  }
  std::lock_guard lock(state.CacheMutex);
  state.ValidityCache.clear();
}

bool CheckObjectName(std::string_view text, TNameError& error) {
  TNameState& state = NameState();
  const std::string key(text);
  {
    std::lock_guard lock(state.CacheMutex);
    auto it = state.ValidityCache.find(key);
    if (it != state.ValidityCache.end()) {
      error = it->second;
      return error == TNameError::neNone;
    }
  }
  TNameError result = TNameError::neNone;
  if (text.empty()) {
    result = TNameError::neNoName;
  } else {
    const std::u32string chars = DecodeUtf8(text);
    if (IsNonLetterChar(chars[0])) {
      result = TNameError::neInvalidStartChar;
    } else {
      for (std::size_t i = 1; i < chars.size(); ++i) {
        if (!IsIdentifierChar(chars[i])) {
          result = TNameError::neInvalidChar;
          break;
        }
      }
      if (result == TNameError::neNone && IsReservedWord(text)) result = TNameError::neReservedWord;
    }
  }
  {
    std::lock_guard lock(state.CacheMutex);
    state.ValidityCache[key] = result;
  }
  error = result;
  return result == TNameError::neNone;
}

bool IsValidObjectName(std::string_view text) {
  TNameError error;
  return CheckObjectName(text, error);
}

std::string NormalizeNameText(std::string_view text, bool lowerCase) {
  std::string result(text);
  if (!result.empty() &&
      (static_cast<unsigned char>(result.front()) <= 32 || static_cast<unsigned char>(result.back()) <= 32)) {
    result = TrimText(result);
  }
  return lowerCase ? AsciiLowerCase(result) : result;
}

std::string NameToCompactKey(std::string_view text, bool lowerCase) {
  std::string normalized = NormalizeNameText(text, lowerCase);
  std::string result;
  result.reserve(normalized.size());
  for (char c : normalized) {
    if (c == ' ' || c == '-' || c == '{' || c == '}' || c == '(' || c == ')') continue;
    result.push_back(c);
  }
  return result;
}

std::string MakeValidObjectName(std::string_view text, int caseMode) {
  std::u32string chars = DecodeUtf8(TrimText(text));
  std::size_t start = 0;
  while (start < chars.size() && IsNonLetterChar(chars[start])) ++start;
  chars.erase(0, start);
  for (std::size_t i = chars.size(); i-- > 1;) {
    if (!IsIdentifierChar(chars[i]) && chars[i] != ' ') chars.erase(i, 1);
  }
  if (caseMode == 0) {
    for (char32_t& c : chars) {
      if (c >= 'A' && c <= 'Z') c += 32;
    }
  } else if (caseMode == 1) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if ((i == 0 || chars[i - 1] == ' ') && chars[i] >= 'a' && chars[i] <= 'z') chars[i] -= 32;
    }
  }
  std::u32string result;
  for (char32_t c : chars) {
    if (c != ' ') result.push_back(c);
  }
  return EncodeUtf8(result);
}

std::string DefaultObjectName(std::string_view typeName) { return std::string(typeName) + kNameSeparator + "1"; }

namespace {
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
}  // namespace

std::string QuoteText(std::string_view text) {
  static const char* kQuotes[] = {"\"", "'", "\"\"\"", "'''"};
  for (const char* quote : kQuotes) {
    if (!Contains(text, quote)) return std::string(quote) + std::string(text) + quote;
  }
  std::string replaced;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 3, "'''") == 0) {
      replaced += "'";
      i += 3;
    } else {
      replaced += text[i++];
    }
  }
  return "'''" + replaced + "'''";
}

std::string StripLeadingUnderscore(std::string_view text) {
  if (text.size() >= 2 && text[0] == '_' && text[1] != '_') return std::string(text.substr(1));
  return std::string(text);
}

bool TCommandName::Matches(std::string_view commandName) const {
  return (!Name.empty() && SameTextAscii(Name, commandName)) ||
         (!ShortName.empty() && SameTextAscii(ShortName, commandName));
}

std::string ServerActiveCaptionSuffix(int port, const std::string& keyBytes) {
  const std::string security = runtime::TranslateUiText(keyBytes.empty() ? "(UNSECURED)" : "(SECURED)");
  return " --- " + VrkFormat(runtime::TranslateUiText("SERVER ACTIVE on port %d %s").c_str(), port, security.c_str());
}

std::string NaturalSortKey(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] >= '0' && text[i] <= '9') {
      std::size_t j = i;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      const std::size_t length = j - i;
      if (length < 15) result.append(15 - length, '0');
      result.append(text.substr(i, length));
      i = j;
    } else {
      result.push_back(text[i++]);
    }
  }
  return result;
}

}  // namespace vrk::objectmodel
