/*
 * Keeps the identifier, caption, column header and parent of each result quantity in one shared
 * object and answers most lookups by indexing with the ordinal. The fill functions copy the source
 * data into that object at start-up and take no lock, so they must finish before other threads
 * read. Fixed bounds and extreme-value columns need no fill step: the first call expands their
 * ranges into a local static table that later calls only index.
 */
#include "model/definitions/contour_type_tables.h"

#include <array>
#include <cstddef>

#include "model/definitions/contour_type_data.h"
#include "model/definitions/contour_type_set.h"
#include "model/definitions/identifier_lookup.h"
#include "runtime/translation.h"

namespace vrk::model {

namespace {

struct TContourTypeTables {
  TContourTypeTexts Identifiers;
  TContourTypeTexts Captions;
  TContourTypeTexts ColumnHeaders;
  TContourTypeParentTable Parents{};
};

// Constructed on the first call, so code that runs while other static objects are initialised also
// gets a complete object, with empty texts until the fill steps have run. References into it stay
// valid when a table is filled again.
TContourTypeTables& Tables() {
  static TContourTypeTables tables;
  return tables;
}

// The column headers that differ from the caption: quantities that stand for
// groups or tensors and have no caption of their own.
struct THeaderOverride {
  TContourType ContourType;
  const char* Header;
  bool Translate;
};
const THeaderOverride kHeaderOverrides[] = {
    {ctPhasePrincipalStrain, "Phase principal strains", true},
    {ctGWHead, "Head", true},
    {ctTemperature, "Temperature", true},
    {ctIsotropicOCR, "OCR", true},
    {ctPrincipalTotalStress, "Principal total stresses", true},
    {ctNone, "None", true},
    {ctTotPrincipalStrain, "Total principal strains", true},
    {ctIncPrincipalStrain, "Incremental principal strains", true},
    {ctPrincipalEffectiveStress, "Principal effective stresses", true},
    {ctStateParameter, "State parameter", true},
    {ctCalcParameter, "Calculated result", false},
};

// The fixed bounds per ordinal, expanded once from the ranges of the source
// data: the clamp of derived values asks for them once per value.
std::array<TContourTypeFixedBounds, kContourTypeCount> ExpandFixedBounds() {
  // An ordinal can get both bounds, since each loop writes only its own two members. Where ranges
  // of one list overlap, the later entry wins. The index is not checked, so the source ranges must
  // stay within 0 to 653.
  std::array<TContourTypeFixedBounds, kContourTypeCount> bounds{};
  for (const detail::TBoundRanges& entry : detail::kFixedMinimumRanges)
    for (const auto& [first, last] : entry.Ranges)
      for (int ordinal = first; ordinal <= last; ++ordinal) {
        bounds[static_cast<std::size_t>(ordinal)].HasMinimum = true;
        bounds[static_cast<std::size_t>(ordinal)].Minimum = entry.Bound;
      }
  for (const detail::TBoundRanges& entry : detail::kFixedMaximumRanges)
    for (const auto& [first, last] : entry.Ranges)
      for (int ordinal = first; ordinal <= last; ++ordinal) {
        bounds[static_cast<std::size_t>(ordinal)].HasMaximum = true;
        bounds[static_cast<std::size_t>(ordinal)].Maximum = entry.Bound;
      }
  return bounds;
}

}  // namespace

const TContourTypeTexts& ContourTypeIdentifiers() { return Tables().Identifiers; }
const TContourTypeTexts& ContourTypeCaptions() { return Tables().Captions; }
const TContourTypeTexts& ContourTypeColumnHeaders() { return Tables().ColumnHeaders; }
const TContourTypeParentTable& ContourTypeParents() { return Tables().Parents; }

void InitializeParentContourTypes() {
  TContourTypeParentTable& parents = Tables().Parents;
  // Clearing first removes parents left by an earlier call. A component named in two groups would
  // keep the parent of the later group.
  parents.fill(ctUndefined);
  for (const detail::TParentGroup& group : detail::kParentGroups)
    for (TContourType component : group.Components) parents[component] = group.Parent;
}

namespace detail {

void FillContourTypeCaptionsAndHeaders() {
  TContourTypeTables& tables = Tables();
  for (std::size_t i = 0; i < kContourTypeCount; ++i) {
    const TContourTypeRow& row = kContourTypeRows[i];
    tables.Captions[i] = row.Mode == kKeepCaption ? std::string(row.Caption) : runtime::TranslateUiText(row.Caption);
  }
  // This copy must follow the caption loop and precede the overrides: earlier it would copy
  // unfilled captions, later it would overwrite the group headers.
  tables.ColumnHeaders = tables.Captions;
  for (const THeaderOverride& entry : kHeaderOverrides)
    tables.ColumnHeaders[entry.ContourType] =
        entry.Translate ? runtime::TranslateUiText(entry.Header) : std::string(entry.Header);
}

void FillContourTypeIdentifiers() {
  TContourTypeTables& tables = Tables();
  for (std::size_t i = 0; i < kContourTypeCount; ++i) tables.Identifiers[i] = kContourTypeRows[i].Identifier;
}

}  // namespace detail

TContourType GetContourTypeFromIdentifier(std::string_view text) {
  // Until FillContourTypeIdentifiers has run, every stored identifier is empty and a non-empty
  // text gives ctNone.
  return static_cast<TContourType>(detail::FindLastIdentifier(Tables().Identifiers, text, ctNone));
}

TContourType GetVectorContourTypeOfComponent(TContourType contourType) { return Tables().Parents[contourType]; }

const TContourTypeFixedBounds& GetContourTypeFixedBounds(TContourType contourType) {
  static const std::array<TContourTypeFixedBounds, kContourTypeCount> bounds = ExpandFixedBounds();
  return bounds[contourType];
}

bool GetContourTypeFixedMinimum(TContourType contourType, double& bound) {
  const TContourTypeFixedBounds& bounds = GetContourTypeFixedBounds(contourType);
  // Written in both cases, so the caller's earlier value is lost; only the result tells an absent
  // bound from a real bound of 0.
  bound = bounds.HasMinimum ? bounds.Minimum : 0;
  return bounds.HasMinimum;
}

bool GetContourTypeFixedMaximum(TContourType contourType, double& bound) {
  const TContourTypeFixedBounds& bounds = GetContourTypeFixedBounds(contourType);
  bound = bounds.HasMaximum ? bounds.Maximum : 0;
  return bounds.HasMaximum;
}

std::uint8_t GetExtremeComponentIndex(TContourType contourType) {
  // Asked for every node a store query reads: the ranges expanded once.
  static const std::array<std::uint8_t, kContourTypeCount> columns = [] {
    std::array<std::uint8_t, kContourTypeCount> result;
    result.fill(kNoExtremeColumn);
    for (std::size_t ordinal = 0; ordinal < kContourTypeCount; ++ordinal)
      [&] {
        // The inner lambda lets one return leave both range loops, so the first matching entry
        // wins, whereas for the fixed bounds the last one does.
        for (const detail::TExtremeColumnRanges& entry : detail::kExtremeColumns)
          for (const auto& [first, last] : entry.Ranges)
            if (static_cast<int>(ordinal) >= first && static_cast<int>(ordinal) <= last) {
              result[ordinal] = entry.Column;
              return;
            }
      }();
    return result;
  }();
  const auto ordinal = static_cast<std::size_t>(contourType);
  // An ordinal past the table gives 254 instead of an out-of-range read.
  return ordinal < columns.size() ? columns[ordinal] : kNoExtremeColumn;
}

}  // namespace vrk::model
