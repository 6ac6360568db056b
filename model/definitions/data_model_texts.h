#pragma once
// The global name tables of the data-model enumerations that users see or
// that files and commands name: captions for display (translated once, when
// filled) and identifiers for files, commands and scripts (never
// translated), plus the lookups from identifier to value.
//
// Every table is empty until InitializeDataModelTexts runs and never changes
// afterwards; readers on any thread use the tables without locks.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/definitions/data_model_enums.h"

namespace vrk::model {

template <std::size_t N>
using TTextTable = std::array<std::string, N>;

// Captions 1 to 6 and 11 translated; 7 and 8 the untranslated
// "*** NO LONGER SUPPORTED ***"; 0, 9 and 10 empty.
const TTextTable<kCallTypeCount>& CallTypeCaptions();
// The texts accepted for the command-line key "calltype"; 9 and 10 empty.
const TTextTable<kCallTypeCount>& CallTypeIdentifiers();
const TTextTable<kStructureTypeCount>& StructureTypeCaptions();
// Nine identifiers differ from the enumerator names (for example 11,
// fsPointSupport, is "fsFixedEndAnchor").
const TTextTable<kStructureTypeCount>& StructureTypeIdentifiers();
const TTextTable<kModelComponentTypeCount>& ModelComponentCaptions();
// The names under which view and table settings store selected components.
const TTextTable<kModelComponentTypeCount>& ModelComponentIdentifiers();
const TTextTable<kCrossSectionTypeCount>& CrossSectionTypeIdentifiers();
// "Plane strain", "Axisymmetric" (translated) and an empty text.
const TTextTable<kAnalysisTypeCount>& AnalysisTypeCaptions();
// Untranslated; the first is empty. Also the display names of the
// calculation-type enumeration property.
const TTextTable<kCalculationTypeCount>& CalculationTypeNames();
const TTextTable<kPlasticPointTypeCount>& PlasticPointCaptions();
// The names under which scale factors are stored.
const TTextTable<kScaleGroupCount>& ScaleGroupIdentifiers();
const TTextTable<kScaleGroupCount>& ScaleGroupCaptions();

// Fills every name table of the data-model enumerations and of the result
// quantities (contour_type_tables.h) and hands the calculation-type names to
// the enumeration registrar. Every translated text passes through
// runtime::TranslateUiText at this moment and never again, so call it once the
// interface language is set up. Only the first call per process does
// anything; later calls change nothing and register nothing. Not thread-safe:
// run it on the main thread during start-up.
void InitializeDataModelTexts();

// The value whose identifier equals "text", the ASCII letters compared
// without regard to case; the highest ordinal wins when several match. Two
// empty texts are equal, so an empty text gives the highest value without
// identifier (TCallType 10). A text that matches nothing gives the first
// value (TCallType::Undefined, cstNone).
TCallType GetCallTypeFromString(std::string_view text);
TCrossSectionType GetCrossSectionTypeFromString(std::string_view text);

// The scripting layer sits above the data model and keeps the display names
// of enumeration types with the property class that edits them. It installs
// a registrar here when its unit initialises; InitializeDataModelTexts then
// passes it the type name ("TCalculationType"), the names and the index of
// the last name. Without a registrar nothing is registered.
using TEnumerationNamesRegistrar =
    std::function<void(std::string_view typeName, const std::vector<std::string>& names, int lastIndex)>;
void SetEnumerationNamesRegistrar(TEnumerationNamesRegistrar registrar);

}  // namespace vrk::model
