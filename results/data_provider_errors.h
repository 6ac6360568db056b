#pragma once
// The failure of a result query that has no answer (query error mode
// "raise"): no provider of the chain can give the quantity for the entity.
// Callers that show values turn it into "not available".

#include "runtime/errors.h"

namespace vrk::results {

class EDataProviderResultNotAvailable : public runtime::EVrkError {
 public:
  using EVrkError::EVrkError;
};

}  // namespace vrk::results
