#include "materials/structures/anchor_materials.h"

#include <array>
#include <cmath>
#include <numbers>

#include "materials/base/material_declarations.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"

namespace vrk::materials {

using objectmodel::VrkNew;

namespace {

constexpr double kUnlimitedAnchorStrength = 1e15;

}  // namespace

// --- TMatAnchor ---

TMatAnchor::TMatAnchor(objectmodel::TVrkObjectManager* objectManager) : TMatNonSoil(objectManager, true) {
  const std::array<std::tuple<TMatPropKind, int, bool, bool>, 11> rows = {
      {{ppLSpacing, 2, true, true},
       {ppEAPerLength, 0, false, false},
       {ppMaxTensPerLength, -1, false, false},
       {ppMaxCompPerLength, -1, false, false},
       {ppEA, -1, true, true},
       {ppMaxTens, 1, true, false},
       {ppMaxComp, 3, true, false},
       {ppAnchrResidualTens, 4, true, false},
       {ppAnchrResidualComp, 5, true, false},
       {ppAnchrResidualTensPerLength, -1, false, false},
       {ppAnchrResidualCompPerLength, -1, false, false}}};
  for (const auto& [kind, index, editable, visible] : rows)
    AddParameter(VrkNew<TMatParameter>(this, kind, index, editable, visible));
  SetNameOfMaterial("Anchor");
}

void TMatAnchor::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddElasticityDeclaration(list);
}

void TMatAnchor::InitializeMaterialProps() {
  TMatNonSoil::InitializeMaterialProps();
  SetEnumValue(ppElasticity, esElastic);
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic, esElstPlstcWithResidualStrength});
  SetValue(ppLSpacing, 1.0);
  SetValue(ppEA, 0.0);
  SetValue(ppEAPerLength, 0.0);
  for (TMatPropKind kind : {ppMaxTens, ppMaxComp, ppAnchrResidualTens, ppAnchrResidualComp, ppMaxTensPerLength,
                            ppMaxCompPerLength, ppAnchrResidualTensPerLength, ppAnchrResidualCompPerLength})
    SetValue(kind, kUnlimitedAnchorStrength);
}

void TMatAnchor::UpdateThermalParameters(TMatPropKind trigger) {
  TMatNonSoil::UpdateThermalParameters(trigger);
  if (trigger == ppInitialize && ShowThermalParameters()) SetParameterState(ppA, true, true);
}

void TMatAnchor::UpdatePerLengthValue(TMatPropKind target, TMatPropKind source) {
  const double spacing = Value(ppLSpacing);
  if (IsPositive(spacing, 1e-5)) SetValue(target, Value(source) / spacing);
}

void TMatAnchor::DoUpdateParameters(TMatPropKind trigger) {
  TMatNonSoil::DoUpdateParameters(trigger);
  if (trigger == ppInitialize || trigger == ppEA || trigger == ppLSpacing) {
    if (trigger == ppInitialize && !IsPositive(Value(ppEA), 1e-5))
      SetValue(ppEA, Value(ppEAPerLength) * Value(ppLSpacing));
    UpdatePerLengthValue(ppEAPerLength, ppEA);
    UpdatePerLengthValue(ppMaxTensPerLength, ppMaxTens);
    UpdatePerLengthValue(ppMaxCompPerLength, ppMaxComp);
  }
  const TElasticitySetting elasticity = ElasticityValue();
  const bool withResidual = elasticity == esElstPlstcWithResidualStrength;
  const bool withMaxima = elasticity == esElastoPlastic || withResidual;
  for (TMatPropKind kind : {ppMaxTens, ppMaxComp}) {
    if (TMatParameter* parameter = GetParameter(kind)) parameter->SetVisible(withMaxima);
  }
  for (TMatPropKind kind : {ppAnchrResidualTens, ppAnchrResidualComp}) {
    if (TMatParameter* parameter = GetParameter(kind)) parameter->SetVisible(withResidual);
  }
  switch (trigger) {
    case ppInitialize:
    case ppElasticity:
      if (elasticity == esElastic) {
        for (TMatPropKind kind : {ppMaxComp, ppMaxTens, ppAnchrResidualComp, ppAnchrResidualTens})
          SetValueDirectly(kind, kUnlimitedAnchorStrength);
      } else if (elasticity == esElastoPlastic) {
        SetValue(ppAnchrResidualComp, Value(ppMaxComp));
        SetValue(ppAnchrResidualTens, Value(ppMaxTens));
        UpdatePerLengthValue(ppAnchrResidualCompPerLength, ppAnchrResidualComp);
        UpdatePerLengthValue(ppAnchrResidualTensPerLength, ppAnchrResidualTens);
      }
      break;
    case ppAnchrResidualTens: UpdatePerLengthValue(ppAnchrResidualTensPerLength, ppAnchrResidualTens); break;
    case ppMaxTens: UpdatePerLengthValue(ppMaxTensPerLength, ppMaxTens); break;
    case ppMaxComp: UpdatePerLengthValue(ppMaxCompPerLength, ppMaxComp); break;
    case ppAnchrResidualComp: UpdatePerLengthValue(ppAnchrResidualCompPerLength, ppAnchrResidualComp); break;
    default: break;
  }
}

