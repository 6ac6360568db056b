/*
 * Converts doubles to text and back, taking the separators from a settings record. Output first
 * splits a finite value into sign, digits and a power of ten, and a layout routine then places
 * separator, zeros and exponent; NaN and infinities are answered before that split, which needs an
 * exponent in the text. Parsing goes the other way and rewrites the input into the syntax
 * from_chars reads. The engineering form rounds first, then moves the exponent to a multiple of 3
 * and prints through the fixed layout.
 */
#include "runtime/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "runtime/format.h"
#include "runtime/rounding.h"

namespace vrk::runtime {

namespace {

// A finite magnitude as 0.<digits> x 10^exponent; digits carry no trailing
// zeros and are empty for zero.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  // The point stands before the first digit: 1234.5 is "12345" with Exponent 4, 0.00123 is "123"
  // with Exponent -2. From 1 upward this is the number of integer digits, which the layouts
  // compare with their limits.
  int Exponent = 0;
};

// significant == 0 asks for the shortest digits that read back exactly.
TDecimal Decompose(double value, int significant) {
  TDecimal result;
  result.Negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return result;
  char buffer[64];
  const auto converted =
      significant > 0
          ? std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, significant - 1)
          : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(converted.ptr - buffer));
  const std::size_t e_pos = text.find('e');
  for (char c : text.substr(0, e_pos))
    if (c != '.') result.Digits.push_back(c);
  int exponent10 = 0;
  // from_chars refuses a leading '+', so it is stepped over, while a '-' is left for it to read.
  std::from_chars(text.data() + e_pos + (text[e_pos + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent10);
  // to_chars puts the point after the first digit, TDecimal before it, hence the one more.
  result.Exponent = exponent10 + 1;
  while (!result.Digits.empty() && result.Digits.back() == '0') result.Digits.pop_back();
  return result;
}

std::string SpecialText(double value) {
  if (std::isnan(value)) return "NAN";
  return value > 0 ? "INF" : "-INF";
}

// Pads with zeros but never cuts: 7 with min_digits 3 and always_sign gives "E+007", 120 with
// min_digits 0 gives "E120".
std::string ExponentText(int exponent, int min_digits, bool always_sign) {
  std::string text = "E";
  if (exponent < 0)
    text += '-';
  else if (always_sign)
    text += '+';
  std::string number = std::to_string(std::abs(exponent));
  if (static_cast<int>(number.size()) < min_digits)
    number.insert(0, static_cast<std::size_t>(min_digits) - number.size(), '0');
  return text + number;
}

std::string LayoutGeneral(const TDecimal& d, int fixed_limit, int exponent_digits, const TFormatSettings& settings,
                          bool keep_negative_zero) {
  if (d.Digits.empty()) return keep_negative_zero && d.Negative ? "-0" : "0";
  std::string out = d.Negative ? "-" : "";
  const int count = static_cast<int>(d.Digits.size());
  // 0.0001 has Exponent -3 and is still written out; 0.00001 has Exponent -4 and becomes "1E-5".
  if (d.Exponent > fixed_limit || d.Exponent < -3) {
    out += d.Digits[0];
    if (count > 1) out += settings.DecimalSeparator + d.Digits.substr(1);
    out += ExponentText(d.Exponent - 1, exponent_digits, false);
  } else if (d.Exponent <= 0) {
    out += "0" + settings.DecimalSeparator + std::string(static_cast<std::size_t>(-d.Exponent), '0') + d.Digits;
  } else if (d.Exponent >= count) {
    // The stripped trailing zeros come back here: 1500 is "15" with Exponent 4, so two are
    // appended.
    out += d.Digits + std::string(static_cast<std::size_t>(d.Exponent - count), '0');
  } else {
    out += d.Digits.substr(0, static_cast<std::size_t>(d.Exponent)) + settings.DecimalSeparator +
           d.Digits.substr(static_cast<std::size_t>(d.Exponent));
  }
  return out;
}

// Needs precision >= 1, which the clamp in FloatToStrF ensures. 1234.5 with precision 3 and digits
// 3 gives "1.23E+003".
std::string LayoutExponent(double value, int precision, int digits, const TFormatSettings& settings) {
  TDecimal d = Decompose(value, precision);
  std::string out = d.Negative && !d.Digits.empty() ? "-" : "";
  if (d.Digits.empty()) d.Exponent = 1;  // zero is written 0.000E+000
  // Decompose drops trailing zeros and returns no digits for zero; padding restores the full width
  // and makes Digits[0] valid.
  d.Digits.resize(static_cast<std::size_t>(precision), '0');
  out += d.Digits[0];
  if (precision > 1) out += settings.DecimalSeparator + d.Digits.substr(1);
  return out + ExponentText(d.Exponent - 1, digits, true);
}

// Expects digits without a sign, since a separator is placed by the count of characters left: in
// "1234567" it goes before '2' and '5', where 6 and 3 remain.
std::string GroupThousands(const std::string& integer_part, const std::string& separator) {
  std::string out;
  const std::size_t n = integer_part.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += integer_part[i];
  }
  return out;
}

