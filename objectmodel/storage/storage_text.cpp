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
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  std::int64_t parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool TryParseInt32(std::string_view text, std::int32_t& value) {
  std::int64_t wide = 0;
  if (!TryParseInt64(text, wide)) return false;
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<std::int32_t>(wide);
  return true;
}

bool TryParseDouble(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (SameTextAscii(text, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (SameTextAscii(text, "inf") || SameTextAscii(text, "+inf")) {
    value = std::numeric_limits<double>::infinity();
    return true;
  }
  if (SameTextAscii(text, "-inf")) {
    value = -std::numeric_limits<double>::infinity();
    return true;
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only digits, one ".", and an exponent: from_chars alone would also take
  // "inf", "nan" and hexadecimal forms.
  std::size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != text.size()) return false;
  std::string plain(text);
  if (!plain.empty() && plain.back() == '.') plain.pop_back();
  // from_chars does not take "+" in the exponent's place before 'e' digits
  // either way; it does take "1e+5".
  double parsed = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (error == std::errc::result_out_of_range) return false;
  if (error != std::errc() || end != plain.data() + plain.size()) return false;
  value = negative ? -parsed : parsed;
  return true;
}

std::string FormatDoubleFull(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  // The shortest digits that read back exactly, in scientific form.
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string sci(buffer, end);
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  const std::size_t ePos = sci.find('e');
  std::string digits = sci.substr(0, ePos);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::stoi(sci.substr(ePos + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string result = sign;
  if (exponent >= -5 && exponent < 20) {
    if (exponent < 0) {
      result += "0.";
      result.append(static_cast<std::size_t>(-exponent - 1), '0');
      result += digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
      result += digits;
      result.append(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      result += digits.substr(0, exponent + 1);
      result += '.';
      result += digits.substr(exponent + 1);
    }
  } else {
    result += digits.substr(0, 1);
    if (digits.size() > 1) {
      result += '.';
      result += digits.substr(1);
    }
    result += 'E';
    result += std::to_string(exponent);
  }
  return result;
}

}  // namespace vrk::objectmodel::storage_text

namespace vrk::objectmodel::storage_text {

bool DoubleAsInt64(double value, std::int64_t& result) {
  if (!std::isfinite(value)) return false;
  if (std::fabs(value) < 1e-16) {
    result = 0;
    return true;
  }
  const double rounded = std::nearbyint(value);
  if (std::fabs(rounded - value) > std::fabs(value) * 1e-16) return false;
  // 2^63 itself is outside the range; every double below it converts exactly.
  if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return false;
  result = static_cast<std::int64_t>(rounded);
  return true;
}

}  // namespace vrk::objectmodel::storage_text
