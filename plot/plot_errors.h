#pragma once
// The failures of the plot model. Texts name the thing and the reason.

#include "runtime/errors.h"

namespace vrk::plot {

class EPlotError : public runtime::EVrkError {
 public:
  using EVrkError::EVrkError;
};

// Settings that could not be stored in the user registry.
class EPlotRegistryError : public EPlotError {
 public:
  using EPlotError::EPlotError;
};

}  // namespace vrk::plot
