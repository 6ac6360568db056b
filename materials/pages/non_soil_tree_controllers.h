#pragma once
// The property pages of structure materials: one "Mechanical" controller
// per structure material class, a "Thermal" one for every non-soil
// material, and "Thermal" with the cross-section area for geogrids,
// anchors and 2D anchors. Every row is always in a definition; a material
// shows the rows whose properties it publishes.
//
// RegisterNonSoilTreeControllers registers the 14 controllers once, in the
// order that settles ties (a geogrid's mechanical controller before its
// thermal one); AmendMaterialTreeControllers (material_tree_amendment.h)
// then puts "MaterialNumber" first in the first group of every page of the
// family. Both run once at start-up, before any view, on the main thread.

#include "materials/pages/material_tree_controller.h"

namespace vrk::materials {

// The mechanical page of structure materials; the mandatory ancestor of
// that page and the family the amendment visits.
class TNonSoilTreeController : public TMaterialTreeController {
  VRK_CLASS(TNonSoilTreeController)
 public:
  // "Mechanical", no groups.
  TNonSoilTreeController();
  const objectmodel::TClassDescriptor* TargetClass() const override;
  const TMaterialColumnsDefinition* ColumnsDefinition() const override { return &MaterialPropertyColumns(); }

 protected:
  // A page of another caption ("Thermal").
  explicit TNonSoilTreeController(const std::string& rootCaption) : TMaterialTreeController(rootCaption) {}
};

// The thermal page of non-soil materials: "Thermal" with the four thermal
// parameters.
class TNonSoilThermalParametersTreeController : public TNonSoilTreeController {
  VRK_CLASS(TNonSoilThermalParametersTreeController)
 public:
  TNonSoilThermalParametersTreeController();
};

// The thermal pages with the cross-section area of geogrids and of 2D
// anchors (the views name them as the page of those sets).
const objectmodel::TClassDescriptor& GeoGridThermalWithAreaPage();
const objectmodel::TClassDescriptor& Anchor2DThermalWithAreaPage();

// Registers the 14 controllers of structure materials (once; a second call
// raises the registry's duplicate error).
void RegisterNonSoilTreeControllers();

}  // namespace vrk::materials
