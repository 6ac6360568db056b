#include "runtime/format.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <vector>

#include "runtime/number_format.h"

namespace vrk::runtime {

namespace {

[[noreturn]] void Invalid(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

std::string Pad(std::string text, int width, bool left_align) {
  if (width > 0 && static_cast<int>(text.size()) < width) {
    const std::size_t fill = static_cast<std::size_t>(width) - text.size();
    if (left_align)
      text.append(fill, ' ');
    else
      text.insert(0, fill, ' ');
  }
  return text;
}

std::string IntegerText(std::int64_t value, char type, int precision) {
  std::string digits;
  bool negative = false;
  if (type == 'x') {
    char buffer[32];
    // A negative value in the 32-bit range is written as its 32-bit pattern.
    const std::uint64_t bits =
        value < 0 && value >= INT32_MIN ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    digits.assign(buffer, r.ptr);
    for (char& c : digits)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
  } else if (type == 'u' && value < 0) {
    digits = std::to_string(static_cast<std::uint32_t>(value));
  } else {
    negative = value < 0;
    digits = std::to_string(value);
    if (negative) digits.erase(0, 1);
  }
  if (precision > 0 && static_cast<int>(digits.size()) < precision)
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

std::string Format(const TFormatSettings& settings, std::string_view format, TFormatArgs args) {
  const std::vector<const TFormatArg*> list = [&] {
    std::vector<const TFormatArg*> v;
    for (const TFormatArg& a : args) v.push_back(&a);
    return v;
  }();
  std::size_t next = 0;
  auto take = [&]() -> const TFormatArg& {
    if (next >= list.size()) Invalid(format);
    return *list[next++];
  };
  auto take_int = [&]() -> int {
    const TFormatArg& a = take();
    if (!std::holds_alternative<std::int64_t>(a.Value())) Invalid(format);
    return static_cast<int>(std::get<std::int64_t>(a.Value()));
  };
  auto read_number = [&](std::size_t& i) -> int {
    int n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') n = n * 10 + (format[i++] - '0');
    return n;
  };

  std::string out;
  out.reserve(format.size() + 16);
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i++];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i >= format.size()) Invalid(format);
    if (format[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    // [index ":"]
    {
      std::size_t j = i;
      const int index = read_number(j);
      if (j > i && j < format.size() && format[j] == ':') {
        next = static_cast<std::size_t>(index);
        i = j + 1;
      }
    }
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    int width = 0;
    if (i < format.size() && format[i] == '*') {
      width = take_int();
      ++i;
    } else {
      width = read_number(i);
    }
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        precision = take_int();
        ++i;
      } else {
        precision = read_number(i);
      }
    }
    if (i >= format.size()) Invalid(format);
    char type = format[i++];
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type + 32);
    const TFormatArg& arg = take();
    const auto& value = arg.Value();
    std::string text;
    switch (type) {
      case 'd':
      case 'u':
      case 'x':
        if (!std::holds_alternative<std::int64_t>(value)) Invalid(format);
        text = IntegerText(std::get<std::int64_t>(value), type, precision);
        break;
      case 's': {
        if (!std::holds_alternative<std::string_view>(value)) Invalid(format);
        std::string_view s = std::get<std::string_view>(value);
        if (precision >= 0 && static_cast<std::size_t>(precision) < s.size()) s = s.substr(0, precision);
        text.assign(s);
        break;
      }
      case 'f':
      case 'n':
      case 'e':
      case 'g': {
        double number = 0;
        if (std::holds_alternative<double>(value))
          number = std::get<double>(value);
        else if (std::holds_alternative<std::int64_t>(value))
          number = static_cast<double>(std::get<std::int64_t>(value));
        else
          Invalid(format);
        if (type == 'f')
          text = FloatToStrF(number, TFloatFormat::ffFixed, 17, precision < 0 ? 2 : precision, settings);
        else if (type == 'n')
          text = FloatToStrF(number, TFloatFormat::ffNumber, 17, precision < 0 ? 2 : precision, settings);
        else if (type == 'e')
          text = FloatToStrF(number, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3, settings);
        else
          text = FloatToStrF(number, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 3, settings);
        break;
      }
      default: Invalid(format);
    }
    out += Pad(std::move(text), width, left);
  }
  return out;
}

std::string Format(std::string_view format, TFormatArgs args) { return Format(UserFormatSettings(), format, args); }

std::string FormatDot(std::string_view format, TFormatArgs args) { return Format(DotFormatSettings(), format, args); }

}  // namespace vrk::runtime
