#pragma once
// Failures of the curves library (spectra, curve data, charts). The message
// is the user-facing text; texts the program shows are translated where they
// are raised.

#include "runtime/errors.h"

namespace vrk::curves {

class ECurvesError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

}  // namespace vrk::curves
