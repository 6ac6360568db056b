#pragma once
// A library's class table: the classes its unit registers by type name, one
// entry per class, registered and unregistered in one loop. Object classes
// go to TVrkObjectClassRegistry(), declaration classes to
// TVrkIntrinsicPropertyDeclarationClassRegistry.
//
//   const TClassTableEntry kClasses[] = {&TPlate::StaticClass, &TBeam::StaticClass};
//   RegisterClassTable(kClasses);    // in the unit's initialise step
//   UnregisterClassTable(kClasses);  // in its finalise step (reverse order)

#include <span>

#include "objectmodel/class_descriptor.h"

namespace vrk::objectmodel {

using TClassTableEntry = TClassDescriptor& (*)();

// Raises the registries' errors (invalid or duplicate type name); the
// entries registered before the failing one stay registered.
void RegisterClassTable(std::span<const TClassTableEntry> table);
void UnregisterClassTable(std::span<const TClassTableEntry> table);

}  // namespace vrk::objectmodel
