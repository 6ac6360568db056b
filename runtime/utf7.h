#pragma once
// The UTF-7 codec (RFC 2152): UTF-16 text to a 7-bit byte string and back,
// for texts that travel through 7-bit channels (names stored in block files).
// UTF-8 convenience forms are in runtime/text_utils.h (EncodeUTF7,
// DecodeUTF7).

#include <string>
#include <string_view>

#include "runtime/errors.h"

namespace vrk::runtime {

// A conversion that failed: "Invalid UTF7" for malformed input, "Buffer
// overflow" when the output space ran out.
class EUtf7Error : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

enum class TUtf7Result { Ok = 0, IllegalInput = 1, TargetExhausted = 2 };

// Encodes [source, source_end) into [target, target_end) and advances both
// positions past what was converted. "optional": write the optional direct
// characters of RFC 2152 (!"#$%&*;<=>@[]^_`{|}) unshifted. "verbose": end
// every base64 run with "-"; otherwise "-" follows a run only when the next
// character is a base64 character or "-" (never at the end of the text).
// Returns TargetExhausted at once when the target is full.
TUtf7Result EncodeUTF7Buffer(const char16_t*& source, const char16_t* source_end, char*& target, char* target_end,
                             bool optional, bool verbose);

// Decodes [source, source_end) into [target, target_end). The whole input is
// always converted; IllegalInput reports a byte above 127, an empty shift
// sequence ("+" alone or "+" followed by a byte that is no base64 character)
// or leftover bits that are not zero. TargetExhausted stops at once.
TUtf7Result DecodeUTF7Buffer(const char*& source, const char* source_end, char16_t*& target, char16_t* target_end);

// Encodes with the optional direct characters and without the verbose
// terminator. Raises EUtf7Error "Buffer overflow" if the conversion fails.
std::string WideToUTF7(std::u16string_view text);

// Decodes; raises EUtf7Error "Invalid UTF7" on malformed input. Empty input
// gives empty output.
std::u16string UTF7ToWide(std::string_view bytes);

}  // namespace vrk::runtime
