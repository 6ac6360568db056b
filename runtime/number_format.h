#pragma once
// Numbers as text.
//
// Numbers in files, logs, machine-readable text and scripts use the fixed
// settings DotFormatSettings() (decimal point ".", thousands separator ","),
// whatever the user's locale: FloatToStrDot, StrToFloatDot, FloatToStrFullDot
// and FormatDot (runtime/format.h). Numbers shown to the user use
// FormatEngineeringNumber: a number of significant digits, an exponent that
// is a multiple of 3, and the user's decimal separator.
//
// All routines are free of state apart from reading the settings records and
// may run on any thread. None of them reads the C library's global locale.

#include <string>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/format_settings.h"

namespace vrk::runtime {

// Text that is not a number of the expected form; the text quotes it.
class EConvertError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// A count of digits outside what a conversion can handle.
class ERangeError : public EMathError {
 public:
  using EMathError::EMathError;
};

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// The general float-to-text conversion with explicit settings:
// - ffGeneral: at most "precision" significant digits (1 to 17), trailing
//   zeros removed; fixed notation when the value has at most "precision"
//   integer digits and is at least 1e-5 in magnitude, otherwise scientific
//   ("1.5E-7", "1E20"; the exponent has at least "digits" digits and a sign
//   only when negative).
// - ffExponent: "d.dddE+ddd" with "precision" digits in all and an exponent
//   of at least "digits" (0 to 4) digits that always carries its sign.
// - ffFixed: "digits" decimals (0 to 18); ffNumber adds thousands
//   separators. A value with more than "precision" integer digits is written
//   as ffExponent instead.
// Not-a-number gives "NAN", infinities "INF" and "-INF".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);

// ffGeneral with 15 significant digits: the shortest everyday form. It does
// not round-trip every double (use FloatToStrFull for that).
std::string FloatToStr(double value, const TFormatSettings& settings);

// The lossless form: the shortest digits that read back as exactly the same
// double, laid out like ffGeneral with up to 20 integer digits in fixed
// notation. Negative zero keeps its sign.
std::string FloatToStrFull(double value, const TFormatSettings& settings);

// Parse a number written with "settings": optional blanks, an optional sign,
// digits with at most one decimal separator (at least one digit in all), an
// optional exponent ("e" or "E", optional sign, digits), optional blanks;
// also "NAN", "INF" and "-INF" in any case. Thousands separators are not
// accepted. Raises EConvertError naming the text on anything else, also on a
// value beyond the range of a double.
double StrToFloat(std::string_view text, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings);

// The same routines with DotFormatSettings().
std::string FloatToStrDot(double value);
std::string FloatToStrFDot(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrFullDot(double value);
double StrToFloatDot(std::string_view text);
double StrToFloatDefDot(std::string_view text, double default_value);

// Reading a number from a file that may have been written under any decimal
// separator: the dot form first, then the user's locale form. Raises
// EConvertError when neither reads the text.
double StrToFloatDotOrUser(std::string_view text);

// --- Engineering notation for numbers shown to the user ---

inline constexpr int DefaultSignificantDigits = 4;

// "N/A" for not-a-number, "INF"/"-INF" for infinities; magnitudes below
// 1e-200 as zero with n - 1 decimals and no sign; otherwise n significant
// digits with an exponent suffix that is a multiple of 3 ("12.35E3",
// "0.1235E-3"); values with at most n integer digits have no exponent.
// Raises ERangeError when n is so large that an exponent leaves -37..37.
std::string FormatEngineeringNumberWithSettings(double value, int n, const TFormatSettings& settings);
// With UserFormatSettings().
std::string FormatEngineeringNumber(double value, int n = DefaultSignificantDigits);
std::string FormatEngineeringNumberDefault(double value);

// The helpers of the engineering form.
// x rounded half away from zero to n significant digits; x itself for zero,
// negative or not-a-number input, or when the rounding step leaves 10^-37..10^37.
double RoundToSignificant(double value, int n);
// Zeros between the decimal point and the first significant digit (0.05 -> 1,
// 0.5 -> 0, 12 -> 0).
int LeadingDecimalZeros(double value);
// Digits before the decimal point of the mantissa rounded for n digits.
int IntegerDigitCount(double mantissa, int n);
// Decimals to print for n significant digits of the mantissa.
int DecimalsForSignificant(double mantissa, int n);
// "" for 0, else "E" and the exponent ("E3", "E-6").
std::string ExponentSuffix(int exponent);

}  // namespace vrk::runtime
