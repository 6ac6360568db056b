#pragma once
// Failures of the command language. The message is the user-facing text.
// The enumeration registry lives with the data model; its errors are named
// here too, because scripts meet them through this layer.

#include "model/definitions/enumeration_errors.h"
#include "runtime/errors.h"

namespace vrk::commands {

class ECommandsError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

using model::EDuplicateKey;
using model::EEnumerationRegistryError;
using model::EKeyNotFound;

}  // namespace vrk::commands
