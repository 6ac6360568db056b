/*
 * Builds the text of the error that CheckPlotIndex raises for an index out of range.
 */
#include "plot/checked_index.h"

namespace vrk::plot {

void ThrowPlotIndexError(const char* what, long long index, long long count) {
  // An empty array reports "outside 0..-1".
  throw runtime::EIndexOutOfBounds(std::string(what) + ": index " + std::to_string(index) + " outside 0.." +
                                   std::to_string(count - 1));
}

}  // namespace vrk::plot
