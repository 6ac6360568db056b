#pragma once
// The unit of the result-derivation library: it initialises the data model
// before it, reads the start-up switch of the query contexts
// (OUTPUT_GETDATA_RETURN_DEFAULT_ON_ERROR) and frees the provider chains
// when it finalises.

#include "runtime/unit.h"

namespace vrk::results {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::results
