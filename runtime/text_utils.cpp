/*
 * Stateless helpers for text, sorting, encodings and numbers, several of them layered on a few
 * private functions. Comparisons without case go through LowerAscii, and trimming and word
 * splitting go through TrimmedView. Natural sorting runs in three stages: a padded key per text,
 * an index order over the keys, then a move of the strings into that order. The UTF-7 routines
 * pass through UTF-16, while the number helpers work directly on their arguments.
 */
#include "runtime/text_utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/encodings.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/utf7.h"

namespace vrk::runtime {

namespace {

// Works on the byte range alone, so it ignores the locale and leaves the bytes of multi-byte UTF-8
// characters untouched.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool EqualsWithoutCase(std::string_view a, std::string_view b) {
  // Lower-casing never changes a byte count, so different sizes already mean different texts, and
  // the loop can index both with i.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// The cast keeps bytes of 0x80 and above from turning negative, where they would count as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Returns a view into the caller's text, which must outlive it; a text of blanks only gives an
// empty view.
std::string_view TrimmedView(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The branch is chosen at compile time for each variant alternative. A new alternative falls into
// the last branch and must be convertible to std::string there, or get its own branch.
std::string ValueText(const TArrayValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t>)
          return std::to_string(v);
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "TRUE" : "FALSE";
        else if constexpr (std::is_same_v<T, char>)
          return std::string(1, v);
        else if constexpr (std::is_same_v<T, double>)
          return FloatToStrDot(v);
        else
          return std::string(v);
      },
      value.Value());
}

}  // namespace

std::string ArrayToWStr(std::span<const TArrayValue> values, std::string_view separator) {
  std::string result;
  for (const TArrayValue& value : values) {
    // Tests the text so far, not the position: "", "a", "b" with "," gives "a,b", while "a", "",
    // "b" gives "a,,b".
    if (!separator.empty() && !result.empty()) result += separator;
    result += ValueText(value);
  }
  return result;
}

std::string ArrayToWStr(std::initializer_list<TArrayValue> values, std::string_view separator) {
  return ArrayToWStr(std::span<const TArrayValue>(values.begin(), values.size()), separator);
}

std::string FloatArrayToStr(std::span<const double> values, std::string_view separator) {
  std::string result;
  for (double v : values) {
    result += FloatToStrDot(v);
    result += separator;
  }
  // The loop leaves exactly one separator at the end, so cutting by length without comparing is
  // enough. With no values the text is empty and stays so.
  RemoveTrailingText(result, separator);
  return result;
}

std::string StripTrailingText(std::string_view text, std::string_view ending) {
  // The size test must come first, because the subtraction would wrap around for an ending longer
  // than the text.
  if (!ending.empty() && text.size() >= ending.size() &&
      EqualsWithoutCase(text.substr(text.size() - ending.size()), ending))
    return std::string(text.substr(0, text.size() - ending.size()));
  return std::string(text);
}

// For callers that know the ending is there; StripTrailingText is the variant that compares first.
void RemoveTrailingText(std::string& text, std::string_view ending) {
  if (!text.empty() && text.size() >= ending.size()) text.resize(text.size() - ending.size());
}

std::vector<std::string> SplitIntoWords(std::string_view text) {
  std::vector<std::string> words;
  std::string_view rest = TrimmedView(text);
  while (!rest.empty()) {
    const std::size_t cut = rest.find_first_of(" \t");
    if (cut == std::string_view::npos) {
      words.emplace_back(rest);
      break;
    }
    // The rest is already trimmed, so its first character is never a blank and the word cannot be
    // empty. Trimming here removes control characters just before the cut, but one inside a word
    // stays: "a\nb" is one word, whereas TVrkTextFile::ReadWord would split it.
    words.emplace_back(TrimmedView(rest.substr(0, cut)));
    // Trimming the remainder swallows the whole run of blanks, so "a   b" gives two words.
    rest = TrimmedView(rest.substr(cut + 1));
  }
  return words;
}

std::string ToUpperCamelCase(std::string_view text) {
  std::string result;
  std::string word;
  // Does nothing for an empty word, so leading, repeated and trailing separators add nothing. Only
  // the first letter changes: "aBC-d" gives "ABCD".
  auto finish = [&] {
    if (!word.empty()) {
      if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
      result += word;
      word.clear();
    }
  };
  for (char c : text) {
    if (c == '-' || IsBlankOrControl(c))
      finish();
    else
      word.push_back(c);
  }
  // The last word has no separator after it and must be flushed here.
  finish();
  return result;
}

