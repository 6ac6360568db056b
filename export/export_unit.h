#pragma once
// The unit of the export library: writers of a view's plot or model for
// outside tools (scene, JSON, STL and voxel files) and the AVI video writer
// of animations. It initialises the libraries below it.

#include "runtime/unit.h"

namespace vrk::exports {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::exports
