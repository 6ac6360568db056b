/*
 * Derives the dependent stiffnesses and strengths of plate, wall and floor sets and decides which
 * of them can be seen and edited. The 2D plate converts in both directions, from shear modulus and
 * thickness to EA and EI or back, depending on the trigger of the update. The 3D plate goes one
 * way, from thickness, moduli and yield data to equivalent section values. Both mirror direction 1
 * into direction 2 while the set is isotropic, and both judge isotropy afresh from the values on
 * ppInitialize. Walls and floors build on the 3D plate, adding force-strain lists that start out
 * linear, and a normal.
 */
#include "materials/structures/plate_materials.h"

#include <array>
#include <cmath>

#include "materials/base/material_declarations.h"
#include "materials/client/material_client.h"
#include "materials/kinds/elastoplastic_tables.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "runtime/translation.h"

namespace vrk::materials {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::TVrkIntrinsicPropertyKind;
using objectmodel::VrkNew;

namespace {

// Strengths that mean "no plastic limit".
constexpr double kUnlimitedNp = 1e10;
// An update writes these two constants into every 2D plate set that is not elastoplastic and later
// compares the strengths with them to recognise an elastic set, so writing and testing must use
// the same values.
constexpr double kUnlimitedMp = 1e15;

// Each row gives kind, index, editable and visible, in that order.
void AddParameters(TVrkMaterial& material, std::initializer_list<std::tuple<TMatPropKind, int, bool, bool>> rows) {
  for (const auto& [kind, index, editable, visible] : rows)
    material.AddParameter(VrkNew<TMatParameter>(&material, kind, index, editable, visible));
}

// "IsEndBearing": the old name of the punching switch.
void AddIsEndBearingDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list,
                                const objectmodel::TClassDescriptor& declaringClass) {
  // The property stores nothing itself: reading and writing both go to ppPreventPunching, so the
  // two names cannot disagree. The lambdas hold declaringClass by reference, so the descriptor
  // must outlive the declaration.
  list.Add(std::make_unique<objectmodel::TIPBoolean_DerivedExternalDeclaration>(
      "IsEndBearing", kNotPublishedProperty,
      [&declaringClass](const TVrkIntrinsicProperty& property) {
        auto* owner = dynamic_cast<TVrkMaterial*>(property.Owner());
        // For an owner outside the declaring class the property reads false, and a write to it is
        // ignored.
        if (owner == nullptr || !owner->ClassType().InheritsFrom(&declaringClass)) return false;
        const auto* punching =
            dynamic_cast<const objectmodel::TIPBoolean*>(owner->GetIntrinsicPropertyByEnum(ppPreventPunching));
        return punching != nullptr && punching->Value();
      },
      [&declaringClass](TVrkIntrinsicProperty& property, bool value) {
        auto* owner = dynamic_cast<TVrkMaterial*>(property.Owner());
        if (owner == nullptr || !owner->ClassType().InheritsFrom(&declaringClass)) return;
        if (auto* punching =
                dynamic_cast<objectmodel::TIPBoolean*>(owner->GetIntrinsicPropertyByEnum(ppPreventPunching)))
          punching->SetValue(value);
      },
      "IsEndBearing"));
}

}  // namespace

