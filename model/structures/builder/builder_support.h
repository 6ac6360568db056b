#pragma once
// Helpers shared by the build operations of TStructureBuilder; not part of
// its interface.

#include <cstdint>
#include <span>
#include <string>

#include "model/structures/structure.h"
#include "runtime/errors.h"

namespace vrk::model::builder {

// Value "position" of the array named "what"; outside it raises
// runtime::EIndexOutOfBounds naming the array, its size and the position.
template <typename T>
T At(std::span<const T> values, std::int64_t position, const char* what) {
  if (position < 0 || position >= static_cast<std::int64_t>(values.size()))
    throw runtime::EIndexOutOfBounds(std::string(what) + " has " + std::to_string(values.size()) + " values; value " +
                                     std::to_string(position) + " was asked for");
  return values[static_cast<std::size_t>(position)];
}

// Raises like At when the array holds fewer than "needed" values.
void RequireValues(std::size_t size, std::int64_t needed, const char* what);

// Whether every node slot holds a node: the geometric set-up needs them.
bool AllNodesSet(const TStructure& structure);

// The structure's own default axes; with an empty node slot the axes stay
// the global ones.
void DefaultLocalAxes(TStructure& structure);

// The element count of a chain header -n as a non-negative count; a
// positive header counts as 0 elements.
inline std::int64_t ChainCount(std::int32_t header) { return header <= 0 ? -static_cast<std::int64_t>(header) : 0; }

}  // namespace vrk::model::builder
