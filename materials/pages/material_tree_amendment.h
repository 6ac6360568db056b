#pragma once
// The start-up amendment of the registered property pages: once every tree
// controller is registered, the pages that show a set's identity get it in
// their first group.

namespace vrk::materials {

// The materials unit runs it once, on the main thread, after the
// structure-material and soil registrations (a second run would insert the
// rows again):
// - the soil parameters, interfaces, initial and groundwater pages get a
//   header group "Material set" at the top with MaterialName, SoilModel,
//   DrainageType and Colour;
// - those pages, the structure-material pages and the soil general page get
//   "MaterialNumber" first in the root's first group.
// The soil thermal and contact pages are left as they are.
void AmendMaterialTreeControllers();

}  // namespace vrk::materials
