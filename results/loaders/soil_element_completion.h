#pragma once
// The parallel completion of freshly created soil elements: per element its
// nodes from a connectivity array (nodesPerElement node numbers per element,
// in list order), then the filter and degeneracy tests and the determinant.
//
// Runs on the runtime's threaded loop (one task with the single-thread
// toggle): one task per core claims chunks of consecutive elements from a
// shared counter until none is left and keeps its own node array, so no lock
// is taken; the lists themselves are not changed. The elements come out the
// same however the chunks were shared out.
// The caller guarantees that the array holds nodesPerElement values for
// every element of the list and that every value names a node of "nodes".
// An exception of a task reaches the caller.

#include <cstdint>
#include <span>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"

namespace vrk::results {

void CompleteSoilElements(model::TSoilElemList& elements, model::TNodeList& nodes,
                          std::span<const std::int32_t> connectivity, int nodesPerElement);

}  // namespace vrk::results
