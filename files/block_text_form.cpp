/*
 * Holds the line-level grammar of the text form: trimming, line-number prefixes, number notation,
 * and the questions and errors put to the user. The reader walks a borrowed vector of lines with a
 * single position, and its messages are translated patterns filled in before they reach the user
 * object. Stripping and parsing a line number share one test for what counts as a number, so they
 * agree on which lines carry one.
 */
#include "files/block_text_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/translation.h"

namespace vrk::files {

namespace {

// The unsigned cast keeps UTF-8 bytes from 0x80 up out of the blanks; as signed chars they would
// compare below 0x20 and be trimmed.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool IsWholeDecimalInteger(std::string_view text) {
  text = TrimBlanksAndControls(text);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Fills a "%s" pattern in order; the patterns of this file hold only %s.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Inserted arguments are not scanned again, so a "%s" inside a value stays as text. A "%s"
    // beyond the last argument is copied literally.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
      result.append(*arg++);
      ++i;
    } else {
      result.push_back(pattern[i]);
    }
  }
  return result;
}

}  // namespace

bool TTextFormReader::ReadLine(std::string& line) {
  if (FPosition >= FLines.size()) return false;
  line = FLines[FPosition++];
  return true;
}

void TTextFormReader::ReportError(std::string_view routine, std::string_view fullName, const std::string& message) {
  const std::string where = routine.empty() ? std::string() : " while executing " + std::string(routine);
  FUser.ShowError(FillPattern(runtime::TranslateUiText("The following error occurred%s for block %s:\r\n\r\n%s"),
                              {where, fullName, message}),
                  runtime::TranslateUiText("Error"));
}

bool TTextFormReader::AskSkipInvalidValue(std::string_view value) {
  return FUser.AskYesNo(
      FillPattern(runtime::TranslateUiText("Found invalid value \"%s\". Do you wish to skip it and continue reading?"),
                  {value}),
      runtime::TranslateUiText("Error"));
}

std::string_view TrimBlanksAndControls(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimLeftBlanksAndControls(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view StripLineNumber(std::string_view line) {
  const std::size_t colon = line.find(':');
  // "000012: abc" becomes "abc", while "A:1" has no number before its colon and comes back whole.
  if (colon == std::string_view::npos || !IsWholeDecimalInteger(line.substr(0, colon))) return line;
  std::string_view rest = line.substr(colon + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

std::optional<std::int64_t> ValueLineNumber(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsWholeDecimalInteger(line.substr(0, colon))) return std::nullopt;
  // The test above has proved that at least one digit is left, so front() is valid. from_chars
  // reads a minus sign but not a plus.
  std::string_view digits = TrimBlanksAndControls(line.substr(0, colon));
  if (digits.front() == '+') digits.remove_prefix(1);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Too long to be any position: no value stands there.
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return number;
}

std::string FormatTextFormDouble(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero also compares equal to 0, so only the sign bit tells the two apart.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // "%.16e" rounds the exact binary value to 17 significant digits.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.16e", value);
  std::string_view text(buffer);
  std::string result;
  if (text.front() == '-') {
    result.push_back('-');
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits.push_back(c);
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Digits and exponent decide the layout: 1500 has digits 15 and exponent 3, so two zeros fill up
  // four integer digits; 12.5 has digits 125 and exponent 1, giving 12 and 5; 0.25 has exponent -1
  // and needs no zero after the point; 1E20 is past the fixed range.
  if (exponent < -4 || exponent >= 17) {
    result.push_back(digits[0]);
    if (digits.size() > 1) {
      result.push_back('.');
      result.append(digits, 1);
    }
    result += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      result += digits + std::string(integerDigits - digits.size(), '0');
    } else {
      result += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
  } else {
    result += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return result;
}

std::string NumberedValueLine(int index, std::string_view value) {
  char prefix[32];
  // Six digits are a minimum: index 0 gives "000001: " and index 1234566 gives "1234567: ".
  std::snprintf(prefix, sizeof prefix, "%.6d: ", index + 1);
  std::string line(prefix);
  line.append(value);
  return line;
}

}  // namespace vrk::files
