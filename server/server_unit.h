#pragma once
// The unit of the scripting-server library: it registers the request
// handlers of every endpoint and the request-content parsers (URL first,
// then JSON) when it initialises, and removes them when it finalises.

#include "runtime/unit.h"

namespace vrk::server {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::server
