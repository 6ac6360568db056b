#pragma once
// Failures of the data model. The message is the user-facing text.

#include "runtime/errors.h"

namespace vrk::model {

class EModelError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

}  // namespace vrk::model
