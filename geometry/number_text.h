#pragma once
// Number-to-text helpers of the geometry texts. Numbers written for files and
// machine-readable texts use the decimal point; the "user" forms take the
// decimal separator explicitly so that callers with a locale can pass theirs.

#include <string>

namespace vrk::geometry {

// General form with 20 significant digits, trailing zeros dropped
// (0.1 -> "0.10000000000000000555", 2 -> "2"), with the given separator.
std::string FloatToStrFull(double value, char decimalSeparator = '.');

// Fixed form with "decimals" digits after the separator ("%.3f").
std::string FloatToStrFixed(double value, int decimals,
                            char decimalSeparator = '.');

}  // namespace vrk::geometry
