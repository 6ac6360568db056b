/*
 * Turns a parameter or property kind into a write or read on one material set. The functions look
 * the kind up on the set and act only if the lookup finds the expected type, so readers can use
 * one sequence of writes for classes that carry different kinds. WithUpdatesSuspended is the frame
 * for such writes: the values go in while updating is held back, and derived values are worked out
 * once at the end.
 */
#include "files/materials/material_property_writes.h"

#include "materials/kinds/advanced_table.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"

namespace vrk::files::material_writes {

using materials::TMatPropKind;
using materials::TVrkMaterial;

namespace {

template <class TProperty>
TProperty* PropertyOf(const TVrkMaterial& material, TMatPropKind kind) {
  return dynamic_cast<TProperty*>(material.GetIntrinsicPropertyByEnum(kind));
}

}  // namespace

void Storage(TVrkMaterial& material, TMatPropKind kind, const runtime::units::TUnitConverter& storage, double value) {
  if (materials::TMatParameter* parameter = material.GetParameter(kind)) parameter->SetStorageValue(value, &storage);
}

// A number property takes precedence; the parameter of the same kind is written only when the set
// has no such property, and then the value counts as standard units.
void Direct(TVrkMaterial& material, TMatPropKind kind, double value) {
  if (auto* property = PropertyOf<objectmodel::TIPDouble>(material, kind)) {
    property->SetValue(value);
  } else if (materials::TMatParameter* parameter = material.GetParameter(kind)) {
    parameter->Value().SetValueInStandardUnits(value);
  }
}

void Enumeration(TVrkMaterial& material, TMatPropKind kind, int value) {
  if (auto* property = PropertyOf<objectmodel::TIPEnumeration>(material, kind)) property->SetIntValue(value);
}

int EnumerationValue(const TVrkMaterial& material, TMatPropKind kind) {
  const auto* property = PropertyOf<objectmodel::TIPEnumeration>(material, kind);
  // The -1 stands for a missing property, so a caller comparing with a real position gets no
  // match.
  return property != nullptr ? property->IntValue() : -1;
}

void Boolean(TVrkMaterial& material, TMatPropKind kind, bool value) {
  if (auto* property = PropertyOf<objectmodel::TIPBoolean>(material, kind)) property->SetValue(value);
}

void Table(TVrkMaterial& material, TMatPropKind kind, std::span<const double> values) {
  objectmodel::TVrkIntrinsicProperty* property = material.GetIntrinsicPropertyByEnum(kind);
  if (auto* advanced = dynamic_cast<materials::TIPAdvancedTableTwoDoubles*>(property)) {
    advanced->SetValues(values);
  } else if (auto* table = dynamic_cast<objectmodel::TIPTable*>(property)) {
    table->SetValues(values);
  }
}

double StandardValue(const TVrkMaterial& material, TMatPropKind kind) {
  const materials::TMatParameter* parameter = material.GetParameter(kind);
  return parameter != nullptr ? parameter->Value().ValueInStandardUnits() : 0.0;
}

void SetStandardValue(TVrkMaterial& material, TMatPropKind kind, double value) {
  if (materials::TMatParameter* parameter = material.GetParameter(kind))
    parameter->Value().SetValueInStandardUnits(value);
}

void WithUpdatesSuspended(TVrkMaterial& material, bool update, const std::function<void()>& write) {
  // The flag is later cleared, not put back to its earlier state, so a nested call on the same set
  // would end the outer suspension too early.
  material.SetSuspendUpdatingParameters(true);
  try {
    write();
  } catch (...) {
    material.SetSuspendUpdatingParameters(false);
    if (update) {
      try {
        material.UpdateParameters(materials::ppInitialize);
      } catch (...) {
        // The failure of the write is the one to report.
      }
    }
    throw;
  }
  // Updating has to be released before the update is asked for. A failure of this update reaches
  // the caller, unlike one that follows a failed write.
  material.SetSuspendUpdatingParameters(false);
  if (update) material.UpdateParameters(materials::ppInitialize);
}

}  // namespace vrk::files::material_writes
