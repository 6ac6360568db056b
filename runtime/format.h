#pragma once
// Format: printf-like formatting with explicit format settings, so the same
// format string gives the same text under every locale.
//
// A conversion is "%" [index ":"] ["-"] [width] ["." precision] type, where
// width and precision may be "*" (taken from the next integer argument):
//   d  integer, precision = minimum digits (zero padded)
//   u  integer written as unsigned 32 bits when negative
//   x  integer in upper-case hexadecimal, precision = minimum digits
//   s  text, precision = maximum characters (bytes of UTF-8)
//   f  fixed, precision = decimals (default 2); f, n, e and g also take integers
//   n  fixed with thousands separators, precision = decimals (default 2)
//   e  scientific "d.ddE+ddd", precision = digits in all (default 15)
//   g  general, precision = significant digits (default 15)
//   %  a literal "%"
// "-" aligns left within the width; otherwise right. The decimal and
// thousands separators come from the settings.
//
// A conversion with no argument left, or whose argument has the wrong kind
// (a number for "s", a text for "d"), raises EConvertError naming the format.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/format_settings.h"

namespace vrk::runtime {

// One argument of Format: an integer, a double or a text. Texts are copied
// only when they are formatted; a TFormatArg must not outlive the text it
// was built from.
class TFormatArg {
 public:
  TFormatArg(int value) : FValue(static_cast<std::int64_t>(value)) {}
  TFormatArg(long value) : FValue(static_cast<std::int64_t>(value)) {}
  TFormatArg(long long value) : FValue(static_cast<std::int64_t>(value)) {}
  TFormatArg(unsigned value) : FValue(static_cast<std::int64_t>(value)) {}
  TFormatArg(unsigned long value) : FValue(static_cast<std::int64_t>(value)) {}
  TFormatArg(unsigned long long value) : FValue(static_cast<std::int64_t>(value)) {}
  TFormatArg(double value) : FValue(value) {}
  TFormatArg(const char* value) : FValue(std::string_view(value)) {}
  TFormatArg(std::string_view value) : FValue(value) {}
  TFormatArg(const std::string& value) : FValue(std::string_view(value)) {}

  const std::variant<std::int64_t, double, std::string_view>& Value() const { return FValue; }

 private:
  std::variant<std::int64_t, double, std::string_view> FValue;
};

using TFormatArgs = std::initializer_list<TFormatArg>;

std::string Format(const TFormatSettings& settings, std::string_view format, TFormatArgs args);

// With UserFormatSettings(): for texts shown to the user.
std::string Format(std::string_view format, TFormatArgs args);

// With DotFormatSettings(): for files, logs and machine-readable text.
std::string FormatDot(std::string_view format, TFormatArgs args);

}  // namespace vrk::runtime
