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
  TContourTypeTexts identifiers;
  TContourTypeTexts captions;
  TContourTypeTexts columnHeaders;
  TContourTypeParentTable parents{};
};

TContourTypeTables& Tables() {
  static TContourTypeTables tables;
  return tables;
}

// The column headers that differ from the caption: quantities that stand for
// groups or tensors and have no caption of their own.
struct THeaderOverride {
  TContourType contourType;
  const char* header;
  bool translate;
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
  std::array<TContourTypeFixedBounds, kContourTypeCount> bounds{};
  for (const detail::TBoundRanges& entry : detail::kFixedMinimumRanges)
    for (const auto& [first, last] : entry.ranges)
      for (int ordinal = first; ordinal <= last; ++ordinal) {
        bounds[static_cast<std::size_t>(ordinal)].hasMinimum = true;
        bounds[static_cast<std::size_t>(ordinal)].minimum = entry.bound;
      }
  for (const detail::TBoundRanges& entry : detail::kFixedMaximumRanges)
    for (const auto& [first, last] : entry.ranges)
      for (int ordinal = first; ordinal <= last; ++ordinal) {
        bounds[static_cast<std::size_t>(ordinal)].hasMaximum = true;
        bounds[static_cast<std::size_t>(ordinal)].maximum = entry.bound;
      }
  return bounds;
}

}  // namespace

const TContourTypeTexts& ContourTypeIdentifiers() { return Tables().identifiers; }
const TContourTypeTexts& ContourTypeCaptions() { return Tables().captions; }
const TContourTypeTexts& ContourTypeColumnHeaders() { return Tables().columnHeaders; }
const TContourTypeParentTable& ContourTypeParents() { return Tables().parents; }

void InitializeParentContourTypes() {
  TContourTypeParentTable& parents = Tables().parents;
  parents.fill(ctUndefined);
  for (const detail::TParentGroup& group : detail::kParentGroups)
    for (TContourType component : group.components) parents[component] = group.parent;
}

namespace detail {

void FillContourTypeCaptionsAndHeaders() {
  TContourTypeTables& tables = Tables();
  for (std::size_t i = 0; i < kContourTypeCount; ++i) {
    const TContourTypeRow& row = kContourTypeRows[i];
    tables.captions[i] =
        row.mode == kKeepCaption ? std::string(row.caption) : runtime::TranslateUiText(row.caption);
  }
  tables.columnHeaders = tables.captions;
  for (const THeaderOverride& entry : kHeaderOverrides)
    tables.columnHeaders[entry.contourType] =
        entry.translate ? runtime::TranslateUiText(entry.header) : std::string(entry.header);
}

void FillContourTypeIdentifiers() {
  TContourTypeTables& tables = Tables();
  for (std::size_t i = 0; i < kContourTypeCount; ++i)
    tables.identifiers[i] = kContourTypeRows[i].identifier;
}

}  // namespace detail

TContourType GetContourTypeFromIdentifier(std::string_view text) {
  return static_cast<TContourType>(detail::FindLastIdentifier(Tables().identifiers, text, ctNone));
}

TContourType GetVectorContourTypeOfComponent(TContourType contourType) {
  return Tables().parents[contourType];
}

const TContourTypeFixedBounds& GetContourTypeFixedBounds(TContourType contourType) {
  static const std::array<TContourTypeFixedBounds, kContourTypeCount> bounds = ExpandFixedBounds();
  return bounds[contourType];
}

bool GetContourTypeFixedMinimum(TContourType contourType, double& bound) {
  const TContourTypeFixedBounds& bounds = GetContourTypeFixedBounds(contourType);
  bound = bounds.hasMinimum ? bounds.minimum : 0;
  return bounds.hasMinimum;
}

bool GetContourTypeFixedMaximum(TContourType contourType, double& bound) {
  const TContourTypeFixedBounds& bounds = GetContourTypeFixedBounds(contourType);
  bound = bounds.hasMaximum ? bounds.maximum : 0;
  return bounds.hasMaximum;
}

std::uint8_t GetExtremeComponentIndex(TContourType contourType) {
  const int ordinal = contourType;
  for (const detail::TExtremeColumnRanges& entry : detail::kExtremeColumns)
    for (const auto& [first, last] : entry.ranges)
      if (ordinal >= first && ordinal <= last) return entry.column;
  return kNoExtremeColumn;
}

}  // namespace vrk::model
