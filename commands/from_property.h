#pragma once
// Boolean, integer, number, text and object properties over an owner's
// members, as the command language names them; they live with the data
// model (see there for the contract).

#include "model/definitions/from_property.h"

namespace vrk::commands {
using model::TIntegerFromProperty;
using model::TIntrinsicIntegerFromPropertyDeclaration;
using model::TIPBooleanFromProperty;
using model::TIPDoubleFromProperty;
using model::TIPIntegerFromProperty;
using model::TIPTextFromProperty;
using model::TIPVrkObjectFromProperty;
}  // namespace vrk::commands