std::string LayoutFixed(double value, int precision, int decimals, bool grouped, const TFormatSettings& settings) {
  // The shortest digits are wanted only for Exponent, the count of integer digits before rounding
  // to the requested decimals.
  const TDecimal d = Decompose(value, 0);
  if (d.Exponent > precision) return LayoutExponent(value, precision, 3, settings);
  char buffer[400];
  const auto converted =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals);
  std::string text(buffer, static_cast<std::size_t>(converted.ptr - buffer));
  const std::size_t point = text.find('.');
  std::string integer_part = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // A negative value that rounds to nothing loses its sign: -0.001 with 2 decimals is "0.00".
  const bool all_zero = text.find_first_not_of("0.") == std::string::npos;
  std::string out = std::signbit(value) && !all_zero ? "-" : "";
  out += grouped ? GroupThousands(integer_part, settings.ThousandSeparator) : integer_part;
  if (!fraction.empty()) out += settings.DecimalSeparator + fraction;
  return out;
}

double Pow10(int k) { return std::pow(10.0, k); }

// m x 10^k with the power kept exact where it can be (10^k for k >= 0 is
// exact up to 10^22; dividing by it is more exact than multiplying by 10^-k).
double Scale(double m, int k) { return k >= 0 ? m * Pow10(k) : m / Pow10(-k); }

// Control characters count as blanks too. The cast keeps bytes from 0x80 up from comparing as
// negative, and so as blank, where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings) {
  // Must come before any layout: to_chars writes no 'e' for these values, and Decompose relies on
  // finding one.
  if (!std::isfinite(value)) return SpecialText(value);
  precision = std::clamp(precision, 1, 17);
  switch (format) {
    case TFloatFormat::ffGeneral:
      return LayoutGeneral(Decompose(value, precision), precision, std::clamp(digits, 0, 4), settings, false);
    case TFloatFormat::ffExponent: return LayoutExponent(value, precision, std::clamp(digits, 0, 4), settings);
    case TFloatFormat::ffFixed:
      return LayoutFixed(value, std::max(precision, 1), std::clamp(digits, 0, 18), false, settings);
    case TFloatFormat::ffNumber:
      return LayoutFixed(value, std::max(precision, 1), std::clamp(digits, 0, 18), true, settings);
  }
  return {};
}

// Fifteen digits hide binary noise: 0.1 + 0.2 prints as "0.3", where FloatToStrFull gives
// "0.30000000000000004".
std::string FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
}

std::string FloatToStrFull(double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return SpecialText(value);
  return LayoutGeneral(Decompose(value, 0), 20, 0, settings, true);
}

// Writes "value" only when it returns true, so a caller's variable keeps its content on failure.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string_view body = text.substr(begin, end - begin);
  if (body.empty()) return false;

  bool negative = false;
  std::size_t i = 0;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    ++i;
  }
  const std::string_view rest = body.substr(i);
  if (EqualsIgnoringAsciiCase(rest, "INF")) {
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  // Compared with the whole body, not the part after the sign, so "-NAN" is rejected while "+INF"
  // is accepted.
  if (EqualsIgnoringAsciiCase(body, "NAN")) {
    value = std::nan("");
    return true;
  }

  // Rebuild the number in the one form from_chars reads: digits, ".", digits, "e", exponent.
  std::string canonical;
  canonical.reserve(body.size() + 1);
  if (negative) canonical.push_back('-');
  int mantissa_digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
    canonical.push_back(body[i++]);
    ++mantissa_digits;
  }
  const std::string& separator = settings.DecimalSeparator;
  // An empty separator would match at any position and put a '.' into the number, so it is ruled
  // out first.
  if (!separator.empty() && body.substr(i, separator.size()) == separator) {
    i += separator.size();
    canonical.push_back('.');
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      canonical.push_back(body[i++]);
      ++mantissa_digits;
    }
  }
  if (mantissa_digits == 0) return false;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    canonical.push_back('e');
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) canonical.push_back(body[i++]);
    int exponent_digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      canonical.push_back(body[i++]);
      ++exponent_digits;
    }
    if (exponent_digits == 0) return false;
  }
  // Whatever is left over makes the text invalid: with dot settings "1,234" stops at the comma,
  // and "1.2.3" at the second point.
  if (i != body.size()) return false;

  double parsed = 0;
  const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is an error, not an infinity.
    const std::size_t e = canonical.find('e');
    // from_chars reports both directions with the same error code, so the sign of the exponent
    // decides: "1e-400" gives 0, "1e400" fails.
    if (e != std::string::npos && canonical[e + 1] == '-') {
      value = negative ? -0.0 : 0.0;
      return true;
    }
    return false;
  }
  if (result.ec != std::errc() || result.ptr != canonical.data() + canonical.size()) return false;
  value = parsed;
  return true;
}

double StrToFloat(std::string_view text, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

std::string FloatToStrDot(double value) { return FloatToStr(value, DotFormatSettings()); }

std::string FloatToStrFDot(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, DotFormatSettings());
}

std::string FloatToStrFullDot(double value) { return FloatToStrFull(value, DotFormatSettings()); }

