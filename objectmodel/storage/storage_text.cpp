/*
 * Locale-independent text helpers: ASCII-only case folding, blank trimming and integer parsing
 * that must use up the whole text. The 32-bit parser runs the 64-bit one, which trims first, and
 * then narrows the result. The parsers and the double conversion return false on failure and leave
 * the caller's output variable untouched, so a caller may preset it.
 */
#include "objectmodel/storage/storage_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vrk::objectmodel::storage_text {

std::string LowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

bool TryParseInt64(std::string_view text, std::int64_t& value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') {
    // from_chars accepts a minus but no plus, so the plus is dropped here. The check after it
    // stops "+-5" from being read as -5.
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  std::int64_t parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Stopping before the end of the text is also a failure, so "12a" is refused rather than read as
  // 12.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool TryParseInt32(std::string_view text, std::int32_t& value) {
  std::int64_t wide = 0;
  if (!TryParseInt64(text, wide)) return false;
  // 2147483648 parses as a 64-bit value but is refused here instead of wrapping to a negative
  // number.
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(wide);
  return true;
}

bool DoubleAsInt64(double value, std::int64_t& result) {
  if (!std::isfinite(value)) return false;
  if (std::fabs(value) < 1e-16) {
    result = 0;
    return true;
  }
  const double rounded = std::nearbyint(value);
  // For 2.5 the rounded value is 2 and the difference 0.5 is far above 2.5e-16, so it is refused;
  // 3.0 has difference 0 and passes.
  if (std::fabs(rounded - value) > std::fabs(value) * 1e-16) return false;
  // 2^63 itself is outside the range; every double below it converts exactly.
  if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return false;
  result = static_cast<std::int64_t>(rounded);
  return true;
}

}  // namespace vrk::objectmodel::storage_text