// Adds a boolean view of ppElasticity that reads true only for esElastic. Writing false selects
// esElastoPlastic whatever the setting was, so a class with more than two settings would lose a
// third one when false is written back. TMatPlate3D, which uses it here, enables just these two.
void AddIsLinearDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list,
                            const objectmodel::TClassDescriptor& declaringClass) {
  list.Add(std::make_unique<objectmodel::TIPBoolean_DerivedExternalDeclaration>(
      "IsLinear", kNotPublishedProperty,
      [&declaringClass](const TVrkIntrinsicProperty& property) {
        auto* owner = dynamic_cast<TVrkMaterial*>(property.Owner());
        if (owner == nullptr || !owner->ClassType().InheritsFrom(&declaringClass)) return false;
        const auto* elasticity =
            dynamic_cast<const objectmodel::TIPEnumeration*>(owner->GetIntrinsicPropertyByEnum(ppElasticity));
        return elasticity != nullptr && elasticity->IntValue() == esElastic;
      },
      [&declaringClass](TVrkIntrinsicProperty& property, bool value) {
        auto* owner = dynamic_cast<TVrkMaterial*>(property.Owner());
        if (owner == nullptr || !owner->ClassType().InheritsFrom(&declaringClass)) return;
        if (auto* elasticity =
                dynamic_cast<objectmodel::TIPEnumeration*>(owner->GetIntrinsicPropertyByEnum(ppElasticity)))
          elasticity->SetIntValue(value ? esElastic : esElastoPlastic);
      },
      "IsLinear"));
}

// --- TMatPlate2D ---

TMatPlate2D::TMatPlate2D(objectmodel::TVrkObjectManager* objectManager) : TMatNonSoil(objectManager, false) {
  // ppGRef is neither shown nor editable, yet together with ppD it is what ppInitialize
  // recalculates EA and EI from. Every update that starts from EA and EI must therefore write both
  // back, or the edit would be lost at the next ppInitialize.
  AddParameters(*this, {{ppEAy, -1, true, true},
                        {ppEA2, 8, false, true},
                        {ppEI, -1, true, true},
                        {ppNu, 1, true, true},
                        {ppD, 2, false, true},
                        {ppW2d, 3, true, true},
                        {ppMp, 4, true, false},
                        {ppNp, 5, true, false},
                        {ppNp2, 9, false, false},
                        {ppRayleighAlpha, 6, true, true},
                        {ppRayleighBeta, 7, true, true},
                        {ppGRef, 0, false, false}});
  SetNameOfMaterial("Plate");
}

void TMatPlate2D::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddElasticityDeclaration(list);
  AddMaterialIntrinsicPropertyDeclaration(list, ppIsIsotropic, objectmodel::TIPBoolean::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppPreventPunching, objectmodel::TIPBoolean::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppElastoplasticMK, objectmodel::TIPText::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppElastoplasticMKTable, TIPElastoplasticMKTable::StaticClass(),
                                          kAdvancedProperty);
  AddIsEndBearingDeclaration(list, StaticClass());
}

void TMatPlate2D::InitializeMaterialProps() {
  TMatNonSoil::InitializeMaterialProps();
  // With both strengths at their unlimited values the first ppInitialize finds the set elastic, in
  // agreement with the setting made below.
  SetValue(ppNp, kUnlimitedNp);
  SetValue(ppMp, kUnlimitedMp);
  SetEnumValue(ppElasticity, esElastic);
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic, esElastoPlasticMK});
  SetTextValue(ppElastoplasticMK, runtime::TranslateUiText(ParameterInfoOf(ppElastoplasticMK).UserDescription));
  SetUnitTable(ppElastoplasticMKTable);
}