bool TMatAnchor::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatNonSoil::DoValidate(validateEventFunc, continueValidating);
  ReportError(!IsPositive(Value(ppEA)), ValidationMessage("Normal stiffness is zero!", "Enter proper EA value."), ppEA,
              validateEventFunc, continueValidating, result);
  ReportError(!IsPositive(Value(ppMaxComp)), ValidationMessage("Strength is zero!", "Enter proper FMax value."),
              ppMaxComp, validateEventFunc, continueValidating, result);
  if (ElasticityValue() == esElstPlstcWithResidualStrength) {
    if (Value(ppAnchrResidualComp) >= Value(ppMaxComp)) SetValue(ppAnchrResidualComp, Value(ppMaxComp));
    if (Value(ppAnchrResidualTens) >= Value(ppMaxTens)) SetValue(ppAnchrResidualTens, Value(ppMaxTens));
  }
  return result;
}

bool TMatAnchor2D::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatAnchor::DoValidate(validateEventFunc, continueValidating);
  ReportError(!IsPositive(Value(ppLSpacing)), ValidationMessage("Spacing is zero!", "Enter proper spacing."),
              ppLSpacing, validateEventFunc, continueValidating, result);
  return result;
}

// --- TMatGroundAnchor ---

TMatGroundAnchor::TMatGroundAnchor(objectmodel::TVrkObjectManager* objectManager) : TMatNonSoil(objectManager, false) {
  const std::array<std::pair<TMatPropKind, bool>, 10> rows = {{{ppEAAnchor, true},
                                                               {ppFmaxAnchor, true},
                                                               {ppE, true},
                                                               {ppD, true},
                                                               {ppA, false},
                                                               {ppTtop, true},
                                                               {ppTbottom, true},
                                                               {ppIyy, false},
                                                               {ppIzz, false},
                                                               {ppIyz, false}}};
  for (const auto& [kind, shown] : rows) AddParameter(VrkNew<TMatParameter>(this, kind, -1, shown, shown));
  SetNameOfMaterial("Ground anchor");
}

void TMatGroundAnchor::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddElasticityDeclaration(list);
}

void TMatGroundAnchor::InitializeMaterialProps() {
  TMatNonSoil::InitializeMaterialProps();
  SetEnumValue(ppElasticity, esElastic);
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic});
  for (TMatPropKind kind : {ppEAAnchor, ppFmaxAnchor, ppE, ppA, ppIyy, ppIzz, ppTtop, ppTbottom}) SetValue(kind, 0.0);
}

void TMatGroundAnchor::DoUpdateParameters(TMatPropKind trigger) {
  TMatNonSoil::DoUpdateParameters(trigger);
  if (trigger == ppInitialize || trigger == ppA) SetValue(ppD, std::sqrt(4.0 * Value(ppA) / std::numbers::pi));
  if (trigger == ppD) {
    const double d = Value(ppD);
    SetValue(ppA, std::numbers::pi * d * d / 4.0);
    SetValue(ppIyy, std::numbers::pi * d * d * d * d / 64.0);
    SetValue(ppIzz, Value(ppIyy));
    SetValue(ppIyz, 0.0);
  }
  const bool elastic = ElasticityValue() == esElastic;
  if (TMatParameter* parameter = GetParameter(ppFmaxAnchor)) parameter->SetVisible(!elastic);
  if (elastic) SetValue(ppFmaxAnchor, kUnlimitedAnchorStrength);
}

bool TMatGroundAnchor::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatNonSoil::DoValidate(validateEventFunc, continueValidating);
  ReportError(!IsPositive(Value(ppEAAnchor)), ValidationMessage("EA is zero!", "Enter proper EA value."), ppEAAnchor,
              validateEventFunc, continueValidating, result);
  return result;
}

// --- TMatSpring ---

TMatSpring::TMatSpring(objectmodel::TVrkObjectManager* objectManager) : TMatNonSoil(objectManager, false) {
  AddParameter(VrkNew<TMatParameter>(this, ppEAL, -1, true, true));
  SetNameOfMaterial("Spring");
}

void TMatSpring::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddMaterialIntrinsicPropertyDeclaration(list, ppIsLinear, objectmodel::TIPBoolean::StaticClass(), kAdvancedProperty);
  for (TMatPropKind kind : {ppNormalX, ppNormalY, ppNormalZ})
    AddMaterialIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPDouble::StaticClass(), kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppXYListNu, objectmodel::TIPXYList::StaticClass(), kAdvancedProperty);
}

void TMatSpring::InitializeMaterialProps() {
  TMatNonSoil::InitializeMaterialProps();
  SetNormal(0.0, 1.0, 0.0);
  SetBoolValue(ppIsLinear, true);
  if (auto* list = dynamic_cast<objectmodel::TIPXYList*>(GetIntrinsicPropertyByEnum(ppXYListNu))) {
    constexpr std::array<double, 6> kPoints = {0.0, 0.0, 3.1, 54.0, 12.9, 90.9};
    list->SetValues(kPoints);
  }
  SetValue(ppEAL, 0.0);
}

void TMatSpring::DoUpdateParameters(TMatPropKind trigger) {
  TMatNonSoil::DoUpdateParameters(trigger);
  const bool linear = IsLinear();
  if (TMatParameter* parameter = GetParameter(ppEAL)) parameter->SetVisible(linear);
  SetPublished(ppXYListNu, !linear);
}

bool TMatSpring::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatNonSoil::DoValidate(validateEventFunc, continueValidating);
  ReportError(!IsPositive(Value(ppEAL)), ValidationMessage("EA/L is zero!", "Enter proper EA/L value."), ppEAL,
              validateEventFunc, continueValidating, result);
  return result;
}

}  // namespace vrk::materials
