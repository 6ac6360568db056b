#pragma once
// The unit of the geometry library. Geometry holds no process-wide services
// of its own; its unit exists so that later libraries can list it as a
// dependency and so that the raise switch of the triangle intersection
// (clipped_point.h) is read once from its hidden toggle.

#include "runtime/unit.h"

namespace vrk::geometry {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::geometry
