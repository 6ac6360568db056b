/*
 * Converts captions and numbers to and from the rich-text mark-up. The Greek-letter routines walk
 * the text byte by byte and, at an "@", pass the next character through DecodeUtf8At,
 * SymbolLetterToGreek and AppendUtf8; the escaping routines come down to ReplaceAll.
 * FormatLegendNumber chooses between a fixed and an exponent text and trims the result, while
 * FloatToRichText turns the "E" of an engineering text into a superscript.
 */
#include "reports/rich_text_conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/format_settings.h"
#include "runtime/number_format.h"

namespace vrk::reports {

// The caller must pass a pos below text.size(). The lead byte gives the length and the top bits,
// and each continuation byte adds six bits: CF 83 gives 0x0F, then 0x0F * 64 + 3 = 0x3C3, the
// small sigma.
char32_t DecodeUtf8At(std::string_view text, std::size_t pos, std::size_t* length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  std::size_t n = 1;
  char32_t code = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    n = 4;
    code = lead & 0x07;
  } else if (lead >= 0xE0) {
    n = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    n = 2;
    code = lead & 0x1F;
  }
  // ASCII, a stray continuation byte and a sequence cut off by the end of the text all count as
  // one byte, so a caller's loop always advances.
  if (n == 1 || pos + n > text.size()) {
    *length = 1;
    return lead;
  }
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      *length = 1;
      return lead;
    }
    code = (code << 6) | (byte(pos + i) & 0x3F);
  }
  *length = n;
  return code;
}

// The inverse of DecodeUtf8At: 0x3C3 is written as C0 | 0F and 80 | 03, that is CF 83. A malformed
// byte that was decoded as its own value, such as 0xFF, comes out as a two-byte character.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t SymbolLetterToGreek(char32_t letter) {
  switch (letter) {
    case U'D': return 0x0394;
    case U'S': return 0x03A3;
    case U'a': return 0x03B1;
    case U'b': return 0x03B2;
    case U'd': return 0x03B4;
    case U'e': return 0x03B5;
    case U'f': return 0x03D1;
    case U'g': return 0x03B3;
    case U'j': return 0x03C6;
    case U'k': return 0x03BA;
    case U'l': return 0x03BB;
    case U'm': return 0x03BC;
    case U'n': return 0x03BD;
    case U's': return 0x03C3;
    case U't': return 0x03C4;
    case U'y': return 0x03C8;
    default: return letter;
  }
}

std::string RemoveAcceleratorMarks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // The character that moves into the place of the "&" is kept as is.
      if (++i < text.size()) out += text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ReplaceSymbolMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '#') {
      ++i;
    } else if (c == '@' && i + 1 < text.size()) {
      // Only the one character after "@" is converted, whatever its byte length; "@s_xx#" gives
      // "σ_xx".
      std::size_t n = 0;
      const char32_t letter = DecodeUtf8At(text, i + 1, &n);
      AppendUtf8(out, SymbolLetterToGreek(letter));
      i += 1 + n;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string ConvertSymbolEscapes(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  bool hasScripts = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '@' && i + 1 < text.size()) {
      std::size_t n = 0;
      const char32_t letter = DecodeUtf8At(text, i + 1, &n);
      AppendUtf8(out, SymbolLetterToGreek(letter));
      i += 1 + n;
      // Only a "#" directly after the letter belongs to the "@"; any other "#" may close a script
      // and is copied. "@s#_N" becomes "#σ_N" with the leading mark.
      if (i < text.size() && text[i] == '#') ++i;
      continue;
    }
    if (c == '^' || c == '_') hasScripts = true;
    out += c;
    ++i;
  }
  return hasScripts ? "#" + out : out;
}

std::string StripSpecialChars(const std::string& text) {
  static constexpr std::string_view kStripSet = "#()*,/<>@|";
  std::string out;
  out.reserve(text.size());
  // Going byte by byte cannot split a character, because the bytes of a multi-byte UTF-8 character
  // are all 0x80 or higher and the strip set is ASCII.
  for (const char c : text)
    if (kStripSet.find(c) == std::string_view::npos) out += c;
  return out;
}

namespace {

// One pass over the source, so the inserted text is not searched again; this is what lets "_" be
// replaced by a text that itself contains "_".
std::string ReplaceAll(const std::string& text, char what, const std::string& with) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == what)
      out += with;
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string EscapeSubSuperscriptMarkup(const std::string& text) {
  return ReplaceAll(ReplaceAll(text, '_', "\\_"), '^', "\\^");
}

std::string ReplaceRichTextMarkup(const std::string& text, unsigned char replaceMode) {
  if (replaceMode > 1) throw runtime::ERuntimeError("Invalid ReplaceMode: " + std::to_string(replaceMode));
  std::string out = text;
  // The passes do not disturb each other: what they insert is a backslash and the mark just
  // handled, never one of the marks still to come.
  for (const char c : {'@', '#', '_', '^'})
    out = ReplaceAll(out, c, replaceMode == 0 ? std::string() : std::string("\\") + c);
  return out;
}