// Updates a 2D plate in a fixed order: isotropy, M-kappa stiffness, conversion between the two
// descriptions of the section, and lastly the elasticity setting with the visibility of the
// strengths. The M-kappa step has to come before the conversion, which may calculate the thickness
// from EI.
void TMatPlate2D::DoUpdateParameters(TMatPropKind trigger) {
  TMatNonSoil::DoUpdateParameters(trigger);
  const double nu = Value(ppNu);
  if (trigger == ppInitialize) {
    // EA follows from E = 2 (1 + nu) G times the thickness: G = 1000, nu = 0.25 and d = 0.4 give E
    // = 2500 and EA = 1000. It is needed already here because the isotropy test compares it with
    // EA2.
    const double ea = 2.0 * (1.0 + nu) * Value(ppGRef) * Value(ppD);
    SetValue(ppEAy, ea);
    // A set without any direction 2 values is completed from direction 1 first, so that it is
    // recognised as isotropic.
    if (Value(ppNp2) == 0.0 && Value(ppEA2) == 0.0) {
      SetValue(ppNp2, Value(ppNp));
      SetValue(ppEA2, ea);
    }
    SetIsIsotropic(NearlyEqual(Value(ppNp), Value(ppNp2)) && NearlyEqual(ea, Value(ppEA2)));
  }
  const bool isotropic = IsIsotropic();
  if (isotropic) {
    SetValue(ppNp2, Value(ppNp));
    SetValue(ppEA2, Value(ppEAy));
    SetParameterState(ppNu, ParameterVisible(ppNu), true);
  } else {
    // Poisson's ratio is used for isotropic plates only; otherwise it is held at 0 and locked, so
    // the conversions below reduce to E = 2 G.
    SetValue(ppNu, 0.0);
    SetParameterState(ppNu, ParameterVisible(ppNu), false);
  }
  SetPropertyReadOnly(ppEA2, isotropic);
  SetPropertyReadOnly(ppNp2, isotropic);

  TElasticitySetting elasticity = ElasticityType();
  const bool mk = elasticity == esElastoPlasticMK;
  // With an M-kappa table EI is a result of the table, so it cannot be typed in.
  SetParameterState(ppEI, ParameterVisible(ppEI), !mk);
  if (mk) {
    if (const auto* table =
            dynamic_cast<const TIPElastoplasticMKTable*>(GetIntrinsicPropertyByEnum(ppElastoplasticMKTable)))
      SetValue(ppEI, table->CalculateEIValue(Value(ppEI)));
  }

  // These triggers make shear modulus and thickness the source, and EA and EI the result. Any
  // other trigger takes the branch below, which works the other way round.
  if (trigger == ppInitialize || trigger == ppGRef || trigger == ppD) {
    SetParameterState(ppD, ParameterVisible(ppD), false);
    // Poisson's ratio is read again because the anisotropic case above may just have set it to 0.
    const double k = 2.0 * (1.0 + Value(ppNu)) * Value(ppGRef);
    const double d = Value(ppD);
    SetValue(ppEAy, k * d);
    // EA has changed since direction 2 was mirrored above, so the copy is repeated.
    if (IsIsotropic()) SetValue(ppEA2, Value(ppEAy));
    // E d^3 / 12: E = 2500 and d = 0.4 give 13.33. An M-kappa set keeps the EI of its table.
    if (!mk) SetValue(ppEI, k * d * d * d / 12.0);
  } else {
    const double ea = Value(ppEAy);
    if (IsPositive(ea)) {
      // Solves EA = E d and EI = E d^3 / 12 for the thickness. EA = 1000 and EI = 13.33 give d =
      // 0.4, and with nu = 0.25 the next step returns G = 1000, the values a later ppInitialize
      // starts from.
      const double d = std::sqrt(12.0 * Value(ppEI) / ea);
      SetValue(ppD, d);
      const double denominator = 2.0 * (1.0 + Value(ppNu)) * d;
      // Two cases would divide by zero and give 0 instead: EI = 0, which makes the thickness 0,
      // and nu = -1.
      SetValue(ppGRef, IsPositive(d) && denominator != 0.0 ? ea / denominator : 0.0);
    } else {
      // Without a positive EA there is no section to solve for, and zeros stand for that.
      SetValue(ppD, 0.0);
      SetValue(ppGRef, 0.0);
    }
  }

  // Only an edited strength or ppInitialize lets the strengths choose the setting, so
  // elastoplastic picked by hand survives while both are still unlimited. Np = 1e10 with Mp = 50
  // gives elastoplastic. The test is for the exact markers, not a threshold: Np = 1e12 counts as a
  // limit.
  if ((trigger == ppInitialize || trigger == ppMp || trigger == ppNp) && !mk) {
    const bool unlimited = SameValue(Value(ppNp), kUnlimitedNp) && SameValue(Value(ppMp), kUnlimitedMp);
    SetEnumValue(ppElasticity, unlimited ? esElastic : esElastoPlastic);
  }
  // Read again, since the step above may have changed it. The mk flag remains valid because that
  // step skips M-kappa sets.
  elasticity = ElasticityType();
  const bool plastic = elasticity == esElastoPlastic;
  for (TMatPropKind kind : {ppMp, ppNp, ppNp2}) {
    if (TMatParameter* parameter = GetParameter(kind)) parameter->SetVisible(plastic);
  }
  // Leaving the elastoplastic setting discards the limits: Np = 50 becomes 1e10 and does not come
  // back when elastoplastic is chosen again.
  if (!plastic) {
    SetValue(ppMp, kUnlimitedMp);
    SetValue(ppNp, kUnlimitedNp);
    SetValue(ppNp2, Value(ppNp));
  }

  PublishTable(ppElastoplasticMK, ppElastoplasticMKTable, elasticity == esElastoPlasticMK);
  DefaultTableName(ppElastoplasticMK, ppElastoplasticMK, trigger);

  // This only switches the damping parameters on; without dynamics their visibility stays as it
  // was.
  if (MaterialClientDynamics()) {
    for (TMatPropKind kind : {ppRayleighAlpha, ppRayleighBeta}) {
      if (TMatParameter* parameter = GetParameter(kind)) parameter->SetVisible(true);
    }
  }
}

