#pragma once
// TEnumSet: a set of values of an enumeration, one bit per ordinal (bit i for
// the value with ordinal i), held in an unsigned integer of a fixed width so
// that the set can be stored and compared as that integer.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace vrk::model {

template <typename TEnum, typename TBits>
class TEnumSet {
  static_assert(std::is_unsigned_v<TBits>);

 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<TEnum> values) {
    for (TEnum value : values) Include(value);
  }
  static constexpr TEnumSet FromBits(TBits bits) {
    TEnumSet set;
    set.FBits = bits;
    return set;
  }

  // The ordinal must be below the width of TBits.
  constexpr void Include(TEnum value) { FBits |= Bit(value); }
  constexpr void Exclude(TEnum value) { FBits &= static_cast<TBits>(~Bit(value)); }
  constexpr bool Contains(TEnum value) const { return (FBits & Bit(value)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr TBits Bits() const { return FBits; }

  constexpr TEnumSet operator|(TEnumSet other) const { return FromBits(FBits | other.FBits); }
  constexpr TEnumSet operator&(TEnumSet other) const { return FromBits(FBits & other.FBits); }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  static constexpr TBits Bit(TEnum value) { return static_cast<TBits>(TBits{1} << static_cast<unsigned>(value)); }
  TBits FBits = 0;
};

}  // namespace vrk::model
