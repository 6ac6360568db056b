/*
 * Converts UTF-16 text to UTF-7 and back. The two buffer functions advance the caller's source and
 * target pointers as they go and stop when the target is full; WideToUTF7 and UTF7ToWide give them
 * large enough buffers and turn failures into EUtf7Error. Direct characters are copied as they
 * are, while the rest travel in runs that start with '+' and pack 16-bit units into base64 digits
 * of 6 bits. Both directions use the tables derived once from the character sets.
 */
#include "runtime/utf7.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vrk::runtime {

namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kDirect = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789',-./:?";
// The characters '+', '\' and '~' are in none of the sets, so they are not copied directly even
// when the optional set is allowed.
constexpr std::string_view kOptional = "!\"#$%&*;<=>@[]^_`{|}";
constexpr std::string_view kSpaces = "\t\r\n ";

struct TTables {
  std::array<std::int8_t, 128> Inverse{};  // -1 for no base64 character
  std::array<bool, 128> MustShiftSafe{};
  std::array<bool, 128> MustShiftOptional{};
};

// Built once on first use; constant afterwards, so safe to share between threads.
const TTables& Tables() {
  static const TTables tables = [] {
    TTables t;
    // The filler is -1 because 0 is the value of the digit 'A'.
    t.Inverse.fill(-1);
    for (std::size_t i = 0; i < kBase64.size(); ++i)
      t.Inverse[static_cast<unsigned char>(kBase64[i])] = static_cast<std::int8_t>(i);
    t.MustShiftSafe.fill(true);
    for (std::string_view set : {kDirect, kSpaces})
      for (char c : set) t.MustShiftSafe[static_cast<unsigned char>(c)] = false;
    t.MustShiftOptional = t.MustShiftSafe;
    for (char c : kOptional) t.MustShiftOptional[static_cast<unsigned char>(c)] = false;
    return t;
  }();
  return tables;
}

bool IsBase64(char16_t c) { return c < 128 && Tables().Inverse[c] >= 0; }

}  // namespace

TUtf7Result EncodeUTF7Buffer(const char16_t*& source, const char16_t* source_end, char*& target, char* target_end,
                             bool optional, bool verbose) {
  const auto& must_shift = optional ? Tables().MustShiftOptional : Tables().MustShiftSafe;
  bool in_base64 = false;
  // Holds at most 4 leftover bits plus 16 new ones, well within 32.
  std::uint32_t bits = 0;
  int bit_count = 0;
  auto put = [&](char c) {
    if (target == target_end) return false;
    *target++ = c;
    return true;
  };
  // Pads the buffered bits to a multiple of 6 and writes them.
  auto flush = [&]() {
    if (bit_count > 0) {
      // U+00E9 gives the digits 0 and 14 with 1001 left over; padded to 100100 that is 36, so the
      // run reads "+AOk".
      if (!put(kBase64[(bits << (6 - bit_count)) & 0x3F])) return false;
      bit_count = 0;
      bits = 0;
    }
    return true;
  };

  while (source < source_end) {
    const char16_t c = *source;
    const bool shift = c >= 128 || must_shift[c];
    if (!shift) {
      if (in_base64) {
        if (!flush()) return TUtf7Result::TargetExhausted;
        // The run needs an explicit end when the next character would be read as a digit or as the
        // end mark itself: "+AOk-a", but "+AOk." without one.
        if ((verbose || IsBase64(c) || c == u'-') && !put('-')) return TUtf7Result::TargetExhausted;
        in_base64 = false;
      }
      if (!put(static_cast<char>(c))) return TUtf7Result::TargetExhausted;
    } else if (!in_base64 && c == u'+') {
      // Only outside a run does '+' get this short form; inside one it is packed like any other
      // unit.
      if (!put('+') || !put('-')) return TUtf7Result::TargetExhausted;
    } else {
      if (!in_base64) {
        if (!put('+')) return TUtf7Result::TargetExhausted;
        in_base64 = true;
      }
      bits = (bits << 16) | c;
      bit_count += 16;
      while (bit_count >= 6) {
        bit_count -= 6;
        if (!put(kBase64[(bits >> bit_count) & 0x3F])) return TUtf7Result::TargetExhausted;
      }
      bits &= (1u << bit_count) - 1;
    }
    ++source;
  }
  if (in_base64) {
    if (!flush()) return TUtf7Result::TargetExhausted;
    if (verbose && !put('-')) return TUtf7Result::TargetExhausted;
  }
  return TUtf7Result::Ok;
}

