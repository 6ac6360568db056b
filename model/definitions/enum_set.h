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
    set.bits_ = bits;
    return set;
  }

  // The ordinal must be below the width of TBits.
  constexpr void Include(TEnum value) { bits_ |= Bit(value); }
  constexpr void Exclude(TEnum value) { bits_ &= static_cast<TBits>(~Bit(value)); }
  constexpr bool Contains(TEnum value) const { return (bits_ & Bit(value)) != 0; }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr TBits Bits() const { return bits_; }

  constexpr TEnumSet operator|(TEnumSet other) const { return FromBits(bits_ | other.bits_); }
  constexpr TEnumSet operator&(TEnumSet other) const { return FromBits(bits_ & other.bits_); }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  static constexpr TBits Bit(TEnum value) {
    return static_cast<TBits>(TBits{1} << static_cast<unsigned>(value));
  }
  TBits bits_ = 0;
};

}  // namespace vrk::model
