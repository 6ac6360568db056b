#pragma once
// The base of the errors this library raises itself; index errors come as
// runtime::EIndexOutOfBounds naming the array and the index.

#include "runtime/errors.h"

namespace vrk::visualization {

class EVisualizationError : public runtime::ERuntimeError {
 public:
  using runtime::ERuntimeError::ERuntimeError;
};

}  // namespace vrk::visualization
