#pragma once
// Failures of the enumeration registry (TypeInfoRegisters and the
// registration of enumeration names). The message names the type.

#include "model/model_errors.h"

namespace vrk::model {

class EEnumerationRegistryError : public EModelError {
 public:
  using EModelError::EModelError;
};

// A registry was asked for a key it does not hold; the text names the key.
class EKeyNotFound : public EEnumerationRegistryError {
 public:
  using EEnumerationRegistryError::EEnumerationRegistryError;
};

// A registry was given a key it holds already; the text names the key.
class EDuplicateKey : public EEnumerationRegistryError {
 public:
  using EEnumerationRegistryError::EEnumerationRegistryError;
};

}  // namespace vrk::model
