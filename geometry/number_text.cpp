/*
 * Prints a double into a stack buffer with snprintf, then replaces each '.' by the requested
 * separator.
 */
#include "geometry/number_text.h"

#include <cstdio>

namespace vrk::geometry {

namespace {
std::string WithSeparator(std::string text, char decimalSeparator) {
  if (decimalSeparator != '.')
    for (char& c : text)
      if (c == '.') c = decimalSeparator;
  return text;
}
}  // namespace

std::string FloatToStrFull(double value, char decimalSeparator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.20g", value);
  return WithSeparator(buffer, decimalSeparator);
}

std::string FloatToStrFixed(double value, int decimals, char decimalSeparator) {
  // The largest double has 309 integer digits, so with sign, point and terminator up to 88
  // decimals fit; snprintf cuts off longer text.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return WithSeparator(buffer, decimalSeparator);
}

}  // namespace vrk::geometry
