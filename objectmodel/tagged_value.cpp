/*
 * Reads, compares and serialises tagged values. The typed reads check the tag before touching the
 * variant, and the stream writer goes through them for integers, Booleans, doubles and texts, so a
 * wrong tag surfaces as EVarRec. Comparison settles on one tag, orders by tag when either side
 * lacks it, and looks at the values once both carry it. Serialisation turns a value into unsigned
 * integers that one helper emits byte by byte, independent of the machine's byte order.
 */
#include "objectmodel/tagged_value.h"

#include "runtime/encodings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>

namespace vrk::objectmodel {

bool VarRecAsBoolean(const TVarRec& value) {
  if (value.VType != vtBoolean) throw EVarRec("Could not retrieve Boolean from TVarRec");
  // Tag and variant alternative must agree: with tag vtBoolean over a stored integer, std::get
  // throws std::bad_variant_access rather than EVarRec. The other typed reads through std::get
  // share this precondition.
  return std::get<bool>(value.Value);
}

std::int32_t VarRecAsInteger(const TVarRec& value) {
  if (value.VType != vtInteger) throw EVarRec("Could not retrieve Integer from TVarRec");
  return std::get<std::int32_t>(value.Value);
}

double VarRecAsExtended(const TVarRec& value) {
  if (value.VType != vtExtended) throw EVarRec("Could not retrieve Extended from TVarRec");
  return std::get<double>(value.Value);
}

std::string VarRecAsString(const TVarRec& value, bool raiseOnError) {
  if (value.VType == vtWideString || value.VType == vtUnicodeString) {
    // A text tag over a non-text alternative falls through to the same outcome as a wrong tag, so
    // raiseOnError decides both cases.
    if (const auto* text = std::get_if<std::string>(&value.Value)) return *text;
  }
  if (raiseOnError) throw EVarRec("Could not retrieve String from TVarRec");
  return std::string();
}

TRootObject* VarRecAsObject(const TVarRec& value) {
  if (value.VType != vtObject) throw EVarRec("Could not retrieve TObject from TVarRec");
  return std::get<TRootObject*>(value.Value);
}

namespace {
template <class T>
int Sign(T a, T b) {
  // Comparing rather than subtracting avoids overflow for distant operands such as INT32_MIN and
  // 1.
  return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int CompareVarRecsAs(const TVarRec& a, const TVarRec& b, TVarRecType type) {
  // After these two checks both values carry "type", which the std::get calls below rely on. An
  // unsupported tag therefore raises just when both sides have it; if neither has it, the result
  // is 0.
  if (a.VType != type) return b.VType == type ? -1 : 0;
  if (b.VType != type) return 1;
  switch (type) {
    case vtInteger: return Sign(std::get<std::int32_t>(a.Value), std::get<std::int32_t>(b.Value));
    case vtInt64: return Sign(std::get<std::int64_t>(a.Value), std::get<std::int64_t>(b.Value));
    case vtBoolean: {
      const bool x = std::get<bool>(a.Value);
      const bool y = std::get<bool>(b.Value);
      return x == y ? 0 : (x ? 1 : -1);
    }
    case vtExtended: {
      const double x = std::get<double>(a.Value);
      const double y = std::get<double>(b.Value);
      // The relative part takes over above magnitude 1: near 1e6 the tolerance is 1e-6, so 1e6 and
      // 1e6 + 5e-7 are equal, while near 0 it stays at 1e-12.
      const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(x), std::fabs(y)));
      if (std::fabs(x - y) <= tolerance) return 0;
      return x < y ? -1 : 1;
    }
    case vtWideString:
    case vtUnicodeString: {
      const int c = std::get<std::string>(a.Value).compare(std::get<std::string>(b.Value));
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case vtObject: {
      TRootObject* x = std::get<TRootObject*>(a.Value);
      TRootObject* y = std::get<TRootObject*>(b.Value);
      if (x == nullptr) return y == nullptr ? 0 : -1;
      if (y == nullptr) return 1;
      // std::less gives a total order even for pointers to unrelated objects, where the built-in <
      // is unspecified.
      return std::less<TRootObject*>()(x, y) ? -1 : (x == y ? 0 : 1);
    }
    case vtChar:
    case vtPChar:
    case vtPWideChar:
    case vtAnsiString:
    case vtCurrency:
    case vtVariant:
      throw EVarRec(VrkFormat("CompareVarRecValues: unsupported VType (%d) encountered!", static_cast<int>(type)));
    default: throw EVarRec(VrkFormat("CompareVarRecValues: unknown VType (%d) encountered!", static_cast<int>(type)));
  }
}

// Mixed tags are ordered by tag alone, the larger first: integer 5 against double 5.0 compares as
// vtInteger, which the double lacks, so the result is 1.
int CompareVarRecs(const TVarRec& a, const TVarRec& b) { return CompareVarRecsAs(a, b, std::min(a.VType, b.VType)); }

namespace {

template <class T>
void WriteLittleEndian(std::ostream& stream, T value) {
  unsigned char bytes[sizeof(T)];
  // Widening to 64 bits keeps shifts of up to 56 defined for narrow types too. A 32-bit 258 comes
  // out as the bytes 2, 1, 0, 0.
  auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  stream.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A character tag may carry its code or a text whose first unit is meant.
std::uint32_t CharacterCode(const TVarRec& value) {
  if (const auto* code = std::get_if<std::int32_t>(&value.Value)) return static_cast<std::uint32_t>(*code);
  if (const auto* text = std::get_if<std::string>(&value.Value)) {
    const std::u16string units = runtime::Utf8ToUtf16(*text);
    // An empty text yields code 0. For a character outside the basic plane this is its high
    // surrogate.
    return units.empty() ? 0 : units.front();
  }
  throw EVarRec(
      VrkFormat("AppendVarRecValueToStream: unsupported VType (%d) encountered!", static_cast<int>(value.VType)));
}

}  // namespace

void WriteVarRecToStream(const TVarRec& value, std::ostream& stream) {
  switch (value.VType) {
    case vtInteger: WriteLittleEndian(stream, static_cast<std::uint32_t>(VarRecAsInteger(value))); return;
    case vtBoolean: WriteLittleEndian(stream, static_cast<std::uint8_t>(VarRecAsBoolean(value) ? 1 : 0)); return;
    case vtChar: WriteLittleEndian(stream, static_cast<std::uint8_t>(CharacterCode(value))); return;
    case vtWideChar: WriteLittleEndian(stream, static_cast<std::uint16_t>(CharacterCode(value))); return;
    case vtExtended: {
      const double number = VarRecAsExtended(value);
      std::uint64_t bits;
      std::memcpy(&bits, &number, sizeof bits);
      WriteLittleEndian(stream, bits);
      return;
    }
    case vtCurrency:
    case vtInt64:
      // If the variant holds another alternative, the break leads to the EVarRec at the end
      // instead of a std::bad_variant_access.
      if (const auto* wide = std::get_if<std::int64_t>(&value.Value)) {
        WriteLittleEndian(stream, static_cast<std::uint64_t>(*wide));
        return;
      }
      break;
    case vtObject:
    case vtClass:
      if (const auto* object = std::get_if<TRootObject*>(&value.Value)) {
        WriteLittleEndian(stream, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(*object)));
        return;
      }
      break;
    case vtWideString:
    case vtUnicodeString: {
      const std::u16string units = runtime::Utf8ToUtf16(VarRecAsString(value));
      // The count is in UTF-16 units, not UTF-8 bytes or characters: "A" gives 1, 0, 0, 0 and then
      // 0x41, 0.
      WriteLittleEndian(stream, static_cast<std::uint32_t>(units.size()));
      for (char16_t unit : units) WriteLittleEndian(stream, static_cast<std::uint16_t>(unit));
      return;
    }
    default: break;
  }
  throw EVarRec(
      VrkFormat("AppendVarRecValueToStream: unsupported VType (%d) encountered!", static_cast<int>(value.VType)));
}

}  // namespace vrk::objectmodel
