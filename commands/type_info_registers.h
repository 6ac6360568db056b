#pragma once
// The enumeration registry as the command language names it; it lives with
// the data model, below every library that registers enumeration names.

#include "commands/commands_errors.h"
#include "model/definitions/type_info_registers.h"

namespace vrk::commands {
using model::TypeInfoRegisters;
}  // namespace vrk::commands