TUtf7Result DecodeUTF7Buffer(const char*& source, const char* source_end, char16_t*& target, char16_t* target_end) {
  const auto& Inverse = Tables().Inverse;
  TUtf7Result result = TUtf7Result::Ok;
  while (source < source_end) {
    const unsigned char b = static_cast<unsigned char>(*source++);
    if (b != '+') {
      if (target == target_end) return TUtf7Result::TargetExhausted;
      // The byte is still written and decoding goes on; the error is returned at the end.
      if (b > 127) result = TUtf7Result::IllegalInput;
      *target++ = static_cast<char16_t>(b);
      continue;
    }
    // A base64 run.
    std::uint32_t bits = 0;
    int bit_count = 0;
    int produced = 0;
    bool any_base64 = false;
    while (source < source_end && static_cast<unsigned char>(*source) < 128 &&
           Inverse[static_cast<unsigned char>(*source)] >= 0) {
      any_base64 = true;
      bits = (bits << 6) | static_cast<std::uint32_t>(Inverse[static_cast<unsigned char>(*source++)]);
      bit_count += 6;
      if (bit_count >= 16) {
        bit_count -= 16;
        if (target == target_end) return TUtf7Result::TargetExhausted;
        *target++ = static_cast<char16_t>((bits >> bit_count) & 0xFFFF);
        bits &= (1u << bit_count) - 1;
        ++produced;
      }
    }
    // A '-' that ends the run is swallowed; any other byte stays in the source and is handled by
    // the next pass of the outer loop.
    if (source < source_end && *source == '-') {
      ++source;
      if (!any_base64) {
        if (target == target_end) return TUtf7Result::TargetExhausted;
        *target++ = u'+';
        continue;
      }
    }
    // The first unit takes three digits (18 bits), so "+AO" with its 12 bits is an error.
    if (produced == 0) result = TUtf7Result::IllegalInput;
    // Leftover bits are padding and must be zero: "+AOk" leaves 00, while "+AOl" leaves 01 and is
    // refused.
    if (bits != 0) result = TUtf7Result::IllegalInput;
  }
  return result;
}

std::string WideToUTF7(std::u16string_view text) {
  // A pass of the encoder's loop writes at most three characters and the end one more, so seven
  // per unit suffice.
  std::string out(text.size() * 7, '\0');
  const char16_t* source = text.data();
  char* target = out.data();
  if (EncodeUTF7Buffer(source, text.data() + text.size(), target, out.data() + out.size(), true, false) !=
      TUtf7Result::Ok)
    throw EUtf7Error("Buffer overflow");
  out.resize(static_cast<std::size_t>(target - out.data()));
  return out;
}

std::u16string UTF7ToWide(std::string_view bytes) {
  if (bytes.empty()) return {};
  // No byte yields more than one unit, so the input length bounds the output; the unused tail is
  // cut off below.
  std::u16string out(bytes.size(), u'\0');
  const char* source = bytes.data();
  char16_t* target = out.data();
  switch (DecodeUTF7Buffer(source, bytes.data() + bytes.size(), target, out.data() + out.size())) {
    case TUtf7Result::Ok: break;
    case TUtf7Result::IllegalInput: throw EUtf7Error("Invalid UTF7");
    case TUtf7Result::TargetExhausted: throw EUtf7Error("Buffer overflow");
  }
  out.resize(static_cast<std::size_t>(target - out.data()));
  return out;
}

}  // namespace vrk::runtime
