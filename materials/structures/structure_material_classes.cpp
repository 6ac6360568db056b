#include "materials/structures/structure_material_classes.h"

#include "materials/base/material_classes.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/class_table.h"

namespace vrk::materials {

namespace {
const objectmodel::TClassTableEntry kStructureClasses[] = {
    &TMatPlate2D::StaticClass,  &TMatGeoGrid::StaticClass,      &TMatAnchor2D::StaticClass,
    &TMatAnchor3D::StaticClass, &TMatGroundAnchor::StaticClass, &TMatSpring::StaticClass,
    &TMatPlate3D::StaticClass,  &TMatWall::StaticClass,         &TMatFloor::StaticClass,
    &TMatBeam::StaticClass,     &TMatEmbeddedPile::StaticClass, &TMatEmbeddedPile2D::StaticClass,
};
}  // namespace

void RegisterStructureMaterialClasses() {
  objectmodel::RegisterClassTable(kStructureClasses);
  RegisterMaterialClass(TMaterialClassRole::mcrPlate2D, TMatPlate2D::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrPlate3D, TMatPlate3D::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrGeoGrid, TMatGeoGrid::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrAnchor, TMatAnchor::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrAnchor2D, TMatAnchor2D::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrAnchor3D, TMatAnchor3D::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrGroundAnchor, TMatGroundAnchor::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrSpring, TMatSpring::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrBeam, TMatBeam::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrEmbeddedPile, TMatEmbeddedPile::StaticClass());
  RegisterMaterialClass(TMaterialClassRole::mcrEmbeddedPile2D, TMatEmbeddedPile2D::StaticClass());
}

void UnregisterStructureMaterialClasses() { objectmodel::UnregisterClassTable(kStructureClasses); }

}  // namespace vrk::materials
