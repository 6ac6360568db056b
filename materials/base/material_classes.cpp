/*
 * Keeps one process-wide table that maps each class role to a class descriptor, with the soil
 * factory beside it. Registering overwrites the role's slot and looking up reads it back, so a
 * role without a registration yields null.
 */
#include "materials/base/material_classes.h"

#include <array>

namespace vrk::materials {
namespace {

struct TMaterialClassRegistry {
  std::array<const objectmodel::TClassDescriptor*, kMaterialClassRoleCount> Classes{};
  TSoilMaterialFactory SoilFactory;
};
TMaterialClassRegistry& Registry() {
  static TMaterialClassRegistry registry;
  return registry;
}

}  // namespace

void RegisterMaterialClass(TMaterialClassRole role, const objectmodel::TClassDescriptor& aClass) {
  // Only the address is stored, so the descriptor must outlive its registration.
  Registry().Classes[static_cast<std::size_t>(role)] = &aClass;
}

const objectmodel::TClassDescriptor* MaterialClassOf(TMaterialClassRole role) {
  return Registry().Classes[static_cast<std::size_t>(role)];
}

void UnregisterMaterialClasses() {
  Registry().Classes.fill(nullptr);
  Registry().SoilFactory = nullptr;
}

void SetSoilMaterialFactory(TSoilMaterialFactory factory) { Registry().SoilFactory = std::move(factory); }

const TSoilMaterialFactory& SoilMaterialFactory() { return Registry().SoilFactory; }

}  // namespace vrk::materials
