/*
 * Keeps the values of a geogrid set consistent with one another and decides which of them are
 * published and editable. The constructor adds the parameters and InitializeMaterialProps sets the
 * starting state. DoUpdateParameters then runs with the property that changed as its trigger: it
 * settles isotropy, mirrors direction 1 into direction 2, settles the elasticity setting and
 * finally derives the published and read-only flags from both. The later steps read values written
 * by the earlier ones, so their order matters. DoValidate only reports on the resulting values.
 */
#include "materials/structures/geogrid_material.h"

#include <algorithm>
#include <array>

#include "materials/base/material_declarations.h"
#include "materials/client/material_client.h"
#include "materials/kinds/elastoplastic_tables.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "objectmodel/undo.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::materials {

using objectmodel::VrkNew;

namespace {

// Lies above the 1e9 threshold of IsUnlimitedStrength, so a strength written for an elastic set is
// recognised as unlimited again at the next ppInitialize and the set stays elastic.
constexpr double kUnlimitedStrength = 1e10;

// Not above 1e-5, or above 1e9 and not the same value as 1e9.
bool IsUnlimitedStrength(double value) { return !IsPositive(value, 1e-5) || (value > 1e9 && !SameValue(value, 1e9)); }

}  // namespace

TMatGeoGrid::TMatGeoGrid(objectmodel::TVrkObjectManager* objectManager) : TMatNonSoil(objectManager, true) {
  // Each row holds kind, index, editable and visible, in the order in which the loop below unpacks
  // them.
  const std::array<std::tuple<TMatPropKind, int, bool, bool>, 11> rows = {{{ppEA1, 0, true, true},
                                                                           {ppEA2, 1, false, true},
                                                                           {ppGAShearStiffness, 2, false, true},
                                                                           {ppNp1, 4, true, false},
                                                                           {ppNp2, 5, false, false},
                                                                           {ppGAShort, -1, false, false},
                                                                           {ppEA1Short, -1, false, false},
                                                                           {ppEA2Short, -1, false, false},
                                                                           {ppEA1Long, -1, false, false},
                                                                           {ppEA2Long, -1, false, false},
                                                                           {ppRetardationTime, -1, false, false}}};
  for (const auto& [kind, index, editable, visible] : rows)
    AddParameter(VrkNew<TMatParameter>(this, kind, index, editable, visible));
  SetNameOfMaterial("Geogrid");
}

void TMatGeoGrid::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  const objectmodel::TVrkIntrinsicPropertyConfig advanced{objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced};
  AddElasticityDeclaration(list);
  AddMaterialIntrinsicPropertyDeclaration(list, ppIsIsotropic, objectmodel::TIPBoolean::StaticClass(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppN1Eps1, objectmodel::TIPText::StaticClass(), advanced);
  // DoUpdateParameters casts this property to TIPNEpsilonTable. With another class here the cast
  // gives null and EA1 is no longer taken from the table.
  AddMaterialIntrinsicPropertyDeclaration(list, ppN1Eps1Table, TIPNEpsilonTable::StaticClass(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppN2Eps2, objectmodel::TIPText::StaticClass(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppN2Eps2Table, TIPNEpsilonTable::StaticClass(), advanced);
}

objectmodel::TVrkIntrinsicProperty* TMatGeoGrid::GetIntrinsicPropertyByName(const std::string& name) const {
  // The aliases are tested before the base lookup, so they take precedence over any property that
  // the base class would find under the same name.
  if (objectmodel::AsciiLowerCase(name) == "ea") return GetIntrinsicPropertyByEnum(ppEA1);
  if (objectmodel::AsciiLowerCase(name) == "np") return GetIntrinsicPropertyByEnum(ppNp1);
  return TMatNonSoil::GetIntrinsicPropertyByName(name);
}

void TMatGeoGrid::InitializeMaterialProps() {
  TMatNonSoil::InitializeMaterialProps();
  SetEnumValue(ppElasticity, esElastic);
  // These four settings are the ones DoUpdateParameters tells apart. A further one would need its
  // own publishing rules there.
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic, esElastoPlasticNEps, esViscoElastic});
  for (const auto& [nameKind, tableKind] : {std::pair{ppN1Eps1, ppN1Eps1Table}, std::pair{ppN2Eps2, ppN2Eps2Table}}) {
    SetTextValue(nameKind, runtime::TranslateUiText(ParameterInfoOf(tableKind).UserDescription));
    SetUnitTable(tableKind);
  }
}

void TMatGeoGrid::UpdateThermalParameters(TMatPropKind trigger) {
  TMatNonSoil::UpdateThermalParameters(trigger);
  // Only ppInitialize touches the state of ppA; other triggers leave it as they find it.
  if (trigger == ppInitialize && ShowThermalParameters()) SetParameterState(ppA, true, true);
}

// The weaker direction governs: EA1 = 1000 and EA2 = 600 give 300.
double TMatGeoGrid::GetDefaultShearStiffness() const { return std::min(Value(ppEA1), Value(ppEA2)) / 2.0; }