bool TMatPlate2D::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatNonSoil::DoValidate(validateEventFunc, continueValidating);
  ReportError(!IsPositive(Value(ppEAy)), ValidationMessage("Normal stiffness is zero!", "Enter proper EA value."),
              ppEAy, validateEventFunc, continueValidating, result);
  ReportError(!IsPositive(Value(ppEI)),
              ValidationMessage("Flexural rigidity is zero or negative!", "Enter proper EI value."), ppEI,
              validateEventFunc, continueValidating, result);
  // Needs no test of the elasticity setting, because an update gives sets that are not
  // elastoplastic the positive value 1e15.
  ReportError(!IsPositive(Value(ppMp)),
              ValidationMessage("Strength is zero or negative!", "Enter proper maximum moment."), ppMp,
              validateEventFunc, continueValidating, result);
  ValidateTable(ppElastoplasticMKTable, ppElastoplasticMK, "M-K table contains invalid values!", validateEventFunc,
                continueValidating, result);
  return result;
}

// --- TMatPlate3D ---

TMatPlate3D::TMatPlate3D(objectmodel::TVrkObjectManager* objectManager) : TMatNonSoil(objectManager, false) {
  // Evaluated once, when the set is constructed, to decide the initial visibility of the two
  // damping parameters.
  const bool dynamics = MaterialClientDynamics();
  AddParameters(*this, {{ppD, -1, true, true},
                        {ppW3d, -1, true, true},
                        {ppExx, -1, true, true},
                        {ppEyy, -1, true, true},
                        {ppNuxx, -1, true, true},
                        {ppGxx, -1, true, true},
                        {ppGyy, -1, true, true},
                        {ppGxy, -1, true, true},
                        {ppSigy11, -1, true, true},
                        {ppSigy22, -1, true, true},
                        {ppW11, -1, true, true},
                        {ppW22, -1, true, true},
                        {ppRayleighAlpha, -1, true, dynamics},
                        {ppRayleighBeta, -1, true, dynamics},
                        {ppMp11eq, -1, false, true},
                        {ppMp22eq, -1, false, true},
                        {ppNp1eq, -1, false, true},
                        {ppNp2eq, -1, false, true},
                        {ppAxialStiffness1, -1, false, true},
                        {ppAxialStiffness2, -1, false, true},
                        {ppFlexuralRigidity1, -1, false, true},
                        {ppFlexuralRigidity2, -1, false, true}});
  SetNameOfMaterial("Plate");
}

