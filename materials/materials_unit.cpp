/*
 * Builds the one runtime unit of the material library, which depends on the model unit and carries
 * a start routine and an end routine. The start routine fills the registries from the bottom up:
 * classes first, then soil strategies and client switches, and the property-page controllers last.
 * The end routine takes the controllers out first and the classes last, so the controllers go
 * while the classes they refer to are still registered.
 */
#include "materials/materials_unit.h"

#include "materials/base/material.h"
#include "materials/base/material_classes.h"
#include "materials/base/material_declarations.h"
#include "materials/base/material_list.h"
#include "materials/client/material_client.h"
#include "materials/kinds/advanced_table.h"
#include "materials/pages/default_colors.h"
#include "materials/pages/material_tree_amendment.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/pages/soil_tree_controllers.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/soil_strategies.h"
#include "materials/structures/structure_material_classes.h"
#include "model/model_unit.h"
#include "objectmodel/class_table.h"

namespace vrk::materials {

namespace {
// Classes registered by type name. Property kinds that inherit a type name
// of the object model (the parameter property is an "Object") stay out.
const objectmodel::TClassTableEntry kClasses[] = {
    &TIPAdvancedTable::StaticClass,
    &TIPFlexibleAdvancedTable::StaticClass,
    &TVrkMaterial::StaticClass,
    &TMatParameter::StaticClass,
    &TMaterialIntrinsicPropertyDeclaration::StaticClass,
    &TMaterialEnumerationIntrinsicPropertyDeclaration::StaticClass,
    &TIPMatParameterDeclaration::StaticClass,
    &TIPMatEnumerationParameterDeclaration::StaticClass,
    &TMatSoil::StaticClass,
    &TDefaultColorDeclaration::StaticClass,
    &TIPDefaultColor::StaticClass,
    &TDefaultColors::StaticClass,
};
}  // namespace

runtime::TUnit& LibraryUnit() {
  // Built on the first call and kept until the program exits, so each caller gets a reference to
  // the same unit.
  static runtime::TUnit unit(
      "materials", {&model::LibraryUnit()},
      [] {
        objectmodel::RegisterClassTable(kClasses);
        RegisterStructureMaterialClasses();
        RegisterSoilStrategies();
        ReadMaterialClientStartupSwitches();
        // The property pages: every controller registered, then amended
        // once.
        RegisterNonSoilTreeControllers();
        RegisterSoilTreeControllers();
        // Works only on controllers already in the registry, so it has to follow both
        // registrations; a page registered after it would lack its MaterialNumber row.
        AmendMaterialTreeControllers();
      },
      [] {
        TMaterialTreeControllers::Clear();
        UnregisterSoilStrategies();
        FreeMaterialClient();
        UnregisterStructureMaterialClasses();
        objectmodel::UnregisterClassTable(kClasses);
        UnregisterMaterialClasses();
      });
  return unit;
}

}  // namespace vrk::materials
