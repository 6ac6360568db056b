#pragma once
// The per-quantity tables of TContourType and the lookups over them.
//
// Five global tables of 654 entries, indexed by ordinal. Identifiers,
// captions, column headers and parents are filled by InitializeDataModelTexts
// (data_model_texts.h), because captions are translated; until then they
// hold empty texts and ctUndefined. The unit types are constant data built
// at compile time. After start-up no table changes and all may be read from
// any thread without locks.
//
// None of the functions here fails; a TContourType argument is always one of
// the ordinals 0 to 653.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model {

using TContourTypeTexts = std::array<std::string, kContourTypeCount>;
using TContourTypeParentTable = std::array<TContourType, kContourTypeCount>;
using TContourTypeUnitTypeTable = std::array<TUnitType, kContourTypeCount>;

// The machine-readable names ("ctUx", "ctSigxxE", ...), never translated:
// view commands, the result-type tree, the data export and error messages
// use them. Unique except for eight pairs that are equal when case is
// ignored (186/269, 187/270, 188/271, 214/646, 272/445, 453/529, 521/530,
// 525/533); the reserved ordinals have an empty identifier.
const TContourTypeTexts& ContourTypeIdentifiers();
// The short display captions in the caption mark-up, translated when filled
// except those of 0, 467 and 468.
const TContourTypeTexts& ContourTypeCaptions();
// The headers of result-table columns: the caption, except for eleven
// quantities that stand for groups (for example 200 "None").
const TContourTypeTexts& ContourTypeColumnHeaders();
// For a component quantity the vector or tensor quantity it belongs to,
// ctUndefined for every other quantity.
const TContourTypeParentTable& ContourTypeParents();
// The unit type of each quantity (contour_type_unit_types.cpp); utUndefined
// for quantities without a unit of their own.
const TContourTypeUnitTypeTable& ContourTypeUnitTypes();

// Sets every parent to ctUndefined, then the parent of every component.
// Part of InitializeDataModelTexts.
void InitializeParentContourTypes();

// The quantity whose identifier equals "text" (ASCII letters compared
// without regard to case), the highest ordinal when several match, ctNone
// when none does. An empty text matches the reserved ordinals and gives 322.
TContourType GetContourTypeFromIdentifier(std::string_view text);

// The parent of a component quantity (ctUx gives ctUtot, ctX gives ctXYZ),
// ctUndefined when the quantity is no component.
TContourType GetVectorContourTypeOfComponent(TContourType contourType);

// Whether the quantity has a fixed lower (upper) bound; the bound is stored
// in "bound", which is 0 when the result is false.
bool GetContourTypeFixedMinimum(TContourType contourType, double& bound);
bool GetContourTypeFixedMaximum(TContourType contourType, double& bound);

// Both fixed bounds of a quantity in one record (a bound that is absent
// reads 0), for code that clamps many values of one quantity.
struct TContourTypeFixedBounds {
  bool HasMinimum = false;
  bool HasMaximum = false;
  double Minimum = 0;
  double Maximum = 0;
};
const TContourTypeFixedBounds& GetContourTypeFixedBounds(TContourType contourType);

// The column of an extreme-value quantity in a node's extreme-value record:
// 0, 1, 2 the minimum x, y, z; 3, 4, 5 the maximum x, y, z; 6 the maximum
// magnitude. 255 for the minimum of a magnitude (not kept in that record),
// 254 for every other quantity.
inline constexpr std::uint8_t kExtremeNotInRecord = 255;
inline constexpr std::uint8_t kNoExtremeColumn = 254;
std::uint8_t GetExtremeComponentIndex(TContourType contourType);

namespace detail {
// Steps of InitializeDataModelTexts: the captions (translated as they are
// stored) with their copy into the column headers and the eleven group
// headers; then, separately, the identifiers.
void FillContourTypeCaptionsAndHeaders();
void FillContourTypeIdentifiers();
}  // namespace detail

}  // namespace vrk::model
