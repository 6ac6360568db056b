#include "materials/structures/structure_material.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "materials/base/material_declarations.h"
#include "materials/client/material_client.h"
#include "materials/kinds/elastoplastic_tables.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"

namespace vrk::materials {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::VrkNew;

namespace {

std::string TrimmedMessage(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool NearlyEqual(double a, double b) { return runtime::SameValueRelative(a, b, 1e-8); }

bool SameValue(double a, double b) {
  return std::abs(a - b) <= std::max(1e-12 * std::min(std::abs(a), std::abs(b)), 1e-12);
}

std::string ValidationMessage(const std::string& statement, const std::string& advice, bool trimmed) {
  std::string message = runtime::TranslateUiText(statement) + "\r\n" + runtime::TranslateUiText(advice);
  return trimmed ? TrimmedMessage(message) : message;
}

TMatNonSoil::TMatNonSoil(objectmodel::TVrkObjectManager* objectManager, bool hasThermalArea)
    : TVrkMaterial(objectManager), FHasThermalArea(hasThermalArea) {
  for (TMatPropKind kind :
       {ppNonSoilSpecificHeatCapacity, ppNonSoilThermalConductivity, ppNonSoilDensity, ppThermalExpansion})
    AddParameter(VrkNew<TMatParameter>(this, kind, -1, false, false));
  if (hasThermalArea) AddParameter(VrkNew<TMatParameter>(this, ppA, -1, false, false));
}

void TMatNonSoil::AddElasticityDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddMaterialEnumerationIntrinsicPropertyDeclaration(
      list, ppElasticity, TIPElasticitySetting::StaticClass(),
      {"Elastic", "Elastoplastic", "Elastoplastic with residual strength", "Elastoplastic (M-K)",
       "Elastoplastic (N-\u03f5)", "Visco-elastic (time-dependent)"},
      {objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced});
}

bool TMatNonSoil::ShowThermalParameters() const { return MaterialClientThermal(); }

void TMatNonSoil::UpdateThermalParameters(TMatPropKind triggeringParameter) {
  if (triggeringParameter != ppInitialize) return;
  const bool shown = ShowThermalParameters();
  for (TMatPropKind kind :
       {ppNonSoilSpecificHeatCapacity, ppNonSoilThermalConductivity, ppNonSoilDensity, ppThermalExpansion})
    SetParameterState(kind, shown, shown);
  if (HasThermalArea()) SetParameterState(ppA, false, false);
}

void TMatNonSoil::DoUpdateParameters(TMatPropKind triggeringParameter) {
  TVrkMaterial::DoUpdateParameters(triggeringParameter);
  switch (triggeringParameter) {
    case ppInitialize:
    case ppA:
    case ppNonSoilSpecificHeatCapacity:
    case ppNonSoilThermalConductivity:
    case ppNonSoilDensity:
    case ppThermalExpansion: UpdateThermalParameters(triggeringParameter); break;
    default: break;
  }
}

void TMatNonSoil::AssignContents(const objectmodel::TVrkObject& source) {
  BeginUpdate();
  try {
    TVrkMaterial::AssignContents(source);
    Changed();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TMatNonSoil::SetValueDirectly(TMatPropKind kind, double value) {
  if (TMatParameter* parameter = GetParameter(kind)) parameter->Value().SetValueInStandardUnits(value);
}

void TMatNonSoil::SetParameterState(TMatPropKind kind, bool visible, bool editable) {
  if (TMatParameter* parameter = GetParameter(kind)) {
    parameter->SetVisible(visible);
    parameter->SetEditable(editable);
  }
}

bool TMatNonSoil::ParameterVisible(TMatPropKind kind) const {
  const TMatParameter* parameter = GetParameter(kind);
  return parameter != nullptr && parameter->Visible();
}

void TMatNonSoil::SetNormal(double x, double y, double z) {
  const std::array<std::pair<TMatPropKind, double>, 3> normal = {{{ppNormalX, x}, {ppNormalY, y}, {ppNormalZ, z}}};
  for (const auto& [kind, value] : normal) {
    if (auto* property = dynamic_cast<objectmodel::TIPDouble*>(GetIntrinsicPropertyByEnum(kind)))
      property->SetValue(value);
  }
}

void TMatNonSoil::SetPublished(TMatPropKind kind, bool published) {
  if (TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind)) property->SetIsPublished(published);
}

void TMatNonSoil::SetPropertyReadOnly(TMatPropKind kind, bool readOnly) {
  if (TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind)) property->SetReadOnly(readOnly);
}

void TMatNonSoil::SetPublishedAndReadOnly(TMatPropKind kind, bool published, bool readOnly) {
  SetPublished(kind, published);
  SetPropertyReadOnly(kind, readOnly);
}

void TMatNonSoil::SetPublishedAndEditable(TMatPropKind kind, bool value) {
  if (TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind)) property->SetPublishedAndEditable(value);
}

bool TMatNonSoil::IsPropertyPublished(TMatPropKind kind) const {
  const TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
  return property != nullptr && property->IsPublished();
}

bool TMatNonSoil::IsPropertyReadOnly(TMatPropKind kind) const {
  const TVrkIntrinsicProperty* property = GetIntrinsicPropertyByEnum(kind);
  return property == nullptr || property->ReadOnly();
}

objectmodel::TIPEnumeration* TMatNonSoil::EnumProperty(TMatPropKind kind) const {
  return dynamic_cast<objectmodel::TIPEnumeration*>(GetIntrinsicPropertyByEnum(kind));
}

int TMatNonSoil::EnumValue(TMatPropKind kind) const {
  const objectmodel::TIPEnumeration* property = EnumProperty(kind);
  return property != nullptr ? property->IntValue() : 0;
}

void TMatNonSoil::SetEnumValue(TMatPropKind kind, int value) {
  if (objectmodel::TIPEnumeration* property = EnumProperty(kind)) property->SetIntValue(value);
}

void TMatNonSoil::EnableEnumValuesExclusively(TMatPropKind kind, const std::vector<int>& values) {
  objectmodel::TIPEnumeration* property = EnumProperty(kind);
  if (property == nullptr) return;
  // A new set is locked while it initialises, so its own snapshot would not
  // open; the manager's snapshot satisfies the enumeration's rule and
  // records nothing for the locked set.
  objectmodel::TVrkObjectManager* manager = GetObjectManager();
  if (manager != nullptr) manager->UndoBeginSnapshot("");
  try {
    property->EnableValuesExclusively(values);
  } catch (...) {
    if (manager != nullptr) manager->UndoEndSnapshot();
    throw;
  }
  if (manager != nullptr) manager->UndoEndSnapshot();
}

bool TMatNonSoil::BoolValue(TMatPropKind kind) const {
  const auto* property = dynamic_cast<const objectmodel::TIPBoolean*>(GetIntrinsicPropertyByEnum(kind));
  return property != nullptr && property->Value();
}

void TMatNonSoil::SetBoolValue(TMatPropKind kind, bool value) {
  if (auto* property = dynamic_cast<objectmodel::TIPBoolean*>(GetIntrinsicPropertyByEnum(kind)))
    property->SetValue(value);
}

std::string TMatNonSoil::TextValue(TMatPropKind kind) const {
  const auto* property = dynamic_cast<const objectmodel::TIPText*>(GetIntrinsicPropertyByEnum(kind));
  return property != nullptr ? property->Value() : std::string();
}

void TMatNonSoil::SetTextValue(TMatPropKind kind, const std::string& value) {
  if (auto* property = dynamic_cast<objectmodel::TIPText*>(GetIntrinsicPropertyByEnum(kind))) property->SetValue(value);
}

void TMatNonSoil::DefaultTableName(TMatPropKind nameKind, TMatPropKind captionKind, TMatPropKind triggeringParameter) {
  if (triggeringParameter == nameKind && TextValue(nameKind).empty())
    SetTextValue(nameKind, runtime::TranslateUiText(ParameterInfoOf(captionKind).UserDescription));
}

void TMatNonSoil::SetUnitTable(TMatPropKind tableKind) {
  if (auto* table = dynamic_cast<TIPAdvancedTableTwoDoubles*>(GetIntrinsicPropertyByEnum(tableKind))) {
    constexpr std::array<double, 4> kValues = {0.0, 0.0, 1.0, 1.0};
    table->SetValues(kValues);
  }
}

void TMatNonSoil::PublishTable(TMatPropKind nameKind, TMatPropKind tableKind, bool shown) {
  SetPublishedAndReadOnly(nameKind, shown, !shown);
  SetPublishedAndReadOnly(tableKind, shown, !shown);
}

void TMatNonSoil::ValidateTable(TMatPropKind tableKind, TMatPropKind reportKind, const std::string& statement,
                                const TValidateEventFunc& validateEventFunc, bool& continueValidating,
                                bool& result) const {
  const auto* table = dynamic_cast<const TIPElastoplasticTable*>(GetIntrinsicPropertyByEnum(tableKind));
  if (table == nullptr) return;
  bool hasError = false;
  std::string explanation;
  table->ValidateValues(hasError, explanation, 1e-10);
  ReportError(hasError, runtime::TranslateUiText(statement) + "\r\n" + explanation, reportKind, validateEventFunc,
              continueValidating, result);
}

void TMatNonSoil::ReportError(bool failed, const std::string& message, TMatPropKind kind,
                              const TValidateEventFunc& validateEventFunc, bool& continueValidating,
                              bool& result) const {
  ReportValidation(failed, veError, message, validateEventFunc, kind, continueValidating, result, -1);
}

}  // namespace vrk::materials
