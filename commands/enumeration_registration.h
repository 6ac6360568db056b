#pragma once
// Registration of data-model enumeration names, as the command language
// names it; it lives with the data model (see there for the contract).

#include "model/definitions/enumeration_registration.h"

namespace vrk::commands {
using model::RegisterDataModelEnumerationNames;
}  // namespace vrk::commands
