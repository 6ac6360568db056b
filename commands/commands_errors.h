#pragma once
// Failures of the command language. The message is the user-facing text.

#include "runtime/errors.h"

namespace vrk::commands {

class ECommandsError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

// A registry was asked for a key it does not hold; the text names the key.
class EKeyNotFound : public ECommandsError {
 public:
  using ECommandsError::ECommandsError;
};

// A registry was given a key it holds already; the text names the key.
class EDuplicateKey : public ECommandsError {
 public:
  using ECommandsError::ECommandsError;
};

}  // namespace vrk::commands
