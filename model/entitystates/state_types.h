#pragma once
// The value types of entity states: tri-states as callers see them, the
// four state types, and the scores the state manager keeps per entity. A
// leaf scores 2 for true and 0 for false; a collection sums its children's
// tri-state ordinals, so it is true when all children are, false when none
// is (or it has none) and mixed otherwise.

#include <array>
#include <cstdint>

namespace vrk::model {

enum TTriState : std::uint8_t { sFalse = 0, sMixed = 1, sTrue = 2 };
enum TStateType : std::uint8_t { stActive = 0, stAutomatic = 1, stVisibility = 2, stFiltered = 3 };
inline constexpr int kStateTypeCount = 4;

using TStateScore = std::int32_t;
// The four scores of one entity, indexed by TStateType.
using TStateTracker = std::array<TStateScore, kStateTypeCount>;

}  // namespace vrk::model
