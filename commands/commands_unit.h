#pragma once
// The unit of the command-language library. Its initialise step installs the
// registrar through which the data model hands over the display names of its
// enumerations (model::SetEnumerationNamesRegistrar), so that the
// application's later call of model::InitializeDataModelTexts registers them
// in TypeInfoRegisters, reads the interpreter's start toggles and registers
// the standard commands ("set", "rename", the toggle commands) and those
// of the project helpers. Its finalise
// step removes them and the registrar.

#include "runtime/unit.h"

namespace vrk::commands {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::commands
