#pragma once
// The material classes that the material base names but that live in other
// parts of the material layer (the soil material, the structure materials).
// Their units register them here by role when they initialise; the list
// filters, the colour palettes and the query helpers ask for them by role.
// A role nobody registered answers nil, and then matches no material.
//
// Registration happens during start-up on one thread; lookups afterwards are
// read-only.

#include <functional>

#include "materials/kinds/material_types.h"
#include "objectmodel/class_descriptor.h"

namespace vrk::materials {

class TVrkMaterial;

enum class TMaterialClassRole : std::uint8_t {
  mcrSoil,
  mcrSoilStrategy,
  mcrPlate2D,
  mcrPlate3D,
  mcrGeoGrid,
  mcrAnchor,
  mcrAnchor2D,
  mcrAnchor3D,
  mcrGroundAnchor,
  mcrSpring,
  mcrBeam,
  mcrEmbeddedPile,
  mcrEmbeddedPile2D,
  // The strategy of user-defined soil models.
  mcrSoilUserDefinedStrategy,
};
inline constexpr int kMaterialClassRoleCount = 14;

// Replaces an earlier registration of the role.
void RegisterMaterialClass(TMaterialClassRole role, const objectmodel::TClassDescriptor& aClass);
// Nil when the role is not registered.
const objectmodel::TClassDescriptor* MaterialClassOf(TMaterialClassRole role);
// Forgets every role and the soil factory (unit finalise, tests).
void UnregisterMaterialClasses();

// Makes a soil material for the kernel's soil-model number (the soil
// material's CreateSoil).
using TSoilMaterialFactory = std::function<objectmodel::TVrkOwned<TVrkMaterial>(
    objectmodel::TVrkObjectManager* objectManager, TSoilModelType soilModelType)>;
void SetSoilMaterialFactory(TSoilMaterialFactory factory);
const TSoilMaterialFactory& SoilMaterialFactory();

}  // namespace vrk::materials
