/*
 * Builds the plot unit on first call, after fetching the results unit.
 */
#include "plot/plot_unit.h"

#include "results/results_unit.h"

namespace vrk::plot {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("plot", {&results::LibraryUnit()}, {}, {});
  return unit;
}

}  // namespace vrk::plot
