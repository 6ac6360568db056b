#pragma once
// Enumeration properties over an owner's member, as the command language
// names them; they live with the data model (see there for the contract).

#include "commands/commands_errors.h"
#include "commands/type_info_registers.h"
#include "model/definitions/enumeration_from_property.h"

namespace vrk::commands {
using model::TEnumerationFromProperty;
using model::TEnumerationTypeName;
using model::TIntrinsicEnumerationFromPropertyDeclaration;
using model::TIPEnumerationFromProperty;
}  // namespace vrk::commands