std::string EscapeAllRichTextMarkup(const std::string& text) { return ReplaceRichTextMarkup(text, 1); }

std::string ExponentToRichText(const std::string& text) {
  const std::size_t p = text.find('E');
  if (p == std::string::npos) return text;
  return text.substr(0, p) + "*10^" + text.substr(p + 1) + "#";
}

namespace {

// Finds the first "what" and erases "count" characters starting "offset" characters into it; does
// nothing when it is absent.
void EraseFirst(std::string& s, const std::string& what, std::size_t offset, std::size_t count) {
  const std::size_t p = s.find(what);
  if (p != std::string::npos) s.erase(p + offset, count);
}

// "digits" decimals, but no more than keep 5 significant digits, rounded
// once from the binary value; padded with zeros to "digits" decimals. Empty
// when the value has more than 5 integer digits.
std::string FixedWithFiveDigits(double value, int digits, const runtime::TFormatSettings& settings) {
  digits = std::clamp(digits, 0, 18);
  if (!std::isfinite(value)) return runtime::FloatToStrF(value, runtime::TFloatFormat::ffFixed, 5, digits, settings);
  int keep = digits;
  if (value != 0) {
    char probe[64];
    // The exponent is read from the value already rounded to five digits, so 99999.6 counts as
    // 1.0000e+05 and is refused here instead of growing to six digits.
    std::snprintf(probe, sizeof probe, "%.4e", value);
    const int exponent = std::atoi(std::strchr(probe, 'e') + 1);
    if (exponent > 4) return {};
    // With digits = 3, 123.456 has exponent 2 and keeps 2 decimals: "123.46", padded below to
    // "123.460".
    keep = std::min(digits, 4 - exponent);
  }
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.*f", keep, value);
  std::string text(buffer);
  if (keep < digits) {
    // No decimals were printed, so the point is missing too: 12345.6 gives "12346", then
    // "12346.000".
    if (keep == 0) text += '.';
    text.append(static_cast<std::size_t>(digits - keep), '0');
  }
  // A small negative value can round to "-0.000"; the sign is dropped when no other digit than
  // zero is left.
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, settings.DecimalSeparator);
  return text;
}

std::string TrimFraction(std::string s, const std::string& sep) {
  // Without a separator the zeros belong to the integer part and must stay: "1000" is kept, while
  // "2.500" becomes "2.5" and "2.000" becomes "2".
  if (!sep.empty() && s.find(sep) != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (s.size() >= sep.size() && s.compare(s.size() - sep.size(), sep.size(), sep) == 0)
      s.erase(s.size() - sep.size());
  }
  return s;
}

}  // namespace

std::string FormatLegendNumber(double value, double smallLimit, double largeLimit, int precision, int digits) {
  const runtime::TFormatSettings& settings = runtime::UserFormatSettings();
  // The upper limit is compared with the sign, so with a limit of 1000 the value -2500 stays
  // fixed. Zero and magnitudes up to 1e-20 also stay fixed and print as "0".
  const bool exponentForm =
      !std::isnan(value) &&
      ((std::fabs(smallLimit) > std::fabs(value) && std::fabs(value) > 1e-20) || value >= largeLimit);
  std::string fixed;
  if (!exponentForm) {
    fixed = FixedWithFiveDigits(value, digits, settings);
    if (!fixed.empty()) return TrimFraction(fixed, settings.DecimalSeparator);
  }
  // Large negative values with more than five integer digits take the
  // exponent form as well, rather than a fixed text that hides digits.
  {
    std::string s = runtime::FloatToStrF(value, runtime::TFloatFormat::ffExponent, precision, 2, settings);
    // Each pass removes one zero before the "E": "1.000E+03" shrinks to "1.E+03", and the next
    // steps give "1E+03", "1E3" and "1e3".
    for (std::size_t p; (p = s.find("0E")) != std::string::npos;) s.erase(p, 1);
    EraseFirst(s, settings.DecimalSeparator + "E", 0, settings.DecimalSeparator.size());
    // Only a leading zero of the exponent goes, so "E-03" becomes "E-3" and "E+12" keeps its plus
    // sign.
    EraseFirst(s, "E-0", 2, 1);
    EraseFirst(s, "E+0", 1, 2);
    const std::size_t e = s.find('E');
    if (e != std::string::npos) s[e] = 'e';
    return s;
  }
}

std::string FloatToRichText(double value, int digits) {
  return ExponentToRichText(runtime::FormatEngineeringNumber(value, digits));
}

}  // namespace vrk::reports
