/*
 * Translates selected model components into structure types through one table that has a 2D and a
 * 3D column, and decides per dimension which types show results. Both set functions walk the
 * component ordinals and look each member up through GetStructureTypeOfComponent, so the table is
 * the one place where a mapping changes.
 */
#include "model/definitions/model_components.h"

#include "model/definitions/data_model_text_data.h"
#include "model/model_errors.h"
#include "runtime/translation.h"

namespace vrk::model {

TStructureType GetStructureTypeOfComponent(bool is3D, TModelComponentType component) {
  // The ordinal is the row index and is not range-checked, so the table must keep its rows in
  // enumeration order.
  const detail::TComponentRow& row = detail::kModelComponentRows[component];
  return is3D ? row.StructureType3D : row.StructureType2D;
}

TStructureTypeSet ComponentsToStructureTypes(bool is3D, TModelComponentSet components) {
  TStructureTypeSet result;
  for (int i = 0; i < kModelComponentTypeCount; ++i) {
    const auto component = static_cast<TModelComponentType>(i);
    // fsNone is not filtered out: a component without structure passes it to Include like any
    // other type.
    if (components.Contains(component)) result.Include(GetStructureTypeOfComponent(is3D, component));
  }
  return result;
}

TStructureType GetStructureTypeForComponents(bool is3D, TModelComponentSet components) {
  TStructureType result = fsNone;
  for (int i = 0; i < kModelComponentTypeCount; ++i) {
    const auto component = static_cast<TModelComponentType>(i);
    if (!components.Contains(component)) continue;
    const TStructureType structureType = GetStructureTypeOfComponent(is3D, component);
    // fsNone doubles as the mark for "nothing found yet"; components of types A, A pass, while A,
    // B throw at the second.
    if (result == fsNone)
      result = structureType;
    else if (structureType != result)
      throw EModelError(runtime::TranslateUiText("Structure type ambiguous."));
  }
  return result;
}

bool IsStructureTypeInResultTree(TStructureType structureType, bool is3D) {
  switch (structureType) {
    case fsPlate:
    case fsGeoGrid:
    case fsPointSupport:
    case fsEmbeddedPile: return is3D;
    case fsPlate2D:
    case fsFixedAnchor:
    case fsGeoGrid2D:
    case fsEmbeddedPileRow: return !is3D;
    case fsBeam:
    case fsDistLoad:
    case fsSurfaceDrain:
    case fsRigidBody: return is3D;
    // Types not listed above show in both dimensions, so a new type bound to one dimension needs
    // its own case.
    default: return true;
  }
}

}  // namespace vrk::model
