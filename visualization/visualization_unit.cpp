#include "visualization/visualization_unit.h"

#include "plot/plot_unit.h"
#include "reports/reports_unit.h"

namespace vrk::visualization {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("visualization", {&plot::LibraryUnit(), &reports::LibraryUnit()}, {}, {});
  return unit;
}

}  // namespace vrk::visualization