void TMatGeoGrid::DoUpdateParameters(TMatPropKind trigger) {
  TMatNonSoil::DoUpdateParameters(trigger);
  if (trigger == ppInitialize) {
    // A set with nothing in direction 2 takes over direction 1. Np1 = 50 and EA1 = 1000 with zeros
    // in direction 2 become Np2 = 50, EA2 = 1000 and GA = 500. This has to precede the isotropy
    // test, which would otherwise compare 50 with 0 and find the set anisotropic.
    if (Value(ppNp2) == 0.0 && Value(ppEA2) == 0.0) {
      SetValue(ppNp2, Value(ppNp1));
      SetValue(ppEA2, Value(ppEA1));
      SetValue(ppGAShearStiffness, GetDefaultShearStiffness());
    }
    // On ppInitialize the flag is derived from the values and replaces the stored one. A
    // visco-elastic set is judged by its short- and long-term stiffnesses, since EA1 and EA2 are
    // not published for it. Otherwise the shear stiffness counts too: EA1 = EA2 = 1000 with GA =
    // 400 is anisotropic, because the default would be 500.
    const bool isotropic = ElasticityType() == esViscoElastic
                               ? NearlyEqual(Value(ppEA1Short), Value(ppEA2Short)) &&
                                     NearlyEqual(Value(ppEA1Long), Value(ppEA2Long)) &&
                                     NearlyEqual(Value(ppNp1), Value(ppNp2))
                               : NearlyEqual(Value(ppNp1), Value(ppNp2)) && NearlyEqual(Value(ppEA1), Value(ppEA2)) &&
                                     NearlyEqual(Value(ppGAShearStiffness), GetDefaultShearStiffness());
    SetIsIsotropic(isotropic);
  }
  const bool isotropic = IsIsotropic();
  const bool is3D = MaterialClientIs3D();
  // Direction 1 is the source while the set is isotropic, so a value entered for Np2 or EA2 is
  // overwritten here.
  if (isotropic) {
    SetValue(ppNp2, Value(ppNp1));
    SetValue(ppEA2, Value(ppEA1));
  }
  // Outside 3D the shear stiffness is not published, so it simply follows the axial stiffnesses.
  if (isotropic || !is3D) SetValue(ppGAShearStiffness, GetDefaultShearStiffness());
  // Strengths choose between elastic and elastoplastic only when they are what changed or on
  // ppInitialize. A user who picks elastoplastic while both strengths are still 1e10 thus keeps
  // that choice. N-epsilon and visco-elastic sets are left alone, as no strength value implies
  // them. Np1 = 1e10 with Np2 = 100 gives elastoplastic, because both must be unlimited; two zeros
  // give elastic.
  if ((trigger == ppInitialize || trigger == ppNp1 || trigger == ppNp2) && ElasticityType() != esElastoPlasticNEps &&
      ElasticityType() != esViscoElastic) {
    const bool unlimited = IsUnlimitedStrength(Value(ppNp1)) && IsUnlimitedStrength(Value(ppNp2));
    SetElasticityType(unlimited ? esElastic : esElastoPlastic);
  }
  // Read only now, since the step above may have changed the setting.
  const TElasticitySetting elasticity = ElasticityType();
  const bool visco = elasticity == esViscoElastic;
  const bool plastic = elasticity == esElastoPlastic;
  const bool nEps = elasticity == esElastoPlasticNEps;
  SetPublishedAndReadOnly(ppNp1, plastic || visco, !(plastic || visco));
  SetPublishedAndReadOnly(ppNp2, plastic || visco, isotropic);
  // While a strength is being edited the typed value stays: 5e9 keeps the set elastic and is
  // replaced by 1e10 only at the next update with another trigger.
  if (trigger != ppNp1 && trigger != ppNp2 && elasticity == esElastic) {
    SetValue(ppNp1, kUnlimitedStrength);
    SetValue(ppNp2, Value(ppNp1));
  }
  if (nEps) {
    auto* table1 = dynamic_cast<TIPNEpsilonTable*>(GetIntrinsicPropertyByEnum(ppN1Eps1Table));
    auto* table2 = dynamic_cast<TIPNEpsilonTable*>(GetIntrinsicPropertyByEnum(ppN2Eps2Table));
    const objectmodel::TVrkObjectManager* manager = GetObjectManager();
    const bool reverting = manager != nullptr && manager->IsReverting();
    // Table 1 is copied before EA2 is calculated below, so both stiffnesses come from the same
    // contents. During a revert no copy is made, which leaves table 2 with the contents it has at
    // that point.
    if ((trigger == ppIsIsotropic || trigger == ppN1Eps1Table) && isotropic && !reverting && table1 != nullptr &&
        table2 != nullptr)
      table2->AssignContents(*table1);
    if (table1 != nullptr) SetValue(ppEA1, table1->CalculateEAValue(Value(ppEA1)));
    if (table2 != nullptr) SetValue(ppEA2, table2->CalculateEAValue(Value(ppEA2)));
    SetValue(ppGAShearStiffness, 0.0);
  }
  if (visco) {
    // ppInitialize needs no copy, because the flag was then set only if the short- and long-term
    // pairs were already nearly equal.
    if ((trigger == ppIsIsotropic || trigger == ppEA1Short || trigger == ppEA1Long) && isotropic) {
      SetValue(ppEA2Short, Value(ppEA1Short));
      SetValue(ppEA2Long, Value(ppEA1Long));
    }
    if (isotropic || !is3D) SetValue(ppGAShort, std::min(Value(ppEA1Short), Value(ppEA2Short)) / 2.0);
  }
  SetPublishedAndReadOnly(ppEA1, !visco, visco);
  SetPublishedAndReadOnly(ppEA2, !visco, isotropic);
  // Visco-elastic sets use ppGAShort instead, and N-epsilon sets have had this value set to zero
  // above.
  const bool shearShown = is3D && !visco && !nEps;
  SetPublishedAndReadOnly(ppGAShearStiffness, shearShown, !shearShown);
  SetPublishedAndReadOnly(ppN1Eps1, nEps, !nEps);
  SetPublishedAndReadOnly(ppN1Eps1Table, nEps, !nEps);
  SetPublishedAndReadOnly(ppN2Eps2, nEps, isotropic);
  SetPublishedAndReadOnly(ppN2Eps2Table, nEps, !nEps);
  SetPublishedAndReadOnly(ppEA1Short, visco, !visco);
  SetPublishedAndReadOnly(ppEA2Short, visco, isotropic);
  SetPublishedAndReadOnly(ppGAShort, is3D && visco, !(is3D && visco));
  SetPublishedAndReadOnly(ppEA1Long, visco, !visco);
  SetPublishedAndReadOnly(ppEA2Long, visco, isotropic);
  SetPublishedAndReadOnly(ppRetardationTime, visco, !visco);
}

