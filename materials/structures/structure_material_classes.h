#pragma once
// Registration of the twelve concrete structure material classes: by object
// type name in the object class registry (stored data and commands create
// them by that name) and by role in the material class registry
// (material_classes.h). Called from the materials unit.

namespace vrk::materials {

void RegisterStructureMaterialClasses();
void UnregisterStructureMaterialClasses();

}  // namespace vrk::materials
