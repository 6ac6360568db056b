#pragma once
// What the material-point look-up needs of the in-house results library:
// its mesh interface (the model's, elements and their material points) and its
// result-set interface (the position of a material point in a step). The
// loaders' binding to that library implements them; tests use fakes.
//
// Every operation returns a result code, 0 or positive for success. The
// look-up ignores the codes: it initialises the outputs first, so a failed
// call leaves counts at 0 and coordinates NaN.

#include <cstdint>

#include "model/mesh/mesh_interface.h"
#include "model/phases/boundary_conditions.h"
#include "results/store/in_house_results.h"

namespace vrk::results {

using model::IMesh;
using model::TMaterialPoint;
using model::TMaterialPointWithCoordinateRec;

// The results of one step: the look-up asks only for the position of a
// material point (GetMaterialPointCoordinates).

}  // namespace vrk::results
