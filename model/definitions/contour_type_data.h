#pragma once
// The source data of the result-quantity tables, as the program ships it:
// per ordinal the identifier and the English caption, the parent groups, the
// fixed bounds and the extreme-value columns. Internal to the model library;
// everyone else reads the filled tables of contour_type_tables.h.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "model/definitions/caption_mode.h"
#include "model/definitions/contour_type.h"

namespace vrk::model::detail {

struct TContourTypeRow {
  const char* Identifier;  // empty for the reserved ordinals
  const char* Caption;     // English, in the caption mark-up; may be empty
  TCaptionMode Mode;       // kTranslateCaption or kKeepCaption
};

// A vector or tensor quantity and its components.
struct TParentGroup {
  TContourType Parent;
  std::initializer_list<TContourType> Components;
};

// A bound shared by the ordinals of some inclusive ranges.
struct TBoundRanges {
  double Bound;
  std::initializer_list<std::pair<int, int>> Ranges;
};

// A column of a node's extreme-value record and the ordinals stored there.
struct TExtremeColumnRanges {
  std::uint8_t Column;
  std::initializer_list<std::pair<int, int>> Ranges;
};

inline constexpr std::size_t kParentGroupCount = 63;

extern const TContourTypeRow kContourTypeRows[kContourTypeCount];
extern const TParentGroup kParentGroups[kParentGroupCount];
extern const TBoundRanges kFixedMinimumRanges[4];
extern const TBoundRanges kFixedMaximumRanges[3];
extern const TExtremeColumnRanges kExtremeColumns[8];

}  // namespace vrk::model::detail