void TMatPlate3D::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddElasticityDeclaration(list);
  AddMaterialIntrinsicPropertyDeclaration(list, ppIsIsotropic, objectmodel::TIPBoolean::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppPreventPunching, objectmodel::TIPBoolean::StaticClass(),
                                          kAdvancedProperty);
  for (TMatPropKind kind : {ppNormalX, ppNormalY, ppNormalZ})
    AddMaterialIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPDouble::StaticClass(), kAdvancedProperty);
  AddIsEndBearingDeclaration(list, StaticClass());
  AddIsLinearDeclaration(list, StaticClass());
}

void TMatPlate3D::InitializeMaterialProps() {
  TMatNonSoil::InitializeMaterialProps();
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic});
  // Provisional, as ppInitialize replaces the flag with the outcome of its comparison of the
  // moduli.
  SetIsIsoTropic(false);
  SetPreventPunching(false);
}

void TMatPlate3D::DoUpdateParameters(TMatPropKind trigger) {
  TMatNonSoil::DoUpdateParameters(trigger);
  // The Young's modulus that the shear modulus implies if the plate is isotropic: G = 1000 and nu
  // = 0.25 give 2500.
  const double eg = Value(ppGxx) * (2.0 * Value(ppNuxx) + 2.0);
  if (trigger == ppInitialize) {
    // All three shear moduli must agree, both Young's moduli must agree, and E must fit G through
    // nu. Yield stress and section modulus are not compared; a set found isotropic takes them from
    // direction 1 below.
    SetIsIsoTropic(NearlyEqual(Value(ppExx), Value(ppEyy)) && NearlyEqual(Value(ppGxx), Value(ppGyy)) &&
                   NearlyEqual(Value(ppGxx), Value(ppGxy)) && NearlyEqual(Value(ppExx), eg));
  }
  const bool isotropic = IsIsoTropic();
  if (isotropic) {
    // E, G and nu are tied together, so one of them has to give way. An edit of G changes E, while
    // an edit of E or nu, or switching isotropy on, changes G. With E = 2500, changing nu from
    // 0.25 to 0 moves G from 1000 to 1250. The pair must be settled before the mirroring below
    // copies it.
    if (trigger == ppGxx) SetValue(ppExx, eg);
    if (trigger == ppExx || trigger == ppNuxx || trigger == ppIsIsotropic)
      SetValue(ppGxx, Value(ppExx) / (2.0 * Value(ppNuxx) + 2.0));
    SetValue(ppEyy, Value(ppExx));
    SetValue(ppGyy, Value(ppGxx));
    SetValue(ppGxy, Value(ppGxx));
    SetValue(ppSigy22, Value(ppSigy11));
    SetValue(ppW22, Value(ppW11));
  }
  SetParameterState(ppEyy, ParameterVisible(ppEyy), !isotropic);
  SetParameterState(ppGyy, true, !isotropic);
  SetParameterState(ppGxy, true, !isotropic);

  const bool plastic = ElasticityType() == esElastoPlastic;
  SetParameterState(ppSigy11, plastic, plastic);
  SetParameterState(ppW11, plastic, plastic);
  SetParameterState(ppSigy22, plastic, !isotropic);
  SetParameterState(ppW22, plastic, !isotropic);

  const double d = Value(ppD);
  const double mp11 = Value(ppW11) * Value(ppSigy11);
  const double mp22 = Value(ppW22) * Value(ppSigy22);
  // Np = d Mp / t reduces to 2 sqrt(3) Mp / d. W = 0.01 and a yield stress of 10000 give Mp = 100,
  // and d = 0.5 then gives t = 0.0722 and Np = 692.8.
  const double t = std::sqrt(3.0) / 6.0 * d * d;
  // Keeps a zero or tiny thickness, below about 1.9e-5, out of the divisions; the equivalent
  // normal strengths are then 0.
  const bool noSection = std::abs(t) <= 1e-10;
  SetValue(ppMp11eq, mp11);
  SetValue(ppMp22eq, mp22);
  SetValue(ppNp1eq, noSection ? 0.0 : d * mp11 / t);
  SetValue(ppNp2eq, noSection ? 0.0 : d * mp22 / t);
  SetValue(ppAxialStiffness1, Value(ppExx) * d);
  SetValue(ppAxialStiffness2, Value(ppEyy) * d);
  SetValue(ppFlexuralRigidity1, Value(ppExx) * d * d * d / 12.0);
  SetValue(ppFlexuralRigidity2, Value(ppEyy) * d * d * d / 12.0);
  // The results are calculated for an elastic set too but shown only for an elastoplastic one, and
  // they are never editable, since the next update would overwrite an entry.
  for (TMatPropKind kind : {ppMp11eq, ppMp22eq, ppNp1eq, ppNp2eq, ppAxialStiffness1, ppAxialStiffness2,
                            ppFlexuralRigidity1, ppFlexuralRigidity2})
    SetParameterState(kind, plastic, false);
}

