#pragma once
// The product kind of a project. Its ordinals are stored in files and in
// report availability sets, so the values keep their order.

#include <array>
#include <cstdint>
#include <string_view>

#include "model/definitions/enum_set.h"

namespace vrk::model {

enum TProjectType : std::uint8_t {
  ptUndefined = 0,
  pt3DKindA = 1,
  pt3DKindB = 2,
  pt2DKindA = 3,
  pt2DKindB = 4,
  pt2DKindC = 5,
  pt3DKindC = 6,
  pt3DKindD = 7,
  pt3DKindE = 8,
  pt3DKindF = 9,
  pt3DKindG = 10,
  pt3DKindH = 11,
  pt2DKindD = 12,
  pt2DKindE = 13,
};
inline constexpr int kProjectTypeCount = 14;

// Bit n for ordinal n.
using TProjectTypeSet = TEnumSet<TProjectType, std::uint16_t>;

// The names of the values in enumeration order, as property texts use them.
inline constexpr std::array<std::string_view, kProjectTypeCount> kProjectTypeNames = {
    "Undefined", "3DKindA", "3DKindB", "2DKindA", "2DKindB", "2DKindC", "3DKindC",
    "3DKindD",   "3DKindE", "3DKindF", "3DKindG", "3DKindH", "2DKindD", "2DKindE"};

}  // namespace vrk::model
