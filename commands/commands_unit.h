#pragma once
// The unit of the command-language library. Its initialise step installs the
// registrar through which the data model hands over the display names of its
// enumerations (model::SetEnumerationNamesRegistrar), so that the
// application's later call of model::InitializeDataModelTexts registers them
// in TypeInfoRegisters. Its finalise step removes the registrar and empties
// the registry.

#include "runtime/unit.h"

namespace vrk::commands {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::commands
