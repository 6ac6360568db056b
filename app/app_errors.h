#pragma once
// Failures of the application shell: the texts are shown to the user.

#include "runtime/errors.h"

namespace vrk::app {

class EAppError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

}  // namespace vrk::app
