/*
 * Converts chart values to and from the text of XML elements. The writers append a new child and
 * set its text; the readers look a child up by name and pass its text to the Parse functions.
 * Those throw ECurvesError on bad text before anything is assigned, so the caller's variable keeps
 * its old value on failure as well as on absence.
 */
#include "curves/charts/chart_xml.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "curves/curves_errors.h"

namespace vrk::curves::chartxml {

std::string NumberText(double value) {
  // NaN and the infinities are spelled out here because printf has its own spellings for them;
  // ParseNumber reads these forms back.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[64];
  // Large or tiny values switch to an exponent: 1234567 becomes "1.23457e+06", so digits past the
  // sixth do not survive a round trip.
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  // The C library writes the locale's separator; the file always has ".".
  for (char* c = buffer; *c != '\0'; ++c)
    if (*c == ',') *c = '.';
  return buffer;
}

double ParseNumber(const std::string& text) {
  std::string trimmed;
  // White space is dropped anywhere, not just at the ends: "1 234,5" reads as 1234.5.
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) trimmed.push_back(c == ',' ? '.' : c);
  if (trimmed == "NaN" || trimmed == "nan" || trimmed == "NAN") return std::nan("");
  if (trimmed == "INF" || trimmed == "inf" || trimmed == "+INF") return HUGE_VAL;
  if (trimmed == "-INF" || trimmed == "-inf") return -HUGE_VAL;
  double value = 0;
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  // std::from_chars accepts a minus but no leading plus, so the plus is stepped over.
  if (!trimmed.empty() && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be used up: "1,234.5" has become "1.234.5", parsing stops at the second
  // point, and it raises.
  if (trimmed.empty() || error != std::errc() || end != last) throw ECurvesError("Cannot convert value to float");
  return value;
}

bool ParseBool(const std::string& text) {
  // Only the first character decides and nothing is trimmed, so a leading blank raises, as does an
  // empty text.
  const char c = text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (c == '1' || c == 'T' || c == 'Y') return true;
  if (c == '0' || c == 'F' || c == 'N') return false;
  throw ECurvesError("Cannot convert value to bool");
}

std::int64_t ParseInt(const std::string& text) {
  std::string trimmed;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) trimmed.push_back(c);
  std::int64_t value = 0;
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  if (!trimmed.empty() && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (trimmed.empty() || error != std::errc() || end != last) {
    // Older files wrote some integers as numbers ("5.0").
    const double number = ParseNumber(trimmed);
    // 9.2e18 lies just below the 64-bit limit of about 9.223e18, which keeps the cast defined.
    // "5.5" parses as a number but fails the floor test and gets the integer message; "abc"
    // already raised the float message in ParseNumber.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.2e18)
      return static_cast<std::int64_t>(number);
    throw ECurvesError("Cannot convert value to integer");
  }
  return value;
}

void WriteBool(pugi::xml_node& parent, const char* name, bool value) {
  parent.append_child(name).text().set(value ? "true" : "false");
}

void WriteNumber(pugi::xml_node& parent, const char* name, double value) {
  parent.append_child(name).text().set(NumberText(value).c_str());
}

void WriteInt(pugi::xml_node& parent, const char* name, std::int64_t value) {
  parent.append_child(name).text().set(std::to_string(value).c_str());
}

void WriteText(pugi::xml_node& parent, const char* name, const std::string& value) {
  parent.append_child(name).text().set(value.c_str());
}

bool ReadBool(const pugi::xml_node& parent, const char* name, bool& value) {
  const pugi::xml_node child = parent.child(name);
  // An element that is present but empty passes this test and then raises in ParseBool.
  if (!child) return false;
  value = ParseBool(child.text().get());
  return true;
}

bool ReadNumber(const pugi::xml_node& parent, const char* name, double& value) {
  const pugi::xml_node child = parent.child(name);
  if (!child) return false;
  value = ParseNumber(child.text().get());
  return true;
}

bool ReadText(const pugi::xml_node& parent, const char* name, std::string& value) {
  const pugi::xml_node child = parent.child(name);
  if (!child) return false;
  value = child.text().get();
  return true;
}

}  // namespace vrk::curves::chartxml
