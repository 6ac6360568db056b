#pragma once
// Text helpers shared by the storage forms and the persisters: ASCII case
// folding, trimming, and reading integers from texts. Doubles are written
// and read with the runtime's dot form (runtime/number_format.h), whatever
// the user's locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace vrk::objectmodel::storage_text {

// Lower-cases the ASCII letters A to Z; every other byte is kept, so UTF-8
// texts pass unchanged apart from their ASCII letters.
std::string LowerAscii(std::string_view text);
// Equal when equal after LowerAscii.
bool SameTextAscii(std::string_view a, std::string_view b);
// The text in double quotes, for messages.
std::string Quoted(std::string_view text);
// Removes leading and trailing characters with codes 0 to 32.
std::string_view TrimBlanks(std::string_view text);

// A decimal integer with an optional sign, blanks around it allowed;
// false for anything else and for values outside the 64-bit range.
bool TryParseInt64(std::string_view text, std::int64_t& value);
// The same, limited to the 32-bit range.
bool TryParseInt32(std::string_view text, std::int32_t& value);

// A double read as a 64-bit integer: magnitudes below 1e-16 count as 0;
// otherwise the nearest integer (halves to even) when it differs from the
// value by at most the value's magnitude times 1e-16 and fits 64 bits.
// False when the value is not such a near-integer.
bool DoubleAsInt64(double value, std::int64_t& result);

}  // namespace vrk::objectmodel::storage_text