double StrToFloatDot(std::string_view text) { return StrToFloat(text, DotFormatSettings()); }

double StrToFloatDefDot(std::string_view text, double default_value) {
  double value = 0;
  return TryStrToFloat(text, value, DotFormatSettings()) ? value : default_value;
}

// The dot form goes first so that "1.5" reads the same under every locale. "1,5" fails there, as
// grouping is not accepted, and is read as 1.5 if the user's separator is a comma.
double StrToFloatDotOrUser(std::string_view text) {
  double value = 0;
  if (TryStrToFloat(text, value, DotFormatSettings())) return value;
  if (TryStrToFloat(text, value, UserFormatSettings())) return value;
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// --- Engineering notation ---

double RoundToSignificant(double value, int n) {
  if (!(value > 0) || !std::isfinite(value)) return value;
  // The exponent of the leading digit. Adding 1000 makes the logarithm positive, so that trunc
  // acts as floor: for 0.05, -1.3 becomes 998.7, then 998, then -2.
  const int e = static_cast<int>(std::trunc(std::log10(value) + 1000.0)) - 1000;
  // The power of ten of the last digit kept: 12345 with n = 4 has e = 4 and d = 1, so it is
  // rounded to tens, giving 12350.
  const int d = e - n + 1;
  if (std::abs(d) > 37) return value;
  // Half away from zero on a multiple of 10^d (value is positive here).
  return d < 0 ? std::trunc(value * Pow10(-d) + 0.5) / Pow10(-d) : std::trunc(value / Pow10(d) + 0.5) * Pow10(d);
}

int LeadingDecimalZeros(double value) {
  if (!(value > 0) || !std::isfinite(value)) return 0;
  // For 0.05 the floor is -2 and k is -1, so one zero; from 1 upward k is positive and the result
  // is 0.
  const int k = static_cast<int>(std::floor(std::log10(value))) + 1;
  return k > 0 ? 0 : -k;
}

int IntegerDigitCount(double mantissa, int n) {
  const int k = n + LeadingDecimalZeros(mantissa);
  if (k < -37 || k > 37)
    throw ERangeError("Range check error: " + std::to_string(n) + " significant digits need rounding to " +
                      std::to_string(k) + " decimals");
  // Rounding comes before the integer part is taken, so that a carry counts: 9.99996 with n = 4
  // becomes 10 and has two digits, not one.
  const double r = std::trunc(RoundToEvenDouble(Scale(mantissa, k)) / Pow10(k));
  if (r == 0) return 0;
  return static_cast<int>(std::trunc(std::log10(std::fabs(r)))) + 1;
}

// 12.35 with n = 4 has two integer digits and gets 2 decimals. Below 1 the zeros after the point
// are not significant and are added: 0.01235 gets 5.
int DecimalsForSignificant(double mantissa, int n) {
  const int b = IntegerDigitCount(mantissa, n);
  return b != 0 ? n - b : n + LeadingDecimalZeros(mantissa);
}

std::string ExponentSuffix(int exponent) { return exponent == 0 ? std::string() : "E" + std::to_string(exponent); }

std::string FormatEngineeringNumberWithSettings(double value, int n, const TFormatSettings& settings) {
  if (std::isnan(value)) return "N/A";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Zero has to leave here, because its logarithm below would be minus infinity, which has no int
  // value.
  if (std::fabs(value) < 1e-200) return FloatToStrF(0.0, TFloatFormat::ffFixed, 17, std::max(n - 1, 0), settings);

  // Rounded before the exponent is taken, since a carry can raise it: 9999.6 with n = 4 becomes
  // 10000 and prints as "10.00E3", not "9.999E3" or "10000".
  const double a = RoundToSignificant(std::fabs(value), n);
  int e = static_cast<int>(std::floor(std::log10(a)));
  double m = Scale(a, -e);
  // Fewer than n digits follow the first one, so the value fits as it is: 123.4 with n = 4 needs
  // no suffix.
  if (e > 0 && e < n) {
    m = a;
    e = 0;
  }
  // The remainder keeps the sign of e, so a negative exponent moves up towards zero: 1.235 with e
  // = -4 has r = -1 and becomes 0.1235 with e = -3.
  int r = e % 3;
  if (r != 0) {
    // With a small n, r + 1 integer digits would be more than are significant, so the next higher
    // multiple of 3 is used: 150000 with n = 2 gives "0.15E6", not "150E3".
    if (r >= n) r -= 3;
    m = Scale(m, r);
    e -= r;
  }
  const int decimals = std::max(DecimalsForSignificant(m, n), 0);
  std::string text = FloatToStrF(m, TFloatFormat::ffFixed, 17, decimals, settings) + ExponentSuffix(e);
  return value < 0 ? "-" + text : text;
}

std::string FormatEngineeringNumber(double value, int n) {
  return FormatEngineeringNumberWithSettings(value, n, UserFormatSettings());
}

std::string FormatEngineeringNumberDefault(double value) {
  return FormatEngineeringNumber(value, DefaultSignificantDigits);
}

}  // namespace vrk::runtime
