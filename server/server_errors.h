#pragma once
// The scripting server's exceptions.

#include "runtime/errors.h"

namespace vrk::server {

class EServerError : public runtime::EVrkError {
 public:
  using EVrkError::EVrkError;
};

// A port outside 1000..65535, or a port search past 65535.
class EServerRangeError : public EServerError {
 public:
  using EServerError::EServerError;
};

}  // namespace vrk::server
