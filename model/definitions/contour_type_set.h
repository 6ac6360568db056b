#pragma once
// TContourTypeSet: a fixed set of result quantities as a bitmap of the 654
// ordinals, built at compile time from ranges of ordinals so that membership
// is one shift and mask.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "model/definitions/contour_type.h"

namespace vrk::model {

class TContourTypeSet {
 public:
  static constexpr std::size_t kWords = (kContourTypeCount + 63) / 64;

  constexpr TContourTypeSet() = default;

  // Every ordinal of each inclusive range [first, last]; ranges outside 0 to
  // 653 are cut off.
  static constexpr TContourTypeSet FromRanges(std::initializer_list<std::pair<int, int>> ranges) {
    TContourTypeSet set;
    for (const auto& [first, last] : ranges)
      for (int ordinal = first; ordinal <= last; ++ordinal)
        if (ordinal >= 0 && ordinal < static_cast<int>(kContourTypeCount))
          set.FWords[static_cast<std::size_t>(ordinal) / 64] |= std::uint64_t{1} << (ordinal % 64);
    return set;
  }

  constexpr bool Contains(TContourType contourType) const {
    const std::size_t ordinal = contourType;
    return ordinal < kContourTypeCount && ((FWords[ordinal / 64] >> (ordinal % 64)) & 1U) != 0;
  }

 private:
  std::array<std::uint64_t, kWords> FWords{};
};

}  // namespace vrk::model