std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

bool SameText(std::string_view a, std::string_view b) { return EqualsWithoutCase(a, b); }

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerAscii(c);
  return result;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  if (text.empty() || prefix.empty() || text.size() < prefix.size()) return false;
  return EqualsWithoutCase(text.substr(0, prefix.size()), prefix);
}

std::string NaturalSortKey(std::string_view text) {
  constexpr std::size_t kWidth = 15;
  std::string key;
  key.reserve(text.size() + kWidth);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] >= '0' && text[i] <= '9') {
      std::size_t j = i;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      // "2" gets 14 zeros and "10" gets 13, so a bytewise comparison of the keys orders the
      // numbers by value. A run of 15 digits or more is copied as it is.
      if (j - i < kWidth) key.append(kWidth - (j - i), '0');
      key.append(text.substr(i, j - i));
      i = j;
    } else {
      key.push_back(text[i++]);
    }
  }
  return key;
}

std::vector<std::size_t> NaturalSortOrder(const std::vector<std::string>& list, bool case_sensitive) {
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const std::string& item : list) {
    std::string key = NaturalSortKey(item);
    // Only the key is lowered; the listed texts keep their case.
    if (!case_sensitive) std::transform(key.begin(), key.end(), key.begin(), LowerAscii);
    keys.push_back(std::move(key));
  }
  std::vector<std::size_t> order(list.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices means each key is built once rather than per comparison. std::sort is not
  // stable, so texts with equal keys, such as "a1" and "a01", may come out in either order.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

void NaturalSortStrings(std::vector<std::string>& list, bool case_sensitive) {
  if (list.size() < 2) return;
  const std::vector<std::size_t> order = NaturalSortOrder(list, case_sensitive);
  std::vector<std::string> sorted;
  sorted.reserve(list.size());
  // Each index occurs exactly once in the order, so no string is moved from twice.
  for (std::size_t i : order) sorted.push_back(std::move(list[i]));
  list = std::move(sorted);
}

std::string DateTimeToISOText(TDateTime value, const TFormatSettings& settings) {
  // Whole milliseconds since 1899-12-30, rounded as the date-time routines do.
  const std::int64_t total_ms = Round(value * 86400000.0);
  // 1.5 is 129600000 ms, which splits into day 1 and 43200000 ms, or 12:00:00.000.
  std::int64_t days = total_ms / 86400000;
  std::int64_t ms_of_day = total_ms % 86400000;
  // Integer division truncates toward zero, so a negative total leaves a negative remainder.
  // Borrowing one day brings it back into 0 to 86399999: -21600000 ms becomes day -1 and 64800000
  // ms.
  if (ms_of_day < 0) {
    ms_of_day += 86400000;
    --days;
  }
  const int hours = static_cast<int>(ms_of_day / 3600000);
  const int minutes = static_cast<int>(ms_of_day / 60000 % 60);
  const int seconds = static_cast<int>(ms_of_day / 1000 % 60);
  const int millis = static_cast<int>(ms_of_day % 1000);
  const std::string& t = settings.TimeSeparator;
  const std::string time = FormatDot("%.2d%s%.2d%s%.2d.%.3d", {hours, t, minutes, t, seconds, millis});
  if (value < 1) return time;
  const TCivilDate date = CivilFromDayNumber(days);
  return FormatDot("%.4d-%.2d-%.2dT", {date.Year, date.Month, date.Day}) + time;
}

std::array<char16_t, 5001> StringToWideCharBuffer(std::string_view text) {
  std::array<char16_t, 5001> buffer{};
  const std::u16string wide = Utf8ToUtf16(text);
  // Stopping at 5000 units leaves at least the last element zero, so the buffer is always
  // terminated.
  std::copy_n(wide.begin(), std::min<std::size_t>(wide.size(), 5000), buffer.begin());
  return buffer;
}

std::string EncodeUTF7(std::string_view text) { return WideToUTF7(Utf8ToUtf16(text)); }

std::string DecodeUTF7(std::string_view bytes) { return Utf16ToUtf8(UTF7ToWide(bytes)); }

std::string DecodeUTF8OrAnsi(std::string_view bytes) {
  // Pure ASCII bytes are valid UTF-8 and take this path.
  if (!bytes.empty() && IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

// Only EUtf7Error leads to the second attempt, which starts again from the original bytes.
std::string DecodeUTF7WithFallback(std::string_view bytes) {
  try {
    return DecodeUTF7(bytes);
  } catch (const EUtf7Error&) {
    return DecodeUTF8OrAnsi(bytes);
  }
}

// Finds the prefix by binary search over character counts, encoding each candidate from its start,
// because the cost of a UTF-7 character depends on its neighbours. The result is empty when not
// even the first character fits.
std::string EncodeUTF7Limited(std::string_view text, std::size_t max_length) {
  if (text.empty() || max_length == 0) return {};
  const std::u16string wide = Utf8ToUtf16(text);
  // Characters are counted as code points, never splitting a surrogate pair.
  std::vector<std::size_t> ends;  // UTF-16 end offset of each character
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // Steps over the second half of a pair, so ends gets a single entry for both units.
    if (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size()) ++i;
    ends.push_back(i + 1);
  }
  // The encoded length grows with the prefix, so search for the longest fit.
  std::size_t lo = 0, hi = std::min(ends.size(), max_length);
  // Always the encoding of the first lo characters, the longest prefix known to fit; empty while
  // lo is 0.
  std::string best;
  while (lo < hi) {
    // Rounds up so that every pass makes progress: with lo = 2 and hi = 3, mid is 3. Rounding down
    // would give 2 again and loop forever when that prefix fits.
    const std::size_t mid = (lo + hi + 1) / 2;
    std::string encoded = WideToUTF7(std::u16string_view(wide).substr(0, ends[mid - 1]));
    if (encoded.size() <= max_length) {
      lo = mid;
      best = std::move(encoded);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

int CompareUInt64(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Not a strict ordering for NaN: comparing it with anything gives 1, whichever side it is on, so
// it does not suit a sort of data that may hold NaN.
int CompareDouble(double a, double b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

int CompareDoubleSigned(double a, double b) {
  // The == operator treats -0 and +0 as equal, so only the sign bit can separate them.
  if (a == 0 && b == 0) {
    const bool na = std::signbit(a), nb = std::signbit(b);
    return na == nb ? 0 : (na ? -1 : 1);
  }
  return CompareDouble(a, b);
}

bool SameValueRelative(double a, double b, double eps) {
  const double difference = std::fabs(a - b);
  // The absolute test comes first and settles values near zero, where the relative one is too
  // strict. For 1000 and 1001 with eps 0.001, the difference 1 fails here but 1 / 2001 passes
  // below.
  if (difference < eps) return true;
  const double sum = std::fabs(a) + std::fabs(b);
  // The sum is zero only when both values are, and the test then avoids 0 / 0.
  return sum > 0 && difference / sum < eps;
}

double SafeFMod(double a, double b) {
  // Floor makes the result follow the sign of b: -1 and 3 give -1 + 3 = 2, where std::fmod would
  // give -1.
  const double result = a - std::floor(a / b) * b;
  if (!std::isfinite(result)) throw EMathError(FormatDot("fmod returned an error; arguments: %.12f : %.12f ", {a, b}));
  return result;
}

double NormalizeAngle(double angle, double tolerance) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  const double c = SafeFMod(angle + kTwoPi, kTwoPi);
  // An angle a hair below zero, such as -1e-12, wraps to just under a full turn; with a tolerance
  // of 1e-9 it is returned as 0 instead.
  return std::fabs(c - kTwoPi) <= tolerance ? 0.0 : c;
}

// Truncation differs from the floor in SafeFMod for negative quotients: -7 and 2 give -3 * 2 = -6,
// not -8.
double RoundDownToMultiple(double a, double b) { return std::trunc(a / b) * b; }

std::vector<int> IntegerRange(int a, int b) {
  std::vector<int> range;
  if (b >= a) {
    // Both ends are included, hence the extra one: 2 to 5 reserves 3 + 1 = 4 places, and equal
    // ends give a single element.
    range.reserve(static_cast<std::size_t>(b - a) + 1);
    for (int i = a; i <= b; ++i) range.push_back(i);
  }
  return range;
}

}  // namespace vrk::runtime
