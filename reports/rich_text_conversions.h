#pragma once
// Rich-text mark-up of captions, and the conversions that plain-text outputs
// need.
//
// Captions carry a small mark-up for scientific notation: "^" opens a
// superscript, "_" a subscript, "@" switches the next run of text to Greek
// letters written as Latin letters ("@s" is sigma), "#" closes the innermost
// open marker (ignored when none is open), and "\" makes the next character
// plain text. Openings nest; markers left open end with the text.
//
// Texts are UTF-8. All routines are pure functions, safe on any thread, and
// free of Qt; drawing and measuring live with the plot canvas.

#include <string>
#include <string_view>

#include "runtime/errors.h"

namespace vrk::reports {

// A conversion taking a text and giving a text (the table export passes one
// to convert header and cell texts).
using TTextConversionFunction = std::string (*)(const std::string&);

// The Greek letter of a Symbol-font Latin letter (D Δ, S Σ, a α, b β, d δ,
// e ε, f ϑ, g γ, j φ, k κ, l λ, m μ, n ν, s σ, t τ, y ψ); any other code
// point maps to itself.
char32_t SymbolLetterToGreek(char32_t letter);

// "&&" becomes "&"; a single "&" is removed ("&File" gives "File").
std::string RemoveAcceleratorMarks(const std::string& text);

// Rich text to plain text with Unicode Greek letters: "#" is dropped, "@x"
// becomes the Greek letter of x; "^", "_" and "\" stay, as does a final "@".
std::string ReplaceSymbolMarkup(const std::string& text);

// Greek letters resolved ("@x" and a "#" right after x), sub- and
// superscripts kept; when any "^" or "_" remains, "#" is put in front, which
// tells the report writer that the caption carries mark-up.
std::string ConvertSymbolEscapes(const std::string& text);

// Removes the characters # ( ) * , / < > @ |. Non-ASCII characters stay.
std::string StripSpecialChars(const std::string& text);

// "_" to "\_", then "^" to "\^".
std::string EscapeSubSuperscriptMarkup(const std::string& text);

// "@", "#", "_", "^" made literal with a backslash (existing backslashes are
// left alone).
std::string EscapeAllRichTextMarkup(const std::string& text);

// The first upper-case "E" becomes "*10^" and "#" is appended
// ("1.2E-5" gives "1.2*10^-5#"); a text without "E" is returned unchanged.
std::string ExponentToRichText(const std::string& text);

// For each of "@", "#", "_", "^" in turn: mode 0 removes every occurrence,
// mode 1 puts a backslash in front. Another mode raises
// runtime::ERuntimeError "Invalid ReplaceMode: <mode>".
std::string ReplaceRichTextMarkup(const std::string& text, unsigned char replaceMode);

// A legend number in the user's locale. The exponent form, trimmed
// ("1.23e-3", "1e3", "2.5e+12"), when smallLimit exceeds |value| > 1e-20 in
// magnitude or value >= largeLimit; otherwise "digits" decimals at most 5
// significant digits with trailing zeros and a bare separator removed.
// "precision" is the number of significant digits of the exponent form.
// The usual call is (value, 0.01, 1000, 4, 3).
std::string FormatLegendNumber(double value, double smallLimit, double largeLimit, int precision, int digits);

// The engineering-notation text of value with "digits" significant digits,
// its exponent as a superscript ("12.5*10^3#").
std::string FloatToRichText(double value, int digits);

// Decodes the UTF-8 code point starting at text[pos]; "length" gets its byte
// count (1 for a malformed byte, which is returned as is).
char32_t DecodeUtf8At(std::string_view text, std::size_t pos, std::size_t* length);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace vrk::reports