bool TMatPlate3D::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatNonSoil::DoValidate(validateEventFunc, continueValidating);
  ReportError(!IsPositive(Value(ppD)), ValidationMessage("Thickness is zero!", "Enter proper Thickness value."), ppD,
              validateEventFunc, continueValidating, result);
  const std::array<std::pair<TMatPropKind, const char*>, 5> moduli = {
      {{ppExx, "E1"}, {ppEyy, "E2"}, {ppGxx, "G12"}, {ppGyy, "G13"}, {ppGxy, "G23"}}};
  // Runs for isotropic sets as well, where a zero E1 has been mirrored and is therefore reported
  // for E2 too.
  for (const auto& [kind, name] : moduli) {
    ReportError(!IsPositive(Value(kind)),
                ValidationMessage(std::string(name) + " is zero!", "Enter proper " + std::string(name) + " value."),
                kind, validateEventFunc, continueValidating, result);
  }
  const bool isotropic = IsIsoTropic();
  // The limit nu^2 <= E1 / E2 written for nu: E1 = 1000 and E2 = 25000 allow nu up to 0.2.
  // Isotropic sets have a ratio of 1 and skip it. A zero E2 makes the quotient infinite or not a
  // number, so the comparison is false and just the zero modulus is reported.
  const bool nuTooLarge = !isotropic && Value(ppNuxx) > std::sqrt(Value(ppExx) / Value(ppEyy));
  ReportError(nuTooLarge, ValidationMessage("nu^2 > E1 / E2!", "Enter proper E1, E2 or nu value"), ppExx,
              validateEventFunc, continueValidating, result);
  if (ElasticityType() == esElastoPlastic) {
    ReportError(!IsPositive(Value(ppSigy11)),
                ValidationMessage("Yield stress \u03c3y,11 is zero", "Enter proper value for yield stress.", true),
                ppSigy11, validateEventFunc, continueValidating, result);
    ReportError(!IsPositive(Value(ppW11)), ValidationMessage("W11 is zero", "Enter proper value for W11.", true), ppW11,
                validateEventFunc, continueValidating, result);
    // In an isotropic set direction 2 repeats direction 1, so checking it would report the same
    // mistake twice.
    if (!isotropic) {
      ReportError(!IsPositive(Value(ppSigy22)),
                  ValidationMessage("Yield stress \u03c3y,22 is zero", "Enter proper value for yield stress.", true),
                  ppSigy22, validateEventFunc, continueValidating, result);
      ReportError(!IsPositive(Value(ppW22)), ValidationMessage("W22 is zero", "Enter proper value for W22.", true),
                  ppW22, validateEventFunc, continueValidating, result);
    }
  }
  return result;
}

// --- plates with XY lists ---

