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
  TTextTable<kCallTypeCount> callTypeCaptions;
  TTextTable<kCallTypeCount> callTypeIdentifiers;
  TTextTable<kStructureTypeCount> structureTypeCaptions;
  TTextTable<kStructureTypeCount> structureTypeIdentifiers;
  TTextTable<kModelComponentTypeCount> modelComponentCaptions;
  TTextTable<kModelComponentTypeCount> modelComponentIdentifiers;
  TTextTable<kCrossSectionTypeCount> crossSectionTypeIdentifiers;
  TTextTable<kAnalysisTypeCount> analysisTypeCaptions;
  TTextTable<kCalculationTypeCount> calculationTypeNames;
  TTextTable<kPlasticPointTypeCount> plasticPointCaptions;
  TTextTable<kScaleGroupCount> scaleGroupIdentifiers;
  TTextTable<kScaleGroupCount> scaleGroupCaptions;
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
const char* const kCrossSectionTypeIdentifiers[kCrossSectionTypeCount] = {
    "cstNone", "cstHorizontal", "cstVertical", "cstFree", "cst2D", "cst3DLine"};

const char* const kAnalysisTypeCaptions[kAnalysisTypeCount] = {"Plane strain", "Axisymmetric", ""};

const char* const kCalculationTypeNames[kCalculationTypeCount] = {
    "",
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
    case detail::kTranslateCaption:
      return runtime::TranslateUiText(caption);
    case detail::kKeepCaption:
      return caption;
    case detail::kEmptyCaption:
      return {};
    case detail::kTranslateThenMarkInaccurate:
      return runtime::TranslateUiText(caption) + kInaccurateMark;
  }
  return {};
}

}  // namespace

const TTextTable<kCallTypeCount>& CallTypeCaptions() { return Texts().callTypeCaptions; }
const TTextTable<kCallTypeCount>& CallTypeIdentifiers() { return Texts().callTypeIdentifiers; }
const TTextTable<kStructureTypeCount>& StructureTypeCaptions() {
  return Texts().structureTypeCaptions;
}
const TTextTable<kStructureTypeCount>& StructureTypeIdentifiers() {
  return Texts().structureTypeIdentifiers;
}
const TTextTable<kModelComponentTypeCount>& ModelComponentCaptions() {
  return Texts().modelComponentCaptions;
}
const TTextTable<kModelComponentTypeCount>& ModelComponentIdentifiers() {
  return Texts().modelComponentIdentifiers;
}
const TTextTable<kCrossSectionTypeCount>& CrossSectionTypeIdentifiers() {
  return Texts().crossSectionTypeIdentifiers;
}
const TTextTable<kAnalysisTypeCount>& AnalysisTypeCaptions() {
  return Texts().analysisTypeCaptions;
}
const TTextTable<kCalculationTypeCount>& CalculationTypeNames() {
  return Texts().calculationTypeNames;
}
const TTextTable<kPlasticPointTypeCount>& PlasticPointCaptions() {
  return Texts().plasticPointCaptions;
}
const TTextTable<kScaleGroupCount>& ScaleGroupIdentifiers() {
  return Texts().scaleGroupIdentifiers;
}
const TTextTable<kScaleGroupCount>& ScaleGroupCaptions() { return Texts().scaleGroupCaptions; }

void SetEnumerationNamesRegistrar(TEnumerationNamesRegistrar registrar) {
  Registrar() = std::move(registrar);
}

void InitializeDataModelTexts() {
  TDataModelTexts& texts = Texts();
  // The caption of call type 1 is never empty once filled: it marks the
  // tables as filled for the rest of the process.
  if (!texts.callTypeCaptions[static_cast<int>(TCallType::GeneratedMesh)].empty()) return;

  InitializeParentContourTypes();

  for (int i = 0; i < kCallTypeCount; ++i) {
    const detail::TCallTypeRow& row = detail::kCallTypeRows[i];
    texts.callTypeCaptions[i] = StoredCaption(row.caption, row.mode);
  }
  for (int i = 0; i < kCallTypeCount; ++i)
    texts.callTypeIdentifiers[i] = detail::kCallTypeRows[i].identifier;

  for (int i = 0; i < kStructureTypeCount; ++i)
    texts.structureTypeCaptions[i] = runtime::TranslateUiText(detail::kStructureTypeTexts[i].caption);
  for (int i = 0; i < kStructureTypeCount; ++i)
    texts.structureTypeIdentifiers[i] = detail::kStructureTypeTexts[i].identifier;

  // Components without identifier have an empty caption, which stays empty.
  for (int i = 0; i < kModelComponentTypeCount; ++i)
    texts.modelComponentCaptions[i] = runtime::TranslateUiText(detail::kModelComponentRows[i].caption);
  for (int i = 0; i < kModelComponentTypeCount; ++i)
    texts.modelComponentIdentifiers[i] = detail::kModelComponentRows[i].identifier;

  texts.analysisTypeCaptions[atPlaneStrain] = runtime::TranslateUiText(kAnalysisTypeCaptions[0]);
  texts.analysisTypeCaptions[atAxisymmetric] = runtime::TranslateUiText(kAnalysisTypeCaptions[1]);
  texts.analysisTypeCaptions[atUndefined].clear();

  for (int i = 0; i < kCalculationTypeCount; ++i)
    texts.calculationTypeNames[i] = kCalculationTypeNames[i];
  if (Registrar()) {
    const std::vector<std::string> names(texts.calculationTypeNames.begin(),
                                         texts.calculationTypeNames.end());
    Registrar()("TCalculationType", names, kCalculationTypeCount - 1);
  }

  for (int i = 0; i < kPlasticPointTypeCount; ++i)
    texts.plasticPointCaptions[i] =
        StoredCaption(detail::kPlasticPointRows[i].caption, detail::kPlasticPointRows[i].mode);

  detail::FillContourTypeCaptionsAndHeaders();

  for (int i = 0; i < kScaleGroupCount; ++i)
    texts.scaleGroupIdentifiers[i] = detail::kScaleGroupTexts[i].identifier;
  for (int i = 0; i < kScaleGroupCount; ++i)
    texts.scaleGroupCaptions[i] = runtime::TranslateUiText(detail::kScaleGroupTexts[i].caption);

  detail::FillContourTypeIdentifiers();

  for (int i = 0; i < kCrossSectionTypeCount; ++i)
    texts.crossSectionTypeIdentifiers[i] = kCrossSectionTypeIdentifiers[i];
}

TCallType GetCallTypeFromString(std::string_view text) {
  return static_cast<TCallType>(detail::FindLastIdentifier(
      Texts().callTypeIdentifiers, text, static_cast<int>(TCallType::Undefined)));
}

TCrossSectionType GetCrossSectionTypeFromString(std::string_view text) {
  return static_cast<TCrossSectionType>(
      detail::FindLastIdentifier(Texts().crossSectionTypeIdentifiers, text, cstNone));
}

}  // namespace vrk::model