bool TMatGeoGrid::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatNonSoil::DoValidate(validateEventFunc, continueValidating);
  for (TMatPropKind kind : {ppEA1, ppEA2}) {
    ReportError(ParameterVisible(kind) && !IsPositive(Value(kind)),
                ValidationMessage("Normal stiffness is zero!", "Enter proper EA value."), kind, validateEventFunc,
                continueValidating, result);
  }
  const TElasticitySetting elasticity = ElasticityType();
  if (ParameterVisible(ppGAShearStiffness) && elasticity != esElastoPlasticNEps) {
    // Same formula as GetDefaultShearStiffness. The comparison is strict, so the default itself
    // passes: with EA1 = 1000 and EA2 = 600, 300 is accepted and 301 is reported.
    const double g0 = std::min(Value(ppEA1), Value(ppEA2)) / 2.0;
    ReportError(Value(ppGAShearStiffness) > g0,
                runtime::Format(runtime::TranslateUiText("Shear stiffness is too high (> %s)!"),
                                {runtime::FormatEngineeringNumberDefault(g0)}) +
                    "\r\n" + runtime::Format(runtime::TranslateUiText("Enter proper %s value."), {"GA"}),
                ppGAShearStiffness, validateEventFunc, continueValidating, result);
  }
  if (elasticity == esElastoPlasticNEps) {
    for (TMatPropKind kind : {ppN1Eps1Table, ppN2Eps2Table}) {
      // A table the user cannot edit is not reported.
      if (IsPropertyPublished(kind) && !IsPropertyReadOnly(kind))
        ValidateTable(kind, kind, "N-Eps table contains invalid values!", validateEventFunc, continueValidating,
                      result);
    }
  } else if (elasticity == esViscoElastic) {
    for (const auto& [shortKind, longKind] : {std::pair{ppEA1Short, ppEA1Long}, std::pair{ppEA2Short, ppEA2Long}}) {
      const std::string shortName(ParameterInfoOf(shortKind).Description);
      const std::string longName(ParameterInfoOf(longKind).Description);
      // Equal values are reported too, so 1000 against 1000 fails.
      ReportError(ParameterVisible(shortKind) && Value(shortKind) <= Value(longKind),
                  runtime::Format(runtime::TranslateUiText("%s <= %s!"), {shortName, longName}) + "\r\n" +
                      runtime::Format(runtime::TranslateUiText("A value > %s is recommended."), {longName}),
                  shortKind, validateEventFunc, continueValidating, result);
    }
    // The short-term stiffnesses need no zero check of their own: one that exceeds a positive
    // long-term value is itself positive.
    for (TMatPropKind kind : {ppEA1Long, ppEA2Long, ppRetardationTime}) {
      ReportError(
          ParameterVisible(kind) && !IsPositive(Value(kind)),
          runtime::Format(runtime::TranslateUiText("%s is zero!"), {std::string(ParameterInfoOf(kind).Description)}) +
              "\r\n" + runtime::TranslateUiText("A value > 0 is recommended."),
          kind, validateEventFunc, continueValidating, result);
    }
  }
  return result;
}

}  // namespace vrk::materials
