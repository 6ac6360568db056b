#pragma once
// Checked element access for the plot arrays: an index outside raises
// runtime::EIndexOutOfBounds naming the array, the index and the bounds.

#include <cstddef>
#include <string>

#include "runtime/errors.h"

namespace vrk::plot {

[[noreturn]] void ThrowPlotIndexError(const char* what, long long index, long long count);

inline void CheckPlotIndex(const char* what, long long index, long long count) {
  if (index < 0 || index >= count) ThrowPlotIndexError(what, index, count);
}

template <class TArray>
auto& CheckedAt(TArray& array, long long index, const char* what) {
  CheckPlotIndex(what, index, static_cast<long long>(array.size()));
  return array[static_cast<std::size_t>(index)];
}

}  // namespace vrk::plot
