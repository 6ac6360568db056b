#include "model/definitions/data_model_texts.h"

#include <cstddef>
#include <utility>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_text_data.h"
#include "model/definitions/identifier_lookup.h"
#include "runtime/translation.h"

namespace vrk::model {

namespace {

struct TDataModelTexts {
  TTextTable<kCallTypeCount> CallTypeCaptions;
  TTextTable<kCallTypeCount> CallTypeIdentifiers;
  TTextTable<kStructureTypeCount> StructureTypeCaptions;
  TTextTable<kStructureTypeCount> StructureTypeIdentifiers;
  TTextTable<kModelComponentTypeCount> ModelComponentCaptions;
  TTextTable<kModelComponentTypeCount> ModelComponentIdentifiers;
  TTextTable<kCrossSectionTypeCount> CrossSectionTypeIdentifiers;
  TTextTable<kAnalysisTypeCount> AnalysisTypeCaptions;
  TTextTable<kCalculationTypeCount> CalculationTypeNames;
  TTextTable<kPlasticPointTypeCount> PlasticPointCaptions;
  TTextTable<kScaleGroupCount> ScaleGroupIdentifiers;
  TTextTable<kScaleGroupCount> ScaleGroupCaptions;
};

TDataModelTexts& Texts() {
  static TDataModelTexts texts;
  return texts;
}

TEnumerationNamesRegistrar& Registrar() {
  static TEnumerationNamesRegistrar registrar;
  return registrar;
}

// The names of the cross-section types are their enumerator names.
const char* const kCrossSectionTypeIdentifiers[kCrossSectionTypeCount] = {"cstNone", "cstHorizontal", "cstVertical",
                                                                          "cstFree", "cst2D",         "cst3DLine"};

const char* const kAnalysisTypeCaptions[kAnalysisTypeCount] = {"Plane strain", "Axisymmetric", ""};

const char* const kCalculationTypeNames[kCalculationTypeCount] = {"",
                                                                  "Initial stage calculation",
                                                                  "Updated mesh calculation",
                                                                  "Elastic calculation",
                                                                  "Plastic calculation",
                                                                  "Consolidation calculation",
                                                                  "Viscous calculation",
                                                                  "Groundwater calculation",
                                                                  "Dynamic calculation",
                                                                  "Coupled analysis",
                                                                  "Transient",
                                                                  "Steady state"};

const char kInaccurateMark[] = " *";

std::string StoredCaption(const char* caption, detail::TCaptionMode mode) {
  switch (mode) {
    case detail::kTranslateCaption: return runtime::TranslateUiText(caption);
    case detail::kKeepCaption: return caption;
    case detail::kEmptyCaption: return {};
    case detail::kTranslateThenMarkInaccurate: return runtime::TranslateUiText(caption) + kInaccurateMark;
  }
  return {};
}

}  // namespace

const TTextTable<kCallTypeCount>& CallTypeCaptions() { return Texts().CallTypeCaptions; }
const TTextTable<kCallTypeCount>& CallTypeIdentifiers() { return Texts().CallTypeIdentifiers; }
const TTextTable<kStructureTypeCount>& StructureTypeCaptions() { return Texts().StructureTypeCaptions; }
const TTextTable<kStructureTypeCount>& StructureTypeIdentifiers() { return Texts().StructureTypeIdentifiers; }
const TTextTable<kModelComponentTypeCount>& ModelComponentCaptions() { return Texts().ModelComponentCaptions; }
const TTextTable<kModelComponentTypeCount>& ModelComponentIdentifiers() { return Texts().ModelComponentIdentifiers; }
const TTextTable<kCrossSectionTypeCount>& CrossSectionTypeIdentifiers() { return Texts().CrossSectionTypeIdentifiers; }
const TTextTable<kAnalysisTypeCount>& AnalysisTypeCaptions() { return Texts().AnalysisTypeCaptions; }
const TTextTable<kCalculationTypeCount>& CalculationTypeNames() { return Texts().CalculationTypeNames; }
const TTextTable<kPlasticPointTypeCount>& PlasticPointCaptions() { return Texts().PlasticPointCaptions; }
const TTextTable<kScaleGroupCount>& ScaleGroupIdentifiers() { return Texts().ScaleGroupIdentifiers; }
const TTextTable<kScaleGroupCount>& ScaleGroupCaptions() { return Texts().ScaleGroupCaptions; }

void SetEnumerationNamesRegistrar(TEnumerationNamesRegistrar registrar) { Registrar() = std::move(registrar); }

void InitializeDataModelTexts() {
  TDataModelTexts& texts = Texts();
  // The caption of call type 1 is never empty once filled: it marks the
  // tables as filled for the rest of the process.
  if (!texts.CallTypeCaptions[static_cast<int>(TCallType::GeneratedMesh)].empty()) return;

  InitializeParentContourTypes();

  for (int i = 0; i < kCallTypeCount; ++i) {
    const detail::TCallTypeRow& row = detail::kCallTypeRows[i];
    texts.CallTypeCaptions[i] = StoredCaption(row.Caption, row.Mode);
  }
  for (int i = 0; i < kCallTypeCount; ++i) texts.CallTypeIdentifiers[i] = detail::kCallTypeRows[i].Identifier;

  for (int i = 0; i < kStructureTypeCount; ++i)
    texts.StructureTypeCaptions[i] = runtime::TranslateUiText(detail::kStructureTypeTexts[i].Caption);
  for (int i = 0; i < kStructureTypeCount; ++i)
    texts.StructureTypeIdentifiers[i] = detail::kStructureTypeTexts[i].Identifier;

  // Components without identifier have an empty caption, which stays empty.
  for (int i = 0; i < kModelComponentTypeCount; ++i)
    texts.ModelComponentCaptions[i] = runtime::TranslateUiText(detail::kModelComponentRows[i].Caption);
  for (int i = 0; i < kModelComponentTypeCount; ++i)
    texts.ModelComponentIdentifiers[i] = detail::kModelComponentRows[i].Identifier;

  texts.AnalysisTypeCaptions[atPlaneStrain] = runtime::TranslateUiText(kAnalysisTypeCaptions[0]);
  texts.AnalysisTypeCaptions[atAxisymmetric] = runtime::TranslateUiText(kAnalysisTypeCaptions[1]);
  texts.AnalysisTypeCaptions[atUndefined].clear();

  for (int i = 0; i < kCalculationTypeCount; ++i) texts.CalculationTypeNames[i] = kCalculationTypeNames[i];
  if (Registrar()) {
    const std::vector<std::string> names(texts.CalculationTypeNames.begin(), texts.CalculationTypeNames.end());
    Registrar()("TCalculationType", names, kCalculationTypeCount - 1);
  }

  for (int i = 0; i < kPlasticPointTypeCount; ++i)
    texts.PlasticPointCaptions[i] =
        StoredCaption(detail::kPlasticPointRows[i].Caption, detail::kPlasticPointRows[i].Mode);

  detail::FillContourTypeCaptionsAndHeaders();

  for (int i = 0; i < kScaleGroupCount; ++i) texts.ScaleGroupIdentifiers[i] = detail::kScaleGroupTexts[i].Identifier;
  for (int i = 0; i < kScaleGroupCount; ++i)
    texts.ScaleGroupCaptions[i] = runtime::TranslateUiText(detail::kScaleGroupTexts[i].Caption);

  detail::FillContourTypeIdentifiers();

  for (int i = 0; i < kCrossSectionTypeCount; ++i)
    texts.CrossSectionTypeIdentifiers[i] = kCrossSectionTypeIdentifiers[i];
}

TCallType GetCallTypeFromString(std::string_view text) {
  return static_cast<TCallType>(
      detail::FindLastIdentifier(Texts().CallTypeIdentifiers, text, static_cast<int>(TCallType::Undefined)));
}

TCrossSectionType GetCrossSectionTypeFromString(std::string_view text) {
  return static_cast<TCrossSectionType>(detail::FindLastIdentifier(Texts().CrossSectionTypeIdentifiers, text, cstNone));
}

}  // namespace vrk::model
