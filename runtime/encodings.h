#pragma once
// Conversions between the program's UTF-8 strings and the encodings met at
// file boundaries: UTF-16 (little-endian in files) and the ANSI code page,
// which the program fixes to Windows-1252 whatever the system's locale.
//
// Decoders never fail: malformed input becomes U+FFFD (the replacement
// character), so a caller that must know tests for it or uses IsValidUtf8.

#include <string>
#include <string_view>

namespace vrk::runtime {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// True when "text" is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// UTF-8 to UTF-16 code units; each malformed sequence gives one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 code units to UTF-8; an unpaired surrogate gives U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) map to the control characters of the same number, as
// the Windows conversion does.
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; a character the code page lacks becomes "?".
std::string Utf8ToWindows1252(std::string_view text);

// Appends the UTF-8 form of one code point (U+FFFD for surrogates and values
// above U+10FFFF).
void AppendUtf8(std::string& out, char32_t code_point);

// Decodes the code point starting at text[pos] and advances pos past it; a
// malformed sequence gives U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace vrk::runtime