void TMatPlate3DWithXYLists::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  for (TMatPropKind kind : {ppXYListNXXEpsilonXX, ppXYListNYYEpsilonYY, ppXYListQXYGammaXX, ppXYListQXZPsiXX,
                            ppXYListQYZPsiYX, ppXYListMXXKappaXX, ppXYListMYYKappaYY, ppXYListMXYKappaXY})
    AddMaterialIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPXYList::StaticClass(), kAdvancedProperty);
}

void TMatPlate3DWithXYLists::AfterConstruction() {
  // The base step runs first because the default lists are calculated from the thickness and
  // moduli of the set.
  TMatPlate3D::AfterConstruction();
  // The lists are part of the constructed set, not a recorded edit.
  TLockGuard lock(*this);
  SetDefaultXYLists();
}

// Fills each list with a straight line whose slope is the matching section stiffness, which makes
// the default response linear. DoUpdateParameters does not call this, so a later edit of thickness
// or moduli leaves the lists as they are.
void TMatPlate3DWithXYLists::SetDefaultXYLists() {
  const double d = Value(ppD);
  // The division by 12 is already included, so the three moment lists only multiply by a modulus.
  const double d3 = d * d * d / 12.0;
  const std::array<std::pair<TMatPropKind, double>, 8> lists = {{
      {ppXYListNXXEpsilonXX, Value(ppExx) * d},
      {ppXYListNYYEpsilonYY, Value(ppEyy) * d},
      {ppXYListQXYGammaXX, Value(ppGxy) * d},
      {ppXYListQXZPsiXX, Value(ppGxx) * d},
      {ppXYListQYZPsiYX, Value(ppGyy) * d},
      {ppXYListMXXKappaXX, Value(ppExx) * d3},
      {ppXYListMYYKappaYY, Value(ppEyy) * d3},
      {ppXYListMXYKappaXY, Value(ppGxy) * d3},
  }};
  for (const auto& [kind, stiffness] : lists) {
    auto* list = dynamic_cast<objectmodel::TIPXYList*>(GetIntrinsicPropertyByEnum(kind));
    if (list == nullptr) continue;
    // Force or moment at a strain or curvature of 0.01: E = 3e7 and d = 0.4 give a stiffness of
    // 1.2e7 and h = 120000.
    const double h = 0.01 * stiffness;
    // Pairs of x and y in one flat array, that is three points: (-0.01, -h), the origin and (0.01,
    // h).
    const std::array<double, 6> points = {-0.01, -h, 0.0, 0.0, 0.01, h};
    list->SetValues(points);
  }
}

void TMatPlate3DWithXYLists::DoUpdateParameters(TMatPropKind trigger) {
  TMatPlate3D::DoUpdateParameters(trigger);
  // The lists keep their values but are withdrawn from publication at every update. This comes
  // after the base step so that nothing done there can leave them published.
  for (TMatPropKind kind : {ppXYListNXXEpsilonXX, ppXYListNYYEpsilonYY, ppXYListQXYGammaXX, ppXYListQXZPsiXX,
                            ppXYListQYZPsiYX, ppXYListMXXKappaXX, ppXYListMYYKappaYY, ppXYListMXYKappaXY})
    SetPublished(kind, false);
}

TMatWall::TMatWall(objectmodel::TVrkObjectManager* objectManager) : TMatPlate3DWithXYLists(objectManager) {
  SetNameOfMaterial("Wall");
}

void TMatWall::InitializeMaterialProps() {
  TMatPlate3D::InitializeMaterialProps();
  // Name and normal are all that distinguishes a wall from a floor here: the wall has (0, 1, 0),
  // the floor (1, 0, 0).
  SetNormal(0.0, 1.0, 0.0);
}

TMatFloor::TMatFloor(objectmodel::TVrkObjectManager* objectManager) : TMatPlate3DWithXYLists(objectManager) {
  SetNameOfMaterial("Floor");
}

void TMatFloor::InitializeMaterialProps() {
  TMatPlate3D::InitializeMaterialProps();
  SetNormal(1.0, 0.0, 0.0);
}

}  // namespace vrk::materials
