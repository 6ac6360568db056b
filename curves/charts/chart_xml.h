#pragma once
// The value forms of the chart file (".gxl"): every value is the text of
// its own element. Booleans are written "true" or "false" and read as true
// when the text starts with "1", "T" or "Y" and false with "0", "F" or "N"
// (either case); numbers are written with six significant digits and "."
// and read accepting "," as the decimal separator as well; integers in
// decimal. A text that is no Boolean raises ECurvesError "Cannot convert
// value to bool", one that is no number "Cannot convert value to float" (or
// "... to integer").
//
// The readers answer whether the element was there; a missing element
// leaves the value as it was.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

namespace vrk::curves::chartxml {

void WriteBool(pugi::xml_node& parent, const char* name, bool value);
void WriteNumber(pugi::xml_node& parent, const char* name, double value);
void WriteInt(pugi::xml_node& parent, const char* name, std::int64_t value);
void WriteText(pugi::xml_node& parent, const char* name, const std::string& value);

// The text form of a number as the chart file writes it: six significant
// digits, "." as the separator, "NaN" and "INF"/"-INF" for the others.
std::string NumberText(double value);
double ParseNumber(const std::string& text);
bool ParseBool(const std::string& text);
std::int64_t ParseInt(const std::string& text);

bool ReadBool(const pugi::xml_node& parent, const char* name, bool& value);
bool ReadNumber(const pugi::xml_node& parent, const char* name, double& value);
bool ReadText(const pugi::xml_node& parent, const char* name, std::string& value);
template <class T>
bool ReadInt(const pugi::xml_node& parent, const char* name, T& value) {
  const pugi::xml_node child = parent.child(name);
  if (!child) return false;
  value = static_cast<T>(ParseInt(child.text().get()));
  return true;
}

}  // namespace vrk::curves::chartxml
